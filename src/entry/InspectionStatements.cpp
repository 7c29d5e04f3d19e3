/*
 * Builds the SQL of the inspection window, appended line by line to a db::Query, with strings
 * quoted through lit and numbers through num. It covers the contract list search, one contract
 * with its department, a contract's inspection records, and the status rows under each record.
 * Every statement after the search picks its rows by profit centre and contract number, records
 * also by Inspecttion_Order_no, and status rows by Inspecttion_detail_no as well. New numbers come
 * from nextNumberAfterLast run over the ordered Numbers statements. A record keeps a copy of its
 * newest status in Last_Status, which addLastStatusUpdate writes apart from the status insert.
 */
#include "InspectionStatements.h"

#include "contracts/ContractListGrid.h"
#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"
#include "platform/text/TextHelpers.h"

namespace ld::entry {

using db::lit;
using db::num;

void addInspectionContractSearch(db::Query& s, const InspectionSearch& search)
{
    // The percent signs are joined before quoting, so they sit inside the literal: "abc" becomes a
    // like pattern that matches any text containing abc.
    auto contains = [](const QString& text) { return lit("%" + text + "%"); };
    addContractListSelect(s);
    s.add(QStringLiteral("FROM TLD_Main_LoanDebtor"));
    // This always-true base condition lets each optional criterion start with And, whichever ones
    // are set; with none set, every contract of every profit centre is listed.
    s.add(QStringLiteral("WHERE Contract_id  is not null"));
    if (search.contract)
        s.add("And Contract_id =" + lit(*search.contract));
    if (search.object)
        s.add("And loan_object like " + contains(*search.object));
    if (search.borrower)
        s.add("And loan_emp_name like " + contains(*search.borrower));
    // The amount goes in through num as a number, so it is an exact match rather than a text
    // pattern.
    if (search.loanMoney)
        s.add("And loan_money = " + num(*search.loanMoney));
    if (search.bookNo)
        s.add("And Book_No like " + contains(*search.bookNo));
    if (search.receiveNo)
        s.add("And Receive_No = " + lit(*search.receiveNo));
    if (search.debtNumber)
        s.add("And Debt_number = " + lit(*search.debtNumber));
    if (search.deptCode)
        s.add("And Dept_Code = " + lit(*search.deptCode));
    // This compares two columns of the same row, so contracts repaid in full or beyond drop out;
    // song_chai_money is the column that addRepaidTotalUpdate in the repayment statements writes.
    if (search.notRepaidOnly)
        s.add(QStringLiteral("And song_chai_money < loan_money"));
    s.add(QStringLiteral("ORDER BY Contract_id DESC"));
}

void addInspectedContract(db::Query& s, const QString& profit, const QString& contract)
{
    // Select * over the join returns the contract's columns and the department's; the next line
    // continues the ON clause, not the WHERE.
    s.add(QStringLiteral("Select * from TLD_Main_LoanDebtor left join TLDR_DeptCode on "
                         "TLD_Main_LoanDebtor.Dept_Code=TLDR_DeptCode.Dept_Code"));
    // Department codes are unique only within a profit centre: the name shown
    // is that of the contract's own profit centre.
    s.add(QStringLiteral("and TLD_Main_LoanDebtor.Profit_code=TLDR_DeptCode.Profit_code"));
    s.add("Where (TLD_Main_LoanDebtor.Profit_code=" + lit(profit) + ")");
    s.add("And (TLD_Main_LoanDebtor.Contract_id=" + lit(contract) + ")");
}

void addContractExists(db::Query& s, const QString& profit, const QString& contract)
{
    s.add(QStringLiteral("Select Contract_id From TLD_Main_LoanDebtor"));
    s.add("Where Profit_code=" + lit(profit));
    s.add("AND Contract_id=" + lit(contract));
}

void addInspectionRecords(db::Query& s, const QString& profit, const QString& contract)
{
    s.add(QStringLiteral("Select * FROM TLD_MainInspction"));
    s.add("Where (Profit_code=" + lit(profit) + ")");
    s.add("And (Contract_id =" + lit(contract) + ")");
}

// The ascending order is what nextNumberAfterLast relies on, because the last row then carries the
// highest Inspecttion_Order_no.
void addInspectionRecordNumbers(db::Query& s, const QString& profit, const QString& contract)
{
    s.add(QStringLiteral("SELECT * "));
    s.add(QStringLiteral("FROM TLD_MainInspction"));
    s.add("Where Profit_code=" + lit(profit));
    s.add("AND Contract_id=" + lit(contract));
    s.add(QStringLiteral("ORDER BY Inspecttion_Order_no"));
}

void addInspectionRecord(db::Query& s, const QString& profit, const QString& contract, qint64 orderNo)
{
    s.add(QStringLiteral("Select * From TLD_MainInspction"));
    s.add("Where Profit_code=" + lit(profit));
    s.add("AND Contract_id=" + lit(contract));
    s.add("AND Inspecttion_Order_no=" + num(orderNo));
}

// Only the document number is checked; a non-empty result is the message to show.
QString recordInputMissing(const InspectionRecordInput& input)
{
    if (input.documentNo.isEmpty())
        return QStringLiteral("ต้องใส่เลขที่เอกสารด้วย");
    return {};
}

InspectionRecordRow inspectionRecordRow(const InspectionRecordInput& input)
{
    // Commas are removed before parsing, so "1,250.50" and "1250.50" give the same amount; the
    // date and document number pass through as typed.
    return {input.receiptDate, input.documentNo, Money::parse(DeleteComma(input.amount))};
}

void addInspectionRecordInsert(db::Query& a, const QString& profit, const QString& contract, qint64 orderNo,
                               const InspectionRecordRow& row, const EntryStamp& stamp)
{
    // The values follow the column list in the same order, so a column added to one list must be
    // added at the same place in the other.
    a.add(QStringLiteral("INSERT TLD_MainInspction"));
    a.add(QStringLiteral("( Profit_code, Contract_id, Inspecttion_Order_no"));
    a.add(QStringLiteral(", FN_Receip_Date, Document_no, Berg_Money"));
    a.add(QStringLiteral(", Last_Status"));
    a.add(QStringLiteral(", User_entry_MainInspec, date_entry_mainInspec"));
    a.add(QStringLiteral(", Inspection_status ,Job_Code_Entnry)"));
    a.add(QStringLiteral("VALUES"));
    a.add("(" + lit(profit) + "," + lit(contract) + "," + num(orderNo));
    a.add(", " + lit(row.receiptDate) + ", " + lit(row.documentNo) + ", " + num(row.amount));
    // Last_Status starts with no status; addLastStatusUpdate writes a status into it, and
    // addInspectionRecordClose in the repayment statements overwrites it.
    a.add(QStringLiteral(", ''"));
    a.add(", " + lit(stamp.user) + ", " + lit(stamp.today));
    // New records get Inspection_status 'A', and addInspectionRecordClose sets it to 'C'.
    a.add(", 'A'," + lit(stamp.jobCode) + ")");
}

void addInspectionRecordUpdate(db::Query& a, const QString& profit, const QString& contract, qint64 orderNo,
                               const InspectionRecordRow& row)
{
    // Only the three panel values change; the status, the entry stamp and the key stay as they
    // were inserted.
    a.add(QStringLiteral("UPDATE TLD_MainInspction"));
    a.add("SET FN_Receip_Date = " + lit(row.receiptDate));
    a.add(", Document_no =" + lit(row.documentNo));
    a.add(", Berg_Money  =" + num(row.amount));
    a.add("WHERE Profit_code = " + lit(profit));
    a.add("AND Contract_id = " + lit(contract));
    a.add("AND Inspecttion_Order_no = " + num(orderNo));
}

void addStatusRows(db::Query& s, const QString& profit, const QString& contract, qint64 orderNo)
{
    s.add(QStringLiteral("Select * FROM TLD_Inspction_Detail"));
    s.add("Where (Profit_code=" + lit(profit) + ")");
    s.add("And (Contract_id =" + lit(contract) + ")");
    s.add("AND Inspecttion_Order_no=" + num(orderNo));
}

// The ascending order lets nextNumberAfterLast on Inspecttion_detail_no give the next status
// number within this one record.
void addStatusRowNumbers(db::Query& s, const QString& profit, const QString& contract, qint64 orderNo)
{
    s.add(QStringLiteral("SELECT * "));
    s.add(QStringLiteral("FROM TLD_Inspction_Detail"));
    s.add("Where Profit_code=" + lit(profit));
    s.add("AND Contract_id=" + lit(contract));
    s.add("AND Inspecttion_Order_no=" + num(orderNo));
    s.add(QStringLiteral("ORDER BY Inspecttion_detail_no"));
}

void addStatusRow(db::Query& s, const QString& profit, const QString& contract, qint64 orderNo, qint64 detailNo)
{
    s.add(QStringLiteral("Select * From TLD_Inspction_Detail"));
    s.add("Where Profit_code=" + lit(profit));
    s.add("AND Contract_id=" + lit(contract));
    s.add("AND Inspecttion_Order_no=" + num(orderNo));
    s.add("AND Inspecttion_detail_no=" + num(detailNo));
}

void addStatusInsert(db::Query& a, const QString& profit, const QString& contract, qint64 orderNo,
                     qint64 detailNo, const StatusRow& row, const EntryStamp& stamp)
{
    // The status row is stamped with today and the user, but not with the job code that the record
    // insert writes.
    a.add(QStringLiteral("INSERT INTO TLD_Inspction_Detail"));
    a.add(QStringLiteral("( Profit_code, Contract_id, Inspecttion_Order_no"));
    a.add(QStringLiteral(", Inspecttion_detail_no, inspec_datail_date, inspec_status"));
    a.add(QStringLiteral(", inspec_remark, date_entry_inspec_detail, user_entry_inspec_detail )"));
    a.add(QStringLiteral("VALUES"));
    a.add("(" + lit(profit) + "," + lit(contract) + "," + num(orderNo));
    a.add(", " + num(detailNo) + ", " + lit(row.date) + ", " + lit(row.status));
    a.add(", " + lit(row.remark) + ", " + lit(stamp.today) + ", " + lit(stamp.user) + ")");
}

// Last_Status is a separate copy, so it keeps its old value until this runs for a newer status.
void addLastStatusUpdate(db::Query& a, const QString& profit, const QString& contract, qint64 orderNo,
                         const QString& status)
{
    a.add(QStringLiteral("UPDATE TLD_MainInspction"));
    a.add("SET Last_Status =" + lit(status));
    a.add("Where Profit_code=" + lit(profit));
    a.add("AND Contract_id=" + lit(contract));
    a.add("AND Inspecttion_Order_no=" + num(orderNo));
}

void addStatusChoices(db::Query& s, const QString& profit)
{
    // No order is asked for, so the choices come back in the database's order.
    s.add(QStringLiteral("Select * From TLDR_inspec_status"));
    s.add("Where Profit_code=" + lit(profit));
}

// Precondition: q is open and sorted ascending by field. Rows numbered 1, 2 and 5 give 6, so gaps
// are not reused. The call leaves q's cursor on its last row.
qint64 nextNumberAfterLast(db::Query& q, const QString& field)
{
    if (q.recordCount() == 0)
        return 1;
    q.last();
    return q.fieldByName(field).asInteger() + 1;
}

} // namespace ld::entry
