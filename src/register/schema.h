#pragma once
// The tables of a new database and what a new database starts with.
#include <QString>
#include <QList>
#include <QStringList>

namespace ld::db { class Connection; }

namespace ld::schema {

// The only database version this program accepts.
inline const QString kRequiredVersion = QStringLiteral("13.0");
// The password of a new administrator account; logging in with it sends the
// user to the change-password window at once.
inline const QString kDefaultPassword = QStringLiteral("583");

// The type of a column on the division's server: nvarchar(length), int,
// money or date. The embedded database gives each column the server's rule.
enum class ColumnKind { Text, Int, Money, Date };
struct ColumnType {
    QString table;
    QString column;
    ColumnKind kind;
    int length; // characters of a Text column
    bool notNull;
};
// Every column of the eleven tables, in table and column order.
QList<ColumnType> columnTypes();

// CREATE TABLE / TRIGGER / INDEX statements of the embedded database.
QStringList embeddedTableStatements();

// A value that a file made before the column rules holds and the server
// would refuse; the row keeps it until someone corrects it.
struct RuleBreak {
    QString table;
    QString row;    // the identifying columns ("Profit_code = 01, Contract_id = 05/2566"), or the rowid
    QString column;
    QString value;
    QString rule;   // what the column takes, in Thai
};
// The text that tells the user about such values (the first twenty of them).
QString ruleBreakReport(const QList<RuleBreak>& breaks);

// Creates the tables, the version row, the administrator `admin` (password
// "583", section 90, status "Y", profit centre "01", job code "A") and the
// inspection statuses of profit centre "01" on an open, empty embedded
// database, all in one transaction. Throws db::DbError.
void createNewDatabase(db::Connection& connection);

// Opens (and on first use creates) an embedded database file: a missing file,
// or one left empty by a creation that never finished, becomes a new database
// as createNewDatabase makes it, built beside and put in place complete. A
// file made before the column rules gets them, every row kept; the values it
// holds that break them are returned so that the caller can tell the user once.
// Throws db::DbError when the file cannot be made or opened.
QList<RuleBreak> openOrCreateEmbedded(db::Connection& connection);

// Refuses (db::DbError) a database that is not a register of the version
// this program works with: no TLDR_Version table, or another version in it.
void requireCurrentVersion(db::Connection& connection);

} // namespace ld::schema
