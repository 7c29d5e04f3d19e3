#include "XlsWriter.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ld::test {

namespace {

void put8(QByteArray& out, std::uint8_t v) { out.append(char(v)); }
void put16(QByteArray& out, std::uint16_t v)
{
    put8(out, std::uint8_t(v & 0xFF));
    put8(out, std::uint8_t(v >> 8));
}
void put32(QByteArray& out, std::uint32_t v)
{
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}
void putDouble(QByteArray& out, double v)
{
    char bytes[8];
    std::memcpy(bytes, &v, 8); // little-endian hosts only, as the tests run
    out.append(bytes, 8);
}
void putUtf16(QByteArray& out, const QString& text)
{
    for (QChar ch : text)
        put16(out, ch.unicode());
}

void record(QByteArray& stream, std::uint16_t type, const QByteArray& body)
{
    put16(stream, type);
    put16(stream, std::uint16_t(body.size()));
    stream += body;
}

QByteArray bof(std::uint16_t kind)
{
    QByteArray b;
    put16(b, 0x0600); // BIFF8
    put16(b, kind);   // 0x0005 workbook globals, 0x0010 worksheet
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 0x0006);
    return b;
}

QByteArray xf(std::uint16_t format)
{
    QByteArray b;
    put16(b, 0);      // font
    put16(b, format); // number format
    put16(b, 0x0001); // locked cell, parent style 0
    b.append(QByteArray(14, '\0'));
    return b;
}

// The workbook stream: globals (with padding so the stream is too large
// for the compound file's mini stream), then the one worksheet.
QByteArray workbookStream(const QString& sheetName, const std::vector<XlsCell>& cells)
{
    QStringList strings;
    for (const XlsCell& c : cells)
        if (const auto* text = std::get_if<QString>(&c.value); text && !strings.contains(*text))
            strings << *text;

    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    QByteArray codepage;
    put16(codepage, 1200);
    record(globals, 0x0042, codepage);
    QByteArray datemode;
    put16(datemode, 0);
    record(globals, 0x0022, datemode);
    record(globals, 0x00E0, xf(0));  // XF 0: General
    record(globals, 0x00E0, xf(14)); // XF 1: built-in date format
    QByteArray sst;
    put32(sst, std::uint32_t(strings.size()));
    put32(sst, std::uint32_t(strings.size()));
    for (const QString& s : strings) {
        put16(sst, std::uint16_t(s.size()));
        put8(sst, 0x01); // UTF-16 characters
        putUtf16(sst, s);
    }
    record(globals, 0x00FC, sst);
    for (int i = 0; i < 5; ++i)
        record(globals, 0x0123, QByteArray(1000, '\0')); // an unassigned record type: padding
    // The sheet list comes last, so its offset field can be computed.
    QByteArray sheet;
    put32(sheet, 0); // offset of the worksheet's BOF, patched below
    put8(sheet, 0);  // visible
    put8(sheet, 0);  // worksheet
    put8(sheet, std::uint8_t(sheetName.size()));
    put8(sheet, 0x01);
    putUtf16(sheet, sheetName);
    const qsizetype boundSheetAt = globals.size();
    record(globals, 0x0085, sheet);
    record(globals, 0x000A, QByteArray());

    QByteArray ws;
    record(ws, 0x0809, bof(0x0010));
    int rows = 0, cols = 0;
    for (const XlsCell& c : cells) {
        rows = std::max(rows, c.row);
        cols = std::max(cols, c.col);
    }
    QByteArray dim;
    put32(dim, 0);
    put32(dim, std::uint32_t(rows)); // one past the last row (zero-based)
    put16(dim, 0);
    put16(dim, std::uint16_t(cols));
    put16(dim, 0);
    record(ws, 0x0200, dim);
    for (const XlsCell& c : cells) {
        QByteArray body;
        put16(body, std::uint16_t(c.row - 1));
        put16(body, std::uint16_t(c.col - 1));
        if (const auto* text = std::get_if<QString>(&c.value)) {
            put16(body, 0);
            put32(body, std::uint32_t(strings.indexOf(*text)));
            record(ws, 0x00FD, body); // LABELSST
        } else {
            put16(body, c.dateFormat ? 1 : 0);
            putDouble(body, std::get<double>(c.value));
            record(ws, 0x0203, body); // NUMBER
        }
    }
    record(ws, 0x000A, QByteArray());

    const auto sheetOffset = std::uint32_t(globals.size());
    for (int i = 0; i < 4; ++i)
        globals[boundSheetAt + 4 + i] = char((sheetOffset >> (8 * i)) & 0xFF);
    return globals + ws;
}

} // namespace

bool writeTinyXls(const QString& path, const QString& sheetName, const std::vector<XlsCell>& cells)
{
    constexpr std::uint32_t EndOfChain = 0xFFFFFFFE, FreeSector = 0xFFFFFFFF, FatSector = 0xFFFFFFFD;
    constexpr std::uint32_t NoStream = 0xFFFFFFFF;
    QByteArray stream = workbookStream(sheetName, cells);
    const std::uint32_t streamSize = std::uint32_t(stream.size());
    const int streamSectors = int((stream.size() + 511) / 512);
    stream.append(QByteArray(streamSectors * 512 - stream.size(), '\0'));
    if (streamSectors > 126)
        return false;

    // Compound file, version 3: header, then sector 0 the allocation table,
    // sector 1 the directory, sectors 2... the workbook stream.
    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9); // 512-byte sectors
    put16(header, 6); // 64-byte mini sectors
    header.append(QByteArray(6, '\0'));
    put32(header, 0);         // directory sectors (version 3: 0)
    put32(header, 1);         // allocation table sectors
    put32(header, 1);         // first directory sector
    put32(header, 0);         // transaction
    put32(header, 4096);      // mini stream cutoff
    put32(header, EndOfChain); // no mini allocation table
    put32(header, 0);
    put32(header, EndOfChain); // no further table of allocation sectors
    put32(header, 0);
    put32(header, 0); // the allocation table is sector 0
    for (int i = 1; i < 109; ++i)
        put32(header, FreeSector);

    QByteArray fat;
    put32(fat, FatSector);
    put32(fat, EndOfChain);
    for (int i = 0; i < streamSectors; ++i)
        put32(fat, i + 1 < streamSectors ? std::uint32_t(3 + i) : EndOfChain);
    while (fat.size() < 512)
        put32(fat, FreeSector);

    auto entry = [&](const QString& name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                     std::uint32_t size) {
        QByteArray e;
        putUtf16(e, name);
        put16(e, 0);
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, name.isEmpty() ? 0 : std::uint16_t((name.size() + 1) * 2));
        put8(e, type);
        put8(e, 1); // black
        put32(e, NoStream);
        put32(e, NoStream);
        put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0')); // class, state, times
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        return e;
    };
    QByteArray dir;
    dir += entry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    dir += entry(QStringLiteral("Workbook"), 2, NoStream, 2, streamSize);
    dir += entry(QString(), 0, NoStream, 0, 0);
    dir += entry(QString(), 0, NoStream, 0, 0);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray all = header + fat + dir + stream;
    return file.write(all) == all.size();
}

} // namespace ld::test
