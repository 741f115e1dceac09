#pragma once
// Every amount the application writes, in one place. All styles round the
// same way: to cents (or whole euros), halves away from zero, on the
// magnitude first, so that an amount that rounds to nothing has no sign
// ("-0.001" is "0,00 €", never "-0,00 €").
//
//   money::format(1234.5, money::Style::Euros)      "1 234,50 €"
//   money::format(1234.5, money::Style::WholeEuros) "1 235 €"
//   money::format(12.5, money::Style::ShopTable)    "12.50 €"
//   money::format(12.5, money::Style::Sheet)        "12.50 Euros"
//   money::format(12.5, money::Style::Field)        "12.50"
//   money::format(1234.5, money::Style::Csv)        "1234,50"

#include <QString>

namespace money {

enum class Style {
  WholeEuros,  // dashboard and trends: French grouping, no decimals
  Euros,       // lists and details: French grouping, two decimals
  ShopTable,   // the shop's table: a point, no grouping, " €"
  Sheet,       // the article sheet: a point, no grouping, " Euros"
  Field,       // the article form's price field: a point, no grouping
  Csv,         // spreadsheet files: a comma, no grouping, no sign of currency
};

// An amount that is not a number (a damaged record) gives "—" where people
// read it and nothing in a field or a file.
QString format(double amount, Style style);

}  // namespace money
