// Transient messages: one at a time, each for its duration, later ones in
// the order they came; repeats of the last one are not queued again.

#include "message_queue.h"

#include <QElapsedTimer>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The texts the queue put on screen, in order, until it went quiet.
QStringList shownTexts(MessageQueue& queue, const QStringList& input) {
  // Two signals are followed because a message can appear in two ways: on an empty screen showing
  // turns true, while between messages only the text changes. Comparing with the last recorded
  // text keeps a message from being recorded twice when both signals come for it.
  QStringList shown;
  QObject::connect(&queue, &MessageQueue::showingChanged, &queue, [&] {
    if (queue.showing()) shown.append(queue.current());
  });
  QObject::connect(&queue, &MessageQueue::currentChanged, &queue, [&] {
    // A following message replaces the one on screen without hiding it.
    if (queue.showing() && (shown.isEmpty() || shown.last() != queue.current()))
      shown.append(queue.current());
  });
  // The handlers are connected first because show puts the first message up at once, within the
  // call.
  for (const QString& text : input) queue.show(text);
  // A queue that never goes quiet adds a marker to the list, so the comparison fails with a
  // readable text instead of hanging.
  if (!QTest::qWaitFor([&] { return !queue.showing(); }, 5000))
    shown.append(QStringLiteral("<stuck>"));
  return shown;
}

}  // namespace

class TestMessageQueue : public QObject {
  Q_OBJECT

 private slots:
  void order_data();
  void order();
  void oneAtATimeEachForItsDuration();
  void defaultDurationIsFourSeconds();
  void sameTextAgainAfterItWentAway();
  void clearDropsEverything();
  void oneQueuePerEngine();
  void actionRunsOnceAndTheMessageGoes();
};

// Triggering an action runs it and moves on to the next message without waiting for the duration.
void TestMessageQueue::actionRunsOnceAndTheMessageGoes() {
  QJSEngine engine;
  engine.globalObject().setProperty(QStringLiteral("runs"), 0);
  // The parentheses make the script's result the function itself; each call adds one to the global
  // counter.
  const QJSValue action = engine.evaluate(QStringLiteral("(function () { runs += 1; })"));
  MessageQueue queue;
  // A full minute, so that only triggerAction can bring up the next message during the test.
  queue.setDurationMs(60000);
  queue.showWithAction(QStringLiteral("2 maintenance(s) en retard"), QStringLiteral("Afficher"),
                       action);
  queue.show(QStringLiteral("suivant"));
  QCOMPARE(queue.currentAction(), QStringLiteral("Afficher"));
  queue.triggerAction();
  // A second click must neither run the first action again nor dismiss "suivant".
  queue.triggerAction();  // the next message has no action
  QCOMPARE(engine.globalObject().property(QStringLiteral("runs")).toInt(), 1);
  QCOMPARE(queue.current(), QStringLiteral("suivant"));
  QCOMPARE(queue.currentAction(), QString());
}

// A text is compared only with the last one queued: in "a", "a" the second is dropped, while in
// "a", "b", "a" the last is kept because "b" came between. Empty texts are never shown.
void TestMessageQueue::order_data() {
  QTest::addColumn<QStringList>("input");
  QTest::addColumn<QStringList>("shown");
  const auto list = [](std::initializer_list<const char*> texts) {
    QStringList l;
    for (const char* t : texts) l.append(QString::fromUtf8(t));
    return l;
  };
  QTest::newRow("one") << list({"Enregistrement impossible."})
                       << list({"Enregistrement impossible."});
  QTest::newRow("three, in order") << list({"a", "b", "c"}) << list({"a", "b", "c"});
  QTest::newRow("repeat of the last one") << list({"a", "a", "b", "b"}) << list({"a", "b"});
  QTest::newRow("repeat further back") << list({"a", "b", "a"}) << list({"a", "b", "a"});
  QTest::newRow("empty text") << list({"", "a", ""}) << list({"a"});
}

void TestMessageQueue::order() {
  QFETCH(QStringList, input);
  QFETCH(QStringList, shown);
  MessageQueue queue;
  queue.setDurationMs(30);
  QCOMPARE(shownTexts(queue, input), shown);
  // Dropped repeats and empty texts must not linger as waiting messages either.
  QCOMPARE(queue.waiting(), 0);
}

void TestMessageQueue::oneAtATimeEachForItsDuration() {
  MessageQueue queue;
  constexpr int kDuration = 150;
  queue.setDurationMs(kDuration);
  QElapsedTimer clock;
  QList<std::pair<QString, qint64>> changes;  // text on screen, time it appeared
  // Records when each text appears, so the gap between two entries is the time the first one
  // stayed.
  connect(&queue, &MessageQueue::currentChanged, this, [&] {
    changes.append({queue.current(), clock.elapsed()});
  });

  clock.start();
  queue.show(QStringLiteral("premier"));
  queue.show(QStringLiteral("second"));
  QVERIFY(queue.showing());
  QCOMPARE(queue.current(), QStringLiteral("premier"));
  // The message on screen does not count as waiting.
  QCOMPARE(queue.waiting(), 1);

  QTRY_VERIFY_WITH_TIMEOUT(!queue.showing(), 5000);
  const qint64 end = clock.elapsed();
  QCOMPARE(changes.size(), 2);
  QCOMPARE(changes[1].first, QStringLiteral("second"));
  // A coarse timer may fire up to 5 % early; a slow machine only makes it
  // longer.
  constexpr qint64 kShortest = kDuration * 95 / 100 - 1;
  // In whole numbers 150 * 95 / 100 is 142, less 1 is 141: "premier" must have stayed at least 141
  // ms before "second" replaced it.
  QVERIFY2(changes[1].second - changes[0].second >= kShortest,
           qPrintable(QString::number(changes[1].second)));
  // The last message has no successor, so its time runs until the queue goes quiet.
  QVERIFY2(end - changes[1].second >= kShortest, qPrintable(QString::number(end)));
  // The last text stays for the bar's fade-out.
  QCOMPARE(queue.current(), QStringLiteral("second"));
}

void TestMessageQueue::defaultDurationIsFourSeconds() {
  MessageQueue queue;
  QCOMPARE(queue.durationMs(), 4000);
  queue.show(QStringLiteral("a"));
  // Long enough to show that the message does not vanish at once, without making the test wait the
  // full four seconds.
  QTest::qWait(200);
  QVERIFY(queue.showing());
}

// The rule against repeats must not outlast the message: once it is gone, the same text is news
// again.
void TestMessageQueue::sameTextAgainAfterItWentAway() {
  MessageQueue queue;
  queue.setDurationMs(20);
  QSignalSpy showing(&queue, &MessageQueue::showingChanged);
  queue.show(QStringLiteral("a"));
  QTRY_VERIFY(!queue.showing());
  queue.show(QStringLiteral("a"));
  QVERIFY(queue.showing());
  // Shown, hidden, shown again.
  QCOMPARE(showing.count(), 3);
}

void TestMessageQueue::clearDropsEverything() {
  MessageQueue queue;
  queue.setDurationMs(50);
  queue.show(QStringLiteral("a"));
  queue.show(QStringLiteral("b"));
  queue.clear();
  QVERIFY(!queue.showing());
  QCOMPARE(queue.waiting(), 0);
  // Longer than two durations of 50 ms: a timer left running by clear would have brought up "b" by
  // now.
  QTest::qWait(120);
  QVERIFY(!queue.showing());
  // As after a normal end, the last text stays while nothing is showing, and "b" never got there.
  QCOMPARE(queue.current(), QStringLiteral("a"));
}

// QML's `Messages` and the queue C++ finds for the same engine are one.
void TestMessageQueue::oneQueuePerEngine() {
  QQmlEngine first;
  QQmlEngine second;
  const QByteArray qml =
      "import QtQml\nimport Ornavel.Components\nQtObject { property var queue: Messages }";
  QQmlComponent component(&first);
  component.setData(qml, QUrl(QStringLiteral("qrc:/test/Queue.qml")));
  std::unique_ptr<QObject> object(component.create());
  QVERIFY2(object, qPrintable(component.errorString()));
  auto* fromQml = qvariant_cast<MessageQueue*>(object->property("queue"));
  QVERIFY(fromQml);
  // C++ code that posts a message must reach the queue that the QML side displays, so the same
  // object is expected, not an equal one.
  QCOMPARE(MessageQueue::forEngine(&first), fromQml);
  // Another engine gets its own queue, so messages do not cross between them.
  QVERIFY(MessageQueue::forEngine(&second) != fromQml);
  // Without an engine there is no queue to give; callers have to allow for null.
  QCOMPARE(MessageQueue::forEngine(nullptr), nullptr);
}

QTEST_GUILESS_MAIN(TestMessageQueue)
#include "tst_message_queue.moc"
