// Report 1.10: every contract's status at a processing date. The days past
// the extended due date, the department and contract-number restrictions
// alone and together, the total row (sums of the rows shown), two profit
// centres sharing numbers and codes, refused dates and the workbook.
#include "platform/db/Query.h"
#include "platform/sheet/Workbook.h"
#include "platform/text/Money.h"
#include "platform/text/TextHelpers.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "register/session_context.h"
#include "reports/URep_Individual_debtor.h"
#include "reports/worksheet_export.h"
#include "support/AppTestMain.h"
#include "support/FixtureDb.h"
#include "support/GoldenWorkbook.h"
#include "support/ScriptedDialogs.h"
#include "support/XlsxInspector.h"

#include <QCheckBox>
#include <QComboBox>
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
using reports::TfrmRep_Individual_debtor;
using Shown = ScriptedDialogs::Shown;

namespace {

// The label of the total row, with a trailing space. It sits at grid index 7, which is workbook
// column 8.
const QString kTotal = QStringLiteral("รวมทั้งสิ้น ");

// Departments 100101 in both profit centres (each with its own faculty 10)
// and 100200; contracts of both centres, one number shared.
void fill(FixtureDb& db)
{
    // Faculty 10 exists in each centre under its own name.
    db.addFaculty({.profit = "01", .factCode = "10", .factName = "สำนักงานอธิการบดี"});
    db.addFaculty({.profit = "02", .factCode = "10", .factName = "สำนักงานอธิการบดี สาขา"});
    db.addDepartment({.profit = "01", .deptCode = "100101", .factCode = "10", .deptName = "กองคลัง",
                      .vendorId = QStringLiteral("V001")});
    db.addDepartment({.profit = "01", .deptCode = "100200", .factCode = "10", .deptName = "กองแผนงาน",
                      .vendorId = QStringLiteral("V002")});
    db.addDepartment({.profit = "02", .deptCode = "100101", .factCode = "10", .deptName = "กองคลัง สาขา",
                      .vendorId = QStringLiteral("V201")});
    // Due 5 March 2024, which is 10 days before 15/03/2567. The loan of 12,500.50 less 2,500.25
    // repaid leaves 10,000.25.
    db.addContract({.profit = "01", .contractId = "01/2567", .deptCode = "100101", .loanDate = "2024-02-01",
                    .successDate = "2024-02-10", .dueExtendDate = "2024-03-05", .loanObject = "ไปราชการ",
                    .empName = "นางสมศรี มีสุข", .loanMoney = "12500.50", .songChaiMoney = "2500.25",
                    .remark = "ขยาย"});
    db.addRepayment({.profit = "01", .contractId = "01/2567", .dateReceived = "01/03/2567", .amount = "2500.25"});
    // Fully repaid, yet still listed with a balance of 0.00. It falls due on 20 March, so it is
    // not yet past due.
    db.addContract({.profit = "01", .contractId = "02/2567", .deptCode = "100200", .loanDate = "2024-02-01",
                    .dueExtendDate = "2024-03-20", .empName = "นายสมชาย ใจดี", .loanMoney = "3000",
                    .songChaiMoney = "3000"});
    // The same number in centre 02, with its own repayment of 0.10. repaymentsOfTheOwnProfitCentre
    // uses it to tell the two sums apart.
    db.addContract({.profit = "02", .contractId = "01/2567", .deptCode = "100101", .loanDate = "2024-02-01",
                    .dueExtendDate = "2024-03-15", .empName = "นายมานะ อดทน", .loanMoney = "0.30",
                    .songChaiMoney = "0.10"});
    db.addRepayment({.profit = "02", .contractId = "01/2567", .dateReceived = "01/03/2567", .amount = "0.10"});
    // Has no extended due date and a null repaid amount. The row shows two slashes, an empty days
    // cell, 0.00 repaid and 1,000.00 left, and it is listed even though it was lent in 2023.
    db.addContract({.profit = "01", .contractId = "10/2566", .deptCode = "100101", .loanDate = "2023-09-01",
                    .empName = "นางมาลี ดีมาก", .loanMoney = "1000", .songChaiMoney = std::nullopt});
}

// The department box already holds three entries when the window opens, so the session and the
// rows are set before openChildWindow.
struct ReportFixture {
    FixtureDb db;
    ScriptedDialogs dialogs;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    TfrmRep_Individual_debtor* w = nullptr;

    ReportFixture()
    {
        session() = {};
        session().Profit_code = QStringLiteral("01");
        // The default processing date, from which the days past due are counted.
        session().Today_BE = QStringLiteral("15/03/2567");
        fill(db);
        main.setCentralWidget(area);
        main.resize(1366, 768);
        w = ui::openChildWindow<TfrmRep_Individual_debtor>(area, db.connection());
        main.show();
    }
    void run() { QTest::mouseClick(w->Button1, Qt::LeftButton); }
    // Unlike in report 1.6, these rows include a blank separator row and the total row at the end.
    QList<QStringList> rows() const
    {
        QList<QStringList> out;
        for (int r = 1; r < w->StringGrid1->rowCount(); ++r)
            out << w->StringGrid1->rowCells(r);
        return out;
    }
    // "contract department" of the listed rows, in grid order.
    QStringList listed() const
    {
        // Rows with an empty first cell are the separator and the total, and they are skipped.
        QStringList out;
        for (const QStringList& row : rows())
            if (!row.value(0).isEmpty())
                out << row.value(3) + QLatin1Char(' ') + row.value(2);
        return out;
    }
};

// Removes the thousands separators before parsing, so sums are compared as Money values rather
// than as text.
Money amount(const QString& text) { return Money::parse(QString(text).remove(QLatin1Char(','))); }

// The total row against the rows shown above it, to the satang.
void checkTotal(const QList<QStringList>& rows)
{
    // At least the separator and the total must be present. When no contract is listed, the loop
    // does not run and the expected totals are 0.00.
    QVERIFY(rows.size() >= 2);
    Money loan, repaid;
    // For each data row, the balance in column 11 must equal loan minus repaid (columns 9 and 10).
    // The last two rows are excluded.
    for (int r = 0; r < rows.size() - 2; ++r) {
        QCOMPARE(rows[r][11], (amount(rows[r][9]) - amount(rows[r][10])).format());
        loan = loan + amount(rows[r][9]);
        repaid = repaid + amount(rows[r][10]);
    }
    QCOMPARE(rows[rows.size() - 2], QStringList(14, QString()));
    // Only columns 7, 9, 10 and 11 of the total row are filled. Worked through for all contracts:
    // 12,500.50 + 0.30 + 3,000.00 + 1,000.00 = 16,500.80 lent; 2,500.25 + 0.10 + 3,000.00 + 0 =
    // 5,500.35 repaid; 11,000.45 left.
    QStringList total(14);
    total[7] = kTotal;
    total[9] = loan.format();
    total[10] = repaid.format();
    total[11] = (loan - repaid).format();
    QCOMPARE(rows.last(), total);
}

// Points exports at a temporary folder and records each opened path, as in report 1.6. Both hooks
// are emptied on destruction.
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

class TestRepIndividualDebtor : public QObject {
    Q_OBJECT
private slots:
    void controlsAndDefaults();
    void allContracts();
    void restrictions_data();
    void restrictions();
    void daysPastTheExtendedDueDate_data();
    void daysPastTheExtendedDueDate();
    void repaymentsOfTheOwnProfitCentre();
    void refusedDates();
    void exitHidesTheWindow();
    void exportLayout();
};

void TestRepIndividualDebtor::controlsAndDefaults()
{
    ReportFixture f;
    QCOMPARE(f.w->Label2->text(), QStringLiteral("1.10 รายงานสถานะ ลูกหนี้เงินยืมรายตัว"));
    QCOMPARE(f.w->Label1->text(), QStringLiteral("วันที่ ประมวลผล"));
    QCOMPARE(f.w->RadioButton3->text(), QStringLiteral("ทั้งหมด"));
    QCOMPARE(f.w->RadioButton4->text(), QStringLiteral("เฉพาะ"));
    QCOMPARE(f.w->CheckBox1->text(), QStringLiteral("เลขที่สัญญา"));
    QCOMPARE(f.w->Button1->text(), QStringLiteral("แสดงผลข้อมูล"));
    QCOMPARE(f.w->Button2->text(), QStringLiteral("กลับสู่เมนูหลัก"));
    QCOMPARE(f.w->btnExp_Excel->text(), QStringLiteral("Export Excel"));
    QCOMPARE(f.w->edtProcess_date->text(), QStringLiteral("15/03/2567"));
    QCOMPARE(f.w->edtContract_id1->editMask(), QStringLiteral("!99/9999;"));
    // The blank mask text is spaces around the slash, which trim to "/".
    QCOMPARE(TrimSpace(f.w->edtContract_id1->text()), QStringLiteral("/"));
    // By default all departments are shown and no contract restriction applies.
    QVERIFY(f.w->RadioButton3->isChecked());
    QVERIFY(!f.w->CheckBox1->isChecked());
    // One entry per department row, three across both centres, each shown as the name followed by
    // the code in brackets.
    QCOMPARE(f.w->cmbDept_Code1->count(), 3);
    QCOMPARE(f.w->cmbDept_Code1->currentText(), QStringLiteral("กองคลัง[100101]"));
    QVERIFY(f.dialogs.shown().empty());
}

// Every contract once (repaid ones too, a missing repaid total as 0), each
// with its own centre's department, in number order, then the total.
void TestRepIndividualDebtor::allContracts()
{
    ReportFixture f;
    f.run();
    QVERIFY(f.dialogs.shown().empty());
    ui::StringGrid* g = f.w->StringGrid1;
    QCOMPARE(g->colCount(), 14);
    QCOMPARE(g->fixedRows(), 1);
    QCOMPARE(g->rowCells(0), (QStringList{"ลำดับ ", "รหัสหน่วยงาน", "ชื่อหน่วยงาน", "เลขที่ยืม", "วันที่ยืม",
                                          "วันที่เสร็จสิ้นภารกิจ", "วันที่ครบกำหนด(ขยายเวลา)", "จำนวนวันที่เลยกำหนด", "ผู้ยืม",
                                          "จำนวนเงินยืม", "จำนวนเงินส่งใช้", "คงเหลือ", "วัตถุประสงค์", "หมายเหตุ"}));
    const int widths[14] = {30, 80, 150, 100, 100, 100, 100, 100, 140, 100, 100, 100, 300, 100};
    for (int c = 0; c < 14; ++c)
        QCOMPARE(g->colWidth(c), widths[c]);
    // Both 01/2567 contracts come before 02/2567, and 10/2566 comes last: the rows are in number
    // order, not in profit-centre order.
    QCOMPARE(f.listed(), (QStringList{"01/2567 กองคลัง", "01/2567 กองคลัง สาขา", "02/2567 กองแผนงาน",
                                      "10/2566 กองคลัง"}));
    const QList<QStringList> rows = f.rows();
    // The extended due date of 5 March falls 10 days before the processing date of 15 March.
    QCOMPARE(rows[0], (QStringList{"1", "100101", "กองคลัง", "01/2567", "'1/2/2567", "'10/2/2567", "'5/3/2567", "10",
                                   "นางสมศรี มีสุข", "12,500.50", "2,500.25", "10,000.25", "ไปราชการ", "ขยาย"}));
    QCOMPARE(rows[2].mid(9, 3), (QStringList{"3,000.00", "3,000.00", "0.00"}));
    // 10/2566 has no extended due date, so it shows two slashes and an empty days cell.
    QCOMPARE(rows[3].mid(6, 2), (QStringList{"'//", ""}));
    QCOMPARE(rows[3].mid(9, 3), (QStringList{"1,000.00", "0.00", "1,000.00"}));
    // Four contracts, then the blank row and the total.
    QCOMPARE(rows.size(), 6);
    checkTotal(rows);
    QCOMPARE(rows.last().mid(9, 3), (QStringList{"16,500.80", "5,500.35", "11,000.45"}));
}

void TestRepIndividualDebtor::restrictions_data()
{
    QTest::addColumn<QString>("dept");     // "" for all departments
    QTest::addColumn<QString>("contract"); // null for no contract restriction
    QTest::addColumn<QStringList>("expected");
    // The department is matched by the code in brackets, so centre 02's 100101 is listed along
    // with centre 01's.
    QTest::newRow("one department, both centres")
        << "กองคลัง[100101]" << QString() << QStringList{"01/2567 กองคลัง", "01/2567 กองคลัง สาขา", "10/2566 กองคลัง"};
    QTest::newRow("a whole number") << "" << "02/2567" << QStringList{"02/2567 กองแผนงาน"};
    // "10/" and "/2567" both select the numbers that contain them.
    QTest::newRow("the first digits") << "" << "10/" << QStringList{"10/2566 กองคลัง"};
    QTest::newRow("an empty box matches every number with a slash")
        << "" << "" << QStringList{"01/2567 กองคลัง", "01/2567 กองคลัง สาขา", "02/2567 กองแผนงาน", "10/2566 กองคลัง"};
    QTest::newRow("both together") << "กองคลัง[100101]" << "/2567"
                                   << QStringList{"01/2567 กองคลัง", "01/2567 กองคลัง สาขา"};
    // The two restrictions apply together: no row passes both, and the total row shows 0.00.
    QTest::newRow("both, nothing in common") << "กองแผนงาน[100200]" << "10/2566" << QStringList{};
    // Text without a bracketed code matches no department. Nothing is listed and no dialog is
    // shown.
    QTest::newRow("a department text without brackets") << "กองคลัง" << QString() << QStringList{};
}

void TestRepIndividualDebtor::restrictions()
{
    QFETCH(QString, dept);
    QFETCH(QString, contract);
    QFETCH(QStringList, expected);
    ReportFixture f;
    // RadioButton4 limits the rows to the combo's department; leaving RadioButton3 checked keeps
    // all departments.
    if (!dept.isEmpty()) {
        f.w->RadioButton4->setChecked(true);
        f.w->cmbDept_Code1->setCurrentText(dept);
    }
    // A null contract leaves the check box off. An empty string ticks it with a blank box.
    if (!contract.isNull()) {
        f.w->CheckBox1->setChecked(true);
        f.w->edtContract_id1->setText(contract);
    }
    f.run();
    QVERIFY(f.dialogs.shown().empty());
    QCOMPARE(f.listed(), expected);
    // The total must follow the restricted rows, not all contracts.
    checkTotal(f.rows());
}

// Processing date 15/03/2567: 10 days past an extended due date of 5 March,
// 0 before one of 20 March and on the day itself, nothing without one.
void TestRepIndividualDebtor::daysPastTheExtendedDueDate_data()
{
    QTest::addColumn<QString>("extended");
    QTest::addColumn<QString>("days");
    // 15 March less 5 March gives 10 days.
    QTest::newRow("10 days past") << "2024-03-05" << "10";
    QTest::newRow("not yet due") << "2024-03-20" << "0";
    // On the due date itself the count is 0, never negative.
    QTest::newRow("due today") << "2024-03-15" << "0";
    QTest::newRow("no extended date") << "" << "";
}

void TestRepIndividualDebtor::daysPastTheExtendedDueDate()
{
    QFETCH(QString, extended);
    QFETCH(QString, days);
    ReportFixture f;
    // The contract is added after the window opened and is still found, because the query runs on
    // the click. An empty extended date becomes a missing one. Restricting to 20/2567 leaves this
    // row, the blank row and the total.
    f.db.addContract({.contractId = "20/2567", .deptCode = "100101",
                      .dueExtendDate = extended.isEmpty() ? Opt() : Opt(extended), .loanMoney = "100"});
    f.w->CheckBox1->setChecked(true);
    f.w->edtContract_id1->setText(QStringLiteral("20/2567"));
    f.run();
    QCOMPARE(f.rows().size(), 3);
    QCOMPARE(f.rows()[0].value(7), days);
}

// The sum of repayments the statement returns per contract is that of the
// contract's own profit centre.
void TestRepIndividualDebtor::repaymentsOfTheOwnProfitCentre()
{
    ReportFixture f;
    // Calls the static statement builder directly, with no department and contract 01/2567, to
    // read the per-contract Kovrel_money without the grid.
    db::Query q(f.db.connection());
    TfrmRep_Individual_debtor::addStatement(q, reports::ProcessDate::parse(QStringLiteral("15/03/2567")), std::nullopt,
                                            QStringLiteral("01/2567"));
    q.open();
    QStringList got;
    for (; !q.eof(); q.next())
        got << q.fieldByName(QStringLiteral("Dept_Name")).asString() + QLatin1Char(' ')
                   + q.fieldByName(QStringLiteral("Kovrel_money")).asMoney().format();
    // Summing repayments by contract number alone would give both rows 2,500.35.
    QCOMPARE(got, (QStringList{"กองคลัง 2,500.25", "กองคลัง สาขา 0.10"}));
}

void TestRepIndividualDebtor::refusedDates()
{
    // One date is blank and the other does not exist. Each case gets a fresh fixture, so each sees
    // exactly one dialog.
    for (const QString typed : {QStringLiteral("  /  /    "), QStringLiteral("30/02/2567")}) {
        ReportFixture f;
        f.run();
        const QList<QStringList> before = f.rows();
        const QString memo = f.w->Memo1->toPlainText();
        f.w->edtProcess_date->setText(typed);
        f.run();
        QCOMPARE(f.dialogs.shown().size(), size_t(1));
        QCOMPARE(f.dialogs.shown().front().kind, Shown::Error);
        QCOMPARE(f.rows(), before);
        QCOMPARE(f.w->Memo1->toPlainText(), memo);
        // The heading keeps the default processing date from before the refused run.
        QCOMPARE(f.w->currentLayout().asOfText, QStringLiteral("วันที่ประมวลผล 15/03/2567"));
    }
}

void TestRepIndividualDebtor::exitHidesTheWindow()
{
    ReportFixture f;
    QVERIFY(ui::childFrameOf(f.w));
    QTest::mouseClick(f.w->Button2, Qt::LeftButton);
    QVERIFY(!f.w->isVisible());
    QVERIFY(!ui::childFrameOf(f.w));
}

void TestRepIndividualDebtor::exportLayout()
{
    ReportFixture f;
    ExportCapture capture;
    QVERIFY(capture.dir.isValid());
    // Processing on 16/03 makes row 5's days past due 11 instead of 10.
    f.w->edtProcess_date->setText(QStringLiteral("16/03/2567"));
    f.run();
    // A date typed after the run does not reach the sheet of that run.
    f.w->edtProcess_date->setText(QStringLiteral("31/12/2567"));
    QTest::mouseClick(f.w->btnExp_Excel, Qt::LeftButton);
    QCOMPARE(capture.opened.size(), 1);
    QVERIFY(f.dialogs.shown().empty());
    const QString path = capture.opened.first();
    const QString diff = compareWithGolden(path, QStringLiteral(LD_TESTS_DIR "/reports/golden/rep_individual_debtor"));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    const sheet::Workbook book = sheet::readFirstSheet(path);
    QCOMPARE(book.cell(1, 1), QStringLiteral("1.10 รายงานสถานะ ลูกหนี้เงินยืมรายตัว"));
    QCOMPARE(book.cell(2, 1), QStringLiteral("วันที่ประมวลผล 16/03/2567"));
    QCOMPARE(book.cell(5, 2), QStringLiteral("100101"));
    QCOMPARE(book.cell(5, 5), QStringLiteral("1/2/2567"));
    QCOMPARE(book.cell(5, 8), QStringLiteral("11"));
    // Rows 5 to 8 hold the four contracts, row 9 is blank and row 10 holds the total.
    QCOMPARE(book.cell(10, 8), kTotal);
    QCOMPARE(book.rowCount(), 10);

    test::XlsxInspector x(path);
    QCOMPARE(x.kind(5, 4), test::XlsxInspector::ValueKind::Text);
    QCOMPARE(x.number(5, 10), std::optional<double>(12500.5));
    // The total balance, 11,000.45, is stored as a number.
    QCOMPARE(x.number(10, 12), std::optional<double>(11000.45));
    QVERIFY(x.format(1, 1).fontName != reports::ReportFont);
    // The title is centred across columns 1 to 14 only; column 15 stays General.
    QCOMPARE(x.format(1, 14).hAlign, sheet::HAlign::CenterAcrossSelection);
    QCOMPARE(x.format(1, 15).hAlign, sheet::HAlign::General);
    QCOMPARE(x.format(2, 1).fontName, reports::ReportFont);
    QVERIFY(x.format(2, 1).bold);
    for (int c = 1; c <= 14; ++c) {
        const test::CellFormat h = x.format(4, c);
        QCOMPARE(h.fill, std::optional<sheet::Rgb>(reports::LightBlue));
        QCOMPARE(h.hAlign, sheet::HAlign::Center);
        QCOMPARE(h.vAlign, sheet::VAlign::Center);
        QVERIFY(h.wrap);
        QCOMPARE(h.fontName, reports::ReportFont);
    }
    QCOMPARE(x.rowHeight(4), std::optional<double>(59));
    for (int c = 10; c <= 12; ++c)
        QCOMPARE(x.format(5, c).numberFormat, QStringLiteral("General"));
    for (int c = 13; c <= 14; ++c) {
        QCOMPARE(x.format(5, c).numberFormat, reports::MoneyFormat);
        QVERIFY(x.format(5, c).wrap);
    }
    QVERIFY(x.format(5, 3).wrap);
    QCOMPARE(x.format(5, 11).hAlign, sheet::HAlign::Right);
    for (int c : {1, 2, 5, 6, 7})
        QCOMPARE(x.format(5, c).hAlign, sheet::HAlign::Center);
    QCOMPARE(x.format(5, 9).vAlign, sheet::VAlign::Center);
    // Widths are in character units, checked to within a fourteenth of a character.
    const double widths[14] = {4, 4.75, 27, 8.3, 8.4, 8.3, 9, 7, 23, 12, 12, 12, 36, 24};
    for (int c = 0; c < 14; ++c) {
        QVERIFY2(x.columnWidth(c + 1).has_value(), qPrintable(QString::number(c + 1)));
        QVERIFY2(qAbs(*x.columnWidth(c + 1) - widths[c]) < 1.0 / 14, qPrintable(QString::number(c + 1)));
    }
    QCOMPARE(x.printTitles(), QStringLiteral("$1:$4"));
}

LD_APP_TEST_MAIN(TestRepIndividualDebtor)
#include "test_rep_individual_debtor.moc"
