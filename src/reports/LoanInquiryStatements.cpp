/*
 * Appends the loan inquiry's SQL to a caller's db::Query, one clause per add call. The statements
 * cover the filtered contract list joined to its department, and one contract, its repayment rows
 * and its inspection rows picked by profit centre and contract number. Text values go through lit
 * and the amount through num before they join the statement text. Each function only adds to the
 * query it is given; nothing here clears or runs it.
 */
#include "LoanInquiryStatements.h"

#include "contracts/ContractListGrid.h"
#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"

namespace ld::reports {

using db::lit;
using db::num;

void addLoanInquirySearch(db::Query& s, const LoanInquirySearch& search)
{
    // Wraps a criterion in % wildcards before quoting, so like matches it anywhere in the column:
    // "05" becomes the literal of %05%.
    auto contains = [](const QString& text) { return lit("%" + text + "%"); };
    // The select list is the contract list grid's and is added first; the FROM and the department
    // join follow it.
    entry::addContractListSelect(s);
    s.add(QStringLiteral("FROM TLD_Main_LoanDebtor"));
    // Each profit centre keeps its own department list, so a department code
    // names a department only together with the profit centre: matching on
    // the code alone would list a contract once per profit centre that uses
    // the code, with another centre's vendor number.
    s.add(QStringLiteral("LEFT JOIN TLDR_DeptCode ON TLD_Main_LoanDebtor.Dept_Code= TLDR_DeptCode.Dept_Code"));
    s.add(QStringLiteral("AND TLD_Main_LoanDebtor.Profit_code= TLDR_DeptCode.Profit_code"));
    // A condition every row of interest meets, so each optional criterion below can begin with And
    // whichever of them are set.
    s.add(QStringLiteral("WHERE TLD_Main_LoanDebtor.Contract_id  is not null"));
    if (search.contract)
        s.add("And TLD_Main_LoanDebtor.Contract_id like " + contains(*search.contract));
    if (search.object)
        s.add("And TLD_Main_LoanDebtor.loan_object like " + contains(*search.object));
    if (search.borrower)
        s.add("And TLD_Main_LoanDebtor.loan_emp_name like " + contains(*search.borrower));
    if (search.loanMoney)
        s.add("And TLD_Main_LoanDebtor.loan_money = " + num(*search.loanMoney));
    if (search.bookNo)
        s.add("And TLD_Main_LoanDebtor.Book_No like " + contains(*search.bookNo));
    if (search.receiveNo)
        s.add("And TLD_Main_LoanDebtor.Receive_No = " + lit(*search.receiveNo));
    if (search.debtNumber)
        s.add("And TLD_Main_LoanDebtor.Debt_number = " + lit(*search.debtNumber));
    if (search.deptCode)
        s.add("And TLD_Main_LoanDebtor.Dept_Code = " + lit(*search.deptCode));
    // Keeps contracts whose repaid amount is below the loan; a NULL in either column also leaves
    // the row out, as SQL comparisons with NULL are never true.
    if (search.notRepaidOnly)
        s.add(QStringLiteral("And TLD_Main_LoanDebtor.song_chai_money < loan_money"));
    s.add(QStringLiteral("ORDER BY TLD_Main_LoanDebtor.Contract_id DESC"));
}

void addContractWithDepartment(db::Query& s, const QString& profit, const QString& contract)
{
    s.add(QStringLiteral("Select * from TLD_Main_LoanDebtor left join TLDR_DeptCode on "
                         "TLD_Main_LoanDebtor.Dept_Code=TLDR_DeptCode.Dept_Code"));
    // The department of the contract's own profit centre (see the search).
    s.add(QStringLiteral("and TLD_Main_LoanDebtor.Profit_code=TLDR_DeptCode.Profit_code"));
    s.add("Where (TLD_Main_LoanDebtor.Profit_code=" + lit(profit) + ")");
    s.add("And (TLD_Main_LoanDebtor.Contract_id=" + lit(contract) + ")");
}

void addRepaymentRows(db::Query& s, const QString& profit, const QString& contract)
{
    // Same two-key filter as the contract lookup, with bare column names because only one table is
    // read.
    s.add(QStringLiteral("Select * FROM TLD_Received"));
    s.add("Where (Profit_code=" + lit(profit) + ")");
    s.add("And (Contract_id =" + lit(contract) + ")");
}

void addInspectionRows(db::Query& s, const QString& profit, const QString& contract)
{
    s.add(QStringLiteral("Select * FROM TLD_MainInspction"));
    s.add("Where (Profit_code=" + lit(profit) + ")");
    s.add("And (Contract_id =" + lit(contract) + ")");
}

} // namespace ld::reports
