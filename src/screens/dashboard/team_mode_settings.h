#pragma once
// The settings dialog's "Mode équipe": where the site's server is, a test of
// the connection, keeping the choice (the password in the system's
// keychain, never in the preference file), and publishing this
// workstation's register into the server's empty database. The choice
// applies at the next start; a session started with --server shows it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include "team_settings.h"
#include "vessa_service.h"

class SecretStore;

class TeamModeSettings : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(VessaService* service READ service WRITE setService NOTIFY serviceChanged)
  Q_PROPERTY(QString settingsFile READ settingsFile WRITE setSettingsFile NOTIFY settingsFileChanged)
  Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY fieldsChanged)
  Q_PROPERTY(QString host READ host WRITE setHost NOTIFY fieldsChanged)
  Q_PROPERTY(QString port READ port WRITE setPort NOTIFY fieldsChanged)
  Q_PROPERTY(QString database READ database WRITE setDatabase NOTIFY fieldsChanged)
  Q_PROPERTY(QString user READ user WRITE setUser NOTIFY fieldsChanged)
  Q_PROPERTY(bool requireTls READ requireTls WRITE setRequireTls NOTIFY fieldsChanged)
  // One message per field after validate(), empty when the field is right.
  Q_PROPERTY(QString hostError READ hostError NOTIFY errorsChanged)
  Q_PROPERTY(QString portError READ portError NOTIFY errorsChanged)
  Q_PROPERTY(QString databaseError READ databaseError NOTIFY errorsChanged)
  Q_PROPERTY(QString userError READ userError NOTIFY errorsChanged)
  // A test, a save or a publication under way.
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  // The outcome of the last action, in French.
  Q_PROPERTY(QString status READ status NOTIFY statusChanged)
  // Where this session keeps the register: "Ce poste" or the server.
  Q_PROPERTY(QString currentStorage READ currentStorage NOTIFY serviceChanged)

 public:
  explicit TeamModeSettings(QObject* parent = nullptr);
  ~TeamModeSettings() override;

  // The keychain every instance uses from now on (tests: one in memory);
  // null: the system's.
  static void useSecretStore(SecretStore* store);

  VessaService* service() const { return service_; }
  void setService(VessaService* service);
  QString settingsFile() const { return settingsFile_; }
  void setSettingsFile(const QString& file);

  bool enabled() const { return fields_.enabled; }
  void setEnabled(bool on);
  QString host() const { return fields_.host; }
  void setHost(const QString& host);
  QString port() const { return portText_; }
  void setPort(const QString& port);
  QString database() const { return fields_.database; }
  void setDatabase(const QString& database);
  QString user() const { return fields_.user; }
  void setUser(const QString& user);
  bool requireTls() const { return fields_.requireTls; }
  void setRequireTls(bool on);

  QString hostError() const { return hostError_; }
  QString portError() const { return portError_; }
  QString databaseError() const { return databaseError_; }
  QString userError() const { return userError_; }
  bool busy() const { return busy_; }
  QString status() const { return status_; }
  QString currentStorage() const;

  // Every field checked at once; false with the messages set.
  Q_INVOKABLE bool validate();
  // Connects with these fields and `password` (empty: the one kept), and
  // says whether it worked.
  Q_INVOKABLE void testConnection(const QString& password);
  // Keeps the fields in the preference store and a non-empty `password`
  // in the keychain; without a keychain, keeps no password and says so.
  Q_INVOKABLE void save(const QString& password);
  // Copies this workstation's register into the server's empty database.
  Q_INVOKABLE void publish(const QString& password);

 signals:
  void serviceChanged();
  void settingsFileChanged();
  void fieldsChanged();
  void errorsChanged();
  void busyChanged();
  void statusChanged();
  // A short message for the bottom bar.
  void messageRequested(const QString& text);

 private:
  QCoro::Task<void> runTest(QPointer<TeamModeSettings> self, PgConnectionSettings server);
  QCoro::Task<void> runSave(QPointer<TeamModeSettings> self, TeamModePreference fields,
                            QString password);
  QCoro::Task<void> runPublish(QPointer<TeamModeSettings> self, PgConnectionSettings server);
  // The server of the fields, with `password` or the one the keychain keeps.
  static QCoro::Task<PgConnectionSettings> withPassword(PgConnectionSettings server, QString key,
                                                        QString password);
  void setBusy(bool busy);
  void setStatus(const QString& status);

  QPointer<VessaService> service_;
  QString settingsFile_;
  TeamModePreference fields_;
  QString portText_ = QStringLiteral("5432");
  QString hostError_, portError_, databaseError_, userError_;
  bool busy_ = false;
  QString status_;
};
