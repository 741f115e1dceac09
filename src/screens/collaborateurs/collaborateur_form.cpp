#include "collaborateur_form.h"

#include <QDebug>

#include "role.h"

CollaborateurForm::CollaborateurForm(QObject* parent) : QObject(parent) {}

CollaborateurForm::~CollaborateurForm() = default;

void CollaborateurForm::setService(VessaService* service) {
  if (service == service_) return;
  service_ = service;
  emit serviceChanged();
  load();
}

void CollaborateurForm::setMessages(MessageQueue* messages) {
  if (messages == messages_) return;
  messages_ = messages;
  emit messagesChanged();
}

void CollaborateurForm::setCollaborateurKey(qint64 key) {
  if (key < 0) key = -1;
  if (key == key_) return;
  if (loaded_) {
    qWarning() << "CollaborateurForm: the collaborator to edit is chosen once; ignoring" << key;
    return;
  }
  key_ = key;
  emit collaborateurKeyChanged();
  load();
}

void CollaborateurForm::classBegin() { constructing_ = true; }

void CollaborateurForm::componentComplete() {
  constructing_ = false;
  load();
}

void CollaborateurForm::load() {
  // From QML, wait until every initial property is set, whatever their order.
  if (constructing_ || loaded_ || key_ < 0 || !service_) return;
  const auto& collaborateurs = service_->collaborateurRegister();
  if (!collaborateurs.isOpen()) return;
  loaded_ = true;
  record_ = collaborateurs.get(key_);
  if (!record_) {
    setNotFound();
    return;
  }
  prenom_ = record_->prenom;
  nom_ = record_->nom;
  fonction_ = int(record_->fonction);
  emit editingChanged();
  emit prenomChanged();
  emit nomChanged();
  emit fonctionChanged();
}

void CollaborateurForm::setNotFound() {
  if (notFound_) return;
  notFound_ = true;
  emit notFoundChanged();
}

QString CollaborateurForm::title() const {
  return isEditing() ? QStringLiteral("Modifier le collaborateur")
                     : QStringLiteral("Ajouter un collaborateur");
}

QString CollaborateurForm::submitText() const {
  return isEditing() ? QStringLiteral("Mettre à jour") : QStringLiteral("Enregistrer");
}

void CollaborateurForm::setPrenom(const QString& prenom) {
  if (prenom == prenom_) return;
  prenom_ = prenom;
  emit prenomChanged();
}

void CollaborateurForm::setNom(const QString& nom) {
  if (nom == nom_) return;
  nom_ = nom;
  emit nomChanged();
}

void CollaborateurForm::setFonction(int position) {
  position = int(roleFromPosition(position));
  if (position == fonction_) return;
  fonction_ = position;
  emit fonctionChanged();
}

QStringList CollaborateurForm::roleLabels() {
  QStringList labels;
  for (Role role : kAllRoles) labels << roleLabel(role);
  return labels;
}

bool CollaborateurForm::submit() {
  if (saving()) return false;
  if (notFound_) return false;
  prenomError_ =
      prenom_.trimmed().isEmpty() ? QStringLiteral("Le prénom est requis") : QString();
  nomError_ = nom_.trimmed().isEmpty() ? QStringLiteral("Le nom est requis") : QString();
  emit errorsChanged();
  if (!prenomError_.isEmpty() || !nomError_.isEmpty()) return false;
  if (!service_) {
    qWarning() << "CollaborateurForm: no data service to save to";
    return false;
  }
  // Gone since the form opened: saving would bring it back under its key.
  if (record_) {
    const auto stored = service_->collaborateurRegister().get(key_);
    // Changed by another workstation since the form read it.
    if (stored && stored != record_ && service_->sharedStorage()) {
      save_->refuseChangedElsewhere(messages_);
      return false;
    }
    if (stored != record_) {
      setNotFound();
      return false;
    }
  }

  // An edit changes the stored record itself: should the write fail, the
  // engine reads it back from the file, so memory never keeps what the disk
  // refused.
  auto record = record_ ? record_ : std::make_shared<Collaborateur>();
  record->prenom = prenom_;
  record->nom = nom_;
  record->fonction = roleFromPosition(fonction_);
  // saved() comes once the write is done; refused, the form stays as typed.
  save_->start(service_->addOrUpdateCollaborateur(std::move(record)), messages_,
                record_ ? QStringLiteral("La modification n'a pas été enregistrée.")
                        : QStringLiteral("L'ajout n'a pas été enregistré."));
  return true;
}

void CollaborateurForm::reloadStored() {
  loaded_ = false;
  load();
}
