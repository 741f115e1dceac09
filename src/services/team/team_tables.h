#pragma once
// The table of every record kind, in the order of storedKinds().

#include <vector>

#include "pg_table_sql.h"

const std::vector<PgTableSql>& teamTables();
// The table of the kind at `kindIndex` in storedKinds().
const PgTableSql& teamTable(std::size_t kindIndex);
