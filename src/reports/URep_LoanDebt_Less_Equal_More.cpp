/*
 * Builds the window of report 1.9. It lists, per department, the outstanding loan balance split by
 * due date into not yet due, due on the processing date and overdue, with row totals and a grand
 * total. addStatement writes one of two statements into the shared query. The stored basis
 * subtracts the repaid totals kept on each contract. The dated basis subtracts only repayments
 * dated up to the processing date and counts only contracts lent by then. btnShow_DataClick parses
 * the date, runs the statement, shows its text in the memo and fills the grid, and the export uses
 * the layout of the last run.
 */
#include "URep_LoanDebt_Less_Equal_More.h"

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

// Six grid columns: number, department, the three due-date groups and their sum. The titles, each
// row's cells and the total row all have six entries.
constexpr int kColumns = 6;
constexpr int kWidths[kColumns] = {30, 280, 80, 80, 80, 80};

// Shown when a run returns no department; the grid then keeps only its title row and one blank
// row.
const QString kNotFound = QStringLiteral("ไม่พบข้อมูลที่ต้องการ");

// One derived table of the dated basis: per profit centre and department,
// the loans less the repayments dated up to the processing date, of the
// contracts lent by then whose due date compares with it as `condition`.
void addDatedBlock(db::Query& q, const QString& opening, const QString& alias, const QString& column,
                   const QString& condition)
{
    // Each call adds one LEFT JOIN derived table. condition holds the comparison with the day
    // count plus its closing parenthesis, such as =0).
    q.add(opening);
    q.add(QStringLiteral("Select TLD_Main_LoanDebtor.Profit_code,TLD_Main_LoanDebtor.Dept_Code"));
    // Sum of the loans less the sum of dated repayments for the group. Contracts of 10,000 and
    // 5,000 with 3,000 repaid on the first give 12,000.
    q.add(QStringLiteral(",isnull(sum(TLD_Main_LoanDebtor.loan_money),0)-ISNULL(SUM(TLD_Received1.Received_M),0) as ")
          + column);
    q.add(QStringLiteral("From TLD_Main_LoanDebtor"));
    // Repayments belong to the contract of their own profit centre.
    q.add(QStringLiteral("\tLEFT JOIN (Select TLD_Received.Profit_code,TLD_Received.Contract_id,SUM(TLD_Received.Amount_received) AS Received_M"));
    q.add(QStringLiteral("\tFROM TLD_Received"));
    // Date_Received is read as dd/mm/yyyy text and reordered into yyyymmdd, so 05/03/2567 becomes
    // 25670305 and compares in date order with the eight-character process date text.
    q.add(QStringLiteral("    WHERE SUBSTRING(TLD_Received.Date_Received,7,4)+SUBSTRING(TLD_Received.Date_Received,4,2)+SUBSTRING(TLD_Received.Date_Received,1,2) <= @process_date_text"));
    q.add(QStringLiteral("\tGROUP BY TLD_Received.Profit_code,TLD_Received.Contract_id"));
    q.add(QStringLiteral("\t) TLD_Received1 ON TLD_Main_LoanDebtor.Profit_code=TLD_Received1.Profit_code"));
    q.add(QStringLiteral("\tAND TLD_Main_LoanDebtor.Contract_id=TLD_Received1.Contract_id"));
    // Contracts whose dated repayments equal the loan are settled by then and left out.
    q.add(QStringLiteral("Where TLD_Main_LoanDebtor.loan_money <> ISNULL(TLD_Received1.Received_M,0)"));
    q.add(QStringLiteral("AND TLD_Main_LoanDebtor.loan_date <=@process_date"));
    // Days from the processing date to the due date. Processed 2024-03-05 and due 2024-03-08 gives
    // 3, not yet due; due that day gives 0; due 2024-03-01 gives -4, overdue.
    q.add(QStringLiteral("And ((DATEDIFF(DAY,@process_date, TLD_Main_LoanDebtor.loan_due_date) ) ") + condition);
    q.add(QStringLiteral("GROUP BY TLD_Main_LoanDebtor.Profit_code,TLD_Main_LoanDebtor.Dept_Code"));
    q.add(QStringLiteral(")  ") + alias);
    // Joined on both centre and department, so each sum lands on its own centre's department row.
    q.add(QStringLiteral("ON TLDR_DeptCode.Profit_code=") + alias + QStringLiteral(".Profit_code AND TLDR_DeptCode.Dept_Code=")
          + alias + QStringLiteral(".Dept_Code"));
}

// One derived table of the stored basis: per profit centre and department,
// the loans less their stored repaid totals (a missing amount is 0).
void addStoredBlock(db::Query& q, const QString& column, const QString& alias, const QString& iso,
                    const QString& condition)
{
    // NULLs count as 0 on both sides, so a contract with no stored repaid amount adds its full
    // loan.
    q.add(QStringLiteral("LEFT JOIN (SELECT Profit_code,Dept_Code,sum(isnull(loan_money,0)-isnull(song_chai_money,0))  as ")
          + column);
    q.add(QStringLiteral("FROM TLD_Main_LoanDebtor"));
    // This basis has no loan-date or repayment-date limit: the processing date only sorts
    // contracts by their due date.
    q.add(QStringLiteral("WHERE isnull(loan_money,0)<> isnull(song_chai_money,0) And ((DATEDIFF(DAY,") + lit(iso)
          + QStringLiteral(", loan_due_date) ) ") + condition);
    q.add(QStringLiteral("Group by Profit_code,Dept_Code) ") + alias);
    q.add(QStringLiteral("ON TLDR_DeptCode.Profit_code=") + alias + QStringLiteral(".Profit_code AND TLDR_DeptCode.Dept_Code=")
          + alias + QStringLiteral(".Dept_Code"));
}

} // namespace

TfrmRep_LoanDebt_Less_Equal_More::TfrmRep_LoanDebt_Less_Equal_More(db::Connection& connection, QWidget* parent)
    : QWidget(parent), ADOQuery1(std::make_unique<db::Query>(connection))
{
    setObjectName(QStringLiteral("frmRep_LoanDebt_Less_Equal_More"));
    const QString heading = QStringLiteral("1.9 รายงานสรุปข้อมูลลูกหนี้คงค้าง (แสดงลูกหนี้ไม่ถึง/ถึง/เกินกำหนด)");
    setWindowTitle(heading);
    Label1 = ui::heading(this, "Label1", heading, 1.4);
    edtProcess_date = ui::maskEdit(this, "edtProcess_date", ui::kDateMask);
    edtProcess_date->setMaxLength(10);
    Label2 = ui::label(this, "Label2", QStringLiteral("วันที่ประมวลผล"), edtProcess_date);
    RadioButton1 = ui::radioButton(this, "RadioButton1", QStringLiteral("เดิม"));
    RadioButton2 = ui::radioButton(this, "RadioButton2", QStringLiteral("ใหม่"));

    btnShow_Data = ui::button(this, "btnShow_Data", QStringLiteral("แสดงข้อมูล"));
    Button2 = ui::button(this, "Button2", QStringLiteral("กลับสู่เมนูหลัก"));
    btnExp_Excel1 = ui::button(this, "btnExp_Excel1", QStringLiteral("Export Excel"));
    ui::connectGuarded(btnShow_Data, &QPushButton::clicked, this, &TfrmRep_LoanDebt_Less_Equal_More::btnShow_DataClick);
    ui::connectGuarded(btnExp_Excel1, &QPushButton::clicked, this, &TfrmRep_LoanDebt_Less_Equal_More::btnExp_Excel1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmRep_LoanDebt_Less_Equal_More::Button2Click);

    StringGrid1 = new ui::StringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnsResizable(true);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMinimumWidth(220);

    auto* inputs = new QHBoxLayout;
    inputs->addWidget(Label2);
    inputs->addWidget(edtProcess_date);
    inputs->addWidget(RadioButton1);
    inputs->addWidget(RadioButton2);
    inputs->addWidget(btnShow_Data);
    inputs->addWidget(btnExp_Excel1);
    inputs->addWidget(Button2);
    inputs->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(StringGrid1, 3);
    body->addWidget(Memo1, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addLayout(inputs);
    v->addLayout(body, 1);

    FormCreate();
}

TfrmRep_LoanDebt_Less_Equal_More::~TfrmRep_LoanDebt_Less_Equal_More() = default;

// Defaults: today's date and the stored basis.
void TfrmRep_LoanDebt_Less_Equal_More::FormCreate()
{
    edtProcess_date->setText(session().Today_BE);
    RadioButton1->setChecked(true);
    // If today's text does not parse, the starting sheet falls back to a default ProcessDate, so
    // creating the window never fails on it.
    try {
        layout_ = sheetLayout(ProcessDate::parse(edtProcess_date->text()));
    } catch (const ConversionError&) {
        layout_ = sheetLayout(ProcessDate{});
    }
}

void TfrmRep_LoanDebt_Less_Equal_More::addStatement(db::Query& q, const ProcessDate& date, Basis basis)
{
    // Each profit centre keeps its own department list and contract
    // numbers: every sum is formed per (profit centre, department) and
    // joined to its own centre's department row.
    if (basis == Basis::Stored) {
        // Stored basis: all columns of each department row, plus the three sums, each from its own
        // derived table.
        q.add(QStringLiteral("select * From TLDR_DeptCode"));
        addStoredBlock(q, QStringLiteral("loan_money_Less"), QStringLiteral("TLD_Main_LoanDebtor"), date.iso,
                       QStringLiteral(">0)"));
        addStoredBlock(q, QStringLiteral("loan_money_Equal"), QStringLiteral("TLD_Main_LoanDebtor2"), date.iso,
                       QStringLiteral("=0)"));
        addStoredBlock(q, QStringLiteral("loan_money_More"), QStringLiteral("TLD_Main_LoanDebtor3"), date.iso,
                       QStringLiteral("<0)"));
        // Only departments with an open amount in some group are kept; a group with no matching
        // row counts as 0.
        q.add(QStringLiteral("WHERE Isnull(loan_money_Less,0)+Isnull(loan_money_Equal,0)+Isnull(loan_money_More,0) > 0"));
    } else {
        q.add(QStringLiteral("DECLARE @process_date nvarchar(12)"));
        q.add(QStringLiteral("DECLARE @process_date_text nvarchar(12)"));
        // The dated blocks compare loan dates with the ISO text and repayment dates with the beKey
        // text.
        q.add(QStringLiteral("Set @process_date =") + lit(date.iso));
        q.add(QStringLiteral("Set @process_date_text=") + lit(date.beKey));
        q.add(QStringLiteral("SELECT TLDR_DeptCode.Dept_Code,TLDR_DeptCode.Dept_Name"));
        q.add(QStringLiteral(",ISNULL(TLDR_DD3.Loan_Money_Less,0)  AS loan_money_Less"));
        q.add(QStringLiteral(",ISNULL(TLDR_DD1.Loan_Money_E,0) AS loan_money_Equal"));
        q.add(QStringLiteral(",isnull(TLDR_DD2.Loan_Money_More,0) AS loan_money_More"));
        q.add(QStringLiteral("From TLDR_DeptCode"));
        // The blocks map =0 to due, <0 to overdue and >0 to not yet due. The select above reads
        // them as TLDR_DD1, TLDR_DD2 and TLDR_DD3.
        addDatedBlock(q, QStringLiteral("LEFT JOIN ( -- ??????? ?????????????"), QStringLiteral("TLDR_DD1"),
                      QStringLiteral("Loan_Money_E"), QStringLiteral("=0)"));
        addDatedBlock(q, QStringLiteral("LEFT JOIN ( -- ?????????"), QStringLiteral("TLDR_DD2"),
                      QStringLiteral("Loan_Money_More"), QStringLiteral("<0)"));
        addDatedBlock(q, QStringLiteral("LEFT JOIN ( -- ??????????????"), QStringLiteral("TLDR_DD3"),
                      QStringLiteral("Loan_Money_Less"), QStringLiteral(">0)"));
        q.add(QStringLiteral("WHERE isnull(TLDR_DD2.Loan_Money_More,0) +ISNULL(TLDR_DD1.Loan_Money_E,0)+ISNULL(TLDR_DD3.Loan_Money_Less,0)>0"));
    }
    // The same order on both bases, so two runs list alike.
    q.add(QStringLiteral("ORDER BY TLDR_DeptCode.Dept_Code,TLDR_DeptCode.Profit_code"));
}

void TfrmRep_LoanDebt_Less_Equal_More::btnShow_DataClick()
{
    // The date is read before anything runs: a refused one leaves the grid,
    // the memo and the sheet of the previous run as they were.
    const ProcessDate date = ProcessDate::parse(edtProcess_date->text());
    // RadioButton2 chooses the dated basis; otherwise, the default after FormCreate, the stored
    // one is used.
    const Basis basis = RadioButton2->isChecked() ? Basis::Dated : Basis::Stored;

    // The query is closed and cleared so the statement starts from an empty text.
    db::Query& q = *ADOQuery1;
    q.close();
    q.clear();
    addStatement(q, date, basis);
    // Filled before opening, so a failing statement still shows its text and leaves layout_
    // unchanged.
    Memo1->setPlainText(q.text());
    q.open();
    // The sheet follows this date even when no row comes back.
    layout_ = sheetLayout(date);

    ui::StringGrid* g = StringGrid1;
    g->setColCount(kColumns);
    g->setRowCount(2);
    const QStringList titles{QStringLiteral("ลำดับ "),    QStringLiteral("คณะ/กอง"),   QStringLiteral("ยังไม่ถึง"),
                             QStringLiteral("ครบกำหนด"), QStringLiteral("เกินกำหนด"), QStringLiteral("รวมค้างชำระ")};
    for (int c = 0; c < kColumns; ++c) {
        g->setColWidth(c, kWidths[c]);
        g->setCell(c, 0, titles.at(c));
        g->setCell(c, 1, QString());
    }
    // Set before the early return, so the header stays fixed on an empty result.
    g->setFixedRows(1);
    if (q.eof()) {
        ui::showMessage(kNotFound);
        return;
    }
    // Row totals and the grand totals are the exact sums of the amounts shown.
    Money sumLess, sumEqual, sumMore;
    int n = 0;
    for (; !q.eof(); q.next()) {
        ++n;
        g->setRowCount(n + 1);
        const Money less = q.fieldByName(QStringLiteral("loan_money_Less")).asMoney();
        const Money equal = q.fieldByName(QStringLiteral("loan_money_Equal")).asMoney();
        const Money more = q.fieldByName(QStringLiteral("loan_money_More")).asMoney();
        sumLess = sumLess + less;
        sumEqual = sumEqual + equal;
        sumMore = sumMore + more;
        const QStringList cells{QString::number(n), q.fieldByName(QStringLiteral("Dept_Name")).asString(),
                                less.format(), equal.format(), more.format(), (less + equal + more).format()};
        for (int c = 0; c < kColumns; ++c)
            g->setCell(c, n, cells.at(c));
    }
    // One empty row, then the grand total.
    g->setRowCount(n + 3);
    const QStringList total{QString(), QStringLiteral("รวมทั้งสิ้น"), sumLess.format(), sumEqual.format(),
                            sumMore.format(), (sumLess + sumEqual + sumMore).format()};
    for (int c = 0; c < kColumns; ++c) {
        g->setCell(c, n + 1, QString());
        g->setCell(c, n + 2, total.at(c));
    }
    g->setFixedRows(1);
}

SheetLayout TfrmRep_LoanDebt_Less_Equal_More::sheetLayout(const ProcessDate& date)
{
    SheetLayout l;
    l.fileStem = QStringLiteral("Rep_LoanDebt_Less_Equal_More");
    l.lastColumn = 6;
    const QString& t = date.typed;
    // The date is cut from a dd/mm/yyyy text: 05/03/2567 gives 05, the month name of 3, the
    // Buddhist-era marker and 2567. An empty typed text adds no date.
    const QString when = t.isEmpty() ? QString()
                                     : t.mid(0, 2) + QLatin1Char(' ') + ThaiMonthName(t.mid(3, 2).toInt())
                                           + QStringLiteral(" พ.ศ.") + t.mid(6, 4);
    l.title = QStringLiteral("ข้อมูลลูกหนี้คงค้าง ณ  ") + when
              + QStringLiteral(" (แสดงลูกหนี้ไม่ถึง/ถึง/เกินกำหนดชำระเงินยืมยอดรวม)");
    l.titleFont = {ReportFont, 16, DarkBlue, false};
    // The as-of row stays empty because the date is already in the title.
    l.asOfText = QString();
    l.asOfFont = {ReportFont, 14, DarkBlue, true};
    l.row3Font = {ReportFont, 14, DarkBlue, false};
    l.headerRow.fontColor = DarkBlue;
    l.headerRow.fill = LightBlue;
    l.headerRow.align = HAlign::Center;
    l.headerRow.wrap = true;
    l.headerRow.height = 20;
    l.dataFont = {ReportFont, 14, std::nullopt, false};
    l.pageBreakMarkers = false;
    // The amounts keep the General format.
    l.columnFormats = {{QStringLiteral("A"), QString(), HAlign::Center},
                       {QStringLiteral("C"), QString(), HAlign::Center},
                       {QStringLiteral("B"), QString(), HAlign::Left}};
    l.columnWidths = {6, 45, 12, 12, 12, 12, 11.3, 13, 10, 10, 12, 12};
    l.printTitleLastRow = 4;
    return l;
}

// Uses the sheet of the last run, or of creation if there has been no run.
void TfrmRep_LoanDebt_Less_Equal_More::btnExp_Excel1Click() { exportWorksheet(*StringGrid1, layout_); }

void TfrmRep_LoanDebt_Less_Equal_More::Button2Click() { ui::closeChildWindow(this); }

} // namespace ld::reports
