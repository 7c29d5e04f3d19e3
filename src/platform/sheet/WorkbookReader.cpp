/*
 * Fills a Workbook from the first worksheet of a file, choosing a reader by the file's first eight
 * bytes. readFirstSheet reads that signature and hands the path to one of two readers. readXlsx
 * streams the sheet's XML through an xlsx::Package and turns each cell element into text. readXls
 * walks every cell within the sheet's dimensions through the freexl library. Both readers feed
 * Workbook::setCell, which grows a ragged grid on demand and drops empty texts, and both pass
 * numbers through numberText so callers see one form.
 */
#include "Workbook.h"

#include "SheetError.h"
#include "XlsxPackage.h"

#include <QFile>
#include <QXmlStreamReader>
#include <freexl.h>

#include <cmath>

namespace ld::sheet {

// Both bounds are checked against the row actually stored; a row shorter than colCount has no
// entries past its own length, and those read as "".
QString Workbook::cell(int row, int col) const
{
    if (row < 1 || std::size_t(row) > rows_.size())
        return {};
    const auto& r = rows_[std::size_t(row) - 1];
    if (col < 1 || std::size_t(col) > r.size())
        return {};
    return r[std::size_t(col) - 1];
}

void Workbook::setCell(int row, int col, const QString& text)
{
    // Empty text is dropped before anything grows, so empty cells never extend rowCount or
    // colCount; setCell(5, 3, "") on an empty book leaves both at 0.
    if (row < 1 || col < 1 || text.isEmpty())
        return;
    if (rows_.size() < std::size_t(row))
        rows_.resize(std::size_t(row));
    // Each row is widened only to the column written, so rows differ in length, and colCount_
    // keeps the widest ever written.
    auto& r = rows_[std::size_t(row) - 1];
    if (r.size() < std::size_t(col))
        r.resize(std::size_t(col));
    r[std::size_t(col) - 1] = text;
    colCount_ = std::max(colCount_, col);
}

QString numberText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    // With 'g' and precision 15, trailing zeros are dropped and very large or small magnitudes
    // switch to exponent form; 1500 gives "1500", 1e20 gives "1e+20".
    return QString::number(value, 'g', 15);
}

namespace {

// "B7" gives row 7, column 2; false when the text is not a cell address.
bool splitAddress(QStringView ref, int& row, int& col)
{
    // Only uppercase letters count; each adds a base-26 digit with A as 1, so "AB" gives 1*26+2 =
    // 28. A '$' or a lowercase letter stops the run and makes the row parse fail.
    qsizetype i = 0;
    col = 0;
    while (i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z') {
        col = col * 26 + (ref[i].unicode() - u'A' + 1);
        ++i;
    }
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    // At least one letter and a positive row are required; the column is not checked against
    // MaxCols.
    return ok && i > 0 && row > 0;
}

Workbook readXlsx(const QString& path)
{
    // Styles and shared strings are loaded once; cells refer to them only by index.
    const xlsx::Package package(path);
    const xlsx::Styles styles = xlsx::readStyles(package);
    const QStringList& shared = package.sharedStrings();

    Workbook book;
    book.setSheetName(package.firstSheetName());
    QXmlStreamReader xml(package.read(package.firstSheetPart()));
    // row and col carry the position forward, so elements without an r attribute still land: a
    // <row> without r follows the previous row, and a <c> without r takes the next column.
    int row = 0;
    int col = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("row")) {
            const int r = xml.attributes().value(QLatin1String("r")).toInt();
            row = r > 0 ? r : row + 1;
            col = 0;
        } else if (name == QLatin1String("c")) {
            const auto attrs = xml.attributes();
            int r = 0, c = 0;
            // An r that parses overrides both counters, so explicit addresses win over counting.
            if (splitAddress(attrs.value(QLatin1String("r")), r, c)) {
                row = r;
                col = c;
            } else {
                ++col;
            }
            const QString type = attrs.value(QLatin1String("t")).toString();
            // A missing s reads as 0, the default style index.
            const int style = attrs.value(QLatin1String("s")).toInt();
            QString value;
            bool hasInline = false;
            QString inlineText;
            // Read the cell's children: <v>, <f>, <is>.
            while (!xml.atEnd()) {
                // Consumes tokens up to this cell's own end tag, so the outer loop resumes after
                // the cell; other children, such as a formula <f>, are skipped whole, leaving only
                // the cached value in <v>.
                const auto token = xml.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    if (xml.name() == QLatin1String("v"))
                        value = xml.readElementText();
                    else if (xml.name() == QLatin1String("is")) {
                        hasInline = true;
                        inlineText = xlsx::readRichText(xml);
                    } else
                        xml.skipCurrentElement();
                } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c")) {
                    break;
                }
            }
            QString text;
            // t decides how <v> is read; for "s" it is a shared-string index, and a non-numeric or
            // out-of-range index gives an empty cell.
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.toInt(&ok);
                if (ok && index >= 0 && index < shared.size())
                    text = shared[index];
            } else if (type == QLatin1String("inlineStr")) {
                // <v> is the fallback when no <is> came with the cell.
                text = hasInline ? inlineText : value;
            } else if (type == QLatin1String("b")) {
                // Only "1" reads TRUE; any other non-empty value reads FALSE.
                text = value.isEmpty() ? QString() : (value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d")) {
                text = value;
            } else if (!value.isEmpty()) {
                bool ok = false;
                const double number = value.toDouble(&ok);
                if (!ok)
                    text = value;
                else if (const int kind = styles.dateKind(style); kind != 0)
                    text = xlsx::dateText(number, kind, package.date1904());
                else
                    text = numberText(number);
            }
            book.setCell(row, col, text);
        }
    }
    // An XML error ends the loop through atEnd; the partly filled book is discarded and an error
    // thrown instead.
    if (xml.hasError())
        throw SheetError(QStringLiteral("the worksheet of %1 cannot be read: %2").arg(path, xml.errorString()));
    return book;
}

// Both header errors share one message, as do both record errors; other codes show their number.
QString freexlError(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("file not found");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE: return QStringLiteral("not a binary workbook");
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_INVALID_SST: return QStringLiteral("damaged workbook records");
    case FREEXL_UNSUPPORTED_CHARSET: return QStringLiteral("unsupported character set");
    case FREEXL_INVALID_CHARACTER: return QStringLiteral("invalid character");
    default: return QStringLiteral("error %1").arg(code);
    }
}

Workbook readXls(const QString& path)
{
    // closer copies handle only after freexl_open has run, so every throw below, fail included,
    // closes the library's handle; a null handle closes nothing.
    const void* handle = nullptr;
    const QByteArray file = QFile::encodeName(path);
    int rc = freexl_open(file.constData(), &handle);
    struct Closer {
        const void* h;
        ~Closer()
        {
            if (h)
                freexl_close(h);
        }
    } closer{handle};
    // fail never returns: it throws with the path and the library's error text.
    auto fail = [&](int code) {
        throw SheetError(QStringLiteral("cannot read the workbook %1: %2").arg(path, freexlError(code)));
    };
    if (rc != FREEXL_OK)
        fail(rc);
    unsigned int sheets = 0;
    if ((rc = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets)) != FREEXL_OK)
        fail(rc);
    if (sheets == 0)
        throw SheetError(QStringLiteral("the workbook %1 has no worksheet").arg(path));

    Workbook book;
    const char* name = nullptr;
    // A missing sheet name is tolerated and the name stays empty.
    if (freexl_get_worksheet_name(handle, 0, &name) == FREEXL_OK && name)
        book.setSheetName(QString::fromUtf8(name));
    if ((rc = freexl_select_active_worksheet(handle, 0)) != FREEXL_OK)
        fail(rc);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if ((rc = freexl_worksheet_dimensions(handle, &rows, &cols)) != FREEXL_OK)
        fail(rc);
    // freexl counts rows and columns from 0; every cell within the dimensions is fetched, and one
    // failing cell aborts the whole read.
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue value;
            if ((rc = freexl_get_cell_value(handle, r, c, &value)) != FREEXL_OK)
                fail(rc);
            QString text;
            switch (value.type) {
            // Integer cells print without decimals and doubles go through numberText; dates, times
            // and texts come from the library already as text and are taken as UTF-8.
            case FREEXL_CELL_INT: text = QString::number(value.value.int_value); break;
            case FREEXL_CELL_DOUBLE: text = numberText(value.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: text = QString::fromUtf8(value.value.text_value); break;
            default: break; // empty, or a formula whose value the format does not keep
            }
            book.setCell(int(r) + 1, int(c) + 1, text);
        }
    }
    return book;
}

} // namespace

Workbook readFirstSheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SheetError(QStringLiteral("cannot open the workbook %1: %2").arg(path, file.errorString()));
    const QByteArray magic = file.read(8);
    file.close();
    if (magic.startsWith("PK\x03\x04"))
        return readXlsx(path);
    if (magic == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return readXls(path);
    throw SheetError(QStringLiteral("%1 is not a workbook (neither .xlsx nor .xls)").arg(path));
}

} // namespace ld::sheet
