// Report 1.7: the repayments of one day, one month or one year. The period
// choices compared with the stored date texts, the order, the row of a
// repayment (its own profit centre's borrower), the exit button and the
// workbook titled with the period of the run.
#include "platform/db/Query.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "register/session_context.h"
#include "reports/URep_Receipt_Month.h"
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
using reports::TfrmRep_Receipt_Month;
using Shown = ScriptedDialogs::Shown;

namespace {

// The exact text of the single Information box that a run with no matching repayment shows. Both
// `periods` and `exportTitles` compare the last dialog text against it.
const QString kNotFound = QStringLiteral("ไม่พบข้อมูลที่ต้องการ");
// These are the nine title cells of grid row 0 and of sheet row 4, in column order. They are
// compared character for character, so the trailing space in the first title is part of what is
// checked.
const QStringList kTitles{"ลำดับ ", "วันที่", "เลขที่หนังสือส่งใช้", "เลขที่รับวางฏีกา", "รายการ(ชื่อผู้ยืม)",
                          "เลขที่สัญญา", "จำนวนเงินส่งใช้", "เลขทีใบสำคัญจ่าย", "ใบสำคัญทั่วไป (JV)"};

// Repayments in March and April 2567 and in December 2566. Contract 05/2566
// exists in both profit centres, each with its own borrower; 99/2567 has no
// contract at all.
void fill(FixtureDb& db)
{
    // Contract 05/2566 exists under profit centres 01 and 02 with different borrowers.
    // `rowOfARepayment` expects each repayment to show its own centre's borrower, which only holds
    // if the join matches on the profit code as well as the number.
    db.addContract({.profit = "01", .contractId = "05/2566", .empName = "นางสมศรี มีสุข", .loanMoney = "5000"});
    db.addContract({.profit = "02", .contractId = "05/2566", .empName = "นายสมชาย ใจดี", .loanMoney = "800"});
    db.addContract({.profit = "01", .contractId = "01/2567", .empName = "นายมานะ อดทน", .loanMoney = "3000"});
    // Two repayments share the date and the contract number and differ only in profit centre. The
    // day run expects both rows, so the shared number is not collapsed. The amount 1234.56 shows
    // in the grid as "1,234.56".
    db.addRepayment({.profit = "01", .contractId = "05/2566", .dateReceived = "10/03/2567", .docType = "D",
                     .amount = "1234.56"});
    db.addRepayment({.profit = "02", .contractId = "05/2566", .dateReceived = "10/03/2567", .docType = "I",
                     .amount = "800"});
    // At 0.10 on 02/03/2567 this is the first March row. The grid shows it as "0.10" and the sheet
    // stores it as the number 0.1.
    db.addRepayment({.profit = "01", .contractId = "01/2567", .dateReceived = "02/03/2567", .docType = "D",
                     .amount = "0.10"});
    // In the year run this April repayment comes second. As text, "05/04/2567" sorts before
    // "10/03/2567", because the order compares the stored date strings, not real dates.
    db.addRepayment({.profit = "01", .contractId = "01/2567", .dateReceived = "05/04/2567", .docType = "D",
                     .amount = "100"});
    // No contract row exists for 99/2567, so this repayment is listed with an empty borrower cell.
    // It has no document type.
    db.addRepayment({.profit = "01", .contractId = "99/2567", .dateReceived = "15/03/2567", .amount = "50"});
    // Only the year 2566 and the month 12/2566 reach this repayment; every 2567 period leaves it
    // out.
    db.addRepayment({.profit = "01", .contractId = "05/2566", .dateReceived = "20/12/2566", .amount = "300"});
}

// Each test builds its own fixture: a fresh database with the six repayments, a reset session and
// the report open as a child of an MDI area in a main window.
struct ReportFixture {
    FixtureDb db;
    ScriptedDialogs dialogs;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    TfrmRep_Receipt_Month* w = nullptr;

    ReportFixture()
    {
        // The session is reset before fields are set, so values from an earlier test cannot carry
        // over. `Today_BE` 18/03/2567 is where the defaults 18/03/2567, 03/2567 and 2567 checked
        // in `controlsAndDefaults` come from.
        session() = {};
        session().Profit_code = QStringLiteral("01");
        session().Today_BE = QStringLiteral("18/03/2567");
        fill(db);
        main.setCentralWidget(area);
        main.resize(1366, 768);
        // The window is a child of `area`; `exitHidesTheWindow` checks `childFrameOf` before and
        // after Button2 to see it detached.
        w = ui::openChildWindow<TfrmRep_Receipt_Month>(area, db.connection());
        main.show();
    }

    // This checks the radio button of the kind and types into that kind's edit only. The other
    // edits keep whatever they held. Any kind other than "day" or "month" selects the year.
    void choose(const QString& kind, const QString& typed)
    {
        if (kind == QLatin1String("day")) {
            w->RadioButton1->setChecked(true);
            w->edtDate_Received1->setText(typed);
        } else if (kind == QLatin1String("month")) {
            w->RadioButton2->setChecked(true);
            w->edtMonth_Received1->setText(typed);
        } else {
            w->RadioButton3->setChecked(true);
            w->edtYear_Received1->setText(typed);
        }
    }
    // Pressing Button1 runs the report, which refills StringGrid1 and Memo1. When nothing matches,
    // it also raises the not-found box.
    void run() { QTest::mouseClick(w->Button1, Qt::LeftButton); }

    // Collects every row below the title row. After an empty result this is one row of nine empty
    // cells, since the grid keeps two rows.
    QList<QStringList> rows() const
    {
        QList<QStringList> out;
        for (int r = 1; r < w->StringGrid1->rowCount(); ++r)
            out << w->StringGrid1->rowCells(r);
        return out;
    }
    // "date contract amount" of each listed row, in grid order.
    QStringList listed() const
    {
        QStringList out;
        for (const QStringList& row : rows())
            out << row.value(1) + QLatin1Char(' ') + row.value(5) + QLatin1Char(' ') + row.value(6);
        return out;
    }
};

// Points the export folder at a temporary directory and replaces the workbook opener with a lambda
// that records the path and reports success. The destructor puts both back with empty values.
struct ExportCapture {
    QTemporaryDir dir;
    QStringList opened;
    ExportCapture()
    {
        reports::setExportFolder(dir.path());
        // The lambda captures `this`. The destructor clears the opener before the object goes
        // away, so no later export can reach a destroyed capture.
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

class TestRepReceiptMonth : public QObject {
    Q_OBJECT
private slots:
    void controlsAndDefaults();
    void periods_data();
    void periods();
    void statementInMemo();
    void rowOfARepayment();
    void exitHidesTheWindow();
    void exportLayout();
    void exportTitles_data();
    void exportTitles();
};

// Checks captions, masks and the defaults derived from `Today_BE`. It also checks that opening the
// report shows no dialog.
void TestRepReceiptMonth::controlsAndDefaults()
{
    ReportFixture f;
    QCOMPARE(f.w->Label1->text(), QStringLiteral("1.7 รายงานการส่งใช้เงินยืม"));
    QCOMPARE(f.w->RadioButton1->text(), QStringLiteral("วันที่ส่งใช้"));
    QCOMPARE(f.w->RadioButton2->text(), QStringLiteral("เดือนที่ส่งใช้"));
    QCOMPARE(f.w->RadioButton3->text(), QStringLiteral("ปีที่ส่งใช้"));
    QCOMPARE(f.w->Button1->text(), QStringLiteral("แสดงข้อมูล"));
    QCOMPARE(f.w->Button2->text(), QStringLiteral("กลับสู่เมนูหลัก"));
    QCOMPARE(f.w->btnExp_Excel1->text(), QStringLiteral("Export Excel"));
    QCOMPARE(f.w->edtDate_Received1->editMask(), QStringLiteral("!99/99/0000;1;_"));
    QCOMPARE(f.w->edtMonth_Received1->editMask(), QStringLiteral("!99/0000;1;_"));
    QCOMPARE(f.w->edtYear_Received1->editMask(), QStringLiteral("!0000;1;_"));
    QCOMPARE(f.w->edtDate_Received1->text(), QStringLiteral("18/03/2567"));
    QCOMPARE(f.w->edtMonth_Received1->text(), QStringLiteral("03/2567"));
    QCOMPARE(f.w->edtYear_Received1->text(), QStringLiteral("2567"));
    // The month choice is the default. Checking RadioButton1 unchecks both others, so the three
    // buttons act as one exclusive group.
    QVERIFY(f.w->RadioButton2->isChecked());
    f.w->RadioButton1->setChecked(true);
    QVERIFY(!f.w->RadioButton2->isChecked() && !f.w->RadioButton3->isChecked());
    QVERIFY(f.dialogs.shown().empty());
}

// Which repayments each choice lists, in the order of the stored date text
// and then the contract number. A repayment of a number two profit centres
// share is listed once; one without a contract still appears.
void TestRepReceiptMonth::periods_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // Date cells carry a leading apostrophe. Amounts carry two decimals and thousands separators,
    // e.g. 800 becomes "800.00".
    QTest::newRow("day 10/03/2567") << "day" << "10/03/2567"
                                    << QStringList{"'10/03/2567 05/2566 1,234.56", "'10/03/2567 05/2566 800.00"};
    QTest::newRow("month 03/2567") << "month" << "03/2567"
                                   << QStringList{"'02/03/2567 01/2567 0.10", "'10/03/2567 05/2566 1,234.56",
                                                  "'10/03/2567 05/2566 800.00", "'15/03/2567 99/2567 50.00"};
    QTest::newRow("month 04/2567") << "month" << "04/2567" << QStringList{"'05/04/2567 01/2567 100.00"};
    // Across months the order is that of the text dd/mm/yyyy.
    QTest::newRow("year 2567") << "year" << "2567"
                               << QStringList{"'02/03/2567 01/2567 0.10", "'05/04/2567 01/2567 100.00",
                                              "'10/03/2567 05/2566 1,234.56", "'10/03/2567 05/2566 800.00",
                                              "'15/03/2567 99/2567 50.00"};
    QTest::newRow("year 2566") << "year" << "2566" << QStringList{"'20/12/2566 05/2566 300.00"};
    QTest::newRow("a day without repayments") << "day" << "11/03/2567" << QStringList{};
    // A month edit left with only blank mask characters lists nothing. It ends in the not-found
    // box instead of listing every repayment.
    QTest::newRow("a blank month matches nothing") << "month" << "  /    " << QStringList{};
}

void TestRepReceiptMonth::periods()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    ReportFixture f;
    f.choose(kind, typed);
    f.run();
    // An empty expectation means exactly one Information box with `kNotFound`. The grid is then
    // the title row plus one blank nine-cell row, so `rowCount` is 2, not 1.
    if (expected.isEmpty()) {
        QCOMPARE(f.dialogs.shown().size(), size_t(1));
        QCOMPARE(f.dialogs.shown().front().kind, Shown::Information);
        QCOMPARE(f.dialogs.lastText(), kNotFound);
        QCOMPARE(f.w->StringGrid1->rowCount(), 2);
        QCOMPARE(f.w->StringGrid1->rowCells(0), kTitles);
        QCOMPARE(f.w->StringGrid1->rowCells(1), QStringList(9, QString()));
    } else {
        QVERIFY(f.dialogs.shown().empty());
        QCOMPARE(f.listed(), expected);
    }
}

// One fixture serves three runs. Comparing the whole Memo1 text each time shows that each run
// replaces the statement rather than appending to it.
void TestRepReceiptMonth::statementInMemo()
{
    ReportFixture f;
    // `SUBSTRING(...,4,7)` of "10/03/2567" gives "03/2567" and `SUBSTRING(...,7,4)` gives "2567".
    // This is how the month and year choices match the stored date text.
    const QList<std::pair<QString, QString>> choices{
        {"day", "AND TLD_Received.Date_Received='10/03/2567'"},
        {"month", "AND SUBSTRING(TLD_Received.Date_Received,4,7)='03/2567'"},
        {"year", "AND SUBSTRING(TLD_Received.Date_Received,7,4)='2567'"},
    };
    // Only the day edit changes. The month and year edits keep 03/2567 and 2567 from `Today_BE`,
    // which is why the expected month and year lines carry those values.
    f.w->edtDate_Received1->setText(QStringLiteral("10/03/2567"));
    for (const auto& [kind, line] : choices) {
        if (kind == QLatin1String("day"))
            f.w->RadioButton1->setChecked(true);
        else if (kind == QLatin1String("month"))
            f.w->RadioButton2->setChecked(true);
        else
            f.w->RadioButton3->setChecked(true);
        f.run();
        const QStringList statement{
            "select * from TLD_Received",
            "LEFT JOIN TLD_Main_LoanDebtor ON TLD_Received.Contract_id= TLD_Main_LoanDebtor.Contract_id",
            "AND TLD_Received.Profit_code= TLD_Main_LoanDebtor.Profit_code",
            "WHERE TLD_Received.Contract_id is not null",
            line,
            "ORDER BY TLD_Received.Date_Received,TLD_Received.Contract_id",
            ",TLD_Received.Profit_code,TLD_Received.Order_no",
        };
        QCOMPARE(f.w->Memo1->toPlainText().split(QLatin1Char('\n')), statement);
    }
}

void TestRepReceiptMonth::rowOfARepayment()
{
    ReportFixture f;
    // Document fields are filled only for profit centre 02. Row 2 shows them in columns 2, 3, 7
    // and 8, with `Doc_type` in column 7. Row 1, left unset, shows empty cells there.
    f.db.exec({"UPDATE TLD_Received SET Received_Doc_no='ศธ 0513/12', Received_Deega='RD-7',",
               "Received_JV_Doc='JV-3', Doc_type='PV-9' WHERE Profit_code='02'"});
    f.choose("day", "10/03/2567");
    f.run();
    ui::StringGrid* g = f.w->StringGrid1;
    QCOMPARE(g->colCount(), 9);
    QCOMPARE(g->rowCount(), 3);
    QCOMPARE(g->fixedRows(), 1);
    QCOMPARE(g->rowCells(0), kTitles);
    for (int c = 0; c < 9; ++c)
        QCOMPARE(g->colWidth(c), (QList<int>{30, 80, 80, 80, 80, 80, 100, 100, 100}).at(c));
    // Each repayment with the borrower of its own profit centre's contract.
    QCOMPARE(g->rowCells(1), (QStringList{"1", "'10/03/2567", "", "", "นางสมศรี มีสุข", "05/2566", "1,234.56", "", ""}));
    QCOMPARE(g->rowCells(2), (QStringList{"2", "'10/03/2567", "ศธ 0513/12", "RD-7", "นายสมชาย ใจดี", "05/2566",
                                          "800.00", "PV-9", "JV-3"}));
    // A repayment without a contract shows no borrower.
    f.choose("day", "15/03/2567");
    f.run();
    QCOMPARE(g->rowCount(), 2);
    // `cell` takes the column first, then the row. Column 5 of row 1 is the contract 99/2567, and
    // column 4, the borrower, is empty.
    QCOMPARE(g->cell(4, 1), QString());
    QCOMPARE(g->cell(5, 1), QStringLiteral("99/2567"));
}

void TestRepReceiptMonth::exitHidesTheWindow()
{
    ReportFixture f;
    QVERIFY(ui::childFrameOf(f.w));
    // Button2 both hides the window and detaches it from its MDI frame.
    QTest::mouseClick(f.w->Button2, Qt::LeftButton);
    QVERIFY(!f.w->isVisible());
    QVERIFY(!ui::childFrameOf(f.w));
}

void TestRepReceiptMonth::exportLayout()
{
    ReportFixture f;
    ExportCapture capture;
    QVERIFY(capture.dir.isValid());
    // The run uses the default month choice 03/2567. Typing year 2570 afterwards must not change
    // the export, which keeps the 2567 title and the March as-of row.
    f.run();
    // A period typed after the run does not reach the sheet of that run.
    f.choose("year", "2570");
    QTest::mouseClick(f.w->btnExp_Excel1, Qt::LeftButton);
    QCOMPARE(capture.opened.size(), 1);
    QVERIFY(f.dialogs.shown().empty());
    const QString path = capture.opened.first();
    const QString diff = compareWithGolden(path, QStringLiteral(LD_TESTS_DIR "/reports/golden/rep_receipt_month"));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    const sheet::Workbook book = sheet::readFirstSheet(path);
    QCOMPARE(book.cell(1, 1), QStringLiteral("ฏีกาส่งใช้ลูกหนี้เงินยืม 2567"));
    QCOMPARE(book.cell(2, 1), QStringLiteral("ณ เดือน มีนาคม พ.ศ.2567"));
    for (int c = 0; c < 9; ++c)
        QCOMPARE(book.cell(4, c + 1), kTitles[c]);
    // Eight rows: rows 1 to 4 are titles and headers, and rows 5 to 8 hold the four March
    // repayments from 02/03/2567 to 99/2567.
    QCOMPARE(book.rowCount(), 8);
    QCOMPARE(book.cell(5, 2), QStringLiteral("02/03/2567"));
    QCOMPARE(book.cell(8, 6), QStringLiteral("99/2567"));

    test::XlsxInspector x(path);
    // Dates and contract numbers stay text, without the grid's apostrophe. Amounts are written as
    // numbers: 0.10 is stored as 0.1 and 1,234.56 as 1234.56.
    QCOMPARE(x.kind(5, 2), test::XlsxInspector::ValueKind::Text);
    QCOMPARE(x.kind(6, 6), test::XlsxInspector::ValueKind::Text);
    QCOMPARE(x.number(5, 7), std::optional<double>(0.1));
    QCOMPARE(x.number(6, 7), std::optional<double>(1234.56));

    const test::CellFormat a1 = x.format(1, 1);
    QCOMPARE(a1.fontSize, 16.0);
    QCOMPARE(a1.fontColor, std::optional<sheet::Rgb>(reports::DarkBlue));
    QVERIFY(a1.fontName != reports::ReportFont);
    // The title is centred across A to I, the grid's nine columns. Column J is left General.
    QCOMPARE(x.format(1, 9).hAlign, sheet::HAlign::CenterAcrossSelection);
    QCOMPARE(x.format(1, 10).hAlign, sheet::HAlign::General);
    QCOMPARE(x.format(2, 1).fontSize, 14.0);
    QVERIFY(x.format(2, 1).fontName != reports::ReportFont);
    for (int c = 1; c <= 9; ++c) {
        const test::CellFormat h = x.format(4, c);
        QCOMPARE(h.fontSize, 12.0);
        QCOMPARE(h.fontColor, std::optional<sheet::Rgb>(reports::DarkBlue));
        QCOMPARE(h.fill, std::optional<sheet::Rgb>(reports::LightBlue));
        QCOMPARE(h.hAlign, sheet::HAlign::Center);
        QVERIFY(!h.wrap);
    }
    // The header row either has no stored height or one under 20, so its single-line titles are
    // not shown as wrapped.
    QVERIFY(!x.rowHeight(4) || *x.rowHeight(4) < 20);
    const test::CellFormat g5 = x.format(5, 7);
    QCOMPARE(g5.numberFormat, reports::MoneyFormat);
    QCOMPARE(g5.hAlign, sheet::HAlign::Right);
    QCOMPARE(g5.fontSize, 12.0);
    for (int c : {1, 6, 8})
        QCOMPARE(x.format(5, c).hAlign, sheet::HAlign::Center);
    QCOMPARE(x.format(5, 2).hAlign, sheet::HAlign::General);
    // Widths are in characters for A to K. A tolerance of 1/14 is half of a pixel's seventh of a
    // character.
    const double widths[11] = {4, 11, 18, 18, 30, 17, 17, 17, 18, 8.9, 9.5};
    for (int c = 0; c < 11; ++c) {
        QVERIFY2(x.columnWidth(c + 1).has_value(), qPrintable(QString::number(c + 1)));
        QVERIFY2(qAbs(*x.columnWidth(c + 1) - widths[c]) < 1.0 / 14, qPrintable(QString::number(c + 1)));
    }
    // Rows 1 to 4 repeat on every printed page, and no manual page break is set.
    QCOMPARE(x.printTitles(), QStringLiteral("$1:$4"));
    QVERIFY(x.pageBreaksBefore().empty());
}

// A1 names the year of the period that ran and A2 the period itself, each
// kind in its own words; an empty result still exports its titles.
void TestRepReceiptMonth::exportTitles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("asOf");
    QTest::newRow("day") << "day" << "10/03/2567" << "ฏีกาส่งใช้ลูกหนี้เงินยืม 2567" << "ณ วันที่ 10 มีนาคม พ.ศ.2567";
    QTest::newRow("month of another year") << "month" << "12/2566" << "ฏีกาส่งใช้ลูกหนี้เงินยืม 2566"
                                           << "ณ เดือน ธันวาคม พ.ศ.2566";
    QTest::newRow("year") << "year" << "2566" << "ฏีกาส่งใช้ลูกหนี้เงินยืม 2566" << "ณ ปี 2566";
    // May 2567 has no repayments. The titles still come from the typed period, and row 5 stays
    // blank.
    QTest::newRow("empty result") << "month" << "05/2567" << "ฏีกาส่งใช้ลูกหนี้เงินยืม 2567"
                                  << "ณ เดือน พฤษภาคม พ.ศ.2567";
}

void TestRepReceiptMonth::exportTitles()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, title);
    QFETCH(QString, asOf);
    ReportFixture f;
    ExportCapture capture;
    f.choose(kind, typed);
    f.run();
    // Exporting right after the run writes exactly one workbook, whose first sheet carries the
    // titles of the period typed before the run.
    QTest::mouseClick(f.w->btnExp_Excel1, Qt::LeftButton);
    QCOMPARE(capture.opened.size(), 1);
    const sheet::Workbook book = sheet::readFirstSheet(capture.opened.first());
    QCOMPARE(book.cell(1, 1), title);
    QCOMPARE(book.cell(2, 1), asOf);
    QCOMPARE(book.cell(4, 2), QStringLiteral("วันที่"));
    // The branch follows the dialogs. A single not-found text means row 5 must be blank; otherwise
    // no box appeared and row 5 holds a date.
    if (f.dialogs.texts() == QStringList{kNotFound}) {
        for (int c = 1; c <= 9; ++c)
            QCOMPARE(book.cell(5, c), QString());
    } else {
        QVERIFY(f.dialogs.shown().empty());
        QVERIFY(!book.cell(5, 2).isEmpty());
    }
}

LD_APP_TEST_MAIN(TestRepReceiptMonth)
#include "test_rep_receipt_month.moc"
