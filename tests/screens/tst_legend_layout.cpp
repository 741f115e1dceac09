// The type chart legend's lines: where the entries wrap for their widths,
// and the lines the dashboard lays out for its types, in their order.

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QVariantMap>
#include <QtTest>

#include "legend_layout.h"

using Lines = QList<QList<int>>;

class TestLegendLayout : public QObject {
  Q_OBJECT

 private slots:
  // Entries 12 apart in 100 pixels.
  void breakLines_data() {
    QTest::addColumn<QList<qreal>>("widths");
    QTest::addColumn<qreal>("available");
    QTest::addColumn<Lines>("lines");
    QTest::newRow("no entry") << QList<qreal>{} << 100.0 << Lines{};
    QTest::newRow("one") << QList<qreal>{40} << 100.0 << Lines{{0}};
    QTest::newRow("all on one line") << QList<qreal>{20, 20, 20} << 100.0 << Lines{{0, 1, 2}};
    QTest::newRow("filling the width exactly") << QList<qreal>{44, 44} << 100.0 << Lines{{0, 1}};
    QTest::newRow("one pixel too many") << QList<qreal>{44, 45} << 100.0 << Lines{{0}, {1}};
    QTest::newRow("wraps, then fills again") << QList<qreal>{60, 30, 50, 40, 90}
                                             << 100.0 << Lines{{0}, {1, 2}, {3}, {4}};
    QTest::newRow("wider than the width: alone") << QList<qreal>{20, 150, 20} << 100.0
                                                 << Lines{{0}, {1}, {2}};
    QTest::newRow("no width yet: one a line") << QList<qreal>{20, 20} << 0.0 << Lines{{0}, {1}};
  }
  void breakLines() {
    QFETCH(QList<qreal>, widths);
    QFETCH(qreal, available);
    QFETCH(Lines, lines);
    QCOMPARE(LegendLayout::breakLines(widths, available, 12), lines);
  }

  // The entries come back as given, line by line, measured in the font, and
  // follow the width.
  void linesFollowTheWidth() {
    QFont font;
    font.setPixelSize(14);
    const QFontMetricsF metrics(font);
    const QStringList types{"Machine", "Transport", "Électrique <b>", "Machine "};
    QVariantList entries;
    qreal total = 0;
    for (const QString& type : types) {
      entries.append(QVariantMap{{"type", type}, {"count", 1}});
      total += 18 + metrics.horizontalAdvance(type);
    }
    LegendLayout layout;
    layout.setFont(font);
    layout.setEntries(entries);
    QSignalSpy changed(&layout, &LegendLayout::linesChanged);
    layout.setAvailableWidth(total + 3 * 12);
    QCOMPARE(layout.lines(), (QVariantList{QVariant(entries)}));
    // One pixel less: the last entry goes to a line of its own.
    layout.setAvailableWidth(total + 3 * 12 - 1);
    QCOMPARE(layout.lines().size(), 2);
    QCOMPARE(layout.lines().last().toList(), (QVariantList{entries.last()}));
    QCOMPARE(changed.size(), 2);
    layout.setEntries({});
    QCOMPARE(layout.lines(), QVariantList{});
  }
};

QTEST_MAIN(TestLegendLayout)
#include "tst_legend_layout.moc"
