#pragma once
// Every breakdown of the register, newest first (key order kept between
// breakdowns of the same moment), each with the name of its equipment and
// whether it is repaired.
//
// Rebuilds after the service's notifications and the breakdown box's own
// change events, one rebuild per burst, so that a renamed or deleted piece
// of equipment shows at once. A rebuild that keeps the rows in order only
// signals the rows that changed, and one that adds or removes breakdowns
// signals those rows, so that a view keeps its place; anything else resets
// the model.

#include <QMetaObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

#include "message_queue.h"
#include "panne.h"
#include "record_list_model.h"
#include "vessa_service.h"

namespace vessa {
class BoxBase;
}

class PanneListModel : public RecordListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  // Where a failed delete is told to the user (the `Messages` singleton).
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  Q_PROPERTY(int count READ count NOTIFY countChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY countChanged)

 public:
  enum Role {
    PanneIdRole = Qt::UserRole + 1,
    CauseRole,
    SubtitleRole,    // "Équipement: …\nLe dd/MM/yyyy"
    RepairedRole,    // bool
    StatusTextRole,  // "En cours" / "Réparé"
  };
  Q_ENUM(Role)

  explicit PanneListModel(QObject* parent = nullptr);
  ~PanneListModel() override;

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
  // Starts deleting the breakdown without waiting; the row goes when the box
  // reports it.
  Q_INVOKABLE void deletePanne(const QString& id);

 signals:
  void serviceChanged();
  void messagesChanged();
  void countChanged();

 private:
  struct Row {
    std::shared_ptr<Panne> panne;
    std::optional<QString> equipementNom;  // none: the equipment is gone
  };

  void scheduleRebuild();
  void watchPanneBox();
  std::vector<Row> readRows() const;
  void applyRows(std::vector<Row> rows);
  static bool sameContent(const Row& a, const Row& b);

  QPointer<VessaService> service_;
  QPointer<MessageQueue> messages_;
  QMetaObject::Connection serviceConnection_;
  vessa::BoxBase* watchedBox_ = nullptr;
  QMetaObject::Connection boxConnection_;
  bool rebuildPending_ = false;
  std::vector<Row> rows_;
};
