/*
 * Reads an .xlsx package with minizip. The constructor indexes every ZIP entry by name (directory
 * position, unpacked size, CRC, method), then reads xl/workbook.xml for the first sheet's name and
 * relationship id, the 1904 date flag and that sheet's print titles. It then finds the first
 * sheet's part and the shared strings part through the workbook relationships, and loads the
 * shared strings. read() unpacks any indexed part by jumping to its saved position and checking
 * its length and CRC. readStyles, numberFormatCode, dateKind and dateText turn a cell's style
 * index and serial number into date or time text.
 */
#include "XlsxPackage.h"

#include "SheetError.h"

#include <QDate>
#include <QFile>
#include <QTime>
#include <QXmlStreamReader>
#include <unzip.h>

#include <algorithm>
#include <cmath>

namespace ld::sheet::xlsx {

namespace {

// Resolves a relationship target against the folder of the part that holds
// the relationships ("worksheets/sheet1.xml" from "xl/" gives
// "xl/worksheets/sheet1.xml"; "/xl/x.xml" is already absolute).
QString resolveTarget(const QString& baseFolder, const QString& target)
{
    // A leading slash marks a path from the package root; dropping it gives the form the entry
    // index uses.
    if (target.startsWith(u'/'))
        return target.mid(1);
    // Example: base "xl/" and target "../docProps/app.xml" split into xl, .., docProps, app.xml;
    // the ".." removes "xl", giving "docProps/app.xml".
    QStringList parts = (baseFolder + target).split(u'/', Qt::SkipEmptyParts);
    QStringList out;
    for (const QString& p : parts) {
        if (p == QLatin1String(".."))
        {
            // A ".." with nothing left to remove is dropped, so the result never contains "..".
            if (!out.isEmpty())
                out.removeLast();
        } else if (p != QLatin1String(".")) {
            out << p;
        }
    }
    return out.join(u'/');
}

// The unpacked size in a ZIP64 extra field, the first of its values when
// the directory entry's own size field reads 0xFFFFFFFF. The minizip at hand
// leaves that field unread on 64-bit systems.
quint64 zip64Size(const QByteArray& extra)
{
    // Reads a little-endian value by starting at the highest byte and shifting left, so bytes 01
    // 02 give 0x0201. It does no bounds check of its own; the loop below checks before each call.
    const auto le = [&extra](qsizetype at, int bytes) {
        quint64 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | quint8(extra[at + i]);
        return v;
    };
    // Each extra block is a 2-byte id, a 2-byte data length and that many bytes of data. The walk
    // continues while a whole 4-byte header fits. Id 1 is the ZIP64 block, whose first 8-byte
    // value is taken as the size.
    for (qsizetype at = 0; at + 4 <= extra.size();) {
        const quint64 id = le(at, 2);
        const qsizetype length = qsizetype(le(at + 2, 2));
        if (id == 1 && length >= 8 && at + 12 <= extra.size())
            return le(at + 4, 8);
        at += 4 + length;
    }
    // Without a usable ZIP64 block the marker comes back unchanged, so the entry keeps 0xFFFFFFFF
    // as its size.
    return 0xFFFFFFFFu;
}

} // namespace

Package::Package(const QString& path) : path_(path)
{
    {
        // Opening with QFile first puts a readable reason, such as a missing file or denied
        // access, into the error; unzOpen64 only returns null.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw SheetError(QStringLiteral("cannot open the workbook %1: %2").arg(path, file.errorString()));
    }
    const auto notZip = [&path] { return SheetError(QStringLiteral("%1 is not a readable .xlsx workbook").arg(path)); };
    const QByteArray fileName = QFile::encodeName(path);
    zip_ = unzOpen64(fileName.constData());
    if (!zip_)
        throw notZip();
    // The destructor does not run for a constructor that throws.
    struct CloseOnThrow {
        // Holds this Package until the constructor reaches its end, so every throw below closes
        // the zip handle.
        Package* p;
        ~CloseOnThrow()
        {
            if (p) {
                unzClose(p->zip_);
                p->zip_ = nullptr;
            }
        }
    } guard{this};

    // The index of the parts, read from the zip directory (ZIP64 too).
    QByteArray extra(0xFFFF, Qt::Uninitialized);
    // Walks the central directory once. Each entry's directory position is saved so that read()
    // can jump straight to it.
    int rc = unzGoToFirstFile(zip_);
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(zip_, &info, name, sizeof name, extra.data(), uLong(extra.size()), nullptr, 0)
            != UNZ_OK)
            throw notZip();
        unz64_file_pos pos{};
        if (unzGetFilePos64(zip_, &pos) != UNZ_OK)
            throw notZip();
        // Names longer than the buffer are cut to 1024 bytes. Clamping size_filename the same way
        // keeps fromUtf8 inside the buffer, which then has no terminating zero.
        const qsizetype nameLength = qsizetype(std::min<uLong>(info.size_filename, sizeof name));
        Entry e{pos.pos_in_zip_directory, pos.num_of_file, info.uncompressed_size, info.crc, info.compression_method};
        // 0xFFFFFFFF in the 32-bit size field means the real size is stored in the ZIP64 extra
        // field. The extra length is clamped to the buffer before the field is parsed.
        if (e.size == 0xFFFFFFFFu)
            e.size = zip64Size(extra.left(qsizetype(std::min<uLong>(info.size_file_extra, uLong(extra.size())))));
        entries_.insert(QString::fromUtf8(name, nameLength), e);
        rc = unzGoToNextFile(zip_);
    }
    // Any result other than the normal end of the list means the directory could not be walked.
    if (rc != UNZ_END_OF_LIST_OF_FILE)
        throw notZip();

    // The workbook part lists the sheets in order and names their parts
    // through its relationships.
    QString firstId;
    QXmlStreamReader wb(read(QStringLiteral("xl/workbook.xml")));
    bool inDefinedName = false;
    QString definedName;
    QString localSheetId;
    while (!wb.atEnd()) {
        wb.readNext();
        if (wb.isStartElement()) {
            const auto name = wb.name();
            // Only the first sheet element is used; once firstId is set, later sheets are skipped.
            // The id attribute is matched by local name because it carries a namespace prefix.
            if (name == QLatin1String("sheet") && firstId.isEmpty()) {
                firstSheetName_ = wb.attributes().value(QLatin1String("name")).toString();
                for (const QXmlStreamAttribute& a : wb.attributes())
                    if (a.name() == QLatin1String("id"))
                        firstId = a.value().toString();
            } else if (name == QLatin1String("workbookPr")) {
                const auto v = wb.attributes().value(QLatin1String("date1904"));
                // Both "1" and "true" select the 1904 date system, which dateText uses later.
                date1904_ = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (name == QLatin1String("definedName")) {
                inDefinedName = true;
                definedName = wb.attributes().value(QLatin1String("name")).toString();
                localSheetId = wb.attributes().value(QLatin1String("localSheetId")).toString();
            }
        } else if (wb.isCharacters() && inDefinedName) {
            // Only print titles scoped to the first sheet (localSheetId 0) are kept, and only the
            // text after the last '!'. For example "'Sheet 1'!$1:$2" gives "$1:$2".
            if (definedName == QLatin1String("_xlnm.Print_Titles") && localSheetId == QLatin1String("0")) {
                const QString text = wb.text().toString();
                printTitles_ = text.mid(text.lastIndexOf(u'!') + 1);
            }
        } else if (wb.isEndElement() && wb.name() == QLatin1String("definedName")) {
            inDefinedName = false;
        }
    }
    // A parse error and a workbook with no sheet element end the same way.
    if (wb.hasError() || firstId.isEmpty())
        throw SheetError(QStringLiteral("the workbook %1 has no worksheet").arg(path));

    // This default is used when the relationships name no shared strings part.
    QString sharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
    const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (has(rels)) {
        QXmlStreamReader xml(read(rels));
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship")) {
                const auto attrs = xml.attributes();
                // Targets resolve against "xl/" because these relationships belong to
                // xl/workbook.xml.
                const QString target = resolveTarget(QStringLiteral("xl/"), attrs.value(QLatin1String("Target")).toString());
                if (attrs.value(QLatin1String("Id")) == firstId)
                    firstSheetPart_ = target;
                if (attrs.value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
                    sharedStringsPart = target;
            }
        }
    }
    // With no relationships part, or no matching id, the usual part name is tried.
    if (firstSheetPart_.isEmpty())
        firstSheetPart_ = QStringLiteral("xl/worksheets/sheet1.xml");
    if (!has(firstSheetPart_))
        throw SheetError(QStringLiteral("the workbook %1 lacks its first worksheet").arg(path));

    if (has(sharedStringsPart)) {
        QXmlStreamReader xml(read(sharedStringsPart));
        while (!xml.atEnd()) {
            // Each si element adds exactly one entry, so a position in sharedStrings_ equals the
            // string index a cell refers to.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
                sharedStrings_ << readRichText(xml);
        }
        if (xml.hasError())
            throw SheetError(QStringLiteral("the shared strings of %1 cannot be read: %2").arg(path, xml.errorString()));
    }
    // Disarming the guard keeps the zip handle open for read(); from here the destructor closes
    // it.
    guard.p = nullptr;
}

Package::~Package()
{
    if (zip_)
        unzClose(zip_);
}

const Package::Entry* Package::find(const QString& part) const
{
    // An exact match is tried first. Otherwise a linear scan returns the first key that differs
    // only in letter case.
    if (const auto it = entries_.constFind(part); it != entries_.constEnd())
        return &*it;
    // Part names of a package ignore letter case.
    for (auto it = entries_.constBegin(); it != entries_.constEnd(); ++it)
        if (it.key().compare(part, Qt::CaseInsensitive) == 0)
            return &*it;
    return nullptr;
}

bool Package::has(const QString& part) const
{
    return find(part) != nullptr;
}

QByteArray Package::read(const QString& part) const
{
    const Entry* e = find(part);
    if (!e)
        throw SheetError(QStringLiteral("the workbook %1 lacks the part %2").arg(path_, part));
    // The size stated in the directory is checked before any memory is taken, so one part can
    // never claim more than maxPartSize.
    if (e->size > quint64(maxPartSize))
        throw SheetError(QStringLiteral("the part %2 of the workbook %1 is refused: it unpacks to %3 MiB, more "
                                        "than the %4 MiB a workbook part may have")
                             .arg(path_, part)
                             .arg(e->size >> 20)
                             .arg(maxPartSize >> 20));
    // Only method 0 (stored) and deflate are read.
    if (e->method != 0 && e->method != Z_DEFLATED)
        throw SheetError(QStringLiteral("the part %2 of the workbook %1 uses an unknown compression").arg(path_, part));
    const auto damaged = [&] {
        return SheetError(QStringLiteral("the part %2 of the workbook %1 is damaged").arg(path_, part));
    };
    // Jumps to the entry recorded by the constructor instead of searching by name.
    unz64_file_pos pos{e->directoryOffset, e->index};
    if (unzGoToFilePos64(zip_, &pos) != UNZ_OK || unzOpenCurrentFile(zip_) != UNZ_OK)
        throw damaged();
    // minizip hands out no more than the stated size; a part whose data
    // unpacks to more or less than that fails the length or checksum test
    // (checked here too: minizip skips it when it misread a ZIP64 size).
    QByteArray out(qsizetype(e->size), Qt::Uninitialized);
    qsizetype done = 0;
    int got = 0;
    while (done < out.size()) {
        // Reads in chunks of at most 1 MiB. A return of 0 means the data ended early and a
        // negative value means an error; both stop the loop.
        const unsigned chunk = unsigned(std::min<qsizetype>(out.size() - done, 1 << 20));
        got = unzReadCurrentFile(zip_, out.data() + done, chunk);
        if (got <= 0)
            break;
        done += got;
    }
    char more;
    // The part counts as whole only if exactly the stated bytes arrived and one more read returns
    // 0 (no data left). The close result and the CRC must also pass.
    const bool whole = done == out.size() && got >= 0 && unzReadCurrentFile(zip_, &more, 1) == 0;
    const int closed = unzCloseCurrentFile(zip_);
    if (!whole || closed != UNZ_OK
        || crc32(0L, reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size())) != e->crc)
        throw damaged();
    return out;
}

// Joins the text of every t element inside the current element (such as si), skipping t elements
// inside rPh phonetic runs. It stops at the end tag bearing the starting element's name and
// expects the reader to sit on that start element. Example: si holding r/t "Ab", rPh/t "x", r/t
// "c" gives "Abc".
QString readRichText(QXmlStreamReader& xml)
{
    const QString element = xml.name().toString();
    QString text;
    // Depth of open rPh elements; text is taken only at depth 0.
    int phonetic = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText();
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == element)
                break;
        }
    }
    return text;
}

QString Styles::numberFormatCode(int numFmtId) const
{
    // A format declared in the styles part overrides the built-in table. An id found in neither
    // gives "builtin N".
    for (const auto& [id, code] : numFmts)
        if (id == numFmtId)
            return code;
    switch (numFmtId) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 14: return QStringLiteral("m/d/yyyy");
    case 49: return QStringLiteral("@");
    default: return QStringLiteral("builtin %1").arg(numFmtId);
    }
}

int Styles::dateKind(int xfIndex) const
{
    // Returns bit flags: 1 for a date, 2 for a time, 3 for both. An index outside cellXfs gives 0.
    if (xfIndex < 0 || std::size_t(xfIndex) >= xfs.size())
        return 0;
    const int id = xfs[std::size_t(xfIndex)].numFmtId;
    // Built-in formats: 14-17 and 22 dates, 18-21 and 45-47 times, and the
    // East Asian and Thai date formats of 27-36, 50-58 and 71-81.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58) || (id >= 71 && id <= 81))
        return 1;
    if (id == 22)
        return 3;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return 2;
    QString code;
    bool custom = false;
    // The last declaration with a matching id wins.
    for (const auto& [fid, c] : numFmts)
        if (fid == id) {
            code = c;
            custom = true;
        }
    if (!custom)
        return 0;
    // Look at the first section only, without quoted texts, escaped
    // characters and bracketed colours or conditions.
    QString bare;
    // Example: "[Red]yyyy-mm-dd;@" drops the colour and stops at ';', leaving "yyyy-mm-dd", which
    // is a date (1).
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (quoted) {
            quoted = ch != u'"';
            continue;
        }
        if (ch == u'"') { quoted = true; continue; }
        // A backslash escapes the next character, _ pads with the width of the next one and *
        // repeats the next one, so that character is skipped.
        if (ch == u'\\' || ch == u'_' || ch == u'*') { ++i; continue; }
        if (ch == u'[') {
            // Elapsed time [h], [mm], [ss] counts as time.
            const qsizetype close = code.indexOf(u']', i);
            const QString inside = code.mid(i + 1, close - i - 1).toLower();
            // A bracket holding one repeated letter out of h, m or s (for example [h] or [mm])
            // adds an 'h' and so counts as time. Brackets such as [Red] or [>100] add nothing.
            if (!inside.isEmpty() && (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's')
                && inside.count(inside[0]) == inside.size())
                bare += u'h';
            // An unclosed bracket ends the scan.
            if (close < 0)
                break;
            i = close;
            continue;
        }
        if (ch == u';')
            break;
        bare += ch.toLower();
    }
    // An 'm' is a month unless an h or s in the same section makes it minutes. So "mm:ss" gives
    // time only (2), "d/m/yy" gives date (1), and "yyyy-mm-dd hh:mm" gives both (3).
    const bool date = bare.contains(u'd') || bare.contains(u'y')
        || (bare.contains(u'm') && !bare.contains(u'h') && !bare.contains(u's'));
    const bool time = bare.contains(u'h') || bare.contains(u's');
    return (date ? 1 : 0) | (time ? 2 : 0);
}

// A package without a styles part yields empty Styles, for which every dateKind is 0. The raw XML
// is kept in styles.xml. Only xf elements inside cellXfs are collected, in document order, so a
// cell's style index selects its entry.
Styles readStyles(const Package& package)
{
    Styles styles;
    const QString part = QStringLiteral("xl/styles.xml");
    if (!package.has(part))
        return styles;
    styles.xml = package.read(part);
    QXmlStreamReader xml(styles.xml);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto name = xml.name();
            const auto attrs = xml.attributes();
            if (name == QLatin1String("numFmt")) {
                styles.numFmts.emplace_back(attrs.value(QLatin1String("numFmtId")).toInt(),
                                            attrs.value(QLatin1String("formatCode")).toString());
            } else if (name == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (name == QLatin1String("xf") && inCellXfs) {
                Xf xf;
                xf.numFmtId = attrs.value(QLatin1String("numFmtId")).toInt();
                xf.fontId = attrs.value(QLatin1String("fontId")).toInt();
                xf.fillId = attrs.value(QLatin1String("fillId")).toInt();
                xf.borderId = attrs.value(QLatin1String("borderId")).toInt();
                styles.xfs.push_back(xf);
            } else if (name == QLatin1String("alignment") && inCellXfs && !styles.xfs.empty()) {
                Xf& xf = styles.xfs.back();
                xf.horizontal = attrs.value(QLatin1String("horizontal")).toString();
                xf.vertical = attrs.value(QLatin1String("vertical")).toString();
                const auto wrap = attrs.value(QLatin1String("wrapText"));
                xf.wrap = wrap == QLatin1String("1") || wrap == QLatin1String("true");
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return styles;
}

QString dateText(double serial, int dateKind, bool date1904)
{
    // Whole days from the epoch and the time of day, rounded to the second.
    double days = std::floor(serial);
    // Example: serial 45000.75 gives days 45000 and seconds 64800, which is 18:00:00. A fraction
    // that rounds up to 86400 seconds moves into the next day.
    qint64 seconds = qint64(std::llround((serial - days) * 86400.0));
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    // 1900 system: serial 1 is 1899-12-31 + 1 = 1900-01-01; serial 61 is 1899-12-30 + 61 =
    // 1900-03-01. The 1904 system counts from 1 January 1904 at serial 0.
    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(qint64(days));
    } else {
        // The 1900 system counts a 29 February 1900 that never was: serial
        // 60. Days after it are one less than their count.
        date = days < 60 ? QDate(1899, 12, 31).addDays(qint64(days)) : QDate(1899, 12, 30).addDays(qint64(days));
    }
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    const QString d = date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString t = time.toString(QStringLiteral("hh:mm:ss"));
    // Kind 2 gives only the time and kind 3 gives date and time; any other kind, 0 included, gives
    // only the date.
    if (dateKind == 2)
        return t;
    if (dateKind == 3)
        return d + u' ' + t;
    return d;
}

} // namespace ld::sheet::xlsx
