/*
 * Runs a query's joined text through the connection's backend and reads cells of the held result
 * as the type a caller asks for. open keeps the whole result and puts the cursor on row 0, while
 * execSQL keeps only the count of affected rows. Both close any earlier result first. fieldByName
 * and field check that the query is open, the column exists and the cursor is not past the end,
 * then hand out a Field that points into result_, so a Field can only be used while that result is
 * held. The Field readers turn NULL and blank text into empty or zero and throw ConversionError
 * for text that does not parse.
 */
#include "Query.h"

#include <charconv>
#include <cmath>

namespace ld::db {

namespace {

// Whole numbers as the platform reads them: optional sign, digits, blanks
// around allowed.
bool parseInteger(QStringView text, qint64& out)
{
    bool ok = false;
    // toLongLong fails on empty text, stray characters and overflow; for example " -42 " is
    // trimmed to "-42" and gives -42.
    out = text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

void Query::open()
{
    close();
    result_ = connection_.backend().run(text(), true);
    rowsAffected_ = result_.rowsAffected();
    active_ = true;
    row_ = 0;
}

void Query::execSQL()
{
    close();
    // The result is dropped at once and active_ stays false, so after execSQL eof() is true and
    // every field read throws.
    ResultSet rs = connection_.backend().run(text(), false);
    rowsAffected_ = rs.rowsAffected();
}

void Query::close()
{
    if (active_)
        result_.clear();
    active_ = false;
    row_ = 0;
}

Field Query::fieldByName(const QString& name) const
{
    if (!active_)
        throw DbError(QStringLiteral("Query: the query is not open (field '%1')").arg(name));
    // The name is checked before the cursor, so a wrong column name is reported even when the
    // result has no rows.
    const int column = result_.columnIndex(name);
    if (column < 0)
        throw DbError(QStringLiteral("Query: Field '%1' not found").arg(name));
    if (eof())
        throw DbError(QStringLiteral("Query: no current record (field '%1')").arg(name));
    return Field(&result_, row_, column);
}

Field Query::field(int column) const
{
    if (!active_ || column < 0 || column >= result_.columnCount() || eof())
        throw DbError(QStringLiteral("Query: no field %1 on the current record").arg(column));
    return Field(&result_, row_, column);
}

bool Field::isNull() const { return rs_->cell(row_, column_).type == ResultSet::Type::Null; }

QString Field::asString() const { return rs_->asString(row_, column_); }

QStringView Field::asStringView(QString& scratch) const
{
    const ResultSet::Cell& c = rs_->cell(row_, column_);
    // The view points into the result's own text blocks, so no characters are copied.
    if (c.type == ResultSet::Type::Text)
        return rs_->textOf(c);
    scratch = rs_->asString(row_, column_);
    return scratch;
}

Money Field::asMoney() const
{
    const ResultSet::Cell& c = rs_->cell(row_, column_);
    switch (c.type) {
    case ResultSet::Type::Null:
        return {};
    case ResultSet::Type::Integer:
        // A whole number is taken as whole units, so 125 becomes 12500 hundredths.
        return {c.i * 100};
    case ResultSet::Type::Real: {
        if (!std::isfinite(c.d))
            throw ConversionError(QStringLiteral("Invalid floating point operation"));
        // Nearly every stored amount lies within a millionth of a satang of a
        // whole number of satang; its shortest text then rounds to that same
        // number (it is far from a half satang), so it is taken at once.
        // Grids read a hundred thousand of these.
        const double hundredths = c.d * 100.0;
        const double nearest = std::nearbyint(hundredths);
        // For example, 12.34 times 100 gives about 1233.9999999999998, which lies about 2e-13 from
        // 1234, so 1234 is returned. Values of 1e9 or more always take the text path.
        if (std::fabs(c.d) < 1e9 && std::fabs(hundredths - nearest) < 1e-6)
            return {std::int64_t(nearest)};
        // The shortest decimal text that reads back as this value, without
        // an exponent, read exactly.
        char buffer[400];
        // With no precision given, fixed notation writes the shortest text that reads back as the
        // same double, so 1.005 becomes "1.005" and Money::parse then rounds it.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, c.d, std::chars_format::fixed).ptr;
        return Money::parse(QString::fromLatin1(buffer, end - buffer));
    }
    case ResultSet::Type::Text: {
        const QStringView t = rs_->textOf(c).trimmed();
        if (t.isEmpty())
            return {};
        return Money::parse(t);
    }
    }
    return {};
}

qint64 Field::asInteger() const
{
    const ResultSet::Cell& c = rs_->cell(row_, column_);
    switch (c.type) {
    case ResultSet::Type::Null:
        return 0;
    case ResultSet::Type::Integer:
        return c.i;
    case ResultSet::Type::Real:
        // llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
        return std::llround(c.d);
    case ResultSet::Type::Text: {
        qint64 v = 0;
        if (parseInteger(rs_->textOf(c), v))
            return v;
        // Blank text is accepted only after the parse has failed. Any other text that does not
        // parse throws.
        if (rs_->textOf(c).trimmed().isEmpty())
            return 0;
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(rs_->textOf(c).toString()));
    }
    }
    return 0;
}

double Field::asFloat() const
{
    const ResultSet::Cell& c = rs_->cell(row_, column_);
    switch (c.type) {
    case ResultSet::Type::Null:
        return 0.0;
    case ResultSet::Type::Integer:
        return double(c.i);
    case ResultSet::Type::Real:
        return c.d;
    case ResultSet::Type::Text: {
        const QStringView t = rs_->textOf(c).trimmed();
        if (t.isEmpty())
            return 0.0;
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(t.toString()));
        return v;
    }
    }
    return 0.0;
}

QDateTime Field::asDateTime() const
{
    const ResultSet::Cell& c = rs_->cell(row_, column_);
    if (c.type == ResultSet::Type::Null)
        return {};
    // Integer and real cells are first turned into their text, which then has to match one of the
    // formats below.
    const QString t = rs_->asString(row_, column_).trimmed();
    if (t.isEmpty())
        return {};
    static const char* formats[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                                    "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"};
    // The formats are tried in order and the first valid one wins; text holding only a date fails
    // every longer format and matches the last one.
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    throw ConversionError(QStringLiteral("'%1' is not a valid date and time").arg(t));
}

} // namespace ld::db
