/*
 * A password-change panel: the constructor lays out three masked boxes and two buttons, then
 * empties the boxes. Saving looks up the session's user name together with the old password in
 * TLDR_User and requires the new password to be typed twice exactly alike with at least five
 * characters. It then asks for confirmation, writes the new password to every row of that user
 * name, and ends the program so the user logs in again. One query, owned by the panel, runs both
 * statements, built from the box texts through lit. The back button only closes the panel as a
 * child window.
 */
#include "UChange_Password.h"

#include "ProgramEnd.h"
#include "UMain.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/WidgetBuilders.h"
#include "register/session_context.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ld::app {

using db::lit;

namespace {
// The boxes take at most 10 characters, whatever the note beside them says.
constexpr int kPasswordLength = 10;
// A new password has at least this many characters (digits or letters alike).
constexpr int kShortestPassword = 5;
} // namespace

TfrmChange_Password::TfrmChange_Password(db::Connection& connection, QWidget* parent)
    : QWidget(parent), ADOQuery1(std::make_unique<db::Query>(connection))
{
    setObjectName(QStringLiteral("frmChange_Password"));
    setWindowTitle(QStringLiteral("เปลี่ยนรหัสผ่าน (Change Password)"));

    Label5 = ui::heading(this, "Label5", QStringLiteral("การเปลี่ยนแปลงรหัสผ่าน"), 1.6);
    Label5->setAlignment(Qt::AlignCenter);

    auto box = [this](const char* name) {
        auto* e = ui::lineEdit(this, name, kPasswordLength);
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // shown as "*"
        e->setMinimumWidth(180);
        // Enter moves focus along the tab order set below rather than activating a button.
        ui::installEnterAsTab(e);
        return e;
    };
    edtOld_Password = box("edtOld_Password");
    auto* oldLabel = ui::label(this, "Label1", QStringLiteral("รหัสผ่านเดิม"), edtOld_Password);
    edtNew_Password = box("edtNew_Password");
    auto* newLabel = ui::label(this, "Label2", QStringLiteral("รหัสผ่านใหม่"), edtNew_Password);
    Label6 = ui::label(this, "Label6", QStringLiteral("(อย่างน้อย 5 ตัว ไม่เกิน 20 ตัวอักษร)"));
    Label6->setStyleSheet(QStringLiteral("color: red;"));
    edtConf_Password = box("edtConf_Password");
    auto* confLabel = ui::label(this, "Label3", QStringLiteral("ยืนยันรหัสผ่านใหม่"), edtConf_Password);

    btnSave_Data = ui::button(this, "btnSave_Data", QStringLiteral("บันทึกข้อมูล"));
    btnExit_Form = ui::button(this, "btnExit_Form", QStringLiteral("กลับสู่เมนูหลัก"));
    ui::installEnterAsTab(btnSave_Data);
    ui::installEnterAsTab(btnExit_Form);
    ui::connectGuarded(btnSave_Data, &QPushButton::clicked, this, &TfrmChange_Password::btnSave_DataClick);
    ui::connectGuarded(btnExit_Form, &QPushButton::clicked, this, &TfrmChange_Password::btnExit_FormClick);

    auto* attribution = new QLabel(kAttribution, this);
    attribution->setObjectName(QStringLiteral("Label4"));
    attribution->setAlignment(Qt::AlignCenter);

    auto* form = new QGridLayout;
    form->addWidget(oldLabel, 0, 0);
    form->addWidget(edtOld_Password, 0, 1);
    form->addWidget(newLabel, 1, 0);
    form->addWidget(edtNew_Password, 1, 1);
    form->addWidget(Label6, 1, 2);
    form->addWidget(confLabel, 2, 0);
    form->addWidget(edtConf_Password, 2, 1);
    // Stretch on the empty fourth column keeps the three used columns at their natural width.
    form->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave_Data);
    buttons->addWidget(btnExit_Form);
    buttons->addStretch();

    auto* frame = new QWidget(this);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(Label5);
    inner->addSpacing(12);
    inner->addLayout(form);
    inner->addSpacing(12);
    inner->addLayout(buttons);
    inner->addWidget(attribution);

    auto* outer = new QVBoxLayout(this);
    outer->addStretch();
    auto* centre = new QHBoxLayout;
    centre->addStretch();
    centre->addWidget(frame);
    centre->addStretch();
    outer->addLayout(centre);
    // One share of spare height above and two below place the frame a third of the way down.
    outer->addStretch(2);

    // Old, new, confirm, save, back.
    setTabOrder(edtOld_Password, edtNew_Password);
    setTabOrder(edtNew_Password, edtConf_Password);
    setTabOrder(edtConf_Password, btnSave_Data);
    setTabOrder(btnSave_Data, btnExit_Form);

    // The boxes start empty.
    FormCreate();
}

TfrmChange_Password::~TfrmChange_Password() = default;

void TfrmChange_Password::FormCreate()
{
    edtOld_Password->clear();
    edtNew_Password->clear();
    edtConf_Password->clear();
}

void TfrmChange_Password::btnSave_DataClick()
{
    // The user name is read once, so the check and the update use the same name.
    const QString user = session().UserName;

    // 1. The old password, as the database compares it.
    ADOQuery1->close();
    ADOQuery1->clear();
    ADOQuery1->add(QStringLiteral("SELECT *"));
    ADOQuery1->add(QStringLiteral("FROM TLDR_User"));
    ADOQuery1->add("Where (Username = " + lit(user) + ")");
    // The row must match the user name and the old password together, so another user's password
    // does not count.
    ADOQuery1->add("And (Password =" + lit(edtOld_Password->text()) + ")");
    ADOQuery1->open();
    // No row means the pair did not match; focus returns to the old box and nothing further runs.
    if (ADOQuery1->recordCount() == 0) {
        ui::showMessage(QStringLiteral("รหัสผ่านเดิมไม่ถูกต้อง"));
        edtOld_Password->setFocus();
        return;
    }

    // 2. The new password twice, exactly alike.
    if (edtNew_Password->text() != edtConf_Password->text()) {
        ui::showMessage(QStringLiteral("รหัสผ่านและรหัสยืนยันไม่เหมือนกัน กรุณาใส่ใหม่"));
        edtNew_Password->clear();
        edtConf_Password->clear();
        edtNew_Password->setFocus();
        return;
    }

    // 3. Long enough (so the default password can never be set again).
    if (edtNew_Password->text().length() < kShortestPassword) {
        ui::showMessage(QStringLiteral("รหัสผ่าน อย่างน้อย 5 ตัว(ตัวเลขหรือตัวอักษร)"));
        return;
    }

    // 4.
    if (!ui::confirmOkCancel(QStringLiteral("ยืนยันการบันทึกข้อมูล ")))
        return;

    // 5. Every row of that user name gets the new password.
    ADOQuery1->close();
    ADOQuery1->clear();
    ADOQuery1->add(QStringLiteral("Update TLDR_User"));
    ADOQuery1->add("Set  Password =" + lit(edtNew_Password->text()));
    ADOQuery1->add("Where (username = " + lit(user) + ")");
    // The update is not limited by the old password, so every row carrying that user name is
    // changed.
    ADOQuery1->execSQL();
    // The user's row may have gone while the question was open: then nothing
    // was changed, and the program must not say otherwise nor end.
    if (ADOQuery1->rowsAffected() == 0) {
        ui::showError(QStringLiteral("ไม่พบชื่อผู้ใช้งาน ในระบบ รหัสผ่านไม่ได้ถูกเปลี่ยน"));
        return;
    }

    // 6. The user logs in again with the new password.
    ui::showMessage(QStringLiteral(
        "ทำการเปลี่ยนแปลงรหัสผ่านให้แล้ว โปรแกรมจะปิดตัวเองเพื่อให้\rเข้าระบบใหม่ (Login)"));
    // This only asks for the end: the handler returns normally, and the event loop stops once
    // control reaches it.
    endProgram();
}

// The boxes are not emptied here.
void TfrmChange_Password::btnExit_FormClick() { ui::closeChildWindow(this); }

} // namespace ld::app
