// bench_shop_view [ARTICLES]
//
// The parts screen in the application's window over 100,000 articles by
// default: turning the table to its first, middle and last page at 100 rows
// per page, timed from the page turn to a rendered frame of the window
// (polish, the table's delegates, the scene graph, the software renderer and
// the frame's readback). Goal: 16 ms, one 60 Hz frame. Run it with
// QT_QPA_PLATFORM=offscreen; figures are printed, never judged as a failure.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app_options.h"
#include "main_application_widget.h"
#include "route_table.h"
#include "vessa_service.h"
#include "wait_for_task.h"

namespace {

constexpr int kRuns = 21;
constexpr double kGoalMs = 16.0;

// Depth first along the visual tree (childItems, not QObject children), testing the item itself
// before its descendants. Returns the first match or null; item must not be null.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = findItem(child, name)) return found;
  return nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
  // The graphics API and the style must both be chosen before the first window and the first
  // controls are created.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QGuiApplication app(argc, argv);
  // Line buffering lets each figure appear at once even when the output goes to a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int articles = argc > 1 ? std::atoi(argv[1]) : 100000;

  QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_shop_view-XXXXXX"));
  if (!dir.isValid()) return 1;
  AppOptions options;
  options.dataDir = dir.path() + QStringLiteral("/data");
  options.settingsFile = dir.path() + QStringLiteral("/settings.ini");
  options.firstScreen = RouteTable::find(QStringLiteral("shop"))->url();
  int exitCode = 0;
  {
    // The inner block destroys the root before the temporary folder that holds its data is
    // removed.
    MainApplicationWidget root(options);
    // The boxes must be open before the filling below, which itself ends before start() so that
    // the screen finds the full box.
    ornavel::waitForTask(root.dataService()->init());
    {
      const auto& box = root.dataService()->articlesBox();
      // Articles already in the box count in the total: with 3 present, 99,997 are added for
      // 100,000. The result is negative when fewer are asked for than exist; the reserve is then
      // clamped to zero and the loop does not run.
      const int added = articles - int(box->length());
      std::vector<std::pair<vessa::Key, std::shared_ptr<Article>>> entries;
      entries.reserve(size_t(std::max(0, added)));
      for (int i = 0; i < added; ++i)
        entries.emplace_back(
            vessa::Key(int64_t(i)),
            std::make_shared<Article>(QStringLiteral("Visseries"),
                                      QStringLiteral("ART-%1").arg(i, 6, 10, QLatin1Char('0')),
                                      i % 500, 10, 900, 50, 0.01 * (i % 10000),
                                      QStringLiteral("Lot %1").arg(i)));
      ornavel::waitForTask(box->putAll(std::move(entries)));
    }
    root.start();
    root.build();
    QQuickWindow* window = root.window();
    if (!window) return 1;
    window->show();
    // At most 200 rounds of up to 20 ms, about 4 s, so a window that is never exposed cannot hang
    // the run.
    for (int i = 0; i < 200 && !window->isExposed(); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    QQuickItem* table = nullptr;
    // The page is built while events are processed, so the search is repeated after each round
    // until the table exists.
    for (int i = 0; i < 200 && !table; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      table = findItem(window->contentItem(), QStringLiteral("articleTable"));
    }
    QObject* source = table ? table->property("model").value<QObject*>() : nullptr;
    QQuickItem* page = findItem(window->contentItem(), QStringLiteral("shopPage"));
    if (!source || !page) {
      std::fputs("the shop's table did not show\n", stderr);
      return 1;
    }
    // Set before pageCount is read below, because the number of pages follows from it.
    source->setProperty("rowsPerPage", 100);
    // The table in view.
    page->setProperty("contentY", table->mapToItem(page->property("contentItem").value<QQuickItem*>(),
                                                   QPointF(0, 0)).y());
    (void)window->grabWindow();
    const int pages = source->property("pageCount").toInt();
    std::printf("%d articles, 100 rows per page, %d pages, window %dx%d; median of %d runs\n",
                source->property("totalRows").toInt(), pages, window->width(), window->height(),
                kRuns);

    {
      // The floor for the figures below: rendering and readback with no page turn.
      std::vector<double> ms;
      for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        (void)window->grabWindow();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
      }
      std::sort(ms.begin(), ms.end());
      std::printf("%-40s median %8.2f ms   fastest %8.2f ms\n", "a frame with nothing changed",
                  ms[ms.size() / 2], ms.front());
    }
    // With 1,000 pages these are pages 0, 500 and 999.
    const int targets[] = {0, pages / 2, pages - 1};
    const char* names[] = {"first page, turned and drawn", "middle page, turned and drawn",
                           "last page, turned and drawn"};
    for (int t = 0; t < 3; ++t) {
      std::vector<double> ms;
      for (int run = 0; run < kRuns; ++run) {
        // Steps to another page and draws it before the timer starts, so that the timed call
        // really changes the page and carries no leftover work. The method is looked up by name at
        // run time, so renaming setPage would still compile here.
        QMetaObject::invokeMethod(source, "setPage", Q_ARG(int, targets[t] == 0 ? 1 : 0));
        (void)window->grabWindow();
        QElapsedTimer timer;
        timer.start();
        QMetaObject::invokeMethod(source, "setPage", Q_ARG(int, targets[t]));
        const QImage frame = window->grabWindow();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        // A missing frame fails the run; a slow one does not.
        if (frame.isNull()) exitCode = 1;
      }
      // Once sorted, the middle of the 21 values (index 10) is the median and the first is the
      // fastest.
      std::sort(ms.begin(), ms.end());
      std::printf("%-40s median %8.2f ms   fastest %8.2f ms   (%s)\n", names[t], ms[ms.size() / 2],
                  ms.front(), ms[ms.size() / 2] <= kGoalMs ? "goal met" : "over the goal");
    }
    // Closing is started here and waited for below, while the root and its folder still exist.
    root.dispose();
    root.waitUntilClosed(30000);
  }
  return exitCode;
}
