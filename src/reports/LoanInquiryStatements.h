#pragma once
// The statements of the loan inquiry, built without widgets.
#include "platform/text/Money.h"

#include <QString>
#include <optional>

namespace ld::db {
class Query;
}

namespace ld::reports {

// The inquiry's criteria: each one set narrows the list.
struct LoanInquirySearch {
    std::optional<QString> contract;  // contains
    std::optional<QString> object;    // contains
    std::optional<QString> borrower;  // contains
    std::optional<Money> loanMoney;   // equal
    std::optional<QString> bookNo;    // contains
    std::optional<QString> receiveNo; // equal
    std::optional<QString> debtNumber; // equal
    std::optional<QString> deptCode;  // equal
    bool notRepaidOnly = false;       // repaid less than lent
};

// The list statement: the contract list's columns with the department's
// vendor number, newest contract number first.
void addLoanInquirySearch(db::Query& query, const LoanInquirySearch& search);
// One contract of a profit centre with its department.
void addContractWithDepartment(db::Query& query, const QString& profit, const QString& contract);
// Its repayment rows, and its inspection records, in the database's order.
void addRepaymentRows(db::Query& query, const QString& profit, const QString& contract);
void addInspectionRows(db::Query& query, const QString& profit, const QString& contract);

} // namespace ld::reports
