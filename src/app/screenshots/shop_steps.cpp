#include "shop_steps.h"

#include "main_application_widget.h"
#include "screenshot_screens.h"
#include "vessa_service.h"

namespace shop_steps {

QCoro::Task<void> emptyArticlesBox(ScreenshotContext& context) {
  const auto& box = context.root->dataService()->articlesBox();
  if (box && box->isOpen()) co_await box->deleteAll(box->keys());
}

}  // namespace shop_steps
