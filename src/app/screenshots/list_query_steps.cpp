/*
 * Puts a list or a form's selector into a searched state by working on the models behind the
 * controls rather than by typing. Each function returns a step that finds a control by object
 * name, reaches its query, model or popup through properties, and fails if a link is missing. It
 * then applies the search or filter and waits for the movement to end. The steps are coroutine
 * lambdas, so the returned function must stay alive until its task is done.
 */
#include "list_query_steps.h"

#include <QQuickItem>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "list_query.h"
#include "screen_steps.h"
#include "screenshot_screens.h"

using namespace std::chrono_literals;

namespace list_query_steps {

std::function<QCoro::Task<void>(ScreenshotContext&)> narrow(const QString& search,
                                                             const QString& filter,
                                                             const QVariant& value) {
  return [search, filter, value](ScreenshotContext& context) -> QCoro::Task<void> {
    co_await QCoro::sleepFor(100ms);  // the screen lays itself out first
    QQuickItem* field = screen_steps::itemNamed(context.screen, QStringLiteral("listSearch"));
    // Gives null both when the field is missing and when its property holds no ListQuery, so one
    // test covers the two cases.
    auto* query = field ? field->property("query").value<ListQuery*>() : nullptr;
    if (!query) {
      context.fail(QStringLiteral("the screen has no list search"));
      co_return;
    }
    query->setSearchOpen(true);
    query->setSearch(search);
    // With an empty filter name, filters already set on the list stay as they are.
    if (!filter.isEmpty()) query->setFilter(filter, value);
    // The rows that leave, arrive and make room move for a while (the
    // kanban's columns): the picture waits until they are still.
    co_await screen_steps::untilStill(context.screen);
  };
}

// `field` is kept as a bare pointer and read when the step runs, so it should be a string literal;
// `search` is copied.
std::function<QCoro::Task<void>(ScreenshotContext&)> searchSelector(const char* field,
                                                                     const QString& search) {
  return [field, search](ScreenshotContext& context) -> QCoro::Task<void> {
    co_await QCoro::sleepFor(100ms);
    QQuickItem* selector = screen_steps::itemNamed(context.screen, QString::fromLatin1(field));
    QObject* model = selector ? selector->property("searchModel").value<QObject*>() : nullptr;
    auto* combo = selector ? selector->property("combo").value<QQuickItem*>() : nullptr;
    QObject* popup = combo ? combo->property("popup").value<QObject*>() : nullptr;
    // The combo needs no test of its own: without it the popup is null as well.
    if (!model || !popup) {
      context.fail(QStringLiteral("%1 is no searchable selector").arg(QString::fromLatin1(field)));
      co_return;
    }
    // The text is set before the popup opens, so the list opens already narrowed.
    model->setProperty("search", search);
    screen_steps::invoke(context, popup, "open");
    co_await QCoro::sleepFor(300ms);  // the list's opening transition
  };
}

std::function<QCoro::Task<void>(ScreenshotContext&)> openEquipmentChip(const QString& search,
                                                                        const QString& chosenId) {
  return [search, chosenId](ScreenshotContext& context) -> QCoro::Task<void> {
    co_await QCoro::sleepFor(100ms);
    QQuickItem* chip = screen_steps::itemNamed(context.screen, QStringLiteral("equipementChip"));
    QObject* model = chip ? chip->property("searchModel").value<QObject*>() : nullptr;
    QObject* popup = chip ? chip->property("popup").value<QObject*>() : nullptr;
    QQuickItem* field = screen_steps::itemNamed(context.screen, QStringLiteral("listSearch"));
    auto* query = field ? field->property("query").value<ListQuery*>() : nullptr;
    if (!model || !popup || !query) {
      context.fail(QStringLiteral("the screen has no equipment chip"));
      co_return;
    }
    // Called even with an empty id, unlike in narrow, so a machine chosen by an earlier step does
    // not linger in the filter.
    query->setFilter(QStringLiteral("equipement"), chosenId);
    screen_steps::invoke(context, popup, "open");
    // Here the text follows the opening, the reverse of searchSelector.
    model->setProperty("search", search);
    co_await QCoro::sleepFor(300ms);  // the popup's opening transition
  };
}

}  // namespace list_query_steps
