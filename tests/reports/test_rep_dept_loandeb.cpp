// Report 1.3: outstanding advances by department and contract. The grids on
// the shared outstanding fixture (figures, cut-offs at the processing date,
// groups, page-break rows, totals that add up the rows shown), the empty
// result, one department, two profit centres sharing a contract number and a
// department code, refused dates, and both exports read back.
//
// Each sheet is compared with its reviewed golden layout, and the properties
// that matter (merges, header block, fonts, widths, money column, page
// breaks, print titles) are checked one by one.
#include "platform/sheet/Workbook.h"
#include "support/XlsxInspector.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "register/session_context.h"
#include "reports/URep_Dept_LoanDeb.h"
#include "support/AppTestMain.h"
#include "support/FixtureDb.h"
#include "support/GoldenWorkbook.h"
#include "support/OutstandingFixture.h"
#include "support/ReportTestKit.h"
#include "support/ScriptedDialogs.h"
#include "support/TypeText.h"

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace ld;
using namespace ld::test;
using reports::TfrmRep_Dept_LoanDeb;

namespace {

struct ReportFixture {
    FixtureDb db;
    ScriptedDialogs dialogs;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    TfrmRep_Dept_LoanDeb* w = nullptr;

    explicit ReportFixture(bool outstanding = true)
    {
        session() = {};
        session().Profit_code = QStringLiteral("01");
        session().Today_BE = QStringLiteral("05/03/2567");
        if (outstanding)
            fillOutstanding(db);
        main.setCentralWidget(area);
        main.resize(1366, 768);
        w = ui::openChildWindow<TfrmRep_Dept_LoanDeb>(area, db.connection());
        main.show();
    }
    void setDate(const QString& date)
    {
        w->edtProcess_date->selectAll();
        w->edtProcess_date->setText(date);
    }
    void run() { QTest::mouseClick(w->Button1, Qt::LeftButton); }
};

const QString kMark = QStringLiteral("**************");
const QString kSubtotal = QStringLiteral("รวม(หน่วยงาน)");
const QString kGrandTotal = QStringLiteral("รวมทั้งสิ้น ");

bool isContractRow(const QStringList& row) { return !row.value(6).isEmpty() && row.value(5) != kGrandTotal; }

// Walks the report grid from row 3: every subtotal row must equal the sum of
// the contract rows of its department, the grand total the sum of all
// contract rows, in columns 7 to 16, to the satang. Returns the number of
// marker rows; fails the test on the first difference.
int checkGroupTotals(const ui::StringGrid* g, int* contracts)
{
    std::array<Money, 10> dept{}, all{};
    int markers = 0;
    *contracts = 0;
    for (int r = 3; r < g->rowCount(); ++r) {
        const QStringList row = g->rowCells(r);
        if (row.value(1) == QLatin1String("PB")) {
            ++markers;
        } else if (row.value(1) == kMark) {
            for (int i = 0; i < 10; ++i) {
                if (moneyText(row.value(7 + i)) != dept[size_t(i)]) {
                    qWarning("subtotal row %d column %d: %s", r, 7 + i, qPrintable(row.value(7 + i)));
                    return -1;
                }
            }
            dept = {};
        } else if (row.value(5) == kGrandTotal) {
            for (int i = 0; i < 10; ++i)
                if (moneyText(row.value(7 + i)) != all[size_t(i)]) {
                    qWarning("grand total column %d: %s", 7 + i, qPrintable(row.value(7 + i)));
                    return -1;
                }
        } else if (!row.value(0).isEmpty()) {
            ++*contracts;
            for (int i = 0; i < 10; ++i) {
                dept[size_t(i)] = dept[size_t(i)] + moneyText(row.value(7 + i));
                all[size_t(i)] = all[size_t(i)] + moneyText(row.value(7 + i));
            }
        }
    }
    return markers;
}

int rowOf(const ui::StringGrid* g, int col, const QString& text)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->cell(col, r) == text)
            return r;
    return -1;
}

} // namespace

class TestRepDeptLoanDeb : public QObject {
    Q_OBJECT
private slots:
    void controls();
    void reportGrid();
    void transactionGrid();
    void emptyResult();
    void oneDepartment_data();
    void oneDepartment();
    void twoProfitCentresSharingNumbers();
    void refusedDates_data();
    void refusedDates();
    void reportExport();
    void transactionExport();
};

void TestRepDeptLoanDeb::controls()
{
    ReportFixture f;
    QCOMPARE(f.w->windowTitle(), QStringLiteral("frmRep_Dept_LoanDeb"));
    QCOMPARE(f.w->Label2->text(), QStringLiteral("1.3. รายงานลูกหนี้เงินยืม"));
    QCOMPARE(f.w->Label1->text(), QStringLiteral("วันที่ ประมวลผล"));
    QCOMPARE(f.w->edtProcess_date->text(), QStringLiteral("05/03/2567"));
    QCOMPARE(f.w->Button1->text(), QStringLiteral("แสดงผลข้อมูล"));
    QCOMPARE(f.w->Button2->text(), QStringLiteral("กลับสู่เมนูหลัก"));
    QVERIFY(f.w->RadioButton3->isChecked());
    QCOMPARE(f.w->RadioButton4->text(), QStringLiteral("เฉพาะ"));
    QCOMPARE(f.w->PageControl1->tabText(0), QStringLiteral("รายงาน"));
    QCOMPARE(f.w->PageControl1->tabText(1), QStringLiteral("Transaction"));
    QCOMPARE(f.w->btnExp_Excel->text(), QStringLiteral("Export Excel"));
    QCOMPARE(f.w->btnExp_Excel2->text(), QStringLiteral("Export Excel"));
    // Active departments with a vendor number, "name[code]", the first shown.
    QCOMPARE(f.w->cmbDept_Code1->count(), 7);
    QVERIFY(f.w->cmbDept_Code1->currentText().endsWith(QStringLiteral("]")));
    QCOMPARE(f.w->cmbDept_Code1->findText(QStringLiteral("หน่วยตรวจสอบภายใน[P01]")) >= 0, true);
}

void TestRepDeptLoanDeb::reportGrid()
{
    ReportFixture f;
    f.run();
    QVERIFY2(f.dialogs.texts().isEmpty(), qPrintable(f.dialogs.texts().join('\n')));
    const ui::StringGrid* g = f.w->StringGrid1;
    QCOMPARE(g->colCount(), 19);
    QCOMPARE(g->fixedRows(), 3);
    QCOMPARE(g->cell(11, 0), QStringLiteral("คงเหลือ"));
    QCOMPARE(g->cell(13, 1), QStringLiteral("ส่งแกไข"));
    QCOMPARE(g->cell(14, 2), QStringLiteral("พัสดุ"));

    // The first department: heading, its two contracts, its subtotal, a marker.
    QCOMPARE(g->rowCells(3).value(1), QStringLiteral("(D01)ภาควิชาไฟฟ้า"));
    // 01/2567: the 06/03 supplies repayment comes after the processing date
    // and does not count; the remainder takes off the voucher amount 1,000.
    QCOMPARE(g->rowCells(4),
             (QStringList{"1", "'1/3/2567", "'20/2/2567", "'29/2/2567", "5", "ผู้ยืม 01/2567", "01/2567",
                          "10,000.00", "2,000.00", "500.00", "300.00", "400.00", "50.00", "0.00", "250.00",
                          "5,500.00", "6,200.00", "", ""}));
    QCOMPARE(g->rowCells(5).mid(0, 7), (QStringList{"2", "'5/3/2567", "'//", "'20/3/2567", "0", "ผู้ยืม 02/2567", "02/2567"}));
    // The subtotal is the sum of the two rows above, remainder columns too
    // (summing the components instead would give 9,500.00 and 10,200.00).
    QCOMPARE(g->rowCells(6),
             (QStringList{"", kMark, "", "", "", kSubtotal, "", "13,000.00", "2,000.00", "500.00", "300.00",
                          "400.00", "50.00", "0.00", "250.00", "8,500.00", "9,200.00", "", ""}));
    QCOMPARE(g->cell(1, 7), QStringLiteral("PB"));
    QCOMPARE(g->rowCells(7).join(QString()), QStringLiteral("PB"));
    QCOMPARE(g->rowCells(8).value(1), QStringLiteral("(D02)ภาควิชาเคมี"));

    // 05/2567 has no voucher amount: its remainder is the loan, not 0.00.
    const int e = rowOf(g, 6, QStringLiteral("05/2567"));
    QVERIFY(e > 0);
    QCOMPARE(g->cell(0, e), QStringLiteral("1")); // numbering restarts per department
    QCOMPARE(g->cell(15, e), QStringLiteral("2,000.00"));
    QCOMPARE(g->cell(16, e), QStringLiteral("2,000.00"));
    // Repaid beyond its loan: a negative remainder.
    QCOMPARE(g->cell(16, rowOf(g, 6, QStringLiteral("06/2567"))), QStringLiteral("-200.00"));
    // Lent after the date, or repaid in full before it: not listed.
    QCOMPARE(rowOf(g, 6, QStringLiteral("03/2567")), -1);
    QCOMPARE(rowOf(g, 6, QStringLiteral("04/2567")), -1);

    // Nine departments give eight markers; every total adds up its rows.
    int contracts = 0;
    QCOMPARE(checkGroupTotals(g, &contracts), 8);
    QCOMPARE(contracts, 11);
    // The grid ends: empty row, last subtotal, empty row, grand total.
    const int n = g->rowCount();
    QCOMPARE(g->rowCells(n - 4).join(QString()), QString());
    QCOMPARE(g->cell(1, n - 3), kMark);
    QCOMPARE(g->rowCells(n - 2).join(QString()), QString());
    QCOMPARE(g->cell(5, n - 1), kGrandTotal);
    QCOMPARE(g->cell(7, n - 1), QStringLiteral("29,800.00"));

    // The memo holds the statement that ran.
    QCOMPARE(f.w->Memo1->toPlainText(), f.w->ADOQuery1->text());
    QVERIFY(f.w->Memo1->toPlainText().contains(QStringLiteral("SET @Process_Date_Date = '2024-03-05'")));
    QVERIFY(f.w->Memo1->toPlainText().contains(QStringLiteral("SET @Process_Date_Text = '25670305'")));

    // A later date counts the 06/03 repayment and brings in 03/2567.
    f.setDate(QStringLiteral("31/03/2567"));
    f.run();
    QCOMPARE(g->cell(10, 4), QStringLiteral("1,000.00"));
    QVERIFY(rowOf(g, 6, QStringLiteral("03/2567")) > 0);
    QCOMPARE(rowOf(g, 6, QStringLiteral("05/2567")), -1); // repaid in full on 10/03
    QVERIFY(checkGroupTotals(g, &contracts) >= 0);
}

void TestRepDeptLoanDeb::transactionGrid()
{
    ReportFixture f;
    f.run();
    const ui::StringGrid* g = f.w->StringGrid2;
    QCOMPARE(g->colCount(), 17);
    QCOMPARE(g->fixedRows(), 1);
    QCOMPARE(g->cell(10, 0), QStringLiteral("เอกสารอยู่ระหว่างการตรวจสอบและวางฎีกา"));
    QCOMPARE(g->cell(14, 0), QStringLiteral("รหัสหน่วยงาน"));
    // Eleven contracts numbered 1 to 11, an empty row, the total row.
    QCOMPARE(g->rowCount(), 1 + 11 + 2);
    QCOMPARE(g->rowCells(1),
             (QStringList{"1", "'1/3/2567", "'20/2/2567", "'29/2/2567", "5", "ผู้ยืม 01/2567", "01/2567",
                          "10,000.00", "2,800.00", "7,200.00", "1,000.00", "6,200.00", "700.00", "", "D01",
                          "ภาควิชาไฟฟ้า", ""}));
    QCOMPARE(g->cell(0, 11), QStringLiteral("11"));
    QCOMPARE(g->rowCells(12).join(QString()), QString());
    const QStringList total = g->rowCells(13);
    QCOMPARE(total.value(6), kGrandTotal);
    for (int c = 7; c <= 12; ++c) {
        Money sum;
        for (int r = 1; r <= 11; ++r)
            sum = sum + moneyText(g->cell(c, r));
        QCOMPARE(total.value(c), sum.format());
    }
    QCOMPARE(total.value(7), QStringLiteral("29,800.00"));
}

void TestRepDeptLoanDeb::emptyResult()
{
    ReportFixture f;
    f.setDate(QStringLiteral("01/01/2566"));
    f.run();
    const ui::StringGrid* g = f.w->StringGrid1;
    QCOMPARE(g->rowCount(), 7);
    QCOMPARE(g->rowCells(3).join(QString()), QString());
    QCOMPARE(g->cell(1, 4), kMark);
    QCOMPARE(g->cell(5, 4), kSubtotal);
    QCOMPARE(g->cell(7, 4), QStringLiteral("0.00"));
    QCOMPARE(g->cell(16, 4), QStringLiteral("0.00"));
    QCOMPARE(g->rowCells(5).join(QString()), QString());
    QCOMPARE(g->cell(5, 6), kGrandTotal);
    QCOMPARE(g->cell(16, 6), QStringLiteral("0.00"));
    const ui::StringGrid* t = f.w->StringGrid2;
    QCOMPARE(t->rowCount(), 3);
    QCOMPARE(t->rowCells(1).join(QString()), QString());
    QCOMPARE(t->cell(6, 2), kGrandTotal);
    QCOMPARE(t->cell(12, 2), QStringLiteral("0.00"));
}

void TestRepDeptLoanDeb::oneDepartment_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("contracts");
    QTest::newRow("listed department") << QStringLiteral("หน่วยตรวจสอบภายใน[P01]") << QStringList{"09/2567", "11/2567"};
    QTest::newRow("text without brackets") << QStringLiteral("กองคลัง") << QStringList{};
}

void TestRepDeptLoanDeb::oneDepartment()
{
    QFETCH(QString, item);
    QFETCH(QStringList, contracts);
    ReportFixture f;
    f.w->RadioButton4->setChecked(true);
    f.w->cmbDept_Code1->setEditText(item);
    f.run();
    QStringList listed;
    for (int r = 1; r < f.w->StringGrid2->rowCount(); ++r)
        if (!f.w->StringGrid2->cell(0, r).isEmpty())
            listed << f.w->StringGrid2->cell(6, r);
    QCOMPARE(listed, contracts);
    int n = 0;
    QCOMPARE(checkGroupTotals(f.w->StringGrid1, &n), 0); // one department: no marker
    QCOMPARE(n, int(contracts.size()));
}

void TestRepDeptLoanDeb::twoProfitCentresSharingNumbers()
{
    ReportFixture f(false);
    // Both profit centres use the department code D01 and the contract
    // number 01/2567; each contract must see only its own money.
    f.db.addDepartment({"01", "D01", "EN", "ภาควิชาไฟฟ้า", "A", "V001"});
    f.db.addDepartment({"02", "D01", "EN", "งานพัสดุกลาง", "A", "V201"});
    f.db.addContract({.profit = "01", .contractId = "01/2567", .factCode = "EN", .deptCode = "D01",
                      .loanDate = "2024-03-01", .empName = "ก", .loanMoney = "1000"});
    f.db.addContract({.profit = "02", .contractId = "01/2567", .factCode = "EN", .deptCode = "D01",
                      .loanDate = "2024-03-01", .empName = "ข", .loanMoney = "5000"});
    f.db.addRepayment({"01", "01/2567", "02/03/2567", "D", "100"});
    f.db.addRepayment({"02", "01/2567", "02/03/2567", "I", "700"});
    f.db.addInspection({"02", "01/2567", "300", QString(), "A", "A"});
    f.run();
    const ui::StringGrid* t = f.w->StringGrid2;
    QCOMPARE(t->rowCount(), 1 + 2 + 2);
    QCOMPARE(t->rowCells(1).mid(5, 8), (QStringList{"ก", "01/2567", "1,000.00", "100.00", "900.00", "0.00", "900.00", "0.00"}));
    QCOMPARE(t->rowCells(2).mid(5, 8), (QStringList{"ข", "01/2567", "5,000.00", "700.00", "4,300.00", "0.00", "4,300.00", "300.00"}));
    // Each with the department of its own profit centre.
    QCOMPARE(t->cell(15, 1), QStringLiteral("ภาควิชาไฟฟ้า"));
    QCOMPARE(t->cell(15, 2), QStringLiteral("งานพัสดุกลาง"));
    int n = 0;
    QCOMPARE(checkGroupTotals(f.w->StringGrid1, &n), 0);
    QCOMPARE(n, 2);
}

void TestRepDeptLoanDeb::refusedDates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("a day February does not have") << QStringLiteral("30/02/2567");
    QTest::newRow("month 13") << QStringLiteral("01/13/2567");
    QTest::newRow("blank mask") << QStringLiteral("  /  /    ");
}

void TestRepDeptLoanDeb::refusedDates()
{
    QFETCH(QString, typed);
    ReportFixture f;
    f.run();
    const QList<QStringList> before1 = gridRows(f.w->StringGrid1, 0);
    const QList<QStringList> before2 = gridRows(f.w->StringGrid2, 0);
    const QString memo = f.w->Memo1->toPlainText();
    f.setDate(typed);
    f.run();
    QCOMPARE(f.dialogs.shown().size(), size_t(1));
    QCOMPARE(f.dialogs.shown().front().kind, ScriptedDialogs::Shown::Error);
    QCOMPARE(gridRows(f.w->StringGrid1, 0), before1);
    QCOMPARE(gridRows(f.w->StringGrid2, 0), before2);
    QCOMPARE(f.w->Memo1->toPlainText(), memo);
}

void TestRepDeptLoanDeb::reportExport()
{
    ReportFixture f;
    ExportCapture capture;
    f.run();
    // A date typed after the run does not reach the sheet of that run.
    f.setDate(QStringLiteral("31/12/2567"));
    QTest::mouseClick(f.w->btnExp_Excel, Qt::LeftButton);
    QCOMPARE(capture.opened.size(), 1);
    const QString path = capture.opened.first();
    const QString reportDiff = compareWithGolden(path, QStringLiteral(LD_TESTS_DIR "/reports/golden/rep_dept_loandeb_report"));
    QVERIFY2(reportDiff.isEmpty(), qPrintable(reportDiff));
    const sheet::Workbook book = sheet::readFirstSheet(path);
    QCOMPARE(book.sheetName(), QStringLiteral("เงินยืม"));
    QCOMPARE(book.cell(1, 1), QStringLiteral("รายงานลูกหนี้เงินยืมทดรองจ่าย"));
    QCOMPARE(book.cell(2, 1), QStringLiteral("ณ วันที่ 05 มีนาคม พ.ศ.2567"));
    QCOMPARE(book.cell(4, 12), QStringLiteral("คงเหลือ"));
    QCOMPARE(book.cell(5, 9), QStringLiteral("ใบนำฝาก"));
    QCOMPARE(book.cell(7, 2), QStringLiteral("(D01)ภาควิชาไฟฟ้า"));
    QCOMPARE(book.cell(8, 2), QStringLiteral("1/3/2567")); // the apostrophe keeps it text
    QCOMPARE(book.cell(11, 2), QString());               // the marker row stays empty

    test::XlsxInspector x(path);
    QCOMPARE(x.merges(), (QStringList{"A4:A6", "B4:B6", "C4:C6", "D4:D6", "E4:E6", "F4:F6", "G4:G6", "H4:H6",
                                      "I4:K4", "I5:I6", "J5:J6", "K5:K6", "L4:Q4", "L5:M5", "N5:O5", "P5:P6",
                                      "Q5:Q6", "R4:R6", "S4:S6"}));
    QCOMPARE(x.printTitles(), QStringLiteral("$1:$6"));
    // Eight markers, each a page break at the sheet row of its grid row.
    std::vector<int> expected;
    for (int r = 0; r < f.w->StringGrid1->rowCount(); ++r)
        if (f.w->StringGrid1->cell(1, r) == QLatin1String("PB"))
            expected.push_back(r + 4);
    QCOMPARE(expected.size(), size_t(8));
    QCOMPARE(x.pageBreaksBefore(), expected);
    // Header block: centred both ways, framed with rules between rows.
    const test::CellFormat i5 = x.format(5, 9);
    QCOMPARE(i5.hAlign, sheet::HAlign::Center);
    QCOMPARE(i5.vAlign, sheet::VAlign::Center);
    QVERIFY(x.format(5, 1).top && x.format(5, 1).bottom);
    QVERIFY(x.format(4, 1).wrap);
    QCOMPARE(x.format(1, 1).fontSize, 16.0);
    QCOMPARE(x.format(2, 1).fontName, reports::ReportFont);
    QVERIFY(x.format(2, 1).bold);
    // Money column K (supplies repaid): money format, right-aligned, a number.
    QCOMPARE(x.format(8, 11).numberFormat, reports::MoneyFormat);
    QCOMPARE(x.format(8, 11).hAlign, sheet::HAlign::Right);
    QCOMPARE(x.number(8, 11), std::optional<double>(300));
    QCOMPARE(x.number(8, 8), std::optional<double>(10000));
    QCOMPARE(x.format(8, 8).fontSize, 14.0);
    QVERIFY(x.format(8, 18).wrap);
    QCOMPARE(x.format(8, 5).vAlign, sheet::VAlign::Center);
    // Widths, with N to Q at the default.
    QVERIFY(qAbs(*x.columnWidth(5) - 7) < 0.1);
    QVERIFY(qAbs(*x.columnWidth(18) - 30) < 0.1);
    QVERIFY(!x.columnWidth(14).has_value());
}

void TestRepDeptLoanDeb::transactionExport()
{
    ReportFixture f;
    ExportCapture capture;
    f.run();
    QTest::mouseClick(f.w->btnExp_Excel2, Qt::LeftButton);
    QCOMPARE(capture.opened.size(), 1);
    const QString path = capture.opened.first();
    const QString flatDiff = compareWithGolden(path, QStringLiteral(LD_TESTS_DIR "/reports/golden/rep_dept_loandeb_transaction"));
    QVERIFY2(flatDiff.isEmpty(), qPrintable(flatDiff));
    const sheet::Workbook book = sheet::readFirstSheet(path);
    QCOMPARE(book.cell(1, 1), QStringLiteral("Transaction ลูกหนี้เงินยืม"));
    QCOMPARE(book.cell(2, 1), QStringLiteral("ณ วันที่ 05 มีนาคม พ.ศ.2567"));
    QCOMPARE(book.cell(4, 11), QStringLiteral("เอกสารอยู่ระหว่างการตรวจสอบและวางฎีกา"));
    QCOMPARE(book.cell(5, 7), QStringLiteral("01/2567"));
    QCOMPARE(book.cell(17, 7), QStringLiteral("รวมทั้งสิ้น "));
    test::XlsxInspector x(path);
    QVERIFY(x.merges().isEmpty());
    QCOMPARE(x.printTitles(), QStringLiteral("$1:$4"));
    QVERIFY(x.pageBreaksBefore().empty());
    const test::CellFormat h = x.format(4, 3);
    // The row's own size 11 comes first; the data font (14) then takes it.
    QCOMPARE(h.fontSize, 14.0);
    QCOMPARE(h.fill, std::optional<sheet::Rgb>(reports::LightBlue));
    QCOMPARE(h.fontColor, std::optional<sheet::Rgb>(reports::DarkBlue));
    QVERIFY(h.wrap);
    QCOMPARE(x.rowHeight(4), std::optional<double>(59));
    QCOMPARE(x.format(5, 11).numberFormat, reports::MoneyFormat);
    QCOMPARE(x.number(5, 11), std::optional<double>(1000));
    QCOMPARE(x.number(17, 8), std::optional<double>(29800));
    QCOMPARE(x.format(5, 4).hAlign, sheet::HAlign::Center);
    QVERIFY(qAbs(*x.columnWidth(7) - 11.3) < 0.1);
}

LD_APP_TEST_MAIN(TestRepDeptLoanDeb)
#include "test_rep_dept_loandeb.moc"
