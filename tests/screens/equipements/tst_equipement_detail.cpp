// The equipment detail's backend: its figures in French, the two histories
// (exact equipment id, key order), the page rows under their headings,
// re-reading on every notification, and deleting with its failure message.

#include "../../records/tz_paris.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "equipement_detail.h"
#include "equipements_test_support.h"
#include "french_format.h"
#include "message_queue.h"

using namespace equipements_test;

namespace {

// Checks what the detail page of one equipment shows and does, against a started service over a
// temporary folder. The usual test starts a Register, adjusts its records, gives an
// EquipementDetail the service and an id, then compares texts and model rows with fixed French
// strings. Writes go through the service, whose change notification makes the detail read again,
// so a test waits for the write before it looks at the result. The deletion tests hand over a
// MessageQueue too, and two of them plant write faults once the service has started. Tests of the
// maintenance status pin the clock before anything else.
const QChar kNarrowNoBreakSpace(0x202F);
// Costs need two different spaces that look alike on screen: the narrow one groups thousands and
// this one stands before the euro sign. A plain blank in an expected text would not compare equal.
const QChar kNoBreakSpace(0x00A0);

// Flattens one role of the model, top row first, so that a single comparison checks values, order
// and row count together. A row without a value for the role gives an empty string instead of
// being skipped, which keeps positions aligned with the expected list.
QStringList column(const QAbstractItemModel& model, int role) {
  QStringList out;
  for (int i = 0; i < model.rowCount(); ++i) out << model.index(i, 0).data(role).toString();
  return out;
}

}  // namespace

// Each test builds its own Register, so no record or fault passes from one to the next. The detail
// is declared after the Register and therefore destroyed before the service it points to.
class TestEquipementDetail : public QObject {
  Q_OBJECT

 private slots:
  // The status numbers go with the texts: 0 is "À jour", 1 "Bientôt requise", 2 "En retard". The
  // next maintenance is the coming anniversary of the commissioning day, and today's anniversary
  // still counts as the next one.
  void showsTheRecordsFigures_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDate>("commissioned");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<QString>("nextText");
    QTest::addColumn<QString>("commissioningText");
    const QDateTime march = at(2026, 3, 5, 10);
    QTest::newRow("anniversary today") << march << QDate(2020, 3, 5) << 1 << "Bientôt requise"
                                       << "jeudi 5 mars 2026" << "jeudi 5 mars 2020";
    // From 5 March to 19 April is 26 + 19 = 45 days, which is too far ahead to be announced as
    // soon required.
    QTest::newRow("45 days ahead") << march << QDate(2021, 4, 19) << 0 << "À jour"
                                   << "dimanche 19 avril 2026" << "lundi 19 avril 2021";
    QTest::newRow("passed this year") << march << QDate(2022, 1, 15) << 0 << "À jour"
                                      << "vendredi 15 janvier 2027" << "samedi 15 janvier 2022";
    // 2026 and 2027 have no 29 February, so the anniversary moves to 1 March. That of 2026 is
    // already past on 5 March, which leaves 1 March 2027. The commissioning text keeps the true
    // day.
    QTest::newRow("29 February, next in a common year")
        << march << QDate(2024, 2, 29) << 0 << "À jour" << "lundi 1 mars 2027"
        << "jeudi 29 février 2024";
    // Paris leaves summer time on this day, which lasts 25 hours. At 23:30 the time elapsed since
    // midnight is 24 h 30, more than a full day, and the status expected is late although the next
    // maintenance still shows the same date. The first row, also on its anniversary but at 10:00,
    // expects "soon".
    QTest::newRow("late on the long autumn day")
        << at(2026, 10, 25, 23, 30) << QDate(2019, 10, 25) << 2 << "En retard"
        << "dimanche 25 octobre 2026" << "vendredi 25 octobre 2019";
  }

  void showsTheRecordsFigures() {
    QFETCH(QDateTime, now);
    QFETCH(QDate, commissioned);
    QFETCH(int, status);
    QFETCH(QString, statusText);
    QFETCH(QString, nextText);
    QFETCH(QString, commissioningText);
    // Pinned before the service and the detail exist, so nothing reads the real time. Being
    // declared first, it is also destroyed last.
    ScopedClock clock(now);
    Register reg;
    reg.start();
    reg.setEquipements({equipement("E1", commissioned, "Presse", "Machine")});

    EquipementDetail detail;
    // No event is drained after the two setters: the figures must be there as soon as both the
    // service and the id are known.
    detail.setService(reg.service.get());
    detail.setEquipementId("E1");
    QVERIFY(detail.found());
    QCOMPARE(detail.nom(), QStringLiteral("Presse"));
    QCOMPARE(detail.type(), QStringLiteral("Machine"));
    QCOMPARE(detail.status(), status);
    QCOMPARE(detail.statusText(), statusText);
    QCOMPARE(detail.nextMaintenanceText(), nextText);
    QCOMPARE(detail.commissioningText(), commissioningText);
  }

  // Days are those of the local calendar, whatever zone a date-time was made in.
  void frenchDates_data() {
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<QString>("shortText");
    QTest::addColumn<QString>("longText");
    QTest::newRow("local morning") << at(2026, 3, 5, 10) << "05/03/2026" << "jeudi 5 mars 2026";
    QTest::newRow("local midnight") << at(2024, 2, 29) << "29/02/2024" << "jeudi 29 février 2024";
    // 23:30 UTC on 31 December is 00:30 on 1 January in Paris, so day, month and year all change.
    // An implementation that formatted the date-time in its own zone would print 31/12/2025.
    QTest::newRow("UTC evening is the next day in Paris")
        << QDateTime(QDate(2025, 12, 31), QTime(23, 30), Qt::UTC) << "01/01/2026"
        << "jeudi 1 janvier 2026";
    // An invalid date-time gives empty texts in both forms, not a placeholder or a date of zeros.
    QTest::newRow("no date") << QDateTime() << "" << "";
  }

  void frenchDates() {
    QFETCH(QDateTime, dateTime);
    QFETCH(QString, shortText);
    QFETCH(QString, longText);
    QCOMPARE(french_format::shortDate(dateTime), shortText);
    QCOMPARE(french_format::longDate(dateTime), longText);
  }

  // The last row differs from the demo record EQ001 by case alone, so ids have to be compared case
  // by case. The empty id must not match anything either, even though an intervention is stored
  // with it.
  void unknownIdIsNotFound_data() {
    QTest::addColumn<QString>("id");
    QTest::newRow("no such record") << "EQ999";
    QTest::newRow("empty id") << "";
    QTest::newRow("other case") << "eq001";
  }

  void unknownIdIsNotFound() {
    QFETCH(QString, id);
    Register reg;
    reg.start();
    // Some history names the id anyway: it is not shown.
    await(reg.service->addOrUpdateIntervention(intervention("I-orphan", id)));
    EquipementDetail detail;
    // The id is set before the service here, the reverse of the other tests: the detail has to
    // accept both orders.
    detail.setEquipementId(id);
    detail.setService(reg.service.get());
    QVERIFY(!detail.found());
    QCOMPARE(detail.nom(), QString());
    QCOMPARE(detail.nextMaintenanceText(), QString());
    QCOMPARE(detail.interventions()->rowCount(), 0);
    QCOMPARE(detail.pannes()->rowCount(), 0);
  }

  // Only records of exactly this id, in the box's key order (not by date).
  void historiesFollowTheExactIdInKeyOrder() {
    // I3 is stored before I0 and is older, so the expected I0, I3, INT001 can come neither from
    // insertion order nor from dates. "EQ0010" would slip through a prefix match, and "EQ001 "
    // with its final blank would slip through a trimmed one.
    Register reg;
    reg.start();
    VessaService& s = *reg.service;
    await(s.addOrUpdateIntervention(intervention("I3", "EQ001", false, 1, QDate(2020, 1, 1))));
    await(s.addOrUpdateIntervention(intervention("I0", "EQ001", false, 1, QDate(2024, 1, 1))));
    await(s.addOrUpdateIntervention(intervention("I1", "EQ0010")));
    await(s.addOrUpdateIntervention(intervention("I2", "EQ001 ")));
    await(s.addOrUpdatePanne(panne("P0", "EQ001", QDate(2023, 4, 2))));
    await(s.addOrUpdatePanne(panne("P9", "EQ002")));
    drainEvents();

    EquipementDetail detail;
    // The testers are attached while the models are still empty, so they also watch the signals
    // sent when the service and the id fill them. A row change announced wrongly then fails the
    // test by itself.
    QAbstractItemModelTester interventionsTester(detail.interventions(),
                                                 QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester pannesTester(detail.pannes(),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    detail.setService(&s);
    detail.setEquipementId("EQ001");
    // INT001 comes from the demo register.
    QStringList ids;
    for (const auto& i : detail.interventions()->records()) ids << i->id;
    QCOMPARE(ids, (QStringList{"I0", "I3", "INT001"}));
    // The dates follow the keys and are visibly unsorted: 2024, then 2020, then 2024 again.
    QCOMPARE(column(*detail.interventions(), InterventionHistoryModel::DateTextRole),
             (QStringList{"01/01/2024", "01/01/2020", "01/06/2024"}));
    QCOMPARE(column(*detail.pannes(), PanneHistoryModel::CauseRole),
             (QStringList{"Fuite", "Roulement usé"}));
    QCOMPARE(column(*detail.pannes(), PanneHistoryModel::DateTextRole),
             (QStringList{"02/04/2023", "10/05/2024"}));
  }

  // Amounts have two decimals after a comma. 1234.5 becomes 1 234,50 with the narrow space as
  // separator, and 19.999 rounds up to 20,00, carrying into the units. Zero is still written as an
  // amount, not left blank.
  void interventionRowShowsKindDateUrgencyAndCost_data() {
    QTest::addColumn<bool>("urgent");
    QTest::addColumn<double>("cost");
    QTest::addColumn<QString>("costText");
    const QString euro = QString(kNoBreakSpace) + QStringLiteral("€");
    QTest::newRow("urgent, half a euro") << true << 50.5 << QStringLiteral("50,50") + euro;
    QTest::newRow("not urgent, thousands grouped")
        << false << 1234.5 << QStringLiteral("1") + kNarrowNoBreakSpace + "234,50" + euro;
    QTest::newRow("nothing") << false << 0.0 << QStringLiteral("0,00") + euro;
    QTest::newRow("cents round") << true << 19.999 << QStringLiteral("20,00") + euro;
  }

  void interventionRowShowsKindDateUrgencyAndCost() {
    QFETCH(bool, urgent);
    QFETCH(double, cost);
    QFETCH(QString, costText);
    Register reg;
    reg.start();
    // Id "E" starts without any history, so row 0 can only be the intervention added next.
    reg.setEquipements({equipement("E", QDate(2020, 1, 1))});
    await(reg.service->addOrUpdateIntervention(intervention("I", "E", urgent, cost, QDate(2025, 7, 4))));
    EquipementDetail detail;
    detail.setService(reg.service.get());
    detail.setEquipementId("E");
    const QModelIndex row = detail.interventions()->index(0);
    QCOMPARE(row.data(InterventionHistoryModel::KindRole).toString(), QStringLiteral("Corrective"));
    QCOMPARE(row.data(InterventionHistoryModel::DateTextRole).toString(), QStringLiteral("04/07/2025"));
    QCOMPARE(row.data(InterventionHistoryModel::UrgentRole).toBool(), urgent);
    QCOMPARE(row.data(InterventionHistoryModel::CostTextRole).toString(), costText);
  }

  // The page's rows: the card, then each history under its heading, or its
  // empty text.
  void pageRowsPutEachHistoryUnderItsHeading_data() {
    // A page has at least five rows: the card, two headings, and one empty text per history.
    // Records take the place of their history's empty text, so two interventions give 1 + 1 + 2 +
    // 1 + 1 = 6 rows. Only record rows carry an id to open.
    QTest::addColumn<int>("interventions");
    QTest::addColumn<int>("pannes");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("texts");
    // The record each row opens; empty on the others.
    QTest::addColumn<QStringList>("records");
    const QString hi = QStringLiteral("Historique des interventions");
    const QString hp = QStringLiteral("Historique des pannes");
    const QString ni = QStringLiteral("Aucune intervention enregistrée.");
    const QString np = QStringLiteral("Aucune panne enregistrée.");
    QTest::newRow("no history") << 0 << 0
                                << QStringList{"info", "heading", "empty", "heading", "empty"}
                                << QStringList{"", hi, ni, hp, np} << QStringList{"", "", "", "", ""};
    QTest::newRow("two interventions")
        << 2 << 0 << QStringList{"info", "heading", "intervention", "intervention", "heading", "empty"}
        << QStringList{"", hi, "Corrective", "Corrective", hp, np}
        << QStringList{"", "", "I0", "I1", "", ""};
    QTest::newRow("one breakdown") << 0 << 1
                                   << QStringList{"info", "heading", "empty", "heading", "panne"}
                                   << QStringList{"", hi, ni, hp, "Fuite"}
                                   << QStringList{"", "", "", "", "P0"};
    QTest::newRow("both") << 1 << 2
                          << QStringList{"info", "heading", "intervention", "heading", "panne", "panne"}
                          << QStringList{"", hi, "Corrective", hp, "Fuite", "Fuite"}
                          << QStringList{"", "", "I0", "", "P0", "P1"};
  }

  void pageRowsPutEachHistoryUnderItsHeading() {
    QFETCH(int, interventions);
    QFETCH(int, pannes);
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, records);
    Register reg;
    reg.start();
    reg.setEquipements({equipement("E", QDate(2020, 1, 1)), equipement("F", QDate(2020, 1, 1))});
    EquipementDetail detail;
    QAbstractItemModelTester tester(detail.historyRows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    detail.setService(reg.service.get());
    // Going through "F", then adding the records of "E" while it is displayed, makes the rows
    // change from empty texts to records step by step. The tester checks each of these
    // transitions, which a detail opened on finished data would not go through.
    detail.setEquipementId("F");  // first shown with no history
    detail.setEquipementId("E");
    for (int i = 0; i < interventions; ++i)
      await(reg.service->addOrUpdateIntervention(intervention(QString("I%1").arg(i), "E", true, 12.5)));
    for (int i = 0; i < pannes; ++i)
      await(reg.service->addOrUpdatePanne(panne(QString("P%1").arg(i), "E")));
    drainEvents();

    auto* rows = detail.historyRows();
    QCOMPARE(column(*rows, EquipementHistoryRows::RowKindRole), kinds);
    QCOMPARE(column(*rows, EquipementHistoryRows::TextRole), texts);
    QCOMPARE(column(*rows, EquipementHistoryRows::RecordIdRole), records);
    // Every role has a value of its kind on every row, for reused delegates.
    for (int i = 0; i < rows->rowCount(); ++i) {
      // Inside the loop this index hides the date helper of the same name, as the flag below hides
      // the intervention helper.
      const QModelIndex at = rows->index(i);
      const bool intervention = kinds[i] == "intervention";
      const bool record = intervention || kinds[i] == "panne";
      QCOMPARE(at.data(EquipementHistoryRows::UrgentRole).typeId(), QMetaType::Bool);
      // The interventions were all made urgent, so the flag must be true on their rows. On the
      // other rows it must be a real false: an undefined value could leave a reused delegate with
      // the look of its former row.
      QCOMPARE(at.data(EquipementHistoryRows::UrgentRole).toBool(), intervention);
      QCOMPARE(at.data(EquipementHistoryRows::DateTextRole).typeId(), QMetaType::QString);
      QCOMPARE(at.data(EquipementHistoryRows::DateTextRole).toString().isEmpty(), !record);
      QCOMPARE(at.data(EquipementHistoryRows::CostTextRole).toString().isEmpty(), !intervention);
    }
  }

  // The name goes between the quotes as stored: inner quotes are not escaped and outer blanks are
  // not trimmed, so the user reads exactly the name of the record about to go.
  void deleteMessageQuotesTheNameUnchanged_data() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("plain") << "Presse hydraulique";
    QTest::newRow("with a double quote") << "Pompe \"P2\"";
    QTest::newRow("with blanks") << "  Four  ";
  }

  void deleteMessageQuotesTheNameUnchanged() {
    QFETCH(QString, nom);
    Register reg;
    reg.start();
    reg.setEquipements({equipement("E", QDate(2020, 1, 1), nom)});
    EquipementDetail detail;
    detail.setService(reg.service.get());
    detail.setEquipementId("E");
    QCOMPARE(detail.deleteMessage(),
             QStringLiteral("Êtes-vous certain de vouloir supprimer l'équipement \"") + nom +
                 QStringLiteral("\" et tout son historique (pannes et interventions) ?\n\n"
                                "Cette action est irréversible."));
  }

  // Every notification reads the record again: an edit shows, a deletion
  // turns the page into "not found".
  void readsAgainOnEveryNotification() {
    // On 5 March 2026 the demo press, commissioned on 15 January, is up to date until 2027. The
    // edit moves the day to 20 March, 15 days ahead, so the status turns to "soon" only if the
    // record is really read again.
    ScopedClock clock(at(2026, 3, 5, 10));
    Register reg;
    reg.start();
    EquipementDetail detail;
    detail.setService(reg.service.get());
    detail.setEquipementId("EQ001");
    QSignalSpy spy(&detail, &EquipementDetail::detailChanged);

    await(reg.service->addOrUpdateEquipement(
        equipement("EQ001", QDate(2021, 3, 20), "Presse neuve", "Hydraulique")));
    // At least one signal is asked for, not exactly one, since a single write may lead to several.
    // It must have arrived by the time the write is awaited.
    QVERIFY(spy.count() >= 1);
    QCOMPARE(detail.nom(), QStringLiteral("Presse neuve"));
    QCOMPARE(detail.type(), QStringLiteral("Hydraulique"));
    QCOMPARE(detail.statusText(), QStringLiteral("Bientôt requise"));
    QCOMPARE(detail.interventions()->rowCount(), 1);

    await(reg.service->deleteEquipement("EQ001"));
    QVERIFY(!detail.found());
    QCOMPARE(detail.interventions()->rowCount(), 0);
    QCOMPARE(detail.pannes()->rowCount(), 0);
  }

  // The rule that follows the work done, on the demo press (preventive of
  // 2 June 2024): late a year later, up to date once a preventive is recorded.
  void preventiveRuleShowsTheLastPreventiveMaintenance() {
    ScopedClock clock(at(2026, 3, 5, 10));
    Register reg;
    reg.start();
    EquipementDetail detail;
    detail.setService(reg.service.get());
    detail.setEquipementId("EQ001");
    QCOMPARE(detail.lastPreventiveText(), QStringLiteral("dimanche 2 juin 2024"));
    QCOMPARE(detail.periodiciteText(), QStringLiteral("12 mois"));
    QCOMPARE(detail.statusText(), QStringLiteral("À jour"));  // the anniversary rule

    // The new rule shows at once, without a write to await. The last preventive of 2 June 2024
    // plus 12 months gives 2 June 2025, already past on the pinned day, hence late. The preventive
    // recorded below for 4 March 2026 moves the due date to 4 March 2027.
    reg.service->setMaintenanceRule(MaintenanceRule::derniereIntervention);
    QCOMPARE(detail.statusText(), QStringLiteral("En retard"));
    QCOMPARE(detail.nextMaintenanceText(), QStringLiteral("lundi 2 juin 2025"));

    await(reg.service->addOrUpdateIntervention(std::make_shared<Intervention>(
        "I-prev", "EQ001", at(2026, 3, 4, 8), at(2026, 3, 4, 12), QStringLiteral("Préventive"),
        120.0, 4, false)));
    drainEvents();
    QCOMPARE(detail.statusText(), QStringLiteral("À jour"));
    QCOMPARE(detail.lastPreventiveText(), QStringLiteral("mercredi 4 mars 2026"));
    QCOMPARE(detail.nextMaintenanceText(), QStringLiteral("jeudi 4 mars 2027"));

    detail.setEquipementId("EQ002");  // corrective work only
    QCOMPARE(detail.lastPreventiveText(), QStringLiteral("Aucune"));
    reg.service->setMaintenanceRule(MaintenanceRule::anniversaire);
  }

  void deleteRemovesTheRecordAndItsHistory() {
    Register reg;
    reg.start();
    VessaService& s = *reg.service;
    // A second intervention on EQ001 makes the deletion remove several records from one box. The
    // single one left at the end belongs to another equipment, which shows that the deletion does
    // not empty the box.
    await(s.addOrUpdateIntervention(intervention("INT003", "EQ001")));
    EquipementDetail detail;
    detail.setService(&s);
    detail.setEquipementId("EQ001");
    MessageQueue messages;
    detail.setMessages(&messages);
    QSignalSpy notified(&s, &VessaService::changed);
    detail.deleteEquipement();
    // The deletion returns nothing to await, so the test waits for the notification. One is
    // expected for the whole operation, though three boxes change.
    QTRY_COMPARE(notified.count(), 1);
    QVERIFY(!detail.found());
    QVERIFY(!s.getEquipementById("EQ001"));
    QVERIFY(s.getInterventionsForEquipement("EQ001").empty());
    QVERIFY(s.getPannesForEquipement("EQ001").empty());
    QCOMPARE(s.interventionsBox()->length(), size_t(1));
    drainEvents();
    QVERIFY(!messages.showing());
  }

  // A refused deletion is told, what was not saved first and why after.
  // When a box after the first refuses its batch, the message says what the
  // earlier boxes already deleted, and the detail shows what is left.
  void failedDeleteSaysWhatWasDone_data() {
    // The number is the position of the refused write, and it reflects the order of the deletion:
    // interventions first, then breakdowns, then the equipment. Whatever fails, the equipment is
    // still there, so the user can try again. EQ001 starts with one record in each history, hence
    // the 1 and 0 left.
    QTest::addColumn<int>("failingWrite");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("interventionsLeft");
    QTest::addColumn<int>("pannesLeft");
    QTest::newRow("interventions refused")
        << 1 << QStringLiteral("La suppression n'a pas été enregistrée : ") << 1 << 1;
    QTest::newRow("breakdowns refused")
        << 2
        << QStringLiteral(
               "Les interventions ont été supprimées, mais pas les pannes ni l'équipement : ")
        << 0 << 1;
    QTest::newRow("equipment refused")
        << 3
        << QStringLiteral(
               "Les interventions et les pannes ont été supprimées, mais pas l'équipement : ")
        << 0 << 0;
  }

  void failedDeleteSaysWhatWasDone() {
    QFETCH(int, failingWrite);
    QFETCH(QString, message);
    QFETCH(int, interventionsLeft);
    QFETCH(int, pannesLeft);
    auto fs = std::make_shared<vessa::FaultFileSystem>();
    Register reg(fs);
    reg.start();
    EquipementDetail detail;
    detail.setService(reg.service.get());
    detail.setEquipementId("EQ001");
    MessageQueue messages;
    detail.setMessages(&messages);
    // The first write fails for good: nothing at all is deleted.
    fs->failNth(vessa::FaultFileSystem::Operation::Write, failingWrite,
                failingWrite == 1 ? vessa::FaultFileSystem::Mode::Persistent
                                  : vessa::FaultFileSystem::Mode::Once);
    // Announced before the deletion, because the warning may come at any moment after it. The test
    // also fails if the warning never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Detached write failed"));
    detail.deleteEquipement();
    QTRY_VERIFY(messages.showing());
    // Only the start and the final full stop are fixed. The cause in between comes from the
    // failure and is free to vary.
    QVERIFY2(messages.current().startsWith(message), qPrintable(messages.current()));
    QVERIFY2(messages.current().endsWith(QLatin1Char('.')), qPrintable(messages.current()));
    drainEvents();
    detail.refresh();
    QVERIFY(detail.found());
    QCOMPARE(detail.interventions()->rowCount(), interventionsLeft);
    QCOMPARE(detail.pannes()->rowCount(), pannesLeft);
  }

  // The write runs on when the screen is gone before it fails.
  void failureAfterTheScreenIsGoneIsOnlyLogged() {
    auto fs = std::make_shared<vessa::FaultFileSystem>();
    // Worker mode keeps the write pending when deleteEquipement returns. Without it the write
    // could fail while the screen still exists, and the case would not be reached.
    Register reg(fs, vessa::FileWorkMode::Worker);
    reg.start();
    QSignalSpy notified(reg.service.get(), &VessaService::changed);
    fs->failNth(vessa::FaultFileSystem::Operation::Write, 1, vessa::FaultFileSystem::Mode::Persistent);
    // Held by pointer and created outside the block, so the queue outlives the detail that refers
    // to it but is gone before the failure is reported.
    auto messages = std::make_unique<MessageQueue>();
    {
      EquipementDetail detail;
      detail.setMessages(messages.get());
      detail.setService(reg.service.get());
      detail.setEquipementId("EQ001");
      detail.deleteEquipement();
      QCOMPARE(notified.count(), 0);  // still writing
    }
    messages.reset();  // the window's engine is gone too
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Detached write failed"));
    // The notification comes even though the deletion failed, and here it marks the end of the
    // work. The equipment must then still be in the register.
    QTRY_COMPARE(notified.count(), 1);
    QVERIFY(reg.service->getEquipementById("EQ001"));
  }
};

// Provides the application object and event loop that awaited writes and QTRY checks rely on. The
// moc file is included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestEquipementDetail)
#include "tst_equipement_detail.moc"
