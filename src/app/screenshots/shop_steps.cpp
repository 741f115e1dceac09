/*
 * Prepares the article register before the shop page is loaded, or calls functions of the page
 * once it is shown, waiting for each action to finish before the picture is taken.
 */
#include "shop_steps.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "main_application_widget.h"
#include "screen_steps.h"
#include "screenshot_screens.h"
#include "vessa_service.h"

namespace shop_steps {

QCoro::Task<void> emptyArticlesBox(ScreenshotContext& context) {
  auto& articles = context.root->dataService()->articleRegister();
  // The removal is awaited, so the page loads on a box that is already empty; a box that is not
  // open is left alone.
  if (articles.isOpen()) co_await articles.removeAll(articles.keys());
}

QCoro::Task<void> printFirstArticle(ScreenshotContext& context) {
  co_await screen_steps::call("_printFirstArticle")(context);
  // The dialog's opening transition, then the page rendered off the GUI thread.
  co_await QCoro::sleepFor(std::chrono::milliseconds(700));
}

QCoro::Task<void> addArticlesToOrder(ScreenshotContext& context) {
  auto& stock = context.root->dataService()->articleRegister();
  if (!stock.isOpen()) co_return;
  const std::shared_ptr<Article> articles[] = {
      std::make_shared<Article>("Consommables", "CONS002", 4, 10, 100, 20, 12.4,
                                QStringLiteral("Chiffons d'essuyage, carton de 50")),
      std::make_shared<Article>("Equipements pneumatiques", "PNE001", 3, 2, 12, 4, 18.9,
                                QStringLiteral("Raccord rapide 1/4\"")),
      std::make_shared<Article>("EPI", "EPI001", 6, 5, 40, 6, 3.5,
                                QStringLiteral("Lunettes de protection")),
  };
  // Stored one after the other, all before the page is loaded. The array lives in the coroutine's
  // frame and so survives each suspension.
  for (const auto& a : articles) co_await stock.put(a->codeArticle, a);
}

QCoro::Task<void> showArticlesToOrder(ScreenshotContext& context) {
  co_await screen_steps::call("_toggleReorderFilter")(context);
  co_await screen_steps::call("_revealTable")(context);
}

}  // namespace shop_steps
