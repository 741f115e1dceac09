// The reservation form in the real window, opened through its route the way
// the planning opens it: a new reservation from a 09:00 slot, its start
// moved with the date and time pickers, two collaborators chosen B then A
// (stored B, A); then reopened by its key and deleted, cancelled first. The
// back action closes the form without a result; a save the disk refuses
// is told, the form closed all the same.

#include <QApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include "reservation.h"
#include "screen_flow_test.h"
#include "vessa/fault_file_system.h"
#include "vessa_service.h"
#include "window_test_support.h"

using namespace window_test;

class TestReservationFlow : public ScreenFlowTest {
  Q_OBJECT

 private:
  QQuickItem* chip(const QString& name) {
    for (QQuickItem* c : itemsNamed(screen(), QStringLiteral("collaborateurChip")))
      if (c->property("text").toString() == name) return c;
    return nullptr;
  }

  // Pushes the form over the dashboard as the planning does, and gives the
  // screen the route call handed back.
  QQuickItem* openForm(const QVariantMap& properties) {
    waitIdle();
    QVariant pushed;
    if (!QMetaObject::invokeMethod(screen(), "openRoute", Q_RETURN_ARG(QVariant, pushed),
                                   Q_ARG(QString, QStringLiteral("reservationForm")),
                                   Q_ARG(QVariant, properties)))
      return nullptr;
    waitIdle();
    return qvariant_cast<QQuickItem*>(plain(pushed));
  }

 private slots:
  void init() { openSession(); }
  void cleanup() { closeSession(); }

  void addThenReopenAndDelete() {
    // New, from a slot at 09:00: 09:00 to 10:00.
    QQuickItem* form = openForm({{QStringLiteral("proposedStart"), QStringLiteral("2026-03-03T09:00:00")}});
    QVERIFY(form);
    QCOMPARE(form, screen());
    QCOMPARE(currentName(root()), QStringLiteral("reservationFormScreen"));
    QSignalSpy finished(form, SIGNAL(finished(bool)));
    QCOMPARE(form->property("title").toString(), QStringLiteral("Nouveau RDV"));
    QVERIFY(!shown("deleteButton"));
    QCOMPARE(fieldText("startField"), QStringLiteral("03/03/2026 09:00"));
    QCOMPARE(fieldText("endField"), QStringLiteral("03/03/2026 10:00"));

    // Nothing typed: the title's message only.
    QVERIFY(click("saveButton"));
    QCOMPARE(itemNamed(screen(), "subjectField")->property("errorText").toString(),
             QStringLiteral("Le titre est requis"));
    clickItem(window(), inputOf("subjectField"));
    QTRY_VERIFY(inputOf("subjectField")->hasActiveFocus());
    typeText(window(), QStringLiteral("Graissage presse"));
    // Enter in the subject saves: refused, nobody is assigned.
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_COMPARE(shownMessage(root()), QStringLiteral("Veuillez assigner au moins un collaborateur."));
    QCOMPARE(currentName(root()), QStringLiteral("reservationFormScreen"));
    QCOMPARE(finished.count(), 0);

    // The start through both pickers: the day as it is, then 16:30 typed.
    QVERIFY(click("startField"));
    QTRY_VERIFY(shown("datePicker") || shown("okButton"));
    QVERIFY(click("okButton"));
    QTRY_VERIFY(shown("timeEntry"));
    QQuickItem* entry = itemNamed(findInWindow(root(), QStringLiteral("timeEntry")),
                                  QStringLiteral("input"));
    QVERIFY(entry);
    QTRY_VERIFY(entry->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    typeText(window(), QStringLiteral("16:30"));
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_VERIFY(!shown("timeEntry"));
    // Past the end: the end follows one hour later.
    QCOMPARE(fieldText("startField"), QStringLiteral("03/03/2026 16:30"));
    QCOMPARE(fieldText("endField"), QStringLiteral("03/03/2026 17:30"));

    // B, then A.
    QQuickItem* b = chip(QStringLiteral("Norvin CORVET"));
    QQuickItem* a = chip(QStringLiteral("Lunod PERVALON"));
    QVERIFY(a && b);
    clickItem(window(), b);
    clickItem(window(), a);
    QTRY_VERIFY(a->property("selected").toBool() && b->property("selected").toBool());
    const qint64 keyA = a->property("key").toLongLong();
    const qint64 keyB = b->property("key").toLongLong();
    picture("reservation-form-filled");
    QVERIFY(click("saveButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("dashboardScreen"));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);

    const auto all = service()->reservationRegister().all();
    QCOMPARE(all.size(), size_t(1));
    const auto saved = all[0];
    QCOMPARE(saved->subject, QStringLiteral("Graissage presse"));
    QCOMPARE(saved->resourceIds, (QList<int64_t>{keyB, keyA}));
    QCOMPARE(saved->startTime, QDateTime(QDate(2026, 3, 3), QTime(16, 30), Qt::LocalTime));
    QCOMPARE(saved->endTime, QDateTime(QDate(2026, 3, 3), QTime(17, 30), Qt::LocalTime));
    QCOMPARE(saved->colorValue, 0xFF2196F3u);

    // Reopened by its key: as saved, the chips chosen.
    const qint64 key = service()->reservationRegister().keyOf(*saved)->number();
    form = openForm({{QStringLiteral("reservationKey"), key},
                     {QStringLiteral("proposedStart"), QStringLiteral("2026-03-03T16:30:00")}});
    QVERIFY(form);
    QSignalSpy finishedAgain(form, SIGNAL(finished(bool)));
    QCOMPARE(form->property("title").toString(), QStringLiteral("Modifier le RDV"));
    QCOMPARE(fieldText("subjectField"), QStringLiteral("Graissage presse"));
    QVERIFY(chip(QStringLiteral("Norvin CORVET"))->property("selected").toBool());
    QVERIFY(!chip(QStringLiteral("Tavien ALVIQUET"))->property("selected").toBool());

    // Delete, cancelled first.
    QVERIFY(click("deleteButton"));
    QTRY_VERIFY(shown("confirmButton"));
    QObject* dialog = screen()->findChild<QObject*>(QStringLiteral("confirmDelete"));
    QVERIFY(dialog);
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Confirmation"));
    QCOMPARE(dialog->property("message").toString(),
             QStringLiteral("Voulez-vous vraiment supprimer ce rendez-vous ?"));
    picture("reservation-delete-dialog");
    QVERIFY(click("cancelButton"));
    QTRY_VERIFY(!shown("confirmButton"));
    QCOMPARE(service()->reservationRegister().count(), 1);
    QCOMPARE(finishedAgain.count(), 0);

    QVERIFY(click("deleteButton"));
    QTRY_VERIFY(shown("confirmButton"));
    QVERIFY(click("confirmButton"));
    QTRY_COMPARE(currentName(root()), QStringLiteral("dashboardScreen"));
    QCOMPARE(finishedAgain.count(), 1);
    QCOMPARE(finishedAgain.at(0).at(0).toBool(), true);
    QVERIFY(service()->reservationRegister().all().empty());
  }

  // Tab goes through the form in reading order; Space picks a chip or a
  // colour; Enter on a time row opens the date picker, Escape cancels it.
  void keyboardGoesThroughTheFormInOrder() {
    QQuickItem* form = openForm({{QStringLiteral("proposedStart"), QStringLiteral("2026-03-03T09:00:00")}});
    QVERIFY(form);
    clickItem(window(), inputOf("subjectField"));
    QTRY_VERIFY(inputOf("subjectField")->hasActiveFocus());

    QList<QQuickItem*> order = itemsNamed(screen(), QStringLiteral("collaborateurChip"));
    QCOMPARE(order.size(), 10);
    for (int i = 0; i < 10; ++i)
      order << itemNamed(screen(), QStringLiteral("swatch%1").arg(i));
    order << itemNamed(screen(), QStringLiteral("allDayBox")) << inputOf("startField")
          << inputOf("endField");
    for (QQuickItem* next : order) {
      QVERIFY(next);
      QTest::keyClick(window(), Qt::Key_Tab);
      QTRY_VERIFY2(next->hasActiveFocus(), qPrintable(next->objectName()));
      if (next == order[1]) QTest::keyClick(window(), Qt::Key_Space);  // the second chip
      if (next == order[12]) QTest::keyClick(window(), Qt::Key_Space);  // the third colour
    }
    QObject* backend = qvariant_cast<QObject*>(screen()->property("form"));
    QCOMPARE(order[1]->property("selected").toBool(), true);
    QCOMPARE(backend->property("colorIndex").toInt(), 2);

    // The end row: Enter opens the date picker, Escape leaves it unchanged.
    QTest::keyClick(window(), Qt::Key_Return);
    QTRY_VERIFY(shown("okButton"));
    QTest::keyClick(window(), Qt::Key_Escape);
    QTRY_VERIFY(!shown("okButton"));
    QCOMPARE(fieldText("endField"), QStringLiteral("03/03/2026 10:00"));

    // Ticked from the keyboard, the time rows cannot be reached.
    QTest::keyClick(window(), Qt::Key_Backtab);
    QTest::keyClick(window(), Qt::Key_Backtab);
    QTRY_VERIFY(order[20]->hasActiveFocus());
    QTest::keyClick(window(), Qt::Key_Space);
    QTRY_VERIFY(backend->property("allDay").toBool());
    QVERIFY(!itemNamed(screen(), QStringLiteral("startField"))->isEnabled());
    QVERIFY(!itemNamed(screen(), QStringLiteral("endField"))->isEnabled());
  }

  // The disk refuses the save: the form stays open on what was typed, gives
  // no result, the user is told, and the box holds what the file holds
  // (nothing).
  void refusedSaveIsTold() {
    QQuickItem* form = openForm({{QStringLiteral("proposedStart"), QStringLiteral("2026-03-03T09:00:00")}});
    QVERIFY(form);
    QSignalSpy finished(form, SIGNAL(finished(bool)));
    clickItem(window(), inputOf("subjectField"));
    QTRY_VERIFY(inputOf("subjectField")->hasActiveFocus());
    typeText(window(), QStringLiteral("Perdu"));
    clickItem(window(), chip(QStringLiteral("Norvin CORVET")));
    failEverySync("Form save failed");
    QVERIFY(click("saveButton"));
    QTRY_VERIFY2(shownMessage(root()).startsWith(
                     QStringLiteral("L'ajout n'a pas été enregistré : ")),
                 qPrintable(shownMessage(root())));
    QCOMPARE(currentName(root()), QStringLiteral("reservationFormScreen"));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(fieldText("subjectField"), QStringLiteral("Perdu"));
    QTRY_VERIFY(service()->reservationRegister().all().empty());
  }

  // Back with changes asks first; abandoned, the form leaves without a
  // result and without writing, whatever was chosen.
  void backDiscardsAndGivesNoResult() {
    QQuickItem* form = openForm({{QStringLiteral("proposedStart"), QStringLiteral("2026-03-03T00:00:00")}});
    QVERIFY(form);
    QSignalSpy finished(form, SIGNAL(finished(bool)));
    QCOMPARE(fieldText("startField"), QStringLiteral("03/03/2026 00:00"));
    QCOMPARE(fieldText("endField"), QStringLiteral("03/03/2026 01:00"));
    clickItem(window(), inputOf("subjectField"));
    QTRY_VERIFY(inputOf("subjectField")->hasActiveFocus());
    typeText(window(), QStringLiteral("Oublié"));
    clickItem(window(), chip(QStringLiteral("Norvin CORVET")));
    QQuickItem* back = itemNamed(screen(), QStringLiteral("backButton"));
    QVERIFY(back && back->isVisible());
    clickItem(window(), back);
    QQuickItem* abandon = nullptr;
    QTRY_VERIFY((abandon = findInWindow(root(), QStringLiteral("confirmButton"))) && abandon->isVisible());
    QCOMPARE(abandon->property("text").toString(), QStringLiteral("Abandonner"));
    QTest::qWait(300);  // the dialog's opening transition
    clickItem(window(), abandon);
    QTRY_COMPARE(currentName(root()), QStringLiteral("dashboardScreen"));
    QCOMPARE(finished.count(), 0);
    QVERIFY(service()->reservationRegister().all().empty());
  }
};

int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication app(argc, argv);
  TestReservationFlow test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_reservation_flow.moc"
