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
#include "reservation.h"
#include "vessa/box.h"
#include "vessa/vessa_impl.h"
#include "vessa_register.h"

class MaintenanceIndex;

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

 public:
  // Box names, in the order in which init opens them and close closes them.
  static constexpr const char* kEquipementsBox = "equipements";
  static constexpr const char* kInterventionsBox = "interventions";
  static constexpr const char* kPannesBox = "pannes";
  static constexpr const char* kCollaborateursBox = "collaborateurs";
  static constexpr const char* kReservationsBox = "reservations";
  static constexpr const char* kArticlesBox = "articles";
  static constexpr const char* kKanbanTasksBox = "kanbanTasks";
  static constexpr const char* kPlansMaintenanceBox = "plansMaintenance";

  // dataDirectory empty: the engine starts in the user's documents folder.
  explicit VessaService(vessa::VessaImpl& engine, QString dataDirectory = {},
                        QObject* parent = nullptr);
  ~VessaService() override;

  // The instance QML gets as the VessaService singleton (set by the root).
  static void setQmlInstance(VessaService* service);
  static VessaService* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

  // Starts the engine, takes the folder's lock (another copy of the
  // application holding it: vessa::LockHeldError), finishes or undoes a
  // restore the last run left unsettled (BackupError when the files cannot
  // all be put back: the boxes stay closed), registers the codecs, opens the
  // eight boxes in order, listens to the kanban box, seeds empty boxes and
  // notifies once.
  QCoro::Task<void> init();
  // Closes the eight boxes in order, then writes the closing line.
  QCoro::Task<void> close();

  // ---- Replacing the box files (restore of a backup). ----
  // Closes the eight boxes in order, without the closing line; the fields
  // keep the closed boxes until reopenBoxes().
  QCoro::Task<void> closeBoxes();
  // Opens the eight boxes again from their files, listens to the new kanban
  // box and notifies once; seeds nothing. When one fails to open, those
  // opened before it are closed again, the fields keep the closed boxes and
  // the error goes on.
  QCoro::Task<void> reopenBoxes();
  // The folder of the box files (the engine's home), empty before init.
  QString dataFolder() const;

  // ---- Registers: one per record kind, for the screens. They exist from
  // the start and read as empty until init has opened their boxes. ----
  RecordRegister<Equipement>& equipementRegister() const { return *equipementRegister_; }
  RecordRegister<Intervention>& interventionRegister() const { return *interventionRegister_; }
  RecordRegister<Panne>& panneRegister() const { return *panneRegister_; }
  RecordRegister<Collaborateur>& collaborateurRegister() const { return *collaborateurRegister_; }
  RecordRegister<Reservation>& reservationRegister() const { return *reservationRegister_; }
  RecordRegister<Article>& articleRegister() const { return *articleRegister_; }
  RecordRegister<KanbanTask>& kanbanTaskRegister() const { return *kanbanTaskRegister_; }
  RecordRegister<PlanMaintenance>& planMaintenanceRegister() const {
    return *planMaintenanceRegister_;
  }

  // ---- Boxes (null until init has opened them), for the data layer. ----
  const std::shared_ptr<vessa::Box<Equipement>>& equipementsBox() const { return _equipementsBox; }
  const std::shared_ptr<vessa::Box<Intervention>>& interventionsBox() const {
    return _interventionsBox;
  }
  const std::shared_ptr<vessa::Box<Panne>>& pannesBox() const { return _pannesBox; }
  const std::shared_ptr<vessa::Box<Collaborateur>>& collaborateursBox() const {
    return _collaborateursBox;
  }
  const std::shared_ptr<vessa::Box<Reservation>>& reservationsBox() const {
    return _reservationsBox;
  }
  const std::shared_ptr<vessa::Box<Article>>& articlesBox() const { return _articlesBox; }
  const std::shared_ptr<vessa::Box<KanbanTask>>& kanbanTasksBox() const { return _kanbanTasksBox; }
  const std::shared_ptr<vessa::Box<PlanMaintenance>>& plansMaintenanceBox() const {
    return _plansMaintenanceBox;
  }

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
  // Does nothing when no task has this id.
  QCoro::Task<void> updateKanbanTaskStatus(QString id, KanbanStatus status);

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
  QCoro::Task<std::shared_ptr<vessa::Box<E>>> openBox(const char* name);
  // The registers read the boxes now in the fields.
  void bindRegisters();

  vessa::VessaImpl& engine_;
  QString dataDirectory_;
  int revision_ = 0;
  bool ready_ = false;
  QPointer<vessa::BoxWatcher> kanbanSubscription_;
  // Held from before the start-up recovery until close: a second copy of the
  // application touches nothing in the folder meanwhile.
  std::unique_ptr<vessa::FileLock> folderLock_;

  std::shared_ptr<vessa::Box<Equipement>> _equipementsBox;
  std::shared_ptr<vessa::Box<Intervention>> _interventionsBox;
  std::shared_ptr<vessa::Box<Panne>> _pannesBox;
  std::shared_ptr<vessa::Box<Collaborateur>> _collaborateursBox;
  std::shared_ptr<vessa::Box<Reservation>> _reservationsBox;
  std::shared_ptr<vessa::Box<Article>> _articlesBox;
  std::shared_ptr<vessa::Box<KanbanTask>> _kanbanTasksBox;
  std::shared_ptr<vessa::Box<PlanMaintenance>> _plansMaintenanceBox;

  // After the boxes: a register holds its box and leaves first.
  std::unique_ptr<VessaRegister<Equipement>> equipementRegister_;
  std::unique_ptr<VessaRegister<Intervention>> interventionRegister_;
  std::unique_ptr<VessaRegister<Panne>> panneRegister_;
  std::unique_ptr<VessaRegister<Collaborateur>> collaborateurRegister_;
  std::unique_ptr<VessaRegister<Reservation>> reservationRegister_;
  std::unique_ptr<VessaRegister<Article>> articleRegister_;
  std::unique_ptr<VessaRegister<KanbanTask>> kanbanTaskRegister_;
  std::unique_ptr<VessaRegister<PlanMaintenance>> planMaintenanceRegister_;
  // Reads the interventions and plans registers: after them.
  std::unique_ptr<MaintenanceIndex> maintenanceIndex_;
  MaintenanceRule maintenanceRule_ = MaintenanceRule::anniversaire;
};
