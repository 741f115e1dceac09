#pragma once
// The breakdown form's state and its save: a new breakdown when `panneId` is
// empty, else the breakdown of that id, read once when the form starts, with
// the equipment choices read at the same moment. Fields are checked only by
// submit(), all at once; the cause is stored exactly as typed.

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "equipement_choices.h"
#include "record_form.h"

class PanneForm : public RecordForm {
  Q_OBJECT
  QML_ELEMENT
  // Empty: a new breakdown. Set once, when the form starts.
  Q_PROPERTY(QString panneId READ panneId WRITE setPanneId NOTIFY panneIdChanged)
  Q_PROPERTY(QString title READ title NOTIFY panneIdChanged)
  // [{id, nom, type}] in the equipment box's key order.
  Q_PROPERTY(QVariantList equipementChoices READ equipementChoices NOTIFY choicesChanged)
  Q_PROPERTY(QString equipementId READ equipementId WRITE setEquipementId NOTIFY
                 equipementIdChanged)
  // Position of `equipementId` among the choices, -1 when none is selected.
  Q_PROPERTY(int equipementIndex READ equipementIndex NOTIFY equipementIdChanged)
  Q_PROPERTY(QString cause READ cause WRITE setCause NOTIFY causeChanged)
  // Days as "yyyy-MM-dd" (for the date picker) and as shown; the repair
  // date's texts are empty while there is none.
  Q_PROPERTY(QString datePanneIso READ datePanneIso NOTIFY datePanneChanged)
  Q_PROPERTY(QString datePanneText READ datePanneText NOTIFY datePanneChanged)
  Q_PROPERTY(QString dateReparationIso READ dateReparationIso NOTIFY dateReparationChanged)
  Q_PROPERTY(QString dateReparationText READ dateReparationText NOTIFY dateReparationChanged)
  // Empty until a submit; refreshed by each submit.
  Q_PROPERTY(QString equipementError READ equipementError NOTIFY errorsChanged)
  Q_PROPERTY(QString causeError READ causeError NOTIFY errorsChanged)
  // "La date de réparation doit suivre la date de panne." under the repair day.
  Q_PROPERTY(QString dateReparationError READ dateReparationError NOTIFY errorsChanged)

 public:
  explicit PanneForm(QObject* parent = nullptr);
  ~PanneForm() override;

  QString panneId() const { return panneId_; }
  void setPanneId(const QString& id);

  bool editMode() const override { return !panneId_.isEmpty(); }
  QString title() const;
  QVariantList equipementChoices() const { return choices_.list(); }
  QString equipementId() const { return equipementId_; }
  void setEquipementId(const QString& id);
  int equipementIndex() const { return choices_.indexOf(equipementId_); }
  QString cause() const { return cause_; }
  void setCause(const QString& cause);
  QDateTime datePanne() const { return datePanne_; }
  std::optional<QDateTime> dateReparation() const { return dateReparation_; }
  QString datePanneIso() const;
  QString datePanneText() const;
  QString dateReparationIso() const;
  QString dateReparationText() const;
  QString equipementError() const { return equipementError_; }
  QString causeError() const { return causeError_; }
  QString dateReparationError() const { return dateReparationError_; }

  // The day the picker gave ("yyyy-MM-dd") becomes the date, at midnight.
  // A repair day before the breakdown is taken here and refused by submit().
  Q_INVOKABLE void pickDatePanne(const QString& isoDay);
  Q_INVOKABLE void pickDateReparation(const QString& isoDay);
  Q_INVOKABLE void clearDateReparation();

 signals:
  void panneIdChanged();
  void choicesChanged();
  void equipementIdChanged();
  void causeChanged();
  void datePanneChanged();
  void dateReparationChanged();
  void errorsChanged();

 private:
  bool registersOpen(const VessaService& service) const override;
  void loadChoices() override;
  bool loadRecord() override;
  bool checkFields() override;
  bool recordGone() const override;
  std::shared_ptr<const void> storedRecord() const override;
  void startSave() override;

  QString panneId_;
  EquipementChoices choices_;
  QString equipementId_;
  QString cause_;
  QDateTime datePanne_;
  std::optional<QDateTime> dateReparation_;
  QString equipementError_;
  QString causeError_;
  QString dateReparationError_;
};
