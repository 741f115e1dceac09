// The breakdown screens in the real window, the way a user goes through
// them: dashboard -> list -> report one (both messages first, then chosen
// and typed, Enter saves) -> see it first -> edit it -> delete it (cancel
// first, then confirm). Then a write that the disk refuses: the user is
// told, and the list shows what the file holds.

#include <QApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include "panne.h"
#include "screen_flow_test.h"
#include "vessa/fault_file_system.h"
#include "vessa_service.h"
#include "window_test_support.h"

using namespace window_test;

class TestPanneFlow : public ScreenFlowTest {
  Q_OBJECT

 private:
  void chooseFirstEquipment() { chooseWithKeys("equipementField", 1); }

  QQuickItem* list() { return itemNamed(screen(), QStringLiteral("panneList")); }

  int cardCount() { return visibleCount(list()); }

  // The row showing `cause`, or -1.
  int rowOf(const QString& cause) { return rowWhere(list(), "cause", cause); }

  QQuickItem* cardOf(const QString& cause) {
    return delegateItem(list(), rowOf(cause), QStringLiteral("panneCard"));
  }

  QString statusOf(const QString& cause) {
    QQuickItem* card = cardOf(cause);
    QQuickItem* status = card ? itemNamed(card, QStringLiteral("statusText")) : nullptr;
    return status ? status->property("text").toString() : QString();
  }

  void openList() {
    QVERIFY(click("area-pannes"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("panneListScreen"));
    QTRY_COMPARE(cardCount(), 2);
  }

 private slots:
  void init() { openSession(); }
  void cleanup() { closeSession(); }

  void reportEditAndDeleteThroughTheScreens() {
    openList();
    VessaService* service = root().dataService();

    // Report: an empty form is refused with both messages, shown only then.
    QVERIFY(click("addButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("panneFormScreen"));
    waitIdle();
    QCOMPARE(screen()->property("title").toString(), QStringLiteral("Signaler une panne"));
    QCOMPARE(errorOf("equipementField"), QString());
    QCOMPARE(errorOf("causeField"), QString());
    QCOMPARE(fieldText("dateReparationField"), QString());
    typeInto("causeField", QStringLiteral("   "));
    QVERIFY(click("saveButton"));
    QCOMPARE(errorOf("equipementField"), QStringLiteral("Veuillez sélectionner un équipement."));
    QCOMPARE(errorOf("causeField"), QStringLiteral("Veuillez décrire la cause."));
    QCOMPARE(currentName(root()), QStringLiteral("panneFormScreen"));

    chooseFirstEquipment();
    typeInto("causeField", QStringLiteral("Courroie cassée"));
    QTest::keyClick(window(), Qt::Key_Return);  // Enter in the cause saves
    QTRY_COMPARE(currentName(root()), QStringLiteral("panneListScreen"));
    // Today is the latest breakdown: first row, in progress.
    QTRY_COMPARE(rowOf(QStringLiteral("Courroie cassée")), 0);
    QCOMPARE(cardCount(), 3);
    QTRY_COMPARE(statusOf(QStringLiteral("Courroie cassée")), QStringLiteral("En cours"));
    picture("panne-list-in-progress");
    QString id;
    for (const auto& p : service->panneRegister().all())
      if (p->cause == QStringLiteral("Courroie cassée")) id = p->id;
    QCOMPARE(id.size(), 36);
    QCOMPARE(service->panneRegister().get(id)->equipementId,
             QStringLiteral("EQ001"));

    // Edit it from its card: same id, new cause, the list follows.
    waitIdle();
    clickItem(window(), cardOf(QStringLiteral("Courroie cassée")));
    QTRY_COMPARE(currentName(root()), QStringLiteral("panneFormScreen"));
    waitIdle();
    QCOMPARE(screen()->property("title").toString(), QStringLiteral("Modifier la panne"));
    QCOMPARE(fieldText("causeField"), QStringLiteral("Courroie cassée"));
    typeInto("causeField", QStringLiteral("Courroie changée"));
    // Tab goes through the whole screen in reading order, the title bar's
    // back button included, and comes round.
    {
      const QList<QQuickItem*> order{
          inputOf("datePanneField"), inputOf("dateReparationField"),
          itemNamed(screen(), QStringLiteral("clearRepairButton")),
          itemNamed(screen(), QStringLiteral("saveButton")),
          itemNamed(screen(), QStringLiteral("backButton")),
          itemNamed(screen(), QStringLiteral("equipementField"))->property("combo").value<QQuickItem*>(),
          inputOf("causeField")};
      for (QQuickItem* next : order) {
        QVERIFY(next);
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_VERIFY2(next->hasActiveFocus(), qPrintable(next->objectName()));
      }
      QTest::keyClick(window(), Qt::Key_Backtab);
      QTRY_VERIFY(order[5]->hasActiveFocus());
      QTest::keyClick(window(), Qt::Key_Tab);
      QTRY_VERIFY(order[6]->hasActiveFocus());
    }
    QVERIFY(click("saveButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("panneListScreen"));
    QTRY_COMPARE(rowOf(QStringLiteral("Courroie changée")), 0);
    QCOMPARE(cardCount(), 3);
    QCOMPARE(service->panneRegister().get(id)->cause,
             QStringLiteral("Courroie changée"));

    // Delete, cancelled first: nothing changes.
    waitIdle();
    clickItem(window(), itemNamed(cardOf(QStringLiteral("Courroie changée")),
                                  QStringLiteral("deleteButton")));
    QTRY_VERIFY(shown("cancelButton"));
    picture("panne-delete-dialog");
    QVERIFY(click("cancelButton"));
    QTRY_VERIFY(!shown("cancelButton"));
    QCOMPARE(currentName(root()), QStringLiteral("panneListScreen"));
    QCOMPARE(cardCount(), 3);
    QVERIFY(service->panneRegister().get(id));

    // Then confirmed: the row goes by itself.
    clickItem(window(), itemNamed(cardOf(QStringLiteral("Courroie changée")),
                                  QStringLiteral("deleteButton")));
    QTRY_VERIFY(shown("confirmButton"));
    QVERIFY(click("confirmButton"));
    QTRY_COMPARE(cardCount(), 2);
    QCOMPARE(rowOf(QStringLiteral("Courroie changée")), -1);
    QVERIFY(!service->panneRegister().get(id));
    QCOMPARE(currentName(root()), QStringLiteral("panneListScreen"));
  }

  // The repair date: picked (today, the picker's first day for a breakdown
  // not repaired), then cleared on a repaired one, which is in progress again.
  void repairDateThroughThePickerAndTheClearButton() {
    openList();
    VessaService* service = root().dataService();
    waitIdle();
    clickItem(window(), cardOf(QStringLiteral("Moteur bloqué")));
    QTRY_COMPARE(currentName(root()), QStringLiteral("panneFormScreen"));
    waitIdle();
    QCOMPARE(fieldText("dateReparationField"), QStringLiteral("20/05/2024"));
    QVERIFY(click("clearRepairButton"));
    QCOMPARE(fieldText("dateReparationField"), QString());
    QVERIFY(click("saveButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("panneListScreen"));
    QTRY_COMPARE(statusOf(QStringLiteral("Moteur bloqué")), QStringLiteral("En cours"));
    QVERIFY(!service->panneRegister().get(QStringLiteral("PAN002"))->isRepaired());

    // Repaired again through the picker, which opens on today.
    waitIdle();
    clickItem(window(), cardOf(QStringLiteral("Moteur bloqué")));
    QTRY_COMPARE(currentName(root()), QStringLiteral("panneFormScreen"));
    waitIdle();
    auto* repairInput = inputOf("dateReparationField");
    clickItem(window(), repairInput);
    QTRY_VERIFY(shown("okButton"));
    QVERIFY(click("okButton"));
    QTRY_COMPARE(fieldText("dateReparationField"),
                 QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QTRY_VERIFY(!shown("okButton"));  // the dialog has closed
    QVERIFY(click("saveButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("panneListScreen"));
    QTRY_COMPARE(statusOf(QStringLiteral("Moteur bloqué")), QStringLiteral("Réparé"));
    QCOMPARE(*service->panneRegister().get(QStringLiteral("PAN002"))->dateReparation,
             QDate::currentDate().startOfDay());
  }

  void refusedWriteIsToldAndNothingIsLost() {
    openList();
    failEverySync("Form save failed");
    waitIdle();
    clickItem(window(), cardOf(QStringLiteral("Roulement usé")));
    QTRY_COMPARE(currentName(root()), QStringLiteral("panneFormScreen"));
    waitIdle();
    typeInto("causeField", QStringLiteral("Perdu"));
    QVERIFY(click("saveButton"));

    QTRY_VERIFY2(shownMessage(root()).startsWith(
                     QStringLiteral("La modification n'a pas été enregistrée")),
                 qPrintable(shownMessage(root())));
    // The form stays open on what was typed; left, the list is the file.
    QCOMPARE(currentName(root()), QStringLiteral("panneFormScreen"));
    QCOMPARE(fieldText("causeField"), QStringLiteral("Perdu"));
    leaveDiscarding();
    QTRY_COMPARE(currentName(root()), QStringLiteral("panneListScreen"));
    QTRY_COMPARE(cardCount(), 2);
    QCOMPARE(rowOf(QStringLiteral("Perdu")), -1);
    QVERIFY(rowOf(QStringLiteral("Roulement usé")) >= 0);
    QCOMPARE(root().dataService()->panneRegister().get(QStringLiteral("PAN001"))->cause,
             QStringLiteral("Roulement usé"));
  }

  // A restore under way refuses every write; between its close and its
  // reopening the boxes are closed too. A save or a delete is then refused
  // with the message of data not open: nothing throws, the form keeps what
  // was typed, and the register is as it was.
  void writesRefusedDuringARestore_data() {
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("action");
    QTest::newRow("restore under way: delete") << false << QStringLiteral("delete");
    QTest::newRow("restore under way: add") << false << QStringLiteral("add");
    QTest::newRow("restore under way: edit") << false << QStringLiteral("edit");
    QTest::newRow("boxes closed: delete") << true << QStringLiteral("delete");
  }
  void writesRefusedDuringARestore() {
    QFETCH(bool, closed);
    QFETCH(QString, action);
    const QString refused = QStringLiteral(
        "les données ne sont pas ouvertes en ce moment (démarrage ou restauration en cours) ; "
        "réessayez dans un instant.");
    openList();
    VessaService* service = root().dataService();
    service->holdWrites(true);
    if (closed) screens_test::await(service->closeBoxes());
    waitIdle();

    if (action == QLatin1String("delete")) {
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Detached write failed"));
      clickItem(window(), itemNamed(cardOf(QStringLiteral("Roulement usé")),
                                    QStringLiteral("deleteButton")));
      QTRY_VERIFY(shown("confirmButton"));
      QVERIFY(click("confirmButton"));
      QTRY_COMPARE(shownMessage(root()),
                   QStringLiteral("La suppression n'a pas été enregistrée : ") + refused);
      QCOMPARE(currentName(root()), QStringLiteral("panneListScreen"));
    } else {
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Form save failed"));
      const bool adding = action == QLatin1String("add");
      if (adding) {
        QVERIFY(click("addButton"));
      } else {
        clickItem(window(), cardOf(QStringLiteral("Roulement usé")));
      }
      QTRY_COMPARE(currentName(root()), QStringLiteral("panneFormScreen"));
      waitIdle();
      if (adding) chooseFirstEquipment();
      typeInto("causeField", QStringLiteral("Pendant la restauration"));
      QVERIFY(click("saveButton"));
      QTRY_COMPARE(shownMessage(root()),
                   (adding ? QStringLiteral("L'ajout n'a pas été enregistré : ")
                           : QStringLiteral("La modification n'a pas été enregistrée : ")) +
                       refused);
      QCOMPARE(currentName(root()), QStringLiteral("panneFormScreen"));
      QCOMPARE(fieldText("causeField"), QStringLiteral("Pendant la restauration"));
      picture("panne-form-refused-during-restore");
      leaveDiscarding();
      QTRY_COMPARE(currentName(root()), QStringLiteral("panneListScreen"));
    }

    if (closed) screens_test::await(service->reopenBoxes());
    service->holdWrites(false);
    QTRY_COMPARE(cardCount(), 2);
    QCOMPARE(rowOf(QStringLiteral("Pendant la restauration")), -1);
    QCOMPARE(service->panneRegister().count(), 2);
    QCOMPARE(service->panneRegister().get(QStringLiteral("PAN001"))->cause,
             QStringLiteral("Roulement usé"));
  }
};

int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestPanneFlow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_panne_flow.moc"
