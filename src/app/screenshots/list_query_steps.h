#pragma once
// Steps of the --screenshots run for the lists' search and filters: the
// title bar's search opened with a text typed, and one filter on; the
// selectors' and the equipment chip's searches.

#include <QString>
#include <QVariant>

#include <functional>

#include <qcoro/qcorotask.h>

struct ScreenshotContext;

namespace list_query_steps {

// Opens the shown list's search with `search` in it and turns the filter
// `filter` to `value` (none when `filter` is empty).
std::function<QCoro::Task<void>(ScreenshotContext&)> narrow(const QString& search,
                                                             const QString& filter = {},
                                                             const QVariant& value = {});

// Opens the selector `field` of the shown form with `search` typed in its
// search.
std::function<QCoro::Task<void>(ScreenshotContext&)> searchSelector(const char* field,
                                                                     const QString& search);

// Opens the shown list's equipment chip with `search` typed in its popup,
// the list filtered by the machine `chosenId` first (none when empty).
std::function<QCoro::Task<void>(ScreenshotContext&)> openEquipmentChip(const QString& search,
                                                                        const QString& chosenId = {});

}  // namespace list_query_steps
