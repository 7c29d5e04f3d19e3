#pragma once
// Reads back what an .xlsx file says about the look of its first worksheet:
// cell formats, merges, widths, heights, page breaks, the printed page and
// the print title rows. Made for checking the workbooks this program writes
// (tests, diagnostics); it understands the parts of the format that the
// writer produces and the common forms other writers use for them.
#include "platform/sheet/CellRange.h"
#include "platform/sheet/Style.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace ld::test {

// The effective format of one cell.
struct CellFormat {
    QString fontName;       // "" when the file names none
    double fontSize = 0;
    std::optional<sheet::Rgb> fontColor;
    bool bold = false;
    std::optional<sheet::Rgb> fill; // solid fill colour
    sheet::HAlign hAlign = sheet::HAlign::General;
    sheet::VAlign vAlign = sheet::VAlign::Bottom;
    bool wrap = false;
    QString numberFormat = QStringLiteral("General");
    // Each side: no value when the side has no line.
    std::optional<sheet::Border> left, top, bottom, right;
};

class XlsxInspector {
public:
    // Reads the file; throws SheetError when it is not an .xlsx workbook.
    explicit XlsxInspector(const QString& path);
    ~XlsxInspector();

    QString sheetName() const;

    enum class ValueKind { None, Number, Text, Boolean, Error };
    // What a cell holds, as stored.
    ValueKind kind(int row, int col) const;
    // The stored text of a text cell or the digits of a number ("" for none).
    QString value(int row, int col) const;
    std::optional<double> number(int row, int col) const;

    // The format of a cell: its own, else its row's, else the default one.
    CellFormat format(int row, int col) const;
    // Whether the file holds an element for the cell (a value or a format).
    bool exists(int row, int col) const;

    // Merged ranges in file order, as "A4:A6".
    QStringList merges() const;
    // Column width in characters of the standard font, as a spreadsheet
    // application shows it (two decimals); no value when the column keeps
    // the default. Widths are whole pixels, so a width set as 8.9 reads as
    // 8.86, as the spreadsheet application shows it too.
    std::optional<double> columnWidth(int col) const;
    // Row height in points; no value when the file gives none.
    std::optional<double> rowHeight(int row) const;
    // The rows that begin a new page at a manual break, ascending.
    std::vector<int> pageBreaksBefore() const;
    // The print title rows as "$1:$4"; "" when none.
    QString printTitles() const;
    // The printed page (margins in points). Fields the file leaves out keep
    // their defaults, except paperSize, which is 0 then.
    sheet::PageSetup pageSetup() const;
    // The last row holding a cell element (0 for none).
    int lastRow() const;

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

} // namespace ld::test
