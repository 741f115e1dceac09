// CircularImage: the picture covers the circle, centred, and nothing is drawn
// outside the circle.

#include <QtTest>

#include <QImage>
#include <QPainter>

#include "circular_image.h"

namespace {

// 200x100: left half red, right half blue, a green stripe at the far left.
QImage twoHalves() {
  QImage image(200, 100, QImage::Format_ARGB32);
  image.fill(Qt::blue);
  QPainter painter(&image);
  painter.fillRect(0, 0, 100, 100, Qt::red);
  painter.fillRect(0, 0, 20, 100, Qt::green);
  return image;
}

QImage render(const QImage& picture, const QRectF& box) {
  QImage out(120, 120, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  CircularImage::paintCovering(&painter, picture, box);
  return out;
}

}  // namespace

class TestCircularImage : public QObject {
  Q_OBJECT

 private slots:
  void coversTheCircleCentred_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("expected");
    // Box (10,10)-(110,110): the wide picture is scaled to 100 high, so its
    // middle 100 columns show: red on the left, blue on the right, and the
    // green stripe is cropped away.
    QTest::newRow("left of centre") << QPoint(30, 60) << QColor(Qt::red);
    QTest::newRow("right of centre") << QPoint(90, 60) << QColor(Qt::blue);
    QTest::newRow("near the left edge") << QPoint(13, 60) << QColor(Qt::red);
    QTest::newRow("corner outside the circle") << QPoint(14, 14) << QColor(Qt::transparent);
    QTest::newRow("margin left empty") << QPoint(5, 60) << QColor(Qt::transparent);
  }

  void coversTheCircleCentred() {
    QFETCH(QPoint, point);
    QFETCH(QColor, expected);
    const QImage out = render(twoHalves(), QRectF(10, 10, 100, 100));
    const QColor got = QColor::fromRgba(out.pixel(point));
    if (expected.alpha() == 0) {
      QCOMPARE(got.alpha(), 0);
    } else {
      QCOMPARE(got.alpha(), 255);
      QVERIFY2(qAbs(got.red() - expected.red()) < 8 && qAbs(got.green() - expected.green()) < 8 &&
                   qAbs(got.blue() - expected.blue()) < 8,
               qPrintable(got.name()));
    }
  }

  void edgeIsSmooth() {
    const QImage out = render(twoHalves(), QRectF(10, 10, 100, 100));
    // Along a row through the circle's edge, some pixel is partly covered.
    bool partial = false;
    for (int x = 10; x < 30 && !partial; ++x) {
      const int alpha = qAlpha(out.pixel(x, 30));
      partial = alpha > 0 && alpha < 255;
    }
    QVERIFY(partial);
  }

  void readsQrcAndFileAddresses_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("path");
    QTest::newRow("qrc") << QUrl("qrc:/assets/logo2_1024.jpg") << ":/assets/logo2_1024.jpg";
    QTest::newRow("file") << QUrl::fromLocalFile("/tmp/a.png") << "/tmp/a.png";
  }

  void readsQrcAndFileAddresses() {
    QFETCH(QUrl, url);
    QFETCH(QString, path);
    QCOMPARE(CircularImage::localPath(url), path);
  }
};

QTEST_MAIN(TestCircularImage)
#include "tst_circular_image.moc"
