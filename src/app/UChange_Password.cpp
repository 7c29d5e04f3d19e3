#include "UChange_Password.h"

#include "ProgramEnd.h"
#include "UMain.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterAsTab.h"
#include "register/session_context.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ld::app {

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

    Label5 = new QLabel(QStringLiteral("การเปลี่ยนแปลงรหัสผ่าน"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignCenter);
    QFont heading = Label5->font();
    heading.setPointSizeF(heading.pointSizeF() * 1.6);
    heading.setBold(true);
    Label5->setFont(heading);

    auto box = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(kPasswordLength);
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // shown as "*"
        e->setMinimumWidth(180);
        ui::installEnterAsTab(e);
        return e;
    };
    auto* oldLabel = new QLabel(QStringLiteral("รหัสผ่านเดิม"), this);
    oldLabel->setObjectName(QStringLiteral("Label1"));
    edtOld_Password = box("edtOld_Password");
    auto* newLabel = new QLabel(QStringLiteral("รหัสผ่านใหม่"), this);
    newLabel->setObjectName(QStringLiteral("Label2"));
    edtNew_Password = box("edtNew_Password");
    Label6 = new QLabel(QStringLiteral("(อย่างน้อย 5 ตัว ไม่เกิน 20 ตัวอักษร)"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setStyleSheet(QStringLiteral("color: red;"));
    auto* confLabel = new QLabel(QStringLiteral("ยืนยันรหัสผ่านใหม่"), this);
    confLabel->setObjectName(QStringLiteral("Label3"));
    edtConf_Password = box("edtConf_Password");
    oldLabel->setBuddy(edtOld_Password);
    newLabel->setBuddy(edtNew_Password);
    confLabel->setBuddy(edtConf_Password);

    btnSave_Data = new QPushButton(QStringLiteral("บันทึกข้อมูล"), this);
    btnSave_Data->setObjectName(QStringLiteral("btnSave_Data"));
    btnExit_Form = new QPushButton(QStringLiteral("กลับสู่เมนูหลัก"), this);
    btnExit_Form->setObjectName(QStringLiteral("btnExit_Form"));
    ui::installEnterAsTab(btnSave_Data);
    ui::installEnterAsTab(btnExit_Form);
    connect(btnSave_Data, &QPushButton::clicked, this, &TfrmChange_Password::btnSave_DataClick);
    connect(btnExit_Form, &QPushButton::clicked, this, &TfrmChange_Password::btnExit_FormClick);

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
    outer->addStretch(2);

    // Old, new, confirm, save, back.
    setTabOrder(edtOld_Password, edtNew_Password);
    setTabOrder(edtNew_Password, edtConf_Password);
    setTabOrder(edtConf_Password, btnSave_Data);
    setTabOrder(btnSave_Data, btnExit_Form);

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
    const QString user = session().UserName;

    // 1. The old password, as the database compares it.
    ADOQuery1->close();
    ADOQuery1->clear();
    ADOQuery1->add(QStringLiteral("SELECT *"));
    ADOQuery1->add(QStringLiteral("FROM TLDR_User"));
    ADOQuery1->add(QStringLiteral("Where (Username = '") + db::sqlText(user) + QStringLiteral("')"));
    ADOQuery1->add(QStringLiteral("And (Password ='") + db::sqlText(edtOld_Password->text()) + QStringLiteral("')"));
    ADOQuery1->open();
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
    ADOQuery1->add(QStringLiteral("Set  Password ='") + db::sqlText(edtNew_Password->text()) + QStringLiteral("'"));
    ADOQuery1->add(QStringLiteral("Where (username = '") + db::sqlText(user) + QStringLiteral("')"));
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
    endProgram();
}

void TfrmChange_Password::btnExit_FormClick() { ui::closeChildWindow(this); }

} // namespace ld::app
