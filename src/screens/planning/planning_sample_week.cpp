/*
 * Writes sixteen appointments into a register that is open and still empty, each placed by a day
 * offset from the given monday, and switches a calendar's view by property. The appointments come
 * from a fixed table whose people are positions, turned into register keys before the first write.
 * A closed or filled register ends the task at once, so a second call after a successful one adds
 * nothing.
 */
#include "planning_sample_week.h"

#include <QQuickItem>

#include <memory>

#include "vessa_service.h"

namespace planning_sample_week {

QCoro::Task<void> addSampleWeek(VessaService& service, QDate monday) {
  // References held across every co_await below: the service must outlive the returned task.
  const auto& reservations = service.reservationRegister();
  if (!reservations.isOpen() || reservations.count() > 0) co_return;
  const auto& collaborateurs = service.collaborateurRegister();
  QList<int64_t> staff;
  for (const auto& c : collaborateurs.all())
    if (const auto key = collaborateurs.keyOf(*c); key && key->isNumber()) staff << key->number();
  // Positions become keys in the register's order. One past the end gives 9999 instead of being
  // dropped: with ten collaborators, {0, 42} gives the first key and 9999.
  const auto who = [&staff](std::initializer_list<int> positions) {
    QList<int64_t> keys;
    for (int p : positions) keys << (p < staff.size() ? staff[p] : 9999);
    return keys;
  };
  struct Item {
    // May be negative or beyond the week: -8 is the Sunday eight days before monday, 7 the next
    // Monday.
    int day;  // from monday
    QTime start;
    int endDay;
    QTime end;
    const char* subject;
    uint32_t color;
    QList<int64_t> people;
  };
  // An item whose day and endDay differ crosses midnight: 3 at 08:00 to 4 at 12:00 runs from
  // Thursday morning to Friday noon.
  const Item items[] = {
      {0, {8, 0}, 0, {10, 0}, "Maintenance préventive presse hydraulique", 0xFF2196F3, who({0, 1})},
      {0, {9, 0}, 0, {11, 30}, "Contrôle sécurité convoyeur", 0xFFE91E63, who({0})},
      {0, {13, 30}, 0, {15, 0}, "Vérification extincteurs atelier B", 0xFFFFC107, who({2, 5})},
      {0, {15, 30}, 0, {16, 30}, "Relevé compteurs énergie", 0xFF607D8B, who({9})},
      {1, {0, 0}, 1, {23, 59}, "Formation habilitation électrique", 0xFF9C27B0, who({2, 3})},
      {1, {14, 0}, 1, {16, 0}, "Remplacement courroie Convoyeur #1", 0xFF4CAF50, who({4, 1})},
      {2, {7, 0}, 2, {9, 30}, "Graissage ligne d'emballage", 0xFF009688, who({5})},
      {2, {10, 0}, 2, {12, 0}, "Inspection compresseur", 0xFF3F51B5, who({0, 42})},
      {3, {16, 30}, 3, {19, 0}, "Intervention four industriel", 0xFFFF9800, who({6, 7})},
      {3, {8, 0}, 4, {12, 0}, "Révision groupe froid", 0xFF795548, who({8})},
      {4, {10, 0}, 4, {11, 0}, "Réunion planning maintenance", 0xFF00BCD4, who({9, 8, 0})},
      {7, {9, 0}, 7, {12, 0}, "Audit qualité ligne 1", 0xFFF44336, who({9})},
      {10, {14, 0}, 10, {17, 0}, "Étalonnage capteurs", 0xFF2196F3, who({3})},
      {17, {8, 0}, 17, {9, 0}, "Changement filtres ventilation", 0xFF4CAF50, who({4})},
      {-8, {10, 0}, -8, {11, 0}, "Nettoyage Four industriel", 0xFF9C27B0, who({1})},
      {-25, {9, 0}, -25, {10, 0}, "Commande pièces de rechange", 0xFFFF9800, who({9})},
  };
  for (const Item& it : items) {
    auto r = std::make_shared<Reservation>();
    r->subject = QString::fromUtf8(it.subject);
    r->startTime = QDateTime(monday.addDays(it.day), it.start);
    r->endTime = QDateTime(monday.addDays(it.endDay), it.end);
    r->colorValue = it.color;
    r->resourceIds = it.people;
    // Awaited one at a time, so the reservations are written in the table's order. Each turn makes
    // its own record because the pointer is given away here.
    co_await service.addOrUpdateReservation(std::move(r));
  }
}

void showView(QQuickItem* planningScreen, int view) {
  if (!planningScreen) return;
  // The calendar is found by object name among the screen's descendants; without one the call does
  // nothing.
  if (auto* calendar = planningScreen->findChild<QObject*>(QStringLiteral("calendarController")))
    calendar->setProperty("view", view);
}

}  // namespace planning_sample_week
