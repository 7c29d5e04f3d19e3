/*
 * Builds uncompressed ZIP archives in memory and writes them to disk, and assembles a small .xlsx
 * part list to put into one. writeStoredZip takes each entry in order and emits a local header
 * followed by the raw bytes. It also collects the matching central record with that header's
 * offset, then appends the central directory and the end record that points to it. minimalXlsx
 * only assembles name and content pairs; nothing reaches disk until they are passed to
 * writeStoredZip.
 */
#include "ZipWriter.h"

#include <QFile>
#include <array>
#include <cstdint>

namespace ld::test {

namespace {

// Computes the CRC-32 that ZIP uses. A 256-entry table for the reflected polynomial is built once,
// and the register starts at all ones and is inverted at the end. Empty data gives 0.
std::uint32_t crc32(const QByteArray& data)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : data)
        crc = table[(crc ^ std::uint8_t(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Fields are little-endian, as all ZIP fields are.
void put16(QByteArray& out, std::uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, std::uint32_t v)
{
    put16(out, std::uint16_t(v & 0xFFFF));
    put16(out, std::uint16_t(v >> 16));
}

} // namespace

bool writeStoredZip(const QString& path, const ZipEntries& entries)
{
    QByteArray out;
    QByteArray central;
    for (const auto& [name, data] : entries) {
        const QByteArray fileName = name.toUtf8();
        const std::uint32_t crc = crc32(data);
        // Records the local header's position, which the central record needs in order to find it.
        const auto offset = std::uint32_t(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);       // version needed
        // Flag bit 11 marks the names as UTF-8, matching toUtf8 above.
        put16(out, 0x0800);   // names in UTF-8
        // Method 0 stores the data as is, so the compressed and uncompressed sizes are both
        // data.size().
        put16(out, 0);        // stored
        put16(out, 0);        // time
        // DOS date fields put the day in bits 0–4, the month in bits 5–8 and years since 1980
        // above them, so (1 << 5) | 1 = 0x21.
        put16(out, 0x21);     // date 1980-01-01
        put32(out, crc);
        put32(out, std::uint32_t(data.size()));
        put32(out, std::uint32_t(data.size()));
        put16(out, std::uint16_t(fileName.size()));
        put16(out, 0);
        out += fileName;
        out += data;

        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0x0800);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, std::uint32_t(data.size()));
        put32(central, std::uint32_t(data.size()));
        put16(central, std::uint16_t(fileName.size()));
        put16(central, 0); // extra
        put16(central, 0); // comment
        put16(central, 0); // disk
        put16(central, 0); // internal attributes
        put32(central, 0); // external attributes
        put32(central, offset);
        central += fileName;
    }
    // The central directory starts right after the last entry's data. The end record gives its
    // size and this offset.
    const auto centralOffset = std::uint32_t(out.size());
    out += central;
    put32(out, 0x06054b50);
    // Writes two zero disk numbers, then the entry count twice (this disk and total), and last an
    // empty comment length.
    put16(out, 0);
    put16(out, 0);
    put16(out, std::uint16_t(entries.size()));
    put16(out, std::uint16_t(entries.size()));
    put32(out, std::uint32_t(central.size()));
    put32(out, centralOffset);
    put16(out, 0);

    QFile file(path);
    // Returns false when the file cannot be opened or is written only in part.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(out) == out.size();
}

// The workbook lists sheetName first, reached through rId9 to worksheets/data.xml, so a reader
// must follow the relationship to get worksheetXml. sheetName and workbookPrXml are inserted as
// written, with no escaping, and workbookPrXml goes before <sheets>.
ZipEntries minimalXlsx(const QString& sheetName, const QByteArray& worksheetXml, const QByteArray& sharedStringsXml,
                       const QByteArray& stylesXml, const QByteArray& workbookPrXml)
{
    const QByteArray ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    ZipEntries parts;
    parts.emplace_back(QStringLiteral("[Content_Types].xml"),
                       QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                  "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"));
    parts.emplace_back(QStringLiteral("xl/workbook.xml"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + ns + "\" xmlns:r=\"" + rns
                           + "\">" + workbookPrXml + "<sheets><sheet name=\"" + sheetName.toUtf8()
                           + "\" sheetId=\"7\" r:id=\"rId9\"/>"
                             "<sheet name=\"second\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"" + relType + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                      "<Relationship Id=\"rId9\" Type=\"" + relType + "worksheet\" Target=\"worksheets/data.xml\"/>";
    // The shared strings part gets a relationship and a file only when it is given. It is stored
    // as strings.xml, so its location comes from this relationship.
    if (!sharedStringsXml.isEmpty())
        rels += "<Relationship Id=\"rId3\" Type=\"" + relType + "sharedStrings\" Target=\"strings.xml\"/>";
    rels += "</Relationships>";
    parts.emplace_back(QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
    parts.emplace_back(QStringLiteral("xl/worksheets/data.xml"), worksheetXml);
    // A second sheet that a reader taking "sheet1.xml" blindly would read.
    parts.emplace_back(QStringLiteral("xl/worksheets/sheet1.xml"),
                       "<worksheet xmlns=\"" + ns + "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\">"
                       "<is><t>wrong sheet</t></is></c></row></sheetData></worksheet>");
    if (!sharedStringsXml.isEmpty())
        parts.emplace_back(QStringLiteral("xl/strings.xml"), sharedStringsXml);
    if (!stylesXml.isEmpty())
        parts.emplace_back(QStringLiteral("xl/styles.xml"), stylesXml);
    return parts;
}

} // namespace ld::test
