#pragma once
// Every collaborator of the register in the box's key order (never sorted by
// name), each with its badge letter, full name and function label.
//
// Rebuilds after the service's notifications and the box's own change
// events, one rebuild per burst. Rows keep a copy of the texts they show: the
// form edits the stored record in place, so the record alone cannot tell a
// rebuild what changed.

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "role.h"
#include "service_list_model.h"

// Its query narrows the rows: the search looks in the first and last names
// and the role; filter "role" (a Role's number).
class CollaborateurListModel : public ServiceListModel {
  Q_OBJECT
  QML_ELEMENT

 public:
  enum Role {
    CollaborateurKeyRole = Qt::UserRole + 1,  // the box key; -1 for a text key
    BadgeTextRole,
    TitleRole,     // nomComplet
    SubtitleRole,  // "Technicien", "Preparateur", "Administrateur"
  };
  Q_ENUM(Role)

  explicit CollaborateurListModel(QObject* parent = nullptr);
  ~CollaborateurListModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  QStringList shownIds() const override;

  // The first character of a first name as stored (one whole code point, a
  // surrogate pair kept together), or "?" when the name is empty.
  static QString badgeLetter(const QString& prenom);

  // Starts deleting the collaborator without waiting; the row goes when the
  // box reports it.
  Q_INVOKABLE void deleteCollaborateur(qint64 key);

 private:
  struct Row {
    QString id;  // the key as text, for matching rows between rebuilds
    qint64 key = -1;
    QString prenom;
    QString nom;
    ::Role fonction = ::Role::technicien;
  };

  void refresh() override;
  std::vector<Row> readRows() const;
  std::vector<Row> shownRows();

  std::vector<Row> rows_;
  std::vector<Row> source_;  // every collaborator, in key order
  FoldedRowTexts folded_;
};
