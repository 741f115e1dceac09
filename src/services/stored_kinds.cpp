/*
 * Holds the table that ties each record type to its box name, label and holder factory, and
 * answers lookups by type or box name from it. The table is built on the first call of
 * storedKinds(), and the box names are copied from it once, in the same order, so one index serves
 * both lists.
 */
#include "stored_kinds.h"

#include <QtGlobal>

#include "article.h"
#include "collaborateur.h"
#include "equipement.h"
#include "intervention.h"
#include "kanban_task.h"
#include "panne.h"
#include "plan_maintenance.h"
#include "reservation.h"
#include "stored_box.h"

namespace {

template <class E>
std::unique_ptr<StoredBox> storedBoxOf() {
  return std::make_unique<TypedStoredBox<E>>();
}

// The factory is stored as a pointer, not called: each later call makes a new holder, which the
// caller owns.
template <class E>
StoredKind kind(const char* boxName, const char* label, bool addedLater = false) {
  return {QString::fromUtf8(boxName), QString::fromUtf8(label), addedLater, typeid(E),
          &storedBoxOf<E>};
}

}  // namespace

const std::vector<StoredKind>& storedKinds() {
  static const std::vector<StoredKind> kinds{
      kind<Equipement>("equipements", "Équipements"),
      kind<Intervention>("interventions", "Interventions"),
      kind<Panne>("pannes", "Pannes"),
      kind<Collaborateur>("collaborateurs", "Collaborateurs"),
      kind<Reservation>("reservations", "Réservations"),
      kind<Article>("articles", "Articles"),
      kind<KanbanTask>("kanbanTasks", "Tâches kanban"),
      kind<PlanMaintenance>("plansMaintenance", "Plans de maintenance", /*addedLater=*/true),
  };
  return kinds;
}

const std::vector<QString>& storedBoxNames() {
  static const std::vector<QString> names = [] {
    std::vector<QString> out;
    for (const StoredKind& kind : storedKinds()) out.push_back(kind.boxName);
    return out;
  }();
  return names;
}

// The index follows the row order, so Panne gives 2; moving a row changes it. qFatal() does not
// return, so no value is needed after it.
std::size_t storedKindIndex(std::type_index type) {
  const auto& kinds = storedKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i].type == type) return i;
  qFatal("No stored kind for the record type %s", type.name());
}

QString storedKindLabel(const QString& boxName) {
  for (const StoredKind& kind : storedKinds())
    if (kind.boxName == boxName) return kind.label;
  return boxName;
}
