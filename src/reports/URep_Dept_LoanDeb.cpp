/*
 * Builds the report 1.3 window: a processing date, a choice of all departments or one, two tabs
 * with a grid each, and a memo showing the statement. The public constructor delegates to the
 * Deferred one, which creates only the query, and then calls build. A derived window calls build
 * itself, with its own options widget. build lays out the controls and ends with FormCreate, which
 * sets defaults, fills the department list and computes the first sheet layouts. Button1Click
 * reads the inputs through the virtual hooks, runs the statement, fills both grids from the same
 * query and stores the layouts that the two export buttons use later.
 */
#include "URep_Dept_LoanDeb.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/ConversionError.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WidgetBuilders.h"
#include "register/DeptListItem.h"
#include "register/session_context.h"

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

using sheet::HAlign;
using sheet::VAlign;

// build runs here, after the delegated constructor has finished, so the virtual hooks that build
// reaches through FormCreate resolve to this class's own versions.
TfrmRep_Dept_LoanDeb::TfrmRep_Dept_LoanDeb(db::Connection& connection, QWidget* parent)
    : TfrmRep_Dept_LoanDeb(connection, parent, Deferred{})
{
    setObjectName(QStringLiteral("frmRep_Dept_LoanDeb"));
    setWindowTitle(QStringLiteral("frmRep_Dept_LoanDeb"));
    build(QStringLiteral("1.3. รายงานลูกหนี้เงินยืม"), nullptr);
}

// Only the query exists after this constructor. Every widget pointer stays null until build is
// called, so a derived window must call build before anything touches the controls.
TfrmRep_Dept_LoanDeb::TfrmRep_Dept_LoanDeb(db::Connection& connection, QWidget* parent, Deferred)
    : QWidget(parent), ADOQuery1(std::make_unique<db::Query>(connection))
{
}

TfrmRep_Dept_LoanDeb::~TfrmRep_Dept_LoanDeb() = default;

void TfrmRep_Dept_LoanDeb::build(const QString& headingText, QWidget* options)
{
    Label2 = ui::heading(this, "Label2", headingText, 1.4);
    edtProcess_date = ui::maskEdit(this, "edtProcess_date", ui::kDateMask);
    edtProcess_date->setMaxLength(10);
    Label1 = ui::label(this, "Label1", QStringLiteral("วันที่ ประมวลผล"), edtProcess_date);

    GroupBox6 = new QGroupBox(QStringLiteral("หน่วยงาน"), this);
    GroupBox6->setObjectName(QStringLiteral("GroupBox6"));
    RadioButton3 = ui::radioButton(GroupBox6, "RadioButton3", QStringLiteral("ทั้งหมด"));
    RadioButton4 = ui::radioButton(GroupBox6, "RadioButton4", QStringLiteral("เฉพาะ"));
    cmbDept_Code1 = ui::editableCombo(GroupBox6, "cmbDept_Code1");
    cmbDept_Code1->setMinimumContentsLength(30);
    auto* deptRow = new QHBoxLayout(GroupBox6);
    deptRow->addWidget(RadioButton3);
    deptRow->addWidget(RadioButton4);
    deptRow->addWidget(cmbDept_Code1, 1);

    Button1 = ui::button(this, "Button1", QStringLiteral("แสดงผลข้อมูล"));
    Button2 = ui::button(this, "Button2", QStringLiteral("กลับสู่เมนูหลัก"));
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TfrmRep_Dept_LoanDeb::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmRep_Dept_LoanDeb::Button2Click);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("รายงาน"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Transaction"));

    StringGrid1 = new ui::StringGrid(TabSheet1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnsResizable(true);
    btnExp_Excel = ui::button(TabSheet1, "btnExp_Excel", QStringLiteral("Export Excel"));
    btnPrint_Report = ui::button(TabSheet1, "btnPrint_Report", QStringLiteral("Print Report"));
    btnPrint_Report->setEnabled(false);
    ui::connectGuarded(btnExp_Excel, &QPushButton::clicked, this, &TfrmRep_Dept_LoanDeb::btnExp_ExcelClick);
    auto* tab1 = new QVBoxLayout(TabSheet1);
    auto* tab1Buttons = new QHBoxLayout;
    tab1Buttons->addWidget(btnExp_Excel);
    tab1Buttons->addWidget(btnPrint_Report);
    tab1Buttons->addStretch();
    tab1->addLayout(tab1Buttons);
    tab1->addWidget(StringGrid1, 1);

    StringGrid2 = new ui::StringGrid(TabSheet2);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setColumnsResizable(true);
    btnExp_Excel2 = ui::button(TabSheet2, "btnExp_Excel2", QStringLiteral("Export Excel"));
    ui::connectGuarded(btnExp_Excel2, &QPushButton::clicked, this, &TfrmRep_Dept_LoanDeb::btnExp_Excel2Click);
    auto* tab2 = new QVBoxLayout(TabSheet2);
    auto* tab2Buttons = new QHBoxLayout;
    tab2Buttons->addWidget(btnExp_Excel2);
    tab2Buttons->addStretch();
    tab2->addLayout(tab2Buttons);
    tab2->addWidget(StringGrid2, 1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMinimumWidth(220);

    auto* inputs = new QHBoxLayout;
    inputs->addWidget(Label1);
    inputs->addWidget(edtProcess_date);
    // The base report passes no options widget, so its row holds only the date, the department box
    // and the two buttons.
    if (options)
        inputs->addWidget(options);
    // Stretch factor 1 gives the department box all the spare width of the input row.
    inputs->addWidget(GroupBox6, 1);
    inputs->addWidget(Button1);
    inputs->addWidget(Button2);
    auto* body = new QHBoxLayout;
    body->addWidget(PageControl1, 4);
    body->addWidget(Memo1, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label2);
    v->addLayout(inputs);
    v->addLayout(body, 1);

    // FormCreate must come last because it uses edtProcess_date, RadioButton3 and cmbDept_Code1,
    // all created above; an earlier call would dereference null pointers.
    FormCreate();
}

void TfrmRep_Dept_LoanDeb::FormCreate()
{
    edtProcess_date->setText(session().Today_BE);
    RadioButton3->setChecked(true);
    fillDepartmentList();
    // Until a run, the sheets carry the date shown at creation (none when
    // the session has no date).
    QString asOf;
    try {
        // ProcessDate::parse throws ConversionError on text it cannot read. The catch leaves asOf
        // empty instead of letting construction fail.
        asOf = asOfText(ProcessDate::parse(edtProcess_date->text()));
    } catch (const ConversionError&) {
    }
    // These go through the virtual layout hooks, so a derived report starts with its own sheets
    // rather than the base ones.
    reportLayout_ = reportLayoutFor(asOf);
    transactionLayout_ = transactionLayoutFor(asOf);
}

void TfrmRep_Dept_LoanDeb::fillDepartmentList()
{
    const QStringList items = activeDepartmentItems(*ADOQuery1);
    cmbDept_Code1->clear();
    cmbDept_Code1->addItems(items);
    // The first item is selected only when the list is not empty. On an empty list the combo stays
    // blank, and chosenDepartment then reads an empty text.
    if (cmbDept_Code1->count() > 0)
        cmbDept_Code1->setCurrentIndex(0);
}

std::optional<QString> TfrmRep_Dept_LoanDeb::chosenDepartment() const
{
    // While "all" is checked, the combo is ignored even if it holds a department.
    if (!RadioButton4->isChecked())
        return std::nullopt;
    // A text without brackets gives an empty code, which finds nothing.
    return DeptCodeOfItem(cmbDept_Code1->currentText());
}

void TfrmRep_Dept_LoanDeb::addStatement(db::Query& q, const ProcessDate& date)
{
    // The base statement lists outstanding amounts per contract, filtered to one department only
    // when chosenDepartment gives one.
    addOutstandingByContract(q, date, chosenDepartment());
}

QString TfrmRep_Dept_LoanDeb::asOfText(const ProcessDate& date) const { return asOfDateText(date.typed); }

void TfrmRep_Dept_LoanDeb::Button1Click()
{
    // Every input is read before anything runs: a refused one leaves the
    // grids, the memo and the sheets of the previous run as they were.
    const ProcessDate date = ProcessDate::parse(edtProcess_date->text());
    // A derived report refuses its own inputs here by throwing, before the query is touched.
    readOptions();
    const QString asOf = asOfText(date);

    db::Query& q = *ADOQuery1;
    q.close();
    // Closing and then clearing drops the previous statement, so addStatement starts from empty
    // text rather than appending to the last run.
    q.clear();
    addStatement(q, date);
    q.open();
    // The memo is updated only after open succeeds, so a failing statement leaves the previous
    // statement text in the memo.
    Memo1->setPlainText(q.text());

    // Both grids are filled from the one open result, the grouped report first and the flat list
    // second.
    fillDepartmentReport(StringGrid1, q, reportTitles());
    fillTransactions(StringGrid2, q, flatTitles());
    // Rewinds the cursor to the first row after both fills.
    q.first();
    // The layouts are replaced only after both grids are filled. An export after a failed run
    // therefore still carries the as-of row of the grids it copies.
    reportLayout_ = reportLayoutFor(asOf);
    transactionLayout_ = transactionLayoutFor(asOf);
}

// The export uses the stored layout, not the date field. Editing the date without running again
// does not change the sheet's as-of row.
void TfrmRep_Dept_LoanDeb::btnExp_ExcelClick() { exportWorksheet(*StringGrid1, reportLayout_); }

void TfrmRep_Dept_LoanDeb::btnExp_Excel2Click() { exportWorksheet(*StringGrid2, transactionLayout_); }

void TfrmRep_Dept_LoanDeb::Button2Click() { ui::closeChildWindow(this); }

// ---------------------------------------------------------------- sheets

SheetLayout TfrmRep_Dept_LoanDeb::reportSheetLayout(const QString& asOf)
{
    // The sheet has three header rows, 4 to 6. Groups I4:K4 and L4:Q4 each span several
    // sub-columns, and every other header cell is merged down through all three rows.
    SheetLayout l;
    l.fileStem = QStringLiteral("Rep_Dept_LoanDeb");
    l.title = QStringLiteral("รายงานลูกหนี้เงินยืมทดรองจ่าย");
    l.titleFont = {QString(), 16, DarkBlue, false};
    l.asOfText = asOf;
    l.asOfFont = {ReportFont, 14, DarkBlue, true};
    l.headerRow.fontSize = 12;
    l.headerRow.fontName = ReportFont;
    l.headerRow.wrap = true;
    l.dataFont = {QString(), 14, std::nullopt, false};
    l.pageBreakMarkers = true;
    l.columnFormats = {
        {QStringLiteral("K"), MoneyFormat, HAlign::Right},
        {QStringLiteral("A"), QString(), HAlign::Center},
        {QStringLiteral("B"), QString(), HAlign::Left},
        {QStringLiteral("C"), QString(), HAlign::Center},
        {QStringLiteral("G"), QString(), HAlign::Center},
        {QStringLiteral("R:S"), QString(), std::nullopt, 7, true},
        {QStringLiteral("A:S"), QString(), std::nullopt, 7, false, VAlign::Center},
    };
    // N to Q keep their width.
    l.columnWidths = {4, 8.3, 8.3, 8.3, 7, 22, 6, 13, 10, 10, 11, 10, 11, 0, 0, 0, 0, 30, 25};
    // printTitleLastRow 6 repeats the title rows and all three header rows, 4 to 6, on each
    // printed page.
    l.headerRows = 3;
    const auto both = [](const char* range) {
        return RangeAlignment{QString::fromLatin1(range), HAlign::Center, VAlign::Center};
    };
    l.headerAlignments = {both("A4:H6"), both("I4:K6"), both("L4:Q6"), both("R4:S6"),
                          {QStringLiteral("A4:S6"), HAlign::Center, std::nullopt}};
    // For example, I4:K4 becomes one cell over three columns, sitting above I5:I6, J5:J6 and
    // K5:K6, which each span two rows.
    l.headerMerges = {"A4:A6", "B4:B6", "C4:C6", "D4:D6", "E4:E6", "F4:F6", "G4:G6", "H4:H6", "I4:K4", "I5:I6",
                      "J5:J6", "K5:K6", "L4:Q4", "L5:M5", "N5:O5", "P5:P6", "Q5:Q6", "R4:R6", "S4:S6"};
    l.printTitleLastRow = 6;
    return l;
}

// The flat transaction sheet has a single styled header row. Page-break markers are off because no
// department grouping exists on this tab.
SheetLayout TfrmRep_Dept_LoanDeb::transactionSheetLayout(const QString& asOf)
{
    SheetLayout l;
    l.fileStem = QStringLiteral("Rep_Dept_LoanDeb_Transaction");
    l.title = QStringLiteral("Transaction ลูกหนี้เงินยืม");
    l.titleFont = {QString(), 16, DarkBlue, false};
    l.asOfText = asOf;
    l.asOfFont = {ReportFont, 14, DarkBlue, true};
    l.headerRow.fontSize = 11;
    l.headerRow.fontColor = DarkBlue;
    l.headerRow.fill = LightBlue;
    l.headerRow.align = HAlign::Center;
    l.headerRow.height = 59;
    l.headerRow.wrap = true;
    l.dataFont = {QString(), 14, std::nullopt, false};
    l.pageBreakMarkers = false;
    l.columnFormats = {{QStringLiteral("K"), MoneyFormat, HAlign::Right},
                       {QStringLiteral("A:D"), QString(), HAlign::Center}};
    l.columnWidths = {4, 8.3, 8.3, 8.3, 8.4, 22, 11.3, 13, 10, 10, 12, 12};
    l.headerRows = 1;
    // With one header row, row 4, the printed titles repeat through row 4.
    l.printTitleLastRow = 4;
    return l;
}

} // namespace ld::reports
