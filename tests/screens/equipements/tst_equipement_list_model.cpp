// The equipment list's model: order by maintenance state, badge icon and
// subtitle, rebuilding after the service's notifications and the box's own
// events (one rebuild per burst), and the row signals a view relies on to
// keep its place.

#include "../../records/tz_paris.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "equipement_list_model.h"
#include "equipements_test_support.h"

using namespace equipements_test;

namespace {

using Records = std::vector<std::shared_ptr<Equipement>>;

// "id:status:icon" for every row, in the model's order.
QStringList rowsOf(const EquipementListModel& model) {
  QStringList out;
  for (int i = 0; i < model.rowCount(); ++i) {
    const QModelIndex index = model.index(i);
    out << QStringLiteral("%1:%2:%3")
               .arg(index.data(EquipementListModel::EquipementIdRole).toString())
               .arg(index.data(EquipementListModel::StatusRole).toInt())
               .arg(index.data(EquipementListModel::StatusIconRole).toString());
  }
  return out;
}

// Records "id=yyyy-MM-dd" (commissioning day), stored in this order.
Records recordsFrom(const QStringList& specs) {
  Records records;
  for (const QString& spec : specs) {
    const auto parts = spec.split('=');
    records.push_back(equipement(parts[0], QDate::fromString(parts[1], Qt::ISODate)));
  }
  return records;
}

// The structural signals of a model, as text: "reset", "inserted 2-3",
// "removed 0-0", "changed 1-4".
struct SignalLog : QObject {
  explicit SignalLog(QAbstractItemModel* model) {
    connect(model, &QAbstractItemModel::modelReset, this, [this] { texts << "reset"; });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int a, int b) { texts << QStringLiteral("inserted %1-%2").arg(a).arg(b); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int a, int b) { texts << QStringLiteral("removed %1-%2").arg(a).arg(b); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) {
              texts << QStringLiteral("changed %1-%2").arg(a.row()).arg(b.row());
            });
  }
  QStringList texts;
};

using Change = std::function<void(Register&)>;

}  // namespace

Q_DECLARE_METATYPE(Change)

class TestEquipementListModel : public QObject {
  Q_OBJECT

 private slots:
  // Up to date first, then soon, then late; key order within a state.
  void sortsByStateKeepingKeyOrder_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("expected");
    // On the day summer time ends, late in the evening, an anniversary of
    // that day lies more than a whole day back: the only way to be late.
    const QDateTime longDay = at(2026, 10, 25, 23, 30);
    const QDateTime march = at(2026, 3, 5, 10);

    QTest::newRow("stored late, soon, up to date")
        << longDay << QStringList{"A1=2019-10-25", "A2=2020-11-14", "A3=2021-12-09"}
        << QStringList{"A3:0:check", "A2:1:warning_amber", "A1:2:error_outline"};
    QTest::newRow("ties keep key order")
        << march << QStringList{"B1=2020-06-01", "B2=2020-03-20", "B3=2020-07-01", "B4=2020-03-10"}
        << QStringList{"B1:0:check", "B3:0:check", "B2:1:warning_amber", "B4:1:warning_amber"};
    QTest::newRow("20 days ahead is soon, 45 up to date")
        << march << QStringList{"C1=2019-03-25", "C2=2019-04-19"}
        << QStringList{"C2:0:check", "C1:1:warning_amber"};
    QTest::newRow("today's anniversary is soon, yesterday's up to date")
        << march << QStringList{"D1=2018-03-05", "D2=2018-03-04"}
        << QStringList{"D2:0:check", "D1:1:warning_amber"};
    QTest::newRow("one record") << march << QStringList{"E1=2018-01-01"}
                                << QStringList{"E1:0:check"};
    QTest::newRow("empty register") << march << QStringList{} << QStringList{};
  }

  void sortsByStateKeepingKeyOrder() {
    QFETCH(QDateTime, now);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);
    ScopedClock clock(now);
    Register reg;
    reg.start();
    reg.setEquipements(recordsFrom(stored));

    EquipementListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setService(reg.service.get());
    QCOMPARE(rowsOf(model), expected);
    QCOMPARE(model.count(), int(expected.size()));
    QCOMPARE(model.empty(), expected.isEmpty());
  }

  void rowShowsNameAndSubtitle() {
    ScopedClock clock(at(2026, 3, 5, 10));
    Register reg;
    reg.start();
    reg.setEquipements({equipement("X", QDate(2019, 3, 25), "Presse \"P2\"", "Levage")});
    EquipementListModel model;
    model.setService(reg.service.get());
    const QModelIndex row = model.index(0);
    QCOMPARE(row.data(EquipementListModel::NomRole).toString(), QStringLiteral("Presse \"P2\""));
    QCOMPARE(row.data(EquipementListModel::TypeRole).toString(), QStringLiteral("Levage"));
    QCOMPARE(row.data(EquipementListModel::SubtitleRole).toString(),
             QStringLiteral("Type: Levage\nProch. maint: 25/03/2026"));
    const auto roles = model.roleNames().values();
    for (const char* name : {"equipementId", "nom", "type", "status", "statusIcon", "subtitle"})
      QVERIFY2(roles.contains(name), name);
  }

  // Each change reaches the model without a call from the screen; those that
  // keep the other rows in order signal only the rows concerned.
  void followsChanges_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("signals_");
    QTest::addColumn<QStringList>("expected");
    // Start: R1 up to date, R2 up to date, R3 soon (clock on 5 March).
    auto put = [](const char* id, QDate day, const char* nom = "Machine") {
      return [=](Register& r) {
        await(r.service->addOrUpdateEquipement(equipement(id, day, nom)));
      };
    };
    QTest::newRow("rename through the service")
        << Change(put("R2", QDate(2020, 6, 1), "Tour")) << QStringList{"changed 1-1"}
        << QStringList{"R1:0:check", "R2:0:check", "R3:1:warning_amber"};
    QTest::newRow("add through the service")
        << Change(put("R0", QDate(2020, 3, 6))) << QStringList{"inserted 2-2"}
        << QStringList{"R1:0:check", "R2:0:check", "R0:1:warning_amber", "R3:1:warning_amber"};
    QTest::newRow("cascade delete")
        << Change([](Register& r) { await(r.service->deleteEquipement("R1")); })
        << QStringList{"removed 0-0"} << QStringList{"R2:0:check", "R3:1:warning_amber"};
    QTest::newRow("new date moves a row to another state")
        << Change(put("R1", QDate(2020, 3, 10))) << QStringList{"reset"}
        << QStringList{"R2:0:check", "R1:1:warning_amber", "R3:1:warning_amber"};
    QTest::newRow("written straight into the box")
        << Change([](Register& r) {
             await(r.service->equipementsBox()->put("R4", equipement("R4", QDate(2020, 8, 1))));
           })
        << QStringList{"inserted 2-2"}
        << QStringList{"R1:0:check", "R2:0:check", "R4:0:check", "R3:1:warning_amber"};
    QTest::newRow("box emptied")
        << Change([](Register& r) {
             await(r.service->equipementsBox()->deleteAll(r.service->equipementsBox()->keys()));
           })
        << QStringList{"removed 0-2"} << QStringList{};
  }

  void followsChanges() {
    QFETCH(Change, change);
    QFETCH(QStringList, signals_);
    QFETCH(QStringList, expected);
    ScopedClock clock(at(2026, 3, 5, 10));
    Register reg;
    reg.start();
    reg.setEquipements({equipement("R1", QDate(2020, 5, 1)), equipement("R2", QDate(2020, 6, 1)),
                        equipement("R3", QDate(2020, 3, 20))});
    EquipementListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setService(reg.service.get());
    QSignalSpy countSpy(&model, &EquipementListModel::countChanged);
    SignalLog log(&model);

    change(reg);
    drainEvents();
    QCOMPARE(rowsOf(model), expected);
    QCOMPARE(log.texts, signals_);
    QCOMPARE(countSpy.count(), expected.size() == 3 ? 0 : 1);
    QCOMPARE(model.empty(), expected.isEmpty());
  }

  // Several writes before their events arrive reach a view as one insertion.
  void burstOfWritesArrivesAsOneInsertion() {
    ScopedClock clock(at(2026, 3, 5, 10));
    Register reg;
    reg.start();
    reg.setEquipements({equipement("A", QDate(2020, 5, 1))});
    EquipementListModel model;
    model.setService(reg.service.get());
    SignalLog log(&model);
    auto& box = *reg.service->equipementsBox();
    auto first = box.put("B", equipement("B", QDate(2020, 5, 2)));
    auto second = box.put("C", equipement("C", QDate(2020, 5, 3)));
    auto third = box.put("D", equipement("D", QDate(2020, 5, 4)));
    await(first);
    await(second);
    await(third);
    drainEvents();
    QCOMPARE(log.texts, QStringList{"inserted 1-3"});
  }

  // Attached before the service has opened its boxes: empty, then filled by
  // the start's notification; a closed box reads as empty.
  void followsTheServiceLife() {
    Register reg;
    EquipementListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setService(reg.service.get());
    QVERIFY(model.empty());
    QSignalSpy countSpy(&model, &EquipementListModel::countChanged);
    reg.start();
    QCOMPARE(model.count(), 3);  // the demo register
    QCOMPARE(countSpy.count(), 1);
    await(reg.service->equipementsBox()->close());
    model.rebuild();
    QVERIFY(model.empty());
    model.setService(nullptr);
    QVERIFY(model.empty());
  }
};

QTEST_MAIN(TestEquipementListModel)
#include "tst_equipement_list_model.moc"
