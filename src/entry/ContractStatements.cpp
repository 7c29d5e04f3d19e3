/*
 * Builds the statements for loan contracts in TLD_Main_LoanDebtor. A typed entry form is first
 * checked with firstMissing, then converted by contractRow into stored values, while the typed
 * texts are kept beside them. The add functions append their statement line by line to a caller's
 * query, and every value goes in through lit or num. Every lookup, update and delete identifies a
 * contract by the pair of Profit_code and Contract_id. addDeletionLog reads its values from a
 * query positioned on the contract, such as one opened with the statement of
 * addContractBeforeDelete.
 */
#include "ContractStatements.h"

#include "contracts/ContractListGrid.h"
#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"
#include "platform/text/TextHelpers.h"
#include "register/DeptListItem.h"

namespace ld::entry {

using db::lit;
using db::num;

namespace {
// The text of a date box, and of a contract-number box, nobody filled in.
const QString kBlankDate = QStringLiteral("  /  /    ");
// The contract-number box's mask with no characters typed.
const QString kBlankContract = QStringLiteral("  /    ");
} // namespace

// Returns the message of the first failed check, or an empty string when nothing is missing. The
// amount is checked last: "1,000" becomes "1000", which is 100000 satang and passes. An empty box
// becomes "0" and gets the amount message. Text such as "12a" makes Money::parse throw
// db::ConversionError instead of returning a message.
QString ContractInput::firstMissing() const
{
    struct Check {
        bool failed;
        const char* message;
    };
    // The order of this table is the order in which the user is told about missing items, one at a
    // time.
    const Check checks[] = {
        {contract == kBlankContract, "กรุณาใส่เลขที่สัญญา ด้วย"},
        {department.isEmpty(), "กรุณา เลือกหน่วยงาน ด้วย"},
        {loanDate == kBlankDate, "กรุณาใส่วันที่ยืมด้วย"},
        {successDate == kBlankDate, "กรุณาใส่วันที่เสร็จสิ้นภารกิจ ด้วย"},
        {dueDate == kBlankDate, "กรุณาใส่วันที่ครบกำหนด ด้วย"},
        {object.isEmpty(), "กรุณาใส่วัตถุประสงค์ ด้วย"},
    };
    for (const Check& check : checks)
        if (check.failed)
            return QString::fromUtf8(check.message);
    if (Money::parse(DeleteComma(amount)) == Money{0})
        return QStringLiteral("กรุณาใส่จำนวนเงินที่ยืม ด้วย");
    return {};
}

// Converts the typed form into stored values. The dates go from BE to Gregorian, so "18/03/2560"
// becomes "2017-03-18". A non-numeric year, day count or amount throws db::ConversionError, so
// firstMissing should pass first.
ContractRow contractRow(const ContractInput& input, const QString& profit)
{
    ContractRow row;
    row.profit = profit;
    row.contract = input.contract;
    row.deptCode = DeptCodeOfItem(input.department);
    row.loanDate = BEDateToSQLDate(input.loanDate);
    row.successDate = BEDateToSQLDate(input.successDate);
    row.dueDate = BEDateToSQLDate(input.dueDate);
    row.extendedDueDate = BEDateToSQLDate(input.extendedDueDate);
    row.days = StrToInt(input.days);
    row.amount = Money::parse(DeleteComma(input.amount));
    // The typed form is kept so that the insert and update can write the fields stored exactly as
    // typed.
    row.typed = input;
    return row;
}

// Matches both Profit_code and Contract_id, since a contract number alone may repeat across profit
// centres.
void addContractLookup(db::Query& a, const QString& profit, const QString& contract)
{
    a.add(QStringLiteral("Select * From TLD_Main_LoanDebtor"));
    a.add("Where (Profit_code=" + lit(profit) + ") And (Contract_id=" + lit(contract) + ")");
}

// The column list and the VALUES lines must stay in the same order. The caller's today text
// becomes date_entry and user becomes User_Entry.
void addContractInsert(db::Query& a, const ContractRow& r, const QString& today, const QString& user)
{
    const ContractInput& t = r.typed;
    a.add(QStringLiteral("INSERT INTO TLD_Main_LoanDebtor"));
    a.add(QStringLiteral("(Profit_code, Contract_id, date_entry"));
    a.add(QStringLiteral(",Fact_code, Dept_Code, loan_date"));
    a.add(QStringLiteral(",success_date, NoDate_loan, Important_doc"));
    a.add(QStringLiteral(", loan_object"));
    a.add(QStringLiteral(", loan_due_date,loan_emp_name,loan_money"));
    a.add(QStringLiteral(", User_Entry "));
    a.add(QStringLiteral(", loan_deega_money, loan_deega_date, song_chai_money"));
    a.add(QStringLiteral(", Book_No, Receive_No"));
    a.add(QStringLiteral(", Organized_date, Debt_number, Extend_time "));
    a.add(QStringLiteral(", Extend_time2, Extend_time3 "));
    a.add(QStringLiteral(", loan_due_Extend_date)"));
    a.add(QStringLiteral("VALUES"));
    a.add("(" + lit(r.profit) + "," + lit(r.contract) + "," + lit(today));
    a.add("," + lit(t.facultyCode) + "," + lit(r.deptCode) + "," + lit(r.loanDate));
    a.add("," + lit(r.successDate) + "," + num(r.days) + "," + lit(t.importantDoc));
    a.add("," + lit(t.object));
    a.add("," + lit(r.dueDate) + "," + lit(t.borrower) + "," + num(r.amount));
    a.add("," + lit(user));
    // A new contract starts with loan_deega_money 0, an empty loan_deega_date and song_chai_money
    // 0.
    a.add(QStringLiteral(",0,'',0"));
    a.add("," + lit(t.bookNo) + "," + lit(t.receiveNo));
    a.add("," + lit(t.organizedDate) + "," + lit(t.debtNumber) + "," + lit(t.extendTime1));
    a.add("," + lit(t.extendTime2) + "," + lit(t.extendTime3));
    a.add("," + lit(r.extendedDueDate) + ")");
}

// Rewrites the typed fields of one contract. Profit_code, Contract_id, date_entry, User_Entry and
// the repayment columns are left untouched.
void addContractUpdate(db::Query& a, const ContractRow& r)
{
    const ContractInput& t = r.typed;
    a.add(QStringLiteral("UPDATE TLD_Main_LoanDebtor"));
    a.add("SET Fact_code  =" + lit(t.facultyCode));
    a.add(", Dept_Code = " + lit(r.deptCode));
    a.add(", loan_date =" + lit(r.loanDate));
    a.add(", success_date =" + lit(r.successDate));
    a.add(", NoDate_loan =" + num(r.days));
    a.add(", Important_doc =" + lit(t.importantDoc));
    a.add(", loan_object =" + lit(t.object));
    a.add(", loan_due_date =" + lit(r.dueDate));
    a.add(", loan_emp_name =" + lit(t.borrower));
    a.add(", loan_money =" + num(r.amount));
    a.add(", Book_No =" + lit(t.bookNo));
    a.add(", Receive_No =" + lit(t.receiveNo));
    a.add(", Organized_date =" + lit(t.organizedDate));
    a.add(", Debt_number =" + lit(t.debtNumber));
    a.add(", Extend_time =" + lit(t.extendTime1));
    a.add(", Extend_time2=" + lit(t.extendTime2));
    a.add(", Extend_time3=" + lit(t.extendTime3));
    a.add(", loan_due_Extend_date=" + lit(r.extendedDueDate));
    a.add("Where (Profit_code=" + lit(r.profit) + ")");
    a.add("And (Contract_id=" + lit(r.contract) + ")");
}

// Each criterion that is set narrows the search with an AND; unset ones add nothing, and no
// criteria lists every contract with a contract number.
void addContractSearch(db::Query& s, const ContractSearch& search)
{
    addContractListSelect(s);
    s.add(QStringLiteral("FROM TLD_Main_LoanDebtor"));
    s.add(QStringLiteral("WHERE Contract_id  is not null"));
    if (search.contract)
        s.add("And Contract_id =" + lit(*search.contract));
    if (search.object)
        s.add("And loan_object like " + lit("%" + *search.object + "%"));
    if (search.receiveNo)
        s.add("And Receive_No like " + lit("%" + *search.receiveNo + "%"));
    if (search.dateEntry)
        s.add("And date_entry = " + lit(*search.dateEntry));
    // Takes 7 characters of date_entry from the 4th on; for a dd/mm/yyyy text such as "18/03/2560"
    // that is "03/2560".
    if (search.monthEntry)
        s.add("And SUBSTRING(date_entry,4,7) = " + lit(*search.monthEntry));
    s.add(QStringLiteral("ORDER BY Contract_id DESC"));
}

// Copies the current record of the contract query into the deletion log, together with who deleted
// it and when. The text fields go through asString and lit.
void addDeletionLog(db::Query& b, const db::Query& contract, const QString& user, const QString& today,
                    const QString& time)
{
    auto text = [&contract](const char* field) { return lit(contract.fieldByName(QString::fromLatin1(field)).asString()); };
    // The two numbers are written from their read values; a missing one stays missing.
    const db::Field days = contract.fieldByName(QStringLiteral("NoDate_loan"));
    const db::Field money = contract.fieldByName(QStringLiteral("loan_money"));
    // The isNull check comes before asInteger and asMoney, which would otherwise give a number for
    // a missing value.
    const QString daysText = days.isNull() ? QStringLiteral("NULL") : num(days.asInteger());
    const QString moneyText = money.isNull() ? QStringLiteral("NULL") : num(money.asMoney());

    b.add(QStringLiteral("INSERT INTO TLDR_Delete_MainLoan_log"));
    b.add(QStringLiteral("( Profit_code, Contract_id, date_entry"));
    b.add(QStringLiteral(", Dept_Code, loan_date, success_date, NoDate_loan"));
    b.add(QStringLiteral(", loan_object, loan_due_date, loan_emp_name"));
    b.add(QStringLiteral(", loan_money, User_Entry"));
    b.add(QStringLiteral(", User_Delete, Delete_Date,Delete_Time )"));
    b.add(QStringLiteral("VALUES"));
    b.add("(" + text("Profit_code"));
    b.add("," + text("Contract_id"));
    b.add("," + text("date_entry"));
    b.add("," + text("Dept_Code"));
    b.add("," + text("loan_date"));
    b.add("," + text("success_date"));
    b.add("," + daysText);
    b.add("," + text("loan_object"));
    b.add("," + text("loan_due_date"));
    b.add("," + text("loan_emp_name"));
    b.add("," + moneyText);
    b.add("," + text("User_Entry"));
    b.add("," + lit(user));
    b.add("," + lit(today));
    b.add("," + lit(time) + ")");
}

// Selects the same contract pair, so that its row can be read for the deletion log before it is
// removed.
void addContractBeforeDelete(db::Query& a, const QString& profit, const QString& contract)
{
    a.add(QStringLiteral("Select * From TLD_Main_LoanDebtor"));
    a.add("Where Profit_code = " + lit(profit));
    a.add("AND Contract_id = " + lit(contract));
}

// Removes every row of the given table that carries this contract pair, so one statement shape
// serves each table keyed this way.
void addContractRowsDelete(db::Query& a, const QString& table, const QString& profit, const QString& contract)
{
    a.add("DELETE FROM " + table);
    a.add("Where Profit_code = " + lit(profit));
    a.add("AND Contract_id = " + lit(contract));
}

} // namespace ld::entry
