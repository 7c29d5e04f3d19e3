// The department window: the faculty and status boxes, the list of the
// session's profit centre with the faculty name of that same profit centre,
// add, change and delete with their checks, messages and confirmations, the
// empty-list cases, quotes and hostile text stored as typed, and two users
// working on the same departments at once.
#include "register/session_context.h"
#include "platform/ui/ChildWindow.h"
#include "platform/ui/StringGrid.h"
#include "reference/ReferenceTestSupport.h"
#include "reference/UEntry_DeptCode.h"
#include "support/AppTestMain.h"
#include "support/FixtureDb.h"
#include "support/ScriptedDialogs.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

using namespace ld;
using reference::TfrmEntry_DeptCode;
using Shown = test::ScriptedDialogs::Shown;

namespace {
// The message constants are compared exactly against what the window shows, so trailing blanks
// such as the one ending kConfirmSave and kConfirmDelete are part of the expected text.
const QString kCodeRequired = QStringLiteral("ต้องใส่รหัสหน่วยงานแผนก/กอง/งาน ด้วย");
const QString kNameRequired = QStringLiteral("ต้องใส่ชื่อหน่วยงานแผนก/กอง/งานด้วย");
const QString kFacultyRequired = QStringLiteral("ต้องเลือกคณะด้วย");
// kDuplicate ends with the name label; tests append the existing department's name to it, e.g.
// kDuplicate + the name of 01/100101, because the window reports whose code is already taken.
const QString kDuplicate =
    QStringLiteral("รหัสหน่วยงานแผนก/กอง/งาน นี้มีอยู่แล้วไม่สามารถเพิ่มได้\rชื่อหน่วยงานแผนก/กอง/งาน");
const QString kConfirmSave = QStringLiteral("ยืนยันการบันทึกข้อมูล ");
const QString kSaved = QStringLiteral("ทำการบันทึกข้อมูลเรียบร้อยแล้ว");
const QString kNothing = QStringLiteral("ไม่มีข้อมูลให้ลบ");
const QString kUsed = QStringLiteral("ข้อมูล หน่วยงานแผนก/กอง/งาน นี้ไม่การใช้ในการ ยืมเงินแล้ว ไม่สามารถลบได้");
const QString kConfirmDelete = QStringLiteral("ยืนยันการลบข้อมูล ");
const QString kDeleted = QStringLiteral("ทำการลบข้อมูลเรียบร้อยแล้ว");
const QString kVanished = QStringLiteral("ไม่พบข้อมูลที่ต้องการ ข้อมูลอาจถูกลบไปแล้ว");
// The window stores the first character of the status box text: kActive gives A and kCancelled
// gives C, as the addAccepted rows show.
const QString kActive = QStringLiteral("A ใช้งานอยู่");
const QString kCancelled = QStringLiteral("C ยกเลิก");

// All profit centres are read, not just the session's, so tests can prove that profit centre 02's
// rows stay untouched; the ORDER BY keeps comparisons with kStart stable.
const QString kAllDepartments = QStringLiteral(
    "SELECT Profit_code, Dept_Code, Fact_code, Dept_Name, Dept_status, Vendor_ID FROM TLDR_DeptCode"
    " ORDER BY Profit_code, Dept_Code");

// Profit centre 01 (the session's): faculties 01, 02 and 1, departments
// 100101 and 100201. Profit centre 02: its own faculty 01 (another name),
// faculty 03, and its own department 100101.
const QStringList kStart{"01|100101|01|งานคลัง|A|V00001", "01|100201|02|งานพัสดุ|C|",
                         "02|100101|01|งานบุคคล|A|V00009"};

// Members are destroyed in reverse order, so the main window (and the MDI area with the department
// window) goes before the scripted dialogs and the database it uses.
struct Fixture {
    test::FixtureDb db;
    test::ScriptedDialogs dialogs;
    QMainWindow main;
    // Owned by main once setCentralWidget runs in the constructor, so no delete is needed.
    QMdiArea* area = new QMdiArea;
    // Set only by open(); tests that touch w must call open() first.
    TfrmEntry_DeptCode* w = nullptr;

    // With seed false no faculty or department is added, which the empty-list and empty-faculty
    // tests need; session setup still runs either way.
    explicit Fixture(bool seed = true)
    {
        if (seed) {
            db.addFaculty({.profit = "01", .factCode = "02", .factName = "เกษตรศาสตร์"});
            db.addFaculty({.profit = "01", .factCode = "01", .factName = "วิทยาศาสตร์"});
            db.addFaculty({.profit = "01", .factCode = "1", .factName = "สำนักงาน"});
            db.addFaculty({.profit = "02", .factCode = "01", .factName = "แพทยศาสตร์"});
            db.addFaculty({.profit = "02", .factCode = "03", .factName = "นิติศาสตร์"});
            db.addDepartment({.profit = "01", .deptCode = "100101", .factCode = "01", .deptName = "งานคลัง",
                              .status = "A", .vendorId = "V00001"});
            db.addDepartment({.profit = "01", .deptCode = "100201", .factCode = "02", .deptName = "งานพัสดุ",
                              .status = "C", .vendorId = ""});
            db.addDepartment({.profit = "02", .deptCode = "100101", .factCode = "01", .deptName = "งานบุคคล",
                              .status = "A", .vendorId = "V00009"});
        }
        // The session is shared state read by the window, so it is reset before each fixture;
        // profit centre 01 decides which faculties and departments the window lists and writes.
        session() = {};
        session().UserName = QStringLiteral("somchai");
        session().Profit_code = QStringLiteral("01");
        main.setCentralWidget(area);
        main.resize(1366, 768);
    }
    // Shows the main window before opening the child so the child has an area to live in; the
    // result is also kept in w for the helpers below.
    TfrmEntry_DeptCode* open()
    {
        main.show();
        w = ui::openChildWindow<TfrmEntry_DeptCode>(area, db.connection());
        return w;
    }
    // Waits until the main window is active; tests that check focus or type keys call this first
    // so key events reach the widgets.
    bool ready() { return QTest::qWaitForWindowActive(&main); }
    QStringList all() { return test::rows(db.connection(), kAllDepartments); }
    QStringList grid() { return test::gridRows(w->StringGrid1); }
    // Column 1 of the grid holds the department code and row 0 is the title, so the search starts
    // at row 1; it returns false when the code is absent or the grid refuses the row.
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
    // Combo boxes are set with setEditText, so the window reads the text as typed even when it
    // matches no list item, e.g. "01วิทยา" or "Closed".
    void fill(const QString& code, const QString& name, const QString& faculty, const QString& status,
              const QString& vendor)
    {
        w->edtDept_Code2->setText(code);
        w->edtDept_Name2->setText(name);
        w->cmbFact_code2->setEditText(faculty);
        w->cmbDept_status2->setEditText(status);
        w->edtVendor_ID2->setText(vendor);
    }
    QStringList comboItems(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
};
} // namespace

// Each slot builds its own Fixture, so no test depends on another's rows; the _data slots feed
// table rows to the slot of the same name.
class TestEntryDeptCode : public QObject {
    Q_OBJECT
private slots:
    void design();
    void facultyAndStatusBoxes();
    void listShowsTheFacultyOfTheSameProfitCentre();
    void emptyList();
    void addAccepted_data();
    void addAccepted();
    void addRefused_data();
    void addRefused();
    void addKeepsTheBoxesAsTheyWere();
    void editShowsTheDepartment_data();
    void editShowsTheDepartment();
    void editChangesOnlyThisProfitCentresDepartment();
    void typedStatusIsStoredAndShownOnEdit();
    void editOfTheEmptyRow();
    void editOfARowDeletedMeanwhile();
    void remove_data();
    void remove();
    void deletingTheLastDepartmentEmptiesTheRow();
    void deleteOnTheEmptyList();
    void deleteOfARowDeletedMeanwhile();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void secondUserAddingTheSameCode();
    void loanRecordedWhileDeleteIsAsked();
    void databaseErrorsReachTheErrorBox();
    void enterWalksThePanel();
    void exitButtons();
};

// Checks captions, input limits and grid layout as first shown, with the edit panel and the
// show-list button hidden.
void TestEntryDeptCode::design()
{
    Fixture f;
    f.open();
    auto* w = f.w;
    QCOMPARE(w->Label1->text(), QStringLiteral("ข้อมูลหน่วยงานแผนก/กอง/งาน"));
    const QList<QPair<const char*, QString>> buttons{
        {"btnAdd_Data1", "เพิ่มข้อมูล"}, {"btnEdit_Data1", "แก้ไขข้อมูล"}, {"btnDelete_Data", "ลบข้อมูล"},
        {"Button3", "ออก"},           {"btnSave_data2", "บันทึกข้อมูล"}, {"btnExit2", "ออก"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        QCOMPARE(b->text(), caption);
    }
    QVERIFY(w->findChild<QPushButton*>("btnShow_StringGrid1")->isHidden());
    QVERIFY(w->findChild<QFrame*>("Panel2")->isHidden());
    const QList<QPair<const char*, int>> boxes{{"edtDept_Code2", 6}, {"edtDept_Name2", 100}, {"edtVendor_ID2", 6}};
    for (const auto& [name, limit] : boxes) {
        auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(name));
        QVERIFY2(e, name);
        QCOMPARE(e->maxLength(), limit);
    }
    for (const char* name : {"cmbFact_code2", "cmbDept_status2"}) {
        auto* c = w->findChild<QComboBox*>(QString::fromLatin1(name));
        QVERIFY2(c, name);
        QVERIFY(c->isEditable());
    }
    QCOMPARE((QStringList{w->Label2->text(), w->Label3->text(), w->Label4->text(), w->Label5->text(),
                          w->Label6->text()}),
             (QStringList{"รหัสหน่วยงานแผนก/กอง/งาน", "ชื่อหน่วยงานแผนก/กอง/งาน", "คณะ", "สถานะ", "Vendor ID"}));

    const ui::StringGrid* g = w->StringGrid1;
    // Seven columns: running number, code, name, faculty code, faculty name, status and vendor;
    // the first row is the fixed title row.
    QCOMPARE(g->colCount(), 7);
    QCOMPARE(g->fixedRows(), 1);
    QList<int> widths;
    for (int c = 0; c < 7; ++c)
        widths << g->colWidth(c);
    QCOMPARE(widths, (QList<int>{30, 100, 220, 80, 180, 50, 70}));
    QCOMPARE(g->rowCells(0), (QStringList{"No. ", "รหัสแผนก/กอง/งาน", "ชื่อแผนก/กอง/งาน", "อยู่ในรหัสคณะ",
                                          "ชื่อคณะ", "สถานะ", "Vendor ID"}));
}

void TestEntryDeptCode::facultyAndStatusBoxes()
{
    Fixture f;
    f.open();
    // This profit centre's faculties by code, as "code name"; the first is shown.
    QCOMPARE(f.comboItems(f.w->cmbFact_code2), (QStringList{"01 วิทยาศาสตร์", "02 เกษตรศาสตร์", "1 สำนักงาน"}));
    QCOMPARE(f.w->cmbFact_code2->currentText(), QStringLiteral("01 วิทยาศาสตร์"));
    QCOMPARE(f.comboItems(f.w->cmbDept_status2), (QStringList{kActive, kCancelled}));
    QCOMPARE(f.w->cmbDept_status2->currentText(), kActive);

    // The faculty list is made when the window opens: a faculty added later
    // appears in a window opened after it.
    f.db.addFaculty({.profit = "01", .factCode = "04", .factName = "ครุศาสตร์"});
    // Reloading the list does not rebuild the faculty box: it still holds 3 items after faculty 04
    // was added.
    f.w->btnShow_StringGrid1Click();
    QCOMPARE(f.w->cmbFact_code2->count(), 3);
    // A second window in the same area reads the faculties when it opens and so sees faculty 04.
    auto* second = ui::openChildWindow<TfrmEntry_DeptCode>(f.area, f.db.connection());
    // Ordered by code as text: 04 before 1.
    QCOMPARE(f.comboItems(second->cmbFact_code2),
             (QStringList{"01 วิทยาศาสตร์", "02 เกษตรศาสตร์", "04 ครุศาสตร์", "1 สำนักงาน"}));

    // With no faculty the box is empty.
    Fixture empty(false);
    empty.open();
    QCOMPARE(empty.w->cmbFact_code2->count(), 0);
    QCOMPARE(empty.w->cmbFact_code2->currentText(), QString());
}

void TestEntryDeptCode::listShowsTheFacultyOfTheSameProfitCentre()
{
    // The seeded departments plus two more, all in profit centre 01, give four listed rows.
    Fixture f;
    // A department of a faculty that is not there, and names that put Thai
    // order and byte order apart (เ and ไ file under their consonant).
    f.db.addDepartment({.profit = "01", .deptCode = "990001", .factCode = "09", .deptName = "ไปรษณีย์", .status = "x",
                        .vendorId = std::nullopt});
    f.db.addDepartment({.profit = "01", .deptCode = "100301", .factCode = "02", .deptName = "เกษตรกรรม"});
    f.open();
    // Rows follow Thai name order, not code order: 100301 comes first. Faculty 01 is named from
    // profit centre 01, not profit centre 02's own faculty 01. The missing faculty 09 leaves an
    // empty name cell, status x is shown as stored, and the null vendor shows empty.
    QCOMPARE(f.grid(), (QStringList{"1|100301|เกษตรกรรม|02|เกษตรศาสตร์|A|", "2|100101|งานคลัง|01|วิทยาศาสตร์|A|V00001",
                                    "3|100201|งานพัสดุ|02|เกษตรศาสตร์|C|", "4|990001|ไปรษณีย์|09||x|"}));
}

void TestEntryDeptCode::emptyList()
{
    Fixture f(false);
    f.open();
    // With no departments the grid keeps one blank row of seven empty cells below the title, so
    // rowCount is 2 and the title stays fixed.
    QCOMPARE(f.w->StringGrid1->rowCount(), 2);
    QCOMPARE(f.grid(), QStringList{"||||||"});
    QCOMPARE(f.w->StringGrid1->fixedRows(), 1);
}

void TestEntryDeptCode::addAccepted_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    // Only the first two characters of the typed faculty text become Fact_code, e.g. "01 ชื่อ"
    // gives 01 and "01วิทยา" also gives 01.
    QTest::addColumn<QString>("faculty");  // as typed into the faculty box
    QTest::addColumn<QString>("status");   // as typed into the status box
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("stored");   // Fact_code|Dept_Name|Dept_status|Vendor_ID
    QTest::newRow("chosen from the lists") << "100401" << "งานวิจัย" << "02 เกษตรศาสตร์" << kActive << "V00004"
                                           << "02|งานวิจัย|A|V00004";
    QTest::newRow("faculty typed as 01 and a name") << "100401" << "งานวิจัย" << "01 ชื่อ" << kActive << ""
                                                    << "01|งานวิจัย|A|";
    QTest::newRow("faculty typed as 01 alone") << "100401" << "งานวิจัย" << "01" << kCancelled << ""
                                               << "01|งานวิจัย|C|";
    QTest::newRow("faculty typed as 1, a faculty of its own") << "100401" << "งานวิจัย" << "1" << kActive << ""
                                                              << "1|งานวิจัย|A|";
    QTest::newRow("faculty typed without a blank") << "100401" << "งานวิจัย" << "01วิทยา" << kActive << ""
                                                   << "01|งานวิจัย|A|";
    // The first two characters of "1 สำนักงาน" are "1" and a blank; the
    // blank goes with the code, which the database matches to faculty 1.
    QTest::newRow("faculty 1 chosen from the list") << "100401" << "งานวิจัย" << "1 สำนักงาน" << kActive << ""
                                                    << "1 |งานวิจัย|A|";
    // "Closed" starts with C, so C is stored, the same as choosing kCancelled.
    QTest::newRow("status typed as Closed") << "100401" << "งานวิจัย" << "01" << "Closed" << "" << "01|งานวิจัย|C|";
    QTest::newRow("status typed as x") << "100401" << "งานวิจัย" << "01" << "x" << "" << "01|งานวิจัย|x|";
    QTest::newRow("status left empty") << "100401" << "งานวิจัย" << "01" << "" << "" << "01|งานวิจัย||";
    // 200101 exists only in profit centre 02 (added in addAccepted), so the duplicate check must
    // be limited to the session's profit centre.
    QTest::newRow("code taken only in another profit centre") << "200101" << "งานวิจัย" << "01" << kActive << "V1"
                                                              << "01|งานวิจัย|A|V1";
    // Quotes and SQL-looking text must be stored exactly as typed and must not change other rows;
    // the full table comparison in addAccepted proves no row was lost.
    QTest::newRow("quotes in every box") << "10'4" << "งาน'วิจัย" << "01" << kActive << "V'1" << "01|งาน'วิจัย|A|V'1";
    QTest::newRow("a statement in the name") << "100401" << "x'); DELETE FROM TLDR_DeptCode; --" << "01" << kActive
                                             << "" << "01|x'); DELETE FROM TLDR_DeptCode; --|A|";
    // Stored as typed; the expected row is built from the code column, so the table keeps "'OR'1"
    // as its Dept_Code.
    QTest::newRow("a condition in the code") << "'OR'1" << "งานวิจัย" << "01" << kActive << "" << "01|งานวิจัย|A|";
}

void TestEntryDeptCode::addAccepted()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, faculty);
    QFETCH(QString, status);
    QFETCH(QString, vendor);
    QFETCH(QString, stored);
    Fixture f;
    // Gives the "code taken only in another profit centre" row an existing 200101 to collide with;
    // it also appears in the expected table below.
    f.db.addDepartment({.profit = "02", .deptCode = "200101", .factCode = "03", .deptName = "งานนิติ"});
    f.open();
    f.click(f.w->btnAdd_Data1);
    // mode 1 marks adding; the edit button gives mode 2.
    QCOMPARE(f.w->mode(), 1);
    QVERIFY(f.w->Panel2->isVisible());
    QVERIFY(f.w->edtDept_Code2->isEnabled());
    f.fill(code, name, faculty, status, vendor);
    f.click(f.w->btnSave_data2);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmSave, kSaved}));
    // The first dialog must be a confirmation; without a yes answer nothing would be written.
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Confirm);
    QStringList expected = kStart;
    // The expected table is kStart plus the new profit centre 01 row and the profit centre 02 row
    // added above, sorted so insertion order does not matter.
    expected << "01|" + code + "|" + stored << "02|200101|03|งานนิติ|A|";
    expected.sort();
    QStringList all = f.all();
    all.sort();
    QCOMPARE(all, expected);
    QVERIFY(f.w->Panel2->isHidden());
    // The list is read again and shows the new department.
    QCOMPARE(f.grid().size(), 3);
    QCOMPARE(f.grid().filter("|" + code + "|" + name + "|").size(), 1);
}

void TestEntryDeptCode::addRefused_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("faculty");
    QTest::addColumn<QString>("message");
    // Checks run in a fixed order: code, then name, then faculty, then duplicate code. The
    // "before" rows fix that order by leaving two things wrong at once.
    QTest::newRow("empty code") << "" << "งานวิจัย" << "01" << kCodeRequired;
    QTest::newRow("empty code before an empty name") << "" << "" << "" << kCodeRequired;
    QTest::newRow("empty name") << "100401" << "" << "01" << kNameRequired;
    QTest::newRow("empty name before a missing faculty") << "100401" << "" << "99" << kNameRequired;
    QTest::newRow("faculty box empty") << "100401" << "งานวิจัย" << "" << kFacultyRequired;
    QTest::newRow("faculty not there") << "100401" << "งานวิจัย" << "09 ไม่มี" << kFacultyRequired;
    // Faculty 03 exists only under profit centre 02, so the faculty check must also be limited to
    // the session's profit centre.
    QTest::newRow("faculty of another profit centre only") << "100401" << "งานวิจัย" << "03 นิติศาสตร์"
                                                           << kFacultyRequired;
    // "2" matches no faculty code, while "1" in addAccepted does.
    QTest::newRow("one character that is no faculty") << "100401" << "งานวิจัย" << "2" << kFacultyRequired;
    QTest::newRow("a name where the code should be") << "100401" << "งานวิจัย" << "วิทยาศาสตร์" << kFacultyRequired;
    QTest::newRow("a missing faculty before a taken code") << "100101" << "งานวิจัย" << "09" << kFacultyRequired;
    // A taken code is reported with the existing department's name, here that of 01/100101.
    QTest::newRow("code taken in this profit centre") << "100101" << "งานวิจัย" << "01" << kDuplicate + "งานคลัง";
}

void TestEntryDeptCode::addRefused()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, faculty);
    QFETCH(QString, message);
    Fixture f;
    f.open();
    f.click(f.w->btnAdd_Data1);
    f.fill(code, name, faculty, kActive, "V9");
    f.click(f.w->btnSave_data2);
    // A refusal shows exactly one information box and no confirmation.
    QCOMPARE(f.dialogs.texts(), QStringList{message});
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Information);
    // The panel stays open with every box as typed, so the user can correct the entry; nothing is
    // written.
    QVERIFY(f.w->Panel2->isVisible());
    QCOMPARE(f.w->edtDept_Code2->text(), code);
    QCOMPARE(f.w->edtDept_Name2->text(), name);
    QCOMPARE(f.w->cmbFact_code2->currentText(), faculty);
    QCOMPARE(f.all(), kStart);
}

// Adding clears the three text boxes and enables the code box but leaves both combo boxes with
// whatever the last edit loaded: faculty 02 and the cancelled status of 100201.
void TestEntryDeptCode::addKeepsTheBoxesAsTheyWere()
{
    Fixture f;
    f.open();
    QVERIFY(f.select("100201"));
    f.click(f.w->btnEdit_Data1);
    QCOMPARE(f.w->cmbFact_code2->currentText(), QStringLiteral("02 เกษตรศาสตร์"));
    f.click(f.w->btnExit2);
    f.click(f.w->btnAdd_Data1);
    QCOMPARE(f.w->edtDept_Code2->text(), QString());
    QCOMPARE(f.w->edtDept_Name2->text(), QString());
    QCOMPARE(f.w->edtVendor_ID2->text(), QString());
    QVERIFY(f.w->edtDept_Code2->isEnabled());
    QCOMPARE(f.w->cmbFact_code2->currentText(), QStringLiteral("02 เกษตรศาสตร์"));
    QCOMPARE(f.w->cmbDept_status2->currentText(), kCancelled);
}

void TestEntryDeptCode::editShowsTheDepartment_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("boxes"); // code, name, faculty, status, vendor
    QTest::newRow("in use, with a vendor")
        << "100101" << QStringList{"100101", "งานคลัง", "01 วิทยาศาสตร์", kActive, "V00001"};
    QTest::newRow("cancelled, no vendor")
        << "100201" << QStringList{"100201", "งานพัสดุ", "02 เกษตรศาสตร์", kCancelled, ""};
}

void TestEntryDeptCode::editShowsTheDepartment()
{
    QFETCH(QString, code);
    QFETCH(QStringList, boxes);
    Fixture f;
    f.open();
    QVERIFY(f.select(code));
    f.click(f.w->btnEdit_Data1);
    // mode 2 marks editing; the code box is disabled so the key of the row being changed cannot be
    // edited.
    QCOMPARE(f.w->mode(), 2);
    QVERIFY(f.w->Panel2->isVisible());
    QVERIFY(!f.w->edtDept_Code2->isEnabled());
    QCOMPARE((QStringList{f.w->edtDept_Code2->text(), f.w->edtDept_Name2->text(), f.w->cmbFact_code2->currentText(),
                          f.w->cmbDept_status2->currentText(), f.w->edtVendor_ID2->text()}),
             boxes);
}

void TestEntryDeptCode::editChangesOnlyThisProfitCentresDepartment()
{
    Fixture f;
    f.open();
    QVERIFY(f.select("100101"));
    f.click(f.w->btnEdit_Data1);
    f.w->edtDept_Name2->setText("งาน'การเงิน");
    // Index 1 is "02 เกษตรศาสตร์" in the faculty box and kCancelled in the status box.
    f.w->cmbFact_code2->setCurrentIndex(1);
    f.w->cmbDept_status2->setCurrentIndex(1);
    f.w->edtVendor_ID2->setText("");
    f.click(f.w->btnSave_data2);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmSave, kSaved}));
    // Only profit centre 01's 100101 changes; profit centre 02's department with the same code
    // keeps its name, faculty, status and vendor.
    QCOMPARE(f.all(), (QStringList{"01|100101|02|งาน'การเงิน|C|", "01|100201|02|งานพัสดุ|C|",
                                   "02|100101|01|งานบุคคล|A|V00009"}));
    QCOMPARE(f.grid(), (QStringList{"1|100101|งาน'การเงิน|02|เกษตรศาสตร์|C|", "2|100201|งานพัสดุ|02|เกษตรศาสตร์|C|"}));
    QVERIFY(f.w->Panel2->isHidden());
}

void TestEntryDeptCode::typedStatusIsStoredAndShownOnEdit()
{
    Fixture f;
    f.open();
    QVERIFY(f.ready());
    f.click(f.w->btnAdd_Data1);
    f.fill("100401", "งานวิจัย", "01 ชื่อ", "", "");
    // Focus and a selected text let the typed "x" replace whatever the status box holds.
    f.w->cmbDept_status2->setFocus();
    f.w->cmbDept_status2->lineEdit()->selectAll();
    test::typeText(f.w->cmbDept_status2, "x");
    QCOMPARE(f.w->cmbDept_status2->currentText(), QStringLiteral("x"));
    f.click(f.w->btnSave_data2);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmSave, kSaved}));
    QVERIFY(f.all().contains("01|100401|01|งานวิจัย|x|"));
    // Typed status never joins the list.
    QCOMPARE(f.comboItems(f.w->cmbDept_status2), (QStringList{kActive, kCancelled}));
    // Field 5 of a grid row is the status column, which shows the stored x.
    QCOMPARE(f.grid().filter("|100401|").value(0).section('|', 5, 5), QStringLiteral("x"));

    QVERIFY(f.select("100401"));
    f.click(f.w->btnEdit_Data1);
    // Editing a row whose stored status is x loads the cancelled item into the status box.
    QCOMPARE(f.w->cmbDept_status2->currentText(), kCancelled);
}

void TestEntryDeptCode::editOfTheEmptyRow()
{
    Fixture f(false);
    f.db.addFaculty({.profit = "01", .factCode = "01", .factName = "วิทยาศาสตร์"});
    f.open();
    // Set before editing to show that opening the edit panel on the blank row clears the vendor
    // box.
    f.w->edtVendor_ID2->setText("V1");
    f.click(f.w->btnEdit_Data1);
    QVERIFY(f.w->Panel2->isVisible());
    QCOMPARE((QStringList{f.w->edtDept_Code2->text(), f.w->edtDept_Name2->text(), f.w->cmbFact_code2->currentText(),
                          f.w->cmbDept_status2->currentText(), f.w->edtVendor_ID2->text()}),
             (QStringList{"", "", "", kCancelled, ""}));
    QVERIFY(!f.w->edtDept_Code2->isEnabled());
    f.w->edtDept_Name2->setText("งานวิจัย");
    f.w->cmbFact_code2->setCurrentIndex(0);
    f.click(f.w->btnSave_data2);
    // The disabled code box stays empty, so saving stops at the first check and nothing is
    // inserted.
    QCOMPARE(f.dialogs.texts(), QStringList{kCodeRequired});
    QCOMPARE(f.db.count("TLDR_DeptCode"), 0);
}

void TestEntryDeptCode::editOfARowDeletedMeanwhile()
{
    Fixture f;
    f.open();
    QVERIFY(f.select("100201"));
    f.click(f.w->btnEdit_Data1);
    // A separate connection to the same database file plays a second workstation that removes the
    // row while its edit panel is open.
    auto other = test::otherWorkstation(f.db.path());
    test::run(*other, "DELETE FROM TLDR_DeptCode WHERE Profit_code = '01' AND Dept_Code = '100201'");
    f.click(f.w->btnSave_data2);
    // The confirmation still comes first; the missing row is found only when saving, after which
    // the list is reloaded and the panel closed.
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmSave, kVanished}));
    QCOMPARE(f.all(), (QStringList{kStart[0], kStart[2]}));
    QCOMPARE(f.grid(), QStringList{"1|100101|งานคลัง|01|วิทยาศาสตร์|A|V00001"});
    QVERIFY(f.w->Panel2->isHidden());
}

void TestEntryDeptCode::remove_data()
{
    QTest::addColumn<QString>("loanProfit"); // "" for no loan
    QTest::addColumn<QString>("loanDept");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("listed");
    // deleted is what remains after 01/100101 goes; one and both are the grids with and without
    // it.
    const QStringList deleted{kStart[1], kStart[2]};
    const QStringList one{"1|100201|งานพัสดุ|02|เกษตรศาสตร์|C|"};
    const QStringList both{"1|100101|งานคลัง|01|วิทยาศาสตร์|A|V00001", "2|100201|งานพัสดุ|02|เกษตรศาสตร์|C|"};
    QTest::newRow("no loan") << "" << "" << QStringList{kConfirmDelete, kDeleted} << deleted << one;
    // Only a loan with both the same profit centre and the same department code blocks the delete;
    // the next two rows each match just one of these and the delete goes ahead.
    QTest::newRow("a loan of this profit centre") << "01" << "100101" << QStringList{kUsed} << kStart << both;
    QTest::newRow("a loan of another profit centre with that code")
        << "02" << "100101" << QStringList{kConfirmDelete, kDeleted} << deleted << one;
    QTest::newRow("a loan of another department")
        << "01" << "100201" << QStringList{kConfirmDelete, kDeleted} << deleted << one;
}

void TestEntryDeptCode::remove()
{
    QFETCH(QString, loanProfit);
    QFETCH(QString, loanDept);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, left);
    QFETCH(QStringList, listed);
    Fixture f;
    // The loan must exist before the window opens; an empty loanProfit means no loan row.
    if (!loanProfit.isEmpty())
        f.db.addContract({.profit = loanProfit, .contractId = "01/2567", .factCode = "01", .deptCode = loanDept});
    f.open();
    QVERIFY(f.select("100101"));
    f.click(f.w->btnDelete_Data);
    // A blocked delete shows kUsed alone, without asking first.
    QCOMPARE(f.dialogs.texts(), messages);
    QCOMPARE(f.all(), left);
    QCOMPARE(f.grid(), listed);
}

void TestEntryDeptCode::deletingTheLastDepartmentEmptiesTheRow()
{
    Fixture f(false);
    f.db.addFaculty({.profit = "01", .factCode = "01", .factName = "วิทยาศาสตร์"});
    f.db.addDepartment({.profit = "01", .deptCode = "100101", .factCode = "01", .deptName = "งานคลัง",
                        .vendorId = "V00001"});
    f.open();
    QCOMPARE(f.grid(), QStringList{"1|100101|งานคลัง|01|วิทยาศาสตร์|A|V00001"});
    f.click(f.w->btnDelete_Data);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmDelete, kDeleted}));
    // Removing the only department leaves the title plus one blank row, as with an empty list.
    QCOMPARE(f.w->StringGrid1->rowCount(), 2);
    QCOMPARE(f.grid(), QStringList{"||||||"});
}

void TestEntryDeptCode::deleteOnTheEmptyList()
{
    Fixture f(false);
    // The contract with an empty department code and the profit centre 02 department with an empty
    // code both exist so that the blank row's empty code cannot match either; the window must
    // still report kNothing.
    f.db.addContract({.profit = "01", .contractId = "01/2567", .factCode = "", .deptCode = ""});
    f.db.addDepartment({.profit = "02", .deptCode = "", .factCode = "01", .deptName = "ไม่มีรหัส"});
    f.open();
    f.click(f.w->btnDelete_Data);
    QCOMPARE(f.dialogs.texts(), QStringList{kNothing});
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Information);
    // The profit centre 02 department with an empty code survives.
    QCOMPARE(f.db.count("TLDR_DeptCode"), 1);
}

void TestEntryDeptCode::deleteOfARowDeletedMeanwhile()
{
    Fixture f;
    f.open();
    QVERIFY(f.select("100201"));
    auto other = test::otherWorkstation(f.db.path());
    // The row disappears after it is selected but before Delete is pressed.
    test::run(*other, "DELETE FROM TLDR_DeptCode WHERE Profit_code = '01' AND Dept_Code = '100201'");
    f.click(f.w->btnDelete_Data);
    // The confirmation comes before the row is found gone; the grid is then reloaded without it.
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmDelete, kVanished}));
    QCOMPARE(f.grid(), QStringList{"1|100101|งานคลัง|01|วิทยาศาสตร์|A|V00001"});
}

void TestEntryDeptCode::cancelWritesNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("panelOpen");
    QTest::newRow("add") << "add" << kConfirmSave << true;
    QTest::newRow("edit") << "edit" << kConfirmSave << true;
    QTest::newRow("delete") << "delete" << kConfirmDelete << false;
}

void TestEntryDeptCode::cancelWritesNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, question);
    QFETCH(bool, panelOpen);
    Fixture f;
    f.open();
    QVERIFY(f.select("100201"));
    if (action == "add") {
        f.click(f.w->btnAdd_Data1);
        f.fill("100401", "งานวิจัย", "01", kActive, "");
    } else if (action == "edit") {
        f.click(f.w->btnEdit_Data1);
        f.w->edtDept_Name2->setText("อื่น");
    }
    // Answers the next confirmation with no.
    f.dialogs.answerNext(false);
    f.click(action == "delete" ? f.w->btnDelete_Data : f.w->btnSave_data2);
    QCOMPARE(f.dialogs.texts(), QStringList{question});
    QCOMPARE(f.dialogs.shown()[0].kind, Shown::Confirm);
    QCOMPARE(f.all(), kStart);
    // For add and edit the panel stays open after a no; delete never opens it.
    QCOMPARE(f.w->Panel2->isVisible(), panelOpen);
}

void TestEntryDeptCode::secondUserAddingTheSameCode()
{
    Fixture f;
    f.open();
    f.click(f.w->btnAdd_Data1);
    f.fill("100401", "งานวิจัย", "01", kActive, "");
    auto other = test::otherWorkstation(f.db.path());
    // The callback runs just before the next confirmation is shown, so the other workstation
    // inserts 100401 after the checks but before the user answers.
    test::BeforeNextConfirm race([&] {
        test::run(*other, "INSERT INTO TLDR_DeptCode (Profit_code, Dept_Code, Fact_code, Dept_Name, Dept_status, Vendor_ID)"
                          " VALUES ('01', '100401', '02', 'งานอื่น', 'A', '')");
    });
    f.click(f.w->btnSave_data2);
    QVERIFY(race.ran());
    // The taken code is found after the yes answer, and the message names the other user's
    // department, not the one typed here.
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmSave, kDuplicate + "งานอื่น"}));
    QCOMPARE(test::rows(f.db.connection(), "SELECT Dept_Name FROM TLDR_DeptCode WHERE Dept_Code = '100401'"),
             QStringList{"งานอื่น"});
    // The other user's row is kept and the panel stays open with this user's entry.
    QVERIFY(f.w->Panel2->isVisible());
}

void TestEntryDeptCode::loanRecordedWhileDeleteIsAsked()
{
    Fixture f;
    f.open();
    QVERIFY(f.select("100201"));
    auto other = test::otherWorkstation(f.db.path());
    // A loan for 01/100201 is recorded while the delete question is open.
    test::BeforeNextConfirm race([&] {
        test::run(*other, "INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, Fact_code, Dept_Code)"
                          " VALUES ('01', '02/2567', '02', '100201')");
    });
    f.click(f.w->btnDelete_Data);
    QVERIFY(race.ran());
    // The loan check runs again after the yes answer, so the delete is refused with kUsed and all
    // rows remain.
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmDelete, kUsed}));
    QCOMPARE(f.all(), kStart);
}

void TestEntryDeptCode::databaseErrorsReachTheErrorBox()
{
    {
        Fixture f;
        // Without the loan table the delete's loan check fails; exactly one error box appears and
        // names the table.
        f.db.exec({"DROP TABLE TLD_Main_LoanDebtor"});
        f.open();
        QVERIFY(f.select("100101"));
        f.click(f.w->btnDelete_Data);
        QCOMPARE(f.dialogs.shown().size(), size_t(1));
        QCOMPARE(f.dialogs.shown()[0].kind, Shown::Error);
        QVERIFY2(f.dialogs.lastText().contains("TLD_Main_LoanDebtor"), qPrintable(f.dialogs.lastText()));
        QCOMPARE(f.all(), kStart);
    }
    {
        // Departments can be read but not written: the insert's own error is
        // shown, not taken for a taken code.
        Fixture f;
        // The departments become a read-only view over a renamed table, so listing still works but
        // the insert fails.
        f.db.exec({"ALTER TABLE TLDR_DeptCode RENAME TO DeptCode_store"});
        f.db.exec({"CREATE VIEW TLDR_DeptCode AS SELECT * FROM DeptCode_store"});
        f.open();
        f.click(f.w->btnAdd_Data1);
        f.fill("100401", "งานวิจัย", "01", kActive, "");
        f.click(f.w->btnSave_data2);
        // Confirmation first, then the insert's error text, which mentions the view, instead of
        // kDuplicate; the stored table keeps its three rows.
        QCOMPARE(f.dialogs.texts().size(), 2);
        QCOMPARE(f.dialogs.shown()[1].kind, Shown::Error);
        QVERIFY2(f.dialogs.lastText().contains("view"), qPrintable(f.dialogs.lastText()));
        QCOMPARE(f.db.count("DeptCode_store"), 3);
    }
}

void TestEntryDeptCode::enterWalksThePanel()
{
    Fixture f;
    f.open();
    QVERIFY(f.ready());
    f.click(f.w->btnAdd_Data1);
    // Adding puts focus on the code box.
    QCOMPARE(QApplication::focusWidget(), f.w->edtDept_Code2);
    test::typeText(f.w->edtDept_Code2, "100401");
    test::pressEnter(f.w->edtDept_Code2);
    QCOMPARE(QApplication::focusWidget(), f.w->edtDept_Name2);
    test::typeText(f.w->edtDept_Name2, "งานวิจัย");
    test::pressEnter(f.w->edtDept_Name2);
    QCOMPARE(QApplication::focusWidget(), f.w->cmbFact_code2);
    // Enter moves on without adding the typed or shown text to the faculty or status list, as the
    // counts below confirm.
    test::pressEnter(f.w->cmbFact_code2);
    QCOMPARE(QApplication::focusWidget(), f.w->cmbDept_status2);
    test::pressEnter(f.w->cmbDept_status2);
    QCOMPARE(QApplication::focusWidget(), f.w->edtVendor_ID2);
    // The vendor box keeps Enter to itself.
    test::typeText(f.w->edtVendor_ID2, "V4");
    test::pressEnter(f.w->edtVendor_ID2);
    // Enter in the vendor box neither moves focus nor saves; no dialog appears until the save
    // button is clicked.
    QCOMPARE(QApplication::focusWidget(), f.w->edtVendor_ID2);
    QCOMPARE(f.dialogs.texts(), QStringList());
    // Enter in the combo boxes added nothing to their lists.
    QCOMPARE(f.w->cmbFact_code2->count(), 3);
    QCOMPARE(f.w->cmbDept_status2->count(), 2);
    f.click(f.w->btnSave_data2);
    QCOMPARE(f.dialogs.texts(), (QStringList{kConfirmSave, kSaved}));
    // The faculty and status boxes keep their first items, 01 and kActive, giving 01 and A.
    QVERIFY(f.all().contains("01|100401|01|งานวิจัย|A|V4"));
}

void TestEntryDeptCode::exitButtons()
{
    Fixture f;
    f.open();
    QVERIFY(f.ready());
    f.click(f.w->btnAdd_Data1);
    f.fill("100401", "งานวิจัย", "01", kActive, "");
    // btnExit2 hides the panel without saving or asking; the window itself stays open.
    f.click(f.w->btnExit2);
    QVERIFY(f.w->Panel2->isHidden());
    QVERIFY(f.w->isVisible());
    // Button3 closes the window and removes its subwindow from the MDI area, again without any
    // dialog or write.
    f.click(f.w->Button3);
    QVERIFY(f.w->isHidden());
    QCOMPARE(f.area->subWindowList().size(), 0);
    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(f.all(), kStart);
}

LD_APP_TEST_MAIN(TestEntryDeptCode)
#include "test_entry_deptcode.moc"
