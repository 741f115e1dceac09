// The keyboard's scrolling of a view: where each key takes it inside its
// range (margins included), and when the view takes a key at all, so that a
// window shortcut on Page Up/Down keeps it while the view shows everything.

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

#include <memory>

#include "keyboard_scroll.h"

class TestKeyboardScroll : public QObject {
  Q_OBJECT

 private:
  // A Flickable 100 high over content `contentHeight` high, no window.
  std::unique_ptr<QQuickItem> flickable(qreal contentHeight, qreal topMargin = 0,
                                        qreal bottomMargin = 0) {
    QQmlComponent component(&engine_);
    component.setData(QStringLiteral("import QtQuick\nFlickable { width: 100; height: 100 }").toUtf8(),
                      QUrl());
    auto item = std::unique_ptr<QQuickItem>(qobject_cast<QQuickItem*>(component.create()));
    if (!item) return item;
    item->setProperty("contentHeight", contentHeight);
    item->setProperty("topMargin", topMargin);
    item->setProperty("bottomMargin", bottomMargin);
    return item;
  }

  QQmlEngine engine_;

 private slots:
  void scrolled_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<qreal>("y");
    QTest::addColumn<qreal>("expected");  // -1: not a scroll key
    // A range from -10 (a top margin) to 500, a page of 100, lines of 30.
    QTest::newRow("Down a line") << int(Qt::Key_Down) << 40.0 << 70.0;
    QTest::newRow("Up a line") << int(Qt::Key_Up) << 40.0 << 10.0;
    QTest::newRow("Up stops at the margin") << int(Qt::Key_Up) << 5.0 << -10.0;
    QTest::newRow("Down stops at the end") << int(Qt::Key_Down) << 490.0 << 500.0;
    QTest::newRow("Page Down a screenful") << int(Qt::Key_PageDown) << 40.0 << 140.0;
    QTest::newRow("Page Up a screenful") << int(Qt::Key_PageUp) << 340.0 << 240.0;
    QTest::newRow("Page Up stops at the top") << int(Qt::Key_PageUp) << 50.0 << -10.0;
    QTest::newRow("Page Down stops at the end") << int(Qt::Key_PageDown) << 450.0 << 500.0;
    QTest::newRow("Home") << int(Qt::Key_Home) << 300.0 << -10.0;
    QTest::newRow("End") << int(Qt::Key_End) << 30.0 << 500.0;
    QTest::newRow("Left is no scroll key") << int(Qt::Key_Left) << 30.0 << -1.0;
    QTest::newRow("Enter is no scroll key") << int(Qt::Key_Return) << 30.0 << -1.0;
  }
  void scrolled() {
    QFETCH(int, key);
    QFETCH(qreal, y);
    QFETCH(qreal, expected);
    const auto to = KeyboardScroll::scrolled(key, y, {-10, 500}, 100, 30);
    QCOMPARE(to.has_value(), expected != -1.0);
    if (to) QCOMPARE(*to, expected);
  }

  void rangeOf_data() {
    QTest::addColumn<qreal>("contentHeight");
    QTest::addColumn<qreal>("topMargin");
    QTest::addColumn<qreal>("bottomMargin");
    QTest::addColumn<qreal>("top");
    QTest::addColumn<qreal>("bottom");
    QTest::newRow("taller than the view") << 350.0 << 0.0 << 0.0 << 0.0 << 250.0;
    QTest::newRow("with margins") << 350.0 << 8.0 << 16.0 << -8.0 << 266.0;
    QTest::newRow("shorter: nothing to scroll") << 60.0 << 8.0 << 16.0 << -8.0 << -8.0;
  }
  void rangeOf() {
    QFETCH(qreal, contentHeight);
    QFETCH(qreal, topMargin);
    QFETCH(qreal, bottomMargin);
    QFETCH(qreal, top);
    QFETCH(qreal, bottom);
    const auto range = KeyboardScroll::rangeOf(0, contentHeight, topMargin, bottomMargin, 100);
    QCOMPARE(range.top, top);
    QCOMPARE(range.bottom, bottom);
  }

  // A view that shows everything leaves every key to the window (the
  // planning's Page Up/Down page the period); one with more to show takes
  // the scroll keys without modifiers and moves.
  void claimsAndScrolls_data() {
    QTest::addColumn<qreal>("contentHeight");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("claimed");
    QTest::addColumn<qreal>("contentY");  // after the key
    QTest::newRow("Page Down, more to show") << 350.0 << int(Qt::Key_PageDown) << 0 << true << 100.0;
    QTest::newRow("Down, more to show") << 350.0 << int(Qt::Key_Down) << 0 << true << 20.0;
    QTest::newRow("keypad Down") << 350.0 << int(Qt::Key_Down) << int(Qt::KeypadModifier) << true << 20.0;
    QTest::newRow("End, more to show") << 350.0 << int(Qt::Key_End) << 0 << true << 250.0;
    QTest::newRow("Page Down, everything shown") << 80.0 << int(Qt::Key_PageDown) << 0 << false << 0.0;
    QTest::newRow("Down, everything shown") << 80.0 << int(Qt::Key_Down) << 0 << false << 0.0;
    QTest::newRow("Ctrl+End is not the view's") << 350.0 << int(Qt::Key_End) << int(Qt::ControlModifier)
                                                << false << 0.0;
    QTest::newRow("Right is not the view's") << 350.0 << int(Qt::Key_Right) << 0 << false << 0.0;
  }
  void claimsAndScrolls() {
    QFETCH(qreal, contentHeight);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, claimed);
    QFETCH(qreal, contentY);
    auto view = flickable(contentHeight);
    QVERIFY(view);
    KeyboardScroll scroll;
    scroll.setLineStep(20);
    QVERIFY(!scroll.claims(key, modifiers));  // no view yet
    scroll.setTarget(view.get());
    QCOMPARE(scroll.claims(key, modifiers), claimed);
    QCOMPARE(scroll.handleKey(key, modifiers), claimed);
    QCOMPARE(view->property("contentY").toReal(), contentY);
  }
};

QTEST_MAIN(TestKeyboardScroll)
#include "tst_keyboard_scroll.moc"
