#pragma once
// The entries of a selector that match what the user types: the choices
// (maps, as the forms hand them to a selector) whose text or detail holds
// every word typed, ignoring case and accents, in the choices' own order.
//
//   ChoiceFilter { choices: form.equipementChoices; textRole: "nom"; detailRole: "type" }
//
// Each row tells the position of its entry among the choices (choiceIndex),
// which is what the selector picks.

#include <QAbstractListModel>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

class ChoiceFilter : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList choices READ choices WRITE setChoices NOTIFY choicesChanged)
  Q_PROPERTY(QString textRole READ textRole WRITE setTextRole NOTIFY choicesChanged)
  Q_PROPERTY(QString detailRole READ detailRole WRITE setDetailRole NOTIFY choicesChanged)
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role { TextRole = Qt::UserRole + 1, DetailRole, ChoiceIndexRole };

  explicit ChoiceFilter(QObject* parent = nullptr);

  QVariantList choices() const { return choices_; }
  void setChoices(const QVariantList& choices);
  QString textRole() const { return textRole_; }
  void setTextRole(const QString& role);
  QString detailRole() const { return detailRole_; }
  void setDetailRole(const QString& role);
  QString search() const { return search_; }
  void setSearch(const QString& search);
  int count() const { return int(shown_.size()); }

  // The position among the choices of the row shown at `row`, or -1.
  Q_INVOKABLE int choiceIndexAt(int row) const;
  // The row showing the choice at `choiceIndex`, or -1 when it is hidden.
  Q_INVOKABLE int rowOfChoice(int choiceIndex) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void choicesChanged();
  void searchChanged();
  void countChanged();

 private:
  void readChoices();
  void select();
  QString textOf(int choice) const;
  QString detailOf(int choice) const;

  QVariantList choices_;
  QString textRole_ = QStringLiteral("nom");
  QString detailRole_ = QStringLiteral("type");
  QString search_;
  QStringList words_;
  std::vector<QString> folded_;  // text and detail of each choice, folded
  std::vector<int> shown_;       // choice positions, in their order
};
