/*
 * Window for looking up advance contracts, with its search, detail panel and export. Button1Click
 * reads the checked criteria into a LoanInquirySearch and builds the statement on ADOQuery1. It
 * shows the statement text in Memo1 and lists the rows in StringGrid1, keeping each row's profit
 * centre in listedProfit_. btnShow_DetailClick takes the selected row and checks its profit centre
 * against the session's. It then runs three statements in turn on the same ADOQuery1 to fill
 * Panel2: the contract, its repayments and its inspections. ADOQuery1 is the only query object;
 * each use closes and clears it before adding new lines. The export writes StringGrid1 with the
 * layout sheetLayout returns.
 */
#include "UQuery_LoandDebt.h"

#include "LoanInquiryStatements.h"

#include "register/session_context.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/Money.h"
#include "register/DeptListItem.h"
#include "contracts/ContractListGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WidgetBuilders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace ld::reports {

using ui::button;
using ui::checkBox;
using ui::lineEdit;

namespace {

const QString kNotFound = QStringLiteral("ไม่พบข้อมูลที่ต้องการ");
const QString kContractNotFound = QStringLiteral("ไม่พบเลขทีสัญญา กรุณาใส่ใหม่");
// Starting text of the amount boxes that FormCreate resets.
const QString kZero = QStringLiteral("0.00");

// Amount boxes are right-aligned; text boxes keep the default alignment.
QLineEdit* readOnlyBox(QWidget* parent, const char* name, bool amount = false)
{
    QLineEdit* e = lineEdit(parent, name);
    e->setReadOnly(true);
    if (amount)
        e->setAlignment(Qt::AlignRight);
    return e;
}

// Both colour roles are set, so the text turns red whichever of the two the widget draws its
// caption with.
void paintRed(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    p.setColor(QPalette::ButtonText, Qt::red);
    w->setPalette(p);
}

// A missing amount counts as 0 (NULL reads as 0).
Money amountOf(const db::Query& query, const QString& field) { return query.fieldByName(field).asMoney(); }

QString textOf(const db::Query& query, const QString& field) { return query.fieldByName(field).asString(); }

// The shape of the two detail lists: 6 columns and 2 rows, the widths, the
// titles in row 0, row 1 cleared.
void prepareDetailGrid(ui::StringGrid* grid, const QStringList& titles)
{
    // One width per column. `titles` must hold at least six entries. Row 1 is cleared, so a detail
    // with no records shows the titles above one blank row.
    static constexpr int kWidths[6] = {30, 30, 70, 120, 300, 100};
    grid->setColCount(6);
    grid->setRowCount(2);
    for (int c = 0; c < 6; ++c) {
        grid->setColWidth(c, kWidths[c]);
        grid->setCell(c, 0, titles.at(c));
        grid->setCell(c, 1, QString());
    }
    grid->setFixedRows(1);
}

} // namespace

// ADOQuery1 is created in the initialiser list, before FormCreate fills the department list
// through it. The connection must therefore be usable when the window is built.
TfrmQuery_LoandDebt::TfrmQuery_LoandDebt(db::Connection& connection, QWidget* parent)
    : QWidget(parent), ADOQuery1(std::make_unique<db::Query>(connection))
{
    setObjectName(QStringLiteral("frmQuery_LoandDebt"));
    setWindowTitle(QStringLiteral("การสอบถามข้อมูลเงินยืม"));

    // Both builders must run before the layout below, which places the widgets they create
    // (StringGrid1, Memo1, the row buttons, Panel2).
    buildSearchArea();
    buildDetailPanel();

    // The master list above, the detail panel below it; both stay usable, so
    // another row can be picked and shown while the panel is open.
    auto* split = new QSplitter(Qt::Vertical, this);
    auto* master = new QWidget(split);
    auto* mv = new QVBoxLayout(master);
    mv->setContentsMargins(0, 0, 0, 0);
    auto* listAndStatement = new QHBoxLayout;
    // The list takes four parts of the width for each one part given to the statement text.
    listAndStatement->addWidget(StringGrid1, 4);
    listAndStatement->addWidget(Memo1, 1);
    mv->addLayout(listAndStatement, 1);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(btnShow_Detail);
    rowButtons->addWidget(btnExp_Excel1);
    rowButtons->addStretch();
    mv->addLayout(rowButtons);
    split->addWidget(master);
    split->addWidget(Panel2);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    // Together with the non-collapsible splitter, this keeps the list visible and usable while the
    // detail panel takes its half.
    StringGrid1->setMinimumHeight(140);
    split->setChildrenCollapsible(false);

    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(GroupBox1);
    v->addWidget(split, 1);

    FormCreate();
}

TfrmQuery_LoandDebt::~TfrmQuery_LoandDebt() = default;

// ---------------------------------------------------------------- building

void TfrmQuery_LoandDebt::buildSearchArea()
{
    Label1 = ui::heading(this, "Label1", QStringLiteral("การสอบถามข้อมูลเงินยืม"), 1.4);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    QWidget* g = GroupBox1;
    CheckBox1 = checkBox(g, "CheckBox1", QStringLiteral("เลขที่สัญญา"));
    edtContract_id1 = ui::maskEdit(g, "edtContract_id1", QStringLiteral("!99/9999;"));
    CheckBox2 = checkBox(g, "CheckBox2", QStringLiteral("วัตถุประสงค์การยืม *"));
    edtloan_object1 = lineEdit(g, "edtloan_object1");
    CheckBox3 = checkBox(g, "CheckBox3", QStringLiteral("ชื่อผู้ยืม *"));
    edtloan_emp_name1 = lineEdit(g, "edtloan_emp_name1");
    CheckBox4 = checkBox(g, "CheckBox4", QStringLiteral("จำนวนยืม"));
    edtloan_money1 = lineEdit(g, "edtloan_money1");
    edtloan_money1->setAlignment(Qt::AlignRight);
    CheckBox5 = checkBox(g, "CheckBox5", QStringLiteral("เลขที่หนังสือต้นเรื่อง *"));
    edtBook_No1 = lineEdit(g, "edtBook_No1");
    CheckBox6 = checkBox(g, "CheckBox6", QStringLiteral("เลขที่รับ"));
    edtReceive_No1 = lineEdit(g, "edtReceive_No1");
    CheckBox7 = checkBox(g, "CheckBox7", QStringLiteral("เลขที่ตั้งหนี้"));
    edtDebt_number1 = lineEdit(g, "edtDebt_number1");
    CheckBox8 = checkBox(g, "CheckBox8", QStringLiteral("หน่วยงาน"));
    // Filled by fillDepartmentList. Button1Click takes the code from the selected item with
    // DeptCodeOfItem.
    cmbDept_Code1 = new QComboBox(g);
    cmbDept_Code1->setObjectName(QStringLiteral("cmbDept_Code1"));
    cmbDept_Code1->setMinimumContentsLength(30);
    CheckBox9 = checkBox(g, "CheckBox9", QStringLiteral("ยังส่งใช้ไม่ครบ"));
    paintRed(CheckBox9);

    Button1 = button(g, "Button1", QStringLiteral("แสดงข้อมูล"));
    Button2 = button(g, "Button2", QStringLiteral("กลับสู่เมนูหลัก"));
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TfrmQuery_LoandDebt::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmQuery_LoandDebt::Button2Click);

    // Three columns of criteria, each a check box and its input box.
    auto* grid = new QGridLayout(g);
    // Pair `col` takes grid columns col*2 and col*2+1. The three pairs fill columns 0–5, and the
    // buttons go in column 6 across three rows. A null input leaves its cell empty, as for
    // CheckBox9.
    auto put = [grid](int row, int col, QWidget* check, QWidget* input) {
        grid->addWidget(check, row, col * 2);
        if (input)
            grid->addWidget(input, row, col * 2 + 1);
    };
    put(0, 0, CheckBox1, edtContract_id1);
    put(1, 0, CheckBox2, edtloan_object1);
    put(2, 0, CheckBox3, edtloan_emp_name1);
    put(0, 1, CheckBox4, edtloan_money1);
    put(1, 1, CheckBox5, edtBook_No1);
    put(2, 1, CheckBox6, edtReceive_No1);
    put(0, 2, CheckBox7, edtDebt_number1);
    put(1, 2, CheckBox8, cmbDept_Code1);
    put(2, 2, CheckBox9, nullptr);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 6, 3, 1);
    // Only the input columns (1, 3, 5) stretch, so the check boxes keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);

    StringGrid1 = new ui::StringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnsResizable(true);
    // The list is shaped before any search so its titles show on an empty window. Button1Click
    // re-prepares it with the same column-4 choice.
    entry::prepareContractListGrid(StringGrid1, entry::ContractListColumn4::vendorId());
    btnExp_Excel1 = button(this, "btnExp_Excel1", QStringLiteral("Export Excel"));
    btnShow_Detail = button(this, "btnShow_Detail", QStringLiteral("แสดงรายละเอียด"));
    ui::connectGuarded(btnExp_Excel1, &QPushButton::clicked, this, &TfrmQuery_LoandDebt::btnExp_Excel1Click);
    ui::connectGuarded(btnShow_Detail, &QPushButton::clicked, this, &TfrmQuery_LoandDebt::btnShow_DetailClick);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Without wrapping, each statement line added by the builders stays on its own line.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
}

void TfrmQuery_LoandDebt::buildDetailPanel()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    QWidget* p = Panel2;
    Label2 = new QLabel(QStringLiteral("สอบถามข้อมูล"), p);
    Label2->setObjectName(QStringLiteral("Label2"));
    paintRed(Label2);
    QFont heading = Label2->font();
    heading.setBold(true);
    Label2->setFont(heading);

    edtContract_id2 = readOnlyBox(p, "edtContract_id2");
    edtDept_Name2 = readOnlyBox(p, "edtDept_Name2");
    edtFact_code2 = readOnlyBox(p, "edtFact_code2");
    edtloan_emp_name2 = readOnlyBox(p, "edtloan_emp_name2");
    edtloan_date2 = readOnlyBox(p, "edtloan_date2");
    edtloan_money2 = readOnlyBox(p, "edtloan_money2", true);
    edtloan_due_date2 = readOnlyBox(p, "edtloan_due_date2");
    edtloan_object2 = readOnlyBox(p, "edtloan_object2");
    edtsong_chai_money2 = readOnlyBox(p, "edtsong_chai_money2", true);
    edtloan_deega_money2 = readOnlyBox(p, "edtloan_deega_money2", true);
    edtloan_deega_date2 = ui::maskEdit(p, "edtloan_deega_date2", ui::kDateMask);
    edtloan_deega_date2->setReadOnly(true);
    edtSumSongChai_Deega2 = readOnlyBox(p, "edtSumSongChai_Deega2", true);
    edtTotal2 = readOnlyBox(p, "edtTotal2", true);
    edtremark2 = readOnlyBox(p, "edtremark2");
    // Read-only, yet capped at 150 characters.
    edtremark2->setMaxLength(150);

    auto* boxes = new QGridLayout;
    auto put = [&](int row, int col, const QString& caption, QWidget* box) {
        boxes->addWidget(ui::label(p, nullptr, caption, box), row, col * 2);
        boxes->addWidget(box, row, col * 2 + 1);
    };
    // Who and what in the first column, dates in the second, amounts in the third.
    put(0, 0, QStringLiteral("เลขที่สัญญา"), edtContract_id2);
    put(1, 0, QStringLiteral("หน่วยงาน"), edtDept_Name2);
    put(2, 0, QStringLiteral("รหัสคณะ"), edtFact_code2);
    put(3, 0, QStringLiteral("ชื่อผู้ยืม"), edtloan_emp_name2);
    put(4, 0, QStringLiteral("วัตถุประสงค์การยืม"), edtloan_object2);
    put(0, 1, QStringLiteral("วันที่ยืม"), edtloan_date2);
    put(1, 1, QStringLiteral("วันที่ครบกำหนด"), edtloan_due_date2);
    put(2, 1, QStringLiteral("วันที่วางฏีกา"), edtloan_deega_date2);
    put(3, 1, QStringLiteral("หมายเหตุ"), edtremark2);
    put(0, 2, QStringLiteral("จำนวนเงินยืม"), edtloan_money2);
    put(1, 2, QStringLiteral("รวมเงินส่งใช้"), edtsong_chai_money2);
    put(2, 2, QStringLiteral("เงินวาฏีกา"), edtloan_deega_money2);
    put(3, 2, QStringLiteral("เงินวางฎีกา + เงินส่งใช้"), edtSumSongChai_Deega2);
    put(4, 2, QStringLiteral("เงินคงเหลือ(เงินยืม-ส่งใช้-หักฎีกา)"), edtTotal2);
    boxes->setColumnStretch(1, 2);
    boxes->setColumnStretch(3, 1);
    boxes->setColumnStretch(5, 1);

    // A detail list in its group with its total "รวม... [total] บาท" below.
    auto list = [p](const char* groupName, const QString& caption, const char* gridName, const char* totalName,
                    const QString& totalCaption, QGroupBox*& group, ui::StringGrid*& grid, QLineEdit*& total) {
        group = new QGroupBox(caption, p);
        group->setObjectName(QString::fromLatin1(groupName));
        grid = new ui::StringGrid(group);
        grid->setObjectName(QString::fromLatin1(gridName));
        total = readOnlyBox(group, totalName, true);
        auto* totalRow = new QHBoxLayout;
        totalRow->addStretch();
        totalRow->addWidget(new QLabel(totalCaption, group));
        totalRow->addWidget(total);
        totalRow->addWidget(new QLabel(QStringLiteral("บาท"), group));
        auto* v = new QVBoxLayout(group);
        v->addWidget(grid, 1);
        v->addLayout(totalRow);
    };
    list("GroupBox2", QStringLiteral("ข้อมูล การตรวจสอบ"), "StringGrid2", "edtBerg_Money2",
         QStringLiteral("รวมเงิน"), GroupBox2, StringGrid2, edtBerg_Money2);
    list("GroupBox3", QStringLiteral("รายการส่งใช้เงินยืม"), "StringGrid3", "edtSum_table2",
         QStringLiteral("รวมเงินจากตาราง"), GroupBox3, StringGrid3, edtSum_table2);

    bntExit2 = button(p, "bntExit2", QStringLiteral("ออก"));
    ui::connectGuarded(bntExit2, &QPushButton::clicked, this, &TfrmQuery_LoandDebt::bntExit2Click);

    auto* top = new QHBoxLayout;
    top->addWidget(Label2);
    top->addStretch();
    top->addWidget(bntExit2);
    auto* lists = new QHBoxLayout;
    // The repayment list sits left of the inspection list, whatever order they were built in.
    lists->addWidget(GroupBox3, 1);
    lists->addWidget(GroupBox2, 1);
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(top);
    v->addLayout(boxes);
    v->addLayout(lists, 1);
}

// ---------------------------------------------------------------- creation

void TfrmQuery_LoandDebt::FormCreate()
{
    // The detail panel stays hidden until a contract's detail is first shown.
    Panel2->hide();
    edtContract_id1->clearToBlank();
    for (QLineEdit* e : {edtloan_object1, edtloan_emp_name1, edtBook_No1, edtReceive_No1, edtDebt_number1})
        e->clear();
    edtloan_money1->setText(kZero);
    edtBerg_Money2->setText(kZero);
    edtSum_table2->setText(kZero);
    // "Not yet fully repaid" starts checked, so the first search sets notRepaidOnly.
    CheckBox9->setChecked(true);
    fillDepartmentList();
}

// Runs on ADOQuery1 at creation. With no items nothing is selected, and a department search then
// passes an empty text to DeptCodeOfItem.
void TfrmQuery_LoandDebt::fillDepartmentList()
{
    const QStringList items = activeDepartmentItems(*ADOQuery1);
    cmbDept_Code1->clear();
    cmbDept_Code1->addItems(items);
    if (cmbDept_Code1->count() > 0)
        cmbDept_Code1->setCurrentIndex(0);
}

// ---------------------------------------------------------------- search

void TfrmQuery_LoandDebt::Button1Click()
{
    // The loan amount is read before anything runs: a text that is no number
    // ends the search with the conversion error, and the amount goes into the
    // statement as the number read, never as typed text.
    LoanInquirySearch search;
    // An unchecked criterion leaves its field of `search` untouched; only notRepaidOnly is always
    // set.
    if (CheckBox1->isChecked())
        search.contract = TrimSpace(edtContract_id1->text());
    if (CheckBox2->isChecked())
        search.object = edtloan_object1->text();
    if (CheckBox3->isChecked())
        search.borrower = edtloan_emp_name1->text();
    // Commas are removed before parsing, so "1,250.50" is read as 1250.50.
    if (CheckBox4->isChecked())
        search.loanMoney = Money::parse(DeleteComma(edtloan_money1->text()));
    if (CheckBox5->isChecked())
        search.bookNo = edtBook_No1->text();
    if (CheckBox6->isChecked())
        search.receiveNo = edtReceive_No1->text();
    if (CheckBox7->isChecked())
        search.debtNumber = edtDebt_number1->text();
    if (CheckBox8->isChecked())
        search.deptCode = DeptCodeOfItem(cmbDept_Code1->currentText());
    search.notRepaidOnly = CheckBox9->isChecked();

    db::Query& s = *ADOQuery1;
    // The query is shared with the detail and the department list, so old lines must be cleared
    // before the new statement is added.
    s.close();
    s.clear();
    addLoanInquirySearch(s, search);
    // The text is shown before the statement runs, so it stays visible when opening fails.
    Memo1->setPlainText(s.text());

    // The list is emptied first, so a failed search never leaves rows whose
    // profit centres are no longer known.
    const auto column4 = entry::ContractListColumn4::vendorId();
    listedProfit_.clear();
    entry::prepareContractListGrid(StringGrid1, column4);
    s.open();
    // listedProfit_ holds one profit centre per listed row. Index 0 belongs to grid row 1, below
    // the title row.
    listedProfit_ = entry::fillContractListGrid(StringGrid1, s, column4);
    if (listedProfit_.isEmpty())
        ui::showMessage(kNotFound);
}

// ---------------------------------------------------------------- detail

void TfrmQuery_LoandDebt::btnShow_DetailClick()
{
    // Column 1 of the current row holds the contract number that the three statements look up.
    const int row = StringGrid1->row();
    const QString c = StringGrid1->cell(1, row);
    const QString p = session().Profit_code;

    // The list shows every profit centre while the detail reads the user's
    // own: a listed contract of another profit centre is not found there,
    // even when the user's profit centre has a contract of the same number
    // (that would be a different contract from the one picked).
    const QString rowProfit = listedProfit_.value(row - 1);
    // QList::value returns an empty string for an index out of range, such as before any search.
    // The check is then skipped and the number is looked up in the user's own centre.
    if (!rowProfit.isEmpty() && rowProfit != p) {
        ui::showMessage(kContractNotFound);
        return;
    }

    db::Query& s = *ADOQuery1;

    // 1. The contract with its department.
    s.close();
    s.clear();
    addContractWithDepartment(s, p, c);
    s.open();
    // Returning here leaves Panel2 and its boxes exactly as they were.
    if (s.eof()) {
        ui::showMessage(kContractNotFound);
        return;
    }
    // Read once and reused for both the boxes and the derived sums.
    const Money loan = amountOf(s, QStringLiteral("loan_money"));
    const Money repaid = amountOf(s, QStringLiteral("song_chai_money"));
    const Money voucher = amountOf(s, QStringLiteral("loan_deega_money"));
    edtContract_id2->setText(textOf(s, QStringLiteral("Contract_id")));
    edtDept_Name2->setText(textOf(s, QStringLiteral("Dept_Name")));
    edtFact_code2->setText(textOf(s, QStringLiteral("Fact_code")));
    edtloan_emp_name2->setText(textOf(s, QStringLiteral("loan_emp_name")));
    edtloan_date2->setText(SQLDateToBEDate(textOf(s, QStringLiteral("loan_date"))));
    edtloan_money2->setText(loan.format());
    edtloan_due_date2->setText(SQLDateToBEDate(textOf(s, QStringLiteral("loan_due_date"))));
    edtloan_object2->setText(textOf(s, QStringLiteral("loan_object")));
    // This is the contract's stored repaid total. It need not equal edtSum_table2, which adds up
    // the repayment rows listed below.
    edtsong_chai_money2->setText(repaid.format());
    edtloan_deega_money2->setText(voucher.format());
    // Held in satang, so a fully cleared contract reads 0.00 exactly.
    edtSumSongChai_Deega2->setText((repaid + voucher).format());
    // For example, loan 10,000.00, repaid 3,000.00 and voucher 2,500.00 give 4,500.00 here and
    // 5,500.00 in the box above.
    edtTotal2->setText((loan - repaid - voucher).format());
    edtremark2->setText(textOf(s, QStringLiteral("remark2")));

    // 2. Its repayment rows, in the database's order.
    s.close();
    s.clear();
    addRepaymentRows(s, p, c);
    s.open();
    prepareDetailGrid(StringGrid3, {QStringLiteral("No. "), QStringLiteral("ลำดับ"), QStringLiteral("วันที่"),
                                    QStringLiteral("เงินสด/ใบสำคัญ"), QStringLiteral("รายละเอียด"),
                                    QStringLiteral("จำนวนเงิน")});
    Money repaidRows;
    int n = 0;
    // Each record adds one row after the title row and is numbered from 1. With no records, the
    // grid keeps its blank row 1 and the total reads 0.00.
    for (; !s.eof(); s.next()) {
        ++n;
        StringGrid3->setRowCount(n + 1);
        const Money amount = amountOf(s, QStringLiteral("Amount_received"));
        const QStringList cells{QString::number(n),
                                textOf(s, QStringLiteral("Order_no")),
                                textOf(s, QStringLiteral("Date_Received")),
                                textOf(s, QStringLiteral("Doc_type")),
                                textOf(s, QStringLiteral("Received_detail")),
                                amount.format()};
        for (int col = 0; col < 6; ++col)
            StringGrid3->setCell(col, n, cells.at(col));
        // The total is built from the same amounts the rows display, so it matches the list to the
        // satang.
        repaidRows = repaidRows + amount;
    }
    StringGrid3->setFixedRows(1);
    edtSum_table2->setText(repaidRows.format());

    // 3. Its inspection records.
    s.close();
    s.clear();
    addInspectionRows(s, p, c);
    s.open();
    prepareDetailGrid(StringGrid2, {QStringLiteral("No. "), QStringLiteral("ลำดับ"), QStringLiteral("วันที่"),
                                    QStringLiteral("เลขที่เอกสาร"), QStringLiteral("จำนวนเงิน"),
                                    QStringLiteral("สถานะล่าสุด")});
    // Sums every inspection row the statement returns, whatever its Last_Status.
    Money inspected;
    n = 0;
    for (; !s.eof(); s.next()) {
        ++n;
        StringGrid2->setRowCount(n + 1);
        const Money amount = amountOf(s, QStringLiteral("Berg_Money"));
        const QStringList cells{QString::number(n),
                                textOf(s, QStringLiteral("Inspecttion_Order_no")),
                                textOf(s, QStringLiteral("FN_Receip_Date")),
                                textOf(s, QStringLiteral("Document_no")),
                                amount.format(),
                                textOf(s, QStringLiteral("Last_Status"))};
        for (int col = 0; col < 6; ++col)
            StringGrid2->setCell(col, n, cells.at(col));
        inspected = inspected + amount;
    }
    StringGrid2->setFixedRows(1);
    edtBerg_Money2->setText(inspected.format());

    // 4.
    Panel2->show();
}

// Only hides the panel. Its boxes keep their values until the next detail replaces them.
void TfrmQuery_LoandDebt::bntExit2Click() { Panel2->hide(); }

// ---------------------------------------------------------------- export

SheetLayout TfrmQuery_LoandDebt::sheetLayout()
{
    SheetLayout l;
    l.fileStem = QStringLiteral("Query_LoandDebt");
    // The layout of StringGrid1's export. The detail panel is not exported.
    l.lastColumn = 0; // the grid's own 20 columns, A to T
    l.title = QStringLiteral("รายงานการสอบถามเงินยืม ");
    l.titleFont = {QString(), 16, DarkBlue, false};
    l.asOfText = QString();
    l.asOfFont = {QString(), 14, DarkBlue, false};
    l.headerRow.fontSize = 12;
    l.headerRow.fontColor = DarkBlue;
    l.headerRow.fill = LightBlue;
    l.headerRow.align = sheet::HAlign::Center;
    // The titles are written without changing the header row's font.
    l.headerTakesDataFont = false;
    l.dataFont = {QString(), 12, std::nullopt, false};
    l.pageBreakMarkers = false;
    // No number format: amounts arrive as numbers in the General format.
    l.columnFormats = {{QStringLiteral("A"), QString(), sheet::HAlign::Center}};
    // Twenty widths, one for each column from A to T.
    l.columnWidths = {4, 12, 10, 12, 18, 15, 14.3, 15, 15, 15, 13, 15, 12, 12, 12, 22, 61, 23, 52, 17};
    l.page.orientation = sheet::Orientation::Portrait;
    l.printTitleLastRow = 4;
    return l;
}

// Exports the search list as it currently stands, including titles and any rows from the last
// search.
void TfrmQuery_LoandDebt::btnExp_Excel1Click() { exportWorksheet(*StringGrid1, sheetLayout()); }

// Closes this window as a child window. Nothing is reset first.
void TfrmQuery_LoandDebt::Button2Click() { ui::closeChildWindow(this); }

} // namespace ld::reports
