/*
 * Runs a loan-repayment entry form built from three stacked panels. The lookup panel finds a
 * contract by the session's profit code and the typed number. The contract panel then shows the
 * contract's amounts, its repayment rows and its inspection records. The entry panel overlays the
 * tables to add or edit one repayment row. The lookup stores shownProfit_ and shownContract_, and
 * every later query keys on them, so a lookup must succeed before any contract-panel action. Add
 * and edit set EntryMode, which the save reads. Row saves, deletes and inspection closes each
 * write inside one transaction together with the figure they change.
 */
#include "UEntry_SongchaiMoney.h"

#include "InspectionStatements.h"
#include "RepaymentStatements.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Money.h"
#include "platform/text/TextHelpers.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WidgetBuilders.h"
#include "register/session_context.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ld::entry {

using ui::button;
using ui::lineEdit;

namespace {

// These texts are compared or shown as they are. kZero is matched against the formatted remaining
// total and used to reset amount boxes. kClosed is matched against both the inspection grid's
// status cell and the re-read Inspection_status field.
const QString kContractNotFound = QStringLiteral("ไม่พบเลขทีสัญญา กรุณาใส่ใหม่");
const QString kSaved = QStringLiteral("ทำการบันทึกข้อมูลเรียบร้อยแล้ว");
const QString kConfirmSave = QStringLiteral("ยืนยันการบันทึกข้อมูล ");
const QString kZero = QStringLiteral("0.00");
const QString kRepaidStatus = QStringLiteral("ส่งใช้แล้ว");
const QString kClosed = QStringLiteral("C");
const QString kAlreadyClosed = QStringLiteral("สถานะ ส่งใช้ไปแล้ว ไม่สามารถส่งใช้ได้อีก");

// Builds a box the user cannot type into; amount boxes are right-aligned so formatted figures line
// up.
QLineEdit* readOnlyBox(QWidget* parent, const char* name, bool amount = false)
{
    QLineEdit* e = lineEdit(parent, name);
    e->setReadOnly(true);
    if (amount)
        e->setAlignment(Qt::AlignRight);
    return e;
}

// Both read a field of the query's current row, so the query must be open and not at eof when they
// are called.
QString textOf(const db::Query& query, const QString& field) { return query.fieldByName(field).asString(); }
Money amountOf(const db::Query& query, const QString& field) { return query.fieldByName(field).asMoney(); }
// An amount box read to the satang (commas removed); throws ConversionError.
Money boxAmount(const QLineEdit* box) { return Money::parse(DeleteComma(box->text())); }

// Resets the grid to a title row plus one blank data row. After an empty result, row 1 still
// exists with an empty column 1, which the edit, delete and close handlers treat as nothing to act
// on. A missing width entry gives 0 through value().
void prepareGrid(ui::StringGrid* grid, const QStringList& titles, const QList<int>& widths)
{
    const int columns = int(titles.size());
    grid->setColCount(columns);
    grid->setRowCount(2);
    for (int c = 0; c < columns; ++c) {
        grid->setColWidth(c, widths.value(c));
        grid->setCell(c, 0, titles.at(c));
        grid->setCell(c, 1, QString());
    }
    grid->setFixedRows(1);
}

// Each logical column takes three grid columns: caption, box, then an optional unit. For example,
// col 2 uses grid columns 6, 7 and 8. The caption and unit are created on the box's own parent.
void putBox(QGridLayout* grid, int row, int col, const QString& caption, QWidget* box, const QString& unit = {})
{
    QWidget* parent = box->parentWidget();
    grid->addWidget(ui::label(parent, nullptr, caption, box), row, col * 3);
    grid->addWidget(box, row, col * 3 + 1);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit, parent), row, col * 3 + 2);
}

// The order number on the current row of a table (0 when the cell is empty).
qint64 selectedNumber(const ui::StringGrid* grid)
{
    // Column 1 holds the order number in both grids. An empty or non-numeric cell fails toLongLong
    // and yields 0.
    bool ok = false;
    const qint64 n = grid->cell(1, grid->row()).toLongLong(&ok);
    return ok ? n : 0;
}

// The message for a repayment row another workstation deleted meanwhile.
QString rowGoneMessage(qint64 number)
{
    // Shown when an update, delete or reload of a repayment row finds no row under that number.
    return QStringLiteral("ไม่พบข้อมูลลำดับที่ : ") + QString::number(number)
        + QStringLiteral(" ในฐานข้อมูล ไม่ได้บันทึกข้อมูล");
}

QString numberTakenMessage(qint64 number)
{
    // Shown when the number chosen for a new row or status row already exists in the database
    // after a failed insert.
    return QStringLiteral("ลำดับที่ ") + QString::number(number)
        + QStringLiteral(" ถูกบันทึกโดยผู้ใช้อื่นแล้ว ไม่ได้บันทึกข้อมูล กรุณาบันทึกใหม่");
}

} // namespace

// Both queries share the one connection, and connection_ is kept for the transactions opened by
// the save and delete handlers. FormCreate runs last because it touches widgets that only exist
// once both panels are built.
TfrmEntry_SongchaiMoney::TfrmEntry_SongchaiMoney(db::Connection& connection, QWidget* parent)
    : QWidget(parent),
      ADOQuery1(std::make_unique<db::Query>(connection)),
      ADOQuery2(std::make_unique<db::Query>(connection)),
      connection_(connection)
{
    setObjectName(QStringLiteral("frmEntry_SongchaiMoney"));
    setWindowTitle(QStringLiteral("การส่งใช้เงินยืม"));
    buildLookupPanel();
    buildContractPanel();
    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // Both panels sit in the same cell (0,0), so show, hide and raise decide which one is seen.
    // Auto-filled backgrounds keep the one below from showing through.
    for (QWidget* panel : {Panel1, Panel2}) {
        panel->setAutoFillBackground(true);
        stack->addWidget(panel, 0, 0);
    }
    FormCreate();
}

TfrmEntry_SongchaiMoney::~TfrmEntry_SongchaiMoney() = default;

// ---------------------------------------------------------------- building

void TfrmEntry_SongchaiMoney::buildLookupPanel()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* heading = ui::heading(Panel1, "Label3", QStringLiteral("การส่งใช้เงินยืม"), 1.4);
    edtContract_id1 = ui::maskEdit(Panel1, "edtContract_id1", QStringLiteral("!99/0000;1;_"));
    Label2 = ui::label(Panel1, "Label2", QStringLiteral("ใส่เลขที่ สัญญา"), edtContract_id1);
    btnEdit_data2 = button(Panel1, "btnEdit_data2", QStringLiteral("บันทีกการส่งใช้"));
    btnExit2 = button(Panel1, "btnExit2", QStringLiteral("กลับสู่เมนูหลัก"));
    // Enter acts like Tab on these widgets, so the user can move through the lookup panel from the
    // keyboard.
    for (QWidget* w : {static_cast<QWidget*>(edtContract_id1), static_cast<QWidget*>(btnEdit_data2),
                       static_cast<QWidget*>(btnExit2)})
        ui::installEnterAsTab(w);
    ui::connectGuarded(btnEdit_data2, &QPushButton::clicked, this, &TfrmEntry_SongchaiMoney::btnEdit_data2Click);
    ui::connectGuarded(btnExit2, &QPushButton::clicked, this, &TfrmEntry_SongchaiMoney::btnExit2Click);

    auto* row = new QHBoxLayout;
    row->addWidget(Label2);
    row->addWidget(edtContract_id1);
    row->addWidget(btnEdit_data2);
    row->addWidget(btnExit2);
    row->addStretch();
    auto* v = new QVBoxLayout(Panel1);
    v->addWidget(heading);
    v->addLayout(row);
    v->addStretch();
}

void TfrmEntry_SongchaiMoney::buildContractPanel()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    QWidget* p = Panel2;
    Label1 = ui::heading(p, "Label1", QStringLiteral("บันทึกข้อมูลการส่งใช้เงินยืม"), 1.2);

    // Every contract figure except the voucher amount, its date and the remark is read-only. Those
    // three are the only values the contract save writes.
    edtContract_id2 = readOnlyBox(p, "edtContract_id2");
    edtDept_Name2 = readOnlyBox(p, "edtDept_Name2");
    edtFact_code2 = readOnlyBox(p, "edtFact_code2");
    edtloan_emp_name2 = readOnlyBox(p, "edtloan_emp_name2");
    edtloan_date2 = readOnlyBox(p, "edtloan_date2");
    edtloan_money2 = readOnlyBox(p, "edtloan_money2", true);
    edtloan_due_date2 = readOnlyBox(p, "edtloan_due_date2");
    edtloan_object2 = readOnlyBox(p, "edtloan_object2");
    edtsong_chai_money2 = readOnlyBox(p, "edtsong_chai_money2", true);
    edtloan_deega_money2 = lineEdit(p, "edtloan_deega_money2");
    edtloan_deega_money2->setAlignment(Qt::AlignRight);
    edtloan_deega_date2 = ui::maskEdit(p, "edtloan_deega_date2", ui::kDateMask);
    edtSumSongChai_Deega2 = readOnlyBox(p, "edtSumSongChai_Deega2", true);
    edtTotal2 = readOnlyBox(p, "edtTotal2", true);
    edtremark2 = lineEdit(p, "edtremark2", 150);
    btnSave_Data2 = button(p, "btnSave_Data2", QStringLiteral("บันเงินวางฏีกา-หมายเหตุ"));
    // Enter in the voucher amount recomputes the totals, then moves on; the
    // amount itself stays as typed.
    ui::onEnter(edtloan_deega_money2, [this] {
        btnCalculat_TotalClick();
        ui::moveFocusNext(edtloan_deega_money2);
    });
    for (QWidget* w : {static_cast<QWidget*>(edtloan_deega_date2), static_cast<QWidget*>(edtremark2),
                       static_cast<QWidget*>(btnSave_Data2)})
        ui::installEnterAsTab(w);
    ui::connectGuarded(btnSave_Data2, &QPushButton::clicked, this, &TfrmEntry_SongchaiMoney::btnSave_Data2Click);

    // Logical columns 0, 1 and 2 become grid columns 0–2, 3–5 and 6–8. The stretches below widen
    // only the box columns 1, 4 and 7.
    auto* boxes = new QGridLayout;
    putBox(boxes, 0, 0, QStringLiteral("เลขที่สัญญา"), edtContract_id2);
    putBox(boxes, 1, 0, QStringLiteral("หน่วยงาน"), edtDept_Name2);
    putBox(boxes, 2, 0, QStringLiteral("รหัสคณะ"), edtFact_code2);
    putBox(boxes, 3, 0, QStringLiteral("ชื่อผู้ยืม"), edtloan_emp_name2);
    putBox(boxes, 4, 0, QStringLiteral("วัตถุประสงค์การยืม"), edtloan_object2);
    putBox(boxes, 5, 0, QStringLiteral("หมายเหตุ"), edtremark2);
    putBox(boxes, 0, 1, QStringLiteral("วันที่ยืม"), edtloan_date2);
    putBox(boxes, 1, 1, QStringLiteral("วันที่ครบกำหนด"), edtloan_due_date2);
    putBox(boxes, 2, 1, QStringLiteral("วันที่วางฏีกา"), edtloan_deega_date2);
    // Grid column 4 is the box column of logical column 1, so the button lines up under the date
    // boxes.
    boxes->addWidget(btnSave_Data2, 5, 4);
    putBox(boxes, 0, 2, QStringLiteral("จำนวนเงินยืม"), edtloan_money2);
    putBox(boxes, 1, 2, QStringLiteral("รวมเงินส่งใช้"), edtsong_chai_money2);
    putBox(boxes, 2, 2, QStringLiteral("เงินวาฏีกา"), edtloan_deega_money2);
    putBox(boxes, 3, 2, QStringLiteral("เงินวางฎีกา + เงินส่งใช้"), edtSumSongChai_Deega2);
    putBox(boxes, 4, 2, QStringLiteral("เงินคงเหลือ(เงินยืม-ส่งใช้-หักฎีกา)"), edtTotal2);
    boxes->setColumnStretch(1, 2);
    boxes->setColumnStretch(4, 1);
    boxes->setColumnStretch(7, 1);

    // The two tables and the exit button share one parent, so the entry panel can cover them and
    // disable them as one unit.
    tablesArea_ = new QWidget(p);
    GroupBox1 = new QGroupBox(QStringLiteral("รายการส่งใช้เงินยืม"), tablesArea_);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    StringGrid1 = new ui::StringGrid(GroupBox1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    edtSum_table2 = readOnlyBox(GroupBox1, "edtSum_table2", true);
    edtSum_table2->setMaximumWidth(200);
    bntAdd_data2 = button(GroupBox1, "bntAdd_data2", QStringLiteral("เพิ่มข้อมูล"));
    bntEdit_data2 = button(GroupBox1, "bntEdit_data2", QStringLiteral("แก้ไขข้อมูล"));
    bntDelete_data2 = button(GroupBox1, "bntDelete_data2", QStringLiteral("ลบข้อมูล"));
    ui::connectGuarded(bntAdd_data2, &QPushButton::clicked, this, &TfrmEntry_SongchaiMoney::bntAdd_data2Click);
    ui::connectGuarded(bntEdit_data2, &QPushButton::clicked, this, &TfrmEntry_SongchaiMoney::bntEdit_data2Click);
    ui::connectGuarded(bntDelete_data2, &QPushButton::clicked, this,
                       &TfrmEntry_SongchaiMoney::bntDelete_data2Click);
    auto* g1Bottom = new QHBoxLayout;
    for (QPushButton* b : {bntAdd_data2, bntEdit_data2, bntDelete_data2})
        g1Bottom->addWidget(b);
    g1Bottom->addStretch();
    g1Bottom->addWidget(ui::label(GroupBox1, nullptr, QStringLiteral("รวมเงินจากตาราง"), edtSum_table2));
    g1Bottom->addWidget(edtSum_table2);
    g1Bottom->addWidget(new QLabel(QStringLiteral("บาท"), GroupBox1));
    auto* g1 = new QVBoxLayout(GroupBox1);
    g1->addWidget(StringGrid1, 1);
    g1->addLayout(g1Bottom);

    GroupBox2 = new QGroupBox(QStringLiteral("ข้อมูล การตรวจสอบ"), tablesArea_);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    StringGrid2 = new ui::StringGrid(GroupBox2);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    btnSongchai_Money = button(GroupBox2, "btnSongchai_Money", QStringLiteral("บันทึกส่งใช้แล้ว"));
    ui::connectGuarded(btnSongchai_Money, &QPushButton::clicked, this,
                       &TfrmEntry_SongchaiMoney::btnSongchai_MoneyClick);
    auto* g2 = new QVBoxLayout(GroupBox2);
    g2->addWidget(StringGrid2, 1);
    auto* g2Bottom = new QHBoxLayout;
    g2Bottom->addWidget(btnSongchai_Money);
    g2Bottom->addStretch();
    g2->addLayout(g2Bottom);

    bntExit2 = button(tablesArea_, "bntExit2", QStringLiteral("ออก"));
    ui::connectGuarded(bntExit2, &QPushButton::clicked, this, &TfrmEntry_SongchaiMoney::bntExit2Click);
    auto* exitRow = new QHBoxLayout;
    exitRow->addWidget(bntExit2);
    exitRow->addStretch();
    auto* tv = new QVBoxLayout(tablesArea_);
    tv->setContentsMargins(0, 0, 0, 0);
    // The repayment table gets three parts of the spare height and the inspection table two.
    tv->addWidget(GroupBox1, 3);
    tv->addWidget(GroupBox2, 2);
    tv->addLayout(exitRow);

    // Panel3 must exist before it is placed. It shares cell (0,0) with tablesArea_ and covers it
    // when raised.
    buildEntryPanel();
    auto* lower = new QGridLayout;
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(tablesArea_, 0, 0);
    lower->addWidget(Panel3, 0, 0);
    Panel3->setAutoFillBackground(true);

    auto* v = new QVBoxLayout(p);
    v->addWidget(Label1);
    v->addLayout(boxes);
    v->addLayout(lower, 1);
}

void TfrmEntry_SongchaiMoney::buildEntryPanel()
{
    Panel3 = new QWidget(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    GroupBox3 = new QGroupBox(QStringLiteral("การบันทึกข้อมูลส่งใช้"), Panel3);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    QWidget* g = GroupBox3;
    edtDate_Received3 = ui::maskEdit(g, "edtDate_Received3", ui::kDateMask);
    // Only one of the three radio buttons is normally checked. checkDocType can leave all three
    // unchecked when the stored code is unknown.
    GroupBox10 = new QGroupBox(QStringLiteral("2.ประเภทการส่งใช้ (N)"), g);
    GroupBox10->setObjectName(QStringLiteral("GroupBox10"));
    RadioButton1 = ui::radioButton(GroupBox10, "RadioButton1", QStringLiteral("ใบนำฝาก"));
    RadioButton2 = ui::radioButton(GroupBox10, "RadioButton2", QStringLiteral("ใบสำคัญ"));
    RadioButton3 = ui::radioButton(GroupBox10, "RadioButton3", QStringLiteral("พัสดุ"));
    auto* radios = new QHBoxLayout(GroupBox10);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        radios->addWidget(r);
    edtReceived_Doc_Type_Date3 = ui::maskEdit(g, "edtReceived_Doc_Type_Date3", ui::kDateMask);
    edtReceived_Doc_no3 = lineEdit(g, "edtReceived_Doc_no3", 30);
    edtReceived_Deega3 = lineEdit(g, "edtReceived_Deega3", 5);
    edtAmount_received3 = ui::moneyEdit(g, "edtAmount_received3");
    edtDoc_type3 = lineEdit(g, "edtDoc_type3", 20);
    edtReceived_JV_Doc3 = lineEdit(g, "edtReceived_JV_Doc3", 10);
    edtReceived_detail3 = lineEdit(g, "edtReceived_detail3", 120);
    // Holds a row's amount as it was before editing, or 0.00 for a new row. The save passes it to
    // the overrun check; it is never shown.
    edtOld_Amount_received3 = readOnlyBox(g, "edtOld_Amount_received3", true);
    edtOld_Amount_received3->hide();
    btnSave_Date3 = button(g, "btnSave_Date3", QStringLiteral("บันทึกข้อมูล"));
    btnExit3 = button(g, "btnExit3", QStringLiteral("ออก"));
    ui::connectGuarded(btnSave_Date3, &QPushButton::clicked, this, &TfrmEntry_SongchaiMoney::btnSave_Date3Click);
    ui::connectGuarded(btnExit3, &QPushButton::clicked, this, &TfrmEntry_SongchaiMoney::btnExit3Click);

    // This list sets both the Tab order and which widgets treat Enter as Tab, in the numbered
    // order of the captions.
    const QList<QWidget*> order{edtDate_Received3, RadioButton1, RadioButton2, RadioButton3,
                                edtReceived_Doc_Type_Date3, edtReceived_Doc_no3, edtReceived_Deega3,
                                edtAmount_received3, edtDoc_type3, edtReceived_JV_Doc3, edtReceived_detail3,
                                btnSave_Date3, btnExit3};
    for (int i = 0; i < order.size(); ++i) {
        if (order[i] != edtAmount_received3) // the money box has its own Enter rule
            ui::installEnterAsTab(order[i]);
        if (i > 0)
            QWidget::setTabOrder(order[i - 1], order[i]);
    }

    auto* grid = new QGridLayout(g);
    putBox(grid, 0, 0, QStringLiteral("1.วันที่ส่งใช้"), edtDate_Received3);
    grid->addWidget(GroupBox10, 1, 0, 1, 3);
    putBox(grid, 2, 0, QStringLiteral("3.วันที่(นำฝาก/ใบสำคัญ/พัสดุ) (N)"), edtReceived_Doc_Type_Date3);
    putBox(grid, 3, 0, QStringLiteral("4.เลขที่หนังสือส่งใช้"), edtReceived_Doc_no3);
    putBox(grid, 4, 0, QStringLiteral("5.เลขที่รับวางฏีกา"), edtReceived_Deega3);
    putBox(grid, 5, 0, QStringLiteral("6.จำนวนเงิน"), edtAmount_received3, QStringLiteral("บาท"));
    putBox(grid, 0, 1, QStringLiteral("7.เลขที่ใบสำคัญ"), edtDoc_type3);
    putBox(grid, 1, 1, QStringLiteral("8.เลขที่ใบสำคัญทั่วไป (JV)"), edtReceived_JV_Doc3);
    putBox(grid, 2, 1, QStringLiteral("9.รายละเอียด"), edtReceived_detail3);
    grid->addWidget(edtOld_Amount_received3, 3, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSave_Date3);
    buttons->addWidget(btnExit3);
    buttons->addStretch();
    grid->addLayout(buttons, 6, 0, 1, 6);
    grid->setColumnStretch(4, 1);

    auto* v = new QVBoxLayout(Panel3);
    v->addWidget(GroupBox3);
    v->addStretch();
}

// Hiding the entry panel re-enables the tables. Showing it disables them and raises it above them
// in the shared cell.
void TfrmEntry_SongchaiMoney::setEntryPanelShown(bool shown)
{
    Panel3->setVisible(shown);
    // A covered part takes neither Tab nor Enter.
    tablesArea_->setEnabled(!shown);
    if (shown)
        Panel3->raise();
}

// Sets the start state: only the lookup panel is shown, it is enabled, and the cursor is in the
// contract box.
void TfrmEntry_SongchaiMoney::FormCreate()
{
    Panel2->hide();
    setEntryPanelShown(false);
    Panel1->setEnabled(true);
    Panel1->show();
    edtContract_id1->setFocus();
}

// ---------------------------------------------------------------- lookup panel

void TfrmEntry_SongchaiMoney::btnExit2Click() { ui::closeChildWindow(this); }

// The lookup uses the session's profit code with the typed contract number. A lookup with no row
// leaves every panel as it was. On success, the profit code and contract are taken from the result
// row, not from the session. The derived boxes follow the stored figures. For example, with loan
// 10,000.00, repaid 3,000.00 and voucher 2,000.00, the sum box shows 5,000.00 and the remaining
// box shows 5,000.00.
void TfrmEntry_SongchaiMoney::btnEdit_data2Click()
{
    const QString p = session().Profit_code;
    db::Query& s = *ADOQuery1;
    s.close();
    s.clear();
    // The department named is that of the contract's own profit centre.
    addInspectedContract(s, p, edtContract_id1->text());
    s.open();
    if (s.eof()) {
        ui::showMessage(kContractNotFound);
        return;
    }
    shownProfit_ = textOf(s, QStringLiteral("Profit_code"));
    shownContract_ = textOf(s, QStringLiteral("Contract_id"));
    const Money loan = amountOf(s, QStringLiteral("loan_money"));
    const Money repaid = amountOf(s, QStringLiteral("song_chai_money"));
    const Money voucher = amountOf(s, QStringLiteral("loan_deega_money"));
    edtContract_id2->setText(shownContract_);
    edtDept_Name2->setText(textOf(s, QStringLiteral("Dept_Name")));
    edtFact_code2->setText(textOf(s, QStringLiteral("Fact_code")));
    edtloan_emp_name2->setText(textOf(s, QStringLiteral("loan_emp_name")));
    edtloan_date2->setText(SQLDateToBEDate(textOf(s, QStringLiteral("loan_date"))));
    edtloan_due_date2->setText(SQLDateToBEDate(textOf(s, QStringLiteral("loan_due_date"))));
    edtloan_money2->setText(loan.format());
    edtloan_object2->setText(textOf(s, QStringLiteral("loan_object")));
    edtsong_chai_money2->setText(repaid.format());
    edtloan_deega_money2->setText(voucher.format());
    // The box shows this contract's own voucher date; unless the user types
    // another, the save writes back exactly what was stored.
    storedVoucherDate_ = textOf(s, QStringLiteral("loan_deega_date"));
    // The box shows only a valid calendar date, but storedVoucherDate_ keeps the raw stored text
    // even when it is not valid. Clearing the modified flag afterwards means that this setText
    // does not count as a user edit.
    edtloan_deega_date2->clearToBlank();
    if (isCalendarBEDate(storedVoucherDate_))
        edtloan_deega_date2->setText(storedVoucherDate_);
    edtloan_deega_date2->setModified(false);
    edtSumSongChai_Deega2->setText((repaid + voucher).format());
    edtTotal2->setText((loan - repaid - voucher).format());
    edtremark2->setText(textOf(s, QStringLiteral("remark2")));

    // Both tables are reloaded for the new contract before the panel appears. Any entry panel left
    // open from before is hidden.
    btnSow_SongChai_TableClick();
    btnShow_Inspction_TableClick();
    setEntryPanelShown(false);
    Panel2->show();
    Panel2->raise();
    // The covered lookup panel takes neither Tab nor Enter.
    Panel1->setEnabled(false);
}

// ---------------------------------------------------------------- contract panel

void TfrmEntry_SongchaiMoney::btnSow_SongChai_TableClick()
{
    // Column 0 is a running count, column 1 the Order_no read by selectedNumber, and column 7 the
    // formatted amount. The row count grows by one per record. With no records it stays at 2,
    // leaving the blank row.
    prepareGrid(StringGrid1,
                {QStringLiteral("No. "), QStringLiteral("ลำดับ"), QStringLiteral("วันที่ส่งใช้"),
                 QStringLiteral("D=นำฝาก,I=สำคัญ,P=พัสด"), QStringLiteral("วันที่DIP"),
                 QStringLiteral("เลขที่หนังสือส่งใช้"), QStringLiteral("เลขที่รับวางฏีกา"), QStringLiteral("จำนวนเงิน"),
                 QStringLiteral("เลขที่ใบสำคัญ"), QStringLiteral("เลขที่ใบสำคัญทั่วไป(JV)"), QStringLiteral("รายละเอียด")},
                {30, 30, 70, 70, 80, 100, 90, 70, 80, 120, 300});
    db::Query& s = *ADOQuery2;
    s.close();
    s.clear();
    // The rows are fetched by the keys stored at lookup, not from the boxes, so the boxes do not
    // change which rows load.
    addRepaymentRows(s, shownProfit_, shownContract_);
    s.open();
    int n = 0;
    for (; !s.eof(); s.next()) {
        ++n;
        StringGrid1->setRowCount(n + 1);
        const Money amount = amountOf(s, QStringLiteral("Amount_received"));
        const QStringList cells{QString::number(n),
                                textOf(s, QStringLiteral("Order_no")),
                                textOf(s, QStringLiteral("Date_Received")),
                                textOf(s, QStringLiteral("Received_Doc_Type")),
                                textOf(s, QStringLiteral("Received_Doc_Type_Date")),
                                textOf(s, QStringLiteral("Received_Doc_no")),
                                textOf(s, QStringLiteral("Received_Deega")),
                                amount.format(),
                                textOf(s, QStringLiteral("Doc_type")),
                                textOf(s, QStringLiteral("Received_JV_Doc")),
                                textOf(s, QStringLiteral("Received_detail"))};
        for (int col = 0; col < cells.size(); ++col)
            StringGrid1->setCell(col, n, cells.at(col));
    }
    StringGrid1->setFixedRows(1);
    StringGrid1->setColAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
    // The table total is the exact sum of the rows rounded to the satang, the
    // same figure a save writes as the contract's total repaid (a row may hold
    // fractions of a satang, which the cells round one by one).
    s.close();
    s.clear();
    addRepaymentSum(s, shownProfit_, shownContract_);
    s.open();
    edtSum_table2->setText(amountOf(s, QStringLiteral("Total")).format());
}

// Column 1 holds the record's order number used when closing it, and column 6 holds the
// Inspection_status compared with kClosed. The amount in column 4 is right-aligned below.
void TfrmEntry_SongchaiMoney::btnShow_Inspction_TableClick()
{
    prepareGrid(StringGrid2,
                {QStringLiteral("No. "), QStringLiteral("ลำดับ"), QStringLiteral("วันที่"), QStringLiteral("เลขที่เอกสาร"),
                 QStringLiteral("จำนวนเงิน"), QStringLiteral("สถานะล่าสุด"), QStringLiteral("Inspec Status"),
                 QStringLiteral("ผู้บันทึกข้อมูล")},
                {30, 30, 70, 120, 150, 120, 80, 150});
    db::Query& s = *ADOQuery2;
    s.close();
    s.clear();
    addInspectionRecords(s, shownProfit_, shownContract_);
    s.open();
    int n = 0;
    for (; !s.eof(); s.next()) {
        ++n;
        StringGrid2->setRowCount(n + 1);
        const QStringList cells{QString::number(n),
                                textOf(s, QStringLiteral("Inspecttion_Order_no")),
                                textOf(s, QStringLiteral("FN_Receip_Date")),
                                textOf(s, QStringLiteral("Document_no")),
                                amountOf(s, QStringLiteral("Berg_Money")).format(),
                                textOf(s, QStringLiteral("Last_Status")),
                                textOf(s, QStringLiteral("Inspection_status")),
                                textOf(s, QStringLiteral("User_entry_MainInspec"))};
        for (int col = 0; col < cells.size(); ++col)
            StringGrid2->setCell(col, n, cells.at(col));
    }
    StringGrid2->setFixedRows(1);
    StringGrid2->setColAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
}

// Recomputes both derived boxes from the text now in the amount boxes. If any box cannot be
// parsed, boxAmount throws ConversionError before either derived box changes.
void TfrmEntry_SongchaiMoney::btnCalculat_TotalClick()
{
    const Money loan = boxAmount(edtloan_money2);
    const Money repaid = boxAmount(edtsong_chai_money2);
    const Money voucher = boxAmount(edtloan_deega_money2);
    edtSumSongChai_Deega2->setText((repaid + voucher).format());
    edtTotal2->setText((loan - repaid - voucher).format());
}

// The order matters. The table refresh first puts the database total into edtSum_table2. That
// total is copied into the repaid box. Only then are the sum and remaining boxes recomputed from
// it.
void TfrmEntry_SongchaiMoney::showTotals()
{
    btnSow_SongChai_TableClick();
    edtsong_chai_money2->setText(edtSum_table2->text());
    btnCalculat_TotalClick();
}

// Returns to the lookup panel. It also runs after a successful voucher save, so the next contract
// can be entered.
void TfrmEntry_SongchaiMoney::bntExit2Click()
{
    setEntryPanelShown(false);
    Panel2->hide();
    Panel1->setEnabled(true);
    edtContract_id1->setFocus();
}

// Shown when a write keyed on the displayed contract affected no row, meaning the contract is no
// longer found under this profit code.
void TfrmEntry_SongchaiMoney::showNothingSaved()
{
    ui::showError(QStringLiteral("ไม่พบเลขที่สัญญา : ") + shownContract_
                  + QStringLiteral(" ของหน่วยงานนี้ในฐานข้อมูล ไม่ได้บันทึกข้อมูล"));
}

// voucherOverrunMessage returns non-empty text when the figures must be refused, and that text is
// shown instead of saving.
void TfrmEntry_SongchaiMoney::btnSave_Data2Click()
{
    // Every amount is read before anything is asked or written.
    const Money loan = boxAmount(edtloan_money2);
    const Money repaid = boxAmount(edtsong_chai_money2);
    const Money voucher = boxAmount(edtloan_deega_money2);
    if (const QString m = voucherOverrunMessage(loan, edtloan_money2->text(), repaid, voucher,
                                                edtloan_deega_money2->text());
        !m.isEmpty()) {
        ui::showMessage(m);
        return;
    }
    if (!ui::confirmOkCancel(QStringLiteral("ยืนยันการบันทึกข้อมูล")))
        return;
    // A date box the user did not touch writes back the stored date as it was.
    const QString date = edtloan_deega_date2->isModified() ? edtloan_deega_date2->text() : storedVoucherDate_;
    db::Query& a = *ADOQuery1;
    a.close();
    a.clear();
    // The update writes the voucher amount as parsed, the chosen date and the remark, and it is
    // keyed on the contract found at lookup. If no row is affected, nothing else happens and the
    // panel stays open.
    addVoucherUpdate(a, shownProfit_, shownContract_, voucher, date, edtremark2->text());
    a.execSQL();
    if (a.rowsAffected() == 0) {
        showNothingSaved();
        return;
    }
    // After a successful write, the saved date becomes the new stored date and the box counts as
    // untouched again.
    storedVoucherDate_ = date;
    edtloan_deega_date2->setModified(false);
    ui::showMessage(kSaved);
    bntExit2Click();
}

// ---------------------------------------------------------------- repayment rows

void TfrmEntry_SongchaiMoney::checkDocType(const QString& code)
{
    QRadioButton* chosen = code == QLatin1String("D") ? RadioButton1
        : code == QLatin1String("I")                  ? RadioButton2
        : code == QLatin1String("P")                  ? RadioButton3
                                                      : nullptr;
    if (chosen) {
        chosen->setChecked(true);
        return;
    }
    // No known type: no button is shown chosen.
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
}

// When no button is checked, which only follows checkDocType with an unknown code, the row's
// stored code is returned. An edit that leaves the type alone then writes the same code back.
QString TfrmEntry_SongchaiMoney::chosenDocType() const
{
    if (RadioButton1->isChecked())
        return QStringLiteral("D");
    if (RadioButton2->isChecked())
        return QStringLiteral("I");
    if (RadioButton3->isChecked())
        return QStringLiteral("P");
    return editedDocType_;
}

void TfrmEntry_SongchaiMoney::bntAdd_data2Click()
{
    // Only the exact text 0.00 in the remaining box stops an add. Any other figure lets the entry
    // panel open.
    if (edtTotal2->text() == kZero) {
        ui::showMessage(QStringLiteral("คืนเงินครบแล้ว ไม่สามารถส่งใช้ได้"));
        return;
    }
    // EntryMode 1 means add. The order number stays 0 here because saveRow picks it inside its
    // transaction.
    EntryMode = 1;
    editedOrderNo_ = 0;
    editedDocType_.clear();
    edtDate_Received3->setText(session().Today_BE);
    for (QLineEdit* e : {edtDoc_type3, edtReceived_detail3, edtReceived_Doc_no3, edtReceived_Deega3,
                         edtReceived_JV_Doc3})
        e->clear();
    edtAmount_received3->setText(kZero);
    // An old amount of zero tells the overrun check that no earlier amount of this row counts
    // toward the totals.
    edtOld_Amount_received3->setText(kZero);
    RadioButton1->setChecked(true);
    edtReceived_Doc_Type_Date3->clearToBlank();
    setEntryPanelShown(true);
    edtDate_Received3->setFocus();
}

void TfrmEntry_SongchaiMoney::bntEdit_data2Click()
{
    const qint64 orderNo = selectedNumber(StringGrid1);
    // The blank row that prepareGrid leaves when there are no records has an empty column 1, so it
    // is refused here.
    if (StringGrid1->cell(1, StringGrid1->row()).isEmpty()) {
        ui::showMessage(QStringLiteral("ไม่มีข้อมูลที่ต้องการแก้ไข"));
        return;
    }
    db::Query& s = *ADOQuery1;
    s.close();
    s.clear();
    // The row is re-read from the database rather than taken from the grid, so the form edits the
    // current stored values. If the row was deleted elsewhere, the error is shown and the totals
    // and table are refreshed.
    addRepaymentRow(s, shownProfit_, shownContract_, orderNo);
    s.open();
    if (s.eof()) {
        ui::showError(rowGoneMessage(orderNo));
        showTotals();
        return;
    }
    // EntryMode 2 means edit. editedOrderNo_ and editedDocType_ carry the row's key and stored
    // type code to the save.
    EntryMode = 2;
    editedOrderNo_ = orderNo;
    editedDocType_ = textOf(s, QStringLiteral("Received_Doc_Type"));
    edtDate_Received3->setText(textOf(s, QStringLiteral("Date_Received")));
    checkDocType(editedDocType_);
    edtReceived_Doc_Type_Date3->setText(textOf(s, QStringLiteral("Received_Doc_Type_Date")));
    edtReceived_Doc_no3->setText(textOf(s, QStringLiteral("Received_Doc_no")));
    edtReceived_Deega3->setText(textOf(s, QStringLiteral("Received_Deega")));
    const QString amount = amountOf(s, QStringLiteral("Amount_received")).format();
    edtAmount_received3->setText(amount);
    // The pre-edit amount goes to the hidden box, so the overrun check can set the old figure
    // against the new one.
    edtOld_Amount_received3->setText(amount);
    edtDoc_type3->setText(textOf(s, QStringLiteral("Doc_type")));
    edtReceived_JV_Doc3->setText(textOf(s, QStringLiteral("Received_JV_Doc")));
    edtReceived_detail3->setText(textOf(s, QStringLiteral("Received_detail")));
    setEntryPanelShown(true);
    edtDate_Received3->setFocus();
}

void TfrmEntry_SongchaiMoney::btnExit3Click() { setEntryPanelShown(false); }

void TfrmEntry_SongchaiMoney::btnSave_Date3Click()
{
    // The boxes are read once, every value checked, before anything is written.
    const RepaymentInput input{edtDate_Received3->text(), chosenDocType(),
                               edtReceived_Doc_Type_Date3->text(), edtReceived_Doc_no3->text(),
                               edtReceived_Deega3->text(), edtAmount_received3->text(),
                               edtDoc_type3->text(), edtReceived_JV_Doc3->text(),
                               edtReceived_detail3->text()};
    // repaymentRow converts the typed text into the values to store. A zero amount or an invalid
    // received date is refused before any total check.
    const RepaymentRow row = repaymentRow(input);
    if (row.amount.satang == 0) {
        ui::showMessage(QStringLiteral("ต้องใส่จำนวนส่งใช้ด้วย"));
        return;
    }
    if (!isCalendarBEDate(row.dateReceived)) {
        ui::showMessage(QStringLiteral("วันที่ส่งใช้ไม่ถูกต้อง กรุณาใส่วันที่ให้ครบและเป็นวันที่มีอยู่จริง (วว/ดด/ปปปป)"));
        edtDate_Received3->setFocus();
        return;
    }
    // The position carries both the box text and the parsed amounts of the loan and the
    // repaid-plus-voucher sum. The check also receives the typed amount text and its parsed value,
    // whether this is an edit, and the row's amount before editing.
    const MoneyPosition position{edtloan_money2->text(), edtSumSongChai_Deega2->text(), boxAmount(edtloan_money2),
                                 boxAmount(edtSumSongChai_Deega2)};
    const Money oldAmount = boxAmount(edtOld_Amount_received3);
    if (const QString m = repaymentOverrunMessage(position, input.amount, row.amount, EntryMode == 2, oldAmount);
        !m.isEmpty()) {
        ui::showMessage(m);
        return;
    }
    if (!ui::confirmOkCancel(kConfirmSave))
        return;
    saveRow(row);
}

// Recomputes the contract's repaid total from its rows and writes it back. The result is false
// when the update affects no row. It uses ADOQuery1 because callers are holding ADOQuery2 inside
// the same transaction.
bool TfrmEntry_SongchaiMoney::writeRepaidTotal()
{
    db::Query& q = *ADOQuery1;
    q.close();
    q.clear();
    addRepaymentSum(q, shownProfit_, shownContract_);
    q.open();
    // The exact sum of the rows, rounded to the satang.
    const Money total = amountOf(q, QStringLiteral("Total"));
    q.close();
    q.clear();
    addRepaidTotalUpdate(q, shownProfit_, shownContract_, total);
    q.execSQL();
    return q.rowsAffected() > 0;
}

// outcome starts as Vanished. That is the result when the row was written but the total update
// found no contract, in which case the transaction is not committed. Only the Saved path commits.
void TfrmEntry_SongchaiMoney::saveRow(const RepaymentRow& row)
{
    const QString p = shownProfit_;
    const QString c = shownContract_;
    enum class Outcome { Saved, Vanished, RowGone, NumberTaken } outcome = Outcome::Vanished;
    qint64 orderNo = EntryMode == 2 ? editedOrderNo_ : 0;
    try {
        // The row and the contract's new total land together or not at all.
        // The number is read under the transaction's write lock, so two
        // workstations adding at once queue up and take different numbers.
        db::Transaction tx(connection_);
        db::Query& a = *ADOQuery2;
        bool rowWritten = false;
        // In add mode, the number comes from the existing row numbers, read under the write lock
        // as the existing comment explains. The insert records the session's user name and today's
        // date with the row.
        if (EntryMode == 1) {
            a.close();
            a.clear();
            addRepaymentRowNumbers(a, p, c);
            a.open();
            orderNo = nextNumberAfterLast(a, QStringLiteral("Order_no"));
            a.close();
            a.clear();
            addRepaymentInsert(a, p, c, orderNo, row, session().UserName, session().Today_BE);
            a.execSQL();
            rowWritten = a.rowsAffected() > 0;
        } else if (EntryMode == 2) {
            a.close();
            a.clear();
            addRepaymentUpdate(a, p, c, orderNo, row);
            a.execSQL();
            rowWritten = a.rowsAffected() > 0;
        }
        if (!rowWritten)
            outcome = Outcome::RowGone;
        else if (writeRepaidTotal()) {
            tx.commit();
            outcome = Outcome::Saved;
        }
    } catch (const db::DbError&) {
        // The key of the repayment table is the last guard against a number
        // taken twice; that refusal is told as such.
        if (EntryMode != 1 || orderNo == 0)
            throw;
        db::Query& q = *ADOQuery1;
        q.close();
        q.clear();
        addRepaymentRow(q, p, c, orderNo);
        q.open();
        if (q.eof())
            throw;
        outcome = Outcome::NumberTaken;
    }
    switch (outcome) {
    case Outcome::Vanished:
        showNothingSaved();
        showTotals();
        return;
    // The entry panel closes when the row is gone. For a taken number it stays open with the typed
    // values, so the user can simply save again.
    case Outcome::RowGone:
        ui::showError(rowGoneMessage(orderNo));
        showTotals();
        setEntryPanelShown(false);
        return;
    case Outcome::NumberTaken:
        ui::showError(numberTakenMessage(orderNo));
        showTotals();
        return;
    case Outcome::Saved:
        break;
    }
    // On success, the table, repaid box and derived totals are refreshed before the panel closes.
    showTotals();
    ui::showMessage(kSaved);
    setEntryPanelShown(false);
}

void TfrmEntry_SongchaiMoney::bntDelete_data2Click()
{
    // Column 1 of the current row must be non-empty. The confirmation then quotes the row's number
    // from column 1 and its amount from column 7.
    const int r = StringGrid1->row();
    if (StringGrid1->cell(1, r).isEmpty()) {
        ui::showMessage(QStringLiteral("ไม่มีข้อมูลที่ต้องการลบ"));
        return;
    }
    const qint64 orderNo = selectedNumber(StringGrid1);
    if (!ui::confirmOkCancel(QStringLiteral("ยืนยันการลบข้อมูล\nข้อมูลลำดับที่ :") + StringGrid1->cell(1, r)
                             + QStringLiteral("\nยอดเงิน :") + StringGrid1->cell(7, r)))
        return;
    bool deleted = false;
    {
        // The delete and the recomputed total commit together only if both affect a row. No
        // exception is caught here, so a database error leaves this method without the refresh
        // below.
        db::Transaction tx(connection_);
        db::Query& a = *ADOQuery2;
        a.close();
        a.clear();
        addRepaymentDelete(a, shownProfit_, shownContract_, orderNo);
        a.execSQL();
        if (a.rowsAffected() > 0 && writeRepaidTotal()) {
            tx.commit();
            deleted = true;
        }
    }
    // The refresh runs whether or not the delete committed, so the table shows the database as it
    // now is.
    showTotals();
    if (!deleted) {
        ui::showError(QStringLiteral("ไม่พบข้อมูลลำดับที่ : ") + QString::number(orderNo)
                      + QStringLiteral(" ในฐานข้อมูล ไม่ได้ลบข้อมูล"));
        return;
    }
    ui::showMessage(QStringLiteral("ทำการลบข้อมูลเรียบร้อยแล้ว"));
}

// ---------------------------------------------------------------- inspection records

void TfrmEntry_SongchaiMoney::btnSongchai_MoneyClick()
{
    // These grid checks use the table as it was loaded. The transaction below repeats the closed
    // check against the database.
    const int r = StringGrid2->row();
    if (StringGrid2->cell(1, r).isEmpty()) {
        ui::showMessage(QStringLiteral("ไม่มีข้อมูลที่จะส่งใช้ได้"));
        return;
    }
    if (StringGrid2->cell(6, r) == kClosed) {
        ui::showMessage(kAlreadyClosed);
        return;
    }
    if (!ui::confirmOkCancel(kConfirmSave))
        return;
    const qint64 orderNo = selectedNumber(StringGrid2);
    const QString p = shownProfit_;
    const QString c = shownContract_;
    // Vanished is the result when the record no longer exists, and also when the close update
    // affects no row. In both cases nothing is committed.
    enum class Outcome { Saved, Vanished, Closed, NoStatus, NumberTaken } outcome = Outcome::Vanished;
    qint64 detailNo = 0;
    try {
        // The closing status row and the closed record land together. The
        // record is read again under the write lock: another workstation
        // may have closed it since the table was filled.
        db::Transaction tx(connection_);
        db::Query& a = *ADOQuery1;
        a.close();
        a.clear();
        addInspectionRecord(a, p, c, orderNo);
        a.open();
        if (a.eof()) {
            outcome = Outcome::Vanished;
        } else if (textOf(a, QStringLiteral("Inspection_status")) == kClosed) {
            outcome = Outcome::Closed;
        } else {
            a.close();
            a.clear();
            // A record with no status rows cannot be closed. Otherwise, the new detail number is
            // taken from the existing status numbers while under the lock.
            addStatusRowNumbers(a, p, c, orderNo);
            a.open();
            if (a.eof()) {
                outcome = Outcome::NoStatus;
            } else {
                detailNo = nextNumberAfterLast(a, QStringLiteral("Inspecttion_detail_no"));
                const QString today = session().Today_BE;
                db::Query& b = *ADOQuery2;
                b.close();
                b.clear();
                // The status row stores today's date, the repaid status text and an entry note,
                // followed by the user name, today's date and an empty third value. The status
                // insert's affected-row count is not checked; only the close update decides the
                // commit.
                addStatusInsert(b, p, c, orderNo, detailNo,
                                {today, kRepaidStatus, QStringLiteral("Entry From MENU ส่งใช้")},
                                {session().UserName, today, QString()});
                b.execSQL();
                b.close();
                b.clear();
                addInspectionRecordClose(b, p, c, orderNo);
                b.execSQL();
                if (b.rowsAffected() > 0) {
                    tx.commit();
                    outcome = Outcome::Saved;
                }
            }
        }
    } catch (const db::DbError&) {
        // detailNo is still 0 if the error came before a number was chosen, and the error is
        // rethrown. Otherwise, a status row that now exists under that number is reported as taken
        // by another user.
        if (detailNo == 0)
            throw;
        db::Query& q = *ADOQuery1;
        q.close();
        q.clear();
        addStatusRow(q, p, c, orderNo, detailNo);
        q.open();
        if (q.eof())
            throw;
        outcome = Outcome::NumberTaken;
    }
    // NoStatus and Saved return directly; only Saved refreshes the inspection table. The other
    // outcomes show their message and then fall through to the refresh below, so the grid reflects
    // the current status.
    switch (outcome) {
    case Outcome::Vanished:
        showNothingSaved();
        break;
    case Outcome::Closed:
        ui::showMessage(kAlreadyClosed);
        break;
    case Outcome::NoStatus:
        ui::showMessage(QStringLiteral("ยังไม่มีสถานะกานบันทึกข้อมูล ไม่สามารถทำส่งใช้ได้"));
        return;
    case Outcome::NumberTaken:
        ui::showError(numberTakenMessage(detailNo));
        break;
    case Outcome::Saved:
        btnShow_Inspction_TableClick();
        ui::showMessage(kSaved);
        return;
    }
    btnShow_Inspction_TableClick();
}

} // namespace ld::entry
