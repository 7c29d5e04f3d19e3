/*
 * Lists the repayments received in one day, month or year, chosen by three radio buttons each
 * paired with a masked box, and exports the list to a workbook. Button1Click turns the checked
 * choice and its text into a ReceiptPeriod and builds a text-comparison statement through
 * addStatement. It then shows the statement in Memo1 and fills the grid with one numbered row per
 * repayment. period_ holds the period of the last successful open, seeded by FormCreate;
 * btnExp_Excel1Click builds the sheet's title and as-of line from it.
 */
#include "URep_Receipt_Month.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"
#include "platform/text/Money.h"
#include "platform/text/TextHelpers.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WidgetBuilders.h"
#include "register/session_context.h"

#include <QGridLayout>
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

// Nine grid columns; kWidths gives each width in the order of the title list in Button1Click.
constexpr int kColumns = 9;
constexpr int kWidths[kColumns] = {30, 80, 80, 80, 80, 80, 100, 100, 100};

const QString kNotFound = QStringLiteral("ไม่พบข้อมูลที่ต้องการ");

} // namespace

// Slices the typed text by position. A day is dd/mm/yyyy: characters 0-1 are the day, 3-4 the
// month number turned into a Thai month name and 6-9 the year. A month is mm/yyyy, giving the
// month from 0-1 and the year from 3-6. A year is used as typed.
QString ReceiptPeriod::asOfText() const
{
    switch (kind) {
    case Day:
        return QStringLiteral("ณ วันที่ ") + typed.mid(0, 2) + QLatin1Char(' ') + ThaiMonthName(StrToInt(typed.mid(3, 2)))
               + QStringLiteral(" พ.ศ.") + typed.mid(6, 4);
    case Month:
        return QStringLiteral("ณ เดือน ") + ThaiMonthName(StrToInt(typed.mid(0, 2))) + QStringLiteral(" พ.ศ.")
               + typed.mid(3, 4);
    case Year:
        break;
    }
    return QStringLiteral("ณ ปี ") + typed;
}

TfrmRep_Receipt_Month::TfrmRep_Receipt_Month(db::Connection& connection, QWidget* parent)
    : QWidget(parent), ADOQuery1(std::make_unique<db::Query>(connection))
{
    setObjectName(QStringLiteral("frmRep_Receipt_Month"));
    setWindowTitle(QStringLiteral("1.7 รายงานการส่งใช้เงินยืม"));

    Label1 = ui::heading(this, "Label1", QStringLiteral("1.7 รายงานการส่งใช้เงินยืม"), 1.4);
    RadioButton1 = ui::radioButton(this, "RadioButton1", QStringLiteral("วันที่ส่งใช้"));
    edtDate_Received1 = ui::maskEdit(this, "edtDate_Received1", ui::kDateMask);
    edtDate_Received1->setMaxLength(10);
    RadioButton2 = ui::radioButton(this, "RadioButton2", QStringLiteral("เดือนที่ส่งใช้"));
    edtMonth_Received1 = ui::maskEdit(this, "edtMonth_Received1", ui::kMonthMask);
    edtMonth_Received1->setMaxLength(7);
    RadioButton3 = ui::radioButton(this, "RadioButton3", QStringLiteral("ปีที่ส่งใช้"));
    edtYear_Received1 = ui::maskEdit(this, "edtYear_Received1", QStringLiteral("!0000;1;_"));
    edtYear_Received1->setMaxLength(4);

    Button1 = ui::button(this, "Button1", QStringLiteral("แสดงข้อมูล"));
    Button2 = ui::button(this, "Button2", QStringLiteral("กลับสู่เมนูหลัก"));
    btnExp_Excel1 = ui::button(this, "btnExp_Excel1", QStringLiteral("Export Excel"));
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TfrmRep_Receipt_Month::Button1Click);
    ui::connectGuarded(btnExp_Excel1, &QPushButton::clicked, this, &TfrmRep_Receipt_Month::btnExp_Excel1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmRep_Receipt_Month::Button2Click);

    StringGrid1 = new ui::StringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnsResizable(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMinimumWidth(220);

    auto* period = new QGridLayout;
    period->addWidget(RadioButton1, 0, 0);
    period->addWidget(edtDate_Received1, 0, 1);
    period->addWidget(RadioButton2, 1, 0);
    period->addWidget(edtMonth_Received1, 1, 1);
    period->addWidget(RadioButton3, 2, 0);
    period->addWidget(edtYear_Received1, 2, 1);
    auto* inputs = new QHBoxLayout;
    inputs->addLayout(period);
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

    // FormCreate runs last since it fills the three boxes and checks a radio button, all created
    // above.
    FormCreate();
}

TfrmRep_Receipt_Month::~TfrmRep_Receipt_Month() = default;

void TfrmRep_Receipt_Month::FormCreate()
{
    // Today_BE is read as dd/mm/yyyy: mid(3, 7) keeps mm/yyyy for the month box and mid(6, 4) the
    // year, so all three boxes start on today.
    const QString today = session().Today_BE;
    edtDate_Received1->setText(today);
    edtMonth_Received1->setText(today.mid(3, 7));
    edtYear_Received1->setText(today.mid(6, 4));
    RadioButton2->setChecked(true);
    // Seeding period_ gives an export made before any run the current month's title and as-of
    // text.
    period_ = chosenPeriod();
}

// Day wins over year, and month is the fallback, so with no button checked the month box is used.
ReceiptPeriod TfrmRep_Receipt_Month::chosenPeriod() const
{
    if (RadioButton1->isChecked())
        return {ReceiptPeriod::Day, edtDate_Received1->text()};
    if (RadioButton3->isChecked())
        return {ReceiptPeriod::Year, edtYear_Received1->text()};
    return {ReceiptPeriod::Month, edtMonth_Received1->text()};
}

// The WHERE drops repayment rows without a contract number. Because of the LEFT JOIN, a repayment
// with no matching contract still appears, with its contract columns empty.
void TfrmRep_Receipt_Month::addStatement(db::Query& q, const ReceiptPeriod& p)
{
    q.add(QStringLiteral("select * from TLD_Received"));
    // A repayment belongs to the contract of its own profit centre: two
    // centres may use the same contract number.
    q.add(QStringLiteral("LEFT JOIN TLD_Main_LoanDebtor ON TLD_Received.Contract_id= TLD_Main_LoanDebtor.Contract_id"));
    q.add(QStringLiteral("AND TLD_Received.Profit_code= TLD_Main_LoanDebtor.Profit_code"));
    q.add(QStringLiteral("WHERE TLD_Received.Contract_id is not null"));
    // The stored dates are texts dd/mm/yyyy: the period is compared as text,
    // a blank or partly typed box simply matching nothing.
    switch (p.kind) {
    case ReceiptPeriod::Day:
        q.add(QStringLiteral("AND TLD_Received.Date_Received=") + lit(p.typed));
        break;
    // SQL SUBSTRING counts from 1: on dd/mm/yyyy, 7 characters from position 4 give mm/yyyy and 4
    // from position 7 give yyyy, the same shapes as the month and year boxes.
    case ReceiptPeriod::Month:
        q.add(QStringLiteral("AND SUBSTRING(TLD_Received.Date_Received,4,7)=") + lit(p.typed));
        break;
    case ReceiptPeriod::Year:
        q.add(QStringLiteral("AND SUBSTRING(TLD_Received.Date_Received,7,4)=") + lit(p.typed));
        break;
    }
    // Repayments of one day and number (two profit centres, or several rows
    // of one contract) come in a fixed order, so two runs list alike.
    q.add(QStringLiteral("ORDER BY TLD_Received.Date_Received,TLD_Received.Contract_id"));
    q.add(QStringLiteral(",TLD_Received.Profit_code,TLD_Received.Order_no"));
}

void TfrmRep_Receipt_Month::Button1Click()
{
    const ReceiptPeriod period = chosenPeriod();
    db::Query& q = *ADOQuery1;
    q.close();
    q.clear();
    addStatement(q, period);
    // The statement reaches Memo1 before open, so a failing statement is still shown. period_
    // changes only after open succeeds, keeping the export heading in step with the grid.
    Memo1->setPlainText(q.text());
    q.open();
    period_ = period;

    ui::StringGrid* g = StringGrid1;
    // The grid is reset to the title row plus one blank row on each run, so an empty result leaves
    // nothing from the previous run.
    g->setColCount(kColumns);
    g->setRowCount(2);
    const QStringList titles{QStringLiteral("ลำดับ "),
                             QStringLiteral("วันที่"),
                             QStringLiteral("เลขที่หนังสือส่งใช้"),
                             QStringLiteral("เลขที่รับวางฏีกา"),
                             QStringLiteral("รายการ(ชื่อผู้ยืม)"),
                             QStringLiteral("เลขที่สัญญา"),
                             QStringLiteral("จำนวนเงินส่งใช้"),
                             QStringLiteral("เลขทีใบสำคัญจ่าย"),
                             QStringLiteral("ใบสำคัญทั่วไป (JV)")};
    for (int c = 0; c < kColumns; ++c) {
        g->setColWidth(c, kWidths[c]);
        g->setCell(c, 0, titles.at(c));
        g->setCell(c, 1, QString());
    }
    // The title row is fixed before the empty check so it stays fixed when the run returns early
    // with the not-found message.
    g->setFixedRows(1);
    if (q.eof()) {
        ui::showMessage(kNotFound);
        return;
    }
    const auto text = [&q](const char* field) { return q.fieldByName(QLatin1String(field)).asString(); };
    // n is both the running number shown in column 0 and the grid row of that repayment, row 0
    // being the titles. For example, the third record sets 4 rows and fills row 3.
    int n = 0;
    for (; !q.eof(); q.next()) {
        ++n;
        g->setRowCount(n + 1);
        const QStringList cells{
            QString::number(n),
            // The apostrophe keeps the date a text cell in the spreadsheet.
            QLatin1Char('\'') + text("Date_Received"),
            text("Received_Doc_no"),
            text("Received_Deega"),
            text("loan_emp_name"),
            text("Contract_id"),
            q.fieldByName(QStringLiteral("Amount_received")).asMoney().format(),
            text("Doc_type"),
            text("Received_JV_Doc"),
        };
        for (int c = 0; c < kColumns; ++c)
            g->setCell(c, n, cells.at(c));
    }
    // The title row is marked fixed again after the grid has grown to n + 1 rows.
    g->setFixedRows(1);
}

// Built from the given period alone, not from the widgets; lastColumn 9 matches the nine grid
// columns.
SheetLayout TfrmRep_Receipt_Month::sheetLayout(const ReceiptPeriod& period)
{
    SheetLayout l;
    l.fileStem = QStringLiteral("Rep_Receipt_Month");
    l.lastColumn = 9;
    // The year of the period that ran, whichever kind it was.
    l.title = QStringLiteral("ฏีกาส่งใช้ลูกหนี้เงินยืม ") + period.beYear();
    l.titleFont = {QString(), 16, DarkBlue, false};
    l.asOfText = period.asOfText();
    l.asOfFont = {QString(), 14, DarkBlue, false};
    l.headerRow.fontSize = 12;
    l.headerRow.fontColor = DarkBlue;
    l.headerRow.fill = LightBlue;
    l.headerRow.align = HAlign::Center;
    l.dataFont = {QString(), 12, std::nullopt, false};
    l.pageBreakMarkers = false;
    l.columnFormats = {{QStringLiteral("G"), MoneyFormat, HAlign::Right},
                       {QStringLiteral("A"), QString(), HAlign::Center},
                       {QStringLiteral("F"), QString(), HAlign::Center},
                       {QStringLiteral("H"), QString(), HAlign::Center}};
    l.columnWidths = {4, 11, 18, 18, 30, 17, 17, 17, 18, 8.9, 9.5};
    l.printTitleLastRow = 4;
    return l;
}

// Exports with period_, the last period that ran or the one seeded at creation, not the boxes as
// currently typed.
void TfrmRep_Receipt_Month::btnExp_Excel1Click() { exportWorksheet(*StringGrid1, sheetLayout(period_)); }

void TfrmRep_Receipt_Month::Button2Click() { ui::closeChildWindow(this); }

} // namespace ld::reports
