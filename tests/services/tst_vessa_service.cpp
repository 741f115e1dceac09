// The data service: its operations and their single notification, the
// equipment cascade (also when a write fails), records keyed by their box,
// the kanban box's events, start-up failures, a second start, and closing in
// order.

#include "../records/tz_paris.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "clock.h"
#include "maintenance_schedule.h"
#include "register_adapters.h"
#include "service_test_support.h"
#include "vessa/binary_writer_impl.h"
#include "vessa/fault_file_system.h"
#include "vessa/file_system.h"
#include "vessa/frame.h"

using support::await;
using support::drainEvents;
using support::Session;

namespace {

// Local times to the whole hour, which is as fine as these tests need.
QDateTime local(int y, int m, int d, int h = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::LocalTime);
}

// The type is corrective on purpose: such a record enters the equipment's history but leaves its
// latest preventive date alone.
std::shared_ptr<Intervention> intervention(const QString& id, const QString& equipementId) {
  return std::make_shared<Intervention>(id, equipementId, local(2025, 1, 2), local(2025, 1, 3),
                                        QStringLiteral("Corrective"), 50.0, 2, false);
}

// Has no repair date, so it is a breakdown still open.
std::shared_ptr<Panne> panne(const QString& id, const QString& equipementId) {
  return std::make_shared<Panne>(id, equipementId, local(2025, 1, 2), std::nullopt,
                                 QStringLiteral("Fuite"));
}

// Keeps the order of the list it is given, so a comparison of the result also checks the order of
// the records.
template <class E>
QStringList idsOf(const std::vector<std::shared_ptr<E>>& records) {
  QStringList ids;
  for (const auto& r : records) ids << r->id;
  return ids;
}

// Counts the events of one box.
struct EventCount : QObject {
  // The counter is the connection's context object, so the connection ends when the counter goes
  // out of scope. Events may still be queued when a write has finished, so tests drain them before
  // reading n.
  explicit EventCount(vessa::BoxWatcher* watcher) {
    connect(watcher, &vessa::BoxWatcher::event, this, [this](const vessa::BoxEvent&) { ++n; });
  }
  int n = 0;
};

using Operation = std::function<QCoro::Task<void>(VessaService&)>;
using FaultOp = vessa::FaultFileSystem::Operation;

// What a task ended with: "" on success, "io" for a file failure, else the
// engine's message.
QString outcomeOf(QCoro::Task<void>&& task) {
  // Relies on await rethrowing what the task ended with. A file failure is reduced to "io" so that
  // tests need not know its wording, and an exception of any other type passes through and fails
  // the test.
  try {
    await(std::move(task));
    return {};
  } catch (const vessa::FileSystemError&) {
    return QStringLiteral("io");
  } catch (const vessa::VessaError& e) {
    return QString::fromStdString(e.message());
  }
}

// The ids the boxes hold, box by box: "equipements: EQ001 EQ002 | ...".
QString registerOf(const VessaService& s) {
  // Reads the boxes themselves and not the service's lookups, so it shows what is held even if an
  // index were wrong. Values come in key order, which makes the text comparable from one run to
  // the next.
  auto ids = [](const auto& box) {
    QStringList out;
    for (const auto& r : box->values()) out << r->id;
    return out.join(' ');
  };
  return QStringLiteral("equipements: %1 | interventions: %2 | pannes: %3")
      .arg(ids(s.equipementsBox()), ids(s.interventionsBox()), ids(s.pannesBox()));
}

// Each equipment's two histories as the service gives them against what a
// walk of the registers finds, in key order: "EQ001: INT001 INT003 / PAN001; ...".
QString historiesOf(const VessaService& s) {
  // Builds one line per equipment, for example "EQ001: INT001 / PAN001". The service's answer is
  // compared with a full walk of the registers, so an index that missed a change shows up in the
  // text.
  QStringList lines;
  // EQ9 is not in the demo register: it stands for an equipment known only through the records
  // that name it.
  for (const QString id : {"EQ001", "EQ002", "EQ003", "EQ9"}) {
    const auto walkedI = s.interventionRegister().where(
        [&](const Intervention& i) { return i.equipementId == id; });
    const auto walkedP =
        s.panneRegister().where([&](const Panne& p) { return p.equipementId == id; });
    const QString given = idsOf(s.getInterventionsForEquipement(id)).join(' ') + " / " +
                          idsOf(s.getPannesForEquipement(id)).join(' ');
    const QString walked = idsOf(walkedI).join(' ') + " / " + idsOf(walkedP).join(' ');
    // The extra words appear only when the two disagree. They make a comparison with the expected
    // text fail, and they let a test merely look for "walk" in the result.
    lines << id + ": " + given + (given == walked ? QString() : " (a walk finds " + walked + ")");
  }
  return lines.join(QStringLiteral("; "));
}

}  // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(vessa::FaultFileSystem::Operation)

class TestVessaService : public QObject {
  Q_OBJECT

 private:
  // Declared before the session so that, even without cleanup, the session is destroyed first and
  // the folder after it.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<Session> session_;
  // The reference is valid only until session_ is reset. Tests that restart the session call this
  // again and do not go on using an earlier reference.
  VessaService& service() { return *session_->service; }

  // A started service over the test's folder whose engine writes through fs.
  std::unique_ptr<Session> faultySession(const std::shared_ptr<vessa::FaultFileSystem>& fs) {
    // The service is dropped before the engine it was built on is replaced, then a new one is made
    // on the new engine. Callers reset session_ first, as it has the same folder open. The demo
    // records that it seeded are then found in the files.
    auto session = std::make_unique<Session>(dir_->path());
    session->service.reset();
    session->engine = std::make_unique<vessa::VessaImpl>(fs);
    session->service = std::make_unique<VessaService>(*session->engine, dir_->path());
    session->start();
    return session;
  }

 private slots:
  // Runs before every row, so each one starts from a freshly seeded demo register in a folder of
  // its own.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    session_ = std::make_unique<Session>(dir_->path());
    session_->start();
  }

  void cleanup() {
    // The session closes its files before the folder is removed.
    session_.reset();
    dir_.reset();
  }

  // Each row is an operation and the number of notifications it should cause. Operations are
  // stored as functions and run later, each on the service of its own row.
  void everyOperationNotifiesOnce_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("expected");
    // One notification is the rule, so a count is given only where it differs.
    auto row = [](const char* name, Operation op, int expected = 1) {
      QTest::newRow(name) << op << expected;
    };
    row("add equipment", [](VessaService& s) {
      return s.addOrUpdateEquipement(
          std::make_shared<Equipement>("EQ9", "Pompe", "Machine", local(2020, 3, 3)));
    });
    row("replace equipment", [](VessaService& s) {
      return s.addOrUpdateEquipement(
          std::make_shared<Equipement>("EQ001", "Presse", "Machine", local(2020, 3, 3)));
    });
    row("add intervention",
        [](VessaService& s) { return s.addOrUpdateIntervention(intervention("I9", "EQ001")); });
    row("delete intervention", [](VessaService& s) { return s.deleteIntervention("INT001"); });
    // Deleting a record that is not there still notifies once. The same request on a kanban task
    // gives none, as the last rows show.
    row("delete absent intervention", [](VessaService& s) { return s.deleteIntervention("nope"); });
    row("add breakdown", [](VessaService& s) { return s.addOrUpdatePanne(panne("P9", "EQ001")); });
    row("delete breakdown", [](VessaService& s) { return s.deletePanne("PAN002"); });
    row("delete absent breakdown", [](VessaService& s) { return s.deletePanne("nope"); });
    row("add collaborator", [](VessaService& s) {
      auto c = std::make_shared<Collaborateur>();
      c->nom = "NOUVEAU";
      c->prenom = "Arin";
      return s.addOrUpdateCollaborateur(c);
    });
    row("delete collaborator", [](VessaService& s) { return s.deleteCollaborateur(4); });
    row("delete absent collaborator", [](VessaService& s) { return s.deleteCollaborateur(99); });
    // Saved without a key, as a new reservation from a screen would be.
    row("add reservation", [](VessaService& s) {
      auto r = std::make_shared<Reservation>();
      r->startTime = local(2025, 2, 1, 9);
      r->endTime = local(2025, 2, 1, 10);
      r->subject = "Réunion";
      r->colorValue = 0xFF2196F3;
      r->resourceIds = {1, 2};
      return s.addOrUpdateReservation(r);
    });
    row("delete absent reservation", [](VessaService& s) { return s.deleteReservation(0); });
    // EQ001 has an intervention and a breakdown, so this deletes from several boxes and must still
    // count as one change.
    row("delete equipment with history", [](VessaService& s) { return s.deleteEquipement("EQ001"); });
    row("delete absent equipment", [](VessaService& s) { return s.deleteEquipement("nope"); });
    // Kanban operations notify through the box's events only: one per change.
    row("add task", [](VessaService& s) {
      return s.addOrUpdateKanbanTask(std::make_shared<KanbanTask>(
          "t-1", "Graisser", "", local(2025, 2, 1), KanbanStatus::todo));
    });
    row("delete task", [](VessaService& s) {
      return s.deleteKanbanTask(s.kanbanTasks().front()->id);
    });
    row("move task", [](VessaService& s) {
      return s.updateKanbanTaskStatus(s.kanbanTasks().front()->id, KanbanStatus::done);
    });
    // Nothing changes in the box, so there is no event to pass on and the count is 0.
    row("delete absent task", [](VessaService& s) { return s.deleteKanbanTask("nope"); }, 0);
    row("move absent task",
        [](VessaService& s) { return s.updateKanbanTaskStatus("nope", KanbanStatus::done); }, 0);
  }

  // Runs one operation and checks that the signal and the revision number move together: a reader
  // that compares revisions must see as many changes as one that listens.
  void everyOperationNotifiesOnce() {
    QFETCH(Operation, operation);
    QFETCH(int, expected);
    QSignalSpy spy(&service(), &VessaService::changed);
    const int revision = service().revision();
    await(operation(service()));
    // Kanban notifications follow the box's events, which may arrive after the operation has
    // finished, so they are let in before counting.
    drainEvents();
    QCOMPARE(spy.count(), expected);
    QCOMPARE(service().revision(), revision + expected);
  }

  // EQ001 is given a second intervention and EQ002 a second breakdown. The cascade therefore has
  // to remove several records from one box and to choose the right ones in another.
  void cascadeDeletesTheHistoryWithOneNotification() {
    VessaService& s = service();
    await(s.addOrUpdateIntervention(intervention("INT003", "EQ001")));
    await(s.addOrUpdatePanne(panne("PAN003", "EQ002")));
    // Lets the events of the setup through before the counters are attached, so that only the
    // cascade is counted.
    drainEvents();
    QCOMPARE(idsOf(s.getInterventionsForEquipement("EQ001")), (QStringList{"INT001", "INT003"}));
    QCOMPARE(idsOf(s.getPannesForEquipement("EQ001")), QStringList{"PAN001"});

    EventCount interventionEvents(s.interventionsBox()->watch());
    EventCount panneEvents(s.pannesBox()->watch());
    EventCount equipementEvents(s.equipementsBox()->watch());
    QSignalSpy spy(&s, &VessaService::changed);

    await(s.deleteEquipement("EQ001"));
    drainEvents();

    // Four records go, two interventions, one breakdown and the equipment, yet the listeners are
    // told once.
    QCOMPARE(spy.count(), 1);
    QVERIFY(!s.getEquipementById("EQ001"));
    QVERIFY(s.getInterventionsForEquipement("EQ001").empty());
    QVERIFY(s.getPannesForEquipement("EQ001").empty());
    // Other equipment's history stays.
    QCOMPARE(idsOf(s.interventionsBox()->values()), QStringList{"INT002"});
    QCOMPARE(idsOf(s.pannesBox()->values()), (QStringList{"PAN002", "PAN003"}));
    // Boxes watched directly see one change per deleted record.
    QCOMPARE(interventionEvents.n, 2);
    QCOMPARE(panneEvents.n, 1);
    QCOMPARE(equipementEvents.n, 1);

    // The deletions reached the files.
    session_.reset();
    // The first session is closed before this one opens the same folder, so what it reads comes
    // from the files and not from shared memory.
    Session again(dir_->path());
    again.start();
    QVERIFY(!again.service->getEquipementById("EQ001"));
    QCOMPARE(idsOf(again.service->interventionsBox()->values()), QStringList{"INT002"});
  }

  void planIsWrittenWithTheEquipmentAndGoesInItsCascade() {
    VessaService& s = service();
    QCOMPARE(s.periodiciteMois("EQ001"), 12);  // no plan: the default
    QSignalSpy spy(&s, &VessaService::changed);
    // The last argument is the period in months. It is kept in a box of its own, yet saving it
    // together with the equipment gives a single notification.
    await(s.addOrUpdateEquipement(
        std::make_shared<Equipement>("EQ009", "Tour", "Machine", local(2024, 3, 1)), 6));
    drainEvents();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(s.periodiciteMois("EQ009"), 6);
    // Only EQ009 has a plan: the demo equipment has none and relies on the default of 12 months.
    QCOMPARE(s.plansMaintenanceBox()->length(), size_t(1));

    // Kept across a start.
    session_.reset();
    // The earlier reference s no longer refers to a live service after the reset, so the rest of
    // the test goes through service().
    session_ = std::make_unique<Session>(dir_->path());
    session_->start();
    QCOMPARE(service().periodiciteMois("EQ009"), 6);

    QSignalSpy deleted(&service(), &VessaService::changed);
    await(service().deleteEquipement("EQ009"));
    drainEvents();
    QCOMPARE(deleted.count(), 1);
    // A plan left behind would give its 6 months to a later equipment saved under the same
    // identifier, so the cascade must remove it too.
    QCOMPARE(service().plansMaintenanceBox()->length(), size_t(0));
    QCOMPARE(service().periodiciteMois("EQ009"), 12);
  }

  // The index of the latest preventive intervention follows every write:
  // a later one, a type changed, a deletion, and a fresh start.
  void latestPreventiveFollowsTheInterventions() {
    VessaService& s = service();
    // INT001, a preventive intervention, ended on 2 June 2024.
    QCOMPARE(s.lastPreventiveEnd("EQ001"), std::optional(local(2024, 6, 2)));
    QCOMPARE(s.lastPreventiveEnd("EQ002"), std::nullopt);  // corrective only

    // Ends at 17:00, so the comparisons below also check that the hour is kept and not only the
    // day.
    auto later = std::make_shared<Intervention>("INT010", "EQ001", local(2025, 3, 1),
                                                local(2025, 3, 2, 17), QStringLiteral("Préventive"),
                                                80.0, 4, false);
    // A screen notified of the write reads the new date at once.
    std::optional<QDateTime> seenByListener;
    // The listener reads the date from inside the notification, so the index has to be updated
    // before the signal is sent. If it were updated afterwards, this would still see 2 June 2024.
    const auto listener = connect(&s, &VessaService::changed, this,
                                  [&] { seenByListener = s.lastPreventiveEnd("EQ001"); });
    await(s.addOrUpdateIntervention(later));
    // The listener writes to a local variable, so it is cut off as soon as the write under test is
    // over.
    disconnect(listener);
    QCOMPARE(seenByListener, std::optional(local(2025, 3, 2, 17)));
    drainEvents();
    QCOMPARE(s.lastPreventiveEnd("EQ001"), std::optional(local(2025, 3, 2, 17)));

    // An earlier one changes nothing.
    await(s.addOrUpdateIntervention(std::make_shared<Intervention>(
        "INT011", "EQ001", local(2023, 1, 1), local(2023, 1, 1), QStringLiteral("Préventive"), 1.0,
        1, false)));
    drainEvents();
    QCOMPARE(s.lastPreventiveEnd("EQ001"), std::optional(local(2025, 3, 2, 17)));

    // Saved again as corrective: the next latest comes back.
    auto corrected = std::make_shared<Intervention>(*later);
    corrected->type = QStringLiteral("Corrective");
    await(s.addOrUpdateIntervention(corrected));
    drainEvents();
    QCOMPARE(s.lastPreventiveEnd("EQ001"), std::optional(local(2024, 6, 2)));

    // With INT001 deleted and INT010 now corrective, INT011 of 1 January 2023 is the only
    // preventive intervention left for EQ001.
    await(s.deleteIntervention("INT001"));
    drainEvents();
    QCOMPARE(s.lastPreventiveEnd("EQ001"), std::optional(local(2023, 1, 1)));

    session_.reset();
    session_ = std::make_unique<Session>(dir_->path());
    session_->start();
    // After a restart nothing remains of the old index, so this date must have been worked out
    // again from the stored interventions.
    QCOMPARE(service().lastPreventiveEnd("EQ001"), std::optional(local(2023, 1, 1)));
  }

  // The calendar compares due days with the state's boundaries found once;
  // it must agree with the rule's own function on every day around them.
  void calendarAgreesWithTheRuleAroundTheBoundaries_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::newRow("10:00") << local(2025, 6, 15, 10);
    // Midnight and 23:00 are the two ends of a day, where a comparison by hours instead of by days
    // would put an equipment on the wrong side of a boundary.
    QTest::newRow("midnight") << local(2025, 6, 15, 0);
    QTest::newRow("23:00") << local(2025, 6, 15, 23);
    // Clocks go forward in the night of 30 March 2025, so a day of that range has 23 hours and a
    // boundary found by adding hours would be shifted.
    QTest::newRow("spring clock change") << local(2025, 3, 30, 1);
    // The change of 26 October falls 29 days after this date, inside the range of days walked
    // below.
    QTest::newRow("autumn clock change, a month ahead") << local(2025, 9, 27, 23);
  }

  void calendarAgreesWithTheRuleAroundTheBoundaries() {
    QFETCH(QDateTime, now);
    VessaService& s = service();
    // Set before the schedule is built, so that the boundaries it works out are those of the rule
    // under test.
    s.setMaintenanceRule(MaintenanceRule::derniereIntervention);
    MaintenanceSchedule schedule(s, now);
    // Walks the due day from 6 days past to 36 days ahead, one day at a time, so every change of
    // status in that range is crossed.
    for (int offset = -6; offset <= 36; ++offset) {
      // Commissioned twelve months before the day wanted. With now on 15 June 2025 and an offset
      // of 10, the date is 25 June 2024, and a period of 12 months ends on 25 June 2025.
      const QDateTime commissioned(now.date().addDays(offset).addMonths(-12), QTime(8, 0));
      // This equipment is never stored, so the service has neither a plan nor an intervention for
      // it, and the schedule falls back on the default of 12 months.
      Equipement e(QStringLiteral("X%1").arg(offset), "x", "t", commissioned);
      const MaintenanceDue expected =
          maintenanceDue(MaintenanceRule::derniereIntervention, now, {commissioned, {}, 12});
      const MaintenanceDue got = schedule.of(e);
      QCOMPARE(got.day, expected.day);
      // The message gives the offset, which tells on what day the two answers part.
      QVERIFY2(got.status == expected.status, qPrintable(QString::number(offset)));
    }
  }

  // The second call sets the value already in force and must stay silent, so two calls give one
  // notification. The count is read without draining events: the signal is sent during the call
  // itself.
  void changingTheRuleNotifiesOnce() {
    VessaService& s = service();
    QCOMPARE(s.maintenanceRule(), MaintenanceRule::anniversaire);
    QSignalSpy spy(&s, &VessaService::changed);
    s.setMaintenanceRule(MaintenanceRule::derniereIntervention);
    s.setMaintenanceRule(MaintenanceRule::derniereIntervention);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(s.maintenanceRuleValue(), 1);
  }

  // EQ003 has no intervention and no breakdown. The cascade must not touch those two boxes at all,
  // so their watchers hear nothing.
  void cascadeWithoutHistoryDeletesOnlyTheEquipment() {
    VessaService& s = service();
    EventCount interventionEvents(s.interventionsBox()->watch());
    EventCount panneEvents(s.pannesBox()->watch());
    await(s.deleteEquipement("EQ003"));
    drainEvents();
    QVERIFY(!s.getEquipementById("EQ003"));
    QCOMPARE(s.equipementsBox()->length(), size_t(2));
    QCOMPARE(s.interventionsBox()->length(), size_t(2));
    QCOMPARE(s.pannesBox()->length(), size_t(2));
    QCOMPARE(interventionEvents.n, 0);
    QCOMPARE(panneEvents.n, 0);
  }

  // The cascade writes one batch per box. The nth file write or sync from
  // the start of the cascade fails: the boxes before it are written, the
  // failing box is whole, the later ones are untouched, the caller gets the
  // error, the listeners still hear of it, and memory equals the files.
  void cascadeFailureLeavesEachBoxWhole_data() {
    // The cascade writes the interventions, then the breakdowns, then the equipment, so nth also
    // tells which box fails. Equipment comes last, which means that a failure never leaves history
    // behind without its equipment.
    QTest::addColumn<FaultOp>("failing");
    QTest::addColumn<int>("nth");
    QTest::addColumn<QString>("expected");
    const QString untouched = QStringLiteral(
        "equipements: EQ001 EQ002 EQ003 | interventions: INT001 INT002 INT003 | "
        "pannes: PAN001 PAN002 PAN003");
    // The first batch has been written: INT001 and INT003 are gone together, and INT002 stays
    // because it belongs to EQ002.
    const QString interventionsGone = QStringLiteral(
        "equipements: EQ001 EQ002 EQ003 | interventions: INT002 | "
        "pannes: PAN001 PAN002 PAN003");
    // Both histories are gone but the equipment is still there, so the user can ask for the
    // deletion again.
    const QString historyGone = QStringLiteral(
        "equipements: EQ001 EQ002 EQ003 | interventions: INT002 | pannes: PAN002");
    // Each box is written once and synced once, so the same nth points to the same box for both
    // kinds of failure.
    for (FaultOp op : {FaultOp::Write, FaultOp::Sync}) {
      const char* name = op == FaultOp::Write ? "write" : "sync";
      QTest::addRow("%s of the interventions", name) << op << 1 << untouched;
      QTest::addRow("%s of the breakdowns", name) << op << 2 << interventionsGone;
      QTest::addRow("%s of the equipment", name) << op << 3 << historyGone;
    }
  }

  void cascadeFailureLeavesEachBoxWhole() {
    QFETCH(FaultOp, failing);
    QFETCH(int, nth);
    QFETCH(QString, expected);
    // Closes the session made by init, which holds the same folder, before another opens it.
    session_.reset();
    auto fs = std::make_shared<vessa::FaultFileSystem>();
    auto session = faultySession(fs);
    VessaService& s = *session->service;
    // Two records of each history kind, so that a half-written batch would show.
    await(s.addOrUpdateIntervention(intervention("INT003", "EQ001")));
    await(s.addOrUpdatePanne(panne("PAN003", "EQ001")));
    drainEvents();

    QSignalSpy spy(&s, &VessaService::changed);
    // Armed after the setup writes, so that counting starts with the cascade's own.
    fs->failNth(failing, nth);
    QCOMPARE(outcomeOf(s.deleteEquipement("EQ001")), QStringLiteral("io"));
    // Exactly one failure was met, which shows that the fault was reached and that the cascade did
    // not run into it again.
    QCOMPARE(fs->injectedFailures(), 1);
    drainEvents();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(registerOf(s), expected);

    // The files hold what memory holds.
    fs->clearFaults();
    // Closes the failing session before the folder is opened once more, this time through a plain
    // session without injected faults.
    session.reset();
    Session again(dir_->path());
    again.start();
    QCOMPARE(registerOf(*again.service), expected);
  }

  // The expected list is the same for both rows: a replacement that fails leaves EQ001 in place,
  // and an addition that fails leaves no EQ004.
  void failedEquipmentSaveNotifiesAndKeepsTheStoredRecord_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");
    QTest::newRow("replace") << "EQ001" << "equipements: EQ001 EQ002 EQ003";
    QTest::newRow("add") << "EQ004" << "equipements: EQ001 EQ002 EQ003";
  }

  void failedEquipmentSaveNotifiesAndKeepsTheStoredRecord() {
    QFETCH(QString, id);
    QFETCH(QString, expected);
    session_.reset();
    auto fs = std::make_shared<vessa::FaultFileSystem>();
    auto session = faultySession(fs);
    VessaService& s = *session->service;
    QSignalSpy spy(&s, &VessaService::changed);
    // The first write after the start fails, and this is the write of the equipment itself.
    fs->failNth(FaultOp::Write, 1);
    QCOMPARE(outcomeOf(s.addOrUpdateEquipement(
                 std::make_shared<Equipement>(id, "Perdu", "Machine", local(2020, 3, 3)))),
             QStringLiteral("io"));
    drainEvents();
    QCOMPARE(spy.count(), 1);
    // The " |" closes the list. Without it, "EQ001 EQ002 EQ003 EQ004" would also begin with the
    // expected text and an unwanted EQ004 would pass.
    QVERIFY(registerOf(s).startsWith(expected + " |"));
    // The name is still the stored one and not "Perdu", so memory did not keep the record that the
    // disk refused.
    QCOMPARE(s.getEquipementById("EQ001")->nom, QStringLiteral("Presse hydraulique"));
  }

  // Every write of the register tells its listeners, even when the disk
  // refuses it, so that screens redraw from what the file holds; the caller
  // still hears the error.
  void everyFailedWriteNotifies_data() {
    QTest::addColumn<QString>("operation");
    for (const char* op : {"addOrUpdateIntervention", "deleteIntervention", "addOrUpdatePanne",
                           "deletePanne", "addOrUpdateCollaborateur", "deleteCollaborateur",
                           "addOrUpdateReservation", "deleteReservation"})
      QTest::newRow(op) << QString::fromLatin1(op);
  }

  // Looks up one operation by name, makes its write fail, then checks that the caller gets the
  // error, the listeners are told once, and neither the boxes nor the history index has kept
  // anything of it.
  void everyFailedWriteNotifies() {
    QFETCH(QString, operation);
    session_.reset();
    auto fs = std::make_shared<vessa::FaultFileSystem>();
    auto session = faultySession(fs);
    VessaService& s = *session->service;
    const QDateTime day = local(2024, 6, 1);
    // The demo register has no reservation: one to delete.
    int64_t reservationKey = 0;
    // Stored before the fault is armed, so this write succeeds. The key is read from the record
    // afterwards, since the box gives it during the save.
    if (operation == "deleteReservation") {
      auto r = std::make_shared<Reservation>();
      r->subject = QStringLiteral("Gardée");
      r->startTime = day;
      r->endTime = day;
      await(s.addOrUpdateReservation(r));
      reservationKey = r->key()->asInt();
    }
    // Only builds the task. It is called inside outcomeOf, after the fault has been armed, so the
    // write itself meets the failure.
    const auto write = [&]() -> QCoro::Task<void> {
      if (operation == "addOrUpdateIntervention")
        return s.addOrUpdateIntervention(std::make_shared<Intervention>(
            "INT-X", "EQ001", day, day, QStringLiteral("Corrective"), 1.0, 1, false));
      if (operation == "deleteIntervention") return s.deleteIntervention("INT001");
      if (operation == "addOrUpdatePanne")
        return s.addOrUpdatePanne(
            std::make_shared<Panne>("PAN-X", "EQ001", day, std::nullopt, QStringLiteral("x")));
      if (operation == "deletePanne") return s.deletePanne("PAN001");
      if (operation == "addOrUpdateCollaborateur") {
        auto c = std::make_shared<Collaborateur>();
        c->nom = QStringLiteral("Perdu");
        return s.addOrUpdateCollaborateur(c);
      }
      // Key 0 is the first collaborator of the demo register.
      if (operation == "deleteCollaborateur") return s.deleteCollaborateur(0);
      if (operation == "addOrUpdateReservation") {
        auto r = std::make_shared<Reservation>();
        r->subject = QStringLiteral("Perdue");
        r->startTime = day;
        r->endTime = day;
        return s.addOrUpdateReservation(r);
      }
      // The only name left is deleteReservation, whose key was prepared above.
      return s.deleteReservation(reservationKey);
    };
    // Collaborators and reservations have no identifier to list, so they are compared by number:
    // one added or removed by mistake changes the text.
    const auto everything = [&s] {
      return registerOf(s) + QStringLiteral(" | collaborateurs: %1 | reservations: %2")
                                 .arg(s.collaborateursBox()->length())
                                 .arg(s.reservationsBox()->length());
    };
    const QString before = everything();
    QSignalSpy spy(&s, &VessaService::changed);
    // Armed once the setup is over and "before" has been read, so that only the operation under
    // test is affected.
    fs->failNth(FaultOp::Write, 1, vessa::FaultFileSystem::Mode::Persistent);
    QCOMPARE(outcomeOf(write()), QStringLiteral("io"));
    drainEvents();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(everything(), before);  // memory equals the file
    // The histories come from an index that is separate from the boxes. A failed write that
    // reached the index but not the box would show here as a difference with the walk.
    QVERIFY2(!historiesOf(s).contains("walk"), qPrintable(historiesOf(s)));
  }

  // A closed box fails the cascade before anything is written elsewhere.
  void cascadeOnAClosedBoxFailsAndNotifies() {
    VessaService& s = service();
    // Only this box is closed. The breakdowns and the equipment could still be written, which is
    // what the checks at the end rule out.
    await(s.interventionsBox()->close());
    QSignalSpy spy(&s, &VessaService::changed);
    QCOMPARE(outcomeOf(s.deleteEquipement("EQ001")),
             QStringLiteral("Box has already been closed."));
    // Read without draining: the notification is already out when the caller receives the error.
    QCOMPARE(spy.count(), 1);
    QVERIFY(s.getEquipementById("EQ001"));
    QCOMPARE(idsOf(s.getPannesForEquipement("EQ001")), QStringList{"PAN001"});
  }

  // Histories come from an index by equipment: whatever changed the records
  // (the service, the register directly as another workstation's changes
  // arrive, a close and reopen), they are what a walk finds: at once after
  // the service's own writes, and once the register has announced the others.
  void historiesFollowEveryChange_data() {
    // The expected text lists four equipments in the form given by historiesOf. The last column
    // tells whether the change goes through the service, whose histories must then be right at
    // once.
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("byTheService");
    // INT001 is saved again under its own identifier with another equipment. It has to leave the
    // list of EQ001 as well as join that of EQ002.
    QTest::newRow("moved to another equipment")
        << Operation([](VessaService& s) {
             return s.addOrUpdateIntervention(intervention("INT001", "EQ002"));
           })
        << "EQ001:  / PAN001; EQ002: INT001 INT002 / PAN002; EQ003:  / ; EQ9:  / " << true;
    // No equipment EQ9 exists, yet its history is listed: the index follows the records and does
    // not ask whether the equipment is there.
    QTest::newRow("added for a new equipment")
        << Operation([](VessaService& s) { return s.addOrUpdatePanne(panne("PAN000", "EQ9")); })
        << "EQ001: INT001 / PAN001; EQ002: INT002 / PAN002; EQ003:  / ; EQ9:  / PAN000" << true;
    // The service takes no part in this write and learns of it only from the register's
    // announcement, so it is checked after the events are drained.
    QTest::newRow("written to the register directly")
        << Operation([](VessaService& s) {
             return s.panneRegister().put(QStringLiteral("PAN000"), panne("PAN000", "EQ001"));
           })
        << "EQ001: INT001 / PAN000 PAN001; EQ002: INT002 / PAN002; EQ003:  / ; EQ9:  / " << false;
    QTest::newRow("removed from the register directly")
        << Operation([](VessaService& s) {
             return s.interventionRegister().remove(QStringLiteral("INT002"));
           })
        << "EQ001: INT001 / PAN001; EQ002:  / PAN002; EQ003:  / ; EQ9:  / " << false;
    QTest::newRow("breakdown deleted")
        << Operation([](VessaService& s) { return s.deletePanne("PAN001"); })
        << "EQ001: INT001 / ; EQ002: INT002 / PAN002; EQ003:  / ; EQ9:  / " << true;
    // The cascade must clear both lists of EQ002 and leave those of EQ001 as they were.
    QTest::newRow("equipment deleted")
        << Operation([](VessaService& s) { return s.deleteEquipement("EQ002"); })
        << "EQ001: INT001 / PAN001; EQ002:  / ; EQ003:  / ; EQ9:  / " << true;
    // The records are read again on reopening. The index must match them, neither left empty by
    // the closing nor holding each record twice.
    QTest::newRow("closed and opened again")
        << Operation([](VessaService& s) -> QCoro::Task<void> {
             co_await s.closeBoxes();
             co_await s.reopenBoxes();
           })
        << "EQ001: INT001 / PAN001; EQ002: INT002 / PAN002; EQ003:  / ; EQ9:  / " << true;
  }
  void historiesFollowEveryChange() {
    QFETCH(Operation, operation);
    QFETCH(QString, expected);
    QFETCH(bool, byTheService);
    VessaService& s = service();
    await(operation(s));
    // Checked before any event is let in. For changes made directly in the register the index may
    // still be behind at this point, so they are left to the second check.
    if (byTheService) QCOMPARE(historiesOf(s), expected);  // read as soon as it is held
    drainEvents();
    QCOMPARE(historiesOf(s), expected);  // and once the announcements are in
  }

  // The first list is taken before INT000 is written and must still hold INT001 alone, so a caller
  // can go through its list while records change.
  void historyListsAreSnapshots() {
    VessaService& s = service();
    const auto list = s.getInterventionsForEquipement("EQ001");
    await(s.addOrUpdateIntervention(intervention("INT000", "EQ001")));
    QCOMPARE(idsOf(list), QStringList{"INT001"});
    // Key order, not order of writing.
    QCOMPARE(idsOf(s.getInterventionsForEquipement("EQ001")), (QStringList{"INT000", "INT001"}));
  }

  // An unknown identifier and an empty one both give null and no error, and an equipment without
  // history gives an empty list.
  void lookups() {
    VessaService& s = service();
    QVERIFY(!s.getEquipementById("EQ999"));
    QVERIFY(!s.getEquipementById(""));
    QCOMPARE(s.getEquipementById("EQ002")->nom, QStringLiteral("Convoyeur #1"));
    QVERIFY(s.getInterventionsForEquipement("EQ003").empty());
    QCOMPARE(s.kanbanTasks().size(), size_t(5));
  }

  // Before the start has opened the registers, and while a restore has
  // closed them, the service's reads give nothing instead of failing, and a
  // move of a task is refused rather than skipped.
  void closedRegistersReadAsEmpty_data() {
    QTest::addColumn<bool>("started");
    QTest::newRow("not started yet") << false;
    QTest::newRow("closed for a restore") << true;
  }
  // Runs the same reads against two kinds of closed service: one that has never been started and
  // one whose boxes were closed after use.
  void closedRegistersReadAsEmpty() {
    QFETCH(bool, started);
    // Uses a folder of its own and is not started here, so its service has opened no box.
    Session fresh(dir_->path() + QStringLiteral("/other"));
    VessaService& s = started ? service() : *fresh.service;
    // The identifier is taken while the boxes are open, because the list of tasks is empty once
    // they are closed.
    const QString task = started ? s.kanbanTasks().front()->id : QStringLiteral("T1");
    if (started) await(s.closeBoxes());

    QVERIFY(!s.getEquipementById("EQ001"));
    QVERIFY(s.getInterventionsForEquipement("EQ001").empty());
    QVERIFY(s.getPannesForEquipement("EQ001").empty());
    QVERIFY(s.kanbanTasks().empty());
    // A read may answer with nothing, but a move that was silently dropped would look done to the
    // user, so it has to raise an error.
    QVERIFY_THROWS_EXCEPTION(RegisterNotOpenError,
                             await(s.updateKanbanTaskStatus(task, KanbanStatus::done)));
    if (started) await(s.reopenBoxes());
  }

  void collaboratorKeepsItsKeyAcrossSaves() {
    VessaService& s = service();
    auto c = std::make_shared<Collaborateur>();
    c->nom = "VARENNE";
    c->prenom = "Iso";
    c->fonction = Role::preparateur;
    // A new record has no key. The first save gives it one and writes it back into the object, and
    // that is how later saves find the same record.
    QVERIFY(!c->key());
    await(s.addOrUpdateCollaborateur(c));
    // The demo collaborators hold keys 0 to 9, so the next is 10.
    QCOMPARE(*c->key(), vessa::Key(int64_t(10)));

    c->prenom = "Isolde";
    await(s.addOrUpdateCollaborateur(c));
    QCOMPARE(*c->key(), vessa::Key(int64_t(10)));
    // Ten from the demo and one new: the second save replaced the record instead of adding
    // another.
    QCOMPARE(s.collaborateursBox()->length(), size_t(11));
    QCOMPARE(s.collaborateursBox()->get(int64_t(10))->prenom, QStringLiteral("Isolde"));

    // A collaborator read back from the file is saved under its own key too.
    session_.reset();
    Session again(dir_->path());
    again.start();
    // The object read from the file carries its key, so saving it needs no extra information from
    // the caller.
    auto stored = again.service->collaborateursBox()->get(int64_t(10));
    QCOMPARE(stored->nomComplet(), QStringLiteral("Isolde VARENNE"));
    QCOMPARE(stored->fonction, Role::preparateur);
    stored->fonction = Role::administrateur;
    await(again.service->addOrUpdateCollaborateur(stored));
    QCOMPARE(*stored->key(), vessa::Key(int64_t(10)));
    QCOMPARE(again.service->collaborateursBox()->length(), size_t(11));
  }

  void reservationKeepsItsKeyAndItsCollaborators() {
    VessaService& s = service();
    auto r = std::make_shared<Reservation>();
    r->startTime = local(2025, 2, 1, 9);
    r->endTime = local(2025, 2, 1, 10);
    r->subject = "Visite";
    r->colorValue = 0xFF4CAF50;
    r->resourceIds = {3, 9};
    await(s.addOrUpdateReservation(r));
    // The demo register has no reservation, so the first one gets key 0.
    QCOMPARE(*r->key(), vessa::Key(int64_t(0)));
    r->subject = "Visite annuelle";
    await(s.addOrUpdateReservation(r));
    QCOMPARE(s.reservationsBox()->length(), size_t(1));

    // Deleting a collaborator leaves its key in the reservation.
    await(s.deleteCollaborateur(3));
    // The reservation holds keys and not the collaborators themselves. Key 3 now refers to nobody,
    // and whoever reads the list has to allow for that.
    QCOMPARE(s.reservationsBox()->get(int64_t(0))->resourceIds, (QList<int64_t>{3, 9}));

    await(s.deleteReservation(0));
    QVERIFY(s.reservationsBox()->isEmpty());
  }

  // The service listens to the kanban box, so a task written past the service is announced like
  // one written through it. Each change must be announced once and not a second time by the
  // operation itself.
  void kanbanBoxChangesNotifyWhoeverMadeThem() {
    VessaService& s = service();
    QSignalSpy spy(&s, &VessaService::changed);
    // Written straight into the box, as another screen might.
    await(s.kanbanTasksBox()->put(
        "direct", std::make_shared<KanbanTask>("direct", "Direct", "", local(2025, 3, 1),
                                               KanbanStatus::todo)));
    drainEvents();
    QCOMPARE(spy.count(), 1);

    // Any task will do here. The count below is the total since the spy was created, one for the
    // direct write and one for this move.
    const QString id = s.kanbanTasks().back()->id;
    await(s.updateKanbanTaskStatus(id, KanbanStatus::inProgress));
    drainEvents();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(s.kanbanTasksBox()->get(id.toStdString())->status, KanbanStatus::inProgress);
  }

  void movingATaskIsStored() {
    VessaService& s = service();
    const QString id = s.kanbanTasks().front()->id;
    await(s.updateKanbanTaskStatus(id, KanbanStatus::done));
    // Closes the first session so that the status checked below is read back from the file.
    session_.reset();
    Session again(dir_->path());
    again.start();
    QCOMPARE(again.service->kanbanTasksBox()->get(id.toStdString())->status, KanbanStatus::done);
  }

  // A second start must reuse what the first one set up: the same box objects, no second seeding
  // and no second subscription.
  void secondInitRegistersAndSubscribesOnce() {
    VessaService& s = service();
    const auto boxBefore = s.kanbanTasksBox();
    await(s.init());
    drainEvents();
    QCOMPARE(s.kanbanTasksBox(), boxBefore);  // the open box is handed back
    // Still the ten demo collaborators: seeding again would have given twenty, as the box hands
    // out new keys.
    QCOMPARE(s.collaborateursBox()->length(), size_t(10));

    QSignalSpy spy(&s, &VessaService::changed);
    await(s.deleteKanbanTask(s.kanbanTasks().front()->id));
    drainEvents();
    // With two subscriptions to the box, this single deletion would be counted twice.
    QCOMPARE(spy.count(), 1);
  }

  void closeClosesEveryBoxThenSaysSo() {
    // The message handler is a plain function pointer, so the lambda cannot capture anything and
    // reaches these through static storage. They are set again before use because statics outlive
    // the test.
    static QStringList log;
    static VessaService* watched = nullptr;
    // -1 means that the message was never logged, which keeps that case apart from 0, meaning that
    // it was logged with no box open.
    static int openWhenLogged = -1;
    log.clear();
    watched = &service();
    auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                              const QString& message) {
      log << message;
      if (message == QStringLiteral("Toutes les boîtes Vessa fermées.")) {
        // Counts the open boxes at the very moment the message is logged. A look after close() has
        // returned could not tell whether the message came too early.
        openWhenLogged = 0;
        for (bool open : {watched->equipementsBox()->isOpen(), watched->interventionsBox()->isOpen(),
                          watched->pannesBox()->isOpen(), watched->collaborateursBox()->isOpen(),
                          watched->reservationsBox()->isOpen(), watched->articlesBox()->isOpen(),
                          watched->kanbanTasksBox()->isOpen()})
          openWhenLogged += open ? 1 : 0;
      }
    });
    QSignalSpy spy(&service(), &VessaService::changed);
    await(service().close());
    // Restored before the first check, because a failed check leaves the function at once and
    // would leave this handler in place for the tests that follow.
    qInstallMessageHandler(previous);

    QCOMPARE(log.count(QStringLiteral("Toutes les boîtes Vessa fermées.")), 1);
    QCOMPARE(openWhenLogged, 0);
    // Closing is not a change to the records, so listeners are not asked to redraw from boxes that
    // are shut.
    QCOMPARE(spy.count(), 0);
    // Every lock file is gone.
    QCOMPARE(QDir(dir_->path()).entryList({"*.lock"}, QDir::Files), QStringList());

    // The box fields still refer to the closed boxes: operations fail.
    try {
      // The write has to fail with the engine's own message. The fields are not cleared by
      // close(), so a late caller gets an error and not a null pointer.
      await(service().addOrUpdatePanne(panne("P", "EQ001")));
      QFAIL("writing to a closed box succeeded");
    } catch (const vessa::VessaError& e) {
      QCOMPARE(QString::fromStdString(e.message()), QStringLiteral("Box has already been closed."));
    }
  }

  void startsInTheDocumentsFolderWhenGivenNoFolder() {
    // Point the user's documents folder at a temporary one.
    QTemporaryDir home;
    // The name contains a space, as a user's folder may.
    const QString documents = home.filePath("Mes documents");
    QVERIFY(QDir().mkpath(home.filePath("config")));
    // On XDG platforms QStandardPaths reads the documents folder from this file, found under
    // XDG_CONFIG_HOME.
    QFile dirs(home.filePath("config/user-dirs.dirs"));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    dirs.close();
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    // Checked before any service is created: if the redirection did not work, the test stops here
    // and writes nothing in the real documents folder.
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents);

    vessa::VessaImpl engine;
    // No folder is passed, so the service has to find one by itself.
    VessaService service(engine);
    await(service.init());
    drainEvents();
    // The environment is put back as soon as the start is over, since the folder has been chosen
    // by then.
    qputenv("XDG_CONFIG_HOME", previous);
    QCOMPARE(service.equipementsBox()->length(), size_t(3));
    QVERIFY(QFile::exists(documents + "/equipements.vessa"));
    // The lock file exists as long as its box is open, and the last check sees it gone after the
    // close.
    QVERIFY(QFile::exists(documents + "/kanbantasks.lock"));
    await(service.close());
    QVERIFY(!QFile::exists(documents + "/kanbantasks.lock"));
  }

  void failedStartStopsAtTheUnreadableBox() {
    session_.reset();
    QTemporaryDir dir;
    // A breakdown written by a codec that leaves out every field: its frame is
    // intact, but the record cannot be built.
    class EmptyPanneAdapter : public vessa::TypeAdapter<Panne> {
     public:
      // The number is stored with the record and tells the reader which adapter to use.
      int typeId() const override { return 2; }
      // Part of the interface, but this adapter is only used for writing.
      std::shared_ptr<Panne> read(vessa::BinaryReader&) const override { return nullptr; }
      // A count of zero fields is the whole record.
      void write(vessa::BinaryWriter& w, const Panne&) const override { w.writeByte(0); }
    };
    const QString pannesFile = dir.filePath("pannes.vessa");
    {
      // A registry of its own keeps this adapter away from the one that the service's engine uses
      // to read the file.
      vessa::TypeRegistryImpl registry;
      registry.registerAdapter<Panne>(std::make_shared<EmptyPanneAdapter>());
      vessa::BinaryWriterImpl writer(registry);
      writer.writeFrame(vessa::Frame("PAN001", vessa::Value(std::make_shared<Panne>())));
      const auto bytes = writer.toBytes();
      QFile file(pannesFile);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }

    // Taken before the start, to show later that the failed opening neither cut nor rewrote the
    // file.
    const qint64 sizeBefore = QFileInfo(pannesFile).size();
    QVERIFY(sizeBefore > 0);
    Session session(dir.path());
    QSignalSpy spy(session.service.get(), &VessaService::changed);
    // Calls init() directly, because the error itself is what the test wants to see.
    QVERIFY_THROWS_EXCEPTION(vessa::TypeError, await(session.service->init()));
    drainEvents();
    QCOMPARE(spy.count(), 0);
    QVERIFY(!session.service->isReady());
    // Boxes are opened one after the other. The two that come before the breakdowns are open, and
    // the breakdowns and the later ones checked here have no box at all.
    QVERIFY(session.service->equipementsBox() && session.service->equipementsBox()->isOpen());
    QVERIFY(session.service->interventionsBox() && session.service->interventionsBox()->isOpen());
    QVERIFY(!session.service->pannesBox());
    QVERIFY(!session.service->collaborateursBox());
    QVERIFY(!session.service->kanbanTasksBox());
    // Seeding never ran: the boxes that did open are still empty.
    QVERIFY(session.service->equipementsBox()->isEmpty());
    // The unreadable file is left as it was.
    QCOMPARE(QFileInfo(pannesFile).size(), sizeBefore);

    // Closing after the failed start closes what was opened, and only that.
    await(session.service->close());
    QVERIFY(!session.service->equipementsBox()->isOpen());
    QVERIFY(!session.service->interventionsBox()->isOpen());
    // No lock is left, not even for the breakdowns box whose opening failed, so the folder can be
    // opened again.
    QCOMPARE(QDir(dir.path()).entryList({"*.lock"}, QDir::Files), QStringList());
  }
};

// Needs no display: the service and its signals run on a core application.
QTEST_GUILESS_MAIN(TestVessaService)
#include "tst_vessa_service.moc"
