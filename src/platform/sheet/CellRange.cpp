/*
 * Converts between column numbers and letters and between A1-style address text and CellRange
 * values. parse splits the text at a colon, reads each side with parseCorner, accepts only pairs
 * that are both cells, both columns or both rows, and puts each pair of bounds in ascending order.
 * toA1 writes a range back as text using columnLetters and cellAddress.
 */
#include "CellRange.h"

#include "SheetError.h"

#include <utility>

namespace ld::sheet {

QString columnLetters(int col)
{
    if (col < 1 || col > MaxCols)
        throw SheetError(QStringLiteral("column %1 is outside the sheet").arg(col));
    QString letters;
    // Bijective base 26: there is no zero digit, "Z" is followed by "AA".
    while (col > 0) {
        // For 28: 27 % 26 = 1 gives "B" and 27 / 26 = 1; then 0 gives "A", so the result is "AB".
        const int digit = (col - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        col = (col - 1) / 26;
    }
    return letters;
}

int columnNumber(QStringView letters)
{
    // A result of 0 means "not a column". More than three letters is rejected before the sum can
    // grow.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int col = 0;
    for (QChar ch : letters) {
        const char16_t c = ch.toUpper().unicode();
        if (c < u'A' || c > u'Z')
            return 0;
        // For "AB": 0*26+1 = 1, then 1*26+2 = 28.
        col = col * 26 + (c - u'A' + 1);
    }
    return col <= MaxCols ? col : 0;
}

QString cellAddress(int row, int col)
{
    return columnLetters(col) + QString::number(row);
}

namespace {

// One side of an address: "$B$7", "B7", "B" or "7". Missing parts are 0.
bool parseCorner(QStringView text, int& row, int& col)
{
    row = 0;
    col = 0;
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'$')
        ++i;
    const qsizetype lettersStart = i;
    // The code point check keeps non-Latin letters, which isLetter accepts, out of the column
    // part.
    while (i < text.size() && text[i].isLetter() && text[i].unicode() < 128)
        ++i;
    if (i > lettersStart) {
        col = columnNumber(text.mid(lettersStart, i - lettersStart));
        if (col == 0)
            return false;
    }
    // A second dollar sign is allowed only after letters, so "B$7" and "$7" parse but "$$7" does
    // not.
    if (i < text.size() && text[i] == u'$') {
        if (col == 0)
            return false;
        ++i;
    }
    const qsizetype digitsStart = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    // Anything left over, such as inner spaces or a second colon, makes the corner invalid.
    if (i != text.size())
        return false;
    if (i > digitsStart) {
        bool ok = false;
        row = text.mid(digitsStart, i - digitsStart).toInt(&ok);
        if (!ok || row < 1 || row > MaxRows)
            return false;
    }
    return row != 0 || col != 0;
}

} // namespace

CellRange CellRange::parse(QStringView address)
{
    const QString text = address.trimmed().toString();
    const qsizetype colon = text.indexOf(u':');
    // Without a colon both corners read the same text, so "B7" becomes a one-cell range.
    const QStringView first = colon < 0 ? QStringView(text) : QStringView(text).left(colon);
    const QStringView second = colon < 0 ? QStringView(text) : QStringView(text).mid(colon + 1);
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    const bool ok = parseCorner(first, r1, c1) && parseCorner(second, r2, c2);
    // Both corners must be of one kind: cells, whole columns or whole rows;
    // a lone column or row ("B", "7") is not an address.
    const bool cells = r1 && c1 && r2 && c2;
    const bool columns = !r1 && !r2 && c1 && c2 && colon >= 0;
    const bool rows = r1 && r2 && !c1 && !c2 && colon >= 0;
    if (!ok || !(cells || columns || rows))
        throw SheetError(QStringLiteral("'%1' is not a cell range").arg(text));
    CellRange range;
    if (cells)
        range = {r1, c1, r2, c2};
    else if (columns)
        range = CellRange::columns(c1, c2);
    else
        range = CellRange::rows(r1, r2);
    // "C5:A1" is stored with the same bounds as "A1:C5".
    if (range.firstRow > range.lastRow)
        std::swap(range.firstRow, range.lastRow);
    if (range.firstCol > range.lastCol)
        std::swap(range.firstCol, range.lastCol);
    return range;
}

QString CellRange::toA1() const
{
    if (isWholeColumns())
        return columnLetters(firstCol) + u':' + columnLetters(lastCol);
    if (isWholeRows())
        return QString::number(firstRow) + u':' + QString::number(lastRow);
    if (firstRow == lastRow && firstCol == lastCol)
        return cellAddress(firstRow, firstCol);
    return cellAddress(firstRow, firstCol) + u':' + cellAddress(lastRow, lastCol);
}

} // namespace ld::sheet
