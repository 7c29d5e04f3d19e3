#include "XlsxPackage.h"

#include "SheetError.h"

#include <QDate>
#include <QFile>
#include <QTime>
#include <QXmlStreamReader>
#include <zlib.h>

#include <cmath>

namespace ld::sheet::xlsx {

namespace {

// Resolves a relationship target against the folder of the part that holds
// the relationships ("worksheets/sheet1.xml" from "xl/" gives
// "xl/worksheets/sheet1.xml"; "/xl/x.xml" is already absolute).
QString resolveTarget(const QString& baseFolder, const QString& target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    QStringList parts = (baseFolder + target).split(u'/', Qt::SkipEmptyParts);
    QStringList out;
    for (const QString& p : parts) {
        if (p == QLatin1String(".."))
        {
            if (!out.isEmpty())
                out.removeLast();
        } else if (p != QLatin1String(".")) {
            out << p;
        }
    }
    return out.join(u'/');
}

} // namespace

namespace {

quint16 le16(const QByteArray& d, qsizetype at)
{
    return quint16(quint8(d[at])) | quint16(quint16(quint8(d[at + 1])) << 8);
}

quint32 le32(const QByteArray& d, qsizetype at)
{
    return quint32(le16(d, at)) | (quint32(le16(d, at + 2)) << 16);
}

} // namespace

Package::Package(const QString& path) : path_(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SheetError(QStringLiteral("cannot open the workbook %1: %2").arg(path, file.errorString()));
    data_ = file.readAll();
    file.close();

    // The end-of-central-directory record: the last 22 bytes, or further
    // back by the length of an archive comment.
    const auto notZip = [&path] { return SheetError(QStringLiteral("%1 is not a readable .xlsx workbook").arg(path)); };
    qsizetype eocd = -1;
    for (qsizetype at = data_.size() - 22; at >= 0 && at >= data_.size() - 22 - 65535; --at)
        if (le32(data_, at) == 0x06054b50u) {
            eocd = at;
            break;
        }
    if (eocd < 0)
        throw notZip();
    const quint16 count = le16(data_, eocd + 10);
    qsizetype at = le32(data_, eocd + 16);
    for (quint16 i = 0; i < count; ++i) {
        if (at + 46 > data_.size() || le32(data_, at) != 0x02014b50u)
            throw notZip();
        Entry e;
        e.method = le16(data_, at + 10);
        e.crc = le32(data_, at + 16);
        e.compressedSize = le32(data_, at + 20);
        e.size = le32(data_, at + 24);
        const quint16 nameLength = le16(data_, at + 28);
        const quint16 extraLength = le16(data_, at + 30);
        const quint16 commentLength = le16(data_, at + 32);
        e.localHeader = le32(data_, at + 42);
        if (at + 46 + nameLength > data_.size())
            throw notZip();
        entries_.insert(QString::fromUtf8(data_.constData() + at + 46, nameLength), e);
        at += 46 + nameLength + extraLength + commentLength;
    }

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
            if (name == QLatin1String("sheet") && firstId.isEmpty()) {
                firstSheetName_ = wb.attributes().value(QLatin1String("name")).toString();
                for (const QXmlStreamAttribute& a : wb.attributes())
                    if (a.name() == QLatin1String("id"))
                        firstId = a.value().toString();
            } else if (name == QLatin1String("workbookPr")) {
                const auto v = wb.attributes().value(QLatin1String("date1904"));
                date1904_ = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (name == QLatin1String("definedName")) {
                inDefinedName = true;
                definedName = wb.attributes().value(QLatin1String("name")).toString();
                localSheetId = wb.attributes().value(QLatin1String("localSheetId")).toString();
            }
        } else if (wb.isCharacters() && inDefinedName) {
            if (definedName == QLatin1String("_xlnm.Print_Titles") && localSheetId == QLatin1String("0")) {
                const QString text = wb.text().toString();
                printTitles_ = text.mid(text.lastIndexOf(u'!') + 1);
            }
        } else if (wb.isEndElement() && wb.name() == QLatin1String("definedName")) {
            inDefinedName = false;
        }
    }
    if (wb.hasError() || firstId.isEmpty())
        throw SheetError(QStringLiteral("the workbook %1 has no worksheet").arg(path));

    QString sharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
    const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (has(rels)) {
        QXmlStreamReader xml(read(rels));
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship")) {
                const auto attrs = xml.attributes();
                const QString target = resolveTarget(QStringLiteral("xl/"), attrs.value(QLatin1String("Target")).toString());
                if (attrs.value(QLatin1String("Id")) == firstId)
                    firstSheetPart_ = target;
                if (attrs.value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
                    sharedStringsPart = target;
            }
        }
    }
    if (firstSheetPart_.isEmpty())
        firstSheetPart_ = QStringLiteral("xl/worksheets/sheet1.xml");
    if (!has(firstSheetPart_))
        throw SheetError(QStringLiteral("the workbook %1 lacks its first worksheet").arg(path));

    if (has(sharedStringsPart)) {
        QXmlStreamReader xml(read(sharedStringsPart));
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
                sharedStrings_ << readRichText(xml);
        }
        if (xml.hasError())
            throw SheetError(QStringLiteral("the shared strings of %1 cannot be read: %2").arg(path, xml.errorString()));
    }
}

const Package::Entry* Package::find(const QString& part) const
{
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
    const auto damaged = [&] {
        return SheetError(QStringLiteral("the part %2 of the workbook %1 is damaged").arg(path_, part));
    };
    const qsizetype header = e->localHeader;
    if (header + 30 > data_.size() || le32(data_, header) != 0x04034b50u)
        throw damaged();
    const qsizetype start = header + 30 + le16(data_, header + 26) + le16(data_, header + 28);
    if (start + qsizetype(e->compressedSize) > data_.size())
        throw damaged();
    QByteArray out;
    if (e->method == 0) {
        out = data_.mid(start, e->compressedSize);
    } else if (e->method == 8) {
        out.resize(e->size);
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            throw damaged();
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data_.constData() + start));
        z.avail_in = e->compressedSize;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = e->size;
        const int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (rc != Z_STREAM_END || z.total_out != e->size)
            throw damaged();
    } else {
        throw SheetError(QStringLiteral("the part %2 of the workbook %1 uses an unknown compression").arg(path_, part));
    }
    if (crc32(0L, reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size())) != e->crc)
        throw damaged();
    return out;
}

QString readRichText(QXmlStreamReader& xml)
{
    const QString element = xml.name().toString();
    QString text;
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
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (quoted) {
            quoted = ch != u'"';
            continue;
        }
        if (ch == u'"') { quoted = true; continue; }
        if (ch == u'\\' || ch == u'_' || ch == u'*') { ++i; continue; }
        if (ch == u'[') {
            // Elapsed time [h], [mm], [ss] counts as time.
            const qsizetype close = code.indexOf(u']', i);
            const QString inside = code.mid(i + 1, close - i - 1).toLower();
            if (!inside.isEmpty() && (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's')
                && inside.count(inside[0]) == inside.size())
                bare += u'h';
            if (close < 0)
                break;
            i = close;
            continue;
        }
        if (ch == u';')
            break;
        bare += ch.toLower();
    }
    const bool date = bare.contains(u'd') || bare.contains(u'y')
        || (bare.contains(u'm') && !bare.contains(u'h') && !bare.contains(u's'));
    const bool time = bare.contains(u'h') || bare.contains(u's');
    return (date ? 1 : 0) | (time ? 2 : 0);
}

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
    qint64 seconds = qint64(std::llround((serial - days) * 86400.0));
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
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
    if (dateKind == 2)
        return t;
    if (dateKind == 3)
        return d + u' ' + t;
    return d;
}

} // namespace ld::sheet::xlsx
