#pragma once
// Steps of the --screenshots run for the "Tendances" section of the dashboard
// and of the equipment detail, and for its exported page.

#include <qcoro/qcorotask.h>

struct ScreenshotContext;

namespace trends_steps {

// Gives the section a year of activity (the demo register's dates are older
// than twelve months; nothing is written to it) and scrolls it into view.
QCoro::Task<void> showTrends(ScreenshotContext& context);

// Scrolls the section into view as it is: empty on an empty register.
QCoro::Task<void> showTrendsAsTheyAre(ScreenshotContext& context);

// The same year of one machine on its detail page, scrolled to the section.
QCoro::Task<void> showMachineTrends(ScreenshotContext& context);

// The section's "Exporter en PDF" over that year: the print dialog with the
// page's preview.
QCoro::Task<void> exportTrends(ScreenshotContext& context);

}  // namespace trends_steps
