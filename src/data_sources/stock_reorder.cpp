#include "stock_reorder.h"

#include "article.h"

namespace stock_reorder {

Level levelOf(int64_t stock, int64_t stockMini, int64_t pointCommande) {
  // The minimum only says how urgent an order is: a minimum above the reorder
  // point does not make a stock between them one to order.
  if (stock > pointCommande) return Level::None;
  return stock <= stockMini ? Level::Critical : Level::Reorder;
}

Level levelOf(const Article& article) {
  return levelOf(article.stockInitial, article.stockMini, article.pointCommande);
}

}  // namespace stock_reorder
