#include "ResultSet.h"

#include <cmath>

namespace ld::db {

void ResultSet::setColumns(QStringList names)
{
    names_ = std::move(names);
    cells_.clear();
    text_.clear();
}

void ResultSet::appendText(const char16_t* data, std::size_t length)
{
    Cell c;
    c.type = Type::Text;
    c.text.offset = std::uint32_t(text_.size());
    c.text.length = std::uint32_t(length);
    text_.append(data, length);
    cells_.push_back(c);
}

void ResultSet::appendUtf8(const char* data, int length)
{
    const QString s = QString::fromUtf8(data, length);
    appendText(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
}

int ResultSet::columnIndex(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ResultSet::asString(int row, int column) const
{
    const Cell& c = cell(row, column);
    switch (c.type) {
    case Type::Null:
        return QString();
    case Type::Integer:
        return QString::number(c.i);
    case Type::Real: {
        if (c.d == 0.0)
            return QStringLiteral("0"); // never "-0"
        return QString::number(c.d, 'g', 15);
    }
    case Type::Text:
        return textOf(c).toString();
    }
    return QString();
}

void ResultSet::clear()
{
    names_.clear();
    cells_.clear();
    cells_.shrink_to_fit();
    text_.clear();
    text_.shrink_to_fit();
    rowsAffected_ = 0;
}

} // namespace ld::db
