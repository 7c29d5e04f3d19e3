#pragma once
// The worksheet export shared by every report window: the report's grid is
// copied into a new workbook laid out as a printable report (title rows, a
// framed header block, data rows with vertical rules, A4 page set-up with
// page headers and footers), written to a new file in the user's export
// folder and opened in the user's spreadsheet application.
//
// One routine does the work for every report; what differs between reports
// is a SheetLayout value. The sheet is built in this order:
//   1. a workbook with one worksheet, named "เงินยืม";
//   2. the title in A1, centred across A1 to the last column, in its font;
//   3. the as-of text in A2, rows 1 and 2 centred across, A2 in its font;
//   4. row 3 empty, A3 in its font (dark blue 14), optionally 10 points high;
//   5. the header row 4: the layout's optional steps on it first, then the
//      texts of the grid's row 0, then (in most layouts) the data font;
//   6. grid row r (r >= 1) into sheet row r + 4, each cell filled white and
//      the row in the data font; where the layout pages by marker, a grid
//      row whose second column holds exactly "PB" becomes a page break
//      before its sheet row, which stays empty;
//   7. the page set-up (headers "Page &P From &N" and "(Vev001)", footers,
//      margins in points, orientation, A4, page order);
//   8. thin frames: the header row's outer edges and column rules, and the
//      data block's outer edges and column rules (no rules between rows);
//   9. column formats (money format, alignments) over rows 5 to n + 4,
//      where n is the grid's row count;
//  10. column widths;
//  11. the header block's alignments and merges; a block of more than one
//      row is then framed on every edge, rules between rows included;
//  12. the print title rows.
// The grid's title rows other than row 0 are thus copied like data rows
// (sheet rows 5 and 6 of a three-row header) and then framed as header.
//
// A cell is written as if typed into a spreadsheet, with one mend (see
// typedCell): money texts and plain integers become numbers; an apostrophe
// keeps a text as text; everything else stays text, so that contract
// numbers such as 05/2566 do not turn into dates nor codes such as 001234
// lose their zeros.
//
// Errors (a file that cannot be written) throw sheet::SheetError, a standard
// runtime error that the application's error box shows with its own text.
#include "platform/sheet/Style.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace ld::ui {
class StringGrid;
}
namespace ld::sheet {
class WorkbookWriter;
}

namespace ld::reports {

// The texts of a report grid, addressed as the grid addresses them: column
// first, both from 0, row 0 the first title row.
class TextTable {
public:
    virtual ~TextTable() = default;
    virtual int colCount() const = 0;
    virtual int rowCount() const = 0;
    // "" outside the table.
    virtual QString cell(int col, int row) const = 0;
};

// A table held as rows of texts (rows may be shorter than the widest one).
class RowsTable : public TextTable {
public:
    RowsTable() = default;
    explicit RowsTable(std::vector<QStringList> rows) : rows_(std::move(rows)) {}
    void addRow(const QStringList& row) { rows_.push_back(row); }
    int colCount() const override;
    int rowCount() const override { return int(rows_.size()); }
    QString cell(int col, int row) const override;

private:
    std::vector<QStringList> rows_;
};

// A report window's grid seen as a table.
class GridTable : public TextTable {
public:
    explicit GridTable(const ui::StringGrid& grid) : grid_(grid) {}
    int colCount() const override;
    int rowCount() const override;
    QString cell(int col, int row) const override;

private:
    const ui::StringGrid& grid_;
};

// Colours of the report sheets.
inline constexpr sheet::Rgb DarkBlue = sheet::rgb(12, 5, 143);
inline constexpr sheet::Rgb White = sheet::rgb(255, 255, 255);
inline constexpr sheet::Rgb LightBlue = sheet::rgb(155, 205, 230);

// The money format of the report sheets: negative amounts in parentheses.
inline const QString MoneyFormat = QStringLiteral("#,##0.00_);(#,##0.00)");
// The report font most layouts name.
inline const QString ReportFont = QStringLiteral("AngsanaUPC");

// A font as a layout gives it; what it leaves out stays as it was.
struct FontSpec {
    QString name;                    // "" keeps the workbook's standard font
    double size = 0;                 // 0 keeps the size
    std::optional<sheet::Rgb> color;
    bool bold = false;               // false leaves boldness alone
    sheet::StylePatch patch() const;
};

// Number format and alignment of one or more columns over the data rows
// (from firstRow, 5 unless set, to row n + 4).
struct ColumnFormat {
    QString columns;                 // "K" or "C:J"
    QString numberFormat;            // "" keeps the General format
    std::optional<sheet::HAlign> align;
    int firstRow = 5;
    bool wrap = false;
    std::optional<sheet::VAlign> valign;
};

// An alignment set on a range of the header block.
struct RangeAlignment {
    QString range;                   // "A4:A6", "G4:L4"
    std::optional<sheet::HAlign> horizontal;
    std::optional<sheet::VAlign> vertical;
};

// Optional steps on header row 4, taken before its texts are written.
struct HeaderRowSteps {
    double fontSize = 0;             // the row's font size; 0 for none
    QString fontName;                // the row's font; "" for none
    std::optional<sheet::Rgb> fontColor; // over A4 to the last column
    std::optional<sheet::Rgb> fill;      // over A4 to the last column
    std::optional<sheet::HAlign> align;  // over A4 to the last column
    bool wrap = false;               // over A4 to the last column
    double height = 0;               // points; 0 keeps the automatic height
};

// Everything in which one report's sheet differs from another's.
//
// The texts built from the report window's inputs (the as-of text, a title
// naming a department or a date) must be the values of the run that filled
// the grid: the window captures the layout, or at least those texts, when
// it runs its statement and passes that value at export time, never
// whatever its boxes hold when the export button is pressed.
struct SheetLayout {
    // Names the file: <fileStem>_<yyyyMMdd-HHmmss>.xlsx.
    QString fileStem = QStringLiteral("report");
    QString sheetName = QStringLiteral("เงินยืม");
    // The last sheet column framed and centred across; 0 for the grid's
    // column count.
    int lastColumn = 0;

    QString title;                   // A1
    FontSpec titleFont;
    QString asOfText;                // A2 (see asOfDateText)
    FontSpec asOfFont;
    FontSpec row3Font{QString(), 14, DarkBlue, false};
    double row3Height = 0;           // points; 0 keeps the automatic height

    HeaderRowSteps headerRow;
    // Whether row 4 takes the data font after its texts are written (most
    // layouts); false writes the titles without changing the row's font.
    bool headerTakesDataFont = true;
    FontSpec dataFont;
    // Whether grid rows with "PB" in their second column are page breaks.
    bool pageBreakMarkers = false;

    std::vector<ColumnFormat> columnFormats;
    // Widths of columns A, B, C... in characters, in order; 0 leaves a
    // column at its default width.
    std::vector<double> columnWidths;

    // Rows of the header block (sheet rows 4 to 3 + headerRows).
    int headerRows = 1;
    std::vector<RangeAlignment> headerAlignments;
    std::vector<QString> headerMerges; // "A4:A6"

    sheet::PageSetup page = standardPage();
    // Rows 1 to this one repeat on every printed page ("$1:$4": 4).
    int printTitleLastRow = 4;

    // The page set-up every export shares: page number and count at the top
    // left, the form code at the top right, the attribution and the print
    // date and time at the bottom, margins of 20/20/70/45 points with header
    // and footer at 20, landscape, A4, down then over.
    static sheet::PageSetup standardPage();
};

// "ณ วันที่ 05 มกราคม พ.ศ.2567" from the BE date text "05/01/2567": the day
// as typed, the Thai month name, the four-digit Buddhist-era year. Throws
// db::ConversionError when the month is not a number.
QString asOfDateText(const QString& beDate);

// A cell text as a spreadsheet would take it when typed, with one mend.
struct TypedCell {
    enum Kind { Empty, Number, Text } kind = Empty;
    double number = 0;
    QString text;
};
// - "" is an empty cell;
// - a money text (digits grouped by commas in threes, two decimals, an
//   optional minus: "1,234.50", "-2,500.00", "0.00") is a number;
// - a plain integer without a leading zero ("42", "-7", "0"), of at most 15
//   digits so that it stays exact, is a number;
// - a text beginning with an apostrophe is the rest of it, as text;
// - anything else ("05/2566", "001234", "1234.5", "12,34.00") is text.
TypedCell typedCell(const QString& text);

// Lays the grid out on the workbook as the layout says (steps 1 to 12).
void layOutWorksheet(sheet::WorkbookWriter& book, const TextTable& grid, const SheetLayout& layout);

// Lays the grid out, writes it to a new file in the export folder and opens
// it in the user's spreadsheet application; when nothing can open it, an
// information box gives the file's path. Returns the path written.
QString exportWorksheet(const TextTable& grid, const SheetLayout& layout);
QString exportWorksheet(const ui::StringGrid& grid, const SheetLayout& layout);

// The folder export files go to: the one set, else "loandebtor-exports" in
// the user's documents folder. It is created when missing.
QString exportFolder();
// Sets the folder ("" for the default).
void setExportFolder(const QString& folder);

// Creates a new empty file <stem>_<yyyyMMdd-HHmmss>.xlsx in the folder and
// returns its path; when that name exists, "-2", "-3"... is added before
// the extension. An existing file is never opened for writing. Characters
// that file names cannot hold are replaced in the stem. Throws
// sheet::SheetError when no file can be made.
QString reserveExportFile(const QString& folder, const QString& stem, const QDateTime& when);

// What opens a written workbook for the user; true when it could. By default
// the desktop's application for the file type. Tests install their own.
using WorkbookOpener = std::function<bool(const QString& path)>;
// Installs an opener (an empty one restores the default); returns the
// previous one.
WorkbookOpener setWorkbookOpener(WorkbookOpener opener);

} // namespace ld::reports
