/*
 * Fills a test database with rows of the loan tables by building INSERT statements as text and
 * running each one through db::Query. The constructor opens the connection at once and keeps any
 * DbError message rather than throwing. text() quotes values with db::sqlText and number() writes
 * them unquoted, and both write an absent value as NULL. addRepayment and addInspection number
 * their rows per table, profit code and contract through nextNumber, so repeated calls give 1, 2,
 * 3 in call order.
 */
#include "FixtureDb.h"

#include "register/schema.h"

namespace ld::test {

FixtureDb::FixtureDb(const QDateTime& now) : TestDatabase(now)
{
    try {
        // Opening here means a bad database shows up as error_ instead of failing in a later add
        // call.
        connection();
    } catch (const db::DbError& e) {
        error_ = e.message();
    }
}

QString FixtureDb::text(const Opt& value)
{
    if (!value)
        return QStringLiteral("NULL");
    // sqlText handles the contents, and the surrounding quotes are added here.
    return QLatin1Char('\'') + db::sqlText(*value) + QLatin1Char('\'');
}

QString FixtureDb::number(const Opt& value)
{
    if (!value)
        return QStringLiteral("NULL");
    // Amounts and counts are written from their parsed value, as the program does.
    bool ok = false;
    value->toDouble(&ok);
    Q_ASSERT_X(ok, "FixtureDb::number", "not a number");
    // Q_ASSERT_X stops debug builds on a non-number; other builds write such a value as NULL.
    return ok ? *value : QStringLiteral("NULL");
}

void FixtureDb::exec(const QStringList& lines)
{
    db::Query q(connection());
    // All lines go into one query and run as a single statement.
    for (const QString& line : lines)
        q.add(line);
    q.execSQL();
}

int FixtureDb::count(const QString& table)
{
    db::Query q(connection());
    q.add(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table);
    q.open();
    return int(q.fieldByName(QStringLiteral("n")).asInteger());
}

int FixtureDb::nextNumber(const QString& table, const QString& profit, const QString& contractId)
{
    // The counter is kept in memory per "table|profit|contract" key and starts at 1; rows already
    // in the table are not counted.
    return ++lastNumber_[table + QLatin1Char('|') + profit + QLatin1Char('|') + contractId];
}

void FixtureDb::addFaculty(const FacultyRow& r)
{
    exec({QStringLiteral("INSERT INTO TLDR_Factcode (Profit_code, Fact_code, Fact_name)"),
          QStringLiteral("VALUES (%1, %2, %3)").arg(text(r.profit), text(r.factCode), text(r.factName))});
}

void FixtureDb::addDepartment(const DepartmentRow& r)
{
    exec({QStringLiteral("INSERT INTO TLDR_DeptCode (Profit_code, Dept_Code, Fact_code, Dept_Name, Dept_status, Vendor_ID)"),
          QStringLiteral("VALUES (%1, %2, %3, %4, %5, %6)")
              .arg(text(r.profit), text(r.deptCode), text(r.factCode), text(r.deptName), text(r.status),
                   text(r.vendorId))});
}

void FixtureDb::addContract(const ContractRow& r)
{
    exec({QStringLiteral("INSERT INTO TLD_Main_LoanDebtor"),
          QStringLiteral("(Profit_code, Contract_id, date_entry, Fact_code, Dept_Code, loan_date, success_date,"),
          QStringLiteral(" NoDate_loan, loan_due_date, loan_due_Extend_date, Important_doc, loan_object, loan_emp_name,"),
          QStringLiteral(" loan_money, song_chai_money, loan_deega_money, loan_deega_date, remark2, User_Entry,"),
          QStringLiteral(" Book_No, Receive_No, Organized_date, Debt_number, Extend_time)"),
          QStringLiteral("VALUES (%1, %2, %3, %4, %5, %6, %7,")
              .arg(text(r.profit), text(r.contractId), text(r.dateEntry), text(r.factCode), text(r.deptCode),
                   text(r.loanDate), text(r.successDate)),
          QStringLiteral(" %1, %2, %3, %4, %5, %6,")
              .arg(number(r.noDateLoan), text(r.dueDate), text(r.dueExtendDate), text(r.importantDoc),
                   text(r.loanObject), text(r.empName)),
          QStringLiteral(" %1, %2, %3, %4, %5, %6,")
              .arg(number(r.loanMoney), number(r.songChaiMoney), number(r.deegaMoney), text(r.deegaDate),
                   text(r.remark), text(r.userEntry)),
          QStringLiteral(" %1, %2, %3, %4, %5)")
              .arg(text(r.bookNo), text(r.receiveNo), text(r.organizedDate), text(r.debtNumber),
                   text(r.extendTime))});
}

void FixtureDb::addRepayment(const RepaymentRow& r)
{
    const int order = nextNumber(QStringLiteral("TLD_Received"), r.profit, r.contractId);
    // Doc_type is always written as an empty string.
    exec({QStringLiteral("INSERT INTO TLD_Received (Profit_code, Contract_id, Order_no, Date_Received,"
                         " Received_Doc_Type, Amount_received, Doc_type)"),
          QStringLiteral("VALUES (%1, %2, %3, %4, %5, %6, '')")
              .arg(text(r.profit), text(r.contractId), QString::number(order), text(r.dateReceived),
                   text(r.docType), number(r.amount))});
}

void FixtureDb::addInspection(const InspectionRow& r)
{
    const int order = nextNumber(QStringLiteral("TLD_MainInspction"), r.profit, r.contractId);
    exec({QStringLiteral("INSERT INTO TLD_MainInspction (Profit_code, Contract_id, Inspecttion_Order_no,"
                         " FN_Receip_Date, Document_no, Berg_Money, Last_Status, User_entry_MainInspec,"
                         " date_entry_mainInspec, Inspection_status, Job_Code_Entnry)"),
          QStringLiteral("VALUES (%1, %2, %3, '01/03/2567', 'ศธ 0001/1', %4, %5, 'tester', '01/03/2567', %6, %7)")
              .arg(text(r.profit), text(r.contractId), QString::number(order), number(r.bergMoney),
                   text(r.lastStatus), text(r.inspectionStatus), text(r.jobCode))});
}

} // namespace ld::test
