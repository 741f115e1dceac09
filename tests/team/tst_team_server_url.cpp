// The --server address: what it names, and the addresses refused (a
// password in the address above all).

#include <QTest>

#include "team_server_url.h"

class TestTeamServerUrl : public QObject {
  Q_OBJECT

 private slots:
  void parses_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("tls");
    QTest::newRow("plain") << "postgresql://ornavel@serveur/ornavel" << "serveur" << 5432
                           << "ornavel" << "ornavel" << false;
    QTest::newRow("port and tls") << "postgres://atelier@10.0.0.5:6543/maint?sslmode=require"
                                  << "10.0.0.5" << 6543 << "maint" << "atelier" << true;
    QTest::newRow("socket folder") << "postgresql://ornavel@/ornavel?host=/run/postgresql"
                                   << "/run/postgresql" << 5432 << "ornavel" << "ornavel" << false;
    QTest::newRow("encoded user") << "postgresql://j%C3%A9r%C3%B4me@serveur/base" << "serveur"
                                  << 5432 << "base" << QString::fromUtf8("jérôme") << false;
  }
  void parses() {
    QFETCH(QString, url);
    QString error;
    const auto settings = teamServerFromUrl(url, &error);
    QVERIFY2(settings, qPrintable(error));
    QTEST(settings->host, "host");
    QTEST(settings->port, "port");
    QTEST(settings->database, "database");
    QTEST(settings->user, "user");
    QTEST(settings->requireTls, "tls");
    QVERIFY(settings->password.isEmpty());
  }

  void refuses_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("why");
    QTest::newRow("password") << "postgresql://ornavel:secret@serveur/ornavel" << "password";
    QTest::newRow("other scheme") << "mysql://ornavel@serveur/ornavel" << "postgresql://";
    QTest::newRow("no database") << "postgresql://ornavel@serveur" << "database";
    QTest::newRow("no host") << "postgresql://ornavel@/ornavel" << "host";
    QTest::newRow("sslmode") << "postgresql://ornavel@serveur/ornavel?sslmode=disable" << "sslmode";
  }
  void refuses() {
    QFETCH(QString, url);
    QFETCH(QString, why);
    QString error;
    QVERIFY(!teamServerFromUrl(url, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    // The refusal never repeats a password.
    QVERIFY(!error.contains(QStringLiteral("secret")));
  }
};

QTEST_GUILESS_MAIN(TestTeamServerUrl)
#include "tst_team_server_url.moc"
