// The inspection window: its creation, the contract search, opening a
// contract with its totals, adding and editing inspection records, and the
// status list and entry with the record's newest status.
#include "InspectionFixture.h"
#include "support/AppTestMain.h"

#include <algorithm>
#include <functional>

using namespace ld;
using namespace ld::test;

namespace {

// Every column the record tests compare, ordered by profit centre and then record number so the
// expected lists come out in a fixed order; `f.rows` joins each row's fields with '|', and a null
// field shows as nothing between two bars.
const QString kRecords = QStringLiteral(
    "SELECT Profit_code, Contract_id, Inspecttion_Order_no, FN_Receip_Date, Document_no, Berg_Money, Last_Status,"
    " User_entry_MainInspec, date_entry_mainInspec, Inspection_status, Job_Code_Entnry FROM TLD_MainInspction"
    " ORDER BY Profit_code, Inspecttion_Order_no");
// Every status-row column, ordered by profit centre, record number and status number, so one
// record's statuses are listed in the order they were numbered.
const QString kStatuses = QStringLiteral(
    "SELECT Profit_code, Contract_id, Inspecttion_Order_no, Inspecttion_detail_no, inspec_datail_date,"
    " inspec_status, inspec_remark, date_entry_inspec_detail, user_entry_inspec_detail FROM TLD_Inspction_Detail"
    " ORDER BY Profit_code, Inspecttion_Order_no, Inspecttion_detail_no");

} // namespace

// Each slot builds its own `InspectionFixture`, so no database rows or window state carry over
// from one slot to the next.
class TestInspectionProcess : public QObject {
    Q_OBJECT
private slots:
    void creation();
    void search_data();
    void search();
    void searchAmountThatIsNoNumber();
    void openShowsTheContractAndItsTotals();
    void openRefusals_data();
    void openRefusals();
    void addRecordsNumbersAndStoredValues();
    void addRecordChecksAndCancel();
    void addRecordWhileAnotherWorkstationAddsOne();
    void addRecordToAContractDeletedMeanwhile();
    void editRecord();
    void editOfARecordGoneMeanwhileIsNoSuccess();
    void statusListAndNumbering();
    void statusRefusals();
    void statusOfARecordClosedMeanwhile();
    void statusAndLastStatusLandTogether();
};

void TestInspectionProcess::creation()
{
    InspectionFixture f;
    f.open();
    auto* w = f.w;
    QCOMPARE(w->windowTitle(), QStringLiteral("บันทึกข้อมูล ขั้นตอนการตรวจสอบ"));
    QCOMPARE(w->Label1->text(), QStringLiteral("บันทึกข้อมูล ขั้นตอนการตรวจสอบ"));
    QCOMPARE(w->frontPanel(), w->Panel1);
    // Only `Panel1` is visible at start; the record, status-list and status-entry panels are shown
    // later by their buttons.
    for (QWidget* panel : {w->Panel2, w->Panel3, w->Panel4, w->Panel5})
        QVERIFY(!panel->isVisible());
    // `CheckBox9` starts ticked, so a plain search lists only contracts not yet fully repaid,
    // while every other criterion starts off.
    QVERIFY(w->CheckBox9->isChecked());
    for (QCheckBox* c : {w->CheckBox1, w->CheckBox2, w->CheckBox3, w->CheckBox4, w->CheckBox5, w->CheckBox6,
                         w->CheckBox7, w->CheckBox8})
        QVERIFY(!c->isChecked());
    // The contract box shows the blanks of its `!99/9999;` mask with the slash kept, not an empty
    // string.
    QCOMPARE(w->edtContract_id1->text(), QStringLiteral("  /    "));
    QCOMPARE(w->edtloan_money1->text(), QStringLiteral("0.00"));
    QVERIFY(w->edtloan_object1->text().isEmpty());
    // Active departments with a vendor number, every profit centre, the first shown.
    QCOMPARE(w->cmbDept_Code1->count(), 2);
    // The first department of the list is the selected one, so a search with `CheckBox8` ticked
    // but nothing picked uses item 0.
    QCOMPARE(w->cmbDept_Code1->currentText(), w->cmbDept_Code1->itemText(0));
    // The statuses of the user's own profit centre, the box empty, the date today.
    QStringList statuses;
    for (int i = 0; i < w->cmbinspec_status5->count(); ++i)
        statuses << w->cmbinspec_status5->itemText(i);
    QCOMPARE(statuses, (QStringList{"รอตรวจสอบ", "กำลังตรวจสอบ", "ส่งคืนแก้ไข", "ตรวจสอบแล้ว", "ส่งฝ่ายบัญชี"}));
    QVERIFY(w->cmbinspec_status5->isEditable());
    QVERIFY(w->cmbinspec_status5->currentText().isEmpty());
    // The status date box starts at the fixture's current date, in the same day/month/year form as
    // the other date boxes.
    QCOMPARE(w->edtinspec_datail_date5->text(), QStringLiteral("18/03/2567"));
    QCOMPARE(w->edtinspec_remark5->maxLength(), 150);
    QCOMPARE(w->cmbinspec_status5->lineEdit()->maxLength(), 50);
    QCOMPARE(w->edtDocument_no3->maxLength(), 50);
    // Both date boxes share one mask, so dates typed on the record panel and on the status panel
    // are read the same way.
    QCOMPARE(w->edtinspec_datail_date5->editMask(), QStringLiteral("!99/99/0000;1;_"));
    QCOMPARE(w->edtFN_Receip_Date3->editMask(), QStringLiteral("!99/99/0000;1;_"));
    QCOMPARE(w->edtContract_id1->editMask(), QStringLiteral("!99/9999;"));
    // The edit button of the status list is never shown.
    QVERIFY(w->Button6->isHidden());
    // Captions.
    const QList<std::pair<QWidget*, QString>> captions{
        {w->Button1, "ค้นหาข้อมูล"},           {w->Button2, "กลับสู่เมนูหลัก"},
        {w->btnAdd_data1, "บันทึกข้อมูล การตรวจสอบ"}, {w->bntAdd_data2, "เพิ่มข้อมูล"},
        {w->bntEdit_data2, "แก้ไขข้อมูล"},        {w->btnEntry_Document_status, "บันทึกสถานะเลขที่เอกสาร"},
        {w->bntExit2, "ออก"},                  {w->Button3, "บันทึกข้อมูล"},
        {w->Button4, "ออก"},                   {w->btnAdd_Data4, "เพิ่มข้อมูล"},
        {w->btnExit4, "ออก"},                  {w->Button6, "แก้ไขข้อมูล"},
        {w->btnSave_Data5, "บันทึกข้อมูล"},       {w->btnExit5, "ออก"},
        {w->CheckBox1, "เลขที่สัญญา"},          {w->CheckBox2, "วัตถุประสงค์การยืม *"},
        {w->CheckBox3, "ชื่อผู้ยืม *"},            {w->CheckBox4, "จำนวนยืม"},
        {w->CheckBox5, "เลขที่หนังสือต้นเรื่อง *"}, {w->CheckBox6, "เลขที่รับ"},
        {w->CheckBox7, "เลขที่ตั้งหนี้"},          {w->CheckBox8, "หน่วยงาน"},
        {w->CheckBox9, "ยังส่งใช้ไม่ครบ"},
    };
    // The caption is read through the `text` property, so labels, buttons and check boxes can all
    // be checked by the one loop.
    for (const auto& [widget, caption] : captions)
        QCOMPARE(widget->property("text").toString(), caption);
    QCOMPARE(w->GroupBox1->title(), QStringLiteral("กำหนดเงื่อนไข"));
    QCOMPARE(w->GroupBox2->title(), QStringLiteral("รายการส่งใช้เงินยืม"));
    QCOMPARE(w->GroupBox5->title(), QStringLiteral("สถานะเลขที่หนังสือ"));
    QCOMPARE(w->Label2->text(), QStringLiteral("บันทึกข้อมูล การตรวจสอบ"));
    QCOMPARE(w->Label21->text(), QStringLiteral("การบันทึกสถานะเอกสาร"));
    // The contract list: the register's 20 columns, column 4 titled "-".
    QCOMPARE(w->StringGrid1->colCount(), 20);
    QCOMPARE(w->StringGrid1->cell(4, 0), QStringLiteral("-"));

    // The exit button closes the window.
    f.click(w->Button2);
    // Closing only hides the window, so the widget pointer can still be checked afterwards.
    QVERIFY(!w->isVisible());
}

void TestInspectionProcess::search_data()
{
    QTest::addColumn<int>("box"); // the check box ticked besides CheckBox9 (0: none; -9 unticks 9)
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("listed");
    // The three contracts that are not fully repaid; `01/2567@01` appears only once `CheckBox9` is
    // unticked, as the "everything" row shows. `@` joins the contract number and its profit
    // centre.
    const QStringList open{"12/2566@01", "05/2566@01", "05/2566@02"};
    QTest::newRow("default: not yet fully repaid, every profit centre") << 0 << "" << open;
    QTest::newRow("everything") << -9 << "" << QStringList{"12/2566@01", "05/2566@01", "05/2566@02", "01/2567@01"};
    QTest::newRow("contract") << 1 << "05/2566" << QStringList{"05/2566@01", "05/2566@02"};
    QTest::newRow("purpose contains") << 2 << "ไปราชการ" << QStringList{"05/2566@01"};
    QTest::newRow("borrower contains") << 3 << "สอง" << QStringList{"12/2566@01"};
    // Commas are removed before the amount is compared, so `1,234.50` matches the stored 1234.50.
    QTest::newRow("amount with commas") << 4 << "1,234.50" << QStringList{"12/2566@01"};
    QTest::newRow("book contains") << 5 << "1/25" << QStringList{"05/2566@01"};
    // The receipt number is compared for equality, not containment, so `R-10` finds nothing while
    // `R-100` finds its contract.
    QTest::newRow("receipt equal") << 6 << "R-10" << QStringList{};
    QTest::newRow("receipt") << 6 << "R-100" << QStringList{"05/2566@01"};
    QTest::newRow("debt number") << 7 << "D-9" << QStringList{"05/2566@01"};
    // The department criterion matches the contract of every profit centre with that code, here
    // both rows of `05/2566`.
    QTest::newRow("department code of every profit centre") << 8 << "กองอื่น[100101]"
                                                           << QStringList{"05/2566@01", "05/2566@02"};
}

void TestInspectionProcess::search()
{
    QFETCH(int, box);
    QFETCH(QString, value);
    QFETCH(QStringList, listed);
    InspectionFixture f;
    f.open();
    auto* w = f.w;
    if (box == -9)
        w->CheckBox9->setChecked(false);
    // A null at index 0 lets the row's box number index `CheckBox1` to `CheckBox8` directly.
    const QList<QCheckBox*> checks{nullptr,         w->CheckBox1, w->CheckBox2, w->CheckBox3, w->CheckBox4,
                                   w->CheckBox5, w->CheckBox6, w->CheckBox7, w->CheckBox8};
    // A positive box ticks that criterion and types the row's value into the field that belongs to
    // it; box 0 and -9 keep the default boxes.
    if (box > 0) {
        checks.at(box)->setChecked(true);
        switch (box) {
        case 1: w->edtContract_id1->setText(value); break;
        case 2: w->edtloan_object1->setText(value); break;
        case 3: w->edtloan_emp_name1->setText(value); break;
        case 4: w->edtloan_money1->setText(value); break;
        case 5: w->edtBook_No1->setText(value); break;
        case 6: w->edtReceive_No1->setText(value); break;
        case 7: w->edtDebt_number1->setText(value); break;
        case 8: w->cmbDept_Code1->setCurrentText(value); break;
        }
    }
    f.click(w->Button1);
    if (listed.isEmpty()) {
        // No match still leaves one blank row: `listed` gives `@` (empty contract and profit), the
        // grid keeps its title row plus that blank row, and the not-found message is shown once.
        QCOMPARE(f.listed(), QStringList{"@"});
        QCOMPARE(f.dialogs.texts(), QStringList{kNotFound});
        QCOMPARE(w->StringGrid1->rowCount(), 2);
        QVERIFY(w->StringGrid1->cell(1, 1).isEmpty());
    } else {
        // Newest contract number first; the order of one number's rows of
        // two profit centres is the database's.
        QStringList got = f.listed();
        // The rows are checked for descending contract numbers compared as strings, as in
        // `12/2566` > `05/2566` > `01/2567`.
        QStringList numbers;
        for (const QString& row : got)
            numbers << row.section('@', 0, 0);
        QStringList descending = numbers;
        std::sort(descending.begin(), descending.end(), std::greater<>());
        QCOMPARE(numbers, descending);
        // Both lists are then sorted so that the comparison ignores the free order among rows of
        // one contract number.
        got.sort();
        listed.sort();
        QCOMPARE(got, listed);
        QVERIFY(f.dialogs.texts().isEmpty());
    }
}

void TestInspectionProcess::searchAmountThatIsNoNumber()
{
    InspectionFixture f;
    f.open();
    // The first search runs with the defaults, so the second click is the one that must refuse the
    // amount.
    f.click(f.w->Button1);
    f.w->CheckBox4->setChecked(true);
    f.w->edtloan_money1->setText("12a");
    // Clearing the dialogs leaves only the second search's messages to count.
    f.dialogs.clear();
    f.click(f.w->Button1);
    QCOMPARE(f.dialogs.shown().size(), size_t(1));
    QCOMPARE(f.dialogs.shown().at(0).kind, ScriptedDialogs::Shown::Error);
    // The conversion error quotes the typed text, so the user can see which value was refused.
    QVERIFY(f.dialogs.lastText().contains("12a"));
}

void TestInspectionProcess::openShowsTheContractAndItsTotals()
{
    InspectionFixture f;
    // Two records of profit centre 01 and one of 02 under the same contract number; only the two
    // of 01 belong to the opened contract.
    f.db.addInspection({.profit = "01", .contractId = "05/2566", .bergMoney = "100.10", .lastStatus = "รอตรวจสอบ"});
    f.db.addInspection({.profit = "01", .contractId = "05/2566", .bergMoney = "0.20"});
    f.db.addInspection({.profit = "02", .contractId = "05/2566", .bergMoney = "999"});
    f.openContract();
    auto* w = f.w;
    QCOMPARE(w->shownProfit(), QStringLiteral("01"));
    QCOMPARE(w->shownContract(), QStringLiteral("05/2566"));
    QCOMPARE(w->edtContract_id2->text(), QStringLiteral("05/2566"));
    // The department of the contract's own profit centre.
    QCOMPARE(w->edtDept_Name2->text(), QStringLiteral("งานการเงิน"));
    QCOMPARE(w->edtFact_code2->text(), QStringLiteral("10"));
    QCOMPARE(w->edtloan_emp_name2->text(), QStringLiteral("นางสมศรี มีสุข"));
    QCOMPARE(w->edtloan_date2->text(), QStringLiteral("05/03/2567"));
    QCOMPARE(w->edtloan_due_date2->text(), QStringLiteral("25/03/2567"));
    QCOMPARE(w->edtloan_object2->text(), QStringLiteral("ค่าเดินทาง ไปราชการ"));
    QCOMPARE(w->edtremark2->text(), QStringLiteral("หมายเหตุ 1"));
    // 10,000.10 lent, 2,500.05 repaid, 7,000.00 by voucher.
    QCOMPARE(w->edtloan_money2->text(), QStringLiteral("10,000.10"));
    QCOMPARE(w->edtsong_chai_money2->text(), QStringLiteral("2,500.05"));
    QCOMPARE(w->edtloan_deega_money2->text(), QStringLiteral("7,000.00"));
    // Repaid plus voucher money: 2,500.05 + 7,000.00 = 9,500.05.
    QCOMPARE(w->edtSumSongChai_Deega2->text(), QStringLiteral("9,500.05"));
    // The amount still owed is the loan less that sum: 10,000.10 − 9,500.05 = 500.05.
    QCOMPARE(w->edtTotal2->text(), QStringLiteral("500.05"));
    QVERIFY(w->edtloan_deega_date2->text().isEmpty());
    // Its own records only, with their total.
    QCOMPARE(w->StringGrid2->rowCells(0), (QStringList{"No. ", "ลำดับ", "วันที่กองคลังรับ", "เลขที่หนังสือ",
                                                       "จำนวนเงินที่ขอเบิก", "สถานะล่าสุด"}));
    // The title row plus the two records of profit centre 01; the 999 of profit centre 02 is not
    // listed.
    QCOMPARE(w->StringGrid2->rowCount(), 3);
    QCOMPARE(w->StringGrid2->rowCells(1), (QStringList{"1", "1", "01/03/2567", "ศธ 0001/1", "100.10", "รอตรวจสอบ"}));
    QCOMPARE(w->StringGrid2->colWidth(5), 200);
    // 100.10 + 0.20 = 100.30, with the 999 of the other profit centre left out of the total.
    QCOMPARE(w->edtSum_table2->text(), QStringLiteral("100.30"));
    // The search panel is disabled while a contract is open, so no other contract can be picked
    // behind it.
    QVERIFY(!w->Panel1->isEnabled());

    // Back to the search list, which is not searched again.
    f.click(w->bntExit2);
    QCOMPARE(w->frontPanel(), w->Panel1);
    QVERIFY(w->Panel1->isEnabled());
    // The earlier list of three contracts is still there, which shows that leaving does not search
    // again.
    QCOMPARE(f.listed().size(), 3);

    // A contract without records: an empty list and a total of 0.00.
    QVERIFY(f.selectListed("12/2566", "01"));
    f.click(w->btnAdd_data1);
    QCOMPARE(w->StringGrid2->rowCount(), 2);
    // A contract without records shows one row of six empty cells under the titles, not zero rows.
    QCOMPARE(w->StringGrid2->rowCells(1), QStringList(6, QString()));
    QCOMPARE(w->edtSum_table2->text(), QStringLiteral("0.00"));
    QCOMPARE(w->edtDept_Name2->text(), QString());
    QVERIFY(f.dialogs.texts().isEmpty());
}

void TestInspectionProcess::openRefusals_data()
{
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("message");
    QTest::newRow("another profit centre's contract of the same number")
        << "05/2566@02" << "เลขที่สัญญา : 05/2566 เป็นข้อมูลของหน่วยงานอื่น (02) ไม่สามารถแก้ไขได้";
    // With no search run, the list has no contract to open.
    QTest::newRow("empty list") << "" << kContractNotFound;
    // The contract was listed and then deleted, so opening it finds no row.
    QTest::newRow("deleted since the search") << "12/2566@01" << kContractNotFound;
}

void TestInspectionProcess::openRefusals()
{
    QFETCH(QString, pick);
    QFETCH(QString, message);
    InspectionFixture f;
    f.open();
    auto* w = f.w;
    // Every non-empty pick searches and selects first. The delete runs in each such case, but it
    // only touches the pick in the "deleted since the search" row.
    if (!pick.isEmpty()) {
        f.click(w->Button1);
        QVERIFY(f.selectListed(pick.section('@', 0, 0), pick.section('@', 1)));
        f.db.exec({"DELETE FROM TLD_Main_LoanDebtor WHERE Contract_id = '12/2566'"});
    }
    // Clearing the dialogs leaves only the message of the open attempt to compare.
    f.dialogs.clear();
    f.click(w->btnAdd_data1);
    QCOMPARE(f.dialogs.texts(), QStringList{message});
    QCOMPARE(w->frontPanel(), w->Panel1);
    // A refused open loads nothing into the record panel.
    QVERIFY(w->edtContract_id2->text().isEmpty());
}

void TestInspectionProcess::addRecordsNumbersAndStoredValues()
{
    InspectionFixture f;
    // Profit centre 02's contract of the same number already has records 1 and 2.
    f.db.addInspection({.profit = "02", .contractId = "05/2566", .bergMoney = "1"});
    f.db.addInspection({.profit = "02", .contractId = "05/2566", .bergMoney = "1"});
    f.openContract();
    auto* w = f.w;

    f.click(w->bntAdd_data2);
    QCOMPARE(w->frontPanel(), w->Panel3);
    // `EntryMode` is 1 after the add button and 2 after the edit button, and the save button uses
    // it to pick between insert and update.
    QCOMPARE(w->EntryMode, 1);
    QCOMPARE(w->edtFN_Receip_Date3->text(), QStringLiteral("  /  /    "));
    QVERIFY(w->edtDocument_no3->text().isEmpty());
    QCOMPARE(w->edtBerg_Money3->text(), QStringLiteral("0.00"));
    QVERIFY(!w->bntAdd_data2->isEnabled()); // covered
    // `Button4` leaves the record panel without saving.
    f.click(w->Button4);
    QCOMPARE(w->frontPanel(), w->Panel2);

    // Quotes in the letter number must survive, and the commas in the amount are dropped before it
    // is stored.
    f.addRecord("01/03/2567", "ศธ 'ด่วน' 1", "12,500.00");
    // Each save asks first and reports success after, then returns to the record list.
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kSaved}));
    QCOMPARE(w->frontPanel(), w->Panel2);
    f.addRecord("02/03/2567", "ศธ 2", "0.5");
    // A record written elsewhere with a higher number: the next is above it.
    f.db.exec({"INSERT INTO TLD_MainInspction (Profit_code, Contract_id, Inspecttion_Order_no, Document_no,"
               " Berg_Money, Inspection_status) VALUES ('01', '05/2566', 7, 'อื่น', 1, 'A')"});
    f.addRecord("03/03/2567", "ศธ 3", "3");
    // Rows saved by the window carry the logged-in user, the current date, job code `P` and status
    // `A`, with `Last_Status` left empty. Profit centre 02's rows keep the fixture's own values.
    QCOMPARE(f.rows(kRecords),
             (QStringList{"01|05/2566|1|01/03/2567|ศธ 'ด่วน' 1|12500||inspector|18/03/2567|A|P",
                          "01|05/2566|2|02/03/2567|ศธ 2|0.5||inspector|18/03/2567|A|P",
                          "01|05/2566|7||อื่น|1||||A|",
                          "01|05/2566|8|03/03/2567|ศธ 3|3||inspector|18/03/2567|A|P",
                          "02|05/2566|1|01/03/2567|ศธ 0001/1|1||tester|01/03/2567|A|A",
                          "02|05/2566|2|01/03/2567|ศธ 0001/1|1||tester|01/03/2567|A|A"}));
    // The list was refilled after each save.
    QCOMPARE(w->StringGrid2->rowCount(), 5);
    QCOMPARE(w->edtSum_table2->text(), QStringLiteral("12,504.50"));
}

void TestInspectionProcess::addRecordChecksAndCancel()
{
    InspectionFixture f;
    f.openContract();
    auto* w = f.w;
    // Empty letter no.: the panel stays.
    f.addRecord("01/03/2567", "", "100");
    QCOMPARE(f.dialogs.texts(), QStringList{"ต้องใส่เลขที่เอกสารด้วย"});
    QCOMPARE(w->frontPanel(), w->Panel3);
    // An amount with letters: the conversion error, no question, nothing written.
    f.dialogs.clear();
    w->edtDocument_no3->setText("ศธ 1");
    // An amount with letters stops the save at conversion, before the question is asked.
    w->edtBerg_Money3->setText("12a");
    f.click(w->Button3);
    QCOMPARE(f.dialogs.shown().size(), size_t(1));
    QCOMPARE(f.dialogs.shown().at(0).kind, ScriptedDialogs::Shown::Error);
    QCOMPARE(f.db.count("TLD_MainInspction"), 0);
    QCOMPARE(w->frontPanel(), w->Panel3);
    // Cancel to the question: nothing written, the panel stays.
    f.dialogs.clear();
    w->edtBerg_Money3->setText("100");
    // `answerNext(false)` answers the next question with Cancel.
    f.dialogs.answerNext(false);
    f.click(w->Button3);
    QCOMPARE(f.dialogs.texts(), QStringList{kConfirm});
    QCOMPARE(f.db.count("TLD_MainInspction"), 0);
    QCOMPARE(w->frontPanel(), w->Panel3);
}

void TestInspectionProcess::addRecordWhileAnotherWorkstationAddsOne()
{
    InspectionFixture f;
    f.openContract();
    // A second connection with the same settings stands in for another workstation writing to the
    // same database.
    db::Connection other(f.db.connection().settings());
    other.open();
    {
        // Another workstation adds record 1 while this user's question is open:
        // this save, whose number is read after the answer, takes 2.
        BeforeNextConfirm hook([&] {
            db::Query q(other);
            q.add("INSERT INTO TLD_MainInspction (Profit_code, Contract_id, Inspecttion_Order_no, Document_no,"
                  " Berg_Money, Inspection_status) VALUES ('01', '05/2566', 1, 'ก่อน', 1, 'A')");
            q.execSQL();
        });
        f.addRecord("01/03/2567", "ศธ 1", "5");
        // `ran` proves the other row really went in during the question, so the numbering below
        // tests that race.
        QVERIFY(hook.ran());
    }
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kSaved}));
    // The other workstation's row kept number 1 and this save took 2, because the next number is
    // read only after the answer.
    QCOMPARE(f.rows("SELECT Inspecttion_Order_no, Document_no FROM TLD_MainInspction ORDER BY 1"),
             (QStringList{"1|ก่อน", "2|ศธ 1"}));
}

void TestInspectionProcess::addRecordToAContractDeletedMeanwhile()
{
    InspectionFixture f;
    f.openContract();
    // The contract is deleted during the question, so the save finds no contract to write under.
    BeforeNextConfirm hook([&] { f.db.exec({"DELETE FROM TLD_Main_LoanDebtor WHERE Profit_code = '01'"}); });
    f.addRecord("01/03/2567", "ศธ 1", "5");
    // A nothing-saved error follows the question, no record is written, and the record panel stays
    // for another try.
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kNothingSaved}));
    QCOMPARE(f.dialogs.shown().back().kind, ScriptedDialogs::Shown::Error);
    QCOMPARE(f.db.count("TLD_MainInspction"), 0);
    QCOMPARE(f.w->frontPanel(), f.w->Panel3);
}

void TestInspectionProcess::editRecord()
{
    InspectionFixture f;
    f.db.addInspection({.profit = "01", .contractId = "05/2566", .bergMoney = "100", .lastStatus = "รอตรวจสอบ"});
    // Record 2 is marked repaid with status `C`, yet it can still be edited.
    f.db.addInspection({.profit = "01", .contractId = "05/2566", .bergMoney = "200", .inspectionStatus = "C"});
    f.db.addInspection({.profit = "02", .contractId = "05/2566", .bergMoney = "300"});
    // Record 1 of profit centre 01 loses its letter number, which is what blocks editing it.
    f.db.exec({"UPDATE TLD_MainInspction SET Document_no = '' WHERE Profit_code = '01' AND Inspecttion_Order_no = 1"});
    f.openContract();
    auto* w = f.w;

    // A record without a letter no. cannot be edited.
    QVERIFY(f.selectRecord(1));
    f.click(w->bntEdit_data2);
    QCOMPARE(f.dialogs.texts(), QStringList{"ไม่มีเลขที่เอกสาร ที่จะสามารถจะแก้ไขได้"});
    QCOMPARE(w->frontPanel(), w->Panel2);

    // A repaid record still can; only the three boxes change.
    f.dialogs.clear();
    QVERIFY(f.selectRecord(2));
    f.click(w->bntEdit_data2);
    QCOMPARE(w->EntryMode, 2);
    QCOMPARE(w->edtFN_Receip_Date3->text(), QStringLiteral("01/03/2567"));
    QCOMPARE(w->edtDocument_no3->text(), QStringLiteral("ศธ 0001/1"));
    // The stored 200 is shown with two decimals in the edit box.
    QCOMPARE(w->edtBerg_Money3->text(), QStringLiteral("200.00"));
    w->edtFN_Receip_Date3->setText("04/03/2567");
    w->edtDocument_no3->setText("ศธ 'แก้'");
    w->edtBerg_Money3->setText("1,250.75");
    f.click(w->Button3);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kSaved}));
    QCOMPARE(w->frontPanel(), w->Panel2);
    // Only the date, letter number and amount of record 2 change. Its status `C` and the user and
    // date stamp of the fixture row are kept, and records 1 and 02/1 are untouched.
    QCOMPARE(f.rows(kRecords),
             (QStringList{"01|05/2566|1|01/03/2567||100|รอตรวจสอบ|tester|01/03/2567|A|A",
                          "01|05/2566|2|04/03/2567|ศธ 'แก้'|1250.75||tester|01/03/2567|C|A",
                          "02|05/2566|1|01/03/2567|ศธ 0001/1|300||tester|01/03/2567|A|A"}));
    // 100 + 1,250.75 = 1,350.75, without profit centre 02's 300.
    QCOMPARE(w->edtSum_table2->text(), QStringLiteral("1,350.75"));
}

void TestInspectionProcess::editOfARecordGoneMeanwhileIsNoSuccess()
{
    InspectionFixture f;
    f.db.addInspection({.profit = "01", .contractId = "05/2566", .bergMoney = "100"});
    f.openContract();
    QVERIFY(f.selectRecord(1));
    f.click(f.w->bntEdit_data2);
    // The record is deleted during the question, so the update changes no row.
    BeforeNextConfirm hook([&] { f.db.exec({"DELETE FROM TLD_MainInspction"}); });
    f.click(f.w->Button3);
    // An update of no row is reported as nothing saved, and the record panel stays.
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kNothingSaved}));
    QCOMPARE(f.w->frontPanel(), f.w->Panel3);
}

void TestInspectionProcess::statusListAndNumbering()
{
    InspectionFixture f;
    f.db.addInspection({.profit = "01", .contractId = "05/2566", .bergMoney = "100"});
    f.db.addInspection({.profit = "01", .contractId = "05/2566", .bergMoney = "250.5"});
    // Profit centre 02's record 2 has a status row of its own.
    f.db.addInspection({.profit = "02", .contractId = "05/2566", .bergMoney = "1"});
    f.db.addInspection({.profit = "02", .contractId = "05/2566", .bergMoney = "1"});
    // A status row of profit centre 02 under the same record number must not count toward the
    // numbering of profit centre 01.
    f.db.exec({"INSERT INTO TLD_Inspction_Detail (Profit_code, Contract_id, Inspecttion_Order_no,"
               " Inspecttion_detail_no, inspec_status) VALUES ('02', '05/2566', 2, 1, 'อื่น')"});
    f.openContract();
    auto* w = f.w;

    QVERIFY(f.selectRecord(2));
    f.click(w->btnEntry_Document_status);
    QCOMPARE(w->frontPanel(), w->Panel4);
    // The record panel's add button is disabled while the status list covers it.
    QVERIFY(!w->bntAdd_data2->isEnabled());
    QCOMPARE(w->edtFN_Receip_Date4->text(), QStringLiteral("01/03/2567"));
    QCOMPARE(w->edtDocument_no4->text(), QStringLiteral("ศธ 0001/1"));
    QCOMPARE(w->edtBerg_Money4->text(), QStringLiteral("250.50"));
    QCOMPARE(w->StringGrid3->rowCells(0),
             (QStringList{"No. ", "ลำดับ", "วันที่", "สถานะ", "หมายเหตุ", "วันที่บันทึก", "User Entry"}));
    QCOMPARE(w->StringGrid3->rowCount(), 2);
    // A record without statuses shows one row of seven empty cells under the titles.
    QCOMPARE(w->StringGrid3->rowCells(1), QStringList(7, QString()));

    // A chosen status, then one typed that is not in the list, each with the
    // date typed in the box, which keeps its text from one status to the next.
    f.click(w->btnAdd_Data4);
    QCOMPARE(w->frontPanel(), w->Panel5);
    QCOMPARE(w->StatusEntryMode, 1);
    w->edtinspec_datail_date5->setText("10/03/2567");
    // Index 2 picks the third status of the list.
    w->cmbinspec_status5->setCurrentIndex(2);
    w->edtinspec_remark5->setText("ขาด 'ใบเสร็จ'");
    f.click(w->btnSave_Data5);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kSaved}));
    QCOMPARE(w->frontPanel(), w->Panel4);
    f.click(w->btnAdd_Data4);
    // Reopening the entry panel keeps the last date and status but clears the remark.
    QCOMPARE(w->edtinspec_datail_date5->text(), QStringLiteral("10/03/2567"));
    QCOMPARE(w->cmbinspec_status5->currentText(), QStringLiteral("ส่งคืนแก้ไข"));
    QVERIFY(w->edtinspec_remark5->text().isEmpty());
    // `btnExit5` leaves without saving. `addStatus` then saves a status text typed into the
    // editable box that is not in its list.
    f.click(w->btnExit5);
    f.addStatus("ส่ง'ตรวจ ใหม่");
    QCOMPARE(w->StringGrid3->rowCount(), 3);
    // Status 2: the date comes from the box, and the entry date and user come from the fixture's
    // current date and login.
    QCOMPARE(w->StringGrid3->rowCells(2),
             (QStringList{"2", "2", "10/03/2567", "ส่ง'ตรวจ ใหม่", "", "18/03/2567", "inspector"}));

    // Record 1 numbers its statuses from 1.
    f.click(w->btnExit4);
    QVERIFY(f.selectRecord(1));
    f.click(w->btnEntry_Document_status);
    f.addStatus("รอตรวจสอบ");
    f.click(w->btnExit4);
    QCOMPARE(w->frontPanel(), w->Panel2);

    // Record 1's first status is number 1 even though record 2 already has two, and profit centre
    // 02's row is unchanged.
    QCOMPARE(f.rows(kStatuses),
             (QStringList{"01|05/2566|1|1|10/03/2567|รอตรวจสอบ||18/03/2567|inspector",
                          "01|05/2566|2|1|10/03/2567|ส่งคืนแก้ไข|ขาด 'ใบเสร็จ'|18/03/2567|inspector",
                          "01|05/2566|2|2|10/03/2567|ส่ง'ตรวจ ใหม่||18/03/2567|inspector",
                          "02|05/2566|2|1||อื่น|||"}));
    // Each record carries its newest status, shown in the refilled list.
    QCOMPARE(f.rows("SELECT Profit_code, Inspecttion_Order_no, Last_Status FROM TLD_MainInspction ORDER BY 1, 2"),
             (QStringList{"01|1|รอตรวจสอบ", "01|2|ส่ง'ตรวจ ใหม่", "02|1|", "02|2|"}));
    // Column 5 of the refilled record list shows those newest statuses.
    QCOMPARE(w->StringGrid2->cell(5, 1), QStringLiteral("รอตรวจสอบ"));
    QCOMPARE(w->StringGrid2->cell(5, 2), QStringLiteral("ส่ง'ตรวจ ใหม่"));
}

void TestInspectionProcess::statusRefusals()
{
    InspectionFixture f;
    f.db.addInspection({.profit = "01", .contractId = "05/2566", .bergMoney = "100", .inspectionStatus = "C"});
    f.db.addInspection({.profit = "01", .contractId = "05/2566", .bergMoney = "100"});
    // Record 2 loses its letter number, which blocks adding statuses to it.
    f.db.exec({"UPDATE TLD_MainInspction SET Document_no = '' WHERE Inspecttion_Order_no = 2"});
    f.openContract();
    auto* w = f.w;

    // No letter no. on the record.
    QVERIFY(f.selectRecord(2));
    f.click(w->btnEntry_Document_status);
    QCOMPARE(f.dialogs.texts(), QStringList{"ไม่มีเลขที่เอกสาร ที่จะสามารถใส่สถานะได้"});
    QCOMPARE(w->frontPanel(), w->Panel2);

    // A repaid record shows its list but takes no new status.
    f.dialogs.clear();
    // Record 1 has status `C`, so its list opens but the add button is refused with the repaid
    // message.
    QVERIFY(f.selectRecord(1));
    f.click(w->btnEntry_Document_status);
    QCOMPARE(w->frontPanel(), w->Panel4);
    f.click(w->btnAdd_Data4);
    QCOMPARE(f.dialogs.texts(), QStringList{kRepaid});
    QCOMPARE(w->frontPanel(), w->Panel4);

    // An empty status; then Cancel to the question.
    f.db.exec({"UPDATE TLD_MainInspction SET Inspection_status = 'A'"});
    f.dialogs.clear();
    f.click(w->btnAdd_Data4);
    // An empty status text is refused before the question, and the entry panel stays.
    w->cmbinspec_status5->setEditText("");
    f.click(w->btnSave_Data5);
    QCOMPARE(f.dialogs.texts(), QStringList{"ต้องใส่เลือกสถานะด้วย"});
    QCOMPARE(w->frontPanel(), w->Panel5);
    w->cmbinspec_status5->setEditText("รอตรวจสอบ");
    // Cancel writes no status row and leaves the entry panel showing.
    f.dialogs.answerNext(false);
    f.click(w->btnSave_Data5);
    QCOMPARE(f.dialogs.lastText(), kConfirm);
    QCOMPARE(f.db.count("TLD_Inspction_Detail"), 0);
    QCOMPARE(w->frontPanel(), w->Panel5);
}

void TestInspectionProcess::statusOfARecordClosedMeanwhile()
{
    InspectionFixture f;
    f.db.addInspection({.profit = "01", .contractId = "05/2566", .bergMoney = "100", .lastStatus = "รอตรวจสอบ"});
    f.openContract();
    QVERIFY(f.selectRecord(1));
    f.click(f.w->btnEntry_Document_status);
    {
        // The repayment window closes the record while the question is open.
        BeforeNextConfirm hook([&] {
            // The hook closes the record and sets its own newest status during the question.
            f.db.exec({"UPDATE TLD_MainInspction SET Inspection_status = 'C', Last_Status = 'ส่งใช้แล้ว'"});
        });
        f.addStatus("ตรวจสอบแล้ว");
    }
    // The repaid check runs again after the answer, so the status is refused even though the
    // record was open when it was typed.
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kRepaid}));
    QCOMPARE(f.db.count("TLD_Inspction_Detail"), 0);
    // The refusal leaves the `Last_Status` written by the hook unchanged.
    QCOMPARE(f.rows("SELECT Last_Status FROM TLD_MainInspction"), QStringList{"ส่งใช้แล้ว"});
    QCOMPARE(f.w->frontPanel(), f.w->Panel4);

    // A contract deleted meanwhile: the loan register's message, nothing written.
    f.db.exec({"UPDATE TLD_MainInspction SET Inspection_status = 'A'"});
    f.dialogs.clear();
    {
        // Deleting the record during the question leaves no record to write the status under.
        BeforeNextConfirm hook([&] { f.db.exec({"DELETE FROM TLD_MainInspction"}); });
        f.addStatus("ตรวจสอบแล้ว");
    }
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kNothingSaved}));
    QCOMPARE(f.db.count("TLD_Inspction_Detail"), 0);
}

void TestInspectionProcess::statusAndLastStatusLandTogether()
{
    InspectionFixture f;
    f.db.addInspection({.profit = "01", .contractId = "05/2566", .bergMoney = "100", .lastStatus = "รอตรวจสอบ"});
    // Status 1 already exists, so the save attempted below would be number 2.
    f.db.exec({"INSERT INTO TLD_Inspction_Detail (Profit_code, Contract_id, Inspecttion_Order_no,"
               " Inspecttion_detail_no, inspec_status) VALUES ('01', '05/2566', 1, 1, 'รอตรวจสอบ')"});
    // The copy of the newest status onto the record fails.
    f.db.exec({"CREATE TRIGGER refuse_last_status BEFORE UPDATE OF Last_Status ON TLD_MainInspction"
               " BEGIN SELECT RAISE(ABORT, 'last status refused'); END"});
    f.openContract();
    QVERIFY(f.selectRecord(1));
    f.click(f.w->btnEntry_Document_status);
    f.addStatus("ตรวจสอบแล้ว");
    // Two dialogs: the question, then the database error that carries the trigger's text.
    QCOMPARE(f.dialogs.shown().size(), size_t(2));
    QCOMPARE(f.dialogs.shown().back().kind, ScriptedDialogs::Shown::Error);
    QVERIFY(f.dialogs.lastText().contains("last status refused"));
    // Neither the status row nor the newest status.
    QCOMPARE(f.rows("SELECT Inspecttion_detail_no, inspec_status FROM TLD_Inspction_Detail"),
             QStringList{"1|รอตรวจสอบ"});
    QCOMPARE(f.rows("SELECT Last_Status FROM TLD_MainInspction"), QStringList{"รอตรวจสอบ"});
    // The entry panel stays with the typed status, so pressing save again retries the same entry.
    QCOMPARE(f.w->frontPanel(), f.w->Panel5);

    // Once the record takes it again, the next number is still 2.
    f.db.exec({"DROP TRIGGER refuse_last_status"});
    f.dialogs.clear();
    f.click(f.w->btnSave_Data5);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kSaved}));
    // The failed attempt used no number: the retried status is 2, and `Last_Status` follows it.
    QCOMPARE(f.rows("SELECT Inspecttion_detail_no, inspec_status FROM TLD_Inspction_Detail ORDER BY 1"),
             (QStringList{"1|รอตรวจสอบ", "2|ตรวจสอบแล้ว"}));
    QCOMPARE(f.rows("SELECT Last_Status FROM TLD_MainInspction"), QStringList{"ตรวจสอบแล้ว"});
}

LD_APP_TEST_MAIN(TestInspectionProcess)
#include "test_inspection_process.moc"
