// The settings dialog's "Mode équipe" without a window: the fields checked,
// the choice kept with the password in the keychain and never in the
// preference file, a machine without a keychain told so, the connection
// tested, and this workstation's register published.

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "await_task.h"
#include "team_mode_settings.h"
#include "team_secrets.h"
#include "team_settings.h"
#include "team_test_support.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"

using test_support::await;

class TestTeamModeSettings : public QObject {
  Q_OBJECT

  MemorySecretStore keychain_;
  QTemporaryDir folder_;

  QString settingsFile() const { return folder_.path() + QStringLiteral("/settings.ini"); }

  void fill(TeamModeSettings& team, const PgConnectionSettings& s) {
    team.setHost(s.host);
    team.setPort(QString::number(s.port));
    team.setDatabase(s.database);
    team.setUser(s.user);
    team.setRequireTls(false);
  }

 private slots:
  void init() {
    keychain_ = MemorySecretStore();
    TeamModeSettings::useSecretStore(&keychain_);
    QFile::remove(settingsFile());
  }
  void cleanupTestCase() { TeamModeSettings::useSecretStore(nullptr); }

  void validates_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("wrong");
    QTest::newRow("right") << "serveur" << "5432" << "ornavel" << "ornavel" << QStringList{};
    QTest::newRow("blank host") << "  " << "5432" << "ornavel" << "ornavel" << QStringList{"host"};
    QTest::newRow("port zero") << "serveur" << "0" << "ornavel" << "ornavel" << QStringList{"port"};
    QTest::newRow("port text") << "serveur" << "cinq" << "ornavel" << "ornavel"
                               << QStringList{"port"};
    QTest::newRow("port too large") << "serveur" << "70000" << "ornavel" << "ornavel"
                                    << QStringList{"port"};
    QTest::newRow("all missing") << "" << "" << "" << "" << QStringList{"host", "port", "database", "user"};
  }
  void validates() {
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, database);
    QFETCH(QString, user);
    QFETCH(QStringList, wrong);
    TeamModeSettings team;
    team.setSettingsFile(settingsFile());
    team.setHost(host);
    team.setPort(port);
    team.setDatabase(database);
    team.setUser(user);
    QCOMPARE(team.validate(), wrong.isEmpty());
    QStringList found;
    if (!team.hostError().isEmpty()) found << "host";
    if (!team.portError().isEmpty()) found << "port";
    if (!team.databaseError().isEmpty()) found << "database";
    if (!team.userError().isEmpty()) found << "user";
    QCOMPARE(found, wrong);
  }

  // Kept: the fields in the preference file, the password only in the
  // keychain; read back by the next dialog and by the start.
  void savesWithoutThePasswordInTheFile() {
    {
      TeamModeSettings team;
      team.setSettingsFile(settingsFile());
      team.setEnabled(true);
      team.setHost(QStringLiteral("serveur"));
      team.setDatabase(QStringLiteral("maint"));
      team.setUser(QStringLiteral("atelier"));
      QSignalSpy told(&team, &TeamModeSettings::messageRequested);
      team.save(QStringLiteral("Tr3s-secret"));
      QTRY_VERIFY(!team.busy());
      QCOMPARE(told.count(), 1);
      QVERIFY(team.status().contains(QStringLiteral("prochain démarrage")));
    }
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    QVERIFY(stored.contains("serveur"));
    QVERIFY(!stored.contains("Tr3s-secret"));
    QCOMPARE(keychain_.secrets.value(teamSecretKey("atelier", "serveur", 5432, "maint")),
             QStringLiteral("Tr3s-secret"));

    const TeamModePreference preference = TeamModePreference::load(settingsFile());
    QVERIFY(preference.enabled);
    QCOMPARE(preference.database, QStringLiteral("maint"));
    TeamModeSettings again;
    again.setSettingsFile(settingsFile());
    QCOMPARE(again.host(), QStringLiteral("serveur"));
    QVERIFY(again.enabled());
  }

  // No keychain on this machine: the fields are kept, the password is kept
  // nowhere, and the user reads why.
  void withoutAKeychainKeepsNoPassword() {
    keychain_.available = false;
    TeamModeSettings team;
    team.setSettingsFile(settingsFile());
    team.setHost(QStringLiteral("serveur"));
    team.save(QStringLiteral("Tr3s-secret"));
    QTRY_VERIFY(!team.busy());
    QVERIFY(team.status().contains(QStringLiteral("Aucun trousseau")));
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("Tr3s-secret"));
    QVERIFY(keychain_.secrets.isEmpty());
  }

  void testsTheConnection_data() {
    QTest::addColumn<bool>("rightDatabase");
    QTest::newRow("reachable") << true;
    QTest::newRow("no such database") << false;
  }
  void testsTheConnection() {
    QFETCH(bool, rightDatabase);
    const auto server = test_support::testServer();
    if (!server) QSKIP("No team test server (ORNAVEL_TEST_PG_HOST): run through CTest.");
    test_support::TestDatabase database(*server);
    TeamModeSettings team;
    team.setSettingsFile(settingsFile());
    fill(team, database.settings());
    if (!rightDatabase) team.setDatabase(QStringLiteral("absente"));
    team.testConnection(QString());
    QTRY_VERIFY(!team.busy());
    if (rightDatabase)
      QVERIFY2(team.status().startsWith(QStringLiteral("Connexion réussie")), qPrintable(team.status()));
    else
      QVERIFY2(team.status().contains(QStringLiteral("n'existe pas")), qPrintable(team.status()));
  }

  void publishesTheLocalRegister() {
    const auto server = test_support::testServer();
    if (!server) QSKIP("No team test server (ORNAVEL_TEST_PG_HOST): run through CTest.");
    test_support::TestDatabase database(*server);
    QTemporaryDir data;
    vessa::VessaImpl engine;
    VessaService local(engine, data.path());
    await(local.init());
    TeamModeSettings team;
    team.setSettingsFile(settingsFile());
    team.setService(&local);
    fill(team, database.settings());
    team.publish(QString());
    QTRY_VERIFY(!team.busy());
    QVERIFY2(team.status().startsWith(QStringLiteral("Registre publié")), qPrintable(team.status()));
    team.publish(QString());
    QTRY_VERIFY(!team.busy());
    QVERIFY2(team.status().contains(QStringLiteral("contient déjà")), qPrintable(team.status()));
    await(local.close());
  }
};

QTEST_GUILESS_MAIN(TestTeamModeSettings)
#include "tst_team_mode_settings.moc"
