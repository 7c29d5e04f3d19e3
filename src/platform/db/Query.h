#pragma once
#include "Connection.h"
#include "platform/text/Money.h"

#include <QDateTime>
#include <QStringList>

namespace ld::db {

// One field of the current row, read as the type the caller asks for.
// NULL reads as "" or 0.
class Field {
public:
    Field(const ResultSet* rs, int row, int column) : rs_(rs), row_(row), column_(column) {}
    QString asString() const;
    qint64 asInteger() const;   // throws ConversionError for text that is no integer
    double asFloat() const;     // throws ConversionError for text that is no number
    QDateTime asDateTime() const; // yyyy-mm-dd[ hh:mm:ss[.zzz]]; invalid when NULL
    // An amount read exactly to the satang (half away from zero): a decimal
    // text ("12500.5000") or a whole number as it stands, a binary real
    // through its shortest text that reads back as the same value (so 0.1
    // stays 0.10 and 1.005 is 1.01). NULL and "" read as 0; other text throws
    // ConversionError.
    Money asMoney() const;
    // The field as text without a copy: for a text value, a view of the
    // result's own characters; for anything else, asString() written into
    // `scratch` and a view of that. Valid while the query stays open on this
    // result and `scratch` is unchanged. For filling grids row by row.
    QStringView asStringView(QString& scratch) const;
    bool isNull() const;

private:
    const ResultSet* rs_;
    int row_;
    int column_;
};

// The query object of a window: the statement is built line by line, then
// either opened (rows) or executed (changes). The result is complete on open.
class Query {
public:
    explicit Query(Connection& connection) : connection_(connection) {}

    void clear() { lines_.clear(); }
    void add(const QString& line) { lines_.append(line); }
    Query& operator<<(const QString& line) { add(line); return *this; }
    QString text() const { return lines_.join('\n'); }
    const QStringList& lines() const { return lines_; }

    void open();     // throws DbError; result complete, cursor on the first row
    void execSQL();  // throws DbError
    void close();
    bool active() const { return active_; }

    int recordCount() const { return active_ ? result_.rowCount() : 0; }
    int rowsAffected() const { return rowsAffected_; }
    bool eof() const { return !active_ || row_ >= result_.rowCount(); }
    bool bof() const { return row_ <= 0; }
    void next() { if (!eof()) ++row_; }
    void prior() { if (row_ > 0) --row_; }
    void first() { row_ = 0; }
    void last() { row_ = result_.rowCount() > 0 ? result_.rowCount() - 1 : 0; }
    int recNo() const { return row_ + 1; }

    // By name, letter case ignored; with two columns of one name the first
    // wins. Throws DbError when no such column exists.
    Field fieldByName(const QString& name) const;
    Field field(int column) const;
    int fieldCount() const { return result_.columnCount(); }
    QStringList fieldNames() const { return result_.columnNames(); }
    const ResultSet& result() const { return result_; }

private:
    Connection& connection_;
    QStringList lines_;
    ResultSet result_;
    bool active_ = false;
    int row_ = 0;
    int rowsAffected_ = 0;
};

} // namespace ld::db
