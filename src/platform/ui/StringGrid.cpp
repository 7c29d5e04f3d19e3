/*
 * Keeps the cells in per-column character buffers and shows them through StringGridModel and
 * FixedRowsHeader. Each change records its kind in dirty_ and queues a single zero-delay flush.
 * flush() then either resets the model with the new shape, re-applying widths, header height and
 * current row, or tells the view that all texts changed. The view and the header also flush before
 * they paint or take keys. flushing_ stops the view's own reactions, such as selection changes and
 * section resizes, from writing back into row_ and widths_ while the grid is pushing its state to
 * the view.
 */
#include "StringGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace ld::ui {

// The table model the view reads. It shows the rows below the fixed rows; the
// counts it reports are the ones the view was last told about, and they change
// only inside StringGrid::flush(), between a begin and an end of a reset. The
// texts come straight from the grid's store, so a cell written since then reads
// correctly (a cell that no longer exists reads as empty).
class StringGridModel : public QAbstractTableModel {
public:
    explicit StringGridModel(StringGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    // These are the counts last published, not rowCount_ and colCount_, so the view never asks
    // about rows it has not been told of.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int col = index.column();
        switch (role) {
        case Qt::DisplayRole: {
            // A leading apostrophe marks a cell the spreadsheet export must
            // keep as text (dates such as '5/3/2567); it is not shown.
            const QString text = grid_->cell(col, offset_ + index.row());
            return text.startsWith(QLatin1Char('\'')) ? text.mid(1) : text;
        }
        // The raw stored text, apostrophe kept, for anything that reads the value rather than
        // shows it.
        case Qt::EditRole:
            return grid_->cell(col, offset_ + index.row());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(grid_->colAlignment(col));
        case Qt::BackgroundRole:
            // Only the body cells of the fixed columns get the button colour; the title rows are
            // painted by the header.
            if (col < grid_->fixedCols_)
                return grid_->palette().button();
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The title rows, one line each, for accessibility and tooltips; the
        // header paints them as separate cells.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        QStringList lines;
        // With no fixed rows the loop does not run and the header text is empty.
        for (int r = 0; r < offset_; ++r)
            lines << grid_->cell(section, r);
        return lines.join(QLatin1Char('\n'));
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Takes the grid's present shape; the view is reset once.
    void publish(int rows, int cols, int offset)
    {
        // A reset rather than row inserts: the counts and the offset may all change at once, and
        // one reset costs the same for any number of rows.
        beginResetModel();
        rows_ = rows;
        cols_ = cols;
        offset_ = offset;
        endResetModel();
    }

    // Tells the view once that any text may have changed.
    void textsChanged()
    {
        // Guarded because index(rows_ - 1, ...) would be invalid for an empty model.
        if (rows_ > 0 && cols_ > 0)
            emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1), {Qt::DisplayRole});
        if (offset_ > 0 && cols_ > 0)
            emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    }

    int offset() const { return offset_; }
    int rows() const { return rows_; }

private:
    StringGrid* grid_;
    int rows_ = 0;
    int cols_ = 0;
    int offset_ = 0;
};

// The column header of the grid, which paints the fixed rows: one band of
// cells per fixed row, in the colour of buttons, with grid lines, and scrolls
// sideways with the cells below. Its height is the fixed rows' height.
class FixedRowsHeader : public QHeaderView {
public:
    explicit FixedRowsHeader(StringGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {}

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        // With zero fixed rows bandRows() is still 1, but applyFixedRowsHeight hides the header
        // then.
        s.setHeight(bandRows() * grid_->rowHeight());
        return s;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool viewportEvent(QEvent* event) override
    {
        // Paint only what the view has been told about.
        if (event->type() == QEvent::Paint && grid_->dirty_ != StringGrid::NoChange) {
            grid_->flush();
            viewport()->update();
            return true;
        }
        return QHeaderView::viewportEvent(event);
    }

    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        const int h = grid_->rowHeight();
        const QPalette& pal = palette();
        painter->save();
        painter->setFont(font());
        // Each fixed row is a band of height h below the last; with 3 fixed rows and h = 22 the
        // bands start at y, y+22 and y+44.
        for (int r = 0; r < bandRows(); ++r) {
            const QRect cellRect(rect.x(), rect.y() + r * h, rect.width(), h);
            painter->fillRect(cellRect, pal.button());
            painter->setPen(pal.color(QPalette::Mid));
            painter->drawLine(cellRect.topRight(), cellRect.bottomRight());
            painter->drawLine(cellRect.bottomLeft(), cellRect.bottomRight());
            painter->setPen(pal.color(QPalette::ButtonText));
            // 3 pixels of padding on each side; the bottom pixel is left for the grid line.
            const QRect textRect = cellRect.adjusted(3, 0, -3, -1);
            // Clipped so that a long title does not spill into the next column's section.
            painter->setClipRect(cellRect);
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              grid_->cell(logicalIndex, r));
            painter->setClipping(false);
        }
        painter->restore();
    }

private:
    // At least one band, so the header keeps a height to lay out even with no fixed rows.
    int bandRows() const { return std::max(1, grid_->model_->offset()); }
    StringGrid* grid_;
};

StringGrid::StringGrid(QWidget* parent) : QTableView(parent)
{
    // Font height plus 6 pixels of padding; setDefaultRowHeight replaces it.
    rowHeight_ = fontMetrics().height() + 6;

    model_ = new StringGridModel(this);
    setModel(model_);
    header_ = new FixedRowsHeader(this);
    setHorizontalHeader(header_);

    header_->setSectionsClickable(false);
    header_->setHighlightSections(false);
    header_->setStretchLastSection(false);
    header_->setMinimumSectionSize(0);
    header_->setDefaultSectionSize(defaultColWidth_);
    // Borders cannot be dragged until setColumnsResizable(true) switches the header to
    // Interactive.
    header_->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView* vertical = verticalHeader();
    vertical->hide();
    vertical->setMinimumSectionSize(1);
    vertical->setSectionResizeMode(QHeaderView::Fixed);
    // The vertical header stays hidden but still sets every row's height to rowHeight_.
    vertical->setDefaultSectionSize(rowHeight_);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);

    // A selection made by the user in the view moves row_; onViewCurrentChanged ignores changes
    // the grid makes itself.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { onViewCurrentChanged(current); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A view row plus the fixed-row offset gives the grid row: with one fixed row, view row 0
        // is grid row 1.
        if (index.isValid())
            emit cellDoubleClicked(index.column(), model_->offset() + index.row());
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit cellClicked(index.column(), model_->offset() + index.row());
    });
    // flushing_ keeps out the resizes made by applyWidths and setColWidth, so only a drag is
    // recorded.
    connect(header_, &QHeaderView::sectionResized, this, [this](int col, int, int newSize) {
        // A border dragged by the user becomes the column's width.
        if (!flushing_ && col >= 0 && col < colCount_)
            widths_[col] = newSize;
    });

    // The classic shape of a new grid.
    setColCount(5);
    // Rows come after the columns so that each new column gets its spans, and fixed rows come last
    // because setFixedRows clamps to rowCount_ and would give 0 on an empty grid.
    setRowCount(5);
    setFixedRows(1);
}

StringGrid::~StringGrid() = default;

void StringGrid::markDirty(unsigned what)
{
    // Kinds accumulate: Cells then Shape gives 3, and flush takes the shape path, whose reset
    // covers the texts as well.
    dirty_ |= what;
    // Only one timer is pending at a time, however many changes come before it fires.
    if (!flushQueued_) {
        flushQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            flushQueued_ = false;
            flush();
        });
    }
}

void StringGrid::flush()
{
    // A flush may be asked for again by view events during the reset; the running one already
    // covers it.
    if (dirty_ == NoChange || flushing_)
        return;
    const unsigned dirty = dirty_;
    // Cleared before the work, so anything marked while flushing is kept for the next flush.
    dirty_ = NoChange;
    flushing_ = true;
    if (dirty & Shape) {
        model_->publish(std::max(0, rowCount_ - fixedRows_), colCount_, fixedRows_);
        applyWidths();
        applyFixedRowsHeight();
        flushing_ = false;
        // applyCurrentRow sets flushing_ itself around the selection change.
        applyCurrentRow();
    } else {
        model_->textsChanged();
        header_->viewport()->update();
        flushing_ = false;
    }
}

void StringGrid::applyWidths()
{
    header_->setDefaultSectionSize(defaultColWidth_);
    for (int c = 0; c < colCount_; ++c) {
        // -1 in widths_ stands for the default width.
        const int w = widths_[c] < 0 ? defaultColWidth_ : widths_[c];
        // Only sections whose size differs are resized, which keeps a flush over many columns
        // cheap.
        if (header_->sectionSize(c) != w)
            header_->resizeSection(c, w);
    }
}

void StringGrid::applyFixedRowsHeight()
{
    // No fixed rows, no header band at all.
    header_->setVisible(fixedRows_ > 0);
    header_->updateGeometry();
    // The header's new size hint is taken up and the viewport moved below the new band height.
    updateGeometries();
    header_->viewport()->update();
}

void StringGrid::applyCurrentRow()
{
    // The grid row less the published offset: row_ 3 with one fixed row is view row 2.
    const int viewRow = row_ - model_->offset();
    // Checked against the published counts, since the model may lag behind the grid.
    if (viewRow < 0 || viewRow >= model_->rows() || model_->columnCount() == 0)
        return;
    const QModelIndex index = model_->index(viewRow, 0);
    const bool wasFlushing = flushing_;
    // Saved and restored so that a call from inside a flush leaves flushing_ as it found it.
    flushing_ = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    flushing_ = wasFlushing;
    // A hidden grid has no size yet to scroll in; it shows from the top.
    if (isVisible())
        scrollTo(index);
}

int StringGrid::clampRow(int row) const
{
    const int lo = fixedRows_;
    // With 5 rows and 1 fixed the range is 1..4; with 2 rows and 1 fixed it is 1..1. hi never
    // falls below lo, so an empty grid gives row fixedRows_.
    const int hi = std::max(lo, rowCount_ - 1);
    return std::clamp(row, lo, hi);
}

void StringGrid::setRowInternal(int row, bool emitSignal)
{
    // Setting the same row again emits nothing.
    if (row == row_)
        return;
    row_ = row;
    if (emitSignal)
        emit currentRowChanged(row_);
}

void StringGrid::onViewCurrentChanged(const QModelIndex& current)
{
    if (flushing_ || !current.isValid())
        return;
    setRowInternal(clampRow(model_->offset() + current.row()), true);
}

void StringGrid::setColCount(int count)
{
    count = std::max(0, count);
    if (count == colCount_)
        return;
    // Shrinking drops the columns past count; new columns get one empty span for each existing
    // row.
    cells_.resize(count);
    for (int c = colCount_; c < count; ++c)
        cells_[c].spans.assign(size_t(rowCount_), Span());
    widths_.resize(count, -1);
    alignments_.resize(count, Qt::AlignLeft | Qt::AlignVCenter);
    colCount_ = count;
    markDirty(Shape);
}

void StringGrid::setRowCount(int count)
{
    count = std::max(0, count);
    if (count == rowCount_)
        return;
    for (Column& column : cells_) {
        // The texts of dropped rows become garbage before their spans go, so compaction can count
        // them.
        for (int r = count; r < rowCount_; ++r)
            column.garbage += column.spans[size_t(r)].length;
        column.spans.resize(size_t(count));
        if (count < rowCount_) {
            // A list emptied for its next fill gives its memory back.
            if (column.spans.capacity() > 2 * column.spans.size() + 1024)
                column.spans.shrink_to_fit();
            compactIfWasteful(column);
        }
    }
    rowCount_ = count;
    // Fixed rows can never outnumber the rows.
    fixedRows_ = std::min(fixedRows_, rowCount_);
    markDirty(Shape);
    // Pulls the current row back inside and signals if it had to move.
    setRowInternal(clampRow(row_), true);
}

void StringGrid::setFixedRows(int count)
{
    count = std::clamp(count, 0, rowCount_);
    if (count == fixedRows_)
        return;
    fixedRows_ = count;
    markDirty(Shape);
    setRowInternal(clampRow(row_), true);
}

void StringGrid::setFixedCols(int count)
{
    count = std::max(0, count);
    if (count == fixedCols_)
        return;
    fixedCols_ = count;
    // Fixed columns only change colour, so the counts stay and Cells is enough.
    markDirty(Cells);
}

QString StringGrid::cell(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return QString();
    const Column& column = cells_[size_t(col)];
    const Span span = column.spans[size_t(row)];
    if (span.length == 0)
        return QString();
    // The span's characters are copied into a new string; the buffer is never shared.
    return QString(reinterpret_cast<const QChar*>(column.text.data() + span.offset), qsizetype(span.length));
}

void StringGrid::setCell(int col, int row, const QString& text) { setCell(col, row, QStringView(text)); }

void StringGrid::setCell(int col, int row, QStringView text)
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return;
    Column& column = cells_[size_t(col)];
    Span& span = column.spans[size_t(row)];
    const auto n = std::uint32_t(text.size());
    const char16_t* chars = text.utf16();
    // Writing "12" over "12345" reuses the span's start and leaves 3 characters as garbage.
    if (n <= span.length) {
        // Fits where the old text was.
        std::copy(chars, chars + n, column.text.begin() + span.offset);
        column.garbage += span.length - n;
        span.length = n;
    } else {
        // A longer text is appended at the end of the buffer and the old span becomes garbage;
        // spans hold offsets, so a reallocation of the buffer leaves them valid.
        column.garbage += span.length;
        span.offset = std::uint32_t(column.text.size());
        span.length = n;
        column.text.insert(column.text.end(), chars, chars + n);
        compactIfWasteful(column);
    }
    markDirty(Cells);
}

void StringGrid::compactIfWasteful(Column& column)
{
    // Compacts only when garbage reaches 4096 characters and at least half the buffer: 5000 of
    // 10000 compacts, 4000 of 10000 does not.
    if (column.garbage < 4096 || column.garbage * 2 < column.text.size())
        return;
    std::vector<char16_t> kept;
    kept.reserve(column.text.size() - column.garbage);
    // Texts are copied in row order and each span gets its new offset; empty spans copy nothing.
    for (Span& span : column.spans) {
        const auto offset = std::uint32_t(kept.size());
        kept.insert(kept.end(), column.text.begin() + span.offset, column.text.begin() + span.offset + span.length);
        span.offset = offset;
    }
    column.text.swap(kept);
    column.garbage = 0;
}

QStringList StringGrid::rowCells(int row) const
{
    QStringList out;
    if (row < 0 || row >= rowCount_)
        return out;
    out.reserve(colCount_);
    for (int c = 0; c < colCount_; ++c)
        out << cell(c, row);
    return out;
}

void StringGrid::clear()
{
    for (Column& column : cells_) {
        std::fill(column.spans.begin(), column.spans.end(), Span());
        // The buffer's memory is given back, not just emptied.
        column.text.clear();
        column.text.shrink_to_fit();
        column.garbage = 0;
    }
    markDirty(Cells);
}

void StringGrid::setDefaultColWidth(int px)
{
    defaultColWidth_ = std::max(0, px);
    // Shape, because applyWidths re-applies widths only inside a shape flush.
    markDirty(Shape);
}

int StringGrid::colWidth(int col) const
{
    if (col < 0 || col >= colCount_)
        return defaultColWidth_;
    return widths_[col] < 0 ? defaultColWidth_ : widths_[col];
}

void StringGrid::setColWidth(int col, int px)
{
    if (col < 0 || col >= colCount_)
        return;
    widths_[col] = std::max(0, px);
    // Straight to the header when the view already has this column.
    if (!(dirty_ & Shape) && col < model_->columnCount()) {
        flushing_ = true;
        header_->resizeSection(col, widths_[col]);
        flushing_ = false;
    }
}

void StringGrid::setColumnsResizable(bool resizable)
{
    columnsResizable_ = resizable;
    // In Interactive mode a dragged border reaches widths_ through the sectionResized handler.
    header_->setSectionResizeMode(resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void StringGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= colCount_)
        return;
    alignments_[col] = alignment;
    markDirty(Cells);
}

Qt::Alignment StringGrid::colAlignment(int col) const
{
    if (col < 0 || col >= colCount_)
        return Qt::AlignLeft | Qt::AlignVCenter;
    return alignments_[col];
}

void StringGrid::setDefaultRowHeight(int px)
{
    rowHeight_ = std::max(1, px);
    verticalHeader()->setDefaultSectionSize(rowHeight_);
    // Shape, so that flush also re-applies the header band height, which is bandRows times
    // rowHeight_.
    markDirty(Shape);
}

int StringGrid::row() const { return row_; }

void StringGrid::setRow(int row)
{
    setRowInternal(clampRow(row), true);
    // With a shape pending, the view's counts may not hold the row yet; the flush calls
    // applyCurrentRow after its reset.
    if (!(dirty_ & Shape))
        applyCurrentRow();
}

bool StringGrid::viewportEvent(QEvent* event)
{
    if (dirty_ != NoChange) {
        // Any event with changes pending brings the view up to date first.
        if (event->type() == QEvent::Paint) {
            // Bring the view up to date and paint on the next round, so that
            // the reset does not happen in the middle of painting.
            flush();
            viewport()->update();
            return true;
        }
        flush();
    }
    return QTableView::viewportEvent(event);
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    // Keys then move over the rows the grid really has, not the last published ones.
    flush();
    QTableView::keyPressEvent(event);
}

void StringGrid::showEvent(QShowEvent* event)
{
    // Flushed so the first paint already shows the current shape and texts.
    flush();
    QTableView::showEvent(event);
}

} // namespace ld::ui
