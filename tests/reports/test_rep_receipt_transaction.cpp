// Report 3: contracts whose stored repaid total differs from the sum of their
// repayment rows. What is listed and what is not (records summed, contracts
// without records, agreeing contracts, exact money, two profit centres that
// share a contract number), the grid, the statement in Memo1, the empty
// result, the exit button and the workbook the export writes.
#include "register/session_context.h"
#include "platform/db/Query.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/StringGrid.h"
#include "reports/URep_Receipt_Transaction.h"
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
#include <QTemporaryDir>
#include <QTest>

using namespace ld;
using namespace ld::test;
using reports::TfrmRep_Receipt_Transaction;
using Shown = ScriptedDialogs::Shown;

namespace {

const QString kNotFound = QStringLiteral("ไม่พบข้อมูลที่ต้องการ");

// The report open as a child window on a fresh database, every box scripted.
struct ReportFixture {
    FixtureDb db;
    ScriptedDialogs dialogs;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    TfrmRep_Receipt_Transaction* w = nullptr;

    ReportFixture()
    {
        session() = {};
        session().Profit_code = QStringLiteral("01");
        session().Today_BE = QStringLiteral("18/03/2567");
        main.setCentralWidget(area);
        main.resize(1366, 768);
        w = ui::openChildWindow<TfrmRep_Receipt_Transaction>(area, db.connection());
        main.show();
    }

    void run() { QTest::mouseClick(w->Button1, Qt::LeftButton); }

    // The rows below the title row, each as its eight cells.
    QList<QStringList> rows() const
    {
        QList<QStringList> out;
        for (int r = 1; r < w->StringGrid1->rowCount(); ++r)
            out << w->StringGrid1->rowCells(r);
        return out;
    }
    // Column 1 of the listed rows, sorted: the report has no order of its own.
    QStringList listed() const
    {
        QStringList out;
        for (const QStringList& row : rows())
            out << row.value(1);
        out.sort();
        return out;
    }
    QStringList rowOf(const QString& contract) const
    {
        for (const QStringList& row : rows())
            if (row.value(1) == contract)
                return row;
        return {};
    }
};

// A contract with the given stored repaid total and repayment rows.
struct Case {
    QString profit;
    QString contract;
    QString stored;          // song_chai_money
    QStringList repayments;  // Amount_received of each row
};

void addCase(FixtureDb& db, const Case& c)
{
    db.addContract({.profit = c.profit, .contractId = c.contract, .deptCode = "100101",
                    .loanObject = "ไปราชการ " + c.contract, .empName = "ผู้ยืม " + c.contract,
                    .loanMoney = "10000", .songChaiMoney = c.stored});
    for (const QString& amount : c.repayments)
        db.addRepayment({.profit = c.profit, .contractId = c.contract, .dateReceived = "10/03/2567",
                         .docType = "D", .amount = amount});
}

const QStringList kStatement{
    "SELECT TLD_Main_LoanDebtor.Contract_id",
    ", Dept_Code, loan_date, success_date ,loan_deega_money, loan_deega_date, loan_object, loan_due_date",
    ", loan_emp_name, loan_money, song_chai_money",
    ",sum(TLD_Received.received_Transation) as received_Transation",
    "FROM TLD_Main_LoanDebtor",
    "LEFT JOIN (Select Profit_code, Contract_id, ISNULL(Sum(Amount_received),0) as received_Transation",
    "FROM TLD_Received",
    "GROUP BY Profit_code, Contract_id)",
    "TLD_Received ON TLD_Main_LoanDebtor.Profit_code=TLD_Received.Profit_code",
    "AND TLD_Main_LoanDebtor.Contract_id=TLD_Received.Contract_id",
    "WHERE song_chai_money<>received_Transation",
    "GROUP BY TLD_Main_LoanDebtor.Profit_code,TLD_Main_LoanDebtor.Contract_id,Dept_Code",
    ", Dept_Code, loan_date, success_date ,loan_deega_money, loan_deega_date, loan_object, loan_due_date",
    ", loan_emp_name, loan_money, song_chai_money",
};

} // namespace

Q_DECLARE_METATYPE(QList<Case>)

class TestRepReceiptTransaction : public QObject {
    Q_OBJECT
private slots:
    void controls();
    void listing_data();
    void listing();
    void listedRowShowsBothFigures();
    void statementInMemo();
    void everythingAgrees();
    void secondRunReplacesTheRows();
    void exitHidesTheWindow();
    void exportLayout();
    void exportOfAnEmptyResult();
};

void TestRepReceiptTransaction::controls()
{
    ReportFixture f;
    QCOMPARE(f.w->Label1->text(), QStringLiteral("3. รายงานการส่งใช้ กับ Transaction"));
    QCOMPARE(f.w->Button1->text(), QStringLiteral("แสดงข้อมูล"));
    QCOMPARE(f.w->Button2->text(), QStringLiteral("กลับสู่เมนูหลัก"));
    QCOMPARE(f.w->btnExp_Excel1->text(), QStringLiteral("Export Excel"));
    for (const char* name : {"Label1", "Button1", "Button2", "btnExp_Excel1", "StringGrid1", "Memo1"})
        QVERIFY2(f.w->findChild<QWidget*>(QString::fromLatin1(name)), name);
    QVERIFY(f.w->StringGrid1->columnsResizable());
    // No creation steps: nothing has run before the button is pressed.
    QVERIFY(f.w->Memo1->toPlainText().isEmpty());
    QVERIFY(f.dialogs.shown().empty());
}

// Which contracts are listed, by profit centre and number.
void TestRepReceiptTransaction::listing_data()
{
    QTest::addColumn<QList<Case>>("cases");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("records summed: 3,000 + 1,500 against 5,000")
        << QList<Case>{{"01", "01/2567", "5000", {"3000", "1500"}}} << QStringList{"01/2567"};
    QTest::newRow("no repayment record: not compared")
        << QList<Case>{{"01", "02/2567", "2000", {}}} << QStringList{};
    QTest::newRow("stored total equals the records")
        << QList<Case>{{"01", "03/2567", "1000", {"400", "600"}}} << QStringList{};
    QTest::newRow("0.1 + 0.2 against 0.3 is equal money")
        << QList<Case>{{"01", "04/2567", "0.3", {"0.1", "0.2"}}} << QStringList{};
    QTest::newRow("satang sums: 33.33 x 3 against 99.99")
        << QList<Case>{{"01", "04/2567", "99.99", {"33.33", "33.33", "33.33"}}} << QStringList{};
    QTest::newRow("one satang apart is listed")
        << QList<Case>{{"01", "04/2567", "100.00", {"33.33", "33.33", "33.33"}}} << QStringList{"04/2567"};
    QTest::newRow("stored 0 with records")
        << QList<Case>{{"01", "05/2567", "0", {"250"}}} << QStringList{"05/2567"};
    QTest::newRow("mixed")
        << QList<Case>{{"01", "01/2567", "5000", {"3000", "1500"}},
                       {"01", "02/2567", "2000", {}},
                       {"01", "03/2567", "1000", {"400", "600"}},
                       {"01", "06/2567", "700", {"500"}}}
        << QStringList{"01/2567", "06/2567"};
    // Two profit centres with the same contract number: each is compared with
    // its own repayment rows only. Matching on the number alone would give
    // both the sum 1,250.00 and list both.
    QTest::newRow("shared number, both agree")
        << QList<Case>{{"01", "05/2566", "1000", {"1000"}}, {"02", "05/2566", "250", {"250"}}} << QStringList{};
    QTest::newRow("shared number, one differs")
        << QList<Case>{{"01", "05/2566", "1000", {"1000"}}, {"02", "05/2566", "300", {"250"}}}
        << QStringList{"05/2566"};
    QTest::newRow("shared number, only one has records")
        << QList<Case>{{"01", "05/2566", "1000", {"1000"}}, {"02", "05/2566", "0", {}}} << QStringList{};
}

void TestRepReceiptTransaction::listing()
{
    QFETCH(QList<Case>, cases);
    QFETCH(QStringList, expected);
    ReportFixture f;
    for (const Case& c : cases)
        addCase(f.db, c);
    f.run();
    if (expected.isEmpty()) {
        QCOMPARE(f.dialogs.texts(), QStringList{kNotFound});
        QCOMPARE(f.w->StringGrid1->rowCount(), 2);
        QCOMPARE(f.w->StringGrid1->rowCells(1), QStringList(8, QString()));
    } else {
        QVERIFY(f.dialogs.shown().empty());
        QCOMPARE(f.listed(), expected);
    }
}

void TestRepReceiptTransaction::listedRowShowsBothFigures()
{
    ReportFixture f;
    f.db.addContract({.profit = "01", .contractId = "01/2567", .deptCode = "100101", .loanObject = "ค่าเดินทาง",
                      .empName = "นางสมศรี มีสุข", .loanMoney = "12500", .songChaiMoney = "5000"});
    f.db.addRepayment({.profit = "01", .contractId = "01/2567", .dateReceived = "10/03/2567", .amount = "3000"});
    f.db.addRepayment({.profit = "01", .contractId = "01/2567", .dateReceived = "11/03/2567", .amount = "1500"});
    // Same number under another profit centre, with identical values, agreeing
    // with its own rows: grouping the contracts on the number alone would fold
    // the two into one row with the sum of both centres' repayments.
    f.db.addContract({.profit = "02", .contractId = "01/2567", .deptCode = "100101", .loanObject = "ค่าเดินทาง",
                      .empName = "นางสมศรี มีสุข", .loanMoney = "12500", .songChaiMoney = "5000"});
    f.db.addRepayment({.profit = "02", .contractId = "01/2567", .dateReceived = "10/03/2567", .amount = "5000"});
    f.run();

    ui::StringGrid* g = f.w->StringGrid1;
    QCOMPARE(g->colCount(), 8);
    QCOMPARE(g->rowCount(), 2);
    QCOMPARE(g->fixedRows(), 1);
    QCOMPARE(g->rowCells(0), (QStringList{"ลำดับ ", "เลขที่สัญญา", "รหัสหน่วยงาน", "ชื่อผู้ยืม", "จำนวนเงินยืม",
                                          "จำนวนเงินส่งใช้", "ส่งใช้ Transation", "วัตถุประส่งสค์"}));
    const int widths[8] = {30, 80, 80, 80, 80, 80, 100, 100};
    for (int c = 0; c < 8; ++c)
        QCOMPARE(g->colWidth(c), widths[c]);
    QCOMPARE(g->rowCells(1), (QStringList{"1", "01/2567", "100101", "นางสมศรี มีสุข", "12,500.00", "5,000.00",
                                          "4,500.00", "ค่าเดินทาง"}));
}

void TestRepReceiptTransaction::statementInMemo()
{
    ReportFixture f;
    addCase(f.db, {"01", "01/2567", "5000", {"3000", "1500"}});
    f.run();
    QCOMPARE(f.w->Memo1->toPlainText().split(QLatin1Char('\n')), kStatement);
    QCOMPARE(f.w->ADOQuery1->lines(), kStatement);
}

void TestRepReceiptTransaction::everythingAgrees()
{
    ReportFixture f;
    addCase(f.db, {"01", "03/2567", "1000", {"400", "600"}});
    f.run();
    QCOMPARE(f.dialogs.shown().size(), std::size_t(1));
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Information);
    QCOMPARE(f.dialogs.lastText(), kNotFound);
    ui::StringGrid* g = f.w->StringGrid1;
    QCOMPARE(g->colCount(), 8);
    QCOMPARE(g->rowCount(), 2);
    QCOMPARE(g->cell(1, 0), QStringLiteral("เลขที่สัญญา"));
    QCOMPARE(g->rowCells(1), QStringList(8, QString()));
    // The statement is shown even when it finds nothing.
    QCOMPARE(f.w->Memo1->toPlainText().split(QLatin1Char('\n')), kStatement);
}

void TestRepReceiptTransaction::secondRunReplacesTheRows()
{
    ReportFixture f;
    addCase(f.db, {"01", "01/2567", "5000", {"3000", "1500"}});
    addCase(f.db, {"01", "06/2567", "700", {"500"}});
    f.run();
    QCOMPARE(f.listed(), (QStringList{"01/2567", "06/2567"}));
    QCOMPARE(f.rowOf("06/2567").value(6), QStringLiteral("500.00"));
    // The missing repayment is recorded; the next run lists one contract, and
    // the running numbers start again from 1.
    f.db.addRepayment({.profit = "01", .contractId = "06/2567", .dateReceived = "12/03/2567", .amount = "200"});
    f.run();
    QCOMPARE(f.listed(), QStringList{"01/2567"});
    QCOMPARE(f.w->StringGrid1->rowCount(), 2);
    QCOMPARE(f.w->StringGrid1->cell(0, 1), QStringLiteral("1"));
    QVERIFY(f.dialogs.shown().empty());
}

void TestRepReceiptTransaction::exitHidesTheWindow()
{
    ReportFixture f;
    QVERIFY(ui::childFrameOf(f.w));
    QTest::mouseClick(f.w->Button2, Qt::LeftButton);
    QVERIFY(!f.w->isVisible());
    QVERIFY(!ui::childFrameOf(f.w));
}

namespace {

// The export folder and the opener replaced for one test; the path of each
// workbook the export opened is kept.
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

void TestRepReceiptTransaction::exportLayout()
{
    ReportFixture f;
    ExportCapture capture;
    QVERIFY(capture.dir.isValid());
    f.db.addContract({.profit = "01", .contractId = "05/2566", .deptCode = "001234", .loanObject = "ค่าเดินทาง",
                      .empName = "นางสมศรี มีสุข", .loanMoney = "12500", .songChaiMoney = "5000"});
    f.db.addRepayment({.profit = "01", .contractId = "05/2566", .dateReceived = "10/03/2567", .amount = "3000"});
    f.db.addRepayment({.profit = "01", .contractId = "05/2566", .dateReceived = "11/03/2567", .amount = "1500"});
    f.run();
    QTest::mouseClick(f.w->btnExp_Excel1, Qt::LeftButton);
    QCOMPARE(capture.opened.size(), 1);
    QVERIFY(f.dialogs.shown().empty());
    const QString path = capture.opened.first();
    QVERIFY(path.startsWith(capture.dir.path()));
    QVERIFY(path.endsWith(QStringLiteral(".xlsx")));

    // The whole layout against the reviewed one; the checks below say what
    // matters in it.
    const QString layoutDiff = test::compareWithGolden(path, QStringLiteral(LD_TESTS_DIR "/reports/golden/rep_receipt_transaction"));
    QVERIFY2(layoutDiff.isEmpty(), qPrintable(layoutDiff));

    // Cells.
    const sheet::Workbook book = sheet::readFirstSheet(path);
    QCOMPARE(book.sheetName(), QStringLiteral("เงินยืม"));
    QCOMPARE(book.cell(1, 1), QStringLiteral("3. รายงานการส่งใช้ กับ Transaction"));
    QCOMPARE(book.cell(2, 1), QString());
    QCOMPARE(book.cell(3, 1), QString());
    const QStringList header{"ลำดับ ", "เลขที่สัญญา", "รหัสหน่วยงาน", "ชื่อผู้ยืม", "จำนวนเงินยืม",
                             "จำนวนเงินส่งใช้", "ส่งใช้ Transation", "วัตถุประส่งสค์"};
    for (int c = 0; c < 8; ++c)
        QCOMPARE(book.cell(4, c + 1), header[c]);
    const QStringList data{"1", "05/2566", "001234", "นางสมศรี มีสุข", "12500", "5000", "4500", "ค่าเดินทาง"};
    for (int c = 0; c < 8; ++c)
        QCOMPARE(book.cell(5, c + 1), data[c]);
    QCOMPARE(book.rowCount(), 5);

    // Values as typed: amounts and the running number are numbers, the
    // contract number and the department code stay text.
    test::XlsxInspector x(path);
    QCOMPARE(x.kind(5, 1), test::XlsxInspector::ValueKind::Number);
    QCOMPARE(x.kind(5, 2), test::XlsxInspector::ValueKind::Text);
    QCOMPARE(x.kind(5, 3), test::XlsxInspector::ValueKind::Text);
    QCOMPARE(x.number(5, 7), std::optional<double>(4500));

    // Title, as-of row and row 3: dark blue, sizes 16 and 14, no report font.
    const test::CellFormat a1 = x.format(1, 1);
    QCOMPARE(a1.fontSize, 16.0);
    QCOMPARE(a1.fontColor, std::optional<sheet::Rgb>(reports::DarkBlue));
    QVERIFY(a1.fontName != reports::ReportFont);
    QCOMPARE(a1.hAlign, sheet::HAlign::CenterAcrossSelection);
    // Centred across nine columns, one more than the grid has.
    QCOMPARE(x.format(1, 9).hAlign, sheet::HAlign::CenterAcrossSelection);
    QCOMPARE(x.format(1, 10).hAlign, sheet::HAlign::General);
    QCOMPARE(x.format(2, 1).fontSize, 14.0);
    QCOMPARE(x.format(2, 1).fontColor, std::optional<sheet::Rgb>(reports::DarkBlue));
    QCOMPARE(x.format(3, 1).fontSize, 14.0);

    // Header row: 12 points, dark blue on light blue, centred, framed to I.
    for (int c = 1; c <= 9; ++c) {
        const test::CellFormat h = x.format(4, c);
        QCOMPARE(h.fontSize, 12.0);
        QCOMPARE(h.fontColor, std::optional<sheet::Rgb>(reports::DarkBlue));
        QCOMPARE(h.fill, std::optional<sheet::Rgb>(reports::LightBlue));
        QCOMPARE(h.hAlign, sheet::HAlign::Center);
        QVERIFY(!h.wrap);
        QVERIFY(h.top && h.bottom);
    }
    QVERIFY(x.format(4, 1).left);
    QVERIFY(x.format(4, 9).right);
    QVERIFY(!x.rowHeight(4) || *x.rowHeight(4) < 20);

    // Data row: 12 points, white, framed to I; G in the money format and
    // right-aligned; A, F and H centred; E and F in the General format.
    const test::CellFormat g5 = x.format(5, 7);
    QCOMPARE(g5.numberFormat, reports::MoneyFormat);
    QCOMPARE(g5.hAlign, sheet::HAlign::Right);
    QCOMPARE(g5.fontSize, 12.0);
    QCOMPARE(g5.fill, std::optional<sheet::Rgb>(reports::White));
    for (int c : {1, 6, 8})
        QCOMPARE(x.format(5, c).hAlign, sheet::HAlign::Center);
    QCOMPARE(x.format(5, 5).numberFormat, QStringLiteral("General"));
    QCOMPARE(x.format(5, 6).numberFormat, QStringLiteral("General"));
    QCOMPARE(x.format(5, 2).hAlign, sheet::HAlign::General);
    QVERIFY(x.format(5, 1).left);
    QVERIFY(x.format(5, 9).right);
    QVERIFY(x.format(5, 5).bottom);

    // Widths A to K, the page and the print titles.
    // Widths in characters, as the file keeps them: to the nearest pixel
    // (a seventh of a character).
    const double widths[11] = {4, 11, 18, 18, 30, 17, 17, 17, 18, 8.9, 9.5};
    for (int c = 0; c < 11; ++c) {
        QVERIFY2(x.columnWidth(c + 1).has_value(), qPrintable(QString::number(c + 1)));
        QVERIFY2(qAbs(*x.columnWidth(c + 1) - widths[c]) < 1.0 / 14, qPrintable(QString::number(c + 1)));
    }
    QCOMPARE(x.printTitles(), QStringLiteral("$1:$4"));
    const sheet::PageSetup page = x.pageSetup();
    QCOMPARE(page.orientation, sheet::Orientation::Landscape);
    QCOMPARE(page.paperSize, 9);
    QCOMPARE(page.leftHeader, QStringLiteral("Page &P From &N"));
    QCOMPARE(page.rightHeader, QStringLiteral("(Vev001)"));
    QCOMPARE(page.rightFooter, QStringLiteral("&D &T"));
    QCOMPARE(page.topMargin, 70.0);
    QVERIFY(x.pageBreaksBefore().empty());
}

void TestRepReceiptTransaction::exportOfAnEmptyResult()
{
    ReportFixture f;
    ExportCapture capture;
    f.run(); // nothing to list: titles and one empty row
    QCOMPARE(f.dialogs.texts(), QStringList{kNotFound});
    QTest::mouseClick(f.w->btnExp_Excel1, Qt::LeftButton);
    QCOMPARE(capture.opened.size(), 1);
    const sheet::Workbook book = sheet::readFirstSheet(capture.opened.first());
    QCOMPARE(book.cell(4, 2), QStringLiteral("เลขที่สัญญา"));
    for (int c = 1; c <= 9; ++c)
        QCOMPARE(book.cell(5, c), QString());
    // Each press writes another workbook.
    QTest::mouseClick(f.w->btnExp_Excel1, Qt::LeftButton);
    QCOMPARE(capture.opened.size(), 2);
    QVERIFY(capture.opened[0] != capture.opened[1]);
}

LD_APP_TEST_MAIN(TestRepReceiptTransaction)
#include "test_rep_receipt_transaction.moc"
