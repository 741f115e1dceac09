// Derived values of the records and the enumerations' names and positions.

#include <QTest>

#include "collaborateur.h"
#include "kanban_status.h"
#include "kanban_task.h"
#include "reservation.h"
#include "role.h"

// Checks values worked out in memory: joined names, colours split into channels, and the mapping
// between enumerators, positions and texts. Slots with a `_data` partner run once per row, and
// each QFETCH finds its column by name, so that name must match the one given to addColumn. The
// remaining slots hold their cases inline.
class TestRecords : public QObject {
  Q_OBJECT

 private slots:
  void nomComplet_data() {
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first and last name") << "Quenel" << "FIRMANE" << "Quenel FIRMANE";
    QTest::newRow("empty first name keeps the space") << "" << "FIRMANE" << " FIRMANE";
    // Two spaces come before HOLVAR: the one ending the first name, then the separator.
    QTest::newRow("nothing is trimmed") << " Ravo Idrane " << "HOLVAR" << " Ravo Idrane  HOLVAR";
  }

  void nomComplet() {
    QFETCH(QString, prenom);
    QFETCH(QString, nom);
    QFETCH(QString, expected);
    Collaborateur c;
    c.prenom = prenom;
    c.nom = nom;
    QCOMPARE(c.nomComplet(), expected);
  }

  void colourChannels_data() {
    QTest::addColumn<uint>("argb");
    QTest::newRow("opaque blue") << 0xFF2196F3u;
    QTest::newRow("half transparent red") << 0x80F44336u;
    // Colour bits under a zero alpha must survive. A QColor built from a plain QRgb ignores alpha
    // and becomes opaque, which this row and the one above would catch.
    QTest::newRow("fully transparent") << 0x00123456u;
  }

  void colourChannels() {
    QFETCH(uint, argb);
    Reservation r;
    r.colorValue = argb;
    KanbanTask t(QStringLiteral("id"), QStringLiteral("t"), QString(), QDateTime(),
                 KanbanStatus::todo, argb);
    for (const QColor& c : {r.color(), t.color()}) {
      // For 0x80F44336 the shifts give alpha 128, red 244, green 67 and blue 54.
      QCOMPARE(c.alpha(), int(argb >> 24));
      QCOMPARE(c.red(), int((argb >> 16) & 0xFF));
      QCOMPARE(c.green(), int((argb >> 8) & 0xFF));
      QCOMPARE(c.blue(), int(argb & 0xFF));
      QCOMPARE(c.rgba(), argb);
    }
  }

  void kanbanTaskWithoutColourIsBlue() {
    // The colour argument is left out, so the constructor's default is what gets compared.
    KanbanTask t(QStringLiteral("id"), QStringLiteral("t"), QString(), QDateTime(),
                 KanbanStatus::done);
    QCOMPARE(t.colorValue, 0xFF2196F3u);
  }

  void roles_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "Technicien" << "Role.technicien";
    QTest::newRow("1") << 1 << "Preparateur" << "Role.preparateur";
    QTest::newRow("2") << 2 << "Administrateur" << "Role.administrateur";
  }

  void roles() {
    QFETCH(int, position);
    QFETCH(QString, label);
    QFETCH(QString, text);
    // Indexing is unchecked, so rows must stay within the array, whose order has to match the
    // enumerators' values.
    const Role role = kAllRoles[position];
    QCOMPARE(int(role), position);
    QCOMPARE(roleFromPosition(position), role);
    QCOMPARE(roleLabel(role), label);
    QCOMPARE(roleToString(role), text);
  }

  void kanbanStatuses() {
    QCOMPARE(kanbanStatusToString(KanbanStatus::todo), QStringLiteral("KanbanStatus.todo"));
    QCOMPARE(kanbanStatusToString(KanbanStatus::inProgress),
             QStringLiteral("KanbanStatus.inProgress"));
    QCOMPARE(kanbanStatusToString(KanbanStatus::done), QStringLiteral("KanbanStatus.done"));
    QCOMPARE(kanbanStatusFromPosition(1), KanbanStatus::inProgress);
  }

  void unknownPositionsGiveTheFirstValue() {
    // Covers both sides of the valid range: -1 lies below it, and 3 is the first position past the
    // last role.
    for (int position : {-1, 3, 7, 255}) {
      QCOMPARE(roleFromPosition(position), Role::technicien);
      QCOMPARE(kanbanStatusFromPosition(position), KanbanStatus::todo);
    }
  }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
