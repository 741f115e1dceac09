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
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "list_query.h"
#include "message_queue.h"
#include "record_list_model.h"
#include "record_register.h"
#include "shown_rows.h"
#include "vessa_service.h"

class ServiceListModel : public RecordListModel, public ShownRows {
  Q_OBJECT
  QML_ANONYMOUS
  Q_INTERFACES(ShownRows)
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  // Where a failed delete is told to the user (the `Messages` singleton).
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  Q_PROPERTY(int count READ count NOTIFY countChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY countChanged)
  // The search, filters and order applied; by default one of the model's own.
  Q_PROPERTY(ListQuery* query READ query WRITE setQuery NOTIFY queryChanged)
  // The rows of the register before the search and filters.
  Q_PROPERTY(int totalCount READ totalCount NOTIFY countChanged)
  // "N sur M" while a search or a filter is on, else empty: for the title.
  Q_PROPERTY(QString countText READ countText NOTIFY countChanged)

 public:
  explicit ServiceListModel(QObject* parent = nullptr);
  ~ServiceListModel() override;

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  MessageQueue* messages() const { return messages_; }
  void setMessages(MessageQueue* messages);

  int count() const { return rowCount(); }
  bool empty() const { return rowCount() == 0; }
  ListQuery* query() const { return query_ ? query_.data() : ownQuery_; }
  void setQuery(ListQuery* query);
  int totalCount() const { return totalCount_; }
  QString countText() const;

  // Reads the register again now.
  Q_INVOKABLE void rebuild();
  // The identities of the rows shown, in their order (for the CSV export):
  // the record's id; for collaborators the key ("12", "s:" and a text key).
  QStringList shownIds() const override { return {}; }
  // A search, a filter or an order is on.
  bool showsSelection() const override;
  // The records shown (the "N" of countText): the rows, unless the list
  // groups its records otherwise.
  virtual int shownCount() const { return rowCount(); }

 signals:
  void serviceChanged();
  void messagesChanged();
  void countChanged();
  void queryChanged();

 protected:
  // Applies the rows; called by every rebuild and query change. The
  // register need be read again only when sourceStale() says so: a search,
  // filter or order change alone reuses the rows read last.
  virtual void refresh() = 0;
  bool sourceStale() const { return sourceStale_; }
  // The number of rows before the search and filters.
  void setTotalCount(int total);
  // The rows of `all` that `keep` keeps, in their order.
  template <class Row, class Keep>
  static std::vector<Row> keptRows(const std::vector<Row>& all, Keep keep) {
    std::vector<Row> kept;
    kept.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i)
      if (keep(i, all[i])) kept.push_back(all[i]);
    return kept;
  }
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
  // After a change of the query the rows are simply reset: the view starts
  // again from the top of the new selection, and the search for moved rows
  // over a long register costs more than a keystroke may.
  template <class Row, class IdOf, class SameContent>
  void applyRows(std::vector<Row>& rows, std::vector<Row> next, IdOf idOf,
                 SameContent sameContent) {
    if (queryChanging_) {
      beginResetModel();
      rows = std::move(next);
      endResetModel();
      emit countChanged();
      return;
    }
    if (replaceRows(rows, std::move(next), idOf, sameContent)) emit countChanged();
  }
  // A refresh for a change of the query alone: the register has not moved.
  bool queryChanging() const { return queryChanging_; }
  // The start of the refresh of a list whose rows name a machine
  // (breakdowns, interventions): watches `reg`; reads `source` again with
  // `readRows()` when the register moved, or when a machine a view was given
  // the name of was renamed, added or deleted (a search by its name may find
  // other rows), its folded texts then dropped; sets the total. Returns the
  // ids of those machines: the rows naming them must be told even when
  // their record did not change.
  template <class E, class Row, class ReadRows>
  QSet<QString> refreshSourceNamingEquipement(RecordRegister<E>& (VessaService::*reg)() const,
                                              std::vector<Row>& source, FoldedRowTexts& folded,
                                              ReadRows readRows) {
    watchRegister(openRegister(reg));
    // Names move with the register only: a change of the query reads none.
    const QSet<QString> moved =
        queryChanging() && !sourceStale() ? QSet<QString>() : takeMovedEquipementNames();
    if (sourceStale() || !moved.isEmpty()) {
      source = readRows();
      folded.reset(source.size());
    }
    setTotalCount(int(source.size()));
    return moved;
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
  bool sourceStale_ = true;
  bool queryChanging_ = false;
  int totalCount_ = 0;
  // The query applied: one handed over (it may go first, at the engine's
  // end), else the model's own.
  QPointer<ListQuery> query_;
  ListQuery* ownQuery_;
  QMetaObject::Connection queryConnection_;
  void applyQuery();
  mutable QHash<QString, std::optional<QString>> equipementNames_;
  std::optional<QString> readEquipementNom(const QString& id) const;
};
