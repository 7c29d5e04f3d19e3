// The faculty window: the list of the session's profit centre in Thai order,
// add, rename and delete with their checks, messages and confirmations, the
// empty-list cases, quotes and hostile text stored as typed, and two users
// working on the same faculties at once.
#include "register/session_context.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/StringGrid.h"
#include "reference/ReferenceTestSupport.h"
#include "reference/UEntry_Factcode.h"
#include "support/AppTestMain.h"
#include "support/FixtureDb.h"
#include "support/ScriptedDialogs.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace ld;
using reference::TfrmEntry_Factcode;
using Shown = test::ScriptedDialogs::Shown;

namespace {
const QString kRequired = QStringLiteral("ต้องรหัสคณะด้วย");
const QString kDuplicate = QStringLiteral("รหัสคณะนี้มีอยู่แล้วไม่สามารถเพิ่มได้\rชื่อคณะ");
const QString kConfirmSave = QStringLiteral("ยืนยันการบันทึกข้อมูล ");
const QString kSaved = QStringLiteral("ทำการบันทึกข้อมูลเรียบร้อยแล้ว");
const QString kUsed = QStringLiteral("ข้อมูลคณะนี้มีการใช้ ในการยืมเงินแล้ว ไม่สามารถลบได้");
const QString kConfirmDelete = QStringLiteral("ยืนยันการลบข้อมูล ");
const QString kDeleted = QStringLiteral("ทำการลบข้อมูลเรียบร้อยแล้ว");
const QString kNothing = QStringLiteral("ไม่มีข้อมูลให้ลบ");
const QString kVanished = QStringLiteral("ไม่พบข้อมูลที่ต้องการ ข้อมูลอาจถูกลบไปแล้ว");

const QString kAllFaculties =
    QStringLiteral("SELECT Profit_code, Fact_code, Fact_name FROM TLDR_Factcode ORDER BY Profit_code, Fact_code");

// Profit centre 01 (the session's) has faculties 10 and 20; profit centre 02
// has its own 10 and 30.
const QStringList kStart{"01|10|วิทยาศาสตร์", "01|20|เกษตรศาสตร์", "02|10|แพทยศาสตร์", "02|30|นิติศาสตร์"};

struct Fixture {
    test::FixtureDb db;
    test::ScriptedDialogs dialogs;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    TfrmEntry_Factcode* w = nullptr;

    explicit Fixture(bool seed = true)
    {
        if (seed) {
            db.addFaculty({.profit = "01", .factCode = "10", .factName = "วิทยาศาสตร์"});
            db.addFaculty({.profit = "01", .factCode = "20", .factName = "เกษตรศาสตร์"});
            db.addFaculty({.profit = "02", .factCode = "10", .factName = "แพทยศาสตร์"});
            db.addFaculty({.profit = "02", .factCode = "30", .factName = "นิติศาสตร์"});
        }
        session() = {};
        session().UserName = QStringLiteral("somchai");
        session().Profit_code = QStringLiteral("01");
        main.setCentralWidget(area);
        main.resize(1366, 768);
    }
    // The window as the menu command opens it, after the fixture's rows are in.
    TfrmEntry_Factcode* open()
    {
        main.show();
        w = ui::openChildWindow<TfrmEntry_Factcode>(area, db.connection());
        return w;
    }
    bool ready() { return QTest::qWaitForWindowActive(&main); }
    QStringList all() { return test::rows(db.connection(), kAllFaculties); }
    QStringList grid() { return test::gridRows(w->StringGrid1); }
    // Selects the grid row showing `code`; false when none does.
    bool select(const QString& code)
    {
        for (int r = 1; r < w->StringGrid1->rowCount(); ++r)
            if (w->StringGrid1->cell(1, r) == code) {
                w->StringGrid1->setRow(r);
                return w->StringGrid1->row() == r;
            }
        return false;
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
};
} // namespace

class TestEntryFactcode : public QObject {
    Q_OBJECT
private slots:
    void design();
    void listOfThisProfitCentreInThaiOrder();
    void emptyList();
    void addAccepted_data();
    void addAccepted();
    void addRefused_data();
    void addRefused();
    void editRenamesOnlyThisProfitCentresFaculty();
    void editOfTheEmptyRow();
    void editOfARowDeletedMeanwhile();
    void remove_data();
    void remove();
    void deleteOnTheEmptyList();
    void deleteOfARowDeletedMeanwhile();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void secondUserAddingTheSameCode();
    void loanRecordedWhileDeleteIsAsked();
    void databaseErrorsReachTheErrorBox();
    void enterWalksThePanelAndSaves();
    void exitButtons();
    void eachWindowKeepsItsOwnMode();
};

// Checks the window's fixed layout before any action: the button captions looked up by object
// name, the grid's three columns and their widths, the entry box limits, and the browsing state in
// which the entry panel is hidden and the list is shown.
void TestEntryFactcode::design()
{
    Fixture f;
    f.open();
    auto* w = f.w;
    QCOMPARE(w->Label1->text(), QStringLiteral("ข้อมูลคณะ"));
    const QList<QPair<const char*, QString>> buttons{
        {"btnAdd_Data1", "เพิ่มข้อมูล"}, {"btnEdit_Data1", "แก้ไขข้อมูล"}, {"btnDelete_Data", "ลบข้อมูล"},
        {"Button3", "ออก"},           {"btnSave_data2", "บันทึกข้อมูล"}, {"btnExit2", "ออก"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        QCOMPARE(b->text(), caption);
    }
    // The name lookups must return the same objects as the window's members, so a renamed widget
    // fails here and not later in a test that reaches the member directly.
    QVERIFY(w->findChild<ui::StringGrid*>("StringGrid1") == w->StringGrid1);
    QVERIFY(w->findChild<QFrame*>("Panel2") == w->Panel2);
    QCOMPARE(w->Label2->text(), QStringLiteral("รหัสคณะ"));
    QCOMPARE(w->Label3->text(), QStringLiteral("ชื่อคณะ"));
    QCOMPARE(w->findChild<QLineEdit*>("edtFact_code2")->maxLength(), 2);
    QCOMPARE(w->findChild<QLineEdit*>("edtFact_name2")->maxLength(), 100);
    auto* old = w->findChild<QLineEdit*>("edtFact_code_Old");
    QVERIFY(old);
    QCOMPARE(old->maxLength(), 2);
    // edtFact_code_Old is hidden and disabled because it only holds the code of the row being
    // edited; the edit test shows the update is keyed by it.
    QVERIFY(old->isHidden());
    QVERIFY(!old->isEnabled());
    QVERIFY(w->findChild<QPushButton*>("btnShow_StringGrid1")->isHidden());
    // Browsing: the entry panel is hidden, the list shown.
    QVERIFY(w->Panel2->isHidden());
    QVERIFY(w->StringGrid1->isVisible());

    const ui::StringGrid* g = w->StringGrid1;
    QCOMPARE(g->colCount(), 3);
    QCOMPARE(g->fixedRows(), 1);
    QCOMPARE((QList<int>{g->colWidth(0), g->colWidth(1), g->colWidth(2)}), (QList<int>{30, 100, 600}));
    QCOMPARE(g->rowCells(0), (QStringList{"No. ", "รหัสคณะ", "ชื่อคณะ"}));

    // The boxes take no more than their limit.
    QVERIFY(f.ready());
    f.click(w->btnAdd_Data1);
    w->edtFact_code2->setFocus();
    test::typeText(w->edtFact_code2, "123");
    // The third character is dropped by maxLength 2 and does not overwrite a character already
    // typed.
    QCOMPARE(w->edtFact_code2->text(), QStringLiteral("12"));

    // The btnShow_StringGrid1 handler refills the list from the database.
    f.db.addFaculty({.profit = "01", .factCode = "05", .factName = "ก"});
    QCOMPARE(f.grid().size(), 2);
    w->btnShow_StringGrid1->click();
    QCOMPARE(f.grid().size(), 3);
}

// The list shows only the session's profit centre, numbered from 1 and sorted by name under Thai
// collation, not by code and not by raw bytes.
void TestEntryFactcode::listOfThisProfitCentreInThaiOrder()
{
    Fixture f(false);
    // In byte order ข would come before เ and ไ; in Thai order a leading vowel
    // is read after its consonant, so เกษตร files under ก.
    f.db.addFaculty({.profit = "01", .factCode = "01", .factName = "ไทยศึกษา"});
    f.db.addFaculty({.profit = "01", .factCode = "02", .factName = "ขนส่ง"});
    f.db.addFaculty({.profit = "01", .factCode = "03", .factName = "เกษตรศาสตร์"});
    f.db.addFaculty({.profit = "01", .factCode = "04", .factName = "กายภาพบำบัด"});
    f.db.addFaculty({.profit = "02", .factCode = "05", .factName = "กฎหมาย"});
    f.open();
    // Codes 04, 03, 02, 01 come out in the reverse of their insertion order because the names
    // decide the order; the profit centre 02 row is left out.
    QCOMPARE(f.grid(), (QStringList{"1|04|กายภาพบำบัด", "2|03|เกษตรศาสตร์", "3|02|ขนส่ง", "4|01|ไทยศึกษา"}));
    QCOMPARE(f.w->StringGrid1->fixedRows(), 1);

    // Another profit centre sees only its own list.
    session().Profit_code = QStringLiteral("02");
    f.w->btnShow_StringGrid1Click();
    QCOMPARE(f.grid(), QStringList{"1|05|กฎหมาย"});
}

// With no faculties the grid still keeps one blank data row under the header, as rowCount 2 and
// the single "||" row show, and that row is the selected one.
void TestEntryFactcode::emptyList()
{
    Fixture f(false);
    f.open();
    QCOMPARE(f.w->StringGrid1->rowCount(), 2);
    QCOMPARE(f.w->StringGrid1->rowCells(0), (QStringList{"No. ", "รหัสคณะ", "ชื่อคณะ"}));
    QCOMPARE(f.grid(), QStringList{"||"});
    QCOMPARE(f.w->StringGrid1->row(), 1);
}

// Each case must be stored exactly as typed. The second case shows the duplicate check is limited
// to the session's profit centre, because 30 exists only under 02. The rest put quotes and SQL
// text in the code or name, so they are stored as plain text and not run as part of a statement.
void TestEntryFactcode::addAccepted_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "40" << "นิติศาสตร์";
    QTest::newRow("a code taken only in another profit centre") << "30" << "ศิลปศาสตร์";
    QTest::newRow("a quote in the name") << "40" << "คณะ'ใหม่";
    QTest::newRow("a quote in the code") << "4'" << "ครุศาสตร์";
    QTest::newRow("a code that is only a quote") << "'" << "ครุศาสตร์";
    QTest::newRow("a statement in the name") << "40" << "x'); DELETE FROM TLDR_Factcode; --";
    QTest::newRow("a condition in the code") << "'1" << "x' OR '1'='1";
}

void TestEntryFactcode::addAccepted()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    Fixture f;
    f.open();
    f.click(f.w->btnAdd_Data1);
    // Mode 1 is the add mode, and the code box is enabled only in this mode.
    QCOMPARE(f.w->mode(), 1);
    QVERIFY(f.w->Panel2->isVisible());
    QVERIFY(f.w->edtFact_code2->isEnabled());
    f.w->edtFact_code2->setText(code);
    f.w->edtFact_name2->setText(name);
    f.click(f.w->btnSave_data2);

    // A successful add shows exactly two dialogs, in order: the confirmation question, then the
    // information that the data was saved.
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmSave, kSaved}));
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Confirm);
    QCOMPARE(f.dialogs.shown()[1].kind, Shown::Information);
    QStringList expected = kStart;
    expected << "01|" + code + "|" + name;
    // Both lists are sorted in the same way before comparing, so the result does not depend on
    // where the database's ORDER BY places a code containing a quote.
    expected.sort();
    QStringList stored = f.all();
    stored.sort();
    QCOMPARE(stored, expected);
    // The list is read again: the new faculty is in it, numbered like the rest.
    const QStringList listed = f.grid();
    // Three rows means the two existing rows of 01 plus the new one. The number may be 1, 2 or 3
    // because its place depends on the Thai order of the name.
    QCOMPARE(listed.size(), 3);
    // The code and name are escaped because they contain characters such as "|", "(" and ")" that
    // have a meaning inside a regular expression.
    QCOMPARE(listed.filter(QRegularExpression("^[123]\\|" + QRegularExpression::escape(code + "|" + name) + "$")).size(), 1);
    QVERIFY(f.w->Panel2->isHidden());
}

// An empty code, an empty name or both gives the same message. A duplicate shows the fixed text
// followed by the name of the faculty that already holds the code; for code 10 that is the 01
// name, not the 02 one.
void TestEntryFactcode::addRefused_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty code") << "" << "นิติศาสตร์" << kRequired;
    QTest::newRow("empty name") << "40" << "" << kRequired;
    QTest::newRow("both empty") << "" << "" << kRequired;
    QTest::newRow("code of this profit centre") << "20" << "อื่น" << kDuplicate + "เกษตรศาสตร์";
    QTest::newRow("code shared with another profit centre") << "10" << "อื่น" << kDuplicate + "วิทยาศาสตร์";
}

void TestEntryFactcode::addRefused()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    Fixture f;
    f.open();
    f.click(f.w->btnAdd_Data1);
    f.w->edtFact_code2->setText(code);
    f.w->edtFact_name2->setText(name);
    f.click(f.w->btnSave_data2);
    // A refused save shows one information box and never asks for confirmation.
    QCOMPARE(f.dialogs.texts(), QStringList{message});
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Information);
    // The panel stays open with what was typed.
    QVERIFY(f.w->Panel2->isVisible());
    QCOMPARE(f.w->edtFact_code2->text(), code);
    QCOMPARE(f.w->edtFact_name2->text(), name);
    // The database is left exactly as it was seeded.
    QCOMPARE(f.all(), kStart);
}

void TestEntryFactcode::editRenamesOnlyThisProfitCentresFaculty()
{
    Fixture f;
    f.open();
    QVERIFY(f.select("10"));
    f.click(f.w->btnEdit_Data1);
    // Mode 2 is the edit mode. The selected row's code is copied into both the visible code box
    // and the hidden old-code box, and the code box is disabled.
    QCOMPARE(f.w->mode(), 2);
    QVERIFY(f.w->Panel2->isVisible());
    QCOMPARE(f.w->edtFact_code2->text(), QStringLiteral("10"));
    QCOMPARE(f.w->edtFact_code_Old->text(), QStringLiteral("10"));
    QCOMPARE(f.w->edtFact_name2->text(), QStringLiteral("วิทยาศาสตร์"));
    QVERIFY(!f.w->edtFact_code2->isEnabled());

    f.w->edtFact_name2->setText(QStringLiteral("วิทยาศาสตร์'ประยุกต์"));
    f.click(f.w->btnSave_data2);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmSave, kSaved}));
    // Only the 01 row of code 10 changes; the 02 faculty that shares code 10 keeps its name. The
    // quote in the new name is stored as typed.
    QCOMPARE(f.all(), (QStringList{"01|10|วิทยาศาสตร์'ประยุกต์", "01|20|เกษตรศาสตร์", "02|10|แพทยศาสตร์",
                                   "02|30|นิติศาสตร์"}));
    // After the rename the list is read again, and the new name still sorts after เกษตรศาสตร์.
    QCOMPARE(f.grid(), (QStringList{"1|20|เกษตรศาสตร์", "2|10|วิทยาศาสตร์'ประยุกต์"}));
    QVERIFY(f.w->Panel2->isHidden());

    // The update goes by the code held when editing began, not by the code box.
    f.dialogs.clear();
    QVERIFY(f.select("20"));
    f.click(f.w->btnEdit_Data1);
    // setText still changes the disabled box from code. The row that changes is 20, the code held
    // in edtFact_code_Old, and row 10 keeps its earlier name.
    f.w->edtFact_code2->setText(QStringLiteral("10"));
    f.w->edtFact_name2->setText(QStringLiteral("เกษตร"));
    f.click(f.w->btnSave_data2);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmSave, kSaved}));
    QCOMPARE(f.all().mid(0, 2), (QStringList{"01|10|วิทยาศาสตร์'ประยุกต์", "01|20|เกษตร"}));
}

// Editing the blank row of an empty list opens the panel with empty boxes and the code box
// disabled, so the code cannot be typed and the save is refused with no row inserted.
void TestEntryFactcode::editOfTheEmptyRow()
{
    Fixture f(false);
    f.open();
    f.click(f.w->btnEdit_Data1);
    QVERIFY(f.w->Panel2->isVisible());
    QCOMPARE(f.w->edtFact_code2->text(), QString());
    QCOMPARE(f.w->edtFact_name2->text(), QString());
    QVERIFY(!f.w->edtFact_code2->isEnabled());
    // A name alone is not enough: the code is required.
    f.w->edtFact_name2->setText(QStringLiteral("นิติศาสตร์"));
    f.click(f.w->btnSave_data2);
    QCOMPARE(f.dialogs.texts(), QStringList{kRequired});
    QCOMPARE(f.db.count("TLDR_Factcode"), 0);
    QVERIFY(f.w->Panel2->isVisible());
}

// Another connection deletes the row after editing has started. The save is confirmed first and
// then reported as not found; the list is refilled and the panel closed.
void TestEntryFactcode::editOfARowDeletedMeanwhile()
{
    Fixture f;
    f.open();
    QVERIFY(f.select("20"));
    f.click(f.w->btnEdit_Data1);
    f.w->edtFact_name2->setText(QStringLiteral("เกษตร"));
    // The other workstation is a separate connection to the same database file, so its changes are
    // only seen when the window reads the database again.
    auto other = test::otherWorkstation(f.db.path());
    test::run(*other, "DELETE FROM TLDR_Factcode WHERE Profit_code = '01' AND Fact_code = '20'");
    f.click(f.w->btnSave_data2);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmSave, kVanished}));
    QCOMPARE(f.all(), (QStringList{"01|10|วิทยาศาสตร์", "02|10|แพทยศาสตร์", "02|30|นิติศาสตร์"}));
    QCOMPARE(f.grid(), QStringList{"1|10|วิทยาศาสตร์"});
    QVERIFY(f.w->Panel2->isHidden());
}

// A delete is blocked only by a loan with the same profit centre and the same faculty code. A loan
// under 02 with code 10, a loan of faculty 20, or a department that names the faculty does not
// block it.
void TestEntryFactcode::remove_data()
{
    QTest::addColumn<QString>("loanProfit");   // "" for no loan
    QTest::addColumn<QString>("loanFaculty");
    QTest::addColumn<bool>("department");      // a department of 01 names faculty 10
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("listed");
    const QStringList both{"1|20|เกษตรศาสตร์", "2|10|วิทยาศาสตร์"};
    const QStringList one{"1|20|เกษตรศาสตร์"};
    const QStringList deleted{"01|20|เกษตรศาสตร์", "02|10|แพทยศาสตร์", "02|30|นิติศาสตร์"};
    QTest::newRow("no loan") << "" << "" << false << QStringList{kConfirmDelete, kDeleted} << deleted << one;
    QTest::newRow("a loan of this profit centre") << "01" << "10" << false << QStringList{kUsed} << kStart << both;
    QTest::newRow("a loan of another profit centre with that code")
        << "02" << "10" << false << QStringList{kConfirmDelete, kDeleted} << deleted << one;
    QTest::newRow("a loan of another faculty")
        << "01" << "20" << false << QStringList{kConfirmDelete, kDeleted} << deleted << one;
    QTest::newRow("a department, but no loan")
        << "" << "" << true << QStringList{kConfirmDelete, kDeleted} << deleted << one;
}

void TestEntryFactcode::remove()
{
    QFETCH(QString, loanProfit);
    QFETCH(QString, loanFaculty);
    QFETCH(bool, department);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, left);
    QFETCH(QStringList, listed);
    Fixture f;
    // A loan row is added only when the case names a profit centre for it.
    if (!loanProfit.isEmpty())
        f.db.addContract({.profit = loanProfit, .contractId = "01/2567", .factCode = loanFaculty, .deptCode = "100101"});
    if (department)
        f.db.addDepartment({.profit = "01", .deptCode = "100101", .factCode = "10", .deptName = "งานคลัง"});
    f.open();
    QVERIFY(f.select("10"));
    f.click(f.w->btnDelete_Data);
    QCOMPARE(f.dialogs.texts(), messages);
    QCOMPARE(f.all(), left);
    QCOMPARE(f.grid(), listed);
    // Departments that name the faculty stay as they are.
    QCOMPARE(f.db.count("TLDR_DeptCode"), department ? 1 : 0);
}

// On the blank row the delete stops with "nothing to delete" and no confirmation. Neither a loan
// with an empty faculty code nor a 02 faculty with an empty code causes a match, and the count of
// 1 shows that faculty is kept.
void TestEntryFactcode::deleteOnTheEmptyList()
{
    Fixture f(false);
    // A loan whose faculty code is empty must not make the empty row look used.
    f.db.addContract({.profit = "01", .contractId = "01/2567", .factCode = "", .deptCode = ""});
    f.db.addFaculty({.profit = "02", .factCode = "", .factName = "ไม่มีรหัส"});
    f.open();
    f.click(f.w->btnDelete_Data);
    QCOMPARE(f.dialogs.texts(), QStringList{kNothing});
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Information);
    QCOMPARE(f.db.count("TLDR_Factcode"), 1);
}

// The row vanishes between selecting it and deleting it. The user still confirms, then gets the
// not-found message, and the list is refilled without the row.
void TestEntryFactcode::deleteOfARowDeletedMeanwhile()
{
    Fixture f;
    f.open();
    QVERIFY(f.select("20"));
    auto other = test::otherWorkstation(f.db.path());
    test::run(*other, "DELETE FROM TLDR_Factcode WHERE Profit_code = '01' AND Fact_code = '20'");
    f.click(f.w->btnDelete_Data);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmDelete, kVanished}));
    QCOMPARE(f.grid(), QStringList{"1|10|วิทยาศาสตร์"});
    QCOMPARE(f.all(), (QStringList{"01|10|วิทยาศาสตร์", "02|10|แพทยศาสตร์", "02|30|นิติศาสตร์"}));
}

void TestEntryFactcode::cancelWritesNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("panelOpen");
    QTest::newRow("add") << "add" << kConfirmSave << true;
    QTest::newRow("edit") << "edit" << kConfirmSave << true;
    QTest::newRow("delete") << "delete" << kConfirmDelete << false;
}

void TestEntryFactcode::cancelWritesNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, question);
    QFETCH(bool, panelOpen);
    Fixture f;
    f.open();
    // Row 20 is selected for every case, so edit and delete act on an existing faculty; add does
    // not read the selection.
    QVERIFY(f.select("20"));
    if (action == "add") {
        f.click(f.w->btnAdd_Data1);
        f.w->edtFact_code2->setText("40");
        f.w->edtFact_name2->setText("นิติศาสตร์");
    } else if (action == "edit") {
        f.click(f.w->btnEdit_Data1);
        f.w->edtFact_name2->setText("อื่น");
    }
    // Only the next confirmation is answered No; with it the database, the list and the panel
    // state stay as they were before the click.
    f.dialogs.answerNext(false);
    f.click(action == "delete" ? f.w->btnDelete_Data : f.w->btnSave_data2);
    QCOMPARE(f.dialogs.texts(), QStringList{question});
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Confirm);
    QCOMPARE(f.all(), kStart);
    // After a cancelled add or edit the panel stays open for more changes; a delete never opens
    // the panel.
    QCOMPARE(f.w->Panel2->isVisible(), panelOpen);
    QCOMPARE(f.grid(), (QStringList{"1|20|เกษตรศาสตร์", "2|10|วิทยาศาสตร์"}));
}

// Another user inserts the same code while the confirmation is open. The window reports it as a
// duplicate, with the other user's name, and keeps what this user typed, so the duplicate is
// caught after the answer and not only before the question.
void TestEntryFactcode::secondUserAddingTheSameCode()
{
    Fixture f;
    f.open();
    f.click(f.w->btnAdd_Data1);
    f.w->edtFact_code2->setText("40");
    f.w->edtFact_name2->setText("นิติศาสตร์");
    auto other = test::otherWorkstation(f.db.path());
    // The other user saves code 40 while this user's question is open.
    test::BeforeNextConfirm race([&] {
        test::run(*other, "INSERT INTO TLDR_Factcode (Profit_code, Fact_code, Fact_name) VALUES ('01', '40', 'ครุศาสตร์')");
    });
    f.click(f.w->btnSave_data2);
    // ran() shows the insert actually happened while the question was open, so the duplicate
    // message comes from the race and not from the usual duplicate check.
    QVERIFY(race.ran());
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmSave, kDuplicate + "ครุศาสตร์"}));
    QCOMPARE(test::rows(f.db.connection(), "SELECT Fact_name FROM TLDR_Factcode WHERE Profit_code = '01' AND Fact_code = '40'"),
             QStringList{"ครุศาสตร์"});
    QVERIFY(f.w->Panel2->isVisible());
    QCOMPARE(f.w->edtFact_name2->text(), QStringLiteral("นิติศาสตร์"));
    // The window's transaction is over: the other workstation can write again.
    test::run(*other, "DELETE FROM TLDR_Factcode WHERE Fact_code = '40'");
}

// A loan recorded while the delete question is open still blocks the delete: the usage is checked
// again after the answer, and all four faculties remain.
void TestEntryFactcode::loanRecordedWhileDeleteIsAsked()
{
    Fixture f;
    f.open();
    QVERIFY(f.select("20"));
    auto other = test::otherWorkstation(f.db.path());
    test::BeforeNextConfirm race([&] {
        test::run(*other, "INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, Fact_code, Dept_Code)"
                          " VALUES ('01', '02/2567', '20', '200101')");
    });
    f.click(f.w->btnDelete_Data);
    QVERIFY(race.ran());
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmDelete, kUsed}));
    QCOMPARE(f.all(), kStart);
}

// A database error is shown in an error box with the database's own message, and the action stops
// without changing any row.
void TestEntryFactcode::databaseErrorsReachTheErrorBox()
{
    {
        // The loan table is missing: the delete check fails and stops.
        Fixture f;
        f.db.exec({"DROP TABLE TLD_Main_LoanDebtor"});
        f.open();
        QVERIFY(f.select("10"));
        f.click(f.w->btnDelete_Data);
        // The failed usage check gives the only dialog; the confirmation question is never
        // reached.
        QCOMPARE(f.dialogs.shown().size(), size_t(1));
        QCOMPARE(f.dialogs.shown()[0].kind, Shown::Error);
        QVERIFY2(f.dialogs.lastText().contains("TLD_Main_LoanDebtor"), qPrintable(f.dialogs.lastText()));
        QCOMPARE(f.all(), kStart);
    }
    {
        // The faculties can be read but not written: the insert's own error
        // is shown, not taken for a taken code.
        Fixture f;
        // The faculties are put behind a view of the same name, so reading still works but writing
        // through it fails; the failure must not be reported as a duplicate code.
        f.db.exec({"ALTER TABLE TLDR_Factcode RENAME TO Factcode_store"});
        f.db.exec({"CREATE VIEW TLDR_Factcode AS SELECT * FROM Factcode_store"});
        f.open();
        f.click(f.w->btnAdd_Data1);
        f.w->edtFact_code2->setText("40");
        f.w->edtFact_name2->setText("นิติศาสตร์");
        f.click(f.w->btnSave_data2);
        QCOMPARE(f.dialogs.texts().size(), 2);
        QCOMPARE(f.dialogs.shown()[0].text, kConfirmSave);
        QCOMPARE(f.dialogs.shown()[1].kind, Shown::Error);
        QVERIFY2(f.dialogs.lastText().contains("view"), qPrintable(f.dialogs.lastText()));
        QVERIFY(f.w->Panel2->isVisible());
        // All four seeded rows stay in the renamed store, so nothing was written.
        QCOMPARE(f.db.count("Factcode_store"), 4);
    }
}

// Enter moves the focus from the code box to the name box and then to the save button without
// saving. Only Enter on the button saves, which the empty dialog list before it shows.
void TestEntryFactcode::enterWalksThePanelAndSaves()
{
    Fixture f;
    f.open();
    QVERIFY(f.ready());
    f.click(f.w->btnAdd_Data1);
    QCOMPARE(QApplication::focusWidget(), f.w->edtFact_code2);
    test::typeText(f.w->edtFact_code2, "40");
    test::pressEnter(f.w->edtFact_code2);
    QCOMPARE(QApplication::focusWidget(), f.w->edtFact_name2);
    test::typeText(f.w->edtFact_name2, "ครุศาสตร์");
    test::pressEnter(f.w->edtFact_name2);
    QCOMPARE(QApplication::focusWidget(), f.w->btnSave_data2);
    QCOMPARE(f.dialogs.texts(), QStringList());
    test::pressEnter(f.w->btnSave_data2);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmSave, kSaved}));
    QVERIFY(f.all().contains("01|40|ครุศาสตร์"));
}

// The panel's exit button closes only the panel and discards the typed values. Button3 closes the
// whole window, removing its MDI subwindow without asking anything.
void TestEntryFactcode::exitButtons()
{
    Fixture f;
    f.open();
    QVERIFY(f.ready());
    f.click(f.w->btnAdd_Data1);
    f.w->edtFact_code2->setText("40");
    f.w->edtFact_name2->setText("นิติศาสตร์");
    f.click(f.w->btnExit2);
    QVERIFY(f.w->Panel2->isHidden());
    QVERIFY(f.w->isVisible());
    QCOMPARE(f.all(), kStart);

    f.click(f.w->Button3);
    QVERIFY(f.w->isHidden());
    QCOMPARE(f.area->subWindowList().size(), 0);
    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(f.all(), kStart);
}

// Two windows are open on the same connection. The slots are called directly so each window can be
// put in its own mode; the first window's save must still add, which shows the mode belongs to
// each window and is not shared.
void TestEntryFactcode::eachWindowKeepsItsOwnMode()
{
    Fixture f;
    auto* first = f.open();
    auto* second = ui::openChildWindow<TfrmEntry_Factcode>(f.area, f.db.connection());
    first->btnAdd_Data1Click();
    second->StringGrid1->setRow(1);
    second->btnEdit_Data1Click();
    QCOMPARE(first->mode(), 1);
    QCOMPARE(second->mode(), 2);
    // The first window still adds.
    first->edtFact_code2->setText("40");
    first->edtFact_name2->setText("นิติศาสตร์");
    first->btnSave_data2Click();
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmSave, kSaved}));
    QVERIFY(f.all().contains("01|40|นิติศาสตร์"));
    // Five rows means the four seeded ones plus the add; the second window, still in edit mode,
    // wrote nothing.
    QCOMPARE(f.all().size(), 5);
}

LD_APP_TEST_MAIN(TestEntryFactcode)
#include "test_entry_factcode.moc"
