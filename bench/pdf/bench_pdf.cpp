// bench_pdf [RUNS]
//
// Times the planning report for 100, 1,000 and 10,000 reservations shared
// among 50 collaborators read from an open box, as the planning asks for it
// (names on this thread, layout and painting on a worker), and the time per
// page, then the article sheet. Subjects vary in length so that some rows take two or three lines.

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "bench_timing.h"
#include "pdf_generator.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"
#include "wait_for_task.h"

namespace {

using ornavel::waitForTask;

// Reservation i takes subject i % 5, so each fifth of a set has the same text and the mix of
// one-line and wrapped rows is the same for the three sizes.
const QStringList kSubjects{
    QStringLiteral("Graissage du convoyeur"),
    QStringLiteral("Contrôle électrique de l'armoire principale"),
    QStringLiteral("Révision annuelle du compresseur d'air, vidange, remplacement des filtres "
                   "et contrôle des soupapes de sécurité"),
    QStringLiteral("Visite"),
    QStringLiteral("Réglage de la presse hydraulique n°3 après le changement d'outillage de "
                   "l'équipe du matin, essais à vide puis en charge, relevé des pressions et "
                   "compte rendu au responsable de production"),
};

// Builds the same set for a given count on each launch, as nothing here is random, so two launches
// time the same work. people must not be empty: its size is a divisor below.
std::vector<std::shared_ptr<Reservation>> makeReservations(int count,
                                                           const std::vector<int64_t>& people) {
  std::vector<std::shared_ptr<Reservation>> list;
  list.reserve(count);
  const QDateTime origin(QDate(2026, 1, 5), QTime(7, 0));
  // 7919 is prime and divides none of the counts used, so i * 7919 % count visits each half-hour
  // slot exactly once. With count 100, i = 1 gives slot 19, 9 h 30 after the origin: 16:30 on 5
  // January.
  for (int i = 0; i < count; ++i) {
    auto r = std::make_shared<Reservation>();
    // Stored out of order, as a box returns them.
    r->startTime = origin.addSecs(qint64((i * 7919) % count) * 1800);
    r->endTime = r->startTime.addSecs(3600);
    r->subject = kSubjects[i % kSubjects.size()];
    // Gives zero to three people. The step of 13 keeps them distinct among 50: i = 7 takes indexes
    // 7, 20 and 33.
    for (int k = 0; k < i % 4; ++k) r->resourceIds.append(people[(i + 13 * k) % people.size()]);
    list.push_back(std::move(r));
  }
  return list;
}

// Counts page objects in the raw bytes, leaving out the /Pages tree nodes. Latin-1 maps each byte
// to one character, so binary streams cannot upset the decoding.
int pagesOf(const QByteArray& pdf) {
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b(?!s)"));
  return int(QString::fromLatin1(pdf).count(page));
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;

  QTemporaryDir dir(QStringLiteral("bench_pdf-XXXXXX"));
  if (!dir.isValid()) return 1;
  vessa::VessaImpl engine;
  VessaService service(engine, dir.path());
  try {
    waitForTask(service.init());
    std::vector<int64_t> people;
    for (const auto& c : service.collaborateursBox()->values()) people.push_back(c->key()->asInt());
    // Tops up whatever init() left in the box; the key is read only once the save has finished.
    while (people.size() < 50) {
      auto c = std::make_shared<Collaborateur>();
      c->prenom = QStringLiteral("Prénom%1").arg(people.size());
      c->nom = QStringLiteral("Nom%1").arg(people.size());
      waitForTask(service.addOrUpdateCollaborateur(c));
      people.push_back(c->key()->asInt());
    }
    // At least 50 keys are present by now, so this only cuts extras and never pads with zeros.
    people.resize(50);

    constexpr double kGoalMsPerPage = 20;
    std::printf("%-14s %8s %12s %12s %12s   goal\n", "reservations", "pages", "median ms",
                "fastest ms", "ms per page");
    for (int count : {100, 1000, 10000}) {
      const auto reservations = makeReservations(count, people);
      QByteArray pdf;
      // The wait is inside the timed call, so the worker's share counts too. pdf keeps the last
      // run's document for the page count.
      const auto timing = bench_timing::time(runs, [&] {
        pdf = waitForTask(
            PdfGenerator::generateReservationsPdf(reservations, &service.collaborateurRegister()));
      });
      const int pages = pagesOf(pdf);  // outside the timing
      // max() avoids a division by zero if no page is found. A median of 300 ms over 20 pages
      // gives 15 ms, which meets the goal.
      const double perPage = timing.median / std::max(1, pages);
      std::printf("%-14d %8d %12.1f %12.1f %12.2f   <= %.0f ms a page (%s)\n", count, pages,
                  timing.median, timing.fastest, perPage, kGoalMsPerPage,
                  perPage <= kGoalMsPerPage ? "met" : "missed");
      std::fflush(stdout);
    }
    const Article article(QStringLiteral("Électricité"), QStringLiteral("ELEC-042"), 40, 5, 120, 12,
                          12.5, QStringLiteral("À commander chez le fournisseur habituel"));
    // One sheet is short work, so it gets four times the runs: 20 by default.
    const auto sheet = bench_timing::time(runs * 4, [&] {
      PdfGenerator::generateArticleSheet(article, QDateTime::currentDateTime());
    });
    std::printf("article sheet (1 page, on the calling thread): median %.2f ms, fastest %.2f ms\n",
                sheet.median, sheet.fastest);
    waitForTask(service.close());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_pdf: %s\n", e.what());
    return 1;
  }
  return 0;
}
