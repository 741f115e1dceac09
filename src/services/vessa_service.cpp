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
#include "register_adapters.h"

namespace {

QPointer<VessaService>& qmlInstance() {
  static QPointer<VessaService> instance;
  return instance;
}

vessa::Key textKey(const QString& id) { return vessa::Key(id.toStdString()); }

// Copies the matching values out of the box at once, so that later writes do
// not change a list already handed out. One equipment's history is looked
// for among tens of thousands of records: the scan reads the key index in
// place and only takes (and casts) the records that match.
template <class E>
std::vector<std::shared_ptr<E>> valuesOf(const vessa::Box<E>& box, const QString& equipementId) {
  (void)box.length();  // fails on a closed box, like every read
  std::vector<std::shared_ptr<E>> matching;
  for (const auto& node : box.keystore().frames()) {
    const vessa::Value& value = node.value->value;
    if (value.kind() != vessa::Value::Kind::Object) continue;
    const std::shared_ptr<vessa::Object>& object = value.asObject();
    if (!object) continue;
    // The exact type needs no dynamic cast; anything else gets the checked one.
    const E* record = typeid(*object) == typeid(E) ? static_cast<const E*>(object.get())
                                                   : dynamic_cast<const E*>(object.get());
    if (record && record->equipementId == equipementId)
      matching.emplace_back(object, const_cast<E*>(record));
  }
  return matching;
}

}  // namespace

VessaService::VessaService(vessa::VessaImpl& engine, QString dataDirectory, QObject* parent)
    : QObject(parent), engine_(engine), dataDirectory_(std::move(dataDirectory)) {}

VessaService::~VessaService() { delete kanbanSubscription_; }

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

template <class E>
QCoro::Task<std::shared_ptr<vessa::Box<E>>> VessaService::openBox(const char* name) {
  co_return co_await engine_.template openBox<E>(name);
}

QCoro::Task<void> VessaService::init() {
  if (dataDirectory_.isEmpty())
    co_await engine_.initInDocuments();
  else
    engine_.init(dataDirectory_.toStdString());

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

  _equipementsBox = co_await openBox<Equipement>(kEquipementsBox);
  _interventionsBox = co_await openBox<Intervention>(kInterventionsBox);
  _pannesBox = co_await openBox<Panne>(kPannesBox);
  _collaborateursBox = co_await openBox<Collaborateur>(kCollaborateursBox);
  _reservationsBox = co_await openBox<Reservation>(kReservationsBox);
  _articlesBox = co_await openBox<Article>(kArticlesBox);
  _kanbanTasksBox = co_await openBox<KanbanTask>(kKanbanTasksBox);

  // Every change of the kanban box, whoever made it, is one notification. A
  // second init finds the same box open: keep a single subscription.
  delete kanbanSubscription_;
  kanbanSubscription_ = _kanbanTasksBox->watch();
  connect(kanbanSubscription_, &vessa::BoxWatcher::event, this,
          [this](const vessa::BoxEvent&) { notifyListeners(); });

  co_await addDemoData(*this);

  if (!ready_) {
    ready_ = true;
    emit readyChanged();
  }
  notifyListeners();
}

QCoro::Task<void> VessaService::close() {
  co_await closeBoxes();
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

QCoro::Task<void> VessaService::closeBoxes() {
  // After a start that failed half-way only some boxes were opened; the root
  // still closes the service when the window goes, so skip the others.
  auto closeBox = [](auto& box) -> QCoro::Task<void> {
    if (box) co_await box->close();
  };
  co_await closeBox(_equipementsBox);
  co_await closeBox(_interventionsBox);
  co_await closeBox(_pannesBox);
  co_await closeBox(_collaborateursBox);
  co_await closeBox(_reservationsBox);
  co_await closeBox(_articlesBox);
  co_await closeBox(_kanbanTasksBox);
}

QCoro::Task<void> VessaService::reopenBoxes() {
  // Opened into locals first: the fields change only once all seven are open,
  // so a failure leaves them as they were (closed) for the caller to retry.
  std::shared_ptr<vessa::Box<Equipement>> equipements;
  std::shared_ptr<vessa::Box<Intervention>> interventions;
  std::shared_ptr<vessa::Box<Panne>> pannes;
  std::shared_ptr<vessa::Box<Collaborateur>> collaborateurs;
  std::shared_ptr<vessa::Box<Reservation>> reservations;
  std::shared_ptr<vessa::Box<Article>> articles;
  std::shared_ptr<vessa::Box<KanbanTask>> kanbanTasks;
  std::exception_ptr failure;
  try {
    equipements = co_await openBox<Equipement>(kEquipementsBox);
    interventions = co_await openBox<Intervention>(kInterventionsBox);
    pannes = co_await openBox<Panne>(kPannesBox);
    collaborateurs = co_await openBox<Collaborateur>(kCollaborateursBox);
    reservations = co_await openBox<Reservation>(kReservationsBox);
    articles = co_await openBox<Article>(kArticlesBox);
    kanbanTasks = co_await openBox<KanbanTask>(kKanbanTasksBox);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    auto closeBox = [](auto& box) -> QCoro::Task<void> {
      if (box) co_await box->close();
    };
    co_await closeBox(equipements);
    co_await closeBox(interventions);
    co_await closeBox(pannes);
    co_await closeBox(collaborateurs);
    co_await closeBox(reservations);
    co_await closeBox(articles);
    std::rethrow_exception(failure);
  }
  _equipementsBox = std::move(equipements);
  _interventionsBox = std::move(interventions);
  _pannesBox = std::move(pannes);
  _collaborateursBox = std::move(collaborateurs);
  _reservationsBox = std::move(reservations);
  _articlesBox = std::move(articles);
  _kanbanTasksBox = std::move(kanbanTasks);
  delete kanbanSubscription_;
  kanbanSubscription_ = _kanbanTasksBox->watch();
  connect(kanbanSubscription_, &vessa::BoxWatcher::event, this,
          [this](const vessa::BoxEvent&) { notifyListeners(); });
  notifyListeners();
}

QString VessaService::dataFolder() const {
  const auto& home = engine_.homeDir();
  return home ? QString::fromStdString(*home) : QString();
}

// ---- Equipment and its history ----

QCoro::Task<void> VessaService::writeThenNotify(QCoro::Task<void> write) {
  std::exception_ptr failure;
  try {
    co_await std::move(write);
  } catch (...) {
    failure = std::current_exception();
  }
  // A failed write has already put the box back as the file holds it; the
  // screens must redraw from that state too, and the caller hears the error.
  notifyListeners();
  if (failure) std::rethrow_exception(failure);
}

namespace {

// A write that gives a key back, as a write that gives nothing.
template <class T>
QCoro::Task<void> ignoringResult(QCoro::Task<T> write) {
  co_await std::move(write);
}

}  // namespace

QCoro::Task<void> VessaService::addOrUpdateEquipement(std::shared_ptr<Equipement> equipement) {
  co_await writeThenNotify(_equipementsBox->put(textKey(equipement->id), equipement));
}

namespace {

// The keys under which the records sit in their box.
template <class E>
std::vector<vessa::Key> keysOf(const std::vector<std::shared_ptr<E>>& records) {
  std::vector<vessa::Key> keys;
  keys.reserve(records.size());
  for (const auto& record : records) keys.push_back(record->key().value_or(textKey(record->id)));
  return keys;
}

}  // namespace

QCoro::Task<void> VessaService::deleteEquipement(QString id) {
  // One batch per box: a failing batch leaves its box whole, and the boxes
  // written before it stay as written. The first failure stops the cascade,
  // so an equipment is never gone while part of its history remains.
  auto cascade = [](VessaService* self, QString id) -> QCoro::Task<void> {
    co_await self->_interventionsBox->deleteAll(keysOf(self->getInterventionsForEquipement(id)));
    co_await self->_pannesBox->deleteAll(keysOf(self->getPannesForEquipement(id)));
    co_await self->_equipementsBox->remove(textKey(id));
  };
  co_await writeThenNotify(cascade(this, std::move(id)));
}

std::shared_ptr<Equipement> VessaService::getEquipementById(const QString& id) const {
  return _equipementsBox->get(textKey(id));
}

std::vector<std::shared_ptr<Intervention>> VessaService::getInterventionsForEquipement(
    const QString& equipementId) const {
  return valuesOf(*_interventionsBox, equipementId);
}

std::vector<std::shared_ptr<Panne>> VessaService::getPannesForEquipement(
    const QString& equipementId) const {
  return valuesOf(*_pannesBox, equipementId);
}

QCoro::Task<void> VessaService::addOrUpdateIntervention(
    std::shared_ptr<Intervention> intervention) {
  co_await writeThenNotify(_interventionsBox->put(textKey(intervention->id), intervention));
}

QCoro::Task<void> VessaService::deleteIntervention(QString id) {
  co_await writeThenNotify(_interventionsBox->remove(textKey(id)));
}

QCoro::Task<void> VessaService::addOrUpdatePanne(std::shared_ptr<Panne> panne) {
  co_await writeThenNotify(_pannesBox->put(textKey(panne->id), panne));
}

QCoro::Task<void> VessaService::deletePanne(QString id) {
  co_await writeThenNotify(_pannesBox->remove(textKey(id)));
}

// ---- Records keyed by the box ----

QCoro::Task<void> VessaService::addOrUpdateCollaborateur(
    std::shared_ptr<Collaborateur> collaborateur) {
  co_await writeThenNotify(collaborateur->box()
                             ? collaborateur->save()
                             : ignoringResult(_collaborateursBox->add(collaborateur)));
}

QCoro::Task<void> VessaService::deleteCollaborateur(int64_t key) {
  co_await writeThenNotify(_collaborateursBox->remove(vessa::Key(key)));
}

QCoro::Task<void> VessaService::addOrUpdateReservation(std::shared_ptr<Reservation> reservation) {
  co_await writeThenNotify(reservation->box()
                             ? reservation->save()
                             : ignoringResult(_reservationsBox->add(reservation)));
}

QCoro::Task<void> VessaService::deleteReservation(int64_t key) {
  co_await writeThenNotify(_reservationsBox->remove(vessa::Key(key)));
}

// ---- Kanban ----

std::vector<std::shared_ptr<KanbanTask>> VessaService::kanbanTasks() const {
  return _kanbanTasksBox->values();
}

QCoro::Task<void> VessaService::addOrUpdateKanbanTask(std::shared_ptr<KanbanTask> task) {
  co_await _kanbanTasksBox->put(textKey(task->id), task);
}

QCoro::Task<void> VessaService::deleteKanbanTask(QString id) {
  co_await _kanbanTasksBox->remove(textKey(id));
}

QCoro::Task<void> VessaService::updateKanbanTaskStatus(QString id, KanbanStatus status) {
  auto task = _kanbanTasksBox->get(textKey(id));
  if (!task) co_return;
  task->status = status;
  co_await _kanbanTasksBox->put(textKey(id), task);
}
