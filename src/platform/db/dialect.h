#pragma once
// Translation of statements written in the server's dialect (T-SQL) into
// SQLite's, done just before SQLite prepares them. See docs/ARCHITECTURE.md.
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

// Throws ld::db::DbError with a clear message for text it cannot translate
// (an undeclared variable, an unterminated string literal, ...).
TranslatedBatch translate(const QString& tsql);

} // namespace ld::db::dialect
