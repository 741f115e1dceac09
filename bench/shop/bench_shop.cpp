// bench_shop [ARTICLES]
//
// Times, over an articles box of 100,000 articles by default (the three demo
// articles, whose text keys come last, among them) in a temporary folder:
//  - turning the table to its first, middle and last page at 100 rows per
//    page, every cell of the page read as a view showing it would;
//  - a search whose match is the last article of the box in key order.
// Goals: a page within one 60 Hz frame (16 ms), a search within 50 ms. The
// page figure is the model's part (reading the page from the box and every
// cell's text); the view then draws at most 100 rows of 9 cells.
// Figures are printed, never judged as a failure.

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "article_data_source.h"
#include "bench_timing.h"
#include "message_queue.h"
#include "shop_controller.h"
#include "vessa/vessa_impl.h"
#include "vessa_service.h"
#include "wait_for_task.h"

namespace {

using bench_timing::Timing;
using bench_timing::time;
using ornavel::waitForTask;

constexpr int kRuns = 21;
constexpr double kPageGoalMs = 16.0;
constexpr double kSearchGoalMs = 50.0;

void print(const char* what, const Timing& t, double goal) {
  std::printf("%-52s median %8.3f ms   fastest %8.3f ms   (%s)\n", what, t.median, t.fastest,
              t.median <= goal ? "goal met" : "over the goal");
}

// Every cell of the page, as the view asks for it.
size_t readPage(const ArticleDataSource& source) {
  size_t chars = 0;
  for (int row = 0; row < source.rowCount(); ++row)
    for (int column = 0; column < source.columnCount(); ++column) {
      const QModelIndex index = source.index(row, column);
      chars += size_t(index.data(ArticleDataSource::TextRole).toString().size());
      chars += index.data(ArticleDataSource::HighlightedRole).toBool() ? 1 : 0;
    }
  return chars;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int articles = argc > 1 ? std::atoi(argv[1]) : 100000;

  QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_shop-XXXXXX"));
  if (!dir.isValid()) return 1;
  vessa::VessaImpl engine;
  VessaService service(engine, dir.path());
  waitForTask(service.init());

  {
    // The demo articles count in the total.
    const int added = articles - int(service.articlesBox()->length());
    std::vector<std::pair<vessa::Key, std::shared_ptr<Article>>> entries;
    entries.reserve(size_t(added));
    for (int i = 0; i < added; ++i)
      entries.emplace_back(
          vessa::Key(int64_t(i)),
          std::make_shared<Article>(QStringLiteral("Visseries"),
                                    QStringLiteral("ART-%1").arg(i, 6, 10, QLatin1Char('0')), i % 500,
                                    10, 900, 50, 0.01 * (i % 10000), QStringLiteral("Lot %1").arg(i)));
    waitForTask(service.articlesBox()->putAll(std::move(entries)));
  }

  MessageQueue messages;
  ShopController shop;
  shop.setMessages(&messages);
  shop.setService(&service);
  while (shop.loading()) QCoreApplication::processEvents();
  ArticleDataSource& source = *shop.dataSource();
  source.setRowsPerPage(100);
  const int total = source.totalRows();
  std::printf("%d articles in the box, 100 rows per page, %d pages; median of %d runs\n", total,
              source.pageCount(), kRuns);

  size_t sink = 0;
  const int pages[] = {0, source.pageCount() / 2, source.pageCount() - 1};
  const char* names[] = {"show the first page (read every cell)",
                         "show the middle page (read every cell)",
                         "show the last page (read every cell)"};
  for (int i = 0; i < 3; ++i) {
    const int target = pages[i];
    // From another page each time (not timed), so that the page is read
    // afresh.
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
      source.setPage(target == 0 ? 1 : 0);
      ms.push_back(time(1, [&] {
                     source.setPage(target);
                     sink += readPage(source);
                   }).median);
    }
    std::sort(ms.begin(), ms.end());
    const Timing t{ms[ms.size() / 2], ms.front()};
    print(names[i], t, kPageGoalMs);
  }

  // The last article in key order: a demo article under its text key.
  const QString lastCode = source.getRow(total - 1)->codeArticle;
  int found = -1;
  const Timing search = time(kRuns, [&] { found = shop.searchArticle(lastCode.toLower()); });
  print("search whose match is the last article", search, kSearchGoalMs);
  if (found != total - 1) std::printf("unexpected: found at %d\n", found);
  messages.clear();

  waitForTask(service.close());
  return sink == 0 ? 2 : 0;
}
