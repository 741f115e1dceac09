// The chart by type: slice angles, title positions and what lands on screen
// (colours by slice, the hole, the clear strip between slices).

#include <QtTest>

#include <QImage>
#include <QPainter>

#include "pie_geometry.h"
#include "type_pie_chart.h"

using namespace pie_geometry;

namespace {

constexpr QRgb kBlue = 0xFF42A5F5;
constexpr QRgb kGreen = 0xFF66BB6A;
constexpr QRgb kOrange = 0xFFFFA726;

QImage render(const QList<TypeShare>& shares) {
  QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  TypePieChart::paintChart(&painter, QPointF(120, 120), shares);
  painter.end();
  return image;
}

QRgb pixelAt(const QImage& image, double radius, double angle) {
  const QPointF p = QPointF(120, 120) + pointAt(radius, angle);
  return image.pixel(qRound(p.x()), qRound(p.y()));
}

bool near(QRgb a, QRgb b) {
  return qAbs(qRed(a) - qRed(b)) <= 3 && qAbs(qGreen(a) - qGreen(b)) <= 3 &&
         qAbs(qBlue(a) - qBlue(b)) <= 3 && qAbs(qAlpha(a) - qAlpha(b)) <= 3;
}

}  // namespace

class TestTypePieChart : public QObject {
  Q_OBJECT

 private slots:
  void slicesFollowClockwiseFromThreeOClock_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<double>>("starts");
    QTest::addColumn<QList<double>>("sweeps");
    QTest::newRow("one type takes the whole ring") << QList<double>{3} << QList<double>{0}
                                                   << QList<double>{360};
    QTest::newRow("one then two") << QList<double>{1, 2} << QList<double>{0, 120}
                                  << QList<double>{120, 240};
    QTest::newRow("four equal") << QList<double>{5, 5, 5, 5} << QList<double>{0, 90, 180, 270}
                                << QList<double>{90, 90, 90, 90};
    QTest::newRow("nothing to share") << QList<double>{0, 0} << QList<double>{0, 0}
                                      << QList<double>{0, 0};
  }

  void slicesFollowClockwiseFromThreeOClock() {
    QFETCH(QList<double>, values);
    QFETCH(QList<double>, starts);
    QFETCH(QList<double>, sweeps);
    const QList<Slice> slices = layout(values);
    QCOMPARE(slices.size(), values.size());
    for (qsizetype i = 0; i < slices.size(); ++i) {
      QCOMPARE(slices[i].startAngle, starts[i]);
      QCOMPARE(slices[i].sweep, sweeps[i]);
    }
  }

  void titlesSitHalfwayAlongTheSlice() {
    // Two equal slices: the first one's middle is straight down (90 degrees
    // clockwise from three o'clock), the second one's straight up.
    const QList<Slice> slices = layout({1, 1});
    QCOMPARE(kTitleRadius, 60.0);
    QVERIFY(qAbs(slices[0].titleCentre.x()) < 1e-9);
    QCOMPARE(slices[0].titleCentre.y(), 60.0);
    QVERIFY(qAbs(slices[1].titleCentre.x()) < 1e-9);
    QCOMPARE(slices[1].titleCentre.y(), -60.0);
  }

  void paintsEachSliceInItsColour() {
    // Transport (1) then Machine (2): blue from 0 to 120 degrees, green after.
    const QImage image = render({{"Transport", 1, kBlue}, {"Machine", 2, kGreen}});
    QVERIFY(near(pixelAt(image, 80, 30), kBlue));
    QVERIFY(near(pixelAt(image, 40, 100), kBlue));
    QVERIFY(near(pixelAt(image, 80, 200), kGreen));
    QVERIFY(near(pixelAt(image, 40, 350), kGreen));
  }

  void leavesTheHoleAndTheOutsideClear() {
    const QImage image = render({{"Machine", 2, kBlue}, {"Four", 1, kOrange}});
    QCOMPARE(qAlpha(pixelAt(image, 0, 0)), 0);
    QCOMPARE(qAlpha(pixelAt(image, 30, 45)), 0);
    QCOMPARE(qAlpha(pixelAt(image, 90, 45)), 0);
    QVERIFY(near(pixelAt(image, 37, 45), kBlue));
    QVERIFY(near(pixelAt(image, 83, 45), kBlue));
  }

  void clearsAStripOfTwoPixelsBetweenSlices() {
    const QImage image = render({{"A", 1, kBlue}, {"B", 1, kGreen}, {"C", 1, kOrange}});
    // On a boundary ray the strip is clear; two pixels to either side the
    // neighbouring slices are painted.
    for (double angle : {0.0, 120.0, 240.0}) {
      const QPointF onRay = QPointF(120, 120) + pointAt(70, angle);
      const QPoint pixel(qFloor(onRay.x()), qFloor(onRay.y()));  // the pixel holding the point
      QVERIFY2(qAlpha(image.pixel(pixel)) < 64,
               qPrintable(QStringLiteral("boundary at %1 degrees").arg(angle)));
    }
    // Straight to the right of the centre, the first slice starts just below
    // the three o'clock ray and the last one ends just above it.
    QVERIFY(near(image.pixel(190, 123), kBlue));
    QVERIFY(near(image.pixel(190, 117), kOrange));
  }

  void oneTypeIsAWholeRingWithoutAGap() {
    const QImage image = render({{"Machine", 3, kBlue}});
    for (double angle = 0; angle < 360; angle += 15)
      QVERIFY(near(pixelAt(image, 70, angle), kBlue));
  }

  void writesTheCountsInWhite() {
    const QImage image = render({{"Machine", 7, kBlue}});
    // Somewhere around the title's place (below the centre, at radius 60 and
    // angle 180 for a single slice: the middle of a full turn) white appears.
    const QPointF title = QPointF(120, 120) + pointAt(kTitleRadius, 180);
    bool sawWhite = false;
    for (int dx = -8; dx <= 8 && !sawWhite; ++dx)
      for (int dy = -10; dy <= 10 && !sawWhite; ++dy) {
        const QRgb p = image.pixel(qRound(title.x()) + dx, qRound(title.y()) + dy);
        sawWhite = qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240;
      }
    QVERIFY(sawWhite);
  }

  void readsSharesFromQml() {
    const QVariantList shares{
        QVariantMap{{"type", "Transport"}, {"count", 1}, {"color", QColor::fromRgba(kBlue)}},
        QVariantMap{{"type", "Machine"}, {"count", 2}, {"color", QColor::fromRgba(kGreen)}}};
    const QList<TypeShare> parsed = TypePieChart::sharesFromVariant(shares);
    const QList<TypeShare> expected{{"Transport", 1, kBlue}, {"Machine", 2, kGreen}};
    QCOMPARE(parsed, expected);
  }
};

QTEST_MAIN(TestTypePieChart)
#include "tst_type_pie_chart.moc"
