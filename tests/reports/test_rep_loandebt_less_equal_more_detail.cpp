// Report 1.8: outstanding contracts one by one at a processing date, not yet
// due, due or overdue, on the stored repaid totals (old basis) or on the
// repayments dated up to the date (new basis). The day counts and the lists
// they fall in, what each basis counts, the department groups with their
// subtotals and the grand total (sums of the rows shown), two profit centres
// sharing numbers and codes, refused dates and the workbook.
#include "platform/db/Query.h"
#include "platform/sheet/Workbook.h"
#include "platform/text/Money.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "register/session_context.h"
#include "reports/URep_LoanDebt_Less_Equal_More_Detail.h"
#include "reports/worksheet_export.h"
#include "support/AppTestMain.h"
#include "support/FixtureDb.h"
#include "support/GoldenWorkbook.h"
#include "support/ScriptedDialogs.h"
#include "support/XlsxInspector.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace ld;
using namespace ld::test;
using reports::TfrmRep_LoanDebt_Less_Equal_More_Detail;
using Shown = ScriptedDialogs::Shown;
using Due = TfrmRep_LoanDebt_Less_Equal_More_Detail::DueState;

namespace {

// Drives report 1.8 through its window. Each test opens a fresh ReportFixture and seeds contracts,
// repayments and inspection records. It then picks a due-state radio and a basis radio through
// run, clicks show, and reads the grid, the memo, the layout or the exported workbook. A non-empty
// sequence number in column 0 marks a detail row and sets it apart from headings, subtotals and
// empty rows; listed, rowOf and checkTotals all rely on this. checkTotals recomputes each balance,
// each department subtotal and the grand total from the detail rows shown.
const QString kStars = QStringLiteral("**************");
// Text in column 6 that marks a department subtotal row.
const QString kDeptTotal = QStringLiteral("รวม(หน่วยงาน)");
// Text in column 6 of the grand total row; the trailing space is part of the match.
const QString kGrandTotal = QStringLiteral("รวมทั้งสิ้น ");

// Same setup as the report 1.9 fixture: profit centre 01 dated 05/03/2567 with two departments,
// and a third department in profit centre 02 that reuses code 100101.
struct ReportFixture {
    FixtureDb db;
    ScriptedDialogs dialogs;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    TfrmRep_LoanDebt_Less_Equal_More_Detail* w = nullptr;

    ReportFixture()
    {
        session() = {};
        session().Profit_code = QStringLiteral("01");
        session().Today_BE = QStringLiteral("05/03/2567");
        db.addDepartment({.profit = "01", .deptCode = "100101", .factCode = "10", .deptName = "กองคลัง"});
        db.addDepartment({.profit = "01", .deptCode = "100200", .factCode = "10", .deptName = "กองแผนงาน"});
        db.addDepartment({.profit = "02", .deptCode = "100101", .factCode = "10", .deptName = "กองคลัง สาขา"});
        main.setCentralWidget(area);
        main.resize(1366, 768);
        w = ui::openChildWindow<TfrmRep_LoanDebt_Less_Equal_More_Detail>(area, db.connection());
        main.show();
    }

    // dept may be std::nullopt for a contract with no department. Every contract gets an extended
    // due date of 2024-12-31, plus object and borrower texts built from its number. voucher fills
    // deegaMoney and is 0 unless given.
    void contract(const QString& profit, const QString& id, const Opt& dept, const QString& loanDate,
                  const QString& dueDate, const QString& loan, const Opt& stored, const QString& voucher = "0")
    {
        db.addContract({.profit = profit, .contractId = id, .deptCode = dept, .loanDate = loanDate,
                        .dueDate = dueDate, .dueExtendDate = "2024-12-31", .loanObject = "ไปราชการ " + id,
                        .empName = "ผู้ยืม " + id, .loanMoney = loan, .songChaiMoney = stored,
                        .deegaMoney = voucher});
    }
    // RadioButton1 to 3 choose not yet due, due and overdue; RadioButton6 and 7 choose the old and
    // new basis. Both groups are set on every call because one fixture may be run several times.
    void run(Due due, bool dated)
    {
        (due == Due::NotYetDue ? w->RadioButton1 : due == Due::Due ? w->RadioButton2 : w->RadioButton3)
            ->setChecked(true);
        (dated ? w->RadioButton7 : w->RadioButton6)->setChecked(true);
        QTest::mouseClick(w->btnShow_data, Qt::LeftButton);
    }
    QList<QStringList> rows() const
    {
        QList<QStringList> out;
        for (int r = 1; r < w->StringGrid1->rowCount(); ++r)
            out << w->StringGrid1->rowCells(r);
        return out;
    }
    // Contract numbers of the detail rows, in grid order.
    QStringList listed() const
    {
        QStringList out;
        // Rows with an empty sequence cell are headings, subtotals or empty rows and are skipped;
        // column 6 holds the contract number.
        for (const QStringList& row : rows())
            if (!row.value(0).isEmpty())
                out << row.value(6);
        return out;
    }
    // Returns an empty list when the contract is not shown, so value() on it yields empty strings
    // and the comparison fails instead of indexing out of range.
    QStringList rowOf(const QString& contract) const
    {
        for (const QStringList& row : rows())
            if (!row.value(0).isEmpty() && row.value(6) == contract)
                return row;
        return {};
    }
};

// Grid amounts carry thousands separators, e.g. "12,500.50", which are stripped before parsing.
Money amount(const QString& text) { return Money::parse(QString(text).remove(QLatin1Char(','))); }

// Every subtotal row against the detail rows above it since the previous
// one, the grand total against all detail rows, and each balance column
// against its parts: all to the satang.
void checkTotals(const QList<QStringList>& rows)
{
    // Indexes 0 to 5 stand for grid columns 7 to 12: lent, repaid, balance, voucher, balance after
    // voucher, and inspection. dept restarts after every subtotal; grand never does.
    Money dept[6], grand[6];
    int subtotals = 0;
    for (const QStringList& row : rows) {
        if (!row.value(0).isEmpty()) {
            // Balance is lent minus repaid, e.g. 12,500.50 - 0.25 = 12,500.25.
            QCOMPARE(row[9], (amount(row[7]) - amount(row[8])).format());
            // Then the voucher is taken off: 12,500.25 - 2,500.00 = 10,000.25.
            QCOMPARE(row[11], (amount(row[7]) - amount(row[8]) - amount(row[10])).format());
            for (int i = 0; i < 6; ++i) {
                dept[i] = dept[i] + amount(row[7 + i]);
                grand[i] = grand[i] + amount(row[7 + i]);
            }
        } else if (row.value(6) == kDeptTotal) {
            ++subtotals;
            for (int i = 0; i < 6; ++i) {
                QCOMPARE(row[7 + i], dept[i].format());
                dept[i] = Money();
            }
        } else if (row.value(6) == kGrandTotal) {
            for (int i = 0; i < 6; ++i)
                QCOMPARE(row[7 + i], grand[i].format());
        }
    }
    // At least one subtotal must exist even with no detail rows, and the last row must be the
    // grand total.
    QVERIFY(subtotals >= 1);
    QCOMPARE(rows.last().value(6), kGrandTotal);
}

// Redirects export into a temporary folder and records each opened path, reporting success. The
// destructor restores the defaults before the captured this goes away.
struct ExportCapture {
    QTemporaryDir dir;
    QStringList opened;
    ExportCapture()
    {
        reports::setExportFolder(dir.path());
        reports::setWorkbookOpener([this](const QString& path) {
            opened << path;
            return true;
        });
    }
    ~ExportCapture()
    {
        reports::setWorkbookOpener({});
        reports::setExportFolder(QString());
    }
};

} // namespace

class TestRepLoanDebtDetail : public QObject {
    Q_OBJECT
private slots:
    void controlsAndDefaults();
    void dayCounts_data();
    void dayCounts();
    void bases_data();
    void bases();
    void groupsAndTotals();
    void profitCentresKeepTheirOwnRows_data();
    void profitCentresKeepTheirOwnRows();
    void nothingMatches();
    void refusedDates();
    void exitHidesTheWindow();
    void exportLayout();
};

void TestRepLoanDebtDetail::controlsAndDefaults()
{
    ReportFixture f;
    QCOMPARE(f.w->Label2->text(), QStringLiteral("1.8 รายงานข้อมูลลูกหนี้คงค้างรายตัว (แสดงลูกหนี้ไม่ถึง/ถึง/เกินกำหนด)"));
    QCOMPARE(f.w->Label1->text(), QStringLiteral("วันที่ ประมวลผล"));
    QCOMPARE(f.w->RadioButton1->text(), QStringLiteral("ยังไม่ถึงกำหนดชำระ"));
    QCOMPARE(f.w->RadioButton2->text(), QStringLiteral("ครบกำหนด"));
    QCOMPARE(f.w->RadioButton3->text(), QStringLiteral("เกินกำหนดชำระ"));
    QCOMPARE(f.w->RadioButton6->text(), QStringLiteral("เดิม"));
    QCOMPARE(f.w->RadioButton7->text(), QStringLiteral("ใหม่"));
    QCOMPARE(f.w->btnShow_data->text(), QStringLiteral("แสดงผลข้อมูล"));
    QCOMPARE(f.w->btnExit1->text(), QStringLiteral("กลับสู่เมนูหลัก"));
    QCOMPARE(f.w->btnExp_Excel->text(), QStringLiteral("Export Excel"));
    QCOMPARE(f.w->edtProcess_date->text(), QStringLiteral("05/03/2567"));
    QVERIFY(f.w->RadioButton1->isChecked());
    QVERIFY(f.w->RadioButton6->isChecked());
    // Two groups: the due state and the basis are chosen independently.
    f.w->RadioButton3->setChecked(true);
    QVERIFY(f.w->RadioButton6->isChecked());
    QVERIFY(!f.w->RadioButton1->isChecked());
    f.w->RadioButton7->setChecked(true);
    QVERIFY(f.w->RadioButton3->isChecked());
    QVERIFY(!f.w->RadioButton6->isChecked());
    QVERIFY(f.dialogs.shown().empty());
}

// Due in 10 days, due today, 3 days past due (extended to the end of the
// year, which changes nothing): each in its own list with its day count, on
// both bases.
void TestRepLoanDebtDetail::dayCounts_data()
{
    QTest::addColumn<bool>("dated");
    QTest::newRow("old basis") << false;
    QTest::newRow("new basis") << true;
}

void TestRepLoanDebtDetail::dayCounts()
{
    QFETCH(bool, dated);
    ReportFixture f;
    // Due 2024-03-15 is 10 days after 05/03/2567, so it is not yet due with 10. Due 2024-03-05 is
    // due with 0. Due 2024-03-02 is 3 days before, so it is overdue with -3.
    f.contract("01", "01/2567", "100101", "2024-02-01", "2024-03-15", "1000", "0");
    f.contract("01", "02/2567", "100101", "2024-02-01", "2024-03-05", "2000", "0");
    f.contract("01", "03/2567", "100101", "2024-02-01", "2024-03-02", "3000", "0");
    const QList<std::tuple<Due, QString, QString>> lists{
        {Due::NotYetDue, "01/2567", "10"}, {Due::Due, "02/2567", "0"}, {Due::Overdue, "03/2567", "-3"}};
    // One fixture with three runs; each run replaces the grid, so each list holds only its own
    // contract.
    for (const auto& [due, contract, days] : lists) {
        f.run(due, dated);
        QCOMPARE(f.listed(), QStringList{contract});
        // Column 4 holds the signed day count from the processing date to the due date.
        QCOMPARE(f.rowOf(contract).value(4), days);
        // Column 15 shows the extended 2024-12-31 as '31/12/2567 in every list.
        QCOMPARE(f.rowOf(contract).value(15), QStringLiteral("'31/12/2567"));
    }
    QVERIFY(f.dialogs.shown().empty());
}

// What each basis counts as repaid and which contracts take part.
void TestRepLoanDebtDetail::bases_data()
{
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QStringList>("expected"); // "contract repaid balance"
    // Old basis: 01/2567's stored 3,000.00 leaves 2,000.00, and 04/2567 gives 100.00 - 150.00 =
    // -50.00. 05/2567, lent after the date, still shows 0.30 - 0.10 = 0.20.
    QTest::newRow("old basis: stored totals, any loan date")
        << false
        << QStringList{"01/2567 3,000.00 2,000.00", "02/2567 0.00 500.00", "04/2567 150.00 -50.00",
                       "05/2567 0.10 0.20"};
    // New basis: only the 1,000.00 repaid on 05/03/2567 counts, leaving 4,000.00, and 05/2567
    // drops out. 03/2567 is fully repaid on both bases and is listed by neither.
    QTest::newRow("new basis: repayments up to the date, lent by then")
        << true << QStringList{"01/2567 1,000.00 4,000.00", "02/2567 0.00 500.00", "04/2567 150.00 -50.00"};
}

void TestRepLoanDebtDetail::bases()
{
    QFETCH(bool, dated);
    QFETCH(QStringList, expected);
    ReportFixture f;
    // 1,000.00 repaid on the date, 2,000.00 the day after; the stored total
    // holds both.
    f.contract("01", "01/2567", "100101", "2024-02-01", "2024-03-01", "5000", "3000");
    f.db.addRepayment({.contractId = "01/2567", .dateReceived = "05/03/2567", .amount = "1000"});
    f.db.addRepayment({.contractId = "01/2567", .dateReceived = "06/03/2567", .amount = "2000"});
    // No stored total and no repayment: nothing repaid on either basis.
    f.contract("01", "02/2567", "100101", "2024-02-01", "2024-03-01", "500", std::nullopt);
    // Repaid in full.
    f.contract("01", "03/2567", "100101", "2024-02-01", "2024-03-01", "700", "700");
    f.db.addRepayment({.contractId = "03/2567", .dateReceived = "01/03/2567", .amount = "700"});
    // Repaid beyond the loan.
    f.contract("01", "04/2567", "100101", "2024-02-01", "2024-03-01", "100", "150");
    f.db.addRepayment({.contractId = "04/2567", .dateReceived = "01/03/2567", .amount = "150"});
    // Lent after the processing date, due before it.
    f.contract("01", "05/2567", "100101", "2024-03-06", "2024-03-01", "0.30", "0.10");
    // All five are due on 2024-03-01, four days before the date, so every listed contract falls in
    // the overdue list.
    f.run(Due::Overdue, dated);
    QStringList got;
    for (const QString& c : f.listed())
        got << c + QLatin1Char(' ') + f.rowOf(c).value(8) + QLatin1Char(' ') + f.rowOf(c).value(9);
    QCOMPARE(got, expected);
    checkTotals(f.rows());
}

// Department groups in code order, contracts without a department first
// (no heading, but a subtotal when the first department begins); amounts
// awaiting inspection only from records still open.
void TestRepLoanDebtDetail::groupsAndTotals()
{
    ReportFixture f;
    // No department code: listed first with sequence 1 and no heading, then closed by a subtotal
    // before the first department heading.
    f.contract("01", "09/2567", std::nullopt, "2024-02-01", "2024-03-20", "100", "0");
    f.contract("01", "02/2567", "100200", "2024-02-01", "2024-03-20", "2000", "500", "1000");
    // This row is checked in full below: 12,500.50 lent, 0.25 repaid and a voucher of 2,500.00.
    f.contract("01", "01/2567", "100101", "2024-02-01", "2024-03-20", "12500.50", "0.25", "2500");
    f.contract("01", "03/2567", "100101", "2024-02-01", "2024-03-20", "0.30", "0.10", "0.10");
    // Only the open record counts; the 500.00 record with status C is left out, so column 12 shows
    // 1,000.00.
    f.db.addInspection({.contractId = "01/2567", .bergMoney = "1000"});
    f.db.addInspection({.contractId = "01/2567", .bergMoney = "500", .inspectionStatus = "C"});
    f.run(Due::NotYetDue, false);
    const QList<QStringList> rows = f.rows();
    QCOMPARE(f.w->StringGrid1->colCount(), 19);
    QCOMPARE(f.w->StringGrid1->fixedRows(), 1);
    QStringList shape;
    for (const QStringList& row : rows)
        shape << (row.value(0).isEmpty() ? row.value(1) + QLatin1Char('|') + row.value(6)
                                          : row.value(0) + QLatin1Char(' ') + row.value(6));
    // Sequence numbers restart in each group. The last group ends with an empty row before its
    // subtotal, and another empty row sets it apart from the grand total.
    QCOMPARE(shape, (QStringList{"1 09/2567", kStars + "|" + kDeptTotal, "(100101)กองคลัง|", "1 01/2567", "2 03/2567",
                                 kStars + "|" + kDeptTotal, "(100200)กองแผนงาน|", "1 02/2567", "|",
                                 kStars + "|" + kDeptTotal, "|", "|" + kGrandTotal}));
    // Loan date 2024-02-01 shows as '1/2/2567 without zero padding, and column 2 holds '// with no
    // date. Due 2024-03-20 gives 15 days, and 12,500.25 - 2,500.00 = 10,000.25 after the voucher.
    QCOMPARE(f.rowOf("01/2567"),
             (QStringList{"1", "'1/2/2567", "'//", "'20/3/2567", "15", "ผู้ยืม 01/2567", "01/2567", "12,500.50", "0.25",
                          "12,500.25", "2,500.00", "10,000.25", "1,000.00", "ไปราชการ 01/2567", "", "'31/12/2567", "",
                          "", ""}));
    // Small amounts keep their cents: 0.30 - 0.10 = 0.20, and taking off the 0.10 voucher leaves
    // 0.00.
    QCOMPARE(f.rowOf("03/2567").mid(7, 6), (QStringList{"0.30", "0.10", "0.20", "0.10", "0.10", "0.00"}));
    checkTotals(rows);
    // Lent: 100 + 2,000 + 12,500.50 + 0.30 = 14,600.80. Repaid: 0 + 500 + 0.25 + 0.10 = 500.35,
    // leaving 14,100.45. Vouchers: 1,000 + 2,500 + 0.10 = 3,500.10, leaving 10,600.35, with
    // 1,000.00 inspection.
    QCOMPARE(rows.last().mid(7, 6),
             (QStringList{"14,600.80", "500.35", "14,100.45", "3,500.10", "10,600.35", "1,000.00"}));
}

// Two profit centres with the same department code and contract number:
// each contract once, in its own centre's department group, with only its
// own inspection records and repayments.
void TestRepLoanDebtDetail::profitCentresKeepTheirOwnRows_data()
{
    QTest::addColumn<bool>("dated");
    QTest::newRow("old basis") << false;
    QTest::newRow("new basis") << true;
}

void TestRepLoanDebtDetail::profitCentresKeepTheirOwnRows()
{
    QFETCH(bool, dated);
    ReportFixture f;
    f.contract("01", "01/2567", "100101", "2024-02-01", "2024-03-01", "1000", "200");
    f.db.addRepayment({.profit = "01", .contractId = "01/2567", .dateReceived = "01/03/2567", .amount = "200"});
    f.db.addInspection({.profit = "01", .contractId = "01/2567", .bergMoney = "300"});
    f.contract("02", "01/2567", "100101", "2024-02-01", "2024-03-01", "5000", "1000");
    f.db.addRepayment({.profit = "02", .contractId = "01/2567", .dateReceived = "01/03/2567", .amount = "1000"});
    f.db.addInspection({.profit = "02", .contractId = "01/2567", .bergMoney = "700"});
    f.run(Due::Overdue, dated);
    const QList<QStringList> rows = f.rows();
    // Heading, detail and subtotal for the first centre; heading, detail, empty row and subtotal
    // for the second; then an empty row and the grand total.
    QCOMPARE(rows.size(), 9);
    QCOMPARE(rows[0].value(1), QStringLiteral("(100101)กองคลัง"));
    // Profit 01 only: 1,000.00 - 200.00 = 800.00, with its own 300.00 of inspection rather than
    // 700.00 or 1,000.00.
    QCOMPARE(rows[1].mid(7, 6), (QStringList{"1,000.00", "200.00", "800.00", "0.00", "800.00", "300.00"}));
    QCOMPARE(rows[2].value(6), kDeptTotal);
    QCOMPARE(rows[3].value(1), QStringLiteral("(100101)กองคลัง สาขา"));
    QCOMPARE(rows[4].mid(7, 6), (QStringList{"5,000.00", "1,000.00", "4,000.00", "0.00", "4,000.00", "700.00"}));
    checkTotals(rows);
    // Each contract counts once: 1,000 + 5,000 lent and 300 + 700 inspection.
    QCOMPARE(rows.last().mid(7, 6), (QStringList{"6,000.00", "1,200.00", "4,800.00", "0.00", "4,800.00", "1,000.00"}));
}

// No message: the title row, an empty row, a subtotal of zeros, an empty
// row and a grand total of zeros.
void TestRepLoanDebtDetail::nothingMatches()
{
    ReportFixture f;
    // Nothing has been seeded, so no contract can match the due list.
    f.run(Due::Due, false);
    QVERIFY(f.dialogs.shown().empty());
    const QStringList zeros{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};
    const QList<QStringList> rows = f.rows();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], QStringList(19, QString()));
    QCOMPARE(rows[1].value(6), kDeptTotal);
    QCOMPARE(rows[1].mid(7, 6), zeros);
    QCOMPARE(rows[2], QStringList(19, QString()));
    QCOMPARE(rows[3].value(6), kGrandTotal);
    QCOMPARE(rows[3].mid(7, 6), zeros);
}

void TestRepLoanDebtDetail::refusedDates()
{
    // A blank mask and a non-existent 30 February. Each gives exactly one error dialog and leaves
    // the grid and memo from the good run untouched.
    for (const QString typed : {QStringLiteral("  /  /    "), QStringLiteral("30/02/2567")}) {
        ReportFixture f;
        f.contract("01", "01/2567", "100101", "2024-02-01", "2024-03-20", "1000", "0");
        f.run(Due::NotYetDue, false);
        const QList<QStringList> before = f.rows();
        const QString memo = f.w->Memo1->toPlainText();
        f.w->edtProcess_date->setText(typed);
        // Same choices as the good run with only the date changed, so any change to the grid could
        // come only from the date.
        f.run(Due::NotYetDue, false);
        QCOMPARE(f.dialogs.shown().size(), size_t(1));
        QCOMPARE(f.dialogs.shown().front().kind, Shown::Error);
        QCOMPARE(f.rows(), before);
        QCOMPARE(f.w->Memo1->toPlainText(), memo);
    }
}

void TestRepLoanDebtDetail::exitHidesTheWindow()
{
    ReportFixture f;
    QVERIFY(ui::childFrameOf(f.w));
    QTest::mouseClick(f.w->btnExit1, Qt::LeftButton);
    // The exit button hides the window and removes its frame from the area.
    QVERIFY(!f.w->isVisible());
    QVERIFY(!ui::childFrameOf(f.w));
}

void TestRepLoanDebtDetail::exportLayout()
{
    ReportFixture f;
    ExportCapture capture;
    QVERIFY(capture.dir.isValid());
    // Before any run, the layout already describes the default not yet due choice at the session
    // date.
    QCOMPARE(f.w->currentLayout().asOfText, QStringLiteral("ณ วันที่ 05 มีนาคม พ.ศ.2567  ยังไม่ครบกำหนด "));
    f.contract("01", "01/2567", "100101", "2024-02-01", "2024-03-01", "12500.50", "0.25", "2500");
    // Due and lent on the same day, 2024-02-01, so it joins the overdue list in 100200's group.
    f.contract("01", "02/2567", "100200", "2024-02-01", "2024-02-01", "2000", "500");
    f.run(Due::Due, false);
    // The layout text follows each run's due choice.
    QCOMPARE(f.w->currentLayout().asOfText, QStringLiteral("ณ วันที่ 05 มีนาคม พ.ศ.2567  ครบกำหนด"));
    f.run(Due::Overdue, false);
    // Choices made after the run do not reach the sheet of that run.
    f.w->edtProcess_date->setText(QStringLiteral("31/12/2567"));
    f.w->RadioButton1->setChecked(true);
    // The export uses the overdue run at 05/03/2567 even though the date and the due choice were
    // changed afterwards.
    QTest::mouseClick(f.w->btnExp_Excel, Qt::LeftButton);
    QCOMPARE(capture.opened.size(), 1);
    QVERIFY(f.dialogs.shown().empty());
    const QString path = capture.opened.first();
    const QString diff =
        compareWithGolden(path, QStringLiteral(LD_TESTS_DIR "/reports/golden/rep_loandebt_less_equal_more_detail"));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    const sheet::Workbook book = sheet::readFirstSheet(path);
    QCOMPARE(book.cell(1, 1), QStringLiteral("1.8 รายงานข้อมูลลูกหนี้คงค้างรายตัว (แสดงลูกหนี้ไม่ถึง/ถึง/เกินกำหนด) "));
    // The second row takes the overdue choice from the run, not the not yet due radio ticked
    // later.
    QCOMPARE(book.cell(2, 1), QStringLiteral("ณ วันที่ 05 มีนาคม พ.ศ.2567  เกินกำหนด "));
    QCOMPARE(book.cell(5, 2), QStringLiteral("(100101)กองคลัง"));
    // The grid's '1/2/2567 reaches the sheet without the apostrophe and is stored as text, as the
    // kind check below confirms.
    QCOMPARE(book.cell(6, 2), QStringLiteral("1/2/2567"));
    // 2024-03-01 is four days before 05/03/2567.
    QCOMPARE(book.cell(6, 5), QStringLiteral("-4"));
    // Row 7 is the subtotal after 100101's only contract.
    QCOMPARE(book.cell(7, 7), kDeptTotal);

    test::XlsxInspector x(path);
    QCOMPARE(x.kind(6, 2), test::XlsxInspector::ValueKind::Text);
    QCOMPARE(x.kind(6, 7), test::XlsxInspector::ValueKind::Text);
    // Amounts are stored as numbers: 12,500.50 lent and 10,000.25 after the voucher.
    QCOMPARE(x.number(6, 8), std::optional<double>(12500.5));
    QCOMPARE(x.number(6, 12), std::optional<double>(10000.25));
    // The title is centred across all 19 columns and ends before column 20.
    QCOMPARE(x.format(1, 19).hAlign, sheet::HAlign::CenterAcrossSelection);
    QCOMPARE(x.format(1, 20).hAlign, sheet::HAlign::General);
    // Unlike rows 2 and 4, the title cell does not use the report font.
    QVERIFY(x.format(1, 1).fontName != reports::ReportFont);
    QCOMPARE(x.format(2, 1).fontName, reports::ReportFont);
    QVERIFY(x.format(2, 1).bold);
    for (int c = 1; c <= 19; ++c) {
        const test::CellFormat h = x.format(4, c);
        QCOMPARE(h.fill, std::optional<sheet::Rgb>(reports::LightBlue));
        QCOMPARE(h.hAlign, sheet::HAlign::Center);
        QVERIFY(h.wrap);
        QCOMPARE(h.fontName, reports::ReportFont);
    }
    // The header row is set to height 59 to hold the wrapped titles.
    QCOMPARE(x.rowHeight(4), std::optional<double>(59));
    // Sheet column 11 is grid column 10, the voucher, formatted as money and right-aligned, while
    // lent (8) and balance after voucher (12) stay General.
    QCOMPARE(x.format(6, 11).numberFormat, reports::MoneyFormat);
    QCOMPARE(x.format(6, 11).hAlign, sheet::HAlign::Right);
    QCOMPARE(x.format(6, 8).numberFormat, QStringLiteral("General"));
    QCOMPARE(x.format(6, 12).numberFormat, QStringLiteral("General"));
    for (int c : {1, 3, 8, 9, 10})
        QCOMPARE(x.format(6, c).hAlign, sheet::HAlign::Center);
    QCOMPARE(x.format(6, 2).hAlign, sheet::HAlign::Left);
    // A width is fixed for each of the 19 columns, and each must lie within 1/14 of its value.
    const double widths[19] = {4, 8.3, 8.3, 8.3, 8.4, 22, 11.3, 13, 10, 10, 12, 12, 12, 40, 40, 20, 15, 15, 15};
    for (int c = 0; c < 19; ++c) {
        QVERIFY2(x.columnWidth(c + 1).has_value(), qPrintable(QString::number(c + 1)));
        QVERIFY2(qAbs(*x.columnWidth(c + 1) - widths[c]) < 1.0 / 14, qPrintable(QString::number(c + 1)));
    }
    // Rows 1 to 4 repeat on each printed page.
    QCOMPARE(x.printTitles(), QStringLiteral("$1:$4"));
}

LD_APP_TEST_MAIN(TestRepLoanDebtDetail)
#include "test_rep_loandebt_less_equal_more_detail.moc"
