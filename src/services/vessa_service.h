#pragma once
// The one gateway between the screens and the register's storage, on the
// embedded store. It opens one box per record kind, seeds the demo register
// into empty boxes, performs every write of the register (articles excepted:
// the shop writes its register itself) and emits changed() once after each
// operation so that screens rebuild.
//
// The root application creates the one instance. Screens, list models, forms
// and data sources read through the registers (record_register.h), one per
// record kind, and write through the operations; the boxes behind them are
// for the data layer itself (backup, demo data) and the storage's tests.
// Everything runs on the GUI thread; operations that touch the disk are
// coroutines.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "article.h"
#include "collaborateur.h"
#include "equipement.h"
#include "intervention.h"
#include "kanban_task.h"
#include "maintenance_rule.h"
#include "panne.h"
#include "plan_maintenance.h"
#include "record_register.h"
#include "register_storage.h"
#include "reservation.h"
#include "stored_box.h"
#include "stored_kinds.h"
#include "vessa/box.h"
#include "vessa/vessa_impl.h"
#include "vessa_register.h"

class MaintenanceIndex;
template <class E>
class RecordsByEquipement;

class QQmlEngine;
class QJSEngine;

class VessaService : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // Goes up by one with every notification, so that QML bindings re-evaluate.
  Q_PROPERTY(int revision READ revision NOTIFY changed)
  Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
  // How next maintenances are worked out (MaintenanceRule as an int).
  Q_PROPERTY(int maintenanceRule READ maintenanceRuleValue NOTIFY changed)
  // The shared server in team mode ("user@host:port/database"), else empty.
  Q_PROPERTY(QString teamLocation READ teamLocation CONSTANT)

 public:
  // dataDirectory empty: the engine starts in the user's documents folder.
  explicit VessaService(vessa::VessaImpl& engine, QString dataDirectory = {},
                        QObject* parent = nullptr);
  // The registers kept by `shared` instead of the engine (team mode: a
  // server shared by the site's workstations). init() opens it and seeds
  // nothing; every operation runs unchanged over its registers.
  VessaService(vessa::VessaImpl& engine, std::unique_ptr<RegisterStorage> shared,
               QObject* parent = nullptr);
  ~VessaService() override;

  // The instance QML gets as the VessaService singleton (set by the root).
  static void setQmlInstance(VessaService* service);
  static VessaService* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

  // Starts the engine, takes the folder's lock (another copy of the
  // application holding it: vessa::LockHeldError), finishes or undoes a
  // restore the last run left unsettled (BackupError when the files cannot
  // all be put back: the boxes stay closed), registers the codecs, opens the
  // boxes in the order of storedKinds(), listens to the kanban box, seeds
  // empty boxes and notifies once.
  QCoro::Task<void> init();
  // Closes the boxes in order, then writes the closing line.
  QCoro::Task<void> close();

  // ---- Replacing the box files (restore of a backup). ----
  // Closes the boxes in order, without the closing line; the service keeps
  // the closed boxes until reopenBoxes().
  QCoro::Task<void> closeBoxes();
  // Opens the boxes again from their files, listens to the new kanban box
  // and notifies once; seeds nothing. When one fails to open, those opened
  // before it are closed again, the service keeps the closed boxes and the
  // error goes on.
  QCoro::Task<void> reopenBoxes();
  // Every register refuses writes while held, with the message of a
  // register not open; reads go on. A restore holds them from its start to
  // its end, so that nothing written meanwhile is lost in the swap. True
  // when a record changed in place was refused meanwhile: memory then
  // differs from the files until the boxes are opened again.
  bool holdWrites(bool held);
  // The folder of the box files (the engine's home), empty before init.
  QString dataFolder() const;

  // ---- Registers: one per record kind, for the screens. They exist from
  // the start and read as empty until init has opened their boxes. ----
  RecordRegister<Equipement>& equipementRegister() const { return registerOf<Equipement>(); }
  RecordRegister<Intervention>& interventionRegister() const {
    return registerOf<Intervention>();
  }
  RecordRegister<Panne>& panneRegister() const { return registerOf<Panne>(); }
  RecordRegister<Collaborateur>& collaborateurRegister() const {
    return registerOf<Collaborateur>();
  }
  RecordRegister<Reservation>& reservationRegister() const { return registerOf<Reservation>(); }
  RecordRegister<Article>& articleRegister() const { return registerOf<Article>(); }
  RecordRegister<KanbanTask>& kanbanTaskRegister() const { return registerOf<KanbanTask>(); }
  RecordRegister<PlanMaintenance>& planMaintenanceRegister() const {
    return registerOf<PlanMaintenance>();
  }

  // ---- Boxes (null until init has opened them), for the data layer. ----
  // Each kind's name and box, in the order of storedKinds().
  std::vector<std::pair<QString, vessa::BoxBase*>> boxes() const;
  template <class E>
  const std::shared_ptr<vessa::Box<E>>& boxOf() const {
    return stored<E>().typedBox();
  }
  const auto& equipementsBox() const { return boxOf<Equipement>(); }
  const auto& interventionsBox() const { return boxOf<Intervention>(); }
  const auto& pannesBox() const { return boxOf<Panne>(); }
  const auto& collaborateursBox() const { return boxOf<Collaborateur>(); }
  const auto& reservationsBox() const { return boxOf<Reservation>(); }
  const auto& articlesBox() const { return boxOf<Article>(); }
  const auto& kanbanTasksBox() const { return boxOf<KanbanTask>(); }
  const auto& plansMaintenanceBox() const { return boxOf<PlanMaintenance>(); }

  // ---- Equipment and its history. ----
  // Both notify once, also when the write fails (the box then holds what its
  // file holds again), and then rethrow the failure.
  QCoro::Task<void> addOrUpdateEquipement(std::shared_ptr<Equipement> equipement);
  // The equipment, then its maintenance plan; one notification. The plan
  // is not written when the equipment's write fails.
  QCoro::Task<void> addOrUpdateEquipement(std::shared_ptr<Equipement> equipement,
                                          int periodiciteMois);
  // Deletes the equipment's interventions (one batch), then its breakdowns
  // (one batch), then its maintenance plan, then the equipment; stops at the
  // first failing batch.
  QCoro::Task<void> deleteEquipement(QString id);
  // Reads through the registers: nothing while they are closed.
  std::shared_ptr<Equipement> getEquipementById(const QString& id) const;
  std::vector<std::shared_ptr<Intervention>> getInterventionsForEquipement(
      const QString& equipementId) const;
  std::vector<std::shared_ptr<Panne>> getPannesForEquipement(const QString& equipementId) const;

  // ---- Preventive maintenance. ----
  // The equipment's periodicity in months (its plan's, else the default).
  int periodiciteMois(const QString& equipementId) const;
  // End of the equipment's latest preventive intervention, from the index.
  std::optional<QDateTime> lastPreventiveEnd(const QString& equipementId) const;
  MaintenanceRule maintenanceRule() const { return maintenanceRule_; }
  int maintenanceRuleValue() const { return int(maintenanceRule_); }
  // Every screen rebuilds (one notification) when the rule changes.
  void setMaintenanceRule(MaintenanceRule rule);

  QCoro::Task<void> addOrUpdateIntervention(std::shared_ptr<Intervention> intervention);
  QCoro::Task<void> deleteIntervention(QString id);
  QCoro::Task<void> addOrUpdatePanne(std::shared_ptr<Panne> panne);
  QCoro::Task<void> deletePanne(QString id);

  // ---- Records keyed by the box (the first save gives the key). ----
  QCoro::Task<void> addOrUpdateCollaborateur(std::shared_ptr<Collaborateur> collaborateur);
  QCoro::Task<void> deleteCollaborateur(int64_t key);  // reservations keep the key
  QCoro::Task<void> addOrUpdateReservation(std::shared_ptr<Reservation> reservation);
  QCoro::Task<void> deleteReservation(int64_t key);

  // ---- Kanban: these notify through the kanban box's change events. ----
  std::vector<std::shared_ptr<KanbanTask>> kanbanTasks() const;
  QCoro::Task<void> addOrUpdateKanbanTask(std::shared_ptr<KanbanTask> task);
  QCoro::Task<void> deleteKanbanTask(QString id);
  // Does nothing when no task has this id; refused (RegisterNotOpenError)
  // while the register is closed.
  QCoro::Task<void> updateKanbanTaskStatus(QString id, KanbanStatus status);

  // The shared storage of team mode, or null (this workstation's own files).
  RegisterStorage* sharedStorage() const { return shared_.get(); }
  QString teamLocation() const { return shared_ ? shared_->location() : QString(); }

  int revision() const { return revision_; }
  bool isReady() const { return ready_; }
  vessa::VessaImpl& engine() const { return engine_; }

 signals:
  // One emit per notification of the listeners.
  void changed();
  void readyChanged();

 private:
  void notifyListeners();
  // Awaits the write, then notifies the listeners whether it succeeded or
  // not, then lets its error reach the caller.
  QCoro::Task<void> writeThenNotify(QCoro::Task<void> write);
  template <class E>
  TypedStoredBox<E>& stored() const {
    static const std::size_t index = storedKindIndex(typeid(E));
    return static_cast<TypedStoredBox<E>&>(*stored_[index]);
  }
  // Every change of the kanban box, whoever made it, is one notification.
  void listenToKanban();
  template <class E>
  RecordRegister<E>& registerOf() const {
    if (shared_)
      return static_cast<RecordRegister<E>&>(shared_->registerAt(storedKindIndex(typeid(E))));
    return stored<E>().reg();
  }
  // Awaits `write`, started after this call: the writes it makes are held
  // all or none in team mode (one transaction), and run as they are on the
  // embedded store, which stops at the first failing one.
  template <class MakeWrite>
  QCoro::Task<void> together(MakeWrite makeWrite);
  // Reads the registers again into the indexes kept beside them (after a
  // failed write was undone, or another workstation's changes).
  void resyncIndexes();

  vessa::VessaImpl& engine_;
  QString dataDirectory_;
  int revision_ = 0;
  bool ready_ = false;
  QPointer<vessa::BoxWatcher> kanbanSubscription_;
  // Held from before the start-up recovery until close: a second copy of the
  // application touches nothing in the folder meanwhile.
  std::unique_ptr<vessa::FileLock> folderLock_;

  // Team mode's registers (before the index, which reads them).
  std::unique_ptr<RegisterStorage> shared_;
  // One per row of storedKinds(), in its order.
  std::vector<std::unique_ptr<StoredBox>> stored_;
  // Reads the interventions and plans registers: after them.
  std::unique_ptr<MaintenanceIndex> maintenanceIndex_;
  // One equipment's histories without walking the registers: after them.
  std::unique_ptr<RecordsByEquipement<Intervention>> interventionsByEquipement_;
  std::unique_ptr<RecordsByEquipement<Panne>> pannesByEquipement_;
  MaintenanceRule maintenanceRule_ = MaintenanceRule::anniversaire;
};
