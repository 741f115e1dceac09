/*
 * Sets the maintenance rule, scrolls to the upcoming card and prints the plan. The rule goes to
 * the data service, while the other two steps work on items found in the screen and return quietly
 * if these are missing.
 */
#include "maintenance_steps.h"

#include <QQuickItem>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "main_application_widget.h"
#include "maintenance_plan_printer.h"
#include "screen_steps.h"
#include "screenshot_screens.h"
#include "vessa_service.h"

using namespace std::chrono_literals;

namespace maintenance_steps {

std::function<QCoro::Task<void>(ScreenshotContext&)> useRule(MaintenanceRule rule) {
  return [rule](ScreenshotContext& context) -> QCoro::Task<void> {
    if (VessaService* service = context.root->dataService()) service->setMaintenanceRule(rule);
    // Nothing is awaited here; this co_return is what makes the lambda a coroutine that yields a
    // Task.
    co_return;
  };
}

QCoro::Task<void> showUpcoming(ScreenshotContext& context) {
  co_await QCoro::sleepFor(100ms);  // the body lays itself out first
  auto* body = context.screen->findChild<QQuickItem*>(QStringLiteral("dashboardBody"));
  QQuickItem* card = screen_steps::itemNamed(context.screen, QStringLiteral("upcomingCard"));
  if (!body || !card) co_return;
  const qreal top = card->mapToItem(body->property("contentItem").value<QQuickItem*>(), QPointF()).y();
  const qreal end = body->property("contentHeight").toReal() - body->height();
  // Keeps 120 above the card within the scroll range. A card at 500 asks for 380, but content of
  // 1200 in a body of 900 ends at 300, so 300 is used.
  body->setProperty("contentY", qBound<qreal>(0, top - 120, qMax<qreal>(0, end)));
  co_await QCoro::sleepFor(200ms);
}

QCoro::Task<void> printPlan(ScreenshotContext& context) {
  // Stops if print refuses. Otherwise the job is read afresh in each round, since it may not exist
  // yet, until it has a preview address or about five seconds have passed.
  auto* printer = context.screen->findChild<MaintenancePlanPrinter*>(QStringLiteral("planPrinter"));
  if (!printer || !printer->print(0)) co_return;
  // Ready, then its preview's copy written.
  for (int i = 0; i < 250 && !(printer->printJob() && !printer->printJob()->previewUrl().isEmpty());
       ++i)
    co_await QCoro::sleepFor(20ms);
  co_await QCoro::sleepFor(600ms);  // the pages render
}

}  // namespace maintenance_steps
