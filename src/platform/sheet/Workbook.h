#pragma once
// Reads the first worksheet of a workbook file, every cell as text, the way
// the import windows read a legacy sheet.
//
// Both workbook formats are read, told apart by the file's content rather
// than its name: the zipped XML format (.xlsx) and the older binary format
// (.xls).
//
// How a cell reads:
// - a text cell: its text (shared, inline or rich text alike);
// - a number: plain digits with a decimal point when needed, up to 15
//   significant digits, no thousands separators ("1500", "1234.5", "-0.25");
// - a boolean: "TRUE" or "FALSE"; an error value such as #N/A: its text;
// - a formula: its last calculated value, as above (the binary format does
//   not keep that value: such cells read as "");
// - a date or time, that is a number shown with a date or time format:
//   "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" or "hh:mm:ss" (Gregorian calendar);
//   both formats read dates alike, so a caller sees one form;
// - an empty or missing cell: "".
#include <QString>
#include <vector>

namespace ld::sheet {

class Workbook {
public:
    Workbook() = default;

    QString sheetName() const { return sheetName_; }
    // The last row and the last column that hold a cell (0 for an empty sheet).
    int rowCount() const { return int(rows_.size()); }
    int colCount() const { return colCount_; }
    // The text of a cell, rows and columns from 1; "" outside the sheet.
    QString cell(int row, int col) const;

    // Used by the readers.
    void setSheetName(const QString& name) { sheetName_ = name; }
    void setCell(int row, int col, const QString& text);

private:
    QString sheetName_;
    std::vector<std::vector<QString>> rows_;
    int colCount_ = 0;
};

// Reads the first worksheet of the file. Throws SheetError when the file
// cannot be opened or is not a workbook of either format.
Workbook readFirstSheet(const QString& path);

// A number as a sheet's cell reads: plain digits, 15 significant digits.
QString numberText(double value);

} // namespace ld::sheet
