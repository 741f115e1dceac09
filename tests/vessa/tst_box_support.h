#pragma once
// Helpers shared by the box, backend, record and fault tests: waiting for a
// task that may fail, a small record type with its codec, and event capture.

#include <QCoreApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>

#include <qcorotask.h>

#include <exception>
#include <optional>
#include <string>

#include "await_task.h"
#include "binary_reader.h"
#include "binary_writer.h"
#include "box.h"
#include "errors.h"
#include "file_work.h"
#include "type_adapter.h"
#include "vessa_object.h"

namespace vessa::testing {

using test_support::await;

// Runs the test class once in every file-work mode, setting `mode` first; the
// class opens its engine in that mode.
template <class Test>
int runInEveryFileWorkMode(int argc, char** argv, FileWorkMode& mode) {
  int status = 0;
  for (FileWorkMode each : {FileWorkMode::Worker, FileWorkMode::Inline, FileWorkMode::Adaptive}) {
    mode = each;
    Test test;
    status |= QTest::qExec(&test, argc, argv);
  }
  return status;
}

// The message of the VessaError the task fails with, or "" when it succeeds
// or fails otherwise.
template <class T>
QString vessaErrorOf(QCoro::Task<T>&& task) {
  try {
    await(task);
  } catch (const VessaError& e) {
    return QString::fromStdString(e.message());
  } catch (...) {
    return QStringLiteral("<other error>");
  }
  return {};
}

template <class F>
QString vessaErrorOfCall(F&& call) {
  try {
    call();
  } catch (const VessaError& e) {
    return QString::fromStdString(e.message());
  } catch (...) {
    return QStringLiteral("<other error>");
  }
  return {};
}

// Lets queued events (box events, finished worker jobs) be delivered.
inline void drainEvents() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A stored record: a name and a number, with a codec of type id 1.
class Item : public VessaObject {
 public:
  Item() = default;
  Item(std::string n, int64_t q) : name(std::move(n)), quantity(q) {}
  std::string name;
  int64_t quantity = 0;
};

class ItemAdapter : public TypeAdapter<Item> {
 public:
  int typeId() const override { return 1; }
  std::shared_ptr<Item> read(BinaryReader& reader) const override {
    auto item = std::make_shared<Item>();
    const int fields = reader.readByte();
    for (int i = 0; i < fields; ++i) {
      const int field = reader.readByte();
      const Value v = reader.read();
      if (field == 0) item->name = v.asString();
      if (field == 1) item->quantity = v.asInt();
    }
    return item;
  }
  void write(BinaryWriter& writer, const Item& item) const override {
    writer.writeByte(2);
    writer.writeByte(0);
    writer.write(Value(item.name));
    writer.writeByte(1);
    writer.write(Value(item.quantity));
  }
};

// Collects the events of a box as "key=value" texts, "key=null" for deletions.
class EventLog : public QObject {
 public:
  explicit EventLog(BoxWatcher* watcher) {
    QObject::connect(watcher, &BoxWatcher::event, this, [this](const BoxEvent& e) {
      QString value;
      if (e.value.isNull()) {
        value = "null";
      } else if (auto item = e.value.as<Item>()) {
        value = QString::fromStdString(item->name);
      } else {
        value = QString::fromStdString(e.value.toString());
      }
      texts << QString::fromStdString(e.key.toString()) + "=" + value;
    });
  }
  QStringList texts;
};

}  // namespace vessa::testing
