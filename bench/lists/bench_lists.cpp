// bench_lists [EQUIPEMENTS] [INTERVENTIONS]
//
// Times, over a register of 10,000 equipment records and 50,000 interventions
// by default (plus 20,000 breakdowns), read from open boxes in a temporary
// folder as the screens read them:
//  - building and sorting the equipment list's model, and rebuilding it after
//    a notification that changed nothing;
//  - every equipment's next maintenance date and state under the rule that
//    follows the latest preventive intervention (half the equipment with a
//    maintenance plan of its own), and the list's model under that rule;
//  - opening the detail of one equipment that has 1,000 interventions and
//    1,000 breakdowns among the others: every figure and every row of both
//    histories, formatted;
//  - building and sorting the breakdown list's model over a register of its
//    own with 10,000 breakdowns (and the same equipment);
//  - building the collaborator list's model over 1,000 collaborators;
//  - building and sorting the intervention list's model over the first
//    register's interventions, each row's equipment name looked up;
//  - the reliability card of one equipment with 5,000 breakdowns among
//    20,000: reading them and computing its figures;
//  - the shop's "to order" filter over 100,000 articles: turning it on or
//    off, and re-reading after a change of the box;
//  - the lists' search, filters and order: a keystroke in the search (the
//    words typed one letter at a time, then cleared), a filter turned on or
//    off, the order changed, each to the model's new rows, on the equipment
//    (10,000), interventions (50,000), breakdowns (10,000) and the shop
//    (100,000 articles).
// The goal is half a 60 Hz frame (8 ms median) for every build of a list's
// model, the detail and the reliability card, so that a busy machine still
// draws inside a frame, and for the search, filters and order; figures are
// printed beside it, never judged by a test.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "article_data_source.h"
#include "bench_register.h"
#include "bench_timing.h"
#include "collaborateur_list_model.h"
#include "equipement_detail.h"
#include "equipement_list_model.h"
#include "intervention_list_model.h"
#include "list_query.h"
#include "maintenance_schedule.h"
#include "panne_list_model.h"
#include "reliability_figures.h"
#include "search_text.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"
#include "wait_for_task.h"

namespace {

using ornavel::waitForTask;

constexpr double kGoalMs = 8.0;
// A keystroke, a filter or an order to the model's new rows.
constexpr double kQueryGoalMs = 8.0;
constexpr int kHistoryLength = 1000;

using bench_timing::Timing;
using bench_timing::time;

void print(const char* what, const Timing& t, bool judged = true) {
  std::printf("%-58s median %8.2f ms   fastest %8.2f ms", what, t.median, t.fastest);
  if (judged) std::printf("   goal %.0f ms (%s)", kGoalMs, t.median <= kGoalMs ? "met" : "over");
  std::printf("\n");
}

// Reads every role of every row, as a view showing them all would.
size_t readAll(const QAbstractItemModel& model) {
  size_t chars = 0;
  const auto roles = model.roleNames().keys();
  for (int row = 0; row < model.rowCount(); ++row) {
    const QModelIndex index = model.index(row, 0);
    for (int role : roles) chars += size_t(index.data(role).toString().size());
  }
  return chars;
}

const QStringList kTypes{"Machine", "Transport", "Chauffage", "Pompe", "Compresseur", "Levage"};

// Times building a list model over the service, then reading every row's
// texts from one built model; returns the number of rows.
template <class Model>
int timeListModel(VessaService& service, int runs, const char* build, const char* read) {
  int rows = 0;
  print(build, time(runs, [&] {
          Model model;
          model.setService(&service);
          rows = model.rowCount();
        }));
  Model model;
  model.setService(&service);
  print(read, time(runs, [&] {
          volatile size_t n = readAll(model);
          (void)n;
        }), false);
  return rows;
}

void printQuery(const char* what, const Timing& t) {
  std::printf("%-58s median %8.2f ms   fastest %8.2f ms   goal %.0f ms%s\n", what, t.median,
              t.fastest, kQueryGoalMs, t.median <= kQueryGoalMs ? " (met)" : " (over)");
}

// The search typed one letter at a time, then cleared: one step a keystroke.
std::vector<std::function<void(ListQuery&)>> typing(const QString& words) {
  std::vector<std::function<void(ListQuery&)>> steps;
  for (qsizetype n = 1; n <= words.size(); ++n)
    steps.push_back([typed = words.left(n)](ListQuery& q) { q.setSearch(typed); });
  steps.push_back([](ListQuery& q) { q.setSearch({}); });
  return steps;
}

// A filter turned on, then off.
std::vector<std::function<void(ListQuery&)>> toggling(const QString& filter, const QVariant& on) {
  return {[=](ListQuery& q) { q.setFilter(filter, on); },
          [=](ListQuery& q) { q.setFilter(filter, {}); }};
}

// The orders taken in turn.
std::vector<std::function<void(ListQuery&)>> ordering(const QStringList& orders) {
  std::vector<std::function<void(ListQuery&)>> steps;
  for (const QString& order : orders) steps.push_back([order](ListQuery& q) { q.setSort(order); });
  return steps;
}

// Times each step of `steps`, taken in turn, on one model of the list; the
// first search folds every row's texts and is timed apart.
template <class Model>
void timeQueries(VessaService& service, int runs, const char* list, const QString& typed,
                 const QString& filter, const QVariant& filterOn, const QStringList& orders) {
  Model model;
  model.setService(&service);
  ListQuery& query = *model.query();
  const auto run = [&](const char* what, const std::vector<std::function<void(ListQuery&)>>& steps) {
    size_t next = 0;
    const int count = std::max(runs, int(steps.size()) * 3);
    printQuery(qPrintable(QString::fromLatin1(list) + QString::fromLatin1(what)),
               time(count, [&] { steps[next++ % steps.size()](query); }));
    query.clear();
    query.setSort({});
  };
  {
    QElapsedTimer timer;
    timer.start();
    query.setSearch(typed.left(1));
    std::printf("%-58s %8.2f ms\n",
                qPrintable(QString::fromLatin1(list) + QStringLiteral(": first keystroke (texts folded)")),
                double(timer.nsecsElapsed()) / 1e6);
    query.clear();
  }
  run(": a keystroke in the search", typing(typed));
  if (!filter.isEmpty()) run(": a filter on or off", toggling(filter, filterOn));
  if (!orders.isEmpty()) run(": the order changed", ordering(orders));
  query.setSearch(typed);
  std::printf("%s: rows found by \"%s\": %d of %d\n", list, qPrintable(typed), model.count(),
              model.totalCount());
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int equipementCount = std::max(2, argc > 1 ? std::atoi(argv[1]) : 10000);
  const int interventionCount = std::max(kHistoryLength, argc > 2 ? std::atoi(argv[2]) : 50000);
  constexpr int kRuns = 21;

  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  vessa::VessaImpl engine;
  VessaService service(engine, dir.path());
  const QString target = QStringLiteral("B000001");
  try {
    waitForTask(service.init());

    bench_register::putEquipements(service, equipementCount, kTypes);
    const QDate base(2015, 1, 1);

    // The first kHistoryLength interventions and breakdowns belong to the
    // target; the rest are spread over the others and interleaved in key order.
    std::vector<std::pair<vessa::Key, std::shared_ptr<Intervention>>> interventions;
    for (int i = 0; i < interventionCount; ++i) {
      const QString id = QStringLiteral("BI%1").arg((i * 7919) % interventionCount, 6, 10, QChar('0'));
      const QString on = i < kHistoryLength
                             ? target
                             : bench_register::equipementId(2 + i % (equipementCount - 2));
      const QDateTime start(base.addDays(i % 3000), QTime(9, 0));
      interventions.emplace_back(
          vessa::Key(id.toStdString()),
          std::make_shared<Intervention>(id, on, start, start.addSecs(4 * 3600),
                                         i % 3 ? QStringLiteral("Préventive")
                                               : QStringLiteral("Corrective"),
                                         100.0 + (i % 97) * 12.35, 4, i % 11 == 0));
    }
    waitForTask(service.interventionsBox()->putAll(std::move(interventions)));

    std::vector<std::pair<vessa::Key, std::shared_ptr<Panne>>> pannes;
    const int panneCount = std::max(kHistoryLength, interventionCount * 2 / 5);
    for (int i = 0; i < panneCount; ++i) {
      const QString id = QStringLiteral("BP%1").arg((i * 7919) % panneCount, 6, 10, QChar('0'));
      const QString on = i < kHistoryLength
                             ? target
                             : bench_register::equipementId(2 + i % (equipementCount - 2));
      pannes.emplace_back(vessa::Key(id.toStdString()),
                          std::make_shared<Panne>(id, on, QDateTime(base.addDays(i % 3000), QTime(7, 0)),
                                                  std::nullopt, QStringLiteral("Usure")));
    }
    waitForTask(service.pannesBox()->putAll(std::move(pannes)));

    std::vector<std::pair<vessa::Key, std::shared_ptr<PlanMaintenance>>> plans;
    for (int i = 0; i < equipementCount; i += 2) {
      const QString id = bench_register::equipementId(i);
      plans.emplace_back(vessa::Key(id.toStdString()),
                         std::make_shared<PlanMaintenance>(id, 1 + i % 24));
    }
    waitForTask(service.plansMaintenanceBox()->putAll(std::move(plans)));
    // The index of the latest preventive interventions hears of the writes.
    QCoreApplication::processEvents();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_lists: %s\n", error.what());
    return 1;
  }

  std::printf("register: %zu equipment, %zu interventions, %zu breakdowns; %d runs each; "
              "goal %.0f ms\n",
              service.equipementsBox()->length(), service.interventionsBox()->length(),
              service.pannesBox()->length(), kRuns, kGoalMs);

  // ---- The list ----
  int rows = 0;
  print("list: build and sort the model", time(kRuns, [&] {
          EquipementListModel model;
          model.setService(&service);
          rows = model.rowCount();
        }));
  {
    EquipementListModel model;
    model.setService(&service);
    print("list: rebuild after a notification that changed nothing",
          time(kRuns, [&] { model.rebuild(); }));
    print("list: format every subtitle (a view shows ~10)", time(kRuns, [&] {
            volatile size_t n = readAll(model);
            (void)n;
          }), false);
  }

  // ---- Next maintenance under the rule that follows the work done ----
  service.setMaintenanceRule(MaintenanceRule::derniereIntervention);
  int late = 0;
  print("maintenance (work done): next date and state of all", time(kRuns, [&] {
          MaintenanceSchedule schedule(service);
          late = 0;
          service.equipementRegister().forEach([&](const Equipement* e) {
            if (e && schedule.of(*e).status == MaintenanceStatus::enRetard) ++late;
            return true;
          });
        }));
  print("list (work done): build and sort the model", time(kRuns, [&] {
          EquipementListModel model;
          model.setService(&service);
        }), false);
  std::printf("late under the rule that follows the work done: %d\n", late);
  service.setMaintenanceRule(MaintenanceRule::anniversaire);

  // ---- The detail ----
  size_t historyRows = 0;
  print("detail: open (figures and both histories, every row read)", time(kRuns, [&] {
          EquipementDetail detail;
          detail.setService(&service);
          detail.setEquipementId(target);
          size_t n = size_t(detail.nom().size() + detail.type().size() +
                            detail.statusText().size() + detail.nextMaintenanceText().size() +
                            detail.commissioningText().size() + detail.deleteMessage().size());
          n += readAll(*detail.interventions()) + readAll(*detail.pannes());
          historyRows = size_t(detail.interventions()->rowCount() + detail.pannes()->rowCount());
          volatile size_t sink = n;
          (void)sink;
        }));
  print("  of which: find the record and its two histories", time(kRuns, [&] {
          EquipementDetail detail;
          detail.setService(&service);
          detail.setEquipementId(target);
        }), false);

  std::printf("list rows: %d; detail history rows: %zu\n", rows, historyRows);

  // ---- The intervention list ----
  const int interventionRows = timeListModel<InterventionListModel>(
      service, kRuns, "interventions: build and sort the model",
      "interventions: format every title and subtitle");
  std::printf("intervention rows: %d\n", interventionRows);

  // ---- Search, filters and order ----
  timeQueries<EquipementListModel>(service, kRuns, "equipment", QStringLiteral("equipement 4242"),
                                   QStringLiteral("state"), 1,
                                   {QStringLiteral("name"), QStringLiteral("next"), QString()});
  timeQueries<InterventionListModel>(service, kRuns, "interventions",
                                     QStringLiteral("preventive equipement 42"),
                                     QStringLiteral("urgent"), true,
                                     {QStringLiteral("cost"), QStringLiteral("duration"), QString()});
  waitForTask(service.close());

  // ---- The breakdown list ----
  constexpr int kPanneListLength = 10000;
  QTemporaryDir panneDir;
  if (!panneDir.isValid()) return 1;
  vessa::VessaImpl panneEngine;
  VessaService panneService(panneEngine, panneDir.path());
  try {
    waitForTask(panneService.init());
    bench_register::putEquipements(panneService, equipementCount, kTypes);
    // Keys and dates in different orders, a few equipment ids unknown, one
    // in three repaired.
    std::vector<std::pair<vessa::Key, std::shared_ptr<Panne>>> pannes;
    const QDateTime base(QDate(2015, 1, 1), QTime(7, 0));
    for (int i = 0; i < kPanneListLength; ++i) {
      const QString id = QStringLiteral("LP%1").arg((i * 7919) % kPanneListLength, 6, 10, QChar('0'));
      const QString on = i % 50 == 0 ? QStringLiteral("disparu")
                                     : bench_register::equipementId(i % equipementCount);
      const QDateTime when = base.addSecs(qint64(i % 4000) * 3600 * 17);
      std::optional<QDateTime> repaired;
      if (i % 3 == 0) repaired = when.addDays(2);
      pannes.emplace_back(vessa::Key(id.toStdString()),
                          std::make_shared<Panne>(id, on, when, repaired, QStringLiteral("Usure")));
    }
    waitForTask(panneService.pannesBox()->putAll(std::move(pannes)));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_lists: %s\n", error.what());
    return 1;
  }
  const int panneRows = timeListModel<PanneListModel>(
      panneService, kRuns, "breakdowns: build and sort the model (10,000)",
      "breakdowns: format every subtitle (a view shows ~10)");
  std::printf("breakdown rows: %d\n", panneRows);
  timeQueries<PanneListModel>(panneService, kRuns, "breakdowns", QStringLiteral("usure equipement 42"),
                              QStringLiteral("state"), QStringLiteral("enCours"), {});
  waitForTask(panneService.close());

  // ---- The collaborator list ----
  constexpr int kCollaborateurListLength = 1000;
  QTemporaryDir collaborateurDir;
  if (!collaborateurDir.isValid()) return 1;
  vessa::VessaImpl collaborateurEngine;
  VessaService collaborateurService(collaborateurEngine, collaborateurDir.path());
  try {
    waitForTask(collaborateurService.init());
    auto& box = *collaborateurService.collaborateursBox();
    waitForTask(box.deleteAll(box.keys()));
    std::vector<std::pair<vessa::Key, std::shared_ptr<Collaborateur>>> staff;
    for (int i = 0; i < kCollaborateurListLength; ++i) {
      auto c = std::make_shared<Collaborateur>();
      c->prenom = QStringLiteral("Prénom %1").arg(i);
      c->nom = QStringLiteral("NOM %1").arg((i * 7919) % kCollaborateurListLength);
      c->fonction = roleFromPosition(i % 3);
      staff.emplace_back(vessa::Key(int64_t(i)), std::move(c));
    }
    waitForTask(box.putAll(std::move(staff)));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_lists: %s\n", error.what());
    return 1;
  }
  const int collaborateurRows = timeListModel<CollaborateurListModel>(
      collaborateurService, kRuns, "collaborators: build the model (1,000)",
      "collaborators: read every row's texts");
  std::printf("collaborator rows: %d\n", collaborateurRows);
  waitForTask(collaborateurService.close());

  // ---- The reliability card ----
  constexpr int kReliabilityHistory = 5000;
  constexpr int kReliabilityPannes = 20000;
  QTemporaryDir reliabilityDir;
  if (!reliabilityDir.isValid()) return 1;
  vessa::VessaImpl reliabilityEngine;
  VessaService reliabilityService(reliabilityEngine, reliabilityDir.path());
  try {
    waitForTask(reliabilityService.init());
    bench_register::putEquipements(reliabilityService, 1000, kTypes);
    // The target's breakdowns every 17 hours back from now, some overlapping
    // (a repair after up to 30 hours), the last three still in progress, one
    // in fifty with its repair date before its breakdown date; keys in
    // another order.
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<std::pair<vessa::Key, std::shared_ptr<Panne>>> pannes;
    for (int i = 0; i < kReliabilityPannes; ++i) {
      const QString id =
          QStringLiteral("RP%1").arg((i * 7919) % kReliabilityPannes, 6, 10, QChar('0'));
      const QString on =
          i < kReliabilityHistory ? target : bench_register::equipementId(2 + i % 998);
      const QDateTime when = now.addSecs(-qint64(i % kReliabilityHistory) * 17 * 3600);
      std::optional<QDateTime> repaired;
      if (i % 50 == 0)
        repaired = when.addSecs(-3600);
      else if (i >= 3)
        repaired = when.addSecs(qint64(1 + i % 30) * 3600);
      pannes.emplace_back(vessa::Key(id.toStdString()),
                          std::make_shared<Panne>(id, on, when, repaired, QStringLiteral("Usure")));
    }
    waitForTask(reliabilityService.pannesBox()->putAll(std::move(pannes)));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_lists: %s\n", error.what());
    return 1;
  }
  QString reliabilityTexts;
  print("reliability: open the card, 365 days (5,000 of 20,000)", time(kRuns, [&] {
          ReliabilityFigures figures;
          figures.setService(&reliabilityService);
          figures.setEquipementId(target);
          reliabilityTexts = figures.pannesText() + QLatin1Char(' ') + figures.mttrText() +
                             QLatin1Char(' ') + figures.mtbfText() + QLatin1Char(' ') +
                             figures.availabilityText();
        }));
  {
    ReliabilityFigures figures;
    figures.setService(&reliabilityService);
    figures.setEquipementId(target);
    // A notification, or a return to the screen, reads and computes again.
    figures.setPeriod(0);
    print("reliability: read again and compute, 90 days", time(kRuns, [&] { figures.refresh(); }));
    figures.setPeriod(2);
    print("reliability: read again and compute, everything",
          time(kRuns, [&] { figures.refresh(); }));
    std::vector<reliability::Breakdown> history;
    for (const auto& p : reliabilityService.getPannesForEquipement(target))
      history.push_back({p->datePanne, p->dateReparation});
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime start =
        reliability::periodStart(reliability::Period::Everything, now, {}, history);
    print("  of which: compute over everything", time(kRuns, [&] {
            volatile int n = reliability::compute(history, start, now).breakdowns;
            (void)n;
          }), false);
  }
  std::printf("reliability card (365 days): %s\n", qPrintable(reliabilityTexts));
  waitForTask(reliabilityService.close());

  // ---- The shop's reorder filter ----
  constexpr int kArticles = 100000;
  QTemporaryDir shopDir;
  if (!shopDir.isValid()) return 1;
  vessa::VessaImpl shopEngine;
  VessaService shopService(shopEngine, shopDir.path());
  try {
    waitForTask(shopService.init());
    // One article in seven at or below its reorder point.
    std::vector<std::pair<vessa::Key, std::shared_ptr<Article>>> articles;
    articles.reserve(kArticles);
    for (int i = 0; i < kArticles; ++i)
      articles.emplace_back(
          vessa::Key(int64_t(i)),
          std::make_shared<Article>(QStringLiteral("Visseries"),
                                    QStringLiteral("ART%1").arg(i, 6, 10, QChar('0')),
                                    i % 7 == 0 ? 3 : 40, 5, 100, 10, 1.25, QString()));
    waitForTask(shopService.articlesBox()->putAll(std::move(articles)));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_lists: %s\n", error.what());
    return 1;
  }
  {
    ArticleDataSource source;
    source.setRegister(&shopService.articleRegister());
    print("shop: turn the reorder filter on or off (100,000 articles)", time(kRuns, [&] {
            source.setReorderOnly(!source.reorderOnly());
          }));
    source.setReorderOnly(true);
    print("shop: re-read after a change, filter on", time(kRuns, [&] { source.refresh(); }));
    std::printf("articles: %d; to order: %d; rows shown with the filter: %d\n",
                int(shopService.articlesBox()->length()), source.reorderCount(),
                source.totalRows());
    source.setReorderOnly(false);
    {
      QElapsedTimer timer;
      timer.start();
      source.setSearchWords(search_text::foldedWords(QStringLiteral("a")));
      std::printf("%-58s %8.2f ms\n", "shop: first keystroke (texts folded)",
                  double(timer.nsecsElapsed()) / 1e6);
    }
    const QString typed = QStringLiteral("art00123");
    size_t next = 0;
    printQuery("shop: a keystroke in the search (100,000 articles)", time(kRuns, [&] {
                 const qsizetype n = qsizetype(next++ % size_t(typed.size() + 1));
                 source.setSearchWords(search_text::foldedWords(typed.left(n)));
               }));
    source.setSearchWords({});
    const QStringList orders{QStringLiteral("price"), QStringLiteral("code"), QStringLiteral("stock"),
                             QString()};
    printQuery("shop: the order changed", time(kRuns, [&] { source.setOrder(orders[next++ % 4]); }));
  }
  waitForTask(shopService.close());
  return 0;
}

