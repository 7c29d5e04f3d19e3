#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace ld::db {

// The complete result of a statement: column names and rows of values. The
// cells are 16 bytes each with all texts in shared buffers, so that a
// university's history fits in memory without a string object per cell.
//
// Cells and texts are kept in blocks that are never moved once written: a
// result of a hundred thousand rows grows by adding blocks, not by copying
// everything read so far into a buffer twice the size.
class ResultSet {
public:
    enum class Type : std::uint8_t { Null, Integer, Real, Text };

    struct Cell {
        Type type = Type::Null;
        union {
            std::int64_t i;
            double d;
            // offset: the text block in the upper bits, the position in the
            // block in the lower ones (see kTextBlockBits).
            struct { std::uint32_t offset, length; } text;
        };
        Cell() : i(0) {}
    };

    ResultSet() = default;
    ResultSet(ResultSet&&) noexcept = default;
    ResultSet& operator=(ResultSet&&) noexcept = default;

    void setColumns(QStringList names);
    // A hint only: the blocks grow as rows come.
    void reserveRows(int) {}
    // Appends cells row by row, column by column.
    void appendNull() { newCell(); }
    void appendInteger(std::int64_t v) { Cell& c = newCell(); c.type = Type::Integer; c.i = v; }
    void appendReal(double v) { Cell& c = newCell(); c.type = Type::Real; c.d = v; }
    void appendText(const char16_t* data, std::size_t length);
    // A UTF-8 text, decoded straight into the text blocks.
    void appendUtf8(const char* data, int length);
    void setRowsAffected(int n) { rowsAffected_ = n; }
    int rowsAffected() const { return rowsAffected_; }

    int columnCount() const { return int(names_.size()); }
    int rowCount() const { return names_.isEmpty() ? 0 : int(cellCount_ / std::size_t(names_.size())); }
    const QStringList& columnNames() const { return names_; }
    // First column of that name, letter case ignored; -1 when none.
    int columnIndex(const QString& name) const;

    const Cell& cell(int row, int column) const
    {
        return cellAt(std::size_t(row) * std::size_t(names_.size()) + std::size_t(column));
    }
    QStringView textOf(const Cell& c) const
    {
        if (c.text.length == 0)
            return QStringView(u"", 0);
        const char16_t* block = textBlocks_[c.text.offset >> kTextBlockBits].get();
        return QStringView(block + (c.text.offset & kTextBlockMask), qsizetype(c.text.length));
    }
    // The value as the program reads a field as text: NULL is "", integers in
    // decimal, money without trailing zeros and never "-0".
    QString asString(int row, int column) const;

    void clear();

private:
    // Cell k lives in block b = bit_width(k + 256) - 9, which holds 256 << b
    // cells: a small result takes a few kilobytes, a large one grows by
    // blocks twice the size of the last, and no cell ever moves.
    static constexpr unsigned kFirstCellBlockBits = 8;
    // Text blocks start at 4 K characters and double up to 1 M (2 MiB); a
    // longer text gets a block of its own. The offset of a text keeps its
    // block in the upper 12 bits and its position in the lower 20.
    static constexpr unsigned kTextBlockBits = 20;
    static constexpr std::uint32_t kTextBlockMask = (std::uint32_t(1) << kTextBlockBits) - 1;
    static constexpr std::size_t kFirstTextBlockChars = 4096;
    static constexpr std::size_t kMaxTextBlockChars = std::size_t(1) << kTextBlockBits;
    static constexpr std::size_t kMaxTextBlocks = std::size_t(1) << (32 - kTextBlockBits);

    struct FreeDeleter {
        void operator()(void* p) const { std::free(p); }
    };

    static std::size_t cellBlockOf(std::size_t k, std::size_t& pos)
    {
        const std::size_t shifted = k + (std::size_t(1) << kFirstCellBlockBits);
        const unsigned b = unsigned(std::bit_width(shifted)) - kFirstCellBlockBits - 1;
        pos = shifted - (std::size_t(1) << (b + kFirstCellBlockBits));
        return b;
    }
    const Cell& cellAt(std::size_t k) const
    {
        std::size_t pos = 0;
        const std::size_t b = cellBlockOf(k, pos);
        return cellBlocks_[b].get()[pos];
    }
    Cell& newCell()
    {
        std::size_t pos = 0;
        const std::size_t b = cellBlockOf(cellCount_, pos);
        if (b == cellBlocks_.size())
            addCellBlock();
        ++cellCount_;
        // Blocks are raw memory, touched only as cells are written.
        return *new (cellBlocks_[b].get() + pos) Cell();
    }
    void addCellBlock();
    // Room for `length` characters in the text blocks: where to write them
    // and the offset the cell records.
    char16_t* textRoom(std::size_t length, std::uint32_t& offset);

    QStringList names_;
    std::vector<std::unique_ptr<Cell, FreeDeleter>> cellBlocks_;
    std::size_t cellCount_ = 0;
    std::vector<std::unique_ptr<char16_t[]>> textBlocks_;
    std::uint32_t textUsed_ = 0;      // characters used in the last text block
    std::uint32_t textCapacity_ = 0;  // its size
    int rowsAffected_ = 0;
    // Names already looked up, as the caller spelt them.
    mutable QHash<QString, int> indexCache_;
};

} // namespace ld::db
