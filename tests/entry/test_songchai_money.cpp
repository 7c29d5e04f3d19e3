// The repayment window: looking a contract up with its money position, adding,
// editing and deleting repayment rows with the contract's total repaid and the
// overrun guard, the voucher save and closing an inspection record as repaid.
#include "entry/UEntry_SongchaiMoney.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "register/session_context.h"
#include "support/AppTestMain.h"
#include "support/BeforeNextConfirm.h"
#include "support/FixtureDb.h"
#include "support/ScriptedDialogs.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace ld;
using namespace ld::test;

namespace {

// Qt tests that drive the repayment window against a fixture database and check both the scripted
// dialog texts and the rows left behind. Each test builds its own Fixture: two contracts numbered
// 05/2566 in profit centres 01 and 02, their repayments, and a session set to user cashier on
// 18/03/2567. A test calls open, then lookUp to reach the contract panel, then the row, voucher or
// inspection actions. The Fixture helpers wrap the button sequences, and rows, total and received
// read the results back from the database. Because nothing is kept between tests, no test depends
// on the order the tests run in.
const QString kSaved = QStringLiteral("ทำการบันทึกข้อมูลเรียบร้อยแล้ว");
// The trailing space is part of the text shown before a row save and an inspection close; the
// voucher save asks with the same words without it, so that test spells its own text out.
const QString kConfirm = QStringLiteral("ยืนยันการบันทึกข้อมูล ");
const QString kNotFound = QStringLiteral("ไม่พบเลขทีสัญญา กรุณาใส่ใหม่");
const QString kFullyRepaid = QStringLiteral("คืนเงินครบแล้ว ไม่สามารถส่งใช้ได้");

struct Fixture {
    FixtureDb db;
    ScriptedDialogs dialogs;
    QMainWindow main;
    // Handed to main by setCentralWidget in the constructor, which then owns it.
    QMdiArea* area = new QMdiArea;
    // Stays null until open(), so lookUp and the other helpers that use w must come after it.
    entry::TfrmEntry_SongchaiMoney* w = nullptr;

    Fixture()
    {
        // session() is shared by every test, so it is cleared first and no value from an earlier
        // test carries over.
        session() = {};
        session().Profit_code = QStringLiteral("01");
        session().UserName = QStringLiteral("cashier");
        session().Today_BE = QStringLiteral("18/03/2567");
        main.setCentralWidget(area);
        main.resize(1366, 768);
        // Both departments use code 100101; only the profit code tells them apart, and the lookup
        // must show the name of the 01 department.
        db.addDepartment({.profit = "01", .deptCode = "100101", .factCode = "10", .deptName = "งานการเงิน"});
        db.addDepartment({.profit = "02", .deptCode = "100101", .factCode = "20", .deptName = "กองอื่น"});
        // loanDate is stored in ISO form and is shown as 05/03/2567, i.e. 2024 + 543; the dates in
        // the other fields are stored in the displayed form.
        db.addContract({.profit = "01", .contractId = "05/2566", .factCode = "10", .deptCode = "100101",
                        .loanDate = "2024-03-05", .dueDate = "2024-03-25", .loanObject = "ค่าเดินทาง",
                        .empName = "นางสมศรี มีสุข", .loanMoney = "10000", .songChaiMoney = "5000",
                        .deegaDate = "01/02/2567", .remark = "เดิม"});
        // Same number, another profit centre: never read or written here.
        db.addContract({.profit = "02", .contractId = "05/2566", .factCode = "20", .deptCode = "100101",
                        .loanMoney = "300", .songChaiMoney = "7", .deegaDate = "09/09/2560"});
        // Repayments 3000 + 2000 = 5000, which matches the contract's songChaiMoney, so the stored
        // total and the table agree at the start.
        db.addRepayment({.profit = "01", .contractId = "05/2566", .dateReceived = "06/03/2567", .docType = "D",
                         .amount = "3000"});
        db.addRepayment({.profit = "01", .contractId = "05/2566", .dateReceived = "07/03/2567", .docType = "I",
                         .amount = "2000"});
        // The 02 row of 7 matches the 02 contract's total of 7; later tests check that both stay
        // unchanged.
        db.addRepayment({.profit = "02", .contractId = "05/2566", .dateReceived = "07/03/2567", .docType = "D",
                         .amount = "7"});
    }

    void open()
    {
        w = ui::openChildWindow<entry::TfrmEntry_SongchaiMoney>(area, db.connection());
        main.show();
        // A failing QVERIFY here returns only from open; the calling test carries on with the
        // failure already recorded.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void lookUp(const QString& contract)
    {
        w->edtContract_id1->setText(contract);
        click(w->btnEdit_data2);
    }
    bool selectRow(ui::StringGrid* grid, int orderNo)
    {
        // Row 0 holds the titles. Column 1 is the stored order number; column 0 is a running
        // count, and it differs from the order number once rows have been deleted.
        for (int r = 1; r < grid->rowCount(); ++r) {
            if (grid->cell(1, r) == QString::number(orderNo)) {
                grid->setRow(r);
                return true;
            }
        }
        // Returns false rather than failing so that the caller decides, usually through QVERIFY.
        return false;
    }
    // Adds a row through the entry panel, OK to the confirmation.
    void addRow(const QString& amount, const QString& date = QStringLiteral("18/03/2567"))
    {
        // The default date equals the session's date, so the saved row and the window's entry date
        // both read 18/03/2567.
        click(w->bntAdd_data2);
        w->edtDate_Received3->setText(date);
        w->edtAmount_received3->setText(amount);
        click(w->btnSave_Date3);
    }
    void editRow(int orderNo, const QString& amount)
    {
        // Editing goes through the row selected in the grid, so the order number has to exist in
        // StringGrid1 at this point.
        QVERIFY(selectRow(w->StringGrid1, orderNo));
        click(w->bntEdit_data2);
        w->edtAmount_received3->setText(amount);
        click(w->btnSave_Date3);
    }
    QStringList rows(const QString& sql)
    {
        db::Query q(db.connection());
        q.add(sql);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList cells;
            for (int c = 0; c < q.result().columnCount(); ++c)
                cells << q.field(c).asString();
            // Cells are joined with '|', so an empty or NULL field shows as two bars together,
            // e.g. "3|17/03/2567||100", and numbers come out unformatted, e.g. 3000.
            out << cells.join('|');
        }
        return out;
    }
    QString total(const QString& profit = "01")
    {
        // Reads the stored running total rather than a sum of the rows, so a test can see whether
        // each change also updated it.
        return db.scalar("SELECT song_chai_money FROM TLD_Main_LoanDebtor WHERE Profit_code='" + profit
                         + "' AND Contract_id='05/2566'");
    }
    QStringList received()
    {
        // Only profit centre 01 rows, in order-number order, so a row of the 02 contract never
        // appears here.
        return rows("SELECT Order_no, Date_Received, Received_Doc_Type, Amount_received FROM TLD_Received"
                    " WHERE Profit_code='01' ORDER BY Order_no");
    }
    // The money position as the contract panel shows it.
    QStringList position() const
    {
        // In order: loan, total repaid, voucher amount, repaid plus voucher, loan minus that, and
        // the sum of the table. For the fixture these are 10,000.00 / 5,000.00 / 0.00 / 5,000.00 /
        // 5,000.00 / 5,000.00.
        return {w->edtloan_money2->text(), w->edtsong_chai_money2->text(), w->edtloan_deega_money2->text(),
                w->edtSumSongChai_Deega2->text(), w->edtTotal2->text(), w->edtSum_table2->text()};
    }
};

} // namespace

class TestSongchaiMoney : public QObject {
    Q_OBJECT
private slots:
    void creationAndLookup();
    void lookupRefusals_data();
    void lookupRefusals();
    void addEditDeleteKeepTheTotal();
    void overrunMessages();
    void rowChecks_data();
    void rowChecks();
    void totalUnchangedWhenAStatementFails();
    void numbersAfterDeletion();
    void rowOrContractGoneMeanwhile();
    void addWhileAnotherWorkstationAddsOne();
    void importedRowTypeKeptOnEdit();
    void voucherSaveAndGuard();
    void voucherDateStaysWithItsContract();
    void closingAnInspectionRecord();
};

void TestSongchaiMoney::creationAndLookup()
{
    Fixture f;
    f.open();
    auto* w = f.w;
    QCOMPARE(w->windowTitle(), QStringLiteral("การส่งใช้เงินยืม"));
    QVERIFY(w->Panel1->isVisible());
    QVERIFY(!w->Panel2->isVisible());
    QVERIFY(!w->Panel3->isVisible());
    QCOMPARE(w->edtContract_id1->editMask(), QStringLiteral("!99/0000;1;_"));
    QCOMPARE(w->Label2->text(), QStringLiteral("ใส่เลขที่ สัญญา"));
    QCOMPARE(w->btnEdit_data2->text(), QStringLiteral("บันทีกการส่งใช้"));

    // The lookup shows no dialog, shows Panel2, and disables Panel1 until exit.
    f.lookUp("05/2566");
    QVERIFY(f.dialogs.shown().empty());
    QVERIFY(w->Panel2->isVisible());
    QVERIFY(!w->Panel1->isEnabled());
    QCOMPARE(w->edtContract_id2->text(), QStringLiteral("05/2566"));
    // The department of the contract's own profit centre.
    QCOMPARE(w->edtDept_Name2->text(), QStringLiteral("งานการเงิน"));
    QCOMPARE(w->edtFact_code2->text(), QStringLiteral("10"));
    QCOMPARE(w->edtloan_emp_name2->text(), QStringLiteral("นางสมศรี มีสุข"));
    QCOMPARE(w->edtloan_date2->text(), QStringLiteral("05/03/2567"));
    QCOMPARE(w->edtloan_due_date2->text(), QStringLiteral("25/03/2567"));
    QCOMPARE(w->edtloan_object2->text(), QStringLiteral("ค่าเดินทาง"));
    QCOMPARE(w->edtremark2->text(), QStringLiteral("เดิม"));
    QCOMPARE(w->edtloan_deega_date2->text(), QStringLiteral("01/02/2567"));
    // Remaining = 10,000 − (5,000 + 0) = 5,000.
    QCOMPARE(f.position(), (QStringList{"10,000.00", "5,000.00", "0.00", "5,000.00", "5,000.00", "5,000.00"}));
    // The repayment table: titles, the two rows of this profit centre only.
    QCOMPARE(w->StringGrid1->colCount(), 11);
    QCOMPARE(w->StringGrid1->rowCells(0),
             (QStringList{"No. ", "ลำดับ", "วันที่ส่งใช้", "D=นำฝาก,I=สำคัญ,P=พัสด", "วันที่DIP", "เลขที่หนังสือส่งใช้",
                          "เลขที่รับวางฏีกา", "จำนวนเงิน", "เลขที่ใบสำคัญ", "เลขที่ใบสำคัญทั่วไป(JV)", "รายละเอียด"}));
    // The title row plus the two 01 repayments; the 02 row of 7 under the same contract number is
    // not listed.
    QCOMPARE(w->StringGrid1->rowCount(), 3);
    // Columns 0 and 1 agree here because no row has been deleted. The amount gets thousands
    // separators, and fields that were never set stay empty.
    QCOMPARE(w->StringGrid1->rowCells(2),
             (QStringList{"2", "2", "07/03/2567", "I", "", "", "", "2,000.00", "", "", ""}));
    QCOMPARE(w->StringGrid2->rowCells(0), (QStringList{"No. ", "ลำดับ", "วันที่", "เลขที่เอกสาร", "จำนวนเงิน",
                                                       "สถานะล่าสุด", "Inspec Status", "ผู้บันทึกข้อมูล"}));
    // No inspection record: the title row and one empty row.
    QCOMPARE(w->StringGrid2->rowCount(), 2);
    QCOMPARE(w->StringGrid2->rowCells(1), QStringList(8, QString()));

    // Enter in the voucher amount recomputes both totals, the amount as typed.
    w->edtloan_deega_money2->setFocus();
    // The field keeps the text as typed; only the derived fields are reformatted when Enter is
    // pressed.
    w->edtloan_deega_money2->setText("5150");
    pressEnter(w->edtloan_deega_money2);
    // 5,000 + 5,150 = 10,150, and 10,000 − 10,150 = −150. The table sum stays 5,000 because no row
    // was written.
    QCOMPARE(f.position(), (QStringList{"10,000.00", "5,000.00", "5150", "10,150.00", "-150.00", "5,000.00"}));

    // Leaving the contract panel brings back the lookup panel and enables it again.
    f.click(w->bntExit2);
    QVERIFY(!w->Panel2->isVisible());
    QVERIFY(w->Panel1->isVisible());
    QVERIFY(w->Panel1->isEnabled());
}

void TestSongchaiMoney::lookupRefusals_data()
{
    QTest::addColumn<QString>("contract");
    QTest::newRow("unknown") << "99/2566";
    QTest::newRow("blank") << "";
}

void TestSongchaiMoney::lookupRefusals()
{
    QFETCH(QString, contract);
    Fixture f;
    // Added before open so that the contract exists when the window first queries the database.
    f.db.addContract({.profit = "02", .contractId = "77/2566", .loanMoney = "1"});
    f.open();
    f.lookUp(contract);
    // A blank number and an unknown one both give the same refusal, and the contract panel stays
    // hidden.
    QCOMPARE(f.dialogs.texts(), QStringList{kNotFound});
    QVERIFY(!f.w->Panel2->isVisible());
    // A contract of another profit centre is not found either.
    f.dialogs.clear();
    f.lookUp("77/2566");
    QCOMPARE(f.dialogs.texts(), QStringList{kNotFound});
}

void TestSongchaiMoney::addEditDeleteKeepTheTotal()
{
    Fixture f;
    f.open();
    f.lookUp("05/2566");
    auto* w = f.w;

    // The exact remaining balance is accepted.
    f.addRow("5,000.00");
    // Remaining is 10,000 − 5,000 = 5,000, so an amount equal to it passes the overrun guard. The
    // confirmation and saved messages follow, and Panel3 closes.
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kSaved}));
    QVERIFY(!w->Panel3->isVisible());
    // Total repaid becomes 5,000 + 5,000 = 10,000, so the remaining balance is 0.00.
    QCOMPARE(f.position(), (QStringList{"10,000.00", "10,000.00", "0.00", "10,000.00", "0.00", "10,000.00"}));
    QCOMPARE(f.total(), QStringLiteral("10000"));
    // The new row takes order 3 (the highest order number plus one) and type D, with no type
    // picked.
    QCOMPARE(f.received(), (QStringList{"1|06/03/2567|D|3000", "2|07/03/2567|I|2000", "3|18/03/2567|D|5000"}));
    QCOMPARE(f.rows("SELECT User_Entry, Date_Entry FROM TLD_Received WHERE Order_no=3"),
             QStringList{"cashier|18/03/2567"});
    // Fully repaid: nothing more can be added.
    f.dialogs.clear();
    // With nothing left to repay, Add is refused before the entry panel opens.
    f.click(w->bntAdd_data2);
    QCOMPARE(f.dialogs.texts(), QStringList{kFullyRepaid});
    QVERIFY(!w->Panel3->isVisible());

    // Editing 2,000.00 to 2,500.00 adds 500.00 past the loan.
    f.dialogs.clear();
    // The guard counts only the difference: the total of 10,000 − 2,000 + 2,500 = 10,500 is over
    // the loan of 10,000, so it refuses.
    f.editRow(2, "2,500.00");
    QCOMPARE(f.dialogs.texts(),
             QStringList{"จำนวนเงินคืน มากกว่าจำนวนเงินที่ยืม \nจำนวนเงินที่ยืม : 10,000.00\nจำนวนที่คืน ครั้งนี้ :2,500.00\n"
                         "จำนวนเงินที่เพิ่ม :500.00\nจำนวนเงินส่งใช้ + ฎีกา :10,000.00\n"
                         "จำนวนเงินส่งใช้ + ฎีกา + เงินเพิ่ม :10,500.00\n"});
    // After the refusal the entry panel stays open so that the amount can be typed again, and
    // nothing is written.
    QVERIFY(w->Panel3->isVisible());
    QCOMPARE(f.total(), QStringLiteral("10000"));
    // 1,500.00 is taken and the total follows.
    f.dialogs.clear();
    w->edtAmount_received3->setText("1,500.00");
    f.click(w->btnSave_Date3);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kSaved}));
    // 10,000 − 2,000 + 1,500 = 9,500, which leaves 500 to repay.
    QCOMPARE(f.total(), QStringLiteral("9500"));
    QCOMPARE(f.position(), (QStringList{"10,000.00", "9,500.00", "0.00", "9,500.00", "500.00", "9,500.00"}));

    // Deleting a row.
    f.dialogs.clear();
    QVERIFY(f.selectRow(w->StringGrid1, 1));
    // Deleting row 1 of 3,000 gives 9,500 − 3,000 = 6,500; the confirmation names the order number
    // and the amount.
    f.click(w->bntDelete_data2);
    QCOMPARE(f.dialogs.texts(), (QStringList{"ยืนยันการลบข้อมูล\nข้อมูลลำดับที่ :1\nยอดเงิน :3,000.00",
                                             "ทำการลบข้อมูลเรียบร้อยแล้ว"}));
    QCOMPARE(f.total(), QStringLiteral("6500"));
    QCOMPARE(f.position(), (QStringList{"10,000.00", "6,500.00", "0.00", "6,500.00", "3,500.00", "6,500.00"}));
    // Cancel deletes nothing.
    f.dialogs.clear();
    // After the deletion the selected grid row points at another repayment; answering No leaves
    // both remaining rows in place.
    f.dialogs.answerNext(false);
    f.click(w->bntDelete_data2);
    QCOMPARE(f.received().size(), 2);
    // The other profit centre's contract of that number was never touched.
    QCOMPARE(f.total("02"), QStringLiteral("7"));
    // The 02 contract, which has the same number, still has its total of 7 and its single row.
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM TLD_Received WHERE Profit_code='02'"), QStringLiteral("1"));
}

void TestSongchaiMoney::overrunMessages()
{
    Fixture f;
    f.open();
    f.lookUp("05/2566");
    // This is 0.01 over the remaining 5,000. The refusal is the only dialog, so the guard runs
    // before the confirmation is asked. Its wording differs from the edit refusal in
    // addEditDeleteKeepTheTotal, so each text is compared whole.
    f.addRow("5,000.01");
    QCOMPARE(f.dialogs.texts(),
             QStringList{"จำนวนเงินคืน มากกว่าจำนวนเงินที่ยืม \nจำนวนเงินที่ยืม : 10,000.00\nจำนวนที่คืน ครั้งนี้ :5,000.01\n"
                         "จำนวนเงินส่งใช้ + ฎีกา :5,000.00\nจำนวนเงินส่งใช้ + ฎีกา+เงินเพิ่ม :10,000.01\n"});
    QCOMPARE(f.received().size(), 2);
    // Cancel at the confirmation writes nothing and keeps the panel open.
    f.dialogs.clear();
    // The entry panel is still open from the refused save, so typing a new amount and saving again
    // reaches the confirmation directly.
    f.dialogs.answerNext(false);
    f.w->edtAmount_received3->setText("100");
    f.click(f.w->btnSave_Date3);
    QCOMPARE(f.dialogs.texts(), QStringList{kConfirm});
    QVERIFY(f.w->Panel3->isVisible());
    QCOMPARE(f.received().size(), 2);
}

void TestSongchaiMoney::rowChecks_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("amount");
    // An empty stored value goes with a refusal; otherwise it is the expected "date|amount" of the
    // new row, order 3.
    QTest::addColumn<QString>("message"); // "" when saved
    QTest::addColumn<QString>("stored");
    const QString badDate =
        QStringLiteral("วันที่ส่งใช้ไม่ถูกต้อง กรุณาใส่วันที่ให้ครบและเป็นวันที่มีอยู่จริง (วว/ดด/ปปปป)");
    QTest::newRow("zero") << "18/03/2567" << "0.00" << "ต้องใส่จำนวนส่งใช้ด้วย" << "";
    // 0.004 rounds to 0.00 at two decimals, so it counts as no amount.
    QTest::newRow("rounds to zero") << "18/03/2567" << "0.004" << "ต้องใส่จำนวนส่งใช้ด้วย" << "";
    QTest::newRow("blank date") << "" << "10" << badDate << "";
    QTest::newRow("half date") << "18/03/" << "10" << badDate << "";
    // The date has every digit but names no real day, so it is refused like the incomplete ones.
    QTest::newRow("no such day") << "30/02/2567" << "10" << badDate << "";
    // 2567 − 543 = 2024, a leap year, so 29 February exists.
    QTest::newRow("leap day") << "29/02/2567" << "10" << "" << "29/02/2567|10";
    // Rounding is half away from zero at two decimals: 100.005 becomes 100.01, and the negative
    // case becomes −100.01. Negative amounts pass the checks.
    QTest::newRow("half away from zero") << "18/03/2567" << "100.005" << "" << "18/03/2567|100.01";
    QTest::newRow("negative") << "18/03/2567" << "-100.005" << "" << "18/03/2567|-100.01";
}

void TestSongchaiMoney::rowChecks()
{
    QFETCH(QString, date);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    Fixture f;
    f.open();
    f.lookUp("05/2566");
    f.click(f.w->bntAdd_data2);
    f.w->edtDate_Received3->setText(date);
    f.w->edtAmount_received3->setText(amount);
    f.click(f.w->btnSave_Date3);
    if (message.isEmpty()) {
        QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kSaved}));
        QCOMPARE(f.rows("SELECT Date_Received, Amount_received FROM TLD_Received WHERE Order_no=3"),
                 QStringList{stored});
        // The stored total must equal the sum of the 01 rows, e.g. 5000 + 10 = 5010 for the
        // leap-day row.
        QCOMPARE(f.total(), f.db.scalar("SELECT SUM(Amount_received) FROM TLD_Received WHERE Profit_code='01'"));
        return;
    }
    QCOMPARE(f.dialogs.texts(), QStringList{message});
    QVERIFY(f.w->Panel3->isVisible());
    QCOMPARE(f.received().size(), 2);
    // Date refusals put the focus back on the date field; the focus is not checked for amount
    // refusals.
    if (message != "ต้องใส่จำนวนส่งใช้ด้วย")
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.w->edtDate_Received3));
}

void TestSongchaiMoney::totalUnchangedWhenAStatementFails()
{
    Fixture f;
    f.open();
    f.lookUp("05/2566");
    // Any update of the total now aborts, so each row change that also updates the total must fail
    // as a whole.
    f.db.exec({"CREATE TRIGGER refuse_total BEFORE UPDATE OF song_chai_money ON TLD_Main_LoanDebtor"
               " BEGIN SELECT RAISE(ABORT, 'total refused'); END"});
    const QStringList before = f.received();
    // Add, edit and delete: the row does not land without its total.
    f.addRow("100");
    // The database's own message reaches an Error dialog.
    QCOMPARE(f.dialogs.shown().back().kind, ScriptedDialogs::Shown::Error);
    QVERIFY(f.dialogs.lastText().contains("total refused"));
    QVERIFY(f.w->Panel3->isVisible());
    // A failed save leaves the entry panel open, so it is closed before the next action.
    f.click(f.w->btnExit3);
    f.editRow(2, "100");
    QVERIFY(f.dialogs.lastText().contains("total refused"));
    f.click(f.w->btnExit3);
    QVERIFY(f.selectRow(f.w->StringGrid1, 1));
    // Cleared so that lastText can only come from the delete.
    f.dialogs.clear();
    f.click(f.w->bntDelete_data2);
    QVERIFY(f.dialogs.lastText().contains("total refused"));
    // Neither the insert, the update nor the delete survived without its total update.
    QCOMPARE(f.received(), before);
    QCOMPARE(f.total(), QStringLiteral("5000"));

    // The insert itself refused: nothing, and the total as it was.
    f.db.exec({"DROP TRIGGER refuse_total"});
    // Here the row write fails first; the total must also keep its value.
    f.db.exec({"CREATE TRIGGER refuse_row BEFORE INSERT ON TLD_Received"
               " BEGIN SELECT RAISE(ABORT, 'row refused'); END"});
    f.dialogs.clear();
    f.addRow("100");
    QVERIFY(f.dialogs.lastText().contains("row refused"));
    QCOMPARE(f.received(), before);
    QCOMPARE(f.total(), QStringLiteral("5000"));
}

void TestSongchaiMoney::numbersAfterDeletion()
{
    Fixture f;
    f.open();
    f.lookUp("05/2566");
    // Deleting the highest number gives it out again; a lower one does not.
    QVERIFY(f.selectRow(f.w->StringGrid1, 2));
    // Deleting 2 leaves 1 as the highest order, so the next add takes 2. After deleting 1 the
    // highest is 2, so the following add takes 3.
    f.click(f.w->bntDelete_data2);
    f.addRow("10");
    QVERIFY(f.selectRow(f.w->StringGrid1, 1));
    f.click(f.w->bntDelete_data2);
    f.addRow("20");
    // Total: 5,000 − 2,000 + 10 − 3,000 + 20 = 30.
    QCOMPARE(f.received(), (QStringList{"2|18/03/2567|D|10", "3|18/03/2567|D|20"}));
    QCOMPARE(f.total(), QStringLiteral("30"));
    // A stale total (rows imported by other means) is folded in at the next change.
    f.db.exec({"INSERT INTO TLD_Received (Profit_code, Contract_id, Order_no, Date_Received, Amount_received)"
               " VALUES ('01', '05/2566', 7, '01/01/2567', 0.333), ('01', '05/2566', 8, '01/01/2567', 0.333)"});
    // Rows 7 and 8 are inserted without touching the total, which stays at 30.
    f.dialogs.clear();
    // The new total is the rows' sum, 30 + 0.333 + 0.333 + 1 = 31.666, and the new order number is
    // 8 + 1 = 9.
    f.addRow("1");
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kSaved}));
    // 31.666 rounded to the satang.
    QCOMPARE(f.total(), QStringLiteral("31.67"));
    // The panel shows the total without thousands separators at this size, and the table sum
    // agrees with it.
    QCOMPARE(f.w->edtsong_chai_money2->text(), QStringLiteral("31.67"));
    QCOMPARE(f.w->edtSum_table2->text(), QStringLiteral("31.67"));
    QCOMPARE(f.received().last(), QStringLiteral("9|18/03/2567|D|1"));
}

void TestSongchaiMoney::rowOrContractGoneMeanwhile()
{
    Fixture f;
    f.open();
    f.lookUp("05/2566");
    QVERIFY(f.selectRow(f.w->StringGrid1, 2));
    f.click(f.w->bntEdit_data2);
    // The row is removed while its edit panel is open, as another user could do.
    f.db.exec({"DELETE FROM TLD_Received WHERE Profit_code='01' AND Order_no=2"});
    f.w->edtAmount_received3->setText("10");
    f.click(f.w->btnSave_Date3);
    // The save finds no row to update, reports an error and writes nothing, not even a new row in
    // its place.
    QCOMPARE(f.dialogs.shown().back().kind, ScriptedDialogs::Shown::Error);
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("ไม่พบข้อมูลลำดับที่ : 2 ในฐานข้อมูล ไม่ได้บันทึกข้อมูล"));
    QCOMPARE(f.received(), QStringList{"1|06/03/2567|D|3000"});
    // The contract itself deleted: its row is not added either.
    f.db.exec({"DELETE FROM TLD_Main_LoanDebtor WHERE Profit_code='01'"});
    f.dialogs.clear();
    // The Add path checks that the contract still exists in this profit centre before it inserts
    // the row.
    f.addRow("10");
    QCOMPARE(f.dialogs.lastText(),
             QStringLiteral("ไม่พบเลขที่สัญญา : 05/2566 ของหน่วยงานนี้ในฐานข้อมูล ไม่ได้บันทึกข้อมูล"));
    QCOMPARE(f.received(), QStringList{"1|06/03/2567|D|3000"});
}

void TestSongchaiMoney::addWhileAnotherWorkstationAddsOne()
{
    Fixture f;
    f.open();
    f.lookUp("05/2566");
    // A second connection with the same settings stands in for another workstation and sees the
    // rows committed by the other.
    db::Connection other(f.db.connection().settings());
    other.open();
    {
        // Row 3 lands from elsewhere while this user's question is open: this
        // save, whose number is read after the answer, takes 4, and the total
        // counts both.
        BeforeNextConfirm hook([&] {
            // Runs just before the next confirmation dialog, while the window is waiting for the
            // answer.
            db::Query q(other);
            q.add("INSERT INTO TLD_Received (Profit_code, Contract_id, Order_no, Date_Received, Amount_received)"
                  " VALUES ('01', '05/2566', 3, '17/03/2567', 100)");
            q.execSQL();
        });
        // The order number is read after the confirmation: 3 is already taken, so this row gets 4.
        f.addRow("50");
        // Checked inside the block so that a hook that never fired cannot pass without notice.
        QVERIFY(hook.ran());
    }
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kSaved}));
    QCOMPARE(f.received().mid(2), (QStringList{"3|17/03/2567||100", "4|18/03/2567|D|50"}));
    // 5,000 + 100 from the other connection + 50 = 5,150, so the total is read from the table, not
    // taken from the panel's earlier figure.
    QCOMPARE(f.total(), QStringLiteral("5150"));
    // Remaining: 10,000 − 5,150 = 4,850.
    QCOMPARE(f.w->edtTotal2->text(), QStringLiteral("4,850.00"));
}

void TestSongchaiMoney::importedRowTypeKeptOnEdit()
{
    Fixture f;
    // Two rows with types that no radio button stands for; the total is raised to 5,020 so that it
    // agrees with them.
    f.db.addRepayment({.profit = "01", .contractId = "05/2566", .dateReceived = "08/03/2567", .docType = "",
                       .amount = "10"});
    f.db.addRepayment({.profit = "01", .contractId = "05/2566", .dateReceived = "08/03/2567", .docType = "X",
                       .amount = "10"});
    f.db.exec({"UPDATE TLD_Main_LoanDebtor SET song_chai_money = 5020 WHERE Profit_code='01'"});
    f.open();
    f.lookUp("05/2566");
    auto* w = f.w;
    auto noneChecked = [w] {
        return !w->RadioButton1->isChecked() && !w->RadioButton2->isChecked() && !w->RadioButton3->isChecked();
    };
    // The voucher row checks its button.
    QVERIFY(f.selectRow(w->StringGrid1, 2));
    f.click(w->bntEdit_data2);
    QVERIFY(w->RadioButton2->isChecked());
    QCOMPARE(w->edtOld_Amount_received3->text(), QStringLiteral("2,000.00"));
    f.click(w->btnExit3);
    // Rows 3 ("") and 4 ("X"): no button checked, the stored value kept.
    f.editRow(3, "11");
    // With no button checked, each save keeps the type stored in the row, empty or X, instead of
    // putting in a default.
    f.editRow(4, "12");
    QCOMPARE(f.received().mid(2), (QStringList{"3|08/03/2567||11", "4|08/03/2567|X|12"}));
    QVERIFY(f.selectRow(w->StringGrid1, 4));
    f.click(w->bntEdit_data2);
    QVERIFY(noneChecked());
    // A button the user picks is what is saved.
    w->RadioButton3->setChecked(true);
    // RadioButton3 saves P, replacing X.
    f.click(w->btnSave_Date3);
    QCOMPARE(f.received().at(3), QStringLiteral("4|08/03/2567|P|12"));
    // 5,020 − 10 + 11 − 10 + 12 = 5,023.
    QCOMPARE(f.total(), QStringLiteral("5023"));
}

void TestSongchaiMoney::voucherSaveAndGuard()
{
    Fixture f;
    // 4,000 repaid + 6,000 voucher = 10,000 = the loan, so nothing remains to repay.
    f.db.exec({"UPDATE TLD_Main_LoanDebtor SET song_chai_money = 4000, loan_deega_money = 6000"
               " WHERE Profit_code='01'"});
    f.open();
    f.lookUp("05/2566");
    auto* w = f.w;
    QCOMPARE(w->edtSumSongChai_Deega2->text(), QStringLiteral("10,000.00"));
    QCOMPARE(w->edtTotal2->text(), QStringLiteral("0.00"));
    // 4,000 + 6,000.01 = 10,000.01, over the loan. This is refused with no confirmation, and the
    // stored row stays as it was.
    w->edtloan_deega_money2->setText("6,000.01");
    f.click(w->btnSave_Data2);
    QCOMPARE(f.dialogs.texts(),
             QStringList{"จำนวนเงินคืน มากกว่าจำนวนเงินที่ยืม \nจำนวนเงินที่ยืม : 10,000.00\nจำนวนที่ฏีกา :6,000.01\n"
                         "จำนวนเงินส่งใช้ + ฎีกา :10,000.01\n"});
    QCOMPARE(f.rows("SELECT loan_deega_money, remark2 FROM TLD_Main_LoanDebtor WHERE Profit_code='01'"),
             QStringList{"6000|เดิม"});
    // An exact balance is taken; a typed date and remark are written.
    f.dialogs.clear();
    // 5,500.004 is stored as 5500, rounded to two decimals; 4,000 + 5,500 = 9,500 is within the
    // loan.
    w->edtloan_deega_money2->setText("5,500.004");
    w->edtloan_deega_date2->setFocus();
    w->edtloan_deega_date2->selectAll();
    // Typed as keys into the masked field, so the digits fill the date in the mask's order and
    // give 15/03/2567.
    typeText(w->edtloan_deega_date2, "15032567");
    // The single quotes must be stored as typed.
    w->edtremark2->setText("ฎีกา 'ก'");
    f.click(w->btnSave_Data2);
    // The voucher confirmation has no trailing space, unlike kConfirm. After the save the contract
    // panel closes.
    QCOMPARE(f.dialogs.texts(), (QStringList{"ยืนยันการบันทึกข้อมูล", kSaved}));
    QVERIFY(!w->Panel2->isVisible());
    // The 02 row of the same contract number keeps its own amount, date and remark.
    QCOMPARE(f.rows("SELECT loan_deega_money, loan_deega_date, remark2 FROM TLD_Main_LoanDebtor"
                    " ORDER BY Profit_code"),
             (QStringList{"5500|15/03/2567|ฎีกา 'ก'", "0|09/09/2560|"}));
    // Cancel writes nothing.
    f.lookUp("05/2566");
    f.dialogs.clear();
    // Answering No to the voucher confirmation keeps the remark that was stored before.
    f.dialogs.answerNext(false);
    w->edtremark2->setText("ไม่บันทึก");
    f.click(w->btnSave_Data2);
    QCOMPARE(f.db.scalar("SELECT remark2 FROM TLD_Main_LoanDebtor WHERE Profit_code='01'"),
             QStringLiteral("ฎีกา 'ก'"));
}

void TestSongchaiMoney::voucherDateStaysWithItsContract()
{
    Fixture f;
    // Two stored dates that are not valid dates: the empty mask and plain text.
    f.db.addContract({.profit = "01", .contractId = "06/2566", .loanMoney = "100", .deegaDate = "  /  /    "});
    f.db.addContract({.profit = "01", .contractId = "07/2566", .loanMoney = "100", .deegaDate = "abc"});
    f.open();
    auto* w = f.w;
    f.lookUp("05/2566");
    QCOMPARE(w->edtloan_deega_date2->text(), QStringLiteral("01/02/2567"));
    f.click(w->bntExit2);
    // Each contract is saved without retyping anything; 05/2566 goes last, after the two odd dates
    // have been in the field.
    for (const QString c : {"06/2566", "07/2566", "05/2566"}) {
        f.lookUp(c);
        f.click(w->btnSave_Data2);
    }
    // Each contract keeps its own stored date, so a date from one lookup is not written into the
    // next contract.
    QCOMPARE(f.rows("SELECT Contract_id, loan_deega_date FROM TLD_Main_LoanDebtor WHERE Profit_code='01'"
                    " ORDER BY Contract_id"),
             (QStringList{"05/2566|01/02/2567", "06/2566|  /  /    ", "07/2566|abc"}));
    f.lookUp("06/2566");
    // The empty-mask date is shown as stored.
    QCOMPARE(w->edtloan_deega_date2->text(), QStringLiteral("  /  /    "));
}

void TestSongchaiMoney::closingAnInspectionRecord()
{
    Fixture f;
    // These become inspection orders 1 and 2. Only order 1 gets detail rows, numbered 1 and 4.
    f.db.addInspection({.profit = "01", .contractId = "05/2566", .bergMoney = "100", .lastStatus = "รอตรวจสอบ"});
    f.db.addInspection({.profit = "01", .contractId = "05/2566", .bergMoney = "200", .lastStatus = ""});
    f.db.exec({"INSERT INTO TLD_Inspction_Detail (Profit_code, Contract_id, Inspecttion_Order_no,"
               " Inspecttion_detail_no, inspec_status) VALUES ('01', '05/2566', 1, 1, 'รอตรวจสอบ')"});
    f.db.exec({"INSERT INTO TLD_Inspction_Detail (Profit_code, Contract_id, Inspecttion_Order_no,"
               " Inspecttion_detail_no, inspec_status) VALUES ('01', '05/2566', 1, 4, 'ตรวจสอบแล้ว')"});
    f.open();
    f.lookUp("05/2566");
    auto* w = f.w;
    QCOMPARE(w->StringGrid2->rowCount(), 3);

    // A record without a status row cannot be closed.
    QVERIFY(f.selectRow(w->StringGrid2, 2));
    // For order 2 the check for a detail row comes after the confirmation, and its status stays A.
    f.click(w->btnSongchai_Money);
    QCOMPARE(f.dialogs.texts(),
             (QStringList{kConfirm, "ยังไม่มีสถานะกานบันทึกข้อมูล ไม่สามารถทำส่งใช้ได้"}));
    QCOMPARE(f.db.scalar("SELECT Inspection_status FROM TLD_MainInspction WHERE Inspecttion_Order_no=2"),
             QStringLiteral("A"));

    // Cancel closes nothing.
    f.dialogs.clear();
    // Order 1 is selected; answering No adds no detail row.
    QVERIFY(f.selectRow(w->StringGrid2, 1));
    f.dialogs.answerNext(false);
    f.click(w->btnSongchai_Money);
    QCOMPARE(f.db.count("TLD_Inspction_Detail"), 2);

    f.dialogs.clear();
    f.click(w->btnSongchai_Money);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kSaved}));
    // The new detail row takes number 5, the highest (4) plus one and not the row count, with the
    // session's date and user, a fixed status text and a fixed remark.
    QCOMPARE(f.rows("SELECT Inspecttion_detail_no, inspec_datail_date, inspec_status, inspec_remark,"
                    " date_entry_inspec_detail, user_entry_inspec_detail FROM TLD_Inspction_Detail"
                    " ORDER BY Inspecttion_detail_no"),
             (QStringList{"1||รอตรวจสอบ|||", "4||ตรวจสอบแล้ว|||",
                          "5|18/03/2567|ส่งใช้แล้ว|Entry From MENU ส่งใช้|18/03/2567|cashier"}));
    QVERIFY(f.selectRow(w->StringGrid2, 1));
    const QStringList shown = w->StringGrid2->rowCells(w->StringGrid2->row());
    // The grid row is refreshed to the new last status and the status C.
    QCOMPARE(shown.mid(5, 2), (QStringList{"ส่งใช้แล้ว", "C"}));
    // The repayments and amounts are untouched.
    QCOMPARE(f.total(), QStringLiteral("5000"));

    // Closed: refused from the table, and again if the table is stale.
    f.dialogs.clear();
    // A row whose grid status is already C is refused before any confirmation.
    f.click(w->btnSongchai_Money);
    QCOMPARE(f.dialogs.texts(), QStringList{"สถานะ ส่งใช้ไปแล้ว ไม่สามารถส่งใช้ได้อีก"});
    // The grid is made stale on purpose, so the window asks and then finds the closed status in
    // the database. No detail row is added, and the count stays 3.
    w->StringGrid2->setCell(6, w->StringGrid2->row(), "A");
    f.dialogs.clear();
    f.click(w->btnSongchai_Money);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, "สถานะ ส่งใช้ไปแล้ว ไม่สามารถส่งใช้ได้อีก"}));
    QCOMPARE(f.db.count("TLD_Inspction_Detail"), 3);

    // An empty table row.
    f.db.exec({"DELETE FROM TLD_MainInspction"});
    // After all records are deleted, the next lookup shows only the empty grid row, and closing is
    // refused at once with no confirmation.
    f.click(w->bntExit2);
    f.lookUp("05/2566");
    f.dialogs.clear();
    f.click(w->btnSongchai_Money);
    QCOMPARE(f.dialogs.texts(), QStringList{"ไม่มีข้อมูลที่จะส่งใช้ได้"});
}

LD_APP_TEST_MAIN(TestSongchaiMoney)
#include "test_songchai_money.moc"
