#pragma once
// Translation of statements written in the server's dialect (T-SQL) into
// SQLite's, done just before SQLite prepares them. See docs/ARCHITECTURE.md.
#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

namespace ld::db::dialect {

// A batch's own transaction statements: BEGIN TRAN[SACTION], COMMIT and
// ROLLBACK [TRAN[SACTION] | WORK]. The backend runs them through its own
// transaction levels, so that they nest with the program's transactions.
enum class TransactionControl { None, Begin, Commit, Rollback };

// One statement ready for sqlite3_prepare_v2: its SQL and the values bound to
// its parameters ?1, ?2, ... in that order (from DECLARE/SET variables).
struct TranslatedStatement {
    QString sql;
    std::vector<QVariant> params;
    TransactionControl control = TransactionControl::None;
};

// A batch holds one or more statements; DECLARE and SET lines are consumed at
// translation time and leave no statement of their own.
struct TranslatedBatch {
    std::vector<TranslatedStatement> statements;
};

// The types the translation knows a column by, from the declared types of the
// database's tables. A name declared with different types in two tables is
// left out: the translation cannot tell which table a column comes from.
enum class ColumnKind { Int, Decimal, Money, Float, Text };

struct ColumnTypes {
    QHash<QString, ColumnKind> byName; // column names in lower case
    quint64 id = 0;                    // tells one set of types from another

    // Reads a SQLite declared type ("MONEY" or the schema's NUMERIC(19,4),
    // "DECIMAL(p,s)", "INTEGER", "VARCHAR(n)") as the kind the server would
    // give such a column; false for a type that says nothing sure (TEXT,
    // which holds both texts and dates).
    static bool kindOf(const QString& declared, ColumnKind& kind);
};

// Throws ld::db::DbError with a clear message for text it cannot translate
// (an undeclared variable, an unterminated string literal, a construct the
// embedded database does not know, an expression nested too deeply, ...).
TranslatedBatch translate(const QString& tsql, const ColumnTypes& columns = {});

// Whether a translation of tsql is kept in memory. Batches holding a text
// literal (names, passwords) never are.
bool isCached(const QString& tsql, const ColumnTypes& columns = {});

} // namespace ld::db::dialect
