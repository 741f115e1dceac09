// What the planning screen does around its calendar: resources and their
// colours, entries and their detail line, the register's changes it follows,
// which reservation a tapped entry opens, the print action, and the start
// "Ajouter un rendez-vous" proposes at a given moment.

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include "calendar_controller.h"
#include "clock.h"
#include "detached_write.h"
#include "message_queue.h"
#include "planning_controller.h"
#include "planning_test_support.h"

using namespace planning_test;

namespace {

std::shared_ptr<Collaborateur> person(const char* prenom, const char* nom) {
  auto c = std::make_shared<Collaborateur>();
  c->prenom = QString::fromUtf8(prenom);
  c->nom = QString::fromUtf8(nom);
  return c;
}

}  // namespace

class TestPlanningController : public QObject {
  Q_OBJECT

 private slots:
  void palette_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("first, blue") << 0 << QRgb(0xFF2196F3);
    QTest::newRow("second, green") << 1 << QRgb(0xFF4CAF50);
    QTest::newRow("third, red") << 2 << QRgb(0xFFF44336);
    QTest::newRow("fourth, orange") << 3 << QRgb(0xFFFF9800);
    QTest::newRow("fifth, purple") << 4 << QRgb(0xFF9C27B0);
    QTest::newRow("sixth, teal") << 5 << QRgb(0xFF009688);
    QTest::newRow("seventh, blue again") << 6 << QRgb(0xFF2196F3);
    QTest::newRow("thirteenth, blue") << 12 << QRgb(0xFF2196F3);
  }
  void palette() {
    QFETCH(int, position);
    QFETCH(QRgb, expected);
    QCOMPARE(PlanningController::resourceColor(position).rgba(), expected);
  }

  // Seven collaborators in box order: names, keys, first and seventh blue.
  void resourcesFollowTheBox() {
    Register reg;
    auto& box = *reg.service->collaborateursBox();
    QCOMPARE(box.values().size(), size_t(10));  // the demo staff
    const auto keys = box.keys();
    await(box.deleteAll({keys.begin() + 7, keys.end()}));
    const auto resources = PlanningController::resourcesFrom(reg.service->collaborateurRegister());
    QCOMPARE(resources.size(), 7);
    QCOMPARE(resources[0].name, QStringLiteral("Tavien ALVIQUET"));
    QCOMPARE(resources[0].id, reg.staff()[0]);
    QCOMPARE(resources[6].name, QStringLiteral("Ravo Idrane HOLVAR"));
    QCOMPARE(resources[0].color, resources[6].color);
    QCOMPARE(resources[0].color.rgba(), QRgb(0xFF2196F3));
  }

  void entryDetail_data() {
    QTest::addColumn<QList<int64_t>>("assigned");
    QTest::addColumn<QString>("detail");
    QTest::newRow("in the reservation's order") << QList<int64_t>{5, 2} << "Bob, Alice";
    QTest::newRow("a deleted one left out") << QList<int64_t>{2, 99, 5} << "Alice, Bob";
    QTest::newRow("nobody left") << QList<int64_t>{99} << "";
    QTest::newRow("nobody assigned") << QList<int64_t>{} << "";
  }
  void entryDetail() {
    QFETCH(QList<int64_t>, assigned);
    QFETCH(QString, detail);
    // Alice under key 2 and Bob under key 5, nobody else.
    Register reg;
    auto& staff = reg.service->collaborateurRegister();
    await(staff.removeAll(staff.keys()));
    await(staff.put(qint64(2), person("Alice", "Martin")));
    await(staff.put(qint64(5), person("Bob", "Durand")));
    auto r = reservation(QStringLiteral("Révision"), at(2025, 12, 16, 9), at(2025, 12, 16, 10),
                         assigned, 0xFFE91E63);
    const int64_t key = reg.add(r);
    const auto entries =
        PlanningController::entriesFrom(reg.service->reservationRegister(), staff);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].detail, detail);
    QCOMPARE(entries[0].resourceIds.size(), assigned.size());  // deleted ids stay
    QCOMPARE(entries[0].color.rgba(), QRgb(0xFFE91E63));
    QCOMPARE(entries[0].start, at(2025, 12, 16, 9));
    QCOMPARE(entries[0].subject, QStringLiteral("Révision"));
    QCOMPARE(entries[0].id, QString::number(key));  // what a tap opens
  }

  // Read at start; then after every change the register announces, whoever
  // made it, once the burst is over; and after a change of visible dates
  // outside the schedule list.
  void followsTheRegister() {
    Register reg;
    const int64_t a = reg.staff()[0];
    reg.add(reservation(QStringLiteral("Graissage"), at(2025, 12, 16, 9), at(2025, 12, 16, 10), {a}));
    PlanningController planning;
    planning.setService(reg.service.get());
    QCOMPARE(planning.reloadCount(), 1);
    QCOMPARE(planning.data()->entryCount(), 1);
    QCOMPARE(planning.data()->resourceCount(), 10);

    // Written past the screen: shown without being asked.
    const int64_t vidange =
        reg.add(reservation(QStringLiteral("Vidange"), at(2025, 12, 17, 9), at(2025, 12, 17, 10), {a}));
    QCOMPARE(planning.reloadCount(), 2);
    QCOMPARE(planning.data()->entryCount(), 2);

    // A burst: one read once it is over.
    auto moved = reg.service->reservationRegister().get(RecordKey(qint64(vidange)));
    moved->subject = QStringLiteral("Vidange moteur");
    ornavel::runDetached(reg.service->addOrUpdateReservation(moved), nullptr, QString());
    ornavel::runDetached(reg.service->addOrUpdateReservation(reservation(
                             QStringLiteral("Purge"), at(2025, 12, 18, 9), at(2025, 12, 18, 10), {a})),
                         nullptr, QString());
    QCOMPARE(planning.reloadCount(), 2);  // not before the burst is over
    drainEvents();
    QCOMPARE(planning.reloadCount(), 3);
    QCOMPARE(planning.data()->entryCount(), 3);
    QVERIFY(planning.data()->entry(QString::number(vidange)));
    QCOMPARE(planning.data()->entry(QString::number(vidange))->subject, QStringLiteral("Vidange moteur"));

    await(reg.service->deleteReservation(vidange));
    drainEvents();
    QCOMPARE(planning.reloadCount(), 4);
    QVERIFY(!planning.data()->entry(QString::number(vidange)));

    planning.visibleDatesChanged(true);  // the schedule list: ignored
    drainEvents();
    QCOMPARE(planning.reloadCount(), 4);

    planning.visibleDatesChanged(false);
    planning.visibleDatesChanged(false);  // one reload for a burst
    QCOMPARE(planning.reloadCount(), 4);  // not before the frame is done
    QTRY_COMPARE(planning.reloadCount(), 5);
    drainEvents();
    QCOMPARE(planning.reloadCount(), 5);
    QCOMPARE(planning.data()->entryCount(), 2);

    // Collaborators are read once: a new one shows only on the next opening.
    auto c = std::make_shared<Collaborateur>();
    c->prenom = QStringLiteral("Nouveau");
    await(reg.service->addOrUpdateCollaborateur(c));
    planning.reload();
    QCOMPARE(planning.data()->resourceCount(), 10);
  }

  // The register opened again on other files (as by a restore): read again
  // without being asked.
  void readsTheRegisterOpenedAgain() {
    Register reg;
    reg.add(reservation(QStringLiteral("Graissage"), at(2025, 12, 16, 9), at(2025, 12, 16, 10),
                        {reg.staff()[0]}));
    PlanningController planning;
    planning.setService(reg.service.get());
    QCOMPARE(planning.data()->entryCount(), 1);
    const int reloads = planning.reloadCount();
    await(reg.service->close());
    QVERIFY(QFile::remove(reg.dir.filePath(QStringLiteral("reservations.vessa"))));
    await(reg.service->init());
    drainEvents();
    QCOMPARE(reg.service->reservationRegister().count(), 0);
    QCOMPARE(planning.data()->entryCount(), 0);
    QCOMPARE(planning.reloadCount(), reloads + 1);
  }

  // A write started and not awaited, as the form's delete is: the planning
  // reads the register once it has told the change. A write still under way
  // is followed to its end: refused, the register is put back and read once
  // more; written, nothing more is read.
  void formWriteFollowedToItsEnd_data() {
    QTest::addColumn<bool>("onWorker");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("entries");
    QTest::newRow("inline, written") << false << false << 2;
    QTest::newRow("inline, refused") << false << true << 1;
    QTest::newRow("worker, written") << true << false << 2;
    QTest::newRow("worker, refused") << true << true << 1;
  }

  void formWriteFollowedToItsEnd() {
    QFETCH(bool, onWorker);
    QFETCH(bool, refused);
    QFETCH(int, entries);
    Register reg(onWorker ? vessa::FileWorkMode::Worker : vessa::FileWorkMode::Adaptive);
    const int64_t a = reg.staff()[0];
    reg.add(
        reservation(QStringLiteral("Graissage"), at(2025, 12, 16, 9), at(2025, 12, 16, 10), {a}));
    PlanningController planning;
    planning.setService(reg.service.get());
    QCOMPARE(planning.reloadCount(), 1);

    if (refused) {
      reg.faults->failNth(vessa::FaultFileSystem::Operation::Sync, 1);
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Detached write failed"));
    }
    QSignalSpy ended(reg.service.get(), &VessaService::changed);
    ornavel::runDetached(
        reg.service->addOrUpdateReservation(
            reservation(QStringLiteral("Vidange"), at(2025, 12, 17, 9), at(2025, 12, 17, 10), {a})),
        nullptr, QStringLiteral("Le rendez-vous n'a pas été enregistré."));
    // Inline the write has ended here; on the worker it usually has not.
    const bool endedFirst = ended.count() == 1;
    QVERIFY(endedFirst || onWorker);
    QTRY_COMPARE(ended.count(), 1);
    drainEvents();
    const int reloads = refused && !endedFirst ? 2 : 1;
    QCOMPARE(planning.reloadCount(), 1 + reloads);
    QCOMPARE(planning.data()->entryCount(), entries);
    QCOMPARE(int(reg.service->reservationsBox()->length()), entries);

    // The next write made elsewhere is followed too.
    reg.add(reservation(QStringLiteral("Purge"), at(2025, 12, 18, 9), at(2025, 12, 18, 10), {a}));
    QCOMPARE(planning.reloadCount(), 2 + reloads);
    QCOMPARE(planning.data()->entryCount(), entries + 1);
  }

  void tappedEntryOpensItsOwnReservation_data() {
    QTest::addColumn<int>("tapped");    // index of the entry tapped
    QTest::addColumn<int>("expected");  // index of the reservation opened, -1 none
    QTest::newRow("twin opens itself") << 2 << 2;
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("same start, other subject") << 1 << 1;
    QTest::newRow("deleted since the reload") << 3 << -1;
  }
  void tappedEntryOpensItsOwnReservation() {
    QFETCH(int, tapped);
    QFETCH(int, expected);
    Register reg;
    const int64_t a = reg.staff()[0];
    const QDateTime nine = at(2025, 12, 16, 9);
    QList<int64_t> keys;
    keys << reg.add(reservation(QStringLiteral("Graissage"), nine, nine.addSecs(3600), {a}));
    keys << reg.add(reservation(QStringLiteral("Vidange"), nine, nine.addSecs(3600), {a}));
    keys << reg.add(reservation(QStringLiteral("Graissage"), nine, nine.addSecs(3600), {a}));
    keys << reg.add(reservation(QStringLiteral("Contrôle"), nine.addDays(1), nine.addDays(1), {a}));
    PlanningController planning;
    planning.setService(reg.service.get());
    await(reg.service->deleteReservation(keys[3]));
    const QString entryId = planning.data()->entries()[tapped].id;
    QCOMPARE(planning.reservationKeyFor(entryId), expected < 0 ? -1 : qint64(keys[expected]));
    QCOMPARE(planning.reservationKeyFor(QStringLiteral("unknown")), -1);
  }

  // Keys are unsigned 32-bit: the largest comes back whole, not cut to an int.
  void largestKeyCarriedWhole() {
    Register reg;
    const int64_t a = reg.staff()[0];
    const QDateTime nine = at(2025, 12, 16, 9);
    constexpr qint64 largest = 4294967295;
    await(reg.service->reservationsBox()->put(
        vessa::Key(int64_t(largest)),
        reservation(QStringLiteral("Graissage"), nine, nine.addSecs(3600), {a})));
    PlanningController planning;
    planning.setService(reg.service.get());
    QCOMPARE(planning.data()->entryCount(), 1);
    QCOMPARE(planning.reservationKeyFor(planning.data()->entries()[0].id), largest);
  }

  void printNothing() {
    Register reg;
    MessageQueue messages;
    PlanningController planning;
    planning.setMessages(&messages);
    planning.setService(reg.service.get());
    QVERIFY(!planning.printPlanning());
    QCOMPARE(messages.current(), QStringLiteral("Aucune réservation à imprimer."));
    QCOMPARE(planning.printJob(), nullptr);
  }

  void printNamesTheDocumentByToday() {
    ScopedClock clock(at(2025, 3, 7, 11, 30));
    Register reg;
    reg.add(reservation(QStringLiteral("Graissage"), at(2025, 3, 10, 9), at(2025, 3, 10, 10),
                        {reg.staff()[0]}));
    MessageQueue messages;
    PlanningController planning;
    planning.setMessages(&messages);
    planning.setService(reg.service.get());
    QSignalSpy jobs(&planning, &PlanningController::printJobChanged);
    QVERIFY(planning.printPlanning());
    QCOMPARE(messages.current(), QStringLiteral("Génération du PDF..."));
    QCOMPARE(jobs.size(), 1);
    PrintJob* job = planning.printJob();
    QVERIFY(job);
    QCOMPARE(job->documentName(), QStringLiteral("planning_2025-03-07.pdf"));
    QTRY_VERIFY_WITH_TIMEOUT(job->ready(), 20000);
    QVERIFY(job->bytes().startsWith("%PDF"));
    QCOMPARE(job->errorText(), QString());
  }

  void isoTextIsLocal() {
    QCOMPARE(PlanningController::isoText(at(2025, 12, 16, 14)), QStringLiteral("2025-12-16T14:00:00"));
    QCOMPARE(PlanningController::isoText(QDateTime()), QString());
  }

  // The clock's moment and the day shown give the proposed start: the next
  // working hour from now, or from the morning of a later day shown.
  void proposedStart_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("shown");
    QTest::addColumn<QString>("expected");
    const QDateTime tuesday1020 = at(2025, 12, 16, 10, 20);
    QTest::newRow("today shown, mid-morning") << tuesday1020 << tuesday1020 << "2025-12-16T11:00:00";
    QTest::newRow("today, a whole hour") << at(2025, 12, 16, 9) << at(2025, 12, 16, 9) << "2025-12-16T09:00:00";
    QTest::newRow("today, before opening") << at(2025, 12, 16, 7, 10) << at(2025, 12, 16, 7, 10)
                                           << "2025-12-16T08:00:00";
    QTest::newRow("friday late: monday") << at(2025, 12, 19, 17, 20) << at(2025, 12, 19, 17, 20)
                                         << "2025-12-22T08:00:00";
    QTest::newRow("a later day shown: its morning") << tuesday1020 << at(2025, 12, 23, 10, 20)
                                                    << "2025-12-23T08:00:00";
    QTest::newRow("a later saturday shown: the monday after")
        << tuesday1020 << at(2025, 12, 27, 10, 20) << "2025-12-29T08:00:00";
    QTest::newRow("an earlier day shown: from now") << tuesday1020 << at(2025, 12, 9, 10, 20)
                                                    << "2025-12-16T11:00:00";
    QTest::newRow("nothing shown yet: from now") << tuesday1020 << QDateTime() << "2025-12-16T11:00:00";
  }
  void proposedStart() {
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, shown);
    QFETCH(QString, expected);
    ScopedClock clock(now);
    QCOMPARE(PlanningController::proposedStart(shown), expected);
  }
};

QTEST_MAIN(TestPlanningController)
#include "tst_planning_controller.moc"
