#pragma once
// SQL functions and the collation that the embedded backend registers on every
// connection so that translated statements behave as on the server.
#include "dialect.h"

#include <QDateTime>
#include <functional>

struct sqlite3;

namespace ld::db {

// What GETDATE() returns: the machine clock, or a fixed instant for tests.
using Clock = std::function<QDateTime()>;

// Name of the collation declared on text columns: Thai dictionary order,
// letter case ignored, trailing blanks ignored, punctuation significant.
inline constexpr const char* kTextCollation = "THAI_CI";

// Registers on db: DATEDIFF, DAY, MONTH, YEAR, GETDATE, CONCAT, the exact
// money SUM, the operator helpers the dialect layer emits, LIKE with the
// server's patterns, the column rules the schema's triggers call
// (_ld_as_int, _ld_as_money, _ld_as_text) and the THAI_CI collation. Throws
// DbError on failure.
void registerFunctions(sqlite3* db, Clock clock);

// The declared types of the columns of db's tables, for the dialect layer.
dialect::ColumnTypes declaredColumnTypes(sqlite3* db);

} // namespace ld::db
