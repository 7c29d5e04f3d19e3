// The change-password window: the checks in their order with their messages
// and boxes, the confirmation, the update of every row of the user, and the
// end of the program after a change.
#include "app/UChange_Password.h"
#include "register/session_context.h"
#include "platform/db/Query.h"
#include "platform/ui/ChildWindow.h"
#include "support/AppTestMain.h"
#include "support/BeforeNextConfirm.h"
#include "support/EndRecorder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "support/TypeText.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

using namespace ld;
using app::TfrmChange_Password;
using Shown = test::ScriptedDialogs::Shown;

namespace {
// The trailing space is part of the expected text, because dialogs.texts() is compared exactly
// against this constant.
const QString kConfirm = QStringLiteral("ยืนยันการบันทึกข้อมูล ");
// The message shown after a saved change; the embedded \r must match character for character in
// every exact comparison of dialogs.texts().
const QString kDone =
    QStringLiteral("ทำการเปลี่ยนแปลงรหัสผ่านให้แล้ว โปรแกรมจะปิดตัวเองเพื่อให้\rเข้าระบบใหม่ (Login)");

// A logged-in user "somchai" (two rows of that name, as the table allows)
// and another user, with the window open as a child window.
struct Fixture {
    // Members are destroyed in reverse order of declaration, so main and the window inside it are
    // torn down before end, dialogs and db.
    test::TestDatabase db;
    // Records each dialog the window shows, in order and with its kind; tests read it through
    // texts() and shown(), and answerNext() scripts the reply to the next confirmation.
    test::ScriptedDialogs dialogs;
    // ended() tells whether the program was asked to end; in these tests only a saved change sets
    // it.
    test::EndRecorder end;
    QMainWindow main;
    // setCentralWidget in the constructor hands this area to main, which then owns it.
    QMdiArea* area = new QMdiArea;
    // Stays null until openChildWindow returns in the constructor.
    TfrmChange_Password* w = nullptr;

    // Most tests use the default "somchai"; userNameWithAQuote passes "O'Neil" so the same three
    // rows are built with a quote in the name.
    explicit Fixture(const QString& user = QStringLiteral("somchai"))
    {
        // The active row whose password the old-password check has to accept.
        db.addUser({.UserName = user, .password = "old123"});
        // A second row of the same name, inactive and with another password; a saved change must
        // overwrite it too, which is why accepted expects two copies of the new password.
        db.addUser({.UserName = user, .password = "other9", .User_status = "N"});
        // A different user with the same old password, to show the update is limited by user name
        // and not by password.
        db.addUser({.UserName = "someone", .password = "old123"});
        // session() is shared between tests; resetting it before setting the name keeps an earlier
        // test's login out of this one.
        session() = {};
        session().UserName = user;
        main.setCentralWidget(area);
        main.resize(1000, 700);
        main.show();
        w = ui::openChildWindow<TfrmChange_Password>(area, db.connection());
    }
    // Clicks, typing and focus checks need the main window active, so each test verifies this
    // before acting.
    bool ready() { return QTest::qWaitForWindowActive(&main); }
    // Sets the three boxes at once without key events, so no Enter handling or focus moves take
    // place.
    void fill(const QString& old, const QString& fresh, const QString& conf)
    {
        w->edtOld_Password->setText(old);
        w->edtNew_Password->setText(fresh);
        w->edtConf_Password->setText(conf);
    }
    // Collects the password of every row with that name, sorted, so both rows compare in a fixed
    // order, e.g. {"old123", "other9"} before any change.
    QStringList passwords(const QString& user)
    {
        QStringList out;
        db::Query q(db.connection());
        // The name goes through db::sqlText before it is spliced into the statement, which the
        // "O'Neil" test relies on.
        q.add("SELECT password FROM TLDR_User WHERE UserName = '" + db::sqlText(user) + "' ORDER BY password");
        q.open();
        for (; !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }
};
} // namespace

// Each slot builds its own Fixture, so rows, windows, dialogs and the session do not carry over
// between tests.
class TestChangePassword : public QObject {
    Q_OBJECT
private slots:
    void design();
    void refused_data();
    void refused();
    void cancelChangesNothing();
    void accepted_data();
    void accepted();
    void userNameWithAQuote();
    void userGoneWhileAskedIsNotReportedAsChanged();
    void enterWalksTheBoxesAndPressesSave();
    void exitHidesTheWindow();
};

void TestChangePassword::design()
{
    Fixture f;
    QCOMPARE(f.w->Label5->text(), QStringLiteral("การเปลี่ยนแปลงรหัสผ่าน"));
    QCOMPARE(f.w->Label6->text(), QStringLiteral("(อย่างน้อย 5 ตัว ไม่เกิน 20 ตัวอักษร)"));
    QCOMPARE(f.w->btnSave_Data->text(), QStringLiteral("บันทึกข้อมูล"));
    QCOMPARE(f.w->btnExit_Form->text(), QStringLiteral("กลับสู่เมนูหลัก"));
    // Boxes are looked up by object name; refused compares focus by objectName, so these names
    // must stay as they are.
    for (const char* name : {"edtOld_Password", "edtNew_Password", "edtConf_Password"}) {
        auto* box = f.w->findChild<QLineEdit*>(QString::fromLatin1(name));
        QVERIFY2(box, name);
        QVERIFY(box->text().isEmpty());
        // Entry is capped at 10 characters, while the length check refuses fewer than 5.
        QCOMPARE(box->maxLength(), 10);
        QCOMPARE(box->echoMode(), QLineEdit::Password);
    }
    QVERIFY(f.ready());
    // At most 10 characters, whatever the note says.
    f.w->edtNew_Password->setFocus();
    // Twelve characters are typed and only the first ten are kept.
    test::typeText(f.w->edtNew_Password, QStringLiteral("abcdefghijkl"));
    QCOMPARE(f.w->edtNew_Password->text(), QStringLiteral("abcdefghij"));
    // FormCreate empties the boxes again.
    f.w->FormCreate();
    QVERIFY(f.w->edtNew_Password->text().isEmpty());
}

// Each row gives the three box texts, the one expected message, the box texts after the refusal
// and the object name that should then hold the focus.
void TestChangePassword::refused_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("conf");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("boxesAfter"); // old, new, confirmation
    QTest::addColumn<QString>("focus");
    const QString wrongOld = QStringLiteral("รหัสผ่านเดิมไม่ถูกต้อง");
    const QString differ = QStringLiteral("รหัสผ่านและรหัสยืนยันไม่เหมือนกัน กรุณาใส่ใหม่");
    const QString tooShort = QStringLiteral("รหัสผ่าน อย่างน้อย 5 ตัว(ตัวเลขหรือตัวอักษร)");
    // The checks run in order: old password, then new against confirmation, then length; the next
    // row has both a wrong old password and a mismatch, and only the first message appears.
    QTest::newRow("wrong old password") << "wrong1" << "abcde" << "abcde" << wrongOld
                                        << QStringList{"wrong1", "abcde", "abcde"} << "edtOld_Password";
    QTest::newRow("wrong old reported before a mismatch") << "wrong1" << "abcde" << "vwxyz" << wrongOld
                                                          << QStringList{"wrong1", "abcde", "vwxyz"} << "edtOld_Password";
    // A quote in the old password is compared as plain text and gets the same message as any wrong
    // password.
    QTest::newRow("quote in the old password") << "x'Or'1'='1" << "abcde" << "abcde" << wrongOld
                                               << QStringList{"x'Or'1'='1", "abcde", "abcde"} << "edtOld_Password";
    // Only a mismatch empties the new and confirmation boxes and moves the focus to the new box.
    QTest::newRow("new and confirmation differ") << "old123" << "abcde" << "abcdX" << differ
                                                 << QStringList{"old123", "", ""} << "edtNew_Password";
    // New and confirmation are compared case-sensitively, though accepted shows the old password
    // is not.
    QTest::newRow("differ only in case") << "old123" << "abcde" << "ABCDE" << differ
                                         << QStringList{"old123", "", ""} << "edtNew_Password";
    // Four characters are refused and five accepted (see accepted_data); the boxes keep their text
    // and the focus stays on the save button.
    QTest::newRow("4 characters") << "old123" << "abcd" << "abcd" << tooShort
                                  << QStringList{"old123", "abcd", "abcd"} << "btnSave_Data";
    QTest::newRow("the default password again") << "old123" << "583" << "583" << tooShort
                                                 << QStringList{"old123", "583", "583"} << "btnSave_Data";
    // An empty new password equal to its empty confirmation passes the match check and fails on
    // length.
    QTest::newRow("empty new password") << "old123" << "" << "" << tooShort << QStringList{"old123", "", ""}
                                        << "btnSave_Data";
}

// Every refusal shows exactly one Information box, leaves both somchai rows unchanged, keeps the
// window open and does not end the program.
void TestChangePassword::refused()
{
    QFETCH(QString, old);
    QFETCH(QString, fresh);
    QFETCH(QString, conf);
    QFETCH(QString, message);
    QFETCH(QStringList, boxesAfter);
    QFETCH(QString, focus);
    Fixture f;
    QVERIFY(f.ready());
    f.fill(old, fresh, conf);
    // The click gives the button the focus; it stays there unless the check moves it.
    QTest::mouseClick(f.w->btnSave_Data, Qt::LeftButton);
    QCOMPARE(f.dialogs.texts(), QStringList{message});
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Information);
    QCOMPARE((QStringList{f.w->edtOld_Password->text(), f.w->edtNew_Password->text(), f.w->edtConf_Password->text()}),
             boxesAfter);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(f.passwords("somchai"), (QStringList{"old123", "other9"}));
    QVERIFY(!f.end.ended());
    QVERIFY(f.w->isVisible());
}

void TestChangePassword::cancelChangesNothing()
{
    Fixture f;
    QVERIFY(f.ready());
    f.fill("old123", "newpass", "newpass");
    // The next confirmation answers no, so nothing is written, the boxes keep their text and no
    // second dialog follows.
    f.dialogs.answerNext(false);
    QTest::mouseClick(f.w->btnSave_Data, Qt::LeftButton);
    QCOMPARE(f.dialogs.texts(), QStringList{kConfirm});
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Confirm);
    QCOMPARE(f.passwords("somchai"), (QStringList{"old123", "other9"}));
    QCOMPARE(f.w->edtOld_Password->text(), QStringLiteral("old123"));
    QCOMPARE(f.w->edtNew_Password->text(), QStringLiteral("newpass"));
    QCOMPARE(f.w->edtConf_Password->text(), QStringLiteral("newpass"));
    QVERIFY(!f.end.ended());
}

void TestChangePassword::accepted_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("fresh");
    // Five is the shortest accepted length and ten the longest the box allows.
    QTest::newRow("5 characters") << "old123" << "abcde";
    QTest::newRow("10 characters") << "old123" << "abcdefghij";
    QTest::newRow("same as the old one") << "old123" << "old123";
    QTest::newRow("old password in other letter case, as the database compares") << "OLD123" << "Zz9xy";
    // A Thai password with a quote must be stored exactly as typed.
    QTest::newRow("Thai and a quote") << "old123" << "รหัส'ใหม่";
}

// A saved change shows the confirmation then an information message, writes the new password into
// both rows of the name and ends the program.
void TestChangePassword::accepted()
{
    QFETCH(QString, old);
    QFETCH(QString, fresh);
    Fixture f;
    QVERIFY(f.ready());
    f.fill(old, fresh, fresh);
    QTest::mouseClick(f.w->btnSave_Data, Qt::LeftButton);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kDone}));
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Confirm);
    QCOMPARE(f.dialogs.shown()[1].kind, Shown::Information);
    // Every row of that user name, and no other user.
    QCOMPARE(f.passwords("somchai"), (QStringList{fresh, fresh}));
    QCOMPARE(f.passwords("someone"), QStringList{"old123"});
    QVERIFY(f.end.ended());
}

void TestChangePassword::userNameWithAQuote()
{
    // With a quote in the session's user name, both O'Neil rows are still found and updated, and
    // someone's row stays as it was.
    Fixture f(QStringLiteral("O'Neil"));
    QVERIFY(f.ready());
    f.fill("old123", "fresh1", "fresh1");
    QTest::mouseClick(f.w->btnSave_Data, Qt::LeftButton);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kDone}));
    QCOMPARE(f.passwords("O'Neil"), (QStringList{"fresh1", "fresh1"}));
    QCOMPARE(f.passwords("someone"), QStringList{"old123"});
}

void TestChangePassword::enterWalksTheBoxesAndPressesSave()
{
    Fixture f;
    QVERIFY(f.ready());
    // Enter moves the focus from old to new to confirmation to save; no dialog appears until Enter
    // on the save button, which then saves like a click.
    f.w->edtOld_Password->setFocus();
    test::typeText(f.w->edtOld_Password, "old123");
    test::pressEnter(f.w->edtOld_Password);
    QCOMPARE(QApplication::focusWidget(), f.w->edtNew_Password);
    test::typeText(f.w->edtNew_Password, "รหัสใหม่1");
    test::pressEnter(f.w->edtNew_Password);
    QCOMPARE(QApplication::focusWidget(), f.w->edtConf_Password);
    test::typeText(f.w->edtConf_Password, "รหัสใหม่1");
    test::pressEnter(f.w->edtConf_Password);
    QCOMPARE(QApplication::focusWidget(), f.w->btnSave_Data);
    QCOMPARE(f.dialogs.texts(), QStringList());
    test::pressEnter(f.w->btnSave_Data);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, kDone}));
    QCOMPARE(f.passwords("somchai"), (QStringList{"รหัสใหม่1", "รหัสใหม่1"}));
}

void TestChangePassword::exitHidesTheWindow()
{
    Fixture f;
    QVERIFY(f.ready());
    f.fill("old123", "abcde", "abcde");
    QTest::mouseClick(f.w->btnExit_Form, Qt::LeftButton);
    // Exit hides the window and its frame leaves the area's list, with no dialog, no write and no
    // end.
    QVERIFY(f.w->isHidden());
    QCOMPARE(f.area->subWindowList().size(), 0);
    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(f.passwords("somchai"), (QStringList{"old123", "other9"}));
    QVERIFY(!f.end.ended());
}

void TestChangePassword::userGoneWhileAskedIsNotReportedAsChanged()
{
    Fixture f;
    QVERIFY(f.ready());
    f.fill("old123", "new12345", "new12345");
    // The hook runs just before the confirmation is answered and deletes every somchai row, so the
    // update that follows matches no row.
    test::BeforeNextConfirm gone([&] { f.db.exec("DELETE FROM TLDR_User WHERE UserName = 'somchai'"); });
    QTest::mouseClick(f.w->btnSave_Data, Qt::LeftButton);
    QVERIFY(gone.ran());
    // With no row changed, the last message is an Error instead of kDone and the program keeps
    // running.
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirm, QStringLiteral("ไม่พบชื่อผู้ใช้งาน ในระบบ รหัสผ่านไม่ได้ถูกเปลี่ยน")}));
    QCOMPARE(f.dialogs.shown().back().kind, test::ScriptedDialogs::Shown::Error);
    QVERIFY(!f.end.ended());
    // somchai's rows are gone, so someone's row is what shows that no other user was touched.
    QCOMPARE(f.passwords("someone"), QStringList{"old123"});
}

LD_APP_TEST_MAIN(TestChangePassword)
#include "test_change_password.moc"
