/*
 * Builds and runs the two-tab window of report 1.1-2, with one query per tab; each tab pairs a
 * grid with a memo of the statement text and an export button. Button1Click parses the process
 * date once, then runs tab QV and tab QP through runTab. runTab rebuilds that tab's statement,
 * fills its grid and only then replaces that tab's stored sheet layout. The export buttons write
 * each grid with the layout kept from its last run, so an export follows the date that produced
 * the grid, not the date now typed.
 */
#include "URep_Loandebt_QVQP.h"

#include "OutstandingGrids.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/ConversionError.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WidgetBuilders.h"
#include "register/session_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ld::reports {

using sheet::HAlign;
using sheet::VAlign;

namespace {

// Gathers a grid, its export button and its memo into one page: the button row on top, then grid
// and memo side by side, the grid taking four parts of the width to the memo's one. The page is
// returned without a parent; addTab in the constructor hands it to PageControl1.
QWidget* gridTab(ui::StringGrid* grid, QPushButton* exportButton, QPlainTextEdit* memo)
{
    auto* tab = new QWidget;
    grid->setParent(tab);
    exportButton->setParent(tab);
    memo->setParent(tab);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exportButton);
    buttons->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(grid, 4);
    body->addWidget(memo, 1);
    auto* v = new QVBoxLayout(tab);
    v->addLayout(buttons);
    v->addLayout(body, 1);
    return tab;
}

ui::StringGrid* newGrid(QWidget* parent, const char* name)
{
    auto* g = new ui::StringGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setColumnsResizable(true);
    return g;
}

// The memo only displays the statement text, so it is read-only, and long statement lines are not
// wrapped.
QPlainTextEdit* newMemo(QWidget* parent, const char* name)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setMinimumWidth(200);
    return m;
}

// What the two sheets share: the header block of three rows with its merges.
SheetLayout unitSheet(bool qv)
{
    // Only the header alignments differ between the tabs: QV centres its group heading across
    // G4:L4 and its lower cells over H5:L6, while QP uses G4:J4 and K5:L6. The merge list is the
    // same for both.
    SheetLayout l;
    l.dataFont = {QString(), 16, std::nullopt, false};
    l.columnFormats = {{QStringLiteral("K"), MoneyFormat, HAlign::Right}};
    l.headerRows = 3;
    const auto both = [](const char* range) {
        return RangeAlignment{QString::fromLatin1(range), HAlign::Center, VAlign::Center};
    };
    l.headerAlignments = {both("A4:A6"), both("B4:B6"), both("C4:C6"), both("D4:F6"),
                          {qv ? QStringLiteral("G4:L4") : QStringLiteral("G4:J4"), HAlign::CenterAcrossSelection, VAlign::Center},
                          both(qv ? "H5:L6" : "K5:L6"),
                          {QStringLiteral("A4:H5"), std::nullopt, VAlign::Center},
                          {QStringLiteral("E4:G6"), HAlign::Center, std::nullopt}};
    l.headerMerges = {"A4:A6", "B4:B6", "C4:C6", "D4:F4", "D5:D6", "E5:E6", "F5:F6",
                      "G4:L4", "G5:H5", "I5:J5", "K5:K6", "L5:L6"};
    return l;
}

} // namespace

// Each tab owns one query on the shared connection: runTab picks ADOQuery1 for QV and ADOQuery2
// for QP.
TfrmRep_Loandebt_QVQP::TfrmRep_Loandebt_QVQP(db::Connection& connection, QWidget* parent)
    : QWidget(parent), ADOQuery1(std::make_unique<db::Query>(connection)),
      ADOQuery2(std::make_unique<db::Query>(connection))
{
    setObjectName(QStringLiteral("frmRep_Loandebt_QVQP"));
    setWindowTitle(QStringLiteral("frmRep_Loandebt_QVQP"));

    edtProcess_date = ui::maskEdit(this, "edtProcess_date", ui::kDateMask);
    edtProcess_date->setMaxLength(10);
    Label1 = ui::label(this, "Label1", QStringLiteral("วันที่ ประมวลผล"), edtProcess_date);
    Button1 = ui::button(this, "Button1", QStringLiteral("แสดงผลข้อมูล"));
    Button2 = ui::button(this, "Button2", QStringLiteral("กลับสู่เมนูหลัก"));
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TfrmRep_Loandebt_QVQP::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmRep_Loandebt_QVQP::Button2Click);
    btnShowData_QP = ui::button(this, "btnShowData_QP", QStringLiteral("แสดงผลข้อมูล"));
    // The QP-only button is built and connected but hidden; the visible Button1 runs both tabs.
    btnShowData_QP->hide();
    ui::connectGuarded(btnShowData_QP, &QPushButton::clicked, this, &TfrmRep_Loandebt_QVQP::btnShowData_QPClick);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    StringGrid1 = newGrid(this, "StringGrid1");
    StringGrid2 = newGrid(this, "StringGrid2");
    btnExp_Excel1 = ui::button(this, "btnExp_Excel1", QStringLiteral("Export Excel"));
    btnExport_Excel2 = ui::button(this, "btnExport_Excel2", QStringLiteral("Export Excel"));
    ui::connectGuarded(btnExp_Excel1, &QPushButton::clicked, this, &TfrmRep_Loandebt_QVQP::btnExp_Excel1Click);
    ui::connectGuarded(btnExport_Excel2, &QPushButton::clicked, this, &TfrmRep_Loandebt_QVQP::btnExport_Excel2Click);
    Memo1 = newMemo(this, "Memo1");
    Memo2 = newMemo(this, "Memo2");
    TabSheet1 = gridTab(StringGrid1, btnExp_Excel1, Memo1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = gridTab(StringGrid2, btnExport_Excel2, Memo2);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("QV"));
    PageControl1->addTab(TabSheet2, QStringLiteral("QP"));

    auto* inputs = new QHBoxLayout;
    inputs->addWidget(Label1);
    inputs->addWidget(edtProcess_date);
    inputs->addWidget(Button1);
    inputs->addWidget(Button2);
    inputs->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(inputs);
    v->addWidget(PageControl1, 1);

    // FormCreate comes last because it writes into edtProcess_date and takes the layouts' as-of
    // text from it.
    FormCreate();
}

TfrmRep_Loandebt_QVQP::~TfrmRep_Loandebt_QVQP() = default;

void TfrmRep_Loandebt_QVQP::FormCreate()
{
    edtProcess_date->setText(session().Today_BE);
    // Until a run, the sheets carry the date shown at creation (none when
    // the session has no date).
    QString asOf;
    // A session date that does not parse leaves asOf empty instead of failing the window's
    // construction.
    try {
        asOf = asOfDateText(ProcessDate::parse(edtProcess_date->text()).typed);
    } catch (const ConversionError&) {
    }
    qvLayout_ = qvSheetLayout(asOf);
    qpLayout_ = qpSheetLayout(asOf);
}

void TfrmRep_Loandebt_QVQP::Button1Click()
{
    // The date is parsed once, before either tab runs, so both tabs report on the same date.
    const ProcessDate date = ProcessDate::parse(edtProcess_date->text());
    runTab(UnitTab::QV, date);
    runTab(UnitTab::QP, date);
}

void TfrmRep_Loandebt_QVQP::btnShowData_QPClick()
{
    runTab(UnitTab::QP, ProcessDate::parse(edtProcess_date->text()));
}

void TfrmRep_Loandebt_QVQP::runTab(UnitTab tab, const ProcessDate& date)
{
    const bool qv = tab == UnitTab::QV;
    db::Query& q = qv ? *ADOQuery1 : *ADOQuery2;
    // The statement is rebuilt on every run: close and clear drop the previous result and text
    // before addOutstandingByUnit writes the new one.
    q.close();
    q.clear();
    addOutstandingByUnit(q, tab, date);
    // The memo, grid and layout are all updated after open, so a statement that fails to open
    // leaves this tab showing its previous run.
    q.open();
    (qv ? Memo1 : Memo2)->setPlainText(q.text());
    // QV widens columns 2 to 6, QP columns 2 to 7.
    fillUnitReport(qv ? StringGrid1 : StringGrid2, q, unitReportTitles(qv ? 5 : 6),
                   qv ? QStringLiteral("Fact_name") : QStringLiteral("Dept_Name"));
    // The layout is replaced last, so a run that stops before this point keeps the previous run's
    // sheet heading.
    const QString asOf = asOfDateText(date.typed);
    (qv ? qvLayout_ : qpLayout_) = qv ? qvSheetLayout(asOf) : qpSheetLayout(asOf);
}

// Exports use the stored layout, not the date box, so exporting after editing the date still
// labels the sheet with the date that filled the grid.
void TfrmRep_Loandebt_QVQP::btnExp_Excel1Click() { exportWorksheet(*StringGrid1, qvLayout_); }

void TfrmRep_Loandebt_QVQP::btnExport_Excel2Click() { exportWorksheet(*StringGrid2, qpLayout_); }

void TfrmRep_Loandebt_QVQP::Button2Click() { ui::closeChildWindow(this); }

// QV's title and as-of lines are dark blue and not bold, and its header row is centred at size 12;
// its print titles end at row 4.
SheetLayout TfrmRep_Loandebt_QVQP::qvSheetLayout(const QString& asOf)
{
    SheetLayout l = unitSheet(true);
    l.fileStem = QStringLiteral("Rep_Loandebt_QV");
    l.title = QStringLiteral("รายงานเงินยืม ของ มหาวิทยาลัยควีวา");
    l.titleFont = {ReportFont, 20, DarkBlue, false};
    l.asOfText = asOf;
    l.asOfFont = {ReportFont, 18, DarkBlue, false};
    l.headerRow.fontSize = 12;
    l.headerRow.align = HAlign::Center;
    l.columnWidths = {4, 30, 13, 13, 13, 13, 13, 13, 14, 8.9, 13, 15};
    l.printTitleLastRow = 4;
    return l;
}

// QP's title and as-of lines are bold with no colour, and its name column is 45 wide against QV's
// 30. It adds a row3Height of 10 and ends its print titles at row 6.
SheetLayout TfrmRep_Loandebt_QVQP::qpSheetLayout(const QString& asOf)
{
    SheetLayout l = unitSheet(false);
    l.fileStem = QStringLiteral("Rep_Loandebt_QP");
    l.title = QStringLiteral("รายงานเงินยืมของ สำนักงานอธิการบดี");
    l.titleFont = {ReportFont, 20, std::nullopt, true};
    l.asOfText = asOf;
    l.asOfFont = {ReportFont, 18, std::nullopt, true};
    l.row3Height = 10;
    l.columnWidths = {4, 45, 13, 13, 13, 13, 13, 13, 13, 13, 14, 14};
    l.printTitleLastRow = 6;
    return l;
}

} // namespace ld::reports
