/*
 * Builds the window of the per-contract detail report, listing outstanding loan contracts at a
 * processing date, picked by their due state (not yet due, due, overdue), under department
 * headings with a subtotal per department and a grand total. The constructor lays out the widgets
 * and ends with FormCreate, which sets the default date, due state and basis and an initial export
 * sheet. btnShow_dataClick reads the inputs, has addStatement write the statement into the owned
 * ADOQuery1, shows its text in Memo1, opens it and fills StringGrid1 row by row. The export sheet
 * is kept in layout_, which each run replaces. btnExp_ExcelClick writes the grid with that sheet.
 */
#include "URep_LoanDebt_Less_Equal_More_Detail.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"
#include "platform/text/ConversionError.h"
#include "platform/text/Money.h"
#include "platform/ui/ChildWindow.h"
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
#include <QTabWidget>
#include <QVBoxLayout>

namespace ld::reports {

using db::lit;
using sheet::HAlign;

namespace {

// The grid width. titles() must hold at least this many entries, each grid row fills indexes 0 to
// 18, and the sheet's lastColumn and its 19 column widths match it.
constexpr int kColumns = 19;

// The titles of the grid's header row, built once on the first call. Index c is the title of grid
// column c.
const QStringList& titles()
{
    static const QStringList t{
        QStringLiteral("ลำดับ "),
        QStringLiteral("วันที่ยืม"),
        QStringLiteral("วันที่เสร็จสิ้นภารกิจ"),
        QStringLiteral("วันที่ครบกำหนด"),
        QStringLiteral("จำนวนวัน"),
        QStringLiteral("ผู้ยืม"),
        QStringLiteral("เลขที่ยืม"),
        QStringLiteral("จำนวนเงินยืม"),
        QStringLiteral("จำนวนเงินส่งใช้"),
        QStringLiteral("คงเหลือ"),
        QStringLiteral("เอกสารอยู่ระหว่างการตรวจสอบและวางฎีกา"),
        QStringLiteral("คงเหลือหักวางฎีกา"),
        QStringLiteral("รอตรวจสอบ"),
        QStringLiteral("วัตถุประสงค์"),
        QStringLiteral("หมาเหตุ"),
        QStringLiteral("วันที่ครบกำหดน(ขยายเวลา)"),
        QStringLiteral("หมายเหตุขยายเวลา1"),
        QStringLiteral("หมายเหตุขยายเวลา2"),
        QStringLiteral("หมายเหตุขยายเวลา3"),
    };
    return t;
}

// The four amounts of a contract, and their sums over a department or the
// whole list.
struct Amounts {
    Money loan, repaid, voucher, inspection;
    // Sums field by field. A department subtotal and the grand total each take every contract row
    // once.
    void add(const Amounts& a)
    {
        loan = loan + a.loan;
        repaid = repaid + a.repaid;
        voucher = voucher + a.voucher;
        inspection = inspection + a.inspection;
    }
    // Columns 7 to 12: loan, repaid, balance, voucher, balance less voucher,
    // awaiting inspection.
    QStringList cells() const
    {
        // Example: loan 10000, repaid 4000 and voucher 1000 give a balance of 6000 and a balance
        // less voucher of 5000. Both are worked out here, not read from the query.
        return {loan.format(),    repaid.format(), (loan - repaid).format(), voucher.format(),
                (loan - repaid - voucher).format(), inspection.format()};
    }
};

// A subtotal or total row: a caption in column 6, the amounts in 7 to 12.
QStringList sumRow(const QString& first, const QString& caption, const Amounts& a)
{
    // The list starts with kColumns empty strings, so every index up to 18 exists. Column 0 stays
    // blank and the marker goes in column 1.
    QStringList row(kColumns);
    row[1] = first;
    row[6] = caption;
    const QStringList amounts = a.cells();
    for (int i = 0; i < amounts.size(); ++i)
        row[7 + i] = amounts[i];
    return row;
}

// Appended to both statements. Each adds a text column of a date as day/month/year, with the year
// plus 543. Day and month are not zero-padded, so day 5 of month 3 starts "5/3/". All four are
// shown in the grid, and every date they read has to be in the GROUP BY.
const QString kDateTexts[] = {
    QStringLiteral(",CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2"),
    QStringLiteral(",CONCAT( DAY([loan_due_date]), '/', MONTH([loan_due_date]), '/',YEAR([loan_due_date])+543) AS loan_due_date2"),
    QStringLiteral(",CONCAT( DAY([loan_due_Extend_date]), '/', MONTH([loan_due_Extend_date]), '/',YEAR([loan_due_Extend_date])+543) AS loan_due_Extend_date2"),
    QStringLiteral(",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS success_date2"),
};

} // namespace

// ADOQuery1 is bound to the given connection and owned by the window. Every widget is created with
// a parent, so Qt deletes it along with the window.
TfrmRep_LoanDebt_Less_Equal_More_Detail::TfrmRep_LoanDebt_Less_Equal_More_Detail(db::Connection& connection,
                                                                                 QWidget* parent)
    : QWidget(parent), ADOQuery1(std::make_unique<db::Query>(connection))
{
    setObjectName(QStringLiteral("frmRep_LoanDebt_Less_Equal_More_Detail"));
    const QString heading = QStringLiteral("1.8 รายงานข้อมูลลูกหนี้คงค้างรายตัว (แสดงลูกหนี้ไม่ถึง/ถึง/เกินกำหนด)");
    setWindowTitle(heading);
    Label2 = ui::heading(this, "Label2", heading, 1.4);
    edtProcess_date = ui::maskEdit(this, "edtProcess_date", ui::kDateMask);
    edtProcess_date->setMaxLength(10);
    Label1 = ui::label(this, "Label1", QStringLiteral("วันที่ ประมวลผล"), edtProcess_date);

    GroupBox5 = new QGroupBox(QStringLiteral("วันที่ครบกำหนด"), this);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    RadioButton1 = ui::radioButton(GroupBox5, "RadioButton1", QStringLiteral("ยังไม่ถึงกำหนดชำระ"));
    RadioButton2 = ui::radioButton(GroupBox5, "RadioButton2", QStringLiteral("ครบกำหนด"));
    RadioButton3 = ui::radioButton(GroupBox5, "RadioButton3", QStringLiteral("เกินกำหนดชำระ"));
    auto* dueRow = new QHBoxLayout(GroupBox5);
    dueRow->addWidget(RadioButton1);
    dueRow->addWidget(RadioButton2);
    dueRow->addWidget(RadioButton3);
    // The basis buttons form a group of their own.
    auto* basisBox = new QWidget(this);
    // Qt makes radio buttons exclusive among siblings of one parent. Under their own basisBox,
    // checking a basis button does not uncheck a due-state button in GroupBox5.
    RadioButton6 = ui::radioButton(basisBox, "RadioButton6", QStringLiteral("เดิม"));
    RadioButton7 = ui::radioButton(basisBox, "RadioButton7", QStringLiteral("ใหม่"));
    auto* basisRow = new QHBoxLayout(basisBox);
    basisRow->addWidget(RadioButton6);
    basisRow->addWidget(RadioButton7);

    btnShow_data = ui::button(this, "btnShow_data", QStringLiteral("แสดงผลข้อมูล"));
    btnExit1 = ui::button(this, "btnExit1", QStringLiteral("กลับสู่เมนูหลัก"));
    ui::connectGuarded(btnShow_data, &QPushButton::clicked, this,
                       &TfrmRep_LoanDebt_Less_Equal_More_Detail::btnShow_dataClick);
    ui::connectGuarded(btnExit1, &QPushButton::clicked, this, &TfrmRep_LoanDebt_Less_Equal_More_Detail::btnExit1Click);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Created without a parent. addTab reparents it to the tab widget.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("รายงาน"));
    StringGrid1 = new ui::StringGrid(TabSheet1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnsResizable(true);
    btnExp_Excel = ui::button(TabSheet1, "btnExp_Excel", QStringLiteral("Export Excel"));
    ui::connectGuarded(btnExp_Excel, &QPushButton::clicked, this,
                       &TfrmRep_LoanDebt_Less_Equal_More_Detail::btnExp_ExcelClick);
    auto* tab = new QVBoxLayout(TabSheet1);
    auto* tabButtons = new QHBoxLayout;
    tabButtons->addWidget(btnExp_Excel);
    tabButtons->addStretch();
    tab->addLayout(tabButtons);
    // Stretch factor 1 gives the grid all the spare height under the export button.
    tab->addWidget(StringGrid1, 1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Read-only: the memo only shows the statement text that btnShow_dataClick puts there.
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMinimumWidth(220);

    auto* inputs = new QHBoxLayout;
    inputs->addWidget(Label1);
    inputs->addWidget(edtProcess_date);
    inputs->addWidget(GroupBox5);
    inputs->addWidget(basisBox);
    inputs->addWidget(btnShow_data);
    inputs->addWidget(btnExit1);
    inputs->addStretch();
    auto* body = new QHBoxLayout;
    // The tabs take four parts of the width and the memo one.
    body->addWidget(PageControl1, 4);
    body->addWidget(Memo1, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label2);
    v->addLayout(inputs);
    v->addLayout(body, 1);

    // Called last because it sets text and check states on widgets created above.
    FormCreate();
}

TfrmRep_LoanDebt_Less_Equal_More_Detail::~TfrmRep_LoanDebt_Less_Equal_More_Detail() = default;

void TfrmRep_LoanDebt_Less_Equal_More_Detail::FormCreate()
{
    // The date field starts at the session's today text. The first due state and the first basis
    // are the checked defaults.
    edtProcess_date->setText(session().Today_BE);
    RadioButton1->setChecked(true);
    RadioButton6->setChecked(true);
    try {
        // Builds a sheet before any run, so an export before the first run still has a layout.
        layout_ = sheetLayout(ProcessDate::parse(edtProcess_date->text()), DueState::NotYetDue);
    } catch (const ConversionError&) {
        // Today's text was refused by ProcessDate::parse. The sheet is built from a default
        // ProcessDate instead.
        layout_ = sheetLayout(ProcessDate{}, DueState::NotYetDue);
    }
}

// RadioButton2 and RadioButton3 are tested in that order. If neither is checked, including when
// none of the three is, the result is NotYetDue.
TfrmRep_LoanDebt_Less_Equal_More_Detail::DueState TfrmRep_LoanDebt_Less_Equal_More_Detail::chosenDueState() const
{
    if (RadioButton2->isChecked())
        return DueState::Due;
    if (RadioButton3->isChecked())
        return DueState::Overdue;
    return DueState::NotYetDue;
}

void TfrmRep_LoanDebt_Less_Equal_More_Detail::addStatement(db::Query& q, const ProcessDate& date, DueState due,
                                                          Basis basis)
{
    // op carries the last closing bracket of dueLine. DATEDIFF(DAY, processing date, due date) is
    // positive when the due date is later. Example: processed on day 10, due on day 15 gives 5,
    // not yet due. Due on day 10 gives 0, due. Due on day 8 gives -2, overdue.
    const QString op = due == DueState::NotYetDue ? QStringLiteral(">0)")
                       : due == DueState::Due     ? QStringLiteral("=0)")
                                                  : QStringLiteral("<0)");
    const QString dueLine =
        QStringLiteral("And ((DATEDIFF(DAY,") + lit(date.iso) + QStringLiteral(", TLD_Main_LoanDebtor.loan_due_date) ) ") + op;
    // A contract is identified by its profit centre and number, and each
    // centre keeps its own department list: departments, inspection records
    // and repayments are joined on the profit centre as well, so a shared
    // number or code never doubles a row or an amount.
    if (basis == Basis::Stored) {
        q.add(QStringLiteral("Select TLD_Main_LoanDebtor.Contract_id,TLD_Main_LoanDebtor.Fact_code,TLD_Main_LoanDebtor.Dept_Code,loan_date,TLD_Main_LoanDebtor.success_date,TLD_Main_LoanDebtor.NoDate_loan,TLD_Main_LoanDebtor.Important_doc"));
        q.add(QStringLiteral(",TLD_Main_LoanDebtor.loan_deega_money,TLD_Main_LoanDebtor.loan_deega_date,TLD_Main_LoanDebtor.loan_object,TLD_Main_LoanDebtor.loan_due_date"));
        q.add(QStringLiteral(",TLD_Main_LoanDebtor.loan_emp_name,TLD_Main_LoanDebtor.loan_money,TLD_Main_LoanDebtor.remark2,song_chai_money"));
        q.add(QStringLiteral(",TLD_Main_LoanDebtor.Extend_time,TLD_Main_LoanDebtor.Extend_time2,TLD_Main_LoanDebtor.Extend_time3"));
        q.add(QStringLiteral(",TLD_Main_LoanDebtor.Dept_Code,TLDR_DeptCode.Dept_Name,TLD_Main_LoanDebtor.Profit_code"));
        for (const QString& line : kDateTexts)
            q.add(line);
        q.add(QStringLiteral(", DATEDIFF(DAY,") + lit(date.iso) + QStringLiteral(", TLD_Main_LoanDebtor.loan_due_date)  as num_loandate "));
        // Here the inspection sum is not wrapped in ISNULL. The dated basis wraps it, so under
        // that basis a contract with no inspection rows reports 0.
        q.add(QStringLiteral(",sum(TLD_MainInspction.Berg_Money) as Berg_Money"));
        q.add(QStringLiteral("From TLD_Main_LoanDebtor LEFT join TLDR_DeptCode"));
        q.add(QStringLiteral("On TLD_Main_LoanDebtor.Profit_code=TLDR_DeptCode.Profit_code AND TLD_Main_LoanDebtor.Dept_Code=TLDR_DeptCode.Dept_Code"));
        // The inspection rows are summed per profit centre and contract in a derived table,
        // leaving out status 'C'. Each contract then joins at most one summed row.
        q.add(QStringLiteral("LEFT JOIN (SELECT Profit_code,Contract_id,sum(Berg_Money) as Berg_Money"));
        q.add(QStringLiteral("FROM TLD_MainInspction"));
        q.add(QStringLiteral("WHERE TLD_MainInspction.Inspection_status<>'C'"));
        q.add(QStringLiteral("Group BY Profit_code,Contract_id)"));
        q.add(QStringLiteral("TLD_MainInspction on TLD_Main_LoanDebtor.Profit_code=TLD_MainInspction.Profit_code AND TLD_Main_LoanDebtor.Contract_id=TLD_MainInspction.Contract_id"));
        // A missing stored total counts as nothing repaid.
        q.add(QStringLiteral("Where isnull(TLD_Main_LoanDebtor.loan_money,0) <> isnull(TLD_Main_LoanDebtor.song_chai_money,0) "));
        q.add(dueLine);
    } else {
        q.add(QStringLiteral("Select TLD_Main_LoanDebtor.Contract_id,TLD_Main_LoanDebtor.Fact_code,TLD_Main_LoanDebtor.Dept_Code,loan_date,TLD_Main_LoanDebtor.success_date"));
        q.add(QStringLiteral(",TLD_Main_LoanDebtor.NoDate_loan,TLD_Main_LoanDebtor.Important_doc"));
        q.add(QStringLiteral(",TLD_Main_LoanDebtor.loan_deega_money,TLD_Main_LoanDebtor.loan_deega_date,TLD_Main_LoanDebtor.loan_object,TLD_Main_LoanDebtor.loan_due_date"));
        q.add(QStringLiteral(",TLD_Main_LoanDebtor.loan_emp_name,TLD_Main_LoanDebtor.loan_money,TLD_Main_LoanDebtor.remark2"));
        q.add(QStringLiteral(",TLD_Main_LoanDebtor.Extend_time,TLD_Main_LoanDebtor.Extend_time2,TLD_Main_LoanDebtor.Extend_time3"));
        q.add(QStringLiteral("--,song_chai_money"));
        q.add(QStringLiteral(",TLD_Main_LoanDebtor.Dept_Code,TLDR_DeptCode.Dept_Name,TLD_Main_LoanDebtor.Profit_code"));
        for (const QString& line : kDateTexts)
            q.add(line);
        // The processing date is passed as a literal from lit, and the same literal is used in the
        // due test and the day count.
        q.add(QStringLiteral(", DATEDIFF(DAY,") + lit(date.iso) + QStringLiteral(", TLD_Main_LoanDebtor.loan_due_date)  as num_loandate"));
        q.add(QStringLiteral(",ISNULL(sum(TLD_MainInspction.Berg_Money),0) as Berg_Money"));
        // Repayments under this basis are the dated sum from TLD_Received1, not the stored column.
        // ISNULL makes a contract with no repayments count as 0 repaid.
        q.add(QStringLiteral(",ISNULL(SUM(TLD_Received1.Received_M),0) AS song_chai_money"));
        q.add(QStringLiteral("From TLD_Main_LoanDebtor LEFT join TLDR_DeptCode"));
        q.add(QStringLiteral("On TLD_Main_LoanDebtor.Profit_code=TLDR_DeptCode.Profit_code AND TLD_Main_LoanDebtor.Dept_Code=TLDR_DeptCode.Dept_Code"));
        q.add(QStringLiteral("    LEFT JOIN (SELECT Profit_code,Contract_id,sum(Berg_Money) as Berg_Money"));
        q.add(QStringLiteral("    FROM TLD_MainInspction"));
        q.add(QStringLiteral("    WHERE TLD_MainInspction.Inspection_status<>'C'"));
        q.add(QStringLiteral("    Group BY Profit_code,Contract_id)"));
        q.add(QStringLiteral("    TLD_MainInspction on TLD_Main_LoanDebtor.Profit_code=TLD_MainInspction.Profit_code AND TLD_Main_LoanDebtor.Contract_id=TLD_MainInspction.Contract_id"));
        q.add(QStringLiteral("\tLEFT JOIN (Select TLD_Received.Profit_code,TLD_Received.Contract_id,SUM(TLD_Received.Amount_received) AS Received_M"));
        q.add(QStringLiteral("\tFROM TLD_Received"));
        // Reorders the received-date text from characters 7 to 10, 4 to 5 and 1 to 2 into year,
        // month and day. So "05/03/YYYY" becomes "YYYY0305", which is compared as text with
        // date.beKey. The order holds only when the stored text has that fixed dd/mm/yyyy layout.
        q.add(QStringLiteral("    WHERE SUBSTRING(TLD_Received.Date_Received,7,4)+SUBSTRING(TLD_Received.Date_Received,4,2)+SUBSTRING(TLD_Received.Date_Received,1,2) <= ")
              + lit(date.beKey));
        q.add(QStringLiteral("\tGROUP BY TLD_Received.Profit_code,TLD_Received.Contract_id"));
        q.add(QStringLiteral("\t) TLD_Received1 ON TLD_Main_LoanDebtor.Profit_code=TLD_Received1.Profit_code AND TLD_Main_LoanDebtor.Contract_id=TLD_Received1.Contract_id"));
        // Drops contracts fully repaid by the processing date. Example: a loan of 10000 with 10000
        // received by then is left out. With 4000 received, it stays with a balance of 6000.
        q.add(QStringLiteral("Where TLD_Main_LoanDebtor.loan_money <> ISNULL(TLD_Received1.Received_M,0)"));
        // Leaves out contracts lent after the processing date, which the stored basis keeps.
        q.add(QStringLiteral("AND TLD_Main_LoanDebtor.loan_date <=") + lit(date.iso));
        q.add(dueLine);
    }
    // Both statements select aggregate sums, so the plain columns they select are listed here.
    // loan_due_Extend_date is listed for its date text.
    q.add(QStringLiteral("GROUP BY TLD_Main_LoanDebtor.Profit_code,TLD_Main_LoanDebtor.Contract_id,TLD_Main_LoanDebtor.Fact_code,TLD_Main_LoanDebtor.Dept_Code,loan_date,TLD_Main_LoanDebtor.success_date,TLD_Main_LoanDebtor.NoDate_loan,TLD_Main_LoanDebtor.Important_doc"));
    q.add(QStringLiteral(",TLD_Main_LoanDebtor.loan_deega_money,TLD_Main_LoanDebtor.loan_deega_date,TLD_Main_LoanDebtor.loan_object,TLD_Main_LoanDebtor.loan_due_date"));
    q.add(QStringLiteral(",TLD_Main_LoanDebtor.loan_due_Extend_date"));
    q.add(QStringLiteral(",TLD_Main_LoanDebtor.loan_emp_name,TLD_Main_LoanDebtor.loan_money,TLD_Main_LoanDebtor.remark2,song_chai_money"));
    q.add(QStringLiteral(",TLD_Main_LoanDebtor.Extend_time,TLD_Main_LoanDebtor.Extend_time2,TLD_Main_LoanDebtor.Extend_time3"));
    q.add(QStringLiteral(",TLD_Main_LoanDebtor.Dept_Code,TLDR_DeptCode.Dept_Name"));
    // Each profit centre's department is a group of its own.
    q.add(QStringLiteral("Order by TLD_Main_LoanDebtor.Dept_Code,TLD_Main_LoanDebtor.Profit_code,TLD_Main_LoanDebtor.Contract_id"));
}

void TfrmRep_LoanDebt_Less_Equal_More_Detail::btnShow_dataClick()
{
    // Every input is read before anything runs: a refused date leaves the
    // grid, the memo and the sheet of the previous run as they were.
    const ProcessDate date = ProcessDate::parse(edtProcess_date->text());
    const DueState due = chosenDueState();
    const Basis basis = RadioButton7->isChecked() ? Basis::Dated : Basis::Stored;

    db::Query& q = *ADOQuery1;
    // clear empties the statement so addStatement starts afresh and does not add to the previous
    // run's lines.
    q.close();
    q.clear();
    addStatement(q, date, due, basis);
    // The memo gets the text before open, so it shows the statement even when opening raises.
    // layout_ and the grid change only after open returns, so a failed open keeps the previous
    // run's sheet and rows.
    Memo1->setPlainText(q.text());
    q.open();
    layout_ = sheetLayout(date, due);

    ui::StringGrid* g = StringGrid1;
    // Resets the grid to the title row and one blank row. The first addRow writes row 1, so this
    // blank row is reused rather than added to.
    g->setColCount(kColumns);
    g->setRowCount(2);
    // Only columns 0 to 6 get set widths. The others keep the grid's own widths.
    g->setColWidth(0, 30);
    g->setColWidth(1, 180);
    for (int c = 2; c <= 6; ++c)
        g->setColWidth(c, 100);
    for (int c = 0; c < kColumns; ++c) {
        g->setCell(c, 0, titles().at(c));
        g->setCell(c, 1, QString());
    }

    int next = 1;
    // Each call adds one row at index next and writes all 19 cells. QStringList::value gives an
    // empty string past the end, so {} writes a blank row.
    const auto addRow = [&](const QStringList& cells) {
        g->setRowCount(next + 1);
        for (int c = 0; c < kColumns; ++c)
            g->setCell(c, next, cells.value(c));
        ++next;
    };
    const QString stars = QStringLiteral("**************");
    const QString deptTotal = QStringLiteral("รวม(หน่วยงาน)");
    // Both read the query's current record, so they are valid only inside the loop, while the
    // query is not at eof.
    const auto text = [&q](const char* field) { return q.fieldByName(QLatin1String(field)).asString(); };
    const auto money = [&q](const char* field) { return q.fieldByName(QLatin1String(field)).asMoney(); };
    // The leading apostrophe keeps a date a text cell in the spreadsheet.
    const auto date2 = [&](const char* field) { return QLatin1Char('\'') + text(field); };

    Amounts dept, grand;
    QString previous; // profit centre and department of the last row
    bool first = true;
    int seq = 1;
    for (; !q.eof(); q.next()) {
        const QString code = text("Dept_Code");
        // The key joins profit centre and department with a tab. This keeps centre "P1" with
        // department "2D" apart from centre "P12" with department "D". An empty department code
        // gives the empty key whatever the centre is.
        const QString key = code.isEmpty() ? QString() : text("Profit_code") + QLatin1Char('\t') + code;
        // On a change of key, the previous department's subtotal is written first, then its sums
        // and the sequence number restart. This relies on the ORDER BY keeping each key's rows
        // together. A key seen again later would get a second heading and a second subtotal.
        if (key != previous && !first) {
            addRow(sumRow(stars, deptTotal, dept));
            dept = {};
            seq = 1;
        }
        if (key != previous) {
            QStringList heading(kColumns);
            // The heading shows only the department code and name. Two profit centres with the
            // same code and name get identical headings.
            heading[1] = QLatin1Char('(') + code + QLatin1Char(')') + text("Dept_Name");
            addRow(heading);
        }
        // The order is loan, repaid, voucher, inspection. cells() turns it into columns 7 to 12.
        const Amounts a{money("loan_money"), money("song_chai_money"), money("loan_deega_money"), money("Berg_Money")};
        // Columns 0 to 6: sequence, loan date, mission end date, due date, day count from the
        // statement, borrower and contract number. Columns 13 to 18 follow the amounts.
        QStringList row{QString::number(seq), date2("loan_date2"), date2("success_date2"), date2("loan_due_date2"),
                        text("num_loandate"), text("loan_emp_name"), text("Contract_id")};
        row << a.cells();
        row << text("loan_object") << text("remark2") << date2("loan_due_Extend_date2") << text("Extend_time")
            << text("Extend_time2") << text("Extend_time3");
        addRow(row);
        dept.add(a);
        grand.add(a);
        previous = key;
        first = false;
        ++seq;
    }
    // After the loop: a blank row, the last department's subtotal, a blank row and the grand
    // total. With no rows returned, both sum rows are still written, with default Amounts values.
    addRow({});
    addRow(sumRow(stars, deptTotal, dept));
    addRow({});
    addRow(sumRow(QString(), QStringLiteral("รวมทั้งสิ้น "), grand));
    // Keeps the title row fixed at the top of the grid while scrolling.
    g->setFixedRows(1);
}

// Static, so it depends only on the date and the due state. btnShow_dataClick and FormCreate are
// the callers that store its result.
SheetLayout TfrmRep_LoanDebt_Less_Equal_More_Detail::sheetLayout(const ProcessDate& date, DueState due)
{
    SheetLayout l;
    l.fileStem = QStringLiteral("Rep_LoanDebt_Less_Equal_More_Detail");
    l.lastColumn = 19;
    l.title = QStringLiteral("1.8 รายงานข้อมูลลูกหนี้คงค้างรายตัว (แสดงลูกหนี้ไม่ถึง/ถึง/เกินกำหนด) ");
    l.titleFont = {QString(), 16, DarkBlue, false};
    const QString suffix = due == DueState::NotYetDue ? QStringLiteral("  ยังไม่ครบกำหนด ")
                           : due == DueState::Due     ? QStringLiteral("  ครบกำหนด")
                                                      : QStringLiteral("  เกินกำหนด ");
    // Without any typed date text the as-of line is empty and the due-state suffix is dropped too.
    l.asOfText = date.typed.isEmpty() ? QString() : asOfDateText(date.typed) + suffix;
    l.asOfFont = {ReportFont, 14, DarkBlue, true};
    l.row3Font = {ReportFont, 14, DarkBlue, false};
    l.headerRow.fontColor = DarkBlue;
    l.headerRow.fill = LightBlue;
    l.headerRow.align = HAlign::Center;
    l.headerRow.wrap = true;
    l.headerRow.height = 59;
    l.dataFont = {ReportFont, 14, std::nullopt, false};
    l.pageBreakMarkers = false;
    // Only K, the lodged vouchers, takes the money format; the other amounts
    // keep the General format.
    l.columnFormats = {{QStringLiteral("K"), MoneyFormat, HAlign::Right},
                       {QStringLiteral("A"), QString(), HAlign::Center},
                       {QStringLiteral("C"), QString(), HAlign::Center},
                       {QStringLiteral("H:J"), QString(), HAlign::Center},
                       {QStringLiteral("B"), QString(), HAlign::Left}};
    // One width per column, 19 in all, for columns A to S, which matches lastColumn.
    l.columnWidths = {4, 8.3, 8.3, 8.3, 8.4, 22, 11.3, 13, 10, 10, 12, 12, 12, 40, 40, 20, 15, 15, 15};
    l.printTitleLastRow = 4;
    return l;
}

// Writes whatever the grid shows with layout_ from the last run that opened its statement, or the
// one set in FormCreate before any run.
void TfrmRep_LoanDebt_Less_Equal_More_Detail::btnExp_ExcelClick() { exportWorksheet(*StringGrid1, layout_); }

void TfrmRep_LoanDebt_Less_Equal_More_Detail::btnExit1Click() { ui::closeChildWindow(this); }

} // namespace ld::reports
