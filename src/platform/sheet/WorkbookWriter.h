#pragma once
// Writes a workbook of one worksheet to an .xlsx file.
//
// The worksheet is built in memory first, with the operations a program
// uses on a spreadsheet: values into cells, fonts on cells, ranges and rows,
// fills, alignments, merges, borders, number formats, row heights, column
// widths, page breaks, the printed page and the print title rows. Formatting
// calls may come in any order and any number of times; each one changes
// only what it names, on every cell it covers, and later calls win, as in a
// spreadsheet application. save() then writes the file in one pass.
//
// The in-memory model keeps per cell its value and one style number (16
// bytes a cell; texts in one shared UTF-8 buffer), and per distinct
// combination of attributes one style. A sheet of 100,000 rows by 20
// columns therefore costs some 32 MB plus its texts.
//
// save() uses the writing library's constant-memory mode: rows are streamed
// to the file in order and forgotten, so the library itself adds almost
// nothing to the memory taken by the model. In that mode strings are stored
// in each cell (inline strings) rather than in a shared string table, which
// every spreadsheet application reads; and the library cannot merge cells
// (it would rewrite cells of rows already streamed), so the merged ranges
// are registered with the worksheet directly and the cells of a merged range
// keep their own values and formats.
//
// Rows and columns count from 1. Errors throw SheetError.
#include "CellRange.h"
#include "Style.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace ld::sheet {

class WorkbookWriter {
public:
    // A new workbook with one empty worksheet named sheetName (at most 31
    // characters, none of []:*?/\).
    explicit WorkbookWriter(const QString& sheetName = QStringLiteral("Sheet1"));
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    void setSheetName(const QString& name);
    QString sheetName() const { return sheetName_; }

    // --- values -----------------------------------------------------------
    // A text value; an empty text empties the cell (its format stays).
    // Texts longer than the 32,767 characters a cell holds are refused.
    void setText(int row, int col, const QString& text);
    void setNumber(int row, int col, double value);
    // Removes the value; the format stays.
    void clearValue(int row, int col);

    // The text of a cell ("" when empty or numeric) and its number (when
    // numeric): what has been written so far.
    QString text(int row, int col) const;
    std::optional<double> number(int row, int col) const;

    // --- formatting ---------------------------------------------------------
    // Applies the patch to every cell of the range. A range of whole rows
    // formats those rows as formatRow() does; whole columns are refused.
    void format(const CellRange& range, const StylePatch& patch);
    void formatCell(int row, int col, const StylePatch& patch) { format(CellRange::cell(row, col), patch); }
    // Formats a whole row: the cells it holds now and every cell written to
    // it later start from the row's format.
    void formatRow(int row, const StylePatch& patch);
    // One border edge of a range: its outer left, top, bottom or right side,
    // or the lines between its columns or between its rows.
    void setBorder(const CellRange& range, Edge edge, const Border& border);

    // Rows without a height get one at save time from the largest font in
    // them (the standard height for the standard font).
    void setRowHeight(int row, double points);
    // Width in characters of the standard font, as spreadsheets measure it.
    void setColumnWidth(int col, double width);
    void setColumnWidth(const CellRange& columns, double width);

    // Merges the range into one cell. A range of one cell is left alone; a
    // range overlapping an earlier merge is refused.
    void merge(const CellRange& range);
    const std::vector<CellRange>& merges() const { return merges_; }

    // --- the printed page -----------------------------------------------------
    // A manual page break above the row (the row starts a new page).
    void addPageBreakBefore(int row);
    PageSetup& pageSetup() { return pageSetup_; }
    const PageSetup& pageSetup() const { return pageSetup_; }
    // Rows firstRow..lastRow repeat at the top of every printed page.
    void setPrintTitleRows(int firstRow, int lastRow);

    // The last row and column holding a value or a format (0 when none).
    int lastRow() const;
    int lastCol() const;

    // Writes the file, replacing a file of that name. The model stays and
    // may be saved again. Throws SheetError when the file cannot be written.
    void save(const QString& path) const;

private:
    struct Model;
    std::unique_ptr<Model> m_;
    QString sheetName_;
    PageSetup pageSetup_;
    std::vector<CellRange> merges_;
    std::set<int> pageBreaks_;
    std::map<int, double> columnWidths_;
    std::optional<std::pair<int, int>> printTitleRows_;
};

} // namespace ld::sheet
