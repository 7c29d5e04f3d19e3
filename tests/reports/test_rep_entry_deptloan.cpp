// Report 1.6: the contracts lent on one day, in one month or in one year.
// The period choices and the numbers they put in the statement, the row of a
// contract (dates as text, the exact balance, the department of its own
// profit centre), refused periods, the exit button and the workbook.
#include "platform/db/Query.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "register/session_context.h"
#include "reports/URep_Entry_DeptLoan.h"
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
using reports::TfrmRep_Entry_DeptLoan;
using Shown = ScriptedDialogs::Shown;

namespace {

const QString kNotFound = QStringLiteral("ไม่พบข้อมูลที่ต้องการ");

// The twenty column titles of the grid's fixed row, in column order. The first title keeps its
// trailing space. Row 4 of the exported workbook must carry the same twenty strings.
const QStringList kTitles{"ลำดับ ", "เลขที่สัญญา", "เลขที่หนังสือต้นเรื่อง", "เลขที่รับ", "Vendor ID", "หน่วยงาน",
                          "วันที่ยืม", "วันที่จัด", "วันที่เสร็จสิ้นภารกิจ", "เลขที่ตั้งหนี้", "เลขที่ใบสำคัญ",
                          "วันที่ครบกำหนด(ขยายเวลา)", "จำนวนเงินยืม", "เงินส่งใช้", "ฏีกา", "คงเหลือ(ยืม-ส่งใช้-ฏีกา)",
                          "วัตถุประสงค์การยืม", "ชื่อผู้ยืม", "หมายเหตุ", "ขยายระยะเวลา"};

// Contracts of two profit centres lent in March, April and December 2567 and
// in 2566; department 100101 exists in both centres with its own vendor.
void fill(FixtureDb& db)
{
    // Department 100101 exists in both centres with a different vendor. The vendor column
    // therefore shows whether the join matched the profit centre as well as the code: 01/2567 must
    // show V001 and 02/2567 must show V201.
    db.addDepartment({.profit = "01", .deptCode = "100101", .factCode = "10", .deptName = "กองคลัง",
                      .vendorId = QStringLiteral("V001")});
    db.addDepartment({.profit = "02", .deptCode = "100101", .factCode = "10", .deptName = "กองคลัง สาขา",
                      .vendorId = QStringLiteral("V201")});
    // This is the only contract with every field set, and rowOfAContract checks its whole row. Its
    // balance is 10000 less 2500 less 7500, which is 0.00. organizedDate is stored as text and
    // shows unchanged after the apostrophe. The stored dates become day/month/year+543 without
    // leading zeros, for example 2024-03-05 becomes 5/3/2567.
    db.addContract({.profit = "01", .contractId = "01/2567", .deptCode = "100101", .loanDate = "2024-03-05",
                    .successDate = "2024-03-10", .dueExtendDate = "2024-04-04", .importantDoc = "IV-001",
                    .loanObject = "ไปราชการเชียงใหม่", .empName = "นางสมศรี มีสุข", .loanMoney = "10000",
                    .songChaiMoney = "2500", .deegaMoney = "7500", .bookNo = "B-1", .receiveNo = "R-1",
                    .organizedDate = "01/03/2567", .debtNumber = "D-1", .extendTime = "1"});
    // The amounts are in tenths, and 0.30 less 0.10 less 0.20 must come out as exactly 0.00. Its
    // success date and extended due date are missing, so both show as two slashes.
    db.addContract({.profit = "02", .contractId = "02/2567", .deptCode = "100101", .loanDate = "2024-03-31",
                    .empName = "นายสมชาย ใจดี", .loanMoney = "0.30", .songChaiMoney = "0.10",
                    .deegaMoney = "0.20"});
    // The repaid and deega amounts are null, and the row must count them as 0. The balance then
    // equals the loan, 12,500.50.
    db.addContract({.profit = "01", .contractId = "03/2567", .deptCode = "100101", .loanDate = "2024-03-15",
                    .loanMoney = "12500.50", .songChaiMoney = std::nullopt, .deegaMoney = std::nullopt});
    // The number ends in 2566, but the loan date is April 2024, so only the run for year 2567
    // lists it. Selection goes by loan_date, never by the contract number.
    db.addContract({.profit = "01", .contractId = "10/2566", .deptCode = "100101", .loanDate = "2024-04-01",
                    .loanMoney = "1000"});
    // Lent in December, so it is the only contract in month 12/2567.
    db.addContract({.profit = "01", .contractId = "11/2567", .deptCode = "100101", .loanDate = "2024-12-05",
                    .loanMoney = "1000"});
    // Lent in the same month one year earlier. It separates month 03/2566 from 03/2567 through the
    // YEAR condition alone.
    db.addContract({.profit = "01", .contractId = "03/2566", .deptCode = "100101", .loanDate = "2023-03-15",
                    .loanMoney = "1000"});
}

// Opens the report as an MDI child of a shown main window, over a freshly filled database. Members
// are destroyed in reverse order, so the main window (which owns the area through
// setCentralWidget) goes before dialogs and db.
struct ReportFixture {
    FixtureDb db;
    ScriptedDialogs dialogs;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    TfrmRep_Entry_DeptLoan* w = nullptr;

    ReportFixture()
    {
        // The whole shared session is reset first, so values left by an earlier test cannot leak
        // in. The date boxes start from Today_BE when the window opens, so the session must be set
        // before openChildWindow.
        session() = {};
        session().Profit_code = QStringLiteral("01");
        session().Today_BE = QStringLiteral("18/03/2567");
        fill(db);
        main.setCentralWidget(area);
        main.resize(1366, 768);
        w = ui::openChildWindow<TfrmRep_Entry_DeptLoan>(area, db.connection());
        main.show();
    }

    // Checks the radio button of the kind ("day", "month", "year") and types
    // the period into its box.
    void choose(const QString& kind, const QString& typed)
    {
        // The kind strings are compared exactly. Anything other than "day" or "month" selects the
        // year button and box. Only the box of the checked button is written, so the other two
        // boxes keep their earlier text.
        if (kind == QLatin1String("day")) {
            w->RadioButton1->setChecked(true);
            w->edtloan_date1->setText(typed);
        } else if (kind == QLatin1String("month")) {
            w->RadioButton2->setChecked(true);
            w->edtloan_Month1->setText(typed);
        } else {
            w->RadioButton3->setChecked(true);
            w->edtloan_Year1->setText(typed);
        }
    }
    // A run is a real click on the show button. The grid, memo and dialogs are read only after the
    // click returns.
    void run() { QTest::mouseClick(w->Button1, Qt::LeftButton); }

    // Returns data rows only. Row 0 is the fixed title row, so the loop starts at 1. After an
    // empty result this still returns one row of twenty blanks.
    QList<QStringList> rows() const
    {
        QList<QStringList> out;
        for (int r = 1; r < w->StringGrid1->rowCount(); ++r)
            out << w->StringGrid1->rowCells(r);
        return out;
    }
    // The contract number of each row, taken from column 1, in grid order.
    QStringList listed() const
    {
        QStringList out;
        for (const QStringList& row : rows())
            out << row.value(1);
        return out;
    }
    // Returns the first row whose column 1 equals the contract, or an empty list when none does. A
    // missing contract then fails the comparison with the expected row shown, instead of indexing
    // out of range.
    QStringList rowOf(const QString& contract) const
    {
        for (const QStringList& row : rows())
            if (row.value(1) == contract)
                return row;
        return {};
    }
    // Keeps only the DAY, MONTH and YEAR conditions of the statement in Memo1. The fixed lines,
    // including the "is not null" condition, do not contain "(loan_date) =", so they drop out.
    QStringList periodLines() const
    {
        QStringList out;
        for (const QString& line : w->Memo1->toPlainText().split(QLatin1Char('\n')))
            if (line.contains(QLatin1String("(loan_date) =")))
                out << line;
        return out;
    }
};

// Sends exports to a temporary folder. It replaces the step that opens a finished workbook with
// one that records the path and reports success, so a test can read the file. The destructor
// empties both hooks again, so later tests do not inherit them.
struct ExportCapture {
    QTemporaryDir dir;
    QStringList opened;
    ExportCapture()
    {
        // dir.path() is used even when the folder could not be made, which is why exportLayout
        // checks isValid itself.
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

class TestRepEntryDeptLoan : public QObject {
    Q_OBJECT
private slots:
    void controlsAndDefaults();
    void periods_data();
    void periods();
    void statementInMemo();
    void rowOfAContract();
    void refusedPeriods_data();
    void refusedPeriods();
    void exitHidesTheWindow();
    void exportLayout();
    void exportOfAnEmptyResult();
};

void TestRepEntryDeptLoan::controlsAndDefaults()
{
    ReportFixture f;
    QCOMPARE(f.w->Label1->text(), QStringLiteral("1.6 รายงานการบันทึกเงินยืม"));
    QCOMPARE(f.w->RadioButton1->text(), QStringLiteral("วันที่"));
    QCOMPARE(f.w->RadioButton2->text(), QStringLiteral("เดือน"));
    QCOMPARE(f.w->RadioButton3->text(), QStringLiteral("ปี"));
    QCOMPARE(f.w->Button1->text(), QStringLiteral("แสดงข้อมูล"));
    QCOMPARE(f.w->Button2->text(), QStringLiteral("กลับสู่เมนูหลัก"));
    QCOMPARE(f.w->btnExp_Excel1->text(), QStringLiteral("Export Excel"));
    QCOMPARE(f.w->edtloan_date1->editMask(), QStringLiteral("!99/99/0000;1;_"));
    QCOMPARE(f.w->edtloan_Month1->editMask(), QStringLiteral("!99/0000;1;_"));
    QCOMPARE(f.w->edtloan_Year1->editMask(), QStringLiteral("!0000;1;_"));
    // The boxes start from the session's date, the month chosen.
    QCOMPARE(f.w->edtloan_date1->text(), QStringLiteral("18/03/2567"));
    QCOMPARE(f.w->edtloan_Month1->text(), QStringLiteral("03/2567"));
    QCOMPARE(f.w->edtloan_Year1->text(), QStringLiteral("2567"));
    // Month is the default choice, so run() without choose() queries March 2567.
    QVERIFY(f.w->RadioButton2->isChecked());
    // One group: checking one unchecks the others.
    f.w->RadioButton3->setChecked(true);
    QVERIFY(!f.w->RadioButton2->isChecked() && !f.w->RadioButton1->isChecked());
    QVERIFY(f.w->StringGrid1->columnsResizable());
    // Opening the window runs nothing: the memo is empty and no dialog has been shown.
    QVERIFY(f.w->Memo1->toPlainText().isEmpty());
    QVERIFY(f.dialogs.shown().empty());
}

// Which contracts each choice lists, in contract order, and the whole
// numbers the typed parts become in the statement (quoted, no leading zero,
// the year Gregorian).
void TestRepEntryDeptLoan::periods_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("lines");
    // The typed Buddhist year becomes the Gregorian one by subtracting 543 (2567 to 2024), and
    // "05" becomes '5'. Only 01/2567 was lent on 5 March 2024.
    QTest::newRow("day 05/03/2567") << "day" << "05/03/2567" << QStringList{"01/2567"}
                                    << QStringList{"And DAY(loan_date) ='5'", "And MONTH(loan_date) ='3'",
                                                   "AND YEAR(loan_date) ='2024'"};
    // 02/2567 from the other profit centre is listed too, since no profit-centre condition is
    // added. Rows come in Contract_id order rather than date order: 03/2567 was lent on the 15th
    // and 02/2567 on the 31st.
    QTest::newRow("month 03/2567") << "month" << "03/2567" << QStringList{"01/2567", "02/2567", "03/2567"}
                                   << QStringList{"And MONTH(loan_date) ='3'", "AND YEAR(loan_date) ='2024'"};
    QTest::newRow("month 12/2567") << "month" << "12/2567" << QStringList{"11/2567"}
                                   << QStringList{"And MONTH(loan_date) ='12'", "AND YEAR(loan_date) ='2024'"};
    QTest::newRow("month 03/2566") << "month" << "03/2566" << QStringList{"03/2566"}
                                   << QStringList{"And MONTH(loan_date) ='3'", "AND YEAR(loan_date) ='2023'"};
    // 10/2566 sits among the 2567 numbers because it was lent in April 2024. Ordering by
    // Contract_id as text puts "10/2566" before "11/2567".
    QTest::newRow("year 2567") << "year" << "2567"
                               << QStringList{"01/2567", "02/2567", "03/2567", "10/2566", "11/2567"}
                               << QStringList{"AND YEAR(loan_date) ='2024'"};
    // 31 February is not refused. Its parts still go into the statement as 31, 2 and 2024, no row
    // matches, and the not-found path runs. A day with a blank part, by contrast, is refused in
    // refusedPeriods.
    QTest::newRow("a day that does not exist") << "day" << "31/02/2567" << QStringList{}
                                               << QStringList{"And DAY(loan_date) ='31'", "And MONTH(loan_date) ='2'",
                                                              "AND YEAR(loan_date) ='2024'"};
    // A valid month with no loans takes the same not-found path as the impossible day.
    QTest::newRow("a month without loans") << "month" << "05/2567" << QStringList{}
                                           << QStringList{"And MONTH(loan_date) ='5'", "AND YEAR(loan_date) ='2024'"};
}

void TestRepEntryDeptLoan::periods()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, lines);
    ReportFixture f;
    f.choose(kind, typed);
    f.run();
    // The conditions are checked for every row, whether or not anything is found.
    QCOMPARE(f.periodLines(), lines);
    // An empty result shows exactly one information dialog. The grid keeps its title row plus one
    // row of twenty blank cells rather than shrinking to the titles alone.
    if (expected.isEmpty()) {
        QCOMPARE(f.dialogs.shown().size(), size_t(1));
        QCOMPARE(f.dialogs.shown().front().kind, Shown::Information);
        QCOMPARE(f.dialogs.lastText(), kNotFound);
        QCOMPARE(f.w->StringGrid1->rowCount(), 2);
        QCOMPARE(f.w->StringGrid1->rowCells(0), kTitles);
        QCOMPARE(f.w->StringGrid1->rowCells(1), QStringList(20, QString()));
    } else {
        // A run that finds contracts shows no dialog at all.
        QVERIFY(f.dialogs.shown().empty());
        QCOMPARE(f.listed(), expected);
        // Numbered from 1 in the listed order.
        for (int r = 1; r <= expected.size(); ++r)
            QCOMPARE(f.w->StringGrid1->cell(0, r), QString::number(r));
    }
}

void TestRepEntryDeptLoan::statementInMemo()
{
    ReportFixture f;
    f.run();
    // Each CONCAT column gives day/month/year+543 without leading zeros; this is the source of
    // 5/3/2567 and, for a null date, of two slashes. The LEFT JOIN on both Dept_Code and
    // Profit_code gives each contract the department of its own centre, and keeps contracts whose
    // department has no match.
    const QStringList statement{
        "SELECT *",
        ",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2",
        ",CONCAT( DAY([loan_due_Extend_date]), '/', MONTH([loan_due_Extend_date]), '/',YEAR([loan_due_Extend_date])+543) AS loan_due_Extend_date2",
        ",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS success_date2",
        "FROM TLD_Main_LoanDebtor",
        "LEFT JOIN TLDR_DeptCode ON TLD_Main_LoanDebtor.Dept_Code=TLDR_DeptCode.Dept_Code",
        "AND TLD_Main_LoanDebtor.Profit_code=TLDR_DeptCode.Profit_code",
        "WHERE Contract_id  is not null",
        "And MONTH(loan_date) ='3'",
        "AND YEAR(loan_date) ='2024'",
        "ORDER BY Contract_id",
    };
    // The memo text is split on newlines, so any extra trailing line would add an element and fail
    // the comparison.
    QCOMPARE(f.w->Memo1->toPlainText().split(QLatin1Char('\n')), statement);
    // The query's lines must equal the memo line for line, so the statement shown is the one that
    // ran.
    QCOMPARE(f.w->ADOQuery1->lines(), statement);
}

// Each contract once, with the vendor of its own profit centre's
// department, dates as text cells and the balance worked out exactly.
void TestRepEntryDeptLoan::rowOfAContract()
{
    ReportFixture f;
    f.run();
    ui::StringGrid* g = f.w->StringGrid1;
    QCOMPARE(g->colCount(), 20);
    // Month 03/2567 has three contracts, plus the title row.
    QCOMPARE(g->rowCount(), 4);
    QCOMPARE(g->fixedRows(), 1);
    QCOMPARE(g->rowCells(0), kTitles);
    // Only the first twelve column widths are checked here.
    const QList<int> widths{30, 80, 80, 80, 80, 80, 100, 100, 100, 100, 180, 150};
    for (int c = 0; c < widths.size(); ++c)
        QCOMPARE(g->colWidth(c), widths[c]);

    // Date cells start with an apostrophe so they stay text. Amounts get thousands separators and
    // two decimals, and the balance is loan less repaid less deega.
    QCOMPARE(f.rowOf("01/2567"),
             (QStringList{"1", "01/2567", "B-1", "R-1", "V001", "100101", "'5/3/2567", "'01/03/2567", "'10/3/2567",
                          "D-1", "IV-001", "'4/4/2567", "10,000.00", "2,500.00", "7,500.00", "0.00",
                          "ไปราชการเชียงใหม่", "นางสมศรี มีสุข", "", "1"}));
    // Another profit centre's contract takes its own centre's vendor; 0.30
    // less 0.10 less 0.20 is exactly nothing; missing dates are two slashes.
    const QStringList second = f.rowOf("02/2567");
    QCOMPARE(second.value(4), QStringLiteral("V201"));
    QCOMPARE(second.value(8), QStringLiteral("'//"));
    QCOMPARE(second.value(11), QStringLiteral("'//"));
    QCOMPARE(second.mid(12, 4), (QStringList{"0.30", "0.10", "0.20", "0.00"}));
    // Missing amounts count as 0.
    QCOMPARE(f.rowOf("03/2567").mid(12, 4), (QStringList{"12,500.50", "0.00", "0.00", "12,500.50"}));
}

void TestRepEntryDeptLoan::refusedPeriods_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    // An untouched day box here is spaces around the slashes.
    QTest::newRow("blank day") << "day" << "  /  /    ";
    // A day whose month part is blank is refused with an error, not read as a whole month.
    QTest::newRow("day without its month") << "day" << "05/  /2567";
    QTest::newRow("month without its month") << "month" << "  /2567";
    QTest::newRow("blank year") << "year" << "    ";
}

void TestRepEntryDeptLoan::refusedPeriods()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    ReportFixture f;
    // A good run comes first, so there is a grid, a memo and a sheet heading to compare after the
    // refused run.
    f.run();
    const QList<QStringList> before = f.rows();
    const QString memo = f.w->Memo1->toPlainText();
    const reports::SheetLayout layout = f.w->currentLayout();
    f.choose(kind, typed);
    // The refused run must show exactly one error dialog and change none of the three.
    f.run();
    QCOMPARE(f.dialogs.shown().size(), size_t(1));
    QCOMPARE(f.dialogs.shown().front().kind, Shown::Error);
    QCOMPARE(f.rows(), before);
    QCOMPARE(f.w->Memo1->toPlainText(), memo);
    // asOfText is the heading the next export would write. It stays the one from the last accepted
    // run.
    QCOMPARE(f.w->currentLayout().asOfText, layout.asOfText);
}

void TestRepEntryDeptLoan::exitHidesTheWindow()
{
    ReportFixture f;
    // The window starts inside an MDI child frame. The exit button both hides it and leaves it
    // without a frame.
    QVERIFY(ui::childFrameOf(f.w));
    QTest::mouseClick(f.w->Button2, Qt::LeftButton);
    QVERIFY(!f.w->isVisible());
    QVERIFY(!ui::childFrameOf(f.w));
}

void TestRepEntryDeptLoan::exportLayout()
{
    ReportFixture f;
    ExportCapture capture;
    // Without a usable temporary folder there is nowhere to export to, so the test stops here.
    QVERIFY(capture.dir.isValid());
    // Before any run the sheet names the month shown.
    QCOMPARE(f.w->currentLayout().asOfText, QStringLiteral("มีนาคม พ.ศ.2567"));
    f.choose("day", "05/03/2567");
    f.run();
    // The day heading keeps the leading zero as typed, unlike the '5' of the statement.
    QCOMPARE(f.w->currentLayout().asOfText, QStringLiteral("วันที่ 05 มีนาคม พ.ศ.2567"));
    f.choose("year", "2567");
    f.run();
    QCOMPARE(f.w->currentLayout().asOfText, QStringLiteral("ปี 2567"));
    f.choose("month", "03/2567");
    f.run();
    // A period typed after the run does not reach the sheet of that run.
    f.choose("year", "2570");
    QTest::mouseClick(f.w->btnExp_Excel1, Qt::LeftButton);
    // Exactly one workbook is written and handed to the opener, with no dialog.
    QCOMPARE(capture.opened.size(), 1);
    QVERIFY(f.dialogs.shown().empty());
    const QString path = capture.opened.first();

    // The whole file is compared with the stored workbook. The checks below spell out the parts
    // that matter most.
    const QString diff = compareWithGolden(path, QStringLiteral(LD_TESTS_DIR "/reports/golden/rep_entry_deptloan"));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    const sheet::Workbook book = sheet::readFirstSheet(path);
    // The sheet title ends with a space that Label1's text does not have.
    QCOMPARE(book.cell(1, 1), QStringLiteral("1.6 รายงานการบันทึกเงินยืม "));
    // Row 2 names the month of the last accepted run, not the 2570 typed afterwards.
    QCOMPARE(book.cell(2, 1), QStringLiteral("มีนาคม พ.ศ.2567"));
    for (int c = 0; c < 20; ++c)
        QCOMPARE(book.cell(4, c + 1), kTitles[c]);
    // Rows 1, 2 and 4 hold titles, and rows 5 to 7 hold the three March contracts. The grid's
    // title row lands on row 4, one below the heading.
    QCOMPARE(book.rowCount(), 7);
    QCOMPARE(book.cell(5, 2), QStringLiteral("01/2567"));
    // Dates stay text without their apostrophe.
    QCOMPARE(book.cell(5, 7), QStringLiteral("5/3/2567"));
    QCOMPARE(book.cell(5, 8), QStringLiteral("01/03/2567"));
    // Row 6 is 02/2567, whose missing extended due date stays as two slashes in column 12.
    QCOMPARE(book.cell(6, 12), QStringLiteral("//"));

    test::XlsxInspector x(path);
    // Date cells and contract-number cells are written as text, so 01/2567 is not turned into a
    // date.
    QCOMPARE(x.kind(5, 7), test::XlsxInspector::ValueKind::Text);
    QCOMPARE(x.kind(5, 2), test::XlsxInspector::ValueKind::Text);
    // The amounts are numbers, exact to the satang.
    QCOMPARE(x.number(5, 13), std::optional<double>(10000));
    QCOMPARE(x.number(7, 13), std::optional<double>(12500.5));
    QCOMPARE(x.number(7, 16), std::optional<double>(12500.5));
    QCOMPARE(x.number(5, 16), std::optional<double>(0));

    // The title uses a different font from ReportFont, at 16 points in dark blue. The heading in
    // row 2 uses ReportFont, bold, at 14 points.
    const test::CellFormat a1 = x.format(1, 1);
    QCOMPARE(a1.fontSize, 16.0);
    QCOMPARE(a1.fontColor, std::optional<sheet::Rgb>(reports::DarkBlue));
    QVERIFY(a1.fontName != reports::ReportFont);
    const test::CellFormat a2 = x.format(2, 1);
    QCOMPARE(a2.fontName, reports::ReportFont);
    QCOMPARE(a2.fontSize, 14.0);
    QVERIFY(a2.bold);
    // Each of the twenty title cells is dark blue on light blue, centred and wrapped. Row 4 is 59
    // high so the wrapped titles fit.
    for (int c = 1; c <= 20; ++c) {
        const test::CellFormat h = x.format(4, c);
        QCOMPARE(h.fontColor, std::optional<sheet::Rgb>(reports::DarkBlue));
        QCOMPARE(h.fill, std::optional<sheet::Rgb>(reports::LightBlue));
        QCOMPARE(h.hAlign, sheet::HAlign::Center);
        QVERIFY(h.wrap);
        QCOMPARE(h.fontName, reports::ReportFont);
        QCOMPARE(h.fontSize, 14.0);
    }
    QCOMPARE(x.rowHeight(4), std::optional<double>(59));
    // Only amount columns 13 to 16 carry the money format; columns 12 and 17 beside them stay
    // General.
    for (int c = 13; c <= 16; ++c)
        QCOMPARE(x.format(5, c).numberFormat, reports::MoneyFormat);
    QCOMPARE(x.format(5, 12).numberFormat, QStringLiteral("General"));
    QCOMPARE(x.format(5, 17).numberFormat, QStringLiteral("General"));
    QCOMPARE(x.format(5, 11).hAlign, sheet::HAlign::Right);
    for (int c : {1, 3, 8, 9, 10})
        QCOMPARE(x.format(5, c).hAlign, sheet::HAlign::Center);
    QCOMPARE(x.format(5, 2).hAlign, sheet::HAlign::Left);
    QCOMPARE(x.format(5, 4).hAlign, sheet::HAlign::General);
    QCOMPARE(x.format(6, 1).fontName, reports::ReportFont);
    QCOMPARE(x.format(6, 1).fontSize, 14.0);
    // Widths are in character units, checked to within a fourteenth of a character. Only columns 1
    // to 12 are set, and column 13 must have no width.
    const double widths[12] = {4, 8.3, 8.3, 8.3, 8.4, 22, 11.3, 13, 10, 10, 12, 12};
    for (int c = 0; c < 12; ++c) {
        QVERIFY2(x.columnWidth(c + 1).has_value(), qPrintable(QString::number(c + 1)));
        QVERIFY2(qAbs(*x.columnWidth(c + 1) - widths[c]) < 1.0 / 14, qPrintable(QString::number(c + 1)));
    }
    QVERIFY(!x.columnWidth(13).has_value());
    // Rows 1 to 4 repeat at the top of every printed page.
    QCOMPARE(x.printTitles(), QStringLiteral("$1:$4"));
}

void TestRepEntryDeptLoan::exportOfAnEmptyResult()
{
    ReportFixture f;
    ExportCapture capture;
    f.choose("month", "05/2567");
    f.run();
    QCOMPARE(f.dialogs.texts(), QStringList{kNotFound});
    // Export still works after an empty run. Its heading names the month of that run, and row 5 is
    // the grid's blank row.
    QTest::mouseClick(f.w->btnExp_Excel1, Qt::LeftButton);
    QCOMPARE(capture.opened.size(), 1);
    const sheet::Workbook book = sheet::readFirstSheet(capture.opened.first());
    QCOMPARE(book.cell(2, 1), QStringLiteral("พฤษภาคม พ.ศ.2567"));
    QCOMPARE(book.cell(4, 2), QStringLiteral("เลขที่สัญญา"));
    for (int c = 1; c <= 20; ++c)
        QCOMPARE(book.cell(5, c), QString());
}

LD_APP_TEST_MAIN(TestRepEntryDeptLoan)
#include "test_rep_entry_deptloan.moc"
