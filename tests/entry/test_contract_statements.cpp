// The loan register's statements without its window: the typed input read
// into the values written, and the insert and update run on a database and
// read back as typed.
#include "entry/ContractStatements.h"
#include "platform/db/Query.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace ld;
using namespace ld::entry;

namespace {

ContractInput validInput()
{
    ContractInput in;
    in.contract = "05/2566";
    in.department = "งาน'การเงิน[100101]";
    in.facultyCode = "10";
    in.borrower = "นาย'สมชาย";
    in.loanDate = "20/02/2567";
    in.successDate = "28/02/2567";
    in.dueDate = "01/03/2567";
    in.extendedDueDate = "30/04/2567";
    in.organizedDate = "  /  /    ";
    in.days = " 2";
    in.amount = "12,500.5";
    in.importantDoc = "IV-7";
    in.object = "ไปราชการ 'ด่วน'";
    in.bookNo = "ศธ 0514/1";
    in.receiveNo = "R-55";
    in.debtNumber = "DN-1";
    in.extendTime1 = "e'1";
    return in;
}

} // namespace

class TestContractStatements : public QObject {
    Q_OBJECT
private slots:
    void firstMissing_data();
    void firstMissing();
    void rowReadsDatesDaysAndAmount();
    void rowRefusesWhatCannotBeRead_data();
    void rowRefusesWhatCannotBeRead();
    void insertAndUpdateStoreTheTypedTexts();
};

void TestContractStatements::firstMissing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("all there") << "" << "" << "";
    QTest::newRow("contract") << "contract" << "  /    " << "กรุณาใส่เลขที่สัญญา ด้วย";
    QTest::newRow("department") << "department" << "" << "กรุณา เลือกหน่วยงาน ด้วย";
    QTest::newRow("due date") << "dueDate" << "  /  /    " << "กรุณาใส่วันที่ครบกำหนด ด้วย";
    QTest::newRow("amount 0") << "amount" << "0.00" << "กรุณาใส่จำนวนเงินที่ยืม ด้วย";
    QTest::newRow("amount empty") << "amount" << "" << "กรุณาใส่จำนวนเงินที่ยืม ด้วย";
}

void TestContractStatements::firstMissing()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    ContractInput in = validInput();
    if (field == "contract")
        in.contract = value;
    else if (field == "department")
        in.department = value;
    else if (field == "dueDate")
        in.dueDate = value;
    else if (field == "amount")
        in.amount = value;
    QCOMPARE(in.firstMissing(), message);
}

void TestContractStatements::rowReadsDatesDaysAndAmount()
{
    const ContractRow row = contractRow(validInput(), "01");
    QCOMPARE(row.deptCode, QStringLiteral("100101"));
    QCOMPARE((QStringList{row.loanDate, row.successDate, row.dueDate, row.extendedDueDate}),
             (QStringList{"2024-02-20", "2024-02-28", "2024-03-01", "2024-04-30"}));
    QCOMPARE(row.days, qint64(2));
    QCOMPARE(row.amount, Money{1250050});
}

void TestContractStatements::rowRefusesWhatCannotBeRead_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("amount") << "amount";
    QTest::newRow("days") << "days";
    QTest::newRow("date") << "loanDate";
}

void TestContractStatements::rowRefusesWhatCannotBeRead()
{
    QFETCH(QString, field);
    ContractInput in = validInput();
    (field == "amount" ? in.amount : field == "days" ? in.days : in.loanDate) = "12a/xx/yyyy";
    QVERIFY_THROWS_EXCEPTION(ConversionError, contractRow(in, "01"));
    // The checks read the amount too, and stop at one that is no number.
    if (field == "amount")
        QVERIFY_THROWS_EXCEPTION(ConversionError, in.firstMissing());
}

void TestContractStatements::insertAndUpdateStoreTheTypedTexts()
{
    test::TestDatabase db;
    db::Query q(db.connection());
    ContractRow row = contractRow(validInput(), "01");
    addContractInsert(q, row, "18/03/2567", "o'neil");
    QCOMPARE(q.lines().at(13), QStringLiteral("('01','05/2566','18/03/2567'"));
    QCOMPARE(q.lines().at(17), QStringLiteral(",'2024-03-01','นาย''สมชาย',12500.50"));
    q.execSQL();
    QCOMPARE(q.rowsAffected(), 1);

    auto stored = [&](const char* column) {
        db::Query r(db.connection());
        addContractLookup(r, "01", "05/2566");
        r.open();
        return r.fieldByName(QString::fromLatin1(column)).asString();
    };
    QCOMPARE(stored("loan_object"), QStringLiteral("ไปราชการ 'ด่วน'"));
    QCOMPARE(stored("User_Entry"), QStringLiteral("o'neil"));
    QCOMPARE(stored("Extend_time"), QStringLiteral("e'1"));
    QCOMPARE(stored("NoDate_loan"), QStringLiteral("2"));

    row.typed.object = "ใหม่";
    row.amount = Money{99950};
    q.clear();
    addContractUpdate(q, row);
    QVERIFY(q.lines().contains(", loan_money =999.50"));
    q.execSQL();
    QCOMPARE(q.rowsAffected(), 1);
    QCOMPARE(stored("loan_object"), QStringLiteral("ใหม่"));
    QCOMPARE(stored("loan_money"), QStringLiteral("999.5"));
}

QTEST_GUILESS_MAIN(TestContractStatements)
#include "test_contract_statements.moc"
