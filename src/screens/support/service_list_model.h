#pragma once
// The base of the list models fed by the service: the service and message
// queue a screen hands over, the row count a view binds to, and the
// rebuild plumbing every such list shares. A rebuild follows the service's
// notifications and the watched register's announced changes, one rebuild
// per burst; the model reads its register and applies the rows in refresh().

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "message_queue.h"
#include "record_list_model.h"
#include "record_register.h"
#include "vessa_service.h"

class ServiceListModel : public RecordListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  // Where a failed delete is told to the user (the `Messages` singleton).
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  Q_PROPERTY(int count READ count NOTIFY countChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY countChanged)

 public:
  explicit ServiceListModel(QObject* parent = nullptr);
  ~ServiceListModel() override;

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  MessageQueue* messages() const { return messages_; }
  void setMessages(MessageQueue* messages);

  int count() const { return rowCount(); }
  bool empty() const { return rowCount() == 0; }

  // Reads the register again now.
  Q_INVOKABLE void rebuild();

 signals:
  void serviceChanged();
  void messagesChanged();
  void countChanged();

 protected:
  // Reads the register and applies the rows; called by every rebuild.
  virtual void refresh() = 0;
  // One rebuild for a burst of notifications, once the burst is over.
  void scheduleRebuild();
  // Follows the register's announced changes (none: no register). One
  // connection per register, not one per rebuild.
  void watchRegister(RegisterSignals* reg);
  // The service's register when it is open, else none: before the service
  // has opened its registers, and after it closed them, a list reads as
  // empty.
  template <class E>
  RecordRegister<E>* openRegister(RecordRegister<E>& (VessaService::*reg)() const) const {
    if (!service_) return nullptr;
    RecordRegister<E>& r = (service_.data()->*reg)();
    return r.isOpen() ? &r : nullptr;
  }
  // replaceRows, and countChanged when the number of rows moved.
  template <class Row, class IdOf, class SameContent>
  void applyRows(std::vector<Row>& rows, std::vector<Row> next, IdOf idOf,
                 SameContent sameContent) {
    if (replaceRows(rows, std::move(next), idOf, sameContent)) emit countChanged();
  }
  // Starts a delete without waiting; its failure is told to the user.
  void deleteDetached(QCoro::Task<void> write);

  // The name of the equipment with this id (none: no such equipment), read
  // by key the first time a view asks and kept, so that a rebuild reads no
  // equipment at all.
  std::optional<QString> equipementNom(const QString& id) const;
  // The ids of the equipment whose name a view was given and which has since
  // been renamed, added or deleted: the rows naming them must be told. Their
  // kept names are dropped, to be read again when a view asks.
  QSet<QString> takeMovedEquipementNames();

 private:
  QPointer<VessaService> service_;
  QPointer<MessageQueue> messages_;
  QMetaObject::Connection serviceConnection_;
  QPointer<RegisterSignals> watchedRegister_;
  QMetaObject::Connection changeConnection_;
  QMetaObject::Connection resetConnection_;
  bool rebuildPending_ = false;
  mutable QHash<QString, std::optional<QString>> equipementNames_;
  std::optional<QString> readEquipementNom(const QString& id) const;
};
