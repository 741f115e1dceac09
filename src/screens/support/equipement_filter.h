#pragma once
// The equipment filter of a list (breakdowns, interventions): the machines
// offered, in the register's order, each with its id, name and type (so that
// two machines of one name can be told apart), and the one chosen, held in
// the list's query as the filter "equipement" (its id) so that it lasts as
// long as the query.
//
//   EquipementFilter { id: filter; list: pannes }
//   ChoiceFilter { choices: filter.choices }      // the search typed
//   filter.choose(choiceIndex)                    // -1: every machine
//
// The choices follow the register (a machine added, renamed or deleted),
// read again once per burst of its announcements.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "service_list_model.h"

class EquipementFilter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The list filtered: its query holds the choice, its service gives the
  // machines.
  Q_PROPERTY(ServiceListModel* list READ list WRITE setList NOTIFY listChanged)
  // { id, nom, type } of every machine, in the register's order.
  Q_PROPERTY(QVariantList choices READ choices NOTIFY choicesChanged)
  // The position of the chosen machine among the choices; -1 when no machine
  // is chosen, or when the chosen one is no longer stored.
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentChanged)
  // The chosen machine's name; "Équipement supprimé" when it is no longer
  // stored; empty when none is chosen.
  Q_PROPERTY(QString currentName READ currentName NOTIFY currentChanged)

 public:
  static constexpr const char* kFilterName = "equipement";

  explicit EquipementFilter(QObject* parent = nullptr);

  ServiceListModel* list() const { return list_; }
  void setList(ServiceListModel* list);
  QVariantList choices() const { return choices_; }
  int currentIndex() const;
  QString currentName() const;
  // The id the list is filtered by; empty when none.
  QString currentId() const;

  // Filters the list by the machine at `choiceIndex` among the choices;
  // -1 (or any position outside them) turns the filter off.
  Q_INVOKABLE void choose(int choiceIndex);

 signals:
  void listChanged();
  void choicesChanged();
  void currentChanged();

 private:
  void follow();
  void followQuery();
  void scheduleRead();
  void readChoices();
  int indexOf(const QString& id) const;

  QPointer<ServiceListModel> list_;
  QPointer<VessaService> service_;
  QPointer<ListQuery> query_;
  QList<QMetaObject::Connection> listConnections_;
  QList<QMetaObject::Connection> sourceConnections_;
  QMetaObject::Connection queryConnection_;
  bool readPending_ = false;
  // Whether the choices were read from an open register: the service's
  // notifications matter only when that changes.
  bool readOpen_ = false;
  QVariantList choices_;
  QString lastId_;
};
