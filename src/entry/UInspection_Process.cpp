/*
 * Builds and runs a form for recording the inspection steps of loan contracts. A search panel
 * lists the contracts that match the ticked criteria. The contract panel shows one contract's
 * amounts and inspection records, and over it lie a record entry panel, a status list for one
 * record and a status entry panel. Panels 2 to 5 change only through setPanelShown (FormCreate
 * clears them all), which records shown_ and lets arrangePanels raise the higher-numbered panel
 * and disable what it covers. The buttons that open a panel set the shown contract and the chosen
 * record numbers, and the saves that follow read them; record and status inserts each take their
 * next number and write under it inside one transaction.
 */
#include "UInspection_Process.h"

#include "InspectionStatements.h"
#include "contracts/ContractListGrid.h"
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
#include "register/DeptListItem.h"
#include "register/session_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace ld::entry {

using ui::button;
using ui::checkBox;
using ui::lineEdit;

namespace {

// Message texts for the handlers below. kZero is the text an amount box starts from and the total
// shown for an empty table.
const QString kNotFound = QStringLiteral("ไม่พบข้อมูลที่ต้องการ");
const QString kContractNotFound = QStringLiteral("ไม่พบเลขทีสัญญา กรุณาใส่ใหม่");
const QString kSaved = QStringLiteral("ทำการบันทึกข้อมูลเรียบร้อยแล้ว");
const QString kConfirmSave = QStringLiteral("ยืนยันการบันทึกข้อมูล ");
const QString kRepaid = QStringLiteral("รายการนี้มีการส่งใช้เรียบร้อยแล้ว ไม่สามารถ เพิ่มหรือแก้ไขข้อมูลได้");
const QString kZero = QStringLiteral("0.00");
// The status a record closed as repaid carries.
const QString kClosed = QStringLiteral("C");

// An amount box is right-aligned; every other box keeps the default alignment. The box can be read
// but not typed into.
QLineEdit* readOnlyBox(QWidget* parent, const char* name, bool amount = false)
{
    QLineEdit* e = lineEdit(parent, name);
    e->setReadOnly(true);
    if (amount)
        e->setAlignment(Qt::AlignRight);
    return e;
}

// Only the WindowText role changes, so the widget's text (for example a check box caption or a
// heading) turns red while its background keeps its colours.
void paintRed(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    w->setPalette(p);
}

// Each call looks the field up by name on the query's current row, so the caller must be
// positioned on a row before reading.
QString textOf(const db::Query& query, const QString& field) { return query.fieldByName(field).asString(); }
// A missing amount counts as 0 (NULL reads as 0).
Money amountOf(const db::Query& query, const QString& field) { return query.fieldByName(field).asMoney(); }

// Gives a list grid its empty shape: the columns, two rows, the widths (-1
// keeps the default), the titles in row 0, row 1 cleared, row 0 fixed.
void prepareGrid(ui::StringGrid* grid, const QStringList& titles, const QList<int>& widths)
{
    // Column c takes widths[c] when that is positive, and the grid's default width otherwise. With
    // 7 titles and the 6 widths {30, 50, 100, 120, 200, 200}, column 6 gets widths.value(6, -1) =
    // -1 and so the default width.
    const int columns = int(titles.size());
    grid->setColCount(columns);
    grid->setRowCount(2);
    for (int c = 0; c < columns; ++c) {
        const int w = widths.value(c, -1);
        grid->setColWidth(c, w > 0 ? w : grid->defaultColWidth());
        grid->setCell(c, 0, titles.at(c));
        grid->setCell(c, 1, QString());
    }
    // Row 1 stays as a blank data row. A table with no data therefore still has two rows, and a
    // selection in row 1 reads empty cells.
    grid->setFixedRows(1);
}

// A caption and its box side by side in a grid layout.
void putBox(QGridLayout* grid, int row, int col, const QString& caption, QWidget* box, const QString& unit = {})
{
    // The caption and the unit label are created on the box's own parent, so the box must already
    // have a parent when putBox is called.
    QWidget* parent = box->parentWidget();
    // Each logical column takes three grid columns: caption, box and unit. For example, col 2
    // places its caption in column 6, its box in 7 and its unit in 8, which is why the callers
    // stretch columns 1, 4 and 7 to widen the boxes.
    grid->addWidget(ui::label(parent, nullptr, caption, box), row, col * 3);
    grid->addWidget(box, row, col * 3 + 1);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit, parent), row, col * 3 + 2);
}

// A widget and another lying over it in one place: `cover` shows over `base`
// when shown.
QGridLayout* overlay(QWidget* base, QWidget* cover)
{
    auto* cell = new QGridLayout;
    cell->setContentsMargins(0, 0, 0, 0);
    // Both widgets share cell (0,0). The cover is added second, and its filled background keeps
    // the base from showing through it; which one is in front also depends on raise() in
    // arrangePanels.
    cell->addWidget(base, 0, 0);
    cell->addWidget(cover, 0, 0);
    cover->setAutoFillBackground(true);
    return cell;
}

} // namespace

// Both queries run on the same connection as connection_, so they see the transactions opened in
// insertRecord and insertStatus.
TfrmInspection_Process::TfrmInspection_Process(db::Connection& connection, QWidget* parent)
    : QWidget(parent),
      ADOQuery1(std::make_unique<db::Query>(connection)),
      ADOQuery2(std::make_unique<db::Query>(connection)),
      connection_(connection)
{
    setObjectName(QStringLiteral("frmInspection_Process"));
    setWindowTitle(QStringLiteral("บันทึกข้อมูล ขั้นตอนการตรวจสอบ"));

    // The contract panel builder also creates Panel3, Panel4 and Panel5. All of them must exist
    // before FormCreate calls arrangePanels, which dereferences every one.
    buildSearchPanel();
    buildContractPanel();

    // The search and contract panels share one place; the contract panel lies on top.
    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // Both panels fill the same cell. Panel2 is added last, and FormCreate then hides it, so the
    // search panel is what shows first.
    for (QWidget* panel : {Panel1, Panel2}) {
        panel->setAutoFillBackground(true);
        stack->addWidget(panel, 0, 0);
    }

    FormCreate();
}

TfrmInspection_Process::~TfrmInspection_Process() = default;

// ---------------------------------------------------------------- building

void TfrmInspection_Process::buildSearchPanel()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1 = ui::heading(Panel1, "Label1", QStringLiteral("บันทึกข้อมูล ขั้นตอนการตรวจสอบ"), 1.4);

    GroupBox1 = new QGroupBox(QStringLiteral("กำหนดเงื่อนไข"), Panel1);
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
    cmbDept_Code1 = new QComboBox(g);
    cmbDept_Code1->setObjectName(QStringLiteral("cmbDept_Code1"));
    cmbDept_Code1->setMinimumContentsLength(30);
    CheckBox9 = checkBox(g, "CheckBox9", QStringLiteral("ยังส่งใช้ไม่ครบ"));
    paintRed(CheckBox9);

    Button1 = button(g, "Button1", QStringLiteral("ค้นหาข้อมูล"));
    Button2 = button(g, "Button2", QStringLiteral("กลับสู่เมนูหลัก"));
    // The search and exit buttons are attached through connectGuarded rather than a plain connect.
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TfrmInspection_Process::Button1Click);
    ui::connectGuarded(Button2, &QPushButton::clicked, this, &TfrmInspection_Process::Button2Click);

    // Three columns of criteria, each a check box and its input box.
    auto* grid = new QGridLayout(g);
    // Check boxes go in even grid columns (0, 2, 4) and inputs in the odd ones after them. A null
    // input, as for the not-fully-repaid check box, leaves its cell empty.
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
    // The button column sits in grid column 6 and spans all three criteria rows, to the right of
    // the three criteria columns.
    grid->addLayout(buttons, 0, 6, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);

    StringGrid1 = new ui::StringGrid(Panel1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnsResizable(true);
    // The list starts with its column titles and no data, before any search has run.
    prepareContractListGrid(StringGrid1, ContractListColumn4::empty());

    btnAdd_data1 = button(Panel1, "btnAdd_data1", QStringLiteral("บันทึกข้อมูล การตรวจสอบ"));
    ui::connectGuarded(btnAdd_data1, &QPushButton::clicked, this, &TfrmInspection_Process::btnAdd_data1Click);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(btnAdd_data1);
    rowButtons->addStretch();

    auto* v = new QVBoxLayout(Panel1);
    v->addWidget(Label1);
    v->addWidget(GroupBox1);
    v->addWidget(StringGrid1, 1);
    v->addLayout(rowButtons);
}

void TfrmInspection_Process::buildContractPanel()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    QWidget* p = Panel2;
    Label2 = ui::heading(p, "Label2", QStringLiteral("บันทึกข้อมูล การตรวจสอบ"), 1.2);
    paintRed(Label2);

    // Every box on this panel is read-only. They are filled from the contract row in
    // btnAdd_data1Click.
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
    edtloan_deega_date2 = readOnlyBox(p, "edtloan_deega_date2");
    edtSumSongChai_Deega2 = readOnlyBox(p, "edtSumSongChai_Deega2", true);
    edtTotal2 = readOnlyBox(p, "edtTotal2", true);
    edtremark2 = readOnlyBox(p, "edtremark2");

    auto* boxes = new QGridLayout;
    // Who and what in the first column, dates in the second, amounts in the third.
    putBox(boxes, 0, 0, QStringLiteral("เลขที่สัญญา"), edtContract_id2);
    putBox(boxes, 1, 0, QStringLiteral("หน่วยงาน"), edtDept_Name2);
    putBox(boxes, 2, 0, QStringLiteral("รหัสคณะ"), edtFact_code2);
    putBox(boxes, 3, 0, QStringLiteral("ชื่อผู้ยืม"), edtloan_emp_name2);
    putBox(boxes, 4, 0, QStringLiteral("วัตถุประสงค์การยืม"), edtloan_object2);
    putBox(boxes, 0, 1, QStringLiteral("วันที่ยืม"), edtloan_date2);
    putBox(boxes, 1, 1, QStringLiteral("วันที่ครบกำหนด"), edtloan_due_date2);
    putBox(boxes, 2, 1, QStringLiteral("วันที่วางฏีกา"), edtloan_deega_date2);
    putBox(boxes, 3, 1, QStringLiteral("หมายเหตุ"), edtremark2);
    putBox(boxes, 0, 2, QStringLiteral("จำนวนเงินยืม"), edtloan_money2);
    putBox(boxes, 1, 2, QStringLiteral("รวมเงินส่งใช้"), edtsong_chai_money2);
    putBox(boxes, 2, 2, QStringLiteral("เงินวาฏีกา"), edtloan_deega_money2);
    putBox(boxes, 3, 2, QStringLiteral("เงินวางฎีกา + เงินส่งใช้"), edtSumSongChai_Deega2);
    putBox(boxes, 4, 2, QStringLiteral("เงินคงเหลือ(เงินยืม-ส่งใช้-หักฎีกา)"), edtTotal2);
    // putBox puts the boxes in grid columns 1, 4 and 7. The first column, with names and the loan
    // object, gets twice the stretch of the date and amount columns.
    boxes->setColumnStretch(1, 2);
    boxes->setColumnStretch(4, 1);
    boxes->setColumnStretch(7, 1);

    // The record list with its total and the panel's buttons: the part the
    // record entry panel and the status list cover.
    recordListArea_ = new QWidget(p);
    GroupBox2 = new QGroupBox(QStringLiteral("รายการส่งใช้เงินยืม"), recordListArea_);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    StringGrid2 = new ui::StringGrid(GroupBox2);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    edtSum_table2 = readOnlyBox(GroupBox2, "edtSum_table2", true);
    edtSum_table2->setMaximumWidth(200);
    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(ui::label(GroupBox2, nullptr, QStringLiteral("รวมเงินจากตาราง"), edtSum_table2));
    totalRow->addWidget(edtSum_table2);
    totalRow->addWidget(new QLabel(QStringLiteral("บาท"), GroupBox2));
    auto* gv = new QVBoxLayout(GroupBox2);
    gv->addWidget(StringGrid2, 1);
    gv->addLayout(totalRow);

    bntAdd_data2 = button(recordListArea_, "bntAdd_data2", QStringLiteral("เพิ่มข้อมูล"));
    bntEdit_data2 = button(recordListArea_, "bntEdit_data2", QStringLiteral("แก้ไขข้อมูล"));
    btnEntry_Document_status =
        button(recordListArea_, "btnEntry_Document_status", QStringLiteral("บันทึกสถานะเลขที่เอกสาร"));
    bntExit2 = button(recordListArea_, "bntExit2", QStringLiteral("ออก"));
    ui::connectGuarded(bntAdd_data2, &QPushButton::clicked, this, &TfrmInspection_Process::bntAdd_data2Click);
    ui::connectGuarded(bntEdit_data2, &QPushButton::clicked, this, &TfrmInspection_Process::bntEdit_data2Click);
    ui::connectGuarded(btnEntry_Document_status, &QPushButton::clicked, this,
                       &TfrmInspection_Process::btnEntry_Document_statusClick);
    ui::connectGuarded(bntExit2, &QPushButton::clicked, this, &TfrmInspection_Process::bntExit2Click);
    auto* rowButtons = new QHBoxLayout;
    for (QPushButton* b : {bntAdd_data2, bntEdit_data2, btnEntry_Document_status, bntExit2})
        rowButtons->addWidget(b);
    rowButtons->addStretch();
    auto* lv = new QVBoxLayout(recordListArea_);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(GroupBox2, 1);
    lv->addLayout(rowButtons);

    // Panel3 and Panel4 must exist before overlay and addWidget place them. All three end up in
    // the same cell, over recordListArea_.
    buildRecordPanel();
    buildStatusListPanel();
    auto* lower = overlay(recordListArea_, Panel3);
    lower->addWidget(Panel4, 0, 0);
    // Panel4 needs its own filled background because it is added outside overlay, which only sets
    // this on Panel3.
    Panel4->setAutoFillBackground(true);

    auto* v = new QVBoxLayout(p);
    v->addWidget(Label2);
    v->addLayout(boxes);
    v->addLayout(lower, 1);
}

void TfrmInspection_Process::buildRecordPanel()
{
    Panel3 = new QWidget(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    GroupBox3 = new QGroupBox(Panel3);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    QWidget* g = GroupBox3;
    edtFN_Receip_Date3 = ui::maskEdit(g, "edtFN_Receip_Date3", ui::kDateMask);
    // The longest letter number and status the tables hold.
    edtDocument_no3 = lineEdit(g, "edtDocument_no3", 50);
    edtBerg_Money3 = ui::moneyEdit(g, "edtBerg_Money3");
    Button3 = button(g, "Button3", QStringLiteral("บันทึกข้อมูล"));
    Button4 = button(g, "Button4", QStringLiteral("ออก"));
    // The Enter-as-Tab handling moves focus between these controls; setTabOrder below fixes the
    // sequence date, letter number, amount, save, exit.
    for (QWidget* w : {static_cast<QWidget*>(edtFN_Receip_Date3), static_cast<QWidget*>(edtDocument_no3),
                       static_cast<QWidget*>(Button3), static_cast<QWidget*>(Button4)})
        ui::installEnterAsTab(w);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TfrmInspection_Process::Button3Click);
    ui::connectGuarded(Button4, &QPushButton::clicked, this, &TfrmInspection_Process::Button4Click);
    QWidget::setTabOrder(edtFN_Receip_Date3, edtDocument_no3);
    QWidget::setTabOrder(edtDocument_no3, edtBerg_Money3);
    QWidget::setTabOrder(edtBerg_Money3, Button3);
    QWidget::setTabOrder(Button3, Button4);

    auto* grid = new QGridLayout(g);
    putBox(grid, 0, 0, QStringLiteral("วันที่กองคลังรับ"), edtFN_Receip_Date3);
    putBox(grid, 1, 0, QStringLiteral("เลขที่หนังสือ"), edtDocument_no3);
    putBox(grid, 2, 0, QStringLiteral("จำนวนเงินที่ขอเบิก"), edtBerg_Money3, QStringLiteral("บาท"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    buttons->addStretch();
    grid->addLayout(buttons, 3, 0, 1, 3);
    edtFN_Receip_Date3->setMaximumWidth(160);
    grid->setColumnMinimumWidth(1, 260);
    grid->setColumnStretch(3, 1);

    auto* v = new QVBoxLayout(Panel3);
    v->addWidget(GroupBox3);
    v->addStretch();
}

void TfrmInspection_Process::buildStatusListPanel()
{
    Panel4 = new QWidget(Panel2);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    QWidget* p = Panel4;
    Label21 = ui::heading(p, "Label21", QStringLiteral("การบันทึกสถานะเอกสาร"), 1.1);
    edtFN_Receip_Date4 = readOnlyBox(p, "edtFN_Receip_Date4");
    edtDocument_no4 = readOnlyBox(p, "edtDocument_no4");
    edtBerg_Money4 = readOnlyBox(p, "edtBerg_Money4", true);
    auto* boxes = new QGridLayout;
    putBox(boxes, 0, 0, QStringLiteral("วันที่กองคลังรับ"), edtFN_Receip_Date4);
    putBox(boxes, 0, 1, QStringLiteral("เลขที่หนังสือ"), edtDocument_no4);
    putBox(boxes, 0, 2, QStringLiteral("จำนวนเงินที่ขอเบิก"), edtBerg_Money4);
    boxes->setColumnStretch(1, 1);
    boxes->setColumnStretch(4, 2);
    boxes->setColumnStretch(7, 1);

    // The status list and its buttons: the part the status entry covers.
    statusListArea_ = new QWidget(p);
    StringGrid3 = new ui::StringGrid(statusListArea_);
    StringGrid3->setObjectName(QStringLiteral("StringGrid3"));
    btnAdd_Data4 = button(statusListArea_, "btnAdd_Data4", QStringLiteral("เพิ่มข้อมูล"));
    Button6 = button(statusListArea_, "Button6", QStringLiteral("แก้ไขข้อมูล"));
    // This edit button is hidden and has no handler, so in this list the user can only add
    // statuses.
    Button6->hide();
    btnExit4 = button(statusListArea_, "btnExit4", QStringLiteral("ออก"));
    ui::connectGuarded(btnAdd_Data4, &QPushButton::clicked, this, &TfrmInspection_Process::btnAdd_Data4Click);
    ui::connectGuarded(btnExit4, &QPushButton::clicked, this, &TfrmInspection_Process::btnExit4Click);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(btnAdd_Data4);
    rowButtons->addWidget(Button6);
    rowButtons->addWidget(btnExit4);
    rowButtons->addStretch();
    auto* lv = new QVBoxLayout(statusListArea_);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(StringGrid3, 1);
    lv->addLayout(rowButtons);

    buildStatusEntryPanel();

    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Label21);
    v->addLayout(boxes);
    // Panel5 is laid over the status list area in the lower part of Panel4, below the record
    // summary boxes, which stay visible.
    v->addLayout(overlay(statusListArea_, Panel5), 1);
}

void TfrmInspection_Process::buildStatusEntryPanel()
{
    Panel5 = new QWidget(Panel4);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    GroupBox5 = new QGroupBox(QStringLiteral("สถานะเลขที่หนังสือ"), Panel5);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    QWidget* g = GroupBox5;
    edtinspec_datail_date5 = ui::maskEdit(g, "edtinspec_datail_date5", ui::kDateMask);
    cmbinspec_status5 = ui::editableCombo(g, "cmbinspec_status5");
    cmbinspec_status5->setMinimumContentsLength(30);
    // The typed status is limited to 50 characters, the same limit as the letter number box on
    // Panel3.
    cmbinspec_status5->lineEdit()->setMaxLength(50);
    edtinspec_remark5 = lineEdit(g, "edtinspec_remark5", 150);
    btnSave_Data5 = button(g, "btnSave_Data5", QStringLiteral("บันทึกข้อมูล"));
    btnExit5 = button(g, "btnExit5", QStringLiteral("ออก"));
    for (QWidget* w : {static_cast<QWidget*>(edtinspec_datail_date5), static_cast<QWidget*>(cmbinspec_status5),
                       static_cast<QWidget*>(edtinspec_remark5), static_cast<QWidget*>(btnSave_Data5),
                       static_cast<QWidget*>(btnExit5)})
        ui::installEnterAsTab(w);
    ui::connectGuarded(btnSave_Data5, &QPushButton::clicked, this, &TfrmInspection_Process::btnSave_Data5Click);
    ui::connectGuarded(btnExit5, &QPushButton::clicked, this, &TfrmInspection_Process::btnExit5Click);
    QWidget::setTabOrder(edtinspec_datail_date5, cmbinspec_status5);
    QWidget::setTabOrder(cmbinspec_status5, edtinspec_remark5);
    QWidget::setTabOrder(edtinspec_remark5, btnSave_Data5);
    QWidget::setTabOrder(btnSave_Data5, btnExit5);

    auto* grid = new QGridLayout(g);
    putBox(grid, 0, 0, QStringLiteral("วันที่"), edtinspec_datail_date5);
    putBox(grid, 1, 0, QStringLiteral("สถานะ"), cmbinspec_status5);
    putBox(grid, 2, 0, QStringLiteral("หมายเหตุ"), edtinspec_remark5);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSave_Data5);
    buttons->addWidget(btnExit5);
    buttons->addStretch();
    grid->addLayout(buttons, 3, 0, 1, 3);
    edtinspec_datail_date5->setMaximumWidth(160);
    edtinspec_remark5->setMinimumWidth(520);
    grid->setColumnStretch(3, 1);

    auto* v = new QVBoxLayout(Panel5);
    v->addWidget(GroupBox5);
    v->addStretch();
}

// ---------------------------------------------------------------- panels

void TfrmInspection_Process::setPanelShown(QWidget* panel, bool shown)
{
    // Index 0 is a null placeholder so that an array index equals the panel number. Only panels 2
    // to 5 are tracked; passing Panel1 or any other widget changes no state and only re-runs
    // arrangePanels.
    const QWidget* panels[6] = {nullptr, Panel1, Panel2, Panel3, Panel4, Panel5};
    for (int n = 2; n <= 5; ++n)
        if (panels[n] == panel)
            shown_[n] = shown;
    arrangePanels();
}

// The panel in front takes the keyboard; what it covers stays drawn but is
// disabled, so that neither Tab nor Enter reaches a control the user cannot see.
void TfrmInspection_Process::arrangePanels()
{
    QWidget* panels[6] = {nullptr, Panel1, Panel2, Panel3, Panel4, Panel5};
    // Panels are raised in the order 2, 3, 4, 5, so when several are shown the highest-numbered
    // one ends up on top of the shared cells.
    for (int n = 2; n <= 5; ++n) {
        panels[n]->setVisible(shown_[n]);
        panels[n]->raise();
    }
    // Each covered area is disabled while a panel lies over it. The search panel stays drawn under
    // Panel2; the record list stays drawn under Panel3 or Panel4; the status list stays drawn
    // under Panel5.
    Panel1->setEnabled(!shown_[2]);
    recordListArea_->setEnabled(!shown_[3] && !shown_[4]);
    statusListArea_->setEnabled(!shown_[5]);
}

QWidget* TfrmInspection_Process::frontPanel() const
{
    // Checks from the highest number down, so the result is the panel arrangePanels raised last
    // among those shown. With nothing shown, it returns Panel1.
    if (shown_[5])
        return Panel5;
    if (shown_[4])
        return Panel4;
    if (shown_[3])
        return Panel3;
    if (shown_[2])
        return Panel2;
    return Panel1;
}

// ---------------------------------------------------------------- creation

void TfrmInspection_Process::FormCreate()
{
    // Resets every search criterion. Only the not-fully-repaid filter starts ticked, so a first
    // search without changes lists contracts that are not fully repaid.
    edtContract_id1->clearToBlank();
    for (QLineEdit* e : {edtloan_object1, edtloan_emp_name1, edtBook_No1, edtReceive_No1, edtDebt_number1})
        e->clear();
    edtloan_money1->setText(kZero);
    CheckBox9->setChecked(true);
    fillDepartmentList();
    fillStatusChoices();
    // The status date starts at the session's date. Later status entries keep whatever date the
    // user last left there.
    edtinspec_datail_date5->setText(session().Today_BE);
    edtSum_table2->setText(kZero);
    // All overlay panels are cleared here, directly rather than through setPanelShown; then a
    // single arrangePanels call shows only the search panel.
    for (int n = 2; n <= 5; ++n)
        shown_[n] = false;
    arrangePanels();
}

void TfrmInspection_Process::fillDepartmentList()
{
    const QStringList items = activeDepartmentItems(*ADOQuery1);
    cmbDept_Code1->clear();
    cmbDept_Code1->addItems(items);
    // The first department is preselected whenever the list is not empty, so ticking the
    // department criterion always has a value to search by.
    if (cmbDept_Code1->count() > 0)
        cmbDept_Code1->setCurrentIndex(0);
}

// The statuses of the user's profit centre, read once; the box takes any
// other text typed into it as well.
void TfrmInspection_Process::fillStatusChoices()
{
    db::Query& s = *ADOQuery1;
    s.close();
    s.clear();
    addStatusChoices(s, session().Profit_code);
    s.open();
    QStringList items;
    for (; !s.eof(); s.next())
        items << textOf(s, QStringLiteral("inspec_status"));
    cmbinspec_status5->clear();
    cmbinspec_status5->addItems(items);
    // The list is filled, but the edit text is left empty, so no status is chosen until the user
    // picks or types one; btnSave_Data5Click refuses an empty status.
    cmbinspec_status5->setEditText(QString());
}

// ---------------------------------------------------------------- search panel

void TfrmInspection_Process::Button1Click()
{
    // The loan amount is read before anything runs: a text that is no number
    // ends the search with the conversion error.
    InspectionSearch search;
    if (CheckBox1->isChecked())
        search.contract = edtContract_id1->text();
    if (CheckBox2->isChecked())
        search.object = edtloan_object1->text();
    if (CheckBox3->isChecked())
        search.borrower = edtloan_emp_name1->text();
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
    // This one filter is always passed, ticked or not. The other criteria are set only when their
    // box is ticked and otherwise stay as InspectionSearch's defaults.
    search.notRepaidOnly = CheckBox9->isChecked();

    db::Query& s = *ADOQuery1;
    s.close();
    s.clear();
    addInspectionContractSearch(s, search);

    // The list is emptied first, so a failed search never leaves rows whose
    // profit centres are no longer known.
    const auto column4 = ContractListColumn4::empty();
    // listedProfit_ holds one profit centre per listed contract row. Index i belongs to grid row i
    // + 1, because row 0 holds the titles.
    listedProfit_.clear();
    prepareContractListGrid(StringGrid1, column4);
    s.open();
    // If open throws, the grid and listedProfit_ stay empty from the two steps above, so the two
    // never disagree about the rows.
    listedProfit_ = fillContractListGrid(StringGrid1, s, column4);
    if (listedProfit_.isEmpty())
        ui::showMessage(kNotFound);
}

void TfrmInspection_Process::btnAdd_data1Click()
{
    // Column 1 of the list holds the contract number. On the blank row of an empty list, c is
    // empty.
    const int row = StringGrid1->row();
    const QString c = StringGrid1->cell(1, row);
    const QString p = session().Profit_code;

    // The list shows every profit centre, while inspection records are
    // written under the user's own: a listed contract of another profit
    // centre is refused, so that a contract of the user's own centre that
    // shares its number is never opened in its place.
    const QString rowProfit = listedProfit_.value(row - 1);
    if (!c.isEmpty() && !rowProfit.isEmpty() && rowProfit != p) {
        ui::showMessage(QStringLiteral("เลขที่สัญญา : ") + c + QStringLiteral(" เป็นข้อมูลของหน่วยงานอื่น (")
                        + rowProfit + QStringLiteral(") ไม่สามารถแก้ไขได้"));
        return;
    }

    // 1.
    db::Query& s = *ADOQuery1;
    s.close();
    s.clear();
    // The contract is looked up under the user's own profit centre, not the listed one; the check
    // above has already made sure the two match.
    addInspectedContract(s, p, c);
    s.open();
    // 2.
    if (s.eof()) {
        ui::showMessage(kContractNotFound);
        return;
    }
    // 3. Sums in satang: a fully cleared contract reads 0.00 exactly.
    const Money loan = amountOf(s, QStringLiteral("loan_money"));
    const Money repaid = amountOf(s, QStringLiteral("song_chai_money"));
    const Money voucher = amountOf(s, QStringLiteral("loan_deega_money"));
    // The profit centre and number are taken from the row the database returned, not from the
    // grid. These two values are what every later query and write on this contract uses.
    shownProfit_ = textOf(s, QStringLiteral("Profit_code"));
    shownContract_ = textOf(s, QStringLiteral("Contract_id"));
    edtContract_id2->setText(shownContract_);
    edtDept_Name2->setText(textOf(s, QStringLiteral("Dept_Name")));
    edtFact_code2->setText(textOf(s, QStringLiteral("Fact_code")));
    edtloan_emp_name2->setText(textOf(s, QStringLiteral("loan_emp_name")));
    edtloan_date2->setText(SQLDateToBEDate(textOf(s, QStringLiteral("loan_date"))));
    edtloan_due_date2->setText(SQLDateToBEDate(textOf(s, QStringLiteral("loan_due_date"))));
    edtloan_money2->setText(loan.format());
    edtsong_chai_money2->setText(repaid.format());
    edtloan_deega_money2->setText(voucher.format());
    edtloan_deega_date2->clear();
    // The derived amounts are computed here, not read from the database. With loan 10,000.00,
    // repaid 3,000.00 and voucher 2,000.00, the box shows 5,000.00 combined and a remainder of
    // 5,000.00.
    edtSumSongChai_Deega2->setText((repaid + voucher).format());
    edtTotal2->setText((loan - repaid - voucher).format());
    edtloan_object2->setText(textOf(s, QStringLiteral("loan_object")));
    edtremark2->setText(textOf(s, QStringLiteral("remark2")));

    // 4.
    btnShow_StringGrid2_InspectClick();
    setPanelShown(Panel2, true);
}

void TfrmInspection_Process::Button2Click() { ui::closeChildWindow(this); }

// ---------------------------------------------------------------- contract panel

void TfrmInspection_Process::btnShow_StringGrid2_InspectClick()
{
    // Column 1 carries the record's order number, which selectedOrderNo reads. Column 3 carries
    // the letter number, which the edit and status buttons check.
    prepareGrid(StringGrid2,
                {QStringLiteral("No. "), QStringLiteral("ลำดับ"), QStringLiteral("วันที่กองคลังรับ"),
                 QStringLiteral("เลขที่หนังสือ"), QStringLiteral("จำนวนเงินที่ขอเบิก"), QStringLiteral("สถานะล่าสุด")},
                {30, 50, 100, 120, 200, 200});
    edtSum_table2->setText(kZero);
    db::Query& s = *ADOQuery2;
    s.close();
    s.clear();
    addInspectionRecords(s, shownProfit_, shownContract_);
    s.open();
    Money total;
    int n = 0;
    for (; !s.eof(); s.next()) {
        ++n;
        // The grid grows one row per record, so n records give n + 1 rows. With no records it
        // keeps prepareGrid's blank row 1 and the total stays 0.00.
        StringGrid2->setRowCount(n + 1);
        const Money amount = amountOf(s, QStringLiteral("Berg_Money"));
        const QStringList cells{QString::number(n),
                                textOf(s, QStringLiteral("Inspecttion_Order_no")),
                                textOf(s, QStringLiteral("FN_Receip_Date")),
                                textOf(s, QStringLiteral("Document_no")),
                                amount.format(),
                                textOf(s, QStringLiteral("Last_Status"))};
        for (int col = 0; col < cells.size(); ++col)
            StringGrid2->setCell(col, n, cells.at(col));
        // The total adds up the same Money values the cells show, so it matches the column. For
        // example, 100.00 + 250.50 + 0.00 gives 350.50.
        total = total + amount;
    }
    StringGrid2->setFixedRows(1);
    StringGrid2->setColAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    edtSum_table2->setText(total.format());
}

qint64 TfrmInspection_Process::selectedOrderNo() const
{
    bool ok = false;
    // A cell that does not parse as a whole number, such as the blank row of an empty table, gives
    // 0.
    const qint64 n = StringGrid2->cell(1, StringGrid2->row()).toLongLong(&ok);
    return ok ? n : 0;
}

void TfrmInspection_Process::bntAdd_data2Click()
{
    EntryMode = 1;
    // In add mode no record is chosen, so editedOrderNo_ is reset; only updateRecord reads it, in
    // mode 2.
    editedOrderNo_ = 0;
    edtFN_Receip_Date3->clearToBlank();
    edtDocument_no3->clear();
    edtBerg_Money3->setText(kZero);
    setPanelShown(Panel3, true);
    edtFN_Receip_Date3->setFocus();
}

void TfrmInspection_Process::bntEdit_data2Click()
{
    const int row = StringGrid2->row();
    // An empty letter number marks the blank row of an empty table, so nothing can be edited
    // there.
    if (StringGrid2->cell(3, row).isEmpty()) {
        ui::showMessage(QStringLiteral("ไม่มีเลขที่เอกสาร ที่จะสามารถจะแก้ไขได้"));
        return;
    }
    EntryMode = 2;
    editedOrderNo_ = selectedOrderNo();
    edtFN_Receip_Date3->setText(StringGrid2->cell(2, row));
    edtDocument_no3->setText(StringGrid2->cell(3, row));
    // The boxes are filled with the cells' display text, including the amount as formatted for the
    // grid.
    edtBerg_Money3->setText(StringGrid2->cell(4, row));
    setPanelShown(Panel3, true);
    edtFN_Receip_Date3->setFocus();
}

void TfrmInspection_Process::bntExit2Click() { setPanelShown(Panel2, false); }

// ---------------------------------------------------------------- record entry panel

void TfrmInspection_Process::Button4Click() { setPanelShown(Panel3, false); }

void TfrmInspection_Process::showNothingSaved()
{
    // Shown when a write touched no row or found no contract, so the user knows that nothing was
    // stored.
    ui::showError(QStringLiteral("ไม่พบเลขที่สัญญา : ") + shownContract_
                  + QStringLiteral(" ของหน่วยงานนี้ในฐานข้อมูล ไม่ได้บันทึกข้อมูล"));
}

void TfrmInspection_Process::Button3Click()
{
    // The boxes are read once; the check, the confirmation and the write all
    // work on this one reading.
    const InspectionRecordInput input{edtFN_Receip_Date3->text(), edtDocument_no3->text(), edtBerg_Money3->text()};
    // 1.
    if (const QString missing = recordInputMissing(input); !missing.isEmpty()) {
        ui::showMessage(missing);
        return;
    }
    // The amount is read before anything is written: a text that is no
    // number ends the action here with the conversion error.
    const InspectionRecordRow row = inspectionRecordRow(input);
    // 2.
    if (!ui::confirmOkCancel(kConfirmSave))
        return;
    // 3. and 4.
    if (EntryMode == 1)
        insertRecord(row);
    else if (EntryMode == 2)
        updateRecord(row);
}

namespace {

// Vanished: the contract or record was not found, or a write touched no row. Closed: the record is
// already marked repaid. NumberTaken: the insert failed and a row under the chosen number exists.
enum class Outcome { Saved, Vanished, Closed, NumberTaken };

// The message for a number another workstation took first.
QString numberTakenMessage(qint64 number)
{
    return QStringLiteral("ลำดับที่ ") + QString::number(number)
        + QStringLiteral(" ถูกบันทึกโดยผู้ใช้อื่นแล้ว ไม่ได้บันทึกข้อมูล กรุณาบันทึกใหม่");
}

} // namespace

void TfrmInspection_Process::insertRecord(const InspectionRecordRow& row)
{
    const QString p = shownProfit_;
    const QString c = shownContract_;
    const EntryStamp stamp{session().UserName, session().Today_BE, session().Job_Code};
    // Every path that does not reach the commit below leaves Vanished, so a missing contract and
    // an insert that touched no rows both end in the nothing-saved message.
    Outcome outcome = Outcome::Vanished;
    qint64 orderNo = 0;
    try {
        // The number is read inside the transaction that inserts. The
        // transaction holds the write lock from its start, so a second
        // workstation saving at the same moment waits, then reads the number
        // this one took. The contract is looked for in it too: a contract
        // deleted meanwhile gets no record.
        db::Transaction tx(connection_);
        db::Query& a = *ADOQuery1;
        a.close();
        a.clear();
        addContractExists(a, p, c);
        a.open();
        if (!a.eof()) {
            a.close();
            a.clear();
            addInspectionRecordNumbers(a, p, c);
            a.open();
            // nextNumberAfterLast reads the new number from the rows selected by
            // addInspectionRecordNumbers.
            orderNo = nextNumberAfterLast(a, QStringLiteral("Inspecttion_Order_no"));
            db::Query& b = *ADOQuery2;
            b.close();
            b.clear();
            addInspectionRecordInsert(b, p, c, orderNo, row, stamp);
            b.execSQL();
            if (b.rowsAffected() > 0) {
                tx.commit();
                outcome = Outcome::Saved;
            }
        }
    } catch (const db::DbError&) {
        // The record table's key is the last guard: a server that let two
        // workstations read the same number refuses the second insert, which
        // is told as such rather than as the server's own text.
        if (orderNo == 0 || !rowExists([&](db::Query& q) { addInspectionRecord(q, p, c, orderNo); }))
            throw;
        outcome = Outcome::NumberTaken;
    }

    switch (outcome) {
    case Outcome::Vanished:
    // insertRecord never sets Closed; it is listed so the switch covers every Outcome, and it
    // shares the nothing-saved message.
    case Outcome::Closed:
        showNothingSaved();
        return;
    case Outcome::NumberTaken:
        // Panel3 stays open with its input, so the user can save again and take a fresh number.
        ui::showError(numberTakenMessage(orderNo));
        return;
    case Outcome::Saved:
        break;
    }
    // 5.
    btnShow_StringGrid2_InspectClick();
    ui::showMessage(kSaved);
    // The list is refreshed before the panel closes, so the new record is already listed when the
    // list becomes usable again.
    setPanelShown(Panel3, false);
}

void TfrmInspection_Process::updateRecord(const InspectionRecordRow& row)
{
    // The update runs outside any transaction and keys on the shown contract and editedOrderNo_,
    // which bntEdit_data2Click set.
    db::Query& a = *ADOQuery1;
    a.close();
    a.clear();
    addInspectionRecordUpdate(a, shownProfit_, shownContract_, editedOrderNo_, row);
    a.execSQL();
    // Zero rows affected means the record or its contract is no longer there. The panel then stays
    // open.
    if (a.rowsAffected() == 0) {
        showNothingSaved();
        return;
    }
    // 5.
    btnShow_StringGrid2_InspectClick();
    ui::showMessage(kSaved);
    setPanelShown(Panel3, false);
}

bool TfrmInspection_Process::rowExists(const std::function<void(db::Query&)>& statement)
{
    // ADOQuery1 is reused, so whatever it held before is closed and lost. The statement callback
    // only adds the query text and its parameters.
    db::Query& q = *ADOQuery1;
    q.close();
    q.clear();
    statement(q);
    q.open();
    return !q.eof();
}

// ---------------------------------------------------------------- status list

void TfrmInspection_Process::btnEntry_Document_statusClick()
{
    const int row = StringGrid2->row();
    if (StringGrid2->cell(3, row).isEmpty()) {
        ui::showMessage(QStringLiteral("ไม่มีเลขที่เอกสาร ที่จะสามารถใส่สถานะได้"));
        return;
    }
    // statusOrderNo_ stays set until the next time this button is used. The status list, the
    // repaid check and the status insert all key on it.
    statusOrderNo_ = selectedOrderNo();
    edtFN_Receip_Date4->setText(StringGrid2->cell(2, row));
    edtDocument_no4->setText(StringGrid2->cell(3, row));
    edtBerg_Money4->setText(StringGrid2->cell(4, row));
    btnShow_StringGrid3_Inspec_DetailClick();
    setPanelShown(Panel4, true);
}

void TfrmInspection_Process::btnShow_StringGrid3_Inspec_DetailClick()
{
    prepareGrid(StringGrid3,
                {QStringLiteral("No. "), QStringLiteral("ลำดับ"), QStringLiteral("วันที่"), QStringLiteral("สถานะ"),
                 QStringLiteral("หมายเหตุ"), QStringLiteral("วันที่บันทึก"), QStringLiteral("User Entry")},
                {30, 50, 100, 120, 200, 200});
    db::Query& s = *ADOQuery2;
    s.close();
    s.clear();
    addStatusRows(s, shownProfit_, shownContract_, statusOrderNo_);
    s.open();
    int n = 0;
    for (; !s.eof(); s.next()) {
        ++n;
        StringGrid3->setRowCount(n + 1);
        const QStringList cells{QString::number(n),
                                textOf(s, QStringLiteral("Inspecttion_detail_no")),
                                textOf(s, QStringLiteral("inspec_datail_date")),
                                textOf(s, QStringLiteral("inspec_status")),
                                textOf(s, QStringLiteral("inspec_remark")),
                                textOf(s, QStringLiteral("date_entry_inspec_detail")),
                                textOf(s, QStringLiteral("user_entry_inspec_detail"))};
        for (int col = 0; col < cells.size(); ++col)
            StringGrid3->setCell(col, n, cells.at(col));
    }
    StringGrid3->setFixedRows(1);
}

void TfrmInspection_Process::btnAdd_Data4Click()
{
    // The mode is set before the checks below, so it stays 1 even when the panel is refused.
    StatusEntryMode = 1;
    db::Query& a = *ADOQuery1;
    a.close();
    a.clear();
    addInspectionRecord(a, shownProfit_, shownContract_, statusOrderNo_);
    a.open();
    if (a.eof()) {
        showNothingSaved();
        return;
    }
    // A record already closed as repaid takes no more statuses. insertStatus checks this again
    // inside its transaction, because another workstation may close the record after this point.
    if (textOf(a, QStringLiteral("Inspection_status")) == kClosed) {
        ui::showMessage(kRepaid);
        return;
    }
    // The date and the status keep what they held last.
    edtinspec_remark5->clear();
    setPanelShown(Panel5, true);
    edtinspec_datail_date5->setFocus();
}

void TfrmInspection_Process::btnExit4Click()
{
    setPanelShown(Panel4, false);
    // The record list shows each record's newest status.
    btnShow_StringGrid2_InspectClick();
}

// ---------------------------------------------------------------- status entry

void TfrmInspection_Process::btnExit5Click() { setPanelShown(Panel5, false); }

void TfrmInspection_Process::btnSave_Data5Click()
{
    // For the editable combo, currentText is whatever is typed in its edit line, so a status not
    // in the list is accepted.
    const StatusRow row{edtinspec_datail_date5->text(), cmbinspec_status5->currentText(),
                        edtinspec_remark5->text()};
    // 1.
    if (row.status.isEmpty()) {
        ui::showMessage(QStringLiteral("ต้องใส่เลือกสถานะด้วย"));
        return;
    }
    // 2.
    if (!ui::confirmOkCancel(kConfirmSave))
        return;
    // Only mode 1 saves; any other StatusEntryMode returns silently after the user has confirmed.
    if (StatusEntryMode != 1)
        return;
    insertStatus(row);
}

void TfrmInspection_Process::insertStatus(const StatusRow& row)
{
    const QString p = shownProfit_;
    const QString c = shownContract_;
    const qint64 orderNo = statusOrderNo_;
    const EntryStamp stamp{session().UserName, session().Today_BE, QString()};
    // Vanished stays the outcome when the record is gone, and also when the last-status update
    // touched no row; in both cases nothing is committed.
    Outcome outcome = Outcome::Vanished;
    qint64 detailNo = 0;
    try {
        // The status row and the record's newest status land together or not
        // at all. The record is read again inside the transaction: another
        // workstation may have closed it as repaid (or deleted its contract)
        // since the entry panel opened.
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
            // 3. The number, read under the transaction's write lock.
            a.close();
            a.clear();
            addStatusRowNumbers(a, p, c, orderNo);
            a.open();
            detailNo = nextNumberAfterLast(a, QStringLiteral("Inspecttion_detail_no"));
            // 4.
            db::Query& b = *ADOQuery2;
            b.close();
            b.clear();
            addStatusInsert(b, p, c, orderNo, detailNo, row, stamp);
            // The status row is inserted first. The transaction is committed only if the update of
            // the record's newest status also touches a row, so neither change is kept alone.
            b.execSQL();
            // 5.
            b.close();
            b.clear();
            addLastStatusUpdate(b, p, c, orderNo, row.status);
            b.execSQL();
            if (b.rowsAffected() > 0) {
                tx.commit();
                outcome = Outcome::Saved;
            }
        }
    } catch (const db::DbError&) {
        // The status table's key is the last guard (see insertRecord).
        if (detailNo == 0 || !rowExists([&](db::Query& q) { addStatusRow(q, p, c, orderNo, detailNo); }))
            throw;
        outcome = Outcome::NumberTaken;
    }

    switch (outcome) {
    case Outcome::Vanished:
        showNothingSaved();
        return;
    case Outcome::Closed:
        ui::showMessage(kRepaid);
        // A closed record can take no more statuses, so the entry panel closes. On the other
        // failures it stays open with the user's input.
        setPanelShown(Panel5, false);
        return;
    case Outcome::NumberTaken:
        ui::showError(numberTakenMessage(detailNo));
        return;
    case Outcome::Saved:
        break;
    }
    // 6.
    btnShow_StringGrid3_Inspec_DetailClick();
    ui::showMessage(kSaved);
    setPanelShown(Panel5, false);
}

} // namespace ld::entry
