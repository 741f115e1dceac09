#pragma once
// The five registers a list screen can export, each as the rows of a table
// (csv_writer.h): what the boxes hold at the moment of the call, with the
// column names the screens and forms use. Breakdowns and interventions carry
// the name of their equipment next to its identifier; an equipment that no
// longer exists leaves the name empty.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "article.h"
#include "collaborateur.h"
#include <QStringList>

#include "csv_writer.h"
#include "equipement.h"
#include "intervention.h"
#include "maintenance_rule.h"
#include "panne.h"
#include "record_key.h"

class VessaService;
struct WorkProgress;

namespace register_export {

enum class Register { equipements, pannes, interventions, collaborateurs, articles };

// "equipements", "pannes", "interventions", "collaborateurs", "articles".
QString registerName(Register which);
std::optional<Register> registerNamed(const QString& name);

// "pannes_2026-03-05.csv"
QString proposedFileName(Register which, const QDate& day);

// What a file is made from: the records copied, in the file's order, on the
// thread that owns the register. The file can then be built on another
// thread while the stored records change (a form edits a stored record in
// place).
struct Snapshot {
  Register which = Register::equipements;
  QDateTime now;
  std::vector<std::pair<Equipement, MaintenanceDue>> equipements;  // with the due date
  std::vector<Panne> pannes;
  std::vector<Intervention> interventions;
  std::vector<std::pair<csv::Field, Collaborateur>> collaborateurs;  // with the key
  std::vector<Article> articles;
  QHash<QString, QString> equipementNames;  // for breakdowns and interventions
};

// A register whose box is not open gives no rows.
std::shared_ptr<const Snapshot> snapshot(Register which, const VessaService* service);
// The rows a list shows, in its order: the records whose identities `shown`
// names (the record's id; for collaborators and articles the key, as
// keyIdentity() writes it), in the order of `shown`.
std::shared_ptr<const Snapshot> snapshot(Register which, const VessaService* service,
                                         const QStringList& shown);
// The identity of a record known by its key (collaborators, articles): "12"
// for a number key, "s:" followed by the text of a text key.
QString keyIdentity(const RecordKey& key);
int rowCount(const Snapshot& snapshot);

// The whole file, from any thread; `progress` hears the rows done and stops
// the work (WorkCancelled) once cancelled.
QByteArray csv(const Snapshot& snapshot, const WorkProgress& progress);

// The whole file at once. A register whose box is not open gives the header alone.
//   equipements:    key order (the identifiers)
//   pannes:         newest breakdown first, as the list shows them
//   interventions:  latest start first, as the list shows them
//   collaborateurs: the register's own order, with the key that names them
//   articles:       the shop table's order
QByteArray csv(Register which, const VessaService* service);

}  // namespace register_export
