/*
 * Fills the trends section with made-up activity, scrolls it into view and, for one step, exports
 * it to a print preview. The four public steps are coroutines built on show(), which waits for the
 * page, finds the section in the visual tree, replaces its figures if asked, then scrolls. Fixed
 * waits between these stages leave the event loop time to lay out and draw, so their order
 * matters.
 */
#include "trends_steps.h"

#include <QQuickItem>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "clock.h"
#include "maintenance_trends.h"
#include "screenshot_screens.h"
#include "trends_view.h"
#include "screen_steps.h"

using namespace std::chrono_literals;

namespace trends_steps {

namespace {

// A year of a small plant: preventive work every month, corrective work and
// breakdowns that come and go, and a few machines that stopped for long.
trends::Figures sampleYear(trends::Scope scope) {
  // One reading of the clock serves both the builder and the check below that skips breakdowns
  // still to come.
  const QDateTime now = Clock::now();
  trends::TrendsBuilder builder(now, scope);
  const QStringList names{QStringLiteral("Presse hydraulique"), QStringLiteral("Convoyeur #1"),
                          QStringLiteral("Four industriel"), QStringLiteral("Compresseur <B2>"),
                          QStringLiteral("Pont roulant"), QStringLiteral("Tour CN 2")};
  for (int i = 0; i < names.size(); ++i)
    builder.addEquipement(QStringLiteral("EQ00%1").arg(i + 1), names[i]);
  const QDateTime first = builder.periodStart();
  for (int month = 0; month < trends::kMonths; ++month) {
    const QDateTime start = first.addMonths(month).addDays(3).addSecs(8 * 3600);
    // The remainder runs through 0, 2, 4, 1, 3, so the first five months give 400, 470, 540, 435
    // and 505: uneven, yet the same on every run.
    builder.addIntervention(start, 400.0 + 35.0 * ((month * 7) % 5), QStringLiteral("Préventive"));
    builder.addIntervention(start.addDays(9), 250.0 + 60.0 * (month % 4), QStringLiteral("Préventive"));
    // Corrective jobs number 0, 1, 2, 3 and then 0 again from month to month, with values of 180,
    // 320 and 460 within a month.
    for (int k = 0; k < (month * 5) % 4; ++k)
      builder.addIntervention(start.addDays(12 + k), 180.0 + 140.0 * k, QStringLiteral("Corrective"));
    for (int k = 0; k < 1 + (month * 3) % 4; ++k) {
      const QDateTime down = start.addDays(2 + 6 * k).addSecs(3600 * k);
      // In the latest month, a start plus up to 20 days can pass the present; such a breakdown is
      // left out.
      if (down > now) continue;
      // Month plus k rotates the breakdowns over the machines. Length grows with the machine's
      // rank: month 1, k 0 falls on machine index 1 and lasts (2 + 11) × 2 / 2 = 13 hours.
      const int machine = (month + k) % names.size();
      builder.addBreakdown(QStringLiteral("EQ00%1").arg(machine + 1), down,
                           down.addSecs(3600 * (2 + (month * 11 + k * 7) % 30) * (machine + 1) / 2));
    }
  }
  return builder.result();
}

// By the visual tree: the detail page's section lives in a list's delegate,
// which findChild() does not reach.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
  if (!item) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = findItem(child, name)) return found;
  return nullptr;
}

// Puts the target 16 pixels below the top edge, within the scroll range. With content 1000 high in
// a view of 600, a target at 500 asks for 484 and gets 400; content shorter than the view stays at
// 0.
void scrollTo(QQuickItem* flickable, QQuickItem* target) {
  if (!flickable || !target) return;
  auto* content = flickable->property("contentItem").value<QQuickItem*>();
  if (!content) return;
  const qreal end = flickable->property("contentHeight").toReal() - flickable->height();
  const qreal y = target->mapToItem(content, QPointF(0, 0)).y() - 16;
  flickable->setProperty("contentY", qBound<qreal>(0, y, qMax<qreal>(0, end)));
}

QCoro::Task<void> show(ScreenshotContext& context, const char* flickableName, bool fill,
                       trends::Scope scope) {
  co_await QCoro::sleepFor(150ms);  // the page lays itself out first
  QQuickItem* section = findItem(context.screen, QStringLiteral("trendsSection"));
  if (!section) co_return;
  if (fill)
    if (auto* view = section->findChild<TrendsView*>(QStringLiteral("trendsView")))
      view->setFigures(sampleYear(scope));
  // New figures can change the section's size, so positions are measured only after another wait.
  co_await QCoro::sleepFor(150ms);
  scrollTo(findItem(context.screen, QString::fromLatin1(flickableName)), section);
  co_await QCoro::sleepFor(200ms);
}

}  // namespace

QCoro::Task<void> showTrends(ScreenshotContext& context) {
  co_await show(context, "dashboardBody", true, trends::Scope::Register);
}

QCoro::Task<void> showTrendsAsTheyAre(ScreenshotContext& context) {
  co_await show(context, "dashboardBody", false, trends::Scope::Register);
}

QCoro::Task<void> exportTrends(ScreenshotContext& context) {
  co_await showTrends(context);
  QQuickItem* section = findItem(context.screen, QStringLiteral("trendsSection"));
  auto* view = section ? section->findChild<TrendsView*>(QStringLiteral("trendsView")) : nullptr;
  if (!view) co_return;
  // The loop below polls for at most 200 × 25 ms, about 5 seconds, then the step goes on even
  // without a preview.
  screen_steps::invoke(context, section, "exportPdf");
  // Ready, then its preview's copy written.
  for (int i = 0; i < 200 && (!view->printJob() || view->printJob()->previewUrl().isEmpty()); ++i)
    co_await QCoro::sleepFor(25ms);
  co_await QCoro::sleepFor(600ms);  // the preview renders its page
}

QCoro::Task<void> showMachineTrends(ScreenshotContext& context) {
  co_await show(context, "detailPage", true, trends::Scope::Equipement);
  // The detail's section is the list's footer, after both histories.
  screen_steps::invoke(context, findItem(context.screen, QStringLiteral("detailPage")),
                       "positionViewAtEnd");
  co_await QCoro::sleepFor(200ms);
}

}  // namespace trends_steps
