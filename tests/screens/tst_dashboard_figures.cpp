// The dashboard's figures: counters, rounded total, maintenance counts and the
// chart's map by type with its palette.

#include <QtTest>

#include "dashboard_figures.h"
#include "french_format.h"
#include "type_palette.h"

namespace {

// Named by code point because in a literal these two would look like an ordinary space. The first
// stands before the euro sign, the second between groups of thousands.
const QChar kNoBreakSpace(0x00A0);
const QChar kNarrowNoBreakSpace(0x202F);

// Adds only the sign, so `digits` must already carry any grouping.
QString euros(const QString& digits) { return digits + kNoBreakSpace + QStringLiteral("€"); }

}  // namespace

// Records go into a builder and the figures come out of result(), with no window or stored
// register. Every test, and every data row, starts a new builder because the figures accumulate.
class TestDashboardFigures : public QObject {
  Q_OBJECT

 private slots:
  void emptyRegisterReadsZero() {
    // Never fed and const: result() must be usable before any record is added.
    const DashboardFiguresBuilder builder;
    const DashboardFigures& figures = builder.result();
    QCOMPARE(figures.equipementCount, 0);
    QCOMPARE(figures.interventionCount, 0);
    QCOMPARE(figures.panneCount, 0);
    QCOMPARE(figures.lateCount, 0);
    QCOMPARE(figures.soonCount, 0);
    QVERIFY(figures.typeShares.isEmpty());
    QCOMPARE(french_format::wholeEuros(figures.totalCost), euros(QStringLiteral("0")));
  }

  void countsEveryRecord() {
    DashboardFiguresBuilder builder;
    // One record up to date, one late and two due soon: the first counts in the total of 4 but in
    // neither maintenance figure.
    builder.addEquipement(QStringLiteral("Machine"), MaintenanceStatus::aJour);
    builder.addEquipement(QStringLiteral("Machine"), MaintenanceStatus::enRetard);
    builder.addEquipement(QStringLiteral("Transport"), MaintenanceStatus::bientot);
    builder.addEquipement(QStringLiteral("Four"), MaintenanceStatus::bientot);
    // Interventions count whatever equipment they name, existing or not.
    builder.addIntervention(300.0);
    builder.addIntervention(1200.0);
    builder.addIntervention(0.5);
    builder.addPanne();
    builder.addPanne();
    const DashboardFigures& figures = builder.result();
    QCOMPARE(figures.equipementCount, 4);
    QCOMPARE(figures.interventionCount, 3);
    QCOMPARE(figures.panneCount, 2);
    QCOMPARE(figures.lateCount, 1);
    QCOMPARE(figures.soonCount, 2);
    // The builder keeps the cents, 300 + 1200 + 0.5; rounding is left to the formatting. The sum
    // is exact in binary, so no tolerance is at stake.
    QCOMPARE(figures.totalCost, 1500.5);
  }

  // The expected texts fix both the moment of rounding, after the sum, and its direction for
  // halves.
  void totalIsRoundedToWholeEuros_data() {
    QTest::addColumn<QList<double>>("costs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << QList<double>{} << euros("0");
    // The sum 20.8 rounds to 21; rounding each cost first would give 10 + 10 = 20.
    QTest::newRow("two of 10.4 make 21") << QList<double>{10.4, 10.4} << euros("21");
    QTest::newRow("half rounds up") << QList<double>{0.5} << euros("1");
    // Rounding halves to the nearest even number would give 2 here.
    QTest::newRow("2.5 rounds away from zero") << QList<double>{2.5} << euros("3");
    QTest::newRow("just under half rounds down") << QList<double>{1.49} << euros("1");
    QTest::newRow("demo register") << QList<double>{300.0, 1200.0}
                                   << QString(QStringLiteral("1") + kNarrowNoBreakSpace +
                                              QStringLiteral("500") + kNoBreakSpace +
                                              QStringLiteral("€"));
    QTest::newRow("millions grouped")
        << QList<double>{1234567.49}
        << QString(QStringLiteral("1") + kNarrowNoBreakSpace + QStringLiteral("234") +
                   kNarrowNoBreakSpace + QStringLiteral("567") + kNoBreakSpace +
                   QStringLiteral("€"));
    // The sum is about -0.4, which rounds to a negative zero; the text must not show its minus
    // sign.
    QTest::newRow("small refund is no negative zero") << QList<double>{1.0, -1.4} << euros("0");
  }

  void totalIsRoundedToWholeEuros() {
    QFETCH(QList<double>, costs);
    QFETCH(QString, expected);
    DashboardFiguresBuilder builder;
    // Costs pass through the builder instead of being summed here, so the row covers the addition
    // and the formatting together.
    for (double cost : costs) builder.addIntervention(cost);
    QCOMPARE(french_format::wholeEuros(builder.result().totalCost), expected);
  }

  void totalIgnoresTheSystemLocale() {
    // A default-constructed QLocale is a copy of the current default, kept here to be put back.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString text = french_format::wholeEuros(1500.0);
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the American locale to the tests that follow.
    QLocale::setDefault(previous);
    QCOMPARE(text, QString(QStringLiteral("1") + kNarrowNoBreakSpace + QStringLiteral("500") +
                           kNoBreakSpace + QStringLiteral("€")));
  }

  // The three expected lists run in parallel: entry i of each describes the same type.
  void typeMapKeepsFirstSeenOrderAndPalette_data() {
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QStringList>("expectedTypes");
    QTest::addColumn<QList<int>>("expectedCounts");
    QTest::addColumn<QList<uint>>("expectedColors");

    // Transport comes first and takes the first colour although Machine is more frequent: order of
    // appearance decides, not the count.
    QTest::newRow("transport met first")
        << QStringList{"Transport", "Machine", "Machine"} << QStringList{"Transport", "Machine"}
        << QList<int>{1, 2} << QList<uint>{0xFF42A5F5, 0xFF66BB6A};
    // Names are compared exactly, blanks included. The third entry, "Machine" again, adds to the
    // first share instead of opening a new one, hence 2, 1, 1.
    QTest::newRow("case and blanks make separate types")
        << QStringList{"Machine", "machine ", "Machine", " Machine"}
        << QStringList{"Machine", "machine ", " Machine"} << QList<int>{2, 1, 1}
        << QList<uint>{0xFF42A5F5, 0xFF66BB6A, 0xFFFFA726};

    QStringList nine;
    QList<int> ones;
    // Nine distinct names give indexes 0 to 8; the last one wraps, 8 % 8 = 0, and takes the first
    // colour again.
    for (int i = 1; i <= 9; ++i) {
      nine << QStringLiteral("Type %1").arg(i);
      ones << 1;
    }
    QTest::newRow("ninth type wraps to blue")
        << nine << nine << ones
        << QList<uint>{0xFF42A5F5, 0xFF66BB6A, 0xFFFFA726, 0xFFAB47BC, 0xFFEF5350,
                       0xFF26A69A, 0xFFF06292, 0xFFFFB300, 0xFF42A5F5};
  }

  void typeMapKeepsFirstSeenOrderAndPalette() {
    QFETCH(QStringList, types);
    QFETCH(QStringList, expectedTypes);
    QFETCH(QList<int>, expectedCounts);
    QFETCH(QList<uint>, expectedColors);

    DashboardFiguresBuilder builder;
    // The status is the same for all, as it plays no part in the shares checked here.
    for (const QString& type : types) builder.addEquipement(type, MaintenanceStatus::aJour);
    const QList<TypeShare>& shares = builder.result().typeShares;

    QStringList gotTypes;
    QList<int> gotCounts;
    QList<uint> gotColors;
    // Split into one list per field, so that a failure tells whether the name, the count or the
    // colour differs, and at which index.
    for (const TypeShare& share : shares) {
      gotTypes << share.type;
      gotCounts << share.count;
      gotColors << share.color;
    }
    QCOMPARE(gotTypes, expectedTypes);
    QCOMPARE(gotCounts, expectedCounts);
    QCOMPARE(gotColors, expectedColors);
  }

  void paletteWrapsEveryEightTypes() {
    // Indexes 0 to 7 are compared with themselves; the real check is 8 to 23, two more full rounds
    // of the palette.
    for (int i = 0; i < 24; ++i) QCOMPARE(type_palette::colorAt(i), type_palette::colorAt(i % 8));
  }

  void listCostsShowTwoDecimals() {
    // Unlike the dashboard's total, this format keeps the cents, after a decimal comma.
    QCOMPARE(french_format::euros(300.0), QString(QStringLiteral("300,00") + kNoBreakSpace +
                                                  QStringLiteral("€")));
  }
};

// Runs on a QCoreApplication, so these tests need no display; a test that opens a window could not
// be added here without changing this macro.
QTEST_GUILESS_MAIN(TestDashboardFigures)
#include "tst_dashboard_figures.moc"
