/*
 * Holds the fields of a form that adds or edits a collaborator. Setting a key leads to loadRecord,
 * which copies the stored record into the fields; checkFields then validates them and startSave
 * writes them back. Whether record_ is set decides between modifying and adding.
 */
#include "collaborateur_form.h"

#include "role.h"

CollaborateurForm::CollaborateurForm(QObject* parent) : RecordForm(parent) {}

CollaborateurForm::~CollaborateurForm() = default;

// Any negative key is folded into -1, so -5 after -1 counts as no change and emits nothing.
void CollaborateurForm::setCollaborateurKey(qint64 key) {
  if (key < 0) key = -1;
  if (key == key_ || keyIsFixed(key)) return;
  key_ = key;
  emit collaborateurKeyChanged();
  recordKeyChanged();
}

bool CollaborateurForm::registersOpen(const VessaService& service) const {
  return service.collaborateurRegister().isOpen();
}

bool CollaborateurForm::loadRecord() {
  record_ = service()->collaborateurRegister().get(key_);
  // Leaves the fields as they were when the key has no record.
  if (!record_) return false;
  prenom_ = record_->prenom;
  nom_ = record_->nom;
  fonction_ = int(record_->fonction);
  emit editingChanged();
  emit prenomChanged();
  emit nomChanged();
  emit fonctionChanged();
  return true;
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
  // The round trip through Role turns an unknown position into technicien before the comparison,
  // so 7 is treated as 0.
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

// Recomputes both messages on every call, so a corrected field loses its error. Trimming serves
// the test only: a name of spaces is refused, but the text is saved as typed.
bool CollaborateurForm::checkFields() {
  prenomError_ =
      prenom_.trimmed().isEmpty() ? QStringLiteral("Le prénom est requis") : QString();
  nomError_ = nom_.trimmed().isEmpty() ? QStringLiteral("Le nom est requis") : QString();
  emit errorsChanged();
  return prenomError_.isEmpty() && nomError_.isEmpty();
}

bool CollaborateurForm::recordGone() const {
  // Compares identity, not content: true when the record was deleted or another object now stands
  // under the key. A form that adds has no record_, so it is false there.
  return record_ && service()->collaborateurRegister().get(key_) != record_;
}

std::shared_ptr<const void> CollaborateurForm::storedRecord() const { return service()->collaborateurRegister().get(key_); }

void CollaborateurForm::startSave() {
  // An edit changes the stored record itself: should the write fail, the
  // engine reads it back from the file, so memory never keeps what the disk
  // refused.
  auto record = record_ ? record_ : std::make_shared<Collaborateur>();
  record->prenom = prenom_;
  record->nom = nom_;
  record->fonction = roleFromPosition(fonction_);
  // Moving record leaves record_ untouched, since it is a separate shared pointer, so the choice
  // between modify and add still holds.
  formSave()->start(service()->addOrUpdateCollaborateur(std::move(record)), messages(),
                    record_ ? ornavel::WriteOperation::modify : ornavel::WriteOperation::add);
}
