#include "UMain.h"

#include "ProgramEnd.h"
#include "UChange_Password.h"
#include "register/DailyBackup.h"
#include "register/schema.h"
#include "entry/UEntry_LoanDebtor.h"
#include "entry/UEntry_SongchaiMoney.h"
#include "entry/UInspection_Process.h"
#include "reference/UEntry_DeptCode.h"
#include "reference/UEntry_Factcode.h"
#include "reports/UQuery_LoandDebt.h"
#include "reports/URep_Dept_LoanDeb.h"
#include "reports/URep_Entry_DeptLoan.h"
#include "reports/URep_Individual_debtor.h"
#include "reports/URep_LoanDebt_Less_Equal_More.h"
#include "reports/URep_LoanDebt_Less_Equal_More_Detail.h"
#include "reports/URep_Receipt_Month.h"
#include "reports/URep_Loandebt_QVQP.h"
#include "reports/URep_NumdayLoan_More_Less.h"
#include "reports/URep_Receipt_Transaction.h"
#include "platform/text/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/ErrorBox.h"
#include "register/session_context.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <climits>

// The picture of the main window is compiled into the program library; a
// static library needs its resources registered by hand.
static void initAppResources() { Q_INIT_RESOURCE(resources); }

namespace ld::app {

const QString kAttribution = QStringLiteral("พัฒนาโดย งานระบบสารสนเทศ กองคลัง");

namespace {

const QString kTitle = QStringLiteral("ระบบฐานข้อมูลลูกหนี้เงินยืม");

// The fonts of the title: the classic Thai display face first, then the Thai
// faces of a Linux desktop, so that the title never shows boxes.
const QStringList kThaiTitleFonts = {QStringLiteral("AngsanaUPC"), QStringLiteral("Angsana New"),
                                     QStringLiteral("Norasi"), QStringLiteral("Garuda"),
                                     QStringLiteral("Loma")};

QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// Opens the database; an embedded file is made on first use.
QList<schema::RuleBreak> connectDatabase(db::Connection& connection)
{
    const db::ConnectionSettings& s = connection.settings();
    if (s.kind != db::ConnectionSettings::Kind::Embedded) {
        connection.open();
        return {};
    }
    // A file named on the command line in a folder that does not exist is
    // more often a mistyped path than a wish for a new register.
    const QString folder = QFileInfo(s.databasePath).absolutePath();
    if (s.createIfMissing && s.askBeforeNewFolder && !QFileInfo::exists(folder)
        && !ui::askYesNo(QStringLiteral("ไม่พบโฟลเดอร์ %1\rต้องการสร้างฐานข้อมูลใหม่ที่ %2 หรือไม่")
                             .arg(QDir::toNativeSeparators(folder),
                                  QDir::toNativeSeparators(QFileInfo(s.databasePath).absoluteFilePath()))))
        throw db::DbError(db::fileMessage(db::openFailureCause(s.databasePath, 0), s.databasePath));
    return schema::openOrCreateEmbedded(connection);
}

} // namespace

// --- The local date format check ---------------------------------------------

QString localDateText(const QDate& date, const QString& separator)
{
    return twoDigits(date.day()) + separator + twoDigits(date.month()) + separator
        + QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
}

QString dateSeparatorOf(const QString& shortDateFormat)
{
    bool quoted = false;
    for (const QChar c : shortDateFormat) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted || c.isLetter())
            continue;
        return QString(c);
    }
    return QString();
}

QString systemDateSeparator()
{
    const QLocale system = QLocale::system();
    // A machine with no regional setting at all (the POSIX "C" locale) writes
    // its short dates as mm/dd/yy, with "/"; Qt's own C locale data would
    // say "d MMM yyyy" instead, which is not what the machine writes.
    if (system.language() == QLocale::C)
        return QStringLiteral("/");
    return dateSeparatorOf(system.dateFormat(QLocale::ShortFormat));
}

QStringList localDateFormatMessages(const QString& localDateText)
{
    QStringList messages;
    // The year must be a Gregorian year of this century ("20" in characters 7
    // and 8): a clock set to a Buddhist-era year gives "25".
    if (localDateText.mid(6, 2) != QLatin1String("20"))
        messages << QStringLiteral("รูปแบบวันที่ไม่ถูกต้อง");
    // Day, month and year must be separated by "/" (characters 3 and 6).
    if (localDateText.mid(2, 1) != QLatin1String("/") || localDateText.mid(5, 1) != QLatin1String("/"))
        messages << QStringLiteral("รูปแบบวันที่ไม่ถูกต้อง\rรูปแบบที่กำหนด : dd/mm/yyyy\rแต่วันที่ของเครื่องเป็น :")
                + localDateText;
    return messages;
}

// --- Menus by section --------------------------------------------------------

const std::vector<MenuRule>& menuRules()
{
    static const std::vector<MenuRule> rules = {
        // Finance reports and the password change only.
        {40, 50, {"N8", "N2", "AdminTool1"}, {"N7", "N13", "NExit"}},
        // Inspection steps only: loans and repayments are not recorded here.
        {60, 69, {"N8", "AdminTool1", "N3", "N14"}, {"N2", "N7", "N13", "NExit"}},
        // Controllers: codes and all data entry.
        {70, 80, {"AdminTool1"}, {"N8", "N2", "N7", "N13", "NExit"}},
        // Administrators: everything, the unit reports and the admin tools.
        {90, INT_MAX, {}, {"N8", "N2", "N7", "N16", "N13", "AdminTool1", "NExit"}},
    };
    return rules;
}

const MenuRule* menuRuleFor(int section)
{
    for (const MenuRule& rule : menuRules())
        if (section >= rule.lowest && section <= rule.highest)
            return &rule;
    return nullptr;
}

// --- The main window ---------------------------------------------------------

TfrmMain::TfrmMain(const db::ConnectionSettings& settings, StartupOptions options, QWidget* parent)
    : QMainWindow(parent)
{
    initAppResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kTitle);
    resize(1280, 720);

    buildMenu();
    buildClientArea();
    buildStatusBar();

    DBConnec1 = std::make_unique<db::Connection>(settings);
    ADOQuery1 = std::make_unique<db::Query>(*DBConnec1);

    runStartupSequence(options);
}

TfrmMain::~TfrmMain()
{
    if (dailyBackup_.joinable())
        dailyBackup_.join();
    // Child windows and the hidden windows may hold the connection: they go
    // first, while it is still open.
    const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        if (child->isWindow())
            delete child;
    delete MdiArea;
    MdiArea = nullptr;
}

bool TfrmMain::connected() const { return DBConnec1 && DBConnec1->isOpen(); }

db::Connection& TfrmMain::connection() { return *DBConnec1; }

QAction* TfrmMain::menuItem(const QString& name) const { return menuItems_.value(name, nullptr); }

void TfrmMain::buildMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);

    auto menu = [this](const char* name, const QString& caption, QMenu* parentMenu = nullptr) {
        auto* m = parentMenu ? parentMenu->addMenu(caption) : MainMenu1->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        menuItems_.insert(QString::fromLatin1(name), m->menuAction());
        return m;
    };
    auto item = [this](QMenu* m, const char* name, const QString& caption, void (TfrmMain::*slot)() = nullptr) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (slot)
            ui::connectGuarded(a, &QAction::triggered, this, slot);
        menuItems_.insert(QString::fromLatin1(name), a);
        return a;
    };
    auto separator = [this](QMenu* m, const char* name) {
        QAction* a = m->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
        menuItems_.insert(QString::fromLatin1(name), a);
        return a;
    };

    N8 = menu("N8", QStringLiteral("ผู้ควบคุม(Control)"));
    N9 = item(N8, "N9", QStringLiteral("ข้อมูลหน่วยงานคณะ"), &TfrmMain::N9Click);
    N11 = item(N8, "N11", QStringLiteral("ข้อมูลหน่วยงานแผนก/กอง/งาน"), &TfrmMain::N11Click);
    N5 = separator(N8, "N5");
    // The user data command has no window; the item is never shown.
    N1 = item(N8, "N1", QStringLiteral("ข้อมูลผู้ใช้งาน"));
    N1->setVisible(false);
    N4 = separator(N8, "N4");

    N2 = menu("N2", QStringLiteral("บันทึกข้อมูล"));
    N3 = item(N2, "N3", QStringLiteral("บันทึกข้อมูล การยืมเงิน"), &TfrmMain::N3Click);
    N10 = separator(N2, "N10");
    N15 = item(N2, "N15", QStringLiteral("บันทึกข้อมูล ขั้นตอนการตรวจสอบ"), &TfrmMain::N15Click);
    N12 = separator(N2, "N12");
    N14 = item(N2, "N14", QStringLiteral("บันทึกข้อมูลการส่งใช้"), &TfrmMain::N14Click);

    N7 = menu("N7", QStringLiteral("รายงาน กองคลัง"));
    N23 = menu("N23", QStringLiteral("1. รายงานลูกหนี้เงินยืม"), N7);
    N11QP1 = item(N23, "N11QP1", QStringLiteral("1.1-2 รายงานลูกหนี้เงินยืม(ของ QV และ QP)"), &TfrmMain::N11QP1Click);
    N12QV1 = item(N23, "N12QV1", QStringLiteral("1.3. รายงานลูกหนี้เงินยืม"), &TfrmMain::N12QV1Click);
    N1451 = item(N23, "N1451", QStringLiteral("1.4-5 รายงานลูกหนี้เงินยืม(เกิน/ไม่เกิน 30 วัน)"), &TfrmMain::N1451Click);
    N161 = item(N23, "N161", QStringLiteral("1.6 รายงานการบันทึกเงินยืม"), &TfrmMain::N161Click);
    N171 = item(N23, "N171", QStringLiteral("1.7 รายงานการส่งใช้เงินยืม"), &TfrmMain::N171Click);
    N182 = item(N23, "N182", QStringLiteral("1.8 รายงานข้อมูลลูกหนี้คงค้างรายตัว (แสดงลูกหนี้ไม่ถึง/ถึง/เกินกำหนด)"),
                &TfrmMain::N182Click);
    N181 = item(N23, "N181", QStringLiteral("1.9 รายงานสรุปข้อมูลลูกหนี้คงค้าง (แสดงลูกหนี้ไม่ถึง/ถึง/เกินกำหนด)"),
                &TfrmMain::N181Click);
    N1101 = item(N23, "N1101", QStringLiteral("1.10 รายงานสถานะ ลูกหนี้เงินยืมรายตัว"), &TfrmMain::N1101Click);
    N25 = item(N7, "N25", QStringLiteral("2. สอบถามเงินยืม"), &TfrmMain::N25Click);
    N6 = item(N7, "N6", QStringLiteral("3. รายงานการส่งใช้ กับ Transaction"), &TfrmMain::N6Click);

    N16 = menu("N16", QStringLiteral("รายงาน หน่วยงาน"));
    // The overdue report of the units has no command: choosing it does nothing.
    N17 = item(N16, "N17", QStringLiteral("รายงานเงินยืม ที่เกินกำหนด"));

    N13 = menu("N13", QStringLiteral("ระบบ (system)"));
    ChangePassword1 = item(N13, "ChangePassword1", QStringLiteral("เปลี่ยนรหัสผ่าน (Change Password)"),
                           &TfrmMain::ChangePassword1Click);

    // The admin tools are present but never enabled.
    AdminTool1 = menu("AdminTool1", QStringLiteral("Admin Tool"));
    N20 = item(AdminTool1, "N20", QStringLiteral("พิมพ์ผู้ใช้งานระบบ"));
    ImportTableloanExcel1 = item(AdminTool1, "ImportTableloanExcel1", QStringLiteral("Import Table loan (Excel)"),
                                 &TfrmMain::ImportTableloanExcel1Click);
    IportTableReceived1 = item(AdminTool1, "IportTableReceived1", QStringLiteral("Iport Table Received"),
                               &TfrmMain::IportTableReceived1Click);
    IportTableDeega1 = item(AdminTool1, "IportTableDeega1", QStringLiteral("Iport Table Deega"),
                            &TfrmMain::IportTableDeega1Click);
    for (QAction* a : {N20, ImportTableloanExcel1, IportTableReceived1, IportTableDeega1})
        a->setEnabled(false);

    NExit = MainMenu1->addAction(QStringLiteral("ออกจากระบบ"));
    NExit->setObjectName(QStringLiteral("NExit"));
    ui::connectGuarded(NExit, &QAction::triggered, this, &TfrmMain::NExitClick);
    menuItems_.insert(QStringLiteral("NExit"), NExit);
}

void TfrmMain::buildClientArea()
{
    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setBackground(QColor(0xEE, 0xF2, 0xF7));
    setCentralWidget(MdiArea);

    // The title, the login panel and the picture lie on the background of the
    // child-window area, below every child window.
    background_ = new QWidget(MdiArea->viewport());
    background_->setObjectName(QStringLiteral("Background"));
    MdiArea->viewport()->installEventFilter(this);

    Label7 = new QLabel(kTitle, background_);
    Label7->setObjectName(QStringLiteral("Label7"));
    QFont titleFont = Label7->font();
    titleFont.setFamilies(kThaiTitleFonts);
    titleFont.setPixelSize(64);
    titleFont.setBold(true);
    Label7->setFont(titleFont);
    Label7->setAlignment(Qt::AlignCenter);
    Label7->setStyleSheet(QStringLiteral("color: #1F3B73; background: transparent;"));

    // Login panel.
    Panel1 = new QFrame(background_);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAutoFillBackground(true);

    GroupBox1 = new QGroupBox(QStringLiteral("เข้าสู่ระบบ (Login)"), Panel1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* nameLabel = new QLabel(QStringLiteral("ใส่ชื่อ"), GroupBox1);
    nameLabel->setObjectName(QStringLiteral("Label1"));
    edtName = new QLineEdit(GroupBox1);
    edtName->setObjectName(QStringLiteral("edtName"));
    auto* passwordLabel = new QLabel(QStringLiteral("รหัสผ่าน"), GroupBox1);
    passwordLabel->setObjectName(QStringLiteral("Label2"));
    edtPassword = new QLineEdit(GroupBox1);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // shown as "*"
    btnOK = new QPushButton(QStringLiteral("OK"), GroupBox1);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), GroupBox1);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    nameLabel->setBuddy(edtName);
    passwordLabel->setBuddy(edtPassword);

    auto* login = new QGridLayout(GroupBox1);
    login->addWidget(nameLabel, 0, 0);
    login->addWidget(edtName, 0, 1, 1, 2);
    login->addWidget(passwordLabel, 1, 0);
    login->addWidget(edtPassword, 1, 1, 1, 2);
    login->addWidget(btnOK, 2, 1);
    login->addWidget(btnCancel, 2, 2);
    edtName->setMinimumWidth(220);

    L_Version = new QLabel(QStringLiteral("Version :"), Panel1);
    L_Version->setObjectName(QStringLiteral("L_Version"));
    auto* ivLabel = new QLabel(QStringLiteral("IV 3.0"), Panel1);
    ivLabel->setObjectName(QStringLiteral("Label3"));
    auto* dateCaption = new QLabel(QStringLiteral("วันเดือนปีปัจจุบัน"), Panel1);
    dateCaption->setObjectName(QStringLiteral("Label5"));
    Label4 = new QLabel(Panel1);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    auto* dateHint = new QLabel(QStringLiteral("รูปแบบที่ใช้ dd/mm/yyyy เช่น 18/03/2560"), Panel1);
    dateHint->setObjectName(QStringLiteral("Label6"));

    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(L_Version);
    versionRow->addStretch();
    versionRow->addWidget(ivLabel);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(dateCaption);
    dateRow->addWidget(Label4);
    dateRow->addSpacing(12);
    dateRow->addWidget(dateHint);
    dateRow->addStretch();

    auto* panel = new QVBoxLayout(Panel1);
    panel->addWidget(GroupBox1);
    panel->addLayout(versionRow);
    panel->addLayout(dateRow);

    // Name, password, OK, Cancel; Enter goes on as Tab does and presses a button.
    setTabOrder(edtName, edtPassword);
    setTabOrder(edtPassword, btnOK);
    setTabOrder(btnOK, btnCancel);
    for (QWidget* w : std::initializer_list<QWidget*>{edtName, edtPassword, btnOK, btnCancel})
        ui::installEnterAsTab(w);
    ui::connectGuarded(btnOK, &QPushButton::clicked, this, &TfrmMain::btnOKClick);
    ui::connectGuarded(btnCancel, &QPushButton::clicked, this, &TfrmMain::btnCancelClick);

    Image1 = new QLabel(background_);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/images/emblem.png")));
    Image1->setAlignment(Qt::AlignCenter);

    auto* attribution1 = new QLabel(kAttribution, background_);
    attribution1->setObjectName(QStringLiteral("Label8"));
    auto* attribution2 = new QLabel(QStringLiteral("กองคลัง สำนักงานอธิการบดี"), background_);
    attribution2->setObjectName(QStringLiteral("Label9"));
    for (QLabel* l : {attribution1, attribution2})
        l->setAlignment(Qt::AlignCenter);

    auto* panelRow = new QHBoxLayout;
    panelRow->addStretch();
    panelRow->addWidget(Panel1);
    panelRow->addStretch();

    auto* page = new QVBoxLayout(background_);
    page->setContentsMargins(24, 16, 24, 16);
    page->addWidget(Label7);
    page->addSpacing(8);
    page->addLayout(panelRow);
    page->addSpacing(8);
    page->addWidget(Image1, 1);
    page->addWidget(attribution1);
    page->addWidget(attribution2);
}

void TfrmMain::buildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    struct Panel {
        const char* text;
        int width;
    };
    const Panel panels[] = {{"Date", 120}, {"User Name", 150}, {"Username", 200},
                            {"Servername", 210}, {"V", 50}, {"User Depart", 50}};
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QString::fromLatin1(panels[i].text), StatusBar1);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // The last panel takes the rest of the bar; the others keep their width.
        if (i < 5) {
            label->setFixedWidth(panels[i].width);
            StatusBar1->addWidget(label);
        } else {
            label->setMinimumWidth(panels[i].width);
            StatusBar1->addWidget(label, 1);
        }
        StatusPanels.push_back(label);
    }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (MdiArea && watched == MdiArea->viewport() && event->type() == QEvent::Resize && background_) {
        background_->setGeometry(MdiArea->viewport()->rect());
        background_->lower();
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Start-up sequence -------------------------------------------------------

void TfrmMain::failStartup()
{
    startupFailed_ = true;
    endProgram();
}

void TfrmMain::startDailyBackup()
{
    const db::ConnectionSettings& s = DBConnec1->settings();
    if (s.kind != db::ConnectionSettings::Kind::Embedded || s.dailyBackupFolder.isEmpty())
        return;
    // In the background: a large register takes a moment to copy and check,
    // and a copy that fails must not keep anybody from working. It is noted
    // in the log and beside the database's name in the status bar.
    dailyBackup_ = std::thread([this, path = s.databasePath, folder = s.dailyBackupFolder] {
        try {
            backup::makeDailyCopy(path, folder, QDate::currentDate());
        } catch (const std::exception& e) {
            const auto* dbError = dynamic_cast<const db::DbError*>(&e);
            const QString reason = dbError ? dbError->message() : QString::fromLocal8Bit(e.what());
            qWarning("daily copy of the database failed: %s", qPrintable(reason));
            QMetaObject::invokeMethod(this, [this, reason] {
                QLabel* panel = statusPanel(3);
                panel->setText(panel->text() + QStringLiteral(" (สำรองข้อมูลประจำวันไม่สำเร็จ)"));
                panel->setToolTip(QStringLiteral("สำรองข้อมูลประจำวันไม่สำเร็จ\n") + QString(reason).replace(QLatin1Char('\r'), QLatin1Char('\n')));
            }, Qt::QueuedConnection);
        }
    });
}

void TfrmMain::runStartupSequence(const StartupOptions& options)
{
    // 1. Connect. A new embedded database is made on first use; a file of
    // an earlier version gets the column rules, and the values it holds
    // against them are shown once. A failure says under its first line what
    // is wrong and with which file.
    QList<schema::RuleBreak> ruleBreaks;
    try {
        ruleBreaks = connectDatabase(*DBConnec1);
    } catch (const std::exception& e) {
        QString message = QStringLiteral("ไม่สามารถติดต่อฐานข้อมูลได้");
        if (const auto* dbError = dynamic_cast<const db::DbError*>(&e))
            message += QStringLiteral("\r") + dbError->message();
        ui::showMessage(message);
        failStartup();
        return;
    }
    if (!ruleBreaks.isEmpty())
        ui::showMessage(schema::ruleBreakReport(ruleBreaks));
    statusPanel(3)->setText(DBConnec1->describe());
    startDailyBackup();

    // 2. Until a login succeeds only the title, the picture and the login panel show.
    StatusBar1->hide();
    for (QMenu* m : {N2, N8, N13, N16, N7, AdminTool1})
        m->menuAction()->setVisible(false);
    NExit->setVisible(false);

    // 3. The machine must write dates as dd/mm/yyyy with a Gregorian year.
    const QString separator = options.dateSeparator.value_or(systemDateSeparator());
    const QString local = localDateText(options.localDate.value_or(QDate::currentDate()), separator);
    for (const QString& message : localDateFormatMessages(local)) {
        ui::showMessage(message);
        failStartup();
    }

    // 4 to 8. A database error here is shown with its own text, and the
    // program cannot go on without a date or a version: it ends.
    try {
        readServerDateAndVersion(separator);
    } catch (const std::exception&) {
        ui::showCurrentError();
        failStartup();
    }
}

void TfrmMain::readServerDateAndVersion(const QString& separator)
{
    SessionContext& s = session();

    // 4. Today's date comes from the database server, not the local clock.
    ADOQuery1->close();
    ADOQuery1->clear();
    ADOQuery1->add(QStringLiteral("Select Getdate() As C_Date"));
    ADOQuery1->open();
    const QDateTime serverNow = ADOQuery1->fieldByName(QStringLiteral("C_Date")).asDateTime();
    s.Today_AD = serverNow.isValid() ? localDateText(serverNow.date(), separator) : QString();

    // 5. The same date with the Buddhist-era year.
    s.Today_BE = s.Today_AD.left(6) + QString::number(StrToInt(s.Today_AD.mid(6, 4)) + 543);

    // 6. The fiscal year starts on 1 October.
    int fiscalYear = StrToInt(s.Today_BE.mid(6, 4));
    if (StrToInt(s.Today_BE.mid(3, 2)) > 9)
        fiscalYear += 1;
    s.Fiscal_Year = QString::number(fiscalYear);

    // 7. The login panel.
    Label4->setText(s.Today_BE);
    edtName->clear();
    edtPassword->clear();

    // 8. The database must be of this version of the program, exactly.
    ADOQuery1->close();
    ADOQuery1->clear();
    ADOQuery1->add(QStringLiteral("SELECT  *"));
    ADOQuery1->add(QStringLiteral("FROM TLDR_Version"));
    ADOQuery1->open();
    const QString version =
        ADOQuery1->eof() ? QString() : ADOQuery1->fieldByName(QStringLiteral("Version_NO")).asString();
    if (version != schema::kRequiredVersion) {
        ui::showMessage(QStringLiteral("Invalid Version \rPressent Version Is : ") + version);
        failStartup();
    }
    statusPanel(4)->setText(QStringLiteral("V.") + version);
    L_Version->setText(QStringLiteral("Version :") + version);
}

namespace {
// A window made at start and never shown: a hidden plain window owned by the
// main window, recorded as the latest of its class.
void keepHidden(QWidget* window)
{
    window->setWindowFlag(Qt::Window);
    window->hide();
    ui::setLatestWindow(window);
}
} // namespace

void TfrmMain::createHiddenWindows()
{
    // The windows of the program that exist so far, in start-up order; each
    // runs its creation steps now, with no user in the session yet.
    if (!connected())
        return;
    keepHidden(new TfrmChange_Password(connection(), this));
    keepHidden(new reports::TfrmRep_Receipt_Transaction(connection(), this));
}

// --- Login -------------------------------------------------------------------

void TfrmMain::btnOKClick()
{
    if (edtName->text().isEmpty()) {
        ui::showMessage(QStringLiteral("กรุณาใส่ชื่อด้วย"));
        edtName->setFocus();
        return;
    }
    if (edtPassword->text().isEmpty()) {
        ui::showMessage(QStringLiteral("ต้องใส่รหัสผ่านด้วย"));
        edtPassword->setFocus();
        return;
    }

    ADOQuery1->close();
    ADOQuery1->clear();
    ADOQuery1->add(QStringLiteral("Select * From TLDR_User"));
    ADOQuery1->add("Where (UserName=" + db::lit(edtName->text()) + ") And (User_status=" + db::lit("Y") + ")");
    ADOQuery1->open();
    if (ADOQuery1->recordCount() == 0) {
        ui::showMessage(QStringLiteral("ไม่พบชื่อผู้ใช้งาน ในระบบ"));
        edtName->setFocus();
        return;
    }

    // The first row decides. The password is compared here, exactly, letter
    // case included, and not by the database's comparison rules.
    ADOQuery1->first();
    if (ADOQuery1->fieldByName(QStringLiteral("password")).asString() != edtPassword->text()) {
        ui::showMessage(QStringLiteral("รหัสผ่านไม่ถูกต้อง"));
        edtPassword->setFocus();
        return;
    }

    // The default password must be changed: the change-password window opens
    // beside the menus; the user may still work with the default password.
    if (edtPassword->text() == schema::kDefaultPassword)
        openChild<TfrmChange_Password>();

    SessionContext& s = session();
    s.Fact_code = ADOQuery1->fieldByName(QStringLiteral("Fact_code")).asString();
    s.Dept_Code = ADOQuery1->fieldByName(QStringLiteral("Dept_Code")).asString();
    s.Profit_code = ADOQuery1->fieldByName(QStringLiteral("Profit_code")).asString();
    s.Job_Code = ADOQuery1->fieldByName(QStringLiteral("Job_Code")).asString();
    s.UserName = edtName->text();
    s.section = int(ADOQuery1->fieldByName(QStringLiteral("section")).asInteger());

    statusPanel(1)->setText(QStringLiteral("USER NAME :") + edtName->text());
    statusPanel(2)->setText(ADOQuery1->fieldByName(QStringLiteral("U_Surname")).asString()
                            + ADOQuery1->fieldByName(QStringLiteral("U_F_Name")).asString() + QStringLiteral(" ")
                            + ADOQuery1->fieldByName(QStringLiteral("U_L_Name")).asString()
                            + QStringLiteral("(JC=") + s.Job_Code + QStringLiteral(")"));
    statusPanel(5)->setText(kAttribution);

    applyMenuRules(s.section);
    // Finance reports and the way out, whatever the section.
    N7->menuAction()->setVisible(true);
    NExit->setVisible(true);

    statusPanel(0)->setText(QStringLiteral("Date : ") + s.Today_BE);
    Panel1->hide();
    Image1->show();
    StatusBar1->show();
}

void TfrmMain::applyMenuRules(int section)
{
    const MenuRule* rule = menuRuleFor(section);
    if (!rule)
        return;
    for (const QString& name : rule->hidden)
        menuItem(name)->setVisible(false);
    for (const QString& name : rule->shown)
        menuItem(name)->setVisible(true);
}

void TfrmMain::btnCancelClick() { endProgram(); }

void TfrmMain::NExitClick() { endProgram(); }

void TfrmMain::closeEvent(QCloseEvent* event)
{
    endProgram();
    event->accept();
}

// --- Menu commands -----------------------------------------------------------
// Each command makes a new window of its kind as a child window. The windows
// of the reference, entry, import and report subsystems join the program one
// by one; until a window is part of it, its command leaves everything as it is.

void TfrmMain::N9Click() { openChild<reference::TfrmEntry_Factcode>(); }
void TfrmMain::N11Click() { openChild<reference::TfrmEntry_DeptCode>(); }
void TfrmMain::N3Click() { openChild<entry::TfrmEntry_LoanDebtor>(); }
void TfrmMain::N15Click() { openChild<entry::TfrmInspection_Process>(); }
void TfrmMain::N14Click() { openChild<entry::TfrmEntry_SongchaiMoney>(); }
void TfrmMain::N11QP1Click() { openChild<reports::TfrmRep_Loandebt_QVQP>(); }
void TfrmMain::N12QV1Click() { openChild<reports::TfrmRep_Dept_LoanDeb>(); }
void TfrmMain::N1451Click() { openChild<reports::TfrmRep_NumdayLoan_More_Less>(); }
void TfrmMain::N161Click() { openChild<reports::TfrmRep_Entry_DeptLoan>(); }
void TfrmMain::N171Click() { openChild<reports::TfrmRep_Receipt_Month>(); }
void TfrmMain::N182Click() { openChild<reports::TfrmRep_LoanDebt_Less_Equal_More_Detail>(); }
void TfrmMain::N181Click() { openChild<reports::TfrmRep_LoanDebt_Less_Equal_More>(); }
void TfrmMain::N1101Click() { openChild<reports::TfrmRep_Individual_debtor>(); }
void TfrmMain::N25Click() { openChild<reports::TfrmQuery_LoandDebt>(); }
void TfrmMain::N6Click() { openChild<reports::TfrmRep_Receipt_Transaction>(); }
void TfrmMain::ChangePassword1Click() { openChild<TfrmChange_Password>(); }
void TfrmMain::ImportTableloanExcel1Click() {}
void TfrmMain::IportTableReceived1Click() {}
void TfrmMain::IportTableDeega1Click() {}

} // namespace ld::app
