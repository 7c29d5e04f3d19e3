/*
 * Drives a three-panel Qt form that registers loan contracts in a database. The constructor builds
 * the panels stacked in one grid cell, and setPanelShown with arrangePanels decides which panel is
 * in front and enabled. The start panel's buttons set EntryMode and open either the blank entry
 * panel or the list panel. The list panel builds a search from its ticked boxes and fills
 * StringGrid1, keeping listedProfit_ parallel to the grid's rows; the edit and delete actions
 * consult it before touching a contract. The entry panel reads its boxes into one ContractInput,
 * checks it, and writes it through ADOQuery2 as an insert or an update. ADOQuery1 serves the
 * lookups, and showDuplicate reads its current record.
 */
#include "UEntry_LoanDebtor.h"

#include "ContractStatements.h"
#include "contracts/ContractListGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"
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
#include "register/DeptListItem.h"
#include "register/session_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ld::entry {

using db::lit;
using ui::button;
using ui::checkBox;
using ui::lineEdit;
using ui::maskEdit;
using ui::radioButton;

namespace {

// kNotFound is shown after a search that lists nothing or an edit lookup that fails; the other two
// follow a successful save and a successful delete.
const QString kNotFound = QStringLiteral("ไม่พบข้อมูลที่ต้องการ");
const QString kSaved = QStringLiteral("ทำการบันทึกข้อมูลเรียบร้อยแล้ว");
const QString kDeleted = QStringLiteral("ทำการลบข้อมูลเรียบร้อยแล้ว");

} // namespace

// The two queries share one connection but are kept apart, so deletion can hold the looked-up
// contract open in ADOQuery1 while ADOQuery2 writes the log row from it.
TfrmEntry_LoanDebtor::TfrmEntry_LoanDebtor(db::Connection& connection, QWidget* parent)
    : QWidget(parent),
      ADOQuery1(std::make_unique<db::Query>(connection)),
      ADOQuery2(std::make_unique<db::Query>(connection)),
      connection_(connection)
{
    setObjectName(QStringLiteral("frmEntry_LoanDebtor"));
    setWindowTitle(QStringLiteral("บันทึกข้อมูล การยืมเงิน"));

    // The panels must exist before the layout below adds them, and FormCreate runs last because it
    // writes into boxes these calls create.
    buildStartPanel();
    buildListPanel();
    buildEntryPanel();

    // The three panels share one cell of the layout; the later ones lie on top.
    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // Each panel paints its own background, so the one on top hides the controls of those beneath
    // instead of letting them show through.
    for (QWidget* panel : {Panel1, Panel2, Panel3}) {
        panel->setAutoFillBackground(true);
        stack->addWidget(panel, 0, 0);
    }

    FormCreate();
}

TfrmEntry_LoanDebtor::~TfrmEntry_LoanDebtor() = default;

// ---------------------------------------------------------------- building

void TfrmEntry_LoanDebtor::buildStartPanel()
{
    // Panel1 has no shown flag: it stays visible at the bottom and is simply covered by Panel2 or
    // Panel3.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1 = ui::heading(Panel1, "Label1", QStringLiteral("การบันทึกข้อมูลเงินยืมทดลองจ่าย"), 1.6);
    Label1->setAlignment(Qt::AlignCenter);

    btnAdd_Data = button(Panel1, "btnAdd_Data", QStringLiteral("เพิ่มข้อมูล"));
    btnEdit_Data = button(Panel1, "btnEdit_Data", QStringLiteral("แก้ไขข้อมูล/ลบข้อมูล"));
    btnExit1 = button(Panel1, "btnExit1", QStringLiteral("กลับสู่เมนูหลัก"));
    for (QPushButton* b : {btnAdd_Data, btnEdit_Data, btnExit1}) {
        b->setMinimumWidth(220);
        ui::installEnterAsTab(b);
    }
    ui::connectGuarded(btnAdd_Data, &QPushButton::clicked, this, &TfrmEntry_LoanDebtor::btnAdd_DataClick);
    ui::connectGuarded(btnEdit_Data, &QPushButton::clicked, this, &TfrmEntry_LoanDebtor::btnEdit_DataClick);
    ui::connectGuarded(btnExit1, &QPushButton::clicked, this, &TfrmEntry_LoanDebtor::btnExit1Click);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnAdd_Data);
    buttons->addWidget(btnEdit_Data);
    buttons->addWidget(btnExit1);
    auto* centre = new QHBoxLayout;
    centre->addStretch();
    centre->addLayout(buttons);
    centre->addStretch();
    auto* v = new QVBoxLayout(Panel1);
    v->addStretch();
    v->addWidget(Label1);
    v->addSpacing(24);
    v->addLayout(centre);
    v->addStretch(2);
}

void TfrmEntry_LoanDebtor::buildListPanel()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));

    GroupBox2 = new QGroupBox(QStringLiteral("ค้นหาข้อมูล"), Panel2);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    CheckBox1 = checkBox(GroupBox2, "CheckBox1", QStringLiteral("เลขที่ สัญญา"));
    edtContract_id2 = maskEdit(GroupBox2, "edtContract_id2", ui::kMonthMask);
    ui::installEnterAsTab(edtContract_id2);
    CheckBox2 = checkBox(GroupBox2, "CheckBox2", QStringLiteral("วัตถุประสงค์"));
    edtloan_object2 = lineEdit(GroupBox2, "edtloan_object2");
    CheckBox3 = checkBox(GroupBox2, "CheckBox3", QStringLiteral("เลขที่รับ"));
    edtReceive_No2 = lineEdit(GroupBox2, "edtReceive_No2");

    // Only RadioButton2 and RadioButton3 add a date condition to the search: the single day typed,
    // or the month and year typed. RadioButton1 adds none.
    GroupBox6 = new QGroupBox(QStringLiteral("วันที่บันทึกข้อมูล"), GroupBox2);
    GroupBox6->setObjectName(QStringLiteral("GroupBox6"));
    RadioButton1 = radioButton(GroupBox6, "RadioButton1", QStringLiteral("ทั้งหมด"));
    RadioButton2 = radioButton(GroupBox6, "RadioButton2", QStringLiteral("วันที่"));
    edtDate_entry2 = maskEdit(GroupBox6, "edtDate_entry2", ui::kDateMask);
    RadioButton3 = radioButton(GroupBox6, "RadioButton3", QStringLiteral("เดือนปี"));
    edtMonth_Year_entry2 = maskEdit(GroupBox6, "edtMonth_Year_entry2", ui::kMonthMask);
    auto* g6 = new QGridLayout(GroupBox6);
    g6->addWidget(RadioButton1, 0, 0);
    g6->addWidget(RadioButton2, 1, 0);
    g6->addWidget(edtDate_entry2, 1, 1);
    g6->addWidget(RadioButton3, 2, 0);
    g6->addWidget(edtMonth_Year_entry2, 2, 1);

    btnShow_Data = button(GroupBox2, "btnShow_Data", QStringLiteral("แสดงข้อมูล"));
    btnExit2 = button(GroupBox2, "btnExit2", QStringLiteral("ออก"));
    ui::connectGuarded(btnShow_Data, &QPushButton::clicked, this, &TfrmEntry_LoanDebtor::btnShow_DataClick);
    ui::connectGuarded(btnExit2, &QPushButton::clicked, this, &TfrmEntry_LoanDebtor::btnExit2Click);

    auto* g2 = new QGridLayout(GroupBox2);
    g2->addWidget(CheckBox1, 0, 0);
    g2->addWidget(edtContract_id2, 0, 1);
    g2->addWidget(CheckBox2, 1, 0);
    g2->addWidget(edtloan_object2, 1, 1);
    g2->addWidget(CheckBox3, 2, 0);
    g2->addWidget(edtReceive_No2, 2, 1);
    // The date group spans the three search rows in column 2 and the buttons take column 3. Column
    // 4 stays empty and takes the spare width.
    g2->addWidget(GroupBox6, 0, 2, 3, 1);
    auto* searchButtons = new QVBoxLayout;
    searchButtons->addWidget(btnShow_Data);
    searchButtons->addWidget(btnExit2);
    searchButtons->addStretch();
    g2->addLayout(searchButtons, 0, 3, 3, 1);
    g2->setColumnStretch(1, 1);
    g2->setColumnStretch(4, 1);

    StringGrid1 = new ui::StringGrid(Panel2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnsResizable(true);
    // The grid is prepared here and refilled by btnShow_DataClick. Row 0 has no entry in
    // listedProfit_, as currentRowProfit's offset shows.
    prepareContractListGrid(StringGrid1);

    btnEdit_data2 = button(Panel2, "btnEdit_data2", QStringLiteral("แก้ไขข้อมูล"));
    btnDelete_Data = button(Panel2, "btnDelete_Data", QStringLiteral("ลบข้อมูล"));
    ui::connectGuarded(btnEdit_data2, &QPushButton::clicked, this, &TfrmEntry_LoanDebtor::btnEdit_data2Click);
    ui::connectGuarded(btnDelete_Data, &QPushButton::clicked, this, &TfrmEntry_LoanDebtor::btnDelete_DataClick);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(btnEdit_data2);
    rowButtons->addWidget(btnDelete_Data);
    rowButtons->addStretch();

    auto* v = new QVBoxLayout(Panel2);
    v->addWidget(GroupBox2);
    v->addWidget(StringGrid1, 1);
    v->addLayout(rowButtons);
}

void TfrmEntry_LoanDebtor::buildEntryPanel()
{
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    GroupBox4 = new QGroupBox(QStringLiteral("ข้อมูลการยืมเงินทดลองจ่าย"), Panel3);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    QWidget* g = GroupBox4;

    edtContract_id3 = maskEdit(g, "edtContract_id3", ui::kMonthMask);
    edtBook_No3 = lineEdit(g, "edtBook_No3", 30);
    edtReceive_No3 = lineEdit(g, "edtReceive_No3", 20);
    // The department is chosen only through the Vendor ID; the box shows it.
    cmbDept_Code3 = ui::editableCombo(g, "cmbDept_Code3");
    cmbDept_Code3->setEnabled(false);
    edtFact_code3 = lineEdit(g, "edtFact_code3");
    edtFact_code3->setEnabled(false);
    edtFact_name3 = lineEdit(g, "edtFact_name3");
    edtFact_name3->setEnabled(false);
    edtVendor_ID3 = lineEdit(g, "edtVendor_ID3", 6);
    edtloan_emp_name3 = lineEdit(g, "edtloan_emp_name3", 90);
    edtloan_date3 = maskEdit(g, "edtloan_date3", ui::kDateMask);
    edtOrganized_date3 = maskEdit(g, "edtOrganized_date3", ui::kDateMask);
    edtsuccess_date3 = maskEdit(g, "edtsuccess_date3", ui::kDateMask);
    edtNoDate_loan3 = lineEdit(g, "edtNoDate_loan3");
    edtDebt_number3 = lineEdit(g, "edtDebt_number3");
    edtImportant_doc3 = lineEdit(g, "edtImportant_doc3", 22);
    edtloan_money3 = ui::moneyEdit(g, "edtloan_money3");
    edtloan_object3 = lineEdit(g, "edtloan_object3", 200);
    edtloan_due_date3 = maskEdit(g, "edtloan_due_date3", ui::kDateMask);
    edtloan_due_Extend_date3 = maskEdit(g, "edtloan_due_Extend_date3", ui::kDateMask);
    edtExtend_time3 = lineEdit(g, "edtExtend_time3", 50);
    edtExtend_time23 = lineEdit(g, "edtExtend_time23", 50);
    edtExtend_time33 = lineEdit(g, "edtExtend_time33", 50);

    btnSave3 = button(g, "btnSave3", QStringLiteral("บันทึกข้อมูล"));
    btnExit3 = button(g, "btnExit3", QStringLiteral("ออก"));
    ui::installEnterAsTab(btnSave3);
    ui::installEnterAsTab(btnExit3);
    ui::connectGuarded(btnSave3, &QPushButton::clicked, this, &TfrmEntry_LoanDebtor::btnSave3Click);
    ui::connectGuarded(btnExit3, &QPushButton::clicked, this, &TfrmEntry_LoanDebtor::btnExit3Click);

    // Tab order as the form is filled in; Enter moves on as Tab except in the
    // three boxes with an Enter rule of their own (the amount box's is its own).
    QList<QWidget*> order{edtContract_id3, edtBook_No3, edtReceive_No3, cmbDept_Code3, edtFact_code3,
                          edtFact_name3, edtVendor_ID3, edtloan_emp_name3, edtloan_date3, edtOrganized_date3,
                          edtsuccess_date3, edtNoDate_loan3, edtDebt_number3, edtImportant_doc3, edtloan_money3,
                          edtloan_object3, edtloan_due_date3, edtloan_due_Extend_date3, edtExtend_time3,
                          edtExtend_time23, edtExtend_time33, btnSave3, btnExit3};
    // Each widget hands Tab to the next one in the list, from the contract box through to the Exit
    // button.
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QWidget* w : order)
        if (qobject_cast<QLineEdit*>(w) && w != edtVendor_ID3 && w != edtNoDate_loan3 && w != edtloan_money3)
            ui::installEnterAsTab(w);
    // Both handlers are called with a carriage return so that they pass their own key check.
    // Vendor ID looks up the department and faculty, and the days box computes the due dates.
    ui::onEnter(edtVendor_ID3, [this] { edtVendor_ID3KeyPress(u'\r'); });
    ui::onEnter(edtNoDate_loan3, [this] { edtNoDate_loan3KeyPress(u'\r'); });

    // Two columns of label and box, in tab order down the left then the right.
    auto* grid = new QGridLayout(g);
    // Each half of the form takes three grid columns: caption, box and unit. With no unit the box
    // spans both the box and the unit column; put(3, 1, ..., edtloan_money3, unit) places the
    // caption at column 3, the box at 4 and the unit label at 5.
    auto put = [&](int row, int col, const QString& caption, QWidget* box, const QString& unit = QString()) {
        grid->addWidget(ui::label(g, nullptr, caption, box), row, col * 3);
        if (unit.isEmpty()) {
            grid->addWidget(box, row, col * 3 + 1, 1, 2);
        } else {
            grid->addWidget(box, row, col * 3 + 1);
            grid->addWidget(new QLabel(unit, g), row, col * 3 + 2);
        }
    };
    put(0, 0, QStringLiteral("เลขที่สัญญา"), edtContract_id3);
    put(1, 0, QStringLiteral("เลขที่หนังสือต้นเรื่อง"), edtBook_No3);
    put(2, 0, QStringLiteral("เลขที่รับ"), edtReceive_No3);
    put(3, 0, QStringLiteral("หน่วยงาน"), cmbDept_Code3);
    put(4, 0, QStringLiteral("รหัสคณะ"), edtFact_code3);
    put(5, 0, QStringLiteral("ชื่อคณะ"), edtFact_name3);
    put(6, 0, QStringLiteral("VendorID"), edtVendor_ID3);
    put(7, 0, QStringLiteral("ชื่อผู้ยืม"), edtloan_emp_name3);
    put(8, 0, QStringLiteral("วันที่ยืม"), edtloan_date3);
    put(9, 0, QStringLiteral("วันที่จัด"), edtOrganized_date3);
    put(10, 0, QStringLiteral("วันที่เสร็จสิ้นภารกิจ"), edtsuccess_date3);
    put(0, 1, QStringLiteral("จำนวนวันที่กู้"), edtNoDate_loan3, QStringLiteral("วัน"));
    put(1, 1, QStringLiteral("เลขที่ใบตั้งหนี้"), edtDebt_number3);
    put(2, 1, QStringLiteral("เลขที่ใบสำคัญ"), edtImportant_doc3);
    put(3, 1, QStringLiteral("จำนวนเงินที่ยืม"), edtloan_money3, QStringLiteral("บาท"));
    put(4, 1, QStringLiteral("วัตถุประสงค์"), edtloan_object3);
    put(5, 1, QStringLiteral("วันที่ครบกำหนด"), edtloan_due_date3);
    put(6, 1, QStringLiteral("วันที่ครบกำหนด/ขยายเวลา"), edtloan_due_Extend_date3);
    put(7, 1, QStringLiteral("ขยายระยะเวลา1"), edtExtend_time3);
    put(8, 1, QStringLiteral("ขยายระยะเวลา2"), edtExtend_time23);
    put(9, 1, QStringLiteral("ขยายระยะเวลา3"), edtExtend_time33);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave3);
    buttons->addWidget(btnExit3);
    buttons->addStretch();
    // Row 11 lies below the longer left column and holds the two buttons centred across all six
    // grid columns.
    grid->addLayout(buttons, 11, 0, 1, 6);
    // Columns 1 and 4 are the box columns of the left and right halves, so extra width goes to the
    // boxes.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    grid->setHorizontalSpacing(10);

    auto* v = new QVBoxLayout(Panel3);
    v->addWidget(GroupBox4);
    v->addStretch();
}

// ---------------------------------------------------------------- panels

void TfrmEntry_LoanDebtor::setPanelShown(QWidget* panel, bool shown)
{
    // Only Panel2 and Panel3 have flags. Any other panel changes nothing, though the arrangement
    // is still redone.
    if (panel == Panel2)
        panel2Shown_ = shown;
    else if (panel == Panel3)
        panel3Shown_ = shown;
    arrangePanels();
}

// The panel in front takes the keyboard; those it covers are shown but
// disabled, so that neither Tab nor Enter reaches a control the user cannot see.
void TfrmEntry_LoanDebtor::arrangePanels()
{
    Panel2->setVisible(panel2Shown_);
    Panel3->setVisible(panel3Shown_);
    // Raising Panel2 and then Panel3 keeps the entry panel above the list whenever both are
    // visible; Panel1 is never raised and stays at the bottom.
    Panel2->raise();
    Panel3->raise();
    // Only the front panel stays enabled. With both flags set, Panel3 is enabled, and Panel1 and
    // Panel2 are disabled although Panel2 is still visible.
    QWidget* front = frontPanel();
    for (QWidget* panel : {Panel1, Panel2, Panel3})
        panel->setEnabled(panel == front);
}

QWidget* TfrmEntry_LoanDebtor::frontPanel() const
{
    // The checks run from the top panel down, in the same order as the raises in arrangePanels.
    if (panel3Shown_)
        return Panel3;
    if (panel2Shown_)
        return Panel2;
    return Panel1;
}

// ---------------------------------------------------------------- creation

void TfrmEntry_LoanDebtor::FormCreate()
{
    // Clearing both flags leaves the start panel in front and enabled.
    panel2Shown_ = false;
    panel3Shown_ = false;
    arrangePanels();
    const QString today = session().Today_BE;
    edtDate_entry2->setText(today);
    // Today_BE is read as dd/MM/yyyy, so characters 3 to 9 give the month box its MM/yyyy; for
    // example 05/03/2567 gives 03/2567.
    edtMonth_Year_entry2->setText(today.mid(3, 7));
    edtloan_object2->clear();
    edtReceive_No2->clear();
    fillDepartmentList();
}

void TfrmEntry_LoanDebtor::fillDepartmentList()
{
    // The department items are fetched on ADOQuery1, so any result open on that query is replaced.
    const QStringList items = activeDepartmentItems(*ADOQuery1);
    cmbDept_Code3->clear();
    cmbDept_Code3->addItems(items);
    // Clearing the edit text after the items are added leaves the box blank instead of showing the
    // first department.
    cmbDept_Code3->setEditText(QString());
}

// ---------------------------------------------------------------- start panel

void TfrmEntry_LoanDebtor::btnAdd_DataClick()
{
    // EntryMode 1 makes save check for a duplicate and insert, and lets the days box set the
    // extended due date as well.
    EntryMode = 1;
    // The contract box is enabled only for a new contract. Opening a contract for editing disables
    // it, so the number of the row to update cannot change.
    edtContract_id3->clearToBlank();
    edtContract_id3->setEnabled(true);
    cmbDept_Code3->setEditText(QString());
    for (QLineEdit* e : {edtFact_code3, edtFact_name3, edtloan_emp_name3, edtNoDate_loan3, edtImportant_doc3,
                         edtloan_money3, edtloan_object3, edtBook_No3, edtReceive_No3, edtVendor_ID3,
                         edtDebt_number3, edtExtend_time3, edtExtend_time23, edtExtend_time33})
        e->clear();
    for (ui::MaskEdit* e : {edtloan_due_date3, edtloan_due_Extend_date3, edtOrganized_date3})
        e->clearToBlank();
    // The loan and completion dates start at the session's date. The due dates stay blank until
    // Enter in the days box computes them from the completion date.
    edtloan_date3->setText(session().Today_BE);
    edtsuccess_date3->setText(session().Today_BE);
    setPanelShown(Panel3, true);
    edtContract_id3->setFocus();
}

void TfrmEntry_LoanDebtor::btnEdit_DataClick()
{
    // Mode 2 is set here and again when a row is opened, so that save updates rather than inserts.
    EntryMode = 2;
    setPanelShown(Panel2, true);
}

void TfrmEntry_LoanDebtor::btnExit1Click() { ui::closeChildWindow(this); }

// ---------------------------------------------------------------- list panel

void TfrmEntry_LoanDebtor::btnShow_DataClick()
{
    // Only ticked boxes and the chosen radio button fill the search; the other fields of
    // ContractSearch stay empty.
    ContractSearch search;
    if (CheckBox1->isChecked())
        search.contract = edtContract_id2->text();
    if (CheckBox2->isChecked())
        search.object = edtloan_object2->text();
    if (CheckBox3->isChecked())
        search.receiveNo = edtReceive_No2->text();
    if (RadioButton2->isChecked())
        search.dateEntry = edtDate_entry2->text();
    if (RadioButton3->isChecked())
        search.monthEntry = edtMonth_Year_entry2->text();
    db::Query& s = *ADOQuery1;
    s.close();
    s.clear();
    addContractSearch(s, search);

    // The list is emptied first, so a failed search never leaves rows whose
    // profit centres are no longer known.
    listedProfit_.clear();
    prepareContractListGrid(StringGrid1);
    s.open();
    // fillContractListGrid returns one profit code for each row it wrote, in grid order, and
    // currentRowProfit relies on that order.
    listedProfit_ = fillContractListGrid(StringGrid1, s);
    if (listedProfit_.isEmpty())
        ui::showMessage(kNotFound);
}

QString TfrmEntry_LoanDebtor::currentRowProfit() const
{
    // Grid row 1 is the first contract and maps to listedProfit_ element 0. Row 0, or a row past
    // the list, gives an empty string.
    const int i = StringGrid1->row() - 1;
    return i >= 0 && i < listedProfit_.size() ? listedProfit_.at(i) : QString();
}

void TfrmEntry_LoanDebtor::btnExit2Click() { setPanelShown(Panel2, false); }

void TfrmEntry_LoanDebtor::btnDelete_DataClick()
{
    // The contract number comes from column 1 of the current grid row.
    const int row = StringGrid1->row();
    const QString c = StringGrid1->cell(1, row);
    const QString p = session().Profit_code;

    // The list shows every profit centre; only the session's own contracts
    // may be deleted, so the confirmation never names a contract other than
    // the one that would go.
    const QString rowProfit = currentRowProfit();
    // An empty contract cell or an unknown row profit skips this refusal. The lookup in step 3
    // still limits the delete to the session's profit centre.
    if (!c.isEmpty() && !rowProfit.isEmpty() && rowProfit != p) {
        ui::showMessage(QStringLiteral("เลขที่สัญญา : ") + c + QStringLiteral(" เป็นข้อมูลของหน่วยงานอื่น (")
                        + rowProfit + QStringLiteral(") ไม่สามารถลบได้"));
        return;
    }

    // 1. Confirmation.
    if (!ui::confirmOkCancel(QStringLiteral("ยืนยันการลบข้อมูล ") + QStringLiteral("\r") + QStringLiteral("เลขที่สัญญา : ")
                             + c + QStringLiteral("\r") + QStringLiteral("วัตถุประสงค์ :") + StringGrid1->cell(16, row)
                             + QStringLiteral("\r") + QStringLiteral("จำนวนเงินยืม :") + StringGrid1->cell(12, row)
                             + QStringLiteral("\r")))
        return;

    enum class Outcome { Deleted, NoContract, NothingDeleted };
    // The log row and the four deletions land together or not at all; an
    // error thrown on the way rolls them all back and reaches the error box.
    const Outcome outcome = [&] {
        // The transaction is committed only at the end of step 5; each early return leaves it
        // uncommitted.
        db::Transaction tx(connection_);
        db::Query& a = *ADOQuery1;
        db::Query& b = *ADOQuery2;

        // 2. The time of deletion on the database clock.
        a.close();
        a.clear();
        // Getdate() reads the server's clock, and only its time of day is kept; the date written
        // to the log is the session's Today_BE.
        a.add(QStringLiteral("Select Getdate() As C_Date"));
        a.open();
        const QString deleteTime =
            a.fieldByName(QStringLiteral("C_Date")).asDateTime().toString(QStringLiteral("HH:mm:ss"));

        // 3. The contract of this profit centre.
        a.close();
        a.clear();
        addContractBeforeDelete(a, p, c);
        a.open();
        // If no row matches this profit centre and number, nothing is logged or deleted.
        if (a.eof())
            return Outcome::NoContract;

        // 4. The log row.
        b.close();
        b.clear();
        // The log row is built on ADOQuery2 so that ADOQuery1 still holds the contract record it
        // is given.
        addDeletionLog(b, a, session().UserName, session().Today_BE, deleteTime);
        b.execSQL();

        // 5. The contract, its repayments, its inspection records and their
        // status rows; its vouchers stay.
        bool contractGone = false;
        // The contract table comes first, and only its delete has to remove a row. After it,
        // tables with no matching rows are accepted. If the first delete removes nothing, the
        // lambda returns NothingDeleted before any commit.
        for (const char* table : {"TLD_Main_LoanDebtor", "TLD_Received", "TLD_MainInspction", "TLD_Inspction_Detail"}) {
            a.close();
            a.clear();
            addContractRowsDelete(a, QString::fromLatin1(table), p, c);
            a.execSQL();
            if (!contractGone)
                contractGone = a.rowsAffected() > 0;
            if (!contractGone)
                return Outcome::NothingDeleted;
        }
        tx.commit();
        return Outcome::Deleted;
    }();

    // Both failure outcomes show the same error, because neither of them committed anything.
    switch (outcome) {
    case Outcome::NoContract:
    case Outcome::NothingDeleted:
        ui::showError(QStringLiteral("ไม่พบเลขที่สัญญา : ") + c
                      + QStringLiteral(" ของหน่วยงานนี้ในฐานข้อมูล ไม่ได้ลบข้อมูล"));
        return;
    case Outcome::Deleted:
        break;
    }

    // 6.
    ui::showMessage(kDeleted);
    // Rerunning the search refreshes both the grid and listedProfit_, so the deleted row
    // disappears.
    btnShow_DataClick();
}

// ---------------------------------------------------------------- entry panel

void TfrmEntry_LoanDebtor::btnEdit_data2Click()
{
    // Column 1 of the current row is empty when no contract is listed there, as on an empty grid.
    const QString c = StringGrid1->cell(1, StringGrid1->row());
    if (c.isEmpty()) {
        ui::showMessage(QStringLiteral("ไม่มีข้อมูลที่ต้องการแก้ไข"));
        return;
    }
    // A save writes the contract of the session's profit centre; a listed
    // contract of another profit centre is not opened for editing, so that
    // its values can never be written over a contract of the same number.
    const QString p = session().Profit_code;
    const QString rowProfit = currentRowProfit();
    if (!rowProfit.isEmpty() && rowProfit != p) {
        ui::showMessage(QStringLiteral("เลขที่สัญญา : ") + c + QStringLiteral(" เป็นข้อมูลของหน่วยงานอื่น (")
                        + rowProfit + QStringLiteral(") ไม่สามารถแก้ไขได้"));
        return;
    }

    db::Query& a = *ADOQuery1;
    a.close();
    a.clear();
    // Department and faculty codes are unique only within a profit centre:
    // each is joined on the contract's own profit centre too, or the boxes
    // would show another centre's names and vendor number.
    a.add(QStringLiteral(
        "select * from TLD_Main_LoanDebtor as MA left join TLDR_DeptCode as Dep on MA.Dept_Code=Dep.Dept_Code"));
    a.add(QStringLiteral("AND MA.Profit_code=Dep.Profit_code"));
    a.add(QStringLiteral("left join TLDR_Factcode as Fact on MA.Fact_code=Fact.Fact_code"));
    a.add(QStringLiteral("AND MA.Profit_code=Fact.Profit_code"));
    a.add("where MA.Contract_id=" + lit(c));
    a.open();
    // The number may exist under several profit centres: take the session's
    // own contract (the first name of a column is the contract's own).
    bool found = false;
    // Rows are scanned from the first. The loop stops on the first row whose Profit_code matches,
    // leaving the query on that row for the reads below.
    for (; !a.eof(); a.next()) {
        if (a.fieldByName(QStringLiteral("Profit_code")).asString() == p) {
            found = true;
            break;
        }
    }
    if (!found) {
        ui::showMessage(kNotFound);
        return;
    }
    auto f = [&a](const char* name) { return a.fieldByName(QString::fromLatin1(name)).asString(); };
    edtContract_id3->setText(f("Contract_id"));
    // The combo shows the department as a DeptListItem built from name and code, the same form the
    // Vendor ID lookup sets.
    cmbDept_Code3->setEditText(DeptListItem(f("Dept_Name"), f("Dept_Code")));
    edtFact_code3->setText(f("Fact_code"));
    edtFact_name3->setText(f("Fact_Name"));
    edtloan_emp_name3->setText(f("loan_emp_name"));
    // The stored dates are turned into BE text by SQLDateToBEDate; the organized date below is set
    // without that conversion.
    edtloan_date3->setText(SQLDateToBEDate(f("loan_date")));
    edtsuccess_date3->setText(SQLDateToBEDate(f("success_date")));
    edtloan_due_date3->setText(SQLDateToBEDate(f("loan_due_date")));
    edtloan_due_Extend_date3->setText(SQLDateToBEDate(f("loan_due_Extend_date")));
    edtNoDate_loan3->setText(f("NoDate_loan"));
    edtImportant_doc3->setText(f("Important_doc"));
    // The amount is read as money and formatted, rather than taken as the raw field string.
    edtloan_money3->setText(a.fieldByName(QStringLiteral("loan_money")).asMoney().format());
    edtloan_object3->setText(f("loan_object"));
    edtBook_No3->setText(f("Book_No"));
    edtReceive_No3->setText(f("Receive_No"));
    edtVendor_ID3->setText(f("Vendor_ID"));
    edtOrganized_date3->setText(f("Organized_date"));
    edtDebt_number3->setText(f("Debt_number"));
    edtExtend_time3->setText(f("Extend_time"));
    edtExtend_time23->setText(f("Extend_time2"));
    edtExtend_time33->setText(f("Extend_time3"));
    edtContract_id3->setEnabled(false);
    EntryMode = 2;
    setPanelShown(Panel3, true);
    // Focus starts on the book number, the first box the user can still change.
    edtBook_No3->setFocus();
}

void TfrmEntry_LoanDebtor::edtVendor_ID3KeyPress(QChar key)
{
    if (key != u'\r')
        return;
    db::Query& a = *ADOQuery1;
    a.close();
    a.clear();
    a.add(QStringLiteral("Select * from TLDR_DeptCode as dep left join TLDR_Factcode  as fac"));
    a.add(QStringLiteral("On dep.Fact_code=fac.Fact_code And dep.Profit_code=fac.Profit_code"));
    // The lookup is limited to the session's profit centre, and the faculty join matches on both
    // faculty code and profit centre.
    a.add("Where dep.Vendor_ID=" + lit(edtVendor_ID3->text()));
    a.add("And dep.Profit_code=" + lit(session().Profit_code));
    a.open();
    if (a.recordCount() > 0) {
        // If several departments share a Vendor ID, the first record is used.
        a.first();
        cmbDept_Code3->setEditText(DeptListItem(a.fieldByName(QStringLiteral("Dept_Name")).asString(),
                                            a.fieldByName(QStringLiteral("Dept_Code")).asString()));
        edtFact_code3->setText(a.fieldByName(QStringLiteral("Fact_code")).asString());
        edtFact_name3->setText(a.fieldByName(QStringLiteral("Fact_name")).asString());
        // Focus moves on only after a match. Otherwise it returns to this box for another try.
        ui::moveFocusNext(edtVendor_ID3);
    } else {
        ui::showMessage(QStringLiteral("ไม่พบรหัส Vendor ID นี้ในฐานข้อมูล กรุณาใส่ใหม่"));
        edtVendor_ID3->setFocus();
    }
}

void TfrmEntry_LoanDebtor::edtNoDate_loan3KeyPress(QChar key)
{
    if (key != u'\r')
        return;
    // The mission completion date (BE) plus the number of calendar days.
    const QString s = edtsuccess_date3->text();
    // Characters 0-1, 3-4 and 6-9 of dd/MM/yyyy give the day, month and BE year, and subtracting
    // 543 gives the Gregorian year. For example, 15/01/2567 with 10 days: 2024-01-15 plus 10 is
    // 2024-01-25, written 25/01/2567.
    const int year = StrToInt(s.mid(6, 4)) - 543;
    const int month = StrToInt(s.mid(3, 2));
    const int day = StrToInt(s.mid(0, 2));
    const QDate from(year, month, day);
    // An impossible date such as 31/02/2567 gives an invalid QDate, and the action ends with a
    // ConversionError before any box changes.
    if (!from.isValid())
        throw db::ConversionError(QStringLiteral("'%1' is not a valid date").arg(s));
    const QDate due = from.addDays(StrToInt(edtNoDate_loan3->text()));
    const QString dueText = due.toString(QStringLiteral("dd/MM/")) + QString::number(due.year() + 543);
    edtloan_due_date3->setText(dueText);
    // A new contract's extended due date follows the due date; an edited
    // contract keeps the extension it has.
    if (EntryMode == 1)
        edtloan_due_Extend_date3->setText(dueText);
    ui::moveFocusNext(edtNoDate_loan3);
}

void TfrmEntry_LoanDebtor::btnExit3Click() { setPanelShown(Panel3, false); }

// Leaves ADOQuery1 positioned on the contract it found, which showDuplicate then reads. Call the
// two in that order, with no other use of ADOQuery1 between them.
bool TfrmEntry_LoanDebtor::reportDuplicate(const QString& profit, const QString& contract)
{
    db::Query& a = *ADOQuery1;
    a.close();
    a.clear();
    addContractLookup(a, profit, contract);
    a.open();
    return a.recordCount() > 0;
}

void TfrmEntry_LoanDebtor::showDuplicate(const QString& contract)
{
    db::Query& a = *ADOQuery1;
    ui::showMessage(QStringLiteral("เลขที่สัญญานี้มีในระบบแล้วไม่สามารถเพิ่มได้ :") + contract + QStringLiteral("\r")
                    + QStringLiteral("ผู้ยืมเงิน :") + a.fieldByName(QStringLiteral("loan_emp_name")).asString()
                    + QStringLiteral("\r") + QStringLiteral("วัตถุประสงค์ :")
                    + a.fieldByName(QStringLiteral("loan_object")).asString());
}

// The department is read as the combo's current text, the whole DeptListItem string, not a bare
// code.
ContractInput TfrmEntry_LoanDebtor::entryInput() const
{
    ContractInput in;
    in.contract = edtContract_id3->text();
    in.department = cmbDept_Code3->currentText();
    in.facultyCode = edtFact_code3->text();
    in.borrower = edtloan_emp_name3->text();
    in.loanDate = edtloan_date3->text();
    in.successDate = edtsuccess_date3->text();
    in.dueDate = edtloan_due_date3->text();
    in.extendedDueDate = edtloan_due_Extend_date3->text();
    in.organizedDate = edtOrganized_date3->text();
    in.days = edtNoDate_loan3->text();
    in.amount = edtloan_money3->text();
    in.importantDoc = edtImportant_doc3->text();
    in.object = edtloan_object3->text();
    in.bookNo = edtBook_No3->text();
    in.receiveNo = edtReceive_No3->text();
    in.debtNumber = edtDebt_number3->text();
    in.extendTime1 = edtExtend_time3->text();
    in.extendTime2 = edtExtend_time23->text();
    in.extendTime3 = edtExtend_time33->text();
    return in;
}

void TfrmEntry_LoanDebtor::btnSave3Click()
{
    // The boxes are read once; the checks, the confirmation and the write
    // all work on this one reading.
    const ContractInput input = entryInput();
    // The session's profit centre is the one the contract is checked and written under.
    const QString p = session().Profit_code;

    // The seven checks; a text in the amount box that is no number ends the
    // action here.
    if (const QString missing = input.firstMissing(); !missing.isEmpty()) {
        ui::showMessage(missing);
        return;
    }
    // Only new contracts are checked here. insertContract repeats the check inside its
    // transaction.
    if (EntryMode == 1 && reportDuplicate(p, input.contract)) {
        showDuplicate(input.contract);
        return;
    }
    if (!ui::confirmOkCancel(QStringLiteral("ยืนยันการบันทึกข้อมูล ")))
        return;
    // EntryMode 0, meaning neither start button was pressed, ends the action after the
    // confirmation without writing anything.
    if (EntryMode != 1 && EntryMode != 2)
        return;
    // Dates, days and amount are read before anything is written; a date box
    // that holds no full date, or a number that is none, ends the action here.
    const ContractRow row = contractRow(input, p);
    if (EntryMode == 1)
        insertContract(row);
    else
        updateContract(row);
}

void TfrmEntry_LoanDebtor::insertContract(const ContractRow& row)
{
    // Another workstation may have added the same number while the
    // confirmation was open: the check is made again inside the transaction
    // that inserts, so the second of two users gets the duplicate message
    // instead of a second row.
    enum class Outcome { Inserted, Duplicate, NothingWritten };
    // NothingWritten remains the outcome when the insert reports no affected rows; the transaction
    // then leaves scope uncommitted.
    Outcome outcome = Outcome::NothingWritten;
    try {
        db::Transaction tx(connection_);
        // The check runs on ADOQuery1 while the insert uses ADOQuery2.
        if (reportDuplicate(row.profit, row.contract)) {
            outcome = Outcome::Duplicate;
        } else {
            db::Query& a = *ADOQuery2;
            a.close();
            a.clear();
            addContractInsert(a, row, session().Today_BE, session().UserName);
            a.execSQL();
            if (a.rowsAffected() > 0) {
                tx.commit();
                outcome = Outcome::Inserted;
            }
        }
    } catch (const db::DbError&) {
        // A server that lets two checks pass together refuses the second
        // insert by the contract's key: tell it as the duplicate it is.
        if (!reportDuplicate(row.profit, row.contract))
            throw;
        outcome = Outcome::Duplicate;
    }

    switch (outcome) {
    case Outcome::Duplicate:
        showDuplicate(row.contract);
        return;
    case Outcome::NothingWritten:
        ui::showError(QStringLiteral("ไม่สามารถบันทึกข้อมูลได้ ไม่มีข้อมูลถูกบันทึก"));
        return;
    case Outcome::Inserted:
        break;
    }
    ui::showMessage(kSaved);
    // Hiding the entry panel uncovers whatever lies beneath. Unlike an update, an insert does not
    // rerun the search.
    setPanelShown(Panel3, false);
}

void TfrmEntry_LoanDebtor::updateContract(const ContractRow& row)
{
    db::Query& a = *ADOQuery2;
    a.close();
    a.clear();
    addContractUpdate(a, row);

    ui::showMessage(a.text());
    a.execSQL();
    // Zero affected rows means no contract of this number exists under the session's profit
    // centre. Nothing changed, and the entry panel stays open.
    if (a.rowsAffected() == 0) {
        ui::showError(QStringLiteral("ไม่พบเลขที่สัญญา : ") + row.contract
                      + QStringLiteral(" ของหน่วยงานนี้ในฐานข้อมูล ไม่ได้บันทึกข้อมูล"));
        return;
    }
    ui::showMessage(kSaved);
    setPanelShown(Panel3, false);
    // Rerunning the search shows the updated values in the list that the entry panel covered.
    btnShow_DataClick();
}

} // namespace ld::entry
