// The program's own statements, written in the server's dialect and built line
// by line exactly as the windows build them, run through db::Query on the
// embedded database. Each statement runs on a small fixture made to show its
// business rules (letter case in user names, text dates compared as
// year-month-day keys, null groups, Thai ordering, money exact to the satang)
// and the figures it returns are checked one by one.
#include "support/FixtureDb.h"

#include "support/OutstandingFixture.h"

#include "platform/db/Query.h"
#include "register/DeptListItem.h"
#include "reports/OutstandingStatements.h"

#include <QtTest>

using namespace ld;
using ld::test::ContractRow;
using ld::test::DepartmentRow;
using ld::test::FacultyRow;
using ld::test::FixtureDb;
using ld::test::InspectionRow;
using ld::test::Opt;
using ld::test::RepaymentRow;
using ld::test::fillOutstanding;
using reports::ProcessDate;
using reports::UnitTab;

namespace {

// ---------------------------------------------------------------------------
// Typed values as the windows place them into statements.

// A typed text between quotes: quotes doubled, nothing else changed.
QString typed(const QString& text) { return db::sqlText(text); }

// The processing date dd/mm/yyyy (Buddhist era) gives two keys: the BE key
// yyyymmdd compared with repayment dates stored as BE text, and the ISO date
// compared with database dates.
QString beKey(const QString& processDate)
{
    // The day, month and year are cut at fixed places, so the text must be exactly dd/mm/yyyy. For
    // example, 05/03/2567 gives 2567 + 03 + 05 = 25670305. Two-digit day and month keep every key
    // at eight digits, so comparing keys as text orders them like the dates they stand for.
    return processDate.mid(6, 4) + processDate.mid(3, 2) + processDate.mid(0, 2);
}

QString isoDate(const QString& processDate)
{
    // The year is read as a number and 543 is taken off, while the day and month are kept as
    // typed. For example, 05/03/2567 gives 2567 - 543 = 2024, so the result is 2024-03-05. A year
    // part that is not a number reads as 0, which gives -543.
    return QString::number(processDate.mid(6, 4).toInt() - 543) + QLatin1Char('-') + processDate.mid(3, 2)
        + QLatin1Char('-') + processDate.mid(0, 2);
}

// The code between the first "[" and the first "]" of a department list item.
QString codeOfItem(const QString& item)
{
    const int open = item.indexOf(QLatin1Char('['));
    const int close = item.indexOf(QLatin1Char(']'));
    // The search uses the first "[" and the first "]". With either one missing, or with "]" before
    // "[", the result is empty. For example, "[" alone, or "a]b[c]", both give an empty code.
    if (open < 0 || close < 0 || close < open)
        return QString();
    // The text between the brackets is taken without the brackets. For example, "ภาควิชาเคมี[D02]"
    // has "[" at 11 and "]" at 15, which gives mid(12, 3) = "D02".
    return item.mid(open + 1, close - open - 1);
}

// ---------------------------------------------------------------------------
// Start-up, login and change password.

QStringList serverDateStatement() { return {QStringLiteral("Select Getdate() As C_Date")}; }

// The start-up reads the version row, and databaseVersion expects exactly one row with Version_NO.
QStringList versionStatement() { return {QStringLiteral("SELECT  *"), QStringLiteral("FROM TLDR_Version")}; }

QStringList loginStatement(const QString& name)
{
    // The name is quoted through typed, so a quote in it is doubled and stays inside the literal.
    // The status must be the literal Y, so N and NULL both fail. Whether letter case and trailing
    // blanks count is left to the database's comparison, as login_data shows.
    return {QStringLiteral("Select * From TLDR_User"),
            QStringLiteral("Where (UserName='") + typed(name) + QStringLiteral("'") + QStringLiteral(") And (User_status=")
                + QStringLiteral("'") + QStringLiteral("Y") + QStringLiteral("'") + QStringLiteral(")")};
}

QStringList oldPasswordStatement(const QString& user, const QString& oldPassword)
{
    // Both the user name and the password are compared by the database, and nothing limits the
    // user status. Every row of that name with that password is returned, which is why
    // passwordUpdate can see two rows.
    return {QStringLiteral("SELECT *"), QStringLiteral("FROM TLDR_User"),
            QStringLiteral("Where (Username = '") + typed(user) + QStringLiteral("')"),
            QStringLiteral("And (Password ='") + typed(oldPassword) + QStringLiteral("')")};
}

QStringList newPasswordStatement(const QString& user, const QString& newPassword)
{
    // The WHERE has only the user name, so each row the database treats as that name is updated,
    // whatever its status or letter case. The new password is stored as typed, with only its
    // quotes doubled.
    return {QStringLiteral("Update TLDR_User"), QStringLiteral("Set  Password ='") + typed(newPassword) + QStringLiteral("'"),
            QStringLiteral("Where (username = '") + typed(user) + QStringLiteral("')")};
}

// ---------------------------------------------------------------------------
// Loan contract register: search. An invalid QVariant is an unchecked box.

struct SearchFilters {
    // Each member stands for one search box. An invalid QVariant leaves its condition out. A valid
    // one adds its condition even when it holds an empty text, so an empty purpose still becomes
    // LIKE '%%'.
    QVariant contractId, purpose, receiveNo, entryDay, entryMonth;
};

QStringList contractSearchStatement(const SearchFilters& f)
{
    // Three date columns are also returned as day/month/BE year texts with no leading zeros. For
    // example, loan_date 2024-03-05 gives 5/3/2567, and a NULL date gives "//" because CONCAT
    // joins a NULL as nothing.
    QStringList s{
        QStringLiteral("SELECT *"),
        QStringLiteral(",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2"),
        QStringLiteral(",CONCAT( DAY([loan_due_date]), '/', MONTH([loan_due_date]), '/',YEAR([loan_due_date])+543) AS loan_due_date2"),
        QStringLiteral(",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS success_date2"),
        QStringLiteral("FROM TLD_Main_LoanDebtor"),
        QStringLiteral("WHERE Contract_id  is not null"),
    };
    // The contract number must match exactly. Purpose and receipt number match anywhere in the
    // column through LIKE '%text%', so a NULL column never matches either of them.
    if (f.contractId.isValid())
        s << QStringLiteral("And Contract_id ='") + typed(f.contractId.toString()) + QStringLiteral("'");
    if (f.purpose.isValid())
        s << QStringLiteral("And loan_object like '%") + typed(f.purpose.toString()) + QStringLiteral("%") + QStringLiteral("'");
    if (f.receiveNo.isValid())
        s << QStringLiteral("And Receive_No like '%") + typed(f.receiveNo.toString()) + QStringLiteral("%") + QStringLiteral("'");
    if (f.entryDay.isValid())
        s << QStringLiteral("And date_entry = '") + typed(f.entryDay.toString()) + QStringLiteral("'");
    if (f.entryMonth.isValid())
        s << QStringLiteral("And SUBSTRING(date_entry,4,7) = '") + typed(f.entryMonth.toString()) + QStringLiteral("'");
    // Contract numbers are ordered as text, not by year. So 10/2566 comes before 03/2566, and that
    // comes before 02/2567 and then 01/2567.
    s << QStringLiteral("ORDER BY Contract_id DESC");
    return s;
}

// ---------------------------------------------------------------------------
// Report 1.6 loan entries register: one day, one month or one year.

enum class Period { Day, Month, Year };

QStringList loanEntriesStatement(Period period, const QString& typedPeriod)
{
    // The department join matches on both Dept_Code and Profit_code. A contract whose profit
    // centre has no department row of that code gets NULL department columns but is still listed.
    QStringList s{
        QStringLiteral("SELECT *"),
        QStringLiteral(",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2"),
        QStringLiteral(",CONCAT( DAY([loan_due_Extend_date]), '/', MONTH([loan_due_Extend_date]), '/',YEAR([loan_due_Extend_date])+543) AS loan_due_Extend_date2"),
        QStringLiteral(",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS success_date2"),
        QStringLiteral("FROM TLD_Main_LoanDebtor"),
        QStringLiteral("LEFT JOIN TLDR_DeptCode ON TLD_Main_LoanDebtor.Dept_Code=TLDR_DeptCode.Dept_Code"),
        QStringLiteral("AND TLD_Main_LoanDebtor.Profit_code=TLDR_DeptCode.Profit_code"),
        QStringLiteral("WHERE Contract_id  is not null"),
    };
    // Each part is read as a whole number and written back, so leading zeros go.
    auto n = [](const QString& t) { return QString::number(t.toInt()); };
    // Each typed part is compared, as a quoted whole number, with DAY, MONTH or YEAR of loan_date,
    // and the year is turned back into Gregorian. For example, Day 05/03/2567 gives DAY='5',
    // MONTH='3' and YEAR='2024'.
    switch (period) {
    case Period::Day:
        s << QStringLiteral("And DAY(loan_date) ='") + n(typedPeriod.mid(0, 2)) + QStringLiteral("'")
          << QStringLiteral("And MONTH(loan_date) ='") + n(typedPeriod.mid(3, 2)) + QStringLiteral("'")
          << QStringLiteral("AND YEAR(loan_date) ='") + QString::number(typedPeriod.mid(6, 4).toInt() - 543) + QStringLiteral("'");
        break;
    case Period::Month:
        // For a month, the text is mm/yyyy, so the year starts at position 3. For example, 03/2567
        // gives MONTH='3' and YEAR='2024'.
        s << QStringLiteral("And MONTH(loan_date) ='") + n(typedPeriod.mid(0, 2)) + QStringLiteral("'")
          << QStringLiteral("AND YEAR(loan_date) ='") + QString::number(typedPeriod.mid(3, 4).toInt() - 543) + QStringLiteral("'");
        break;
    case Period::Year:
        // For a year, the whole typed text is the year. For example, 2567 gives YEAR='2024'.
        s << QStringLiteral("AND YEAR(loan_date) ='") + QString::number(typedPeriod.toInt() - 543) + QStringLiteral("'");
        break;
    }
    // The order is ascending text, so 10/2566 comes after 02/2567.
    s << QStringLiteral("ORDER BY Contract_id");
    return s;
}

// ---------------------------------------------------------------------------
// Report 1.8 outstanding debtors one by one (not yet due, due, overdue).

enum class Basis { Stored, AsOfDate };
enum class DueState { NotYetDue, Due, Overdue };

QStringList debtorsByDueStateStatement(Basis basis, DueState due, const QString& processDate)
{
    const QString iso = isoDate(processDate);
    // The sign of DATEDIFF(DAY, processing date, due date) picks the state. A positive value means
    // the due date is still ahead, zero means it falls on the processing date, and a negative
    // value means it has passed. For example, due 2024-03-15 at 2024-03-05 gives 10.
    const QString op = due == DueState::NotYetDue ? QStringLiteral(">0") : due == DueState::Due ? QStringLiteral("=0")
                                                                                               : QStringLiteral("<0");
    const QString dueLine = QStringLiteral("And ((DATEDIFF(DAY,'") + iso + QStringLiteral("'")
        + QStringLiteral(", TLD_Main_LoanDebtor.loan_due_date) ) ") + op + QStringLiteral(")");
    // These four day/month/BE year texts are shared by both bases. A NULL date comes out as "//".
    const QStringList dateTexts{
        QStringLiteral(",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2"),
        QStringLiteral(",CONCAT( DAY([loan_due_date]), '/', MONTH([loan_due_date]), '/',YEAR([loan_due_date])+543) AS loan_due_date2"),
        QStringLiteral(",CONCAT( DAY([loan_due_Extend_date]), '/', MONTH([loan_due_Extend_date]), '/',YEAR([loan_due_Extend_date])+543) AS loan_due_Extend_date2"),
        QStringLiteral(",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS success_date2"),
    };
    // Both selects use an aggregate, so every plain column is grouped. The rows are ordered by
    // department code and then contract number, and a contract with a NULL department code comes
    // first, as debtorsByDueState_data expects.
    const QStringList groupAndOrder{
        QStringLiteral("GROUP BY TLD_Main_LoanDebtor.Contract_id,TLD_Main_LoanDebtor.Fact_code,TLD_Main_LoanDebtor.Dept_Code,loan_date,TLD_Main_LoanDebtor.success_date,TLD_Main_LoanDebtor.NoDate_loan,TLD_Main_LoanDebtor.Important_doc"),
        QStringLiteral(",TLD_Main_LoanDebtor.loan_deega_money,TLD_Main_LoanDebtor.loan_deega_date,TLD_Main_LoanDebtor.loan_object,TLD_Main_LoanDebtor.loan_due_date"),
        QStringLiteral(",TLD_Main_LoanDebtor.loan_due_Extend_date"),
        QStringLiteral(",TLD_Main_LoanDebtor.loan_emp_name,TLD_Main_LoanDebtor.loan_money,TLD_Main_LoanDebtor.remark2,song_chai_money"),
        QStringLiteral(",TLD_Main_LoanDebtor.Extend_time,TLD_Main_LoanDebtor.Extend_time2,TLD_Main_LoanDebtor.Extend_time3"),
        QStringLiteral(",TLD_Main_LoanDebtor.Dept_Code,TLDR_DeptCode.Dept_Name"),
        QStringLiteral("Order by TLD_Main_LoanDebtor.Dept_Code,TLD_Main_LoanDebtor.Contract_id"),
    };
    QStringList s;
    if (basis == Basis::Stored) {
        // The Stored basis uses the song_chai_money column as the repaid total. loan_date is not
        // limited, so a contract lent after the processing date is still listed.
        s << QStringLiteral("Select TLD_Main_LoanDebtor.Contract_id,TLD_Main_LoanDebtor.Fact_code,TLD_Main_LoanDebtor.Dept_Code,loan_date,TLD_Main_LoanDebtor.success_date,TLD_Main_LoanDebtor.NoDate_loan,TLD_Main_LoanDebtor.Important_doc")
          << QStringLiteral(",TLD_Main_LoanDebtor.loan_deega_money,TLD_Main_LoanDebtor.loan_deega_date,TLD_Main_LoanDebtor.loan_object,TLD_Main_LoanDebtor.loan_due_date")
          << QStringLiteral(",TLD_Main_LoanDebtor.loan_emp_name,TLD_Main_LoanDebtor.loan_money,TLD_Main_LoanDebtor.remark2,song_chai_money")
          << QStringLiteral(",TLD_Main_LoanDebtor.Extend_time,TLD_Main_LoanDebtor.Extend_time2,TLD_Main_LoanDebtor.Extend_time3")
          << QStringLiteral(",TLD_Main_LoanDebtor.Dept_Code,TLDR_DeptCode.Dept_Name");
        s << dateTexts;
        // num_loandate repeats the DATEDIFF used in dueLine, so every listed row carries the same
        // signed day count that chose it.
        s << QStringLiteral(", DATEDIFF(DAY,'") + iso + QStringLiteral("'") + QStringLiteral(", TLD_Main_LoanDebtor.loan_due_date)  as num_loandate ")
          << QStringLiteral(",sum(TLD_MainInspction.Berg_Money) as Berg_Money")
          << QStringLiteral("From TLD_Main_LoanDebtor LEFT join TLDR_DeptCode")
          << QStringLiteral("On TLD_Main_LoanDebtor.Dept_Code=TLDR_DeptCode.Dept_Code")
          << QStringLiteral("LEFT JOIN (SELECT Contract_id,sum(Berg_Money) as Berg_Money")
          << QStringLiteral("FROM TLD_MainInspction")
          << QStringLiteral("WHERE TLD_MainInspction.Inspection_status<>'C'")
          << QStringLiteral("Group BY Contract_id)")
          << QStringLiteral("TLD_MainInspction on TLD_Main_LoanDebtor.Contract_id=TLD_MainInspction.Contract_id")
          << QStringLiteral("Where TLD_Main_LoanDebtor.loan_money <> TLD_Main_LoanDebtor.song_chai_money ")
          << dueLine;
    } else {
        // The AsOfDate basis works the repaid total out from repayment rows dated up to the
        // processing date, instead of reading the stored column.
        s << QStringLiteral("Select TLD_Main_LoanDebtor.Contract_id,TLD_Main_LoanDebtor.Fact_code,TLD_Main_LoanDebtor.Dept_Code,loan_date,TLD_Main_LoanDebtor.success_date")
          << QStringLiteral(",TLD_Main_LoanDebtor.NoDate_loan,TLD_Main_LoanDebtor.Important_doc")
          << QStringLiteral(",TLD_Main_LoanDebtor.loan_deega_money,TLD_Main_LoanDebtor.loan_deega_date,TLD_Main_LoanDebtor.loan_object,TLD_Main_LoanDebtor.loan_due_date")
          << QStringLiteral(",TLD_Main_LoanDebtor.loan_emp_name,TLD_Main_LoanDebtor.loan_money,TLD_Main_LoanDebtor.remark2")
          << QStringLiteral(",TLD_Main_LoanDebtor.Extend_time,TLD_Main_LoanDebtor.Extend_time2,TLD_Main_LoanDebtor.Extend_time3")
          << QStringLiteral("--,song_chai_money")
          << QStringLiteral(",TLD_Main_LoanDebtor.Dept_Code,TLDR_DeptCode.Dept_Name");
        s << dateTexts;
        // In this basis, song_chai_money is the alias of the dated repayment sum, wrapped in
        // ISNULL so a contract without counted repayments shows 0.
        s << QStringLiteral(", DATEDIFF(DAY,'") + iso + QStringLiteral("'") + QStringLiteral(", TLD_Main_LoanDebtor.loan_due_date)  as num_loandate")
          << QStringLiteral(",ISNULL(sum(TLD_MainInspction.Berg_Money),0) as Berg_Money")
          << QStringLiteral(",ISNULL(SUM(TLD_Received1.Received_M),0) AS song_chai_money")
          << QStringLiteral("From TLD_Main_LoanDebtor LEFT join TLDR_DeptCode")
          << QStringLiteral("On TLD_Main_LoanDebtor.Dept_Code=TLDR_DeptCode.Dept_Code")
          << QStringLiteral("    LEFT JOIN (SELECT Contract_id,sum(Berg_Money) as Berg_Money")
          << QStringLiteral("    FROM TLD_MainInspction")
          << QStringLiteral("    WHERE TLD_MainInspction.Inspection_status<>'C'")
          << QStringLiteral("    Group BY Contract_id)")
          << QStringLiteral("    TLD_MainInspction on TLD_Main_LoanDebtor.Contract_id=TLD_MainInspction.Contract_id")
          << QStringLiteral("\tLEFT JOIN (Select TLD_Received.Contract_id,SUM(TLD_Received.Amount_received) AS Received_M")
          << QStringLiteral("\tFROM TLD_Received")
          << QStringLiteral("    WHERE SUBSTRING(TLD_Received.Date_Received,7,4)+SUBSTRING(TLD_Received.Date_Received,4,2)+SUBSTRING(TLD_Received.Date_Received,1,2) <= '")
                 + beKey(processDate) + QStringLiteral("'")
          << QStringLiteral("\tGROUP BY TLD_Received.Contract_id")
          << QStringLiteral("\t) TLD_Received1 ON TLD_Main_LoanDebtor.Contract_id=TLD_Received1.Contract_id")
          << QStringLiteral("Where TLD_Main_LoanDebtor.loan_money <> ISNULL(TLD_Received1.Received_M,0)")
          << QStringLiteral("AND TLD_Main_LoanDebtor.loan_date <='") + iso + QStringLiteral("'")
          << dueLine;
    }
    // The grouping and order lines come last, after whichever basis was built.
    s << groupAndOrder;
    return s;
}

// ---------------------------------------------------------------------------
// Report 1.10 status of debtors' advances; an empty `deptItem` is "all
// departments", an invalid `contractBox` an unchecked contract box.

QStringList debtorStatusStatement(const QString& processDate, const QString& deptItem, const QVariant& contractBox)
{
    // The two processing-date forms are put into variables at the top of the batch, and the select
    // below reads only the ISO one. The repayment subquery sums every repayment row of a contract,
    // whatever its date or type.
    QStringList s{
        QStringLiteral("DECLARE @Process_Date_Text as VARCHAR(8)"),
        QStringLiteral("DECLARE @Process_Date_Date as VARCHAR(10)"),
        QStringLiteral("Set @Process_Date_Text ='") + beKey(processDate) + QStringLiteral("'"),
        QStringLiteral("SET @Process_Date_Date = '") + isoDate(processDate) + QStringLiteral("'"),
        QStringLiteral("Select TLD_Main_LoanDebtor.Contract_id,TLD_Main_LoanDebtor.Fact_code,TLD_Main_LoanDebtor.Dept_Code,loan_date,TLD_Main_LoanDebtor.success_date,TLD_Main_LoanDebtor.NoDate_loan,TLD_Main_LoanDebtor.Important_doc"),
        QStringLiteral(",TLD_Main_LoanDebtor.loan_deega_money,TLD_Main_LoanDebtor.loan_deega_date,TLD_Main_LoanDebtor.loan_object,TLD_Main_LoanDebtor.loan_due_Extend_date"),
        QStringLiteral(",TLD_Main_LoanDebtor.loan_emp_name,TLD_Main_LoanDebtor.loan_money,TLD_Main_LoanDebtor.remark2,song_chai_money"),
        QStringLiteral(",TLD_Main_LoanDebtor.Dept_Code,TLDR_DeptCode.Dept_Name"),
        QStringLiteral(",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2"),
        QStringLiteral(",CONCAT( DAY([loan_due_Extend_date]), '/', MONTH([loan_due_Extend_date]), '/',YEAR([loan_due_Extend_date])+543) AS loan_due_Extend_date2"),
        QStringLiteral(",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS success_date2"),
        QStringLiteral(",iif(DATEDIFF(DAY, TLD_Main_LoanDebtor.loan_due_Extend_date,@Process_Date_Date) <0,0,DATEDIFF(DAY, TLD_Main_LoanDebtor.loan_due_Extend_date,  @Process_Date_Date) )  as num_loandate "),
        QStringLiteral(",isnull(TLD_Received.Receiived_Money,0) as Kovrel_money"),
        QStringLiteral("From TLD_Main_LoanDebtor"),
        QStringLiteral("LEFT JOIN (SELECT Contract_id,ISNULL(SUM(Amount_received),0) AS Receiived_Money FROM TLD_Received"),
        QStringLiteral("GROUP BY Contract_id )"),
        QStringLiteral("TLD_Received ON TLD_Main_LoanDebtor.Contract_id= TLD_Received.Contract_id"),
        QStringLiteral("LEFT JOIN TLDR_DeptCode  ON TLD_Main_LoanDebtor.Dept_Code = TLDR_DeptCode.Dept_Code"),
        QStringLiteral("LEFT JOIN TLDR_Factcode on TLDR_DeptCode.Fact_code = TLDR_Factcode.Fact_code"),
        QStringLiteral("Where TLD_Main_LoanDebtor.Contract_id is not null"),
    };
    // An empty item means no department condition. Otherwise the code between the brackets is
    // compared exactly. An item without brackets gives an empty code, and that matches only a
    // contract whose code is empty.
    if (!deptItem.isEmpty())
        s << QStringLiteral("AND TLD_Main_LoanDebtor.Dept_Code = '") + typed(codeOfItem(deptItem)) + QStringLiteral("'");
    // The box text is trimmed before LIKE. For example, "  /    " becomes "/", which matches every
    // contract number with a slash, and "03/    " becomes "03/".
    if (contractBox.isValid())
        s << QStringLiteral("AND TLD_Main_LoanDebtor.Contract_id Like '%") + typed(contractBox.toString().trimmed())
                + QStringLiteral("%") + QStringLiteral("'");
    s << QStringLiteral("Order by TLD_Main_LoanDebtor.Contract_id");
    return s;
}

// ---------------------------------------------------------------------------
// Report 3 stored repaid totals against repayment transactions.

QStringList repaidTotalsStatement()
{
    // Repayment rows are summed per contract with no date or profit-centre condition, and the join
    // matches on contract number alone. A contract with no repayment rows has a NULL sum, and so
    // does an empty stored total. In both cases the <> is unknown, so the contract is not listed.
    return {
        QStringLiteral("SELECT TLD_Main_LoanDebtor.Contract_id"),
        QStringLiteral(", Dept_Code, loan_date, success_date ,loan_deega_money, loan_deega_date, loan_object, loan_due_date"),
        QStringLiteral(", loan_emp_name, loan_money, song_chai_money"),
        QStringLiteral(",sum(TLD_Received.received_Transation) as received_Transation"),
        QStringLiteral("FROM TLD_Main_LoanDebtor"),
        QStringLiteral("LEFT JOIN (Select Contract_id, ISNULL(Sum(Amount_received),0) as received_Transation"),
        QStringLiteral("FROM TLD_Received"),
        QStringLiteral("GROUP BY Contract_id)"),
        QStringLiteral("TLD_Received ON TLD_Main_LoanDebtor.Contract_id=TLD_Received.Contract_id"),
        QStringLiteral("WHERE song_chai_money<>received_Transation"),
        QStringLiteral("GROUP BY TLD_Main_LoanDebtor.Contract_id,Dept_Code"),
        QStringLiteral(", Dept_Code, loan_date, success_date ,loan_deega_money, loan_deega_date, loan_object, loan_due_date"),
        QStringLiteral(", loan_emp_name, loan_money, song_chai_money"),
    };
}

// ---------------------------------------------------------------------------
// Checking results.

// Runs a statement that returns rows; on refusal the test fails with the
// database's message and the statement text.
#define OPEN_OR_FAIL(query, lines)                                                                           \
    do {                                                                                                     \
        (query).clear();                                                                                     \
        for (const QString& line_ : (lines))                                                                 \
            (query).add(line_);                                                                              \
        try {                                                                                                \
            (query).open();                                                                                  \
        } catch (const db::DbError& e_) {                                                                    \
            QFAIL(qPrintable(QStringLiteral("statement refused: %1\n--- statement ---\n%2")                  \
                                 .arg(e_.message(), (query).text())));                                       \
        }                                                                                                    \
    } while (false)

// This does the same as OPEN_OR_FAIL but runs execSQL, for statements that return no rows. QFAIL
// returns from the enclosing function, so these macros only stop the test when they are used
// directly in a test slot.
#define EXEC_OR_FAIL(query, lines)                                                                           \
    do {                                                                                                     \
        (query).clear();                                                                                     \
        for (const QString& line_ : (lines))                                                                 \
            (query).add(line_);                                                                              \
        try {                                                                                                \
            (query).execSQL();                                                                               \
        } catch (const db::DbError& e_) {                                                                    \
            QFAIL(qPrintable(QStringLiteral("statement refused: %1\n--- statement ---\n%2")                  \
                                 .arg(e_.message(), (query).text())));                                       \
        }                                                                                                    \
    } while (false)

// Builds a fixture; an INSERT the database refuses fails the test.
#define FIXTURE_OR_FAIL(fx, fill)                                                                            \
    do {                                                                                                     \
        QVERIFY2((fx).isValid(), qPrintable((fx).error()));                                                  \
        try {                                                                                                \
            fill(fx);                                                                                        \
        } catch (const db::DbError& e_) {                                                                    \
            QFAIL(qPrintable(QStringLiteral("fixture insert refused: ") + e_.message()));                    \
        }                                                                                                    \
    } while (false)

QString shown(const db::Field& f)
{
    // NULL is shown bare and any other value is shown between quotes, so an empty text and a NULL
    // look different in failure messages.
    if (f.isNull())
        return QStringLiteral("NULL");
    return QStringLiteral("'%1'").arg(f.asString());
}

// Compares the current row with the expected figures: an invalid QVariant
// expects NULL, a double an amount equal to the satang (read as a number and
// compared exactly, so 0.30000000000000004 is not 0.3), an integer a whole
// number, a text the field read as text. Returns the differences.
QStringList differences(const db::Query& q, const QVariantMap& expected)
{
    // Only the columns named in `expected` are checked, and any other column of the row is
    // ignored. A column that cannot be found, or a value that cannot be converted, is reported as
    // a difference instead of ending the test.
    QStringList out;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString& column = it.key();
        const QVariant& want = it.value();
        try {
            const db::Field f = q.fieldByName(column);
            // An invalid expected value accepts only NULL, whatever the field's type.
            if (!want.isValid()) {
                if (!f.isNull())
                    out << QStringLiteral("%1: expected NULL, got %2").arg(column, shown(f));
                continue;
            }
            // The kind of comparison follows the expected value's type. A double is compared
            // through asFloat, an int or qint64 through asInteger, and anything else, such as the
            // texts in the tables, as text.
            switch (want.typeId()) {
            case QMetaType::Double:
                // NULL never equals an expected amount. There is no tolerance, so a stored 0.30
                // must read back exactly as the double 0.3.
                if (f.isNull() || f.asFloat() != want.toDouble())
                    out << QStringLiteral("%1: expected %2, got %3 (%4)")
                               .arg(column, QString::number(want.toDouble(), 'g', 17), shown(f),
                                    QString::number(f.asFloat(), 'g', 17));
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
                if (f.isNull() || f.asInteger() != want.toLongLong())
                    out << QStringLiteral("%1: expected %2, got %3").arg(column, want.toString(), shown(f));
                break;
            default:
                if (f.isNull() || f.asString() != want.toString())
                    out << QStringLiteral("%1: expected '%2', got %3").arg(column, want.toString(), shown(f));
            }
        } catch (const db::DbError& e) {
            // A DbError message here already says what failed, so the column name is not added to
            // it.
            out << e.message();
        } catch (const db::ConversionError& e) {
            out << QStringLiteral("%1: %2").arg(column, e.message());
        }
    }
    return out;
}

// Checks the rows in order: their number, then each row's figures. Leaves
// the query on its first row.
QStringList rowDifferences(db::Query& q, const QVariantList& rows)
{
    QStringList out;
    // A wrong row count is reported, but checking still goes on. The loop compares as many rows as
    // both sides have, so one missing row does not hide differences in the rows before it.
    if (q.recordCount() != rows.size())
        out << QStringLiteral("expected %1 row(s), got %2").arg(rows.size()).arg(q.recordCount());
    int i = 0;
    for (q.first(); !q.eof() && i < rows.size(); q.next(), ++i) {
        for (const QString& d : differences(q, rows[i].toMap()))
            out << QStringLiteral("row %1: %2").arg(i + 1).arg(d);
    }
    // The query is put back on its first row so callers can read it again without calling first().
    q.first();
    return out;
}

// The query's own row order is kept, so comparing the result with a list also checks the ORDER BY.
QStringList columnValues(db::Query& q, const QString& column)
{
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName(column).asString();
    q.first();
    return out;
}

// On failure, every difference is shown together with the statement text that produced it.
#define CHECK_ROWS(query, rows)                                                                              \
    do {                                                                                                     \
        const QStringList diff_ = rowDifferences((query), (rows));                                           \
        QVERIFY2(diff_.isEmpty(), qPrintable(diff_.join(QLatin1Char('\n')) + QStringLiteral("\n--- statement ---\n") + (query).text())); \
    } while (false)

// This is an invalid QVariant, which differences reads as "expect NULL".
QVariant null() { return QVariant(); }

// `base` with some figures replaced or added.
QVariantMap with(QVariantMap base, const QVariantMap& changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// ---------------------------------------------------------------------------
// Fixtures.

// Users for the login and the password change.
void fillUsers(FixtureDb& fx)
{
    // somchai is the normal active user. The rows after it each change one thing: status N, NULL
    // status, a Thai name, a quote in the name and password, a NULL section, and another user's
    // password.
    fx.addUser({.UserName = QStringLiteral("somchai"), .password = QStringLiteral("Secret1"), .User_status = QStringLiteral("Y"), .section = 70});
    fx.addUser({.UserName = QStringLiteral("blocked"), .password = QStringLiteral("Secret1"), .User_status = QStringLiteral("N"), .section = 70});
    fx.addUser({.UserName = QStringLiteral("nostatus"), .password = QStringLiteral("Secret1"), .User_status = std::nullopt, .section = 70});
    fx.addUser({.UserName = QStringLiteral("สมหญิง"), .password = QStringLiteral("รหัสลับ5"), .User_status = QStringLiteral("Y"), .section = 45});
    fx.addUser({.UserName = QStringLiteral("o'neil"), .password = QStringLiteral("Pa'ss1"), .User_status = QStringLiteral("Y"), .section = 90});
    fx.addUser({.UserName = QStringLiteral("nosection"), .password = QStringLiteral("Secret1"), .User_status = QStringLiteral("Y"), .section = std::nullopt});
    fx.addUser({.UserName = QStringLiteral("other"), .password = QStringLiteral("Other99"), .User_status = QStringLiteral("Y"), .section = 60});
}

// Contracts for the register search and the loan entries register: entry
// dates stored as BE text, loan dates as database dates, purposes in Thai and
// English, one contract of another profit centre.
void fillRegister(FixtureDb& fx)
{
    // One faculty and one department D01 of profit centre 01, which contracts a and b refer to.
    fx.addFaculty({QStringLiteral("01"), QStringLiteral("EN"), QStringLiteral("วิศวกรรมศาสตร์")});
    fx.addDepartment({QStringLiteral("01"), QStringLiteral("D01"), QStringLiteral("EN"), QStringLiteral("ภาควิชาไฟฟ้า"),
                      QStringLiteral("A"), QStringLiteral("V001")});
    // Contract a has every amount filled in. 10000 lent, less 2500 repaid and less 7500 in
    // vouchers, leaves a balance of 0. The entry date 05/03/2567 matches the day filter and the
    // month 03/2567.
    ContractRow a;
    a.contractId = QStringLiteral("01/2567");
    a.dateEntry = QStringLiteral("05/03/2567");
    a.factCode = QStringLiteral("EN");
    a.deptCode = QStringLiteral("D01");
    a.loanDate = QStringLiteral("2024-03-05");
    a.successDate = QStringLiteral("2024-03-10");
    a.noDateLoan = QStringLiteral("25");
    a.dueDate = QStringLiteral("2024-04-04");
    a.dueExtendDate = QStringLiteral("2024-04-04");
    a.loanObject = QStringLiteral("ไปประชุมสัมมนาวิชาการ");
    a.empName = QStringLiteral("นายสมชาย ใจดี");
    a.receiveNo = QStringLiteral("R-100");
    a.loanMoney = QStringLiteral("10000.00");
    a.songChaiMoney = QStringLiteral("2500.00");
    a.deegaMoney = QStringLiteral("7500.00");
    fx.addContract(a);

    // Contract b belongs to profit centre 02 and has a NULL repaid total. contractSearchFigures
    // expects its voucher amount to read 0.0 and its balance to be 5000.
    ContractRow b;
    b.profit = QStringLiteral("02");
    b.contractId = QStringLiteral("02/2567");
    b.dateEntry = QStringLiteral("15/03/2567");
    b.deptCode = QStringLiteral("D01");
    b.loanDate = QStringLiteral("2024-03-31");
    b.loanObject = QStringLiteral("ซื้อวัสดุสำนักงาน");
    b.receiveNo = QStringLiteral("R-200");
    b.loanMoney = QStringLiteral("5000");
    b.songChaiMoney = std::nullopt;
    fx.addContract(b);

    // Contract c is entered in April, lent on 2024-04-01, and has an English purpose for the test
    // where letter case is ignored.
    ContractRow c;
    c.contractId = QStringLiteral("10/2566");
    c.dateEntry = QStringLiteral("05/04/2567");
    c.loanDate = QStringLiteral("2024-04-01");
    c.loanObject = QStringLiteral("Seminar in BANGKOK");
    c.loanMoney = QStringLiteral("1200");
    fx.addContract(c);

    // Contract d has a 2566 entry date and a NULL purpose, so any purpose filter, even an empty
    // one, leaves it out.
    ContractRow d;
    d.contractId = QStringLiteral("03/2566");
    d.dateEntry = QStringLiteral("31/03/2566");
    d.loanDate = QStringLiteral("2023-03-15");
    d.loanObject = std::nullopt;
    d.receiveNo = QStringLiteral("X-300");
    d.loanMoney = QStringLiteral("800");
    fx.addContract(d);
}

// The borrower's name is built from a fixed prefix plus the id, so each contract's name is
// different. Other fields are left to ContractRow's defaults.
ContractRow contract(const QString& id, const Opt& dept, const Opt& fact, const QString& loanDate, const QString& loan,
                     const Opt& deega)
{
    ContractRow c;
    c.contractId = id;
    c.deptCode = dept;
    c.factCode = fact;
    c.loanDate = loanDate;
    c.loanMoney = loan;
    c.deegaMoney = deega;
    c.empName = QStringLiteral("ผู้ยืม ") + id;
    return c;
}

void repay(FixtureDb& fx, const QString& id, const QString& date, const QString& type, const QString& amount)
{
    // Every repayment belongs to profit centre 01. The date is BE text dd/mm/yyyy, as the
    // statements expect when they rearrange it.
    fx.addRepayment({QStringLiteral("01"), id, date, type, amount});
}

void inspect(FixtureDb& fx, const QString& id, const QString& money, const Opt& lastStatus, const QString& status,
             const QString& job)
{
    // Every inspection record belongs to profit centre 01. Only the status argument matters to the
    // statements here, because status C is left out of the inspected sums.
    fx.addInspection({QStringLiteral("01"), id, money, lastStatus, status, job});
}

// Contracts around the processing date 05/03/2567 for the due-state report.
void fillDueStates(FixtureDb& fx)
{
    const QString p = QStringLiteral("01");
    fx.addDepartment({p, QStringLiteral("D01"), QStringLiteral("EN"), QStringLiteral("ภาควิชาไฟฟ้า"), QStringLiteral("A"), QStringLiteral("V001")});
    fx.addDepartment({p, QStringLiteral("D02"), QStringLiteral("SC"), QStringLiteral("ภาควิชาเคมี"), QStringLiteral("A"), QStringLiteral("V002")});
    auto add = [&](const QString& id, const Opt& dept, const QString& loanDate, const QString& due, const QString& loan,
                   const Opt& stored, const Opt& extended = std::nullopt) {
        // Each contract has voucher amount 0 and faculty EN. The extended due date defaults to the
        // due date, so DATEDIFF on either column gives the same days unless an extension is given.
        ContractRow c = contract(id, dept, QStringLiteral("EN"), loanDate, loan, QStringLiteral("0"));
        c.dueDate = due;
        c.dueExtendDate = extended ? extended : Opt(due);
        c.songChaiMoney = stored;
        fx.addContract(c);
    };
    // Due in 10 days; the extension to the end of April does not move it.
    add(QStringLiteral("01/2567"), QStringLiteral("D01"), QStringLiteral("2024-02-14"), QStringLiteral("2024-03-15"), QStringLiteral("5000"), QStringLiteral("1000"), QStringLiteral("2024-04-30"));
    // This repayment is dated before the processing date, so the AsOfDate basis also counts 1000
    // repaid out of 5000, matching the stored total.
    repay(fx, QStringLiteral("01/2567"), QStringLiteral("01/03/2567"), QStringLiteral("D"), QStringLiteral("1000"));
    // Due on the processing date.
    add(QStringLiteral("02/2567"), QStringLiteral("D01"), QStringLiteral("2024-02-05"), QStringLiteral("2024-03-05"), QStringLiteral("3000"), QStringLiteral("0"));
    // 3 days overdue; its stored total is complete but the repayment is dated after.
    add(QStringLiteral("03/2567"), QStringLiteral("D02"), QStringLiteral("2024-02-01"), QStringLiteral("2024-03-02"), QStringLiteral("2000"), QStringLiteral("2000"));
    // Because this repayment is dated 10/03/2567, the AsOfDate basis counts 0 repaid and lists the
    // contract as overdue by 3 days. The Stored basis sees 2000 = 2000 and leaves it out.
    repay(fx, QStringLiteral("03/2567"), QStringLiteral("10/03/2567"), QStringLiteral("D"), QStringLiteral("2000"));
    // Lent after the processing date.
    add(QStringLiteral("04/2567"), QStringLiteral("D02"), QStringLiteral("2024-03-10"), QStringLiteral("2024-03-01"), QStringLiteral("1500"), QStringLiteral("0"));
    // Stored repaid total empty.
    add(QStringLiteral("05/2567"), QStringLiteral("D01"), QStringLiteral("2024-02-01"), QStringLiteral("2024-03-05"), QStringLiteral("800"), std::nullopt);
    // No department code; repaid beyond the loan.
    add(QStringLiteral("06/2567"), std::nullopt, QStringLiteral("2024-01-15"), QStringLiteral("2024-03-01"), QStringLiteral("700"), QStringLiteral("900"));
    // Repaid 900 against 700 lent is still unequal, so the contract is listed on both bases. Its
    // NULL department code puts it first in the overdue list.
    repay(fx, QStringLiteral("06/2567"), QStringLiteral("01/02/2567"), QStringLiteral("D"), QStringLiteral("900"));
    // 33 days overdue (February 2024 has 29 days), extended past the
    // processing date; one open and one closed inspection record.
    add(QStringLiteral("07/2567"), QStringLiteral("D01"), QStringLiteral("2024-01-02"), QStringLiteral("2024-02-01"), QStringLiteral("1000"), QStringLiteral("600"), QStringLiteral("2024-03-30"));
    // Only the first inspection record, with status A, counts. Berg_Money is therefore 1000, and
    // the 500 with status C is left out.
    inspect(fx, QStringLiteral("07/2567"), QStringLiteral("1000"), QStringLiteral("รอตรวจสอบ"), QStringLiteral("A"), QStringLiteral("A"));
    inspect(fx, QStringLiteral("07/2567"), QStringLiteral("500"), QStringLiteral("ส่งใช้แล้ว"), QStringLiteral("C"), QStringLiteral("A"));
    // Repaid exactly in satang that binary floating point cannot hold.
    add(QStringLiteral("08/2567"), QStringLiteral("D02"), QStringLiteral("2024-02-01"), QStringLiteral("2024-03-01"), QStringLiteral("0.30"), QStringLiteral("0.30"));
    // Two repayments, 0.10 + 0.20, must add up to exactly 0.30 for this contract to fall out of
    // the AsOfDate overdue list.
    repay(fx, QStringLiteral("08/2567"), QStringLiteral("01/02/2567"), QStringLiteral("D"), QStringLiteral("0.10"));
    repay(fx, QStringLiteral("08/2567"), QStringLiteral("02/02/2567"), QStringLiteral("D"), QStringLiteral("0.20"));
    // Same check at a larger size: 1000.10 + 0.20 against 1000.30.
    add(QStringLiteral("09/2567"), QStringLiteral("D02"), QStringLiteral("2024-02-01"), QStringLiteral("2024-03-01"), QStringLiteral("1000.30"), QStringLiteral("1000.30"));
    repay(fx, QStringLiteral("09/2567"), QStringLiteral("01/02/2567"), QStringLiteral("D"), QStringLiteral("1000.10"));
    repay(fx, QStringLiteral("09/2567"), QStringLiteral("02/02/2567"), QStringLiteral("D"), QStringLiteral("0.20"));
}

// Contracts for the status report as of 15/03/2567.
void fillDebtorStatus(FixtureDb& fx)
{
    // As of 15/03/2567, the extended due dates give 10 days, -5 floored to 0, NULL, and 0 days for
    // the four contracts in turn.
    const QString p = QStringLiteral("01");
    fx.addDepartment({p, QStringLiteral("D01"), QStringLiteral("EN"), QStringLiteral("ภาควิชาไฟฟ้า"), QStringLiteral("A"), QStringLiteral("V001")});
    fx.addDepartment({p, QStringLiteral("D02"), QStringLiteral("SC"), QStringLiteral("ภาควิชาเคมี"), QStringLiteral("A"), QStringLiteral("V002")});
    // Every contract is lent on 2024-02-01 and settled on 2024-02-10, so loan_date2 reads 1/2/2567
    // and success_date2 reads 10/2/2567.
    auto add = [&](const QString& id, const QString& dept, const Opt& extended, const QString& loan, const QString& stored) {
        ContractRow c = contract(id, dept, QStringLiteral("EN"), QStringLiteral("2024-02-01"), loan, QStringLiteral("0"));
        c.successDate = QStringLiteral("2024-02-10");
        c.dueExtendDate = extended;
        c.songChaiMoney = stored;
        fx.addContract(c);
    };
    add(QStringLiteral("01/2567"), QStringLiteral("D01"), QStringLiteral("2024-03-05"), QStringLiteral("1000"), QStringLiteral("0.30"));
    repay(fx, QStringLiteral("01/2567"), QStringLiteral("01/03/2567"), QStringLiteral("D"), QStringLiteral("0.10"));
    repay(fx, QStringLiteral("01/2567"), QStringLiteral("02/03/2567"), QStringLiteral("D"), QStringLiteral("0.20"));
    add(QStringLiteral("02/2567"), QStringLiteral("D01"), QStringLiteral("2024-03-20"), QStringLiteral("2000"), QStringLiteral("500"));
    repay(fx, QStringLiteral("02/2567"), QStringLiteral("01/03/2567"), QStringLiteral("I"), QStringLiteral("500"));
    // With no extended due date and no repayments, num_loandate is NULL and Kovrel_money reads 0.
    add(QStringLiteral("03/2566"), QStringLiteral("D02"), std::nullopt, QStringLiteral("700"), QStringLiteral("0"));
    add(QStringLiteral("04/2567"), QStringLiteral("D02"), QStringLiteral("2024-03-15"), QStringLiteral("1000"), QStringLiteral("1000"));
    repay(fx, QStringLiteral("04/2567"), QStringLiteral("01/03/2567"), QStringLiteral("D"), QStringLiteral("1000"));
}

// Stored repaid totals against repayment rows.
void fillRepaidTotals(FixtureDb& fx)
{
    // Every contract has department D01, faculty EN and voucher amount 0. A purpose is built from
    // the id, so report rows can be told apart.
    auto add = [&](const QString& profit, const QString& id, const QString& loan, const Opt& stored) {
        ContractRow c = contract(id, QStringLiteral("D01"), QStringLiteral("EN"), QStringLiteral("2024-02-01"), loan, QStringLiteral("0"));
        c.profit = profit;
        c.songChaiMoney = stored;
        c.loanObject = QStringLiteral("วัตถุประสงค์ ") + id;
        fx.addContract(c);
    };
    const QString p = QStringLiteral("01");
    const QString d = QStringLiteral("01/03/2567");
    // Repayments of 3000 (type D) and 1500 (type I) give 4500 against a stored 5000, so this
    // contract is listed.
    add(p, QStringLiteral("01/2567"), QStringLiteral("8000"), QStringLiteral("5000"));
    repay(fx, QStringLiteral("01/2567"), d, QStringLiteral("D"), QStringLiteral("3000"));
    repay(fx, QStringLiteral("01/2567"), d, QStringLiteral("I"), QStringLiteral("1500"));
    // There are no repayment rows, so the sum is NULL and the contract is not listed, even though
    // the stored 2000 is not zero.
    add(p, QStringLiteral("02/2567"), QStringLiteral("3000"), QStringLiteral("2000"));
    add(p, QStringLiteral("03/2567"), QStringLiteral("4000"), QStringLiteral("4000"));
    repay(fx, QStringLiteral("03/2567"), d, QStringLiteral("D"), QStringLiteral("4000"));
    // Here 0.1 + 0.2 must equal a stored 0.3 exactly, so the contract is not listed.
    add(p, QStringLiteral("04/2567"), QStringLiteral("1"), QStringLiteral("0.3"));
    repay(fx, QStringLiteral("04/2567"), d, QStringLiteral("D"), QStringLiteral("0.1"));
    repay(fx, QStringLiteral("04/2567"), d, QStringLiteral("D"), QStringLiteral("0.2"));
    add(p, QStringLiteral("05/2567"), QStringLiteral("2000"), QStringLiteral("1000.30"));
    repay(fx, QStringLiteral("05/2567"), d, QStringLiteral("D"), QStringLiteral("1000.10"));
    repay(fx, QStringLiteral("05/2567"), d, QStringLiteral("D"), QStringLiteral("0.20"));
    // The stored total is NULL, so the contract is not listed despite the repayment of 100.
    add(p, QStringLiteral("06/2567"), QStringLiteral("500"), std::nullopt);
    repay(fx, QStringLiteral("06/2567"), d, QStringLiteral("D"), QStringLiteral("100"));
    // A stored 0 against 250.50 repaid is listed, with received_Transation 250.5.
    add(p, QStringLiteral("07/2567"), QStringLiteral("900"), QStringLiteral("0"));
    repay(fx, QStringLiteral("07/2567"), d, QStringLiteral("D"), QStringLiteral("250.50"));
    // A contract of another profit centre, repaid through rows of profit centre 01.
    add(QStringLiteral("02"), QStringLiteral("08/2567"), QStringLiteral("100"), QStringLiteral("100"));
    repay(fx, QStringLiteral("08/2567"), d, QStringLiteral("D"), QStringLiteral("100"));
    // Ten repayments of 0.10 against a stored 1.00.
    add(p, QStringLiteral("09/2567"), QStringLiteral("5"), QStringLiteral("1.00"));
    // Ten repayments of 0.10 must add up to exactly 1.00 to match the stored total.
    for (int i = 0; i < 10; ++i)
        repay(fx, QStringLiteral("09/2567"), d, QStringLiteral("D"), QStringLiteral("0.10"));
}

} // namespace

// Each slot ending in _data fills the table of rows that QtTest runs through the slot of the same
// name, one fresh fixture per row.
class TestStatements : public QObject {
    Q_OBJECT

private slots:
    void serverDate_data();
    void serverDate();
    void databaseVersion();
    void login_data();
    void login();
    void oldPasswordCheck_data();
    void oldPasswordCheck();
    void passwordUpdate();
    void contractSearch_data();
    void contractSearch();
    void contractSearchFigures();
    void outstandingByUnit_data();
    void outstandingByUnit();
    void outstandingByContract_data();
    void outstandingByContract();
    void loanEntries_data();
    void loanEntries();
    void debtorsByDueState_data();
    void debtorsByDueState();
    void debtorStatus_data();
    void debtorStatus();
    void repaidTotalsAgainstTransactions();
};

// ---------------------------------------------------------------------------
// Start-up: the database clock and the database version.

void TestStatements::serverDate_data()
{
    // Each clock is given to FixtureDb, and serverDate expects Getdate to return exactly that
    // moment: a leap day, a year end, a midnight and an ordinary time.
    QTest::addColumn<QDateTime>("clock");
    QTest::newRow("mid-March 2024") << QDateTime(QDate(2024, 3, 18), QTime(10, 20, 30));
    QTest::newRow("last day of 2024") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
    QTest::newRow("end of a fiscal year") << QDateTime(QDate(2024, 9, 30), QTime(0, 0, 0));
    QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 29), QTime(7, 5, 9));
}

void TestStatements::serverDate()
{
    QFETCH(QDateTime, clock);
    FixtureDb fx(clock);
    QVERIFY2(fx.isValid(), qPrintable(fx.error()));
    db::Query q(fx.connection());
    OPEN_OR_FAIL(q, serverDateStatement());
    QCOMPARE(q.recordCount(), 1);
    // The exact moment is compared here. The read below uses lower-case c_date, so fieldByName is
    // expected to find the column whatever its letter case.
    QCOMPARE(q.fieldByName(QStringLiteral("C_Date")).asDateTime(), clock);
    // The start-up formats it day/month/Gregorian year.
    QCOMPARE(q.fieldByName(QStringLiteral("c_date")).asDateTime().toString(QStringLiteral("dd/MM/yyyy")),
             clock.toString(QStringLiteral("dd/MM/yyyy")));
}

void TestStatements::databaseVersion()
{
    FixtureDb fx;
    QVERIFY2(fx.isValid(), qPrintable(fx.error()));
    db::Query q(fx.connection());
    OPEN_OR_FAIL(q, versionStatement());
    QCOMPARE(q.recordCount(), 1);
    // The test expects the fixture's version row to read 13.0 as text.
    QCOMPARE(q.fieldByName(QStringLiteral("Version_NO")).asString(), QStringLiteral("13.0"));
}

// ---------------------------------------------------------------------------
// Login: the user is matched by the database's text comparison (letter case
// and trailing blanks ignored) and must have status Y; the password is read
// back exactly as stored for the program's own exact comparison.

void TestStatements::login_data()
{
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QVariantMap>("expected"); // empty: no row

    // Profit_code and Job_Code are not set in fillUsers. The test expects them read back as 01 and
    // A.
    const QVariantMap somchai{{QStringLiteral("UserName"), QStringLiteral("somchai")},
                              {QStringLiteral("password"), QStringLiteral("Secret1")},
                              {QStringLiteral("section"), qint64(70)},
                              {QStringLiteral("Profit_code"), QStringLiteral("01")},
                              {QStringLiteral("Job_Code"), QStringLiteral("A")}};
    QTest::newRow("exact name") << QStringLiteral("somchai") << somchai;
    QTest::newRow("capitals") << QStringLiteral("SOMCHAI") << somchai;
    // Upper case plus trailing blanks still finds the user, while a leading blank in the next row
    // does not.
    QTest::newRow("capitals and trailing blanks") << QStringLiteral("SOMCHAI  ") << somchai;
    QTest::newRow("mixed case") << QStringLiteral("SomChai") << somchai;
    QTest::newRow("leading blank is significant") << QStringLiteral(" somchai") << QVariantMap();
    QTest::newRow("status N") << QStringLiteral("blocked") << QVariantMap();
    // A NULL status is not 'Y', so the user is not found, the same as with status N.
    QTest::newRow("status NULL") << QStringLiteral("nostatus") << QVariantMap();
    QTest::newRow("unknown user") << QStringLiteral("nobody") << QVariantMap();
    QTest::newRow("Thai name")
        << QStringLiteral("สมหญิง")
        << QVariantMap{{QStringLiteral("password"), QStringLiteral("รหัสลับ5")}, {QStringLiteral("section"), qint64(45)}};
    QTest::newRow("quote in the name")
        << QStringLiteral("o'neil")
        << QVariantMap{{QStringLiteral("password"), QStringLiteral("Pa'ss1")}, {QStringLiteral("section"), qint64(90)}};
    QTest::newRow("quote in the name, capitals")
        << QStringLiteral("O'NEIL") << QVariantMap{{QStringLiteral("UserName"), QStringLiteral("o'neil")}};
    // The quotes in the typed text are doubled, so the whole text stays one literal that matches
    // no user name.
    QTest::newRow("typed text cannot widen the condition") << QStringLiteral("x') OR ('1'='1") << QVariantMap();
    // The row must come back with a NULL section. login then checks that asInteger reads it as 0.
    QTest::newRow("empty section reads 0")
        << QStringLiteral("nosection")
        << QVariantMap{{QStringLiteral("section"), null()}, {QStringLiteral("password"), QStringLiteral("Secret1")}};
}

void TestStatements::login()
{
    QFETCH(QString, typedName);
    QFETCH(QVariantMap, expected);
    FixtureDb fx;
    FIXTURE_OR_FAIL(fx, fillUsers);
    db::Query q(fx.connection());
    OPEN_OR_FAIL(q, loginStatement(typedName));
    // An empty expected map means the statement must return no row.
    if (expected.isEmpty()) {
        QCOMPARE(q.recordCount(), 0);
        return;
    }
    QCOMPARE(q.recordCount(), 1);
    CHECK_ROWS(q, QVariantList{expected});
    // An empty section reads as 0 (only the report menu and leave are shown).
    if (expected.contains(QStringLiteral("section")) && !expected.value(QStringLiteral("section")).isValid())
        QCOMPARE(q.fieldByName(QStringLiteral("section")).asInteger(), qint64(0));
}

// ---------------------------------------------------------------------------
// Change password: the old password is checked by the database (its text
// comparison rules), then every row of the session's user name gets the new one.

void TestStatements::oldPasswordCheck_data()
{
    QTest::addColumn<QString>("sessionUser");
    QTest::addColumn<QString>("typedOld");
    QTest::addColumn<bool>("found");
    QTest::newRow("right password") << QStringLiteral("somchai") << QStringLiteral("Secret1") << true;
    // The database ignores letter case in this comparison, even though the program compares a
    // password exactly after login.
    QTest::newRow("letter case follows the database") << QStringLiteral("somchai") << QStringLiteral("SECRET1") << true;
    QTest::newRow("trailing blanks ignored") << QStringLiteral("somchai") << QStringLiteral("Secret1   ") << true;
    QTest::newRow("user typed in capitals") << QStringLiteral("SOMCHAI") << QStringLiteral("Secret1") << true;
    QTest::newRow("shorter") << QStringLiteral("somchai") << QStringLiteral("Secret") << false;
    QTest::newRow("longer") << QStringLiteral("somchai") << QStringLiteral("Secret12") << false;
    QTest::newRow("another user's password") << QStringLiteral("somchai") << QStringLiteral("Other99") << false;
    QTest::newRow("quote in the password") << QStringLiteral("o'neil") << QStringLiteral("Pa'ss1") << true;
    QTest::newRow("Thai password") << QStringLiteral("สมหญิง") << QStringLiteral("รหัสลับ5") << true;
}

void TestStatements::oldPasswordCheck()
{
    QFETCH(QString, sessionUser);
    QFETCH(QString, typedOld);
    QFETCH(bool, found);
    FixtureDb fx;
    FIXTURE_OR_FAIL(fx, fillUsers);
    db::Query q(fx.connection());
    OPEN_OR_FAIL(q, oldPasswordStatement(sessionUser, typedOld));
    QCOMPARE(q.recordCount(), found ? 1 : 0);
}

void TestStatements::passwordUpdate()
{
    FixtureDb fx;
    FIXTURE_OR_FAIL(fx, fillUsers);
    // A second row of the same name (inactive): it gets the new password too.
    try {
        // This second row has the same name in other letter case, with its own password and status
        // N.
        fx.addUser({.UserName = QStringLiteral("SomChai"), .password = QStringLiteral("Older1"), .User_status = QStringLiteral("N"), .section = 40});
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    db::Query q(fx.connection());
    EXEC_OR_FAIL(q, newPasswordStatement(QStringLiteral("Somchai"), QStringLiteral("New'Pass9")));
    // "Somchai" matches both "somchai" and "SomChai", so two rows change, while the inactive
    // status makes no difference.
    QCOMPARE(q.rowsAffected(), 2);

    // The map goes from each password to the user names that now hold it, so the test can check
    // which rows changed and which kept their old value.
    OPEN_OR_FAIL(q, (QStringList{QStringLiteral("SELECT UserName, password FROM TLDR_User ORDER BY password")}));
    QMap<QString, QStringList> passwords;
    for (q.first(); !q.eof(); q.next())
        passwords[q.fieldByName(QStringLiteral("password")).asString()] << q.fieldByName(QStringLiteral("UserName")).asString();
    // Stored exactly as typed: letter case and the quote kept.
    QStringList changed = passwords.value(QStringLiteral("New'Pass9"));
    // Sorted case-sensitively, "S" (0x53) comes before "s" (0x73), so "SomChai" comes first.
    changed.sort(Qt::CaseSensitive);
    QCOMPARE(changed, (QStringList{QStringLiteral("SomChai"), QStringLiteral("somchai")}));
    QCOMPARE(passwords.value(QStringLiteral("Other99")), QStringList{QStringLiteral("other")});
    QVERIFY(!passwords.contains(QStringLiteral("Older1")));

    // The login then finds the active row with the new password.
    OPEN_OR_FAIL(q, loginStatement(QStringLiteral("somchai")));
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.fieldByName(QStringLiteral("password")).asString(), QStringLiteral("New'Pass9"));
    OPEN_OR_FAIL(q, oldPasswordStatement(QStringLiteral("somchai"), QStringLiteral("New'Pass9")));
    // The old-password statement has no status condition, so both rows of the name now match the
    // new password.
    QCOMPARE(q.recordCount(), 2);
}

// ---------------------------------------------------------------------------
// Loan contract register: search filters alone and together, every profit
// centre, descending text order of the contract number.

void TestStatements::contractSearch_data()
{
    QTest::addColumn<QVariant>("contractId");
    QTest::addColumn<QVariant>("purpose");
    QTest::addColumn<QVariant>("receiveNo");
    QTest::addColumn<QVariant>("entryDay");
    QTest::addColumn<QVariant>("entryMonth");
    QTest::addColumn<QStringList>("expected");

    // An invalid QVariant stands for an unchecked box in every column.
    const QVariant off;
    auto v = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
    QTest::newRow("no filter: every contract, descending text order")
        << off << off << off << off << off << QStringList{"10/2566", "03/2566", "02/2567", "01/2567"};
    QTest::newRow("contract number") << v("01/2567") << off << off << off << off << QStringList{"01/2567"};
    QTest::newRow("contract of another profit centre") << v("02/2567") << off << off << off << off << QStringList{"02/2567"};
    QTest::newRow("purpose contains Thai text") << off << v("สัมมนา") << off << off << off << QStringList{"01/2567"};
    QTest::newRow("purpose letter case ignored") << off << v("seminar in bangkok") << off << off << off << QStringList{"10/2566"};
    // An empty purpose becomes LIKE '%%', which every non-null purpose matches. Contract 03/2566,
    // with its NULL purpose, is therefore left out.
    QTest::newRow("empty purpose matches every non-null purpose")
        << off << v("") << off << off << off << QStringList{"10/2566", "02/2567", "01/2567"};
    // "R-" is found in R-100 and R-200 but not in X-300.
    QTest::newRow("receipt number contains") << off << off << v("R-") << off << off << QStringList{"02/2567", "01/2567"};
    QTest::newRow("entry day") << off << off << off << v("15/03/2567") << off << QStringList{"02/2567"};
    // Entry dates 05/03/2567 and 15/03/2567 both give 03/2567. 31/03/2566 gives 03/2566 and
    // 05/04/2567 gives 04/2567, so neither of those matches.
    QTest::newRow("entry month 03/2567") << off << off << off << off << v("03/2567") << QStringList{"02/2567", "01/2567"};
    QTest::newRow("entry month 03/2566") << off << off << off << off << v("03/2566") << QStringList{"03/2566"};
    QTest::newRow("month and purpose together") << off << v("วัสดุ") << off << off << v("03/2567") << QStringList{"02/2567"};
    // Both conditions are joined with And, so 01/2567, whose receipt R-100 has no "X-", gives no
    // row.
    QTest::newRow("contract and receipt number disagree") << v("01/2567") << off << v("X-") << off << off << QStringList{};
    QTest::newRow("all five together")
        << v("01/2567") << v("ประชุม") << v("100") << v("05/03/2567") << v("03/2567") << QStringList{"01/2567"};
    // The quote is doubled, so the search looks for the text it's, which no purpose contains, and
    // the statement is still accepted.
    QTest::newRow("quote in the purpose") << off << v("it's") << off << off << off << QStringList{};
}

void TestStatements::contractSearch()
{
    QFETCH(QVariant, contractId);
    QFETCH(QVariant, purpose);
    QFETCH(QVariant, receiveNo);
    QFETCH(QVariant, entryDay);
    QFETCH(QVariant, entryMonth);
    QFETCH(QStringList, expected);
    FixtureDb fx;
    FIXTURE_OR_FAIL(fx, fillRegister);
    db::Query q(fx.connection());
    // The braces fill SearchFilters in member order: contract, purpose, receipt, day, month.
    OPEN_OR_FAIL(q, contractSearchStatement({contractId, purpose, receiveNo, entryDay, entryMonth}));
    QCOMPARE(columnValues(q, QStringLiteral("Contract_id")), expected);
}

void TestStatements::contractSearchFigures()
{
    FixtureDb fx;
    FIXTURE_OR_FAIL(fx, fillRegister);
    db::Query q(fx.connection());
    // With empty filters every box is unchecked, so all four contracts come back in descending
    // text order.
    OPEN_OR_FAIL(q, contractSearchStatement({}));
    // Contract 10/2566 has no due or settled date, so both day/month/year texts read "//".
    // NoDate_loan stored as 25 reads as the whole number 25.
    const QVariantList rows{
        QVariantMap{{"Contract_id", "10/2566"}, {"loan_date2", "1/4/2567"}, {"loan_due_date2", "//"}, {"success_date2", "//"}},
        QVariantMap{{"Contract_id", "03/2566"}, {"loan_date", "2023-03-15"}, {"loan_date2", "15/3/2566"}, {"loan_object", null()}},
        QVariantMap{{"Contract_id", "02/2567"}, {"Profit_code", "02"}, {"loan_money", 5000.0}, {"song_chai_money", null()},
                    {"loan_deega_money", 0.0}, {"loan_date2", "31/3/2567"}},
        QVariantMap{{"Contract_id", "01/2567"}, {"date_entry", "05/03/2567"}, {"loan_date", "2024-03-05"},
                    {"loan_date2", "5/3/2567"}, {"loan_due_date2", "4/4/2567"}, {"success_date2", "10/3/2567"},
                    {"loan_money", 10000.0}, {"song_chai_money", 2500.0}, {"loan_deega_money", 7500.0},
                    {"NoDate_loan", qint64(25)}, {"Receive_No", "R-100"}, {"loan_emp_name", "นายสมชาย ใจดี"}},
    };
    CHECK_ROWS(q, rows);
    // The balance column is worked out in the program from the three amounts,
    // a missing amount counting as 0.
    QMap<QString, double> balance;
    for (q.first(); !q.eof(); q.next())
        balance[q.fieldByName("Contract_id").asString()] = q.fieldByName("loan_money").asFloat()
            - q.fieldByName("song_chai_money").asFloat() - q.fieldByName("loan_deega_money").asFloat();
    // For 01/2567, 10000 - 2500 - 7500 = 0. For 02/2567, 5000 - 0 - 0 = 5000.
    QCOMPARE(balance.value("01/2567"), 0.0);
    QCOMPARE(balance.value("02/2567"), 5000.0);
}

// ---------------------------------------------------------------------------
// Report 1.1-2: outstanding advances by faculty (QV) and by office department
// (QP) at a processing date. Repayments count up to that date by their BE text
// date rearranged as a year-month-day key; contracts lent after it are left
// out; a missing voucher amount counts as 0 in the remainder; the unit
// without a name comes last in descending Thai order.

void TestStatements::outstandingByUnit_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("processDate");
    QTest::addColumn<QVariantList>("rows");

    // In every unit row, Amount_Money = Sumloan - Kovrel_money - DeegaMoney, and Kovrel_money is
    // the sum of the three repayment kinds. For example, 12300 - 1200 - 500 = 10600, and 1000 + 0
    // + 200 = 1200.
    const QVariantMap qpOffice05{{"Fact_code", "QP"}, {"Fact_name", "สำนักงานอธิการบดี"},
                                 {"Sumloan", 12300.0}, {"Kovrel_money", 1200.0}, {"Receiived_Money_Dep", 1000.0},
                                 {"Receiived_Money_Imp", 0.0}, {"Receiived_Money_Proc", 200.0}, {"DeegaMoney", 500.0},
                                 {"Amount_Money", 10600.0}, {"Berg_Money", 600.0}, {"Berg_Money_IN_FA", 0.0},
                                 {"Berg_Money_Inspec_IN_Acc", 0.0}, {"Berg_Money_Inspec_IN_Proc", 0.0},
                                 {"Berg_Money_Out_FA", 600.0}, {"Berg_Money_Inspec_OUT_Acc", 600.0},
                                 {"Berg_Money_Inspec_OUT_Proc", 0.0}};
    // Berg_Money splits into the IN and OUT totals, and each of those splits into Acc and Proc.
    // For example, 450 + 250 = 700 and 400 + 50 = 450. Here 13000 - 2800 - 1000 = 9200.
    const QVariantMap engineering05{{"Fact_code", "EN"}, {"Fact_name", "วิศวกรรมศาสตร์"},
                                    {"Sumloan", 13000.0}, {"Kovrel_money", 2800.0}, {"Receiived_Money_Dep", 2000.0},
                                    {"Receiived_Money_Imp", 500.0}, {"Receiived_Money_Proc", 300.0}, {"DeegaMoney", 1000.0},
                                    {"Amount_Money", 9200.0}, {"Berg_Money", 700.0}, {"Berg_Money_IN_FA", 450.0},
                                    {"Berg_Money_Inspec_IN_Acc", 400.0}, {"Berg_Money_Inspec_IN_Proc", 50.0},
                                    {"Berg_Money_Out_FA", 250.0}, {"Berg_Money_Inspec_OUT_Acc", 0.0},
                                    {"Berg_Money_Inspec_OUT_Proc", 250.0}};
    const QVariantMap science05{{"Fact_code", "SC"}, {"Fact_name", "วิทยาศาสตร์"},
                                {"Sumloan", 2000.0}, {"Kovrel_money", 0.0}, {"Receiived_Money_Imp", 0.0},
                                {"DeegaMoney", 0.0}, {"Amount_Money", 2000.0}, {"Berg_Money", 0.0},
                                {"Berg_Money_Inspec_IN_Acc", 0.0}, {"Berg_Money_Inspec_OUT_Proc", 0.0}};
    // When repaid exceeds lent, the remainder goes negative: 1000 - 1200 - 0 = -200.
    const QVariantMap medicine{{"Fact_code", "MD"}, {"Fact_name", "แพทยศาสตร์"},
                               {"Sumloan", 1000.0}, {"Kovrel_money", 1200.0}, {"Receiived_Money_Dep", 1200.0},
                               {"DeegaMoney", 0.0}, {"Amount_Money", -200.0}};
    // With no faculty code or name, the amounts are still summed into one row: 1500 - 0 - 0 =
    // 1500.
    const QVariantMap noName{{"Fact_code", null()}, {"Fact_name", null()}, {"Sumloan", 1500.0},
                             {"Kovrel_money", 0.0}, {"DeegaMoney", 0.0}, {"Amount_Money", 1500.0}};

    QTest::newRow("QV on 05/03/2567") << int(UnitTab::QV) << QStringLiteral("05/03/2567")
                                      << QVariantList{qpOffice05, engineering05, science05, medicine, noName};

    // By the end of the month 06/03's repayment counts, 05/2567 is repaid in
    // full and 03/2567 (lent on 06/03) comes in.
    const QVariantMap engineering31 = with(engineering05, {{"Sumloan", 22999.0}, {"Kovrel_money", 3600.0},
                                                           {"Receiived_Money_Dep", 2100.0},
                                                           {"Receiived_Money_Proc", 1000.0}, {"Amount_Money", 18399.0}});
    QTest::newRow("QV on 31/03/2567") << int(UnitTab::QV) << QStringLiteral("31/03/2567")
                                      << QVariantList{qpOffice05, engineering31, medicine, noName};
    // Before any loan date, no contract qualifies, so the statement returns no rows rather than
    // zero totals.
    QTest::newRow("QV before any loan") << int(UnitTab::QV) << QStringLiteral("01/01/2566") << QVariantList{};

    // Tab QP: the contract's own faculty code QP decides (11/2567 is left out
    // though its department belongs to the office); names in descending Thai
    // order (เครือข่าย sorts under ค), the missing department last.
    QTest::newRow("QP on 05/03/2567")
        << int(UnitTab::QP) << QStringLiteral("05/03/2567")
        << QVariantList{
               QVariantMap{{"Dept_Code", "P01"}, {"Dept_Name", "หน่วยตรวจสอบภายใน"}, {"Sumloan", 4000.0},
                           {"Kovrel_money", 1000.0}, {"Receiived_Money_Dep", 1000.0}, {"Receiived_Money_Imp", 0.0},
                           {"Receiived_Money_Proc", 0.0}, {"DeegaMoney", 500.0}, {"Amount_Money", 2500.0},
                           {"Berg_Money", 600.0}, {"Berg_Money_IN_FA", 0.0}, {"Berg_Money_Inspec_IN_Acc", 0.0},
                           {"Berg_Money_Inspec_IN_Proc", 0.0}, {"Berg_Money_Out_FA", 600.0},
                           {"Berg_Money_Inspec_OUT_Acc", 600.0}, {"Berg_Money_Inspec_OUT_Proc", 0.0}},
               QVariantMap{{"Dept_Code", "P03"}, {"Dept_Name", "เครือข่ายวิจัย"}, {"Sumloan", 1500.0},
                           {"Kovrel_money", 200.0}, {"Receiived_Money_Proc", 200.0}, {"DeegaMoney", 0.0},
                           {"Amount_Money", 1300.0}, {"Berg_Money", 0.0}, {"Berg_Money_Out_FA", 0.0}},
               QVariantMap{{"Dept_Code", "P02"}, {"Dept_Name", "กองคลัง"}, {"Sumloan", 6000.0},
                           {"Kovrel_money", 0.0}, {"Amount_Money", 6000.0}},
               QVariantMap{{"Dept_Code", "QPX"}, {"Dept_Name", null()}, {"Sumloan", 300.0}, {"Amount_Money", 300.0}},
           };
    QTest::newRow("QP before any loan") << int(UnitTab::QP) << QStringLiteral("01/01/2566") << QVariantList{};
}

void TestStatements::outstandingByUnit()
{
    QFETCH(int, tab);
    QFETCH(QString, processDate);
    QFETCH(QVariantList, rows);
    FixtureDb fx;
    FIXTURE_OR_FAIL(fx, fillOutstanding);
    db::Query q(fx.connection());
    // The reports code adds its lines to q. They are copied out first because OPEN_OR_FAIL clears
    // the query before adding lines again.
    reports::addOutstandingByUnit(q, UnitTab(tab), ProcessDate::parse(processDate));
    const QStringList lines = q.lines();
    OPEN_OR_FAIL(q, lines);
    CHECK_ROWS(q, rows);
}

// ---------------------------------------------------------------------------
// Report 1.3: outstanding advances contract by contract, by department code
// then contract number, with days past the extended due date (never negative).

void TestStatements::outstandingByContract_data()
{
    QTest::addColumn<QString>("deptItem");
    QTest::addColumn<QVariantList>("rows");

    auto id = [](const char* contract) { return QVariantMap{{"Contract_id", QString::fromUtf8(contract)}}; };
    // From the extended due date 29/2/2567 to 05/03/2567 is 5 days, since 2024 has a 29 February.
    // Berg_Money 700 is 450 inspected in and 250 out.
    const QVariantMap a{{"Contract_id", "01/2567"}, {"Dept_Code", "D01"}, {"Dept_Name", "ภาควิชาไฟฟ้า"},
                        {"loan_date2", "1/3/2567"}, {"success_date2", "20/2/2567"},
                        {"loan_due_Extend_date2", "29/2/2567"}, {"num_loandate", qint64(5)},
                        {"loan_money", 10000.0}, {"Amount_Money", 6200.0}, {"song_chai_money", 2800.0},
                        {"Receiived_Money_Dep", 2000.0}, {"Receiived_Money_Imp", 500.0},
                        {"Receiived_Money_Proc", 300.0}, {"Berg_Money", 700.0}, {"Berg_Money_Inspec_IN", 450.0},
                        {"Berg_Money_Inspec_IN_Acc", 400.0}, {"Berg_Money_Inspec_IN_Proc", 50.0},
                        {"Berg_Money_Inspec_OUT", 250.0}, {"Berg_Money_Inspec_OUT_Acc", 0.0},
                        {"Berg_Money_Inspec_OUT_Proc", 250.0}};
    const QVariantMap b{{"Contract_id", "02/2567"}, {"num_loandate", qint64(0)}, {"success_date2", "//"},
                        {"Amount_Money", 3000.0}, {"song_chai_money", 0.0}, {"Berg_Money", 0.0}};
    // With no extended due date, num_loandate comes back NULL rather than 0.
    const QVariantMap e{{"Contract_id", "05/2567"}, {"Dept_Name", "ภาควิชาเคมี"}, {"loan_due_Extend_date2", "//"},
                        {"num_loandate", null()}, {"Amount_Money", 2000.0}, {"song_chai_money", 0.0},
                        {"Receiived_Money_Imp", 0.0}};
    const QVariantMap f{{"Contract_id", "06/2567"}, {"Amount_Money", -200.0}, {"song_chai_money", 1200.0},
                        {"Receiived_Money_Dep", 1200.0}};
    // NODEPT has no department row, so Dept_Name is NULL but the contract is still listed.
    const QVariantMap g{{"Contract_id", "07/2567"}, {"Dept_Code", "NODEPT"}, {"Dept_Name", null()}, {"Amount_Money", 500.0}};
    const QVariantMap i{{"Contract_id", "09/2567"}, {"Dept_Name", "หน่วยตรวจสอบภายใน"}, {"Amount_Money", 2500.0},
                        {"song_chai_money", 1000.0}, {"Berg_Money", 600.0}, {"Berg_Money_Inspec_IN", 0.0},
                        {"Berg_Money_Inspec_OUT", 600.0}, {"Berg_Money_Inspec_OUT_Acc", 600.0}};
    QTest::newRow("all departments on 05/03/2567")
        << QString()
        << QVariantList{a, b, e, f, g, i, id("11/2567"), id("10/2567"), id("13/2567"), id("12/2567"), id("08/2567")};
    QTest::newRow("only one department")
        << QStringLiteral("หน่วยตรวจสอบภายใน[P01]")
        << QVariantList{i, QVariantMap{{"Contract_id", "11/2567"}, {"Amount_Money", 800.0}}};
    // A list text without brackets yields an empty code, which no contract here has.
    QTest::newRow("list text without brackets finds nothing") << QStringLiteral("กองคลัง") << QVariantList{};
}

void TestStatements::outstandingByContract()
{
    QFETCH(QString, deptItem);
    QFETCH(QVariantList, rows);
    FixtureDb fx;
    FIXTURE_OR_FAIL(fx, fillOutstanding);
    db::Query q(fx.connection());
    std::optional<QString> dept;
    // An empty item leaves `dept` unset, which means no department condition. Any other text is
    // passed through DeptCodeOfItem.
    if (!deptItem.isEmpty())
        dept = DeptCodeOfItem(deptItem);
    reports::addOutstandingByContract(q, ProcessDate::parse(QStringLiteral("05/03/2567")), dept);
    const QStringList lines = q.lines();
    OPEN_OR_FAIL(q, lines);
    CHECK_ROWS(q, rows);
}

// ---------------------------------------------------------------------------
// Report 1.6 loan entries: by day, month or year of the loan date, the typed
// parts compared as quoted whole numbers with DAY/MONTH/YEAR of a date.

void TestStatements::loanEntries_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("typedPeriod");
    QTest::addColumn<QStringList>("expected");
    // 05/03/2567 becomes DAY='5', MONTH='3' and YEAR='2024', which only the loan of 2024-03-05
    // matches.
    QTest::newRow("day 05/03/2567") << int(Period::Day) << QStringLiteral("05/03/2567") << QStringList{"01/2567"};
    QTest::newRow("month 03/2567") << int(Period::Month) << QStringLiteral("03/2567") << QStringList{"01/2567", "02/2567"};
    QTest::newRow("month 04/2567") << int(Period::Month) << QStringLiteral("04/2567") << QStringList{"10/2566"};
    // The year 2567 becomes 2024. The result is in ascending text order, so 10/2566, lent in April
    // 2024, comes last.
    QTest::newRow("year 2567") << int(Period::Year) << QStringLiteral("2567") << QStringList{"01/2567", "02/2567", "10/2566"};
    QTest::newRow("year 2566") << int(Period::Year) << QStringLiteral("2566") << QStringList{"03/2566"};
    // DAY=31 with MONTH=2 fits no stored date. The statement still runs and returns no rows.
    QTest::newRow("a day that does not exist") << int(Period::Day) << QStringLiteral("31/02/2567") << QStringList{};
}

void TestStatements::loanEntries()
{
    QFETCH(int, period);
    QFETCH(QString, typedPeriod);
    QFETCH(QStringList, expected);
    FixtureDb fx;
    FIXTURE_OR_FAIL(fx, fillRegister);
    db::Query q(fx.connection());
    OPEN_OR_FAIL(q, loanEntriesStatement(Period(period), typedPeriod));
    QCOMPARE(columnValues(q, QStringLiteral("Contract_id")), expected);
    // The figures are checked only for the March case, where contract 01/2567 has every amount and
    // 02/2567 has a NULL repaid total.
    if (Period(period) == Period::Month && typedPeriod == QLatin1String("03/2567")) {
        const QVariantList rows{
            QVariantMap{{"Contract_id", "01/2567"}, {"Vendor_ID", "V001"}, {"loan_date2", "5/3/2567"},
                        {"loan_due_Extend_date2", "4/4/2567"}, {"success_date2", "10/3/2567"},
                        {"loan_money", 10000.0}, {"song_chai_money", 2500.0}, {"loan_deega_money", 7500.0}},
            QVariantMap{{"Contract_id", "02/2567"}, {"loan_due_Extend_date2", "//"}, {"song_chai_money", null()}},
        };
        CHECK_ROWS(q, rows);
        q.first();
        // For 01/2567, 10000 - 2500 - 7500 = 0.
        QCOMPARE(q.fieldByName("loan_money").asFloat() - q.fieldByName("song_chai_money").asFloat()
                     - q.fieldByName("loan_deega_money").asFloat(),
                 0.0);
    }
}

// ---------------------------------------------------------------------------
// Report 1.8: outstanding contracts not yet due, due or overdue at 05/03/2567,
// on the stored repaid total or on repayments dated up to that day.

void TestStatements::debtorsByDueState_data()
{
    QTest::addColumn<int>("basis");
    QTest::addColumn<int>("due");
    QTest::addColumn<QVariantList>("rows");

    // Due 2024-03-15 at 2024-03-05 gives 10 days. The extended date 30/4/2567 is shown but has no
    // effect on the state.
    const QVariantMap r1{{"Contract_id", "01/2567"}, {"Dept_Name", "ภาควิชาไฟฟ้า"}, {"num_loandate", qint64(10)},
                         {"loan_due_date2", "15/3/2567"}, {"loan_due_Extend_date2", "30/4/2567"},
                         {"loan_date2", "14/2/2567"}, {"loan_money", 5000.0}, {"song_chai_money", 1000.0}};
    // There is no inspection, and the Stored basis has no ISNULL, so Berg_Money is NULL here,
    // while the AsOfDate basis gives 0.0.
    QTest::newRow("stored total, not yet due")
        << int(Basis::Stored) << int(DueState::NotYetDue)
        << QVariantList{with(r1, {{"Berg_Money", null()}})};
    QTest::newRow("stored total, due: an empty stored total is not listed")
        << int(Basis::Stored) << int(DueState::Due)
        << QVariantList{QVariantMap{{"Contract_id", "02/2567"}, {"num_loandate", qint64(0)}, {"song_chai_money", 0.0}}};
    // Contract 03/2567 is missing because its stored 2000 equals its loan. 04/2567, lent on
    // 2024-03-10 and due on 2024-03-01, is listed with -4 days.
    QTest::newRow("stored total, overdue: no department first, lent after the date still listed")
        << int(Basis::Stored) << int(DueState::Overdue)
        << QVariantList{
               QVariantMap{{"Contract_id", "06/2567"}, {"Dept_Code", null()}, {"num_loandate", qint64(-4)},
                           {"loan_money", 700.0}, {"song_chai_money", 900.0}},
               QVariantMap{{"Contract_id", "07/2567"}, {"num_loandate", qint64(-33)}, {"song_chai_money", 600.0},
                           {"Berg_Money", 1000.0}, {"loan_due_Extend_date2", "30/3/2567"}},
               QVariantMap{{"Contract_id", "04/2567"}, {"Dept_Code", "D02"}, {"num_loandate", qint64(-4)}},
           };
    QTest::newRow("as of the date, not yet due")
        << int(Basis::AsOfDate) << int(DueState::NotYetDue)
        << QVariantList{with(r1, {{"Berg_Money", 0.0}})};
    // Contract 05/2567, whose stored total is NULL, is listed here because repayments are summed
    // with ISNULL to 0 instead.
    QTest::newRow("as of the date, due: no repayment counts as 0")
        << int(Basis::AsOfDate) << int(DueState::Due)
        << QVariantList{QVariantMap{{"Contract_id", "02/2567"}, {"num_loandate", qint64(0)}, {"song_chai_money", 0.0}},
                        QVariantMap{{"Contract_id", "05/2567"}, {"num_loandate", qint64(0)}, {"song_chai_money", 0.0},
                                    {"loan_money", 800.0}}};
    // Contracts 08/2567 and 09/2567 are missing because their dated repayments add up exactly to
    // what was lent. 04/2567 is missing because it was lent after the processing date.
    QTest::newRow("as of the date, overdue: later repayments ignored, exact satang sums repaid")
        << int(Basis::AsOfDate) << int(DueState::Overdue)
        << QVariantList{
               QVariantMap{{"Contract_id", "06/2567"}, {"num_loandate", qint64(-4)}, {"song_chai_money", 900.0}},
               QVariantMap{{"Contract_id", "07/2567"}, {"num_loandate", qint64(-33)}, {"song_chai_money", 0.0},
                           {"Berg_Money", 1000.0}},
               QVariantMap{{"Contract_id", "03/2567"}, {"num_loandate", qint64(-3)}, {"song_chai_money", 0.0},
                           {"loan_money", 2000.0}},
           };
}

void TestStatements::debtorsByDueState()
{
    QFETCH(int, basis);
    QFETCH(int, due);
    QFETCH(QVariantList, rows);
    FixtureDb fx;
    FIXTURE_OR_FAIL(fx, fillDueStates);
    db::Query q(fx.connection());
    OPEN_OR_FAIL(q, debtorsByDueStateStatement(Basis(basis), DueState(due), QStringLiteral("05/03/2567")));
    CHECK_ROWS(q, rows);
}

// ---------------------------------------------------------------------------
// Report 1.10: every contract (repaid ones too) with days past the extended
// due date at 15/03/2567, by department and/or part of the contract number.

void TestStatements::debtorStatus_data()
{
    QTest::addColumn<QString>("deptItem");
    QTest::addColumn<QVariant>("contractBox");
    QTest::addColumn<QVariantList>("rows");

    // Extended 2024-03-05 at 2024-03-15 gives 10 days. The stored 0.30 and the summed 0.10 + 0.20
    // must both read as exactly 0.3.
    const QVariantMap s1{{"Contract_id", "01/2567"}, {"Dept_Code", "D01"}, {"Dept_Name", "ภาควิชาไฟฟ้า"},
                         {"num_loandate", qint64(10)}, {"loan_due_Extend_date2", "5/3/2567"},
                         {"loan_date2", "1/2/2567"}, {"success_date2", "10/2/2567"},
                         {"loan_money", 1000.0}, {"song_chai_money", 0.3}, {"Kovrel_money", 0.3}};
    const QVariantMap s2{{"Contract_id", "02/2567"}, {"num_loandate", qint64(0)}, {"song_chai_money", 500.0},
                         {"Kovrel_money", 500.0}};
    const QVariantMap s3{{"Contract_id", "03/2566"}, {"Dept_Code", "D02"}, {"num_loandate", null()},
                         {"loan_due_Extend_date2", "//"}, {"Kovrel_money", 0.0}, {"song_chai_money", 0.0}};
    const QVariantMap s4{{"Contract_id", "04/2567"}, {"num_loandate", qint64(0)}, {"loan_money", 1000.0},
                         {"song_chai_money", 1000.0}, {"Kovrel_money", 1000.0}};
    // Rows come in ascending text order of the contract number, so 03/2566 falls between 02/2567
    // and 04/2567.
    const QVariant off;
    QTest::newRow("all contracts, repaid ones too") << QString() << off << QVariantList{s1, s2, s3, s4};
    // D02 holds 03/2566 and 04/2567.
    QTest::newRow("one department") << QStringLiteral("ภาควิชาเคมี[D02]") << off << QVariantList{s3, s4};
    QTest::newRow("empty contract box matches every number with a slash")
        << QString() << QVariant(QStringLiteral("  /    ")) << QVariantList{s1, s2, s3, s4};
    QTest::newRow("partly typed contract number") << QString() << QVariant(QStringLiteral("03/    ")) << QVariantList{s3};
    QTest::newRow("full contract number") << QString() << QVariant(QStringLiteral("02/2567")) << QVariantList{s2};
    QTest::newRow("department and contract number together, agreeing")
        << QStringLiteral("ภาควิชาเคมี[D02]") << QVariant(QStringLiteral("03/    ")) << QVariantList{s3};
    // D01 holds no contract containing "03/", so the two conditions together give no rows.
    QTest::newRow("department and contract number together, disagreeing")
        << QStringLiteral("ภาควิชาไฟฟ้า[D01]") << QVariant(QStringLiteral("03/    ")) << QVariantList{};
}

void TestStatements::debtorStatus()
{
    QFETCH(QString, deptItem);
    QFETCH(QVariant, contractBox);
    QFETCH(QVariantList, rows);
    FixtureDb fx;
    FIXTURE_OR_FAIL(fx, fillDebtorStatus);
    db::Query q(fx.connection());
    OPEN_OR_FAIL(q, debtorStatusStatement(QStringLiteral("15/03/2567"), deptItem, contractBox));
    CHECK_ROWS(q, rows);
    // A fully repaid contract shows a balance of 0.
    for (q.first(); !q.eof(); q.next())
        if (q.fieldByName("Contract_id").asString() == QLatin1String("04/2567"))
            QCOMPARE(q.fieldByName("loan_money").asFloat() - q.fieldByName("song_chai_money").asFloat(), 0.0);
}

// ---------------------------------------------------------------------------
// Report 3: contracts whose stored repaid total differs from the sum of their
// repayment rows. Sums exact to the satang are not differences.

void TestStatements::repaidTotalsAgainstTransactions()
{
    FixtureDb fx;
    FIXTURE_OR_FAIL(fx, fillRepaidTotals);
    db::Query q(fx.connection());
    OPEN_OR_FAIL(q, repaidTotalsStatement());
    // No order is given: match the rows by contract number.
    const QMap<QString, QVariantMap> expected{
        {"01/2567", QVariantMap{{"Dept_Code", "D01"}, {"loan_emp_name", "ผู้ยืม 01/2567"}, {"loan_money", 8000.0},
                                {"song_chai_money", 5000.0}, {"received_Transation", 4500.0},
                                {"loan_object", "วัตถุประสงค์ 01/2567"}}},
        {"07/2567", QVariantMap{{"loan_money", 900.0}, {"song_chai_money", 0.0}, {"received_Transation", 250.5}}},
    };
    QStringList listed;
    QStringList diff;
    for (q.first(); !q.eof(); q.next()) {
        const QString id = q.fieldByName("Contract_id").asString();
        listed << id;
        // A contract id missing from `expected` gives an empty map and so no differences, but it
        // still shows up in `listed`.
        for (const QString& d : differences(q, expected.value(id)))
            diff << id + QStringLiteral(": ") + d;
    }
    // QMap keys come out in ascending order, so sorting `listed` makes the comparison independent
    // of the unordered rows.
    listed.sort();
    QCOMPARE(listed, QStringList(expected.keys()));
    QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
}

// A main without a GUI is enough for these tests. The moc output is included because the test
// class with Q_OBJECT is declared in this file.
QTEST_GUILESS_MAIN(TestStatements)
#include "test_statements.moc"
