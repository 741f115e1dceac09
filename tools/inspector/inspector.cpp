/*
 * Runs the inspector's command line: it picks a mode from the arguments and returns the exit code.
 * Printing and summarising read the whole file into memory and scan it without starting the
 * engine. Compacting scans first, lets the engine rewrite the box only if that scan found no
 * problem, then scans the result. Results go to one stream, notes and errors to the other, and the
 * scan's findings decide the final code in every mode.
 */
#include "inspector.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <qcorotask.h>

#include "box_file_scan.h"
#include "json_text.h"
#include "register_adapters.h"
#include "vessa/vessa_impl.h"
#include "wait_for_task.h"

namespace inspector {

namespace {

constexpr const char* kUsageText =
    "usage: vessa-inspect [--summary | --compact] FILE.vessa\n"
    "  (no option)  print each live entry as a JSON line, in key order\n"
    "  --summary    print entries, obsolete frames, file size and any damaged tail\n"
    "  --compact    rewrite the file without obsolete frames (the only mode that writes);\n"
    "               refused while another process has the box open\n";

bool readWhole(const QString& path, std::vector<uint8_t>& bytes, std::ostream& err) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    err << "vessa-inspect: cannot read " << path.toStdString() << ": "
        << file.errorString().toStdString() << "\n";
    return false;
  }
  const QByteArray all = file.readAll();
  bytes.assign(all.begin(), all.end());
  return true;
}

// Records are decoded through their codecs, so the application's adapters must be registered
// before the scan; a frame that fails to decode would otherwise be reported as undecodable.
BoxFileScan scanWithApplicationCodecs(const std::vector<uint8_t>& bytes) {
  vessa::TypeRegistryImpl registry;
  registerRecordAdapters(registry);
  return scanBoxFile(bytes, registry);
}

// Notes about the files beside the box file, on the error stream.
void noteNeighbours(const QString& path, std::ostream& err) {
  if (!path.endsWith(QStringLiteral(".vessa"))) return;
  // Six is the length of ".vessa", so "shelf.vessa" leads to "shelf.lock" and "shelf.vessac"
  // beside it.
  const QString stem = path.chopped(6);
  if (QFile::exists(stem + QStringLiteral(".lock")))
    err << "note: " << (stem + ".lock").toStdString()
        << " exists: the box may be open in the application; showing the file as it is on "
           "disk\n";
  if (QFile::exists(stem + QStringLiteral(".vessac")))
    err << "note: " << (stem + ".vessac").toStdString()
        << " exists: a compaction was interrupted; the engine settles it at the next opening\n";
}

// Turns a scan into an exit code. Scanning stops at the first problem, so at most one of the two
// offsets is set and the order of the checks hides nothing.
int reportProblems(const BoxFileScan& scan, std::ostream& err) {
  if (scan.undecodableOffset >= 0) {
    err << "undecodable frame at offset " << scan.undecodableOffset << ": "
        << scan.undecodableError << "\n"
        << "the application cannot open this box until that frame is repaired; the file was "
           "not changed\n";
    return kUndecodable;
  }
  if (scan.damagedTailOffset >= 0) {
    err << "damaged tail at offset " << scan.damagedTailOffset << " ("
        << scan.fileSize - uint64_t(scan.damagedTailOffset)
        << " bytes): no readable frame from there on; the file was not changed (the "
           "application cuts the tail off into a side file when it next opens the box)\n";
    return kDamagedTail;
  }
  return kOk;
}

int printEntries(const QString& path, std::ostream& out, std::ostream& err) {
  std::vector<uint8_t> bytes;
  if (!readWhole(path, bytes, err)) return kUsage;
  noteNeighbours(path, err);
  const BoxFileScan scan = scanWithApplicationCodecs(bytes);
  for (const LiveEntry& e : scan.entries) {
    out << JsonObject()
               .add("offset", jsonNumber(int64_t(e.offset)))
               .add("key", keyJson(e.key))
               .add("value", valueJson(e.value))
               .str()
        << "\n";
  }
  // The entries before a problem are still printed. Flushing here puts them out ahead of the
  // report when both streams end up on the same terminal.
  out.flush();
  return reportProblems(scan, err);
}

void printSummary(const QString& path, const BoxFileScan& scan, std::ostream& out) {
  out << "file: " << path.toStdString() << "\n"
      << "size: " << scan.fileSize << " bytes\n"
      << "entries: " << scan.entries.size() << "\n"
      << "frames: " << scan.frames << " (deletions: " << scan.deletionFrames << ")\n"
      << "obsolete frames: " << scan.obsoleteFrames() << "\n";
  if (scan.undecodableOffset >= 0)
    out << "undecodable frame at offset: " << scan.undecodableOffset << "\n";
  out << "damaged tail: ";
  if (scan.damagedTailOffset < 0)
    out << "none\n";
  else
    out << "at offset " << scan.damagedTailOffset << " ("
        << scan.fileSize - uint64_t(scan.damagedTailOffset) << " bytes)\n";
  out.flush();
}

int summarise(const QString& path, std::ostream& out, std::ostream& err) {
  std::vector<uint8_t> bytes;
  if (!readWhole(path, bytes, err)) return kUsage;
  noteNeighbours(path, err);
  const BoxFileScan scan = scanWithApplicationCodecs(bytes);
  printSummary(path, scan, out);
  return reportProblems(scan, err);
}

int compact(const QString& path, std::ostream& out, std::ostream& err) {
  const QFileInfo info(path);
  const QString fileName = info.fileName();
  // A name of exactly six characters is the bare extension, which would leave an empty box name.
  if (!fileName.endsWith(QStringLiteral(".vessa")) || fileName.size() == 6) {
    err << "vessa-inspect: --compact needs a box file named <box>.vessa\n";
    return kUsage;
  }
  const std::string boxName = fileName.chopped(6).toStdString();
  // The engine opens boxes under their lower-case name, so for "Shelf.vessa" it would work on
  // "shelf.vessa", which may be another file or none.
  if (vessa::VessaImpl::lowerCase(boxName) != boxName) {
    err << "vessa-inspect: box files are named in lower case; " << fileName.toStdString()
        << " is not the file of any box\n";
    return kUsage;
  }

  std::vector<uint8_t> bytes;
  if (!readWhole(path, bytes, err)) return kUsage;
  const BoxFileScan before = scanWithApplicationCodecs(bytes);
  // Opening the box would also cut off a damaged tail; leave that to the
  // application so that compaction never does more than it says.
  if (const int problem = reportProblems(before, err); problem != kOk) {
    err << "not compacting\n";
    return problem;
  }

  vessa::VessaImpl engine(vessa::defaultFileSystem(), vessa::FileWorkMode::Inline,
                          [&err](const std::string& line) { err << line << "\n"; });
  // The engine finds a box by directory and name, not by path, so the path is split into these two
  // parts.
  engine.init(info.absolutePath().toStdString());
  registerRecordAdapters(engine);

  // The coroutine reaches engine and boxName through the lambda's captures, and the lambda is a
  // temporary that lives only until the end of this statement. The task must be finished by then.
  std::exception_ptr error = ornavel::failureOf([&]() -> QCoro::Task<void> {
    auto box = co_await engine.openBox<vessa::Value>(boxName);
    // co_await is not allowed inside a catch handler, so the error is kept, the box is closed, and
    // only then is the error thrown on. If close() fails too, its error is the one that comes out.
    std::exception_ptr compactError;
    try {
      co_await box->compact();
    } catch (...) {
      compactError = std::current_exception();
    }
    co_await box->close();
    if (compactError) std::rethrow_exception(compactError);
  }());

  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const vessa::VessaError& e) {
      // The case is recognised by the message text alone, so a change of that wording in the
      // engine would turn this exit code into kCompactFailed.
      if (e.message().find("already open in another process") != std::string::npos) {
        err << "refused: the box \"" << boxName
            << "\" is open in another process (its lock file is held); close the application "
               "first. Nothing was changed.\n";
        return kBoxInUse;
      }
      err << "compaction failed: " << e.what() << "\n";
    } catch (const std::exception& e) {
      err << "compaction failed: " << e.what() << "\n";
    }
    return kCompactFailed;
  }

  // Read again from disk, so the sizes printed below are those of the rewritten file and not an
  // estimate.
  std::vector<uint8_t> after;
  if (!readWhole(path, after, err)) return kCompactFailed;
  const BoxFileScan scan = scanWithApplicationCodecs(after);
  out << "compacted: " << before.fileSize << " -> " << scan.fileSize << " bytes, "
      << before.obsoleteFrames() << " obsolete frames dropped\n";
  printSummary(path, scan, out);
  return reportProblems(scan, err);
}

}  // namespace

int runInspector(const QStringList& args, std::ostream& out, std::ostream& err) {
  enum class Mode { Entries, Summary, Compact } mode = Mode::Entries;
  QStringList files;
  // Options may stand before or after the file, and the last mode given wins. Help returns at
  // once, without looking at later arguments. Only "--" marks an unknown option, so something like
  // "-x" counts as a file name.
  for (const QString& arg : args) {
    if (arg == QStringLiteral("--summary")) {
      mode = Mode::Summary;
    } else if (arg == QStringLiteral("--compact")) {
      mode = Mode::Compact;
    } else if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) {
      out << kUsageText;
      return kOk;
    } else if (arg.startsWith(QStringLiteral("--"))) {
      err << "vessa-inspect: unknown option " << arg.toStdString() << "\n" << kUsageText;
      return kUsage;
    } else {
      files << arg;
    }
  }
  if (files.size() != 1) {
    err << kUsageText;
    return kUsage;
  }
  switch (mode) {
    case Mode::Entries: return printEntries(files.front(), out, err);
    case Mode::Summary: return summarise(files.front(), out, err);
    case Mode::Compact: return compact(files.front(), out, err);
  }
  // Each mode returns from the switch; this gives the function a value on the path the compiler
  // still sees after it.
  return kUsage;
}

}  // namespace inspector
