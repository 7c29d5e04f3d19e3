// The workbook writer and reader: what is written comes back, values as
// numbers or texts, formats, merges, borders, widths, heights, the printed
// page, print titles and page breaks; the reader's reading of every kind of
// cell in both file formats.
#include "platform/sheet/CellRange.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/WorkbookWriter.h"
#include "support/XlsxInspector.h"
#include "support/XlsWriter.h"
#include "support/ZipWriter.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace ld;
using namespace ld::sheet;
using ld::test::CellFormat;
using ld::test::XlsxInspector;

// Round-trips workbooks through WorkbookWriter and reads them back with readFirstSheet and
// XlsxInspector, then checks the reader against hand-built .xlsx packages, tiny .xls files and
// files from another writer. init gives each test function a fresh temporary folder, path names
// files in it, and makeWorkbook runs a Python script for files this code cannot write itself.
// Data-driven cases pair a _data function, which declares columns and rows, with a test that
// fetches them. The Edge enum is registered as a metatype so it can be one of those columns.
// Refused input is expected as SheetError, usually with the file path in its message.
Q_DECLARE_METATYPE(ld::sheet::Edge)

namespace {

// A colour that is neither black nor a default, so a font colour read back can only match if the
// writer stored it.
const Rgb DarkBlue = rgb(12, 5, 143);

// Reduces one border side to "-" (no line), "thin" (continuous and thin) or "other" (any other
// style or weight), so the expected strings in the border tests stay short.
QString sideText(const std::optional<Border>& b)
{
    if (!b)
        return QStringLiteral("-");
    return b->style == LineStyle::Continuous && b->weight == BorderWeight::Thin ? QStringLiteral("thin")
                                                                                 : QStringLiteral("other");
}

// The four sides of a cell as "left top bottom right", "-" for no line.
QString sides(const XlsxInspector& in, int row, int col)
{
    // A cell with no border gets four empty optionals, so an untouched cell yields "- - - -".
    const CellFormat f = in.format(row, col);
    return QStringList{sideText(f.left), sideText(f.top), sideText(f.bottom), sideText(f.right)}.join(u' ');
}

} // namespace

class TestWorkbook : public QObject {
    Q_OBJECT
private slots:
    void init();

    void columnLetters_data();
    void columnLetters();
    void columnLettersOutsideTheSheet();
    void rangeAddresses_data();
    void rangeAddresses();
    void badRangeAddresses_data();
    void badRangeAddresses();

    void valuesComeBackAsWritten();
    void fontsFillsAlignmentsAndFormats();
    void laterFormattingKeepsWhatItDoesNotName();
    void borderEdges_data();
    void borderEdges();
    void mergesWidthsAndHeights();
    void pageSetupPrintTitlesAndBreaks();
    void defaultPageIsA4();
    void refusals();
    void unwritablePathThrowsAndLeavesNoFile();
    void largeSheetRoundTrip();

    void xlsxReaderCellKinds();
    void xlsxReaderDates_data();
    void xlsxReaderDates();
    void xlsReader();
    void xlsReaderOnAnotherWritersFile();
    void zip64Workbook();
    void refusedPackages_data();
    void refusedPackages();
    void notAWorkbook_data();
    void notAWorkbook();

private:
    // Every file a test writes or reads lives in the per-test temporary folder, so no test sees
    // another's files.
    QString path(const QString& name) const { return dir_->filePath(name); }
    // Runs make_workbooks.py beside this test (writers other than ours).
    bool makeWorkbook(const QStringList& args) const;
    // Replaced by init before every test function; the previous QTemporaryDir is destroyed then,
    // which removes its folder and files unless auto-removal is turned off.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestWorkbook::init()
{
    // QtTest calls init before each test function, so each one starts with an empty, newly created
    // folder.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestWorkbook::columnLetters_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("letters");
    // Letters count in base 26 with no zero digit: 27 is 1*26 + 1, so "AA"; 703 is 1*676 + 1*26 +
    // 1, so "AAA"; 16384 is X=24, F=6, D=4, giving 24*676 + 6*26 + 4, so "XFD".
    QTest::newRow("first") << 1 << "A";
    QTest::newRow("Z") << 26 << "Z";
    QTest::newRow("after Z") << 27 << "AA";
    QTest::newRow("AZ") << 52 << "AZ";
    QTest::newRow("BA") << 53 << "BA";
    QTest::newRow("57th") << 57 << "BE";
    QTest::newRow("beyond 57") << 58 << "BF";
    QTest::newRow("ZZ") << 702 << "ZZ";
    QTest::newRow("three letters") << 703 << "AAA";
    QTest::newRow("last column") << 16384 << "XFD";
}

void TestWorkbook::columnLetters()
{
    QFETCH(int, col);
    QFETCH(QString, letters);
    // Each row checks the conversion both ways, and lower-case letters must give the same column
    // number as upper-case ones.
    QCOMPARE(sheet::columnLetters(col), letters);
    QCOMPARE(columnNumber(letters), col);
    QCOMPARE(columnNumber(letters.toLower()), col);
}

void TestWorkbook::columnLettersOutsideTheSheet()
{
    // Columns 0 and 16385 lie on either side of the valid range 1 to 16384 and make columnLetters
    // throw. columnNumber never throws: it returns 0 for an empty string, a column past XFD,
    // trailing digits, a non-Latin letter and four letters.
    QVERIFY_THROWS_EXCEPTION(SheetError, sheet::columnLetters(0));
    QVERIFY_THROWS_EXCEPTION(SheetError, sheet::columnLetters(16385));
    for (const char* bad : {"", "XFE", "A1", "ก", "ABCD"})
        QCOMPARE(columnNumber(QString::fromUtf8(bad)), 0);
}

void TestWorkbook::rangeAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("firstCol");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("lastCol");
    QTest::addColumn<QString>("a1");
    // Dollar signs are accepted and dropped, reversed corners are swapped into first/last order,
    // and whole columns or rows stretch to MaxRows or MaxCols. toA1 writes such ranges back as
    // "B:B" or "1:4". In "BF10:CA12", BF is 2*26 + 6 = 58 and CA is 3*26 + 1 = 79.
    QTest::newRow("one cell") << "B7" << 7 << 2 << 7 << 2 << "B7";
    QTest::newRow("block") << "A4:L6" << 4 << 1 << 6 << 12 << "A4:L6";
    QTest::newRow("absolute") << "$A$4:$L$6" << 4 << 1 << 6 << 12 << "A4:L6";
    QTest::newRow("reversed corners") << "L6:A4" << 4 << 1 << 6 << 12 << "A4:L6";
    QTest::newRow("one whole column") << "B:B" << 1 << 2 << MaxRows << 2 << "B:B";
    QTest::newRow("whole columns") << "C:J" << 1 << 3 << MaxRows << 10 << "C:J";
    QTest::newRow("whole rows") << "$1:$4" << 1 << 1 << 4 << MaxCols << "1:4";
    QTest::newRow("beyond BE") << "BF10:CA12" << 10 << 58 << 12 << 79 << "BF10:CA12";
}

void TestWorkbook::rangeAddresses()
{
    QFETCH(QString, address);
    const CellRange r = CellRange::parse(address);
    QTEST(r.firstRow, "firstRow");
    QTEST(r.firstCol, "firstCol");
    QTEST(r.lastRow, "lastRow");
    QTEST(r.lastCol, "lastCol");
    QTEST(r.toA1(), "a1");
}

void TestWorkbook::badRangeAddresses_data()
{
    QTest::addColumn<QString>("address");
    // Covers a bare column or row, a mix of column and row forms, a missing end, a column past
    // XFD, row 1048577 and stray signs. Each one must throw rather than yield a clamped range. The
    // strings double as row names.
    for (const char* bad : {"", "A", "7", "A0", "B:3", "A1:B", "1:B2", "A1:", "XFE1", "A1048577", "A-1", "$$A1"})
        QTest::newRow(bad) << QString::fromLatin1(bad);
}

void TestWorkbook::badRangeAddresses()
{
    QFETCH(QString, address);
    QVERIFY_THROWS_EXCEPTION(SheetError, CellRange::parse(address));
}

void TestWorkbook::valuesComeBackAsWritten()
{
    WorkbookWriter w(QStringLiteral("เงินยืม"));
    w.setText(1, 1, QStringLiteral("รายงานเงินยืม"));
    w.setNumber(1, 2, 1234.5);
    w.setNumber(1, 3, -2500);
    w.setNumber(1, 4, 0.1 + 0.2);
    w.setText(2, 1, QStringLiteral("05/2566"));
    w.setText(2, 2, QStringLiteral("001234"));
    w.setText(2, 3, QStringLiteral("  spaced <&> \"quoted\"  "));
    w.setText(2, 4, QStringLiteral("to be emptied"));
    // Writing an empty text over a value empties the cell: it reads back as "" and the inspector
    // sees no value there.
    w.setText(2, 4, QString());
    // Column 60 makes colCount 60 even though no other cell goes past column 4.
    w.setNumber(3, 60, 7); // beyond column BE
    w.setText(4, 1, QStringLiteral("line one\nline two"));
    QCOMPARE(w.text(1, 1), QStringLiteral("รายงานเงินยืม"));
    QCOMPARE(w.number(1, 2), std::optional<double>(1234.5));
    // number() is empty for a text cell, even when the text looks numeric.
    QCOMPARE(w.number(2, 1), std::nullopt);
    w.save(path("values.xlsx"));

    const Workbook book = readFirstSheet(path("values.xlsx"));
    QCOMPARE(book.sheetName(), QStringLiteral("เงินยืม"));
    // Counts run to the last row and column holding a value; row 0, row 5 and column 61 lie
    // outside them and read as empty strings rather than throwing.
    QCOMPARE(book.rowCount(), 4);
    QCOMPARE(book.colCount(), 60);
    QCOMPARE(book.cell(1, 1), QStringLiteral("รายงานเงินยืม"));
    QCOMPARE(book.cell(1, 2), QStringLiteral("1234.5"));
    QCOMPARE(book.cell(1, 3), QStringLiteral("-2500"));
    // 0.1 + 0.2 is 0.30000000000000004 as a double; printed with 15 significant digits it becomes
    // "0.3".
    QCOMPARE(book.cell(1, 4), QStringLiteral("0.3")); // 15 significant digits
    // "05/2566" and "001234" were written as text, so they keep the slash and the leading zeros,
    // and the inspector reports them as Text, not Number.
    QCOMPARE(book.cell(2, 1), QStringLiteral("05/2566"));
    QCOMPARE(book.cell(2, 2), QStringLiteral("001234"));
    QCOMPARE(book.cell(2, 3), QStringLiteral("  spaced <&> \"quoted\"  "));
    QCOMPARE(book.cell(2, 4), QString());
    QCOMPARE(book.cell(3, 60), QStringLiteral("7"));
    QCOMPARE(book.cell(4, 1), QStringLiteral("line one\nline two"));
    QCOMPARE(book.cell(5, 1), QString());
    QCOMPARE(book.cell(0, 1), QString());
    QCOMPARE(book.cell(1, 61), QString());

    const XlsxInspector in(path("values.xlsx"));
    QCOMPARE(in.kind(1, 2), XlsxInspector::ValueKind::Number);
    QCOMPARE(in.kind(1, 3), XlsxInspector::ValueKind::Number);
    QCOMPARE(in.kind(2, 1), XlsxInspector::ValueKind::Text);
    QCOMPARE(in.kind(2, 2), XlsxInspector::ValueKind::Text);
    QCOMPARE(in.kind(2, 4), XlsxInspector::ValueKind::None);
    QCOMPARE(in.number(1, 3), std::optional<double>(-2500));
}

void TestWorkbook::fontsFillsAlignmentsAndFormats()
{
    WorkbookWriter w;
    w.setText(1, 1, QStringLiteral("หัวเรื่อง"));
    w.formatCell(1, 1, StylePatch().font(QStringLiteral("AngsanaUPC")).size(20).color(DarkBlue).setBold());
    // A format over a range changes only what its patch names, so A1's font from the previous line
    // survives this alignment.
    w.format(CellRange::parse(u"A1:D1"), StylePatch().align(HAlign::CenterAcrossSelection));
    w.format(CellRange::parse(u"A2:B3"), StylePatch().background(rgb(155, 205, 230)).valign(VAlign::Center).setWrap());
    w.format(CellRange::parse(u"C2:C3"), StylePatch().align(HAlign::Right).format(QStringLiteral("#,##0.00_);(#,##0.00)")));
    w.setNumber(2, 3, -1234.5);
    // Black is rgb(0, 0, 0); it must be written as a real colour, and the inspector must return it
    // as Rgb 0 rather than an empty optional.
    w.formatCell(2, 4, StylePatch().color(rgb(0, 0, 0))); // black is a colour, not "unset"
    // A row's format: cells already in it and cells written later take it.
    w.setText(5, 1, QStringLiteral("before"));
    // Row 5 already holds A5 before the row format is set and C5 after it; both cells, and
    // untouched cells such as I5, must end up with the row's font.
    w.formatRow(5, StylePatch().size(16).font(QStringLiteral("AngsanaUPC")));
    w.setText(5, 3, QStringLiteral("after"));
    w.save(path("formats.xlsx"));

    const XlsxInspector in(path("formats.xlsx"));
    const CellFormat a1 = in.format(1, 1);
    QCOMPARE(a1.fontName, QStringLiteral("AngsanaUPC"));
    QCOMPARE(a1.fontSize, 20.0);
    QCOMPARE(a1.fontColor, std::optional<Rgb>(DarkBlue));
    QVERIFY(a1.bold);
    for (int col = 1; col <= 4; ++col)
        QCOMPARE(in.format(1, col).hAlign, HAlign::CenterAcrossSelection);
    // The alignment was applied to A1:D1 only, so E1 keeps the General alignment.
    QCOMPARE(in.format(1, 5).hAlign, HAlign::General);
    QVERIFY(!in.format(1, 2).bold); // the font went to A1 only

    for (int row : {2, 3})
        for (int col : {1, 2}) {
            const CellFormat f = in.format(row, col);
            QCOMPARE(f.fill, std::optional<Rgb>(rgb(155, 205, 230)));
            QCOMPARE(f.vAlign, VAlign::Center);
            QVERIFY(f.wrap);
        }
    QCOMPARE(in.format(2, 3).numberFormat, QStringLiteral("#,##0.00_);(#,##0.00)"));
    QCOMPARE(in.format(2, 3).hAlign, HAlign::Right);
    // The number format reached C3, which holds no value, as well as C2.
    QCOMPARE(in.format(3, 3).numberFormat, QStringLiteral("#,##0.00_);(#,##0.00)"));
    QCOMPARE(in.format(2, 3).fill, std::nullopt);
    QCOMPARE(in.number(2, 3), std::optional<double>(-1234.5));
    QCOMPARE(in.format(2, 4).fontColor, std::optional<Rgb>(0));

    for (int col : {1, 3}) {
        QCOMPARE(in.format(5, col).fontSize, 16.0);
        QCOMPARE(in.format(5, col).fontName, QStringLiteral("AngsanaUPC"));
    }
    QCOMPARE(in.format(5, 9).fontSize, 16.0); // an untouched cell of the row
    // 11 is the size of the standard font, which rows without a row format keep.
    QCOMPARE(in.format(6, 1).fontSize, 11.0); // the next row keeps the standard font
}

void TestWorkbook::laterFormattingKeepsWhatItDoesNotName()
{
    WorkbookWriter w;
    // Each call is a patch that is merged into the cell's format. Only the properties a patch
    // names change, so the colour from the first call, the bold from the second, the fill and the
    // left border survive the later size change.
    w.formatCell(1, 1, StylePatch().size(14).color(DarkBlue));
    w.formatCell(1, 1, StylePatch().setBold());
    w.formatCell(1, 1, StylePatch().background(rgb(255, 255, 255)));
    w.setBorder(CellRange::cell(1, 1), Edge::Left, Border::thin());
    w.formatCell(1, 1, StylePatch().size(12)); // a later size wins
    // Writing a value after formatting leaves the cell's format in place.
    w.setText(1, 1, QStringLiteral("x"));      // a value keeps the format
    w.save(path("later.xlsx"));

    const CellFormat f = XlsxInspector(path("later.xlsx")).format(1, 1);
    QCOMPARE(f.fontSize, 12.0);
    QCOMPARE(f.fontColor, std::optional<Rgb>(DarkBlue));
    QVERIFY(f.bold);
    QCOMPARE(f.fill, std::optional<Rgb>(rgb(255, 255, 255)));
    QCOMPARE(sideText(f.left), QStringLiteral("thin"));
    QCOMPARE(sideText(f.right), QStringLiteral("-"));
}

void TestWorkbook::borderEdges_data()
{
    // The edge is set on B2:D4 (a 3 x 3 block); each row lists the sides
    // "left top bottom right" of B2, C3 (the middle) and D4.
    QTest::addColumn<Edge>("edge");
    QTest::addColumn<QString>("b2");
    QTest::addColumn<QString>("c3");
    QTest::addColumn<QString>("d4");
    // Outer edges touch only the cells on that side of B2:D4: the left edge gives B2 a left line
    // and leaves C3 and D4 bare. Inside edges land on both neighbours: the lines between columns
    // give B2 a right side, C3 both left and right, and D4 a left side.
    QTest::newRow("left") << Edge::Left << "thin - - -" << "- - - -" << "- - - -";
    QTest::newRow("top") << Edge::Top << "- thin - -" << "- - - -" << "- - - -";
    QTest::newRow("bottom") << Edge::Bottom << "- - - -" << "- - - -" << "- - thin -";
    QTest::newRow("right") << Edge::Right << "- - - -" << "- - - -" << "- - - thin";
    QTest::newRow("inside vertical") << Edge::InsideVertical << "- - - thin" << "thin - - thin" << "thin - - -";
    QTest::newRow("inside horizontal") << Edge::InsideHorizontal << "- - thin -" << "- thin thin -" << "- thin - -";
}

void TestWorkbook::borderEdges()
{
    QFETCH(Edge, edge);
    WorkbookWriter w;
    w.setBorder(CellRange::parse(u"B2:D4"), edge, Border::thin());
    w.save(path("border.xlsx"));
    const XlsxInspector in(path("border.xlsx"));
    QTEST(sides(in, 2, 2), "b2");
    QTEST(sides(in, 3, 3), "c3");
    QTEST(sides(in, 4, 4), "d4");
    // Nothing outside the block.
    QCOMPARE(sides(in, 1, 2), QStringLiteral("- - - -"));
    QCOMPARE(sides(in, 3, 5), QStringLiteral("- - - -"));
    QCOMPARE(sides(in, 5, 3), QStringLiteral("- - - -"));
}

void TestWorkbook::mergesWidthsAndHeights()
{
    WorkbookWriter w;
    w.setText(4, 1, QStringLiteral("ลำดับ "));
    w.merge(CellRange::parse(u"A4:A6"));
    w.merge(CellRange::parse(u"D4:F4"));
    w.merge(CellRange::parse(u"G5:H5"));
    // A one-cell range is silently skipped, so B9 does not appear among the merges read back.
    w.merge(CellRange::parse(u"B9")); // one cell: nothing to merge
    // E3:E4 shares E4 with D4:F4, so the overlapping merge is refused.
    QVERIFY_THROWS_EXCEPTION(SheetError, w.merge(CellRange::parse(u"E3:E4")));
    w.setText(5, 2, QStringLiteral("after the merge's first row"));
    // Widths are set by column number or by a whole-column range; C:E sets columns 3 to 5, and
    // column 6 (F) stays without a width.
    w.setColumnWidth(1, 4);
    w.setColumnWidth(CellRange::parse(u"B:B"), 30);
    w.setColumnWidth(CellRange::parse(u"C:E"), 13);
    w.setColumnWidth(70, 8.9);
    w.setRowHeight(3, 10);
    w.formatRow(7, StylePatch().size(16));
    w.formatCell(8, 2, StylePatch().size(20));
    w.setText(9, 1, QStringLiteral("standard"));
    w.save(path("merges.xlsx"));

    const XlsxInspector in(path("merges.xlsx"));
    // Merges come back in the order they were made, as A1 ranges.
    QCOMPARE(in.merges(), QStringList({"A4:A6", "D4:F4", "G5:H5"}));
    QCOMPARE(in.value(4, 1), QStringLiteral("ลำดับ "));
    QCOMPARE(in.value(5, 2), QStringLiteral("after the merge's first row"));
    QCOMPARE(in.columnWidth(1), std::optional<double>(4));
    QCOMPARE(in.columnWidth(2), std::optional<double>(30));
    for (int col = 3; col <= 5; ++col)
        QCOMPARE(in.columnWidth(col), std::optional<double>(13));
    QCOMPARE(in.columnWidth(6), std::nullopt);
    // Widths snap to whole pixels (1/7 of a character).
    QVERIFY(qAbs(in.columnWidth(70).value_or(0) - 8.9) < 0.08);
    QCOMPARE(in.rowHeight(3), std::optional<double>(10));
    // Rows without a height are as high as their largest font needs.
    QVERIFY(in.rowHeight(7).value_or(0) > 15 + 4);
    QVERIFY(in.rowHeight(8).value_or(0) > in.rowHeight(7).value_or(0));
    QCOMPARE(in.rowHeight(9).value_or(15), 15.0);
}

void TestWorkbook::pageSetupPrintTitlesAndBreaks()
{
    WorkbookWriter w;
    for (int row = 1; row <= 40; ++row)
        w.setNumber(row, 1, row);
    PageSetup& page = w.pageSetup();
    // Header and footer text uses ampersand codes such as &P, &N, &D and &T, stored as given.
    page.leftHeader = QStringLiteral("Page &P From &N");
    page.rightHeader = QStringLiteral("(Vev001)");
    page.leftFooter = QStringLiteral("ระบบฐานข้อมูลลูกหนี้เงินยืม & co"); // "&" needs no code here
    // Doubled here; the read-back expects the doubled "&&", so the writer stores the text without
    // escaping it further.
    page.leftFooter.replace(u'&', QStringLiteral("&&"));
    page.rightFooter = QStringLiteral("&D &T");
    page.leftMargin = 20;
    page.rightMargin = 21;
    page.topMargin = 70;
    page.bottomMargin = 45;
    page.headerMargin = 19;
    page.footerMargin = 18;
    page.orientation = Orientation::Landscape;
    page.firstPageNumber = 3;
    page.order = PageOrder::OverThenDown;
    // Breaks are added out of order and 12 twice; they read back sorted and without the duplicate
    // as {7, 12}.
    w.addPageBreakBefore(12);
    w.addPageBreakBefore(7);
    w.addPageBreakBefore(12); // once is enough
    // Rows 1 to 6 become the print titles and read back in absolute form as "$1:$6".
    w.setPrintTitleRows(1, 6);
    w.save(path("page.xlsx"));

    const XlsxInspector in(path("page.xlsx"));
    const PageSetup p = in.pageSetup();
    QCOMPARE(p.leftHeader, QStringLiteral("Page &P From &N"));
    QCOMPARE(p.centerHeader, QString());
    QCOMPARE(p.rightHeader, QStringLiteral("(Vev001)"));
    QCOMPARE(p.leftFooter, QStringLiteral("ระบบฐานข้อมูลลูกหนี้เงินยืม && co"));
    QCOMPARE(p.rightFooter, QStringLiteral("&D &T"));
    // The margins are compared within 0.01 rather than exactly, so rounding on the way through the
    // file does not fail the check.
    const std::pair<double, double> margins[] = {{p.leftMargin, 20}, {p.rightMargin, 21}, {p.topMargin, 70},
                                                 {p.bottomMargin, 45}, {p.headerMargin, 19}, {p.footerMargin, 18}};
    for (const auto& [got, want] : margins)
        QVERIFY2(qAbs(got - want) < 0.01, qPrintable(QStringLiteral("%1 != %2").arg(got).arg(want)));
    QCOMPARE(p.orientation, Orientation::Landscape);
    // The paper size code is left at its default, which is the same value defaultPageIsA4 expects.
    QCOMPARE(p.paperSize, 9);
    QCOMPARE(p.firstPageNumber, 3);
    QCOMPARE(p.order, PageOrder::OverThenDown);
    QCOMPARE(in.pageBreaksBefore(), std::vector<int>({7, 12}));
    QCOMPARE(in.printTitles(), QStringLiteral("$1:$6"));
}

void TestWorkbook::defaultPageIsA4()
{
    WorkbookWriter w;
    w.setText(1, 1, QStringLiteral("x"));
    w.save(path("default.xlsx"));
    const XlsxInspector in(path("default.xlsx"));
    QCOMPARE(in.pageSetup().paperSize, 9);
    QCOMPARE(in.pageSetup().orientation, Orientation::Portrait);
    // Without any page setup, firstPageNumber reads back as 0 and there are no page breaks, print
    // titles or merges.
    QCOMPARE(in.pageSetup().firstPageNumber, 0);
    QCOMPARE(in.pageBreaksBefore(), std::vector<int>());
    QCOMPARE(in.printTitles(), QString());
    QCOMPARE(in.merges(), QStringList());
}

void TestWorkbook::refusals()
{
    // Sheet names with a slash, empty names and 32-character names are refused when the writer is
    // built.
    QVERIFY_THROWS_EXCEPTION(SheetError, WorkbookWriter{QStringLiteral("a/b")});
    QVERIFY_THROWS_EXCEPTION(SheetError, WorkbookWriter{QString()});
    QVERIFY_THROWS_EXCEPTION(SheetError, WorkbookWriter{QString(32, u'x')});
    WorkbookWriter w;
    QVERIFY_THROWS_EXCEPTION(SheetError, w.setText(0, 1, QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(SheetError, w.setNumber(1, MaxCols + 1, 1));
    // The writer refuses row 0, a column past MaxCols, a 32768-character text and NaN. It also
    // refuses formatting a whole column through format(), print title rows given in reverse and a
    // negative column width.
    QVERIFY_THROWS_EXCEPTION(SheetError, w.setText(1, 1, QString(32768, u'x')));
    QVERIFY_THROWS_EXCEPTION(SheetError, w.setNumber(1, 1, std::nan("")));
    QVERIFY_THROWS_EXCEPTION(SheetError, w.format(CellRange::parse(u"B:B"), StylePatch().setBold()));
    QVERIFY_THROWS_EXCEPTION(SheetError, w.setPrintTitleRows(4, 1));
    QVERIFY_THROWS_EXCEPTION(SheetError, w.setColumnWidth(1, -1));
}

void TestWorkbook::unwritablePathThrowsAndLeavesNoFile()
{
    WorkbookWriter w;
    w.setText(1, 1, QStringLiteral("x"));
    const QString target = path("no-such-folder/out.xlsx");
    // The save must throw; reaching QFAIL means a file was written into a folder that does not
    // exist.
    try {
        w.save(target);
        QFAIL("saving into a missing folder succeeded");
    } catch (const SheetError& e) {
        // Both message() and what() must name the target path.
        QVERIFY2(e.message().contains(target), qPrintable(e.message()));
        QVERIFY(QString::fromUtf8(e.what()).contains(target)); // what the error box shows
    }
    // A failed save must not leave a partial file at the target.
    QVERIFY(!QFile::exists(target));
}

void TestWorkbook::largeSheetRoundTrip()
{
    // Enough rows for the writer to stream many rows, with a merge and a
    // frame near the top written before the rows below them.
    WorkbookWriter w;
    const int rows = 3000;
    // The merge at the top is set before the 3000 rows are written and the border after them; both
    // must still appear in the saved file.
    w.merge(CellRange::parse(u"A1:C2"));
    for (int r = 3; r <= rows; ++r) {
        w.setNumber(r, 1, r);
        w.setText(r, 2, QStringLiteral("แถว %1").arg(r));
    }
    w.setBorder({3, 1, rows, 2}, Edge::InsideVertical, Border::thin());
    w.save(path("large.xlsx"));
    const Workbook book = readFirstSheet(path("large.xlsx"));
    QCOMPARE(book.rowCount(), rows);
    QCOMPARE(book.cell(rows, 1), QString::number(rows));
    QCOMPARE(book.cell(1234, 2), QStringLiteral("แถว 1234"));
    const XlsxInspector in(path("large.xlsx"));
    QCOMPARE(in.merges(), QStringList({"A1:C2"}));
    // In the two-column block, the inside vertical line shows only as the right side of column A,
    // down to the last row.
    QCOMPARE(sides(in, rows, 1), QStringLiteral("- - - thin"));
}

void TestWorkbook::xlsxReaderCellKinds()
{
    // The second shared string is rich text in two runs plus a phonetic reading; the reader must
    // join the runs into "rich text " and leave the phonetic text out. The third is an empty
    // string.
    const QByteArray sst =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"3\" uniqueCount=\"3\">"
        "<si><t>สัญญา</t></si>"
        "<si><r><t>rich </t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">text </t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>phonetic</t></rPh></si>"
        "<si><t/></si></sst>";
    // Row 2 has plain numbers, row 3 booleans, an error value and an inline string, and row 4
    // formulas. A formula is read through its cached value, and C4 has none, so it reads as empty.
    const QByteArray sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>1500</v></c><c r=\"B2\"><v>1234.5</v></c><c r=\"C2\"><v>-0.25</v></c>"
        "<c r=\"D2\"><v>0.30000000000000004</v></c><c r=\"E2\"><v>12345678901</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"b\"><v>1</v></c><c r=\"B3\" t=\"b\"><v>0</v></c><c r=\"C3\" t=\"e\"><v>#N/A</v></c>"
        "<c r=\"D3\" t=\"inlineStr\"><is><t>inline ไทย</t></is></c></row>"
        "<row r=\"4\"><c r=\"A4\"><f>1+2</f><v>3</v></c><c r=\"B4\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c>"
        "<c r=\"C4\"><f>A1</f></c></row>"
        // Cells and rows without their addresses follow the previous ones.
        "<row><c t=\"inlineStr\"><is><t>A5</t></is></c><c><v>2</v></c></row>"
        "<row r=\"8\"><c r=\"C8\" s=\"0\"/><c r=\"AB8\" t=\"inlineStr\"><is><t>far</t></is></c></row>"
        "</sheetData></worksheet>";
    QVERIFY(test::writeStoredZip(path("kinds.xlsx"), test::minimalXlsx(QStringLiteral("ข้อมูล"), sheet, sst)));
    const Workbook book = readFirstSheet(path("kinds.xlsx"));
    QCOMPARE(book.sheetName(), QStringLiteral("ข้อมูล"));
    const std::vector<std::tuple<int, int, QString>> expected = {
        {1, 1, "สัญญา"}, {1, 2, "rich text "}, {1, 3, ""},
        {2, 1, "1500"}, {2, 2, "1234.5"}, {2, 3, "-0.25"}, {2, 4, "0.3"}, {2, 5, "12345678901"},
        {3, 1, "TRUE"}, {3, 2, "FALSE"}, {3, 3, "#N/A"}, {3, 4, "inline ไทย"},
        {4, 1, "3"}, {4, 2, "ab"}, {4, 3, ""},
        {5, 1, "A5"}, {5, 2, "2"},
        {8, 3, ""}, {8, 28, "far"}, {7, 1, ""}};
    // Each cell is checked separately so a failure names its A1 address along with the text read
    // and the text expected.
    for (const auto& [row, col, text] : expected)
        QVERIFY2(book.cell(row, col) == text,
                 qPrintable(QStringLiteral("%1: '%2' != '%3'").arg(cellAddress(row, col), book.cell(row, col), text)));
    // Row 8 is the last row; column AB is 1*26 + 2 = 28, the widest column. Row 7 has no row
    // element and reads as empty.
    QCOMPARE(book.rowCount(), 8);
    QCOMPARE(book.colCount(), 28);
}

void TestWorkbook::xlsxReaderDates_data()
{
    QTest::addColumn<QByteArray>("numFmt"); // a custom format element, or empty
    QTest::addColumn<int>("numFmtId");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QString>("text");
    // Serial 45306 is 2024-01-15. The fraction is the time of day: 0.75 of 24 hours is 18:00:00,
    // and 0.5 is 12:00:00. Serials 59 and 61 are two apart but map to consecutive days, 1900-02-28
    // and 1900-03-01, around the false leap day.
    QTest::newRow("built-in date") << QByteArray() << 14 << QByteArray("45306") << false << "2024-01-15";
    QTest::newRow("built-in date and time") << QByteArray() << 22 << QByteArray("45306.75") << false
                                            << "2024-01-15 18:00:00";
    QTest::newRow("built-in time") << QByteArray() << 20 << QByteArray("0.5") << false << "12:00:00";
    QTest::newRow("before the false leap day") << QByteArray() << 14 << QByteArray("59") << false << "1900-02-28";
    QTest::newRow("after the false leap day") << QByteArray() << 14 << QByteArray("61") << false << "1900-03-01";
    // Id 164 refers to the custom format declared in the styles; the quoted text and the
    // elapsed-hours brackets must not stop the reader from treating it as a date or time. In
    // [h]:mm, 0.25 of a day is 06:00:00.
    QTest::newRow("custom dd/mm/yyyy") << QByteArray("dd/mm/yyyy") << 164 << QByteArray("45306") << false
                                       << "2024-01-15";
    QTest::newRow("custom with quoted text") << QByteArray("&quot;due &quot;d mmm yy") << 164 << QByteArray("45306")
                                             << false << "2024-01-15";
    QTest::newRow("custom elapsed hours") << QByteArray("[h]:mm") << 164 << QByteArray("0.25") << false
                                          << "06:00:00";
    // With date1904 set, serial 0 is 1904-01-01 rather than a 1900 date.
    QTest::newRow("1904 system") << QByteArray() << 14 << QByteArray("0") << true << "1904-01-01";
    // Number formats that only look date-like stay numbers.
    QTest::newRow("money format") << QByteArray("#,##0.00_);(#,##0.00)") << 164 << QByteArray("1234.5") << false
                                  << "1234.5";
    QTest::newRow("quoted letters") << QByteArray("0.00 &quot;days&quot;") << 164 << QByteArray("12") << false
                                    << "12";
    QTest::newRow("colour in brackets") << QByteArray("[Red]0.00") << 164 << QByteArray("-3") << false << "-3";
}

void TestWorkbook::xlsxReaderDates()
{
    QFETCH(QByteArray, numFmt);
    QFETCH(int, numFmtId);
    QFETCH(QByteArray, value);
    QFETCH(bool, date1904);
    // Style 0 is General and style 1 carries the number format under test. The numFmts element is
    // added only for custom formats; built-in ids such as 14, 20 and 22 need no declaration.
    const QByteArray styles =
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        + (numFmt.isEmpty() ? QByteArray()
                            : "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"" + numFmt + "\"/></numFmts>")
        + "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"" + QByteArray::number(numFmtId)
        + "\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>";
    // A1 uses style 1 and B1 no style, so the same value is read both with and without the format.
    const QByteArray sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                             "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>" + value + "</v></c><c r=\"B1\"><v>" + value
        + "</v></c></row></sheetData></worksheet>";
    // The workbook properties element is added only for the 1904 date system.
    const QByteArray pr = date1904 ? QByteArray("<workbookPr date1904=\"1\"/>") : QByteArray();
    QVERIFY(test::writeStoredZip(path("dates.xlsx"), test::minimalXlsx(QStringLiteral("d"), sheet, {}, styles, pr)));
    const Workbook book = readFirstSheet(path("dates.xlsx"));
    QTEST(book.cell(1, 1), "text");
    // The same number without the format reads as a number.
    QCOMPARE(book.cell(1, 2), numberText(value.toDouble()));
}

void TestWorkbook::xlsReader()
{
    // The last field is true only for the serial 45306 cell, and that cell alone reads back as a
    // date. The other numbers print as plain numbers, so 12500.0 reads back as "12500".
    const std::vector<test::XlsCell> cells = {
        {1, 1, QStringLiteral("Loan ID"), false},
        {1, 2, QStringLiteral("ชื่อผู้ยืม"), false},
        {2, 1, QStringLiteral("05/2566"), false},
        {2, 2, QStringLiteral("นายสมชาย ใจดี"), false},
        {2, 3, 12500.0, false},
        {2, 4, 1234.5, false},
        {3, 1, QStringLiteral("001234"), false},
        {3, 3, 45306.0, true},
        {4, 5, -7.0, false},
    };
    QVERIFY(test::writeTinyXls(path("tiny.xls"), QStringLiteral("Sheet1"), cells));
    const Workbook book = readFirstSheet(path("tiny.xls"));
    QCOMPARE(book.sheetName(), QStringLiteral("Sheet1"));
    QCOMPARE(book.rowCount(), 4);
    QCOMPARE(book.colCount(), 5);
    QCOMPARE(book.cell(1, 1), QStringLiteral("Loan ID"));
    QCOMPARE(book.cell(1, 2), QStringLiteral("ชื่อผู้ยืม"));
    QCOMPARE(book.cell(2, 1), QStringLiteral("05/2566"));
    QCOMPARE(book.cell(2, 2), QStringLiteral("นายสมชาย ใจดี"));
    QCOMPARE(book.cell(2, 3), QStringLiteral("12500"));
    QCOMPARE(book.cell(2, 4), QStringLiteral("1234.5"));
    QCOMPARE(book.cell(3, 1), QStringLiteral("001234"));
    QCOMPARE(book.cell(3, 3), QStringLiteral("2024-01-15"));
    QCOMPARE(book.cell(4, 5), QStringLiteral("-7"));
    // B3 was never written and I9 lies past the last row and column; both read as empty.
    QCOMPARE(book.cell(3, 2), QString());
    QCOMPARE(book.cell(9, 9), QString());
}

bool TestWorkbook::makeWorkbook(const QStringList& args) const
{
    QProcess python;
    // Debian's python, where the distribution's xlwt is installed.
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(LD_TESTS_DIR "/platform/sheet/make_workbooks.py")} + args);
    // waitForFinished also returns false when the interpreter cannot be started or runs past 60
    // seconds. A crash or a non-zero exit code fails as well, and the script's stderr is logged
    // with its arguments.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        qWarning("make_workbooks.py %s: %s", qPrintable(args.join(u' ')), python.readAllStandardError().constData());
        return false;
    }
    return true;
}

void TestWorkbook::xlsReaderOnAnotherWritersFile()
{
    QVERIFY(makeWorkbook({QStringLiteral("xls"), path("xlwt.xls")}));
    const Workbook book = readFirstSheet(path("xlwt.xls"));
    QCOMPARE(book.sheetName(), QStringLiteral("ข้อมูล"));
    // The file comes from another writer, so its dates, numbers and empty B3 cell test how the
    // reader treats .xls records it did not write itself.
    const std::vector<std::tuple<int, int, QString>> expected = {
        {1, 1, "Loan ID"}, {1, 2, "ชื่อผู้ยืม"}, {1, 4, "วันที่"},
        {2, 1, "05/2566"}, {2, 2, "นายสมชาย ใจดี"}, {2, 3, "12500"}, {2, 4, "2024-01-15"},
        {3, 1, "001234"}, {3, 2, ""}, {3, 3, "3"}, {3, 4, "2024-03-01"},
        {4, 3, "1234.5"}, {5, 3, "-7"}};
    for (const auto& [row, col, text] : expected)
        QVERIFY2(book.cell(row, col) == text,
                 qPrintable(QStringLiteral("%1: '%2' != '%3'").arg(cellAddress(row, col), book.cell(row, col), text)));
    // The last row is 5 and the last column 4, as listed in the expected cells.
    QCOMPARE(book.rowCount(), 5);
    QCOMPARE(book.colCount(), 4);
}

void TestWorkbook::zip64Workbook()
{
    // Every size in ZIP64 extra fields, the directory found through the
    // ZIP64 end records.
    QVERIFY(makeWorkbook({QStringLiteral("zip64"), path("zip64.xlsx")}));
    const Workbook book = readFirstSheet(path("zip64.xlsx"));
    QCOMPARE(book.sheetName(), QStringLiteral("ข้อมูล"));
    QCOMPARE(book.cell(1, 1), QStringLiteral("เลขที่สัญญา"));
    QCOMPARE(book.cell(1, 2), QStringLiteral("ชื่อผู้ยืม"));
    QCOMPARE(book.cell(2, 1), QStringLiteral("3"));
    QCOMPARE(book.cell(2, 2), QStringLiteral("1234.5"));
    QCOMPARE(book.cell(2, 3), QStringLiteral("2024-01-15"));
    QCOMPARE(book.cell(3, 1), QStringLiteral("05/2566"));
    QCOMPARE(book.rowCount(), 3);
}

void TestWorkbook::refusedPackages_data()
{
    QTest::addColumn<QString>("make");      // how the file is made
    QTest::addColumn<QString>("complaint"); // what the error says beside the path
    // Sizes stated beyond the limit are refused before anything is unpacked.
    QTest::newRow("states 5 GiB (ZIP64)") << "stated-size 5368709120" << "more than the 256 MiB";
    QTest::newRow("states 300 MiB") << "stated-size 314572800" << "more than the 256 MiB";
    // 32 MiB packed into 32 KiB, stated as 4 KiB: no more than 4 KiB is
    // unpacked, and the part fails its test.
    QTest::newRow("unpacks to more than stated") << "bomb" << "damaged";
    QTest::newRow("cut short") << "truncated" << "not a readable .xlsx workbook";
    QTest::newRow("a byte changed in a part") << "changed byte" << "damaged";
}

void TestWorkbook::refusedPackages()
{
    QFETCH(QString, make);
    QFETCH(QString, complaint);
    const QString file = path("refused.xlsx");
    // These two cases damage a file made here; the others have the script build the bad package.
    if (make == QLatin1String("truncated") || make == QLatin1String("changed byte")) {
        QByteArray bytes;
        if (make == QLatin1String("truncated")) {
            WorkbookWriter w;
            for (int r = 1; r <= 200; ++r)
                w.setText(r, 1, QStringLiteral("แถว %1").arg(r));
            w.save(file);
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The first three quarters of a 200-row workbook are kept, which cuts off the end of
            // the package.
            bytes = f.readAll().left(f.size() * 3 / 4);
        } else {
            const QByteArray sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                     "<sheetData><row r=\"1\"><c r=\"A1\"><v>1500</v></c></row></sheetData></worksheet>";
            QVERIFY(test::writeStoredZip(file, test::minimalXlsx(QStringLiteral("s"), sheet)));
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
            // The number must appear as plain text in the file bytes, and indexOf returns -1 when
            // it does not, so the check guards the write below. Offset 3 skips "<v>", turning 1500
            // into 9500 inside the packed part.
            const qsizetype at = bytes.indexOf("<v>1500</v>");
            QVERIFY(at > 0);
            bytes[at + 3] = '9';
        }
        // A second QFile opens the same path with truncation and writes the damaged bytes over the
        // original file.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    } else {
        // The first word of the row is the script's mode, the file path comes next and any
        // remaining words follow, so "stated-size 5368709120" becomes stated-size, the path, then
        // 5368709120.
        QVERIFY(makeWorkbook(make.split(u' ').mid(0, 1) + QStringList{file} + make.split(u' ').mid(1)));
    }
    try {
        readFirstSheet(file);
        QFAIL("the workbook was read");
    } catch (const SheetError& e) {
        // The message must name the file and contain the row's complaint.
        QVERIFY2(e.message().contains(file) && e.message().contains(complaint), qPrintable(e.message()));
    }
}

void TestWorkbook::notAWorkbook_data()
{
    QTest::addColumn<QByteArray>("content");
    // A CSV text, an empty file, a header with nothing behind it and a zip signature with no
    // archive behind it must each fail as a workbook, not crash or read as empty.
    QTest::newRow("text file") << QByteArray("Loan ID,Date\n05/2566,01/01/2566\n");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("compound file header only") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(100, '\0');
    QTest::newRow("zip signature, no zip") << QByteArray("PK\x03\x04 not really a zip");
}

void TestWorkbook::notAWorkbook()
{
    QFETCH(QByteArray, content);
    // Every case is written as bad.xls regardless of its content, so the reader must judge the
    // bytes rather than the extension.
    QFile file(path("bad.xls"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    try {
        readFirstSheet(path("bad.xls"));
        QFAIL("a file that is no workbook was read");
    } catch (const SheetError& e) {
        QVERIFY2(e.message().contains(path("bad.xls")), qPrintable(e.message()));
    }
    // A path that does not exist also throws SheetError.
    QVERIFY_THROWS_EXCEPTION(SheetError, readFirstSheet(path("missing.xlsx")));
}

// Runs the test object with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TestWorkbook)
#include "test_workbook.moc"
