#pragma once
// Steps of the --screenshots run for the parts shop.

#include <qcoro/qcorotask.h>

struct ScreenshotContext;

namespace shop_steps {

// Empties the articles box: the shop's picture without articles. It stays
// empty for the pictures after it.
QCoro::Task<void> emptyArticlesBox(ScreenshotContext& context);

// Presses "Imprimer" on the table's first article and waits for the print
// dialog to show the sheet's page.
QCoro::Task<void> printFirstArticle(ScreenshotContext& context);

// Stores three articles at or below their reorder point (one below its minimum),
// under their codes: the same three in each look.
QCoro::Task<void> addArticlesToOrder(ScreenshotContext& context);

// Turns the "to order" filter on and scrolls the table into the window.
QCoro::Task<void> showArticlesToOrder(ScreenshotContext& context);

}  // namespace shop_steps
