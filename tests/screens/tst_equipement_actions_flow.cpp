// Acting from one piece of equipment in the real window: its detail reports
// a breakdown and adds an intervention with the machine already chosen, and
// its history rows open the breakdown's form and the intervention's, by a
// tap or by the keyboard.

#include <QApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "intervention.h"
#include "panne.h"
#include "screen_flow_test.h"
#include "vessa_service.h"
#include "window_test_support.h"

using namespace window_test;

class TestEquipementActionsFlow : public ScreenFlowTest {
  Q_OBJECT

 private:
  QQuickItem* equipementList() { return itemNamed(screen(), QStringLiteral("equipementList")); }

  // Dashboard -> list -> the detail of "Presse hydraulique" (EQ001).
  void openPresseDetail() {
    QVERIFY(click("area-equipements"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementListScreen"));
    QTRY_VERIFY(visibleCount(equipementList()) == 3);
    waitIdle();
    QQuickItem* card = delegateItem(equipementList(), rowWhere(equipementList(), "nom", "Presse hydraulique"),
                                    QStringLiteral("equipementCard"));
    QVERIFY(card);
    clickItem(window(), card);
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementDetailScreen"));
    waitIdle();
  }

  QObject* form() { return screen()->property("form").value<QObject*>(); }

  // The detail's history card of the row whose record is `id`.
  QQuickItem* historyCardOf(const QString& id) {
    QQuickItem* page = itemNamed(screen(), QStringLiteral("detailPage"));
    return delegateItem(page, rowWhere(page, "recordId", id), QStringLiteral("historyCard"));
  }

  void back() {
    waitIdle();
    auto* topBar = screen()->property("header").value<QQuickItem*>();
    QVERIFY(QMetaObject::invokeMethod(topBar, "backClicked"));
  }

 private slots:
  void init() { openSession(); }
  void cleanup() { closeSession(); }

  // "Signaler une panne" opens the breakdown form on this machine; saved,
  // the breakdown lands in the machine's history.
  void breakdownReportedFromTheDetail() {
    openPresseDetail();
    QQuickItem* button = itemNamed(screen(), QStringLiteral("reportPanneButton"));
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->property("toolTip").toString(), QStringLiteral("Signaler une panne"));
    picture("equipement-detail-actions");
    QVERIFY(click("reportPanneButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("panneFormScreen"));
    waitIdle();
    QCOMPARE(screen()->property("title").toString(), QStringLiteral("Signaler une panne"));
    QCOMPARE(form()->property("equipementId").toString(), QStringLiteral("EQ001"));
    auto* combo = itemNamed(screen(), QStringLiteral("equipementField"))->property("combo").value<QQuickItem*>();
    QCOMPARE(combo->property("currentText").toString(), QStringLiteral("Presse hydraulique"));

    typeInto("causeField", QStringLiteral("Fuite d'huile"));
    QVERIFY(click("saveButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementDetailScreen"));
    std::shared_ptr<Panne> stored;
    QTRY_VERIFY([&] {
      for (const auto& p : service()->getPannesForEquipement(QStringLiteral("EQ001")))
        if (p->cause == QStringLiteral("Fuite d'huile")) stored = p;
      return stored != nullptr;
    }());
    QTRY_VERIFY(historyCardOf(stored->id));
    QCOMPARE(service()->panneRegister().count(), 3);
  }

  // "Ajouter une intervention" opens the intervention form on this machine.
  void interventionAddedFromTheDetail() {
    openPresseDetail();
    QVERIFY(click("addInterventionButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("interventionFormScreen"));
    waitIdle();
    QCOMPARE(screen()->property("title").toString(), QStringLiteral("Ajouter une intervention"));
    QCOMPARE(form()->property("equipementId").toString(), QStringLiteral("EQ001"));
    typeInto("coutField", QStringLiteral("45"));
    typeInto("dureeField", QStringLiteral("1"));
    QVERIFY(click("saveButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementDetailScreen"));
    QTRY_COMPARE(service()->getInterventionsForEquipement(QStringLiteral("EQ001")).size(), size_t(2));
  }

  // The history rows open their records: the intervention, by a tap, to be
  // edited; the breakdown by Enter once Tab has reached it.
  void historyRowsOpenTheirForms() {
    openPresseDetail();
    QTRY_VERIFY(historyCardOf(QStringLiteral("INT001")));
    clickItem(window(), historyCardOf(QStringLiteral("INT001")));
    QTRY_COMPARE(currentName(root()), QStringLiteral("interventionFormScreen"));
    waitIdle();
    QCOMPARE(screen()->property("title").toString(), QStringLiteral("Modifier l'intervention"));
    QCOMPARE(form()->property("interventionId").toString(), QStringLiteral("INT001"));
    QCOMPARE(fieldText("coutField"), QStringLiteral("300"));
    typeInto("coutField", QStringLiteral("310,5"));
    QVERIFY(click("saveButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementDetailScreen"));
    QTRY_COMPARE(service()->interventionRegister().get(QStringLiteral("INT001"))->cout, 310.5);
    QCOMPARE(service()->interventionRegister().count(), 2);

    QTRY_VERIFY(historyCardOf(QStringLiteral("PAN001")));
    QQuickItem* panneCard = historyCardOf(QStringLiteral("PAN001"));
    panneCard->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(panneCard->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_COMPARE(currentName(root()), QStringLiteral("panneFormScreen"));
    waitIdle();
    QCOMPARE(screen()->property("title").toString(), QStringLiteral("Modifier la panne"));
    QCOMPARE(form()->property("panneId").toString(), QStringLiteral("PAN001"));
    back();
    QTRY_COMPARE(currentName(root()), QStringLiteral("equipementDetailScreen"));
  }
};

int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestEquipementActionsFlow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_equipement_actions_flow.moc"
