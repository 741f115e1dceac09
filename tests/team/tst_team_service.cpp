// The data service in team mode, on databases of the test server: two
// workstations see each other's changes, a save based on an old reading is
// refused and loses nothing, many workstations writing at once lose no
// acknowledged write, and a connection that drops in the middle of the
// equipment cascade leaves no part of it behind.

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "await_task.h"
#include "team_errors.h"
#include "backup_service.h"
#include "team_publish.h"
#include "team_storage.h"
#include "pg_rows.h"
#include "stored_kinds.h"
#include <QTemporaryDir>
#include "team_test_support.h"
#include "team_workstation.h"
#include "user_message.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"

using test_support::await;
using test_support::drainEvents;
using team_test::Workstation;
using team_test::within;

namespace {

std::shared_ptr<Equipement> equipement(const QString& id, const QString& nom) {
  return std::make_shared<Equipement>(id, nom, QStringLiteral("Machine"),
                                      QDateTime(QDate(2023, 3, 1), QTime(8, 0)));
}

std::shared_ptr<Intervention> intervention(const QString& id, const QString& equipementId) {
  return std::make_shared<Intervention>(id, equipementId, QDateTime(QDate(2024, 1, 2), QTime(8, 0)),
                                        QDateTime(QDate(2024, 1, 2), QTime(12, 0)),
                                        QStringLiteral("Préventive"), 120.5, 4, false);
}

// A statement run by psql, outside this process's event loop: the
// workstations hear of it only once the test lets them.
void psql(const PgConnectionSettings& settings, const QString& sql) {
  QProcess process;
  process.start(QStringLiteral("psql"),
                {QStringLiteral("-h"), settings.host, QStringLiteral("-U"), settings.user,
                 QStringLiteral("-d"), settings.database, QStringLiteral("-v"),
                 QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-qc"), sql});
  QVERIFY(process.waitForFinished(30000));
  QCOMPARE(process.exitCode(), 0);
}

// Every record of a register as key and stored field values, in key order.
template <class E>
QStringList rowsOf(const RecordRegister<E>& reg) {
  QStringList out;
  for (const RecordKey& key : reg.keys()) {
    QStringList fields{key.isNumber() ? QString::number(key.number()) : key.text()};
    for (const PgValue& v : PgRows<E>::values(*reg.get(key)))
      fields << (v ? QString::fromUtf8(*v) : QStringLiteral("<null>"));
    out << fields.join(QLatin1Char('|'));
  }
  return out;
}

QList<QStringList> everyRegister(const VessaService& s) {
  return {rowsOf(s.equipementRegister()),    rowsOf(s.interventionRegister()),
          rowsOf(s.panneRegister()),         rowsOf(s.collaborateurRegister()),
          rowsOf(s.reservationRegister()),   rowsOf(s.articleRegister()),
          rowsOf(s.kanbanTaskRegister()),    rowsOf(s.planMaintenanceRegister())};
}

}  // namespace

class TestTeamService : public QObject {
  Q_OBJECT

  std::optional<PgConnectionSettings> server_;
  std::unique_ptr<test_support::TestDatabase> database_;

 private slots:
  void initTestCase() {
    server_ = test_support::testServer();
    if (!server_) QSKIP("No team test server (ORNAVEL_TEST_PG_HOST): run through CTest.");
  }
  void init() { database_ = std::make_unique<test_support::TestDatabase>(*server_); }
  void cleanup() { database_.reset(); }

  // What one workstation writes, the other shows within a second, and its
  // screens are told; what they read when told (the equipment's history and
  // its latest preventive intervention, both from indexes) is already the
  // other's change.
  void changesReachTheOtherWorkstation_data() {
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("readWhenTold");
    QTest::newRow("add") << "add" << " | none";
    QTest::newRow("change") << "change" << "I1 | preventive";
    QTest::newRow("add intervention") << "add intervention" << "I1 I2 | preventive";
    QTest::newRow("delete") << "delete" << " | none";
    QTest::newRow("cascade") << "cascade" << " | none";
  }
  void changesReachTheOtherWorkstation() {
    QFETCH(QString, write);
    QFETCH(QString, readWhenTold);
    Workstation office(database_->settings());
    Workstation workshop(database_->settings());
    if (write != "add") {
      await(office.service->addOrUpdateEquipement(equipement("EQ1", "Presse")));
      await(office.service->addOrUpdateIntervention(intervention("I1", "EQ1")));
      QVERIFY(within(std::chrono::seconds(1), [&] {
        return workshop.service->interventionRegister().count() == 1;
      }));
    }
    QSignalSpy notified(workshop.service.get(), &VessaService::changed);
    QString read;
    QObject context;
    const VessaService& other = *workshop.service;
    connect(workshop.service.get(), &VessaService::changed, &context, [&] {
      QStringList ids;
      for (const auto& i : other.getInterventionsForEquipement(QStringLiteral("EQ1"))) ids << i->id;
      read = ids.join(' ') + " | " +
             (other.lastPreventiveEnd(QStringLiteral("EQ1")) ? "preventive" : "none");
    });
    QElapsedTimer clock;
    clock.start();
    if (write == "add") await(office.service->addOrUpdateEquipement(equipement("EQ1", "Presse")));
    if (write == "change")
      await(office.service->addOrUpdateEquipement(equipement("EQ1", "Presse révisée")));
    if (write == "add intervention")
      await(office.service->addOrUpdateIntervention(intervention("I2", "EQ1")));
    if (write == "delete") await(office.service->deleteIntervention(QStringLiteral("I1")));
    if (write == "cascade") await(office.service->deleteEquipement(QStringLiteral("EQ1")));

    const auto& seen = workshop.service->equipementRegister();
    const auto arrived = [&] {
      if (write == "add") return seen.count() == 1;
      if (write == "change")
        return seen.get(QStringLiteral("EQ1")) &&
               seen.get(QStringLiteral("EQ1"))->nom == QStringLiteral("Presse révisée");
      if (write == "add intervention") return workshop.service->interventionRegister().count() == 2;
      if (write == "delete") return workshop.service->interventionRegister().count() == 0;
      return seen.count() == 0 && workshop.service->interventionRegister().count() == 0;
    };
    QVERIFY2(within(std::chrono::seconds(1), arrived), "not seen within a second");
    QVERIFY(within(std::chrono::seconds(1), [&] { return notified.count() > 0; }));
    qInfo("seen on the other workstation after %lld ms", qlonglong(clock.elapsed()));
    QTRY_COMPARE(read, readWhenTold);
  }

  // A save built on a reading another workstation has since changed is
  // refused, in French, and the register then holds the other's values;
  // the server keeps them. Either the change had already arrived (the
  // record in hand was replaced) or it had not (the server refuses).
  void conflictingSaveIsRefused_data() {
    QTest::addColumn<bool>("arrivedFirst");
    QTest::newRow("change already arrived") << true;
    QTest::newRow("change not arrived yet") << false;
  }
  void conflictingSaveIsRefused() {
    QFETCH(bool, arrivedFirst);
    Workstation office(database_->settings());
    Workstation store(database_->settings());
    auto first = std::make_shared<Collaborateur>();
    first->nom = QStringLiteral("DURAND");
    first->prenom = QStringLiteral("Alix");
    await(office.service->addOrUpdateCollaborateur(first));
    const RecordKey key = *office.service->collaborateurRegister().keyOf(*first);
    QVERIFY(within(std::chrono::seconds(1),
                   [&] { return store.service->collaborateurRegister().get(key) != nullptr; }));
    auto inHand = store.service->collaborateurRegister().get(key);

    if (arrivedFirst) {
      first->prenom = QStringLiteral("Alexis");
      await(office.service->addOrUpdateCollaborateur(first));
      QVERIFY(within(std::chrono::seconds(1), [&] {
        return store.service->collaborateurRegister().get(key) != inHand;
      }));
    } else {
      psql(database_->settings(),
           QStringLiteral("UPDATE collaborateurs SET prenom = 'Alexis', row_version = "
                          "row_version + 1 WHERE key_number = %1").arg(key.number()));
    }
    inHand->nom = QStringLiteral("MARTIN");
    std::exception_ptr failure;
    try {
      if (arrivedFirst)
        await(store.service->addOrUpdateCollaborateur(inHand));
      else
        await(store.service->collaborateurRegister().put(key, inHand));
    } catch (...) {
      failure = std::current_exception();
    }
    QVERIFY(failure);
    QCOMPARE(ornavel::userMessage(failure),
             QStringLiteral("Cet enregistrement a été modifié sur un autre poste."));
    const auto current = store.service->collaborateurRegister().get(key);
    QVERIFY(current);
    QCOMPARE(current->prenom, QStringLiteral("Alexis"));
    QCOMPARE(current->nom, QStringLiteral("DURAND"));
    QCOMPARE(store.service->collaborateurRegister().count(), 1);

    Workstation later(database_->settings());
    QCOMPARE(later.service->collaborateurRegister().get(key)->prenom, QStringLiteral("Alexis"));
    QCOMPARE(later.service->collaborateurRegister().get(key)->nom, QStringLiteral("DURAND"));
  }

  // A removal of a record another workstation changed meanwhile is refused
  // too: the record stays, with the other's values.
  void removalOfAChangedRecordIsRefused() {
    Workstation office(database_->settings());
    await(office.service->addOrUpdateEquipement(equipement("EQ1", "Presse")));
    psql(database_->settings(),
         QStringLiteral("UPDATE equipements SET nom = 'Presse 2', row_version = row_version + 1"));
    std::exception_ptr failure = ornavel::failureOf(office.service->deleteEquipement("EQ1"));
    QVERIFY(failure);
    QCOMPARE(ornavel::userMessage(failure),
             QStringLiteral("Cet enregistrement a été modifié sur un autre poste."));
    QCOMPARE(office.service->equipementRegister().get(QStringLiteral("EQ1"))->nom,
             QStringLiteral("Presse 2"));
  }

  // Twenty workstations writing at once for thirty seconds: every write the
  // server acknowledged is there afterwards, and every workstation ends
  // with what the server holds.
  void concurrentWritersLoseNothing() {
    constexpr int kClients = 20;
    const auto duration = std::chrono::seconds(qEnvironmentVariableIntValue("ORNAVEL_TEAM_STRESS_SECONDS") > 0
                                                   ? qEnvironmentVariableIntValue("ORNAVEL_TEAM_STRESS_SECONDS")
                                                   : 30);
    std::vector<std::unique_ptr<Workstation>> clients;
    for (int i = 0; i < kClients; ++i)
      clients.push_back(std::make_unique<Workstation>(database_->settings()));

    // The last acknowledged name of each equipment each client owns, and the
    // count of acknowledged writes and of refusals.
    QHash<QString, QString> acknowledged;
    int writes = 0;
    int refused = 0;
    int running = 0;
    QDeadlineTimer deadline(duration);
    auto client = [&](int index) -> QCoro::Task<void> {
      ++running;
      VessaService& service = *clients[std::size_t(index)]->service;
      int n = 0;
      while (!deadline.hasExpired()) {
        // Own equipment, written again and again; a shared one that others
        // change too (refusals expected); one add of a collaborator.
        const QString own = QStringLiteral("C%1-%2").arg(index).arg(n % 5);
        const QString name = QStringLiteral("n%1").arg(n);
        try {
          co_await service.addOrUpdateEquipement(equipement(own, name));
          acknowledged.insert(own, name);
          ++writes;
          auto shared = service.equipementRegister().get(QStringLiteral("SHARED"));
          co_await service.addOrUpdateEquipement(equipement("SHARED", name));
          ++writes;
          auto person = std::make_shared<Collaborateur>();
          person->nom = own;
          co_await service.addOrUpdateCollaborateur(person);
          ++writes;
        } catch (const RecordChangedElsewhereError&) {
          ++refused;
        }
        ++n;
      }
      --running;
    };
    std::vector<QCoro::Task<void>> tasks;
    for (int i = 0; i < kClients; ++i) tasks.push_back(client(i));
    QVERIFY(within(duration + std::chrono::seconds(60), [&] { return running == 0; }));

    Workstation check(database_->settings());
    for (auto it = acknowledged.cbegin(); it != acknowledged.cend(); ++it) {
      const auto stored = check.service->equipementRegister().get(it.key());
      QVERIFY2(stored, qPrintable(it.key()));
      QCOMPARE(stored->nom, it.value());
    }
    int collaborators = 0;
    for (const auto& c : check.service->collaborateurRegister().all()) collaborators += c ? 1 : 0;
    QVERIFY(collaborators > 0);
    // Every workstation converges on the server's content.
    const auto content = [](const VessaService& s) {
      QStringList out;
      for (const auto& e : s.equipementRegister().all()) out << e->id + QLatin1Char('=') + e->nom;
      return out;
    };
    const QStringList expected = content(*check.service);
    for (auto& c : clients)
      QVERIFY(within(std::chrono::seconds(5), [&] { return content(*c->service) == expected; }));
    qInfo("%d clients, %lld s: %d writes acknowledged, %d refused as changed elsewhere, %d "
          "collaborators added, all found afterwards",
          kClients, qlonglong(duration.count()), writes, refused, collaborators);
  }

  // The demo register of a first start, published, reads back exactly from
  // the server; a second publication is refused and changes nothing; keys
  // given afterwards follow the published ones.
  void publishingReadsBackExactly() {
    QTemporaryDir folder;
    vessa::VessaImpl engine;
    VessaService local(engine, folder.path());
    await(local.init());
    auto reservation = std::make_shared<Reservation>();
    reservation->subject = QStringLiteral("Révision « presse » ; ligne 2");
    reservation->startTime = QDateTime(QDate(2024, 3, 31), QTime(1, 30));
    reservation->endTime = QDateTime(QDate(2024, 3, 31), QTime(3, 45, 10, 123));
    reservation->colorValue = 0xFFF44336;
    reservation->resourceIds = {1, 3};
    await(local.addOrUpdateReservation(reservation));
    const QList<QStringList> published = everyRegister(local);
    QVERIFY(!published[0].isEmpty() && !published[4].isEmpty());

    int total = 0;
    for (const QStringList& rows : published) total += int(rows.size());
    QCOMPARE(await(publishRegister(local, database_->settings())), total);
    {
      Workstation team(database_->settings());
      QCOMPARE(everyRegister(*team.service), published);
      auto added = std::make_shared<Collaborateur>();
      added->nom = QStringLiteral("NOUVEAU");
      await(team.service->addOrUpdateCollaborateur(added));
      QCOMPARE(team.service->collaborateurRegister().keyOf(*added)->number(),
               local.collaborateurRegister().keys().back().number() + 1);
    }
    const std::exception_ptr again = ornavel::failureOf([&]() -> QCoro::Task<void> {
      co_await publishRegister(local, database_->settings());
    }());
    QVERIFY(again);
    QVERIFY_THROWS_EXCEPTION(TeamDatabaseNotEmptyError, std::rethrow_exception(again));
    Workstation after(database_->settings());
    QCOMPARE(after.service->collaborateurRegister().count(), int(published[3].size()) + 1);
    await(local.close());
  }

  // A backup taken from the server restores on a workstation's own files,
  // and one taken there restores onto the server, exactly both ways; the
  // other workstations see the restored register.
  void backupsCrossBothWays() {
    QTemporaryDir folder;
    vessa::VessaImpl engine;
    VessaService local(engine, folder.path() + QStringLiteral("/local"));
    await(local.init());
    auto reservation = std::make_shared<Reservation>();
    reservation->subject = QStringLiteral("Contrôle « four »");
    reservation->startTime = QDateTime(QDate(2024, 10, 27), QTime(2, 30));
    reservation->endTime = QDateTime(QDate(2024, 10, 27), QTime(4, 0));
    reservation->resourceIds = {2};
    await(local.addOrUpdateReservation(reservation));
    const QList<QStringList> original = everyRegister(local);

    // Local to server: the server held other records before.
    Workstation office(database_->settings());
    Workstation workshop(database_->settings());
    await(office.service->addOrUpdateEquipement(equipement("OLD", "Ancien")));
    const QString fromLocal = folder.path() + QStringLiteral("/local.zip");
    await(BackupService(local).createBackup(fromLocal));
    BackupService onServer(*office.service);
    await(onServer.restore(await(onServer.inspect(fromLocal))));
    QCOMPARE(everyRegister(*office.service), original);
    QVERIFY(within(std::chrono::seconds(2),
                   [&] { return everyRegister(*workshop.service) == original; }));

    // Server to local, into a register that held the demo data only.
    await(office.service->addOrUpdateEquipement(equipement("EQ9", "Ajouté sur le serveur")));
    const QList<QStringList> shared = everyRegister(*office.service);
    const QString fromServer = folder.path() + QStringLiteral("/server.zip");
    const backup::Manifest manifest = await(onServer.createBackup(fromServer));
    QCOMPARE(manifest.boxes.size(), storedKinds().size());
    vessa::VessaImpl otherEngine;
    VessaService other(otherEngine, folder.path() + QStringLiteral("/other"));
    await(other.init());
    BackupService onOther(other);
    await(onOther.restore(await(onOther.inspect(fromServer))));
    QCOMPARE(everyRegister(other), shared);
    await(other.close());
    await(local.close());
  }

  // The role script's role and database: the application creates its
  // schema and works there, and the role can do nothing beyond.
  void roleScriptGivesWhatIsNeeded() {
    QProcess script;
    script.start(QStringLiteral("psql"),
                 {QStringLiteral("-h"), server_->host, QStringLiteral("-U"), server_->user,
                  QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-q"),
                  QStringLiteral("-v"), QStringLiteral("role=ornavel_role_test"),
                  QStringLiteral("-v"), QStringLiteral("database=ornavel_role_test"),
                  QStringLiteral("-f"), QStringLiteral(ORNAVEL_ROLE_SCRIPT)});
    QVERIFY(script.waitForFinished(30000));
    QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());
    const auto dropAfter = qScopeGuard([this] {
      psql(*server_, QStringLiteral("DROP DATABASE IF EXISTS ornavel_role_test WITH (FORCE)"));
      psql(*server_, QStringLiteral("DROP ROLE IF EXISTS ornavel_role_test"));
    });
    PgConnectionSettings asRole = *server_;
    asRole.database = QStringLiteral("ornavel_role_test");
    asRole.user = QStringLiteral("ornavel_role_test");
    {
      Workstation office(asRole);
      await(office.service->addOrUpdateEquipement(equipement("EQ1", "Presse")));
      await(office.service->deleteEquipement(QStringLiteral("EQ1")));
    }
    auto connection = await(PgConnection::open(asRole));
    QCOMPARE(await(connection->exec("SELECT count(*) FROM ornavel_role_test.equipements")).integer(0, 0), 0);
    for (const char* refused : {"CREATE DATABASE other_db", "CREATE ROLE other_role",
                                "CREATE TABLE public.t (x int)", "SELECT * FROM pg_authid"}) {
      const std::exception_ptr failure = ornavel::failureOf([&]() -> QCoro::Task<void> {
        co_await connection->exec(refused);
      }());
      QVERIFY2(failure, refused);
      QVERIFY_THROWS_EXCEPTION(TeamServerError, std::rethrow_exception(failure));
    }
  }

  // The connection drops while the equipment cascade waits inside its
  // transaction: the user reads that the server is out of reach, nothing of
  // the cascade is held, and memory equals the server.
  void connectionLostInTheCascade() {
    Workstation office(database_->settings());
    await(office.service->addOrUpdateEquipement(equipement("EQ1", "Presse")));
    await(office.service->addOrUpdateIntervention(intervention("I1", "EQ1")));
    await(office.service->addOrUpdateIntervention(intervention("I2", "EQ1")));
    auto panne = std::make_shared<Panne>(QStringLiteral("P1"), QStringLiteral("EQ1"),
                                         QDateTime(QDate(2024, 2, 1), QTime(9, 0)), std::nullopt,
                                         QStringLiteral("Fuite"));
    await(office.service->addOrUpdatePanne(panne));

    // The last table of the cascade held by another session: the cascade's
    // transaction waits there, its first deletions done.
    auto blocker = await(PgConnection::open(database_->settings()));
    await(blocker->exec("BEGIN"));
    await(blocker->exec("LOCK TABLE equipements IN ACCESS EXCLUSIVE MODE"));
    auto cascade = office.service->deleteEquipement(QStringLiteral("EQ1"));
    auto killer = await(PgConnection::open(database_->settings()));
    QVERIFY(within(std::chrono::seconds(5), [&] {
      const PgResult waiting = await(killer->exec(
          "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
          "wait_event_type = 'Lock'"));
      return waiting.integer(0, 0) > 0;
    }));
    await(killer->exec(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
        "current_database() AND wait_event_type = 'Lock'"));
    const std::exception_ptr failure = ornavel::failureOf(std::move(cascade));
    QVERIFY(failure);
    QCOMPARE(ornavel::userMessage(failure),
             QStringLiteral("Le serveur du mode équipe est injoignable."));
    QCOMPARE(office.service->interventionRegister().count(), 2);
    QCOMPARE(office.service->panneRegister().count(), 1);
    QVERIFY(office.service->equipementRegister().get(QStringLiteral("EQ1")));
    await(blocker->exec("ROLLBACK"));

    // Out of reach until the storage is back: a write is refused, never kept
    // locally.
    const std::exception_ptr meanwhile =
        ornavel::failureOf(office.service->addOrUpdatePanne(std::make_shared<Panne>(
            QStringLiteral("P2"), QStringLiteral("EQ1"), QDateTime(QDate(2024, 2, 2), QTime(9, 0)),
            std::nullopt, QStringLiteral("Bruit"))));
    if (meanwhile) QVERIFY(!ornavel::userMessage(meanwhile).isEmpty());

    Workstation later(database_->settings());
    QCOMPARE(later.service->interventionRegister().count(), 2);
    QCOMPARE(later.service->panneRegister().count(), meanwhile ? 1 : 2);
    QVERIFY(later.service->equipementRegister().get(QStringLiteral("EQ1")));
  }
};

QTEST_GUILESS_MAIN(TestTeamService)
#include "tst_team_service.moc"
