/*
 * Turns the breakdown register into list rows for a view, sorted, filtered and searchable.
 * refresh() is the centre: it rereads source_, the full sorted list, then shownRows() picks from
 * it what the query keeps, and applyRows() brings rows_ to that result while signalling the
 * differences. Equipment names are not stored in the rows but looked up by id, so a change of
 * equipment has to be tracked beside the records themselves. folded_ keeps the prepared search
 * texts by position in source_.
 */
#include "panne_list_model.h"

#include <QHash>

#include <algorithm>

#include "french_format.h"
#include "list_order.h"
#include "search_text.h"

PanneListModel::PanneListModel(QObject* parent) : ServiceListModel(parent) {}

PanneListModel::~PanneListModel() = default;

// The list is flat: a valid parent is a row, and rows have no children.
int PanneListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant PanneListModel::data(const QModelIndex& index, int role) const {
  // This check also keeps the row within rows_, which is then indexed without another test.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Row& row = rows_[size_t(index.row())];
  const Panne& p = *row.panne;
  switch (role) {
    case PanneIdRole:
      return p.id;
    case Qt::DisplayRole:
    case CauseRole:
      return p.cause;
    case RepairedRole:
      return p.isRepaired();
    case StatusTextRole:
      return p.isRepaired() ? QStringLiteral("Réparé") : QStringLiteral("En cours");
    case SubtitleRole:
      // Formatted when a view asks: a rebuild of a long history costs
      // nothing for the rows nobody looks at.
      return QStringLiteral("Équipement: ") +
             equipementNom(p.equipementId).value_or(QStringLiteral("N/A")) +
             QStringLiteral("\nLe ") + french_format::shortDate(p.datePanne);
  }
  return {};
}

// Replaces the default role names, so QML sees these five only.
QHash<int, QByteArray> PanneListModel::roleNames() const {
  return {
      {PanneIdRole, "panneId"},   {CauseRole, "cause"},           {SubtitleRole, "subtitle"},
      {RepairedRole, "repaired"}, {StatusTextRole, "statusText"},
  };
}

void PanneListModel::refresh() {
  // A renamed or deleted piece of equipment changes the subtitles of its rows.
  const QSet<QString> moved = refreshSourceNamingEquipement(&VessaService::panneRegister, source_,
                                                            folded_, [this] { return readRows(); });
  applyRows(
      rows_, shownRows(), [](const Row& r) { return r.panne->id; },
      [&moved](const Row& a, const Row& b) {
        // The name in the subtitle lies outside the record. If equipment "7" is renamed, its
        // breakdowns are still the same objects and sameContent() is true, but "7" is in moved, so
        // their rows are signalled as changed.
        return sameContent(a, b) && !moved.contains(b.panne->equipementId);
      });
}

void PanneListModel::deletePanne(const QString& id) {
  if (!service()) return;
  deleteDetached(service()->deletePanne(id));
}

// Gives no rows when openRegister() returns null, so the list is then empty.
std::vector<PanneListModel::Row> PanneListModel::readRows() const {
  std::vector<Row> rows;
  const auto* pannes = openRegister(&VessaService::panneRegister);
  if (!pannes) return rows;

  // Sorted through plain numbers: comparing date-times costs more than the
  // rest of the rebuild.
  auto sorted =
      list_order::latestFirst(pannes->all(),
                              [](const Panne& r) -> const QDateTime& { return r.datePanne; });
  rows.reserve(sorted.size());
  for (auto& record : sorted) rows.push_back(Row{std::move(record)});
  return rows;
}

// The conditions add up: a row must pass the state, the equipment and the words. A state other
// than the two known ones filters nothing. The plain comparisons come first, so that no search
// text is made for a row they already drop.
std::vector<PanneListModel::Row> PanneListModel::shownRows() {
  const ListQuery& q = *query();
  const QString state = q.filter(QStringLiteral("state")).toString();
  const QString equipementId = q.filter(QStringLiteral("equipement")).toString();
  return keptRows(source_, [&](size_t i, const Row& row) {
    const Panne& p = *row.panne;
    if (state == QLatin1String("enCours") && p.isRepaired()) return false;
    if (state == QLatin1String("reparees") && !p.isRepaired()) return false;
    if (!equipementId.isEmpty() && p.equipementId != equipementId) return false;
    if (q.words().isEmpty()) return true;
    // The position i counts rows of source_, not shown rows, so a text stays valid when only the
    // query changes. Equipment without a name adds nothing here, though the subtitle shows "N/A"
    // for it.
    const QString& text = folded_.at(i, [&] {
      return search_text::fold(p.cause + QLatin1Char(' ') +
                               equipementNom(p.equipementId).value_or(QString()));
    });
    return search_text::containsAll(text, q.words());
  });
}

// The id is not compared, as refresh() gives it to applyRows() separately as the row's identity. A
// record field newly shown by data() must be compared here too, or its change would not be
// signalled.
bool PanneListModel::sameContent(const Row& a, const Row& b) {
  // An untouched record is the very same object in the register.
  if (a.panne == b.panne) return true;
  const Panne& x = *a.panne;
  const Panne& y = *b.panne;
  return x.cause == y.cause && x.equipementId == y.equipementId && x.datePanne == y.datePanne &&
         x.dateReparation == y.dateReparation;
}

// In the order shown, and only the rows the query kept.
QStringList PanneListModel::shownIds() const {
  QStringList ids;
  ids.reserve(qsizetype(rows_.size()));
  for (const Row& r : rows_) ids.append(r.panne->id);
  return ids;
}
