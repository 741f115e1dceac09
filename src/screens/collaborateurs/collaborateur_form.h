#pragma once
// The collaborator form's state and its save: a new collaborator when
// `collaborateurKey` is -1, else the collaborator stored under that key, read
// once when the form starts. A key that names nobody, or a collaborator
// deleted while the form is open, turns `notFound` on: nothing is saved,
// under that key or a new one. Fields are checked only by submit(), both at
// once; texts are stored exactly as typed.

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "collaborateur.h"
#include "record_form.h"

class CollaborateurForm : public RecordForm {
  Q_OBJECT
  QML_ELEMENT
  // -1: a new collaborator. Set once, when the form starts.
  Q_PROPERTY(qint64 collaborateurKey READ collaborateurKey WRITE setCollaborateurKey NOTIFY
                 collaborateurKeyChanged)
  // True once the collaborator of the key has been read.
  Q_PROPERTY(bool isEditing READ isEditing NOTIFY editingChanged)
  Q_PROPERTY(QString title READ title NOTIFY editingChanged)
  Q_PROPERTY(QString submitText READ submitText NOTIFY editingChanged)
  Q_PROPERTY(QString prenom READ prenom WRITE setPrenom NOTIFY prenomChanged)
  Q_PROPERTY(QString nom READ nom WRITE setNom NOTIFY nomChanged)
  // Position in roleLabels (technicien, preparateur, administrateur).
  Q_PROPERTY(int fonction READ fonction WRITE setFonction NOTIFY fonctionChanged)
  Q_PROPERTY(QStringList roleLabels READ roleLabels CONSTANT)
  // Empty until a submit; refreshed by each submit.
  Q_PROPERTY(QString prenomError READ prenomError NOTIFY errorsChanged)
  Q_PROPERTY(QString nomError READ nomError NOTIFY errorsChanged)

 public:
  explicit CollaborateurForm(QObject* parent = nullptr);
  ~CollaborateurForm() override;

  qint64 collaborateurKey() const { return key_; }
  void setCollaborateurKey(qint64 key);

  bool editMode() const override { return key_ >= 0; }
  bool isEditing() const { return record_ != nullptr; }
  QString title() const;
  QString submitText() const;
  QString prenom() const { return prenom_; }
  void setPrenom(const QString& prenom);
  QString nom() const { return nom_; }
  void setNom(const QString& nom);
  int fonction() const { return fonction_; }
  void setFonction(int position);
  static QStringList roleLabels();
  QString prenomError() const { return prenomError_; }
  QString nomError() const { return nomError_; }

 signals:
  void collaborateurKeyChanged();
  void editingChanged();
  void prenomChanged();
  void nomChanged();
  void fonctionChanged();
  void errorsChanged();

 private:
  bool registersOpen(const VessaService& service) const override;
  bool loadRecord() override;
  // Both names given (after trimming).
  bool checkFields() override;
  bool recordGone() const override;
  std::shared_ptr<const void> storedRecord() const override;
  void startSave() override;

  qint64 key_ = -1;
  // The stored record itself: an edit changes it in place and saves it under
  // its own key.
  std::shared_ptr<Collaborateur> record_;
  QString prenom_;
  QString nom_;
  int fonction_ = 0;
  QString prenomError_;
  QString nomError_;
};
