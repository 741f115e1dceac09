/*
 * Turns registers into box files for a backup and puts such files back on the team server. For a
 * backup, one kind's records are copied into frames and a worker encodes them. For a restore, a
 * worker writes the files to a temporary folder, a second engine opens them as a register, and the
 * statements built from it go to the team storage in one replaceAll(). Both directions identify a
 * kind by its place in storedKinds().
 */
#include "backup_team.h"

#include <QTemporaryDir>

#include <memory>

#include "backup_error.h"
#include "backup_messages.h"
#include "register_adapters.h"
#include "stored_kinds.h"
#include "team_publish.h"
#include "team_storage.h"
#include "vessa/binary_writer_impl.h"
#include "vessa/box_files.h"
#include "vessa/file_work.h"
#include "vessa/frame.h"
#include "vessa/vessa_impl.h"
#include "vessa_register.h"
#include "vessa_service.h"

namespace backup {

namespace {

// Copies, so that the worker never reads a record a form changes in place.
template <class E>
std::vector<vessa::FramePtr> framesOf(const RecordRegister<E>& reg) {
  std::vector<vessa::FramePtr> frames;
  frames.reserve(std::size_t(reg.count()));
  for (const RecordKey& key : reg.keys()) {
    const auto record = reg.get(key);
    // A key that yields no record is passed over, so there can be fewer frames than reg.count().
    if (!record) continue;
    frames.push_back(std::make_shared<vessa::Frame>(
        vessa_keys::toBox(key), vessa::Value(std::shared_ptr<vessa::Object>(std::make_shared<E>(*record)))));
  }
  return frames;
}

// Calls f with the register of the stored type. The return type is deduced, so f must return the
// same type for every register. A type that matches no test falls through to the maintenance
// plans: a new stored kind needs its own line here.
template <class F>
auto onRegister(const VessaService& s, std::size_t kindIndex, F f) {
  const std::type_index type = storedKinds().at(kindIndex).type;
  if (type == typeid(Equipement)) return f(s.equipementRegister());
  if (type == typeid(Intervention)) return f(s.interventionRegister());
  if (type == typeid(Panne)) return f(s.panneRegister());
  if (type == typeid(Collaborateur)) return f(s.collaborateurRegister());
  if (type == typeid(Reservation)) return f(s.reservationRegister());
  if (type == typeid(Article)) return f(s.articleRegister());
  if (type == typeid(KanbanTask)) return f(s.kanbanTaskRegister());
  return f(s.planMaintenanceRegister());
}

}  // namespace

qint64 registerCount(const VessaService& service, std::size_t kindIndex) {
  return onRegister(service, kindIndex, [](const auto& reg) { return qint64(reg.count()); });
}

QCoro::Task<vessa::BoxScan> snapshotRegister(const VessaService& service, std::size_t kindIndex) {
  // The copies are made before the first co_await, ahead of the worker's start. The worker then
  // holds the frames themselves but only a pointer to the registry, so the service's engine must
  // outlive the job.
  std::vector<vessa::FramePtr> frames =
      onRegister(service, kindIndex, [](const auto& reg) { return framesOf(reg); });
  const vessa::TypeRegistry* registry = &service.engine().registry();
  co_return co_await vessa::runFileWork<vessa::BoxScan>(
      vessa::FileWorkMode::Worker, [registry, frames = std::move(frames)] {
        vessa::BoxScan scan;
        const auto encoded = vessa::BinaryWriterImpl::encodeFrames(*registry, frames);
        scan.compacted.assign(encoded.writer->data(), encoded.writer->data() + encoded.writer->size());
        scan.liveEntries = frames.size();
        return scan;
      });
}

QCoro::Task<void> restoreOnServer(VessaService& service, std::vector<QByteArray> boxFiles) {
  auto* storage = dynamic_cast<TeamStorage*>(service.sharedStorage());
  if (!storage) throw BackupError(messages::notReady());
  const auto& kinds = storedKinds();
  if (boxFiles.size() != kinds.size()) throw BackupError(messages::restoreFailed());

  // The backup's boxes opened as a register of their own, in a folder that
  // goes when the restore ends.
  QTemporaryDir folder;
  if (!folder.isValid()) throw BackupError(messages::restoreFailed());
  auto engine = std::make_shared<vessa::VessaImpl>();
  const std::string path = folder.path().toStdString();
  // Capturing by reference works because the coroutine stays suspended, with its locals alive,
  // until the worker has finished.
  co_await vessa::runFileWork<void>(vessa::FileWorkMode::Worker, [&] {
    auto fs = vessa::defaultFileSystem();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      const std::string file =
          vessa::BoxPaths::of(path, vessa::VessaImpl::lowerCase(kinds[i].boxName.toStdString()),
                              fs->separator())
              .boxFile;
      auto out = fs->createNew(file);
      // An empty array still gets its file, with nothing in it.
      if (!boxFiles[i].isEmpty())
        out->append(reinterpret_cast<const uint8_t*>(boxFiles[i].constData()),
                    static_cast<size_t>(boxFiles[i].size()));
      out->sync();
    }
  });
  registerRecordAdapters(*engine);
  engine->init(path);
  VessaService source(*engine, folder.path());
  co_await source.reopenBoxes();
  // C++ does not allow co_await inside a catch handler, so the error is kept, the boxes are
  // closed, and only then is it thrown again.
  std::exception_ptr failure;
  try {
    co_await storage->replaceAll(replaceRegisterStatements(source));
  } catch (...) {
    failure = std::current_exception();
  }
  co_await source.closeBoxes();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace backup
