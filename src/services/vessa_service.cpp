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
#include "register_adapters.h"

namespace {

QPointer<VessaService>& qmlInstance() {
  static QPointer<VessaService> instance;
  return instance;
}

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
    : QObject(parent),
      engine_(engine),
      dataDirectory_(std::move(dataDirectory)),
      equipementRegister_(std::make_unique<VessaRegister<Equipement>>()),
      interventionRegister_(std::make_unique<VessaRegister<Intervention>>()),
      panneRegister_(std::make_unique<VessaRegister<Panne>>()),
      collaborateurRegister_(std::make_unique<VessaRegister<Collaborateur>>()),
      reservationRegister_(std::make_unique<VessaRegister<Reservation>>()),
      articleRegister_(std::make_unique<VessaRegister<Article>>()),
      kanbanTaskRegister_(std::make_unique<VessaRegister<KanbanTask>>()),
      planMaintenanceRegister_(std::make_unique<VessaRegister<PlanMaintenance>>()),
      maintenanceIndex_(std::make_unique<MaintenanceIndex>(*interventionRegister_, *planMaintenanceRegister_)) {}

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

void VessaService::bindRegisters() {
  equipementRegister_->bind(_equipementsBox);
  interventionRegister_->bind(_interventionsBox);
  panneRegister_->bind(_pannesBox);
  collaborateurRegister_->bind(_collaborateursBox);
  reservationRegister_->bind(_reservationsBox);
  articleRegister_->bind(_articlesBox);
  kanbanTaskRegister_->bind(_kanbanTasksBox);
  planMaintenanceRegister_->bind(_plansMaintenanceBox);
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

  // Each register reads its box as soon as it is open.
  _equipementsBox = co_await openBox<Equipement>(kEquipementsBox);
  equipementRegister_->bind(_equipementsBox);
  _interventionsBox = co_await openBox<Intervention>(kInterventionsBox);
  interventionRegister_->bind(_interventionsBox);
  _pannesBox = co_await openBox<Panne>(kPannesBox);
  panneRegister_->bind(_pannesBox);
  _collaborateursBox = co_await openBox<Collaborateur>(kCollaborateursBox);
  collaborateurRegister_->bind(_collaborateursBox);
  _reservationsBox = co_await openBox<Reservation>(kReservationsBox);
  reservationRegister_->bind(_reservationsBox);
  _articlesBox = co_await openBox<Article>(kArticlesBox);
  articleRegister_->bind(_articlesBox);
  _kanbanTasksBox = co_await openBox<KanbanTask>(kKanbanTasksBox);
  kanbanTaskRegister_->bind(_kanbanTasksBox);
  _plansMaintenanceBox = co_await openBox<PlanMaintenance>(kPlansMaintenanceBox);
  planMaintenanceRegister_->bind(_plansMaintenanceBox);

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
  co_await closeBox(_plansMaintenanceBox);
}

QCoro::Task<void> VessaService::reopenBoxes() {
  // Opened into locals first: the fields change only once all eight are open,
  // so a failure leaves them as they were (closed) for the caller to retry.
  std::shared_ptr<vessa::Box<Equipement>> equipements;
  std::shared_ptr<vessa::Box<Intervention>> interventions;
  std::shared_ptr<vessa::Box<Panne>> pannes;
  std::shared_ptr<vessa::Box<Collaborateur>> collaborateurs;
  std::shared_ptr<vessa::Box<Reservation>> reservations;
  std::shared_ptr<vessa::Box<Article>> articles;
  std::shared_ptr<vessa::Box<KanbanTask>> kanbanTasks;
  std::shared_ptr<vessa::Box<PlanMaintenance>> plans;
  std::exception_ptr failure;
  try {
    equipements = co_await openBox<Equipement>(kEquipementsBox);
    interventions = co_await openBox<Intervention>(kInterventionsBox);
    pannes = co_await openBox<Panne>(kPannesBox);
    collaborateurs = co_await openBox<Collaborateur>(kCollaborateursBox);
    reservations = co_await openBox<Reservation>(kReservationsBox);
    articles = co_await openBox<Article>(kArticlesBox);
    kanbanTasks = co_await openBox<KanbanTask>(kKanbanTasksBox);
    plans = co_await openBox<PlanMaintenance>(kPlansMaintenanceBox);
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
    co_await closeBox(kanbanTasks);
    std::rethrow_exception(failure);
  }
  _equipementsBox = std::move(equipements);
  _interventionsBox = std::move(interventions);
  _pannesBox = std::move(pannes);
  _collaborateursBox = std::move(collaborateurs);
  _reservationsBox = std::move(reservations);
  _articlesBox = std::move(articles);
  _kanbanTasksBox = std::move(kanbanTasks);
  _plansMaintenanceBox = std::move(plans);
  bindRegisters();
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
  if (failure) maintenanceIndex_->resync();
  notifyListeners();
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<void> VessaService::addOrUpdateEquipement(std::shared_ptr<Equipement> equipement) {
  const RecordKey key = equipement->id;
  co_await writeThenNotify(equipementRegister_->put(key, std::move(equipement)));
}

QCoro::Task<void> VessaService::addOrUpdateEquipement(std::shared_ptr<Equipement> equipement,
                                                    int periodiciteMois) {
  auto write = [](VessaService* self, std::shared_ptr<Equipement> equipement,
                  int months) -> QCoro::Task<void> {
    const QString id = equipement->id;
    co_await self->equipementRegister_->put(id, std::move(equipement));
    self->maintenanceIndex_->notePlan(id, months);
    co_await self->planMaintenanceRegister_->put(id, std::make_shared<PlanMaintenance>(id, months));
  };
  co_await writeThenNotify(write(this, std::move(equipement), periodiciteMois));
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
    auto& interventions = *self->interventionRegister_;
    auto& pannes = *self->panneRegister_;
    const auto interventionKeys = keysOf(interventions, self->getInterventionsForEquipement(id));
    for (const RecordKey& key : interventionKeys) self->maintenanceIndex_->noteInterventionRemoved(key);
    co_await interventions.removeAll(interventionKeys);
    co_await pannes.removeAll(keysOf(pannes, self->getPannesForEquipement(id)));
    if (self->planMaintenanceRegister_->get(id)) {
      self->maintenanceIndex_->notePlanRemoved(id);
      co_await self->planMaintenanceRegister_->remove(id);
    }
    co_await self->equipementRegister_->remove(id);
  };
  co_await writeThenNotify(cascade(this, std::move(id)));
}

std::shared_ptr<Equipement> VessaService::getEquipementById(const QString& id) const {
  return _equipementsBox->get(vessa::Key(id.toStdString()));
}

std::vector<std::shared_ptr<Intervention>> VessaService::getInterventionsForEquipement(
    const QString& equipementId) const {
  return valuesOf(*_interventionsBox, equipementId);
}

std::vector<std::shared_ptr<Panne>> VessaService::getPannesForEquipement(
    const QString& equipementId) const {
  return valuesOf(*_pannesBox, equipementId);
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
  co_await writeThenNotify(interventionRegister_->put(key, std::move(intervention)));
}

QCoro::Task<void> VessaService::deleteIntervention(QString id) {
  maintenanceIndex_->noteInterventionRemoved(id);
  co_await writeThenNotify(interventionRegister_->remove(std::move(id)));
}

QCoro::Task<void> VessaService::addOrUpdatePanne(std::shared_ptr<Panne> panne) {
  const RecordKey key = panne->id;
  co_await writeThenNotify(panneRegister_->put(key, std::move(panne)));
}

QCoro::Task<void> VessaService::deletePanne(QString id) {
  co_await writeThenNotify(panneRegister_->remove(std::move(id)));
}

// ---- Records keyed by the box ----

QCoro::Task<void> VessaService::addOrUpdateCollaborateur(
    std::shared_ptr<Collaborateur> collaborateur) {
  co_await writeThenNotify(collaborateurRegister_->save(std::move(collaborateur)));
}

QCoro::Task<void> VessaService::deleteCollaborateur(int64_t key) {
  co_await writeThenNotify(collaborateurRegister_->remove(qint64(key)));
}

QCoro::Task<void> VessaService::addOrUpdateReservation(std::shared_ptr<Reservation> reservation) {
  co_await writeThenNotify(reservationRegister_->save(std::move(reservation)));
}

QCoro::Task<void> VessaService::deleteReservation(int64_t key) {
  co_await writeThenNotify(reservationRegister_->remove(qint64(key)));
}

// ---- Kanban ----

std::vector<std::shared_ptr<KanbanTask>> VessaService::kanbanTasks() const {
  return _kanbanTasksBox->values();
}

QCoro::Task<void> VessaService::addOrUpdateKanbanTask(std::shared_ptr<KanbanTask> task) {
  const RecordKey key = task->id;
  co_await kanbanTaskRegister_->put(key, std::move(task));
}

QCoro::Task<void> VessaService::deleteKanbanTask(QString id) {
  co_await kanbanTaskRegister_->remove(std::move(id));
}

QCoro::Task<void> VessaService::updateKanbanTaskStatus(QString id, KanbanStatus status) {
  auto task = kanbanTaskRegister_->get(id);
  if (!task) co_return;
  task->status = status;
  co_await kanbanTaskRegister_->put(std::move(id), std::move(task));
}
