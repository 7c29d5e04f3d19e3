#pragma once
// The tables of a new database and what a new database starts with.
#include <QString>
#include <QStringList>

namespace ld::db { class Connection; }

namespace ld::schema {

// The only database version this program accepts.
inline const QString kRequiredVersion = QStringLiteral("13.0");
// The password of a new administrator account; logging in with it sends the
// user to the change-password window at once.
inline const QString kDefaultPassword = QStringLiteral("583");

// CREATE TABLE / CREATE INDEX statements of the embedded database.
QStringList embeddedTableStatements();

// Creates the tables, the version row, the administrator `admin` (password
// "583", section 90, status "Y", profit centre "01", job code "A") and the
// inspection statuses of profit centre "01" on an open, empty embedded
// database, all in one transaction. Throws db::DbError.
void createNewDatabase(db::Connection& connection);

// Opens (and on first use creates) an embedded database file: a missing file,
// or one left empty by a creation that never finished, becomes a new database
// as createNewDatabase makes it, built beside and put in place complete.
// Throws db::DbError when the file cannot be made or opened.
void openOrCreateEmbedded(db::Connection& connection);

// Refuses (db::DbError) a database that is not a register of the version
// this program works with: no TLDR_Version table, or another version in it.
void requireCurrentVersion(db::Connection& connection);

} // namespace ld::schema
