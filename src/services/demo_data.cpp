/*
 * Fills empty registers with a small, coherent set of sample records. addDemoData() tests the
 * registers one after the other and runs the matching seed function, which awaits each write in
 * turn. The records refer to each other by fixed identifiers: interventions and breakdowns name
 * EQ001 and EQ002, which the equipment step creates first. Some dates are fixed and others are
 * counted from the clock, so that part of the data looks recent whenever it is written.
 */
#include "demo_data.h"

#include <QUuid>

#include "clock.h"
#include "vessa_service.h"

namespace {

constexpr qint64 kDay = 24 * 60 * 60;  // seconds; shifts keep the time of day

// The first moment of the day in local time: midnight, except where a clock change skips it.
QDateTime day(int year, int month, int dayOfMonth) {
  return QDate(year, month, dayOfMonth).startOfDay(Qt::LocalTime);
}

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Gives three different ages: a fixed day in 2022, 380 days ago (the first anniversary passed 14
// or 15 days ago, depending on a leap day) and 25 days ago (still in its first year). Each key
// repeats the record's own identifier, so the two must be changed together.
QCoro::Task<void> seedEquipements(RecordRegister<Equipement>& reg) {
  co_await reg.put(QStringLiteral("EQ001"),
                   std::make_shared<Equipement>("EQ001", "Presse hydraulique", "Machine",
                                                day(2022, 1, 15)));
  co_await reg.put(QStringLiteral("EQ002"),
                   std::make_shared<Equipement>("EQ002", "Convoyeur #1", "Transport",
                                                Clock::now().addSecs(-380 * kDay)));
  co_await reg.put(QStringLiteral("EQ003"),
                   std::make_shared<Equipement>("EQ003", "Four industriel", "Chauffage",
                                                Clock::now().addSecs(-25 * kDay)));
}

// The type text matters: MaintenanceIndex::isPreventive() compares it exactly, accent included.
// INT001 therefore counts as preventive maintenance of EQ001, ending on 2 June 2024, while INT002
// gives EQ002 none.
QCoro::Task<void> seedInterventions(VessaService& service) {
  co_await service.addOrUpdateIntervention(std::make_shared<Intervention>(
      "INT001", "EQ001", day(2024, 6, 1), day(2024, 6, 2), QStringLiteral("Préventive"), 300.0,
      6, false));
  co_await service.addOrUpdateIntervention(std::make_shared<Intervention>(
      "INT002", "EQ002", day(2024, 6, 5), day(2024, 6, 6), QStringLiteral("Corrective"), 1200.0,
      10, true));
}

// Each breakdown ends before the intervention on the same equipment begins: EQ001 on 11 May
// against 1 June, EQ002 on 20 May against 5 June.
QCoro::Task<void> seedPannes(VessaService& service) {
  co_await service.addOrUpdatePanne(std::make_shared<Panne>(
      "PAN001", "EQ001", day(2024, 5, 10), day(2024, 5, 11), QStringLiteral("Roulement usé")));
  co_await service.addOrUpdatePanne(std::make_shared<Panne>(
      "PAN002", "EQ002", day(2024, 5, 18), day(2024, 5, 20), QStringLiteral("Moteur bloqué")));
}

QCoro::Task<void> seedCollaborateurs(RecordRegister<Collaborateur>& reg) {
  struct Person {
    const char* prenom;
    const char* nom;
    Role fonction;
  };
  static const Person people[] = {
      {"Tavien", "ALVIQUET", Role::technicien},
      {"Norvin", "CORVET", Role::technicien},
      {"Mirel", "DRESSOT-FANIEL", Role::technicien},
      {"Ovan", "ESPARIL Ovan", Role::technicien},  // last name then first name, as entered
      {"Quenel", "FIRMANE", Role::technicien},
      {"Liaro", "GASPEL", Role::technicien},
      {"Ravo Idrane", "HOLVAR", Role::technicien},
      {"Bastel", "JORVANT", Role::technicien},
      {"Eliard", "KESTRAN", Role::technicien},
      {"Lunod", "PERVALON", Role::administrateur},
  };
  for (const Person& p : people) {
    // A new object for each person, because the register is handed a shared pointer: reusing one
    // object would change a record already added.
    auto c = std::make_shared<Collaborateur>();
    c->nom = QString::fromUtf8(p.nom);
    c->prenom = QString::fromUtf8(p.prenom);
    c->fonction = p.fonction;
    // Unlike the put() calls elsewhere, add() is given no key. Running this loop twice is
    // prevented only by the count test in addDemoData().
    co_await reg.add(c);
  }
}

QCoro::Task<void> seedArticles(RecordRegister<Article>& reg) {
  const std::shared_ptr<Article> articles[] = {
      std::make_shared<Article>("Consommables", "CONS001", 100, 20, 200, 30, 5.99,
                                QStringLiteral("Gants de protection taille L")),
      std::make_shared<Article>("Outillages manuels", "OUT001", 10, 2, 15, 3, 49.99,
                                QStringLiteral("Clé à molette réglable 300mm")),
      std::make_shared<Article>("Visseries", "VIS001", 500, 100, 1000, 150, 0.15,
                                QStringLiteral("Vis M8x20mm acier inoxydable")),
  };
  // The key is read from the article itself, so key and codeArticle cannot differ.
  for (const auto& a : articles) co_await reg.put(a->codeArticle, a);
}

QCoro::Task<void> seedKanbanTasks(RecordRegister<KanbanTask>& reg) {
  struct Task {
    const char* title;
    const char* description;
    // Days from now, negative for the past: -2 becomes -172800 seconds, a due date two days ago.
    qint64 dueInDays;
    KanbanStatus status;
    uint32_t color;
  };
  static const Task tasks[] = {
      {"Vérifier l'huile de la presse",
       "Vérification du niveau d'huile et appoint si nécessaire pour la presse hydraulique.", 7,
       KanbanStatus::todo, 0xFF2196F3},
      {"Changer courroie Convoyeur #1",
       "Remplacement de la courroie principale du convoyeur numéro 1.", 3,
       KanbanStatus::inProgress, 0xFFFF9800},
      {"Nettoyage Four industriel",
       "Nettoyage complet des chambres de cuisson et des filtres du four.", -2,
       KanbanStatus::done, 0xFF4CAF50},
      {"Planifier maintenance EQ003",
       "Préparer le planning de maintenance préventive pour l'équipement EQ003.", 14,
       KanbanStatus::todo, 0xFF9C27B0},
      {"Commander pièces rechange",
       "Commander les pièces détachées pour la prochaine maintenance du Convoyeur #1.", 10,
       KanbanStatus::inProgress, 0xFFF44336},
  };
  for (const Task& t : tasks) {
    auto task = std::make_shared<KanbanTask>(
        newUuid(), QString::fromUtf8(t.title), QString::fromUtf8(t.description),
        Clock::now().addSecs(t.dueInDays * kDay), t.status, t.color);
    // The identifier is made once, in the constructor call, and read back here as the key, so
    // record and key agree.
    co_await reg.put(task->id, task);
  }
}

}  // namespace

// A register holding even one record is left as it is, so a second call adds nothing to what the
// first one filled.
QCoro::Task<void> addDemoData(VessaService& service) {
  // Through the registers: the same on the embedded store and on a server.
  if (service.equipementRegister().count() == 0)
    co_await seedEquipements(service.equipementRegister());
  if (service.interventionRegister().count() == 0) co_await seedInterventions(service);
  if (service.panneRegister().count() == 0) co_await seedPannes(service);
  if (service.collaborateurRegister().count() == 0)
    co_await seedCollaborateurs(service.collaborateurRegister());
  if (service.articleRegister().count() == 0) co_await seedArticles(service.articleRegister());
  if (service.kanbanTaskRegister().count() == 0)
    co_await seedKanbanTasks(service.kanbanTaskRegister());
}
