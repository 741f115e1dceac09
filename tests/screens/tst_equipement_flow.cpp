// The equipment screens in the real window, the way a user goes through
// them: dashboard -> list -> add (typed, Enter saves) -> detail -> edit ->
// delete with its history (cancel first, then confirm) -> back to the list,
// and the dashboard's counters drop by the equipment and its history. Then a
// write that the disk refuses: the user is told, and the list shows what the
// file holds.

#include <QApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "intervention.h"
#include "panne.h"
#include "screen_flow_test.h"
#include "screens_test_support.h"
#include "vessa/fault_file_system.h"
#include "vessa_service.h"
#include "window_test_support.h"

using namespace window_test;
using screens_test::await;

namespace {

QStringList statValues(QQuickItem* dashboard) {
  QStringList values;
  for (QQuickItem* item : itemsNamed(dashboard, QStringLiteral("statValue")))
    values << item->property("text").toString();
  return values;
}


}  // namespace

class TestEquipementFlow : public ScreenFlowTest {
  Q_OBJECT

 private:
  // What the screen shows: a view keeps unused delegates hidden for reuse.
  QList<QQuickItem*> visibleOnScreen(const char* name) {
    QList<QQuickItem*> items;
    for (QQuickItem* item : itemsNamed(screen(), QString::fromLatin1(name)))
      if (item->isVisible()) items << item;
    return items;
  }

  QQuickItem* list() { return itemNamed(screen(), QStringLiteral("equipementList")); }

  // The card of the row whose name is `title`, as the list shows it. Rows are
  // looked up in the view's model: the view keeps unused delegates for reuse.
  QQuickItem* cardTitled(const QString& title) {
    return delegateItem(list(), rowWhere(list(), "nom", title), QStringLiteral("equipementCard"));
  }

  int cardCount() { return visibleCount(list()); }

  QString shownName() {
    QQuickItem* name = itemNamed(screen(), QStringLiteral("nameText"));
    return name ? name->property("text").toString() : QString();
  }

 private slots:
  void init() { openSession(); }
  void cleanup() { closeSession(); }

  void addEditAndDeleteThroughTheScreens() {
    QQuickItem* dashboard = screen();
    // Demo register: 3 equipment, 2 interventions, 2 breakdowns.
    QTRY_COMPARE(statValues(dashboard).mid(0, 3), (QStringList{"3", "2", "2"}));

    QVERIFY(click("area-equipements"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementListScreen"));
    QTRY_COMPARE(cardCount(), 3);

    // Add: type the name and the type; Enter in the type field saves.
    QVERIFY(click("addButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementFormScreen"));
    waitIdle();
    typeInto("nomField", QStringLiteral("  Compresseur  "));
    typeInto("typeField", QStringLiteral("Machine"));
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementListScreen"));
    // Stored as typed, blanks kept.
    QTRY_VERIFY(cardTitled(QStringLiteral("  Compresseur  ")));
    QCOMPARE(cardCount(), 4);

    // Its detail, with a history added meanwhile.
    QString id;
    for (const auto& e : root().dataService()->equipementRegister().all())
      if (e->nom == QStringLiteral("  Compresseur  ")) id = e->id;
    QCOMPARE(id.size(), 36);
    VessaService* service = root().dataService();
    const QDateTime day(QDate(2025, 3, 5), QTime(8, 0));
    await(service->addOrUpdateIntervention(std::make_shared<Intervention>(
        "INT-A", id, day, day.addDays(1), QStringLiteral("Préventive"), 10.5, 2, false)));
    await(service->addOrUpdateIntervention(std::make_shared<Intervention>(
        "INT-B", id, day, day.addDays(1), QStringLiteral("Corrective"), 20.0, 3, true)));
    await(service->addOrUpdatePanne(
        std::make_shared<Panne>("PAN-A", id, day, std::nullopt, QStringLiteral("Fuite"))));

    waitIdle();
    clickItem(window(), cardTitled(QStringLiteral("  Compresseur  ")));
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementDetailScreen"));
    QTRY_COMPARE(shownName(), QStringLiteral("  Compresseur  "));
    QTRY_COMPARE(visibleOnScreen("historyCard").size(), 3);

    // Edit: the form shows the record; the detail shows the new name.
    QVERIFY(click("editButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementFormScreen"));
    waitIdle();
    QCOMPARE(itemNamed(screen(), QStringLiteral("typeField"))->property("text").toString(),
             QStringLiteral("Machine"));
    typeInto("nomField", QStringLiteral("Compresseur d'air"));
    QVERIFY(click("saveButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementDetailScreen"));
    QTRY_COMPARE(shownName(), QStringLiteral("Compresseur d'air"));
    QCOMPARE(service->getEquipementById(id)->type, QStringLiteral("Machine"));

    // Delete, cancelled first: nothing changes.
    QVERIFY(click("deleteButton"));
    QTRY_VERIFY(findInWindow(root(), QStringLiteral("cancelButton")) &&
                findInWindow(root(), QStringLiteral("cancelButton"))->isVisible());
    QVERIFY(click("cancelButton"));
    QTRY_VERIFY(!findInWindow(root(), QStringLiteral("cancelButton")) ||
                !findInWindow(root(), QStringLiteral("cancelButton"))->isVisible());
    QCOMPARE(currentName(root()), QStringLiteral("equipementDetailScreen"));
    QVERIFY(service->getEquipementById(id));

    // Then confirmed: the equipment and its history go, the list shows it gone.
    QVERIFY(click("deleteButton"));
    QTRY_VERIFY(findInWindow(root(), QStringLiteral("confirmButton")) &&
                findInWindow(root(), QStringLiteral("confirmButton"))->isVisible());
    QVERIFY(click("confirmButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementListScreen"));
    QTRY_VERIFY(!service->getEquipementById(id));
    QTRY_COMPARE(cardCount(), 3);
    QVERIFY(!cardTitled(QStringLiteral("Compresseur d'air")));
    QVERIFY(service->getInterventionsForEquipement(id).empty());
    QVERIFY(service->getPannesForEquipement(id).empty());

    // Back on the dashboard: one equipment, two interventions and one
    // breakdown fewer than just before the delete.
    waitIdle();
    auto* topBar = screen()->property("header").value<QQuickItem*>();
    QVERIFY(QMetaObject::invokeMethod(topBar, "backClicked"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("dashboardScreen"));
    QTRY_COMPARE(statValues(screen()).mid(0, 3), (QStringList{"3", "2", "2"}));
  }

  void refusedWriteIsToldAndNothingIsLost() {
    QVERIFY(click("area-equipements"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementListScreen"));
    QTRY_COMPARE(cardCount(), 3);

    failEverySync("Form save failed");
    QVERIFY(click("addButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementFormScreen"));
    waitIdle();
    typeInto("nomField", QStringLiteral("Perdu"));
    typeInto("typeField", QStringLiteral("Machine"));
    QVERIFY(click("saveButton"));

    // The user reads that the change was not kept, on the form still open
    // with what was typed; left, the list shows the three stored records only.
    QTRY_VERIFY2(shownMessage(root()).startsWith(
                     QStringLiteral("L'ajout n'a pas été enregistré : ")),
                 qPrintable(shownMessage(root())));
    QCOMPARE(currentName(root()), QStringLiteral("equipementFormScreen"));
    QCOMPARE(fieldText("nomField"), QStringLiteral("Perdu"));
    QCOMPARE(fieldText("typeField"), QStringLiteral("Machine"));
    leaveDiscarding();
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementListScreen"));
    QTRY_COMPARE(cardCount(), 3);
    QVERIFY(!cardTitled(QStringLiteral("Perdu")));
    QCOMPARE(root().dataService()->equipementRegister().count(), 3);
  }
};

int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestEquipementFlow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_equipement_flow.moc"
