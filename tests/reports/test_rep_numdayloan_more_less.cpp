// Report 1.4-5: outstanding advances by days past the extended due date. The
// three choices against N (including N = 0 and a non-numeric N), contracts
// repaid after the date, stored totals that are empty or beyond the loan,
// open and closed inspection records, contracts without a due date, groups
// and totals, and both exports against their golden layouts and read back
// property by property.
#include "platform/sheet/Workbook.h"
#include "support/XlsxInspector.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "register/session_context.h"
#include "reports/URep_NumdayLoan_More_Less.h"
#include "support/AppTestMain.h"
#include "support/FixtureDb.h"
#include "support/GoldenWorkbook.h"
#include "support/ReportTestKit.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace ld;
using namespace ld::test;
using reports::TfrmRep_NumdayLoan_More_Less;

namespace {

// Contracts around the processing date 05/03/2567 (2024-03-05).
void fillDays(FixtureDb& db)
{
    // Both departments belong to profit centre 01. The contracts added below all carry faculty EN,
    // whatever faculty the department record names.
    db.addDepartment({"01", "D01", "EN", "ภาควิชาไฟฟ้า", "A", "V001"});
    db.addDepartment({"01", "D02", "SC", "ภาควิชาเคมี", "A", "V002"});
    // Each contract is given the same value for its due date and its extended due date, so days
    // past due are counted from that one date. An empty stored total (std::nullopt) is passed
    // through unchanged.
    auto add = [&](const QString& id, const QString& dept, const Opt& due, const QString& loan, const Opt& stored) {
        db.addContract({.contractId = id, .factCode = "EN", .deptCode = dept, .loanDate = "2024-01-10",
                        .dueDate = due, .dueExtendDate = due, .empName = "ผู้ยืม " + id, .loanMoney = loan,
                        .songChaiMoney = stored});
    };
    add("01/2567", "D01", "2024-03-05", "1000", "0");       // due on the day
    add("02/2567", "D01", "2024-03-20", "2000", "500");     // not yet due
    // The 500 recorded here is the same amount as 02/2567's stored total.
    db.addRepayment({"01", "02/2567", "01/03/2567", "D", "500"});
    add("03/2567", "D01", "2024-02-01", "3000", "0");       // 33 days overdue
    add("04/2567", "D02", "2024-03-01", "1000", "1000");    // repaid in full after the date
    db.addRepayment({"01", "04/2567", "10/03/2567", "D", "1000"});
    add("05/2567", "D01", "2024-03-01", "800", std::nullopt); // stored total empty, 4 days
    add("06/2567", "D02", std::nullopt, "500", "0");        // no due date, in inspection
    // The fields of the inspection records are passed as given; the comments on each contract tell
    // open records from closed ones.
    db.addInspection({"01", "06/2567", "200", QString(), "A", "A"});
    add("07/2567", "D02", "2024-02-20", "700", "0");        // 14 days, in inspection
    db.addInspection({"01", "07/2567", "100", QStringLiteral("ส่งคืนแก้ไข"), "A", "P"});
    add("08/2567", "D02", "2024-03-04", "600", "0");        // 1 day, inspection closed
    db.addInspection({"01", "08/2567", "600", QStringLiteral("ส่งใช้แล้ว"), "C", "A"});
    add("09/2567", "D02", "2024-03-05", "100", "150");      // repaid beyond the loan
    db.addRepayment({"01", "09/2567", "01/03/2567", "I", "150"});
}

struct ReportFixture {
    FixtureDb db;
    ScriptedDialogs dialogs;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    TfrmRep_NumdayLoan_More_Less* w = nullptr;

    ReportFixture()
    {
        session() = {};
        session().Profit_code = QStringLiteral("01");
        session().Today_BE = QStringLiteral("05/03/2567");
        fillDays(db);
        main.setCentralWidget(area);
        w = ui::openChildWindow<TfrmRep_NumdayLoan_More_Less>(area, db.connection());
        main.show();
    }
    // The choice is checked first, then N is typed, and only then is Button1 clicked.
    void run(QRadioButton* choice, const QString& n)
    {
        choice->setChecked(true);
        w->edtNum_loanDay->setText(n);
        QTest::mouseClick(w->Button1, Qt::LeftButton);
    }
    // Contract numbers of the Transaction tab, in order.
    QStringList listed() const
    {
        // Row 0 is the header. Any row with an empty column 0 is skipped, and column 6 holds the
        // contract number, as the row read in gridsOfAtMost30 shows.
        QStringList out;
        for (int r = 1; r < w->StringGrid2->rowCount(); ++r)
            if (!w->StringGrid2->cell(0, r).isEmpty())
                out << w->StringGrid2->cell(6, r);
        return out;
    }
};

} // namespace

class TestRepNumdayLoanMoreLess : public QObject {
    Q_OBJECT
private slots:
    void controls();
    void choices_data();
    void choices();
    void gridsOfAtMost30();
    void nonNumericN();
    void exports();
};

void TestRepNumdayLoanMoreLess::controls()
{
    ReportFixture f;
    QCOMPARE(f.w->windowTitle(), QStringLiteral("frmRep_NumdayLoan_More_Less"));
    QCOMPARE(f.w->Label2->text(), QStringLiteral("1.4-5 รายงานลูกหนี้เงินยืม(เกิน/ไม่เกิน 30 วัน)"));
    QCOMPARE(f.w->edtNum_loanDay->text(), QStringLiteral("30"));
    QCOMPARE(f.w->Label3->text(), QStringLiteral("วัน"));
    // RadioButton1 and RadioButton3 are both checked at once, so they sit in separate exclusive
    // groups.
    QVERIFY(f.w->RadioButton1->isChecked());
    QCOMPARE(f.w->RadioButton1->text(), QStringLiteral("น้อยกว่าหรือเท่ากับ"));
    QCOMPARE(f.w->RadioButton2->text(), QStringLiteral("มากกว่า"));
    QCOMPARE(f.w->RadioButton5->text(), QStringLiteral("รอตรวจสอบ"));
    QVERIFY(f.w->RadioButton3->isChecked());
    QCOMPARE(f.w->edtProcess_date->text(), QStringLiteral("05/03/2567"));
}

void TestRepNumdayLoanMoreLess::choices_data()
{
    // choice picks the button in choices(): 1 and 2 map to RadioButton1 and RadioButton2, and any
    // other value maps to RadioButton5.
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QStringList>("expected");
    // 04/2567 (repaid in full after the date by its stored total) never
    // shows; 06/2567 (no due date) only among those in inspection; 05/2567
    // (stored total empty) counts as nothing repaid.
    QTest::newRow("at most 30") << 1 << "30" << QStringList{"01/2567", "02/2567", "05/2567", "08/2567", "09/2567"};
    // Days past due are 0 for 01, -15 for 02, 33 for 03, 4 for 05, 14 for 07, 1 for 08 and 0 for
    // 09. Only 03 exceeds 30. 07, with its open inspection, is left out of both N choices.
    QTest::newRow("more than 30") << 2 << "30" << QStringList{"03/2567"};
    QTest::newRow("at most 0: not yet due or due today") << 1 << "0" << QStringList{"01/2567", "02/2567", "09/2567"};
    // 08 appears because its inspection record is closed, while 07 stays out.
    QTest::newRow("more than 0: every contract past due") << 2 << "0" << QStringList{"03/2567", "05/2567", "08/2567"};
    // The blanks around N are ignored, giving the same result as "30".
    QTest::newRow("N with blanks around it") << 2 << " 30 " << QStringList{"03/2567"};
    // Choice 5 never reads N, so "abc" raises no dialog.
    QTest::newRow("awaiting inspection, N unused") << 5 << "abc" << QStringList{"06/2567", "07/2567"};
}

void TestRepNumdayLoanMoreLess::choices()
{
    QFETCH(int, choice);
    QFETCH(QString, n);
    QFETCH(QStringList, expected);
    ReportFixture f;
    QRadioButton* button = choice == 1 ? f.w->RadioButton1 : choice == 2 ? f.w->RadioButton2 : f.w->RadioButton5;
    f.run(button, n);
    // This holds for every data row, including the non-numeric N under choice 5.
    QVERIFY2(f.dialogs.texts().isEmpty(), qPrintable(f.dialogs.texts().join('\n')));
    QCOMPARE(f.listed(), expected);
    QCOMPARE(f.w->Memo1->toPlainText(), f.w->ADOQuery1->text());
}

void TestRepNumdayLoanMoreLess::gridsOfAtMost30()
{
    ReportFixture f;
    f.run(f.w->RadioButton1, QStringLiteral("30"));
    const ui::StringGrid* g = f.w->StringGrid1;
    QCOMPARE(g->cell(4, 0), QStringLiteral("จำนวน วันที่เลย กำหนด"));
    QCOMPARE(g->cell(8, 1), QString());
    QCOMPARE(g->cell(8, 2), QStringLiteral("ใบนำฝาก"));
    QCOMPARE(g->cell(13, 1), QStringLiteral("ส่งคืนแก้ไข"));
    QCOMPARE(g->cell(11, 2), QStringLiteral("งานบัญชี"));
    // Column 17 is 300 pixels wide.
    QCOMPARE(g->colWidth(17), 300);
    // Two departments: one marker row between them.
    int markers = 0;
    // Only column 1 is scanned, from row 3 on. A PB row separates two department groups, and none
    // follows the last one.
    for (int r = 3; r < g->rowCount(); ++r)
        markers += g->cell(1, r) == QLatin1String("PB");
    QCOMPARE(markers, 1);
    // The first group heading puts the department code in brackets before the name.
    QCOMPARE(g->cell(1, 3), QStringLiteral("(D01)ภาควิชาไฟฟ้า"));
    // 05/2567, 4 days past due: nothing repaid, remainder the loan.
    QCOMPARE(g->rowCells(6).mid(4, 13),
             (QStringList{"4", "ผู้ยืม 05/2567", "05/2567", "800.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                          "0.00", "800.00", "800.00"}));
    // The grand total adds up the five contract rows.
    const int last = g->rowCount() - 1;
    QCOMPARE(g->cell(5, last), QStringLiteral("รวมทั้งสิ้น "));
    // The loan column sums contracts 01, 02, 05, 08 and 09: 1,000 + 2,000 + 800 + 600 + 100 =
    // 4,500.
    QCOMPARE(g->cell(7, last), QStringLiteral("4,500.00"));
    QCOMPARE(g->cell(16, last), QStringLiteral("3,850.00")); // 1000 + 1500 + 800 + 600 - 50

    // Transaction tab: the stored repaid total, a negative remainder.
    const ui::StringGrid* t = f.w->StringGrid2;
    QCOMPARE(t->cell(14, 0), QStringLiteral("รหัสหน่วยงาน "));
    // The transaction grid has no group rows: its contracts start at row 1, so 09/2567, the fifth
    // listed, is row 5. Its stored 150 against a loan of 100 leaves -50.
    QCOMPARE(t->rowCells(5).mid(6, 7),
             (QStringList{"09/2567", "100.00", "150.00", "-50.00", "0.00", "-50.00", "0.00"}));
    // Stored totals add up to 0 + 500 + 0 + 0 + 150 = 650; the empty total of 05/2567 adds
    // nothing.
    QCOMPARE(t->cell(8, t->rowCount() - 1), QStringLiteral("650.00"));
}

void TestRepNumdayLoanMoreLess::nonNumericN()
{
    ReportFixture f;
    f.run(f.w->RadioButton1, QStringLiteral("30"));
    const QList<QStringList> before = gridRows(f.w->StringGrid1, 0);
    const QString memo = f.w->Memo1->toPlainText();
    // The three values refused are a letter O in place of a zero, an empty N, and text carrying
    // brackets and a condition. Each one must be turned away.
    for (const QString& n : {QStringLiteral("3O"), QString(), QStringLiteral("30) OR (1=1")}) {
        // The dialogs are cleared on every pass, so each refused N is counted on its own.
        f.dialogs.clear();
        f.run(f.w->RadioButton2, n);
        QCOMPARE(f.dialogs.shown().size(), size_t(1));
        QCOMPARE(f.dialogs.shown().front().kind, ScriptedDialogs::Shown::Error);
        // The results of the valid run survive every refused attempt.
        QCOMPARE(gridRows(f.w->StringGrid1, 0), before);
        QCOMPARE(f.w->Memo1->toPlainText(), memo);
    }
}

void TestRepNumdayLoanMoreLess::exports()
{
    ReportFixture f;
    ExportCapture capture;
    f.run(f.w->RadioButton1, QStringLiteral("30"));
    // Choices changed after the run do not reach its sheets.
    f.w->RadioButton2->setChecked(true);
    f.w->edtNum_loanDay->setText(QStringLiteral("60"));
    // btnExp_Excel writes the report sheet and btnExp_Excel2 the transaction sheet, and they are
    // opened in that order.
    QTest::mouseClick(f.w->btnExp_Excel, Qt::LeftButton);
    QTest::mouseClick(f.w->btnExp_Excel2, Qt::LeftButton);
    QCOMPARE(capture.opened.size(), 2);
    const QString reportDiff = compareWithGolden(capture.opened[0], QStringLiteral(LD_TESTS_DIR "/reports/golden/rep_numdayloan_report"));
    QVERIFY2(reportDiff.isEmpty(), qPrintable(reportDiff));
    const QString flatDiff = compareWithGolden(capture.opened[1], QStringLiteral(LD_TESTS_DIR "/reports/golden/rep_numdayloan_transaction"));
    QVERIFY2(flatDiff.isEmpty(), qPrintable(flatDiff));
    // The heading names the run's choice and its N of 30, not the more-than choice and the 60 set
    // afterwards.
    const QString asOf = QStringLiteral("ณ วันที่ 05 มีนาคม พ.ศ.2567  น้อยกว่าหรือเท่ากับ 30 วัน ");

    const sheet::Workbook report = sheet::readFirstSheet(capture.opened[0]);
    QCOMPARE(report.cell(1, 1), QStringLiteral("รายงานลูกหนี้เงินยืมทดรองจ่าย "));
    QCOMPARE(report.cell(2, 1), asOf);
    test::XlsxInspector x(capture.opened[0]);
    QCOMPARE(x.merges(), (QStringList{"A4:A6", "B4:B6", "C4:C6", "D4:D6", "E4:E6", "F4:F6", "G4:G6", "H4:H6",
                                      "I4:K5", "L4:Q4", "L5:M5", "N5:O5"}));
    QCOMPARE(x.printTitles(), QStringLiteral("$1:$6"));
    // The report sheet holds exactly one page break, and the run had two department groups.
    QCOMPARE(x.pageBreaksBefore().size(), size_t(1));
    QCOMPARE(x.format(2, 1).fontSize, 12.0);
    QCOMPARE(x.format(4, 14).vAlign, sheet::VAlign::Center);
    QCOMPARE(x.format(8, 11).numberFormat, reports::MoneyFormat);
    QCOMPARE(x.format(8, 9).hAlign, sheet::HAlign::Center);
    QVERIFY(qAbs(*x.columnWidth(18) - 33) < 0.1);
    // Column 18 is given an explicit width, while column 16 has none.
    QVERIFY(!x.columnWidth(16).has_value());

    const sheet::Workbook flat = sheet::readFirstSheet(capture.opened[1]);
    QCOMPARE(flat.cell(1, 1), QStringLiteral("Transaction รายงานลูกหนี้เงินยืมทดรองจ่าย "));
    QCOMPARE(flat.cell(2, 1), asOf);
    test::XlsxInspector y(capture.opened[1]);
    // The transaction sheet has no merges, and it repeats only rows 1 to 4 on each printed page.
    QVERIFY(y.merges().isEmpty());
    QCOMPARE(y.printTitles(), QStringLiteral("$1:$4"));
    QVERIFY(y.format(4, 17).right);
    QCOMPARE(y.format(5, 2).hAlign, sheet::HAlign::Left);
    QCOMPARE(y.format(5, 11).numberFormat, reports::MoneyFormat);
}

LD_APP_TEST_MAIN(TestRepNumdayLoanMoreLess)
#include "test_rep_numdayloan_more_less.moc"
