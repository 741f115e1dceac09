/*
 * Edits the team mode's server settings and runs three actions on them: testing the connection,
 * saving the settings and publishing the register. Each action first passes the busy_ check and
 * validate(), then sets busy_ and starts a coroutine that works on copies of the fields, so later
 * typing does not affect it. The coroutine holds the form through a QPointer and checks it after
 * waiting, since the form may be destroyed meanwhile; only then does it clear busy_ and show the
 * outcome.
 */
#include "team_mode_settings.h"

#include <QDebug>

#include <exception>

#include "pg_connection.h"
#include "team_publish.h"
#include "team_secrets.h"
#include "user_message.h"

namespace {

// Returns a reference to the pointer so that useSecretStore() can assign through it. The store is
// shared by all forms and not owned: it must outlive its use here, and null brings back the system
// keychain.
SecretStore*& chosenStore() {
  static SecretStore* store = nullptr;
  return store;
}

SecretStore& secretStore() {
  static SystemKeychain system;
  return chosenStore() ? *chosenStore() : system;
}

}  // namespace

TeamModeSettings::TeamModeSettings(QObject* parent) : QObject(parent) {
  setSettingsFile(QString());
}

TeamModeSettings::~TeamModeSettings() = default;

void TeamModeSettings::useSecretStore(SecretStore* store) { chosenStore() = store; }

void TeamModeSettings::setService(VessaService* service) {
  if (service == service_) return;
  service_ = service;
  emit serviceChanged();
}

void TeamModeSettings::setSettingsFile(const QString& file) {
  // The same path is loaded again as long as the host is empty; otherwise a repeated call would
  // discard what has been typed since.
  if (file == settingsFile_ && !fields_.host.isEmpty()) return;
  settingsFile_ = file;
  fields_ = TeamModePreference::load(file);
  portText_ = QString::number(fields_.port);
  emit settingsFileChanged();
  emit fieldsChanged();
}

void TeamModeSettings::setEnabled(bool on) {
  if (on == fields_.enabled) return;
  fields_.enabled = on;
  emit fieldsChanged();
}
void TeamModeSettings::setHost(const QString& host) {
  if (host == fields_.host) return;
  fields_.host = host;
  emit fieldsChanged();
}
void TeamModeSettings::setPort(const QString& port) {
  if (port == portText_) return;
  // Kept as typed, even when it is not a number; fields_.port follows only once validate() accepts
  // it.
  portText_ = port;
  emit fieldsChanged();
}
void TeamModeSettings::setDatabase(const QString& database) {
  if (database == fields_.database) return;
  fields_.database = database;
  emit fieldsChanged();
}
void TeamModeSettings::setUser(const QString& user) {
  if (user == fields_.user) return;
  fields_.user = user;
  emit fieldsChanged();
}
void TeamModeSettings::setRequireTls(bool on) {
  if (on == fields_.requireTls) return;
  fields_.requireTls = on;
  emit fieldsChanged();
}

QString TeamModeSettings::currentStorage() const {
  RegisterStorage* shared = service_ ? service_->sharedStorage() : nullptr;
  return shared ? QStringLiteral("Registre partagé : %1").arg(shared->location())
                : QStringLiteral("Registre sur ce poste");
}

// Checks all four fields before answering, so every error shows at once. Trimming serves the
// checks only: the texts in fields_ keep their spaces.
bool TeamModeSettings::validate() {
  const QString required = QStringLiteral("Ce champ est requis.");
  hostError_ = fields_.host.trimmed().isEmpty() ? required : QString();
  bool ok = false;
  const int port = portText_.trimmed().toInt(&ok);
  // " 5432 " is accepted as 5432; "70000" is out of range, and "abc" or an empty text leaves ok
  // false. After a refusal fields_.port keeps its last accepted value.
  portError_ = ok && port > 0 && port < 65536
                   ? QString()
                   : QStringLiteral("Veuillez entrer un port entre 1 et 65535.");
  if (portError_.isEmpty()) fields_.port = port;
  databaseError_ = fields_.database.trimmed().isEmpty() ? required : QString();
  userError_ = fields_.user.trimmed().isEmpty() ? required : QString();
  emit errorsChanged();
  return hostError_.isEmpty() && portError_.isEmpty() && databaseError_.isEmpty() &&
         userError_.isEmpty();
}

void TeamModeSettings::setBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  emit busyChanged();
}

void TeamModeSettings::setStatus(const QString& status) {
  // Emits even when the text is the same, unlike the other setters, so a repeated outcome is
  // notified again.
  status_ = status;
  emit statusChanged();
}

// A typed password wins; an empty one is replaced by the password kept under the key, if there is
// one. It touches no member of the form, so it can finish after the form is gone.
QCoro::Task<PgConnectionSettings> TeamModeSettings::withPassword(PgConnectionSettings server,
                                                                 QString key, QString password) {
  if (password.isEmpty()) {
    try {
      if (const auto kept = co_await secretStore().read(key)) password = *kept;
    } catch (const SecretStoreUnavailableError&) {
      // None kept: the server may not need one.
    }
  }
  server.password = password;
  co_return server;
}

void TeamModeSettings::testConnection(const QString& password) {
  if (busy_ || !validate()) return;
  setBusy(true);
  setStatus(QStringLiteral("Connexion au serveur…"));
  // The lambda captures nothing and takes everything as parameters: these are copied into the
  // coroutine's frame, while captures would die with the lambda object at the end of this
  // statement. Dropping the task does not stop the coroutine.
  [[maybe_unused]] auto running = [](QPointer<TeamModeSettings> self, PgConnectionSettings server,
                                     QString key, QString password) -> QCoro::Task<void> {
    server = co_await withPassword(std::move(server), std::move(key), std::move(password));
    // The form may have gone while the password was being read, so it is checked before a member
    // is called on it.
    if (self) co_await self->runTest(self, std::move(server));
  }(QPointer<TeamModeSettings>(this), fields_.connection(), fields_.secretKey(), password);
}

QCoro::Task<void> TeamModeSettings::runTest(QPointer<TeamModeSettings> self,
                                            PgConnectionSettings server) {
  QString outcome;
  try {
    auto connection = co_await PgConnection::open(server);
    const PgResult version = co_await connection->exec("SHOW server_version");
    outcome = QStringLiteral("Connexion réussie (PostgreSQL %1).").arg(version.text(0, 0));
  } catch (...) {
    qWarning().noquote() << "Team connection test failed:"
                         << ornavel::technicalText(std::current_exception());
    outcome = ornavel::failureMessage(QStringLiteral("La connexion a échoué."),
                                      std::current_exception());
  }
  // No member is used above this check, because the form can disappear during either wait on the
  // server.
  if (!self) co_return;
  setBusy(false);
  setStatus(outcome);
}

void TeamModeSettings::save(const QString& password) {
  if (busy_ || !validate()) return;
  setBusy(true);
  [[maybe_unused]] auto running = runSave(QPointer<TeamModeSettings>(this), fields_, password);
}

QCoro::Task<void> TeamModeSettings::runSave(QPointer<TeamModeSettings> self,
                                            TeamModePreference fields, QString password) {
  QString outcome;
  // Stored before the first co_await, while the form that owns settingsFile_ is still there.
  if (!fields.store(settingsFile_)) {
    outcome = QStringLiteral("Les paramètres du mode équipe n'ont pas pu être enregistrés.");
  } else {
    outcome = QStringLiteral("Mode équipe enregistré : il s'appliquera au prochain démarrage.");
    // An empty field leaves the password already kept untouched. If writing a new one fails, the
    // settings stay saved and the reason is added to the success message.
    if (!password.isEmpty()) {
      try {
        co_await secretStore().write(fields.secretKey(), password);
      } catch (...) {
        outcome += QLatin1Char(' ') + ornavel::userMessage(std::current_exception());
      }
    }
  }
  if (!self) co_return;
  setBusy(false);
  setStatus(outcome);
  emit messageRequested(outcome);
}

void TeamModeSettings::publish(const QString& password) {
  if (busy_ || !validate() || !service_) return;
  // With shared storage the register already lives on the server, so this stops before busy_ is
  // set and nothing has to be undone.
  if (service_->sharedStorage()) {
    setStatus(QStringLiteral("Ce poste travaille déjà sur le serveur : rien à publier."));
    return;
  }
  setBusy(true);
  setStatus(QStringLiteral("Publication du registre…"));
  [[maybe_unused]] auto running = [](QPointer<TeamModeSettings> self, PgConnectionSettings server,
                                     QString key, QString password) -> QCoro::Task<void> {
    server = co_await withPassword(std::move(server), std::move(key), std::move(password));
    if (self) co_await self->runPublish(self, std::move(server));
  }(QPointer<TeamModeSettings>(this), fields_.connection(), fields_.secretKey(), password);
}

QCoro::Task<void> TeamModeSettings::runPublish(QPointer<TeamModeSettings> self,
                                               PgConnectionSettings server) {
  QString outcome;
  try {
    // Gives the number of records copied, which the message reports; a failure arrives as an
    // exception and becomes the outcome text instead.
    const int copied = co_await publishRegister(*service_, std::move(server));
    outcome = QStringLiteral("Registre publié sur le serveur : %1 enregistrements.").arg(copied);
  } catch (...) {
    qWarning().noquote() << "Publishing the register failed:"
                         << ornavel::technicalText(std::current_exception());
    outcome = ornavel::failureMessage(QStringLiteral("Le registre n'a pas été publié."),
                                      std::current_exception());
  }
  if (!self) co_return;
  setBusy(false);
  setStatus(outcome);
  // Saving and publishing also send their outcome as a message; a connection test only sets the
  // status.
  emit messageRequested(outcome);
}
