#include "ResultSet.h"

#include "DbError.h"

#include <QStringDecoder>
#include <cmath>
#include <cstring>

namespace ld::db {

void ResultSet::setColumns(QStringList names)
{
    clear();
    names_ = std::move(names);
}

void ResultSet::addCellBlock()
{
    const std::size_t cells = std::size_t(1) << (kFirstCellBlockBits + cellBlocks_.size());
    void* block = std::malloc(cells * sizeof(Cell));
    if (!block)
        throw std::bad_alloc();
    cellBlocks_.emplace_back(static_cast<Cell*>(block));
}

char16_t* ResultSet::textRoom(std::size_t length, std::uint32_t& offset)
{
    // A position past kTextBlockMask cannot be recorded in an offset: a block
    // made for one long text may have room beyond it, which is left unused.
    if (textBlocks_.empty() || textCapacity_ - textUsed_ < length || textUsed_ > kTextBlockMask) {
        if (textBlocks_.size() >= kMaxTextBlocks)
            throw DbError(QStringLiteral("The result of the statement is too large to hold."));
        // Each block twice the last, up to the largest; a longer text gets a
        // block of its own size.
        const std::size_t next = textBlocks_.empty()
            ? kFirstTextBlockChars
            : std::min<std::size_t>(std::size_t(textCapacity_) * 2, kMaxTextBlockChars);
        const std::size_t size = std::max(length, next);
        textBlocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
        textCapacity_ = std::uint32_t(size);
        textUsed_ = 0;
    }
    offset = (std::uint32_t(textBlocks_.size() - 1) << kTextBlockBits) | textUsed_;
    return textBlocks_.back().get() + textUsed_;
}

void ResultSet::appendText(const char16_t* data, std::size_t length)
{
    Cell& c = newCell();
    c.type = Type::Text;
    c.text.length = std::uint32_t(length);
    c.text.offset = 0;
    if (length == 0)
        return;
    char16_t* out = textRoom(length, c.text.offset);
    std::memcpy(out, data, length * sizeof(char16_t));
    textUsed_ += std::uint32_t(length);
}

void ResultSet::appendUtf8(const char* data, int length)
{
    // A UTF-8 text never has more UTF-16 units than bytes: decode into that
    // much room and keep what the text took.
    thread_local QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    Cell& c = newCell();
    c.type = Type::Text;
    c.text.offset = 0;
    c.text.length = 0;
    if (length <= 0)
        return;
    char16_t* out = textRoom(std::size_t(length), c.text.offset);
    // Most values (dates, codes, numbers, contract numbers) are plain ASCII:
    // their bytes are their characters. The decoder takes over at the first
    // other byte; a run of ASCII bytes never belongs to a longer sequence, so
    // the rest decodes as it would have on its own.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    int ascii = 0;
    while (ascii < length && bytes[ascii] < 0x80) {
        out[ascii] = char16_t(bytes[ascii]);
        ++ascii;
    }
    std::uint32_t used = std::uint32_t(ascii);
    if (ascii < length) {
        QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(out + ascii),
                                            QByteArrayView(data + ascii, length - ascii));
        used = std::uint32_t(reinterpret_cast<char16_t*>(end) - out);
    }
    c.text.length = used;
    textUsed_ += used;
}

int ResultSet::columnIndex(const QString& name) const
{
    // Statements read the same few names once per row: each spelling is
    // looked up once.
    const auto hit = indexCache_.constFind(name);
    if (hit != indexCache_.constEnd())
        return hit.value();
    int found = -1;
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    indexCache_.insert(name, found);
    return found;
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
    cellBlocks_.clear();
    cellBlocks_.shrink_to_fit();
    cellCount_ = 0;
    textBlocks_.clear();
    textBlocks_.shrink_to_fit();
    textUsed_ = 0;
    textCapacity_ = 0;
    rowsAffected_ = 0;
    indexCache_.clear();
}

} // namespace ld::db
