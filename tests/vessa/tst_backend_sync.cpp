// The serialiser of a box's file work: order of writes, compaction and close
// alone, failures that do not block what follows.

#include <QTest>

#include <qcorotask.h>

#include <stdexcept>

#include "read_write_sync.h"
#include "tst_box_support.h"

using namespace vessa;

namespace {

struct Step {
  std::string name;
  std::shared_ptr<Completion> gate = std::make_shared<Completion>();
  bool fail = false;
};

using Log = std::vector<std::string>;

std::function<QCoro::Task<int>()> gatedTask(Step& step, Log& log, int result) {
  return [&step, &log, result]() -> QCoro::Task<int> {
    log.push_back(step.name + "+");
    co_await *step.gate;
    log.push_back(step.name + "-");
    if (step.fail) throw std::runtime_error(step.name);
    co_return result;
  };
}

QString joined(const Log& log) {
  QStringList parts;
  for (const auto& s : log) parts << QString::fromStdString(s);
  return parts.join(' ');
}

}  // namespace

class TestBackendSync : public QObject {
  Q_OBJECT

 private slots:
  // "w" queues a write task, "rw" a read-write task; the gates then open in
  // the given order and the log shows which tasks ran when.
  void tasksRunInRequestOrder_data() {
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QList<int>>("openOrder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("writes in order, later gate first")
        << QStringList{"w", "w"} << QList<int>{1, 0} << "a+ a- b+ b-";
    QTest::newRow("read-write waits for earlier writes, later writes wait for it")
        << QStringList{"w", "rw", "w"} << QList<int>{0, 1, 2} << "a+ a- b+ b- c+ c-";
    QTest::newRow("two read-writes one after the other")
        << QStringList{"rw", "rw"} << QList<int>{1, 0} << "a+ a- b+ b-";
    QTest::newRow("write queued behind read-write, gates opened backwards")
        << QStringList{"rw", "w", "w"} << QList<int>{2, 1, 0} << "a+ a- b+ b- c+ c-";
  }
  void tasksRunInRequestOrder() {
    QFETCH(QStringList, kinds);
    QFETCH(QList<int>, openOrder);
    QFETCH(QString, expected);
    ReadWriteSync sync;
    Log log;
    std::vector<Step> steps(kinds.size());
    std::vector<QCoro::Task<int>> tasks;
    for (int i = 0; i < kinds.size(); ++i) {
      steps[i].name = std::string(1, char('a' + i));
      auto fn = gatedTask(steps[i], log, i);
      tasks.push_back(kinds[i] == "w" ? sync.syncWrite<int>(fn) : sync.syncReadWrite<int>(fn));
    }
    QCOMPARE(joined(log), QString("a+"));
    for (int i : openOrder) steps[i].gate->complete();
    QCOMPARE(joined(log), expected);
    QVERIFY(sync.isIdle());
    for (int i = 0; i < kinds.size(); ++i) QCOMPARE(testing::await(tasks[i]), i);
  }

  // A failed task hands its own error to its caller only and lets the next
  // one run.
  void failureDoesNotBlockQueue_data() {
    QTest::addColumn<bool>("readWrite");
    QTest::newRow("failed write") << false;
    QTest::newRow("failed read-write") << true;
  }
  void failureDoesNotBlockQueue() {
    QFETCH(bool, readWrite);
    ReadWriteSync sync;
    Log log;
    Step first{"a"}, second{"b"};
    first.fail = true;
    auto fn = gatedTask(first, log, 1);
    auto t1 = readWrite ? sync.syncReadWrite<int>(fn) : sync.syncWrite<int>(fn);
    auto t2 = sync.syncWrite<int>(gatedTask(second, log, 2));
    second.gate->complete();
    first.gate->complete();
    QCOMPARE(joined(log), QString("a+ a- b+ b-"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, testing::await(t1));
    QCOMPARE(testing::await(t2), 2);
  }

  // Thousands of tasks that finish at once do not nest on the stack.
  void longChainOfImmediateTasks() {
    ReadWriteSync sync;
    Step gate{"g"};
    Log log;
    auto head = sync.syncWrite<int>(gatedTask(gate, log, 0));
    int ran = 0;
    std::vector<QCoro::Task<void>> tasks;
    for (int i = 0; i < 200000; ++i) {
      tasks.push_back(sync.syncWrite<void>([&ran]() -> QCoro::Task<void> {
        ++ran;
        co_return;
      }));
    }
    QCOMPARE(ran, 0);
    gate.gate->complete();
    QCOMPARE(ran, 200000);
    QVERIFY(sync.isIdle());
  }
};

QTEST_GUILESS_MAIN(TestBackendSync)
#include "tst_backend_sync.moc"
