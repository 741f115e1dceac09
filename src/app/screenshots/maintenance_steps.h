#pragma once
// Steps of the --screenshots run for preventive maintenance: the rule the
// pictures are taken under, the "À venir" card and the month's plan.

#include <qcoro/qcorotask.h>

#include <functional>

#include "maintenance_rule.h"

struct ScreenshotContext;

namespace maintenance_steps {

// A setup that makes the data service apply `rule` (not stored).
std::function<QCoro::Task<void>(ScreenshotContext&)> useRule(MaintenanceRule rule);

// Scrolls the dashboard to its "À venir" card.
QCoro::Task<void> showUpcoming(ScreenshotContext& context);

// Prints this month's plan from the card and waits for its preview.
QCoro::Task<void> printPlan(ScreenshotContext& context);

}  // namespace maintenance_steps
