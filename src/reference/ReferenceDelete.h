#pragma once
// The delete of a faculty or a department: one flow for both windows.
//
// A row of the session's profit centre that a loan contract of the profit
// centre names stays. Otherwise, after the user confirms, the look at the
// contracts is made again together with the delete, in one transaction (a
// loan may have been recorded while the question was open), and a delete
// that removed nothing is told as the vanished row it is.
#include <QString>

namespace ld::db {
class Connection;
class Query;
} // namespace ld::db

namespace ld::reference {

// A reference table of a profit centre and the column of its code, which the
// contract table names too: {"TLDR_Factcode", "Fact_code"}.
struct ReferenceTable {
    QString table;
    QString keyColumn;
};

// What the flow tells the user on its way.
struct DeleteMessages {
    QString nothingToDelete; // the empty row of an empty list was chosen
    QString usedByLoans;     // a contract names the row
    QString confirm;         // OK deletes
};

enum class DeleteOutcome {
    Deleted,  // the row is gone
    Kept,     // nothing to delete, in use, or the user cancelled (already told)
    Vanished, // someone else deleted it first: nothing was deleted
};

// Runs the flow for row `code` of `table` in the session's profit centre on
// `query`. The window tells the outcome Deleted or Vanished itself (and
// shows its list again).
DeleteOutcome deleteReferenceRow(db::Connection& connection, db::Query& query, const ReferenceTable& table,
                                 const QString& code, const DeleteMessages& messages);

// True when a loan contract of the session's profit centre names `code`.
bool usedByLoans(db::Query& query, const ReferenceTable& table, const QString& code);

} // namespace ld::reference
