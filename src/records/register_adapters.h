#pragma once
// Registers the register's ten codecs with an engine or a bare type registry,
// in the order the stored files were always written with: 0 to 6, then 8
// before 7, then 9. A codec whose id is already taken is left alone, so a second start
// in the same process registers nothing.

#include <memory>

#include "article_adapter.h"
#include "collaborateur_adapter.h"
#include "equipement_adapter.h"
#include "intervention_adapter.h"
#include "kanban_status_adapter.h"
#include "kanban_task_adapter.h"
#include "panne_adapter.h"
#include "plan_maintenance_adapter.h"
#include "reservation_adapter.h"
#include "role_adapter.h"

namespace detail {

template <class T, class Adapter, class Registry>
void registerOnce(Registry& registry) {
  if (!registry.isAdapterRegistered(Adapter::kTypeId))
    registry.template registerAdapter<T>(std::make_shared<Adapter>());
}

}  // namespace detail

// Registry: anything with isAdapterRegistered(int) and registerAdapter<T>(adapter).
template <class Registry>
void registerRecordAdapters(Registry& registry) {
  detail::registerOnce<Equipement, EquipementAdapter>(registry);
  detail::registerOnce<Intervention, InterventionAdapter>(registry);
  detail::registerOnce<Panne, PanneAdapter>(registry);
  detail::registerOnce<Collaborateur, CollaborateurAdapter>(registry);
  detail::registerOnce<RoleValue, RoleAdapter>(registry);
  detail::registerOnce<Reservation, ReservationAdapter>(registry);
  detail::registerOnce<Article, ArticleAdapter>(registry);
  detail::registerOnce<KanbanStatusValue, KanbanStatusAdapter>(registry);
  detail::registerOnce<KanbanTask, KanbanTaskAdapter>(registry);
  detail::registerOnce<PlanMaintenance, PlanMaintenanceAdapter>(registry);
}
