// Report 1.9: outstanding amounts per department at a processing date, split
// into not yet due, due and overdue, on the stored repaid totals (old basis)
// or on the repayments dated up to the date (new basis). Sums per department
// of each profit centre, row and grand totals equal to the rows shown, the
// order of the rows, refused dates and the workbook.
#include "platform/db/Query.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "platform/text/Money.h"
#include "register/session_context.h"
#include "reports/URep_LoanDebt_Less_Equal_More.h"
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
using reports::TfrmRep_LoanDebt_Less_Equal_More;
using Shown = ScriptedDialogs::Shown;

namespace {

// Drives report 1.9 through its window as a user would. Each test builds a fresh ReportFixture
// with a seeded database and a dialog recorder, adds contracts and repayments, ticks a basis radio
// button and clicks show. It then reads the grid, the query memo or the exported workbook.
// checkTotals cross-checks a result grid against itself, so a wrong grand total fails even where a
// test spells out only some rows. ExportCapture must be alive while the export button is clicked,
// because it points export at a temporary folder and records the opened path in place of the
// default opener.
const QString kNotFound = QStringLiteral("ไม่พบข้อมูลที่ต้องการ");
// Header cells are compared with their exact text, so the trailing space in the first title is
// part of what both the grid and the sheet must carry.
const QStringList kTitles{"ลำดับ ", "คณะ/กอง", "ยังไม่ถึง", "ครบกำหนด", "เกินกำหนด", "รวมค้างชำระ"};

// Opens a report window over a fixture database for profit centre 01, dated 05/03/2567. Profit
// centre 02 reuses department code 100101 under another name, so a join that ignored the profit
// code would show or double the wrong department.
struct ReportFixture {
    FixtureDb db;
    ScriptedDialogs dialogs;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    TfrmRep_LoanDebt_Less_Equal_More* w = nullptr;

    ReportFixture()
    {
        // The shared session is reset first so a value left by an earlier test cannot leak into
        // the window's defaults; Today_BE is what the date field shows on opening, as
        // controlsAndDefaults checks.
        session() = {};
        session().Profit_code = QStringLiteral("01");
        session().Today_BE = QStringLiteral("05/03/2567");
        db.addDepartment({.profit = "01", .deptCode = "100101", .factCode = "10", .deptName = "กองคลัง"});
        db.addDepartment({.profit = "01", .deptCode = "100200", .factCode = "10", .deptName = "กองแผนงาน"});
        db.addDepartment({.profit = "02", .deptCode = "100101", .factCode = "10", .deptName = "กองคลัง สาขา"});
        // The main window takes ownership of the area, which is why the raw new needs no delete.
        main.setCentralWidget(area);
        main.resize(1366, 768);
        w = ui::openChildWindow<TfrmRep_LoanDebt_Less_Equal_More>(area, db.connection());
        main.show();
    }

    // stored is the repaid total kept on the contract, used by the old basis; std::nullopt stores
    // NULL, which storedBasis shows counting as 0.
    void contract(const QString& profit, const QString& id, const QString& dept, const QString& loanDate,
                  const QString& dueDate, const QString& loan, const Opt& stored)
    {
        db.addContract({.profit = profit, .contractId = id, .deptCode = dept, .loanDate = loanDate,
                        .dueDate = dueDate, .loanMoney = loan, .songChaiMoney = stored});
    }
    // Old basis is RadioButton1 and new basis is RadioButton2; the radio is set before the click
    // so this run uses it.
    void run(bool dated = false)
    {
        (dated ? w->RadioButton2 : w->RadioButton1)->setChecked(true);
        QTest::mouseClick(w->btnShow_Data, Qt::LeftButton);
    }
    QList<QStringList> rows() const
    {
        QList<QStringList> out;
        // Row 0 is the fixed title row, so data starts at 1; a result with departments ends with
        // an empty row and the grand total row.
        for (int r = 1; r < w->StringGrid1->rowCount(); ++r)
            out << w->StringGrid1->rowCells(r);
        return out;
    }
};

// Every amount cell of the department rows added up, against the empty row
// and the total row below them; the row totals against their three parts.
void checkTotals(const QList<QStringList>& rows)
{
    // At least one department row, plus the empty row and the total row.
    QVERIFY(rows.size() >= 3);
    Money sums[4];
    // Stops before the last two rows, the separator and the grand total. Columns 2 to 4 are the
    // not yet due, due and overdue parts and column 5 is their sum; sums[c - 2] collects each
    // column over all departments.
    for (int r = 0; r < rows.size() - 2; ++r) {
        Money parts;
        for (int c = 2; c <= 5; ++c) {
            // Grid cells carry thousands separators, e.g. "1,000.20", so commas are stripped
            // before parsing.
            const Money m = Money::parse(QString(rows[r][c]).remove(QLatin1Char(',')));
            sums[c - 2] = sums[c - 2] + m;
            if (c < 5)
                parts = parts + m;
        }
        // Each row total must equal its three parts as formatted money, e.g. 1,000.20 + 0.00 +
        // -50.00 gives 950.20.
        QCOMPARE(rows[r][5], parts.format());
    }
    // The separator is a row of six empty cells, not a missing row.
    QCOMPARE(rows[rows.size() - 2], QStringList(6, QString()));
    const QStringList total = rows.last();
    QCOMPARE(total.value(1), QStringLiteral("รวมทั้งสิ้น"));
    // Each grand total column must be the sum of the department rows above it, so every contract
    // counts exactly once.
    for (int c = 2; c <= 5; ++c)
        QCOMPARE(total.value(c), sums[c - 2].format());
}

// Held only while exporting. The destructor puts back the defaults so that no later export keeps
// using this object's folder or its recorder, both of which die with it.
struct ExportCapture {
    QTemporaryDir dir;
    QStringList opened;
    ExportCapture()
    {
        reports::setExportFolder(dir.path());
        // The lambda captures this, so it must be removed before the object goes away, which the
        // destructor does.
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

class TestRepLoanDebtLessEqualMore : public QObject {
    Q_OBJECT
private slots:
    void controlsAndDefaults();
    void oneContractNotYetDue_data();
    void oneContractNotYetDue();
    void dueStates_data();
    void dueStates();
    void storedBasis();
    void datedBasis();
    void profitCentresKeepTheirOwnRows_data();
    void profitCentresKeepTheirOwnRows();
    void nothingOutstanding();
    void refusedDates();
    void exitHidesTheWindow();
    void exportLayout();
};

void TestRepLoanDebtLessEqualMore::controlsAndDefaults()
{
    ReportFixture f;
    QCOMPARE(f.w->Label1->text(), QStringLiteral("1.9 รายงานสรุปข้อมูลลูกหนี้คงค้าง (แสดงลูกหนี้ไม่ถึง/ถึง/เกินกำหนด)"));
    QCOMPARE(f.w->Label2->text(), QStringLiteral("วันที่ประมวลผล"));
    QCOMPARE(f.w->RadioButton1->text(), QStringLiteral("เดิม"));
    QCOMPARE(f.w->RadioButton2->text(), QStringLiteral("ใหม่"));
    QCOMPARE(f.w->btnShow_Data->text(), QStringLiteral("แสดงข้อมูล"));
    QCOMPARE(f.w->Button2->text(), QStringLiteral("กลับสู่เมนูหลัก"));
    QCOMPARE(f.w->btnExp_Excel1->text(), QStringLiteral("Export Excel"));
    // The literal slashes stay in the text, so an unfilled field reads "  /  /    ", the form
    // refusedDates types in.
    QCOMPARE(f.w->edtProcess_date->editMask(), QStringLiteral("!99/99/0000;1;_"));
    QCOMPARE(f.w->edtProcess_date->text(), QStringLiteral("05/03/2567"));
    QVERIFY(f.w->RadioButton1->isChecked());
    QVERIFY(!f.w->RadioButton2->isChecked());
    QVERIFY(f.dialogs.shown().empty());
}

// 20,000.00 lent, 5,000.00 repaid, due 3 days after the processing date:
// 15,000.00 not yet due on either basis.
void TestRepLoanDebtLessEqualMore::oneContractNotYetDue_data()
{
    QTest::addColumn<bool>("dated");
    QTest::newRow("old basis") << false;
    QTest::newRow("new basis") << true;
}

void TestRepLoanDebtLessEqualMore::oneContractNotYetDue()
{
    QFETCH(bool, dated);
    ReportFixture f;
    // The stored total and the one repayment dated before 05/03/2567 agree, so both bases deduct
    // the same 5,000.00 and one expected table serves both data rows.
    f.contract("01", "01/2567", "100101", "2024-02-01", "2024-03-08", "20000", "5000");
    f.db.addRepayment({.contractId = "01/2567", .dateReceived = "20/02/2567", .amount = "5000"});
    f.run(dated);
    QVERIFY(f.dialogs.shown().empty());
    ui::StringGrid* g = f.w->StringGrid1;
    QCOMPARE(g->colCount(), 6);
    QCOMPARE(g->fixedRows(), 1);
    QCOMPARE(g->rowCells(0), kTitles);
    for (int c = 0; c < 6; ++c)
        QCOMPARE(g->colWidth(c), (QList<int>{30, 280, 80, 80, 80, 80}).at(c));
    // One department row, then the empty row and the grand total row, which repeats the department
    // figures because there is only one department.
    QCOMPARE(f.rows(), (QList<QStringList>{
                           {"1", "กองคลัง", "15,000.00", "0.00", "0.00", "15,000.00"},
                           QStringList(6, QString()),
                           {"", "รวมทั้งสิ้น", "15,000.00", "0.00", "0.00", "15,000.00"},
                       }));
}

// The due date against the processing date 05/03/2567: after it, on it,
// before it; the extended due date plays no part.
void TestRepLoanDebtLessEqualMore::dueStates_data()
{
    QTest::addColumn<QString>("dueDate");
    QTest::addColumn<int>("column");
    QTest::newRow("due tomorrow") << "2024-03-06" << 2;
    QTest::newRow("due today") << "2024-03-05" << 3;
    QTest::newRow("due yesterday") << "2024-03-04" << 4;
}

void TestRepLoanDebtLessEqualMore::dueStates()
{
    QFETCH(QString, dueDate);
    QFETCH(int, column);
    // Both bases run inside each data row. With no repayments and a stored total of 0, either
    // basis leaves 1,000.00, so only the column can differ.
    for (bool dated : {false, true}) {
        ReportFixture f;
        // dueExtendDate lies far past the processing date; if it were used in place of dueDate,
        // every case would land in the not yet due column.
        f.db.addContract({.contractId = "01/2567", .deptCode = "100101", .loanDate = "2024-02-01",
                          .dueDate = dueDate, .dueExtendDate = "2024-12-31", .loanMoney = "1000", .songChaiMoney = "0"});
        f.run(dated);
        const QStringList row = f.rows().value(0);
        // Exactly one of columns 2 to 4 carries the amount: column 2 when the due date is after
        // the processing date, 3 when it is on it, and 4 when it is before it.
        for (int c = 2; c <= 4; ++c)
            QCOMPARE(row.value(c), c == column ? QStringLiteral("1,000.00") : QStringLiteral("0.00"));
    }
}

// Old basis: the stored repaid total counts whatever the loan date; a NULL
// total is 0; fully repaid contracts add nothing; an overpaid one counts
// negative. Departments are listed by code.
void TestRepLoanDebtLessEqualMore::storedBasis()
{
    ReportFixture f;
    f.contract("01", "01/2567", "100200", "2024-02-01", "2024-03-01", "3000", "1000");
    f.contract("01", "02/2567", "100200", "2024-02-01", "2024-03-01", "500", std::nullopt);
    f.contract("01", "03/2567", "100200", "2024-02-01", "2024-03-05", "800", "800");
    f.contract("01", "04/2567", "100101", "2024-02-01", "2024-03-20", "1000", "0");
    // Repaying 150.00 on 100.00 lent gives -50.00, which stays in the overdue sum rather than
    // being dropped.
    f.contract("01", "05/2567", "100101", "2024-02-01", "2024-03-01", "100", "150");
    // Lent after the processing date: still counted on this basis.
    f.contract("01", "06/2567", "100101", "2024-04-01", "2024-05-01", "0.30", "0.10");
    // This department code has no department record, so the contract appears in no row and no
    // total, hence four rows.
    f.contract("01", "07/2567", "999999", "2024-02-01", "2024-03-01", "700", "0");
    f.run();
    const QList<QStringList> rows = f.rows();
    // Two department rows, the empty row and the grand total.
    QCOMPARE(rows.size(), 4);
    // 100101: 04/2567 gives 1,000.00 and 06/2567 gives 0.30 - 0.10 = 0.20, both not yet due, so
    // 1,000.20. 05/2567 gives -50.00 overdue, for a row total of 950.20.
    QCOMPARE(rows[0], (QStringList{"1", "กองคลัง", "1,000.20", "0.00", "-50.00", "950.20"}));
    // 100200: 3,000.00 - 1,000.00 plus 500.00 - 0 gives 2,500.00 overdue, and 03/2567 is fully
    // repaid and adds nothing. Code 100101 sorts before 100200.
    QCOMPARE(rows[1], (QStringList{"2", "กองแผนงาน", "0.00", "0.00", "2,500.00", "2,500.00"}));
    checkTotals(rows);
    QCOMPARE(rows.last(), (QStringList{"", "รวมทั้งสิ้น", "1,000.20", "0.00", "2,450.00", "3,450.20"}));
}

// New basis: repayments dated up to the processing date are deducted, later
// ones are not; a contract lent after the date is left out.
void TestRepLoanDebtLessEqualMore::datedBasis()
{
    ReportFixture f;
    f.contract("01", "01/2567", "100200", "2024-02-01", "2024-03-01", "3000", "3000");
    // A repayment on the processing date itself is deducted and the one the day after is not,
    // leaving 3,000.00 - 1,000.00 = 2,000.00 overdue.
    f.db.addRepayment({.contractId = "01/2567", .dateReceived = "05/03/2567", .amount = "1000"});
    f.db.addRepayment({.contractId = "01/2567", .dateReceived = "06/03/2567", .amount = "2000"});
    // Lent on the processing date, so it counts; it is also due on that date, so 400.10 lands in
    // the due column.
    f.contract("01", "02/2567", "100101", "2024-03-05", "2024-03-05", "400.10", "0");
    // Lent one day after the date, so it is left out on the new basis and 100101 shows only
    // 400.10.
    f.contract("01", "03/2567", "100101", "2024-03-06", "2024-03-05", "900", "0");
    f.run(true);
    const QList<QStringList> rows = f.rows();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], (QStringList{"1", "กองคลัง", "0.00", "400.10", "0.00", "400.10"}));
    QCOMPARE(rows[1], (QStringList{"2", "กองแผนงาน", "0.00", "0.00", "2,000.00", "2,000.00"}));
    checkTotals(rows);
    const QStringList memo = f.w->Memo1->toPlainText().split(QLatin1Char('\n'));
    // The memo holds the query text. The dated query opens by declaring the date twice, as
    // 2024-03-05 and as 25670305, both taken from the typed 05/03/2567.
    QCOMPARE(memo.mid(0, 4), (QStringList{"DECLARE @process_date nvarchar(12)", "DECLARE @process_date_text nvarchar(12)",
                                          "Set @process_date ='2024-03-05'", "Set @process_date_text='25670305'"}));
    // Ordered by department code and then profit code, which gives the row order seen in the grid.
    QCOMPARE(memo.last(), QStringLiteral("ORDER BY TLDR_DeptCode.Dept_Code,TLDR_DeptCode.Profit_code"));
    // The old basis takes the stored totals instead: 01/2567 is repaid in
    // full and 03/2567, lent later, counts.
    f.dialogs.clear();
    f.run(false);
    // Old basis: 01/2567's stored 3,000.00 equals the loan, so it drops out and 100200 vanishes.
    // 02/2567 and 03/2567, both due 2024-03-05, give 400.10 + 900.00 = 1,300.10 due.
    QCOMPARE(f.rows(), (QList<QStringList>{{"1", "กองคลัง", "0.00", "1,300.10", "0.00", "1,300.10"},
                                           QStringList(6, QString()),
                                           {"", "รวมทั้งสิ้น", "0.00", "1,300.10", "0.00", "1,300.10"}}));
    // The old-basis query subtracts the stored total per contract and skips contracts where it
    // equals the loan. It puts a positive day difference from the processing date to the due date
    // into the not yet due sum.
    QCOMPARE(f.w->Memo1->toPlainText().split(QLatin1Char('\n')).mid(0, 5),
             (QStringList{"select * From TLDR_DeptCode",
                          "LEFT JOIN (SELECT Profit_code,Dept_Code,sum(isnull(loan_money,0)-isnull(song_chai_money,0))  as loan_money_Less",
                          "FROM TLD_Main_LoanDebtor",
                          "WHERE isnull(loan_money,0)<> isnull(song_chai_money,0) And ((DATEDIFF(DAY,'2024-03-05', loan_due_date) ) >0)",
                          "Group by Profit_code,Dept_Code) TLD_Main_LoanDebtor"}));
}

// Two profit centres with the same department code and the same contract
// number: one row per centre's department, each with its own sums, and a
// grand total that counts every contract once.
void TestRepLoanDebtLessEqualMore::profitCentresKeepTheirOwnRows_data()
{
    QTest::addColumn<bool>("dated");
    QTest::newRow("old basis") << false;
    QTest::newRow("new basis") << true;
}

void TestRepLoanDebtLessEqualMore::profitCentresKeepTheirOwnRows()
{
    QFETCH(bool, dated);
    ReportFixture f;
    f.contract("01", "01/2567", "100101", "2024-02-01", "2024-03-01", "1000", "200");
    // Repayments carry the profit code, so the new basis deducts 200.00 from the first contract
    // and 1,000.00 from the second, rather than their sum from both.
    f.db.addRepayment({.profit = "01", .contractId = "01/2567", .dateReceived = "01/03/2567", .amount = "200"});
    f.contract("02", "01/2567", "100101", "2024-02-01", "2024-03-01", "5000", "1000");
    f.db.addRepayment({.profit = "02", .contractId = "01/2567", .dateReceived = "01/03/2567", .amount = "1000"});
    f.run(dated);
    const QList<QStringList> rows = f.rows();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], (QStringList{"1", "กองคลัง", "0.00", "0.00", "800.00", "800.00"}));
    // Each centre's department gets its own row under its own name, even though the codes match.
    QCOMPARE(rows[1], (QStringList{"2", "กองคลัง สาขา", "0.00", "0.00", "4,000.00", "4,000.00"}));
    checkTotals(rows);
    // 800.00 + 4,000.00 = 4,800.00; joining on the contract number or the department code alone
    // would count a contract twice.
    QCOMPARE(rows.last().value(5), QStringLiteral("4,800.00"));
}

void TestRepLoanDebtLessEqualMore::nothingOutstanding()
{
    for (bool dated : {false, true}) {
        ReportFixture f;
        // Repaid in full both in the stored total and by the repayment, so neither basis leaves
        // anything outstanding.
        f.contract("01", "01/2567", "100101", "2024-02-01", "2024-03-01", "1000", "1000");
        f.db.addRepayment({.contractId = "01/2567", .dateReceived = "01/03/2567", .amount = "1000"});
        f.run(dated);
        // Exactly one dialog, the not-found message, shown as information rather than as an error.
        QCOMPARE(f.dialogs.texts(), QStringList{kNotFound});
        QCOMPARE(f.dialogs.shown().front().kind, Shown::Information);
        // The grid is left with the title row and a single empty row, with no stale data.
        QCOMPARE(f.w->StringGrid1->rowCount(), 2);
        QCOMPARE(f.w->StringGrid1->rowCells(0), kTitles);
        QCOMPARE(f.w->StringGrid1->rowCells(1), QStringList(6, QString()));
    }
}

void TestRepLoanDebtLessEqualMore::refusedDates()
{
    // A blank mask and a day that does not exist in February; each must be refused with one error
    // dialog.
    for (const QString typed : {QStringLiteral("  /  /    "), QStringLiteral("30/02/2567")}) {
        ReportFixture f;
        f.contract("01", "01/2567", "100101", "2024-02-01", "2024-03-01", "1000", "0");
        // A first good run gives a baseline: the refused run must leave the grid and the memo
        // exactly as they were.
        f.run();
        const QList<QStringList> before = f.rows();
        const QString memo = f.w->Memo1->toPlainText();
        f.w->edtProcess_date->setText(typed);
        f.run();
        QCOMPARE(f.dialogs.shown().size(), size_t(1));
        QCOMPARE(f.dialogs.shown().front().kind, Shown::Error);
        QCOMPARE(f.rows(), before);
        QCOMPARE(f.w->Memo1->toPlainText(), memo);
        // The layout keeps the date of the last accepted run, 05/03/2567, written out in its
        // title.
        QVERIFY(f.w->currentLayout().title.contains(QStringLiteral("05 มีนาคม พ.ศ.2567")));
    }
}

void TestRepLoanDebtLessEqualMore::exitHidesTheWindow()
{
    ReportFixture f;
    // While it is open, the window has a child frame in the area.
    QVERIFY(ui::childFrameOf(f.w));
    QTest::mouseClick(f.w->Button2, Qt::LeftButton);
    // Exit both hides the window and takes it out of the area's frames.
    QVERIFY(!f.w->isVisible());
    QVERIFY(!ui::childFrameOf(f.w));
}

void TestRepLoanDebtLessEqualMore::exportLayout()
{
    ReportFixture f;
    ExportCapture capture;
    QVERIFY(capture.dir.isValid());
    f.contract("01", "01/2567", "100101", "2024-02-01", "2024-03-08", "20000", "5000");
    f.contract("01", "02/2567", "100200", "2024-02-01", "2024-03-01", "1234.56", "0");
    // The date is set explicitly rather than relying on the session default.
    f.w->edtProcess_date->setText(QStringLiteral("05/03/2567"));
    f.run();
    // A date typed after the run does not reach the sheet of that run.
    f.w->edtProcess_date->setText(QStringLiteral("31/12/2567"));
    QTest::mouseClick(f.w->btnExp_Excel1, Qt::LeftButton);
    // Export opened exactly one file and showed no dialog; the recorder returning true counts as a
    // successful open.
    QCOMPARE(capture.opened.size(), 1);
    QVERIFY(f.dialogs.shown().empty());
    const QString path = capture.opened.first();
    // The whole file is compared with a stored reference workbook; diff is empty on a match, and
    // otherwise its text is printed with the failure.
    const QString diff =
        compareWithGolden(path, QStringLiteral(LD_TESTS_DIR "/reports/golden/rep_loandebt_less_equal_more"));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    const sheet::Workbook book = sheet::readFirstSheet(path);
    // The title carries the date of the run, not the 31/12/2567 typed afterwards.
    QCOMPARE(book.cell(1, 1), QStringLiteral("ข้อมูลลูกหนี้คงค้าง ณ  05 มีนาคม พ.ศ.2567 (แสดงลูกหนี้ไม่ถึง/ถึง/เกินกำหนดชำระเงินยืมยอดรวม)"));
    QCOMPARE(book.cell(2, 1), QString());
    for (int c = 0; c < 6; ++c)
        QCOMPARE(book.cell(4, c + 1), kTitles[c]);
    QCOMPARE(book.cell(5, 2), QStringLiteral("กองคลัง"));
    QCOMPARE(book.cell(8, 2), QStringLiteral("รวมทั้งสิ้น"));
    // Header in row 4, the two departments in rows 5 and 6, the empty row 7 and the grand total in
    // row 8, which is the last row.
    QCOMPARE(book.rowCount(), 8);

    test::XlsxInspector x(path);
    // Amounts are stored as numbers. 100101 has 15,000.00 not yet due, 100200 has 1,234.56 overdue
    // (due 2024-03-01), and the grand total is 15,000.00 + 1,234.56 = 16,234.56.
    QCOMPARE(x.number(5, 3), std::optional<double>(15000));
    QCOMPARE(x.number(6, 5), std::optional<double>(1234.56));
    QCOMPARE(x.number(8, 6), std::optional<double>(16234.56));
    const test::CellFormat a1 = x.format(1, 1);
    QCOMPARE(a1.fontName, reports::ReportFont);
    QCOMPARE(a1.fontSize, 16.0);
    QCOMPARE(a1.fontColor, std::optional<sheet::Rgb>(reports::DarkBlue));
    // The title is centred across columns 1 to 6 and stops before column 7.
    QCOMPARE(x.format(1, 6).hAlign, sheet::HAlign::CenterAcrossSelection);
    QCOMPARE(x.format(1, 7).hAlign, sheet::HAlign::General);
    QVERIFY(x.format(2, 1).bold);
    QCOMPARE(x.format(2, 1).fontName, reports::ReportFont);
    for (int c = 1; c <= 6; ++c) {
        const test::CellFormat h = x.format(4, c);
        QCOMPARE(h.fontColor, std::optional<sheet::Rgb>(reports::DarkBlue));
        QCOMPARE(h.fill, std::optional<sheet::Rgb>(reports::LightBlue));
        QCOMPARE(h.hAlign, sheet::HAlign::Center);
        QVERIFY(h.wrap);
        QCOMPARE(h.fontName, reports::ReportFont);
        QCOMPARE(h.fontSize, 14.0);
    }
    QCOMPARE(x.rowHeight(4), std::optional<double>(20));
    // Amount cells use the General number format rather than a money format.
    for (int c = 3; c <= 6; ++c)
        QCOMPARE(x.format(5, c).numberFormat, QStringLiteral("General"));
    QCOMPARE(x.format(5, 1).hAlign, sheet::HAlign::Center);
    QCOMPARE(x.format(5, 3).hAlign, sheet::HAlign::Center);
    QCOMPARE(x.format(5, 2).hAlign, sheet::HAlign::Left);
    QCOMPARE(x.format(5, 4).hAlign, sheet::HAlign::General);
    QCOMPARE(x.format(6, 2).fontName, reports::ReportFont);
    // Widths are fixed for twelve columns even though the report fills six; each must lie within
    // 1/14 of the listed value.
    const double widths[12] = {6, 45, 12, 12, 12, 12, 11.3, 13, 10, 10, 12, 12};
    for (int c = 0; c < 12; ++c) {
        QVERIFY2(x.columnWidth(c + 1).has_value(), qPrintable(QString::number(c + 1)));
        QVERIFY2(qAbs(*x.columnWidth(c + 1) - widths[c]) < 1.0 / 14, qPrintable(QString::number(c + 1)));
    }
    // Rows 1 to 4 repeat on each printed page.
    QCOMPARE(x.printTitles(), QStringLiteral("$1:$4"));
}

LD_APP_TEST_MAIN(TestRepLoanDebtLessEqualMore)
#include "test_rep_loandebt_less_equal_more.moc"
