#pragma once
// The collaborator form's state and its save: a new collaborator when
// `collaborateurKey` is -1, else the collaborator stored under that key, read
// once when the form starts. A key that names nobody gives an empty form that
// adds a new collaborator; a collaborator deleted while its form is open is
// stored again under a new key. Fields are checked only by submit(), both at
// once; texts are stored exactly as typed.

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "collaborateur.h"
#include "form_save.h"
#include "message_queue.h"
#include "vessa_service.h"

class CollaborateurForm : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  // Where a failed write is told to the user (the `Messages` singleton).
  Q_PROPERTY(MessageQueue* messages READ messages WRITE setMessages NOTIFY messagesChanged)
  // A save is running: the form waits for it, and refuses another.
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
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
  // The collaborator to edit is no longer stored: nothing is saved under its key.
  Q_PROPERTY(bool notFound READ notFound NOTIFY notFoundChanged)

 public:
  explicit CollaborateurForm(QObject* parent = nullptr);
  ~CollaborateurForm() override;

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  MessageQueue* messages() const { return messages_; }
  bool saving() const { return save_->saving(); }
  // Shows the stored record again (a save refused as changed elsewhere).
  void reloadStored();
  void setMessages(MessageQueue* messages);
  qint64 collaborateurKey() const { return key_; }
  void setCollaborateurKey(qint64 key);

  bool isEditing() const { return record_ != nullptr; }
  bool notFound() const { return notFound_; }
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

  // Checks both names; when both are given, starts saving and returns true;
  // saved() follows once the write is done. Nothing while `saving`.
  Q_INVOKABLE bool submit();

  void classBegin() override;
  void componentComplete() override;

 signals:
  void serviceChanged();
  void messagesChanged();
  void collaborateurKeyChanged();
  void editingChanged();
  void prenomChanged();
  void nomChanged();
  void fonctionChanged();
  void errorsChanged();
  void saved();
  void savingChanged();
  void notFoundChanged();

 private:
  void setNotFound();
  void load();

  QPointer<VessaService> service_;
  QPointer<MessageQueue> messages_;
  ornavel::FormSave* save_ = ornavel::FormSave::attach(this);
  qint64 key_ = -1;
  bool constructing_ = false;  // QML is still setting the initial properties
  bool loaded_ = false;
  // The stored record itself: an edit changes it in place and saves it under
  // its own key.
  std::shared_ptr<Collaborateur> record_;
  bool notFound_ = false;
  QString prenom_;
  QString nom_;
  int fonction_ = 0;
  QString prenomError_;
  QString nomError_;
};
