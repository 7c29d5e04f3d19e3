/*
 * Builds one worksheet in memory and writes it as a workbook file through the libxlsxwriter
 * library. Values and style numbers live in a Model: a grid of compact cells, one buffer holding
 * every text, tables of font names and number formats, and a deduplicated list of resolved styles
 * in which number 0 is the unformatted style. format, formatRow and setBorder turn a StylePatch
 * into table numbers and map each affected cell's style through it, so patches layer on what a
 * cell already had. save opens the library in constant-memory mode, sets widths, page and merges
 * first, then streams rows top to bottom, making one library format per style on first use.
 */
#include "WorkbookWriter.h"

#include "SheetError.h"

#include <QDir>
#include <QFile>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

namespace ld::sheet {

namespace {

// Rows whose largest font is at most this size keep StandardRowHeight; only larger fonts raise the
// height.
constexpr double StandardFontSize = 11.0;   // the workbook's standard font
constexpr double StandardRowHeight = 15.0;  // its row height in points
// The longest text a cell may take; setText refuses anything longer rather than cutting it.
constexpr int MaxCellText = 32767;

// A border as the file stores it: a line code of the writing library and an
// optional colour.
struct BorderSpec {
    std::uint8_t line = LXW_BORDER_NONE;
    bool hasColor = false;
    Rgb color = 0;
    friend bool operator==(const BorderSpec&, const BorderSpec&) = default;
};

// Every attribute of one cell format, with texts replaced by their numbers
// in the model's tables of font names and number formats.
struct ResolvedStyle {
    std::uint32_t fontName = 0; // 0: the standard font
    std::uint32_t numFmt = 0;   // 0: General
    float fontSize = 0;         // 0: the standard size
    Rgb fontColor = 0;
    Rgb fill = 0;
    bool hasFontColor = false;
    bool bold = false;
    bool hasFill = false;
    bool wrap = false;
    HAlign h = HAlign::General;
    VAlign v = VAlign::Bottom;
    BorderSpec left, top, bottom, right;
    friend bool operator==(const ResolvedStyle&, const ResolvedStyle&) = default;
};

// Mixes every field operator== compares, by xor then multiply, so equal styles hash alike.
struct StyleHash {
    std::size_t operator()(const ResolvedStyle& s) const noexcept
    {
        std::size_t h = 1469598103934665603ull;
        auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        mix(s.fontName);
        mix(s.numFmt);
        // The size is hashed in quarter points, so 10.5 and 10.6 both give 42 and collide;
        // operator== still tells them apart.
        mix(std::uint64_t(s.fontSize * 4));
        // 0x1000000 lies above any masked colour, so "no colour" cannot hash like black (0).
        mix(s.hasFontColor ? s.fontColor : 0x1000000u);
        mix(s.hasFill ? s.fill : 0x1000000u);
        // Bold and wrap take bits 0 and 1, the five horizontal alignments bits 2 to 4, the
        // vertical alignment bit 5 and up.
        mix((s.bold ? 1u : 0u) | (s.wrap ? 2u : 0u) | (unsigned(s.h) << 2) | (unsigned(s.v) << 5));
        for (const BorderSpec* b : {&s.left, &s.top, &s.bottom, &s.right})
            mix((std::uint64_t(b->line) << 32) | (b->hasColor ? b->color : 0x1000000u));
        return h;
    }
};

std::uint8_t borderLine(const Border& b)
{
    // Only Continuous keeps all four weights; the dashed styles have a light and a medium form,
    // and Dot and Double ignore the weight.
    const bool heavy = b.weight == BorderWeight::Medium || b.weight == BorderWeight::Thick;
    switch (b.style) {
    case LineStyle::None: return LXW_BORDER_NONE;
    case LineStyle::Continuous:
        switch (b.weight) {
        case BorderWeight::Hairline: return LXW_BORDER_HAIR;
        case BorderWeight::Thin: return LXW_BORDER_THIN;
        case BorderWeight::Medium: return LXW_BORDER_MEDIUM;
        case BorderWeight::Thick: return LXW_BORDER_THICK;
        }
        break;
    case LineStyle::Dash: return heavy ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case LineStyle::Dot: return LXW_BORDER_DOTTED;
    case LineStyle::Double: return LXW_BORDER_DOUBLE;
    case LineStyle::DashDot: return heavy ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case LineStyle::DashDotDot: return heavy ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    }
    return LXW_BORDER_THIN;
}

BorderSpec resolveBorder(const Border& b)
{
    BorderSpec spec;
    spec.line = borderLine(b);
    // A colour is kept only on a visible line, so a removed border with a colour resolves equal to
    // one without, and such styles share one number.
    if (spec.line != LXW_BORDER_NONE && b.color) {
        spec.hasColor = true;
        spec.color = *b.color & 0xFFFFFF;
    }
    return spec;
}

// The library reads colour 0 as "not set"; black has its own value.
lxw_color_t libraryColor(Rgb color)
{
    color &= 0xFFFFFF;
    // 0x000000 becomes LXW_COLOR_BLACK, while 0xFF0000 passes unchanged.
    return color == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(color);
}

// The height a spreadsheet gives a row for its largest font: about 1.45
// times the font size (room for Thai marks above and below the line),
// rounded up to whole screen pixels (0.75 point).
double automaticRowHeight(double fontSize)
{
    // For 20 points: 20 * 1.45 = 29, / 0.75 = 38.67, rounded up to 39, * 0.75 = 29.25 points.
    return std::ceil(fontSize * 1.45 / 0.75) * 0.75;
}

void checkSheetName(const QString& name)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    // Refuses empty names, names over 31 characters, a leading or trailing apostrophe and any
    // character of forbidden.
    bool bad = name.isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\'');
    for (QChar ch : name)
        bad = bad || forbidden.contains(ch);
    if (bad)
        throw SheetError(QStringLiteral("'%1' is not a valid worksheet name").arg(name));
}

void checkCell(int row, int col)
{
    // Rows run from 1 to MaxRows and columns from 1 to MaxCols, both ends included.
    if (row < 1 || row > MaxRows || col < 1 || col > MaxCols)
        throw SheetError(QStringLiteral("row %1, column %2 is outside the sheet").arg(row).arg(col));
}

void checkRange(const CellRange& r)
{
    checkCell(r.firstRow, r.firstCol);
    checkCell(r.lastRow, r.lastCol);
    // A reversed range is refused, not swapped.
    if (r.firstRow > r.lastRow || r.firstCol > r.lastCol)
        throw SheetError(QStringLiteral("%1 is not a cell range").arg(r.toA1()));
}

} // namespace

// ---------------------------------------------------------------------------
// The in-memory worksheet.

struct WorkbookWriter::Model {
    // Cells stay small: a number and a text's place in texts share one union, told apart by kind.
    enum Kind : std::uint8_t { Empty, Number, Text };
    struct Cell {
        union {
            double number;
            struct {
                // offset and length count UTF-8 bytes in texts; the NUL after each text lets save
                // pass the pointer straight to the library.
                std::uint32_t offset;
                std::uint32_t length;
            } text;
        };
        std::uint32_t style = 0;
        Kind kind = Empty;
        // The union is initialised through number so an empty cell has defined bytes.
        Cell() : number(0) {}
    };
    struct Row {
        std::vector<Cell> cells;
        float height = -1; // points; -1 for automatic
        // A whole-row format; cells grown into a styled row start with this style, so a row format
        // also reaches cells written later.
        std::uint32_t style = 0;
        bool styled = false;
    };
    // A patch with its texts replaced by table numbers.
    struct ResolvedPatch {
        StylePatch patch;
        std::uint32_t fontName = 0;
        std::uint32_t numFmt = 0;
        // Borders are resolved once per patch; an unset optional leaves that edge alone when
        // applied.
        std::optional<BorderSpec> left, top, bottom, right;
    };

    std::vector<Row> rows;            // rows[r - 1]
    std::string texts;                // every text, each followed by a NUL
    // Entry 0 of each table is the empty text meaning the default (the standard font, General), so
    // a style's zero fields need no special case.
    std::vector<QString> fontNames{QString()};
    std::vector<QString> numFormats{QString()};
    // Style 0 is the default and always first; styleIds maps each distinct style to its index in
    // styles, so equal styles share one number.
    std::vector<ResolvedStyle> styles{ResolvedStyle{}};
    std::unordered_map<ResolvedStyle, std::uint32_t, StyleHash> styleIds{{ResolvedStyle{}, 0}};
    int widestRow = 0;                // the most cells any row holds

    Row& row(int r)
    {
        // Callers have checked that r is at least 1; the vector grows to reach it.
        if (std::size_t(r) > rows.size())
            rows.resize(r);
        return rows[r - 1];
    }

    Cell& cell(int r, int c)
    {
        Row& rw = row(r);
        if (std::size_t(c) > rw.cells.size()) {
            // Rows tend to be as wide as the widest one: reserve that at once
            // rather than growing step by step.
            widestRow = std::max(widestRow, c);
            if (rw.cells.capacity() < std::size_t(c))
                rw.cells.reserve(std::max(c, widestRow));
            Cell blank;
            // New cells in a styled row inherit the row's style; in an unstyled row they start at
            // style 0.
            blank.style = rw.styled ? rw.style : 0;
            rw.cells.resize(c, blank);
        }
        return rw.cells[c - 1];
    }

    const Cell* find(int r, int c) const
    {
        // Unlike cell, find never grows the grid, so reading or clearing a missing cell leaves the
        // model unchanged.
        if (r < 1 || std::size_t(r) > rows.size())
            return nullptr;
        const Row& rw = rows[r - 1];
        if (c < 1 || std::size_t(c) > rw.cells.size())
            return nullptr;
        return &rw.cells[c - 1];
    }

    static std::uint32_t intern(std::vector<QString>& table, const QString& text)
    {
        // Empty text maps to 0; otherwise a linear search finds the existing entry or appends one,
        // so each text keeps one stable number.
        if (text.isEmpty())
            return 0;
        const auto it = std::find(table.begin(), table.end(), text);
        if (it != table.end())
            return std::uint32_t(it - table.begin());
        table.push_back(text);
        return std::uint32_t(table.size() - 1);
    }

    ResolvedPatch resolve(const StylePatch& p)
    {
        ResolvedPatch rp;
        rp.patch = p;
        if (p.fontName)
            rp.fontName = intern(fontNames, *p.fontName);
        if (p.numberFormat)
            rp.numFmt = (*p.numberFormat == QLatin1String("General")) ? 0 : intern(numFormats, *p.numberFormat);
        if (p.left) rp.left = resolveBorder(*p.left);
        if (p.top) rp.top = resolveBorder(*p.top);
        if (p.bottom) rp.bottom = resolveBorder(*p.bottom);
        if (p.right) rp.right = resolveBorder(*p.right);
        return rp;
    }

    std::uint32_t styleId(const ResolvedStyle& s)
    {
        // try_emplace inserts only when the style is new, with the next free index, which is
        // exactly where push_back then puts it.
        const auto [it, inserted] = styleIds.try_emplace(s, std::uint32_t(styles.size()));
        if (inserted)
            styles.push_back(s);
        return it->second;
    }

    std::uint32_t applied(std::uint32_t id, const ResolvedPatch& rp)
    {
        // Taken by value because styleId may grow styles and move its elements; only the
        // attributes the patch names are overwritten, so bold applied to a 20-point style gives a
        // style with both.
        ResolvedStyle s = styles[id];
        const StylePatch& p = rp.patch;
        if (p.fontName) s.fontName = rp.fontName;
        if (p.fontSize) s.fontSize = float(*p.fontSize);
        // Colours are masked to 24 bits so equal colours compare equal whatever high bits the
        // caller passed.
        if (p.fontColor) { s.hasFontColor = true; s.fontColor = *p.fontColor & 0xFFFFFF; }
        if (p.bold) s.bold = *p.bold;
        if (p.fill) { s.hasFill = true; s.fill = *p.fill & 0xFFFFFF; }
        if (p.hAlign) s.h = *p.hAlign;
        if (p.vAlign) s.v = *p.vAlign;
        if (p.wrap) s.wrap = *p.wrap;
        if (p.numberFormat) s.numFmt = rp.numFmt;
        if (rp.left) s.left = *rp.left;
        if (rp.top) s.top = *rp.top;
        if (rp.bottom) s.bottom = *rp.bottom;
        if (rp.right) s.right = *rp.right;
        return styleId(s);
    }

    // Maps style numbers through one patch, remembering the answers: the
    // cells of a range mostly share a few styles.
    struct Mapper {
        Model& model;
        const ResolvedPatch& patch;
        std::unordered_map<std::uint32_t, std::uint32_t> seen;
        // lastFrom starts at the largest possible number, so the first call misses the one-entry
        // cache.
        std::uint32_t lastFrom = std::numeric_limits<std::uint32_t>::max();
        std::uint32_t lastTo = 0;
        std::uint32_t operator()(std::uint32_t from)
        {
            // A one-entry cache in front of the map: runs of cells with the same style skip the
            // hash lookup.
            if (from == lastFrom)
                return lastTo;
            auto it = seen.find(from);
            const std::uint32_t to = it != seen.end() ? it->second : (seen[from] = model.applied(from, patch));
            lastFrom = from;
            lastTo = to;
            return to;
        }
    };

    void applyToCells(const CellRange& range, const ResolvedPatch& rp)
    {
        Mapper map{*this, rp, {}};
        for (int r = range.firstRow; r <= range.lastRow; ++r) {
            cell(r, range.lastCol); // makes the row wide enough
            Row& rw = rows[r - 1];
            // Every cell of the range gets the patch, even cells never written, which become
            // formatted empty cells.
            for (int c = range.firstCol; c <= range.lastCol; ++c)
                rw.cells[c - 1].style = map(rw.cells[c - 1].style);
        }
    }

    void applyToRow(int r, const ResolvedPatch& rp)
    {
        Mapper map{*this, rp, {}};
        Row& rw = row(r);
        // The row's own style and each existing cell are mapped through the same patch; cells
        // created later pick up rw.style through cell().
        rw.style = map(rw.style);
        rw.styled = true;
        for (Cell& c : rw.cells)
            c.style = map(c.style);
    }
};

// ---------------------------------------------------------------------------

WorkbookWriter::WorkbookWriter(const QString& sheetName) : m_(std::make_unique<Model>())
{
    // The name is checked at once, so a bad name throws from the constructor.
    setSheetName(sheetName);
}

WorkbookWriter::~WorkbookWriter() = default;

void WorkbookWriter::setSheetName(const QString& name)
{
    checkSheetName(name);
    sheetName_ = name;
}

void WorkbookWriter::setText(int row, int col, const QString& text)
{
    checkCell(row, col);
    // Setting "" is the same as clearing the value; the cell's style stays.
    if (text.isEmpty()) {
        clearValue(row, col);
        return;
    }
    if (text.size() > MaxCellText)
        throw SheetError(QStringLiteral("the text for cell %1 is longer than %2 characters")
                             .arg(cellAddress(row, col))
                             .arg(MaxCellText));
    const QByteArray utf8 = text.toUtf8();
    // texts is addressed with 32-bit offsets, so a text that would push it past that limit, its
    // NUL included, is refused.
    if (m_->texts.size() + std::size_t(utf8.size()) + 1 > std::numeric_limits<std::uint32_t>::max())
        throw SheetError(QStringLiteral("the worksheet holds too much text"));
    Model::Cell& c = m_->cell(row, col);
    c.kind = Model::Text;
    // Replacing a text appends the new one and leaves the old bytes unused in texts; only offset
    // and length change.
    c.text.offset = std::uint32_t(m_->texts.size());
    c.text.length = std::uint32_t(utf8.size());
    m_->texts.append(utf8.constData(), std::size_t(utf8.size()));
    m_->texts.push_back('\0');
}

void WorkbookWriter::setNumber(int row, int col, double value)
{
    checkCell(row, col);
    // NaN and infinities are refused with an error that names the cell.
    if (!std::isfinite(value))
        throw SheetError(QStringLiteral("cell %1: a number must be finite").arg(cellAddress(row, col)));
    Model::Cell& c = m_->cell(row, col);
    c.kind = Model::Number;
    c.number = value;
}

void WorkbookWriter::clearValue(int row, int col)
{
    checkCell(row, col);
    // Only an existing non-empty cell is touched, so clearing never grows the grid, and the cell
    // keeps its style.
    if (const Model::Cell* found = m_->find(row, col); found && found->kind != Model::Empty) {
        Model::Cell& c = m_->cell(row, col);
        c.kind = Model::Empty;
        c.number = 0;
    }
}

QString WorkbookWriter::text(int row, int col) const
{
    const Model::Cell* c = m_->find(row, col);
    if (!c || c->kind != Model::Text)
        return {};
    // Exactly length bytes are read from offset, without relying on the NUL.
    return QString::fromUtf8(m_->texts.data() + c->text.offset, qsizetype(c->text.length));
}

std::optional<double> WorkbookWriter::number(int row, int col) const
{
    const Model::Cell* c = m_->find(row, col);
    if (!c || c->kind != Model::Number)
        return std::nullopt;
    return c->number;
}

void WorkbookWriter::format(const CellRange& range, const StylePatch& patch)
{
    checkRange(range);
    // Whole rows become row formats, which also reach cells added later; whole columns are refused
    // because the model keeps no column formats.
    if (range.isWholeRows()) {
        for (int r = range.firstRow; r <= range.lastRow; ++r)
            formatRow(r, patch);
        return;
    }
    if (range.isWholeColumns())
        throw SheetError(QStringLiteral("whole columns (%1) cannot be formatted; give the rows").arg(range.toA1()));
    // The range is still checked for an empty patch; only the work is skipped.
    if (patch.empty())
        return;
    m_->applyToCells(range, m_->resolve(patch));
}

void WorkbookWriter::formatRow(int row, const StylePatch& patch)
{
    checkCell(row, 1);
    if (patch.empty())
        return;
    m_->applyToRow(row, m_->resolve(patch));
}

void WorkbookWriter::setBorder(const CellRange& range, Edge edge, const Border& border)
{
    checkRange(range);
    if (range.isWholeColumns() || range.isWholeRows())
        throw SheetError(QStringLiteral("borders need a bounded range, not %1").arg(range.toA1()));
    const CellRange& r = range;
    // apply sets one edge of an otherwise empty patch through a pointer to member; it skips a part
    // whose corners cross, as the inside edges of a one-column or one-row range do (lastCol - 1 <
    // firstCol).
    auto apply = [this](const CellRange& part, auto member, const Border& b) {
        if (part.firstRow > part.lastRow || part.firstCol > part.lastCol)
            return;
        StylePatch p;
        p.*member = b;
        m_->applyToCells(part, m_->resolve(p));
    };
    switch (edge) {
    case Edge::Left:
        apply({r.firstRow, r.firstCol, r.lastRow, r.firstCol}, &StylePatch::left, border);
        break;
    case Edge::Right:
        apply({r.firstRow, r.lastCol, r.lastRow, r.lastCol}, &StylePatch::right, border);
        break;
    case Edge::Top:
        apply({r.firstRow, r.firstCol, r.firstRow, r.lastCol}, &StylePatch::top, border);
        break;
    case Edge::Bottom:
        apply({r.lastRow, r.firstCol, r.lastRow, r.lastCol}, &StylePatch::bottom, border);
        break;
    case Edge::InsideVertical:
        // The line between two columns is the right side of one cell and the
        // left side of its neighbour: both carry it.
        apply({r.firstRow, r.firstCol, r.lastRow, r.lastCol - 1}, &StylePatch::right, border);
        apply({r.firstRow, r.firstCol + 1, r.lastRow, r.lastCol}, &StylePatch::left, border);
        break;
    case Edge::InsideHorizontal:
        apply({r.firstRow, r.firstCol, r.lastRow - 1, r.lastCol}, &StylePatch::bottom, border);
        apply({r.firstRow + 1, r.firstCol, r.lastRow, r.lastCol}, &StylePatch::top, border);
        break;
    }
}

void WorkbookWriter::setRowHeight(int row, double points)
{
    checkCell(row, 1);
    // The negated test also refuses NaN, which fails every comparison.
    if (!(points >= 0 && points <= 409))
        throw SheetError(QStringLiteral("row %1: a height of %2 points is outside 0 to 409").arg(row).arg(points));
    m_->row(row).height = float(points);
}

void WorkbookWriter::setColumnWidth(int col, double width)
{
    checkCell(1, col);
    // As with row heights, the negated test refuses NaN as well.
    if (!(width >= 0 && width <= 255))
        throw SheetError(QStringLiteral("column %1: a width of %2 is outside 0 to 255").arg(columnLetters(col)).arg(width));
    // One width per column is kept; a later call for the same column replaces the earlier one.
    columnWidths_[col] = width;
}

void WorkbookWriter::setColumnWidth(const CellRange& columns, double width)
{
    checkRange(columns);
    for (int c = columns.firstCol; c <= columns.lastCol; ++c)
        setColumnWidth(c, width);
}

void WorkbookWriter::merge(const CellRange& range)
{
    checkRange(range);
    if (range.isWholeColumns() || range.isWholeRows())
        throw SheetError(QStringLiteral("whole rows or columns (%1) cannot be merged").arg(range.toA1()));
    // A single cell is no merge and is ignored.
    if (range.firstRow == range.lastRow && range.firstCol == range.lastCol)
        return;
    // Two ranges are apart when one lies wholly above, below, left or right of the other; anything
    // else overlaps, so A1:B2 and B2:C3 share B2 and are refused.
    for (const CellRange& other : merges_) {
        const bool apart = range.lastRow < other.firstRow || other.lastRow < range.firstRow
            || range.lastCol < other.firstCol || other.lastCol < range.firstCol;
        if (!apart)
            throw SheetError(QStringLiteral("%1 overlaps the merged cells %2").arg(range.toA1(), other.toA1()));
    }
    merges_.push_back(range);
}

void WorkbookWriter::addPageBreakBefore(int row)
{
    checkCell(row, 1);
    // A break before row 1 is dropped; its zero-based row would be the 0 that ends the list save
    // gives the library.
    if (row > 1)
        pageBreaks_.insert(row);
}

void WorkbookWriter::setPrintTitleRows(int firstRow, int lastRow)
{
    checkCell(firstRow, 1);
    checkCell(lastRow, 1);
    if (firstRow > lastRow)
        throw SheetError(QStringLiteral("print title rows %1 to %2 are reversed").arg(firstRow).arg(lastRow));
    printTitleRows_ = std::make_pair(firstRow, lastRow);
}

int WorkbookWriter::lastRow() const
{
    // Scans from the bottom for the last row with cell entries, a row format or an explicit
    // height; rows that exist only as padding are skipped.
    for (int r = int(m_->rows.size()); r >= 1; --r) {
        const Model::Row& rw = m_->rows[r - 1];
        if (!rw.cells.empty() || rw.styled || rw.height >= 0)
            return r;
    }
    return 0;
}

int WorkbookWriter::lastCol() const
{
    // The longest cell vector, which counts empty cells created by formatting.
    int last = 0;
    for (const Model::Row& rw : m_->rows)
        last = std::max(last, int(rw.cells.size()));
    return last;
}

// ---------------------------------------------------------------------------
// Saving.

namespace {

// Owns the library's workbook until it is closed, so that an error halfway
// still frees it and leaves no half-written file behind.
class LibraryWorkbook {
public:
    // In constant-memory mode the library writes each row out as soon as the next one starts,
    // which is why save emits rows strictly in order.
    LibraryWorkbook(const QString& path, const QByteArray& tmpdir) : path_(path), utf8Path_(path.toUtf8())
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char*>(tmpdir.constData());
        options.use_zip64 = LXW_FALSE;
        wb_ = workbook_new_opt(utf8Path_.constData(), &options);
        if (!wb_)
            throw SheetError(QStringLiteral("cannot create the workbook %1").arg(path));
    }
    // wb_ is still set only when save threw before close; the library's file is then closed and
    // removed.
    ~LibraryWorkbook()
    {
        if (wb_) {
            workbook_close(wb_);
            QFile::remove(path_);
        }
    }
    lxw_workbook* get() const { return wb_; }
    void close()
    {
        // wb_ is cleared before closing, so the destructor never closes a second time, even when
        // this throws.
        lxw_workbook* wb = wb_;
        wb_ = nullptr;
        const lxw_error err = workbook_close(wb);
        if (err != LXW_NO_ERROR) {
            QFile::remove(path_);
            throw SheetError(QStringLiteral("cannot write %1: %2").arg(path_, QString::fromUtf8(lxw_strerror(err))));
        }
    }

private:
    lxw_workbook* wb_ = nullptr;
    QString path_;
    QByteArray utf8Path_;
};

// Turns any library error into a SheetError naming what was being written.
void check(lxw_error err, const QString& what)
{
    if (err != LXW_NO_ERROR)
        throw SheetError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(err))));
}

QByteArray headerFooterText(const QString& left, const QString& center, const QString& right)
{
    // Each non-empty part gets its section code, so empty parts leave nothing; left "A" and right
    // "&P" give "&LA&R&P".
    QString text;
    if (!left.isEmpty())
        text += QStringLiteral("&L") + left;
    if (!center.isEmpty())
        text += QStringLiteral("&C") + center;
    if (!right.isEmpty())
        text += QStringLiteral("&R") + right;
    return text.toUtf8();
}

} // namespace

void WorkbookWriter::save(const QString& path) const
{
    // tmpdir and sheetName are declared before book, so they outlive it and stay valid through
    // close.
    const QByteArray tmpdir = QDir::tempPath().toUtf8();
    const QByteArray sheetName = sheetName_.toUtf8();
    LibraryWorkbook book(path, tmpdir);
    lxw_workbook* wb = book.get();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.constData());
    if (!ws)
        throw SheetError(QStringLiteral("cannot add the worksheet '%1'").arg(sheetName_));

    // Column widths.
    for (const auto& [col, width] : columnWidths_)
        check(worksheet_set_column(ws, lxw_col_t(col - 1), lxw_col_t(col - 1), width, nullptr),
              QStringLiteral("width of column %1").arg(columnLetters(col)));

    // The printed page.
    const PageSetup& ps = pageSetup_;
    // A paper size of 0 or less leaves the library's default.
    if (ps.paperSize > 0)
        worksheet_set_paper(ws, std::uint8_t(ps.paperSize));
    if (ps.orientation == Orientation::Landscape)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    // Margins are kept in points and the library takes inches: 50.4 / 72 = 0.7.
    worksheet_set_margins(ws, ps.leftMargin / 72.0, ps.rightMargin / 72.0, ps.topMargin / 72.0,
                          ps.bottomMargin / 72.0);
    lxw_header_footer_options headerOptions{};
    headerOptions.margin = ps.headerMargin / 72.0;
    lxw_header_footer_options footerOptions{};
    footerOptions.margin = ps.footerMargin / 72.0;
    // Header and footer are always set, even when all their parts are empty.
    const QByteArray header = headerFooterText(ps.leftHeader, ps.centerHeader, ps.rightHeader);
    const QByteArray footer = headerFooterText(ps.leftFooter, ps.centerFooter, ps.rightFooter);
    check(worksheet_set_header_opt(ws, header.constData(), &headerOptions), QStringLiteral("page header"));
    check(worksheet_set_footer_opt(ws, footer.constData(), &footerOptions), QStringLiteral("page footer"));
    // 0 means automatic, so only a positive start page is passed.
    if (ps.firstPageNumber > 0)
        worksheet_set_start_page(ws, std::uint16_t(ps.firstPageNumber));
    if (ps.order == PageOrder::OverThenDown)
        worksheet_print_across(ws);
    if (!pageBreaks_.empty()) {
        // Too many breaks are refused before the list is built.
        if (pageBreaks_.size() > LXW_BREAKS_MAX)
            throw SheetError(QStringLiteral("a worksheet holds at most %1 page breaks, not %2")
                                 .arg(LXW_BREAKS_MAX)
                                 .arg(pageBreaks_.size()));
        std::vector<lxw_row_t> breaks;
        for (int row : pageBreaks_)
            breaks.push_back(lxw_row_t(row - 1)); // the break goes above this zero-based row
        // The 0 ends the list for the library.
        breaks.push_back(0);
        check(worksheet_set_h_pagebreaks(ws, breaks.data()), QStringLiteral("page breaks"));
    }
    if (printTitleRows_)
        check(worksheet_repeat_rows(ws, lxw_row_t(printTitleRows_->first - 1), lxw_row_t(printTitleRows_->second - 1)),
              QStringLiteral("print title rows"));

    // Merged ranges. In constant-memory mode the library's own merge call
    // rewrites the range's cells and fails once their rows are streamed, so
    // the ranges go straight onto the worksheet's list, which the library
    // writes out (and frees) when it closes the workbook.
    for (const CellRange& range : merges_) {
        // Each entry is zeroed, given zero-based corners and appended, with the count kept in step
        // with the list.
        auto* merged = static_cast<lxw_merged_range*>(std::calloc(1, sizeof(lxw_merged_range)));
        if (!merged)
            throw SheetError(QStringLiteral("out of memory"));
        merged->first_row = lxw_row_t(range.firstRow - 1);
        merged->last_row = lxw_row_t(range.lastRow - 1);
        merged->first_col = lxw_col_t(range.firstCol - 1);
        merged->last_col = lxw_col_t(range.lastCol - 1);
        STAILQ_INSERT_TAIL(ws->merged_ranges, merged, list_pointers);
        ++ws->merged_range_count;
    }

    // One library format per style in use, made when first needed.
    const Model& m = *m_;
    // Indexed by style number, nullptr meaning not made yet; style 0 never gets one, and its cells
    // are written with no format.
    std::vector<lxw_format*> formats(m.styles.size(), nullptr);
    std::vector<QByteArray> keep; // the library keeps pointers to these texts until close
    auto formatOf = [&](std::uint32_t id) -> lxw_format* {
        if (id == 0)
            return nullptr;
        if (formats[id])
            return formats[id];
        const ResolvedStyle& s = m.styles[id];
        lxw_format* f = workbook_add_format(wb);
        // Zero or unset fields set nothing, so the library's defaults stand for them.
        if (s.fontName) {
            keep.push_back(m.fontNames[s.fontName].toUtf8());
            format_set_font_name(f, keep.back().constData());
        }
        if (s.fontSize > 0)
            format_set_font_size(f, s.fontSize);
        if (s.hasFontColor)
            format_set_font_color(f, libraryColor(s.fontColor));
        if (s.bold)
            format_set_bold(f);
        // A fill is written as a solid pattern in the background colour.
        if (s.hasFill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, libraryColor(s.fill));
        }
        switch (s.h) {
        case HAlign::General: break;
        case HAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
        case HAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
        case HAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
        case HAlign::CenterAcrossSelection: format_set_align(f, LXW_ALIGN_CENTER_ACROSS); break;
        }
        switch (s.v) {
        case VAlign::Bottom: break;
        case VAlign::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
        case VAlign::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
        }
        if (s.wrap)
            format_set_text_wrap(f);
        if (s.numFmt) {
            keep.push_back(m.numFormats[s.numFmt].toUtf8());
            format_set_num_format(f, keep.back().constData());
        }
        // Each edge pairs its spec with the library's setters for line and colour, so one loop
        // writes all four; an edge with no line is skipped along with its colour.
        const struct {
            const BorderSpec& b;
            void (*line)(lxw_format*, std::uint8_t);
            void (*color)(lxw_format*, lxw_color_t);
        } sides[] = {{s.left, format_set_left, format_set_left_color},
                     {s.top, format_set_top, format_set_top_color},
                     {s.bottom, format_set_bottom, format_set_bottom_color},
                     {s.right, format_set_right, format_set_right_color}};
        for (const auto& side : sides) {
            if (side.b.line == LXW_BORDER_NONE)
                continue;
            side.line(f, side.b.line);
            if (side.b.hasColor)
                side.color(f, libraryColor(side.b.color));
        }
        formats[id] = f;
        return f;
    };

    // The rows, in order: the library streams each to the file when the
    // next one starts.
    for (std::size_t i = 0; i < m.rows.size(); ++i) {
        const Model::Row& rw = m.rows[i];
        // Rows that are only padding are not written at all.
        if (rw.cells.empty() && !rw.styled && rw.height < 0)
            continue;
        const auto r = lxw_row_t(i);
        double height = rw.height;
        // The automatic height uses the largest size among the row format and every cell style, at
        // least 11: a cell at 20 points gives 29.25, and sizes of 11 or below give 15.
        if (height < 0) {
            double largest = StandardFontSize;
            auto consider = [&](std::uint32_t id) {
                if (m.styles[id].fontSize > largest)
                    largest = m.styles[id].fontSize;
            };
            if (rw.styled)
                consider(rw.style);
            for (const Model::Cell& c : rw.cells)
                consider(c.style);
            height = largest > StandardFontSize ? automaticRowHeight(largest) : StandardRowHeight;
        }
        lxw_format* rowFormat = rw.styled ? formatOf(rw.style) : nullptr;
        // A row goes to the library only when it has a format or differs from the standard height.
        if (rowFormat || height != StandardRowHeight)
            check(worksheet_set_row(ws, r, height, rowFormat), QStringLiteral("row %1").arg(i + 1));
        for (std::size_t j = 0; j < rw.cells.size(); ++j) {
            const Model::Cell& c = rw.cells[j];
            const auto col = lxw_col_t(j);
            lxw_error err = LXW_NO_ERROR;
            switch (c.kind) {
            case Model::Number:
                // formatOf makes a format on first use, so only styles that reach the file get
                // one.
                err = worksheet_write_number(ws, r, col, c.number, formatOf(c.style));
                break;
            case Model::Text:
                err = worksheet_write_string(ws, r, col, m.texts.data() + c.text.offset, formatOf(c.style));
                break;
            case Model::Empty:
                // A formatted empty cell is written blank; one that only
                // repeats its row's format need not be.
                if (c.style != 0 && !(rw.styled && c.style == rw.style))
                    err = worksheet_write_blank(ws, r, col, formatOf(c.style));
                break;
            }
            // Any write error stops saving; book's destructor then closes and removes the file.
            if (err != LXW_NO_ERROR)
                check(err, QStringLiteral("cell %1").arg(cellAddress(int(i) + 1, int(j) + 1)));
        }
    }
    // Only a successful close leaves the file in place.
    book.close();
}

} // namespace ld::sheet
