// The loan inquiry: the window as it opens, each search criterion alone and
// with the default one, the statement it builds, the master grid, the detail
// panel of a contract (with and without repayments, of another profit
// centre, of the empty row) and the workbook the export writes.
#include "register/session_context.h"
#include "contracts/ContractListGrid.h"
#include "platform/db/Query.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "reports/UQuery_LoandDebt.h"
#include "reports/worksheet_export.h"
#include "support/AppTestMain.h"
#include "support/FixtureDb.h"
#include "support/GoldenWorkbook.h"
#include "support/ScriptedDialogs.h"
#include "support/XlsxInspector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace ld;
using namespace ld::test;
using reports::TfrmQuery_LoandDebt;
using Shown = ScriptedDialogs::Shown;

namespace {

// Text of the information box that a search with no result brings up; the tests compare the
// scripted dialogs' texts with it, so a change of wording in the window must be made here too.
const QString kNotFound = QStringLiteral("ไม่พบข้อมูลที่ต้องการ");
// Text of the box that the detail button shows when it refuses the current row: a contract of
// another profit centre, or the blank row left by an empty result.
const QString kContractNotFound = QStringLiteral("ไม่พบเลขทีสัญญา กรุณาใส่ใหม่");

// Departments: 100101 exists under both profit centres with different
// vendor numbers; 100202 has an empty vendor number (listed); 200303 is
// cancelled and 300404 has none (neither listed).
void addDepartments(FixtureDb& db)
{
    // Active and with a vendor number under profit centre 01, so it is listed first in the
    // department box and is the item chosen when the window opens.
    db.addDepartment({.profit = "01", .deptCode = "100101", .factCode = "10", .deptName = "งานคลัง",
                      .vendorId = "V00101"});
    // An empty vendor number is not NULL, so this department is still listed, and its contracts
    // show an empty Vendor ID cell in the grid.
    db.addDepartment({.profit = "01", .deptCode = "100202", .factCode = "10", .deptName = "งานพัสดุ",
                      .vendorId = ""});
    // Status C keeps it out of the department box, yet masterGrid expects V00303 on contract
    // 13/2566, so the grid's join does not look at the status.
    db.addDepartment({.profit = "01", .deptCode = "200303", .factCode = "20", .deptName = "งานเก่า",
                      .status = "C", .vendorId = "V00303"});
    // Stored with no vendor number at all, which keeps it out of the department box.
    db.addDepartment({.profit = "01", .deptCode = "300404", .factCode = "30", .deptName = "ไม่มีผู้ขาย",
                      .vendorId = std::nullopt});
    // Same code as the first department but under profit centre 02 with another vendor number. The
    // box lists it too, third, because the box is not limited to the user's profit centre. The
    // grid joins on code and profit centre, so 07/2567 gets V20101, not V00101.
    db.addDepartment({.profit = "02", .deptCode = "100101", .factCode = "50", .deptName = "กองคลัง สาขา",
                      .vendorId = "V20101"});
}

// Six contracts over two profit centres; 05/2566 exists under both.
void addContracts(FixtureDb& db)
{
    // Fully repaid (12500 of 12500), so the default criterion 9 leaves it out. Its dates give the
    // Buddhist-era grid cells: 2024-03-05 becomes '5/3/2567 (2024 + 543), and 2024-03-25 becomes
    // '25/3/2567.
    db.addContract({.profit = "01", .contractId = "05/2566", .factCode = "10", .deptCode = "100101",
                    .loanDate = "2024-03-05", .successDate = "2024-03-10", .dueDate = "2024-03-25",
                    .loanObject = "ค่าเดินทาง ไปราชการ", .empName = "นางสมศรี มีสุข", .loanMoney = "12500",
                    .songChaiMoney = "12500", .bookNo = "ศธ 1/2567", .receiveNo = "R-100", .debtNumber = "D-9"});
    // Nothing repaid of 1234.5, so the default search shows it. The amount 1,234.50 and the
    // borrower text สม both match it. It has no due date and no repayments, which
    // detailWithoutRepayments relies on.
    db.addContract({.profit = "01", .contractId = "12/2566", .factCode = "10", .deptCode = "100202",
                    .loanObject = "จัดซื้อวัสดุ", .empName = "นายสมชาย ใจดี", .loanMoney = "1234.5",
                    .songChaiMoney = "0", .bookNo = "ศธ 2/2567", .receiveNo = "R-1000", .debtNumber = "D-99"});
    // Exists only under profit centre 02. Searches still list it because the statement has no
    // profit-centre condition, but the detail button refuses it for the clerk of 01.
    db.addContract({.profit = "02", .contractId = "07/2567", .factCode = "50", .deptCode = "100101",
                    .loanObject = "ค่าเดินทาง สัมมนา", .empName = "นางสาวมาลี", .loanMoney = "12500",
                    .songChaiMoney = "100", .bookNo = "กค 3", .receiveNo = "R-100", .debtNumber = "D-9"});
    // The repaid total is NULL. song_chai_money < loan_money is not true for NULL, so the default
    // search leaves this contract out, while the detail panel shows the total as 0.00. The quote
    // in the name feeds the borrower-with-a-quote row.
    db.addContract({.profit = "01", .contractId = "01/2567", .deptCode = "100202", .loanObject = "อบรม",
                    .empName = "Mr O'Neil", .loanMoney = "1000", .songChaiMoney = std::nullopt,
                    .bookNo = "B-1", .receiveNo = "R-7", .debtNumber = "D-7"});
    // Repaid more than was borrowed (600 of 500), so the default criterion leaves it out. Its
    // department is the cancelled 200303.
    db.addContract({.profit = "01", .contractId = "13/2566", .deptCode = "200303", .loanObject = "สัมมนา",
                    .empName = "นายเกิน", .loanMoney = "500", .songChaiMoney = "600", .bookNo = "B-2",
                    .receiveNo = "R-8", .debtNumber = "D-8"});
    // Same number as the first contract, under profit centre 02, with 0 of 300 repaid. This is the
    // 05/2566 that the default search lists, and the one whose detail is refused even though the
    // user's own 05/2566 exists.
    db.addContract({.profit = "02", .contractId = "05/2566", .factCode = "50", .deptCode = "100101",
                    .loanObject = "อื่น", .empName = "นายอื่น", .loanMoney = "300", .songChaiMoney = "0",
                    .bookNo = "X", .receiveNo = "X", .debtNumber = "X"});
}

// The inquiry open as a child window on a fresh database, a clerk of
// profit centre 01 logged in, every box scripted.
struct InquiryFixture {
    // Fresh database per fixture, so rows added by one test never reach another.
    FixtureDb db;
    ScriptedDialogs dialogs;
    // Hosts the MDI area; showing it in open() is what lets the isVisible checks on the window and
    // its panel come out true.
    QMainWindow main;
    // Ownership passes to main through setCentralWidget in the constructor.
    QMdiArea* area = new QMdiArea;
    // Null until open() runs; every helper below dereferences it, so open() must come first.
    TfrmQuery_LoandDebt* w = nullptr;

    InquiryFixture()
    {
        // The session is global and is reset first, so values left by an earlier test cannot leak
        // in. Profit_code 01 is the centre the detail button compares each picked contract with.
        session() = {};
        session().Profit_code = QStringLiteral("01");
        session().UserName = QStringLiteral("clerk");
        session().Today_BE = QStringLiteral("18/03/2567");
        main.setCentralWidget(area);
        main.resize(1366, 768);
    }

    // Opens the window once the fixture rows are in (its creation reads the
    // department list).
    void open()
    {
        // The department box is filled while the window is created, so departments must be added
        // before this call; rows added afterwards appear only after a new search.
        w = ui::openChildWindow<TfrmQuery_LoandDebt>(area, db.connection());
        main.show();
    }
    // A real mouse click through QTest, so the button's clicked signal runs exactly as it would
    // for a user.
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Button1 runs the search with whatever the boxes hold at that moment.
    void search() { click(w->Button1); }

    QList<QCheckBox*> boxes() const
    {
        // Index i holds criterion i + 1, the numbering that Criteria::ticked and the search rows
        // use.
        return {w->CheckBox1, w->CheckBox2, w->CheckBox3, w->CheckBox4, w->CheckBox5,
                w->CheckBox6, w->CheckBox7, w->CheckBox8, w->CheckBox9};
    }
    // Column 1 of the rows below the titles, in grid order.
    QStringList listed() const
    {
        QStringList out;
        // Starts at 1 to skip the title row. After an empty result this yields one empty string,
        // from the blank row the window leaves.
        for (int r = 1; r < w->StringGrid1->rowCount(); ++r)
            out << w->StringGrid1->cell(1, r);
        return out;
    }
    // Puts the current row on the contract of that number and profit centre.
    bool select(const QString& contract, const QString& profit)
    {
        for (int r = 1; r < w->StringGrid1->rowCount(); ++r) {
            // The same number can be listed under two profit centres, so the row is matched on the
            // profit code the window keeps for each listed row; that list has no title entry,
            // hence r - 1.
            if (w->StringGrid1->cell(1, r) == contract && w->listedProfitCodes().value(r - 1) == profit) {
                w->StringGrid1->setRow(r);
                // Reports whether the grid really moved to the row, so a refused move fails the
                // caller's QVERIFY instead of leaving the test working on the previous row.
                return w->StringGrid1->row() == r;
            }
        }
        return false;
    }
};

// One search: the boxes ticked (1..9) and what is typed.
struct Criteria {
    // Criterion numbers 1 to 9; any box not named here is cleared, including the default box 9.
    QList<int> ticked;
    QString contract;   // edtContract_id1, as the mask shows it
    QString object;
    QString name;
    QString money;
    QString book;
    QString receive;
    QString debt;
    QString dept;       // the item chosen in cmbDept_Code1
};

// Sets the whole form at once, so one search's leftovers never carry into the next.
void apply(InquiryFixture& f, const Criteria& c)
{
    const QList<QCheckBox*> boxes = f.boxes();
    // Every box is written, not just the ticked ones: an empty list runs the search with nothing
    // ticked at all.
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(c.ticked.contains(i + 1));
    // Written even when empty, replacing an earlier apply; the search row that matches every slash
    // depends on an empty contract text.
    f.w->edtContract_id1->setText(c.contract);
    f.w->edtloan_object1->setText(c.object);
    f.w->edtloan_emp_name1->setText(c.name);
    f.w->edtloan_money1->setText(c.money);
    f.w->edtBook_No1->setText(c.book);
    f.w->edtReceive_No1->setText(c.receive);
    f.w->edtDebt_number1->setText(c.debt);
    // Left alone when no department is named, so the box keeps the item it had, the first one
    // after creation.
    if (!c.dept.isEmpty())
        f.w->cmbDept_Code1->setCurrentIndex(f.w->cmbDept_Code1->findText(c.dept));
}

} // namespace

// Needed so that QTest::addColumn and QFETCH can carry Criteria through the data rows of search.
Q_DECLARE_METATYPE(Criteria)

class TestQueryLoanDebt : public QObject {
    Q_OBJECT
private slots:
    void creation();
    void search_data();
    void search();
    void statementLines();
    void typedTextsStayInTheirQuotes();
    void loanAmountThatIsNoNumber();
    void noMatch();
    void masterGrid();
    void detailPanel();
    void detailWithoutRepayments();
    void detailRefusedOutsideTheProfitCentre();
    void exitButtons();
    void exportLayout();
};

void TestQueryLoanDebt::creation()
{
    InquiryFixture f;
    addDepartments(f.db);
    f.open();
    TfrmQuery_LoandDebt* w = f.w;
    QCOMPARE(w->windowTitle(), QStringLiteral("การสอบถามข้อมูลเงินยืม"));
    const QStringList captions{"เลขที่สัญญา", "วัตถุประสงค์การยืม *", "ชื่อผู้ยืม *", "จำนวนยืม",
                               "เลขที่หนังสือต้นเรื่อง *", "เลขที่รับ", "เลขที่ตั้งหนี้", "หน่วยงาน",
                               "ยังส่งใช้ไม่ครบ"};
    // The captions come in criterion order, which proves that boxes()[i] really is criterion i +
    // 1.
    for (int i = 0; i < 9; ++i)
        QCOMPARE(f.boxes()[i]->text(), captions[i]);
    // Only the default criterion, "not yet fully repaid", is drawn in red.
    QCOMPARE(w->CheckBox9->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(w->Button1->text(), QStringLiteral("แสดงข้อมูล"));
    QCOMPARE(w->Button2->text(), QStringLiteral("กลับสู่เมนูหลัก"));
    QCOMPARE(w->btnExp_Excel1->text(), QStringLiteral("Export Excel"));
    QCOMPARE(w->btnShow_Detail->text(), QStringLiteral("แสดงรายละเอียด"));
    QCOMPARE(w->bntExit2->text(), QStringLiteral("ออก"));
    QCOMPARE(w->Label2->text(), QStringLiteral("สอบถามข้อมูล"));
    QCOMPARE(w->GroupBox2->title(), QStringLiteral("ข้อมูล การตรวจสอบ"));
    QCOMPARE(w->GroupBox3->title(), QStringLiteral("รายการส่งใช้เงินยืม"));
    for (const char* name : {"edtContract_id1", "edtloan_object1", "edtloan_emp_name1", "edtloan_money1",
                             "edtBook_No1", "edtReceive_No1", "edtDebt_number1", "cmbDept_Code1", "StringGrid1",
                             "Panel2", "edtContract_id2", "edtDept_Name2", "edtFact_code2", "edtloan_emp_name2",
                             "edtloan_date2", "edtloan_money2", "edtloan_due_date2", "edtloan_object2",
                             "edtsong_chai_money2", "edtloan_deega_money2", "edtloan_deega_date2",
                             "edtSumSongChai_Deega2", "edtTotal2", "edtremark2", "StringGrid2", "edtBerg_Money2",
                             "StringGrid3", "edtSum_table2"})
        QVERIFY2(w->findChild<QWidget*>(QString::fromLatin1(name)), name);
    // The remark box accepts at most 150 characters.
    QCOMPARE(w->edtremark2->maxLength(), 150);
    QVERIFY(w->Memo1->toPlainText().isEmpty());
    QVERIFY(w->edtloan_object2->isReadOnly() && w->edtTotal2->isReadOnly());

    // Creation: panel hidden, boxes emptied, amounts 0.00, only the default
    // criterion ticked.
    QVERIFY(!w->Panel2->isVisible());
    // The contract box is a mask: two digits, a slash and four digits, shown blank.
    QCOMPARE(w->edtContract_id1->text(), QStringLiteral("  /    "));
    for (QLineEdit* e : {w->edtloan_object1, w->edtloan_emp_name1, w->edtBook_No1, w->edtReceive_No1,
                         w->edtDebt_number1})
        QCOMPARE(e->text(), QString());
    // The amount boxes start at 0.00 rather than empty.
    QCOMPARE(w->edtloan_money1->text(), QStringLiteral("0.00"));
    QCOMPARE(w->edtBerg_Money2->text(), QStringLiteral("0.00"));
    QCOMPARE(w->edtSum_table2->text(), QStringLiteral("0.00"));
    // Only the first eight are checked here; box 9 is the default, ticked on creation.
    for (int i = 0; i < 8; ++i)
        QVERIFY(!f.boxes()[i]->isChecked());
    QVERIFY(w->CheckBox9->isChecked());

    // Department list: active departments with a vendor number that is not
    // NULL (an empty one counts), in the database's order; the first shown.
    QStringList items;
    for (int i = 0; i < w->cmbDept_Code1->count(); ++i)
        items << w->cmbDept_Code1->itemText(i);
    // The departments of profit centre 02 are listed as well. The cancelled one and the one with a
    // NULL vendor number are not. The order is the database's, not alphabetical.
    QCOMPARE(items, (QStringList{"งานคลัง[100101]", "งานพัสดุ[100202]", "กองคลัง สาขา[100101]"}));
    QCOMPARE(w->cmbDept_Code1->currentText(), QStringLiteral("งานคลัง[100101]"));
    // Creating the window raises no box, even though no search has run yet.
    QVERIFY(f.dialogs.shown().empty());
}

void TestQueryLoanDebt::search_data()
{
    QTest::addColumn<Criteria>("criteria");
    QTest::addColumn<QStringList>("expected");

    // Contract_id is sorted descending as text, so 13/2566, 12/2566, 07/2567, 05/2566, 01/2567;
    // the two 05/2566 read the same, so their order does not matter here.
    const QStringList all{"13/2566", "12/2566", "07/2567", "05/2566", "05/2566", "01/2567"};
    // With nothing ticked, box 9 included, no condition beyond the non-null contract number
    // remains.
    QTest::newRow("nothing ticked: every contract, newest number first") << Criteria{} << all;
    QTest::newRow("default: not yet fully repaid")
        << Criteria{.ticked = {9}} << QStringList{"12/2566", "07/2567", "05/2566"};
    QTest::newRow("contract number") << Criteria{.ticked = {1}, .contract = "12/2566"} << QStringList{"12/2566"};
    // The blank day places of the mask match any number, so every contract of 2566 is listed,
    // under both profit centres.
    QTest::newRow("contract number, year only")
        << Criteria{.ticked = {1}, .contract = "  /2566"} << QStringList{"13/2566", "12/2566", "05/2566", "05/2566"};
    // An empty contract text still adds the LIKE, and every stored number contains the slash.
    QTest::newRow("contract number, empty box matches every slash") << Criteria{.ticked = {1}} << all;
    QTest::newRow("purpose contained")
        << Criteria{.ticked = {2}, .object = "ค่าเดินทาง"} << QStringList{"07/2567", "05/2566"};
    QTest::newRow("borrower contained") << Criteria{.ticked = {3}, .name = "สม"} << QStringList{"12/2566", "05/2566"};
    QTest::newRow("borrower with a quote") << Criteria{.ticked = {3}, .name = "O'Neil"} << QStringList{"01/2567"};
    // The separator is dropped and the text compared as a number, as the statement test shows with
    // loan_money = 12500.00; both 12500 loans match.
    QTest::newRow("loan amount 12,500.00 as 12500.00")
        << Criteria{.ticked = {4}, .money = "12,500.00"} << QStringList{"07/2567", "05/2566"};
    QTest::newRow("loan amount with satang") << Criteria{.ticked = {4}, .money = "1,234.50"} << QStringList{"12/2566"};
    // 1,234.00 does not match 1234.5: the comparison is exact, with no rounding.
    QTest::newRow("loan amount matching nothing") << Criteria{.ticked = {4}, .money = "1,234.00"} << QStringList{};
    QTest::newRow("letter number contained")
        << Criteria{.ticked = {5}, .book = "ศธ"} << QStringList{"12/2566", "05/2566"};
    // Equality, not LIKE, so R-1000 of 12/2566 is left out.
    QTest::newRow("receipt number exact")
        << Criteria{.ticked = {6}, .receive = "R-100"} << QStringList{"07/2567", "05/2566"};
    // Likewise D-99 of 12/2566 is left out.
    QTest::newRow("debt number exact") << Criteria{.ticked = {7}, .debt = "D-9"} << QStringList{"07/2567", "05/2566"};
    // The code inside the brackets of the chosen item is what gets compared.
    QTest::newRow("department code from the box")
        << Criteria{.ticked = {8}, .dept = "งานพัสดุ[100202]"} << QStringList{"12/2566", "01/2567"};
    // Only the code is compared, not the profit centre, so 100101 lists the contracts of both
    // centres.
    QTest::newRow("department shared by two profit centres")
        << Criteria{.ticked = {8}, .dept = "งานคลัง[100101]"} << QStringList{"07/2567", "05/2566", "05/2566"};
    // 12500 typed without separator or decimals still matches; of the two 12500 loans only 07/2567
    // is not fully repaid (100 of 12500).
    QTest::newRow("amount and not yet fully repaid")
        << Criteria{.ticked = {4, 9}, .money = "12500"} << QStringList{"07/2567"};
    // The 02 department item still gives code 100101, so the 01 contract 05/2566 with the same
    // purpose and receipt matches as well.
    QTest::newRow("purpose, receipt and department")
        << Criteria{.ticked = {2, 6, 8}, .object = "ค่าเดินทาง", .receive = "R-100", .dept = "กองคลัง สาขา[100101]"}
        << QStringList{"07/2567", "05/2566"};
}

void TestQueryLoanDebt::search()
{
    QFETCH(Criteria, criteria);
    QFETCH(QStringList, expected);
    InquiryFixture f;
    addDepartments(f.db);
    addContracts(f.db);
    f.open();
    apply(f, criteria);
    f.search();
    // An empty expected list stands for no match: the information box, and a grid holding only its
    // blank row.
    if (expected.isEmpty()) {
        QCOMPARE(f.dialogs.texts(), QStringList{kNotFound});
        QCOMPARE(f.listed(), QStringList{QString()});
    } else {
        QVERIFY(f.dialogs.shown().empty());
        QCOMPARE(f.listed(), expected);
    }
}

void TestQueryLoanDebt::statementLines()
{
    InquiryFixture f;
    addDepartments(f.db);
    addContracts(f.db);
    f.open();
    // Every criterion at once, so every condition line appears in the statement below.
    apply(f, {.ticked = {1, 2, 3, 4, 5, 6, 7, 8, 9}, .contract = "07/2567", .object = "ค่าเดินทาง",
              .name = "มาลี", .money = "12,500.00", .book = "กค", .receive = "R-100", .debt = "D-9",
              .dept = "กองคลัง สาขา[100101]"});
    f.search();
    // The dates are built in SQL by adding 543 to the year. The join on both department code and
    // profit centre gives each row its own centre's vendor number. The conditions follow the box
    // order and end with the default criterion.
    const QStringList expected{
                 "SELECT *",
                 ",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2",
                 ",CONCAT( DAY([loan_due_date]), '/', MONTH([loan_due_date]), '/',YEAR([loan_due_date])+543) AS "
                 "loan_due_date2",
                 ",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS "
                 "success_date2",
                 "FROM TLD_Main_LoanDebtor",
                 "LEFT JOIN TLDR_DeptCode ON TLD_Main_LoanDebtor.Dept_Code= TLDR_DeptCode.Dept_Code",
                 "AND TLD_Main_LoanDebtor.Profit_code= TLDR_DeptCode.Profit_code",
                 "WHERE TLD_Main_LoanDebtor.Contract_id  is not null",
                 "And TLD_Main_LoanDebtor.Contract_id like '%07/2567%'",
                 "And TLD_Main_LoanDebtor.loan_object like '%ค่าเดินทาง%'",
                 "And TLD_Main_LoanDebtor.loan_emp_name like '%มาลี%'",
                 "And TLD_Main_LoanDebtor.loan_money = 12500.00",
                 "And TLD_Main_LoanDebtor.Book_No like '%กค%'",
                 "And TLD_Main_LoanDebtor.Receive_No = 'R-100'",
                 "And TLD_Main_LoanDebtor.Debt_number = 'D-9'",
                 "And TLD_Main_LoanDebtor.Dept_Code = '100101'",
                 "And TLD_Main_LoanDebtor.song_chai_money < loan_money",
                 "ORDER BY TLD_Main_LoanDebtor.Contract_id DESC",
             };
    // The statement is kept line by line in the query object, exactly as it ran.
    QCOMPARE(f.w->ADOQuery1->lines(), expected);
    // Memo1 holds the same lines, one per text line.
    QCOMPARE(f.w->Memo1->toPlainText().split(QLatin1Char('\n')), expected);
    QCOMPARE(f.listed(), QStringList{"07/2567"});
}

void TestQueryLoanDebt::typedTextsStayInTheirQuotes()
{
    InquiryFixture f;
    addContracts(f.db);
    f.open();
    // A quote typed in an exact-match box is matched as a character.
    apply(f, {.ticked = {6}, .receive = "x' OR '1'='1"});
    f.search();
    QCOMPARE(f.dialogs.texts(), QStringList{kNotFound});
    QVERIFY(f.w->ADOQuery1->lines().contains(
        QStringLiteral("And TLD_Main_LoanDebtor.Receive_No = 'x'' OR ''1''=''1'")));
}

void TestQueryLoanDebt::loanAmountThatIsNoNumber()
{
    InquiryFixture f;
    addContracts(f.db);
    f.open();
    // The default search lists three contracts; this gives a list to check against after the
    // failed search.
    f.search();
    QCOMPARE(f.listed().size(), 3);
    // Only box 4 is ticked, so the default box 9 is cleared as well, and 12a cannot be read as a
    // number.
    apply(f, {.ticked = {4}, .money = "12a"});
    f.search();
    // One error box, whose text names the rejected input.
    QCOMPARE(f.dialogs.shown().size(), std::size_t(1));
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Error);
    QVERIFY(f.dialogs.lastText().contains(QStringLiteral("12a")));
    // The search did not run: the earlier list stays as it was.
    QCOMPARE(f.listed().size(), 3);
}

void TestQueryLoanDebt::noMatch()
{
    InquiryFixture f;
    addContracts(f.db);
    f.open();
    f.search();
    QCOMPARE(f.listed().size(), 3);
    // A number that no contract has, under any profit centre.
    apply(f, {.ticked = {1}, .contract = "99/9999"});
    f.search();
    QCOMPARE(f.dialogs.shown().size(), std::size_t(1));
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Information);
    QCOMPARE(f.dialogs.lastText(), kNotFound);
    ui::StringGrid* g = f.w->StringGrid1;
    // An empty result keeps the full 20-column layout and its titles.
    QCOMPARE(g->colCount(), 20);
    QCOMPARE(g->rowCount(), 2);
    // The title row is the shared contract-list one, with Vendor ID in column 4.
    QCOMPARE(g->rowCells(0), entry::contractListTitles(entry::ContractListColumn4::vendorId()));
    // One blank row stays below the titles.
    QCOMPARE(g->rowCells(1), QStringList(20, QString()));
    // No profit codes are kept for the blank row, so select() and the detail button find no
    // contract there.
    QVERIFY(f.w->listedProfitCodes().isEmpty());
}

void TestQueryLoanDebt::masterGrid()
{
    InquiryFixture f;
    addDepartments(f.db);
    addContracts(f.db);
    f.open();
    // Clearing the default box lists all six contracts.
    f.w->CheckBox9->setChecked(false);
    f.search();
    ui::StringGrid* g = f.w->StringGrid1;
    QCOMPARE(g->colCount(), 20);
    QCOMPARE(g->fixedRows(), 1);
    // Column 4 is the Vendor ID chosen through ContractListColumn4::vendorId().
    QCOMPARE(g->cell(4, 0), QStringLiteral("Vendor ID"));
    // The title of the running-number column ends in a space.
    QCOMPARE(g->cell(0, 0), QStringLiteral("ลำดับ "));
    QCOMPARE(g->colWidth(10), 180);
    QVERIFY(g->columnsResizable());
    // Each contract once, with the vendor number of its own profit centre's
    // department.
    QVERIFY(f.select("05/2566", "01"));
    QStringList row = g->rowCells(g->row());
    QCOMPARE(row.value(4), QStringLiteral("V00101"));
    QCOMPARE(row.value(5), QStringLiteral("100101"));
    // Dates carry a leading apostrophe and no zero padding: 2024-03-05 becomes '5/3/2567.
    QCOMPARE(row.value(6), QStringLiteral("'5/3/2567"));
    QCOMPARE(row.value(11), QStringLiteral("'25/3/2567"));
    // Amounts have thousands separators and two decimals.
    QCOMPARE(row.value(12), QStringLiteral("12,500.00"));
    QCOMPARE(row.value(15), QStringLiteral("0.00"));
    QVERIFY(f.select("07/2567", "02"));
    QCOMPARE(g->cell(4, g->row()), QStringLiteral("V20101"));
    QVERIFY(f.select("12/2566", "01"));
    QCOMPARE(g->cell(4, g->row()), QString()); // an empty vendor number
    QVERIFY(f.select("13/2566", "01"));
    // Status is not part of the join, so the cancelled department's vendor number still appears.
    QCOMPARE(g->cell(4, g->row()), QStringLiteral("V00303")); // a cancelled department is still joined
    // Column 0 numbers the rows 1 to 6 in grid order.
    QCOMPARE(g->cell(0, 1), QStringLiteral("1"));
    QCOMPARE(g->cell(0, 6), QStringLiteral("6"));
    // The profit centre of each row, in grid order (the two 05/2566 in either order).
    QStringList profits = f.w->listedProfitCodes();
    QCOMPARE(profits.size(), 6);
    // In contract order: 13/2566 and 12/2566 are 01's, and 07/2567 is 02's.
    QCOMPARE(profits.mid(0, 3), (QStringList{"01", "01", "02"}));
    QCOMPARE(profits.value(5), QStringLiteral("01"));
    // Only the set is checked for the two 05/2566 rows, since they tie in the ORDER BY.
    QVERIFY(profits.mid(3, 2).contains("01") && profits.mid(3, 2).contains("02"));
}

void TestQueryLoanDebt::detailPanel()
{
    InquiryFixture f;
    // The contract's department code is used by another profit centre too,
    // whose row comes first: the name shown is that of the contract's own.
    f.db.addDepartment({.profit = "02", .deptCode = "400505", .factCode = "50", .deptName = "หน่วยงานอื่น",
                        .vendorId = "V20505"});
    f.db.addDepartment({.profit = "01", .deptCode = "400505", .factCode = "10", .deptName = "งานบัญชี",
                        .vendorId = "V00505"});
    // The deega date is stored, yet the panel leaves its box blank; the deega amount 2000 does
    // count in the totals.
    f.db.addContract({.profit = "01", .contractId = "08/2567", .factCode = "10", .deptCode = "400505",
                      .loanDate = "2024-03-05", .dueDate = "2024-04-04", .loanObject = "ค่าเดินทาง ไปราชการ",
                      .empName = "นางสมศรี มีสุข", .loanMoney = "10000", .songChaiMoney = "3000",
                      .deegaMoney = "2000", .deegaDate = "12/03/2567", .remark = "รอเอกสาร"});
    // Repayment rows as the repayment window writes them, kind and detail included.
    f.db.exec({"INSERT INTO TLD_Received (Profit_code, Contract_id, Order_no, Date_Received, Doc_type,"
               " Received_detail, Amount_received)",
               "VALUES ('01', '08/2567', 1, '10/03/2567', 'D', 'ใบนำฝาก 1', 1000.1)"});
    f.db.exec({"INSERT INTO TLD_Received (Profit_code, Contract_id, Order_no, Date_Received, Doc_type,"
               " Received_detail, Amount_received)",
               "VALUES ('01', '08/2567', 2, '11/03/2567', 'I', 'ใบสำคัญ 2', 1999.9)"});
    // A repayment of the same number under another profit centre stays out.
    f.db.addRepayment({.profit = "02", .contractId = "08/2567", .dateReceived = "10/03/2567", .amount = "777"});
    // Two inspections whose amounts add up to 1500 + 0.5 = 1500.50.
    f.db.addInspection({.profit = "01", .contractId = "08/2567", .bergMoney = "1500", .lastStatus = "รอตรวจสอบ"});
    f.db.addInspection({.profit = "01", .contractId = "08/2567", .bergMoney = "0.5", .lastStatus = "ส่งใช้แล้ว"});
    f.open();
    f.search();
    QVERIFY(f.select("08/2567", "01"));
    f.click(f.w->btnShow_Detail);
    QVERIFY(f.dialogs.shown().empty());
    TfrmQuery_LoandDebt* w = f.w;
    // The panel opens only when the picked contract belongs to the user's profit centre.
    QVERIFY(w->Panel2->isVisible());

    QCOMPARE(w->edtContract_id2->text(), QStringLiteral("08/2567"));
    QCOMPARE(w->edtDept_Name2->text(), QStringLiteral("งานบัญชี"));
    QCOMPARE(w->edtFact_code2->text(), QStringLiteral("10"));
    QCOMPARE(w->edtloan_emp_name2->text(), QStringLiteral("นางสมศรี มีสุข"));
    // In the panel, unlike the grid, dates are zero padded and have no apostrophe: 2024-03-05
    // becomes 05/03/2567.
    QCOMPARE(w->edtloan_date2->text(), QStringLiteral("05/03/2567"));
    QCOMPARE(w->edtloan_due_date2->text(), QStringLiteral("04/04/2567"));
    QCOMPARE(w->edtloan_money2->text(), QStringLiteral("10,000.00"));
    QCOMPARE(w->edtloan_object2->text(), QStringLiteral("ค่าเดินทาง ไปราชการ"));
    QCOMPARE(w->edtsong_chai_money2->text(), QStringLiteral("3,000.00"));
    QCOMPARE(w->edtloan_deega_money2->text(), QStringLiteral("2,000.00"));
    QCOMPARE(w->edtloan_deega_date2->text(), QStringLiteral("  /  /    ")); // never filled
    // Repaid plus deega: 3000 + 2000 = 5000.
    QCOMPARE(w->edtSumSongChai_Deega2->text(), QStringLiteral("5,000.00"));
    // What is still owed: loan minus repaid minus deega, 10000 - 3000 - 2000 = 5000.
    QCOMPARE(w->edtTotal2->text(), QStringLiteral("5,000.00"));
    QCOMPARE(w->edtremark2->text(), QStringLiteral("รอเอกสาร"));

    ui::StringGrid* r = w->StringGrid3;
    QCOMPARE(r->colCount(), 6);
    QCOMPARE(r->fixedRows(), 1);
    QCOMPARE(r->rowCells(0),
             (QStringList{"No. ", "ลำดับ", "วันที่", "เงินสด/ใบสำคัญ", "รายละเอียด", "จำนวนเงิน"}));
    // The repayment grid and the inspection grid share the same six column widths.
    const int widths[6] = {30, 30, 70, 120, 300, 100};
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(r->colWidth(c), widths[c]);
        QCOMPARE(w->StringGrid2->colWidth(c), widths[c]);
    }
    // The title row plus one row per repayment of this profit centre.
    QCOMPARE(r->rowCount(), 3);
    QStringList repayments{r->rowCells(1).join('|'), r->rowCells(2).join('|')};
    // Sorted before comparing, because the rows come in the database's order.
    repayments.sort(); // the rows come in the database's order
    // Amounts are shown with two decimals and separators: 1000.1 becomes 1,000.10.
    QCOMPARE(repayments, (QStringList{"1|1|10/03/2567|D|ใบนำฝาก 1|1,000.10", "2|2|11/03/2567|I|ใบสำคัญ 2|1,999.90"}));
    QCOMPARE(w->edtSum_table2->text(), QStringLiteral("3,000.00"));

    ui::StringGrid* i = w->StringGrid2;
    QCOMPARE(i->rowCells(0), (QStringList{"No. ", "ลำดับ", "วันที่", "เลขที่เอกสาร", "จำนวนเงิน", "สถานะล่าสุด"}));
    QCOMPARE(i->rowCount(), 3);
    QStringList inspections{i->rowCells(1).join('|'), i->rowCells(2).join('|')};
    inspections.sort();
    // The date and the document number are not given in this test, so they come from the fixture's
    // own values for an inspection.
    QCOMPARE(inspections, (QStringList{"1|1|01/03/2567|ศธ 0001/1|1,500.00|รอตรวจสอบ",
                                       "2|2|01/03/2567|ศธ 0001/1|0.50|ส่งใช้แล้ว"}));
    // 1500 + 0.5, summed from the inspection rows.
    QCOMPARE(w->edtBerg_Money2->text(), QStringLiteral("1,500.50"));
}

void TestQueryLoanDebt::detailWithoutRepayments()
{
    InquiryFixture f;
    addDepartments(f.db);
    addContracts(f.db);
    // A repayment and an inspection for the 01 contract only, so there are rows to be cleared when
    // 12/2566 is shown next.
    f.db.addRepayment({.profit = "01", .contractId = "05/2566", .dateReceived = "10/03/2567", .amount = "12500"});
    f.db.addInspection({.profit = "01", .contractId = "05/2566", .bergMoney = "12500"});
    f.open();
    f.w->CheckBox9->setChecked(false);
    f.search();

    // First a contract with rows, then one without: its lists are emptied,
    // not left with the rows of the contract shown before.
    QVERIFY(f.select("05/2566", "01"));
    f.click(f.w->btnShow_Detail);
    // The title row plus the one repayment.
    QCOMPARE(f.w->StringGrid3->rowCount(), 2);
    QCOMPARE(f.w->edtSum_table2->text(), QStringLiteral("12,500.00"));
    // Fully repaid: 12500 - 12500 - 0 leaves 0.00.
    QCOMPARE(f.w->edtTotal2->text(), QStringLiteral("0.00"));

    QVERIFY(f.select("12/2566", "01"));
    f.click(f.w->btnShow_Detail);
    QVERIFY(f.dialogs.shown().empty());
    QVERIFY(f.w->Panel2->isVisible());
    QCOMPARE(f.w->edtContract_id2->text(), QStringLiteral("12/2566"));
    QCOMPARE(f.w->StringGrid3->rowCount(), 2);
    // One blank row, rather than the previous contract's repayment.
    QCOMPARE(f.w->StringGrid3->rowCells(1), QStringList(6, QString()));
    QCOMPARE(f.w->edtSum_table2->text(), QStringLiteral("0.00"));
    QCOMPARE(f.w->StringGrid2->rowCells(1), QStringList(6, QString()));
    QCOMPARE(f.w->edtBerg_Money2->text(), QStringLiteral("0.00"));
    // 1234.5 - 0 - 0, formatted with a separator.
    QCOMPARE(f.w->edtTotal2->text(), QStringLiteral("1,234.50"));
    // A missing due date leaves the box empty, not the blank mask the deega date shows.
    QCOMPARE(f.w->edtloan_due_date2->text(), QString()); // no due date stored

    // A missing repaid total counts as 0.
    QVERIFY(f.select("01/2567", "01"));
    f.click(f.w->btnShow_Detail);
    // NULL repaid is shown as 0.00, and the amount owed is the full 1000.
    QCOMPARE(f.w->edtsong_chai_money2->text(), QStringLiteral("0.00"));
    QCOMPARE(f.w->edtTotal2->text(), QStringLiteral("1,000.00"));
}

void TestQueryLoanDebt::detailRefusedOutsideTheProfitCentre()
{
    InquiryFixture f;
    addDepartments(f.db);
    addContracts(f.db);
    f.open();
    f.w->CheckBox9->setChecked(false);
    f.search();

    // A contract only another profit centre has.
    QVERIFY(f.select("07/2567", "02"));
    f.click(f.w->btnShow_Detail);
    // A single refusal box, and the panel stays closed.
    QCOMPARE(f.dialogs.texts(), QStringList{kContractNotFound});
    QVERIFY(!f.w->Panel2->isVisible());

    // Another profit centre's 05/2566, while the user's own 05/2566 exists:
    // the picked contract is not the user's, so nothing is shown for it.
    f.dialogs.clear();
    QVERIFY(f.select("05/2566", "02"));
    f.click(f.w->btnShow_Detail);
    QCOMPARE(f.dialogs.texts(), QStringList{kContractNotFound});
    QVERIFY(!f.w->Panel2->isVisible());
    // The contract box is still empty, proving that no field was filled for the refused contract.
    QCOMPARE(f.w->edtContract_id2->text(), QString());

    // The empty row of an empty result.
    f.dialogs.clear();
    apply(f, {.ticked = {1}, .contract = "99/9999"});
    f.search();
    f.click(f.w->btnShow_Detail);
    // The search's no-match box comes first, then the refusal for the blank row.
    QCOMPARE(f.dialogs.texts(), (QStringList{kNotFound, kContractNotFound}));
    QVERIFY(!f.w->Panel2->isVisible());

    // A panel already open stays with its contract when the next pick is refused.
    f.dialogs.clear();
    // apply ticked only box 1, so clearing it leaves nothing ticked and all six contracts are
    // listed.
    f.w->CheckBox1->setChecked(false);
    f.search();
    QVERIFY(f.select("05/2566", "01"));
    f.click(f.w->btnShow_Detail);
    QVERIFY(f.w->Panel2->isVisible());
    QCOMPARE(f.w->edtloan_emp_name2->text(), QStringLiteral("นางสมศรี มีสุข"));
    QVERIFY(f.select("05/2566", "02"));
    f.click(f.w->btnShow_Detail);
    QCOMPARE(f.dialogs.texts(), QStringList{kContractNotFound});
    // After a refusal the open panel keeps the contract shown before.
    QCOMPARE(f.w->edtloan_emp_name2->text(), QStringLiteral("นางสมศรี มีสุข"));
}

void TestQueryLoanDebt::exitButtons()
{
    InquiryFixture f;
    addContracts(f.db);
    f.open();
    f.search();
    QVERIFY(f.select("12/2566", "01"));
    f.click(f.w->btnShow_Detail);
    QVERIFY(f.w->Panel2->isVisible());
    // The panel just shown is laid out on the next turn of the event loop,
    // before the user can reach its button.
    QCoreApplication::processEvents();
    // A real height shows the panel was laid out, so the click below lands on the button.
    QVERIFY(f.w->bntExit2->height() > 0);
    // The panel's exit hides only the panel; the window and its MDI frame stay.
    f.click(f.w->bntExit2);
    QVERIFY(!f.w->Panel2->isVisible());
    QVERIFY(f.w->isVisible());
    QVERIFY(ui::childFrameOf(f.w));
    // Button2 closes the window, and its MDI frame goes with it.
    f.click(f.w->Button2);
    QVERIFY(!f.w->isVisible());
    QVERIFY(!ui::childFrameOf(f.w));
}

void TestQueryLoanDebt::exportLayout()
{
    InquiryFixture f;
    addDepartments(f.db);
    addContracts(f.db);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList opened;
    // The export writes into the temporary folder, and the hook below records the path instead of
    // opening the file.
    reports::setExportFolder(dir.path());
    reports::setWorkbookOpener([&opened](const QString& path) {
        opened << path;
        return true;
    });
    // QCOMPARE returns from the test on failure, so the global export settings are put back in a
    // destructor, which runs either way.
    struct Restore {
        ~Restore()
        {
            reports::setWorkbookOpener({});
            reports::setExportFolder(QString());
        }
    } restore;

    f.open();
    // Default criterion only, so three rows.
    f.search(); // the default criterion: 12/2566, 07/2567, 05/2566 (02)
    // The export copies the grid of the run, whatever the boxes say now.
    f.w->CheckBox9->setChecked(false);
    f.w->edtloan_object1->setText(QStringLiteral("อื่น"));
    f.click(f.w->btnExp_Excel1);
    QCOMPARE(opened.size(), 1);
    QVERIFY(f.dialogs.shown().empty());

    // The whole layout against the reviewed one; the checks below say what
    // matters in it.
    const QString layoutDiff = test::compareWithGolden(opened.first(), QStringLiteral(LD_TESTS_DIR "/reports/golden/query_loandebt"));
    // The golden file covers the whole layout; any difference is printed in the failure message.
    QVERIFY2(layoutDiff.isEmpty(), qPrintable(layoutDiff));

    const sheet::Workbook book = sheet::readFirstSheet(opened.first());
    QCOMPARE(book.sheetName(), QStringLiteral("เงินยืม"));
    // A title line, then two empty rows before the column titles in row 4.
    QCOMPARE(book.cell(1, 1), QStringLiteral("รายงานการสอบถามเงินยืม "));
    QCOMPARE(book.cell(2, 1), QString());
    QCOMPARE(book.cell(3, 1), QString());
    const QStringList titles = entry::contractListTitles(entry::ContractListColumn4::vendorId());
    for (int c = 0; c < 20; ++c)
        QCOMPARE(book.cell(4, c + 1), titles[c]);
    // Three title rows, one header row and the three contracts.
    QCOMPARE(book.rowCount(), 7);
    QCOMPARE(book.cell(5, 2), QStringLiteral("12/2566"));
    QCOMPARE(book.cell(6, 2), QStringLiteral("07/2567"));
    QCOMPARE(book.cell(7, 2), QStringLiteral("05/2566"));
    QCOMPARE(book.cell(6, 5), QStringLiteral("V20101"));
    // Stored as a plain number, without the separator the grid shows.
    QCOMPARE(book.cell(5, 13), QStringLiteral("1234.5"));  // 1,234.50 as a number
    QCOMPARE(book.cell(6, 7), QStringLiteral("1/3/2567")); // the apostrophe keeps the date as text

    test::XlsxInspector x(opened.first());
    // The running number in column A is a number, and so is the amount in column M.
    QCOMPARE(x.kind(5, 1), test::XlsxInspector::ValueKind::Number);
    QCOMPARE(x.kind(5, 13), test::XlsxInspector::ValueKind::Number);
    QCOMPARE(x.kind(5, 7), test::XlsxInspector::ValueKind::Text);
    // Title 16 and as-of 14 points, dark blue, no report font; centred
    // across A to T.
    QCOMPARE(x.format(1, 1).fontSize, 16.0);
    QCOMPARE(x.format(1, 1).fontColor, std::optional<sheet::Rgb>(reports::DarkBlue));
    QVERIFY(x.format(1, 1).fontName != reports::ReportFont);
    // The title is centred across columns A to T, the 20 of the grid, and column U is left as it
    // was.
    QCOMPARE(x.format(1, 20).hAlign, sheet::HAlign::CenterAcrossSelection);
    QCOMPARE(x.format(1, 21).hAlign, sheet::HAlign::General);
    QCOMPARE(x.format(2, 1).fontSize, 14.0);
    QCOMPARE(x.format(3, 1).fontColor, std::optional<sheet::Rgb>(reports::DarkBlue));
    // Header row: 12 points, dark blue on light blue, centred, not wrapped, framed.
    for (int c = 1; c <= 20; ++c) {
        const test::CellFormat h = x.format(4, c);
        QCOMPARE(h.fontSize, 12.0);
        QCOMPARE(h.fontColor, std::optional<sheet::Rgb>(reports::DarkBlue));
        QCOMPARE(h.fill, std::optional<sheet::Rgb>(reports::LightBlue));
        QCOMPARE(h.hAlign, sheet::HAlign::Center);
        QVERIFY(!h.wrap);
        QVERIFY(h.top && h.bottom);
    }
    // Data rows: 12 points, white, only column A centred, no number format.
    for (int c = 1; c <= 20; ++c) {
        const test::CellFormat d = x.format(6, c);
        QCOMPARE(d.fontSize, 12.0);
        QCOMPARE(d.fill, std::optional<sheet::Rgb>(reports::White));
        QCOMPARE(d.numberFormat, QStringLiteral("General"));
        QCOMPARE(d.hAlign, c == 1 ? sheet::HAlign::Center : sheet::HAlign::General);
    }
    // The data area is framed on its left, right and bottom edges.
    QVERIFY(x.format(7, 1).left && x.format(7, 20).right && x.format(7, 10).bottom);
    // Widths in characters, as the file keeps them: to the nearest pixel
    // (a seventh of a character).
    const double widths[20] = {4, 12, 10, 12, 18, 15, 14.3, 15, 15, 15, 13, 15, 12, 12, 12, 22, 61, 23, 52, 17};
    for (int c = 0; c < 20; ++c) {
        QVERIFY2(x.columnWidth(c + 1).has_value(), qPrintable(QString::number(c + 1)));
        // A tolerance of half of a seventh of a character, which is half a pixel, so each width
        // must round to the pixel given.
        QVERIFY2(qAbs(*x.columnWidth(c + 1) - widths[c]) < 1.0 / 14, qPrintable(QString::number(c + 1)));
    }
    // Rows 1 to 4 are repeated at the top of each printed page.
    QCOMPARE(x.printTitles(), QStringLiteral("$1:$4"));
    QCOMPARE(x.pageSetup().orientation, sheet::Orientation::Portrait);
    QCOMPARE(x.pageSetup().paperSize, 9);
    QCOMPARE(x.pageSetup().leftMargin, 20.0);
}

LD_APP_TEST_MAIN(TestQueryLoanDebt)
#include "test_query_loandebt.moc"
