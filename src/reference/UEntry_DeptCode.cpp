#include "UEntry_DeptCode.h"

#include "ReferenceDelete.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/WidgetBuilders.h"
#include "register/session_context.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ld::reference {

using db::lit;
using ui::button;

namespace {

const QString kCodeRequired = QStringLiteral("ต้องใส่รหัสหน่วยงานแผนก/กอง/งาน ด้วย");
const QString kNameRequired = QStringLiteral("ต้องใส่ชื่อหน่วยงานแผนก/กอง/งานด้วย");
const QString kFacultyRequired = QStringLiteral("ต้องเลือกคณะด้วย");
const QString kDuplicate =
    QStringLiteral("รหัสหน่วยงานแผนก/กอง/งาน นี้มีอยู่แล้วไม่สามารถเพิ่มได้\rชื่อหน่วยงานแผนก/กอง/งาน");
const QString kConfirmSave = QStringLiteral("ยืนยันการบันทึกข้อมูล ");
const QString kSaved = QStringLiteral("ทำการบันทึกข้อมูลเรียบร้อยแล้ว");
const QString kNothingToDelete = QStringLiteral("ไม่มีข้อมูลให้ลบ");
const QString kUsedByLoans =
    QStringLiteral("ข้อมูล หน่วยงานแผนก/กอง/งาน นี้ไม่การใช้ในการ ยืมเงินแล้ว ไม่สามารถลบได้");
const QString kConfirmDelete = QStringLiteral("ยืนยันการลบข้อมูล ");
const QString kDeleted = QStringLiteral("ทำการลบข้อมูลเรียบร้อยแล้ว");
const QString kVanished = QStringLiteral("ไม่พบข้อมูลที่ต้องการ ข้อมูลอาจถูกลบไปแล้ว");

const QString kStatusActive = QStringLiteral("A ใช้งานอยู่");
const QString kStatusCancelled = QStringLiteral("C ยกเลิก");

constexpr int kCodeLength = 6;
constexpr int kNameLength = 100;
constexpr int kVendorLength = 6;

const ReferenceTable kDepartments{QStringLiteral("TLDR_DeptCode"), QStringLiteral("Dept_Code")};

QString profit() { return lit(session().Profit_code); }

// Puts `text` in an editable combo box: the list entry of that text when
// there is one, and in any case exactly that text in its edit line.
void setComboText(QComboBox* box, const QString& text)
{
    const int index = box->findText(text, Qt::MatchExactly);
    if (index >= 0)
        box->setCurrentIndex(index);
    box->setEditText(text);
}

// The department list and the edit look-up read the faculty name from the
// faculty of the department's own profit centre: a faculty code may exist in
// several profit centres with different names.
void addDepartmentSelect(db::Query& query)
{
    query.add(QStringLiteral(
        "SELECT TLDR_DeptCode.*,TLDR_Factcode.Fact_name From TLDR_DeptCode LEFT JOIN TLDR_Factcode"));
    query.add(QStringLiteral("ON TLDR_DeptCode.Fact_code=TLDR_Factcode.Fact_code"));
    query.add(QStringLiteral("AND TLDR_DeptCode.Profit_code=TLDR_Factcode.Profit_code"));
    query.add("WHERE TLDR_DeptCode.Profit_code=" + profit());
}

} // namespace

TfrmEntry_DeptCode::TfrmEntry_DeptCode(db::Connection& connection, QWidget* parent)
    : QWidget(parent), ADOQuery1(std::make_unique<db::Query>(connection)), connection_(connection)
{
    setObjectName(QStringLiteral("frmEntry_DeptCode"));
    setWindowTitle(QStringLiteral("ข้อมูลหน่วยงานแผนก/กอง/งาน"));

    Label1 = ui::heading(this, "Label1", QStringLiteral("ข้อมูลหน่วยงานแผนก/กอง/งาน"), 1.6);
    Label1->setAlignment(Qt::AlignCenter);

    StringGrid1 = new ui::StringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setMinimumWidth(760);

    btnAdd_Data1 = button(this, "btnAdd_Data1", QStringLiteral("เพิ่มข้อมูล"));
    btnEdit_Data1 = button(this, "btnEdit_Data1", QStringLiteral("แก้ไขข้อมูล"));
    btnDelete_Data = button(this, "btnDelete_Data", QStringLiteral("ลบข้อมูล"));
    Button3 = button(this, "Button3", QStringLiteral("ออก"));
    // Refills the list; the window presses it itself, the user never sees it.
    btnShow_StringGrid1 = button(this, "btnShow_StringGrid1", QString());
    btnShow_StringGrid1->hide();

    // The entry panel.
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    Panel2->setFrameShadow(QFrame::Raised);
    edtDept_Code2 = ui::lineEdit(Panel2, "edtDept_Code2", kCodeLength);
    edtDept_Code2->setFixedWidth(100);
    Label2 = ui::label(Panel2, "Label2", QStringLiteral("รหัสหน่วยงานแผนก/กอง/งาน"), edtDept_Code2);
    edtDept_Name2 = ui::lineEdit(Panel2, "edtDept_Name2", kNameLength);
    edtDept_Name2->setMinimumWidth(420);
    edtDept_Name2->setMaximumWidth(640);
    Label3 = ui::label(Panel2, "Label3", QStringLiteral("ชื่อหน่วยงานแผนก/กอง/งาน"), edtDept_Name2);
    cmbFact_code2 = ui::editableCombo(Panel2, "cmbFact_code2");
    cmbFact_code2->setMinimumWidth(320);
    Label4 = ui::label(Panel2, "Label4", QStringLiteral("คณะ"), cmbFact_code2);
    cmbDept_status2 = ui::editableCombo(Panel2, "cmbDept_status2");
    cmbDept_status2->setMinimumWidth(160);
    Label5 = ui::label(Panel2, "Label5", QStringLiteral("สถานะ"), cmbDept_status2);
    edtVendor_ID2 = ui::lineEdit(Panel2, "edtVendor_ID2", kVendorLength);
    edtVendor_ID2->setFixedWidth(100);
    Label6 = ui::label(Panel2, "Label6", QStringLiteral("Vendor ID"), edtVendor_ID2);
    btnSave_data2 = button(Panel2, "btnSave_data2", QStringLiteral("บันทึกข้อมูล"));
    btnExit2 = button(Panel2, "btnExit2", QStringLiteral("ออก"));

    // Enter walks code, name, faculty and status; the vendor box keeps
    // Enter to itself. Enter on a panel button presses it.
    ui::installEnterAsTab(edtDept_Code2);
    ui::installEnterAsTab(edtDept_Name2);
    ui::installEnterAsTab(cmbFact_code2);
    ui::installEnterAsTab(cmbDept_status2);
    ui::installEnterAsTab(btnSave_data2);
    ui::installEnterAsTab(btnExit2);

    auto* fields = new QGridLayout;
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(edtDept_Code2, 0, 1, Qt::AlignLeft);
    fields->addWidget(Label3, 1, 0);
    fields->addWidget(edtDept_Name2, 1, 1);
    fields->addWidget(Label4, 2, 0);
    fields->addWidget(cmbFact_code2, 2, 1, Qt::AlignLeft);
    fields->addWidget(Label5, 3, 0);
    fields->addWidget(cmbDept_status2, 3, 1, Qt::AlignLeft);
    fields->addWidget(Label6, 4, 0);
    fields->addWidget(edtVendor_ID2, 4, 1, Qt::AlignLeft);
    fields->setColumnStretch(1, 1);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    panelButtons->addWidget(btnSave_data2);
    panelButtons->addWidget(btnExit2);
    auto* panelLayout = new QVBoxLayout(Panel2);
    panelLayout->addLayout(fields);
    panelLayout->addLayout(panelButtons);

    auto* side = new QVBoxLayout;
    side->addWidget(btnAdd_Data1);
    side->addWidget(btnEdit_Data1);
    side->addWidget(btnDelete_Data);
    side->addStretch();
    side->addWidget(Button3);
    side->addWidget(btnShow_StringGrid1);

    auto* left = new QVBoxLayout;
    left->addWidget(StringGrid1, 1);
    left->addWidget(Panel2);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(side);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Label1);
    outer->addLayout(body, 1);

    setTabOrder(StringGrid1, btnAdd_Data1);
    setTabOrder(btnAdd_Data1, btnEdit_Data1);
    setTabOrder(btnEdit_Data1, btnDelete_Data);
    setTabOrder(btnDelete_Data, Button3);
    setTabOrder(Button3, edtDept_Code2);
    setTabOrder(edtDept_Code2, edtDept_Name2);
    setTabOrder(edtDept_Name2, cmbFact_code2);
    setTabOrder(cmbFact_code2, cmbDept_status2);
    setTabOrder(cmbDept_status2, edtVendor_ID2);
    setTabOrder(edtVendor_ID2, btnSave_data2);
    setTabOrder(btnSave_data2, btnExit2);

    ui::connectGuarded(btnShow_StringGrid1, &QPushButton::clicked, this, &TfrmEntry_DeptCode::btnShow_StringGrid1Click);
    ui::connectGuarded(btnAdd_Data1, &QPushButton::clicked, this, &TfrmEntry_DeptCode::btnAdd_Data1Click);
    ui::connectGuarded(btnEdit_Data1, &QPushButton::clicked, this, &TfrmEntry_DeptCode::btnEdit_Data1Click);
    ui::connectGuarded(btnDelete_Data, &QPushButton::clicked, this, &TfrmEntry_DeptCode::btnDelete_DataClick);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TfrmEntry_DeptCode::Button3Click);
    ui::connectGuarded(btnSave_data2, &QPushButton::clicked, this, &TfrmEntry_DeptCode::btnSave_data2Click);
    ui::connectGuarded(btnExit2, &QPushButton::clicked, this, &TfrmEntry_DeptCode::btnExit2Click);

    FormCreate();
}

TfrmEntry_DeptCode::~TfrmEntry_DeptCode() = default;

QString TfrmEntry_DeptCode::facultyCode() const { return cmbFact_code2->currentText().left(2); }

QString TfrmEntry_DeptCode::statusCode() const { return cmbDept_status2->currentText().left(1); }

void TfrmEntry_DeptCode::FormCreate()
{
    // 1. The faculties of the profit centre by code, as "code name"; the box
    // shows the first. The list is made once: a faculty added later appears
    // in a window opened after it.
    ADOQuery1->close();
    ADOQuery1->clear();
    ADOQuery1->add(QStringLiteral("SELECT *"));
    ADOQuery1->add(QStringLiteral("FROM TLDR_Factcode"));
    ADOQuery1->add("WHERE Profit_code=" + profit());
    ADOQuery1->add(QStringLiteral("ORDER BY Fact_code"));
    ADOQuery1->open();
    cmbFact_code2->clear();
    QStringList faculties;
    for (; !ADOQuery1->eof(); ADOQuery1->next())
        faculties << ADOQuery1->fieldByName(QStringLiteral("Fact_code")).asString() + QStringLiteral(" ")
                         + ADOQuery1->fieldByName(QStringLiteral("Fact_name")).asString();
    cmbFact_code2->addItems(faculties);
    cmbFact_code2->setEditText(faculties.value(0));

    // 2. The two statuses; the box shows "in use".
    cmbDept_status2->clear();
    cmbDept_status2->addItems({kStatusActive, kStatusCancelled});
    setComboText(cmbDept_status2, kStatusActive);

    // 3.
    btnShow_StringGrid1Click();
    Panel2->hide();
}

// The departments of the profit centre by name, one numbered row each; with
// none, the titles and one empty row (every column emptied).
void TfrmEntry_DeptCode::btnShow_StringGrid1Click()
{
    ADOQuery1->close();
    ADOQuery1->clear();
    addDepartmentSelect(*ADOQuery1);
    ADOQuery1->add(QStringLiteral("ORDER BY TLDR_DeptCode.Dept_Name"));
    ADOQuery1->open();

    static const int widths[] = {30, 100, 220, 80, 180, 50, 70};
    static const char* const columns[] = {nullptr,     "Dept_Code",   "Dept_Name", "Fact_code",
                                          "Fact_name", "Dept_status", "Vendor_ID"};
    const QString titles[] = {QStringLiteral("No. "),           QStringLiteral("รหัสแผนก/กอง/งาน"),
                              QStringLiteral("ชื่อแผนก/กอง/งาน"), QStringLiteral("อยู่ในรหัสคณะ"),
                              QStringLiteral("ชื่อคณะ"),          QStringLiteral("สถานะ"),
                              QStringLiteral("Vendor ID")};
    constexpr int kColumns = 7;

    ui::StringGrid& g = *StringGrid1;
    g.setColCount(kColumns);
    g.setRowCount(2);
    for (int col = 0; col < kColumns; ++col) {
        g.setColWidth(col, widths[col]);
        g.setCell(col, 0, titles[col]);
        g.setCell(col, 1, QString());
    }

    int n = 0;
    for (; !ADOQuery1->eof(); ADOQuery1->next()) {
        ++n;
        g.setRowCount(n + 1);
        g.setCell(0, n, QString::number(n));
        for (int col = 1; col < kColumns; ++col)
            g.setCell(col, n, ADOQuery1->fieldByName(QString::fromLatin1(columns[col])).asString());
    }
    g.setFixedRows(1);
}

// The faculty and status boxes keep what they showed last.
void TfrmEntry_DeptCode::btnAdd_Data1Click()
{
    mode_ = Adding;
    edtDept_Code2->clear();
    edtDept_Name2->clear();
    edtVendor_ID2->clear();
    edtDept_Code2->setEnabled(true);
    Panel2->show();
    edtDept_Code2->setFocus();
}

// Everything but the code may change. The empty row of an empty list (or a
// row deleted meanwhile) opens the panel with empty boxes and the status
// "cancelled".
void TfrmEntry_DeptCode::btnEdit_Data1Click()
{
    mode_ = Editing;
    const QString code = StringGrid1->cell(1, StringGrid1->row());

    ADOQuery1->close();
    ADOQuery1->clear();
    addDepartmentSelect(*ADOQuery1);
    ADOQuery1->add("AND TLDR_DeptCode.Dept_Code=" + lit(code));
    ADOQuery1->open();

    QString status;
    if (!ADOQuery1->eof()) {
        auto field = [this](const char* name) { return ADOQuery1->fieldByName(QString::fromLatin1(name)).asString(); };
        edtDept_Code2->setText(field("Dept_Code"));
        edtDept_Name2->setText(field("Dept_Name"));
        setComboText(cmbFact_code2, field("Fact_code") + QStringLiteral(" ") + field("Fact_name"));
        edtVendor_ID2->setText(field("Vendor_ID"));
        status = field("Dept_status");
    } else {
        edtDept_Code2->clear();
        edtDept_Name2->clear();
        cmbFact_code2->setEditText(QString());
        edtVendor_ID2->clear();
    }
    // Only exactly "A" reads as in use; anything else stored shows as cancelled.
    setComboText(cmbDept_status2, status == QLatin1String("A") ? kStatusActive : kStatusCancelled);
    edtDept_Code2->setEnabled(false);
    Panel2->show();
    edtDept_Name2->setFocus();
}

void TfrmEntry_DeptCode::btnSave_data2Click()
{
    // The panel (and its save button) is only reachable through add or edit.
    if (mode_ != Adding && mode_ != Editing)
        return;
    const QString code = edtDept_Code2->text();
    const QString name = edtDept_Name2->text();
    const QString faculty = facultyCode();
    const QString status = statusCode();
    const QString vendor = edtVendor_ID2->text();

    // 1.
    if (code.isEmpty()) {
        ui::showMessage(kCodeRequired);
        return;
    }
    // 2.
    if (name.isEmpty()) {
        ui::showMessage(kNameRequired);
        return;
    }
    // 3. The faculty must be one of this profit centre.
    if (!facultyExists(faculty)) {
        ui::showMessage(kFacultyRequired);
        return;
    }
    // 4. A new code must be free in this profit centre.
    if (mode_ == Adding) {
        if (const auto existing = existingDepartment(code)) {
            showDuplicate(*existing);
            return;
        }
    }
    // 5.
    if (!ui::confirmOkCancel(kConfirmSave))
        return;

    // 6.
    if (mode_ == Adding) {
        if (!insertDepartment(code, faculty, name, status, vendor))
            return;
    } else {
        ADOQuery1->close();
        ADOQuery1->clear();
        ADOQuery1->add(QStringLiteral("UPDATE TLDR_DeptCode"));
        ADOQuery1->add(QStringLiteral("SET"));
        ADOQuery1->add("Fact_code =" + lit(faculty));
        ADOQuery1->add(",Dept_Name =" + lit(name));
        ADOQuery1->add(",Dept_status =" + lit(status));
        ADOQuery1->add(",Vendor_ID=" + lit(vendor));
        ADOQuery1->add("WHERE Profit_code =" + profit());
        ADOQuery1->add("AND Dept_Code = " + lit(code));
        ADOQuery1->execSQL();
        if (ADOQuery1->rowsAffected() == 0) {
            reportVanished();
            return;
        }
    }

    // 7.
    ui::showMessage(kSaved);
    btnShow_StringGrid1Click();
    Panel2->hide();
}

// A department named by a loan of this profit centre stays.
void TfrmEntry_DeptCode::btnDelete_DataClick()
{
    const QString code = StringGrid1->cell(1, StringGrid1->row());
    switch (deleteReferenceRow(connection_, *ADOQuery1, kDepartments, code,
                               {kNothingToDelete, kUsedByLoans, kConfirmDelete})) {
    case DeleteOutcome::Deleted:
        ui::showMessage(kDeleted);
        btnShow_StringGrid1Click();
        break;
    case DeleteOutcome::Vanished:
        reportVanished();
        break;
    case DeleteOutcome::Kept:
        break;
    }
}

void TfrmEntry_DeptCode::btnExit2Click() { Panel2->hide(); }

void TfrmEntry_DeptCode::Button3Click() { ui::closeChildWindow(this); }

std::optional<QString> TfrmEntry_DeptCode::existingDepartment(const QString& code)
{
    ADOQuery1->close();
    ADOQuery1->clear();
    ADOQuery1->add(QStringLiteral("Select * From TLDR_DeptCode"));
    ADOQuery1->add("Where Profit_code=" + profit());
    ADOQuery1->add("And Dept_Code=" + lit(code));
    ADOQuery1->open();
    if (ADOQuery1->recordCount() == 0)
        return std::nullopt;
    return ADOQuery1->fieldByName(QStringLiteral("Dept_Name")).asString();
}

bool TfrmEntry_DeptCode::facultyExists(const QString& faculty)
{
    ADOQuery1->close();
    ADOQuery1->clear();
    ADOQuery1->add(QStringLiteral("SELECT *"));
    ADOQuery1->add(QStringLiteral("FROM TLDR_Factcode"));
    ADOQuery1->add("WHERE Profit_code=" + profit());
    ADOQuery1->add("AND Fact_code=" + lit(faculty));
    ADOQuery1->open();
    return ADOQuery1->recordCount() > 0;
}

bool TfrmEntry_DeptCode::insertDepartment(const QString& code, const QString& faculty, const QString& name,
                                          const QString& status, const QString& vendor)
{
    // Another workstation may have added the same code since the first look:
    // the look is repeated together with the insert, so that of two users
    // adding one code the second is told, and the table's key on
    // (Profit_code, Dept_Code) refuses a second row should both still get
    // past the look.
    std::optional<QString> existing;
    try {
        db::Transaction transaction(connection_);
        existing = existingDepartment(code);
        if (!existing) {
            ADOQuery1->close();
            ADOQuery1->clear();
            ADOQuery1->add(QStringLiteral("INSERT INTO TLDR_DeptCode"));
            ADOQuery1->add(QStringLiteral("( Profit_code, Dept_Code, Fact_code"));
            ADOQuery1->add(QStringLiteral(", Dept_Name, Dept_status,Vendor_ID)"));
            ADOQuery1->add(QStringLiteral("VALUES"));
            ADOQuery1->add("(" + profit() + "," + lit(code) + "," + lit(faculty));
            ADOQuery1->add("," + lit(name) + "," + lit(status) + "," + lit(vendor) + ")");
            ADOQuery1->execSQL();
            transaction.commit();
        }
    } catch (const db::DbError&) {
        // A refusal by the key means the code is taken now: say so as for any
        // taken code. Any other failure reaches the error box as it is.
        existing = existingDepartment(code);
        if (!existing)
            throw;
    }
    if (existing) {
        // Shown after the transaction ended, so no other workstation waits
        // on the open message box.
        showDuplicate(*existing);
        return false;
    }
    return true;
}

void TfrmEntry_DeptCode::showDuplicate(const QString& existingName) { ui::showMessage(kDuplicate + existingName); }

void TfrmEntry_DeptCode::reportVanished()
{
    ui::showMessage(kVanished);
    btnShow_StringGrid1Click();
    Panel2->hide();
}

} // namespace ld::reference
