// HalfCircle draws the lower half of the ellipse in (0,0)-(220,180), 10 pixels
// wide, from pink at the upper left to orange at the lower right, whatever the
// size of its item.

#include <QtTest>

#include <QImage>
#include <QPainter>

#include "half_circle.h"

namespace {

QImage render() {
  QImage image(320, 200, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  HalfCircle::paintArc(&painter);
  painter.end();
  return image;
}

}  // namespace

class TestHalfCircle : public QObject {
  Q_OBJECT

 private slots:
  void strokesTheLowerHalfOnly_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("painted");
    QTest::newRow("lowest point") << QPoint(110, 180) << true;
    QTest::newRow("inner edge of the lowest point") << QPoint(110, 177) << true;
    QTest::newRow("outer edge of the lowest point") << QPoint(110, 183) << true;
    QTest::newRow("beyond the stroke below") << QPoint(110, 188) << false;
    QTest::newRow("right end") << QPoint(219, 93) << true;
    QTest::newRow("left end") << QPoint(1, 93) << true;
    QTest::newRow("lower right of the ellipse") << QPoint(188, 154) << true;
    QTest::newRow("upper half stays empty") << QPoint(110, 0) << false;
    QTest::newRow("upper right stays empty") << QPoint(188, 26) << false;
    QTest::newRow("no line to the centre") << QPoint(110, 90) << false;
    QTest::newRow("nothing above the end points") << QPoint(219, 80) << false;
  }

  void strokesTheLowerHalfOnly() {
    QFETCH(QPoint, point);
    QFETCH(bool, painted);
    const QImage image = render();
    QCOMPARE(qAlpha(image.pixel(point)) > 128, painted);
  }

  void gradientRunsFromPinkToOrange() {
    const QImage image = render();
    const QColor left = QColor::fromRgba(image.pixel(2, 94));
    const QColor bottom = QColor::fromRgba(image.pixel(110, 180));
    const QColor right = QColor::fromRgba(image.pixel(218, 94));
    // Pink end: much more blue than the orange end; green grows towards it.
    QVERIFY(left.blue() > bottom.blue());
    QVERIFY(bottom.blue() > right.blue());
    QVERIFY(left.green() < bottom.green());
    QVERIFY(bottom.green() < right.green());
    QVERIFY(right.red() > 240);
  }
};

QTEST_MAIN(TestHalfCircle)
#include "tst_half_circle.moc"
