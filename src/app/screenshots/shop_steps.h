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

}  // namespace shop_steps
