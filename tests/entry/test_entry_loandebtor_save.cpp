// The loan register's entry panel: the department list, the vendor lookup,
// the due date, the amount box, the seven checks, the duplicate check, adding
// and editing a contract, and texts with quotes kept exactly.
#include "LoanRegisterFixture.h"
#include "support/AppTestMain.h"
#include "support/TypeText.h"

using namespace ld;
using namespace ld::test;

namespace {

// The trailing space is part of the expected text, so dialog comparisons against this confirmation
// prompt match only when it is kept exactly.
const QString kConfirm = QStringLiteral("ยืนยันการบันทึกข้อมูล ");

// Departments of two profit centres: an active one with a vendor number, a
// cancelled one, one without a vendor number, one of profit centre 02.
void addReference(FixtureDb& db)
{
    // Two faculties under different profit centres, so lookups and lists can show whether they are
    // limited to the session's profit centre ("01" in the saved rows).
    db.addFaculty({.profit = "01", .factCode = "10", .factName = "คณะวิทยาศาสตร์"});
    db.addFaculty({.profit = "02", .factCode = "20", .factName = "คณะอื่น"});
    db.addDepartment({.profit = "01", .deptCode = "100101", .factCode = "10", .deptName = "งานการเงิน",
                      .vendorId = "V001"});
    // Status "C" marks this department as cancelled. The list at open leaves it out, while the
    // vendor lookup in vendorLookup still finds it by vendor number.
    db.addDepartment({.profit = "01", .deptCode = "100102", .factCode = "10", .deptName = "งานพัสดุ",
                      .status = "C", .vendorId = "V002"});
    // Without a vendor number, this department never appears in the department list checked in
    // departmentListAndEmptyPanel.
    db.addDepartment({.profit = "01", .deptCode = "100103", .factCode = "10", .deptName = "งานไม่มีรหัส",
                      .vendorId = std::nullopt});
    db.addDepartment({.profit = "02", .deptCode = "200201", .factCode = "20", .deptName = "กองอื่น",
                      .vendorId = "V900"});
}

// Fills every box of the entry panel with a valid new contract, through the
// boxes' own Enter rules where they have one.
void fillValid(LoanRegisterFixture& f, const QString& contract = "05/2566")
{
    // Each box is set directly. The vendor and day-count boxes also get their Enter handler
    // called, so the department, faculty and both due dates are filled just as pressing Enter
    // would fill them.
    auto* w = f.w;
    w->edtContract_id3->setText(contract);
    w->edtBook_No3->setText("ศธ 0514/1");
    w->edtReceive_No3->setText("R-55");
    w->edtVendor_ID3->setText("V001");
    // Calling the handler with '\r' runs the vendor lookup for "V001". It fills the department
    // combo with "งานการเงิน[100101]" and the faculty boxes with "10" and its name.
    w->edtVendor_ID3KeyPress(QChar(u'\r'));
    w->edtloan_emp_name3->setText("นายสมชาย ใจดี");
    w->edtloan_date3->setText("20/02/2567");
    w->edtsuccess_date3->setText("28/02/2567");
    w->edtNoDate_loan3->setText("2");
    // Enter in the day-count box adds 2 days to the completion date 28/02/2567, which gives the
    // due date 01/03/2567. In add mode it also copies that into the extended due date.
    w->edtNoDate_loan3KeyPress(QChar(u'\r'));
    w->edtDebt_number3->setText("DN-1");
    w->edtImportant_doc3->setText("IV-7");
    // The grouped text "12,500" is stored as the plain number 12500, as addStoresTheContract
    // checks.
    w->edtloan_money3->setText("12,500");
    w->edtloan_object3->setText("ไปราชการ เชียงใหม่");
    w->edtExtend_time3->setText("e1");
    w->edtExtend_time23->setText("e2");
    w->edtExtend_time33->setText("e3");
}

// Seeds the reference rows, opens the window, and presses Add, which brings the entry panel to the
// front with a blank form ready for a new contract.
void openToAdd(LoanRegisterFixture& f)
{
    addReference(f.db);
    f.open();
    f.click(f.w->btnAdd_Data);
}

} // namespace

// Each private slot is one QtTest test. A slot ending in _data supplies the rows that the slot of
// the same name runs once per row. Q_OBJECT is required for QtTest to find the slots.
class TestEntryLoanDebtorSave : public QObject {
    Q_OBJECT
private slots:
    void departmentListAndEmptyPanel();
    void vendorLookup_data();
    void vendorLookup();
    void dueDate_data();
    void dueDate();
    void dueDateInEditModeLeavesTheExtension();
    void dueDateRefusesWhatIsNoNumber();
    void moneyBox_data();
    void moneyBox();
    void checks_data();
    void checks();
    void addStoresTheContract();
    void addByTypingAndEnter();
    void addCancelWritesNothing();
    void duplicateUnderTheSameProfitCentre();
    void sameNumberUnderAnotherProfitCentreIsAccepted();
    void secondUserAddingTheSameNumberGetsTheDuplicateMessage();
    void badDateOrDaysWritesNothing_data();
    void badDateOrDaysWritesNothing();
    void quotesRoundTrip();
    void editLoadsAndUpdates();
    void editRefusals();
    void editOfAContractGoneMeanwhileIsNoSuccess();
};

void TestEntryLoanDebtorSave::departmentListAndEmptyPanel()
{
    LoanRegisterFixture f;
    addReference(f.db);
    f.open();
    auto* w = f.w;
    // Active departments with a vendor number, of every profit centre.
    QStringList items;
    // The combo is read item by item and then sorted, so the comparison does not depend on the
    // order the list was loaded in.
    for (int i = 0; i < w->cmbDept_Code3->count(); ++i)
        items << w->cmbDept_Code3->itemText(i);
    items.sort();
    // Only the two active departments with a vendor number are listed, one from each profit
    // centre. The cancelled one and the one without a vendor number are both left out.
    QCOMPARE(items, (QStringList{"กองอื่น[200201]", "งานการเงิน[100101]"}));
    QVERIFY(w->cmbDept_Code3->currentText().isEmpty());
    QVERIFY(!w->cmbDept_Code3->isEnabled());
    QVERIFY(!w->edtFact_code3->isEnabled());
    QVERIFY(!w->edtFact_name3->isEnabled());
    QCOMPARE(w->GroupBox4->title(), QStringLiteral("ข้อมูลการยืมเงินทดลองจ่าย"));
    QCOMPARE(w->btnSave3->text(), QStringLiteral("บันทึกข้อมูล"));
    QCOMPARE(w->btnExit3->text(), QStringLiteral("ออก"));
    QCOMPARE(w->edtBook_No3->maxLength(), 30);
    QCOMPARE(w->edtReceive_No3->maxLength(), 20);
    QCOMPARE(w->edtVendor_ID3->maxLength(), 6);
    QCOMPARE(w->edtloan_emp_name3->maxLength(), 90);
    QCOMPARE(w->edtImportant_doc3->maxLength(), 22);
    QCOMPARE(w->edtloan_object3->maxLength(), 200);
    QCOMPARE(w->edtExtend_time33->maxLength(), 50);

    // Add after an abandoned form: everything emptied, both dates today.
    f.click(w->btnAdd_Data);
    fillValid(f);
    // An organized date is entered before leaving, so the next Add can be seen to blank this box
    // too.
    w->edtOrganized_date3->setText("01/03/2567");
    f.click(w->btnExit3);
    f.click(w->btnAdd_Data);
    // The contract box is a mask with two places, a slash and four places. Blank, it shows spaces
    // around the slash, and typing "072567" later gives "07/2567".
    QCOMPARE(w->edtContract_id3->text(), QStringLiteral("  /    "));
    QVERIFY(w->edtContract_id3->isEnabled());
    QVERIFY(w->cmbDept_Code3->currentText().isEmpty());
    for (QLineEdit* e : {w->edtFact_code3, w->edtFact_name3, w->edtloan_emp_name3, w->edtNoDate_loan3,
                         w->edtImportant_doc3, w->edtloan_money3, w->edtloan_object3, w->edtBook_No3,
                         w->edtReceive_No3, w->edtVendor_ID3, w->edtDebt_number3, w->edtExtend_time3,
                         w->edtExtend_time23, w->edtExtend_time33})
        QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
    QCOMPARE(w->edtloan_due_date3->text(), kBlankDate);
    QCOMPARE(w->edtloan_due_Extend_date3->text(), kBlankDate);
    QCOMPARE(w->edtOrganized_date3->text(), kBlankDate);
    // Both date boxes are filled with the fixture's current day. The same day is written to
    // date_entry on save, so the expected text is fixed.
    QCOMPARE(w->edtloan_date3->text(), QStringLiteral("18/03/2567"));
    QCOMPARE(w->edtsuccess_date3->text(), QStringLiteral("18/03/2567"));
    QVERIFY(f.dialogs.shown().empty());
}

void TestEntryLoanDebtorSave::vendorLookup_data()
{
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QStringList>("filled"); // department, faculty code, faculty name; empty when not found
    QTest::newRow("active department") << "V001" << QStringList{"งานการเงิน[100101]", "10", "คณะวิทยาศาสตร์"};
    QTest::newRow("cancelled department") << "V002" << QStringList{"งานพัสดุ[100102]", "10", "คณะวิทยาศาสตร์"};
    // "V900" belongs to a profit centre 02 department, so the lookup reports it as not found. The
    // search is limited to the session's profit centre.
    QTest::newRow("another profit centre") << "V900" << QStringList{};
    // The quote in "X'1" makes sure the lookup query still runs and simply finds nothing.
    QTest::newRow("unknown") << "X'1" << QStringList{};
}

void TestEntryLoanDebtorSave::vendorLookup()
{
    QFETCH(QString, vendor);
    QFETCH(QStringList, filled);
    LoanRegisterFixture f;
    openToAdd(f);
    auto* w = f.w;
    w->edtVendor_ID3->setFocus();
    // Focus changes only after the event loop runs, so the test waits for focus before typing real
    // key events into the box.
    QTRY_VERIFY(w->edtVendor_ID3->hasFocus());
    typeText(w->edtVendor_ID3, vendor);
    pressEnter(w->edtVendor_ID3);
    if (filled.isEmpty()) {
        QCOMPARE(f.dialogs.texts(), QStringList{"ไม่พบรหัส Vendor ID นี้ในฐานข้อมูล กรุณาใส่ใหม่"});
        QVERIFY(w->cmbDept_Code3->currentText().isEmpty());
        QVERIFY(w->edtFact_code3->text().isEmpty());
        // When the lookup fails, focus stays on the vendor box so the user can retype. When it
        // succeeds, focus moves on to the borrower name.
        QVERIFY(w->edtVendor_ID3->hasFocus());
    } else {
        QVERIFY(f.dialogs.shown().empty());
        QCOMPARE((QStringList{w->cmbDept_Code3->currentText(), w->edtFact_code3->text(), w->edtFact_name3->text()}),
                 filled);
        QVERIFY(w->edtloan_emp_name3->hasFocus());
    }
}

void TestEntryLoanDebtorSave::dueDate_data()
{
    QTest::addColumn<QString>("completion");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("due");
    // The Buddhist-era year 2567 is the leap year 2024, stored as 2024-... in
    // addStoresTheContract. So 28 February plus 2 days passes the 29th and lands on 1 March.
    QTest::newRow("over the leap day") << "28/02/2567" << "2" << "01/03/2567";
    QTest::newRow("no days") << "28/02/2567" << "0" << "28/02/2567";
    QTest::newRow("leap day itself") << "28/02/2567" << "1" << "29/02/2567";
    QTest::newRow("common year") << "28/02/2566" << "1" << "01/03/2566";
    QTest::newRow("year end") << "31/12/2566" << "1" << "01/01/2567";
    // The 31 days of January plus 29 of February mean that 30 days after 31/01 is 01/03.
    QTest::newRow("month end") << "31/01/2567" << "30" << "01/03/2567";
    // The year from March 2567 to March 2568 contains no 29 February, so 365 days land on the same
    // calendar day.
    QTest::newRow("a year of days") << "01/03/2567" << "365" << "01/03/2568";
}

void TestEntryLoanDebtorSave::dueDate()
{
    QFETCH(QString, completion);
    QFETCH(QString, days);
    QFETCH(QString, due);
    LoanRegisterFixture f;
    openToAdd(f);
    auto* w = f.w;
    w->edtsuccess_date3->setText(completion);
    w->edtNoDate_loan3->setFocus();
    QTRY_VERIFY(w->edtNoDate_loan3->hasFocus());
    typeText(w->edtNoDate_loan3, days);
    pressEnter(w->edtNoDate_loan3);
    QCOMPARE(w->edtloan_due_date3->text(), due);
    // Adding: the extended due date follows.
    QCOMPARE(w->edtloan_due_Extend_date3->text(), due);
    QVERIFY(w->edtDebt_number3->hasFocus());
    QVERIFY(f.dialogs.shown().empty());
}

void TestEntryLoanDebtorSave::dueDateInEditModeLeavesTheExtension()
{
    LoanRegisterFixture f;
    addReference(f.db);
    f.db.addContract({.contractId = "05/2566", .factCode = "10", .deptCode = "100101", .loanDate = "2024-02-20",
                      .successDate = "2024-02-28", .noDateLoan = "2", .dueDate = "2024-03-01",
                      .dueExtendDate = "2024-04-30", .loanObject = "x", .loanMoney = "100"});
    f.open();
    f.click(f.w->btnEdit_Data);
    f.click(f.w->btnShow_Data);
    f.click(f.w->btnEdit_data2);
    f.w->edtNoDate_loan3->setText("10");
    f.w->edtNoDate_loan3KeyPress(QChar(u'\r'));
    // 28/02/2567 plus 10 days, counting 29/02, gives 09/03/2567. The stored extension 30/04/2567
    // stays as it was.
    QCOMPARE(f.w->edtloan_due_date3->text(), QStringLiteral("09/03/2567"));
    QCOMPARE(f.w->edtloan_due_Extend_date3->text(), QStringLiteral("30/04/2567"));
    // Other keys do nothing.
    f.w->edtNoDate_loan3->setText("20");
    // Only '\r' triggers the calculation. Any other key leaves the due date from the previous
    // Enter, even though the day count changed to 20.
    f.w->edtNoDate_loan3KeyPress(QChar(u'a'));
    QCOMPARE(f.w->edtloan_due_date3->text(), QStringLiteral("09/03/2567"));
}

void TestEntryLoanDebtorSave::dueDateRefusesWhatIsNoNumber()
{
    LoanRegisterFixture f;
    openToAdd(f);
    auto* w = f.w;
    // A known due date is set so each refused case can be shown to leave it untouched.
    w->edtloan_due_date3->setText("01/01/2567");
    const struct { const char* completion; const char* days; } cases[] = {
        {"28/02/2567", "x"}, {"28/02/2567", ""}, {"30/02/2567", "1"}, {"  /  /    ", "1"}};
    for (const auto& c : cases) {
        // Dialogs are cleared for each case, so the count of exactly one error dialog belongs to
        // that case alone.
        f.dialogs.clear();
        w->edtsuccess_date3->setText(QString::fromUtf8(c.completion));
        w->edtNoDate_loan3->setText(QString::fromUtf8(c.days));
        w->edtNoDate_loan3->setFocus();
        QTRY_VERIFY(w->edtNoDate_loan3->hasFocus());
        pressEnter(w->edtNoDate_loan3);
        QCOMPARE(f.dialogs.shown().size(), size_t(1));
        QCOMPARE(f.dialogs.shown()[0].kind, Shown::Error);
        QCOMPARE(w->edtloan_due_date3->text(), QStringLiteral("01/01/2567"));
    }
}

void TestEntryLoanDebtorSave::moneyBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // empty: refused with the error box
    // An accepted amount is shown with thousands separators and two decimals. A comma already in
    // the typed text is accepted, as "1,234.5" shows.
    QTest::newRow("plain") << "12500" << "12,500.00";
    QTest::newRow("commas") << "1,234.5" << "1,234.50";
    // Empty input is accepted at Enter as 0.00. The save checks still refuse a zero amount (row "7
    // amount zero" in checks).
    QTest::newRow("empty") << "" << "0.00";
    QTest::newRow("negative") << "-50" << "-50.00";
    QTest::newRow("letters") << "12a" << "";
}

void TestEntryLoanDebtorSave::moneyBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    LoanRegisterFixture f;
    openToAdd(f);
    auto* w = f.w;
    w->edtloan_money3->setFocus();
    QTRY_VERIFY(w->edtloan_money3->hasFocus());
    typeText(w->edtloan_money3, typed);
    pressEnter(w->edtloan_money3);
    if (shown.isEmpty()) {
        QCOMPARE(f.dialogs.shown().size(), size_t(1));
        QCOMPARE(f.dialogs.shown()[0].kind, Shown::Error);
        // On refusal the typed text stays in the box unchanged, and focus is not moved on.
        QCOMPARE(w->edtloan_money3->text(), typed);
    } else {
        QVERIFY(f.dialogs.shown().empty());
        QCOMPARE(w->edtloan_money3->text(), shown);
        QVERIFY(w->edtloan_object3->hasFocus());
    }
}

void TestEntryLoanDebtorSave::checks_data()
{
    QTest::addColumn<QStringList>("blanked"); // boxes emptied after a valid fill
    QTest::addColumn<QString>("message");
    // Row names are numbered in the order the save checks run. The last two rows blank several
    // boxes to show that only the first failing check is reported.
    QTest::newRow("1 contract") << QStringList{"edtContract_id3"} << "กรุณาใส่เลขที่สัญญา ด้วย";
    QTest::newRow("2 department") << QStringList{"cmbDept_Code3"} << "กรุณา เลือกหน่วยงาน ด้วย";
    QTest::newRow("3 loan date") << QStringList{"edtloan_date3"} << "กรุณาใส่วันที่ยืมด้วย";
    QTest::newRow("4 completion date") << QStringList{"edtsuccess_date3"} << "กรุณาใส่วันที่เสร็จสิ้นภารกิจ ด้วย";
    QTest::newRow("5 due date") << QStringList{"edtloan_due_date3"} << "กรุณาใส่วันที่ครบกำหนด ด้วย";
    QTest::newRow("6 purpose") << QStringList{"edtloan_object3"} << "กรุณาใส่วัตถุประสงค์ ด้วย";
    QTest::newRow("7 amount empty") << QStringList{"edtloan_money3"} << "กรุณาใส่จำนวนเงินที่ยืม ด้วย";
    QTest::newRow("7 amount zero") << QStringList{"edtloan_money3=0.00"} << "กรุณาใส่จำนวนเงินที่ยืม ด้วย";
    QTest::newRow("first failing check wins")
        << QStringList{"edtloan_money3", "edtloan_object3", "edtloan_date3"} << "กรุณาใส่วันที่ยืมด้วย";
    QTest::newRow("contract before everything")
        << QStringList{"edtloan_money3", "cmbDept_Code3", "edtContract_id3"} << "กรุณาใส่เลขที่สัญญา ด้วย";
}

void TestEntryLoanDebtorSave::checks()
{
    QFETCH(QStringList, blanked);
    QFETCH(QString, message);
    LoanRegisterFixture f;
    openToAdd(f);
    fillValid(f);
    for (const QString& name : blanked) {
        // "edtloan_money3=0.00" splits into the box "edtloan_money3" and the value "0.00". A name
        // without '=' yields an empty value, which empties the box.
        const QString box = name.section('=', 0, 0);
        const QString value = name.section('=', 1);
        // A mask box is blanked with clearToBlank, leaving its separators in place. A combo has
        // its edit text cleared. A plain line edit takes the value.
        if (auto* m = f.w->findChild<ui::MaskEdit*>(box))
            m->clearToBlank();
        else if (auto* c = f.w->findChild<QComboBox*>(box))
            c->setEditText(QString());
        else if (auto* e = f.w->findChild<QLineEdit*>(box))
            e->setText(value);
        else
            QFAIL(qPrintable("no box " + box));
    }
    f.click(f.w->btnSave3);
    QCOMPARE(f.dialogs.texts(), QStringList{message});
    // A failed check is shown as an information dialog, not an error. The table stays empty and
    // the form keeps what was typed.
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Information);
    QCOMPARE(f.db.count("TLD_Main_LoanDebtor"), 0);
    // The panel stays open with what was typed.
    QCOMPARE(f.w->frontPanel(), f.w->Panel3);
    QCOMPARE(f.w->edtloan_emp_name3->text(), QStringLiteral("นายสมชาย ใจดี"));
}

void TestEntryLoanDebtorSave::addStoresTheContract()
{
    LoanRegisterFixture f;
    openToAdd(f);
    fillValid(f);
    f.click(f.w->btnSave3);
    // A successful add shows the confirmation and then the saved message, and returns to the first
    // panel.
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kSaved}));
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Confirm);
    QCOMPARE(f.w->frontPanel(), f.w->Panel1);
    QCOMPARE(f.db.count("TLD_Main_LoanDebtor"), 1);

    db::Query q(f.db.connection());
    q.add("SELECT * FROM TLD_Main_LoanDebtor");
    q.open();
    auto v = [&](const char* n) { return q.fieldByName(QString::fromLatin1(n)).asString(); };
    QCOMPARE(v("Profit_code"), QStringLiteral("01"));
    QCOMPARE(v("Contract_id"), QStringLiteral("05/2566"));
    QCOMPARE(v("date_entry"), QStringLiteral("18/03/2567"));
    QCOMPARE(v("Fact_code"), QStringLiteral("10"));
    QCOMPARE(v("Dept_Code"), QStringLiteral("100101"));
    // Dates entered as 20/02/2567 are stored in year-month-day form with the Gregorian year, 2567
    // − 543 = 2024. Organized_date is stored in the form it was shown.
    QCOMPARE(v("loan_date"), QStringLiteral("2024-02-20"));
    QCOMPARE(v("success_date"), QStringLiteral("2024-02-28"));
    QCOMPARE(q.fieldByName("NoDate_loan").asInteger(), 2);
    QCOMPARE(v("loan_due_date"), QStringLiteral("2024-03-01"));
    // On add the extended due date equals the due date calculated from the day count.
    QCOMPARE(v("loan_due_Extend_date"), QStringLiteral("2024-03-01"));
    QCOMPARE(v("Important_doc"), QStringLiteral("IV-7"));
    QCOMPARE(v("loan_object"), QStringLiteral("ไปราชการ เชียงใหม่"));
    QCOMPARE(v("loan_emp_name"), QStringLiteral("นายสมชาย ใจดี"));
    QCOMPARE(v("loan_money"), QStringLiteral("12500"));
    QCOMPARE(v("User_Entry"), QStringLiteral("clerk"));
    QCOMPARE(v("loan_deega_money"), QStringLiteral("0"));
    QCOMPARE(v("song_chai_money"), QStringLiteral("0"));
    // loan_deega_date is written as an empty, non-null text, while remark2 is not written at all
    // and stays null.
    QVERIFY(!q.fieldByName("loan_deega_date").isNull());
    QCOMPARE(v("loan_deega_date"), QString());
    QVERIFY(q.fieldByName("remark2").isNull());
    QCOMPARE(v("Book_No"), QStringLiteral("ศธ 0514/1"));
    QCOMPARE(v("Receive_No"), QStringLiteral("R-55"));
    // With no organized date entered, the blank mask text itself is stored.
    QCOMPARE(v("Organized_date"), kBlankDate);
    QCOMPARE(v("Debt_number"), QStringLiteral("DN-1"));
    QCOMPARE(v("Extend_time"), QStringLiteral("e1"));
    QCOMPARE(v("Extend_time2"), QStringLiteral("e2"));
    QCOMPARE(v("Extend_time3"), QStringLiteral("e3"));
}

void TestEntryLoanDebtorSave::addByTypingAndEnter()
{
    // A user goes through the form with the keyboard alone.
    LoanRegisterFixture f;
    openToAdd(f);
    auto* w = f.w;
    // After Add, focus starts in the contract box. Each Enter afterwards must move focus to the
    // next box in the order used below, and the lambda waits for that before typing.
    QTRY_VERIFY(w->edtContract_id3->hasFocus());
    auto typeEnter = [](QWidget* box, const QString& text) {
        QTRY_VERIFY2(box->hasFocus(), qPrintable(box->objectName()));
        typeText(box, text);
        pressEnter(box);
    };
    typeEnter(w->edtContract_id3, "072567");
    typeEnter(w->edtBook_No3, "B1");
    typeEnter(w->edtReceive_No3, "R1");
    typeEnter(w->edtVendor_ID3, "V001");
    typeEnter(w->edtloan_emp_name3, "นายก");
    // An empty entry keeps the current day that Add put in the box, so the loan and completion
    // dates are both 18/03/2567.
    typeEnter(w->edtloan_date3, "");
    typeEnter(w->edtOrganized_date3, "01032567");
    typeEnter(w->edtsuccess_date3, "");
    // 15 days after 18/03/2567 is 02/04/2567, stored as 2024-04-02.
    typeEnter(w->edtNoDate_loan3, "15");
    typeEnter(w->edtDebt_number3, "");
    typeEnter(w->edtImportant_doc3, "");
    typeEnter(w->edtloan_money3, "800");
    typeEnter(w->edtloan_object3, "สัมมนา");
    typeEnter(w->edtloan_due_date3, "");
    typeEnter(w->edtloan_due_Extend_date3, "");
    typeEnter(w->edtExtend_time3, "");
    typeEnter(w->edtExtend_time23, "");
    typeEnter(w->edtExtend_time33, "");
    // Enter in the last box moves focus to the save button, and Enter there saves as a click
    // would.
    QTRY_VERIFY(w->btnSave3->hasFocus());
    pressEnter(w->btnSave3);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kSaved}));
    QCOMPARE(f.column("01", "07/2567", "loan_due_date"), QStringLiteral("2024-04-02"));
    QCOMPARE(f.column("01", "07/2567", "Organized_date"), QStringLiteral("01/03/2567"));
    QCOMPARE(f.column("01", "07/2567", "loan_money"), QStringLiteral("800"));
}

void TestEntryLoanDebtorSave::addCancelWritesNothing()
{
    LoanRegisterFixture f;
    openToAdd(f);
    fillValid(f);
    // The next confirmation is answered No, so nothing is written and the entry panel stays in
    // front.
    f.dialogs.answerNext(false);
    f.click(f.w->btnSave3);
    QCOMPARE(f.dialogs.texts(), QStringList{kConfirm});
    QCOMPARE(f.db.count("TLD_Main_LoanDebtor"), 0);
    QCOMPARE(f.w->frontPanel(), f.w->Panel3);
}

void TestEntryLoanDebtorSave::duplicateUnderTheSameProfitCentre()
{
    LoanRegisterFixture f;
    // A contract without a profit code is added under "01", as column("01", ...) below reads it.
    f.db.addContract({.contractId = "05/2566", .loanObject = "เดิม", .empName = "นางเดิม", .loanMoney = "5"});
    openToAdd(f);
    fillValid(f);
    f.click(f.w->btnSave3);
    QCOMPARE(f.dialogs.texts(),
             QStringList{"เลขที่สัญญานี้มีในระบบแล้วไม่สามารถเพิ่มได้ :05/2566\rผู้ยืมเงิน :นางเดิม\rวัตถุประสงค์ :เดิม"});
    QCOMPARE(f.db.count("TLD_Main_LoanDebtor"), 1);
    QCOMPARE(f.column("01", "05/2566", "loan_money"), QStringLiteral("5"));
}

void TestEntryLoanDebtorSave::sameNumberUnderAnotherProfitCentreIsAccepted()
{
    LoanRegisterFixture f;
    // Duplicates are judged within a profit centre only, so the same number under "02" does not
    // block the add, and both rows remain.
    f.db.addContract({.profit = "02", .contractId = "05/2566", .loanObject = "อื่น", .loanMoney = "5"});
    openToAdd(f);
    fillValid(f);
    f.click(f.w->btnSave3);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kSaved}));
    QCOMPARE(f.column("01", "05/2566", "loan_money"), QStringLiteral("12500"));
    QCOMPARE(f.column("02", "05/2566", "loan_money"), QStringLiteral("5"));
}

void TestEntryLoanDebtorSave::secondUserAddingTheSameNumberGetsTheDuplicateMessage()
{
    LoanRegisterFixture f;
    openToAdd(f);
    fillValid(f);
    {
        // Another workstation saves 05/2566 while this user's confirmation is open.
        db::Connection other(f.db.connection().settings());
        other.open();
        // The hook inserts the row just before the confirmation is shown. The duplicate message
        // still follows the confirmation, so the duplicate check also runs after the user
        // confirms.
        BeforeNextConfirm hook([&] {
            db::Query q(other);
            q.add("INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, loan_object, loan_emp_name, loan_money)");
            q.add("VALUES ('01', '05/2566', 'ก่อน', 'คนแรก', 1)");
            q.execSQL();
        });
        f.click(f.w->btnSave3);
    }
    QCOMPARE(f.dialogs.texts(),
             (QStringList{kConfirm,
                          "เลขที่สัญญานี้มีในระบบแล้วไม่สามารถเพิ่มได้ :05/2566\rผู้ยืมเงิน :คนแรก\rวัตถุประสงค์ :ก่อน"}));
    // Only the other connection's row exists, so the panel's own insert did not happen, and the
    // entry panel stays open.
    QCOMPARE(f.db.count("TLD_Main_LoanDebtor"), 1);
    QCOMPARE(f.column("01", "05/2566", "loan_emp_name"), QStringLiteral("คนแรก"));
    QCOMPARE(f.w->frontPanel(), f.w->Panel3);
}

void TestEntryLoanDebtorSave::badDateOrDaysWritesNothing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    // Each row spoils one box of a valid form. Save must end in an error dialog, write no
    // contract, and leave the entry panel in front.
    QTest::newRow("extended due date blank") << "edtloan_due_Extend_date3" << "";
    QTest::newRow("days empty") << "edtNoDate_loan3" << "";
    // The day count is a statement-like text. The check below, that TLDR_User still has rows,
    // shows it was refused as a number and never run.
    QTest::newRow("days not a number") << "edtNoDate_loan3" << "1; DROP TABLE TLDR_User";
    QTest::newRow("amount not a number") << "edtloan_money3" << "12a";
    QTest::newRow("loan date not a date") << "edtloan_date3" << "31/02/2567";
}

void TestEntryLoanDebtorSave::badDateOrDaysWritesNothing()
{
    QFETCH(QString, box);
    QFETCH(QString, value);
    LoanRegisterFixture f;
    openToAdd(f);
    fillValid(f);
    if (auto* m = f.w->findChild<ui::MaskEdit*>(box))
        value.isEmpty() ? m->clearToBlank() : m->setText(value);
    else
        f.w->findChild<QLineEdit*>(box)->setText(value);
    f.click(f.w->btnSave3);
    QVERIFY(!f.dialogs.shown().empty());
    QCOMPARE(f.dialogs.shown().back().kind, Shown::Error);
    QVERIFY(!f.dialogs.texts().contains(kSaved));
    QCOMPARE(f.db.count("TLD_Main_LoanDebtor"), 0);
    // TLDR_User must still hold its rows after the save attempt.
    QVERIFY(f.db.count("TLDR_User") > 0);
    QCOMPARE(f.w->frontPanel(), f.w->Panel3);
}

void TestEntryLoanDebtorSave::quotesRoundTrip()
{
    LoanRegisterFixture f;
    addReference(f.db);
    // Department, faculty and vendor codes with quotes test that the lookup and the stored
    // Dept_Code and Fact_code keep the quote.
    f.db.addDepartment({.profit = "01", .deptCode = "1'1", .factCode = "1'", .deptName = "งาน'พิเศษ",
                        .vendorId = "V'3"});
    f.db.addFaculty({.profit = "01", .factCode = "1'", .factName = "คณะ'ทดลอง"});
    f.open();
    f.click(f.w->btnAdd_Data);
    fillValid(f);
    auto* w = f.w;
    w->edtVendor_ID3->setText("V'3");
    w->edtVendor_ID3KeyPress(QChar(u'\r'));
    QCOMPARE(w->cmbDept_Code3->currentText(), QStringLiteral("งาน'พิเศษ[1'1]"));
    QList<QLineEdit*> texts{w->edtBook_No3,      w->edtReceive_No3,  w->edtloan_emp_name3, w->edtDebt_number3,
                            w->edtImportant_doc3, w->edtloan_object3, w->edtExtend_time3,   w->edtExtend_time23,
                            w->edtExtend_time33};
    // Short enough for the narrowest box (20 characters).
    auto quoted = [&texts](QLineEdit* e) { return QStringLiteral("a'%1'); --").arg(texts.indexOf(e)); };
    for (QLineEdit* e : texts)
        e->setText(quoted(e));
    // A user name with a quote tests that User_Entry is written exactly.
    session().UserName = "o'clerk";
    f.click(w->btnSave3);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kSaved}));
    QCOMPARE(f.column("01", "05/2566", "Dept_Code"), QStringLiteral("1'1"));
    QCOMPARE(f.column("01", "05/2566", "Fact_code"), QStringLiteral("1'"));
    QCOMPARE(f.column("01", "05/2566", "User_Entry"), QStringLiteral("o'clerk"));

    // Loaded back for editing, every box shows what was typed, and an edit
    // with new quoted texts stores them exactly.
    f.dialogs.clear();
    f.click(w->btnEdit_Data);
    f.click(w->btnShow_Data);
    f.click(w->btnEdit_data2);
    for (QLineEdit* e : texts)
        QCOMPARE(e->text(), quoted(e));
    QCOMPARE(w->edtFact_name3->text(), QStringLiteral("คณะ'ทดลอง"));
    QCOMPARE(w->edtVendor_ID3->text(), QStringLiteral("V'3"));
    for (QLineEdit* e : texts)
        e->setText("x''y'" + QString::number(texts.indexOf(e)));
    f.click(w->btnSave3);
    // An edit save shows three dialogs after the clear: the confirmation, the UPDATE text, then
    // the saved message at index 2.
    QCOMPARE(f.dialogs.texts().at(2), kSaved);
    const struct { QLineEdit* box; const char* column; } columns[] = {
        {w->edtBook_No3, "Book_No"},           {w->edtReceive_No3, "Receive_No"},
        {w->edtloan_emp_name3, "loan_emp_name"}, {w->edtDebt_number3, "Debt_number"},
        {w->edtImportant_doc3, "Important_doc"}, {w->edtloan_object3, "loan_object"},
        {w->edtExtend_time3, "Extend_time"},   {w->edtExtend_time23, "Extend_time2"},
        {w->edtExtend_time33, "Extend_time3"}};
    for (const auto& c : columns)
        QCOMPARE(f.column("01", "05/2566", QString::fromLatin1(c.column)), "x''y'" + QString::number(texts.indexOf(c.box)));
    QCOMPARE(f.db.count("TLD_Main_LoanDebtor"), 1);
}

void TestEntryLoanDebtorSave::editLoadsAndUpdates()
{
    LoanRegisterFixture f;
    addReference(f.db);
    f.db.addContract({.contractId = "05/2566", .dateEntry = "01/03/2567", .factCode = "10", .deptCode = "100101",
                      .loanDate = "2024-02-20", .successDate = "2024-02-28", .noDateLoan = "2",
                      .dueDate = "2024-03-01", .dueExtendDate = "2024-04-30", .importantDoc = "IV",
                      .loanObject = "เดิม", .empName = "นางเดิม", .loanMoney = "12500", .songChaiMoney = "100",
                      .deegaMoney = "50", .deegaDate = "05/03/2567", .remark = "หมายเหตุเดิม", .userEntry = "maker",
                      .bookNo = "B", .receiveNo = "R", .organizedDate = kBlankDate, .debtNumber = "D",
                      .extendTime = "ขยาย"});
    // The same number under another profit centre, listed first.
    f.db.addContract({.profit = "00", .contractId = "05/2566", .loanObject = "ของผู้อื่น", .empName = "คนอื่น",
                      .loanMoney = "1"});
    // Another profit centre also has a department 100101 and a faculty 10:
    // the boxes show the contract's own profit centre's names.
    f.db.addDepartment({.profit = "00", .deptCode = "100101", .factCode = "10", .deptName = "แผนกของผู้อื่น",
                        .vendorId = "X999"});
    f.db.addFaculty({.profit = "00", .factCode = "10", .factName = "คณะของผู้อื่น"});
    f.open();
    auto* w = f.w;
    f.click(w->btnEdit_Data);
    f.click(w->btnShow_Data);
    // The "00" row of the same number is listed first, so the "01" row is picked explicitly before
    // Edit.
    QVERIFY(f.selectListed("05/2566", "01"));
    f.click(w->btnEdit_data2);
    QVERIFY(f.dialogs.shown().empty());
    // After Edit, the panel is in mode 2, and the contract box is locked so the number cannot
    // change.
    QCOMPARE(w->EntryMode, 2);
    QCOMPARE(w->frontPanel(), w->Panel3);
    QVERIFY(!w->edtContract_id3->isEnabled());
    QCOMPARE(w->edtContract_id3->text(), QStringLiteral("05/2566"));
    // Department and faculty names come from profit centre 01 even though profit centre 00 has the
    // same codes with other names.
    QCOMPARE(w->cmbDept_Code3->currentText(), QStringLiteral("งานการเงิน[100101]"));
    QCOMPARE(w->edtFact_code3->text(), QStringLiteral("10"));
    QCOMPARE(w->edtFact_name3->text(), QStringLiteral("คณะวิทยาศาสตร์"));
    QCOMPARE(w->edtloan_emp_name3->text(), QStringLiteral("นางเดิม"));
    QCOMPARE(w->edtloan_date3->text(), QStringLiteral("20/02/2567"));
    QCOMPARE(w->edtsuccess_date3->text(), QStringLiteral("28/02/2567"));
    QCOMPARE(w->edtloan_due_date3->text(), QStringLiteral("01/03/2567"));
    QCOMPARE(w->edtloan_due_Extend_date3->text(), QStringLiteral("30/04/2567"));
    QCOMPARE(w->edtNoDate_loan3->text(), QStringLiteral("2"));
    QCOMPARE(w->edtloan_money3->text(), QStringLiteral("12,500.00"));
    QCOMPARE(w->edtloan_object3->text(), QStringLiteral("เดิม"));
    QCOMPARE(w->edtVendor_ID3->text(), QStringLiteral("V001"));
    QCOMPARE(w->edtOrganized_date3->text(), kBlankDate);
    QCOMPARE(w->edtExtend_time3->text(), QStringLiteral("ขยาย"));

    // "9,999.5" goes into the statement as 9999.50 and is stored as 9999.5.
    w->edtloan_money3->setText("9,999.5");
    w->edtloan_object3->setText("ใหม่");
    w->edtOrganized_date3->setText("02/03/2567");
    f.click(w->btnSave3);
    QCOMPARE(f.dialogs.texts().size(), 3);
    QCOMPARE(f.dialogs.texts().at(0), kConfirm);
    // The SET list leaves out date_entry, User_Entry, song_chai_money, loan_deega_money,
    // loan_deega_date and remark2, so those keep their added values. The WHERE clause names both
    // the profit centre and the contract.
    const QStringList update{"UPDATE TLD_Main_LoanDebtor",
                             "SET Fact_code  ='10'",
                             ", Dept_Code = '100101'",
                             ", loan_date ='2024-02-20'",
                             ", success_date ='2024-02-28'",
                             ", NoDate_loan =2",
                             ", Important_doc ='IV'",
                             ", loan_object ='ใหม่'",
                             ", loan_due_date ='2024-03-01'",
                             ", loan_emp_name ='นางเดิม'",
                             ", loan_money =9999.50",
                             ", Book_No ='B'",
                             ", Receive_No ='R'",
                             ", Organized_date ='02/03/2567'",
                             ", Debt_number ='D'",
                             ", Extend_time ='ขยาย'",
                             ", Extend_time2=''",
                             ", Extend_time3=''",
                             ", loan_due_Extend_date='2024-04-30'",
                             "Where (Profit_code='01')",
                             "And (Contract_id='05/2566')"};
    QCOMPARE(f.dialogs.shown()[1].kind, Shown::Information);
    // The update statement is shown to the user as an information dialog, one clause per line.
    QCOMPARE(f.dialogs.texts().at(1), update.join('\n'));
    QCOMPARE(f.dialogs.texts().at(2), kSaved);
    // The list was searched again and now shows the new purpose.
    QCOMPARE(w->frontPanel(), w->Panel2);
    QVERIFY(f.selectListed("05/2566", "01"));
    // Column 16 of the list grid holds the purpose, which after the re-search reads the new text.
    QCOMPARE(w->StringGrid1->cell(16, w->StringGrid1->row()), QStringLiteral("ใหม่"));

    QCOMPARE(f.column("01", "05/2566", "loan_money"), QStringLiteral("9999.5"));
    QCOMPARE(f.column("01", "05/2566", "Organized_date"), QStringLiteral("02/03/2567"));
    // What the panel never changes after adding.
    QCOMPARE(f.column("01", "05/2566", "date_entry"), QStringLiteral("01/03/2567"));
    QCOMPARE(f.column("01", "05/2566", "User_Entry"), QStringLiteral("maker"));
    QCOMPARE(f.column("01", "05/2566", "song_chai_money"), QStringLiteral("100"));
    QCOMPARE(f.column("01", "05/2566", "loan_deega_money"), QStringLiteral("50"));
    QCOMPARE(f.column("01", "05/2566", "loan_deega_date"), QStringLiteral("05/03/2567"));
    QCOMPARE(f.column("01", "05/2566", "remark2"), QStringLiteral("หมายเหตุเดิม"));
    // The other profit centre's contract of that number is untouched.
    QCOMPARE(f.column("00", "05/2566", "loan_object"), QStringLiteral("ของผู้อื่น"));
    QCOMPARE(f.column("00", "05/2566", "loan_money"), QStringLiteral("1"));
}

void TestEntryLoanDebtorSave::editRefusals()
{
    LoanRegisterFixture f;
    f.db.addContract({.profit = "02", .contractId = "05/2566", .loanObject = "ของผู้อื่น", .loanMoney = "1"});
    f.open();
    auto* w = f.w;
    f.click(w->btnEdit_Data);
    // Nothing listed yet.
    f.click(w->btnEdit_data2);
    // With nothing listed, Edit shows a message and stays on the list panel.
    QCOMPARE(f.dialogs.texts(), QStringList{"ไม่มีข้อมูลที่ต้องการแก้ไข"});
    QCOMPARE(w->frontPanel(), w->Panel2);
    // Another profit centre's contract.
    f.dialogs.clear();
    f.click(w->btnShow_Data);
    QVERIFY(f.selectListed("05/2566", "02"));
    f.click(w->btnEdit_data2);
    // A contract of another profit centre can be listed but not edited. The message names its
    // profit code, 02.
    QCOMPARE(f.dialogs.texts(), QStringList{"เลขที่สัญญา : 05/2566 เป็นข้อมูลของหน่วยงานอื่น (02) ไม่สามารถแก้ไขได้"});
    QCOMPARE(w->frontPanel(), w->Panel2);
}

void TestEntryLoanDebtorSave::editOfAContractGoneMeanwhileIsNoSuccess()
{
    LoanRegisterFixture f;
    addReference(f.db);
    f.db.addContract({.contractId = "05/2566", .factCode = "10", .deptCode = "100101", .loanDate = "2024-02-20",
                      .successDate = "2024-02-28", .noDateLoan = "2", .dueDate = "2024-03-01",
                      .dueExtendDate = "2024-03-01", .loanObject = "x", .loanMoney = "100"});
    f.open();
    f.click(f.w->btnEdit_Data);
    f.click(f.w->btnShow_Data);
    f.click(f.w->btnEdit_data2);
    QVERIFY(f.dialogs.shown().empty());
    // Another user deletes the contract while it is open here: the update
    // then changes no row, and the save must not be reported as done.
    f.db.exec({"DELETE FROM TLD_Main_LoanDebtor"});
    f.click(f.w->btnSave3);
    QCOMPARE(f.dialogs.texts().size(), 3);
    // With no row changed, the third dialog is an error naming the contract, the saved message
    // never appears, and the form stays open.
    QCOMPARE(f.dialogs.shown()[2].kind, Shown::Error);
    QCOMPARE(f.dialogs.texts().at(2),
             QStringLiteral("ไม่พบเลขที่สัญญา : 05/2566 ของหน่วยงานนี้ในฐานข้อมูล ไม่ได้บันทึกข้อมูล"));
    QVERIFY(!f.dialogs.texts().contains(kSaved));
    QCOMPARE(f.db.count("TLD_Main_LoanDebtor"), 0);
    QCOMPARE(f.w->frontPanel(), f.w->Panel3);
}

// The test main macro runs this class. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
LD_APP_TEST_MAIN(TestEntryLoanDebtorSave)
#include "test_entry_loandebtor_save.moc"
