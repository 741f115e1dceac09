/*
 * Gives the screenshot steps their common tools: calling functions of QML objects by name, finding
 * an item, and waiting for movement to end. A call that cannot be made through invoke() is noted
 * in the context, which makes the runner skip the picture. The item searches and the stillness
 * check walk the visual tree breadth first.
 */
#include "screen_steps.h"

#include <QDebug>
#include <QPointer>
#include <QJSEngine>
#include <QQmlEngine>
#include <QQuickItem>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "screenshot_screens.h"

using namespace std::chrono_literals;

namespace screen_steps {

std::function<QCoro::Task<void>(ScreenshotContext&)> call(const char* method) {
  // Only the pointer is captured, so the method name must outlive the returned function, as a
  // string literal does.
  return [method](ScreenshotContext& context) -> QCoro::Task<void> {
    co_await QCoro::sleepFor(100ms);  // the screen lays itself out first
    invoke(context, context.screen, method);
    co_await QCoro::sleepFor(300ms);  // a dialog's opening transition
  };
}

bool invoke(ScreenshotContext& context, QObject* target, const char* method) {
  if (target && QMetaObject::invokeMethod(target, method)) return true;
  context.fail(QStringLiteral("%1 has no function %2")
                   .arg(target ? target->metaObject()->className() : "a missing item",
                        QString::fromLatin1(method)));
  return false;
}

QJSValue callWith(QQuickItem* item, const char* function, const QJSValueList& args) {
  QJSEngine* engine = item ? qmlEngine(item) : nullptr;
  if (!engine) return {};
  const QJSValue self = engine->toScriptValue(static_cast<QObject*>(item));
  // The item is passed as the instance, so the function sees it as "this". Without an item or
  // engine the result is undefined.
  return self.property(QString::fromLatin1(function)).callWithInstance(self, args);
}

namespace {

// Where every item under `root` lies in the window, in tree order.
QList<QRectF> geometryUnder(QQuickItem* root) {
  QList<QRectF> rects;
  QList<QQuickItem*> pending{root};
  while (!pending.isEmpty()) {
    QQuickItem* item = pending.takeFirst();
    if (!item) continue;
    rects << QRectF(item->mapToScene(QPointF(0, 0)), item->size());
    pending += item->childItems();
  }
  return rects;
}

}  // namespace

QCoro::Task<void> untilStill(QQuickItem* root, std::chrono::milliseconds most) {
  QPointer<QQuickItem> guard(root);
  constexpr auto kFrame = 40ms;
  constexpr int kStillFrames = 4;
  QList<QRectF> last = geometryUnder(root);
  int still = 0;
  // Four equal comparisons in a row are needed, so the shortest wait is 160 ms; one change sets
  // the count back to zero. The guard is checked again after each sleep because the screen may be
  // deleted meanwhile.
  for (auto waited = 0ms; guard && still < kStillFrames && waited < most; waited += kFrame) {
    co_await QCoro::sleepFor(kFrame);
    if (!guard) co_return;
    const QList<QRectF> now = geometryUnder(guard);
    still = now == last ? still + 1 : 0;
    last = now;
  }
}

QQuickItem* itemNamed(QQuickItem* root, const QString& name) {
  QList<QQuickItem*> pending{root};
  while (!pending.isEmpty()) {
    QQuickItem* item = pending.takeFirst();
    if (!item) continue;
    // The root itself can match, and among items of the same name the one nearest the root wins.
    if (item->objectName() == name) return item;
    pending += item->childItems();
  }
  return nullptr;
}

}  // namespace screen_steps
