// Flips every bit of the last frames of a real box file, one at a time, and
// opens the box each time: the damaged frame and everything behind it must be
// dropped, everything before it must come back, and no key may ever come back
// with a value it was not given.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <qcorotask.h>

#include <map>
#include <optional>

#include "await_task.h"
#include "vessa_impl.h"

using vessa::Key;
using vessa::Value;
using vessa::VessaImpl;

namespace {

using test_support::await;

// One entry per frame, each under a key of its own, of several value kinds.
Value valueFor(int i) {
  switch (i % 4) {
    case 0: return Value(std::string("valeur ") + std::to_string(i));
    case 1: return Value(int64_t(i) * 1000003);
    case 2: return Value(std::vector<int64_t>{i, i + 1, i + 2});
    default: return Value(vessa::ValueMap{{Value("n"), Value(double(i) / 3)}});
  }
}

Key keyFor(int i) { return i % 2 ? Key(int64_t(i)) : Key("k" + std::to_string(i)); }

}  // namespace

class TestBitflipBox : public QObject {
  Q_OBJECT

 private slots:
  void everyBitOfTheLastFramesIsDetected() {
    const int entries = 12;
    const int damagedFrames = 3;

    QTemporaryDir home;
    QVERIFY(home.isValid());
    std::vector<qint64> frameStart;  // file offset of frame i
    {
      VessaImpl engine(vessa::defaultFileSystem(), vessa::FileWorkMode::Inline, [](const std::string&) {});
      engine.init(home.path().toStdString());
      auto box = await(engine.openBox<Value>("flip"));
      for (int i = 0; i < entries; ++i) {
        frameStart.push_back(QFileInfo(home.filePath("flip.vessa")).size());
        await(box->put(keyFor(i), std::make_shared<Value>(valueFor(i))));
      }
      await(box->close());
    }
    QFile original(home.filePath("flip.vessa"));
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();

    int openings = 0;
    for (int frame = entries - damagedFrames; frame < entries; ++frame) {
      const qint64 end = frame + 1 < entries ? frameStart[frame + 1] : bytes.size();
      for (qint64 byte = frameStart[frame]; byte < end; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
          QByteArray damaged = bytes;
          damaged[byte] = char(damaged[byte] ^ (1 << bit));
          checkOpening(damaged, frame, entries, QString("frame %1 byte %2 bit %3").arg(frame).arg(byte).arg(bit));
          if (QTest::currentTestFailed()) return;
          ++openings;
        }
      }
    }
    qInfo("%d damaged files opened", openings);
  }

 private:
  void checkOpening(const QByteArray& damaged, int damagedFrame, int entries, const QString& where) {
    QTemporaryDir home;
    QFile file(home.filePath("flip.vessa"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    VessaImpl engine(vessa::defaultFileSystem(), vessa::FileWorkMode::Inline, [](const std::string&) {});
    engine.init(home.path().toStdString());
    std::shared_ptr<vessa::Box<Value>> box;
    try {
      box = await(engine.openBox<Value>("flip"));
    } catch (const std::exception& e) {
      // A flip that keeps the checksum right cannot happen with CRC-32 over a
      // single bit, so every damaged frame must be dropped, never refused.
      QFAIL(qPrintable(where + ": the box did not open: " + e.what()));
    }
    QVERIFY2(int(box->length()) == damagedFrame, qPrintable(where + ": wrong entry count"));
    for (int i = 0; i < entries; ++i) {
      auto value = box->get(keyFor(i));
      if (i < damagedFrame) {
        QVERIFY2(value && *value == valueFor(i), qPrintable(where + ": entry lost or changed"));
      } else {
        QVERIFY2(!value, qPrintable(where + ": a damaged or later entry came back"));
      }
    }
    await(box->close());
  }
};

QTEST_GUILESS_MAIN(TestBitflipBox)
#include "tst_bitflip_box.moc"
