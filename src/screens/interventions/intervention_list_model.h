#pragma once
// Every intervention of the register, latest start first; interventions
// that start at the same moment keep the box's key order (their ids as
// text). A row's title names its equipment, looked up when a view asks in a
// table of the equipment read with the rows (never a search of the box).
//
// Rebuilds after the service's notifications and the intervention box's own
// change events, one rebuild per burst, so that a renamed or deleted piece
// of equipment shows at once. Rows move to a fresh list with the smallest
// signals (see RecordListModel), so that a view keeps its place.

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

#include "intervention.h"
#include "message_queue.h"
#include "record_list_model.h"
#include "vessa_service.h"

namespace vessa {
class BoxBase;
}

class InterventionListModel : public RecordListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  // Where a failed delete is told to the user (the `Messages` singleton).
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  Q_PROPERTY(int count READ count NOTIFY countChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY countChanged)

 public:
  enum Role {
    InterventionIdRole = Qt::UserRole + 1,
    TitleRole,     // "Préventive sur Presse hydraulique"
    SubtitleRole,  // "Du dd/MM/yyyy au dd/MM/yyyy\nCoût: 1 200,00 €"
    UrgentRole,    // bool
  };
  Q_ENUM(Role)

  explicit InterventionListModel(QObject* parent = nullptr);
  ~InterventionListModel() override;

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  MessageQueue* messages() const { return messages_; }
  void setMessages(MessageQueue* messages);

  int count() const { return int(rows_.size()); }
  bool empty() const { return rows_.empty(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Reads and sorts the box again now.
  Q_INVOKABLE void rebuild();
  // Starts deleting the intervention without waiting; the row goes when the
  // box reports it.
  Q_INVOKABLE void deleteIntervention(const QString& id);

 signals:
  void serviceChanged();
  void messagesChanged();
  void countChanged();

 private:
  struct Row {
    std::shared_ptr<Intervention> intervention;
  };

  void scheduleRebuild();
  void watchInterventionBox();
  std::vector<Row> readRows() const;
  QHash<QString, QString> readNames() const;
  static bool sameContent(const Row& a, const Row& b);

  QPointer<VessaService> service_;
  QPointer<MessageQueue> messages_;
  QMetaObject::Connection serviceConnection_;
  vessa::BoxBase* watchedBox_ = nullptr;
  QMetaObject::Connection boxConnection_;
  bool rebuildPending_ = false;
  std::vector<Row> rows_;
  QHash<QString, QString> names_;  // equipment id -> nom, read with the rows
};
