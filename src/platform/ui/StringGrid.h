#pragma once
// A grid of text cells addressed by column and row, the way every list and
// report window shows its results.
//
// The cells live in one compact store: per column, the texts back to back in
// one buffer and, per row, where its text lies in it; a cell costs 8 bytes
// and its characters, not a string object of its own. The
// grid is a QTableView over a table model that reads that store; the model
// tells the view about changes once per turn of the event loop (or just
// before the view paints or takes input), never once per cell, so a window can
// grow the grid row by row and fill a hundred thousand rows cheaply. Rows have
// one uniform height and are never sized to their contents.
//
// Fixed rows are the title rows at the top (rows 0 .. fixedRows()-1). They are
// ordinary cells, read and written with cell() and setCell() like any other,
// but they are drawn as a frozen band above the rows that scroll: the grid's
// column header paints them. Windows fill the grid first and make the title
// rows fixed at the end; a report with a three-row title block fixes three.
//
// The current row is the selected row (whole rows are selected). It is never
// -1: it is kept between the first row below the fixed rows and the last row,
// so a list holding only its title row and one empty row has row 1 current.
#include <QStringList>
#include <QTableView>
#include <cstdint>
#include <vector>

namespace ld::ui {

class StringGridModel;
class FixedRowsHeader;

class StringGrid : public QTableView {
    Q_OBJECT
public:
    // A new grid has the classic shape: 5 columns, 5 rows, the first row
    // fixed, columns 64 pixels wide.
    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    static constexpr int DefaultColWidth = 64;

    int colCount() const { return colCount_; }
    // Columns added are empty and take the default width; columns removed
    // lose their cells and their widths.
    void setColCount(int count);

    int rowCount() const { return rowCount_; }
    // Rows added are empty; rows removed lose their cells. The fixed rows
    // never outnumber the rows, and the current row stays inside the grid.
    void setRowCount(int count);

    int fixedRows() const { return fixedRows_; }
    // Makes rows 0 .. count-1 the frozen title rows (at most rowCount()).
    void setFixedRows(int count);

    // Columns 0 .. count-1 are drawn in the colour of the title rows, as a
    // running-number column usually is. They scroll with the rest.
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int count);

    // The text of a cell; "" outside the grid.
    QString cell(int col, int row) const;
    // Writing outside the grid is ignored.
    void setCell(int col, int row, const QString& text);
    // The same from characters held elsewhere (a result, a reused buffer):
    // the grid keeps its own copy, no string is made for it.
    void setCell(int col, int row, QStringView text);
    // The texts of one row, column 0 first; empty outside the grid.
    QStringList rowCells(int row) const;
    // Empties every cell; the counts, widths and fixed rows stay.
    void clear();

    int defaultColWidth() const { return defaultColWidth_; }
    // The width of columns that were not given one.
    void setDefaultColWidth(int px);
    int colWidth(int col) const;
    void setColWidth(int col, int px);

    // Lets the user drag column borders (off by default).
    void setColumnsResizable(bool resizable);
    bool columnsResizable() const { return columnsResizable_; }

    // Horizontal and vertical placement of the texts of one column, title
    // rows excepted (left and centred vertically unless set).
    void setColAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment colAlignment(int col) const;

    // The height of every row, in pixels.
    int rowHeight() const { return rowHeight_; }
    void setDefaultRowHeight(int px);

    // The current (selected) row; never -1.
    int row() const;
    // Selects a row below the fixed rows and scrolls to it; a row outside
    // that range is brought inside it.
    void setRow(int row);

    // Brings the view up to date with the cells now, instead of at the next
    // turn of the event loop. The grid does this itself before it paints or
    // takes input; windows and tests need not call it.
    void flush();

signals:
    // The current row changed (by the user, by setRow, or because the rows
    // it was on went away).
    void currentRowChanged(int row);
    // A cell below the fixed rows was double-clicked.
    void cellDoubleClicked(int col, int row);
    // A cell below the fixed rows was clicked.
    void cellClicked(int col, int row);

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class StringGridModel;
    friend class FixedRowsHeader;

    // What changed since the view last heard of it.
    enum Dirty : unsigned { NoChange = 0, Cells = 1, Shape = 2 };

    void markDirty(unsigned what);
    void applyWidths();
    void applyCurrentRow();
    void applyFixedRowsHeight();
    int clampRow(int row) const;
    void setRowInternal(int row, bool emitSignal);
    void onViewCurrentChanged(const QModelIndex& current);

    int colCount_ = 0;
    int rowCount_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    int row_ = 0;
    int defaultColWidth_ = DefaultColWidth;
    int rowHeight_ = 0;
    bool columnsResizable_ = false;

    // Where a cell's text lies in its column's buffer; empty cells have
    // length 0.
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    // One column of cells: every column holds exactly rowCount_ spans. A text
    // overwritten by a longer one is left behind in the buffer as garbage;
    // the column is compacted when garbage makes up most of it.
    struct Column {
        std::vector<Span> spans;
        std::vector<char16_t> text;
        std::size_t garbage = 0;
    };
    static void compactIfWasteful(Column& column);

    std::vector<Column> cells_;
    // Width per column, -1 for the default width.
    std::vector<int> widths_;
    std::vector<Qt::Alignment> alignments_;

    unsigned dirty_ = NoChange;
    bool flushQueued_ = false;
    bool flushing_ = false;
    StringGridModel* model_ = nullptr;
    FixedRowsHeader* header_ = nullptr;
};

} // namespace ld::ui
