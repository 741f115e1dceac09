// The about dialog's animation file: only what the Lottie player draws, a
// seamless loop, and it really loads and draws in the player.

#include <QtTest>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <memory>

namespace {

// The macro has to expand to a string literal, since it is joined to the file name at compile
// time. The result is a path on disk, which the player test turns into a file URL.
const QString kAnimation = QStringLiteral(ORNAVEL_ASSETS_DIR "/blob_lottie.json");

// Gives an empty object both when the file cannot be opened and when its content is not a JSON
// object, so a test must check for content before trusting a loop over it.
QJsonObject loadAnimation() {
  QFile file(kAnimation);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

struct Animated {
  QString name;  // the property's key: "p", "s", "r", ...
  QJsonArray keyframes;
};

// Every keyframed property ({"a": 1, "k": [...]}) under a JSON value.
void collectAnimated(const QJsonValue& value, QList<Animated>* found) {
  if (value.isObject()) {
    const QJsonObject object = value.toObject();
    // A property is recognised from its parent, because its key is known only there: in {"r":
    // {"a": 1, "k": [...]}} the entry stored is named "r". For a member that is not an object,
    // toObject() is empty and the test below simply fails.
    for (auto it = object.begin(); it != object.end(); ++it) {
      const QJsonObject property = it.value().toObject();
      if (property.value("a").toInt() == 1 && property.value("k").isArray())
        found->append(Animated{it.key(), property.value("k").toArray()});
    }
    for (const QJsonValue& child : object) collectAnimated(child, found);
  } else if (value.isArray()) {
    for (const QJsonValue& child : value.toArray()) collectAnimated(child, found);
  }
}

// Descends through "it", where a group keeps its children, so nested kinds are gathered as well. A
// shape without "ty" adds an empty string, which no supported kind matches.
void collectShapeKinds(const QJsonArray& shapes, QSet<QString>* kinds) {
  for (const QJsonValue& shape : shapes) {
    const QJsonObject object = shape.toObject();
    kinds->insert(object.value("ty").toString());
    if (object.contains("it")) collectShapeKinds(object.value("it").toArray(), kinds);
  }
}

}  // namespace

// The first two tests read the JSON alone; the last one hands the same file to the real player.
// Each loads it afresh, so they share no state and can run singly.
class TestBlobAnimation : public QObject {
  Q_OBJECT

 private slots:
  void usesOnlyWhatThePlayerDraws() {
    const QJsonObject root = loadAnimation();
    QVERIFY2(!root.isEmpty(), qPrintable(kAnimation));
    QCOMPARE(root.value("w").toInt(), 300);
    QCOMPARE(root.value("h").toInt(), 300);
    QVERIFY(root.value("fr").toDouble() > 0);
    QVERIFY(root.value("op").toDouble() > root.value("ip").toDouble());
    QVERIFY(root.value("assets").toArray().isEmpty());  // no images or precomps

    const QSet<QString> supported{"gr", "el", "sh", "fl", "tr"};
    const QJsonArray layers = root.value("layers").toArray();
    QVERIFY(!layers.isEmpty());
    for (const QJsonValue& layer : layers) {
      QCOMPARE(layer.toObject().value("ty").toInt(), 4);  // shape layers only
      QSet<QString> kinds;
      collectShapeKinds(layer.toObject().value("shapes").toArray(), &kinds);
      // subtract() changes the set in place and leaves only the kinds outside the list: {"gr",
      // "fl", "st"} would become {"st"} and fail.
      QVERIFY2(kinds.subtract(supported).isEmpty(), qPrintable(QStringList(kinds.values()).join(',')));
    }
  }

  void loopsWithoutAJump() {
    const QJsonObject root = loadAnimation();
    QList<Animated> animated;
    collectAnimated(root.value("layers"), &animated);
    // Without a minimum, an unreadable file or one with no keyframes would pass, the loop below
    // having nothing to check.
    QVERIFY(animated.size() >= 4);
    for (const Animated& property : animated) {
      const QJsonArray& keyframes = property.keyframes;
      QVERIFY(keyframes.size() >= 2);
      const QJsonObject first = keyframes.first().toObject();
      const QJsonObject last = keyframes.last().toObject();
      // Keyframes must span the whole played range, from "ip" to "op"; only then do the first and
      // last values meet where the loop restarts.
      QCOMPARE(first.value("t").toDouble(), root.value("ip").toDouble());
      QCOMPARE(last.value("t").toDouble(), root.value("op").toDouble());
      const QJsonArray from = first.value("s").toArray();
      const QJsonArray to = last.value("s").toArray();
      // Must come before the loop, which indexes both arrays with the bounds of the first.
      QCOMPARE(to.size(), from.size());
      for (qsizetype i = 0; i < from.size(); ++i) {
        double gap = to[i].toDouble() - from[i].toDouble();
        // A rotation from 0 to 360 ends where it began: the gap of 360 becomes 0. From 0 to 350 it
        // stays 350 and fails. Other properties get no such allowance, as a position moved by 360
        // would be a visible jump.
        if (property.name == QLatin1String("r")) gap = std::fmod(gap, 360.0);  // whole turns
        QVERIFY2(qFuzzyIsNull(gap), qPrintable(property.name));
      }
    }
  }

  void loadsAndDrawsInThePlayer() {
    // Declared before the component and the object, so that it is destroyed after both.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QStringLiteral(R"(
        import QtQuick
        import Qt.labs.lottieqt
        LottieAnimation {
            property bool ready: status === LottieAnimation.Ready
            width: 300
            height: 300
            loops: LottieAnimation.Infinite
            autoPlay: true
            source: "%1"
        })")
                          .arg(QUrl::fromLocalFile(kAnimation).toString())
                          .toUtf8(),
                      QUrl());
    // create() returns null on a QML error, and the caller owns the result. The setParentItem()
    // call below sets only the visual parent, so this pointer remains the owner.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto* item = qobject_cast<QQuickItem*>(object.get());
    QVERIFY(item);

    QQuickWindow window;
    window.resize(300, 300);
    window.setColor(Qt::white);
    item->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The comparison with the player's status is done in the QML above, which spares this code the
    // enum's value.
    QTRY_VERIFY(item->property("ready").toBool());

    // The player renders frames on a thread of its own: wait for the first.
    QImage first;
    // The window is white, with saturation 0, so a pixel above 40 comes from the animation. The
    // grab is kept in `first`, and the count below uses the very frame that ended the wait.
    QVERIFY(QTest::qWaitFor([&] {
      first = window.grabWindow();
      for (int y = 0; y < first.height(); y += 10)
        for (int x = 0; x < first.width(); x += 10)
          if (QColor(first.pixel(x, y)).saturation() > 40) return true;
      return false;
    }, 5000));

    // The blobs are drawn, and the player is set to go round and round.
    int coloured = 0;
    // For a 300x300 grab, every fourth pixel each way makes 75 x 75 = 5625 samples; more than 500
    // means that about 9 percent of the picture is coloured, not just a stray dot.
    for (int y = 0; y < first.height(); y += 4)
      for (int x = 0; x < first.width(); x += 4)
        if (QColor(first.pixel(x, y)).saturation() > 40) ++coloured;
    QVERIFY2(coloured > 500, qPrintable(QString::number(coloured)));
    QCOMPARE(item->property("loops").toInt(), -1);  // plays on, round and round
  }
};

// Written out instead of using QTEST_MAIN because the rendering backend must be chosen before the
// first window is created.
int main(int argc, char* argv[]) {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QGuiApplication app(argc, argv);
  TestBlobAnimation test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_blob_animation.moc"
