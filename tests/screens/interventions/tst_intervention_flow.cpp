// The intervention screens in the real window, the way a user goes through
// them: dashboard -> list -> add one (every
// message first, then chosen, typed and switched on, Enter saves) -> see it
// first -> delete it (cancel first, then confirm). Then a write that the
// disk refuses: the user is told, and the list shows what the file holds.
// And an edit: a tap on a card (or Enter on the current row) opens it in the
// same form, titled "Modifier l'intervention"; a mistyped cost is mended
// under the same id.

#include <QApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "intervention.h"
#include "screen_flow_test.h"
#include "vessa/fault_file_system.h"
#include "vessa_service.h"
#include "window_test_support.h"

using namespace window_test;

class TestInterventionFlow : public ScreenFlowTest {
  Q_OBJECT

 private:
  void chooseFirstEquipment() { chooseWithKeys("equipementField", 1); }

  QQuickItem* list() { return itemNamed(screen(), QStringLiteral("interventionList")); }

  int cardCount() { return visibleCount(list()); }

  QAbstractItemModel* model() {
    QQuickItem* view = list();
    return view ? view->property("model").value<QAbstractItemModel*>() : nullptr;
  }

  // The row of intervention `id`, or -1.
  int rowOf(const QString& id) { return rowWhere(list(), "interventionId", id); }

  QString roleOf(int row, const char* role) {
    QAbstractItemModel* m = model();
    return m ? m->index(row, 0).data(m->roleNames().key(role)).toString() : QString();
  }

  QQuickItem* cardOf(const QString& id) {
    return delegateItem(list(), rowOf(id), QStringLiteral("interventionCard"));
  }

  void openList() {
    QVERIFY(click("area-interventions"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("interventionListScreen"));
    QTRY_COMPARE(cardCount(), 2);
  }

  void openForm() {
    QVERIFY(click("addButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("interventionFormScreen"));
    waitIdle();
  }

 private slots:
  void init() { openSession(); }
  void cleanup() { closeSession(); }

  void addAndDeleteThroughTheScreens() {
    openList();
    VessaService* service = root().dataService();

    // An untouched form is refused with every message, shown only then.
    openForm();
    QCOMPARE(screen()->property("title").toString(), QStringLiteral("Ajouter une intervention"));
    for (const char* field : {"equipementField", "coutField", "dureeField"})
      QCOMPARE(errorOf(field), QString());
    QVERIFY(click("saveButton"));
    QCOMPARE(errorOf("equipementField"), QStringLiteral("Veuillez sélectionner un équipement."));
    QCOMPARE(errorOf("coutField"), QStringLiteral("Requis"));
    QCOMPARE(errorOf("dureeField"), QStringLiteral("Requis"));

    // Numbers that are not amounts or whole hours are refused, not zeroed.
    typeInto("coutField", QStringLiteral("12 €"));
    typeInto("dureeField", QStringLiteral("2,5"));
    QTest::keyClick(window(), Qt::Key_Return);
    QCOMPARE(errorOf("coutField"), QStringLiteral("Veuillez entrer un montant valide"));
    QCOMPARE(errorOf("dureeField"), QStringLiteral("Veuillez entrer un nombre d'heures entier"));
    QCOMPARE(currentName(root()), QStringLiteral("interventionFormScreen"));
    picture("intervention-form-refused-numbers");

    // A click anywhere on the urgency row toggles it, and its icon follows.
    {
      QQuickItem* row = itemNamed(screen(), QStringLiteral("urgenteField"));
      QQuickItem* icon = itemNamed(row, QStringLiteral("switchIcon"));
      QVERIFY(row && icon);
      QCOMPARE(icon->property("name").toString(), QStringLiteral("flash_off"));
      clickItem(window(), row);
      QTRY_VERIFY(screen()->property("form").value<QObject*>()->property("urgente").toBool());
      QCOMPARE(icon->property("name").toString(), QStringLiteral("flash_on"));
      clickItem(window(), row);
      QTRY_VERIFY(!screen()->property("form").value<QObject*>()->property("urgente").toBool());
      QCOMPARE(icon->property("name").toString(), QStringLiteral("flash_off"));
    }

    chooseFirstEquipment();
    typeInto("coutField", QStringLiteral("12,5"));
    // Enter in the cost goes on to the duration without saving.
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_VERIFY(inputOf("dureeField")->hasActiveFocus());
    QCOMPARE(currentName(root()), QStringLiteral("interventionFormScreen"));
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    typeText(window(), QStringLiteral("3"));
    // Tab goes through the whole screen in reading order, the title bar's
    // back button included, and comes round.
    {
      QQuickItem* urgentSwitch =
          itemNamed(screen(), QStringLiteral("urgenteField"))->property("control").value<QQuickItem*>();
      auto combo = [this](const char* name) {
        return itemNamed(screen(), QString::fromLatin1(name))->property("combo").value<QQuickItem*>();
      };
      const QList<QQuickItem*> order{urgentSwitch,
                                     itemNamed(screen(), QStringLiteral("saveButton")),
                                     itemNamed(screen(), QStringLiteral("backButton")),
                                     combo("equipementField"),
                                     combo("typeField"),
                                     inputOf("dateDebutField"),
                                     inputOf("dateFinField"),
                                     inputOf("coutField"),
                                     inputOf("dureeField")};
      for (QQuickItem* next : order) {
        QVERIFY(next);
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_VERIFY2(next->hasActiveFocus(), qPrintable(next->objectName()));
      }
      QTest::keyClick(window(), Qt::Key_Backtab);
      QTRY_VERIFY(order[7]->hasActiveFocus());
      QTest::keyClick(window(), Qt::Key_Tab);
      QTRY_VERIFY(order[8]->hasActiveFocus());
      // The switch by the keyboard: Space on it, then back to the duration.
      QTest::keyClick(window(), Qt::Key_Tab);
      QTRY_VERIFY(urgentSwitch->hasActiveFocus());
      QTest::keyClick(window(), Qt::Key_Space);
      QTRY_VERIFY(urgentSwitch->property("checked").toBool());
      QTest::keyClick(window(), Qt::Key_Backtab);
      QTRY_VERIFY(order[8]->hasActiveFocus());
    }
    picture("intervention-form-filled");
    QTest::keyClick(window(), Qt::Key_Return);  // Enter in the duration saves
    QTRY_COMPARE(currentName(root()), QStringLiteral("interventionListScreen"));

    // Started now: the latest, first row; urgent; the amount in French.
    QTRY_COMPARE(cardCount(), 3);
    QString id;
    for (const auto& i : service->interventionRegister().all())
      if (i->id != QStringLiteral("INT001") && i->id != QStringLiteral("INT002")) id = i->id;
    QCOMPARE(id.size(), 36);
    QTRY_COMPARE(rowOf(id), 0);
    QCOMPARE(roleOf(0, "title"), QStringLiteral("Préventive sur Presse hydraulique"));
    QVERIFY2(roleOf(0, "subtitle").endsWith(QStringLiteral("Coût: 12,50") + QChar(0x00A0) +
                                            QStringLiteral("€")),
             qPrintable(roleOf(0, "subtitle")));
    QCOMPARE(roleOf(0, "urgent"), QStringLiteral("true"));
    const auto stored = service->interventionRegister().get(id);
    QCOMPARE(stored->cout, 12.5);
    QCOMPARE(stored->duree, int64_t(3));
    QVERIFY(stored->urgente);
    QCOMPARE(stored->dateFin, stored->dateDebut.addSecs(86400));
    picture("intervention-list-added");

    // Delete, cancelled first: nothing changes.
    waitIdle();
    clickItem(window(), itemNamed(cardOf(id), QStringLiteral("deleteButton")));
    QTRY_VERIFY(shown("cancelButton"));
    picture("intervention-delete-dialog");
    QVERIFY(click("cancelButton"));
    QTRY_VERIFY(!shown("cancelButton"));
    QCOMPARE(cardCount(), 3);
    QVERIFY(service->interventionRegister().get(id));

    // Then confirmed: the row goes by itself.
    clickItem(window(), itemNamed(cardOf(id), QStringLiteral("deleteButton")));
    QTRY_VERIFY(shown("confirmButton"));
    QVERIFY(click("confirmButton"));
    QTRY_COMPARE(cardCount(), 2);
    QCOMPARE(rowOf(id), -1);
    QVERIFY(!service->interventionRegister().get(id));
    QCOMPARE(currentName(root()), QStringLiteral("interventionListScreen"));
  }

  void editAMistypedCost() {
    openList();
    VessaService* service = root().dataService();
    const int depthBefore = depth(root());

    // A tap on a card opens it, filled with the stored record.
    waitIdle();
    clickItem(window(), cardOf(QStringLiteral("INT002")));
    QTRY_COMPARE(currentName(root()), QStringLiteral("interventionFormScreen"));
    waitIdle();
    QCOMPARE(depth(root()), depthBefore + 1);
    QCOMPARE(screen()->property("title").toString(), QStringLiteral("Modifier l'intervention"));
    QCOMPARE(fieldText("coutField"), QStringLiteral("1200"));
    QCOMPARE(fieldText("dureeField"), QStringLiteral("10"));
    auto* equipement = itemNamed(screen(), QStringLiteral("equipementField"));
    QCOMPARE(equipement->property("combo").value<QQuickItem*>()->property("currentText").toString(),
             QStringLiteral("Convoyeur #1"));
    picture("intervention-form-edit");

    typeInto("coutField", QStringLiteral("120"));
    QVERIFY(click("saveButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("interventionListScreen"));
    QTRY_COMPARE(service->interventionRegister().get(QStringLiteral("INT002"))->cout, 120.0);
    QCOMPARE(service->interventionRegister().count(), 2);
    QCOMPARE(service->interventionRegister().get(QStringLiteral("INT002"))->duree, int64_t(10));
    QTRY_VERIFY2(roleOf(rowOf(QStringLiteral("INT002")), "subtitle").contains(QStringLiteral("120,00")),
                 qPrintable(roleOf(rowOf(QStringLiteral("INT002")), "subtitle")));

    // Enter on the current row opens it as well.
    waitIdle();
    QQuickItem* view = list();
    view->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(view->hasActiveFocus() || view->property("currentItem").value<QQuickItem*>());
    view->setProperty("currentIndex", rowOf(QStringLiteral("INT001")));
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_COMPARE(currentName(root()), QStringLiteral("interventionFormScreen"));
    QCOMPARE(screen()->property("form").value<QObject*>()->property("interventionId").toString(),
             QStringLiteral("INT001"));
  }

  void refusedEditIsToldAndTheStoredRecordStays() {
    openList();
    waitIdle();
    clickItem(window(), cardOf(QStringLiteral("INT001")));
    QTRY_COMPARE(currentName(root()), QStringLiteral("interventionFormScreen"));
    waitIdle();
    failEverySync("Form save failed");
    typeInto("coutField", QStringLiteral("9999"));
    QVERIFY(click("saveButton"));
    QTRY_VERIFY2(shownMessage(root()).startsWith(
                     QStringLiteral("La modification n'a pas été enregistrée")),
                 qPrintable(shownMessage(root())));
    // The form stays open on what was typed; left, the list is the file.
    QCOMPARE(currentName(root()), QStringLiteral("interventionFormScreen"));
    QCOMPARE(fieldText("coutField"), QStringLiteral("9999"));
    leaveDiscarding();
    QTRY_COMPARE(currentName(root()), QStringLiteral("interventionListScreen"));
    QTRY_COMPARE(root().dataService()->interventionRegister().get(QStringLiteral("INT001"))->cout, 300.0);
    QTRY_VERIFY(roleOf(rowOf(QStringLiteral("INT001")), "subtitle").contains(QStringLiteral("300,00")));
  }

  void refusedWriteIsToldAndNothingIsLost() {
    openList();
    failEverySync("Form save failed");
    openForm();
    chooseFirstEquipment();
    typeInto("coutField", QStringLiteral("80"));
    typeInto("dureeField", QStringLiteral("2"));
    QVERIFY(click("saveButton"));

    QTRY_VERIFY2(shownMessage(root()).startsWith(
                     QStringLiteral("L'ajout n'a pas été enregistré : ")),
                 qPrintable(shownMessage(root())));
    QCOMPARE(currentName(root()), QStringLiteral("interventionFormScreen"));
    QCOMPARE(fieldText("coutField"), QStringLiteral("80"));
    QCOMPARE(fieldText("dureeField"), QStringLiteral("2"));
    leaveDiscarding();
    QTRY_COMPARE(currentName(root()), QStringLiteral("interventionListScreen"));
    QTRY_COMPARE(cardCount(), 2);
    QCOMPARE(root().dataService()->interventionRegister().count(), 2);
  }
};

int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestInterventionFlow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_intervention_flow.moc"
