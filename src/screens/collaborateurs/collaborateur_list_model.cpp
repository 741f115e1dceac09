/*
 * Turns the stored collaborators into list rows in two stages: readRows() copies the register into
 * source_, then shownRows() filters that copy by the query, and the result is merged into rows_.
 * refresh() drives both and reads the register again only when the base class reports the copy
 * stale, so otherwise a refresh just filters again. data() and shownIds() look at rows_ alone.
 */
#include "collaborateur_list_model.h"

#include <QHash>

#include "register_export.h"
#include "search_text.h"

CollaborateurListModel::CollaborateurListModel(QObject* parent) : ServiceListModel(parent) {}

CollaborateurListModel::~CollaborateurListModel() = default;

int CollaborateurListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QString CollaborateurListModel::badgeLetter(const QString& prenom) {
  if (prenom.isEmpty()) return QStringLiteral("?");
  // A character outside the BMP is two code units: half of it draws nothing.
  const qsizetype length =
      prenom.size() > 1 && prenom[0].isHighSurrogate() && prenom[1].isLowSurrogate() ? 2 : 1;
  return prenom.left(length);
}

QVariant CollaborateurListModel::data(const QModelIndex& index, int role) const {
  // Rejects an index that is out of range, has a parent or belongs to another model, which keeps
  // the unchecked access to rows_ below in bounds.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Row& row = rows_[size_t(index.row())];
  switch (role) {
    case CollaborateurKeyRole: return row.key;
    case BadgeTextRole: return badgeLetter(row.prenom);
    case Qt::DisplayRole:
    case TitleRole: return row.prenom + QLatin1Char(' ') + row.nom;
    case SubtitleRole: return roleLabel(row.fonction);
  }
  return {};
}

QHash<int, QByteArray> CollaborateurListModel::roleNames() const {
  // These names replace the base class's defaults, so Qt::DisplayRole, which data() also answers,
  // has no name in QML.
  return {
      {CollaborateurKeyRole, "collaborateurKey"},
      {BadgeTextRole, "badgeText"},
      {TitleRole, "title"},
      {SubtitleRole, "subtitle"},
  };
}

void CollaborateurListModel::refresh() {
  watchRegister(openRegister(&VessaService::collaborateurRegister));
  if (sourceStale()) {
    source_ = readRows();
    // folded_ is addressed by position in source_, so it is reset with each new copy; otherwise a
    // search could match the text of whoever held that position before.
    folded_.reset(source_.size());
  }
  // Counted before the query narrows the rows.
  setTotalCount(int(source_.size()));
  // Rows are paired by id; the key needs no comparison because the id is made from it.
  applyRows(rows_, shownRows(), [](const Row& r) { return r.id; }, [](const Row& a, const Row& b) {
    return a.prenom == b.prenom && a.nom == b.nom && a.fonction == b.fonction;
  });
}

void CollaborateurListModel::deleteCollaborateur(qint64 key) {
  // A row with a text key carries -1, so asking to delete it does nothing.
  if (!service() || key < 0) return;
  deleteDetached(service()->deleteCollaborateur(key));
}

std::vector<CollaborateurListModel::Row> CollaborateurListModel::readRows() const {
  std::vector<Row> rows;
  const auto* collaborateurs = openRegister(&VessaService::collaborateurRegister);
  if (!collaborateurs) return rows;
  const auto values = collaborateurs->all();
  rows.reserve(values.size());
  for (const auto& c : values) {
    if (!c) continue;
    const auto key = collaborateurs->keyOf(*c);
    if (!key) continue;
    Row row;
    // A text key was not written by this application: shown, but it cannot
    // be opened.
    if (key->isNumber()) row.key = key->number();
    row.id = register_export::keyIdentity(*key);
    row.prenom = c->prenom;
    row.nom = c->nom;
    row.fonction = c->fonction;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<CollaborateurListModel::Row> CollaborateurListModel::shownRows() {
  const ListQuery& q = *query();
  const QVariant role = q.filter(QStringLiteral("role"));
  return keptRows(source_, [&](size_t i, const Row& row) {
    // Tested before the words, so a row of another role never has its search text built.
    if (role.isValid() && int(row.fonction) != role.toInt()) return false;
    if (q.words().isEmpty()) return true;
    const QString& text = folded_.at(i, [&] {
      return search_text::fold(row.prenom + QLatin1Char(' ') + row.nom + QLatin1Char(' ') +
                               roleLabel(row.fonction));
    });
    return search_text::containsAll(text, q.words());
  });
}

QStringList CollaborateurListModel::shownIds() const {
  QStringList ids;
  ids.reserve(qsizetype(rows_.size()));
  for (const Row& r : rows_) ids.append(r.id);
  return ids;
}
