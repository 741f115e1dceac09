#pragma once
// The geometry of a table spread over pages, apart from any painting: how
// wide each column is and where the pages break. Lengths are in whatever unit
// the caller measures in.

#include <utility>
#include <vector>

namespace pdf_table_layout {

// Widths that fill `available`. Columns first get the width of their content
// on one line (`natural`), the extra spread in proportion; when that does not
// fit, each keeps at least `minimum` (its longest word) and the rest goes to
// the columns that have the most to wrap; when even the minimums do not fit,
// they shrink in proportion.
std::vector<double> columnWidths(const std::vector<double>& minimum,
                                 const std::vector<double>& natural, double available);

// Index of the first row of each page: every page repeats the header row,
// then holds as many whole rows as fit in `pageHeight`. A row never starts on
// one page and ends on the next; a row taller than a page on its own gets a
// page to itself. No rows still make one page (the header alone).
std::vector<int> pageStarts(const std::vector<double>& rowHeights, double headerHeight,
                            double pageHeight);

// Where to split content taller than `limit` into pieces that each fit:
// the boundaries between pieces (empty when it fits). A cut falls at the
// bottom of a line and never through another line (`lines` are the top and
// bottom of every line of every cell); only when no such place exists within
// the limit does it fall at the limit itself.
std::vector<double> sliceCuts(const std::vector<std::pair<double, double>>& lines, double height,
                              double limit);

}  // namespace pdf_table_layout
