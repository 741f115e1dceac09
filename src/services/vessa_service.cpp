#include "vessa_service.h"

#include <QDebug>
#include <QJSEngine>
#include <QPointer>

#include <exception>
#include <typeinfo>

#include "backup_error.h"
#include "backup_messages.h"
#include "backup_service.h"
#include "register_files.h"
#include "demo_data.h"
#include "maintenance_index.h"
#include "records_by_equipement.h"
#include "register_adapters.h"

namespace {

QPointer<VessaService>& qmlInstance() {
  static QPointer<VessaService> instance;
  return instance;
}

std::vector<std::unique_ptr<StoredBox>> storedBoxes() {
  std::vector<std::unique_ptr<StoredBox>> stored;
  for (const StoredKind& kind : storedKinds()) stored.push_back(kind.makeStoredBox());
  return stored;
}

}  // namespace

VessaService::VessaService(vessa::VessaImpl& engine, QString dataDirectory, QObject* parent)
    : QObject(parent),
      engine_(engine),
      dataDirectory_(std::move(dataDirectory)),
      stored_(storedBoxes()),
      maintenanceIndex_(std::make_unique<MaintenanceIndex>(interventionRegister(),
                                                           planMaintenanceRegister())),
      interventionsByEquipement_(
          std::make_unique<RecordsByEquipement<Intervention>>(interventionRegister())),
      pannesByEquipement_(std::make_unique<RecordsByEquipement<Panne>>(panneRegister())) {}

VessaService::VessaService(vessa::VessaImpl& engine, std::unique_ptr<RegisterStorage> shared,
                           QObject* parent)
    : QObject(parent),
      engine_(engine),
      shared_(std::move(shared)),
      stored_(storedBoxes()),
      maintenanceIndex_(std::make_unique<MaintenanceIndex>(interventionRegister(),
                                                           planMaintenanceRegister())),
      interventionsByEquipement_(
          std::make_unique<RecordsByEquipement<Intervention>>(interventionRegister())),
      pannesByEquipement_(std::make_unique<RecordsByEquipement<Panne>>(panneRegister())) {
  // Records another workstation changed: every screen rebuilds, as after a
  // write of this one. The registers announce the keys from the event loop;
  // queued behind those announcements, the notification finds the indexes
  // already following them, without reading every record again.
  connect(
      shared_.get(), &RegisterStorage::changedElsewhere, this, [this] { notifyListeners(); },
      Qt::QueuedConnection);
}

VessaService::~VessaService() { delete kanbanSubscription_; }

void VessaService::resyncIndexes() {
  maintenanceIndex_->resync();
  interventionsByEquipement_->resync();
  pannesByEquipement_->resync();
}

template <class MakeWrite>
QCoro::Task<void> VessaService::together(MakeWrite makeWrite) {
  if (!shared_) {
    co_await makeWrite();
    co_return;
  }
  RegisterStorage* shared = shared_.get();
  shared->beginTogether();
  std::exception_ptr failure;
  try {
    co_await makeWrite();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await shared->abortTogether(failure);
    std::rethrow_exception(failure);
  }
  co_await shared->commitTogether();
}

void VessaService::setQmlInstance(VessaService* service) { qmlInstance() = service; }

VessaService* VessaService::create(QQmlEngine*, QJSEngine*) {
  VessaService* service = qmlInstance();
  Q_ASSERT_X(service, "VessaService::create", "the root sets the instance before QML loads");
  // The root owns the service; the QML engine must never delete it.
  if (service) QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
  return service;
}

void VessaService::notifyListeners() {
  ++revision_;
  emit changed();
}

std::vector<std::pair<QString, vessa::BoxBase*>> VessaService::boxes() const {
  std::vector<std::pair<QString, vessa::BoxBase*>> out;
  const auto& kinds = storedKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) out.emplace_back(kinds[i].boxName, stored_[i]->box());
  return out;
}

void VessaService::listenToKanban() {
  if (shared_) {
    // Once: the shared registers stay the same objects.
    disconnect(&kanbanTaskRegister(), nullptr, this, nullptr);
    connect(&kanbanTaskRegister(), &RegisterSignals::changed, this,
            [this](const RegisterChange&) { notifyListeners(); });
    return;
  }
  // A second init finds the same box open: keep a single subscription.
  delete kanbanSubscription_;
  kanbanSubscription_ = kanbanTasksBox()->watch();
  connect(kanbanSubscription_, &vessa::BoxWatcher::event, this,
          [this](const vessa::BoxEvent&) { notifyListeners(); });
}

QCoro::Task<void> VessaService::init() {
  QPointer<VessaService> self(this);
  if (shared_) {
    // The codecs still serve backups, which hold box files in team mode too.
    registerRecordAdapters(engine_);
    // A shared register is never seeded: it starts empty until a register
    // is published to it.
    co_await shared_->open();
    if (!self) co_return;
    listenToKanban();
    if (!ready_) {
      ready_ = true;
      emit readyChanged();
    }
    notifyListeners();
    co_return;
  }
  if (dataDirectory_.isEmpty()) {
    co_await engine_.initInDocuments();
    if (!self) co_return;
  } else {
    engine_.init(dataDirectory_.toStdString());
  }

  registerRecordAdapters(engine_);
  vessa::FileSystem& fs = *engine_.fileSystem();
  if (!folderLock_) {
    const std::string folder = dataFolder().toStdString();
    fs.createDirectories(folder);
    folderLock_ = fs.lockExclusive(folder + fs.separator() + register_files::kFolderLock);
  }
  register_files::noteFolder(dataFolder());
  // A restore that the last run could not finish is undone first; when its
  // files cannot all be put back, opening the boxes would mix old and new.
  if (!BackupService::recoverInterruptedRestore(fs, dataFolder()))
    throw BackupError(backup::messages::recoveryIncomplete());

  // Each register reads its box as soon as it is open.
  const auto& kinds = storedKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    auto box = co_await stored_[i]->open(engine_, kinds[i].boxName.toStdString());
    if (!self) co_return;
    stored_[i]->hold(std::move(box));
  }
  listenToKanban();

  co_await addDemoData(*this);
  if (!self) co_return;

  if (!ready_) {
    ready_ = true;
    emit readyChanged();
  }
  notifyListeners();
}

QCoro::Task<void> VessaService::close() {
  QPointer<VessaService> self(this);
  co_await closeBoxes();
  if (!self) co_return;
  if (folderLock_) {
    try {
      folderLock_->releaseAndDelete();
    } catch (...) {
      // Released all the same; a leftover lock file is taken again next time.
    }
    folderLock_.reset();
  }
  qDebug().noquote() << QStringLiteral("Toutes les boîtes Vessa fermées.");
}

namespace {

// Closes the boxes one after the other, in the given order, each once its
// pending writes are done; a null (a box the start never opened) is skipped.
QCoro::Task<void> closeEach(std::vector<std::shared_ptr<vessa::BoxBase>> boxes) {
  for (const auto& box : boxes)
    if (box) co_await box->close();
}

}  // namespace

QCoro::Task<void> VessaService::closeBoxes() {
  if (shared_) {
    co_await shared_->close();
    co_return;
  }
  // After a start that failed half-way only some boxes were opened; the root
  // still closes the service when the window goes, so skip the others. The
  // boxes are held by the task while it runs.
  std::vector<std::shared_ptr<vessa::BoxBase>> boxes;
  for (const auto& stored : stored_)
    boxes.push_back(stored->box() ? stored->box()->shared_from_this() : nullptr);
  co_await closeEach(std::move(boxes));
}

QCoro::Task<void> VessaService::reopenBoxes() {
  QPointer<VessaService> self(this);
  if (shared_) {
    co_await shared_->open();
    if (!self) co_return;
    notifyListeners();
    co_return;
  }
  // Opened into locals first: the service changes only once all are open,
  // so a failure leaves it as it was (closed) for the caller to retry.
  const auto& kinds = storedKinds();
  std::vector<std::shared_ptr<vessa::BoxBase>> opened;
  std::exception_ptr failure;
  try {
    for (std::size_t i = 0; i < kinds.size(); ++i)
      opened.push_back(co_await stored_[i]->open(engine_, kinds[i].boxName.toStdString()));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await closeEach(std::move(opened));
    std::rethrow_exception(failure);
  }
  if (!self) co_return;
  for (std::size_t i = 0; i < kinds.size(); ++i) stored_[i]->hold(std::move(opened[i]));
  listenToKanban();
  notifyListeners();
}

bool VessaService::holdWrites(bool held) {
  // The server's records are replaced in one transaction: nothing is
  // changed in place that would have to be read again.
  if (shared_) {
    shared_->holdWrites(held);
    return false;
  }
  bool refusedInPlace = false;
  for (const auto& stored : stored_) refusedInPlace = stored->holdWrites(held) || refusedInPlace;
  return refusedInPlace;
}

QString VessaService::dataFolder() const {
  const auto& home = engine_.homeDir();
  return home ? QString::fromStdString(*home) : QString();
}

// ---- Equipment and its history ----

QCoro::Task<void> VessaService::writeThenNotify(QCoro::Task<void> write) {
  QPointer<VessaService> self(this);
  std::exception_ptr failure;
  try {
    co_await std::move(write);
  } catch (...) {
    failure = std::current_exception();
  }
  // A service gone meanwhile has nobody left to tell; the caller still
  // hears how the write ended.
  if (!self) {
    if (failure) std::rethrow_exception(failure);
    co_return;
  }
  // A failed write has already put the box back as the file holds it; the
  // screens must redraw from that state too, and the caller hears the error.
  if (failure) resyncIndexes();
  notifyListeners();
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<void> VessaService::addOrUpdateEquipement(std::shared_ptr<Equipement> equipement) {
  const RecordKey key = equipement->id;
  co_await writeThenNotify(equipementRegister().put(key, std::move(equipement)));
}

QCoro::Task<void> VessaService::addOrUpdateEquipement(std::shared_ptr<Equipement> equipement,
                                                    int periodiciteMois) {
  auto write = [](VessaService* self, std::shared_ptr<Equipement> equipement,
                  int months) -> QCoro::Task<void> {
    QPointer<VessaService> guard(self);
    const QString id = equipement->id;
    co_await self->equipementRegister().put(id, std::move(equipement));
    if (!guard) co_return;
    self->maintenanceIndex_->notePlan(id, months);
    co_await self->planMaintenanceRegister().put(id, std::make_shared<PlanMaintenance>(id, months));
  };
  co_await writeThenNotify(together([&] { return write(this, std::move(equipement), periodiciteMois); }));
}

namespace {

// The keys under which the records sit in their register.
template <class E>
std::vector<RecordKey> keysOf(const RecordRegister<E>& reg,
                              const std::vector<std::shared_ptr<E>>& records) {
  std::vector<RecordKey> keys;
  keys.reserve(records.size());
  for (const auto& record : records) keys.push_back(reg.keyOf(*record).value_or(record->id));
  return keys;
}

}  // namespace

QCoro::Task<void> VessaService::deleteEquipement(QString id) {
  // One batch per box: a failing batch leaves its box whole, and the boxes
  // written before it stay as written. The first failure stops the cascade,
  // so an equipment is never gone while part of its history remains.
  auto cascade = [](VessaService* self, QString id) -> QCoro::Task<void> {
    // The service may go between two batches (the window closed): the
    // cascade then stops where it is, as after a failed batch.
    QPointer<VessaService> guard(self);
    auto& interventions = self->interventionRegister();
    auto& pannes = self->panneRegister();
    const auto interventionKeys = keysOf(interventions, self->getInterventionsForEquipement(id));
    for (const RecordKey& key : interventionKeys) {
      self->maintenanceIndex_->noteInterventionRemoved(key);
      self->interventionsByEquipement_->noteRemoved(key);
    }
    co_await interventions.removeAll(interventionKeys);
    if (!guard) co_return;
    const auto panneKeys = keysOf(pannes, self->getPannesForEquipement(id));
    for (const RecordKey& key : panneKeys) self->pannesByEquipement_->noteRemoved(key);
    co_await pannes.removeAll(panneKeys);
    if (!guard) co_return;
    if (self->planMaintenanceRegister().get(id)) {
      self->maintenanceIndex_->notePlanRemoved(id);
      co_await self->planMaintenanceRegister().remove(id);
      if (!guard) co_return;
    }
    co_await self->equipementRegister().remove(id);
  };
  co_await writeThenNotify(together([&] { return cascade(this, std::move(id)); }));
}

// Through the registers, which read as empty while closed.
std::shared_ptr<Equipement> VessaService::getEquipementById(const QString& id) const {
  return equipementRegister().get(id);
}

std::vector<std::shared_ptr<Intervention>> VessaService::getInterventionsForEquipement(
    const QString& equipementId) const {
  return interventionsByEquipement_->of(equipementId);
}

std::vector<std::shared_ptr<Panne>> VessaService::getPannesForEquipement(
    const QString& equipementId) const {
  return pannesByEquipement_->of(equipementId);
}

int VessaService::periodiciteMois(const QString& equipementId) const {
  return maintenanceIndex_->periodiciteMois(equipementId);
}

std::optional<QDateTime> VessaService::lastPreventiveEnd(const QString& equipementId) const {
  return maintenanceIndex_->latestEnd(equipementId);
}

void VessaService::setMaintenanceRule(MaintenanceRule rule) {
  if (rule == maintenanceRule_) return;
  maintenanceRule_ = rule;
  notifyListeners();
}

QCoro::Task<void> VessaService::addOrUpdateIntervention(
    std::shared_ptr<Intervention> intervention) {
  const RecordKey key = intervention->id;
  maintenanceIndex_->noteIntervention(key, *intervention);
  interventionsByEquipement_->note(key, intervention);
  co_await writeThenNotify(interventionRegister().put(key, std::move(intervention)));
}

QCoro::Task<void> VessaService::deleteIntervention(QString id) {
  maintenanceIndex_->noteInterventionRemoved(id);
  interventionsByEquipement_->noteRemoved(id);
  co_await writeThenNotify(interventionRegister().remove(std::move(id)));
}

QCoro::Task<void> VessaService::addOrUpdatePanne(std::shared_ptr<Panne> panne) {
  const RecordKey key = panne->id;
  pannesByEquipement_->note(key, panne);
  co_await writeThenNotify(panneRegister().put(key, std::move(panne)));
}

QCoro::Task<void> VessaService::deletePanne(QString id) {
  pannesByEquipement_->noteRemoved(id);
  co_await writeThenNotify(panneRegister().remove(std::move(id)));
}

// ---- Records keyed by the box ----

QCoro::Task<void> VessaService::addOrUpdateCollaborateur(
    std::shared_ptr<Collaborateur> collaborateur) {
  co_await writeThenNotify(collaborateurRegister().save(std::move(collaborateur)));
}

QCoro::Task<void> VessaService::deleteCollaborateur(int64_t key) {
  co_await writeThenNotify(collaborateurRegister().remove(qint64(key)));
}

QCoro::Task<void> VessaService::addOrUpdateReservation(std::shared_ptr<Reservation> reservation) {
  co_await writeThenNotify(reservationRegister().save(std::move(reservation)));
}

QCoro::Task<void> VessaService::deleteReservation(int64_t key) {
  co_await writeThenNotify(reservationRegister().remove(qint64(key)));
}

// ---- Kanban ----

std::vector<std::shared_ptr<KanbanTask>> VessaService::kanbanTasks() const {
  return kanbanTaskRegister().all();
}

QCoro::Task<void> VessaService::addOrUpdateKanbanTask(std::shared_ptr<KanbanTask> task) {
  const RecordKey key = task->id;
  co_await kanbanTaskRegister().put(key, std::move(task));
}

QCoro::Task<void> VessaService::deleteKanbanTask(QString id) {
  co_await kanbanTaskRegister().remove(std::move(id));
}

QCoro::Task<void> VessaService::updateKanbanTaskStatus(QString id, KanbanStatus status) {
  auto task = kanbanTaskRegister().get(id);
  // A closed register reads as empty: the move is refused, not done.
  if (!task && !kanbanTaskRegister().isOpen()) throw RegisterNotOpenError();
  if (!task) co_return;
  // A new record rather than the stored one changed in place: a write
  // refused before it reaches the box leaves memory as it was.
  auto moved = std::make_shared<KanbanTask>(task->id, task->title, task->description,
                                            task->dueDate, status, task->colorValue);
  co_await kanbanTaskRegister().put(std::move(id), std::move(moved));
}
