// The collaborator list's model: the box's key order (never by name), the
// badge letter as stored, the full name and the function label, following
// every change (edits made in place included) without a call from the
// screen, and deletes that are told when the disk refuses them.

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "collaborateur_list_model.h"
#include "equipements_test_support.h"
#include "message_queue.h"

using namespace equipements_test;

namespace {

// No key is set here: setStaff puts the record under one, while addOrUpdateCollaborateur leaves
// the choice to the service, which picks 10 in followsChanges.
std::shared_ptr<Collaborateur> person(const QString& prenom, const QString& nom,
                                      Role fonction = Role::technicien) {
  auto c = std::make_shared<Collaborateur>();
  c->prenom = prenom;
  c->nom = nom;
  c->fonction = fonction;
  return c;
}

// The box holds these people under these keys and nothing else.
void setStaff(Register& reg, const std::vector<std::pair<int, std::shared_ptr<Collaborateur>>>& staff) {
  auto& box = *reg.service->collaborateursBox();
  // The demo records go first, and the delete is awaited, so none of them can mix with the rows a
  // test expects.
  await(box.deleteAll(box.keys()));
  // One put at a time, each finished before the next, so the order of the list given is the order
  // of writing. keyOrderNotNames counts on this.
  for (const auto& [key, c] : staff) await(box.put(vessa::Key(key), c));
  // Changes still queued are delivered now, before a test attaches its model or starts a spy.
  drainEvents();
}

// "key:title" for every row, in the model's order.
QStringList rowsOf(const CollaborateurListModel& model) {
  QStringList out;
  // Rows are read through index and data, the way a view reads them, so a wrong row count or role
  // shows up in the text.
  for (int i = 0; i < model.rowCount(); ++i) {
    const QModelIndex index = model.index(i);
    out << index.data(CollaborateurListModel::CollaborateurKeyRole).toString() + ":" +
               index.data(CollaborateurListModel::TitleRole).toString();
  }
  return out;
}

using Staff = QList<QPair<int, QString>>;  // key, "Prénom Nom"

}  // namespace

// Each test builds its own Register, so no record or fault passes from one to the next. A slot
// ending in _data supplies the rows for the slot of the same name, which QTest runs once per row.
class TestCollaborateurListModel : public QObject {
  Q_OBJECT

 private slots:
  void keyOrderNotNames_data() {
    QTest::addColumn<Staff>("stored");  // in the order they are written
    QTest::addColumn<QStringList>("expected");
    // Sorted by first name or by last name, Anne Abel would come first; by key, Zoé stays at 0.
    QTest::newRow("names against the alphabet")
        << Staff{{0, "Zoé Zeller"}, {1, "Anne Abel"}, {2, "Marc Martin"}}
        << QStringList{"0:Zoé Zeller", "1:Anne Abel", "2:Marc Martin"};
    QTest::newRow("keys written out of order")
        << Staff{{7, "A A"}, {2, "B B"}, {5, "C C"}}
        << QStringList{"2:B B", "5:C C", "7:A A"};
    // Numbers, not texts: 9 before 10 before 100.
    QTest::newRow("keys by value") << Staff{{100, "A A"}, {10, "B B"}, {9, "C C"}}
                                   << QStringList{"9:C C", "10:B B", "100:A A"};
    // Rows 0, 1, 2 carry keys 0, 3, 4, so a row number can't stand in for a key.
    QTest::newRow("gaps left by deletes") << Staff{{0, "A A"}, {3, "B B"}, {4, "C C"}}
                                          << QStringList{"0:A A", "3:B B", "4:C C"};
    // With no staff, setStaff just empties the box; the model must then give a count of 0 and
    // report itself empty.
    QTest::newRow("empty box") << Staff{} << QStringList{};
  }

  void keyOrderNotNames() {
    QFETCH(Staff, stored);
    QFETCH(QStringList, expected);
    Register reg;
    reg.start();
    std::vector<std::pair<int, std::shared_ptr<Collaborateur>>> staff;
    for (const auto& [key, name] : stored) {
      // Names in the table need exactly two words: with one, parts[1] is out of range, and a third
      // would be dropped and the expected title missed.
      const auto parts = name.split(' ');
      staff.emplace_back(key, person(parts[0], parts[1]));
    }
    setStaff(reg, staff);

    // Declared after the Register, so it is destroyed first, while the service it listens to still
    // exists.
    CollaborateurListModel model;
    // Attached before the service is set, so the first fill is checked too; in QtTest mode a
    // broken model rule fails the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setService(reg.service.get());
    QCOMPARE(rowsOf(model), expected);
    QCOMPARE(model.count(), int(expected.size()));
    QCOMPARE(model.empty(), expected.isEmpty());
  }

  void demoInKeyOrder() {
    Register reg;
    reg.start();
    CollaborateurListModel model;
    model.setService(reg.service.get());
    QCOMPARE(model.count(), 10);
    QCOMPARE(model.index(0).data(CollaborateurListModel::TitleRole).toString(),
             QStringLiteral("Tavien ALVIQUET"));
    QCOMPARE(model.index(9).data(CollaborateurListModel::TitleRole).toString(),
             QStringLiteral("Lunod PERVALON"));
    QCOMPARE(model.index(9).data(CollaborateurListModel::SubtitleRole).toString(),
             QStringLiteral("Administrateur"));
  }

  // Read back from the box, so that the codec's round trip is part of it.
  void badgeLetter_data() {
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("badge");
    QTest::newRow("upper case") << "Tavien" << "T";
    QTest::newRow("lower case kept") << "élodie" << "é";
    QTest::newRow("accented capital") << "Émile" << "É";
    // An empty first name has no letter to show, so a question mark takes its place.
    QTest::newRow("empty") << "" << "?";
    QTest::newRow("one letter") << "x" << "x";
    // The badge is the first character as it stands, here a blank; trimming would give J.
    QTest::newRow("blank first, as stored") << " Jean" << " ";
    // This character takes two UTF-16 code units, so taking the first QChar alone would give half
    // a surrogate pair and not the emoji.
    QTest::newRow("emoji outside the BMP") << QString::fromUtf8("😀Smile")
                                           << QString::fromUtf8("😀");
    QTest::newRow("mathematical letter") << QString::fromUtf8("𝒜lice") << QString::fromUtf8("𝒜");
  }

  void badgeLetter() {
    QFETCH(QString, prenom);
    QFETCH(QString, badge);
    Register reg;
    reg.start();
    setStaff(reg, {{0, person(prenom, QStringLiteral("Nom"))}});
    CollaborateurListModel model;
    model.setService(reg.service.get());
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.index(0).data(CollaborateurListModel::BadgeTextRole).toString(), badge);
  }

  void rowTexts_data() {
    QTest::addColumn<int>("fonction");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("technicien") << int(Role::technicien) << "Ana" << "Roy" << "Ana Roy"
                                << "Technicien";
    QTest::newRow("preparateur") << int(Role::preparateur) << "Ana" << "Roy" << "Ana Roy"
                                 << "Preparateur";
    QTest::newRow("administrateur") << int(Role::administrateur) << "Ana" << "Roy" << "Ana Roy"
                                    << "Administrateur";
    // The title is first name, one space, last name, with nothing trimmed: " Ana " and "Roy  "
    // leave two blanks in the middle and two at the end.
    QTest::newRow("blanks kept") << int(Role::technicien) << " Ana " << "Roy  " << " Ana  Roy  "
                                 << "Technicien";
    // The joining space stays even when there is nothing before it.
    QTest::newRow("empty first name") << int(Role::technicien) << "" << "Roy" << " Roy"
                                      << "Technicien";
  }

  void rowTexts() {
    QFETCH(int, fonction);
    QFETCH(QString, prenom);
    QFETCH(QString, nom);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    Register reg;
    reg.start();
    // Key 4 sits on row 0, so a model that returned the row as the key would fail below.
    setStaff(reg, {{4, person(prenom, nom, roleFromPosition(fonction))}});
    CollaborateurListModel model;
    model.setService(reg.service.get());
    const QModelIndex row = model.index(0);
    QCOMPARE(row.data(CollaborateurListModel::CollaborateurKeyRole).toLongLong(), 4);
    QCOMPARE(row.data(CollaborateurListModel::TitleRole).toString(), title);
    QCOMPARE(row.data(CollaborateurListModel::SubtitleRole).toString(), subtitle);
    // QML delegates reach the data by these names, so renaming a role breaks them even though the
    // enum values still work in C++.
    const auto roles = model.roleNames().values();
    for (const char* name : {"collaborateurKey", "badgeText", "title", "subtitle"})
      QVERIFY2(roles.contains(name), name);
  }

  // Every change reaches the model by itself.
  void followsChanges() {
    Register reg;
    reg.start();
    setStaff(reg, {{0, person("Ana", "Roy")}, {1, person("Bo", "Lin")}});
    CollaborateurListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setService(reg.service.get());

    // Added through the service: past every key the box has held (the demo's
    // 0 to 9), so at the end.
    await(reg.service->addOrUpdateCollaborateur(person("Cy", "Abel")));
    QTRY_COMPARE(rowsOf(model), (QStringList{"0:Ana Roy", "1:Bo Lin", "10:Cy Abel"}));

    // The stored record changed in place and saved, as the form does: the
    // row shows it although the box holds the very same object.
    auto stored = reg.service->collaborateursBox()->get(vessa::Key(1));
    stored->prenom = QStringLiteral("bob");
    stored->fonction = Role::preparateur;
    // Started after the edit in memory and before the save, so it catches the signal the save
    // brings. The texts alone could match if the model reads the live object, but a view needs
    // dataChanged to repaint.
    QSignalSpy changedRows(&model, &QAbstractItemModel::dataChanged);
    await(reg.service->addOrUpdateCollaborateur(stored));
    QTRY_COMPARE(rowsOf(model), (QStringList{"0:Ana Roy", "1:bob Lin", "10:Cy Abel"}));
    QCOMPARE(model.index(1).data(CollaborateurListModel::BadgeTextRole).toString(), "b");
    QCOMPARE(model.index(1).data(CollaborateurListModel::SubtitleRole).toString(), "Preparateur");
    QVERIFY(changedRows.count() >= 1);

    // Deleted from the list.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // The argument is a key, not a row; here both happen to be 0.
    model.deleteCollaborateur(0);
    QTRY_COMPARE(rowsOf(model), (QStringList{"1:bob Lin", "10:Cy Abel"}));
    // One rowsRemoved means the row was taken out by itself; a model reset would not emit this
    // signal.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(reg.service->collaborateursBox()->get(vessa::Key(0)), nullptr);
  }

  // Writes straight to the box, many at once: one rebuild for the burst.
  void burstGivesOneRebuild() {
    Register reg;
    reg.start();
    CollaborateurListModel model;
    model.setService(reg.service.get());
    // Started once the demo rows are in, so that first fill is not counted.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // Keys 100 to 119 all lie past the demo's 9, so the new rows form one block at the end, rows
    // 10 to 29, which a single insertion can cover. Nothing is awaited in between, so the changes
    // pile up.
    for (int i = 0; i < 20; ++i)
      reg.service->collaborateursBox()->put(vessa::Key(100 + i), person("P", "N"));  // not awaited
    drainEvents();
    QTRY_COMPARE(model.count(), 30);
    // A model that updated at each put would give 20 here.
    QCOMPARE(inserted.count(), 1);
  }

  void followsTheServiceLife() {
    Register reg;
    CollaborateurListModel model;
    // Set before start, so the model has to notice by itself that the service opens.
    model.setService(reg.service.get());
    QVERIFY(model.empty());  // not open yet
    reg.start();
    QTRY_COMPARE(model.count(), 10);
    // Detaching must empty the model at once: the next check does not wait.
    model.setService(nullptr);
    QVERIFY(model.empty());
  }

  // A delete the disk refuses: the user is told, the row stays.
  void refusedDeleteIsTold() {
    auto faults = std::make_shared<vessa::FaultFileSystem>();
    Register reg(faults);
    reg.start();
    // Declared before the model, so it outlives the model that holds a pointer to it.
    MessageQueue messages;
    CollaborateurListModel model;
    model.setService(reg.service.get());
    model.setMessages(&messages);
    // Armed after start, so writing the demo register is not hit.
    faults->failNth(vessa::FaultFileSystem::Operation::Write, 1,
                    vessa::FaultFileSystem::Mode::Persistent);
    // Must be announced before the delete; QTest also fails the test if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Detached write failed"));
    model.deleteCollaborateur(3);
    QTRY_VERIFY(messages.showing());
    QVERIFY2(messages.current().startsWith(QStringLiteral("La suppression n'a pas été enregistrée")),
             qPrintable(messages.current()));
    drainEvents();
    // Events are drained before and after the faults are lifted, so a late removal of the row
    // would show in the checks below.
    faults->clearFaults();
    drainEvents();
    QCOMPARE(model.count(), 10);
    QCOMPARE(model.index(3).data(CollaborateurListModel::CollaborateurKeyRole).toLongLong(), 3);
  }
};

// The class has Q_OBJECT in a .cpp, so its moc output is included after it, at the end.
QTEST_MAIN(TestCollaborateurListModel)
#include "tst_collaborateur_list_model.moc"
