// The main window's start-up sequence: connection, local date format, server
// date, database version; what the user sees and whether the program ends.
#include "app/UChange_Password.h"
#include "app/UMain.h"
#include "register/session_context.h"
#include "platform/db/Connection.h"
#include "reports/URep_Receipt_Transaction.h"
#include "support/AppTestMain.h"
#include "support/EndRecorder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "platform/db/Query.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

using namespace ld;
using app::TfrmMain;
using Shown = test::ScriptedDialogs::Shown;

namespace {
// Object names of the top-level menu actions in menu-bar order. visibleTopMenus filters them, and
// designOfTheMainWindow checks that MainMenu1 holds exactly these seven, in this order.
const QStringList kTopMenus = {"N8", "N2", "N7", "N16", "N13", "AdminTool1", "NExit"};
// Expected when the local year is wrong, as the "BE year" row shows. When both checks fail, it
// comes before the long message.
const QString kShortMessage = QStringLiteral("รูปแบบวันที่ไม่ถูกต้อง");
// Expected when the separator or the layout differs from dd/mm/yyyy. Its lines are split by \r,
// and the tests append the machine's date text: "18-03-2017" yields kLongMessage + "18-03-2017",
// and an empty date leaves it bare.
const QString kLongMessage =
    QStringLiteral("รูปแบบวันที่ไม่ถูกต้อง\rรูปแบบที่กำหนด : dd/mm/yyyy\rแต่วันที่ของเครื่องเป็น :");

// A machine that writes dates as the program expects.
app::StartupOptions goodMachine()
{
    app::StartupOptions o;
    // The year is in AD, so the year check passes. The session dates still come from the server,
    // as serverDateGivesTheSessionDates shows by moving this date to 2030.
    o.localDate = QDate(2024, 3, 18);
    o.dateSeparator = QStringLiteral("/");
    return o;
}

// Returns the kTopMenus names whose actions are visible, in kTopMenus order. An empty list means
// the menu bar is hidden, as while waiting for login. The full list means no step hid any menu.
// Each name must resolve, since menuItem's result is dereferenced unchecked.
QStringList visibleTopMenus(const TfrmMain& w)
{
    QStringList out;
    for (const QString& name : kTopMenus)
        if (w.menuItem(name)->isVisible())
            out << name;
    return out;
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // QTest calls init before every test function and every data row, so session values left by
    // one TfrmMain do not reach the next. unreachableDatabase depends on this to see its own
    // marker left untouched.
    void init() { session() = {}; }

    void localDateText_data();
    void localDateText();
    void dateSeparatorOf_data();
    void dateSeparatorOf();
    void localDateFormatMessages_data();
    void localDateFormatMessages();

    void freshDatabaseStartsCleanly();
    void serverDateGivesTheSessionDates_data();
    void serverDateGivesTheSessionDates();
    void localDateChecks_data();
    void localDateChecks();
    void versionMustBeExactly13_0_data();
    void versionMustBeExactly13_0();
    void missingVersionTableEndsWithItsOwnText();
    void olderFileShowsItsValuesAgainstTheColumnRulesOnce();
    void unreachableDatabase_data();
    void unreachableDatabase();
    void leftEmptyByAKilledStartIsMadeAnew_data();
    void leftEmptyByAKilledStartIsMadeAnew();
    void missingFolderIsCreatedOnlyWhenTheUserSaysYes_data();
    void missingFolderIsCreatedOnlyWhenTheUserSaysYes();
    void readOnlyRegisterOpensForReading();
    void builtInDatabaseIsCopiedOnceADay();
    void messagesComeInTheOrderOfTheSteps();
    void hiddenWindowsAreMadeAfterTheMainWindow();
    void designOfTheMainWindow();
};

// --- The pure parts of the date check ---------------------------------------

void TestStartup::localDateText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("slash") << QDate(2017, 3, 18) << "/" << "18/03/2017";
    QTest::newRow("dash") << QDate(2017, 3, 18) << "-" << "18-03-2017";
    // Day and month are always two digits: 5 January 2024 with "." gives "05.01.2024".
    QTest::newRow("dot, padded day and month") << QDate(2024, 1, 5) << "." << "05.01.2024";
    // The year is written as given, so a clock already set to 2560 yields "2560" and no conversion
    // happens here.
    QTest::newRow("clock set to a BE year") << QDate(2560, 3, 18) << "/" << "18/03/2560";
}

void TestStartup::localDateText()
{
    QFETCH(QDate, date);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QCOMPARE(app::localDateText(date, separator), text);
}

void TestStartup::dateSeparatorOf_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("separator");
    // Each row pairs a short-date format with the separator expected from it. Text in quotes must
    // not be taken for the separator, and a format made only of letters yields the empty string.
    QTest::newRow("Thai/British") << "dd/MM/yyyy" << "/";
    QTest::newRow("C locale") << "d/M/yy" << "/";
    QTest::newRow("German") << "dd.MM.yy" << ".";
    QTest::newRow("ISO") << "yyyy-MM-dd" << "-";
    QTest::newRow("quoted letters skipped") << "d 'de' MMMM" << " ";
    QTest::newRow("no separator") << "yyyyMMdd" << "";
}

void TestStartup::dateSeparatorOf()
{
    QFETCH(QString, format);
    QFETCH(QString, separator);
    QCOMPARE(app::dateSeparatorOf(format), separator);
}

void TestStartup::localDateFormatMessages_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QStringList>("messages");
    // An empty list means the local date passes both checks and nothing is shown.
    QTest::newRow("good") << "18/03/2017" << QStringList();
    QTest::newRow("dash separator") << "18-03-2017" << QStringList{kLongMessage + "18-03-2017"};
    // Only the year is wrong here, so only the short message appears, with no date appended.
    QTest::newRow("BE year") << "18/03/2560" << QStringList{kShortMessage};
    QTest::newRow("both") << "18.03.2560" << QStringList{kShortMessage, kLongMessage + "18.03.2560"};
    QTest::newRow("one wrong separator") << "18/03-2017" << QStringList{kLongMessage + "18/03-2017"};
    // A one-digit month moves every later character, so "18/3/2017" fails the year check as well
    // as the layout check.
    QTest::newRow("unpadded month shifts everything") << "18/3/2017"
                                                       << QStringList{kShortMessage, kLongMessage + "18/3/2017"};
    // Empty text fails both checks, and the long message then ends after its last label with
    // nothing appended.
    QTest::newRow("empty") << "" << QStringList{kShortMessage, kLongMessage};
}

void TestStartup::localDateFormatMessages()
{
    QFETCH(QString, local);
    QFETCH(QStringList, messages);
    QCOMPARE(app::localDateFormatMessages(local), messages);
}

// --- The sequence against a real database -----------------------------------

void TestStartup::freshDatabaseStartsCleanly()
{
    test::TestDatabase db(QDateTime(QDate(2024, 3, 18), QTime(10, 0)));
    // The file must not exist beforehand, so that its presence afterwards proves the start-up made
    // it.
    QVERIFY(!QFile::exists(db.path()));
    test::ScriptedDialogs dialogs;
    test::EndRecorder end;

    // The whole sequence runs during construction. Every check below observes its finished result
    // without processing any events.
    TfrmMain w(db.settings(), goodMachine());

    QCOMPARE(dialogs.texts(), QStringList());
    QVERIFY(!end.ended());
    QVERIFY(!w.startupFailed());
    // The new database was made from the schema, administrator included.
    QVERIFY(QFile::exists(db.path()));
    QCOMPARE(db.scalar("SELECT Version_NO FROM TLDR_Version"), QStringLiteral("13.0"));
    QCOMPARE(db.scalar("SELECT password FROM TLDR_User WHERE UserName='admin'"), QStringLiteral("583"));

    // From the server date 18/03/2024: the AD text is kept, the BE text adds 543 to give 2567, and
    // the fiscal year is 2567 because March lies before October.
    QCOMPARE(session().Today_AD, QStringLiteral("18/03/2024"));
    QCOMPARE(session().Today_BE, QStringLiteral("18/03/2567"));
    QCOMPARE(session().Fiscal_Year, QStringLiteral("2567"));
    QCOMPARE(w.Label4->text(), QStringLiteral("18/03/2567"));
    // Panel 4 shows "V." plus Version_NO, and L_Version shows "Version :" plus the same text.
    QCOMPARE(w.statusPanel(4)->text(), QStringLiteral("V.13.0"));
    QCOMPARE(w.L_Version->text(), QStringLiteral("Version :13.0"));
    // Panel 3 shows the database path, so only its file name is checked.
    QVERIFY(w.statusPanel(3)->text().endsWith(QStringLiteral("test.db")));
    QVERIFY(w.edtName->text().isEmpty());
    QVERIFY(w.edtPassword->text().isEmpty());

    // Waiting for login: no menu, no status bar, the login panel and picture.
    QCOMPARE(visibleTopMenus(w), QStringList());
    QVERIFY(w.StatusBar1->isHidden());
    QVERIFY(!w.Panel1->isHidden());
    QVERIFY(!w.Image1->isHidden());
    // No user is in the session yet.
    QCOMPARE(session().UserName, QString());
}

void TestStartup::serverDateGivesTheSessionDates_data()
{
    QTest::addColumn<QDateTime>("server");
    QTest::addColumn<QString>("todayAD");
    QTest::addColumn<QString>("todayBE");
    QTest::addColumn<QString>("fiscalYear");
    // The fiscal year is the BE year plus one from 1 October onward. 30/09/2024 stays 2567, while
    // 01/10/2024 and 31/12/2024 both give 2568.
    QTest::newRow("31 December: next fiscal year")
        << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << "31/12/2024" << "31/12/2567" << "2568";
    QTest::newRow("30 September: this fiscal year")
        << QDateTime(QDate(2024, 9, 30), QTime(8, 0)) << "30/09/2024" << "30/09/2567" << "2567";
    QTest::newRow("1 October: next fiscal year")
        << QDateTime(QDate(2024, 10, 1), QTime(0, 0)) << "01/10/2024" << "01/10/2567" << "2568";
    // 2017 plus 543 gives BE 2560, and March keeps the fiscal year at 2560.
    QTest::newRow("18 March 2017") << QDateTime(QDate(2017, 3, 18), QTime(12, 0)) << "18/03/2017" << "18/03/2560"
                                   << "2560";
}

void TestStartup::serverDateGivesTheSessionDates()
{
    QFETCH(QDateTime, server);
    QFETCH(QString, todayAD);
    QFETCH(QString, todayBE);
    QFETCH(QString, fiscalYear);
    test::TestDatabase db(server);
    test::ScriptedDialogs dialogs;
    test::EndRecorder end;
    // The local clock says otherwise: the session's dates come from the server.
    app::StartupOptions machine = goodMachine();
    machine.localDate = QDate(2030, 6, 1);

    TfrmMain w(db.settings(), machine);

    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE(session().Today_AD, todayAD);
    QCOMPARE(session().Today_BE, todayBE);
    QCOMPARE(session().Fiscal_Year, fiscalYear);
    // Label4 shows the BE form of the server date.
    QCOMPARE(w.Label4->text(), todayBE);
}

void TestStartup::localDateChecks_data()
{
    QTest::addColumn<QDate>("localDate");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("todayAD");
    // The last column is the server date 18/03/2024 written with the machine's separator. A "-"
    // machine gets "18-03-2024", while its message reports the local date "18-03-2017".
    QTest::newRow("dash separator") << QDate(2017, 3, 18) << "-" << QStringList{kLongMessage + "18-03-2017"}
                                    << "18-03-2024";
    QTest::newRow("clock in BE year") << QDate(2560, 3, 18) << "/" << QStringList{kShortMessage} << "18/03/2024";
    QTest::newRow("both") << QDate(2560, 3, 18) << "." << QStringList{kShortMessage, kLongMessage + "18.03.2560"}
                          << "18.03.2024";
}

void TestStartup::localDateChecks()
{
    QFETCH(QDate, localDate);
    QFETCH(QString, separator);
    QFETCH(QStringList, messages);
    QFETCH(QString, todayAD);
    test::TestDatabase db(QDateTime(QDate(2024, 3, 18), QTime(9, 0)));
    test::ScriptedDialogs dialogs;
    test::EndRecorder end;
    app::StartupOptions machine;
    machine.localDate = localDate;
    machine.dateSeparator = separator;

    TfrmMain w(db.settings(), machine);

    QCOMPARE(dialogs.texts(), messages);
    // Every box must be an information box, not only carry the expected text. Even so, any failed
    // local check ends the program and marks the start as failed.
    for (const Shown& s : dialogs.shown())
        QCOMPARE(s.kind, Shown::Information);
    QVERIFY(end.ended());
    QVERIFY(w.startupFailed());
    // The sequence went on after the checks: server date and version were read,
    // the server date written with the machine's separator.
    QCOMPARE(session().Today_AD, todayAD);
    QCOMPARE(w.statusPanel(4)->text(), QStringLiteral("V.13.0"));
}

void TestStartup::versionMustBeExactly13_0_data()
{
    QTest::addColumn<QString>("update");
    QTest::addColumn<QString>("version");
    // The comparison is on the exact text: "13.00" and a trailing blank fail just as "12.0" does.
    // An emptied table gives an empty version text.
    QTest::newRow("13.00") << "UPDATE TLDR_Version SET Version_NO = '13.00'" << "13.00";
    QTest::newRow("13.0 and a blank") << "UPDATE TLDR_Version SET Version_NO = '13.0 '" << "13.0 ";
    QTest::newRow("older version") << "UPDATE TLDR_Version SET Version_NO = '12.0'" << "12.0";
    QTest::newRow("empty table") << "DELETE FROM TLDR_Version" << "";
}

void TestStartup::versionMustBeExactly13_0()
{
    QFETCH(QString, update);
    QFETCH(QString, version);
    test::TestDatabase db;
    db.exec(update);
    test::ScriptedDialogs dialogs;
    test::EndRecorder end;

    TfrmMain w(db.settings(), goodMachine());

    // The version text goes unchanged into the message, panel 4 and L_Version. A trailing blank is
    // therefore kept in all three.
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Invalid Version \rPressent Version Is : ") + version});
    QVERIFY(end.ended());
    QVERIFY(w.startupFailed());
    QCOMPARE(w.statusPanel(4)->text(), QStringLiteral("V.") + version);
    QCOMPARE(w.L_Version->text(), QStringLiteral("Version :") + version);
}

void TestStartup::missingVersionTableEndsWithItsOwnText()
{
    test::TestDatabase db(QDateTime(QDate(2024, 12, 31), QTime(9, 0)));
    // Dropping the table makes the version query itself fail. An empty table, by contrast, reads
    // as an empty version and gives the "Invalid Version" box.
    db.exec("DROP TABLE TLDR_Version");
    test::ScriptedDialogs dialogs;
    test::EndRecorder end;

    TfrmMain w(db.settings(), goodMachine());

    // The database's own words, in the error box, and the program ends.
    QCOMPARE(dialogs.shown().size(), size_t(1));
    QCOMPARE(dialogs.shown()[0].kind, Shown::Error);
    // Only the table name is checked, because the rest of the text comes from the database's own
    // error. QVERIFY2 prints the whole text if the check fails.
    QVERIFY2(dialogs.lastText().contains(QStringLiteral("TLDR_Version")), qPrintable(dialogs.lastText()));
    QVERIFY(end.ended());
    QVERIFY(w.startupFailed());
    // Steps before the failing one were done; the version fields were not set.
    QCOMPARE(session().Today_BE, QStringLiteral("31/12/2567"));
    // Panel 4 and L_Version keep their design texts "V" and "Version :", because the failing step
    // comes before they are set.
    QCOMPARE(w.statusPanel(4)->text(), QStringLiteral("V"));
    QCOMPARE(w.L_Version->text(), QStringLiteral("Version :"));
}

// A file from before the column rules gets them at start-up; a value in it
// that breaks them is kept and shown once in an information box, and the
// start goes on.
void TestStartup::olderFileShowsItsValuesAgainstTheColumnRulesOnce()
{
    test::TestDatabase db;
    // The trigger is dropped so the row below can be stored despite the rules. user_version is
    // reset to 0 so the file counts as one from before the rules.
    db.exec("DROP TRIGGER TLD_Main_LoanDebtor_rules_ins");
    db.exec("INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, Dept_Code) VALUES ('01', '07/2567', '1001011')");
    db.exec("PRAGMA user_version = 0");
    {
        test::ScriptedDialogs dialogs;
        test::EndRecorder end;
        TfrmMain w(db.settings(), goodMachine());
        // Exactly one information box lists the offending value with its contract. The start does
        // not end, and the version still loads.
        QCOMPARE(dialogs.shown().size(), size_t(1));
        QCOMPARE(dialogs.shown()[0].kind, Shown::Information);
        QVERIFY2(dialogs.lastText().contains(QStringLiteral("Contract_id = 07/2567) คอลัมน์ Dept_Code = '1001011'")),
                 qPrintable(dialogs.lastText()));
        QVERIFY(!end.ended());
        QCOMPARE(w.statusPanel(4)->text(), QStringLiteral("V.13.0"));
    }
    test::ScriptedDialogs dialogs;
    test::EndRecorder end;
    TfrmMain w(db.settings(), goodMachine());
    // The second start shows no box, so the report comes once per file, and the breaking value is
    // still stored unchanged.
    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE(db.scalar("SELECT Dept_Code FROM TLD_Main_LoanDebtor WHERE Contract_id = '07/2567'"), QStringLiteral("1001011"));
}

void TestStartup::unreachableDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");
    // Each kind builds a path that fails in its own way. The cause is checked as the second line
    // of the error box.
    QTest::newRow("path below a plain file") << "below-file" << "สร้างโฟลเดอร์สำหรับไฟล์ฐานข้อมูลไม่ได้";
    QTest::newRow("path is a folder") << "folder" << "ชื่อที่ระบุเป็นโฟลเดอร์ ไม่ใช่ไฟล์ฐานข้อมูล";
    QTest::newRow("file is no database") << "garbage" << "ไฟล์นี้ไม่ใช่ฐานข้อมูลของโปรแกรม หรือเสียหายจนอ่านไม่ได้";
    QTest::newRow("truncated copy") << "truncated" << "ไฟล์ฐานข้อมูลเสียหายหรือมีข้อมูลไม่ครบ ให้กู้คืนจากสำเนาสำรอง";
}

void TestStartup::unreachableDatabase()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    QString path;
    // A plain file named "plain" makes the folder "plain/sub" impossible to create.
    if (kind == "below-file") {
        QFile plain(dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        path = dir.filePath("plain/sub/loandebtor.db");
    } else if (kind == "folder") {
        // The temporary folder itself is given as the database path.
        path = dir.path();
    } else if (kind == "truncated") {
        test::TestDatabase full;
        // 300 rows of 100 copies of one character each give the database file enough pages that
        // halving it cuts into its data.
        for (int i = 0; i < 300; ++i)
            full.exec(QStringLiteral("INSERT INTO TLDR_User (UserName, U_F_Name) VALUES ('u%1', '%2')")
                          .arg(i).arg(QString(100, QChar(0x0E01))));
        // The test's connection is closed before copying, so the copy is taken from the complete
        // file. The copy is then cut to half its size.
        full.connection().close();
        path = dir.filePath("truncated.db");
        QVERIFY(QFile::copy(full.path(), path));
        QFile file(path);
        QVERIFY(file.resize(file.size() / 2));
    } else {
        // 4096 bytes of 'x' form a file with no database header.
        QFile garbage(dir.filePath("garbage.db"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        path = garbage.fileName();
    }
    // A marker that only a later date step would overwrite.
    session().Today_BE = QStringLiteral("untouched");
    test::ScriptedDialogs dialogs;
    test::EndRecorder end;

    // Snapshot of the file's bytes when the path is a file, and empty otherwise. Only the garbage
    // and truncated rows therefore get the byte-for-byte comparison below.
    const QByteArray before = QFileInfo(path).isFile() ? [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }() : QByteArray();

    TfrmMain w(db::ConnectionSettings::embedded(path, true), goodMachine());

    // The first line as ever, then what is wrong and with which file.
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("ไม่สามารถติดต่อฐานข้อมูลได้\r") + cause + "\r"
                                          + QFileInfo(path).absoluteFilePath()});
    if (!before.isEmpty()) {
        // The file is left exactly as it was, never replaced by a new register.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == before);
    }
    QVERIFY(end.ended());
    QVERIFY(w.startupFailed());
    QVERIFY(!w.connected());
    // Every later step was skipped: no menu hidden, no date set.
    QCOMPARE(visibleTopMenus(w), kTopMenus);
    QCOMPARE(session().Today_BE, QStringLiteral("untouched"));
    QCOMPARE(w.Label4->text(), QString());
    // Panel 3 keeps its design text, because the path is never written when the connection fails.
    QCOMPARE(w.statusPanel(3)->text(), QStringLiteral("Servername"));
    // No hidden windows are made without a database.
    w.createHiddenWindows();
    QCOMPARE(w.findChildren<app::TfrmChange_Password*>().size(), 0);
}

void TestStartup::leftEmptyByAKilledStartIsMadeAnew_data()
{
    QTest::addColumn<bool>("tableless");
    // Two leftovers are both treated as a new database: a zero-byte file, and a file already
    // opened once as a database but holding no table.
    QTest::newRow("0 bytes (full disk)") << false;
    QTest::newRow("database without tables") << true;
}

void TestStartup::leftEmptyByAKilledStartIsMadeAnew()
{
    QFETCH(bool, tableless);
    QTemporaryDir dir;
    const QString path = dir.filePath("loandebtor.db");
    {
        // Opening for writing creates a zero-byte file, and the scope closes it at once.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    if (tableless) {
        db::Connection c(db::ConnectionSettings::embedded(path));
        c.open(); // sets the journal mode: a database file with no table
    }
    test::ScriptedDialogs dialogs;
    test::EndRecorder end;
    db::ConnectionSettings settings = db::ConnectionSettings::embedded(path, true);
    settings.fixedClock = QDateTime(QDate(2024, 3, 18), QTime(9, 0));

    TfrmMain w(settings, goodMachine());

    // No box appears and the schema is written in place, so the version reads 13.0.
    QCOMPARE(dialogs.texts(), QStringList());
    QVERIFY(!end.ended());
    QCOMPARE(w.statusPanel(4)->text(), QStringLiteral("V.13.0"));
}

void TestStartup::missingFolderIsCreatedOnlyWhenTheUserSaysYes_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestStartup::missingFolderIsCreatedOnlyWhenTheUserSaysYes()
{
    QFETCH(bool, yes);
    QTemporaryDir dir;
    // Only the last folder level, "typo", is missing; its parent, the temporary folder, exists.
    const QString path = dir.filePath("typo/loandebtor.db");
    test::ScriptedDialogs dialogs;
    // The next question box gets yes or no, one per data row.
    dialogs.answerNext(yes);
    test::EndRecorder end;
    db::ConnectionSettings settings = db::ConnectionSettings::embedded(path, true);
    settings.askBeforeNewFolder = true;
    settings.fixedClock = QDateTime(QDate(2024, 3, 18), QTime(9, 0));

    TfrmMain w(settings, goodMachine());

    QVERIFY(!dialogs.shown().empty());
    QCOMPARE(dialogs.shown()[0].kind, Shown::Question);
    // The question names the missing folder first and the full file path second.
    QCOMPARE(dialogs.shown()[0].text, QStringLiteral("ไม่พบโฟลเดอร์ %1\rต้องการสร้างฐานข้อมูลใหม่ที่ %2 หรือไม่")
                                          .arg(dir.filePath("typo"), path));
    if (yes) {
        QCOMPARE(dialogs.shown().size(), size_t(1));
        QVERIFY(!end.ended());
        QVERIFY(w.connected());
        QVERIFY(QFileInfo::exists(path));
    } else {
        // After a no, an error box follows the question, with the usual first line, the
        // missing-folder cause and the path given. The folder is never created.
        QCOMPARE(dialogs.texts().mid(1), QStringList{QStringLiteral("ไม่สามารถติดต่อฐานข้อมูลได้\r"
                                                                    "ไม่พบโฟลเดอร์ที่เก็บไฟล์ฐานข้อมูล\r") + path});
        QVERIFY(end.ended());
        QVERIFY(!QFileInfo::exists(dir.filePath("typo")));
    }
}

void TestStartup::readOnlyRegisterOpensForReading()
{
    test::TestDatabase db(QDateTime(QDate(2024, 3, 18), QTime(9, 0)));
    // The test's own connection is closed before the file is made read-only for owner, group and
    // others.
    db.connection().close();
    QVERIFY(QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    test::ScriptedDialogs dialogs;
    test::EndRecorder end;

    TfrmMain w(db.settings(), goodMachine());

    // Start-up reads the date and the version; the status bar says read-only.
    QCOMPARE(dialogs.texts(), QStringList());
    QVERIFY(!end.ended());
    QCOMPARE(w.statusPanel(4)->text(), QStringLiteral("V.13.0"));
    // Panel 3 appends a read-only note to the absolute path, while start-up still reads the date
    // and the version.
    QCOMPARE(w.statusPanel(3)->text(), QFileInfo(db.path()).absoluteFilePath() + QStringLiteral(" (อ่านอย่างเดียว)"));
    QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::WriteOwner);
}

void TestStartup::builtInDatabaseIsCopiedOnceADay()
{
    test::TestDatabase db(QDateTime(QDate(2024, 3, 18), QTime(9, 0)));
    // A row that the copy must also hold, checked after the window is gone.
    db.exec("INSERT INTO TLDR_Factcode (Profit_code, Fact_code, Fact_name) VALUES ('01', '10', 'คณะทดสอบ')");
    QTemporaryDir backups;
    db::ConnectionSettings settings = db.settings();
    settings.dailyBackupFolder = backups.filePath("backups");
    // The copy's name carries the machine's current date as yyyy-MM-dd, not the fixed server date
    // 18/03/2024.
    const QString copy = backups.filePath("backups/loandebtor-%1.db").arg(QDate::currentDate().toString("yyyy-MM-dd"));
    test::ScriptedDialogs dialogs;
    test::EndRecorder end;
    {
        TfrmMain w(settings, goodMachine());
        QVERIFY(w.connected());
    } // the copy is finished when the window goes
    QCOMPARE(dialogs.texts(), QStringList());
    QVERIFY(QFileInfo::exists(copy));
    // The copy is opened as a database of its own and must return the inserted Fact_name.
    db::Connection c(db::ConnectionSettings::embedded(copy));
    c.open();
    db::Query q(c);
    q.add("SELECT Fact_name FROM TLDR_Factcode");
    q.open();
    QCOMPARE(q.fieldByName("Fact_name").asString(), QStringLiteral("คณะทดสอบ"));

    // A failed copy stops nobody: a folder that cannot be made.
    QFile blocker(backups.filePath("blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    settings.dailyBackupFolder = backups.filePath("blocked/backups");
    {
        // The failed copy appears only as a log warning, which ignoreMessage expects, and as a
        // note in panel 3. No dialog box is shown.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("daily copy of the database failed"));
        TfrmMain w(settings, goodMachine());
        QVERIFY(w.connected());
        QVERIFY(!end.ended());
        // QTRY_VERIFY processes events and retries until the note appears, so the outcome may
        // arrive after construction.
        QTRY_VERIFY(w.statusPanel(3)->text().endsWith(QStringLiteral("(สำรองข้อมูลประจำวันไม่สำเร็จ)")));
    }
    QCOMPARE(dialogs.texts(), QStringList());
}

void TestStartup::messagesComeInTheOrderOfTheSteps()
{
    test::TestDatabase db;
    db.exec("UPDATE TLDR_Version SET Version_NO = '12.0'");
    test::ScriptedDialogs dialogs;
    test::EndRecorder end;
    app::StartupOptions machine;
    // Year 2560 and "-" fail both local checks, and 12.0 fails the version. The three boxes
    // therefore come in step order, which also shows the version step still runs after a failed
    // local check.
    machine.localDate = QDate(2560, 3, 18);
    machine.dateSeparator = QStringLiteral("-");

    TfrmMain w(db.settings(), machine);

    QCOMPARE(dialogs.texts(), (QStringList{kShortMessage, kLongMessage + "18-03-2560",
                                           QStringLiteral("Invalid Version \rPressent Version Is : 12.0")}));
    QVERIFY(end.ended());
}

void TestStartup::hiddenWindowsAreMadeAfterTheMainWindow()
{
    test::TestDatabase db;
    test::ScriptedDialogs dialogs;
    test::EndRecorder end;
    TfrmMain w(db.settings(), goodMachine());
    w.createHiddenWindows();

    const auto made = w.findChildren<app::TfrmChange_Password*>();
    // Exactly one of each hidden window is made, as a child of the main window.
    QCOMPARE(made.size(), 1);
    app::TfrmChange_Password* hidden = made.first();
    QVERIFY(hidden->isHidden());
    QVERIFY(hidden->isWindow());
    // latestWindow must return this instance, and it has no child frame, since it is a separate
    // hidden window.
    QCOMPARE(ui::latestWindow<app::TfrmChange_Password>(), hidden);
    QCOMPARE(ui::childFrameOf(hidden), nullptr);
    QVERIFY(hidden->edtOld_Password->text().isEmpty());

    const auto reports = w.findChildren<reports::TfrmRep_Receipt_Transaction*>();
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports.first()->isHidden());
    QCOMPARE(ui::latestWindow<reports::TfrmRep_Receipt_Transaction>(), reports.first());
    QCOMPARE(dialogs.texts(), QStringList());
}

void TestStartup::designOfTheMainWindow()
{
    test::TestDatabase db;
    test::ScriptedDialogs dialogs;
    test::EndRecorder end;
    TfrmMain w(db.settings(), goodMachine());

    QCOMPARE(w.windowTitle(), QStringLiteral("ระบบฐานข้อมูลลูกหนี้เงินยืม"));
    QCOMPARE(w.Label7->text(), QStringLiteral("ระบบฐานข้อมูลลูกหนี้เงินยืม"));
    QCOMPARE(w.Label7->font().pixelSize(), 64);
    QCOMPARE(w.edtPassword->echoMode(), QLineEdit::Password);
    QVERIFY(!w.Image1->pixmap().isNull());

    // The six status panels: design texts (panel 3 and 4 already replaced) and widths.
    const QStringList texts = {"Date", "User Name", "Username", w.statusPanel(3)->text(), "V.13.0", "User Depart"};
    // Only panels 0 to 4 have fixed widths; the last panel, index 5, is checked for its minimum
    // width of 50.
    const int widths[] = {120, 150, 200, 210, 50};
    for (int i = 0; i < 6; ++i) {
        QLabel* panel = w.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
        QVERIFY(panel);
        // Each panel is found by object name, StatusPanel0 to StatusPanel5. It must be the same
        // label statusPanel(i) returns, and its parent must be StatusBar1 itself.
        QCOMPARE(panel, w.statusPanel(i));
        QCOMPARE(panel->parentWidget(), w.StatusBar1);
        QCOMPARE(panel->text(), texts[i]);
        if (i < 5)
            QCOMPARE(panel->width(), widths[i]);
        else
            QCOMPARE(panel->minimumWidth(), 50);
    }

    // The menu tree: captions, separators, the hidden and the disabled items.
    struct Item {
        // The items are listed in no particular order within a menu; the checks only require that
        // each parent's actions contain the item.
        const char* name;
        const char* parent;
        // An empty caption marks a separator, not a captioned action.
        QString caption;
    };
    const Item items[] = {
        {"N9", "N8", "ข้อมูลหน่วยงานคณะ"},
        {"N11", "N8", "ข้อมูลหน่วยงานแผนก/กอง/งาน"},
        {"N5", "N8", ""},
        {"N1", "N8", "ข้อมูลผู้ใช้งาน"},
        {"N4", "N8", ""},
        {"N3", "N2", "บันทึกข้อมูล การยืมเงิน"},
        {"N10", "N2", ""},
        {"N15", "N2", "บันทึกข้อมูล ขั้นตอนการตรวจสอบ"},
        {"N12", "N2", ""},
        {"N14", "N2", "บันทึกข้อมูลการส่งใช้"},
        {"N23", "N7", "1. รายงานลูกหนี้เงินยืม"},
        {"N11QP1", "N23", "1.1-2 รายงานลูกหนี้เงินยืม(ของ QV และ QP)"},
        {"N12QV1", "N23", "1.3. รายงานลูกหนี้เงินยืม"},
        {"N1451", "N23", "1.4-5 รายงานลูกหนี้เงินยืม(เกิน/ไม่เกิน 30 วัน)"},
        {"N161", "N23", "1.6 รายงานการบันทึกเงินยืม"},
        {"N171", "N23", "1.7 รายงานการส่งใช้เงินยืม"},
        {"N182", "N23", "1.8 รายงานข้อมูลลูกหนี้คงค้างรายตัว (แสดงลูกหนี้ไม่ถึง/ถึง/เกินกำหนด)"},
        {"N181", "N23", "1.9 รายงานสรุปข้อมูลลูกหนี้คงค้าง (แสดงลูกหนี้ไม่ถึง/ถึง/เกินกำหนด)"},
        {"N1101", "N23", "1.10 รายงานสถานะ ลูกหนี้เงินยืมรายตัว"},
        {"N25", "N7", "2. สอบถามเงินยืม"},
        {"N6", "N7", "3. รายงานการส่งใช้ กับ Transaction"},
        {"N17", "N16", "รายงานเงินยืม ที่เกินกำหนด"},
        {"ChangePassword1", "N13", "เปลี่ยนรหัสผ่าน (Change Password)"},
        {"N20", "AdminTool1", "พิมพ์ผู้ใช้งานระบบ"},
        {"ImportTableloanExcel1", "AdminTool1", "Import Table loan (Excel)"},
        {"IportTableReceived1", "AdminTool1", "Iport Table Received"},
        {"IportTableDeega1", "AdminTool1", "Iport Table Deega"},
    };
    for (const Item& item : items) {
        QAction* a = w.menuItem(QString::fromLatin1(item.name));
        QVERIFY2(a, item.name);
        QCOMPARE(a->objectName(), QString::fromLatin1(item.name));
        QMenu* parent = w.findChild<QMenu*>(QString::fromLatin1(item.parent));
        QVERIFY2(parent && parent->actions().contains(a), item.name);
        if (item.caption.isEmpty())
            QVERIFY2(a->isSeparator(), item.name);
        else
            QCOMPARE(a->text(), item.caption);
        // Every AdminTool1 item is visible but disabled, N1 is hidden, and every other item is
        // visible and enabled. For N1 the enabled check is skipped.
        const bool adminItem = QByteArray(item.parent) == "AdminTool1";
        const bool hiddenItem = QByteArray(item.name) == "N1";
        QVERIFY2(a->isVisible() == !hiddenItem, item.name);
        // (A hidden action also reads as disabled.)
        if (!hiddenItem)
            QVERIFY2(a->isEnabled() == !adminItem, item.name);
    }
    // Top-level menus in menu-bar order with their captions.
    const QStringList captions = {"ผู้ควบคุม(Control)", "บันทึกข้อมูล", "รายงาน กองคลัง", "รายงาน หน่วยงาน",
                                  "ระบบ (system)", "Admin Tool", "ออกจากระบบ"};
    const QList<QAction*> bar = w.MainMenu1->actions();
    // The menu bar holds exactly the seven kTopMenus actions, in that order and with these
    // captions.
    QCOMPARE(bar.size(), kTopMenus.size());
    for (int i = 0; i < bar.size(); ++i) {
        QCOMPARE(bar[i], w.menuItem(kTopMenus[i]));
        QCOMPARE(bar[i]->text(), captions[i]);
    }
}

LD_APP_TEST_MAIN(TestStartup)
#include "test_startup.moc"
