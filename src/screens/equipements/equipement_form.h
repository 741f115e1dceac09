#pragma once
// The equipment form's state and its save: a new record when `equipementId`
// is empty, else the record of that id, read once when the form starts.
// Fields are checked only by submit(), all at once; texts are stored exactly
// as typed, blanks included. Commissioning days from 1950 on: plants run
// machines commissioned long before 2000.

#include <QDateTime>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "record_form.h"

class EquipementForm : public RecordForm {
  Q_OBJECT
  QML_ELEMENT
  // Empty: creation. Set once, when the form starts.
  Q_PROPERTY(QString equipementId READ equipementId WRITE setEquipementId NOTIFY
                 equipementIdChanged)
  Q_PROPERTY(QString title READ title NOTIFY equipementIdChanged)
  Q_PROPERTY(QString nom READ nom WRITE setNom NOTIFY nomChanged)
  Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
  // The commissioning day as "yyyy-MM-dd" (for the date picker) and as shown.
  Q_PROPERTY(QString dateIso READ dateIso NOTIFY dateChanged)
  Q_PROPERTY(QString dateText READ dateText NOTIFY dateChanged)
  // Months between two preventive maintenances, as typed (1 to 120).
  Q_PROPERTY(QString periodicite READ periodicite WRITE setPeriodicite NOTIFY periodiciteChanged)
  // Empty until a submit; refreshed by each submit.
  Q_PROPERTY(QString periodiciteError READ periodiciteError NOTIFY errorsChanged)
  Q_PROPERTY(QString nomError READ nomError NOTIFY errorsChanged)
  Q_PROPERTY(QString typeError READ typeError NOTIFY errorsChanged)

 public:
  explicit EquipementForm(QObject* parent = nullptr);
  ~EquipementForm() override;

  QString equipementId() const { return equipementId_; }
  void setEquipementId(const QString& id);

  bool editMode() const override { return !equipementId_.isEmpty(); }
  QString title() const;
  QString nom() const { return nom_; }
  void setNom(const QString& nom);
  QString type() const { return type_; }
  void setType(const QString& type);
  QString periodicite() const { return periodicite_; }
  void setPeriodicite(const QString& months);
  QString periodiciteError() const { return periodiciteError_; }
  QDateTime dateMiseEnService() const { return date_; }
  QString dateIso() const;
  QString dateText() const;
  QString nomError() const { return nomError_; }
  QString typeError() const { return typeError_; }

  // The day the date picker gave ("yyyy-MM-dd"): the date becomes that day
  // at midnight, unless that is already the date.
  Q_INVOKABLE void pickDate(const QString& isoDay);

 signals:
  void equipementIdChanged();
  void nomChanged();
  void typeChanged();
  void periodiciteChanged();
  void dateChanged();
  void errorsChanged();

 private:
  bool registersOpen(const VessaService& service) const override;
  bool loadRecord() override;
  bool checkFields() override;
  bool recordGone() const override;
  std::shared_ptr<const void> storedRecord() const override;
  void startSave() override;

  QString equipementId_;
  QString nom_;
  QString type_;
  QDateTime date_;
  QString nomError_;
  QString typeError_;
  QString periodicite_ = QString::number(PlanMaintenance::kDefaultPeriodiciteMois);
  QString periodiciteError_;
};
