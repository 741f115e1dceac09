#pragma once
// When an article must be ordered again: its stock is at or below its reorder
// point. At or below its minimum stock it is urgent.

#include <cstdint>

class Article;

namespace stock_reorder {

enum class Level {
  None = 0,      // above the reorder point
  Reorder = 1,   // at or below the reorder point, above the minimum
  Critical = 2,  // at or below the reorder point and at or below the minimum
};

Level levelOf(int64_t stock, int64_t stockMini, int64_t pointCommande);
Level levelOf(const Article& article);

inline bool mustOrder(const Article& article) { return levelOf(article) != Level::None; }

}  // namespace stock_reorder
