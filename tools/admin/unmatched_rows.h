#pragma once
// Rows of the repayment, voucher and inspection tables that belong to no
// contract: their (Profit_code, Contract_id) names no row of
// TLD_Main_LoanDebtor. The reports join these tables to contracts on both
// keys, so such rows count nowhere; typically a row was entered under another
// profit centre than its contract's.
#include "platform/text/Money.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ld::db {
class Connection;
}

namespace ld::admin {

struct UnmatchedRow {
    QString table;        // TLD_Received, TLD_Deega or TLD_MainInspction
    QString profit;
    QString contract;
    qint64 number = 0;    // the row's order number within its contract
    Money amount;
    QStringList heldBy;   // profit centres that do have a contract of that number
};

std::vector<UnmatchedRow> findUnmatchedRows(db::Connection& connection);

} // namespace ld::admin
