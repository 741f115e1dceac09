/*
 * Answers the latest preventive end of an equipment from two tables that must move together: held_
 * keeps what each record key contributed, latest_ the maximum per equipment. The register's
 * signals drive rebuild() and apply(), which go through take() and drop(). drop() works from held_
 * alone, because by then the record may be gone or edited in place.
 */
#include "preventive_index.h"

PreventiveIndex::PreventiveIndex(RecordRegister<Intervention>& interventions, QObject* parent)
    : QObject(parent), interventions_(interventions) {
  connect(&interventions_, &RegisterSignals::reset, this, &PreventiveIndex::rebuild);
  connect(&interventions_, &RegisterSignals::changed, this, &PreventiveIndex::apply);
  // A register opened before this object existed has already sent its reset.
  rebuild();
}

bool PreventiveIndex::isPreventive(const Intervention& intervention) {
  return intervention.type == QStringLiteral("Préventive");
}

std::optional<QDateTime> PreventiveIndex::latestEnd(const QString& equipementId) const {
  const auto it = latest_.constFind(equipementId);
  if (it == latest_.constEnd()) return std::nullopt;
  return *it;
}

void PreventiveIndex::rebuild() {
  held_.clear();
  latest_.clear();
  if (!interventions_.isOpen()) return;
  for (const auto& record : interventions_.all()) {
    if (!record || !isPreventive(*record)) continue;
    if (const auto key = interventions_.keyOf(*record)) take(*key, *record);
  }
}

void PreventiveIndex::apply(const RegisterChange& change) {
  for (const RecordKey& key : change.removed) drop(key);
  for (const auto* keys : {&change.added, &change.changed}) {
    for (const RecordKey& key : *keys) {
      // The record may have changed equipment, end or type, so its old contribution goes first; an
      // unknown key is left alone.
      drop(key);
      const auto record = interventions_.get(key);
      if (record && isPreventive(*record)) take(key, *record);
    }
  }
}

void PreventiveIndex::take(const RecordKey& key, const Intervention& intervention) {
  held_.insert(key, {intervention.equipementId, intervention.dateFin});
  raise(intervention.equipementId, intervention.dateFin);
}

void PreventiveIndex::drop(const RecordKey& key) {
  const auto it = held_.find(key);
  if (it == held_.end()) return;
  const Held gone = *it;
  held_.erase(it);
  // With ends on 10 and 20 March, dropping the 10th costs no walk; dropping the 20th brings the
  // maximum back to the 10th.
  if (latest_.value(gone.equipementId) == gone.end) recompute(gone.equipementId);
}

void PreventiveIndex::raise(const QString& equipementId, const QDateTime& end) {
  auto it = latest_.find(equipementId);
  if (it == latest_.end())
    latest_.insert(equipementId, end);
  else if (end > *it)
    *it = end;
}

void PreventiveIndex::recompute(const QString& equipementId) {
  // raise() only moves an end later, so the old maximum must go first.
  latest_.remove(equipementId);
  for (const Held& held : std::as_const(held_))
    if (held.equipementId == equipementId) raise(equipementId, held.end);
}
