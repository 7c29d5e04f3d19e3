#pragma once
// Cell addresses in the A1 style of spreadsheets. Rows and columns count
// from 1; column 1 is "A", 26 is "Z", 27 is "AA", up to 16384 ("XFD").
#include <QString>
#include <QStringView>

namespace ld::sheet {

constexpr int MaxRows = 1048576;
constexpr int MaxCols = 16384;

// "A" for 1, "AA" for 27, "XFD" for 16384. Throws SheetError outside 1..MaxCols.
QString columnLetters(int col);
// The column number of letters such as "BE" (case ignored); 0 when the text
// is not a column within 1..MaxCols.
int columnNumber(QStringView letters);

// A rectangular block of cells, both corners included.
struct CellRange {
    int firstRow = 1;
    int firstCol = 1;
    int lastRow = 1;
    int lastCol = 1;

    static CellRange cell(int row, int col) { return {row, col, row, col}; }
    static CellRange rows(int firstRow, int lastRow) { return {firstRow, 1, lastRow, MaxCols}; }
    static CellRange columns(int firstCol, int lastCol) { return {1, firstCol, MaxRows, lastCol}; }

    // Parses "B7", "A4:L6", "$A$4:$L$6", whole columns "B:B" or "C:J" and
    // whole rows "4:6" or "$1:$4". The corners may come in any order.
    // Throws SheetError for anything else.
    static CellRange parse(QStringView address);

    int rowCount() const { return lastRow - firstRow + 1; }
    int colCount() const { return lastCol - firstCol + 1; }
    bool isWholeColumns() const { return firstRow == 1 && lastRow == MaxRows; }
    bool isWholeRows() const { return firstCol == 1 && lastCol == MaxCols; }
    bool contains(int row, int col) const
    {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
    // "A4:L6", "B7" for one cell, "B:B" for whole columns, "1:4" for whole rows.
    QString toA1() const;

    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// "B7" for row 7, column 2.
QString cellAddress(int row, int col);

} // namespace ld::sheet
