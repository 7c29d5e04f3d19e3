// The inspection window's statements without its window: the search lines,
// the typed record read into the values written, the next number, and the
// record, status and newest-status statements run on a database and read
// back as typed.
#include "entry/InspectionStatements.h"
#include "platform/db/Query.h"
#include "platform/text/ConversionError.h"
#include "support/FixtureDb.h"

#include <QtTest>

using namespace ld;
using namespace ld::entry;

// Each slot tests the statement builders or the input checks directly on a `Query` or on plain
// values.
class TestInspectionStatements : public QObject {
    Q_OBJECT
private slots:
    void searchLines_data();
    void searchLines();
    void searchWithEveryCriterionKeepsTheirOrder();
    void recordRowReadsTheAmount_data();
    void recordRowReadsTheAmount();
    void nextNumberIsTheHighestPlusOne();
    void recordAndStatusStatementsStoreTheTypedTexts();
};

// Each row sets one search criterion and gives the single WHERE line it must add.
void TestInspectionStatements::searchLines_data()
{
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("line");
    QTest::newRow("contract") << "contract" << "05/2566" << "And Contract_id ='05/2566'";
    // The quote in the typed text is doubled in the literal, and the text or contract fields match
    // by containment with `like`.
    QTest::newRow("object") << "object" << "ไป'ราชการ" << "And loan_object like '%ไป''ราชการ%'";
    QTest::newRow("borrower") << "borrower" << "สม" << "And loan_emp_name like '%สม%'";
    // The amount goes in unquoted with two decimals; the test removes the commas before
    // `Money::parse`, as the window does.
    QTest::newRow("amount") << "loanMoney" << "12,500.5" << "And loan_money = 12500.50";
    QTest::newRow("book") << "bookNo" << "ศธ" << "And Book_No like '%ศธ%'";
    // The receipt, debt number and department are matched for equality, not containment.
    QTest::newRow("receipt") << "receiveNo" << "R-1" << "And Receive_No = 'R-1'";
    QTest::newRow("debt") << "debtNumber" << "D-9" << "And Debt_number = 'D-9'";
    QTest::newRow("department") << "deptCode" << "100101" << "And Dept_Code = '100101'";
    // Not-repaid-only compares two columns and takes no typed value.
    QTest::newRow("not repaid") << "notRepaidOnly" << "" << "And song_chai_money < loan_money";
}

void TestInspectionStatements::searchLines()
{
    QFETCH(QString, criterion);
    QFETCH(QString, value);
    QFETCH(QString, line);
    // A default `InspectionSearch` has no criterion set, so each row adds exactly one.
    InspectionSearch s;
    if (criterion == "contract")
        s.contract = value;
    else if (criterion == "object")
        s.object = value;
    else if (criterion == "borrower")
        s.borrower = value;
    else if (criterion == "loanMoney")
        s.loanMoney = Money::parse(QString(value).remove(','));
    else if (criterion == "bookNo")
        s.bookNo = value;
    else if (criterion == "receiveNo")
        s.receiveNo = value;
    else if (criterion == "debtNumber")
        s.debtNumber = value;
    else if (criterion == "deptCode")
        s.deptCode = value;
    else
        s.notRepaidOnly = true;

    test::FixtureDb db;
    db::Query q(db.connection());
    addInspectionContractSearch(q, s);
    const QStringList lines = q.lines();
    // The head of the contract list, the table, the one criterion, the order.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.at(0), QStringLiteral("SELECT *"));
    QCOMPARE(lines.at(4), QStringLiteral("FROM TLD_Main_LoanDebtor"));
    QCOMPARE(lines.at(5), QStringLiteral("WHERE Contract_id  is not null"));
    QCOMPARE(lines.at(6), line);
    QCOMPARE(lines.at(7), QStringLiteral("ORDER BY Contract_id DESC"));
    // Opening the query on the fixture database checks that the built SQL is accepted, not only
    // that its text matches.
    q.open(); // the statement runs as written
}

void TestInspectionStatements::searchWithEveryCriterionKeepsTheirOrder()
{
    // Aggregate order: contract, object, borrower, amount, book, receipt, debt, department,
    // not-repaid. `Money{100}` is 100 satang, written as 1.00.
    InspectionSearch s{"05/2566", "o", "b", Money{100}, "k", "r", "d", "100101", true};
    test::FixtureDb db;
    db::Query q(db.connection());
    addInspectionContractSearch(q, s);
    const QStringList criteria = q.lines().mid(6, 9);
    QCOMPARE(criteria,
             (QStringList{"And Contract_id ='05/2566'", "And loan_object like '%o%'", "And loan_emp_name like '%b%'",
                          "And loan_money = 1.00", "And Book_No like '%k%'", "And Receive_No = 'r'",
                          "And Debt_number = 'd'", "And Dept_Code = '100101'", "And song_chai_money < loan_money"}));
    // 6 head lines + 9 criteria + 1 order line = 16.
    QCOMPARE(q.lines().size(), 16);
}

void TestInspectionStatements::recordRowReadsTheAmount_data()
{
    QTest::addColumn<QString>("typed");
    // Amounts are in satang: 12,500.00 gives 1,250,000 and 0.5 gives 50.
    QTest::addColumn<qint64>("satang"); // -1: refused
    QTest::newRow("commas") << "12,500.00" << qint64(1250000);
    QTest::newRow("plain") << "0.5" << qint64(50);
    QTest::newRow("letters") << "12a" << qint64(-1);
    // Text holding SQL is refused as not a number, so it never reaches a statement.
    QTest::newRow("statement") << "1); DROP TABLE TLD_MainInspction; --" << qint64(-1);
}

void TestInspectionStatements::recordRowReadsTheAmount()
{
    QFETCH(QString, typed);
    QFETCH(qint64, satang);
    const InspectionRecordInput in{"01/03/2567", "ศธ 1", typed};
    // The required-box check passes whatever the amount holds; the amount is only refused when the
    // row is built.
    QCOMPARE(recordInputMissing(in), QString());
    if (satang < 0) {
        QVERIFY_THROWS_EXCEPTION(ConversionError, inspectionRecordRow(in));
        return;
    }
    QCOMPARE(inspectionRecordRow(in).amount, Money{satang});
    // The letter no. is the one required box; the amount is not read by the check.
    QCOMPARE(recordInputMissing({"  /  /    ", "", "12a"}), QStringLiteral("ต้องใส่เลขที่เอกสารด้วย"));
}

void TestInspectionStatements::nextNumberIsTheHighestPlusOne()
{
    test::FixtureDb db;
    auto next = [&](const QString& profit, const QString& contract) {
        db::Query q(db.connection());
        addInspectionRecordNumbers(q, profit, contract);
        q.open();
        return nextNumberAfterLast(q, QStringLiteral("Inspecttion_Order_no"));
    };
    // With no records the first number is 1.
    QCOMPARE(next("01", "05/2566"), qint64(1));
    // Numbers 1, 2 and 10 (the gap left by rows written elsewhere): the next is
    // 11, not 3 and not the count + 1; another contract or profit centre
    // counts on its own.
    db.addInspection({.contractId = "05/2566", .bergMoney = "1"});
    db.addInspection({.contractId = "05/2566", .bergMoney = "1"});
    db.exec({"INSERT INTO TLD_MainInspction (Profit_code, Contract_id, Inspecttion_Order_no, Document_no, Berg_Money)",
             "VALUES ('01', '05/2566', 10, 'x', 1)"});
    db.addInspection({.profit = "02", .contractId = "05/2566", .bergMoney = "1"});
    QCOMPARE(next("01", "05/2566"), qint64(11));
    // Profit centre 02 has one record, so its next number is 2.
    QCOMPARE(next("02", "05/2566"), qint64(2));
    QCOMPARE(next("01", "06/2566"), qint64(1));
}

void TestInspectionStatements::recordAndStatusStatementsStoreTheTypedTexts()
{
    test::FixtureDb db;
    // The user name holds a quote, to show that the stamp is escaped too.
    const EntryStamp stamp{"o'neil", "18/03/2567", "P"};
    db::Query q(db.connection());
    addInspectionRecordInsert(q, "01", "05/2566", 1, {"01/03/2567", "ศธ 'ด่วน'", Money{1250000}}, stamp);
    QCOMPARE(q.lines().at(7), QStringLiteral("('01','05/2566',1"));
    QCOMPARE(q.lines().at(8), QStringLiteral(", '01/03/2567', 'ศธ ''ด่วน''', 12500.00"));
    q.execSQL();
    QCOMPARE(q.rowsAffected(), 1);

    auto stored = [&](const QString& sql) {
        db::Query r(db.connection());
        r.add(sql);
        r.open();
        QStringList row;
        for (int c = 0; c < r.result().columnCount(); ++c)
            row << r.field(c).asString();
        return row;
    };
    const QString record = "SELECT FN_Receip_Date, Document_no, Berg_Money, Last_Status, User_entry_MainInspec,"
                           " date_entry_mainInspec, Inspection_status, Job_Code_Entnry FROM TLD_MainInspction";
    // Read back, the numeric `Berg_Money` shows 12500 without decimals, `Last_Status` is empty,
    // the status is `A` and the stamp keeps its quote.
    QCOMPARE(stored(record), (QStringList{"01/03/2567", "ศธ 'ด่วน'", "12500", "", "o'neil", "18/03/2567", "A", "P"}));

    q.clear();
    addInspectionRecordUpdate(q, "01", "05/2566", 1, {"02/03/2567", "ศธ 2", Money{50}});
    // 50 satang is written as 0.50.
    QCOMPARE(q.lines().at(3), QStringLiteral(", Berg_Money  =0.50"));
    q.execSQL();
    QCOMPARE(q.rowsAffected(), 1);
    // The update changes only the date, letter number and amount; the stamp, status and job code
    // stay from the insert.
    QCOMPARE(stored(record), (QStringList{"02/03/2567", "ศธ 2", "0.5", "", "o'neil", "18/03/2567", "A", "P"}));
    // Another contract's record of that number changes nothing.
    q.clear();
    // The update is keyed by profit centre, contract and number, so profit centre 02's record 1 is
    // not touched.
    addInspectionRecordUpdate(q, "02", "05/2566", 1, {"x", "y", Money{1}});
    q.execSQL();
    QCOMPARE(q.rowsAffected(), 0);

    q.clear();
    // Status 1 of record 1 carries the typed date, status and remark with its quotes, plus the
    // stamp's date and user.
    addStatusInsert(q, "01", "05/2566", 1, 1, {"05/03/2567", "ส่ง'คืน", "ขาด 'ใบเสร็จ'"}, stamp);
    q.execSQL();
    q.clear();
    // Copying the same status onto the record's `Last_Status` is a separate statement from the
    // status insert.
    addLastStatusUpdate(q, "01", "05/2566", 1, "ส่ง'คืน");
    q.execSQL();
    QCOMPARE(q.rowsAffected(), 1);
    QCOMPARE(stored("SELECT Inspecttion_detail_no, inspec_datail_date, inspec_status, inspec_remark,"
                    " date_entry_inspec_detail, user_entry_inspec_detail FROM TLD_Inspction_Detail"),
             (QStringList{"1", "05/03/2567", "ส่ง'คืน", "ขาด 'ใบเสร็จ'", "18/03/2567", "o'neil"}));
    QCOMPARE(stored("SELECT Last_Status FROM TLD_MainInspction"), QStringList{"ส่ง'คืน"});
}

QTEST_GUILESS_MAIN(TestInspectionStatements)
#include "test_inspection_statements.moc"
