// Every component in one window, light and dark, with each dialog open: it
// loads without a warning and the dark look is darker. With
// ORNAVEL_GALLERY_DIR set, the pictures are saved there as
// gallery-<scene>-<look>.png for a person to look at.

#include <QDir>
#include <QImage>

#include "components_test_support.h"

using components_test::Fixture;
using components_test::WarningWatch;

namespace {

double meanLuminance(const QImage& image) {
  const QImage small = image.scaled(128, 80).convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int y = 0; y < small.height(); ++y)
    for (int x = 0; x < small.width(); ++x) sum += qGray(small.pixel(x, y));
  return sum / (small.width() * small.height());
}

}  // namespace

class TestComponentGallery : public QObject {
  Q_OBJECT

 private slots:
  void scene_data();
  void scene();
};

void TestComponentGallery::scene_data() {
  QTest::addColumn<QString>("scene");
  for (const char* scene : {"page", "confirm", "datePicker", "years", "combo"})
    QTest::newRow(scene) << QString::fromLatin1(scene);
}

void TestComponentGallery::scene() {
  QFETCH(QString, scene);
  Fixture& fixture = Fixture::instance();
  const QString saveTo = qEnvironmentVariable("ORNAVEL_GALLERY_DIR");
  double luminance[2] = {0, 0};
  for (const bool dark : {false, true}) {
    fixture.setDark(dark);
    WarningWatch warnings;
    QQmlComponent component(&fixture.engine(),
                            QUrl::fromLocalFile(QStringLiteral(ORNAVEL_GALLERY_QML)));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->setProperty("scene", scene);
    QMetaObject::invokeMethod(window, "showScene");
    QTest::qWait(400);  // dialogs and the message bar fade in
    const QImage picture = window->grabWindow();
    QVERIFY(!picture.isNull());
    luminance[dark] = meanLuminance(picture);
    if (!saveTo.isEmpty()) {
      QDir().mkpath(saveTo);
      const QString file = QDir(saveTo).filePath(
          QStringLiteral("gallery-%1-%2.png")
              .arg(scene, dark ? QStringLiteral("dark") : QStringLiteral("light")));
      QVERIFY2(picture.save(file), qPrintable(file));
    }
    QVERIFY2(warnings.messages().isEmpty(), qPrintable(warnings.text()));
  }
  QVERIFY2(luminance[1] < luminance[0] - 40,
           qPrintable(QStringLiteral("light %1, dark %2").arg(luminance[0]).arg(luminance[1])));
}

COMPONENTS_TEST_MAIN(TestComponentGallery)
#include "tst_component_gallery.moc"
