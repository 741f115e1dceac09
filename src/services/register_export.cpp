#include "register_export.h"

#include <QHash>

#include <algorithm>
#include <array>

#include "clock.h"
#include "csv_writer.h"
#include "local_sort_key.h"
#include "maintenance_calendar.h"
#include "vessa_service.h"

namespace register_export {

namespace {

using csv::Field;

// Every text that comes out of a record is written as typed (csv::text):
// whatever put it in the file, a spreadsheet must not run it.

constexpr std::array<std::pair<Register, const char*>, 5> kNames{{
    {Register::equipements, "equipements"},
    {Register::pannes, "pannes"},
    {Register::interventions, "interventions"},
    {Register::collaborateurs, "collaborateurs"},
    {Register::articles, "articles"},
}};

// The register's records in key order; none when it is not open.
template <class E>
std::vector<std::shared_ptr<E>> openValues(const VessaService* service,
                                           RecordRegister<E>& (VessaService::*reg)() const) {
  if (!service) return {};
  auto values = (service->*reg)().all();
  values.erase(std::remove(values.begin(), values.end(), nullptr), values.end());
  return values;
}

QHash<QString, QString> equipementNames(const VessaService* service) {
  QHash<QString, QString> names;
  for (const auto& e : openValues<Equipement>(service, &VessaService::equipementRegister))
    names.insert(e->id, e->nom);
  return names;
}

QByteArray equipements(const VessaService* service) {
  csv::Writer out({QStringLiteral("Identifiant"), QStringLiteral("Nom de l'équipement"),
                   QStringLiteral("Type"), QStringLiteral("Date de mise en service"),
                   QStringLiteral("Prochaine maintenance"), QStringLiteral("Statut")});
  if (!service) return out.bytes();
  MaintenanceCalendar calendar(*service);
  for (const auto& e : openValues<Equipement>(service, &VessaService::equipementRegister)) {
    const auto due = calendar.of(*e);
    out.addRow({csv::text(e->id), csv::text(e->nom), csv::text(e->type),
                csv::date(e->dateMiseEnService), csv::date(due.day),
                csv::label(maintenanceStatusLabel(due.status))});
  }
  return out.bytes();
}

QByteArray pannes(const VessaService* service) {
  csv::Writer out({QStringLiteral("Identifiant"), QStringLiteral("Identifiant de l'équipement"),
                   QStringLiteral("Équipement en panne"), QStringLiteral("Cause de la panne"),
                   QStringLiteral("Date de la panne"), QStringLiteral("Date de réparation"),
                   QStringLiteral("Statut")});
  // The breakdown list's order.
  const auto values = list_order::latestFirst(openValues<Panne>(service, &VessaService::panneRegister),
                                              [](const Panne& p) { return p.datePanne; });
  const auto names = equipementNames(service);
  for (const auto& p : values) {
    out.addRow(
        {csv::text(p->id), csv::text(p->equipementId), csv::text(names.value(p->equipementId)),
         csv::text(p->cause), csv::date(p->datePanne),
         p->dateReparation ? csv::date(*p->dateReparation) : Field{},
         csv::label(p->isRepaired() ? QStringLiteral("Réparé") : QStringLiteral("En cours"))});
  }
  return out.bytes();
}

QByteArray interventions(const VessaService* service) {
  csv::Writer out({QStringLiteral("Identifiant"), QStringLiteral("Identifiant de l'équipement"),
                   QStringLiteral("Équipement concerné"), QStringLiteral("Type d'intervention"),
                   QStringLiteral("Date de début"), QStringLiteral("Date de fin"),
                   QStringLiteral("Coût (€)"), QStringLiteral("Durée (h)"),
                   QStringLiteral("Intervention Urgente")});
  // The intervention list's order.
  const auto values =
      list_order::latestFirst(openValues<Intervention>(service, &VessaService::interventionRegister),
                              [](const Intervention& i) { return i.dateDebut; });
  const auto names = equipementNames(service);
  for (const auto& i : values) {
    out.addRow({csv::text(i->id), csv::text(i->equipementId),
                csv::text(names.value(i->equipementId)), csv::text(i->type),
                csv::date(i->dateDebut), csv::date(i->dateFin), csv::amount(i->cout),
                csv::integer(i->duree),
                csv::label(i->urgente ? QStringLiteral("Oui") : QStringLiteral("Non"))});
  }
  return out.bytes();
}

QByteArray collaborateurs(const VessaService* service) {
  csv::Writer out({QStringLiteral("Identifiant"), QStringLiteral("Prénom"), QStringLiteral("Nom"),
                   QStringLiteral("Fonction")});
  for (const auto& c : openValues<Collaborateur>(service, &VessaService::collaborateurRegister)) {
    const auto key = service->collaborateurRegister().keyOf(*c);
    const Field id = !key              ? Field{}
                     : key->isNumber() ? csv::integer(key->number())
                                       : csv::text(key->text());
    out.addRow({id, csv::text(c->prenom), csv::text(c->nom), csv::label(roleLabel(c->fonction))});
  }
  return out.bytes();
}

QByteArray articles(const VessaService* service) {
  csv::Writer out({QStringLiteral("Catégorie"), QStringLiteral("Code Article"),
                   QStringLiteral("Stock Initial"), QStringLiteral("Stock Minimum"),
                   QStringLiteral("Stock Maximum"), QStringLiteral("Point de Commande"),
                   QStringLiteral("Prix Unitaire (€)"), QStringLiteral("Commentaire")});
  for (const auto& a : openValues<Article>(service, &VessaService::articleRegister)) {
    out.addRow({csv::text(a->category), csv::text(a->codeArticle), csv::integer(a->stockInitial),
                csv::integer(a->stockMini), csv::integer(a->stockMaxi),
                csv::integer(a->pointCommande), csv::amount(a->prixUnitaire),
                csv::text(a->commentaire)});
  }
  return out.bytes();
}

}  // namespace

QString registerName(Register which) {
  for (const auto& [kind, name] : kNames)
    if (kind == which) return QString::fromLatin1(name);
  return {};
}

std::optional<Register> registerNamed(const QString& name) {
  for (const auto& [kind, known] : kNames)
    if (name == QLatin1String(known)) return kind;
  return std::nullopt;
}

QString proposedFileName(Register which, const QDate& day) {
  return registerName(which) + QLatin1Char('_') + day.toString(QStringLiteral("yyyy-MM-dd")) +
         QStringLiteral(".csv");
}

QByteArray csv(Register which, const VessaService* service) {
  switch (which) {
    case Register::equipements:
      return equipements(service);
    case Register::pannes:
      return pannes(service);
    case Register::interventions:
      return interventions(service);
    case Register::collaborateurs:
      return collaborateurs(service);
    case Register::articles:
      return articles(service);
  }
  return {};
}

}  // namespace register_export
