/*
 * Lists the rows of three child tables whose profit code and contract number match no contract.
 * For each such row it also looks up which profit centres hold a contract of that number. One
 * Query object is reused for every statement.
 */
#include "unmatched_rows.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"

namespace ld::admin {

namespace {

// A child table's name and the columns read as its ordinal and amount, spliced into the SQL text.
struct ChildTable {
    const char* name;
    const char* number;
    const char* amount;
};

constexpr ChildTable kTables[] = {
    {"TLD_Received", "Order_no", "Amount_received"},
    {"TLD_Deega", "DeegaOrder_no", "Deega_Money"},
    {"TLD_MainInspction", "Inspecttion_Order_no", "Berg_Money"},
};

} // namespace

std::vector<UnmatchedRow> findUnmatchedRows(db::Connection& connection)
{
    std::vector<UnmatchedRow> rows;
    db::Query q(connection);
    for (const ChildTable& t : kTables) {
        const QString table = QString::fromLatin1(t.name);
        // The query is closed and cleared before each reuse.
        q.close();
        q.clear();
        // The LEFT JOIN with IS NULL keeps only child rows whose profit code and contract number
        // together match no contract.
        q << QStringLiteral("SELECT c.Profit_code, c.Contract_id, c.%1 AS number, c.%2 AS amount")
                 .arg(QString::fromLatin1(t.number), QString::fromLatin1(t.amount))
          << QStringLiteral("FROM %1 c").arg(table)
          << QStringLiteral("LEFT JOIN TLD_Main_LoanDebtor m ON m.Profit_code = c.Profit_code AND m.Contract_id = c.Contract_id")
          << QStringLiteral("WHERE m.Contract_id IS NULL")
          << QStringLiteral("ORDER BY c.Contract_id, c.Profit_code, c.%1").arg(QString::fromLatin1(t.number));
        q.open();
        for (; !q.eof(); q.next()) {
            UnmatchedRow r;
            r.table = table;
            r.profit = q.fieldByName(QStringLiteral("Profit_code")).asString();
            r.contract = q.fieldByName(QStringLiteral("Contract_id")).asString();
            r.number = q.fieldByName(QStringLiteral("number")).asInteger();
            r.amount = q.fieldByName(QStringLiteral("amount")).asMoney();
            rows.push_back(r);
        }
    }
    for (UnmatchedRow& r : rows) {
        q.close();
        q.clear();
        // Matches on Contract_id alone, so heldBy names any centre holding that number; an empty
        // list means no contract anywhere has it.
        q << QStringLiteral("SELECT Profit_code FROM TLD_Main_LoanDebtor WHERE Contract_id = ") + db::lit(r.contract)
          << QStringLiteral("ORDER BY Profit_code");
        q.open();
        for (; !q.eof(); q.next())
            r.heldBy << q.fieldByName(QStringLiteral("Profit_code")).asString();
    }
    return rows;
}

} // namespace ld::admin
