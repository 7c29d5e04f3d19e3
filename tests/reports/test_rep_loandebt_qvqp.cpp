// Report 1.1-2: outstanding advances by faculty (QV) and by office department
// (QP). Both grids on the shared outstanding fixture, totals that add up the
// rows shown, the empty result, faculty codes shared by two profit centres,
// a refused date, and both exports against their golden layouts and read
// back property by property.
#include "platform/sheet/Workbook.h"
#include "support/XlsxInspector.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "register/session_context.h"
#include "reports/URep_Loandebt_QVQP.h"
#include "support/AppTestMain.h"
#include "support/FixtureDb.h"
#include "support/GoldenWorkbook.h"
#include "support/OutstandingFixture.h"
#include "support/ReportTestKit.h"
#include "support/ScriptedDialogs.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace ld;
using namespace ld::test;
using reports::TfrmRep_Loandebt_QVQP;

namespace {

struct ReportFixture {
    FixtureDb db;
    ScriptedDialogs dialogs;
    QMainWindow main;
    // The area is created without a parent; the constructor hands it to main through
    // setCentralWidget, and main then owns it.
    QMdiArea* area = new QMdiArea;
    TfrmRep_Loandebt_QVQP* w = nullptr;

    ReportFixture()
    {
        // The session is reset first, so no value set by an earlier test reaches this window.
        // Profit_code 01 selects the fixture's own profit centre; facultyCodeOfAnotherProfitCentre
        // adds rows under 02 that must stay out.
        session() = {};
        session().Profit_code = QStringLiteral("01");
        // Today_BE is what edtProcess_date starts with, as controls checks, and it is also run()'s
        // default date.
        session().Today_BE = QStringLiteral("05/03/2567");
        // The fixture rows are written before the window is opened on the same connection.
        fillOutstanding(db);
        main.setCentralWidget(area);
        w = ui::openChildWindow<TfrmRep_Loandebt_QVQP>(area, db.connection());
        main.show();
    }
    // Typing the date and then clicking Button1 is the only path to a report run here. A refused
    // date leaves the previous grids in place, as refusedDate shows.
    void run(const QString& date = QStringLiteral("05/03/2567"))
    {
        w->edtProcess_date->setText(date);
        QTest::mouseClick(w->Button1, Qt::LeftButton);
    }
};

// The total row (the last) equals the sum of the unit rows in columns 2 to 11.
bool totalsAddUp(const ui::StringGrid* g)
{
    // Rows 0 to 2 are the fixed header rows, so unit rows begin at row 3. The loop also reads the
    // blank row just above the total, so that row must count as nothing.
    const int last = g->rowCount() - 1;
    // Columns 2 to 11 hold money, and column 1 the name. For example, column 10 in bothTabs sums
    // 10,000 + 8,500 + 2,000 - 200 + 1,500 = 21,800.
    for (int c = 2; c < 12; ++c) {
        Money sum;
        for (int r = 3; r < last; ++r)
            sum = sum + moneyText(g->cell(c, r));
        // The check stops at the first column whose total differs from its sum.
        if (moneyText(g->cell(c, last)) != sum)
            return false;
    }
    return true;
}

} // namespace

// Each slot builds its own ReportFixture, so no window, database or session state carries over
// between tests.
class TestRepLoandebtQVQP : public QObject {
    Q_OBJECT
private slots:
    void controls();
    void bothTabs();
    void emptyResult();
    void facultyCodeOfAnotherProfitCentre();
    void refusedDate();
    void exports();
};

void TestRepLoandebtQVQP::controls()
{
    ReportFixture f;
    QCOMPARE(f.w->windowTitle(), QStringLiteral("frmRep_Loandebt_QVQP"));
    QCOMPARE(f.w->edtProcess_date->text(), QStringLiteral("05/03/2567"));
    QCOMPARE(f.w->Button1->text(), QStringLiteral("แสดงผลข้อมูล"));
    QCOMPARE(f.w->PageControl1->tabText(0), QStringLiteral("QV"));
    QCOMPARE(f.w->PageControl1->tabText(1), QStringLiteral("QP"));
    QCOMPARE(f.w->btnExport_Excel2->text(), QStringLiteral("Export Excel"));
}

void TestRepLoandebtQVQP::bothTabs()
{
    ReportFixture f;
    f.run();
    // A valid run shows no dialog at all; on failure, the texts of any dialogs shown become the
    // message.
    QVERIFY2(f.dialogs.texts().isEmpty(), qPrintable(f.dialogs.texts().join('\n')));
    const ui::StringGrid* g = f.w->StringGrid1;
    QCOMPARE(g->colCount(), 12);
    QCOMPARE(g->fixedRows(), 3);
    QCOMPARE(g->cell(6, 0), QStringLiteral("คงเหลือ"));
    QCOMPARE(g->cell(8, 1), QStringLiteral("ส่งคืนแก้ไข"));
    QCOMPARE(g->cell(9, 2), QStringLiteral("งานพัสดุ"));
    // Descending Thai order of the names, the unit without a name last.
    QCOMPARE(gridRows(g, 3, 8),
             (QList<QStringList>{
                 {"1", "สำนักงานอธิการบดี", "12,300.00", "1,000.00", "0.00", "200.00", "0.00", "0.00", "600.00", "0.00", "10,000.00", "10,600.00"},
                 {"2", "วิศวกรรมศาสตร์", "13,000.00", "2,000.00", "500.00", "300.00", "400.00", "50.00", "0.00", "250.00", "8,500.00", "9,200.00"},
                 // No voucher amount anywhere in the faculty: the remainder is the loan.
                 {"3", "วิทยาศาสตร์", "2,000.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "2,000.00", "2,000.00"},
                 {"4", "แพทยศาสตร์", "1,000.00", "1,200.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "-200.00", "-200.00"},
                 {"5", "", "1,500.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "1,500.00", "1,500.00"},
             }));
    // There are ten rows: three header rows, five unit rows (3 to 7), a blank row 8 and the total
    // row 9.
    QCOMPARE(g->rowCount(), 10);
    QCOMPARE(g->rowCells(8).join(QString()), QString());
    // The label keeps its trailing space.
    QCOMPARE(g->cell(1, 9), QStringLiteral("รวมทั้งสิ้น "));
    // Summed from the displayed rows (rebuilding them from the component
    // columns would give 23,300.00 and 24,600.00: voucher amounts).
    QCOMPARE(g->cell(10, 9), QStringLiteral("21,800.00"));
    // In every row shown, column 11 is column 10 plus columns 6 to 9. Row 2 gives 8,500 + 400 + 50
    // + 250 = 9,200, and the total gives 21,800 + 1,300 = 23,100.
    QCOMPARE(g->cell(11, 9), QStringLiteral("23,100.00"));
    // This check covers all ten money columns, not only the two compared above.
    QVERIFY(totalsAddUp(g));
    QCOMPARE(f.w->Memo1->toPlainText(), f.w->ADOQuery1->text());

    const ui::StringGrid* p = f.w->StringGrid2;
    // gridRows takes an end-exclusive range: 3 to 8 gave five rows above, and 3 to 7 gives four
    // here.
    QCOMPARE(gridRows(p, 3, 7).size(), 4);
    // mid(1) drops the running number. The row follows the same rule: 1,900 + 600 = 2,500.
    QCOMPARE(p->rowCells(3).mid(1), (QStringList{"หน่วยตรวจสอบภายใน", "4,000.00", "1,000.00", "0.00", "0.00", "0.00",
                                                 "0.00", "600.00", "0.00", "1,900.00", "2,500.00"}));
    QCOMPARE(p->cell(1, 6), QString()); // the department without a row, last
    QVERIFY(totalsAddUp(p));
    QCOMPARE(f.w->Memo2->toPlainText(), f.w->ADOQuery2->text());
    // The QP query is limited to faculty code QP.
    QVERIFY(f.w->Memo2->toPlainText().contains(QStringLiteral("Fact_code='QP'")));
}

void TestRepLoandebtQVQP::emptyResult()
{
    ReportFixture f;
    // No contract falls on this date, so each grid keeps only its headers, one blank row and a
    // total of zeros.
    f.run(QStringLiteral("01/01/2566"));
    for (const ui::StringGrid* g : {f.w->StringGrid1, f.w->StringGrid2}) {
        // The five rows are three header rows, blank row 3 and total row 4.
        QCOMPARE(g->rowCount(), 5);
        QCOMPARE(g->rowCells(3).join(QString()), QString());
        QCOMPARE(g->cell(1, 4), QStringLiteral("รวมทั้งสิ้น "));
        for (int c = 2; c < 12; ++c)
            QCOMPARE(g->cell(c, 4), QStringLiteral("0.00"));
    }
}

void TestRepLoandebtQVQP::facultyCodeOfAnotherProfitCentre()
{
    ReportFixture f;
    // Another profit centre keeps its own faculty EN and department D01.
    f.db.addFaculty({"02", "EN", "คณะวิศวกรรมศาสตร์ วิทยาเขต"});
    f.db.addDepartment({"02", "D01", "EN", "ภาควิชาไฟฟ้า วิทยาเขต", "A", "V901"});
    f.run();
    const ui::StringGrid* g = f.w->StringGrid1;
    // Row 4 is the second unit row, the same as in bothTabs; the name is unchanged by the added
    // faculty.
    QCOMPARE(g->cell(1, 4), QStringLiteral("วิศวกรรมศาสตร์"));
    QCOMPARE(g->cell(2, 4), QStringLiteral("13,000.00")); // not doubled
    // No extra row appears for the other profit centre's department.
    QCOMPARE(g->rowCount(), 10);
}

void TestRepLoandebtQVQP::refusedDate()
{
    ReportFixture f;
    // This valid run gives the snapshot the refused run is compared against.
    f.run();
    const QList<QStringList> before = gridRows(f.w->StringGrid1, 0);
    const QString memo = f.w->Memo2->toPlainText();
    f.run(QStringLiteral("29/02/2566")); // 2023 is no leap year
    // The refused date raises exactly one dialog, and it is an error.
    QCOMPARE(f.dialogs.shown().size(), size_t(1));
    QCOMPARE(f.dialogs.shown().front().kind, ScriptedDialogs::Shown::Error);
    // The grid and the query text both stay as they were after the valid run.
    QCOMPARE(gridRows(f.w->StringGrid1, 0), before);
    QCOMPARE(f.w->Memo2->toPlainText(), memo);
}

void TestRepLoandebtQVQP::exports()
{
    ReportFixture f;
    // ExportCapture gathers each exported file in opened, in the order the exports happen.
    ExportCapture capture;
    f.run();
    // The date is changed without pressing Button1. The sheets still state the run's date (qv row
    // 2), so the exports draw on the last run rather than on the field.
    f.w->edtProcess_date->setText(QStringLiteral("01/04/2567")); // not run
    QTest::mouseClick(f.w->btnExp_Excel1, Qt::LeftButton);
    QTest::mouseClick(f.w->btnExport_Excel2, Qt::LeftButton);
    QCOMPARE(capture.opened.size(), 2);
    // compareWithGolden returns an empty string on a match and otherwise the differences, which
    // become the failure message.
    const QString qvDiff = compareWithGolden(capture.opened[0], QStringLiteral(LD_TESTS_DIR "/reports/golden/rep_loandebt_qv"));
    QVERIFY2(qvDiff.isEmpty(), qPrintable(qvDiff));
    const QString qpDiff = compareWithGolden(capture.opened[1], QStringLiteral(LD_TESTS_DIR "/reports/golden/rep_loandebt_qp"));
    QVERIFY2(qpDiff.isEmpty(), qPrintable(qpDiff));
    // Both sheets share the same twelve merged ranges.
    const QStringList merges{"A4:A6", "B4:B6", "C4:C6", "D4:F4", "D5:D6", "E5:E6",
                             "F5:F6", "G4:L4", "G5:H5", "I5:J5", "K5:K6", "L5:L6"};

    // Sheet cells are 1-based and sit four rows below the grid: grid row 3, the first unit, lands
    // on row 7, and the total row 9 lands on row 13.
    const sheet::Workbook qv = sheet::readFirstSheet(capture.opened[0]);
    QCOMPARE(qv.cell(1, 1), QStringLiteral("รายงานเงินยืม ของ มหาวิทยาลัยควีวา"));
    QCOMPARE(qv.cell(2, 1), QStringLiteral("ณ วันที่ 05 มีนาคม พ.ศ.2567"));
    QCOMPARE(qv.cell(7, 2), QStringLiteral("สำนักงานอธิการบดี"));
    QCOMPARE(qv.cell(13, 2), QStringLiteral("รวมทั้งสิ้น "));
    test::XlsxInspector x(capture.opened[0]);
    QCOMPARE(x.merges(), merges);
    QCOMPARE(x.printTitles(), QStringLiteral("$1:$4"));
    QCOMPARE(x.format(1, 1).fontSize, 20.0);
    QCOMPARE(x.format(1, 1).fontColor, std::optional<sheet::Rgb>(reports::DarkBlue));
    QCOMPARE(x.format(2, 1).fontSize, 18.0);
    QCOMPARE(x.format(7, 11).numberFormat, reports::MoneyFormat);
    QCOMPARE(x.format(7, 11).hAlign, sheet::HAlign::Right);
    // The sheet keeps a number, not text; sheet column 12 is grid column 11, whose total is
    // 23,100.
    QCOMPARE(x.number(13, 12), std::optional<double>(23100));
    QCOMPARE(x.format(7, 3).fontSize, 16.0);
    QCOMPARE(x.format(4, 9).hAlign, sheet::HAlign::CenterAcrossSelection);
    QCOMPARE(x.format(4, 7).hAlign, sheet::HAlign::Center); // E4:G6 is centred last
    QVERIFY(qAbs(*x.columnWidth(2) - 30) < 0.1);
    QVERIFY(qAbs(*x.columnWidth(12) - 15) < 0.1);
    QVERIFY(x.format(6, 12).bottom && x.format(5, 12).bottom); // rules between header rows

    const sheet::Workbook qp = sheet::readFirstSheet(capture.opened[1]);
    QCOMPARE(qp.cell(1, 1), QStringLiteral("รายงานเงินยืมของ สำนักงานอธิการบดี"));
    test::XlsxInspector y(capture.opened[1]);
    QCOMPARE(y.merges(), merges);
    // QP repeats rows 1 to 6 on each printed page, while QV repeats only 1 to 4.
    QCOMPARE(y.printTitles(), QStringLiteral("$1:$6"));
    QVERIFY(y.format(1, 1).bold);
    // Row 3 of the QP sheet is set to height 10.
    QCOMPARE(y.rowHeight(3), std::optional<double>(10));
    QVERIFY(qAbs(*y.columnWidth(2) - 45) < 0.1);
    QCOMPARE(y.format(5, 11).hAlign, sheet::HAlign::Center);
}

LD_APP_TEST_MAIN(TestRepLoandebtQVQP)
#include "test_rep_loandebt_qvqp.moc"
