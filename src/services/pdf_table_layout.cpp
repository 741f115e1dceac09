/*
 * Works out column widths, page breaks and cut points for a table from plain numbers, with no
 * state kept between calls. The three functions do not call each other: the caller measures the
 * text first, and passes every length in one same unit.
 */
#include "pdf_table_layout.h"

#include <algorithm>
#include <numeric>

namespace pdf_table_layout {

std::vector<double> columnWidths(const std::vector<double>& minimum,
                                 const std::vector<double>& natural, double available) {
  const size_t n = natural.size();
  std::vector<double> widths(n, 0.0);
  if (n == 0) return widths;
  std::vector<double> low(n);
  std::vector<double> high(n);
  for (size_t i = 0; i < n; ++i) {
    // A column without a given minimum counts as 0, and high is never under low, so no share below
    // turns negative.
    low[i] = std::max(0.0, i < minimum.size() ? minimum[i] : 0.0);
    high[i] = std::max(low[i], natural[i]);
  }
  const double sumHigh = std::accumulate(high.begin(), high.end(), 0.0);
  const double sumLow = std::accumulate(low.begin(), low.end(), 0.0);

  if (sumHigh <= available) {
    if (sumHigh <= 0) {
      std::fill(widths.begin(), widths.end(), available / double(n));
      return widths;
    }
    // Naturals 100 and 300 in 600 leave 200 over, shared 50 and 150: widths 150 and 450.
    for (size_t i = 0; i < n; ++i) widths[i] = high[i] + (available - sumHigh) * high[i] / sumHigh;
    return widths;
  }
  if (sumLow <= available) {
    const double room = available - sumLow;
    const double wanted = sumHigh - sumLow;  // > room > = 0 here
    // Lows 50 and 100, highs 100 and 350, available 300: room 150 of 300 wanted gives 75 and 225.
    for (size_t i = 0; i < n; ++i) widths[i] = low[i] + room * (high[i] - low[i]) / wanted;
    return widths;
  }
  for (size_t i = 0; i < n; ++i) widths[i] = low[i] * available / sumLow;
  return widths;
}

std::vector<int> pageStarts(const std::vector<double>& rowHeights, double headerHeight,
                            double pageHeight) {
  std::vector<int> starts{0};
  double used = headerHeight;
  for (size_t i = 0; i < rowHeights.size(); ++i) {
    const double h = rowHeights[i];
    // Without this test a row taller than the page would open a new page before itself, leaving
    // one with no rows.
    const bool pageHasRows = int(i) > starts.back();
    // Header 20, page 100, rows of 40: two rows fill the page exactly, the third starts the next,
    // giving {0, 2}. The tolerance absorbs rounding in the sums.
    if (pageHasRows && used + h > pageHeight + 1e-6) {
      starts.push_back(int(i));
      used = headerHeight;
    }
    used += h;
  }
  return starts;
}

std::vector<double> sliceCuts(const std::vector<std::pair<double, double>>& lines, double height,
                              double limit) {
  constexpr double kEpsilon = 1e-6;
  std::vector<double> cuts;
  // A limit of zero or less would never move `start` forward, and the loop would not end.
  if (limit <= 0) return cuts;
  double start = 0;
  while (height - start > limit + kEpsilon) {
    double best = -1;
    for (const auto& line : lines) {
      const double bottom = line.second;
      // Only bottoms past the last cut and within the limit count, and the lowest on the page
      // wins. Lines ending at 12, 24 and 36 with limit 30 are cut at 24.
      if (bottom <= start + kEpsilon || bottom > start + limit + kEpsilon || bottom <= best) continue;
      const bool crossesAnother = std::any_of(lines.begin(), lines.end(), [&](const auto& other) {
        return other.first < bottom - kEpsilon && bottom < other.second - kEpsilon;
      });
      if (!crossesAnother) best = bottom;
    }
    const double cut = best > 0 ? best : start + limit;
    cuts.push_back(cut);
    start = cut;
  }
  return cuts;
}

}  // namespace pdf_table_layout
