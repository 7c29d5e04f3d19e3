// A loadable SQLite extension that gives a standard SQLite tool what the
// program registers on its own connections: the THAI_CI collation declared on
// the text columns, exact money SUM, DAY/MONTH/YEAR, DATEDIFF, CONCAT and the
// rest. Without it the tool refuses any statement touching a text column
// ("no such collation sequence: THAI_CI").
//
//   sqlite3 register.db
//   sqlite> .load build/lib/loandebtor_sqlite
//
// Statements typed there are SQLite's own: the server-dialect translation is
// the program's, not the extension's.
#include "platform/db/sqlite_functions.h"

#include <QDateTime>
#include <exception>
#include <sqlite3.h>

namespace {
int init(sqlite3* db, char** error)
{
    try {
        ld::db::registerFunctions(db, [] { return QDateTime::currentDateTime(); });
        return SQLITE_OK;
    } catch (const std::exception& e) {
        if (error)
            *error = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
}
} // namespace

// The entry point SQLite derives from the file name, and the generic one.
extern "C" int sqlite3_loandebtorsqlite_init(sqlite3* db, char** error, const sqlite3_api_routines*)
{
    return init(db, error);
}
extern "C" int sqlite3_extension_init(sqlite3* db, char** error, const sqlite3_api_routines*)
{
    return init(db, error);
}
