#pragma once
// The intervention form's state and its save: a new intervention when
// `interventionId` is empty (the dates start at now and now + 24 h), else the
// intervention of that id, read once when the form starts. The equipment
// choices are read at that same moment; submit() checks every field at
// once. Cost and duration are read as a French user types them: the cost
// with a decimal comma or point, the duration in whole hours; a text that is
// not such a number is refused with a message, never stored as zero.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

#include "equipement_choices.h"
#include "record_form.h"

class InterventionForm : public RecordForm {
  Q_OBJECT
  QML_ELEMENT
  // Empty: a new intervention. Set once, when the form starts.
  Q_PROPERTY(QString interventionId READ interventionId WRITE setInterventionId NOTIFY
                 interventionIdChanged)
  // "Ajouter une intervention" or "Modifier l'intervention".
  Q_PROPERTY(QString title READ title NOTIFY interventionIdChanged)
  // [{id, nom, type}] in the equipment box's key order.
  Q_PROPERTY(QVariantList equipementChoices READ equipementChoices NOTIFY choicesChanged)
  Q_PROPERTY(QString equipementId READ equipementId WRITE setEquipementId NOTIFY
                 equipementIdChanged)
  // Position of `equipementId` among the choices, -1 when none is selected.
  Q_PROPERTY(int equipementIndex READ equipementIndex NOTIFY equipementIdChanged)
  // "Préventive", "Corrective".
  Q_PROPERTY(QStringList typeChoices READ typeChoices CONSTANT)
  Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
  Q_PROPERTY(int typeIndex READ typeIndex NOTIFY typeChanged)
  // Days as "yyyy-MM-dd" (for the date picker) and as shown.
  Q_PROPERTY(QString dateDebutIso READ dateDebutIso NOTIFY dateDebutChanged)
  Q_PROPERTY(QString dateDebutText READ dateDebutText NOTIFY dateDebutChanged)
  Q_PROPERTY(QString dateFinIso READ dateFinIso NOTIFY dateFinChanged)
  Q_PROPERTY(QString dateFinText READ dateFinText NOTIFY dateFinChanged)
  Q_PROPERTY(QString coutText READ coutText WRITE setCoutText NOTIFY coutTextChanged)
  Q_PROPERTY(QString dureeText READ dureeText WRITE setDureeText NOTIFY dureeTextChanged)
  Q_PROPERTY(bool urgente READ urgente WRITE setUrgente NOTIFY urgenteChanged)
  // Empty until a submit; refreshed by each submit.
  Q_PROPERTY(QString equipementError READ equipementError NOTIFY errorsChanged)
  Q_PROPERTY(QString coutError READ coutError NOTIFY errorsChanged)
  Q_PROPERTY(QString dureeError READ dureeError NOTIFY errorsChanged)

 public:
  explicit InterventionForm(QObject* parent = nullptr);
  ~InterventionForm() override;

  QString interventionId() const { return interventionId_; }
  void setInterventionId(const QString& id);
  bool editMode() const override { return !interventionId_.isEmpty(); }
  QString title() const;

  QVariantList equipementChoices() const { return choices_.list(); }
  QString equipementId() const { return equipementId_; }
  void setEquipementId(const QString& id);
  int equipementIndex() const { return choices_.indexOf(equipementId_); }
  static QStringList typeChoices();
  QString type() const { return type_; }
  void setType(const QString& type);
  int typeIndex() const { return int(typeChoices().indexOf(type_)); }
  QDateTime dateDebut() const { return dateDebut_; }
  QDateTime dateFin() const { return dateFin_; }
  QString dateDebutIso() const;
  QString dateDebutText() const;
  QString dateFinIso() const;
  QString dateFinText() const;
  QString coutText() const { return coutText_; }
  void setCoutText(const QString& text);
  QString dureeText() const { return dureeText_; }
  void setDureeText(const QString& text);
  bool urgente() const { return urgente_; }
  void setUrgente(bool urgente);
  QString equipementError() const { return equipementError_; }
  QString coutError() const { return coutError_; }
  QString dureeError() const { return dureeError_; }

  // An amount in euros as French users type it (french_amount), never
  // negative; none for any other text.
  static std::optional<double> readCout(const QString& text);
  // Whole hours, zero or more, that fit an int; none for any other text.
  static std::optional<int64_t> readDuree(const QString& text);
  // A stored cost as the field shows it to be edited: "12,5", "1200".
  static QString coutFieldText(double cout);
  // The message under each field; empty when the text reads.
  static QString coutMessage(const QString& text);
  static QString dureeMessage(const QString& text);

  // The day the picker gave ("yyyy-MM-dd") becomes the date, at midnight.
  // The two dates are not compared: an end before the start is accepted.
  Q_INVOKABLE void pickDateDebut(const QString& isoDay);
  Q_INVOKABLE void pickDateFin(const QString& isoDay);

 signals:
  void interventionIdChanged();
  void choicesChanged();
  void equipementIdChanged();
  void typeChanged();
  void dateDebutChanged();
  void dateFinChanged();
  void coutTextChanged();
  void dureeTextChanged();
  void urgenteChanged();
  void errorsChanged();

 private:
  bool registersOpen(const VessaService& service) const override;
  void loadChoices() override;
  bool loadRecord() override;
  bool checkFields() override;
  bool recordGone() const override;
  std::shared_ptr<const void> storedRecord() const override;
  void startSave() override;

  QString interventionId_;
  EquipementChoices choices_;
  QString equipementId_;
  QString type_;
  QDateTime dateDebut_;
  QDateTime dateFin_;
  QString coutText_;
  QString dureeText_;
  bool urgente_ = false;
  QString equipementError_;
  QString coutError_;
  QString dureeError_;
};
