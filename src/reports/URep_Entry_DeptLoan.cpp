/*
 * Builds report 1.6, which lists every contract whose loan date falls on a chosen day, in a chosen
 * month or in a chosen year, with its amounts and remainder. LoanPeriod::read turns the text of
 * the field matching the checked radio button into numbers and an as-of text. addStatement turns
 * those numbers into a filter on loan_date. Button1Click runs the filter, rebuilds the grid one
 * record per row and stores the sheet layout that the export button uses. FormCreate seeds the
 * three fields from the session date and starts on the month choice.
 */
#include "URep_Entry_DeptLoan.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"
#include "platform/text/ConversionError.h"
#include "platform/text/Money.h"
#include "platform/text/TextHelpers.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WidgetBuilders.h"
#include "register/session_context.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ld::reports {

using db::lit;
using sheet::HAlign;

namespace {

// titles() and the cell list in Button1Click both have exactly 20 entries. Both are read with
// at(c) for c below kColumns, so all three must change together.
constexpr int kColumns = 20;

// Shown when the statement returns no rows.
const QString kNotFound = QStringLiteral("ไม่พบข้อมูลที่ต้องการ");

// A function-local static, built once on first use and shared by every run.
const QStringList& titles()
{
    static const QStringList t{
        QStringLiteral("ลำดับ "),
        QStringLiteral("เลขที่สัญญา"),
        QStringLiteral("เลขที่หนังสือต้นเรื่อง"),
        QStringLiteral("เลขที่รับ"),
        QStringLiteral("Vendor ID"),
        QStringLiteral("หน่วยงาน"),
        QStringLiteral("วันที่ยืม"),
        QStringLiteral("วันที่จัด"),
        QStringLiteral("วันที่เสร็จสิ้นภารกิจ"),
        QStringLiteral("เลขที่ตั้งหนี้"),
        QStringLiteral("เลขที่ใบสำคัญ"),
        QStringLiteral("วันที่ครบกำหนด(ขยายเวลา)"),
        QStringLiteral("จำนวนเงินยืม"),
        QStringLiteral("เงินส่งใช้"),
        QStringLiteral("ฏีกา"),
        QStringLiteral("คงเหลือ(ยืม-ส่งใช้-ฏีกา)"),
        QStringLiteral("วัตถุประสงค์การยืม"),
        QStringLiteral("ชื่อผู้ยืม"),
        QStringLiteral("หมายเหตุ"),
        QStringLiteral("ขยายระยะเวลา"),
    };
    return t;
}

// Returns a width for columns 0 to 11 and -1 from column 12 on. The caller then leaves that
// column's width alone. For example, column 3 gives 80, column 7 gives 100 and column 15 gives -1.
int gridWidth(int col)
{
    if (col == 0)
        return 30;
    if (col <= 5)
        return 80;
    if (col <= 9)
        return 100;
    if (col == 10)
        return 180;
    if (col == 11)
        return 150;
    return -1;
}

} // namespace

// Only the text matching the kind is read; the other two are ignored. Day text is read by
// position, with the day at 0–1, the month at 3–4 and the year at 6–9. Month text has the month at
// 0–1 and the year at 3–6. FormCreate expects a ConversionError from here when the text cannot be
// read.
LoanPeriod LoanPeriod::read(Kind kind, const QString& dayText, const QString& monthText, const QString& yearText)
{
    LoanPeriod p;
    p.kind = kind;
    switch (kind) {
    case Day:
        p.day = StrToInt(dayText.mid(0, 2));
        p.month = StrToInt(dayText.mid(3, 2));
        p.beYear = StrToInt(dayText.mid(6, 4));
        // The as-of text keeps the typed digits of the day and year and replaces the month number
        // with its Thai name.
        p.asOfText = QStringLiteral("วันที่ ") + dayText.mid(0, 2) + QLatin1Char(' ') + ThaiMonthName(p.month)
                     + QStringLiteral(" พ.ศ.") + dayText.mid(6, 4);
        break;
    case Month:
        p.month = StrToInt(monthText.mid(0, 2));
        p.beYear = StrToInt(monthText.mid(3, 4));
        p.asOfText = ThaiMonthName(p.month) + QStringLiteral(" พ.ศ.") + monthText.mid(3, 4);
        break;
    case Year:
        p.beYear = StrToInt(yearText);
        p.asOfText = QStringLiteral("ปี ") + yearText;
        break;
    }
    return p;
}

TfrmRep_Entry_DeptLoan::TfrmRep_Entry_DeptLoan(db::Connection& connection, QWidget* parent)
    : QWidget(parent), ADOQuery1(std::make_unique<db::Query>(connection))
{
    setObjectName(QStringLiteral("frmRep_Entry_DeptLoan"));
    setWindowTitle(QStringLiteral("1.6 รายงานการบันทึกเงินยืม"));

    Label1 = ui::heading(this, "Label1", QStringLiteral("1.6 รายงานการบันทึกเงินยืม"), 1.4);

    GroupBox4 = new QGroupBox(QStringLiteral("วันที่ยืม"), this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    RadioButton1 = ui::radioButton(GroupBox4, "RadioButton1", QStringLiteral("วันที่"));
    edtloan_date1 = ui::maskEdit(GroupBox4, "edtloan_date1", ui::kDateMask);
    edtloan_date1->setMaxLength(10);
    RadioButton2 = ui::radioButton(GroupBox4, "RadioButton2", QStringLiteral("เดือน"));
    edtloan_Month1 = ui::maskEdit(GroupBox4, "edtloan_Month1", ui::kMonthMask);
    edtloan_Month1->setMaxLength(7);
    RadioButton3 = ui::radioButton(GroupBox4, "RadioButton3", QStringLiteral("ปี"));
    edtloan_Year1 = ui::maskEdit(GroupBox4, "edtloan_Year1", QStringLiteral("!0000;1;_"));
    edtloan_Year1->setMaxLength(4);
    auto* period = new QHBoxLayout(GroupBox4);
    period->addWidget(RadioButton1);
    period->addWidget(edtloan_date1);
    period->addWidget(RadioButton2);
    period->addWidget(edtloan_Month1);
    period->addWidget(RadioButton3);
    period->addWidget(edtloan_Year1);

    Button1 = ui::button(this, "Button1", QStringLiteral("แสดงข้อมูล"));
    Button2 = ui::button(this, "Button2", QStringLiteral("กลับสู่เมนูหลัก"));
    btnExp_Excel1 = ui::button(this, "btnExp_Excel1", QStringLiteral("Export Excel"));
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TfrmRep_Entry_DeptLoan::Button1Click);
    ui::connectGuarded(btnExp_Excel1, &QPushButton::clicked, this, &TfrmRep_Entry_DeptLoan::btnExp_Excel1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmRep_Entry_DeptLoan::Button2Click);

    StringGrid1 = new ui::StringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnsResizable(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMinimumWidth(220);

    auto* inputs = new QHBoxLayout;
    inputs->addWidget(GroupBox4);
    inputs->addWidget(Button1);
    inputs->addWidget(btnExp_Excel1);
    inputs->addWidget(Button2);
    inputs->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(StringGrid1, 4);
    body->addWidget(Memo1, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addLayout(inputs);
    v->addLayout(body, 1);

    FormCreate();
}

TfrmRep_Entry_DeptLoan::~TfrmRep_Entry_DeptLoan() = default;

void TfrmRep_Entry_DeptLoan::FormCreate()
{
    const QString today = session().Today_BE;
    edtloan_date1->setText(today);
    // Taking the text from position 3 and position 6 reuses the month-and-year and year parts of
    // the session's day text, using the same positions that read uses.
    edtloan_Month1->setText(today.mid(3, 7));
    edtloan_Year1->setText(today.mid(6, 4));
    // Month is the starting period. The as-of row of the first sheet is therefore built from the
    // month field.
    RadioButton2->setChecked(true);
    // Until a run, the sheet carries the month shown at creation (none when
    // the session has no date).
    QString asOf;
    try {
        asOf = readPeriod().asOfText;
    } catch (const ConversionError&) {
    }
    layout_ = sheetLayout(asOf);
}

LoanPeriod TfrmRep_Entry_DeptLoan::readPeriod() const
{
    // Day when RadioButton1 is checked, Year when RadioButton3 is checked, and Month otherwise.
    // This includes the case where no button is checked.
    const LoanPeriod::Kind kind = RadioButton1->isChecked()   ? LoanPeriod::Day
                                  : RadioButton3->isChecked() ? LoanPeriod::Year
                                                              : LoanPeriod::Month;
    return LoanPeriod::read(kind, edtloan_date1->text(), edtloan_Month1->text(), edtloan_Year1->text());
}

void TfrmRep_Entry_DeptLoan::addStatement(db::Query& q, const LoanPeriod& p)
{
    q.add(QStringLiteral("SELECT *"));
    // Each CONCAT gives day/month/year without leading zeros, with 543 added to the year, for
    // display only.
    q.add(QStringLiteral(",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2"));
    q.add(QStringLiteral(",CONCAT( DAY([loan_due_Extend_date]), '/', MONTH([loan_due_Extend_date]), '/',YEAR([loan_due_Extend_date])+543) AS loan_due_Extend_date2"));
    q.add(QStringLiteral(",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS success_date2"));
    q.add(QStringLiteral("FROM TLD_Main_LoanDebtor"));
    // Each profit centre keeps its own department list: a code shared by two
    // centres must not give a contract two rows.
    q.add(QStringLiteral("LEFT JOIN TLDR_DeptCode ON TLD_Main_LoanDebtor.Dept_Code=TLDR_DeptCode.Dept_Code"));
    // This second join condition is what keeps a code shared by two profit centres from matching
    // twice.
    q.add(QStringLiteral("AND TLD_Main_LoanDebtor.Profit_code=TLDR_DeptCode.Profit_code"));
    // This always-true condition on existing contracts lets every period filter below begin with
    // AND.
    q.add(QStringLiteral("WHERE Contract_id  is not null"));
    // The parts are compared as whole numbers written without leading zeros.
    const QString year = lit(QString::number(p.beYear - 543));
    switch (p.kind) {
    case LoanPeriod::Day:
        q.add(QStringLiteral("And DAY(loan_date) =") + lit(QString::number(p.day)));
        q.add(QStringLiteral("And MONTH(loan_date) =") + lit(QString::number(p.month)));
        q.add(QStringLiteral("AND YEAR(loan_date) =") + year);
        break;
    case LoanPeriod::Month:
        q.add(QStringLiteral("And MONTH(loan_date) =") + lit(QString::number(p.month)));
        q.add(QStringLiteral("AND YEAR(loan_date) =") + year);
        break;
    case LoanPeriod::Year:
        q.add(QStringLiteral("AND YEAR(loan_date) =") + year);
        break;
    }
    q.add(QStringLiteral("ORDER BY Contract_id"));
}

void TfrmRep_Entry_DeptLoan::Button1Click()
{
    // The period is read before anything runs: a refused one leaves the
    // grid, the memo and the sheet of the previous run as they were.
    const LoanPeriod period = readPeriod();

    db::Query& q = *ADOQuery1;
    q.close();
    q.clear();
    addStatement(q, period);
    // The memo is set before open, so even a statement that fails to run remains visible there.
    Memo1->setPlainText(q.text());
    q.open();
    // The layout is stored before the grid is checked for rows, so an empty result still exports
    // with this run's as-of row.
    layout_ = sheetLayout(period.asOfText);

    ui::StringGrid* g = StringGrid1;
    g->setColCount(kColumns);
    // Resetting to a title row and one blank row means an empty result shows only the titles, not
    // the rows of the last run.
    g->setRowCount(2);
    for (int c = 0; c < kColumns; ++c) {
        // Only columns with a positive width from gridWidth are resized.
        if (gridWidth(c) > 0)
            g->setColWidth(c, gridWidth(c));
        g->setCell(c, 0, titles().at(c));
        g->setCell(c, 1, QString());
    }
    g->setFixedRows(1);
    if (q.eof()) {
        ui::showMessage(kNotFound);
        // Returns with the grid already reset, so the previous result is gone even when nothing is
        // found.
        return;
    }

    const auto text = [&q](const char* field) { return q.fieldByName(QLatin1String(field)).asString(); };
    // The leading apostrophe keeps a date a text cell in the spreadsheet.
    const auto date = [&](const char* field) { return QLatin1Char('\'') + text(field); };
    int n = 0;
    for (; !q.eof(); q.next()) {
        ++n;
        // The grid grows by one row per record, so record n lands in row n below the title row 0.
        g->setRowCount(n + 1);
        const Money loan = q.fieldByName(QStringLiteral("loan_money")).asMoney();
        const Money repaid = q.fieldByName(QStringLiteral("song_chai_money")).asMoney();
        const Money voucher = q.fieldByName(QStringLiteral("loan_deega_money")).asMoney();
        // The remainder column is loan minus repaid minus voucher; for example, 10,000 − 3,000 −
        // 2,000 gives 5,000.
        const QStringList cells{
            QString::number(n),
            text("Contract_id"),
            text("Book_No"),
            text("Receive_No"),
            text("Vendor_ID"),
            text("Dept_Code"),
            date("loan_date2"),
            date("Organized_date"),
            date("success_date2"),
            text("Debt_number"),
            text("Important_doc"),
            date("loan_due_Extend_date2"),
            loan.format(),
            repaid.format(),
            voucher.format(),
            (loan - repaid - voucher).format(),
            text("loan_object"),
            text("loan_emp_name"),
            text("remark2"),
            text("Extend_time"),
        };
        for (int c = 0; c < kColumns; ++c)
            g->setCell(c, n, cells.at(c));
    }
    // Sets the fixed title row again once the data rows have been added.
    g->setFixedRows(1);
}

// The sheet has a single header row and no page-break markers. The money format covers M to P,
// which are the loan, repaid, voucher and remainder columns.
SheetLayout TfrmRep_Entry_DeptLoan::sheetLayout(const QString& asOf)
{
    SheetLayout l;
    l.fileStem = QStringLiteral("Rep_Entry_DeptLoan");
    l.title = QStringLiteral("1.6 รายงานการบันทึกเงินยืม ");
    l.titleFont = {QString(), 16, DarkBlue, false};
    l.asOfText = asOf;
    l.asOfFont = {ReportFont, 14, DarkBlue, true};
    l.row3Font = {ReportFont, 14, DarkBlue, false};
    l.headerRow.fontColor = DarkBlue;
    l.headerRow.fill = LightBlue;
    l.headerRow.align = HAlign::Center;
    l.headerRow.wrap = true;
    l.headerRow.height = 59;
    l.dataFont = {ReportFont, 14, std::nullopt, false};
    l.pageBreakMarkers = false;
    l.columnFormats = {{QStringLiteral("M:P"), MoneyFormat, std::nullopt},
                       {QStringLiteral("K"), QString(), HAlign::Right},
                       {QStringLiteral("A"), QString(), HAlign::Center},
                       {QStringLiteral("C"), QString(), HAlign::Center},
                       {QStringLiteral("H:J"), QString(), HAlign::Center},
                       {QStringLiteral("B"), QString(), HAlign::Left}};
    // M to T keep their width.
    l.columnWidths = {4, 8.3, 8.3, 8.3, 8.4, 22, 11.3, 13, 10, 10, 12, 12};
    // The printed title repeats through row 4, which the single header row occupies.
    l.printTitleLastRow = 4;
    return l;
}

// Exports the grid with the layout from the last run, or from creation if nothing has run yet.
void TfrmRep_Entry_DeptLoan::btnExp_Excel1Click() { exportWorksheet(*StringGrid1, layout_); }

void TfrmRep_Entry_DeptLoan::Button2Click() { ui::closeChildWindow(this); }

} // namespace ld::reports
