// The login: checks and messages in order, the session context, the status
// bar, the menus by section, the default password, and the child windows
// the menu commands open.
#include "app/UChange_Password.h"
#include "app/UMain.h"
#include "register/session_context.h"
#include "support/AppTestMain.h"
#include "support/EndRecorder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "support/TypeText.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

using namespace ld;
using app::TfrmChange_Password;
using app::TfrmMain;
using Shown = test::ScriptedDialogs::Shown;

namespace {
// visibleTopMenus walks this list in order, so every expected menu list has to follow the same
// order.
const QStringList kTopMenus = {"N8", "N2", "N7", "N16", "N13", "AdminTool1", "NExit"};

// A database with a few users, a main window started on it and shown.
struct Fixture {
    // The database clock and the machine's local date are both fixed at 31 Dec 2024, so the date
    // texts are fixed too: 2024 + 543 gives 2567 in "31/12/2567".
    test::TestDatabase db{QDateTime(QDate(2024, 12, 31), QTime(9, 0))};
    test::ScriptedDialogs dialogs;
    test::EndRecorder end;
    std::unique_ptr<TfrmMain> w;

    Fixture()
    {
        session() = {};
        // Active, job P, section 70: after login the data-entry items such as N3 are visible, as
        // in menusBySection row "70".
        db.addUser({.UserName = "somchai", .password = "Secret1", .Job_Code = "P", .section = 70});
        // Right password but status "N"; the login reports this user as not found.
        db.addUser({.UserName = "inactive", .password = "pass1", .User_status = "N"});
        // Quotes in both the name and the password, for nameWithAQuote.
        db.addUser({.UserName = "O'Neil", .password = "pw'1", .section = 50});
        app::StartupOptions machine;
        machine.localDate = QDate(2024, 12, 31);
        // The separator gives the slashes in the expected "31/12/2567".
        machine.dateSeparator = QStringLiteral("/");
        w = std::make_unique<TfrmMain>(db.settings(), machine);
        w->show();
    }
    // Also requires that start-up showed no dialog, so later texts() comparisons start from an
    // empty list.
    bool ready() { return QTest::qWaitForWindowActive(w.get()) && dialogs.texts().isEmpty(); }

    void login(const QString& name, const QString& password)
    {
        w->edtName->setText(name);
        w->edtPassword->setText(password);
        // Only the click runs the checks; setting the texts alone does nothing.
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
    }
    // Returns the visible names of kTopMenus in list order; after a section-70 login this is
    // {"N8", "N2", "N7", "N13", "NExit"}.
    QStringList visibleTopMenus() const
    {
        QStringList out;
        for (const QString& name : kTopMenus)
            if (w->menuItem(name)->isVisible())
                out << name;
        return out;
    }
    // Still waiting for a login, as after start-up.
    bool stillAtLogin() const
    {
        // All four must hold as at start-up: login panel shown, status bar hidden, no top menu
        // visible, and no user name in the session.
        return !w->Panel1->isHidden() && w->StatusBar1->isHidden() && visibleTopMenus().isEmpty()
            && session().UserName.isEmpty();
    }
};
} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void emptyNameOrPassword_data();
    void emptyNameOrPassword();
    void refused_data();
    void refused();
    void successFillsSessionAndStatusBar();
    void nameWithAQuote();
    void firstRowOfTwoDecides();
    void menusBySection_data();
    void menusBySection();
    void enterWalksToOkAndPressesIt();
    void defaultPasswordOpensChangePassword();
    void sameCommandTwiceGivesTwoWindows();
    void menuCommandsOpenTheirWindows_data();
    void menuCommandsOpenTheirWindows();
    void waysToEndTheProgram_data();
    void waysToEndTheProgram();
    void databaseErrorKeepsTheLoginPanel();
};

void TestLogin::emptyNameOrPassword_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The name is checked before the password: with only the password typed, the name message is
    // shown.
    QTest::newRow("nothing typed") << "" << "" << "กรุณาใส่ชื่อด้วย" << "edtName";
    QTest::newRow("password only") << "" << "Secret1" << "กรุณาใส่ชื่อด้วย" << "edtName";
    QTest::newRow("name only") << "somchai" << "" << "ต้องใส่รหัสผ่านด้วย" << "edtPassword";
}

void TestLogin::emptyNameOrPassword()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f;
    QVERIFY(f.ready());
    // The focus starts away from both boxes, so the comparison shows where the check sends it.
    f.w->btnCancel->setFocus();
    f.login(name, password);
    QCOMPARE(f.dialogs.texts(), QStringList{message});
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(f.stillAtLogin());
}

void TestLogin::refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString notFound = QStringLiteral("ไม่พบชื่อผู้ใช้งาน ในระบบ");
    const QString wrong = QStringLiteral("รหัสผ่านไม่ถูกต้อง");
    // Unknown and inactive names give the same not-found message and focus the name box.
    QTest::newRow("unknown user") << "nobody" << "Secret1" << notFound << "edtName";
    QTest::newRow("inactive user, right password") << "inactive" << "pass1" << notFound << "edtName";
    // The password is compared case-sensitively and without trimming, unlike the old-password
    // check of the change-password window.
    QTest::newRow("password differs in case") << "somchai" << "secret1" << wrong << "edtPassword";
    QTest::newRow("password with a trailing blank") << "somchai" << "Secret1 " << wrong << "edtPassword";
    // Quotes stay part of the name, so these names match no user and are reported as not found.
    QTest::newRow("quote cannot widen the statement") << "x') Or ('1'='1" << "Secret1" << notFound << "edtName";
    QTest::newRow("quote cannot end the statement") << "somchai' --" << "Secret1" << notFound << "edtName";
}

void TestLogin::refused()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f;
    QVERIFY(f.ready());
    f.login(name, password);
    QCOMPARE(f.dialogs.texts(), QStringList{message});
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Information);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(f.stillAtLogin());
    // Neither box is emptied.
    QCOMPARE(f.w->edtName->text(), name);
    QCOMPARE(f.w->edtPassword->text(), password);
    // A failed login changes nothing: the next try can succeed.
    f.dialogs.clear();
    f.login("somchai", "Secret1");
    QCOMPARE(f.dialogs.texts(), QStringList());
    QVERIFY(f.w->Panel1->isHidden());
}

void TestLogin::successFillsSessionAndStatusBar()
{
    Fixture f;
    QVERIFY(f.ready());
    // Set after the fixture and before login, to show that the session and status bar take these
    // values from the row.
    f.db.exec("UPDATE TLDR_User SET Profit_code='07', Fact_code='12', Dept_Code='120304', U_Surname='นางสาว', "
              "U_F_Name='มาลี', U_L_Name='สุขใจ' WHERE UserName='somchai'");
    f.login("somchai", "Secret1");

    QCOMPARE(f.dialogs.texts(), QStringList());
    const SessionContext& s = session();
    QCOMPARE(s.UserName, QStringLiteral("somchai"));
    QCOMPARE(s.Profit_code, QStringLiteral("07"));
    QCOMPARE(s.Fact_code, QStringLiteral("12"));
    QCOMPARE(s.Dept_Code, QStringLiteral("120304"));
    QCOMPARE(s.Job_Code, QStringLiteral("P"));
    QCOMPARE(s.section, 70);
    // The start-up dates stay as they were.
    QCOMPARE(s.Today_BE, QStringLiteral("31/12/2567"));
    QCOMPARE(s.Fiscal_Year, QStringLiteral("2568"));

    // Panel 0 holds the date, panel 1 the user name, and panel 2 the title and first name joined,
    // a space, the last name, then "(JC=" job code ")".
    QCOMPARE(f.w->statusPanel(0)->text(), QStringLiteral("Date : 31/12/2567"));
    QCOMPARE(f.w->statusPanel(1)->text(), QStringLiteral("USER NAME :somchai"));
    QCOMPARE(f.w->statusPanel(2)->text(), QStringLiteral("นางสาวมาลี สุขใจ(JC=P)"));
    QCOMPARE(f.w->statusPanel(5)->text(), app::kAttribution);
    QCOMPARE(f.w->statusPanel(4)->text(), QStringLiteral("V.13.0"));

    // On success the login panel hides while the image and status bar appear.
    QVERIFY(f.w->Panel1->isHidden());
    QVERIFY(!f.w->Image1->isHidden());
    QVERIFY(!f.w->StatusBar1->isHidden());
    QVERIFY(!f.end.ended());
    // No password change is asked for without the default password.
    QCOMPARE(f.w->MdiArea->subWindowList().size(), 0);
}

void TestLogin::nameWithAQuote()
{
    Fixture f;
    QVERIFY(f.ready());
    f.login("O'Neil", "pw'1");
    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(session().UserName, QStringLiteral("O'Neil"));
    QCOMPARE(session().section, 50);
    QCOMPARE(f.w->statusPanel(1)->text(), QStringLiteral("USER NAME :O'Neil"));
}

void TestLogin::firstRowOfTwoDecides()
{
    {
        // Each half gets its own Fixture in its own block, so the session and rows start fresh.
        Fixture f;
        QVERIFY(f.ready());
        f.db.addUser({.UserName = "dup", .password = "first1", .Job_Code = "A", .section = 45});
        f.db.addUser({.UserName = "dup", .password = "second2", .Job_Code = "P", .section = 90});
        // Both rows are named dup and only the first one counts, so the second row's password is
        // refused as wrong.
        f.login("dup", "second2");
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("รหัสผ่านไม่ถูกต้อง")});
        QVERIFY(f.stillAtLogin());
    }
    {
        Fixture f;
        QVERIFY(f.ready());
        f.db.addUser({.UserName = "dup", .password = "first1", .Job_Code = "A", .section = 45});
        f.db.addUser({.UserName = "dup", .password = "second2", .Job_Code = "P", .section = 90});
        f.login("dup", "first1");
        QCOMPARE(f.dialogs.texts(), QStringList());
        QCOMPARE(session().Job_Code, QStringLiteral("A"));
        QCOMPARE(session().section, 45);
        // Section 45 lies between the tested 40 and 50 and gets the same menus as those rows.
        QCOMPARE(f.visibleTopMenus(), (QStringList{"N7", "N13", "NExit"}));
    }
}

void TestLogin::menusBySection_data()
{
    // This column is spliced unquoted into the UPDATE, so "NULL" writes an SQL NULL, which the
    // session reads as 0.
    QTest::addColumn<QString>("section"); // as written into the row; "NULL" for none
    QTest::addColumn<QStringList>("topMenus");
    QTest::addColumn<QStringList>("dataEntryItems");
    const QStringList reportsOnly = {"N7", "NExit"};
    const QStringList allEntry = {"N3", "N15", "N14"};
    // Over the tested values: 39 and below show reports only; 40 and 50 add N13; 55 reports only;
    // 60 and 69 add N2 and leave N15 as the only data-entry item; 70 and 80 add N8; 85 reports
    // only; 90 and 120 show every top menu.
    QTest::newRow("NULL section") << "NULL" << reportsOnly << allEntry;
    QTest::newRow("39") << "39" << reportsOnly << allEntry;
    QTest::newRow("40") << "40" << QStringList{"N7", "N13", "NExit"} << allEntry;
    QTest::newRow("50") << "50" << QStringList{"N7", "N13", "NExit"} << allEntry;
    QTest::newRow("55") << "55" << reportsOnly << allEntry;
    QTest::newRow("60") << "60" << QStringList{"N2", "N7", "N13", "NExit"} << QStringList{"N15"};
    QTest::newRow("69") << "69" << QStringList{"N2", "N7", "N13", "NExit"} << QStringList{"N15"};
    QTest::newRow("70") << "70" << QStringList{"N8", "N2", "N7", "N13", "NExit"} << allEntry;
    QTest::newRow("80") << "80" << QStringList{"N8", "N2", "N7", "N13", "NExit"} << allEntry;
    QTest::newRow("85") << "85" << reportsOnly << allEntry;
    QTest::newRow("90") << "90" << kTopMenus << allEntry;
    QTest::newRow("120") << "120" << kTopMenus << allEntry;
}

void TestLogin::menusBySection()
{
    QFETCH(QString, section);
    QFETCH(QStringList, topMenus);
    QFETCH(QStringList, dataEntryItems);
    Fixture f;
    QVERIFY(f.ready());
    f.db.exec("UPDATE TLDR_User SET section = " + section + " WHERE UserName = 'somchai'");
    f.login("somchai", "Secret1");
    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(session().section, section == "NULL" ? 0 : section.toInt());

    QCOMPARE(f.visibleTopMenus(), topMenus);
    QStringList entry;
    for (const char* name : {"N3", "N15", "N14"})
        if (f.w->menuItem(name)->isVisible())
            entry << name;
    QCOMPARE(entry, dataEntryItems);
    // Whatever the section: the user data item stays hidden, the admin items disabled.
    QVERIFY(!f.w->N1->isVisible());
    for (QAction* a : {f.w->N20, f.w->ImportTableloanExcel1, f.w->IportTableReceived1, f.w->IportTableDeega1})
        QVERIFY(!a->isEnabled());
}

void TestLogin::enterWalksToOkAndPressesIt()
{
    Fixture f;
    QVERIFY(f.ready());
    f.w->edtName->setFocus();
    test::typeText(f.w->edtName, QStringLiteral("somchai"));
    // Enter on the name box moves the focus to the password box; Enter there only moves it to OK,
    // and a further Enter on OK logs in.
    test::pressEnter(f.w->edtName);
    QCOMPARE(QApplication::focusWidget(), f.w->edtPassword);
    test::typeText(f.w->edtPassword, QStringLiteral("Secret1"));
    QCOMPARE(f.w->edtPassword->text(), QStringLiteral("Secret1"));
    test::pressEnter(f.w->edtPassword);
    QCOMPARE(QApplication::focusWidget(), f.w->btnOK);
    QVERIFY(f.w->StatusBar1->isHidden()); // reaching OK does not log in
    test::pressEnter(f.w->btnOK);
    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(session().UserName, QStringLiteral("somchai"));
    QVERIFY(f.w->Panel1->isHidden());
}

void TestLogin::defaultPasswordOpensChangePassword()
{
    Fixture f;
    QVERIFY(f.ready());
    // Logging in with the default password opens a maximized change-password child at once and
    // shows the menus too, here every top menu.
    f.login("admin", "583");
    QCOMPARE(f.dialogs.texts(), QStringList());
    // The change-password window and the menus together.
    const auto frames = f.w->MdiArea->subWindowList();
    QCOMPARE(frames.size(), 1);
    auto* change = qobject_cast<TfrmChange_Password*>(frames.first()->widget());
    QVERIFY(change);
    QVERIFY(change->isVisible());
    QVERIFY(frames.first()->isMaximized());
    QCOMPARE(ui::latestWindow<TfrmChange_Password>(), change);
    QCOMPARE(f.visibleTopMenus(), kTopMenus);
    QCOMPARE(session().UserName, QStringLiteral("admin"));

    // Leaving it keeps the default password and the session.
    QTest::mouseClick(change->btnExit_Form, Qt::LeftButton);
    QVERIFY(change->isHidden());
    QCOMPARE(f.w->MdiArea->subWindowList().size(), 0);
    QCOMPARE(f.db.scalar("SELECT password FROM TLDR_User WHERE UserName='admin'"), QStringLiteral("583"));
    QVERIFY(!f.end.ended());
}

void TestLogin::sameCommandTwiceGivesTwoWindows()
{
    Fixture f;
    QVERIFY(f.ready());
    f.login("somchai", "Secret1");
    QCOMPARE(f.w->MdiArea->subWindowList().size(), 0);

    // Each trigger makes a new window instead of reusing the open one; both come up maximized, and
    // the newer one is active and returned by latestWindow.
    f.w->ChangePassword1->trigger();
    QVERIFY(f.w->MdiArea->activeSubWindow()->isMaximized());
    f.w->ChangePassword1->trigger();
    QVERIFY(f.w->MdiArea->activeSubWindow()->isMaximized());
    const auto frames = f.w->MdiArea->subWindowList();
    QCOMPARE(frames.size(), 2);
    auto* first = qobject_cast<TfrmChange_Password*>(frames[0]->widget());
    auto* second = qobject_cast<TfrmChange_Password*>(frames[1]->widget());
    QVERIFY(first && second && first != second);
    QCOMPARE(ui::latestWindow<TfrmChange_Password>(), second);
    QCOMPARE(f.w->MdiArea->activeSubWindow(), frames[1]);

    // The exit button of the first closes only the first.
    QTest::mouseClick(first->btnExit_Form, Qt::LeftButton);
    QVERIFY(first->isHidden());
    QVERIFY(second->isVisible());
    QCOMPARE(f.w->MdiArea->subWindowList().size(), 1);
    QCOMPARE(f.w->MdiArea->subWindowList().first()->widget(), second);
    QVERIFY(frames[1]->isMaximized());
    QCOMPARE(f.dialogs.texts(), QStringList());
}

void TestLogin::menuCommandsOpenTheirWindows_data()
{
    QTest::addColumn<QString>("item");
    // Compared with metaObject()->className(), which includes the namespace for a Q_OBJECT class
    // declared inside one.
    QTest::addColumn<QString>("windowClass");
    QTest::newRow("faculties") << "N9" << "ld::reference::TfrmEntry_Factcode";
    QTest::newRow("departments") << "N11" << "ld::reference::TfrmEntry_DeptCode";
    QTest::newRow("loan contracts") << "N3" << "ld::entry::TfrmEntry_LoanDebtor";
    QTest::newRow("loan inquiry") << "N25" << "ld::reports::TfrmQuery_LoandDebt";
    QTest::newRow("report 1.6") << "N161" << "ld::reports::TfrmRep_Entry_DeptLoan";
    QTest::newRow("report 1.7") << "N171" << "ld::reports::TfrmRep_Receipt_Month";
    QTest::newRow("report 1.8") << "N182" << "ld::reports::TfrmRep_LoanDebt_Less_Equal_More_Detail";
    QTest::newRow("report 1.9") << "N181" << "ld::reports::TfrmRep_LoanDebt_Less_Equal_More";
    QTest::newRow("report 1.10") << "N1101" << "ld::reports::TfrmRep_Individual_debtor";
    QTest::newRow("report 3") << "N6" << "ld::reports::TfrmRep_Receipt_Transaction";
    QTest::newRow("change password") << "ChangePassword1" << "ld::app::TfrmChange_Password";
}

void TestLogin::menuCommandsOpenTheirWindows()
{
    QFETCH(QString, item);
    QFETCH(QString, windowClass);
    Fixture f;
    QVERIFY(f.ready());
    // Section 70 makes every listed item visible; visibility is checked before the trigger.
    f.login("somchai", "Secret1");
    QAction* action = f.w->menuItem(item);
    QVERIFY(action && action->isVisible());
    action->trigger();
    const auto frames = f.w->MdiArea->subWindowList();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(QString::fromLatin1(frames[0]->widget()->metaObject()->className()), windowClass);
    QVERIFY(frames[0]->isMaximized());
    QCOMPARE(f.dialogs.texts(), QStringList());
}

void TestLogin::waysToEndTheProgram_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Cancel on the login panel") << "cancel";
    QTest::newRow("exit menu") << "exit";
    QTest::newRow("close box of the main window") << "close";
}

void TestLogin::waysToEndTheProgram()
{
    QFETCH(QString, way);
    Fixture f;
    QVERIFY(f.ready());
    QVERIFY(!f.end.ended());
    // Cancel works before login, the exit menu only after it, and closing the main window at
    // start-up; none of them shows a dialog.
    if (way == "cancel") {
        QTest::mouseClick(f.w->btnCancel, Qt::LeftButton);
    } else if (way == "exit") {
        // The exit menu is hidden until login, so this row logs in first and checks the program is
        // still running.
        f.login("somchai", "Secret1");
        QVERIFY(!f.end.ended());
        f.w->NExit->trigger();
    } else {
        f.w->close();
    }
    QVERIFY(f.end.ended());
    QCOMPARE(f.dialogs.texts(), QStringList());
}

void TestLogin::databaseErrorKeepsTheLoginPanel()
{
    Fixture f;
    QVERIFY(f.ready());
    // With the table dropped, the lookup fails and shows a single Error dialog naming the table,
    // while the login panel stays and the program keeps running.
    f.db.exec("DROP TABLE TLDR_User");
    f.login("somchai", "Secret1");
    QCOMPARE(f.dialogs.shown().size(), size_t(1));
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Error);
    // QVERIFY2 prints the dialog text if the check fails.
    QVERIFY2(f.dialogs.lastText().contains(QStringLiteral("TLDR_User")), qPrintable(f.dialogs.lastText()));
    QVERIFY(f.stillAtLogin());
    QVERIFY(!f.end.ended());
}

LD_APP_TEST_MAIN(TestLogin)
#include "test_login.moc"
