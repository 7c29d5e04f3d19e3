// The loan register's start and list panels: the panels in front, the search
// with each filter alone and together, the contract list grid, and the
// deletion of a contract with its children and its log row.
#include "LoanRegisterFixture.h"
#include "contracts/ContractListGrid.h"
#include "support/AppTestMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace ld;
using namespace ld::test;

namespace {

// Five contracts over two profit centres; 05/2566 exists under both.
void addContracts(FixtureDb& db)
{
    // Contract 05/2566 of profit centre 01 fills every column for gridColumns and the delete
    // tests. Its remainder is 10000 − 2500 − 7500 = 0, and its receipt R-100 is matched by the
    // receipt filters.
    db.addContract({.profit = "01", .contractId = "05/2566", .dateEntry = "05/03/2567", .deptCode = "100101",
                    .loanDate = "2024-03-05", .successDate = "2024-03-10", .noDateLoan = "15",
                    .dueDate = "2024-03-25", .importantDoc = "IV-1", .loanObject = "ค่าเดินทาง ไปราชการ",
                    .empName = "นางสมศรี มีสุข", .loanMoney = "10000", .songChaiMoney = "2500",
                    .deegaMoney = "7500", .remark = "ครบ", .userEntry = "maker", .bookNo = "ศธ 1/2567",
                    .receiveNo = "R-100", .organizedDate = "06/03/2567", .debtNumber = "D-9",
                    .extendTime = "ขยาย 1"});
    // Entered on the session's date 18/03/2567, so this is the only contract the entry-date filter
    // finds.
    db.addContract({.profit = "01", .contractId = "12/2566", .dateEntry = "18/03/2567", .loanObject = "จัดซื้อวัสดุ",
                    .loanMoney = "1234.5", .receiveNo = "R-200"});
    // Profit centre 02 with receipt X-300, so the filter "R-" leaves it out. Its February entry
    // date keeps it out of the March month filter.
    db.addContract({.profit = "02", .contractId = "07/2567", .dateEntry = "01/02/2567",
                    .loanObject = "ค่าเดินทาง สัมมนา", .loanMoney = "500", .receiveNo = "X-300"});
    // Has a null purpose and a null repaid amount, and an entry date in 2566. It drops out of the
    // empty-purpose and month filters, and gridColumns shows its missing repayment as 0.
    db.addContract({.profit = "01", .contractId = "01/2567", .dateEntry = "20/03/2566", .loanObject = std::nullopt,
                    .loanMoney = "1000", .songChaiMoney = std::nullopt});
    // A second 05/2566 under profit centre 02. It has no receipt number, so only 01's 05/2566
    // matches a receipt filter.
    db.addContract({.profit = "02", .contractId = "05/2566", .dateEntry = "10/03/2567", .loanObject = "อบรม",
                    .empName = "นายอื่น", .loanMoney = "300"});
}

// The children of both contracts 05/2566: repayments, inspection records,
// status rows and vouchers.
void addChildren(FixtureDb& db)
{
    // Both contracts 05/2566 get the same children. The delete tests can then check that removing
    // 01's rows leaves 02's rows in place.
    for (const char* profit : {"01", "02"}) {
        const QString p = QString::fromLatin1(profit);
        db.addRepayment({.profit = p, .contractId = "05/2566", .dateReceived = "10/03/2567", .docType = "D",
                         .amount = "1000"});
        db.addRepayment({.profit = p, .contractId = "05/2566", .dateReceived = "11/03/2567", .docType = "I",
                         .amount = "1500"});
        db.addInspection({.profit = p, .contractId = "05/2566", .bergMoney = "100"});
        db.exec({"INSERT INTO TLD_Inspction_Detail (Profit_code, Contract_id, Inspecttion_Order_no,"
                 " Inspecttion_detail_no, inspec_datail_date, inspec_status, inspec_remark,"
                 " date_entry_inspec_detail, user_entry_inspec_detail)",
                 "VALUES ('" + p + "', '05/2566', 1, 1, '12/03/2567', 'รอตรวจสอบ', '', '12/03/2567', 'x')"});
        // Vouchers are added through raw SQL. deleteRemovesContractAndChildrenAndLogs expects 01's
        // voucher row to survive the deletion.
        db.exec({"INSERT INTO TLD_Deega (Profit_code, Contract_id, DeegaOrder_no, Deega_Date, Fund_type, Deega_Money)",
                 "VALUES ('" + p + "', '05/2566', 1, '13/03/2567', 'F', 7500)"});
    }
}

// A set optional checks its box even when its text is empty. An empty contract leaves CheckBox1
// unchecked.
struct Filters {
    QString contract;  // CheckBox1 when not empty
    std::optional<QString> purpose;
    std::optional<QString> receipt;
    int radio = 0;     // 0 none checked, 1..3 RadioButton1..3
    QString date;      // edtDate_entry2
    QString month;     // edtMonth_Year_entry2
};

// Radio 0 and empty date or month texts leave those controls as they were. On a second call, the
// earlier radio choice and today's date stay in place unless the call sets them.
void applyFilters(entry::TfrmEntry_LoanDebtor* w, const Filters& f)
{
    w->CheckBox1->setChecked(!f.contract.isEmpty());
    w->edtContract_id2->setText(f.contract);
    w->CheckBox2->setChecked(f.purpose.has_value());
    w->edtloan_object2->setText(f.purpose.value_or(QString()));
    w->CheckBox3->setChecked(f.receipt.has_value());
    w->edtReceive_No2->setText(f.receipt.value_or(QString()));
    if (f.radio == 1)
        w->RadioButton1->setChecked(true);
    if (f.radio == 2)
        w->RadioButton2->setChecked(true);
    if (f.radio == 3)
        w->RadioButton3->setChecked(true);
    if (!f.date.isEmpty())
        w->edtDate_entry2->setText(f.date);
    if (!f.month.isEmpty())
        w->edtMonth_Year_entry2->setText(f.month);
}

} // namespace

// Lets QTest carry Filters as a column type in searchFilters_data.
Q_DECLARE_METATYPE(Filters)

class TestEntryLoanDebtorList : public QObject {
    Q_OBJECT
private slots:
    void startPanelAndPanels();
    void searchFilters_data();
    void searchFilters();
    void searchStatementLines();
    void noMatchKeepsTitlesAndOneEmptyRow();
    void gridColumns();
    void sharedGridColumn4();
    void deleteRemovesContractAndChildrenAndLogs();
    void deleteCopiesQuotedTextsIntoTheLog();
    void deleteCancelChangesNothing();
    void deleteFailureLeavesEverything();
    void deleteOfAnotherProfitCentreIsRefused();
    void deleteWithNoContractSelected();
};

void TestEntryLoanDebtorList::startPanelAndPanels()
{
    LoanRegisterFixture f;
    f.open();
    auto* w = f.w;
    QCOMPARE(w->Label1->text(), QStringLiteral("การบันทึกข้อมูลเงินยืมทดลองจ่าย"));
    QCOMPARE(w->btnAdd_Data->text(), QStringLiteral("เพิ่มข้อมูล"));
    QCOMPARE(w->btnEdit_Data->text(), QStringLiteral("แก้ไขข้อมูล/ลบข้อมูล"));
    QCOMPARE(w->btnExit1->text(), QStringLiteral("กลับสู่เมนูหลัก"));
    QCOMPARE(w->btnShow_Data->text(), QStringLiteral("แสดงข้อมูล"));
    QCOMPARE(w->btnEdit_data2->text(), QStringLiteral("แก้ไขข้อมูล"));
    QCOMPARE(w->btnDelete_Data->text(), QStringLiteral("ลบข้อมูล"));
    QCOMPARE(w->btnExit2->text(), QStringLiteral("ออก"));
    // Creation: only the start panel, today's date and month in the date boxes.
    QCOMPARE(w->frontPanel(), w->Panel1);
    QVERIFY(!w->Panel2->isVisible());
    QVERIFY(!w->Panel3->isVisible());
    QCOMPARE(w->edtDate_entry2->text(), QStringLiteral("18/03/2567"));
    QCOMPARE(w->edtMonth_Year_entry2->text(), QStringLiteral("03/2567"));
    QVERIFY(!w->RadioButton1->isChecked() && !w->RadioButton2->isChecked() && !w->RadioButton3->isChecked());
    // EntryMode stays 0 until one of the start panel's buttons is pressed.
    QCOMPARE(w->EntryMode, 0);

    // Edit/delete shows the list over the start panel; exit uncovers it.
    f.click(w->btnEdit_Data);
    QCOMPARE(w->EntryMode, 2);
    QCOMPARE(w->frontPanel(), w->Panel2);
    QVERIFY(w->Panel2->isVisible());
    QVERIFY(!w->btnAdd_Data->isEnabled()); // covered controls take no input
    f.click(w->btnExit2);
    QCOMPARE(w->frontPanel(), w->Panel1);
    QVERIFY(w->btnAdd_Data->isEnabled());
    // Leaving the list panel keeps the last EntryMode. Only the add and edit buttons change it.
    QCOMPARE(w->EntryMode, 2);

    // Add shows the entry panel over the start panel; its exit uncovers it.
    f.click(w->btnAdd_Data);
    QCOMPARE(w->EntryMode, 1);
    QCOMPARE(w->frontPanel(), w->Panel3);
    f.click(w->btnExit3);
    QCOMPARE(w->frontPanel(), w->Panel1);

    // Back to the main menu hides the window.
    f.click(w->btnExit1);
    QVERIFY(!w->isVisible());
    // None of these moves shows a dialog.
    QVERIFY(f.dialogs.shown().empty());
}

void TestEntryLoanDebtorList::searchFilters_data()
{
    QTest::addColumn<Filters>("filters");
    QTest::addColumn<QStringList>("expected"); // "contract@profit", in list order

    // Contract numbers in descending text order: "12" > "07" > "05" > "01". The two 05/2566 rows
    // have no fixed profit order, so "@*" stands for either one.
    const QStringList all{"12/2566@01", "07/2567@02", "05/2566@*", "05/2566@*", "01/2567@01"};
    QTest::newRow("nothing checked: every profit centre, descending text") << Filters{} << all;
    // With RadioButton1 checked, the date box is ignored even though it holds a date that matches
    // nothing.
    QTest::newRow("all radio") << Filters{.radio = 1, .date = "01/01/2500"} << all;
    QTest::newRow("contract number") << Filters{.contract = "05/2566"} << QStringList{"05/2566@*", "05/2566@*"};
    QTest::newRow("purpose contained") << Filters{.purpose = "เดินทาง"}
                                       << QStringList{"07/2567@02", "05/2566@01"};
    // An empty purpose still adds a contains-test, which matches any non-null purpose. Only
    // 01/2567, whose purpose is null, drops out.
    QTest::newRow("empty purpose: every non-null purpose")
        << Filters{.purpose = ""} << QStringList{"12/2566@01", "07/2567@02", "05/2566@*", "05/2566@*"};
    // "R-" is found in R-100 and R-200 but not in X-300.
    QTest::newRow("receipt contained") << Filters{.receipt = "R-"} << QStringList{"12/2566@01", "05/2566@01"};
    QTest::newRow("entry date") << Filters{.radio = 2, .date = "18/03/2567"} << QStringList{"12/2566@01"};
    // The month filter compares characters 4 to 10 of the dd/mm/yyyy entry date, so 05/03/2567
    // gives 03/2567. 01/2567 (20/03/2566) and 07/2567 (01/02/2567) fall outside.
    QTest::newRow("entry month 03/2567")
        << Filters{.radio = 3, .month = "03/2567"} << QStringList{"12/2566@01", "05/2566@*", "05/2566@*"};
    // Filters combine: of the two "เดินทาง" contracts, only 05/2566 of 01 was entered in March
    // 2567.
    QTest::newRow("purpose and month") << Filters{.purpose = "เดินทาง", .radio = 3, .month = "03/2567"}
                                       << QStringList{"05/2566@01"};
    QTest::newRow("contract and receipt") << Filters{.contract = "05/2566", .receipt = "R"}
                                          << QStringList{"05/2566@01"};
    QTest::newRow("contract, purpose, receipt and date")
        << Filters{.contract = "12/2566", .purpose = "วัสดุ", .receipt = "200", .radio = 2, .date = "18/03/2567"}
        << QStringList{"12/2566@01"};
}

void TestEntryLoanDebtorList::searchFilters()
{
    QFETCH(Filters, filters);
    QFETCH(QStringList, expected);
    // Each row builds a fresh database and window, so no row's filters carry over to the next.
    LoanRegisterFixture f;
    addContracts(f.db);
    f.open();
    f.click(f.w->btnEdit_Data);
    applyFilters(f.w, filters);
    f.click(f.w->btnShow_Data);
    // A search with matches shows no dialog at all.
    QCOMPARE(f.dialogs.texts(), QStringList());

    QStringList got;
    QStringList profits = f.w->listedProfitCodes();
    // The window keeps one profit code for each listed row below the title row.
    QCOMPARE(profits.size(), f.w->StringGrid1->rowCount() - 1);
    for (int r = 1; r < f.w->StringGrid1->rowCount(); ++r) {
        // Column 0 numbers the listed rows from 1.
        QCOMPARE(f.w->StringGrid1->cell(0, r), QString::number(r));
        got << f.w->StringGrid1->cell(1, r) + "@" + profits.at(r - 1);
    }
    // Two contracts of one number come in either order.
    for (int i = 0; i < expected.size(); ++i)
        if (expected[i].endsWith("@*") && i < got.size())
            got[i] = got[i].section('@', 0, 0) + "@*";
    // Compares the whole list, so an extra or missing row fails even when all the wildcard
    // positions match.
    QCOMPARE(got, expected);
    QCOMPARE(f.w->StringGrid1->fixedRows(), 1);
}

void TestEntryLoanDebtorList::searchStatementLines()
{
    LoanRegisterFixture f;
    addContracts(f.db);
    f.open();
    f.click(f.w->btnEdit_Data);
    // A purpose with a quote exercises escaping in the statement. The month filter shows the
    // SUBSTRING form of the entry date.
    applyFilters(f.w, {.contract = "05/2566", .purpose = "a'b", .receipt = "R", .radio = 3, .month = "03/2567"});
    f.click(f.w->btnShow_Data);
    QCOMPARE(f.w->ADOQuery1->lines(),
             (QStringList{"SELECT *",
                          ",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2",
                          ",CONCAT( DAY([loan_due_date]), '/', MONTH([loan_due_date]), '/',YEAR([loan_due_date])+543) AS "
                          "loan_due_date2",
                          ",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS "
                          "success_date2",
                          "FROM TLD_Main_LoanDebtor", "WHERE Contract_id  is not null", "And Contract_id ='05/2566'",
                          "And loan_object like '%a''b%'", "And Receive_No like '%R%'",
                          "And SUBSTRING(date_entry,4,7) = '03/2567'", "ORDER BY Contract_id DESC"}));
    // The quoted purpose matched nothing and changed nothing.
    QCOMPARE(f.dialogs.texts(), QStringList{kNotFound});
    // The search only reads: all five contracts are still there after the quoted filter.
    QCOMPARE(f.db.count("TLD_Main_LoanDebtor"), 5);

    f.dialogs.clear();
    applyFilters(f.w, {.radio = 2, .date = "18/03/2567"});
    f.click(f.w->btnShow_Data);
    // Radio 2 tests the whole entry date for equality. The contract, purpose and receipt boxes
    // were unchecked by this second applyFilters.
    QVERIFY(f.w->ADOQuery1->lines().contains("And date_entry = '18/03/2567'"));
}

void TestEntryLoanDebtorList::noMatchKeepsTitlesAndOneEmptyRow()
{
    LoanRegisterFixture f;
    addContracts(f.db);
    f.open();
    f.click(f.w->btnEdit_Data);
    f.click(f.w->btnShow_Data);
    // Five contracts plus the title row.
    QCOMPARE(f.w->StringGrid1->rowCount(), 6);
    applyFilters(f.w, {.contract = "99/2599"});
    f.click(f.w->btnShow_Data);
    QCOMPARE(f.dialogs.texts(), QStringList{kNotFound});
    // No match keeps the title row and adds one blank row of 20 empty cells, with no profit codes
    // listed.
    QCOMPARE(f.w->StringGrid1->rowCount(), 2);
    QCOMPARE(f.w->StringGrid1->colCount(), 20);
    QCOMPARE(f.w->StringGrid1->cell(1, 0), QStringLiteral("เลขที่สัญญา"));
    QCOMPARE(f.w->StringGrid1->rowCells(1), QStringList(20, QString()));
    QVERIFY(f.w->listedProfitCodes().isEmpty());
}

void TestEntryLoanDebtorList::gridColumns()
{
    LoanRegisterFixture f;
    addContracts(f.db);
    f.open();
    f.click(f.w->btnEdit_Data);
    applyFilters(f.w, {.contract = "05/2566", .receipt = "R-100"});
    f.click(f.w->btnShow_Data);
    auto* g = f.w->StringGrid1;
    QCOMPARE(g->colCount(), 20);
    QCOMPARE(g->rowCells(0),
             (QStringList{"ลำดับ ", "เลขที่สัญญา", "เลขที่หนังสือต้นเรื่อง", "เลขที่รับ", "วันที่บันทึกข้อมูล",
                          "หน่วยงาน", "วันที่ยืม", "วันที่จัด", "วันที่เสร็จสิ้นภารกิจ", "เลขที่ตั้งหนี้", "เลขที่ใบสำคัญ",
                          "วันที่ครบกำหนด", "จำนวนเงินยืม", "เงินส่งใช้", "ฏีกา", "คงเหลือ(ยืม-ส่งใช้-ฏีกา)",
                          "วัตถุประสงค์การยืม", "ชื่อผู้ยืม", "หมายเหตุ", "ขยายระยะเวลา"}));
    // Loan, success and due dates are built by CONCAT without zero padding and shown with a
    // leading apostrophe, as in '5/3/2567. The stored organised date keeps its padding. Money
    // columns get two decimals and thousands separators, and the remainder is 10000 − 2500 − 7500
    // = 0.00.
    QCOMPARE(g->rowCells(1),
             (QStringList{"1", "05/2566", "ศธ 1/2567", "R-100", "05/03/2567", "100101", "'5/3/2567", "'06/03/2567",
                          "'10/3/2567", "D-9", "IV-1", "'25/3/2567", "10,000.00", "2,500.00", "7,500.00", "0.00",
                          "ค่าเดินทาง ไปราชการ", "นางสมศรี มีสุข", "ครบ", "ขยาย 1"}));
    // The first twelve columns get set widths. The last eight keep the grid's default width, and
    // the user may still resize all of them.
    const int widths[] = {30, 80, 80, 80, 80, 80, 100, 100, 100, 100, 180, 150};
    for (int c = 0; c < 12; ++c)
        QCOMPARE(g->colWidth(c), widths[c]);
    for (int c = 12; c < 20; ++c)
        QCOMPARE(g->colWidth(c), g->defaultColWidth());
    QVERIFY(g->columnsResizable());

    // A missing repaid amount counts as 0.
    applyFilters(f.w, {.contract = "01/2567"});
    f.click(f.w->btnShow_Data);
    QCOMPARE(g->cell(12, 1), QStringLiteral("1,000.00"));
    QCOMPARE(g->cell(13, 1), QStringLiteral("0.00"));
    QCOMPARE(g->cell(15, 1), QStringLiteral("1,000.00"));
    applyFilters(f.w, {.contract = "12/2566"});
    f.click(f.w->btnShow_Data);
    // A stored 1234.5 is shown as 1,234.50.
    QCOMPARE(g->cell(12, 1), QStringLiteral("1,234.50"));
}

// Fills a separate grid from a hand-written query. The query provides Vendor_ID and empty
// date-text columns in place of the ones the window's search builds.
void TestEntryLoanDebtorList::sharedGridColumn4()
{
    // The two other windows' column 4: empty, or the department's vendor number.
    LoanRegisterFixture f;
    addContracts(f.db);
    ui::StringGrid grid;
    db::Query q(f.db.connection());
    q.add("SELECT *, 'V77' AS Vendor_ID, '' AS loan_date2, '' AS loan_due_date2, '' AS success_date2");
    q.add("FROM TLD_Main_LoanDebtor WHERE Profit_code='01' ORDER BY Contract_id");
    q.open();
    // Returns one profit code per data row. Here that is the three contracts of 01, in ascending
    // contract order.
    QStringList profits = entry::fillContractListGrid(&grid, q, entry::ContractListColumn4::empty());
    QCOMPARE(profits, (QStringList{"01", "01", "01"}));
    QCOMPARE(grid.cell(4, 0), QStringLiteral("-"));
    QCOMPARE(grid.cell(4, 1), QString());
    // Ascending order puts 01/2567 on the first data row.
    QCOMPARE(grid.cell(1, 1), QStringLiteral("01/2567"));
    // Filling the same grid again from the same query still lists the three rows. The row count
    // stays 4 rather than growing.
    entry::fillContractListGrid(&grid, q, entry::ContractListColumn4::vendorId());
    QCOMPARE(grid.cell(4, 0), QStringLiteral("Vendor ID"));
    QCOMPARE(grid.cell(4, 3), QStringLiteral("V77"));
    QCOMPARE(grid.rowCount(), 4);
}

void TestEntryLoanDebtorList::deleteRemovesContractAndChildrenAndLogs()
{
    // The database clock is late in the evening: the log keeps 24-hour time.
    LoanRegisterFixture f(QDateTime(QDate(2024, 3, 18), QTime(23, 5, 9)));
    addContracts(f.db);
    addChildren(f.db);
    f.open();
    f.click(f.w->btnEdit_Data);
    f.click(f.w->btnShow_Data);
    // Picks 01's 05/2566 among the two contracts of that number.
    QVERIFY(f.selectListed("05/2566", "01"));
    f.click(f.w->btnDelete_Data);

    // The confirmation joins contract, purpose and formatted amount with carriage returns. The
    // success message follows once the user agrees.
    QCOMPARE(f.dialogs.texts(),
             (QStringList{"ยืนยันการลบข้อมูล \rเลขที่สัญญา : 05/2566\rวัตถุประสงค์ :ค่าเดินทาง ไปราชการ\r"
                          "จำนวนเงินยืม :10,000.00\r",
                          kDeleted}));
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Confirm);

    const QString mine = "Profit_code='01' AND Contract_id='05/2566'";
    const QString theirs = "Profit_code='02' AND Contract_id='05/2566'";
    // Each of 01's rows is gone from the contract, repayment, inspection and inspection-detail
    // tables, while 02's rows remain.
    for (const char* table : {"TLD_Main_LoanDebtor", "TLD_Received", "TLD_MainInspction", "TLD_Inspction_Detail"}) {
        QCOMPARE(f.count(QString::fromLatin1(table) + " WHERE " + mine), 0);
        QVERIFY2(f.count(QString::fromLatin1(table) + " WHERE " + theirs) > 0, table);
    }
    // Vouchers are not part of the deletion: 01's row in TLD_Deega stays.
    QCOMPARE(f.count("TLD_Deega WHERE " + mine), 1);
    // 5 − 1 = 4 contracts remain.
    QCOMPARE(f.count("TLD_Main_LoanDebtor"), 4);

    // The log gets one row copying the deleted contract's columns. The deleting user and the date
    // come from the session, and the time comes from the database clock.
    QCOMPARE(f.count("TLDR_Delete_MainLoan_log"), 1);
    db::Query log(f.db.connection());
    log.add("SELECT * FROM TLDR_Delete_MainLoan_log");
    log.open();
    auto v = [&](const char* n) { return log.fieldByName(QString::fromLatin1(n)).asString(); };
    QCOMPARE(v("Profit_code"), QStringLiteral("01"));
    QCOMPARE(v("Contract_id"), QStringLiteral("05/2566"));
    QCOMPARE(v("date_entry"), QStringLiteral("05/03/2567"));
    QCOMPARE(v("Dept_Code"), QStringLiteral("100101"));
    QCOMPARE(v("loan_date"), QStringLiteral("2024-03-05"));
    QCOMPARE(v("success_date"), QStringLiteral("2024-03-10"));
    QCOMPARE(log.fieldByName("NoDate_loan").asInteger(), 15);
    QCOMPARE(v("loan_object"), QStringLiteral("ค่าเดินทาง ไปราชการ"));
    QCOMPARE(v("loan_due_date"), QStringLiteral("2024-03-25"));
    QCOMPARE(v("loan_emp_name"), QStringLiteral("นางสมศรี มีสุข"));
    QCOMPARE(log.fieldByName("loan_money").asFloat(), 10000.0);
    QCOMPARE(v("User_Entry"), QStringLiteral("maker"));
    QCOMPARE(v("User_Delete"), QStringLiteral("clerk"));
    QCOMPARE(v("Delete_Date"), QStringLiteral("18/03/2567"));
    QCOMPARE(v("Delete_Time"), QStringLiteral("23:05:09"));

    // The list was searched again: the deleted contract is gone from it.
    QCOMPARE(f.listedContracts(), (QStringList{"12/2566", "07/2567", "05/2566", "01/2567"}));
    QCOMPARE(f.w->listedProfitCodes(), (QStringList{"01", "02", "02", "01"}));
}

void TestEntryLoanDebtorList::deleteCopiesQuotedTextsIntoTheLog()
{
    LoanRegisterFixture f;
    // Each text column holds a quote and the number of days is null, to check that the log copy
    // keeps both.
    f.db.addContract({.contractId = "09/2566", .dateEntry = "01/03/2567", .deptCode = "O'D", .noDateLoan = std::nullopt,
                      .loanObject = "ค่า 'พิเศษ'", .empName = "O'Neil", .loanMoney = "99.95", .userEntry = "it's"});
    f.open();
    f.click(f.w->btnEdit_Data);
    f.click(f.w->btnShow_Data);
    // The list holds only this contract, so deletion acts on it without a row being picked.
    f.click(f.w->btnDelete_Data);
    // Deleted, then the emptied list says so.
    QCOMPARE(f.dialogs.texts(), (QStringList{f.dialogs.texts().value(0), kDeleted, kNotFound}));
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Confirm);
    QCOMPARE(f.value("SELECT loan_object FROM TLDR_Delete_MainLoan_log"), QStringLiteral("ค่า 'พิเศษ'"));
    QCOMPARE(f.value("SELECT loan_emp_name FROM TLDR_Delete_MainLoan_log"), QStringLiteral("O'Neil"));
    QCOMPARE(f.value("SELECT Dept_Code FROM TLDR_Delete_MainLoan_log"), QStringLiteral("O'D"));
    QCOMPARE(f.value("SELECT User_Entry FROM TLDR_Delete_MainLoan_log"), QStringLiteral("it's"));
    // The amount 99.95 reaches the log unchanged.
    QCOMPARE(f.value("SELECT loan_money FROM TLDR_Delete_MainLoan_log"), QStringLiteral("99.95"));
    // A contract without a number of days keeps it missing in the log.
    QCOMPARE(f.count("TLDR_Delete_MainLoan_log WHERE NoDate_loan IS NULL"), 1);
}

void TestEntryLoanDebtorList::deleteCancelChangesNothing()
{
    LoanRegisterFixture f;
    addContracts(f.db);
    addChildren(f.db);
    f.open();
    f.click(f.w->btnEdit_Data);
    f.click(f.w->btnShow_Data);
    QVERIFY(f.selectListed("05/2566", "01"));
    // Rows added after the search would show if the list were searched again.
    f.db.addContract({.contractId = "99/2566", .loanMoney = "1"});
    // The next confirmation is answered No.
    f.dialogs.answerNext(false);
    f.click(f.w->btnDelete_Data);
    QCOMPARE(f.dialogs.shown().size(), size_t(1));
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Confirm);
    QCOMPARE(f.count("TLD_Main_LoanDebtor"), 6);
    // Nothing was removed: 2 repayments, 1 inspection and 1 detail row for each profit centre.
    QCOMPARE(f.count("TLD_Received"), 4);
    QCOMPARE(f.count("TLD_MainInspction"), 2);
    QCOMPARE(f.count("TLD_Inspction_Detail"), 2);
    QCOMPARE(f.count("TLDR_Delete_MainLoan_log"), 0);
    QVERIFY(!f.listedContracts().contains("99/2566"));
}

void TestEntryLoanDebtorList::deleteFailureLeavesEverything()
{
    LoanRegisterFixture f;
    addContracts(f.db);
    addChildren(f.db);
    // The trigger aborts any deletion from TLD_Received. Deletion then fails partway, after the
    // log row and possibly the contract row were written.
    f.db.exec({"CREATE TRIGGER fail_received BEFORE DELETE ON TLD_Received BEGIN SELECT RAISE(ABORT,'injected'); END"});
    f.open();
    f.click(f.w->btnEdit_Data);
    f.click(f.w->btnShow_Data);
    QVERIFY(f.selectListed("05/2566", "01"));
    f.click(f.w->btnDelete_Data);
    // The confirmation is followed by an error dialog that carries the database's message.
    QCOMPARE(f.dialogs.shown().size(), size_t(2));
    QCOMPARE(f.dialogs.shown()[1].kind, Shown::Error);
    QVERIFY2(f.dialogs.shown()[1].text.contains("injected"), qPrintable(f.dialogs.shown()[1].text));
    // The log row and the contract's own deletion were rolled back.
    QCOMPARE(f.count("TLDR_Delete_MainLoan_log"), 0);
    QCOMPARE(f.count("TLD_Main_LoanDebtor WHERE Profit_code='01' AND Contract_id='05/2566'"), 1);
    QCOMPARE(f.count("TLD_Received"), 4);
    QCOMPARE(f.count("TLD_MainInspction"), 2);
    QCOMPARE(f.count("TLD_Inspction_Detail"), 2);
    // And the database takes the next change: no transaction was left open.
    f.db.exec({"DROP TRIGGER fail_received"});
    f.dialogs.clear();
    // The same row is still selected, so this second deletion runs on 01's 05/2566 again. Now it
    // succeeds and leaves 4 − 2 = 2 repayments.
    f.click(f.w->btnDelete_Data);
    QCOMPARE(f.dialogs.texts().at(1), kDeleted);
    QCOMPARE(f.count("TLDR_Delete_MainLoan_log"), 1);
    QCOMPARE(f.count("TLD_Received"), 2);
}

void TestEntryLoanDebtorList::deleteOfAnotherProfitCentreIsRefused()
{
    LoanRegisterFixture f;
    addContracts(f.db);
    addChildren(f.db);
    f.open();
    f.click(f.w->btnEdit_Data);
    f.click(f.w->btnShow_Data);
    // Same number as a contract of the session's profit centre, and a number
    // only the other profit centre has.
    for (const char* contract : {"05/2566", "07/2567"}) {
        f.dialogs.clear();
        QVERIFY(f.selectListed(QString::fromLatin1(contract), "02"));
        f.click(f.w->btnDelete_Data);
        // The refusal is the only dialog: no confirmation is shown, and the message names the
        // other profit centre.
        QCOMPARE(f.dialogs.texts(),
                 QStringList{"เลขที่สัญญา : " + QString::fromLatin1(contract)
                             + " เป็นข้อมูลของหน่วยงานอื่น (02) ไม่สามารถลบได้"});
    }
    QCOMPARE(f.count("TLD_Main_LoanDebtor"), 5);
    QCOMPARE(f.count("TLD_Received"), 4);
    QCOMPARE(f.count("TLDR_Delete_MainLoan_log"), 0);
}

void TestEntryLoanDebtorList::deleteWithNoContractSelected()
{
    LoanRegisterFixture f;
    addContracts(f.db);
    f.open();
    f.click(f.w->btnEdit_Data);
    // Without a search, the current row holds empty cells. Two dialogs appear, and the second
    // reports an empty contract number.
    f.click(f.w->btnDelete_Data); // the grid holds only its empty row
    QCOMPARE(f.dialogs.shown().size(), size_t(2));
    QCOMPARE(f.dialogs.shown()[1].kind, Shown::Error);
    // The empty contract number leaves two spaces after the colon.
    QCOMPARE(f.dialogs.shown()[1].text, QStringLiteral("ไม่พบเลขที่สัญญา :  ของหน่วยงานนี้ในฐานข้อมูล ไม่ได้ลบข้อมูล"));
    QCOMPARE(f.count("TLD_Main_LoanDebtor"), 5);
    QCOMPARE(f.count("TLDR_Delete_MainLoan_log"), 0);
}

LD_APP_TEST_MAIN(TestEntryLoanDebtorList)
#include "test_entry_loandebtor.moc"
