/*
 * Lists the interventions, latest start first unless the query asks for another order. refresh()
 * brings source_ up to date, shownRows() picks and orders rows from it, and rows_, which the views
 * read, takes the result. Titles and search texts contain the equipment's name, which the
 * intervention does not hold, so a change in another register can alter a row whose own record is
 * untouched; refresh() carries the set of equipment concerned for that reason.
 */
#include "intervention_list_model.h"

#include <QHash>

#include <algorithm>

#include "clock.h"
#include "french_format.h"
#include "list_order.h"
#include "search_text.h"

InterventionListModel::InterventionListModel(QObject* parent) : ServiceListModel(parent) {}

InterventionListModel::~InterventionListModel() = default;

int InterventionListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant InterventionListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Row& row = rows_[size_t(index.row())];
  const Intervention& i = *row.intervention;
  switch (role) {
    case InterventionIdRole:
      return i.id;
    case Qt::DisplayRole:
    case TitleRole: {
      // Looked up when a view asks: a rebuild of a long list touches no
      // name, only the rows shown do.
      return i.type + QStringLiteral(" sur ") +
             equipementNom(i.equipementId).value_or(QStringLiteral("Équipement supprimé"));
    }
    case SubtitleRole:
      // Formatted when a view asks: the rows nobody looks at cost nothing.
      return QStringLiteral("Du ") + french_format::shortDate(i.dateDebut) +
             QStringLiteral(" au ") + french_format::shortDate(i.dateFin) +
             QStringLiteral("\nCoût: ") + french_format::euros(i.cout);
    case UrgentRole:
      return i.urgente;
  }
  return {};
}

QHash<int, QByteArray> InterventionListModel::roleNames() const {
  return {
      {InterventionIdRole, "interventionId"},
      {TitleRole, "title"},
      {SubtitleRole, "subtitle"},
      {UrgentRole, "urgent"},
  };
}

void InterventionListModel::refresh() {
  // A renamed or deleted piece of equipment changes the titles of its rows
  // (and what a search by its name finds).
  const QSet<QString> moved = refreshSourceNamingEquipement(
      &VessaService::interventionRegister, source_, folded_, [this] { return readRows(); });
  // Has to follow the call above, since it reads source_ and the folded texts that the call
  // renews.
  std::vector<Row> next = shownRows();

  // A first read has nothing to match: one insertion, without the search.
  if (rows_.empty()) {
    // The range given to beginInsertRows() includes its last row: 3 rows are announced as 0 to 2.
    // An empty result would be announced as 0 to -1, hence the return.
    if (next.empty()) return;
    beginInsertRows({}, 0, int(next.size()) - 1);
    rows_ = std::move(next);
    endInsertRows();
    emit countChanged();
    return;
  }
  applyRows(
      rows_, std::move(next), [](const Row& r) { return r.intervention->id; },
      [&moved](const Row& a, const Row& b) {
        // sameContent() compares the equipment's id, not its name, so a row whose equipment was
        // renamed would pass as unchanged and keep its old title on screen.
        return sameContent(a, b) && !moved.contains(b.intervention->equipementId);
      });
}

// Leaves rows_ alone: the row goes when a later refresh no longer finds the record.
void InterventionListModel::deleteIntervention(const QString& id) {
  if (!service()) return;
  deleteDetached(service()->deleteIntervention(id));
}

std::vector<InterventionListModel::Row> InterventionListModel::readRows() const {
  std::vector<Row> rows;
  const auto* interventions = openRegister(&VessaService::interventionRegister);
  if (!interventions) return rows;

  // Sorted through plain numbers: comparing date-times costs more than the
  // rest of the rebuild. Each start is read once.
  auto sorted = list_order::latestFirstWithKeys(
      interventions->all(), [](const Intervention& r) -> const QDateTime& { return r.dateDebut; });
  rows.reserve(sorted.size());
  // The sort key is kept in the row as its start, so the period filter compares plain numbers
  // without converting the date again. The record is moved out of the sorted list, which is not
  // used afterwards.
  for (auto& dated : sorted) rows.push_back(Row{std::move(dated.record), dated.key});
  return rows;
}

std::vector<InterventionListModel::Row> InterventionListModel::shownRows() {
  const ListQuery& q = *query();
  const QString kind = q.filter(QStringLiteral("kind")).toString();
  const bool urgentOnly = q.filter(QStringLiteral("urgent")).toBool();
  const QString equipementId = q.filter(QStringLiteral("equipement")).toString();
  const QString period = q.filter(QStringLiteral("period")).toString();
  // Stays empty for no period or an unknown one, and then no date is refused. An optional is used
  // because any number, even 0, could be a real limit.
  std::optional<qint64> since;
  const QDateTime now = Clock::now();
  if (period == QLatin1String("30j")) since = list_order::localSortKey(now.addDays(-30));
  // Calendar months, not a number of days: from 29 February 2024 the limit falls on 28 February
  // 2023, as Qt moves a missing day back to the end of the month.
  if (period == QLatin1String("12m")) since = list_order::localSortKey(now.addMonths(-12));

  auto rows = keptRows(source_, [&](size_t i, const Row& row) {
    const Intervention& it = *row.intervention;
    if (!kind.isEmpty() && it.type != kind) return false;
    if (urgentOnly && !it.urgente) return false;
    if (!equipementId.isEmpty() && it.equipementId != equipementId) return false;
    // Both sides are keys from list_order, so they compare directly. A start exactly at the limit
    // is kept, and there is no upper limit: interventions still to come pass too.
    if (since && row.start < *since) return false;
    if (q.words().isEmpty()) return true;
    // Equipment that is not found adds no text here, unlike in the title, so searching for
    // "supprimé" does not match the placeholder shown there.
    const QString& text = folded_.at(i, [&] {
      return search_text::fold(it.type + QLatin1Char(' ') +
                               equipementNom(it.equipementId).value_or(QString()));
    });
    return search_text::containsAll(text, q.words());
  });

  const QString sort = q.sort();
  if (sort == QLatin1String("cost")) {
    // The greater-than puts the highest cost first, and stability keeps equal costs latest first:
    // 50, 80, 50 becomes 80 followed by the two 50s in their former order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
      return a.intervention->cout > b.intervention->cout;
    });
  } else if (sort == QLatin1String("duration")) {
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
      return a.intervention->duree > b.intervention->duree;
    });
  }
  return rows;
}

// Covers the fields that the roles show. The duration is left out because no role shows it; it
// only affects the position of a row when sorting by duration.
bool InterventionListModel::sameContent(const Row& a, const Row& b) {
  // An untouched record is the very same object in the register.
  if (a.intervention == b.intervention) return true;
  const Intervention& x = *a.intervention;
  const Intervention& y = *b.intervention;
  return x.type == y.type && x.equipementId == y.equipementId && x.dateDebut == y.dateDebut &&
         x.dateFin == y.dateFin && x.cout == y.cout && x.urgente == y.urgente;
}

// Taken from rows_, so the ids come in the order on screen, without those the query left out.
QStringList InterventionListModel::shownIds() const {
  QStringList ids;
  ids.reserve(qsizetype(rows_.size()));
  for (const Row& r : rows_) ids.append(r.intervention->id);
  return ids;
}
