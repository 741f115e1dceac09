/*
 * Holds the one list of table descriptions that schema creation, publishing and storage share. Its
 * order is that of storedKinds(), so an index from storedKindIndex also finds the table.
 */
#include "team_tables.h"

#include "article.h"
#include "collaborateur.h"
#include "equipement.h"
#include "intervention.h"
#include "kanban_task.h"
#include "panne.h"
#include "plan_maintenance.h"
#include "reservation.h"
#include "stored_kinds.h"

namespace {

template <class E>
PgTableSql tableOf(std::type_index type) {
  // `type` chooses the name and E the columns: both must stand for the same class, or a table
  // would get another kind's columns.
  return PgTableSql(pgTableName(storedKinds()[storedKindIndex(type)].boxName), PgRows<E>::columns());
}

}  // namespace

const std::vector<PgTableSql>& teamTables() {
  // A static local is built once, at the first call, even with several threads; references to its
  // tables stay valid until the program ends.
  static const std::vector<PgTableSql> tables = [] {
    // Built in the kinds' order whatever the order below.
    std::vector<std::pair<std::size_t, PgTableSql>> byKind{
        {storedKindIndex(typeid(Equipement)), tableOf<Equipement>(typeid(Equipement))},
        {storedKindIndex(typeid(Intervention)), tableOf<Intervention>(typeid(Intervention))},
        {storedKindIndex(typeid(Panne)), tableOf<Panne>(typeid(Panne))},
        {storedKindIndex(typeid(Collaborateur)), tableOf<Collaborateur>(typeid(Collaborateur))},
        {storedKindIndex(typeid(Reservation)), tableOf<Reservation>(typeid(Reservation))},
        {storedKindIndex(typeid(Article)), tableOf<Article>(typeid(Article))},
        {storedKindIndex(typeid(KanbanTask)), tableOf<KanbanTask>(typeid(KanbanTask))},
        {storedKindIndex(typeid(PlanMaintenance)), tableOf<PlanMaintenance>(typeid(PlanMaintenance))},
    };
    // Pairs with indexes 2, 0, 1 come out as 0, 1, 2, so a table's position equals its kind's
    // index as long as each index occurs once.
    std::sort(byKind.begin(), byKind.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PgTableSql> out;
    for (auto& [index, table] : byKind) out.push_back(std::move(table));
    // Stops a debug build when a kind has no line above; release builds normally leave this check
    // out.
    Q_ASSERT(out.size() == storedKinds().size());
    return out;
  }();
  return tables;
}

// at() throws std::out_of_range for an index beyond the list.
const PgTableSql& teamTable(std::size_t kindIndex) { return teamTables().at(kindIndex); }
