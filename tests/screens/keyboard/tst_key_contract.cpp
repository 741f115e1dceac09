// The key contract's table: every window shortcut parses and no key sequence
// answers two window actions (Qt would then run neither), the area keys
// follow the dashboard's cards, and the tooltips carry the keys.

#include <QKeySequence>
#include <QtTest>

#include "key_contract.h"
#include "route_table.h"

// Checks the key table and the lookups of KeyContract without opening a window. The first slot
// reads bindings() directly, while the others ask an instance for routes, sequences, tooltips and
// rows. Area routes are compared with those RouteTable gives, so a card moved in one table but not
// in the other fails here. Each slot builds its own objects, so their order does not matter.
class TestKeyContract : public QObject {
  Q_OBJECT

 private slots:
  void everySequenceParsesAndNoneIsShared() {
    // Remembers which action claimed each window sequence, so that a clash can name both actions.
    QHash<QKeySequence, QString> owner;
    for (const KeyBinding& binding : KeyContract::bindings()) {
      QVERIFY2(!binding.sequences.isEmpty(), qPrintable(binding.action));
      QVERIFY2(!binding.keysText.isEmpty() && !binding.where.isEmpty() && !binding.does.isEmpty(),
               qPrintable(binding.action));
      for (const QString& text : binding.sequences) {
        const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
        // A count of 1 refuses empty text (0) and chords such as "Ctrl+K, Ctrl+C" (2).
        QVERIFY2(sequence.count() == 1 && sequence[0].key() != Qt::Key_unknown,
                 qPrintable(binding.action + QLatin1Char(' ') + text));
        // Skipped only after parsing: a key outside the window shortcuts must still be valid, but
        // may repeat another action's key.
        if (!binding.windowShortcut) continue;
        QVERIFY2(!owner.contains(sequence),
                 qPrintable(text + QStringLiteral(" answers ") + owner.value(sequence) +
                            QStringLiteral(" and ") + binding.action));
        owner.insert(sequence, binding.action);
      }
    }
  }

  void areaKeysFollowTheDashboardCards() {
    RouteTable routes;
    QStringList cards;
    for (const QVariant& area : routes.managementAreas()) cards << area.toMap().value("name").toString();
    // The shop goes last: index 6 gives "area7" and Ctrl+7.
    cards << routes.shopArea().value("name").toString();
    // Without this count, an empty list would pass the loop with nothing compared.
    QCOMPARE(cards.size(), 7);
    KeyContract contract;
    for (int i = 0; i < cards.size(); ++i) {
      const QString action = QStringLiteral("area%1").arg(i + 1);
      QCOMPARE(contract.routeOf(action), cards[i]);
      QCOMPARE(contract.sequences(action), QStringList{QStringLiteral("Ctrl+%1").arg(i + 1)});
    }
    QCOMPARE(contract.routeOf(QStringLiteral("add")), QString());
  }

  void tip_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("tip");
    QTest::newRow("add") << "add" << "Ajouter (Ctrl+N)";
    QTest::newRow("two keys") << "back" << "Ajouter (Échap, Alt+Gauche)";
    QTest::newRow("delete") << "delete" << "Ajouter (Suppr)";
  }
  void tip() {
    QFETCH(QString, action);
    QFETCH(QString, tip);
    QCOMPARE(KeyContract().tip(QStringLiteral("Ajouter"), action), tip);
  }

  void unknownActionIsToldAndAnswersNothing() {
    KeyContract contract;
    // Each expected message covers one warning and must be set before the call; one that never
    // arrives fails the test.
    QTest::ignoreMessage(QtWarningMsg, "KeyContract: no key does nothing");
    QCOMPARE(contract.sequences(QStringLiteral("nothing")), QStringList());
    QTest::ignoreMessage(QtWarningMsg, "KeyContract: no key does nothing");
    QCOMPARE(contract.tip(QStringLiteral("Ajouter"), QStringLiteral("nothing")), QStringLiteral("Ajouter"));
  }

  // Every row reaches the user's table; only window shortcuts become shortcuts.
  void rowsAndWindowActions() {
    KeyContract contract;
    QCOMPARE(contract.rows().size(), KeyContract::bindings().size());
    QStringList actions;
    for (const QVariant& row : contract.windowActions()) actions << row.toMap().value("action").toString();
    QVERIFY(actions.contains("back") && actions.contains("area7") && actions.contains("about"));
    QVERIFY(!actions.contains("closeDialog") && !actions.contains("moveCurrent"));
  }
};

QTEST_GUILESS_MAIN(TestKeyContract)
#include "tst_key_contract.moc"
