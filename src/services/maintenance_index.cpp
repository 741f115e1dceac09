/*
 * Answers two questions per equipment without walking the registers: when its latest preventive
 * intervention ended and how often it is due. held_ records what each intervention contributes,
 * and latest_ is the maximum of those ends per equipment, so every change to held_ must go through
 * take() or drop() to keep both in step. Register signals and the note functions lead to the same
 * updates.
 */
#include "maintenance_index.h"

// The registers are held by reference and must outlive the index. Records they already hold are
// read here, since no signal will announce them.
MaintenanceIndex::MaintenanceIndex(RecordRegister<Intervention>& interventions,
                                   RecordRegister<PlanMaintenance>& plans, QObject* parent)
    : QObject(parent), interventions_(interventions), plans_(plans) {
  connect(&interventions_, &RegisterSignals::reset, this, &MaintenanceIndex::rebuild);
  connect(&interventions_, &RegisterSignals::changed, this, &MaintenanceIndex::apply);
  connect(&plans_, &RegisterSignals::reset, this, &MaintenanceIndex::rebuildPlans);
  connect(&plans_, &RegisterSignals::changed, this, &MaintenanceIndex::applyPlans);
  rebuild();
  rebuildPlans();
}

bool MaintenanceIndex::isPreventive(const Intervention& intervention) {
  return intervention.type == QStringLiteral("Préventive");
}

std::optional<QDateTime> MaintenanceIndex::latestEnd(const QString& equipementId) const {
  const auto it = latest_.constFind(equipementId);
  if (it == latest_.constEnd()) return std::nullopt;
  return *it;
}

void MaintenanceIndex::rebuild() {
  held_.clear();
  latest_.clear();
  for (const auto& record : interventions_.all()) {
    if (!record || !isPreventive(*record)) continue;
    if (const auto key = interventions_.keyOf(*record)) take(*key, *record);
  }
}

void MaintenanceIndex::apply(const RegisterChange& change) {
  for (const RecordKey& key : change.removed) drop(key);
  for (const auto* keys : {&change.added, &change.changed}) {
    for (const RecordKey& key : *keys) {
      // Dropped first even for a changed record: it may have moved to another equipment, ended
      // earlier or stopped being preventive.
      drop(key);
      const auto record = interventions_.get(key);
      if (record && isPreventive(*record)) take(key, *record);
    }
  }
}

void MaintenanceIndex::take(const RecordKey& key, const Intervention& intervention) {
  held_.insert(key, {intervention.equipementId, intervention.dateFin});
  raise(intervention.equipementId, intervention.dateFin);
}

void MaintenanceIndex::drop(const RecordKey& key) {
  const auto it = held_.find(key);
  if (it == held_.end()) return;
  // Copied because erase() invalidates the iterator.
  const Held gone = *it;
  held_.erase(it);
  // Only losing the latest end calls for a new search. With ends on 10 March and 2 June, dropping
  // March changes nothing, while dropping June brings March back.
  if (latest_.value(gone.equipementId) == gone.end) recompute(gone.equipementId);
}

void MaintenanceIndex::raise(const QString& equipementId, const QDateTime& end) {
  auto it = latest_.find(equipementId);
  if (it == latest_.end())
    latest_.insert(equipementId, end);
  else if (end > *it)
    *it = end;
}

// Walks everything held, for all equipment; the entry disappears when nothing is left for this
// one.
void MaintenanceIndex::recompute(const QString& equipementId) {
  latest_.remove(equipementId);
  for (const Held& held : std::as_const(held_))
    if (held.equipementId == equipementId) raise(equipementId, held.end);
}

// Replaces the key's contribution rather than adding to it, so the later announcement of the same
// record gives the same result.
void MaintenanceIndex::noteIntervention(const RecordKey& key, const Intervention& intervention) {
  drop(key);
  if (isPreventive(intervention)) take(key, intervention);
}

void MaintenanceIndex::noteInterventionRemoved(const RecordKey& key) { drop(key); }

void MaintenanceIndex::notePlan(const QString& equipementId, int periodiciteMois) {
  periodicities_.insert(equipementId, periodiciteMois);
}

void MaintenanceIndex::notePlanRemoved(const QString& equipementId) {
  periodicities_.remove(equipementId);
}

void MaintenanceIndex::resync() {
  rebuild();
  rebuildPlans();
}

int MaintenanceIndex::periodiciteMois(const QString& equipementId) const {
  return periodicities_.value(equipementId, PlanMaintenance::kDefaultPeriodiciteMois);
}

void MaintenanceIndex::rebuildPlans() {
  periodicities_.clear();
  for (const RecordKey& key : plans_.keys()) takePlan(key);
}

void MaintenanceIndex::applyPlans(const RegisterChange& change) {
  for (const RecordKey& key : change.removed) periodicities_.remove(key.text());
  for (const auto* keys : {&change.added, &change.changed})
    for (const RecordKey& key : *keys) takePlan(key);
}

void MaintenanceIndex::takePlan(const RecordKey& key) {
  // Removed first, so that a missing plan or a periodicity out of range falls back to the default
  // instead of keeping the previous value.
  periodicities_.remove(key.text());
  const auto plan = plans_.get(key);
  if (plan && plan->periodiciteMois >= PlanMaintenance::kMinPeriodiciteMois &&
      plan->periodiciteMois <= PlanMaintenance::kMaxPeriodiciteMois)
    periodicities_.insert(key.text(), int(plan->periodiciteMois));
}
