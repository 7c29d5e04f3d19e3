// The worksheet export: a report grid laid out on a new workbook file by a
// per-report layout, read back from the file written.
#include "platform/sheet/SheetError.h"
#include "platform/sheet/Workbook.h"
#include "support/XlsxInspector.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/StringGrid.h"
#include "reports/worksheet_export.h"
#include "support/AppTestMain.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ld;
using namespace ld::reports;
using test::CellFormat;
using sheet::HAlign;
using sheet::VAlign;
using test::XlsxInspector;

namespace {

// A one-title-row layout shaped like the stored-totals report: eight grid
// columns, the frame taken to a ninth, money in column G.
SheetLayout oneRowLayout()
{
    SheetLayout l;
    l.fileStem = QStringLiteral("report3");
    // With lastColumn 9 the title centring, the header fill and frame, and the data frame all run
    // to column I, one past the grid's eight columns; oneTitleRowReport checks each of these up to
    // column 9.
    l.lastColumn = 9;
    l.title = QStringLiteral("3. รายงานการส่งใช้ กับ Transaction");
    // An empty font name leaves the workbook's standard font, which oneTitleRowReport reads back
    // as Calibri in cell A1.
    l.titleFont = {QString(), 16, DarkBlue, false};
    l.asOfFont = {QString(), 14, DarkBlue, false};
    l.headerRow.fontSize = 12;
    l.headerRow.fontColor = DarkBlue;
    l.headerRow.fill = LightBlue;
    l.headerRow.align = HAlign::Center;
    // With false the header keeps its own 12-point size; threeRowLayout leaves this flag alone,
    // and its header cell B4 reads back at the data font's 16.
    l.headerTakesDataFont = false;
    l.dataFont = {QString(), 12, std::nullopt, false};
    // An empty number format leaves a column at "General", so A, F and H only change alignment; E
    // has no entry and stays General with the default alignment.
    l.columnFormats = {{QStringLiteral("G"), MoneyFormat, HAlign::Right},
                       {QStringLiteral("A"), QString(), HAlign::Center},
                       {QStringLiteral("F"), QString(), HAlign::Center},
                       {QStringLiteral("H"), QString(), HAlign::Center}};
    // Eleven widths cover columns A to K, two beyond the frame, and are checked back within 0.08
    // each.
    l.columnWidths = {4, 11, 18, 18, 30, 17, 17, 17, 18, 8.9, 9.5};
    // Rows 1 to 4, meaning title, as-of, spacer and header, repeat on every printed page; they
    // read back as "$1:$4".
    l.printTitleLastRow = 4;
    return l;
}

// Grid row 0 is the header and lands in sheet row 4.
const QStringList titles = {"ลำดับ ", "เลขที่สัญญา", "รหัสหน่วยงาน", "ชื่อผู้ยืม", "จำนวนเงินยืม",
                            "จำนวนเงินส่งใช้", "ส่งใช้ Transation", "วัตถุประส่งสค์"};

RowsTable oneRowGrid()
{
    RowsTable t;
    t.addRow(titles);
    // "10,000.00" is stored as the number 10000, while "05/2566" and "001234" stay text, the
    // latter keeping its leading zeros.
    t.addRow({"1", "05/2566", "001234", "นายสมชาย ใจดี", "10,000.00", "5,000.00", "4,500.00", "ไปราชการ"});
    // A leading apostrophe forces text and is dropped: "'12/2566" reads back as "12/2566" and
    // "'1,234.50" as the text "1,234.50".
    t.addRow({"2", "'12/2566", "D01", "'1,234.50", "1,234,567.89", "0.00", "-2,500.00", "อบรม"});
    return t;
}

// A three-title-row layout shaped like the outstanding-by-faculty report,
// paging at "PB" rows.
SheetLayout threeRowLayout()
{
    SheetLayout l;
    l.fileStem = QStringLiteral("report1.1");
    l.title = QStringLiteral("รายงานเงินยืม ของ มหาวิทยาลัยควีวา");
    l.titleFont = {ReportFont, 20, DarkBlue, false};
    // Fills sheet row 2; oneRowLayout sets no as-of text, so its row 2 stays empty.
    l.asOfText = asOfDateText(QStringLiteral("05/01/2567"));
    l.asOfFont = {ReportFont, 18, DarkBlue, false};
    // Sheet row 3, the spacer, reads back with height 10.
    l.row3Height = 10;
    l.headerRow.fontSize = 12;
    l.headerRow.align = HAlign::Center;
    l.dataFont = {ReportFont, 16, std::nullopt, false};
    // Grid rows marked "PB" become empty sheet rows with a page break before them, with no white
    // fill; without this flag the marker is copied as ordinary text.
    l.pageBreakMarkers = true;
    // "C:D" covers both money columns with one entry.
    l.columnFormats = {{QStringLiteral("C:D"), MoneyFormat, HAlign::Right}, {QStringLiteral("A"), QString(), HAlign::Center}};
    // No lastColumn is set here, so the frame ends at the grid's fourth column.
    l.columnWidths = {4, 30, 13, 13};
    // Grid rows 0 to 2 form the header in sheet rows 4 to 6, and data starts in sheet row 7.
    l.headerRows = 3;
    // These addresses are sheet cells, not grid positions.
    l.headerAlignments = {{QStringLiteral("A4:B6"), HAlign::Center, VAlign::Center},
                          {QStringLiteral("C4:D4"), HAlign::CenterAcrossSelection, VAlign::Center}};
    l.headerMerges = {QStringLiteral("A4:A6"), QStringLiteral("B4:B6"), QStringLiteral("C4:D4"),
                      QStringLiteral("C5:C6"), QStringLiteral("D5:D6")};
    l.page.orientation = sheet::Orientation::Landscape;
    // Matches the three header rows, so rows 1 to 6 repeat on every page.
    l.printTitleLastRow = 6;
    return l;
}

// Only a continuous thin line with no colour reads as "thin", so any other style, weight or colour
// fails the comparisons against "thin".
QString sideText(const std::optional<sheet::Border>& b)
{
    if (!b)
        return QStringLiteral("-");
    return b->style == sheet::LineStyle::Continuous && b->weight == sheet::BorderWeight::Thin && !b->color
        ? QStringLiteral("thin")
        : QStringLiteral("other");
}

// "left top bottom right" of a cell, "-" for no line.
QString sides(const XlsxInspector& in, int row, int col)
{
    const CellFormat f = in.format(row, col);
    return QStringList{sideText(f.left), sideText(f.top), sideText(f.bottom), sideText(f.right)}.join(u' ');
}

} // namespace

// Lets QTest::addColumn and QTEST carry the enum in typedCells' data rows.
Q_DECLARE_METATYPE(ld::reports::TypedCell::Kind)

class TestWorksheetExport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typedCells_data();
    void typedCells();
    void asOfText();

    void oneTitleRowReport();
    void gridWithOnlyItsTitleRows_data();
    void gridWithOnlyItsTitleRows();
    void threeRowHeaderWithPageBreakMarkers();
    void markerRowsAreCopiedWhereTheLayoutDoesNotPage();
    void columnsBeyondTheOld57();
    void exportFromAStringGrid();

    void neverOverwritesAFile();
    void noApplicationToOpenTheFile();
    void unwritableFolderReachesTheErrorBox();

private:
    QString export_(const TextTable& grid, const SheetLayout& layout);
    // Recreated in every init, so each test writes into its own empty folder, and the previous one
    // is removed when the pointer is replaced.
    std::unique_ptr<QTemporaryDir> dir_;
    QStringList opened_;
    // The opener that was in place before init, put back by cleanup.
    WorkbookOpener previous_;
};

void TestWorksheetExport::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The "exports" folder is not created here; the export creates it, as oneTitleRowReport finds
    // its file inside it.
    setExportFolder(dir_->filePath(QStringLiteral("exports")));
    opened_.clear();
    // Replaces the opener so that no application is launched. It records each path and reports
    // success, and the returned opener is kept for cleanup.
    previous_ = setWorkbookOpener([this](const QString& path) {
        opened_ << path;
        return true;
    });
}

void TestWorksheetExport::cleanup()
{
    setWorkbookOpener(previous_);
    // An empty folder path clears the setting so it cannot leak into the next test.
    setExportFolder(QString());
}

QString TestWorksheetExport::export_(const TextTable& grid, const SheetLayout& layout)
{
    return exportWorksheet(grid, layout);
}

void TestWorksheetExport::typedCells_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<TypedCell::Kind>("kind");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    // The rows below show the rule: grouped thousands with exactly two decimals, or a plain
    // integer with no leading zero, become numbers, and near misses stay text unchanged.
    const auto num = TypedCell::Number;
    const auto txt = TypedCell::Text;
    const auto none = TypedCell::Empty;
    QTest::newRow("money") << "1,234.50" << num << 1234.5 << "";
    QTest::newRow("negative money") << "-2,500.00" << num << -2500.0 << "";
    QTest::newRow("millions") << "1,234,567.89" << num << 1234567.89 << "";
    QTest::newRow("zero amount") << "0.00" << num << 0.0 << "";
    QTest::newRow("small amount") << "12.05" << num << 12.05 << "";
    QTest::newRow("running number") << "42" << num << 42.0 << "";
    QTest::newRow("negative integer") << "-7" << num << -7.0 << "";
    QTest::newRow("zero") << "0" << num << 0.0 << "";
    // The slash keeps a contract number as text.
    QTest::newRow("contract number") << "05/2566" << txt << 0.0 << "05/2566";
    // A leading zero keeps "001234" as text, while "0" alone is a number.
    QTest::newRow("leading zeros") << "001234" << txt << 0.0 << "001234";
    // The apostrophe forces text and is removed from the stored value.
    QTest::newRow("apostrophe date") << "'05/01/2567" << txt << 0.0 << "05/01/2567";
    QTest::newRow("apostrophe money stays text") << "'1,234.50" << txt << 0.0 << "1,234.50";
    // Dropping the apostrophe leaves nothing, so the cell is Empty, the same as "".
    QTest::newRow("only an apostrophe") << "'" << none << 0.0 << "";
    QTest::newRow("empty") << "" << none << 0.0 << "";
    // Each of these misses the money pattern in one point: no grouping, one decimal, no decimals,
    // a misplaced comma, or a leading zero.
    QTest::newRow("ungrouped decimals") << "1234.50" << txt << 0.0 << "1234.50";
    QTest::newRow("one decimal") << "1,234.5" << txt << 0.0 << "1,234.5";
    QTest::newRow("grouping without decimals") << "1,234" << txt << 0.0 << "1,234";
    QTest::newRow("misplaced comma") << "12,34.00" << txt << 0.0 << "12,34.00";
    QTest::newRow("leading zero money") << "01,234.00" << txt << 0.0 << "01,234.00";
    // Sixteen digits stay text, so long identifiers keep every digit.
    QTest::newRow("16 digits") << "1234567890123456" << txt << 0.0 << "1234567890123456";
    // Surrounding blanks are kept and make the value text.
    QTest::newRow("blank around") << " 12" << txt << 0.0 << " 12";
    QTest::newRow("exponent") << "1e5" << txt << 0.0 << "1e5";
    QTest::newRow("Thai") << "ไม่พบข้อมูลที่ต้องการ" << txt << 0.0 << "ไม่พบข้อมูลที่ต้องการ";
    QTest::newRow("marker") << "PB" << txt << 0.0 << "PB";
}

void TestWorksheetExport::typedCells()
{
    QFETCH(QString, typed);
    const TypedCell cell = typedCell(typed);
    QTEST(cell.kind, "kind");
    // The number is compared only for Number cells; the other rows give 0.0 there, and that value
    // is not checked.
    if (cell.kind == TypedCell::Number)
        QTEST(cell.number, "number");
    // Text is compared for every kind; Number and Empty cells are expected to carry an empty text.
    QTEST(cell.text, "text");
}

void TestWorksheetExport::asOfText()
{
    // The day keeps its leading zero, the month number becomes the month name, and the year is
    // kept as given.
    QCOMPARE(asOfDateText(QStringLiteral("05/01/2567")), QStringLiteral("ณ วันที่ 05 มกราคม พ.ศ.2567"));
    QCOMPARE(asOfDateText(QStringLiteral("31/12/2566")), QStringLiteral("ณ วันที่ 31 ธันวาคม พ.ศ.2566"));
}

void TestWorksheetExport::oneTitleRowReport()
{
    const QString path = export_(oneRowGrid(), oneRowLayout());
    // Exactly one open request is made, and it is for the returned path.
    QCOMPARE(opened_, QStringList({path})); // the file written is the one opened
    QCOMPARE(QFileInfo(path).dir().absolutePath(), QDir(dir_->filePath(QStringLiteral("exports"))).absolutePath());
    // The name is the layout's fileStem, an underscore, then a timestamp; neverOverwritesAFile
    // shows the exact form.
    QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("report3_")));
    QVERIFY(path.endsWith(QStringLiteral(".xlsx")));

    const sheet::Workbook book = sheet::readFirstSheet(path);
    // The sheet name is fixed; the layout does not set it.
    QCOMPARE(book.sheetName(), QStringLiteral("เงินยืม"));
    QCOMPARE(book.cell(1, 1), QStringLiteral("3. รายงานการส่งใช้ กับ Transaction"));
    // oneRowLayout has no as-of text, so row 2 is empty, and row 3 is the empty spacer.
    QCOMPARE(book.cell(2, 1), QString());
    QCOMPARE(book.cell(3, 1), QString());
    for (int c = 0; c < titles.size(); ++c)
        QCOMPARE(book.cell(4, c + 1), titles[c]);
    // Rows 1 to 3 are title, as-of and spacer, row 4 the header, and rows 5 and 6 the two data
    // rows: grid row 2 is sheet row 6.
    QCOMPARE(book.rowCount(), 6); // grid row r in sheet row r + 4

    const XlsxInspector in(path);
    // Values: money and integers as numbers, the rest as texts.
    using K = XlsxInspector::ValueKind;
    // Each tuple holds row, column, expected kind and stored value. "10,000.00" is stored as
    // "10000", and I6 is None because the grid has only eight columns.
    const std::vector<std::tuple<int, int, K, QString>> cells = {
        {5, 1, K::Number, "1"},       {5, 2, K::Text, "05/2566"},   {5, 3, K::Text, "001234"},
        {5, 5, K::Number, "10000"},   {5, 7, K::Number, "4500"},    {5, 8, K::Text, "ไปราชการ"},
        {6, 2, K::Text, "12/2566"},   {6, 4, K::Text, "1,234.50"},  {6, 5, K::Number, "1234567.89"},
        {6, 6, K::Number, "0"},       {6, 7, K::Number, "-2500"},   {6, 9, K::None, ""}};
    for (const auto& [row, col, kind, value] : cells) {
        const QString where = sheet::cellAddress(row, col);
        // The cell address goes into the failure message so a failing cell can be found.
        QVERIFY2(in.kind(row, col) == kind, qPrintable(where));
        QVERIFY2(in.value(row, col) == value, qPrintable(where + u' ' + in.value(row, col)));
    }

    // Title and as-of rows centred across A to I.
    for (int row : {1, 2})
        for (int col = 1; col <= 9; ++col)
            QCOMPARE(in.format(row, col).hAlign, HAlign::CenterAcrossSelection);
    QCOMPARE(in.format(1, 1).fontSize, 16.0);
    QCOMPARE(in.format(1, 1).fontColor, std::optional<sheet::Rgb>(DarkBlue));
    QCOMPARE(in.format(1, 1).fontName, QStringLiteral("Calibri")); // no name: the standard font
    QCOMPARE(in.format(2, 1).fontSize, 14.0);
    // The spacer row takes the as-of font.
    QCOMPARE(in.format(3, 1).fontSize, 14.0);
    QCOMPARE(in.format(3, 1).fontColor, std::optional<sheet::Rgb>(DarkBlue));

    // Header row: light blue, dark blue 12, centred, framed, A to I.
    for (int col = 1; col <= 9; ++col) {
        const CellFormat f = in.format(4, col);
        QCOMPARE(f.fill, std::optional<sheet::Rgb>(LightBlue));
        QCOMPARE(f.fontColor, std::optional<sheet::Rgb>(DarkBlue));
        QCOMPARE(f.fontSize, 12.0);
        QCOMPARE(f.hAlign, HAlign::Center);
        QCOMPARE(sides(in, 4, col), QStringLiteral("thin thin thin thin"));
    }

    // Data: white fill on the grid's columns, the data font, column formats.
    for (int row : {5, 6}) {
        // White fill covers only the grid's eight columns; I5 and I6 are framed but unfilled.
        for (int col = 1; col <= 8; ++col) {
            QCOMPARE(in.format(row, col).fill, std::optional<sheet::Rgb>(White));
            QCOMPARE(in.format(row, col).fontSize, 12.0);
        }
        QCOMPARE(in.format(row, 9).fill, std::nullopt);
        QCOMPARE(in.format(row, 7).numberFormat, MoneyFormat);
        QCOMPARE(in.format(row, 7).hAlign, HAlign::Right);
        // Column E has no format entry and F has an empty one, so both stay General.
        QCOMPARE(in.format(row, 5).numberFormat, QStringLiteral("General"));
        QCOMPARE(in.format(row, 6).numberFormat, QStringLiteral("General"));
        for (int col : {1, 6, 8})
            QCOMPARE(in.format(row, col).hAlign, HAlign::Center);
        // Column B has no format entry and keeps General alignment.
        QCOMPARE(in.format(row, 2).hAlign, HAlign::General);
    }
    // With three grid rows, formats reach sheet row 3 + 4 = 7, one row past the data.
    QCOMPARE(in.format(7, 7).numberFormat, MoneyFormat); // formats reach row n + 4

    // Data block A5:I6: outer edges and column rules, no rules between rows.
    QCOMPARE(sides(in, 5, 1), QStringLiteral("thin thin - thin"));
    QCOMPARE(sides(in, 5, 5), QStringLiteral("thin thin - thin"));
    QCOMPARE(sides(in, 6, 5), QStringLiteral("thin - thin thin"));
    QCOMPARE(sides(in, 6, 9), QStringLiteral("thin - thin thin"));
    // Column J is outside the frame.
    QCOMPARE(sides(in, 5, 10), QStringLiteral("- - - -"));

    QCOMPARE(in.merges(), QStringList());
    const double widths[] = {4, 11, 18, 18, 30, 17, 17, 17, 18, 8.9, 9.5};
    // value_or(-1) makes a missing width fail the check.
    for (int i = 0; i < 11; ++i)
        QVERIFY2(qAbs(in.columnWidth(i + 1).value_or(-1) - widths[i]) < 0.08, qPrintable(QString::number(i + 1)));

    const sheet::PageSetup p = in.pageSetup();
    // oneRowLayout sets none of these page values, yet each is checked, the landscape orientation
    // included.
    QCOMPARE(p.leftHeader, QStringLiteral("Page &P From &N"));
    QCOMPARE(p.rightHeader, QStringLiteral("(Vev001)"));
    QVERIFY(!p.leftFooter.isEmpty());
    QCOMPARE(p.rightFooter, QStringLiteral("&D &T"));
    const std::pair<double, double> margins[] = {{p.leftMargin, 20}, {p.rightMargin, 20}, {p.topMargin, 70},
                                                 {p.bottomMargin, 45}, {p.headerMargin, 20}, {p.footerMargin, 20}};
    for (const auto& [got, want] : margins)
        QVERIFY2(qAbs(got - want) < 0.01, qPrintable(QString::number(got)));
    QCOMPARE(p.orientation, sheet::Orientation::Landscape);
    QCOMPARE(p.paperSize, 9);
    QCOMPARE(p.order, sheet::PageOrder::DownThenOver);
    QCOMPARE(p.firstPageNumber, 0);
    QCOMPARE(in.printTitles(), QStringLiteral("$1:$4"));
    // oneRowLayout does not set pageBreakMarkers, so no breaks are written.
    QCOMPARE(in.pageBreaksBefore(), std::vector<int>());
}

void TestWorksheetExport::gridWithOnlyItsTitleRows_data()
{
    QTest::addColumn<int>("titleRows");
    QTest::newRow("one title row") << 1;
    QTest::newRow("three title rows") << 3;
}

void TestWorksheetExport::gridWithOnlyItsTitleRows()
{
    QFETCH(int, titleRows);
    RowsTable grid;
    grid.addRow({"ลำดับ ", "หน่วยงาน", "เงินยืม", "จำนวนเงินส่งใช้"});
    // The three-row case needs three grid title rows to match threeRowLayout's headerRows.
    if (titleRows == 3) {
        grid.addRow({"", "", "", "ใบนำฝาก"});
        grid.addRow({"", "", "", ""});
    }
    SheetLayout layout = titleRows == 3 ? threeRowLayout() : oneRowLayout();
    const QString path = export_(grid, layout);

    const sheet::Workbook book = sheet::readFirstSheet(path);
    QCOMPARE(book.cell(4, 2), QStringLiteral("หน่วยงาน"));
    // Nothing below the header is written. The three-row grid's last title row holds only empty
    // texts, and the count reads 5.
    QCOMPARE(book.rowCount(), titleRows == 3 ? 5 : 4); // nothing below the header
    const XlsxInspector in(path);
    // Sheet row 4 for one title row, sheet row 6 for three.
    const int lastHeaderRow = 3 + titleRows;
    // threeRowLayout leaves lastColumn unset, so the frame stops at the grid's fourth column.
    const int lastCol = layout.lastColumn > 0 ? layout.lastColumn : 4;
    // The header block is framed all round, every cell of it; nothing
    // below it is framed or filled.
    for (int row = 4; row <= lastHeaderRow; ++row)
        for (int col = 1; col <= lastCol; ++col)
            QVERIFY2(sides(in, row, col) == QStringLiteral("thin thin thin thin"),
                     qPrintable(sheet::cellAddress(row, col) + u' ' + sides(in, row, col)));
    for (int col = 1; col <= lastCol; ++col) {
        QCOMPARE(sides(in, lastHeaderRow + 1, col), QStringLiteral("- - - -"));
        QCOMPARE(in.format(lastHeaderRow + 1, col).fill, std::nullopt);
    }
    QCOMPARE(in.printTitles(), titleRows == 3 ? QStringLiteral("$1:$6") : QStringLiteral("$1:$4"));
}

void TestWorksheetExport::threeRowHeaderWithPageBreakMarkers()
{
    RowsTable grid;
    grid.addRow({"ลำดับ ", "หน่วยงาน", "จำนวนเงินส่งใช้", ""});
    grid.addRow({"", "", "ใบนำฝาก", "ใบสำคัญ"});
    grid.addRow({"", "", "", ""});
    grid.addRow({"1", "คณะวิทยาศาสตร์", "1,000.00", "-50.00"}); // row 3 -> sheet 7
    grid.addRow({"", "PB", "", ""});                          // row 4 -> break before 8
    grid.addRow({"2", "คณะครุศาสตร์", "2,000.00", "0.00"});     // row 5 -> sheet 9
    grid.addRow({"", "PB", "", ""});                          // row 6 -> break before 10
    grid.addRow({"", "รวมทั้งสิ้น ", "3,000.00", "-50.00"});    // row 7 -> sheet 11
    // Grid row n lands in sheet row n + 4, so the marker rows 4 and 6 become sheet rows 8 and 10.
    const QString path = export_(grid, threeRowLayout());

    const sheet::Workbook book = sheet::readFirstSheet(path);
    QCOMPARE(book.cell(1, 1), QStringLiteral("รายงานเงินยืม ของ มหาวิทยาลัยควีวา"));
    QCOMPARE(book.cell(2, 1), QStringLiteral("ณ วันที่ 05 มกราคม พ.ศ.2567"));
    QCOMPARE(book.cell(5, 3), QStringLiteral("ใบนำฝาก")); // title rows 1 and 2 land in rows 5 and 6
    QCOMPARE(book.cell(7, 2), QStringLiteral("คณะวิทยาศาสตร์"));
    QCOMPARE(book.cell(9, 2), QStringLiteral("คณะครุศาสตร์"));
    QCOMPARE(book.cell(11, 2), QStringLiteral("รวมทั้งสิ้น "));
    // Every cell of a marker row is empty, not just the cell that held "PB".
    for (int row : {8, 10})
        for (int col = 1; col <= 4; ++col)
            QCOMPARE(book.cell(row, col), QString()); // marker rows stay empty

    const XlsxInspector in(path);
    // Each break comes before its marker row.
    QCOMPARE(in.pageBreaksBefore(), std::vector<int>({8, 10}));
    // "-50.00" is stored as a negative number under the money format.
    QCOMPARE(in.number(7, 4), std::optional<double>(-50));
    QCOMPARE(in.format(7, 4).numberFormat, MoneyFormat);
    QCOMPARE(in.format(8, 1).fill, std::nullopt); // a marker row gets no white fill

    // Merges read back in the layout's order.
    QCOMPARE(in.merges(), QStringList({"A4:A6", "B4:B6", "C4:D4", "C5:C6", "D5:D6"}));
    QCOMPARE(in.format(4, 1).hAlign, HAlign::Center);
    QCOMPARE(in.format(5, 1).vAlign, VAlign::Center);
    QCOMPARE(in.format(4, 3).hAlign, HAlign::CenterAcrossSelection);
    // The header block is framed on every edge, rules between rows included;
    // the data rows below have column rules only.
    QCOMPARE(sides(in, 5, 3), QStringLiteral("thin thin thin thin"));
    QCOMPARE(sides(in, 6, 4), QStringLiteral("thin thin thin thin"));
    // A middle data row has column rules only; the last data row, row 11, closes the frame at the
    // bottom.
    QCOMPARE(sides(in, 9, 3), QStringLiteral("thin - - thin"));
    QCOMPARE(sides(in, 11, 3), QStringLiteral("thin - thin thin"));

    QCOMPARE(in.format(1, 1).fontName, ReportFont);
    QCOMPARE(in.format(1, 1).fontSize, 20.0);
    QCOMPARE(in.format(2, 1).fontSize, 18.0);
    // row3Height reaches the spacer row.
    QCOMPARE(in.rowHeight(3), std::optional<double>(10));
    QCOMPARE(in.format(4, 2).fontSize, 16.0); // the data font follows the row's 12
    QCOMPARE(in.format(7, 2).fontName, ReportFont);
    QCOMPARE(in.format(7, 2).fontSize, 16.0);
    QCOMPARE(in.printTitles(), QStringLiteral("$1:$6"));
}

void TestWorksheetExport::markerRowsAreCopiedWhereTheLayoutDoesNotPage()
{
    RowsTable grid;
    grid.addRow({"ลำดับ ", "เลขที่สัญญา"});
    grid.addRow({"", "PB"});
    grid.addRow({"1", "05/2566"});
    SheetLayout layout = oneRowLayout();
    // With lastColumn 0 the layout sets no column of its own, and pageBreakMarkers is off, so "PB"
    // is plain text in B5.
    layout.lastColumn = 0;
    const QString path = export_(grid, layout);
    const XlsxInspector in(path);
    QCOMPARE(in.value(5, 2), QStringLiteral("PB"));
    QCOMPARE(in.value(6, 2), QStringLiteral("05/2566"));
    QCOMPARE(in.pageBreaksBefore(), std::vector<int>());
    // Without a last column of its own the frame ends at the grid's last.
    QCOMPARE(sides(in, 5, 2), QStringLiteral("thin thin - thin"));
    // Column C lies past the grid's two columns and gets no frame.
    QCOMPARE(sides(in, 5, 3), QStringLiteral("- - - -"));
}

void TestWorksheetExport::columnsBeyondTheOld57()
{
    RowsTable grid;
    QStringList head, row;
    // Sixty header cells "h0" to "h59" over one data row of the numbers 0 to 59.
    for (int c = 0; c < 60; ++c) {
        head << QStringLiteral("h%1").arg(c);
        row << QString::number(c);
    }
    grid.addRow(head);
    grid.addRow(row);
    // A default layout sets no lastColumn, so frame and title span follow the grid to column 60.
    const QString path = export_(grid, SheetLayout());
    const XlsxInspector in(path);
    QCOMPARE(in.value(4, 60), QStringLiteral("h59"));
    QCOMPARE(in.number(5, 60), std::optional<double>(59));
    // The single data row is both first and last, so it gets top and bottom edges too.
    QCOMPARE(sides(in, 5, 60), QStringLiteral("thin thin thin thin"));
    QCOMPARE(in.format(1, 60).hAlign, HAlign::CenterAcrossSelection);
}

void TestWorksheetExport::exportFromAStringGrid()
{
    ui::StringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(3);
    const QStringList rows[] = {{"ลำดับ ", "เลขที่สัญญา", "จำนวนเงิน"},
                                {"1", "05/2566", "1,500.00"},
                                {"2", "'01/02/2567", "-25.00"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid.setCell(c, r, rows[r][c]);
    // The one fixed row becomes the sheet header in row 4.
    grid.setFixedRows(1);
    SheetLayout layout;
    layout.fileStem = QStringLiteral("inquiry");
    const QString path = exportWorksheet(grid, layout);
    QCOMPARE(opened_, QStringList({path}));
    const XlsxInspector in(path);
    QCOMPARE(in.value(4, 2), QStringLiteral("เลขที่สัญญา"));
    QCOMPARE(in.value(5, 2), QStringLiteral("05/2566"));
    QCOMPARE(in.number(5, 3), std::optional<double>(1500));
    // The leading apostrophe is dropped here as for a RowsTable.
    QCOMPARE(in.value(6, 2), QStringLiteral("01/02/2567"));
    QCOMPARE(in.number(6, 3), std::optional<double>(-25));
}

void TestWorksheetExport::neverOverwritesAFile()
{
    // A separate folder keeps this check away from the export folder set in init.
    const QString folder = dir_->filePath(QStringLiteral("reserved"));
    // A fixed time makes names predictable: stem, underscore, yyyyMMdd-hhmmss.
    const QDateTime when(QDate(2024, 1, 5), QTime(9, 30, 15));
    QDir().mkpath(folder);
    // This is the name the first reservation at that time would take.
    const QString taken = folder + QStringLiteral("/report3_20240105-093015.xlsx");
    QFile existing(taken);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("the user's own file");
    existing.close();

    // The taken name gets "-2". The third call gets "-3", so a reservation leaves its file on
    // disk.
    const QString second = reserveExportFile(folder, QStringLiteral("report3"), when);
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("report3_20240105-093015-2.xlsx"));
    const QString third = reserveExportFile(folder, QStringLiteral("report3"), when);
    QCOMPARE(QFileInfo(third).fileName(), QStringLiteral("report3_20240105-093015-3.xlsx"));
    QFile check(taken);
    QVERIFY(check.open(QIODevice::ReadOnly));
    // The earlier file's contents are untouched.
    QCOMPARE(check.readAll(), QByteArray("the user's own file"));

    // Characters a file name cannot hold are replaced.
    const QString odd = reserveExportFile(folder, QStringLiteral("1.1/2 รายงาน:QV"), when);
    // "/" and ":" become "_", while dots, blanks and Thai letters are kept.
    QCOMPARE(QFileInfo(odd).fileName(), QStringLiteral("1.1_2 รายงาน_QV_20240105-093015.xlsx"));

    // Two exports in a row: two files, both readable.
    const QString a = export_(oneRowGrid(), oneRowLayout());
    const QString b = export_(oneRowGrid(), oneRowLayout());
    // Two exports give two distinct names, even within the same second.
    QVERIFY(a != b);
    QCOMPARE(sheet::readFirstSheet(a).cell(5, 2), QStringLiteral("05/2566"));
    QCOMPARE(sheet::readFirstSheet(b).cell(5, 2), QStringLiteral("05/2566"));
    QCOMPARE(opened_, QStringList({a, b}));
}

void TestWorksheetExport::noApplicationToOpenTheFile()
{
    test::ScriptedDialogs dialogs;
    // This replaces init's recording opener; cleanup still restores the one from before init.
    setWorkbookOpener([](const QString&) { return false; });
    const QString path = exportWorksheet(oneRowGrid(), oneRowLayout());
    // The file is written even when nothing can open it.
    QVERIFY(QFile::exists(path));
    QCOMPARE(int(dialogs.shown().size()), 1);
    QCOMPARE(dialogs.shown()[0].kind, test::ScriptedDialogs::Shown::Information);
    // The single information box names the file so the user can find it.
    QVERIFY2(dialogs.lastText().contains(path), qPrintable(dialogs.lastText()));
}

void TestWorksheetExport::unwritableFolderReachesTheErrorBox()
{
    // The export folder's place is taken by a file.
    const QString blocker = dir_->filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // "exports" cannot be made under a plain file, so the write fails.
    setExportFolder(blocker + QStringLiteral("/exports"));
    test::ScriptedDialogs dialogs;
    // guarded returns false when the call threw, after the error box has shown.
    const bool finished = ui::guarded([] { exportWorksheet(oneRowGrid(), oneRowLayout()); });
    QVERIFY(!finished);
    QCOMPARE(int(dialogs.shown().size()), 1);
    QCOMPARE(dialogs.shown()[0].kind, test::ScriptedDialogs::Shown::Error);
    // The error text names the blocked path.
    QVERIFY2(dialogs.lastText().contains(blocker), qPrintable(dialogs.lastText()));
    // A failed export never reaches the opener.
    QVERIFY(opened_.isEmpty());
}

// Runs the tests under the program's own application class, so errors reach the standard error
// box.
LD_APP_TEST_MAIN(TestWorksheetExport)
#include "test_worksheet_export.moc"
