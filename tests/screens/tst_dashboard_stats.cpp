// DashboardStats over a real data service: the demo register's figures, and a
// rebuild after every operation that changes the register.

#include <QtTest>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

#include "clock.h"
#include "dashboard_stats.h"
#include "screens_test_support.h"

using screens_test::await;
using screens_test::drainEvents;
using screens_test::ServiceSession;

namespace {

// Both spaces are spelled as code points because in source they look like a plain space, while
// QCOMPARE tells them apart.
const QChar kNoBreakSpace(0x00A0);
const QChar kNarrowNoBreakSpace(0x202F);

QString euros(const QString& digits) { return digits + kNoBreakSpace + QStringLiteral("€"); }
// Pads the low group to three digits: thousands(1, 5) gives "1", the narrow space, then "005".
// Expects `low` from 0 to 999, and `high` of at least 1, since a zero would be printed.
QString thousands(int high, int low) {
  return QString::number(high) + kNarrowNoBreakSpace + QStringLiteral("%1").arg(low, 3, 10, QChar('0'));
}

// Local time, so that the fixtures fall on the intended calendar day whatever time zone the
// machine runs in.
QDateTime local(int y, int m, int d, int h = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::LocalTime);
}

// The demo register as built on 2 January 2026 at 10:00: EQ001's anniversary
// (15 January) is 12 days away, the other two are about 340 days away.
const QDateTime kToday = local(2026, 1, 2, 10);

using Operation = std::function<QCoro::Task<void>(VessaService&)>;

// Figures after one operation. `total` is the formatted text, not a number, and `types` is
// compared in order, so a type that changes place fails the row.
struct Expected {
  int equipements;
  int interventions;
  int pannes;
  QString total;
  int soon;
  QStringList types;
};

}  // namespace

// A data table stores its cells as QVariant, so both types must be known to the meta-type system.
// The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Expected)

class TestDashboardStats : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ScopedClock> clock_;
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<ServiceSession> session_;
  std::unique_ptr<DashboardStats> stats_;

  // Valid only between init() and cleanup(), while `session_` exists. Every test and every data
  // row gets a fresh service.
  VessaService& service() { return *session_->service; }

  // Keeps the order and the letter case of the shares, so a comparison also checks where each type
  // stands.
  static QStringList typesOf(const DashboardStats& stats) {
    QStringList types;
    for (const TypeShare& share : stats.figures().typeShares) types << share.type;
    return types;
  }

 private slots:
  // The clock is pinned first, because the demo register's dates depend on the day it is built.
  // The stats are attached before the service starts, so the tests see figures that arrived
  // through its notifications rather than through a late first read.
  void init() {
    clock_ = std::make_unique<ScopedClock>(kToday);
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    session_ = std::make_unique<ServiceSession>(dir_->path());
    stats_ = std::make_unique<DashboardStats>();
    stats_->setService(&service());
    await(service().init());
    drainEvents();
  }

  // Reverse order of init(): the stats let go of the service before it is destroyed, the service
  // goes before the directory holding its files, and the clock is released last.
  void cleanup() {
    stats_.reset();
    session_.reset();
    dir_.reset();
    clock_.reset();
  }

  void showsTheDemoRegister() {
    const DashboardStats& stats = *stats_;
    QCOMPARE(stats.equipementCount(), 3);
    QCOMPARE(stats.interventionCount(), 2);
    QCOMPARE(stats.panneCount(), 2);
    QCOMPARE(stats.totalCostText(), euros(thousands(1, 500)));
    QCOMPARE(stats.lateCount(), 0);
    QCOMPARE(stats.soonCount(), 1);
    QVERIFY(stats.hasChartData());

    const QVariantList shares = stats.typeShares();
    QCOMPARE(shares.size(), 3);
    const QStringList types{"Machine", "Transport", "Chauffage"};
    // Written as 0xAARRGGBB; rgba() includes the alpha, so a translucent shade of the right colour
    // would fail too.
    const QList<QRgb> colors{0xFF42A5F5, 0xFF66BB6A, 0xFFFFA726};
    for (int i = 0; i < 3; ++i) {
      const QVariantMap share = shares[i].toMap();
      QCOMPARE(share.value("type").toString(), types[i]);
      QCOMPARE(share.value("count").toInt(), 1);
      QCOMPARE(share.value("color").value<QColor>().rgba(), colors[i]);
    }
  }

  void laysTheCountersOutInOrder() {
    // The four lists below are parallel: index i describes one counter, so its title, value, icon
    // and accent must move together.
    const QVariantList entries = stats_->statEntries();
    QCOMPARE(entries.size(), 4);
    const QStringList titles{"Équipements", "Interventions", "Pannes", "Coût Total"};
    const QStringList values{"3", "2", "2", euros(thousands(1, 500))};
    const QStringList icons{"precision_manufacturing", "build", "error", "euro"};
    const QList<QRgb> accents{0xFF2196F3, 0xFF4CAF50, 0xFFFF9800, 0xFFF44336};
    for (int i = 0; i < 4; ++i) {
      const QVariantMap entry = entries[i].toMap();
      QCOMPARE(entry.value("title").toString(), titles[i]);
      QCOMPARE(entry.value("value").toString(), values[i]);
      QCOMPARE(entry.value("icon").toString(), icons[i]);
      QCOMPARE(entry.value("accent").value<QColor>().rgba(), accents[i]);
    }
  }

  // Qt Test calls this before init() has run for any row, so no service exists yet. Each operation
  // therefore receives the service as an argument when the row is run.
  void rebuildsAfterEveryChange_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Expected>("expected");

    // The anniversary, 20 January, is less than 18 days after the pinned 2 January, so the soon
    // count goes from 1 to 2. The new type is appended after the existing ones.
    QTest::newRow("new equipment of a new type, due soon")
        << Operation([](VessaService& s) {
             return s.addOrUpdateEquipement(std::make_shared<Equipement>(
                 "EQ9", "Pompe", "Hydraulique", local(2019, 1, 20)));
           })
        << Expected{4, 2, 2, euros(thousands(1, 500)), 2,
                    {"Machine", "Transport", "Chauffage", "Hydraulique"}};
    // An intervention counts even when its equipment is unknown: 1500 + 10.4 = 1510.4, shown as
    // whole euros, 1 510.
    QTest::newRow("intervention on equipment that does not exist")
        << Operation([](VessaService& s) {
             return s.addOrUpdateIntervention(std::make_shared<Intervention>(
                 "I9", "GONE", local(2025, 5, 1), local(2025, 5, 2), "Corrective", 10.4, 1,
                 false));
           })
        << Expected{3, 3, 2, euros(thousands(1, 510)), 1, {"Machine", "Transport", "Chauffage"}};
    QTest::newRow("breakdown added")
        << Operation([](VessaService& s) {
             return s.addOrUpdatePanne(std::make_shared<Panne>("P9", "EQ003", local(2025, 5, 1),
                                                               std::nullopt, "Fuite"));
           })
        << Expected{3, 2, 3, euros(thousands(1, 500)), 1, {"Machine", "Transport", "Chauffage"}};
    // EQ001 takes one intervention of 300 and one breakdown with it: 1500 - 300 leaves 1 200. It
    // was also the only equipment due soon, hence 0.
    QTest::newRow("equipment deleted with its history")
        << Operation([](VessaService& s) { return s.deleteEquipement("EQ001"); })
        << Expected{2, 1, 1, euros(thousands(1, 200)), 0, {"Transport", "Chauffage"}};
    // EQ003 is overwritten under its own id, so the count stays 3. "machine" remains a share apart
    // from "Machine" and takes the third place, where "Chauffage" stood.
    QTest::newRow("type renamed by letter case only")
        << Operation([](VessaService& s) {
             return s.addOrUpdateEquipement(std::make_shared<Equipement>(
                 "EQ003", "Four industriel", "machine", local(2025, 12, 8)));
           })
        << Expected{3, 2, 2, euros(thousands(1, 500)), 1, {"Machine", "Transport", "machine"}};
  }

  void rebuildsAfterEveryChange() {
    QFETCH(Operation, operation);
    QFETCH(Expected, expected);
    // The spy is created after init() has drained its events, so it counts only what this
    // operation causes. One operation may notify several times; at least one is required.
    QSignalSpy rebuilt(stats_.get(), &DashboardStats::figuresChanged);
    await(operation(service()));
    drainEvents();
    QVERIFY(rebuilt.count() >= 1);
    QCOMPARE(stats_->equipementCount(), expected.equipements);
    QCOMPARE(stats_->interventionCount(), expected.interventions);
    QCOMPARE(stats_->panneCount(), expected.pannes);
    QCOMPARE(stats_->totalCostText(), expected.total);
    QCOMPARE(stats_->soonCount(), expected.soon);
    QCOMPARE(typesOf(*stats_), expected.types);
  }

  // The dashboard works the state out once per anniversary; it must agree
  // with each record's own maintenanceStatus().
  void maintenanceCountsAgreeWithEachRecord_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("late");
    QTest::addColumn<int>("soon");
    // At 10:00 the soon ones are today's, the 31-day one and the two sharing a date. At midnight
    // the 31-day one has a full 31 days left and drops out, leaving 3. On 28 February 2027 the 29
    // February record joins the first four, giving 5.
    QTest::newRow("10:00") << local(2026, 3, 10, 10) << 0 << 4;
    QTest::newRow("midnight") << local(2026, 3, 10, 0) << 0 << 3;
    QTest::newRow("28 February of a common year") << local(2027, 2, 28, 10) << 0 << 5;
  }

  void maintenanceCountsAgreeWithEachRecord() {
    QFETCH(QDateTime, now);
    QFETCH(int, late);
    QFETCH(int, soon);
    // The demo equipment is removed so that only the records below contribute to the counts.
    for (const char* id : {"EQ001", "EQ002", "EQ003"}) await(service().deleteEquipement(id));
    // Anniversaries relative to `now`: today, yesterday, 31 and 32 days
    // ahead, 29 February, and two records sharing one anniversary in
    // different years and at different hours.
    const QDate today = now.date();
    const QList<QDateTime> commissioned{
        QDateTime(today.addYears(-3), QTime(15, 0)),
        QDateTime(today.addDays(-1).addYears(-2), QTime(8, 0)),
        QDateTime(today.addDays(31).addYears(-1), QTime(0, 0)),
        QDateTime(today.addDays(32).addYears(-1), QTime(0, 0)),
        QDateTime(QDate(2024, 2, 29), QTime(12, 0)),
        QDateTime(today.addDays(5).addYears(-7), QTime(23, 30)),
        QDateTime(today.addDays(5).addYears(-1), QTime(1, 0)),
    };
    // Overrides the clock from init() before the writes, so rebuilds and maintenanceStatus() read
    // the same `now`. It ends with this function, before cleanup() releases the outer one.
    ScopedClock pinned(now);
    int i = 0;
    // Each record needs its own id, M0 to M6; a repeated id would overwrite the earlier record.
    for (const QDateTime& date : commissioned)
      await(service().addOrUpdateEquipement(std::make_shared<Equipement>(
          QStringLiteral("M%1").arg(i++), "Machine", "Machine", date)));
    drainEvents();

    // Each comparison adds 0 or 1. The dashboard is checked against these sums and then against
    // the table's fixed numbers, so an error common to both calculations still shows.
    int ownLate = 0;
    int ownSoon = 0;
    for (const auto& e : service().equipementsBox()->values()) {
      ownLate += e->maintenanceStatus() == MaintenanceStatus::enRetard;
      ownSoon += e->maintenanceStatus() == MaintenanceStatus::bientot;
    }
    QCOMPARE(stats_->lateCount(), ownLate);
    QCOMPARE(stats_->soonCount(), ownSoon);
    QCOMPARE(stats_->lateCount(), late);
    QCOMPARE(stats_->soonCount(), soon);
  }

  // Deleting the equipment must also clear its interventions and breakdowns, which are never
  // deleted here directly.
  void emptiedRegisterReadsZero() {
    for (const char* id : {"EQ001", "EQ002", "EQ003"}) await(service().deleteEquipement(id));
    drainEvents();
    QCOMPARE(stats_->equipementCount(), 0);
    QCOMPARE(stats_->interventionCount(), 0);
    QCOMPARE(stats_->panneCount(), 0);
    QCOMPARE(stats_->totalCostText(), euros("0"));
    QCOMPARE(stats_->lateCount(), 0);
    QCOMPARE(stats_->soonCount(), 0);
    QVERIFY(!stats_->hasChartData());
    QVERIFY(stats_->typeShares().isEmpty());
  }

  // Uses its own session, on which init() is never called, instead of the started one. `stats` is
  // declared last and so is destroyed before the service it points to.
  void serviceNotStartedReadsZero() {
    QTemporaryDir dir;
    ServiceSession idle(dir.path());
    DashboardStats stats;
    stats.setService(idle.service.get());
    QCOMPARE(stats.equipementCount(), 0);
    QCOMPARE(stats.totalCostText(), euros("0"));
    QVERIFY(!stats.hasChartData());
  }

  // `stats` deliberately outlives the inner scope, where the session is destroyed before its
  // directory. The stats must then report a null service and count zero.
  void forgetsAServiceThatIsGone() {
    DashboardStats stats;
    {
      QTemporaryDir dir;
      ServiceSession other(dir.path());
      stats.setService(other.service.get());
    }
    QCOMPARE(stats.service(), nullptr);
    stats.rebuild();  // must not touch the destroyed service
    QCOMPARE(stats.equipementCount(), 0);
  }
};

// No window is shown, so a QCoreApplication is enough; it still provides the event handling that
// await() and drainEvents() need.
QTEST_GUILESS_MAIN(TestDashboardStats)
#include "tst_dashboard_stats.moc"
