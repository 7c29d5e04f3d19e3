/*
 * Turns a report grid into a printable workbook and gives it to the user. Grids reach the layout
 * routine through TextTable, either as a GridTable over a window's grid or as a RowsTable over
 * plain rows. layOutWorksheet writes every cell through typedCell and applies the SheetLayout on a
 * WorkbookWriter in a fixed order of steps. exportWorksheet then reserves a fresh file, saves the
 * book into it and passes the path to the installed opener. The export folder and the opener are
 * process-wide settings held in function-local statics, changed by setExportFolder and
 * setWorkbookOpener and read at each export.
 */
#include "worksheet_export.h"

#include "platform/text/TextHelpers.h"
#include "platform/text/Money.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/WorkbookWriter.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StringGrid.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace ld::reports {

using sheet::Border;
using sheet::CellRange;
using sheet::Edge;
using sheet::HAlign;
using sheet::StylePatch;
using sheet::VAlign;

// ---------------------------------------------------------------------------
// Tables

int RowsTable::colCount() const
{
    // The widest row sets the count, so rows of 3, 5 and 2 texts give 5 columns; an empty table
    // gives 0.
    qsizetype widest = 0;
    for (const QStringList& row : rows_)
        widest = std::max(widest, row.size());
    return int(widest);
}

QString RowsTable::cell(int col, int row) const
{
    // Negative or too large indexes give an empty text, which writeTyped turns into a cleared
    // cell.
    if (row < 0 || row >= int(rows_.size()))
        return {};
    const QStringList& r = rows_[std::size_t(row)];
    return col >= 0 && col < r.size() ? r[col] : QString();
}

// GridTable keeps only a reference, so the grid must outlive it; exportWorksheet builds one just
// for the call.
int GridTable::colCount() const { return grid_.colCount(); }
int GridTable::rowCount() const { return grid_.rowCount(); }
QString GridTable::cell(int col, int row) const { return grid_.cell(col, row); }

// ---------------------------------------------------------------------------
// Layout values

StylePatch FontSpec::patch() const
{
    // Each field adds to the patch only when set, so a default FontSpec yields a patch with
    // nothing in it.
    StylePatch p;
    if (!name.isEmpty())
        p.font(name);
    if (size > 0)
        p.size(size);
    if (color)
        p.color(*color);
    if (bold)
        p.setBold();
    return p;
}

sheet::PageSetup SheetLayout::standardPage()
{
    sheet::PageSetup page;
    page.leftHeader = QStringLiteral("Page &P From &N");
    page.rightHeader = QStringLiteral("(Vev001)");
    // The attribution: the system that made the sheet.
    page.leftFooter = QStringLiteral("ระบบฐานข้อมูลลูกหนี้เงินยืม");
    page.rightFooter = QStringLiteral("&D &T");
    page.leftMargin = 20;
    page.rightMargin = 20;
    page.topMargin = 70;
    page.bottomMargin = 45;
    page.headerMargin = 20;
    page.footerMargin = 20;
    page.orientation = sheet::Orientation::Landscape;
    page.firstPageNumber = 0; // automatic
    page.paperSize = 9;       // A4
    page.order = sheet::PageOrder::DownThenOver;
    return page;
}

QString asOfDateText(const QString& beDate)
{
    // The parts are taken by position with no check of the separators: "05/01/2567" gives day
    // "05", month 1 and year "2567".
    const int month = StrToInt(beDate.mid(3, 2));
    return QStringLiteral("ณ วันที่ ") + beDate.mid(0, 2) + u' ' + ThaiMonthName(month) + QStringLiteral(" พ.ศ.")
        + beDate.mid(6, 4);
}

namespace {

// Whether a text is grouped money with two decimals (-?(0|[1-9][0-9]{0,2}
// (,[0-9]{3})*)\.[0-9]{2}) or a plain integer of up to 15 digits, beyond which
// a number would no longer be exact (-?(0|[1-9][0-9]{0,14})). As with a
// pattern anchored by $, one final line break may follow. Read by hand: an
// export asks this of every cell of a hundred thousand rows.
bool isMoneyOrInteger(QStringView t)
{
    if (t.endsWith(u'\n'))
        t.chop(1);
    const qsizetype n = t.size();
    qsizetype i = 0;
    // The bound check inside digit lets the parser look ahead past the end and simply get false.
    auto digit = [&](qsizetype k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
    if (i < n && t[i] == u'-')
        ++i;
    if (!digit(i))
        return false;
    qsizetype run = 0;
    // A leading zero must be the whole integer part: "0.50" goes on to the decimal check, while
    // "012" fails there because a 1 follows instead of a point.
    if (t[i] == u'0') {
        ++i;
        run = 1;
        if (i == n)
            return true; // 0, -0
    } else {
        const qsizetype start = i;
        while (digit(i))
            ++i;
        run = i - start;
        // "1234567" has a run of 7 and ends here as an integer; "1234.50" has a run of 4 before
        // the point and is refused next.
        if (i == n)
            return run <= 15; // a plain integer
        if (run > 3)
            return false; // money groups its thousands
        // Each group is a comma and exactly three digits: "1,234,567.00" has a run of 1, then two
        // groups of four characters, and stops at the point.
        while (i < n && t[i] == u',') {
            if (!digit(i + 1) || !digit(i + 2) || !digit(i + 3))
                return false;
            i += 4;
        }
    }
    // Exactly a point and two digits must end the text, so "12.5" and "12.500" stay text.
    return i + 3 == n && t[i] == u'.' && digit(i + 1) && digit(i + 2);
}

} // namespace

TypedCell typedCell(const QString& text)
{
    TypedCell cell;
    if (text.isEmpty())
        return cell;
    // The apostrophe itself is never written; a lone "'" gives an empty cell.
    if (text.startsWith(u'\'')) {
        cell.text = text.mid(1);
        cell.kind = cell.text.isEmpty() ? TypedCell::Empty : TypedCell::Text;
        return cell;
    }
    if (isMoneyOrInteger(text)) {
        QString digits = text;
        digits.remove(u',');
        bool ok = false;
        const double value = digits.toDouble(&ok);
        if (ok) {
            cell.kind = TypedCell::Number;
            // -0.0 compares equal to 0, so "-0" and "-0.00" are stored as plain zero.
            cell.number = value == 0 ? 0.0 : value; // "-0" is zero
            return cell;
        }
    }
    cell.kind = TypedCell::Text;
    cell.text = text;
    return cell;
}

// ---------------------------------------------------------------------------
// The layout routine

namespace {

void writeTyped(sheet::WorkbookWriter& book, int row, int col, const QString& text)
{
    const TypedCell cell = typedCell(text);
    switch (cell.kind) {
    // An empty text clears the cell instead of writing an empty string.
    case TypedCell::Empty: book.clearValue(row, col); break;
    case TypedCell::Number: book.setNumber(row, col, cell.number); break;
    case TypedCell::Text: book.setText(row, col, cell.text); break;
    }
}

// The given columns ("K", "C:J") over rows first..last.
CellRange columnsOver(const QString& columns, int first, int last)
{
    // "K" becomes "K:K"; the row bounds from the parse are then replaced by first and last.
    const QString address = columns.contains(u':') ? columns : columns + u':' + columns;
    CellRange range = CellRange::parse(address);
    range.firstRow = first;
    range.lastRow = last;
    return range;
}

void frame(sheet::WorkbookWriter& book, const CellRange& range, std::initializer_list<Edge> edges)
{
    for (Edge edge : edges)
        book.setBorder(range, edge, Border::thin());
}

} // namespace

void layOutWorksheet(sheet::WorkbookWriter& book, const TextTable& grid, const SheetLayout& layout)
{
    const int n = grid.rowCount();
    const int k = grid.colCount();
    // lastColumn wins when positive, else the grid's width, and never below 1; the Transaction
    // report's 9 spans one column more than its 8-column grid.
    const int last = std::max(1, layout.lastColumn > 0 ? layout.lastColumn : k);

    // 1. The worksheet.
    book.setSheetName(layout.sheetName);

    // 2. Title row.
    writeTyped(book, 1, 1, layout.title);
    book.format({1, 1, 1, last}, StylePatch().align(HAlign::CenterAcrossSelection));
    book.formatCell(1, 1, layout.titleFont.patch());

    // 3. As-of row; rows 1 and 2 centred across the columns.
    writeTyped(book, 2, 1, layout.asOfText);
    book.format({1, 1, 2, last}, StylePatch().align(HAlign::CenterAcrossSelection));
    book.formatCell(2, 1, layout.asOfFont.patch());

    // 4. Row 3 stays empty.
    book.clearValue(3, 1);
    book.formatCell(3, 1, layout.row3Font.patch());
    if (layout.row3Height > 0)
        book.setRowHeight(3, layout.row3Height);

    // 5. Header row 4: the layout's own steps, then the titles of grid row 0.
    const CellRange headerRow{4, 1, 4, last};
    const HeaderRowSteps& steps = layout.headerRow;
    if (steps.fontSize > 0)
        book.formatRow(4, StylePatch().size(steps.fontSize));
    if (!steps.fontName.isEmpty())
        book.formatRow(4, StylePatch().font(steps.fontName));
    if (steps.align)
        book.format(headerRow, StylePatch().align(*steps.align));
    if (steps.wrap)
        book.format(headerRow, StylePatch().setWrap());
    if (steps.fontColor)
        book.format(headerRow, StylePatch().color(*steps.fontColor));
    if (steps.fill)
        book.format(headerRow, StylePatch().background(*steps.fill));
    if (steps.height > 0)
        book.setRowHeight(4, steps.height);
    // With no rows at all the header texts are skipped, but the header steps above still apply.
    if (n > 0)
        for (int c = 0; c < k; ++c)
            writeTyped(book, 4, c + 1, grid.cell(c, 0));
    const StylePatch dataFont = layout.dataFont.patch();
    if (layout.headerTakesDataFont)
        book.formatRow(4, dataFont);

    // 6. Data rows: grid row r lands in sheet row r + 4, marker rows too.
    const StylePatch whiteFill = StylePatch().background(White);
    // r starts at 1 because grid row 0 became header row 4, so grid row 1 lands in sheet row 5.
    for (int r = 1; r < n; ++r) {
        const int s = r + 4;
        // A marker row gets nothing written, filled or fonted, yet the frames and column formats
        // below still cover its sheet row.
        if (layout.pageBreakMarkers && grid.cell(1, r) == QLatin1String("PB")) {
            book.addPageBreakBefore(s);
            continue;
        }
        for (int c = 0; c < k; ++c)
            writeTyped(book, s, c + 1, grid.cell(c, r));
        if (k > 0)
            book.format({s, 1, s, k}, whiteFill);
        book.formatRow(s, dataFont);
    }

    // 7. The printed page.
    book.pageSetup() = layout.page;

    // 8. Frames: the header row, and the data block with rules between
    // columns only.
    frame(book, headerRow, {Edge::Left, Edge::Right, Edge::InsideVertical, Edge::Top, Edge::Bottom});
    // n rows include the title row, so data ends at n + 3: n = 2 frames row 5 only, and n = 1
    // frames no data block.
    const int lastDataRow = n + 3;
    if (lastDataRow >= 5)
        frame(book, {5, 1, lastDataRow, last},
              {Edge::Left, Edge::Right, Edge::InsideVertical, Edge::Top, Edge::Bottom});

    // 9. Column formats over rows 5 to n + 4.
    for (const ColumnFormat& format : layout.columnFormats) {
        // The max keeps the range from inverting: with n = 1 a column format still covers row 5.
        const CellRange range = columnsOver(format.columns, format.firstRow, std::max(format.firstRow, n + 4));
        StylePatch patch;
        if (!format.numberFormat.isEmpty())
            patch.format(format.numberFormat);
        if (format.align)
            patch.align(*format.align);
        if (format.wrap)
            patch.setWrap();
        if (format.valign)
            patch.valign(*format.valign);
        book.format(range, patch);
    }

    // 10. Column widths.
    for (std::size_t i = 0; i < layout.columnWidths.size(); ++i)
        if (layout.columnWidths[i] > 0)
            book.setColumnWidth(int(i) + 1, layout.columnWidths[i]);

    // 11. The header block: alignments, merges, and a full frame when it
    // has more than one row.
    for (const RangeAlignment& a : layout.headerAlignments) {
        StylePatch patch;
        if (a.horizontal)
            patch.align(*a.horizontal);
        if (a.vertical)
            patch.valign(*a.vertical);
        book.format(CellRange::parse(a.range), patch);
    }
    for (const QString& merge : layout.headerMerges)
        book.merge(CellRange::parse(merge));
    // This frame comes after the data frame and column formats, so for three header rows it
    // redraws rows 4 to 6, adding rules between rows 5 and 6 that the data frame left out.
    if (layout.headerRows > 1)
        frame(book, {4, 1, 3 + layout.headerRows, last},
              {Edge::Left, Edge::Right, Edge::InsideVertical, Edge::InsideHorizontal, Edge::Top, Edge::Bottom});

    // 12. Print title rows.
    if (layout.printTitleLastRow > 0)
        book.setPrintTitleRows(1, layout.printTitleLastRow);
}

// ---------------------------------------------------------------------------
// Files and opening

namespace {

QString& folderSetting()
{
    // An empty setting means the default folder.
    static QString folder;
    return folder;
}

bool openWithDesktop(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

WorkbookOpener& openerSetting()
{
    static WorkbookOpener opener = openWithDesktop;
    return opener;
}

} // namespace

QString exportFolder()
{
    // Only the path is computed here; reserveExportFile creates the folder.
    if (!folderSetting().isEmpty())
        return folderSetting();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/loandebtor-exports");
}

void setExportFolder(const QString& folder)
{
    folderSetting() = folder;
}

WorkbookOpener setWorkbookOpener(WorkbookOpener opener)
{
    // An empty opener is replaced by the desktop one, so the setting is never empty when
    // exportWorksheet calls it.
    WorkbookOpener previous = std::move(openerSetting());
    openerSetting() = opener ? std::move(opener) : WorkbookOpener(openWithDesktop);
    return previous;
}

QString reserveExportFile(const QString& folder, const QString& stem, const QDateTime& when)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw sheet::SheetError(QStringLiteral("cannot create the export folder %1").arg(folder));
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f])"));
    QString base = stem.trimmed();
    // Each unsafe character becomes an underscore, so "a/b" becomes "a_b".
    base.replace(unsafe, QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("report");
    // The stamp has second precision, so two exports in the same second clash and take the "-2"
    // suffix.
    base += u'_' + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QDir dir(folder);
    QString lastError;
    // Up to 1000 names are tried: base.xlsx, then base-2.xlsx to base-1000.xlsx.
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const QString name = attempt == 1 ? base + QStringLiteral(".xlsx")
                                          : base + u'-' + QString::number(attempt) + QStringLiteral(".xlsx");
        const QString path = dir.filePath(name);
        QFile file(path);
        // NewOnly fails when the name exists: an existing file is never touched.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        lastError = file.errorString();
        // A failed open with no file of that name is not a clash, so trying further names would
        // not help.
        if (!file.exists())
            break; // not a name clash: the folder refuses new files
    }
    // Reached after the break or after 1000 clashes, with the last error text.
    throw sheet::SheetError(QStringLiteral("cannot create an export file in %1: %2").arg(folder, lastError));
}

QString exportWorksheet(const TextTable& grid, const SheetLayout& layout)
{
    sheet::WorkbookWriter book(layout.sheetName);
    layOutWorksheet(book, grid, layout);
    // The file is reserved only after the layout has succeeded, so a layout error leaves no empty
    // file behind.
    const QString path = reserveExportFile(exportFolder(), layout.fileStem, QDateTime::currentDateTime());
    try {
        book.save(path);
    } catch (...) {
        // The reserved empty file is removed when saving fails, and the error then goes on to the
        // caller.
        QFile::remove(path);
        throw;
    }
    // A false result from the opener only adds a message; the path is still returned.
    if (!openerSetting()(path))
        ui::showMessage(QStringLiteral("ไม่พบโปรแกรมที่เปิดแฟ้มตารางคำนวณได้ แฟ้มถูกบันทึกไว้ที่\n") + path);
    return path;
}

QString exportWorksheet(const ui::StringGrid& grid, const SheetLayout& layout)
{
    return exportWorksheet(GridTable(grid), layout);
}

} // namespace ld::reports
