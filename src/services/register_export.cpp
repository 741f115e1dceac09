/*
 * Turns the records of one register into the bytes of a CSV file, in two stages. snapshot() reads
 * the service and copies what the file needs, including values worked out from other registers,
 * such as equipment names and due dates. csv() then builds the table from that copy alone, without
 * touching the service, reporting progress and stopping on a cancel as it goes. A second
 * snapshot() narrows and reorders the rows to those a list shows, matched by a text identity. Each
 * kind of register fills its own list in the snapshot, and `which` tells csv() which one to write.
 */
#include "register_export.h"

#include <QHash>

#include <algorithm>
#include <array>

#include "clock.h"
#include "csv_writer.h"
#include "list_order.h"
#include "maintenance_schedule.h"
#include "vessa_service.h"
#include "work_progress.h"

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
  // A null service reads as an empty register. Null records are taken out here because the callers
  // dereference every entry without testing it.
  if (!service) return {};
  auto values = (service->*reg)().all();
  values.erase(std::remove(values.begin(), values.end(), nullptr), values.end());
  return values;
}

// Copies, in order: the file is built from these while the stored records
// may change (a form edits a stored record in place).
template <class E>
std::vector<E> copies(const std::vector<std::shared_ptr<E>>& values) {
  // Copies the records themselves, not the pointers, so the snapshot shares no record with the
  // register. Entries must not be null, which openValues ensures.
  std::vector<E> out;
  out.reserve(values.size());
  for (const auto& value : values) out.push_back(*value);
  return out;
}

// Names by equipment id, gathered once so that each breakdown or intervention row costs a lookup
// instead of a search of the register.
QHash<QString, QString> equipementNames(const VessaService* service) {
  QHash<QString, QString> names;
  for (const auto& e : openValues<Equipement>(service, &VessaService::equipementRegister))
    names.insert(e->id, e->nom);
  return names;
}

// Adds each value's row, telling the rows done and stopping at a cancel.
template <class E, class RowOf>
void addRows(csv::Writer& out, const std::vector<E>& values, const WorkProgress& progress,
             RowOf rowOf) {
  // Progress and cancel are looked at once per 256 rows, to keep their cost off each row. With 600
  // rows, the steps told are 0, 256, 512 and finally 600 of 600.
  constexpr int kStep = 256;
  const int total = int(values.size());
  for (int i = 0; i < total; ++i) {
    if (i % kStep == 0) {
      progress.checkpoint();
      progress.step(i, total);
    }
    out.addRow(rowOf(values[size_t(i)]));
  }
  // Catches a cancel that came during the last rows, after the loop's final check, before the work
  // is told as complete. An empty register skips the loop and still reports 0 of 0.
  progress.checkpoint();
  progress.step(total, total);
}

// The order of the fields in each row must follow the order of the headers given to the writer;
// the same holds for the four functions below.
QByteArray equipements(const Snapshot& data, const WorkProgress& progress) {
  csv::Writer out({QStringLiteral("Identifiant"), QStringLiteral("Nom de l'équipement"),
                   QStringLiteral("Type"), QStringLiteral("Date de mise en service"),
                   QStringLiteral("Prochaine maintenance"), QStringLiteral("Statut")});
  addRows(out, data.equipements, progress, [](const std::pair<Equipement, MaintenanceDue>& row) {
    // The due date was worked out when the snapshot was taken, so this step needs neither the
    // schedule nor the service.
    const auto& [e, due] = row;
    return std::vector<Field>{csv::text(e.id), csv::text(e.nom), csv::text(e.type),
                              csv::date(e.dateMiseEnService), csv::date(due.day),
                              csv::label(maintenanceStatusLabel(due.status))};
  });
  return out.bytes();
}

QByteArray pannes(const Snapshot& data, const WorkProgress& progress) {
  csv::Writer out({QStringLiteral("Identifiant"), QStringLiteral("Identifiant de l'équipement"),
                   QStringLiteral("Équipement en panne"), QStringLiteral("Cause de la panne"),
                   QStringLiteral("Date de la panne"), QStringLiteral("Date de réparation"),
                   QStringLiteral("Statut")});
  addRows(out, data.pannes, progress, [&](const Panne& p) {
    // An equipment id with no entry in the names gives an empty name, while the id column still
    // shows what the breakdown refers to. A breakdown without a repair date leaves that cell
    // blank.
    return std::vector<Field>{
        csv::text(p.id), csv::text(p.equipementId), csv::text(data.equipementNames.value(p.equipementId)),
        csv::text(p.cause), csv::date(p.datePanne),
        p.dateReparation ? csv::date(*p.dateReparation) : Field{},
        csv::label(p.isRepaired() ? QStringLiteral("Réparé") : QStringLiteral("En cours"))};
  });
  return out.bytes();
}

QByteArray interventions(const Snapshot& data, const WorkProgress& progress) {
  csv::Writer out({QStringLiteral("Identifiant"), QStringLiteral("Identifiant de l'équipement"),
                   QStringLiteral("Équipement concerné"), QStringLiteral("Type d'intervention"),
                   QStringLiteral("Date de début"), QStringLiteral("Date de fin"),
                   QStringLiteral("Coût (€)"), QStringLiteral("Durée (h)"),
                   QStringLiteral("Intervention Urgente")});
  addRows(out, data.interventions, progress, [&](const Intervention& i) {
    // The equipment's name comes from the snapshot's lookup, as for breakdowns. Type is written as
    // typed text, being read from the record, whereas the urgent column is one of two fixed
    // labels.
    return std::vector<Field>{csv::text(i.id), csv::text(i.equipementId),
                              csv::text(data.equipementNames.value(i.equipementId)),
                              csv::text(i.type), csv::date(i.dateDebut), csv::date(i.dateFin),
                              csv::amount(i.cout), csv::integer(i.duree),
                              csv::label(i.urgente ? QStringLiteral("Oui") : QStringLiteral("Non"))};
  });
  return out.bytes();
}

QByteArray collaborateurs(const Snapshot& data, const WorkProgress& progress) {
  csv::Writer out({QStringLiteral("Identifiant"), QStringLiteral("Prénom"), QStringLiteral("Nom"),
                   QStringLiteral("Fonction")});
  addRows(out, data.collaborateurs, progress, [](const std::pair<Field, Collaborateur>& row) {
    // The id is a ready-made field because a collaborator's key belongs to the register and not to
    // the record; snapshot() resolved it while the register was at hand.
    const auto& [id, c] = row;
    return std::vector<Field>{id, csv::text(c.prenom), csv::text(c.nom),
                              csv::label(roleLabel(c.fonction))};
  });
  return out.bytes();
}

QByteArray articles(const Snapshot& data, const WorkProgress& progress) {
  csv::Writer out({QStringLiteral("Catégorie"), QStringLiteral("Code Article"),
                   QStringLiteral("Stock Initial"), QStringLiteral("Stock Minimum"),
                   QStringLiteral("Stock Maximum"), QStringLiteral("Point de Commande"),
                   QStringLiteral("Prix Unitaire (€)"), QStringLiteral("Commentaire")});
  addRows(out, data.articles, progress, [](const Article& a) {
    return std::vector<Field>{csv::text(a.category), csv::text(a.codeArticle),
                              csv::integer(a.stockInitial), csv::integer(a.stockMini),
                              csv::integer(a.stockMaxi), csv::integer(a.pointCommande),
                              csv::amount(a.prixUnitaire), csv::text(a.commentaire)};
  });
  return out.bytes();
}

}  // namespace

// Gives an empty text for a value that has no entry in kNames, so a new kind of register must be
// added there as well as in the switches below.
QString registerName(Register which) {
  for (const auto& [kind, name] : kNames)
    if (kind == which) return QString::fromLatin1(name);
  return {};
}

// The inverse of registerName. The match is exact, case included: "pannes" is found, "Pannes"
// gives nothing.
std::optional<Register> registerNamed(const QString& name) {
  for (const auto& [kind, known] : kNames)
    if (name == QLatin1String(known)) return kind;
  return std::nullopt;
}

// For breakdowns on 5 March 2024 this gives "pannes_2024-03-05.csv". Year first makes the files of
// one register sort by date.
QString proposedFileName(Register which, const QDate& day) {
  return registerName(which) + QLatin1Char('_') + day.toString(QStringLiteral("yyyy-MM-dd")) +
         QStringLiteral(".csv");
}

// Fills only the list of the register asked for, plus the equipment names where rows refer to
// equipment. A null service gives an empty snapshot, which still exports as a file with its
// headers.
std::shared_ptr<const Snapshot> snapshot(Register which, const VessaService* service) {
  auto data = std::make_shared<Snapshot>();
  data->which = which;
  data->now = Clock::now();
  switch (which) {
    case Register::equipements:
      // The due dates are read here: the schedule follows the service's
      // rule, plans and latest preventive interventions.
      if (service) {
        // One schedule serves all the rows, and it works from the snapshot's own time, so every
        // due date and status is judged at the same moment.
        MaintenanceSchedule schedule(*service, data->now);
        for (const auto& e : openValues<Equipement>(service, &VessaService::equipementRegister))
          data->equipements.emplace_back(*e, schedule.of(*e));
      }
      break;
    case Register::pannes:
      // The breakdown list's order.
      data->pannes = copies(list_order::latestFirst(
          openValues<Panne>(service, &VessaService::panneRegister),
          [](const Panne& p) { return p.datePanne; }));
      data->equipementNames = equipementNames(service);
      break;
    case Register::interventions:
      // The intervention list's order.
      data->interventions = copies(list_order::latestFirst(
          openValues<Intervention>(service, &VessaService::interventionRegister),
          [](const Intervention& i) { return i.dateDebut; }));
      data->equipementNames = equipementNames(service);
      break;
    case Register::collaborateurs:
      for (const auto& c :
           openValues<Collaborateur>(service, &VessaService::collaborateurRegister)) {
        // The service needs no null test here: with a null one, openValues returned nothing and
        // the loop body does not run. A record without a key gets a blank id, a number key an
        // integer field, a text key a typed field.
        const auto key = service->collaborateurRegister().keyOf(*c);
        const Field id = !key              ? Field{}
                         : key->isNumber() ? csv::integer(key->number())
                                           : csv::text(key->text());
        data->collaborateurs.emplace_back(id, *c);
      }
      break;
    case Register::articles:
      data->articles = copies(openValues<Article>(service, &VessaService::articleRegister));
      break;
  }
  return data;
}

// Adding all five sizes gives the right count without looking at `which`, since snapshot() leaves
// the other four lists empty. The equipment names are a lookup and are not counted.
int rowCount(const Snapshot& data) {
  return int(data.equipements.size() + data.pannes.size() + data.interventions.size() +
             data.collaborateurs.size() + data.articles.size());
}

QByteArray csv(const Snapshot& data, const WorkProgress& progress) {
  switch (data.which) {
    case Register::equipements:
      return equipements(data, progress);
    case Register::pannes:
      return pannes(data, progress);
    case Register::interventions:
      return interventions(data, progress);
    case Register::collaborateurs:
      return collaborateurs(data, progress);
    case Register::articles:
      return articles(data, progress);
  }
  return {};
}

namespace {

// The rows of `rows` whose identity `shown` names, in the order of `shown`.
template <class Row, class IdOf>
void keepShown(std::vector<Row>& rows, const QStringList& shown, IdOf idOf) {
  // Shown {c, a} over rows a, b, c gives positions c=0 and a=1; b is dropped and the sort yields
  // c, a. An identity listed twice keeps its last position, and one that matches no row is passed
  // over.
  QHash<QString, qsizetype> position;
  position.reserve(shown.size());
  for (qsizetype i = 0; i < shown.size(); ++i) position.insert(shown[i], i);
  // Holds pointers into `rows`, so that vector must not grow or be replaced until the chosen rows
  // have been moved out of it.
  std::vector<std::pair<qsizetype, Row*>> kept;
  kept.reserve(std::min(rows.size(), size_t(shown.size())));
  for (Row& row : rows) {
    const auto it = position.constFind(idOf(row));
    if (it != position.cend()) kept.emplace_back(*it, &row);
  }
  std::sort(kept.begin(), kept.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Row> ordered;
  ordered.reserve(kept.size());
  for (auto& [at, row] : kept) ordered.push_back(std::move(*row));
  rows = std::move(ordered);
}

}  // namespace

// The prefix keeps a number and a text of the same digits apart: the integer 12 becomes "12" and
// the text "12" becomes "s:12". The lists' identities, keyOfIdentity and the collaborator filter
// below depend on this form.
QString keyIdentity(const RecordKey& key) {
  return key.isNumber() ? QString::number(key.number()) : QStringLiteral("s:") + key.text();
}

namespace {

// Reverses keyIdentity. The prefix is tested first and only one is removed, so the text key "s:5",
// written "s:s:5", comes back whole. Anything else must read as an integer, or there is no key.
std::optional<RecordKey> keyOfIdentity(const QString& identity) {
  if (identity.startsWith(QLatin1String("s:"))) return RecordKey(identity.mid(2));
  bool ok = false;
  const qint64 number = identity.toLongLong(&ok);
  return ok ? std::optional<RecordKey>(RecordKey(number)) : std::nullopt;
}

// The articles `shown` names, in its order, read by key: a few rows of a
// large shop copy no other article.
std::vector<Article> shownArticles(const VessaService* service, const QStringList& shown) {
  std::vector<Article> out;
  if (!service || !service->articleRegister().isOpen()) return out;
  out.reserve(size_t(shown.size()));
  for (const QString& identity : shown) {
    // An identity that names no key, or an article no longer in the register, is skipped, so the
    // result can be shorter than `shown`.
    const auto key = keyOfIdentity(identity);
    const auto article = key ? service->articleRegister().get(*key) : nullptr;
    if (article) out.push_back(*article);
  }
  return out;
}

}  // namespace

std::shared_ptr<const Snapshot> snapshot(Register which, const VessaService* service,
                                         const QStringList& shown) {
  if (which == Register::articles) {
    auto data = std::make_shared<Snapshot>();
    data->which = which;
    data->now = Clock::now();
    data->articles = shownArticles(service, shown);
    return data;
  }
  // Dropping the const is allowed because the snapshot was created as a modifiable object and
  // nobody else holds it yet. It becomes const again on return.
  auto data = std::const_pointer_cast<Snapshot>(snapshot(which, service));
  switch (which) {
    case Register::equipements:
      keepShown(data->equipements, shown, [](const auto& row) { return row.first.id; });
      break;
    case Register::pannes:
      keepShown(data->pannes, shown, [](const Panne& p) { return p.id; });
      break;
    case Register::interventions:
      keepShown(data->interventions, shown, [](const Intervention& i) { return i.id; });
      break;
    case Register::collaborateurs:
      // Must build the same text as keyIdentity, here from the id field since the key itself was
      // not kept; otherwise the rows would match nothing in `shown` and vanish from the file.
      keepShown(data->collaborateurs, shown, [](const std::pair<Field, Collaborateur>& row) {
        // A number key is written as the application's own label, a text key as typed.
        return row.first.typed ? QStringLiteral("s:") + row.first.text : row.first.text;
      });
      break;
    case Register::articles:
      break;  // read above, by key
  }
  return data;
}

// Does both stages in one call on the calling thread, with a default progress. The temporary
// snapshot lives until csv() has returned its bytes.
QByteArray csv(Register which, const VessaService* service) {
  return csv(*snapshot(which, service), WorkProgress{});
}

}  // namespace register_export
