#include "shop_steps.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "main_application_widget.h"
#include "screen_steps.h"
#include "screenshot_screens.h"
#include "vessa_service.h"

namespace shop_steps {

QCoro::Task<void> emptyArticlesBox(ScreenshotContext& context) {
  const auto& box = context.root->dataService()->articlesBox();
  if (box && box->isOpen()) co_await box->deleteAll(box->keys());
}

QCoro::Task<void> printFirstArticle(ScreenshotContext& context) {
  co_await screen_steps::call("_printFirstArticle")(context);
  // The dialog's opening transition, then the page rendered off the GUI thread.
  co_await QCoro::sleepFor(std::chrono::milliseconds(700));
}

}  // namespace shop_steps
