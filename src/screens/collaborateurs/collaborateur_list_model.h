#pragma once
// Every collaborator of the register in the box's key order (never sorted by
// name), each with its badge letter, full name and function label.
//
// Rebuilds after the service's notifications and the box's own change
// events, one rebuild per burst. Rows keep a copy of the texts they show: the
// form edits the stored record in place, so the record alone cannot tell a
// rebuild what changed.

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "message_queue.h"
#include "record_list_model.h"
#include "role.h"
#include "vessa_service.h"

namespace vessa {
class BoxBase;
}

class CollaborateurListModel : public RecordListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  // Where a failed delete is told to the user (the `Messages` singleton).
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  Q_PROPERTY(int count READ count NOTIFY countChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY countChanged)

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

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  MessageQueue* messages() const { return messages_; }
  void setMessages(MessageQueue* messages);

  int count() const { return int(rows_.size()); }
  bool empty() const { return rows_.empty(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The first character of a first name as stored (one whole code point, a
  // surrogate pair kept together), or "?" when the name is empty.
  static QString badgeLetter(const QString& prenom);

  // Reads the box again now.
  Q_INVOKABLE void rebuild();
  // Starts deleting the collaborator without waiting; the row goes when the
  // box reports it.
  Q_INVOKABLE void deleteCollaborateur(qint64 key);

 signals:
  void serviceChanged();
  void messagesChanged();
  void countChanged();

 private:
  struct Row {
    QString id;  // the key as text, for matching rows between rebuilds
    qint64 key = -1;
    QString prenom;
    QString nom;
    ::Role fonction = ::Role::technicien;
  };

  void scheduleRebuild();
  void watchBox();
  std::vector<Row> readRows() const;

  QPointer<VessaService> service_;
  QPointer<MessageQueue> messages_;
  QMetaObject::Connection serviceConnection_;
  vessa::BoxBase* watchedBox_ = nullptr;
  QMetaObject::Connection boxConnection_;
  bool rebuildPending_ = false;
  std::vector<Row> rows_;
};
