// Team mode against a local PostgreSQL server: opening the large register,
// a change reaching another workstation, and a save's round trip, beside
// their goals (3 s, 1 s, 20 ms median). Works on a temporary database of a
// throw-away server it starts itself (or of the server ORNAVEL_TEST_PG_HOST
// names), never on a register in use.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "await_task.h"
#include "team_publish.h"
#include "team_storage.h"
#include "team_test_support.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"

using test_support::await;

namespace {

// Takes a copy, so the caller's values keep their order. The list must not be empty. An even count
// gives the upper of the two middle values: index 100 for 200 saves, index 1 for three openings.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The large register of the list benchmarks, written through the registers.
void fillLarge(VessaService& s) {
  // Dates start here and wrap after 3650 days, so B003650 gets the same date as B000000.
  const QDate base(2015, 1, 1);
  std::vector<std::pair<RecordKey, std::shared_ptr<Equipement>>> equipements;
  for (int i = 0; i < 10000; ++i) {
    const QString id = QStringLiteral("B%1").arg(i, 6, 10, QChar('0'));
    equipements.emplace_back(id, std::make_shared<Equipement>(
                                     id, QStringLiteral("Équipement %1").arg(i),
                                     QStringLiteral("Type %1").arg(i % 12),
                                     QDateTime(base.addDays(i % 3650), QTime(8, 0))));
  }
  // Each kind is written as one batch and awaited before the next is built, so the equipment is
  // there before the interventions and pannes that name it.
  await(s.equipementRegister().putAll(std::move(equipements)));
  std::vector<std::pair<RecordKey, std::shared_ptr<Intervention>>> interventions;
  for (int i = 0; i < 50000; ++i) {
    const QString id = QStringLiteral("I%1").arg(i, 6, 10, QChar('0'));
    const QDateTime start(base.addDays(i % 3650), QTime(8, 0));
    // The equipment number wraps at 10,000, which gives each piece five interventions: B000042 has
    // I000042, I010042, I020042, I030042 and I040042. Every third one, from I000000 on, is
    // \"Préventive\".
    interventions.emplace_back(
        id, std::make_shared<Intervention>(id, QStringLiteral("B%1").arg(i % 10000, 6, 10, QChar('0')),
                                           start, start.addSecs(4 * 3600),
                                           i % 3 ? QStringLiteral("Corrective") : QStringLiteral("Préventive"),
                                           120.0 + i % 500, 4, i % 7 == 0));
  }
  await(s.interventionRegister().putAll(std::move(interventions)));
  std::vector<std::pair<RecordKey, std::shared_ptr<Panne>>> pannes;
  for (int i = 0; i < 10000; ++i) {
    const QString id = QStringLiteral("P%1").arg(i, 6, 10, QChar('0'));
    const QDateTime at(base.addDays(i % 3650), QTime(10, 0));
    // Both numbers run from 0 to 9,999 together, so each piece of equipment has exactly one panne.
    pannes.emplace_back(id, std::make_shared<Panne>(id, QStringLiteral("B%1").arg(i, 6, 10, QChar('0')), at,
                                                    at.addSecs(7200), QStringLiteral("Cause %1").arg(i)));
  }
  await(s.panneRegister().putAll(std::move(pannes)));
  std::vector<std::pair<RecordKey, std::shared_ptr<Collaborateur>>> staff;
  for (int i = 0; i < 1000; ++i) {
    auto c = std::make_shared<Collaborateur>();
    c->nom = QStringLiteral("NOM%1").arg(i);
    c->prenom = QStringLiteral("Prénom");
    // These keys are integers, from 100 to 1099, unlike the text identifiers of the other three
    // registers.
    staff.emplace_back(qint64(i + 100), c);
  }
  await(s.collaborateurRegister().putAll(std::move(staff)));
}

struct Server {
  QTemporaryDir dir{QStringLiteral("/tmp/ornavel-bench-XXXXXX")};
  // Set only once the start script has succeeded, so the destructor stops a server started here
  // and leaves an existing one alone. Its body runs before dir is destroyed, while the server's
  // folder still exists.
  bool own = false;
  ~Server() {
    if (own) QProcess::execute(QStringLiteral("bash"), {QStringLiteral(ORNAVEL_TEAM_SERVER_SCRIPT), QStringLiteral("stop"), dir.path() + "/pg"});
  }
  // An existing server is preferred; otherwise one is started in the temporary folder. An empty
  // result means that the script failed or that no server was found after it.
  std::optional<PgConnectionSettings> start() {
    if (auto existing = test_support::testServer()) return existing;
    // The server runs as an unprivileged user when this runs as root.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup);
    // execute waits for the script to end. Any result but 0, including a negative one when bash
    // cannot be run, counts as a failure.
    if (QProcess::execute(QStringLiteral("bash"), {QStringLiteral(ORNAVEL_TEAM_SERVER_SCRIPT), QStringLiteral("start"), dir.path() + "/pg"}) != 0)
      return std::nullopt;
    own = true;
    // Must be set before testServer is asked again, so that it finds the server just started.
    qputenv("ORNAVEL_TEST_PG_HOST", (dir.path() + "/pg").toUtf8());
    return test_support::testServer();
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Declared before the database, hence destroyed after it: the server is still running when the
  // database object goes.
  Server server;
  const auto settings = server.start();
  if (!settings) {
    std::fprintf(stderr, "bench_team: no PostgreSQL server could be started\n");
    return 1;
  }
  test_support::TestDatabase database(*settings);
  {
    // The local register lives in this block only and is closed and gone before the openings are
    // timed. The folder and the engine are declared before the service that uses them, so they
    // outlive it.
    QTemporaryDir folder;
    vessa::VessaImpl engine;
    VessaService local(engine, folder.path());
    await(local.init());
    fillLarge(local);
    QElapsedTimer publishing;
    // Started after the fill, so only publishRegister is timed. fillLarge writes 10,000 + 50,000 +
    // 10,000 + 1,000 = 71,000 records.
    publishing.start();
    const int copied = await(publishRegister(local, database.settings()));
    std::printf("publishing the large register (%d records): %.0f ms\n", copied,
                double(publishing.elapsed()));
    await(local.close());
  }

  std::vector<double> opens;
  for (int run = 0; run < 3; ++run) {
    // A new engine and service for each run, so no opening profits from records that an earlier
    // one left in memory.
    vessa::VessaImpl engine;
    VessaService team(engine, std::make_unique<TeamStorage>(database.settings()));
    QElapsedTimer timer;
    timer.start();
    await(team.init());
    opens.push_back(double(timer.nsecsElapsed()) / 1e6);
    await(team.close());
  }
  std::printf("opening the large register in team mode: median %.0f ms (goal 3000 ms)\n",
              median(opens));

  // Two engines with a storage each play two workstations within one process; what they have in
  // common is the database.
  vessa::VessaImpl engineA, engineB;
  VessaService office(engineA, std::make_unique<TeamStorage>(database.settings()));
  VessaService workshop(engineB, std::make_unique<TeamStorage>(database.settings()));
  await(office.init());
  await(workshop.init());

  std::vector<double> saves, arrivals;
  for (int i = 0; i < 200; ++i) {
    // The same record is saved each time under a new name, so the wait below can tell this save
    // from the previous one: \"Nom 7\" is not taken for \"Nom 6\".
    auto e = std::make_shared<Equipement>(QStringLiteral("B000042"), QStringLiteral("Nom %1").arg(i),
                                          QStringLiteral("Type"), QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    QElapsedTimer timer;
    timer.start();
    await(office.addOrUpdateEquipement(e));
    // The timer keeps running after this reading, so an arrival includes the save itself.
    saves.push_back(double(timer.nsecsElapsed()) / 1e6);
    const QString expected = e->nom;
    // Bounds the wait of each round. If the change has not been seen after five seconds the round
    // is still recorded, as an arrival of more than 5000 ms, and the loop goes on.
    QDeadlineTimer limit(5000);
    while (!limit.hasExpired()) {
      const auto seen = workshop.equipementRegister().get(QStringLiteral("B000042"));
      if (seen && seen->nom == expected) break;
      // Both services live on this thread, so its events must be processed while waiting. The call
      // returns as soon as none are pending, and the register is then looked at again.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    arrivals.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::printf("a save's round trip: median %.2f ms, slowest %.2f ms (goal 20 ms median)\n",
              median(saves), *std::max_element(saves.begin(), saves.end()));
  std::printf("a change reaching the other workstation (save to seen): median %.2f ms, slowest %.2f ms (goal 1000 ms)\n",
              median(arrivals), *std::max_element(arrivals.begin(), arrivals.end()));
  // Both services are closed while the database and the server still exist.
  await(office.close());
  await(workshop.close());
  return 0;
}
