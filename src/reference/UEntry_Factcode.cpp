#include "UEntry_Factcode.h"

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

const QString kCodeRequired = QStringLiteral("ต้องรหัสคณะด้วย");
const QString kDuplicate = QStringLiteral("รหัสคณะนี้มีอยู่แล้วไม่สามารถเพิ่มได้\rชื่อคณะ");
const QString kConfirmSave = QStringLiteral("ยืนยันการบันทึกข้อมูล ");
const QString kSaved = QStringLiteral("ทำการบันทึกข้อมูลเรียบร้อยแล้ว");
const QString kUsedByLoans = QStringLiteral("ข้อมูลคณะนี้มีการใช้ ในการยืมเงินแล้ว ไม่สามารถลบได้");
const QString kConfirmDelete = QStringLiteral("ยืนยันการลบข้อมูล ");
const QString kDeleted = QStringLiteral("ทำการลบข้อมูลเรียบร้อยแล้ว");
const QString kNothingToDelete = QStringLiteral("ไม่มีข้อมูลให้ลบ");
const QString kVanished = QStringLiteral("ไม่พบข้อมูลที่ต้องการ ข้อมูลอาจถูกลบไปแล้ว");

// The faculty code is two characters, the name at most 100.
constexpr int kCodeLength = 2;
constexpr int kNameLength = 100;

const ReferenceTable kFaculties{QStringLiteral("TLDR_Factcode"), QStringLiteral("Fact_code")};

QString profit() { return lit(session().Profit_code); }

} // namespace

TfrmEntry_Factcode::TfrmEntry_Factcode(db::Connection& connection, QWidget* parent)
    : QWidget(parent), ADOQuery1(std::make_unique<db::Query>(connection)), connection_(connection)
{
    setObjectName(QStringLiteral("frmEntry_Factcode"));
    setWindowTitle(QStringLiteral("ข้อมูลคณะ"));

    Label1 = ui::heading(this, "Label1", QStringLiteral("ข้อมูลคณะ"), 1.6);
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
    edtFact_code2 = ui::lineEdit(Panel2, "edtFact_code2", kCodeLength);
    edtFact_code2->setFixedWidth(80);
    Label2 = ui::label(Panel2, "Label2", QStringLiteral("รหัสคณะ"), edtFact_code2);
    edtFact_name2 = ui::lineEdit(Panel2, "edtFact_name2", kNameLength);
    edtFact_name2->setMinimumWidth(420);
    edtFact_name2->setMaximumWidth(640);
    Label3 = ui::label(Panel2, "Label3", QStringLiteral("ชื่อคณะ"), edtFact_name2);
    // Holds the code of the row being edited; never shown, never typed in.
    edtFact_code_Old = ui::lineEdit(Panel2, "edtFact_code_Old", kCodeLength);
    edtFact_code_Old->setEnabled(false);
    edtFact_code_Old->hide();
    btnSave_data2 = button(Panel2, "btnSave_data2", QStringLiteral("บันทึกข้อมูล"));
    btnExit2 = button(Panel2, "btnExit2", QStringLiteral("ออก"));

    // Enter walks code, name and the save button, and presses the button.
    ui::installEnterAsTab(edtFact_code2);
    ui::installEnterAsTab(edtFact_name2);
    ui::installEnterAsTab(btnSave_data2);
    ui::installEnterAsTab(btnExit2);

    auto* fields = new QGridLayout;
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(edtFact_code2, 0, 1, Qt::AlignLeft);
    fields->addWidget(Label3, 1, 0);
    fields->addWidget(edtFact_name2, 1, 1);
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
    setTabOrder(Button3, edtFact_code2);
    setTabOrder(edtFact_code2, edtFact_name2);
    setTabOrder(edtFact_name2, btnSave_data2);
    setTabOrder(btnSave_data2, btnExit2);

    ui::connectGuarded(btnShow_StringGrid1, &QPushButton::clicked, this, &TfrmEntry_Factcode::btnShow_StringGrid1Click);
    ui::connectGuarded(btnAdd_Data1, &QPushButton::clicked, this, &TfrmEntry_Factcode::btnAdd_Data1Click);
    ui::connectGuarded(btnEdit_Data1, &QPushButton::clicked, this, &TfrmEntry_Factcode::btnEdit_Data1Click);
    ui::connectGuarded(btnDelete_Data, &QPushButton::clicked, this, &TfrmEntry_Factcode::btnDelete_DataClick);
    ui::connectGuarded(Button3, &QPushButton::clicked, this, &TfrmEntry_Factcode::Button3Click);
    ui::connectGuarded(btnSave_data2, &QPushButton::clicked, this, &TfrmEntry_Factcode::btnSave_data2Click);
    ui::connectGuarded(btnExit2, &QPushButton::clicked, this, &TfrmEntry_Factcode::btnExit2Click);

    FormCreate();
}

TfrmEntry_Factcode::~TfrmEntry_Factcode() = default;

void TfrmEntry_Factcode::FormCreate()
{
    Panel2->hide();
    btnShow_StringGrid1Click();
}

// The faculties of the profit centre by name, one numbered row each; with
// none, the titles and one empty row.
void TfrmEntry_Factcode::btnShow_StringGrid1Click()
{
    ADOQuery1->close();
    ADOQuery1->clear();
    ADOQuery1->add(QStringLiteral("SELECT * FROM TLDR_Factcode"));
    ADOQuery1->add("WHERE Profit_code=" + profit());
    ADOQuery1->add(QStringLiteral("ORDER BY Fact_name"));
    ADOQuery1->open();

    ui::StringGrid& g = *StringGrid1;
    g.setColCount(3);
    g.setRowCount(2);
    g.setColWidth(0, 30);
    g.setColWidth(1, 100);
    g.setColWidth(2, 600);
    g.setCell(0, 0, QStringLiteral("No. "));
    g.setCell(1, 0, QStringLiteral("รหัสคณะ"));
    g.setCell(2, 0, QStringLiteral("ชื่อคณะ"));
    for (int col = 0; col < 3; ++col)
        g.setCell(col, 1, QString());

    int n = 0;
    for (; !ADOQuery1->eof(); ADOQuery1->next()) {
        ++n;
        g.setRowCount(n + 1);
        g.setCell(0, n, QString::number(n));
        g.setCell(1, n, ADOQuery1->fieldByName(QStringLiteral("Fact_code")).asString());
        g.setCell(2, n, ADOQuery1->fieldByName(QStringLiteral("Fact_name")).asString());
    }
    g.setFixedRows(1);
}

void TfrmEntry_Factcode::btnAdd_Data1Click()
{
    mode_ = Adding;
    edtFact_code2->clear();
    edtFact_name2->clear();
    edtFact_code2->setEnabled(true);
    Panel2->show();
    edtFact_code2->setFocus();
}

// The code of the selected row stays as it is; only the name can change. The
// empty row of an empty list opens the panel with empty boxes.
void TfrmEntry_Factcode::btnEdit_Data1Click()
{
    mode_ = Editing;
    const int row = StringGrid1->row();
    edtFact_code2->setEnabled(false);
    edtFact_code2->setText(StringGrid1->cell(1, row));
    edtFact_code_Old->setText(StringGrid1->cell(1, row));
    edtFact_name2->setText(StringGrid1->cell(2, row));
    Panel2->show();
    edtFact_name2->setFocus();
}

void TfrmEntry_Factcode::btnSave_data2Click()
{
    // The panel (and its save button) is only reachable through add or edit.
    if (mode_ != Adding && mode_ != Editing)
        return;
    const QString code = edtFact_code2->text();
    const QString name = edtFact_name2->text();

    // 1. Both the code and the name (one message for either).
    if (code.isEmpty() || name.isEmpty()) {
        ui::showMessage(kCodeRequired);
        return;
    }

    // 2. A new code must be free in this profit centre.
    if (mode_ == Adding) {
        if (const auto existing = existingFaculty(code)) {
            showDuplicate(*existing);
            return;
        }
    }

    // 3.
    if (!ui::confirmOkCancel(kConfirmSave))
        return;

    // 4.
    if (mode_ == Adding) {
        if (!insertFaculty(code, name))
            return;
    } else {
        ADOQuery1->close();
        ADOQuery1->clear();
        ADOQuery1->add(QStringLiteral("UPDATE TLDR_Factcode"));
        ADOQuery1->add("SET Fact_name = " + lit(name));
        ADOQuery1->add("WHERE Profit_code=" + profit());
        ADOQuery1->add("AND Fact_code=" + lit(edtFact_code_Old->text()));
        ADOQuery1->execSQL();
        if (ADOQuery1->rowsAffected() == 0) {
            reportVanished();
            return;
        }
    }

    // 5.
    ui::showMessage(kSaved);
    btnShow_StringGrid1Click();
    Panel2->hide();
}

// A faculty named by a loan of this profit centre stays; departments that
// name it do not block the delete.
void TfrmEntry_Factcode::btnDelete_DataClick()
{
    const QString code = StringGrid1->cell(1, StringGrid1->row());
    switch (deleteReferenceRow(connection_, *ADOQuery1, kFaculties, code,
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

void TfrmEntry_Factcode::btnExit2Click() { Panel2->hide(); }

void TfrmEntry_Factcode::Button3Click() { ui::closeChildWindow(this); }

std::optional<QString> TfrmEntry_Factcode::existingFaculty(const QString& code)
{
    ADOQuery1->close();
    ADOQuery1->clear();
    ADOQuery1->add(QStringLiteral("Select * From TLDR_Factcode"));
    ADOQuery1->add("Where Profit_code=" + profit());
    ADOQuery1->add("And Fact_code=" + lit(code));
    ADOQuery1->open();
    if (ADOQuery1->recordCount() == 0)
        return std::nullopt;
    return ADOQuery1->fieldByName(QStringLiteral("Fact_name")).asString();
}

bool TfrmEntry_Factcode::insertFaculty(const QString& code, const QString& name)
{
    // Another workstation may have added the same code since the first look
    // (while the question was open, say): the look is repeated together with
    // the insert, so that of two users adding one code the second is told,
    // and the table's key on (Profit_code, Fact_code) refuses a second row
    // should both still get past the look.
    std::optional<QString> existing;
    try {
        db::Transaction transaction(connection_);
        existing = existingFaculty(code);
        if (!existing) {
            ADOQuery1->close();
            ADOQuery1->clear();
            ADOQuery1->add(QStringLiteral("INSERT INTO TLDR_Factcode"));
            ADOQuery1->add(QStringLiteral("(Profit_code"));
            ADOQuery1->add(QStringLiteral(",Fact_code,Fact_name)"));
            ADOQuery1->add(QStringLiteral("VALUES"));
            ADOQuery1->add("(" + profit());
            ADOQuery1->add("," + lit(code) + "," + lit(name) + ")");
            ADOQuery1->execSQL();
            transaction.commit();
        }
    } catch (const db::DbError&) {
        // A refusal by the key means the code is taken now: say so as for any
        // taken code. Any other failure reaches the error box as it is.
        existing = existingFaculty(code);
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

void TfrmEntry_Factcode::showDuplicate(const QString& existingName) { ui::showMessage(kDuplicate + existingName); }

void TfrmEntry_Factcode::reportVanished()
{
    ui::showMessage(kVanished);
    btnShow_StringGrid1Click();
    Panel2->hide();
}

} // namespace ld::reference
