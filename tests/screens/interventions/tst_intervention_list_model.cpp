// The intervention list's model: latest start first with ties in key order,
// the title with the equipment's name or "Équipement supprimé", the period
// and the cost in French, the urgency, following changes of both boxes by
// itself, and deletes that are told when the disk refuses them.

#include "../../records/tz_paris.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "equipements_test_support.h"
#include "intervention_list_model.h"
#include "message_queue.h"

using namespace equipements_test;

namespace {

using Interventions = std::vector<std::shared_ptr<Intervention>>;

// Runs an InterventionListModel against a live service held by a Register and compares what a view
// would read through the roles with expected rows. Helpers turn short strings into records, swap
// them into the intervention box and flatten the model's rows back to strings. Changes then go
// through the service, the box or the model itself, and checks that depend on a later notice poll
// with QTRY_ macros. Each test builds its own Register and model, so nothing carries over, and
// declares the Register first so that the model is destroyed before it.
const QChar kNoBreakSpace(0x00A0);
const QChar kNarrowNoBreakSpace(0x202F);

// "1_234,50" -> the digits with Qt's group separator, then " €".
QString amount(const QString& digits) {
  QString text = digits;
  // Amounts without "_" pass through unchanged: "300,00" only gains the no-break space and the
  // euro sign.
  text.replace(QLatin1Char('_'), kNarrowNoBreakSpace);
  return text + kNoBreakSpace + QStringLiteral("€");
}

// "id" (with "!" when urgent) for every row, in the model's order.
QStringList rowsOf(const InterventionListModel& model) {
  QStringList out;
  for (int i = 0; i < model.rowCount(); ++i) {
    const QModelIndex index = model.index(i);
    out << index.data(InterventionListModel::InterventionIdRole).toString() +
               (index.data(InterventionListModel::UrgentRole).toBool() ? "!" : "");
  }
  return out;
}

// Interventions "id=yyyy-MM-ddThh:mm[=!]" on EQ001, a day long, stored in
// this order; "!" marks an urgent one.
Interventions interventionsFrom(const QStringList& lines) {
  Interventions out;
  for (const QString& line : lines) {
    // "A=2025-03-03T08:00=!" splits into three parts and "I1=2025-03-03T09:00" into two, so the
    // count alone marks urgency. Every line needs at least one "=", since parts[1] is read
    // unchecked.
    const auto parts = line.split('=');
    // The text carries no offset, so Qt reads it as local time.
    const QDateTime start = QDateTime::fromString(parts[1], Qt::ISODate);
    out.push_back(std::make_shared<Intervention>(parts[0], QStringLiteral("EQ001"), start,
                                                 start.addDays(1), QStringLiteral("Préventive"),
                                                 50.0, 4, parts.size() > 2));
  }
  return out;
}

// The intervention box holds these records, under their ids, and nothing else.
void setInterventions(Register& reg, const Interventions& records) {
  auto& box = *reg.service->interventionsBox();
  // A started Register already holds demo interventions, which would otherwise mix with the
  // expected rows. The service must be started before this is called.
  await(box.deleteAll(box.keys()));
  std::vector<std::pair<vessa::Key, std::shared_ptr<Intervention>>> entries;
  for (const auto& r : records) entries.emplace_back(vessa::Key(r->id.toStdString()), r);
  await(box.putAll(std::move(entries)));
  // Pending events run here, before the callers build their model.
  drainEvents();
}

}  // namespace

// Qt Test runs each private slot as a test. A slot named like another plus "_data" fills a table,
// and its partner runs once per row of it; the others run once.
class TestInterventionListModel : public QObject {
  Q_OBJECT

 private slots:
  // Column names and types must match the QFETCH lines of the test, which look them up by name.
  void sortsLatestStartFirst_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("March, January, May")
        << QStringList{"I1=2025-03-03T09:00", "I2=2025-01-10T09:00", "I3=2025-05-20T09:00"}
        << QStringList{"I3", "I1", "I2"};
    // Both start on 3 March, so ordering by date alone would leave I1 first by key; 17:30 has to
    // beat 08:00.
    QTest::newRow("same day, the later hour first")
        << QStringList{"I1=2025-03-03T08:00", "I2=2025-03-03T17:30"}
        << QStringList{"I2", "I1"};
    // Keys sort as text: A < B < C whatever the storing order.
    QTest::newRow("same moment keeps key order")
        << QStringList{"C=2025-03-03T08:00", "A=2025-03-03T08:00=!", "B=2025-04-01T08:00"}
        << QStringList{"B", "A!", "C"};
    QTest::newRow("across years")
        << QStringList{"I1=2024-12-31T23:59", "I2=2025-01-01T00:00=!"}
        << QStringList{"I2!", "I1"};
    // The one-day length puts the end of I2 in year 10000, which QDateTime can still hold.
    QTest::newRow("centuries apart")
        << QStringList{"I1=1900-01-01T00:00", "I2=9999-12-31T23:59", "I3=2000-02-29T12:00"}
        << QStringList{"I2", "I3", "I1"};
    QTest::newRow("empty box") << QStringList{} << QStringList{};
  }

  void sortsLatestStartFirst() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);
    Register reg;
    reg.start();
    setInterventions(reg, interventionsFrom(stored));

    InterventionListModel model;
    // Attached before the service is set, so the model's first filling is checked for consistent
    // signals and indexes too.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setService(reg.service.get());
    // Nothing waits here: the rows must be in place as soon as setService returns.
    QCOMPARE(rowsOf(model), expected);
    // QCOMPARE wants the same type on both sides, hence the cast.
    QCOMPARE(model.count(), int(expected.size()));
    QCOMPARE(model.empty(), expected.isEmpty());
  }

  void rowTexts_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("equipementId");
    QTest::addColumn<double>("cout");
    QTest::addColumn<bool>("urgent");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("costText");
    QTest::newRow("preventive, not urgent")
        << "Préventive" << "EQ001" << 300.0 << false << "Préventive sur Presse hydraulique"
        << amount("300,00");
    // 1234.5 must come out with a group separator and two decimals, the "_" standing for the
    // separator.
    QTest::newRow("corrective, urgent, grouped thousands")
        << "Corrective" << "EQ002" << 1234.5 << true << "Corrective sur Convoyeur #1"
        << amount("1_234,50");
    // EQ404 is not among the demo equipment, so the lookup by id finds nothing. The next row
    // reaches the same title with an empty id.
    QTest::newRow("equipment gone") << "Préventive" << "EQ404" << 0.0 << false
                                    << "Préventive sur Équipement supprimé" << amount("0,00");
    QTest::newRow("no equipment") << "Corrective" << "" << 12.5 << true
                                  << "Corrective sur Équipement supprimé" << amount("12,50");
    QTest::newRow("a credit shows its minus sign")
        << "Corrective" << "EQ003" << -3.0 << false << "Corrective sur Four industriel"
        << "-" + amount("3,00");
  }

  void rowTexts() {
    QFETCH(QString, type);
    QFETCH(QString, equipementId);
    QFETCH(double, cout);
    QFETCH(bool, urgent);
    QFETCH(QString, title);
    QFETCH(QString, costText);
    Register reg;
    reg.start();
    // 23:30 in Paris, ending the next evening: the days shown are the local ones.
    setInterventions(reg, {std::make_shared<Intervention>("X", equipementId, at(2025, 3, 3, 23, 30),
                                                          at(2025, 3, 4, 18, 0), type, cout, 5,
                                                          urgent)});
    InterventionListModel model;
    model.setService(reg.service.get());
    QCOMPARE(model.count(), 1);
    const QModelIndex row = model.index(0);
    QCOMPARE(row.data(InterventionListModel::InterventionIdRole).toString(), QStringLiteral("X"));
    QCOMPARE(row.data(InterventionListModel::TitleRole).toString(), title);
    QCOMPARE(row.data(InterventionListModel::SubtitleRole).toString(),
             "Du 03/03/2025 au 04/03/2025\nCoût: " + costText);
    QCOMPARE(row.data(InterventionListModel::UrgentRole).toBool(), urgent);
    // Views bind to roles by these names. Extra roles are allowed, and a missing one is named in
    // the failure.
    const auto roles = model.roleNames().values();
    for (const char* name : {"interventionId", "title", "subtitle", "urgent"})
      QVERIFY2(roles.contains(name), name);
  }

  // Every change reaches the model by itself, from either box.
  void followsChanges() {
    Register reg;
    reg.start();  // demo: INT002 (5 June 2024, urgent) then INT001 (1 June 2024)
    InterventionListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setService(reg.service.get());
    QCOMPARE(rowsOf(model), (QStringList{"INT002!", "INT001"}));

    // A new intervention, between the two.
    await(reg.service->addOrUpdateIntervention(std::make_shared<Intervention>(
        "NEW", "EQ003", at(2024, 6, 3), at(2024, 6, 4), QStringLiteral("Corrective"), 10.0, 2,
        true)));
    // NEW starts on 3 June, between 5 June and 1 June, so it must land in the middle row.
    QTRY_COMPARE(rowsOf(model), (QStringList{"INT002!", "NEW!", "INT001"}));

    // Renaming equipment shows at once; deleting it takes its interventions.
    auto renamed = std::make_shared<Equipement>(*reg.service->getEquipementById("EQ001"));
    // A copy is edited, so the stored record stays untouched until the write below.
    renamed->nom = QStringLiteral("Presse rénovée");
    await(reg.service->addOrUpdateEquipement(renamed));
    // Row 2 is INT001, pushed down by NEW, and its equipment is EQ001.
    QTRY_COMPARE(model.index(2).data(InterventionListModel::TitleRole).toString(),
                 QStringLiteral("Préventive sur Presse rénovée"));
    // Of the three interventions only NEW is on EQ003, so the two demo rows must survive.
    await(reg.service->deleteEquipement(QStringLiteral("EQ003")));
    QTRY_COMPARE(rowsOf(model), (QStringList{"INT002!", "INT001"}));

    // Delete from the list.
    model.deleteIntervention(QStringLiteral("INT002"));
    QTRY_COMPARE(rowsOf(model), (QStringList{"INT001"}));
    // The record must be gone from the box as well, not just hidden from the list.
    QCOMPARE(reg.service->interventionsBox()->get(vessa::Key("INT002")), nullptr);
  }

  // Titles name their equipment as read when a view asked; a later change of
  // that equipment tells the rows, so that the view asks again.
  void equipmentChangesReachShownTitles_data() {
    QTest::addColumn<QString>("equipementId");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("renamed") << "EQ001" << "Presse rénovée" << "Préventive sur Presse hydraulique"
                             << "Préventive sur Presse rénovée";
    QTest::newRow("created after its interventions")
        << "EQ404" << "Pompe neuve" << "Corrective sur Équipement supprimé"
        << "Corrective sur Pompe neuve";
  }

  void equipmentChangesReachShownTitles() {
    QFETCH(QString, equipementId);
    QFETCH(QString, newName);
    QFETCH(QString, before);
    QFETCH(QString, after);
    Register reg;
    reg.start();
    // Stored for both table rows; it gives "EQ404" an intervention before that equipment exists.
    await(reg.service->addOrUpdateIntervention(std::make_shared<Intervention>(
        "ORPHAN", "EQ404", at(2020, 1, 1), at(2020, 1, 2), QStringLiteral("Corrective"), 1.0, 1,
        false)));
    InterventionListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setService(reg.service.get());
    // Finds the row by its old title, which also makes the model read that title before the
    // change, as a view would.
    int shown = -1;
    for (int row = 0; row < model.rowCount(); ++row)
      if (model.index(row).data(InterventionListModel::TitleRole).toString() == before) shown = row;
    QVERIFY(shown >= 0);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    auto equipement = reg.service->getEquipementById(equipementId);
    // Existing equipment is copied. For EQ404 there is none, so EQ002 serves as a template for the
    // remaining fields, and id and name are overwritten below.
    equipement = equipement ? std::make_shared<Equipement>(*equipement)
                            : std::make_shared<Equipement>(*reg.service->getEquipementById("EQ002"));
    equipement->id = equipementId;
    equipement->nom = newName;
    await(reg.service->addOrUpdateEquipement(equipement));
    QTRY_VERIFY(!changed.isEmpty());
    bool told = false;
    // dataChanged carries a first and a last index, so a signal for rows 0 to 2 counts as telling
    // row 1. One covering signal is enough.
    for (const auto& args : changed) {
      const auto from = args.at(0).value<QModelIndex>().row();
      const auto to = args.at(1).value<QModelIndex>().row();
      told = told || (from <= shown && shown <= to);
    }
    QVERIFY(told);
    // The row number still holds, because equipment changes leave the start times, and so the
    // order, alone.
    QCOMPARE(model.index(shown).data(InterventionListModel::TitleRole).toString(), after);
  }

  // Writes straight to the box, many at once, then an edit in place: the view
  // is told once per burst, with rows inserted or changed, never a reset.
  void burstsAndEditsKeepTheViewInPlace() {
    Register reg;
    reg.start();
    InterventionListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setService(reg.service.get());
    // Both spies start after setService, so the first filling is not counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    for (int i = 0; i < 20; ++i) {
      // Ids run from B00 to B19 with starts from 1 to 20 January 2025, all later than the demo's
      // June 2024. They therefore form one block on top: B19 at row 0, B00 at row 19, then INT002
      // and INT001 at rows 20 and 21.
      auto record = std::make_shared<Intervention>(
          QStringLiteral("B%1").arg(i, 2, 10, QChar('0')), "EQ001", at(2025, 1, 1 + i),
          at(2025, 1, 2 + i), QStringLiteral("Préventive"), 1.0, 1, false);
      // The result is not awaited, so all twenty puts are issued before the test drains events.
      reg.service->interventionsBox()->put(vessa::Key(record->id.toStdString()), record);
    }
    drainEvents();
    QTRY_COMPARE(model.count(), 22);
    // One rowsInserted signal can only describe adjacent rows, so this count relies on the new
    // starts all being later than the demo ones.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model.index(0).data(InterventionListModel::InterventionIdRole).toString(),
             QStringLiteral("B19"));

    auto edited = std::make_shared<Intervention>(
        *reg.service->interventionsBox()->get(vessa::Key("INT001")));
    edited->cout = 99.0;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    await(reg.service->addOrUpdateIntervention(edited));
    QTRY_VERIFY(changed.count() >= 1);
    // INT001 is last of the 22 rows, and the cost ends its subtitle.
    QVERIFY(model.index(21).data(InterventionListModel::SubtitleRole).toString().endsWith(
        amount("99,00")));
    QCOMPARE(resets.count(), 0);
  }

  void followsTheServiceLife() {
    Register reg;
    InterventionListModel model;
    // The service is attached before it is started, so the model has to notice the opening by
    // itself.
    model.setService(reg.service.get());
    QVERIFY(model.empty());  // not open yet
    reg.start();
    QTRY_COMPARE(model.count(), 2);
    model.setService(nullptr);
    // Detaching must empty the list at once; there is no wait here.
    QVERIFY(model.empty());
  }

  // A delete the disk refuses: the user is told, the row stays.
  void refusedDeleteIsTold() {
    // Shared with the Register so that the test can switch failures on and off while the service
    // runs.
    auto faults = std::make_shared<vessa::FaultFileSystem>();
    Register reg(faults);
    reg.start();
    MessageQueue messages;
    InterventionListModel model;
    model.setService(reg.service.get());
    model.setMessages(&messages);
    // Armed only after start(), so that opening the service and storing the demo records are not
    // hit.
    faults->failNth(vessa::FaultFileSystem::Operation::Write, 1,
                    vessa::FaultFileSystem::Mode::Persistent);
    // Must come before the delete. The test also fails if this warning never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Detached write failed"));
    model.deleteIntervention(QStringLiteral("INT001"));
    QTRY_VERIFY(messages.showing());
    QVERIFY2(messages.current().startsWith(QStringLiteral("La suppression n'a pas été enregistrée")),
             qPrintable(messages.current()));
    // Events are drained both before and after the faults are lifted, so a late removal of the row
    // would show in the comparison below.
    drainEvents();
    faults->clearFaults();
    drainEvents();
    QCOMPARE(rowsOf(model), (QStringList{"INT002!", "INT001"}));
  }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this source file
// rather than in a header.
QTEST_MAIN(TestInterventionListModel)
#include "tst_intervention_list_model.moc"
