/*
 * Builds the window of report 1.10. It lists each loan contract with its department, its dates,
 * the days past the extended due date, the loan, the repaid amount and the balance, then a grand
 * total row. The constructor lays out the widgets and calls FormCreate, which sets the defaults,
 * loads the department list through the shared query and sets the starting sheet. Button1Click
 * reads the inputs and has addStatement write the statement into that same query. It then shows
 * the statement text in the memo, opens the query and rebuilds the grid. The export copies the
 * grid using the sheet layout kept from the last run.
 */
#include "URep_Individual_debtor.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"
#include "platform/text/Money.h"
#include "platform/text/TextHelpers.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WidgetBuilders.h"
#include "register/DeptListItem.h"
#include "register/session_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ld::reports {

using db::lit;
using sheet::HAlign;
using sheet::VAlign;

namespace {

// Fourteen grid columns. The titles, each row's cells and kWidths hold exactly this many entries,
// and the sheet spans A to N, so a new column must be added in every one of these places.
constexpr int kColumns = 14;
constexpr int kWidths[kColumns] = {30, 80, 150, 100, 100, 100, 100, 100, 140, 100, 100, 100, 300, 100};

} // namespace

TfrmRep_Individual_debtor::TfrmRep_Individual_debtor(db::Connection& connection, QWidget* parent)
    : QWidget(parent), ADOQuery1(std::make_unique<db::Query>(connection))
{
    setObjectName(QStringLiteral("frmRep_Individual_debtor"));
    const QString heading = QStringLiteral("1.10 รายงานสถานะ ลูกหนี้เงินยืมรายตัว");
    setWindowTitle(heading);
    Label2 = ui::heading(this, "Label2", heading, 1.4);
    edtProcess_date = ui::maskEdit(this, "edtProcess_date", ui::kDateMask);
    edtProcess_date->setMaxLength(10);
    Label1 = ui::label(this, "Label1", QStringLiteral("วันที่ ประมวลผล"), edtProcess_date);

    GroupBox6 = new QGroupBox(QStringLiteral("หน่วยงาน"), this);
    GroupBox6->setObjectName(QStringLiteral("GroupBox6"));
    // Both radio buttons have GroupBox6 as parent, so Qt makes them exclusive; the combo box only
    // counts while RadioButton4 is checked.
    RadioButton3 = ui::radioButton(GroupBox6, "RadioButton3", QStringLiteral("ทั้งหมด"));
    RadioButton4 = ui::radioButton(GroupBox6, "RadioButton4", QStringLiteral("เฉพาะ"));
    cmbDept_Code1 = ui::editableCombo(GroupBox6, "cmbDept_Code1");
    cmbDept_Code1->setMinimumContentsLength(30);
    auto* deptRow = new QHBoxLayout(GroupBox6);
    deptRow->addWidget(RadioButton3);
    deptRow->addWidget(RadioButton4);
    deptRow->addWidget(cmbDept_Code1, 1);

    CheckBox1 = ui::checkBox(this, "CheckBox1", QStringLiteral("เลขที่สัญญา"));
    // Seven characters, the length of a 99/9999 number; the box only restricts a run while
    // CheckBox1 is checked.
    edtContract_id1 = ui::maskEdit(this, "edtContract_id1", QStringLiteral("!99/9999;"));
    edtContract_id1->setMaxLength(7);

    Button1 = ui::button(this, "Button1", QStringLiteral("แสดงผลข้อมูล"));
    Button2 = ui::button(this, "Button2", QStringLiteral("กลับสู่เมนูหลัก"));
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TfrmRep_Individual_debtor::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmRep_Individual_debtor::Button2Click);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Created without a parent, because addTab reparents the page to the tab widget, which then
    // owns it.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("รายงาน"));
    StringGrid1 = new ui::StringGrid(TabSheet1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnsResizable(true);
    btnExp_Excel = ui::button(TabSheet1, "btnExp_Excel", QStringLiteral("Export Excel"));
    ui::connectGuarded(btnExp_Excel, &QPushButton::clicked, this, &TfrmRep_Individual_debtor::btnExp_ExcelClick);
    auto* tab = new QVBoxLayout(TabSheet1);
    auto* tabButtons = new QHBoxLayout;
    tabButtons->addWidget(btnExp_Excel);
    tabButtons->addStretch();
    tab->addLayout(tabButtons);
    tab->addWidget(StringGrid1, 1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMinimumWidth(220);

    auto* inputs = new QHBoxLayout;
    inputs->addWidget(Label1);
    inputs->addWidget(edtProcess_date);
    inputs->addWidget(GroupBox6, 1);
    inputs->addWidget(CheckBox1);
    inputs->addWidget(edtContract_id1);
    inputs->addWidget(Button1);
    inputs->addWidget(Button2);
    auto* body = new QHBoxLayout;
    body->addWidget(PageControl1, 4);
    body->addWidget(Memo1, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label2);
    v->addLayout(inputs);
    v->addLayout(body, 1);

    FormCreate();
}

TfrmRep_Individual_debtor::~TfrmRep_Individual_debtor() = default;

// Resets the inputs: today's Buddhist-era date from the session, all departments and a blank
// contract box. The department list is read through ADOQuery1, the same query a run later
// rebuilds.
void TfrmRep_Individual_debtor::FormCreate()
{
    edtProcess_date->setText(session().Today_BE);
    RadioButton3->setChecked(true);
    edtContract_id1->clearToBlank();
    const QStringList items = activeDepartmentItems(*ADOQuery1);
    cmbDept_Code1->clear();
    cmbDept_Code1->addItems(items);
    // An empty list leaves no current item instead of selecting an index that does not exist.
    if (cmbDept_Code1->count() > 0)
        cmbDept_Code1->setCurrentIndex(0);
    // The starting sheet takes the date text as shown, without parsing, so creating the window
    // cannot be refused by it.
    layout_ = sheetLayout(edtProcess_date->text());
}

// Appends to q, which the caller has cleared. beKey fills the eight-character text variable and
// iso fills the date variable that the overdue-day count reads.
void TfrmRep_Individual_debtor::addStatement(db::Query& q, const ProcessDate& date,
                                             const std::optional<QString>& deptCode,
                                             const std::optional<QString>& contractPart)
{
    q.add(QStringLiteral("DECLARE @Process_Date_Text as VARCHAR(8)"));
    q.add(QStringLiteral("DECLARE @Process_Date_Date as VARCHAR(10)"));
    q.add(QStringLiteral("Set @Process_Date_Text =") + lit(date.beKey));
    q.add(QStringLiteral("SET @Process_Date_Date = ") + lit(date.iso));
    q.add(QStringLiteral("Select TLD_Main_LoanDebtor.Contract_id,TLD_Main_LoanDebtor.Fact_code,TLD_Main_LoanDebtor.Dept_Code,loan_date,TLD_Main_LoanDebtor.success_date,TLD_Main_LoanDebtor.NoDate_loan,TLD_Main_LoanDebtor.Important_doc"));
    q.add(QStringLiteral(",TLD_Main_LoanDebtor.loan_deega_money,TLD_Main_LoanDebtor.loan_deega_date,TLD_Main_LoanDebtor.loan_object,TLD_Main_LoanDebtor.loan_due_Extend_date"));
    q.add(QStringLiteral(",TLD_Main_LoanDebtor.loan_emp_name,TLD_Main_LoanDebtor.loan_money,TLD_Main_LoanDebtor.remark2,song_chai_money"));
    q.add(QStringLiteral(",TLD_Main_LoanDebtor.Dept_Code,TLDR_DeptCode.Dept_Name"));
    // Dates are written as day/month/Buddhist-era year without leading zeros, so 2024-03-05
    // becomes 5/3/2567. CONCAT treats a NULL part as empty text, so a missing date comes out as
    // //.
    q.add(QStringLiteral(",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2"));
    q.add(QStringLiteral(",CONCAT( DAY([loan_due_Extend_date]), '/', MONTH([loan_due_Extend_date]), '/',YEAR([loan_due_Extend_date])+543) AS loan_due_Extend_date2"));
    q.add(QStringLiteral(",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS success_date2"));
    // Days from the extended due date to the processing date, with 0 while not yet past it. Due
    // 2024-03-01 and processed 2024-03-05 gives 4; due 2024-03-10 gives -5 and so 0.
    q.add(QStringLiteral(",iif(DATEDIFF(DAY, TLD_Main_LoanDebtor.loan_due_Extend_date,@Process_Date_Date) <0,0,DATEDIFF(DAY, TLD_Main_LoanDebtor.loan_due_Extend_date,  @Process_Date_Date) )  as num_loandate "));
    q.add(QStringLiteral(",isnull(TLD_Received.Receiived_Money,0) as Kovrel_money"));
    q.add(QStringLiteral("From TLD_Main_LoanDebtor"));
    // A contract is identified by its profit centre and number, and each
    // centre keeps its own department and faculty lists: every join is made
    // on the profit centre as well, so no contract is repeated and no
    // repayment of another centre is summed in.
    q.add(QStringLiteral("LEFT JOIN (SELECT Profit_code,Contract_id,ISNULL(SUM(Amount_received),0) AS Receiived_Money FROM TLD_Received"));
    // One row per contract of a centre, so the join adds at most one repayment total to each
    // contract.
    q.add(QStringLiteral("GROUP BY Profit_code,Contract_id )"));
    q.add(QStringLiteral("TLD_Received ON TLD_Main_LoanDebtor.Profit_code= TLD_Received.Profit_code AND TLD_Main_LoanDebtor.Contract_id= TLD_Received.Contract_id"));
    q.add(QStringLiteral("LEFT JOIN TLDR_DeptCode  ON TLD_Main_LoanDebtor.Profit_code = TLDR_DeptCode.Profit_code AND TLD_Main_LoanDebtor.Dept_Code = TLDR_DeptCode.Dept_Code"));
    q.add(QStringLiteral("LEFT JOIN TLDR_Factcode on TLDR_DeptCode.Profit_code = TLDR_Factcode.Profit_code AND TLDR_DeptCode.Fact_code = TLDR_Factcode.Fact_code"));
    q.add(QStringLiteral("Where TLD_Main_LoanDebtor.Contract_id is not null"));
    // Only the department code is compared, so that code is included in every profit centre.
    if (deptCode)
        q.add(QStringLiteral("AND TLD_Main_LoanDebtor.Dept_Code = ") + lit(*deptCode));
    // The typed part is wrapped in % on both sides, so 34 matches both 12/3456 and 34/2567.
    if (contractPart)
        q.add(QStringLiteral("AND TLD_Main_LoanDebtor.Contract_id Like ") + lit(QLatin1Char('%') + *contractPart + QLatin1Char('%')));
    // Sorted by number first, so equal numbers from different profit centres sit next to each
    // other.
    q.add(QStringLiteral("Order by TLD_Main_LoanDebtor.Contract_id,TLD_Main_LoanDebtor.Profit_code"));
}

void TfrmRep_Individual_debtor::Button1Click()
{
    // Every input is read before anything runs: a refused date leaves the
    // grid, the memo and the sheet of the previous run as they were.
    const ProcessDate date = ProcessDate::parse(edtProcess_date->text());
    // Each optional stays empty unless its control is chosen, and addStatement reads an empty one
    // as no restriction.
    std::optional<QString> deptCode;
    if (RadioButton4->isChecked())
        deptCode = DeptCodeOfItem(cmbDept_Code1->currentText());
    std::optional<QString> contractPart;
    if (CheckBox1->isChecked())
        contractPart = TrimSpace(edtContract_id1->text());

    // ADOQuery1 also loaded the department list, so it is closed and its text cleared before the
    // statement is appended.
    db::Query& q = *ADOQuery1;
    q.close();
    q.clear();
    addStatement(q, date, deptCode, contractPart);
    // The memo is filled before opening, so a failing statement still shows its text. layout_ is
    // only replaced after a successful open.
    Memo1->setPlainText(q.text());
    q.open();
    layout_ = sheetLayout(date.typed);

    ui::StringGrid* g = StringGrid1;
    g->setColCount(kColumns);
    // Row 0 holds the titles and row 1 starts blank, so a row exists below the fixed header even
    // with no contracts.
    g->setRowCount(2);
    const QStringList titles{QStringLiteral("ลำดับ "),
                             QStringLiteral("รหัสหน่วยงาน"),
                             QStringLiteral("ชื่อหน่วยงาน"),
                             QStringLiteral("เลขที่ยืม"),
                             QStringLiteral("วันที่ยืม"),
                             QStringLiteral("วันที่เสร็จสิ้นภารกิจ"),
                             QStringLiteral("วันที่ครบกำหนด(ขยายเวลา)"),
                             QStringLiteral("จำนวนวันที่เลยกำหนด"),
                             QStringLiteral("ผู้ยืม"),
                             QStringLiteral("จำนวนเงินยืม"),
                             QStringLiteral("จำนวนเงินส่งใช้"),
                             QStringLiteral("คงเหลือ"),
                             QStringLiteral("วัตถุประสงค์"),
                             QStringLiteral("หมายเหตุ")};
    for (int c = 0; c < kColumns; ++c) {
        g->setColWidth(c, kWidths[c]);
        g->setCell(c, 0, titles.at(c));
        g->setCell(c, 1, QString());
    }

    const auto text = [&q](const char* field) { return q.fieldByName(QLatin1String(field)).asString(); };
    // The leading apostrophe keeps a date a text cell in the spreadsheet.
    const auto date2 = [&](const char* field) { return QLatin1Char('\'') + text(field); };
    Money loanSum, repaidSum;
    int n = 0;
    // Row n holds the n-th record, since row 0 is the title row.
    for (; !q.eof(); q.next()) {
        ++n;
        g->setRowCount(n + 1);
        const Money loan = q.fieldByName(QStringLiteral("loan_money")).asMoney();
        const Money repaid = q.fieldByName(QStringLiteral("song_chai_money")).asMoney();
        loanSum = loanSum + loan;
        repaidSum = repaidSum + repaid;
        // Each row's balance is loan less repaid, so 10,000.00 lent and 2,500.00 repaid shows
        // 7,500.00.
        const QStringList cells{QString::number(n),  text("Dept_Code"),     text("Dept_Name"),
                                text("Contract_id"), date2("loan_date2"),   date2("success_date2"),
                                date2("loan_due_Extend_date2"),             text("num_loandate"),
                                text("loan_emp_name"), loan.format(),       repaid.format(),
                                (loan - repaid).format(), text("loan_object"), text("remark2")};
        for (int c = 0; c < kColumns; ++c)
            g->setCell(c, n, cells.at(c));
    }
    // One empty row, then the total.
    const int empty = n + 1;
    const int total = n + 2;
    g->setRowCount(total + 1);
    // Both rows may still hold cells from a longer previous run, so every column is blanked first.
    for (int c = 0; c < kColumns; ++c) {
        g->setCell(c, empty, QString());
        g->setCell(c, total, QString());
    }
    // The label sits in the overdue-days column. Loan, repaid and balance totals go under columns
    // 9 to 11, and the balance total equals the sum of the row balances.
    g->setCell(7, total, QStringLiteral("รวมทั้งสิ้น "));
    g->setCell(9, total, loanSum.format());
    g->setCell(10, total, repaidSum.format());
    g->setCell(11, total, (loanSum - repaidSum).format());
    g->setFixedRows(1);
}

// Everything is fixed except the as-of row, which is the prefix followed by the date exactly as
// typed.
SheetLayout TfrmRep_Individual_debtor::sheetLayout(const QString& typedDate)
{
    SheetLayout l;
    l.fileStem = QStringLiteral("Rep_Individual_debtor");
    l.title = QStringLiteral("1.10 รายงานสถานะ ลูกหนี้เงินยืมรายตัว");
    l.titleFont = {QString(), 16, DarkBlue, false};
    l.asOfText = QStringLiteral("วันที่ประมวลผล ") + typedDate;
    l.asOfFont = {ReportFont, 14, DarkBlue, true};
    l.row3Font = {ReportFont, 14, DarkBlue, false};
    l.headerRow.fontColor = DarkBlue;
    l.headerRow.fill = LightBlue;
    l.headerRow.align = HAlign::Center;
    l.headerRow.wrap = true;
    l.headerRow.height = 59;
    // The header is row 4 across A to N, one sheet column per grid column.
    l.headerAlignments = {{QStringLiteral("A4:N4"), HAlign::Center, VAlign::Center}};
    l.dataFont = {ReportFont, 14, std::nullopt, false};
    l.pageBreakMarkers = false;
    // The amounts in J to L keep the General format.
    l.columnFormats = {
        {QStringLiteral("M:P"), MoneyFormat, std::nullopt},
        {QStringLiteral("K"), QString(), HAlign::Right},
        {QStringLiteral("A:B"), QString(), HAlign::Center},
        {QStringLiteral("E:G"), QString(), HAlign::Center},
        {QStringLiteral("C"), QString(), std::nullopt, 5, true},
        {QStringLiteral("M"), QString(), std::nullopt, 5, true},
        {QStringLiteral("N"), QString(), std::nullopt, 5, true},
        {QStringLiteral("A:O"), QString(), std::nullopt, 5, false, VAlign::Center},
    };
    l.columnWidths = {4, 4.75, 27, 8.3, 8.4, 8.3, 9, 7, 23, 12, 12, 12, 36, 24};
    l.printTitleLastRow = 4;
    return l;
}

// Uses the sheet of the last run, so a date typed since then does not reach the workbook.
void TfrmRep_Individual_debtor::btnExp_ExcelClick() { exportWorksheet(*StringGrid1, layout_); }

void TfrmRep_Individual_debtor::Button2Click() { ui::closeChildWindow(this); }

} // namespace ld::reports
