#pragma once
// What the next maintenance of every equipment needs beyond the equipment
// itself, kept up to date from the registers' announcements so that the
// whole register is worked out without walking the interventions: the end
// of each equipment's latest "Préventive" intervention and each equipment's
// periodicity. A reset of a register (opened, opened again) reads it all
// once; each announced key after that costs a lookup.

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

#include "intervention.h"
#include "plan_maintenance.h"
#include "record_register.h"

class MaintenanceIndex : public QObject {
 public:
  MaintenanceIndex(RecordRegister<Intervention>& interventions,
                   RecordRegister<PlanMaintenance>& plans, QObject* parent = nullptr);

  // The end of the equipment's latest preventive intervention, if it has one.
  std::optional<QDateTime> latestEnd(const QString& equipementId) const;
  // The equipment's periodicity in months: its plan's, else the default (a
  // stored value outside 1..120 counts as none).
  int periodiciteMois(const QString& equipementId) const;

  static bool isPreventive(const Intervention& intervention);

  // The data service's own writes, told as they are asked for: the screens
  // it notifies once the write is held read them before the registers'
  // announcements arrive (which then change nothing).
  void noteIntervention(const RecordKey& key, const Intervention& intervention);
  void noteInterventionRemoved(const RecordKey& key);
  void notePlan(const QString& equipementId, int periodiciteMois);
  void notePlanRemoved(const QString& equipementId);
  // Reads both registers again (after a failed write was undone).
  void resync();

 private:
  struct Held {
    QString equipementId;
    QDateTime end;
  };

  void rebuild();
  void apply(const RegisterChange& change);
  void take(const RecordKey& key, const Intervention& intervention);
  void drop(const RecordKey& key);
  void raise(const QString& equipementId, const QDateTime& end);
  // After a removal: the latest of what is still held for the equipment.
  void recompute(const QString& equipementId);

  void rebuildPlans();
  void applyPlans(const RegisterChange& change);
  void takePlan(const RecordKey& key);

  RecordRegister<Intervention>& interventions_;
  RecordRegister<PlanMaintenance>& plans_;
  QHash<RecordKey, Held> held_;  // preventive interventions only
  QHash<QString, QDateTime> latest_;
  QHash<QString, int> periodicities_;  // by the plan's key, the equipment's id
};
