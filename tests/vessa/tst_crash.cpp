// A child process writes acknowledged batches and compacts; it is killed
// (SIGKILL) at random moments, and every reopening must hold exactly the
// acknowledged batches, plus possibly the first frames of the one in flight.
// VESSA_CRASH_ITERATIONS sets the number of kills (400 by default); the
// test function's time limit grows with it.

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <map>

#include "tst_box_support.h"
#include "tst_crash_batches.h"
#include "vessa_impl.h"

using namespace vessa;
using namespace vessa::testing;

namespace {

using Model = std::map<Key, Value, KeyLess>;

constexpr int kDefaultIterations = 400;
// Qt Test's watchdog ends a test function after QTEST_FUNCTION_TIMEOUT ms,
// 300 s unless set. A kill costs about 0.1 s (more under the sanitizers or
// with a busy disk), so a long run gets a limit of its own: a whole second per
// kill, never less than Qt's default.
constexpr qint64 kQtDefaultTimeoutMs = 300'000;
constexpr qint64 kBudgetMsPerKill = 1'000;

int crashIterations() {
  bool given = false;
  const int iterations = qEnvironmentVariableIntValue("VESSA_CRASH_ITERATIONS", &given);
  return given && iterations > 0 ? iterations : kDefaultIterations;
}

qint64 functionTimeoutFor(int iterations) {
  return std::max(kQtDefaultTimeoutMs, iterations * kBudgetMsPerKill);
}

void apply(Model& model, const CrashFrame& f) {
  if (f.deleted) {
    model.erase(f.key);
  } else {
    model[f.key] = f.value;
  }
}

QStringList textOf(const Model& model) {
  QStringList out;
  for (const auto& [k, v] : model) out << QString::fromStdString(k.toString() + "=" + v.toString());
  return out;
}

QStringList textOf(Box<Value>& box) {
  QStringList out;
  for (const Key& k : box.keys()) out << QString::fromStdString(k.toString() + "=" + box.get(k)->toString());
  return out;
}

}  // namespace

class TestCrash : public QObject {
  Q_OBJECT

 private slots:
  // The watchdog lets the run below finish, however many kills were asked
  // for; a limit set by hand that is too short for them is reported here.
  void watchdogCoversEveryKill() {
    bool ok = false;
    const qint64 limit = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT", &ok);
    QVERIFY2(ok, "QTEST_FUNCTION_TIMEOUT is not set: Qt Test stops the run after 300 s");
    QVERIFY2(limit >= functionTimeoutFor(crashIterations()),
             qPrintable(QString("%1 ms for %2 kills").arg(limit).arg(crashIterations())));
  }

  void killedWriterLeavesPrefixOfAcknowledgedBatches() {
    const int iterations = crashIterations();
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("crash test: %d kills, seed %u", iterations, seed);
    QRandomGenerator random(seed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Model model;
    int64_t modelBatches = 0;  // batches applied to the model
    int acknowledged = 0, tornBatches = 0, inFlightKept = 0, killsInCompaction = 0;
    QElapsedTimer clock;
    clock.start();

    for (int i = 0; i < iterations; ++i) {
      QProcess child;
      child.setProcessChannelMode(QProcess::SeparateChannels);
      child.start(QStringLiteral(VESSA_CRASH_CHILD), {"write", dir.path(), "crash"});
      QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
      QThread::msleep(random.bounded(10, 160));
      child.kill();  // SIGKILL
      QVERIFY(child.waitForFinished());

      // What the child printed: its starting counter and its acknowledgements.
      int64_t start = -1, lastAck = modelBatches;
      bool inCompaction = false;
      for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("error")) QFAIL(line.constData());
        if (line.startsWith("start ")) {
          start = line.mid(6).toLongLong();
          QCOMPARE(start, modelBatches);
        }
        if (line.startsWith("ack ")) {
          const int64_t n = line.mid(4).toLongLong();
          QCOMPARE(n, lastAck + 1);
          lastAck = n;
          ++acknowledged;
          inCompaction = n % kCompactEvery == 0;
        }
        if (line.startsWith("compacted ")) inCompaction = false;
      }
      if (inCompaction) ++killsInCompaction;

      VessaImpl vessa(defaultFileSystem(), FileWorkMode::Inline, [](const std::string&) {});
      vessa.init(dir.path().toStdString());
      auto box = await(vessa.openBox<Value>("crash"));
      QVERIFY(!QFile::exists(dir.filePath("crash.vessac")));
      const auto counter = box->get(kCounterKey);
      const int64_t held = counter ? counter->asInt() : 0;
      // Every acknowledged batch is there, and at most the one in flight.
      QVERIFY2(held >= lastAck, qPrintable(QString("lost batches: %1 < %2").arg(held).arg(lastAck)));
      QVERIFY2(held <= lastAck + 1, qPrintable(QString("unknown batches: %1").arg(held)));
      if (held == lastAck + 1) ++inFlightKept;
      while (modelBatches < held) {
        ++modelBatches;
        for (const CrashFrame& f : crashBatch(modelBatches)) apply(model, f);
      }

      const QStringList content = textOf(*box);
      if (content != textOf(model)) {
        // A write cut by the kill may leave the first frames of the next
        // batch; nothing else may differ.
        bool matched = false;
        Model partial = model;
        const auto next = crashBatch(modelBatches + 1);
        for (size_t j = 0; j + 1 < next.size() && !matched; ++j) {
          apply(partial, next[j]);
          matched = content == textOf(partial);
        }
        QVERIFY2(matched, qPrintable(QString("kill %1: content is no prefix of the batches").arg(i)));
        QCOMPARE(held, lastAck);
        ++tornBatches;
      }
      await(box->close());
    }
    const QStringList sides = QDir(dir.path()).entryList({"crash.vessa.corrupt-*"});
    qInfo("crash test: %d kills in %lld ms, %d batches acknowledged, %lld held, %d in-flight "
          "batches kept, %d torn batches, %d kills during compaction, %lld side files",
          iterations, static_cast<long long>(clock.elapsed()), acknowledged,
          static_cast<long long>(modelBatches), inFlightKept, tornBatches, killsInCompaction,
          static_cast<long long>(sides.size()));
    QVERIFY(acknowledged > 0);
  }
};

int main(int argc, char** argv) {
  // Read by Qt Test when the first test function starts.
  if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(functionTimeoutFor(crashIterations())));
  }
  QCoreApplication app(argc, argv);
  TestCrash test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "tst_crash.moc"
