/*
 * Deletes one reference row once it has checked that no loan contract of the session's profit
 * centre names it. usedByLoans rebuilds the shared query on every call. deleteReferenceRow calls
 * it once before asking the user and again inside the transaction, and deletes only when the
 * second look still finds nothing.
 */
#include "ReferenceDelete.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"
#include "platform/ui/Dialogs.h"
#include "register/session_context.h"

namespace ld::reference {

using db::lit;

bool usedByLoans(db::Query& query, const ReferenceTable& table, const QString& code)
{
    // The query belongs to the caller and may still hold an earlier result, so it is closed and
    // cleared first. Only the code goes through lit; the key column comes from the table
    // description.
    query.close();
    query.clear();
    query.add(QStringLiteral("Select * FROM TLD_Main_LoanDebtor"));
    query.add("WHERE Profit_code=" + lit(session().Profit_code));
    query.add("AND " + table.keyColumn + "=" + lit(code));
    query.open();
    return query.recordCount() > 0;
}

DeleteOutcome deleteReferenceRow(db::Connection& connection, db::Query& query, const ReferenceTable& table,
                                 const QString& code, const DeleteMessages& messages)
{
    // The empty row of an empty list: there is nothing to delete.
    if (code.isEmpty()) {
        ui::showMessage(messages.nothingToDelete);
        return DeleteOutcome::Kept;
    }
    if (usedByLoans(query, table, code)) {
        ui::showMessage(messages.usedByLoans);
        return DeleteOutcome::Kept;
    }
    if (!ui::confirmOkCancel(messages.confirm))
        return DeleteOutcome::Kept;

    // Both are set inside the transaction block and read after it ends. When used is true, the
    // block is left without a commit.
    bool used = false;
    int deleted = 0;
    {
        db::Transaction transaction(connection);
        used = usedByLoans(query, table, code);
        if (!used) {
            query.close();
            query.clear();
            query.add("DELETE FROM " + table.table);
            query.add("WHERE Profit_code=" + lit(session().Profit_code));
            query.add("AND " + table.keyColumn + "=" + lit(code));
            query.execSQL();
            deleted = query.rowsAffected();
            transaction.commit();
        }
    }
    // Told after the transaction ended, so no other workstation waits on the
    // open message box.
    if (used) {
        ui::showMessage(messages.usedByLoans);
        return DeleteOutcome::Kept;
    }
    // Zero affected rows means the row was gone by the time of the delete. For example, a code
    // removed elsewhere after the confirmation gives Vanished, not Deleted.
    return deleted == 0 ? DeleteOutcome::Vanished : DeleteOutcome::Deleted;
}

} // namespace ld::reference
