/*
 * Builds the SQL of the outstanding-advance reports line by line into a db::Query, and checks the
 * typed processing date. Each public builder appends, in this order, the DECLARE/SET lines of the
 * variables, the select list, FROM, a derived table of repayments up to the date, the department
 * join, a derived table of open-inspection sums, then WHERE, GROUP BY and ORDER BY. The variables
 * come first because the derived tables name @Process_Date_Text and @SQ_Last_Status.
 * ProcessDate::parse supplies the two date keys: beKey for the variable and iso for the Gregorian
 * comparisons. The select list and the GROUP BY must name the same plain columns.
 */
#include "OutstandingStatements.h"

#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"
#include "platform/text/ConversionError.h"
#include "platform/text/TextHelpers.h"

#include <QDate>

namespace ld::reports {

using db::lit;

// Worked example: "15/03/2567" gives beYear 2567, dd "15" and mm "03". beKey is "25670315" and iso
// is "2024-03-15", because 2567 - 543 = 2024.
ProcessDate ProcessDate::parse(const QString& typed)
{
    // The year first, as a number: an incomplete mask fails here with the
    // conversion error of the text helpers.
    const int beYear = StrToInt(typed.mid(6, 4));
    // Day and month are kept as the typed two-character text, so the keys keep their zero padding
    // ("03", not "3"). The numbers are only used for the calendar check.
    const QString dd = typed.mid(0, 2);
    const QString mm = typed.mid(3, 2);
    bool dayOk = false, monthOk = false;
    const int day = dd.toInt(&dayOk);
    const int month = mm.toInt(&monthOk);
    // The calendar check runs on the Gregorian year. For example, 29/02/2567 passes because 2024
    // is a leap year, and 31/02/2567 fails. The slashes must sit at positions 2 and 5.
    if (!dayOk || !monthOk || typed.mid(2, 1) != QLatin1String("/") || typed.mid(5, 1) != QLatin1String("/")
        || !QDate(beYear - 543, month, day).isValid())
        throw ConversionError(QStringLiteral("วันที่ประมวลผลไม่ถูกต้อง : ") + typed);
    ProcessDate d;
    d.typed = typed;
    // beKey is compared as text with Date_Received rearranged the same way. Equal-length yyyymmdd
    // strings sort as dates, so "25661105" <= "25670315" holds.
    d.beKey = typed.mid(6, 4) + mm + dd;
    d.iso = QString::number(beYear - 543) + QLatin1Char('-') + mm + QLatin1Char('-') + dd;
    return d;
}

namespace {

// Date_Received is BE text dd/mm/yyyy. SUBSTRING is 1-based: 7,4 takes the year, 4,2 the month and
// 1,2 the day. So "05/11/2566" becomes "25661105". This only orders correctly when day and month
// are stored with two digits.
const QString kDatedRepayment =
    QStringLiteral("SUBSTRING(Date_Received,7,4)+SUBSTRING(Date_Received,4,2)+SUBSTRING(Date_Received,1,2) <= @Process_Date_Text");

// The join condition of a derived table on the contract's two keys.
void addContractKeys(db::Query& q, const QString& alias, const QString& sep = QStringLiteral(" "))
{
    // `sep` goes between the equals sign and the alias. Every call in this file uses the default
    // single space.
    q << alias + QStringLiteral(" ON TLD_Main_LoanDebtor.Contract_id=") + sep + alias + QStringLiteral(".Contract_id")
      << QStringLiteral("AND TLD_Main_LoanDebtor.Profit_code=") + sep + alias + QStringLiteral(".Profit_code");
}

// Repayments up to the processing date per contract, as `TLD_Received`: the
// total as Receiived_Money and the part of each document type (deposit,
// import, procurement) beside it. One pass over the repayments gives all
// four; a type the contract has no repayment of sums to NULL, which the
// columns count as 0.
void addDatedRepayments(db::Query& q)
{
    // The derived table is named TLD_Received after its base table. The outer columns written
    // TLD_Received.x therefore read these per-contract sums. A contract with no repayment up to
    // the date gets no row, and the outer ISNULLs turn its NULL into 0.
    q << QStringLiteral("LEFT JOIN (SELECT Profit_code,Contract_id,ISNULL(SUM(Amount_received),0) AS Receiived_Money")
      << QStringLiteral(",SUM(CASE WHEN Received_Doc_Type='D' THEN Amount_received END) AS Receiived_Money_Dep")
      << QStringLiteral(",SUM(CASE WHEN Received_Doc_Type='I' THEN Amount_received END) AS Receiived_Money_Imp")
      << QStringLiteral(",SUM(CASE WHEN Received_Doc_Type='P' THEN Amount_received END) AS Receiived_Money_Pro")
      << QStringLiteral("FROM TLD_Received")
      << QStringLiteral("WHERE ") + kDatedRepayment
      << QStringLiteral("GROUP BY Profit_code,Contract_id )");
    addContractKeys(q, QStringLiteral("TLD_Received"));
}

// One sum of the open inspection records: its column and the conditions
// that narrow the records (none: every open record).
struct InspectionSum {
    // Output name of the sum. The outer select reads it as TLD_MainInspction.<column>, so the two
    // names must match.
    QString column;
    // These are joined with AND inside CASE WHEN. A non-matching record yields NULL, which SUM
    // skips.
    QStringList conditions;
};

// Open inspection records (status other than "C") per contract, as
// `TLD_MainInspction`, one column per sum, all from one pass over the
// records. A sum no record meets is NULL, which the columns count as 0.
void addOpenInspections(db::Query& q, const QList<InspectionSum>& sums)
{
    q << QStringLiteral("LEFT JOIN (SELECT Profit_code,Contract_id");
    for (const InspectionSum& s : sums) {
        // For example, {"Berg_Money_Inspec_IN_Acc", {kByAccounting, kNotReturned}} becomes
        // ",sum(CASE WHEN TLD_MainInspction.Job_Code_Entnry='A' AND (…Last_Status<>@SQ_Last_Status
        // OR …IS NULL ) THEN Berg_Money END) as Berg_Money_Inspec_IN_Acc".
        if (s.conditions.isEmpty())
            q << QStringLiteral(",sum(Berg_Money) as ") + s.column;
        else
            q << QStringLiteral(",sum(CASE WHEN ") + s.conditions.join(QStringLiteral(" AND "))
                     + QStringLiteral(" THEN Berg_Money END) as ") + s.column;
    }
    // Records whose Inspection_status is NULL are left out along with those at 'C', because
    // NULL<>'C' is not true in SQL.
    q << QStringLiteral("FROM TLD_MainInspction")
      << QStringLiteral("WHERE TLD_MainInspction.Inspection_status<>'C'")
      << QStringLiteral("Group BY Profit_code,Contract_id)");
    addContractKeys(q, QStringLiteral("TLD_MainInspction"));
}

// The explicit IS NULL keeps records with no Last_Status as not returned; a bare <> would drop
// them. Together with kReturned, this splits every open record into exactly one of the two groups,
// so IN + OUT equals the all-records sum.
const QString kNotReturned =
    QStringLiteral("(TLD_MainInspction.Last_Status<>@SQ_Last_Status OR TLD_MainInspction.Last_Status IS NULL )");
const QString kReturned = QStringLiteral("TLD_MainInspction.Last_Status=@SQ_Last_Status");
const QString kByAccounting = QStringLiteral("TLD_MainInspction.Job_Code_Entnry='A'");
const QString kBySupplies = QStringLiteral("TLD_MainInspction.Job_Code_Entnry='P'");

// Every open record (`allName`), awaiting inspection (all, accounting,
// supplies) and returned for correction (all, accounting, supplies), as the
// contract reports name them.
void addInspectionSplits(db::Query& q, const QString& allName)
{
    // `allName` varies by report. The contract report selects it as Berg_Money, while the days
    // report filters its WHERE on Berg_Money_Inspec. The six other names match what
    // addInspectionColumns selects.
    addOpenInspections(q, {{allName, {}},
                           {QStringLiteral("Berg_Money_Inspec_IN"), {kNotReturned}},
                           {QStringLiteral("Berg_Money_Inspec_IN_Acc"), {kByAccounting, kNotReturned}},
                           {QStringLiteral("Berg_Money_Inspec_IN_Proc"), {kBySupplies, kNotReturned}},
                           {QStringLiteral("Berg_Money_Inspec_OUT"), {kReturned}},
                           {QStringLiteral("Berg_Money_Inspec_OUT_Acc"), {kByAccounting, kReturned}},
                           {QStringLiteral("Berg_Money_Inspec_OUT_Proc"), {kBySupplies, kReturned}}});
}

// The contract's department, of the contract's own profit centre.
void addDepartmentJoin(db::Query& q)
{
    // Joined on the profit centre as well, so a department code shared by two centres matches only
    // the contract's own centre.
    q << QStringLiteral("LEFT join TLDR_DeptCode")
      << QStringLiteral("On TLD_Main_LoanDebtor.Dept_Code=TLDR_DeptCode.Dept_Code")
      << QStringLiteral("AND TLD_Main_LoanDebtor.Profit_code=TLDR_DeptCode.Profit_code");
}

// What was lent less what was repaid up to the date less the voucher amount;
// a missing voucher amount counts as 0.
const QString kRemainder = QStringLiteral(
    ",sum(TLD_Main_LoanDebtor.loan_money)-isnull(sum(TLD_Received.Receiived_Money),0) "
    "-isnull(sum(TLD_Main_LoanDebtor.loan_deega_money),0) as Amount_Money");

// Every plain column here also appears in kContractGroupBy or the extra GROUP BY line after it. A
// column added here without the matching GROUP BY entry breaks the statement.
void addContractSelectHead(db::Query& q)
{
    q << QStringLiteral("Select TLD_Main_LoanDebtor.Profit_code,TLD_Main_LoanDebtor.Contract_id,TLD_Main_LoanDebtor.Fact_code,TLD_Main_LoanDebtor.Dept_Code,loan_date,TLD_Main_LoanDebtor.success_date,TLD_Main_LoanDebtor.NoDate_loan,TLD_Main_LoanDebtor.Important_doc")
      << QStringLiteral(",TLD_Main_LoanDebtor.loan_deega_money,TLD_Main_LoanDebtor.loan_deega_date,TLD_Main_LoanDebtor.loan_object,TLD_Main_LoanDebtor.loan_due_Extend_date");
}

// CONCAT does no padding, so 5 March 2024 reads "5/3/2567", unlike the dd/mm/yyyy the user types.
// Dept_Code is selected a second time here.
void addDateTexts(db::Query& q)
{
    q << QStringLiteral(",TLD_Main_LoanDebtor.Dept_Code,TLDR_DeptCode.Dept_Name")
      << QStringLiteral(",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2")
      << QStringLiteral(",CONCAT( DAY([loan_due_Extend_date]), '/', MONTH([loan_due_Extend_date]), '/',YEAR([loan_due_Extend_date])+543) AS loan_due_Extend_date2")
      << QStringLiteral(",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS success_date2");
}

// Two NULLs are turned into 0 here. One comes from a contract with no dated repayment (no joined
// row). The other comes from a type the contract never repaid (a CASE sum of NULLs). The
// procurement part is renamed from _Pro to _Proc.
void addRepaidByTypeColumns(db::Query& q)
{
    q << QStringLiteral(",ISNULL(sum(TLD_Received.Receiived_Money_Dep),0) as Receiived_Money_Dep")
      << QStringLiteral(",ISNULL(sum(TLD_Received.Receiived_Money_Imp),0) as Receiived_Money_Imp")
      << QStringLiteral(",ISNULL(sum(TLD_Received.Receiived_Money_Pro),0) as Receiived_Money_Proc");
}

// Each column reads a sum that addInspectionSplits names in the derived table; renaming one side
// alone breaks the statement.
void addInspectionColumns(db::Query& q)
{
    q << QStringLiteral(",ISNULL(sum(TLD_MainInspction.Berg_Money_Inspec_IN),0) as Berg_Money_Inspec_IN")
      << QStringLiteral(",ISNULL(sum(TLD_MainInspction.Berg_Money_Inspec_IN_Acc),0) as Berg_Money_Inspec_IN_Acc")
      << QStringLiteral(",ISNULL(sum(TLD_MainInspction.Berg_Money_Inspec_IN_Proc),0) as Berg_Money_Inspec_IN_Proc")
      << QStringLiteral(",ISNULL(sum(TLD_MainInspction.Berg_Money_Inspec_OUT),0) as Berg_Money_Inspec_OUT")
      << QStringLiteral(",ISNULL(sum(TLD_MainInspction.Berg_Money_Inspec_OUT_Acc),0) as Berg_Money_Inspec_OUT_Acc")
      << QStringLiteral(",ISNULL(sum(TLD_MainInspction.Berg_Money_Inspec_OUT_Proc),0) as Berg_Money_Inspec_OUT_Proc");
}

// The department name leads the grouping: grouping on the contract's key
// first lets SQLite read the contracts in key order and then scan the
// repayments sub-query once per contract instead of indexing it. The set of
// grouping columns is the same.
const QString kContractGroupBy = QStringLiteral(
    "GROUP BY TLDR_DeptCode.Dept_Name,TLD_Main_LoanDebtor.Profit_code,TLD_Main_LoanDebtor.Contract_id,TLD_Main_LoanDebtor.Fact_code,TLD_Main_LoanDebtor.Dept_Code,loan_date,TLD_Main_LoanDebtor.success_date,TLD_Main_LoanDebtor.NoDate_loan,TLD_Main_LoanDebtor.Important_doc");
// Sorting on the department code first keeps each department's contracts consecutive, with its
// rows in contract-number order.
const QString kContractOrder =
    QStringLiteral("Order by TLD_Main_LoanDebtor.Dept_Code,TLD_Main_LoanDebtor.Contract_id,TLD_Main_LoanDebtor.Profit_code");

// The condition starts with "And", so it must come after the WHERE line and before GROUP BY. With
// nullopt, all departments are kept.
void addDepartmentCondition(db::Query& q, const std::optional<QString>& deptCode)
{
    if (deptCode)
        q << QStringLiteral("And TLD_Main_LoanDebtor.Dept_Code = ") + lit(*deptCode);
}

} // namespace

// QV groups by faculty, reached through the department's Fact_code. QP groups by department and
// keeps only contracts whose own Fact_code is 'QP'. Unlike the contract builders, loan_date is
// compared with the iso literal directly.
void addOutstandingByUnit(db::Query& q, UnitTab tab, const ProcessDate& date)
{
    const bool qv = tab == UnitTab::QV;
    // These lines must come first, because the repayment and inspection derived tables refer to
    // both variables.
    q << QStringLiteral("DECLARE @Process_Date_Text as VARCHAR(10)")
      << QStringLiteral("DECLARE @SQ_Last_Status as VARCHAR(20)")
      << QStringLiteral("SET @Process_Date_Text = ") + lit(date.beKey)
      << QStringLiteral("SET @SQ_Last_Status = 'ส่งคืนแก้ไข'");
    q << (qv ? QStringLiteral("select TLDR_Factcode.Fact_code,TLDR_Factcode.Fact_name,sum(TLD_Main_LoanDebtor.loan_money) as Sumloan")
             : QStringLiteral("select TLD_Main_LoanDebtor.Dept_Code,TLDR_DeptCode.Dept_Name,sum(TLD_Main_LoanDebtor.loan_money) as Sumloan"))
      << QStringLiteral(",isnull(sum(TLD_Received.Receiived_Money),0) as Kovrel_money");
    addRepaidByTypeColumns(q);
    q << QStringLiteral(",isnull(sum(TLD_Main_LoanDebtor.loan_deega_money),0) as DeegaMoney")
      << kRemainder
      << QStringLiteral(",isnull(sum(TLD_MainInspction.Berg_Money),0) as Berg_Money")
      << QStringLiteral(",isnull(sum(TLD_MainInspction.Berg_Money_IN_FA),0) as Berg_Money_IN_FA")
      << QStringLiteral(",ISNULL(sum(TLD_MainInspction.Berg_Money_Inspec_IN_Acc),0) as Berg_Money_Inspec_IN_Acc")
      << QStringLiteral(",ISNULL(sum(TLD_MainInspction.Berg_Money_Inspec_IN_Proc),0) as Berg_Money_Inspec_IN_Proc")
      << QStringLiteral(",isnull(sum(TLD_MainInspction.Berg_Money_Out_FA),0) as Berg_Money_Out_FA")
      << QStringLiteral(",ISNULL(sum(TLD_MainInspction.Berg_Money_Inspec_OUT_Acc),0) as Berg_Money_Inspec_OUT_Acc")
      << QStringLiteral(",ISNULL(sum(TLD_MainInspction.Berg_Money_Inspec_OUT_Proc),0) as Berg_Money_Inspec_OUT_Proc")
      << QStringLiteral("From TLD_Main_LoanDebtor");
    addDatedRepayments(q);
    addDepartmentJoin(q);
    // Contracts whose department or faculty row is missing get a NULL faculty. SQL groups all such
    // NULLs into one row.
    if (qv)
        q << QStringLiteral("LEFT JOIN TLDR_Factcode on TLDR_DeptCode.Fact_code = TLDR_Factcode.Fact_code")
          << QStringLiteral("AND TLDR_DeptCode.Profit_code = TLDR_Factcode.Profit_code");
    // The unsplit names here are Berg_Money_IN_FA and Berg_Money_Out_FA, matching the outer
    // select, rather than the _Inspec_IN/_OUT names of addInspectionSplits.
    addOpenInspections(q, {{QStringLiteral("Berg_Money"), {}},
                           {QStringLiteral("Berg_Money_IN_FA"), {kNotReturned}},
                           {QStringLiteral("Berg_Money_Inspec_IN_Acc"), {kByAccounting, kNotReturned}},
                           {QStringLiteral("Berg_Money_Inspec_IN_Proc"), {kBySupplies, kNotReturned}},
                           {QStringLiteral("Berg_Money_Out_FA"), {kReturned}},
                           {QStringLiteral("Berg_Money_Inspec_OUT_Acc"), {kByAccounting, kReturned}},
                           {QStringLiteral("Berg_Money_Inspec_OUT_Proc"), {kBySupplies, kReturned}}});
    // The test applies per contract before grouping. Loan 10,000 with 4,000 repaid by the date is
    // kept. Loan 10,000 with 10,000 repaid is dropped. A contract with no repayments compares
    // against 0. An overpaid contract is kept, because the test is <>.
    q << QStringLiteral("Where TLD_Main_LoanDebtor.loan_money <> isnull(TLD_Received.Receiived_Money,0)")
      << QStringLiteral("AND TLD_Main_LoanDebtor.loan_date <= ") + lit(date.iso);
    if (qv) {
        q << QStringLiteral("Group by TLDR_Factcode.Fact_code,TLDR_Factcode.Fact_name")
          << QStringLiteral("Order by TLDR_Factcode.Fact_name DESC");
    } else {
        // The contract's own faculty code decides, not its department's.
        q << QStringLiteral("and  TLD_Main_LoanDebtor.Fact_code='QP'")
          << QStringLiteral("Group by TLD_Main_LoanDebtor.Dept_Code,TLDR_DeptCode.Dept_Name")
          << QStringLiteral("order by Dept_Name DESC");
    }
}

// @Process_Date_Date holds the iso date. Both num_loandate and the loan_date filter use it, and
// beKey feeds the repayment cut-off.
void addOutstandingByContract(db::Query& q, const ProcessDate& date, const std::optional<QString>& deptCode)
{
    q << QStringLiteral("DECLARE @Process_Date_Text as VARCHAR(10)")
      << QStringLiteral("DECLARE @Process_Date_Date as VARCHAR(10)")
      << QStringLiteral("DECLARE @SQ_Last_Status as VARCHAR(20)")
      << QStringLiteral("SET @Process_Date_Text = ") + lit(date.beKey)
      << QStringLiteral("SET @SQ_Last_Status = 'ส่งคืนแก้ไข'")
      << QStringLiteral("SET @Process_Date_Date = ") + lit(date.iso);
    addContractSelectHead(q);
    q << QStringLiteral(",TLD_Main_LoanDebtor.loan_emp_name,TLD_Main_LoanDebtor.loan_money,TLD_Main_LoanDebtor.remark2");
    addDateTexts(q);
    // num_loandate is the days from the extended due date to the processing date, floored at 0.
    // Due 2024-03-01 with date 2024-03-15 gives 14. A due date after the processing date gives 0.
    q << QStringLiteral(",iif(DATEDIFF(DAY, TLD_Main_LoanDebtor.loan_due_Extend_date,@Process_Date_Date)<0,0,DATEDIFF(DAY, TLD_Main_LoanDebtor.loan_due_Extend_date, @Process_Date_Date))  as num_loandate ")
      << kRemainder
      << QStringLiteral(",ISNULL(sum(TLD_Received.Receiived_Money),0) as song_chai_money");
    addRepaidByTypeColumns(q);
    q << QStringLiteral(",ISNULL(sum(TLD_MainInspction.Berg_Money),0) as Berg_Money");
    addInspectionColumns(q);
    q << QStringLiteral("From TLD_Main_LoanDebtor");
    addDatedRepayments(q);
    addDepartmentJoin(q);
    addInspectionSplits(q, QStringLiteral("Berg_Money"));
    // addDepartmentCondition has to follow this WHERE line directly. Its "And" clause would be
    // invalid before it or after the GROUP BY.
    q << QStringLiteral("Where TLD_Main_LoanDebtor.loan_money <> ISNULL(TLD_Received.Receiived_Money,0)");
    addDepartmentCondition(q, deptCode);
    // The lines after kContractGroupBy begin with a comma and extend that same GROUP BY list, so
    // they must follow it immediately.
    q << QStringLiteral("And TLD_Main_LoanDebtor.loan_date <= @Process_Date_Date") << kContractGroupBy
      << QStringLiteral(",TLD_Main_LoanDebtor.loan_deega_money,TLD_Main_LoanDebtor.loan_deega_date,TLD_Main_LoanDebtor.loan_object,TLD_Main_LoanDebtor.loan_due_Extend_date")
      << QStringLiteral(",TLD_Main_LoanDebtor.loan_emp_name,TLD_Main_LoanDebtor.loan_money,TLD_Main_LoanDebtor.remark2")
      << QStringLiteral(",TLD_Main_LoanDebtor.Dept_Code") << kContractOrder;
}

// Only @Process_Date_Text and @SQ_Last_Status are declared here. The Gregorian date goes inline as
// a literal wherever it is needed.
void addOutstandingByDays(db::Query& q, const ProcessDate& date, DayFilter filter, int days,
                          const std::optional<QString>& deptCode)
{
    const QString iso = lit(date.iso);
    // This value is not floored. It is negative when the contract is not yet due, so with N = 30 a
    // contract due in 5 days (−5) passes the AtMost test. A contract 31 days overdue passes
    // MoreThan.
    const QString overdue = QStringLiteral("(DATEDIFF(DAY, TLD_Main_LoanDebtor.loan_due_Extend_date,") + iso + QStringLiteral(") )");
    q << QStringLiteral("DECLARE @Process_Date_Text as VARCHAR(10)")
      << QStringLiteral("DECLARE @SQ_Last_Status as VARCHAR(20)")
      << QStringLiteral("SET @Process_Date_Text = ") + lit(date.beKey)
      << QStringLiteral("SET @SQ_Last_Status = 'ส่งคืนแก้ไข'");
    addContractSelectHead(q);
    // song_chai_money is here the contract's stored repaid total.
    q << QStringLiteral(",TLD_Main_LoanDebtor.loan_emp_name,TLD_Main_LoanDebtor.loan_money,TLD_Main_LoanDebtor.remark2,song_chai_money");
    addDateTexts(q);
    q << QStringLiteral(",iif(DATEDIFF(DAY, TLD_Main_LoanDebtor.loan_due_Extend_date,") + iso
             + QStringLiteral(")<0,0,DATEDIFF(DAY, TLD_Main_LoanDebtor.loan_due_Extend_date,  ") + iso
             + QStringLiteral("))  as num_loandate ")
      << QStringLiteral(",ISNULL(sum(TLD_MainInspction.Berg_Money_Inspec),0) as Berg_Money");
    addRepaidByTypeColumns(q);
    // Berg_Money2 is the repayments up to the processing date, not an inspection amount.
    q << kRemainder << QStringLiteral(",ISNULL(sum(TLD_Received.Receiived_Money),0) as Berg_Money2");
    addInspectionColumns(q);
    q << QStringLiteral("From TLD_Main_LoanDebtor");
    addDatedRepayments(q);
    addDepartmentJoin(q);
    // The all-records name is Berg_Money_Inspec because the WHERE filters below test it.
    addInspectionSplits(q, QStringLiteral("Berg_Money_Inspec"));
    // An empty stored total counts as nothing repaid.
    q << QStringLiteral("Where TLD_Main_LoanDebtor.loan_money <> ISNULL(TLD_Main_LoanDebtor.song_chai_money,0) ");
    // Both day filters require no open inspection amount, with NULL read as 0. AwaitingInspection
    // requires some and ignores `days`. So a contract with documents in inspection appears only in
    // that list, whatever its due date.
    switch (filter) {
    case DayFilter::AtMost:
        q << QStringLiteral("And (") + overdue + QStringLiteral(" <=") + QString::number(days) + QStringLiteral(")")
          << QStringLiteral("AND  ISNULL(TLD_MainInspction.Berg_Money_Inspec,0) <=0");
        break;
    case DayFilter::MoreThan:
        q << QStringLiteral("And ( ") + overdue + QStringLiteral(" >") + QString::number(days) + QStringLiteral(")")
          << QStringLiteral("AND  ISNULL(TLD_MainInspction.Berg_Money_Inspec,0) <=0");
        break;
    case DayFilter::AwaitingInspection:
        q << QStringLiteral("AND  ISNULL(TLD_MainInspction.Berg_Money_Inspec,0) >0");
        break;
    }
    q << QStringLiteral("And TLD_Main_LoanDebtor.loan_date <= ") + iso;
    addDepartmentCondition(q, deptCode);
    // The same GROUP BY as the contract report, plus song_chai_money, which is selected here as a
    // plain stored column.
    q << kContractGroupBy
      << QStringLiteral(",TLD_Main_LoanDebtor.loan_deega_money,TLD_Main_LoanDebtor.loan_deega_date,TLD_Main_LoanDebtor.loan_object,TLD_Main_LoanDebtor.loan_due_Extend_date")
      << QStringLiteral(",TLD_Main_LoanDebtor.loan_emp_name,TLD_Main_LoanDebtor.loan_money,TLD_Main_LoanDebtor.remark2,song_chai_money")
      << QStringLiteral(",TLD_Main_LoanDebtor.Dept_Code") << kContractOrder;
}

} // namespace ld::reports
