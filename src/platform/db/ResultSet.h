#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace ld::db {

// The complete result of a statement: column names and rows of values. The
// cells are 16 bytes each with all texts in one shared buffer, so that a
// university's history fits in memory without a string object per cell.
class ResultSet {
public:
    enum class Type : std::uint8_t { Null, Integer, Real, Text };

    struct Cell {
        Type type = Type::Null;
        union {
            std::int64_t i;
            double d;
            struct { std::uint32_t offset, length; } text;
        };
        Cell() : i(0) {}
    };

    void setColumns(QStringList names);
    void reserveRows(int rows) { cells_.reserve(size_t(rows) * names_.size()); }
    // Appends cells row by row, column by column.
    void appendNull() { cells_.emplace_back(); }
    void appendInteger(std::int64_t v) { Cell c; c.type = Type::Integer; c.i = v; cells_.push_back(c); }
    void appendReal(double v) { Cell c; c.type = Type::Real; c.d = v; cells_.push_back(c); }
    void appendText(const char16_t* data, std::size_t length);
    void appendUtf8(const char* data, int length);
    void setRowsAffected(int n) { rowsAffected_ = n; }
    int rowsAffected() const { return rowsAffected_; }

    int columnCount() const { return names_.size(); }
    int rowCount() const { return names_.isEmpty() ? 0 : int(cells_.size() / names_.size()); }
    const QStringList& columnNames() const { return names_; }
    // First column of that name, letter case ignored; -1 when none.
    int columnIndex(const QString& name) const;

    const Cell& cell(int row, int column) const { return cells_[size_t(row) * names_.size() + column]; }
    QStringView textOf(const Cell& c) const {
        return QStringView(text_.data() + c.text.offset, qsizetype(c.text.length));
    }
    // The value as the program reads a field as text: NULL is "", integers in
    // decimal, money without trailing zeros and never "-0".
    QString asString(int row, int column) const;

    void clear();

private:
    QStringList names_;
    std::vector<Cell> cells_;
    std::u16string text_;
    int rowsAffected_ = 0;
};

} // namespace ld::db
