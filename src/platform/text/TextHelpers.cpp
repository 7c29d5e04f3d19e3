/*
 * Implements the shared text helpers: Thai month names from a fixed table, comma removal, trimming
 * of the blank character only, integer parsing that throws ConversionError, and conversion between
 * Buddhist-era "dd/mm/yyyy" and Gregorian "yyyy-mm-dd" by fixed character positions with a
 * 543-year offset.
 */
#include "TextHelpers.h"

#include "ConversionError.h"

#include <QStringList>

namespace ld {

QString ThaiMonthName(int month)
{
    static const char* names[] = {"มกราคม", "กุมภาพันธ์", "มีนาคม", "เมษายน", "พฤษภาคม", "มิถุนายน",
                                  "กรกฎาคม", "สิงหาคม", "กันยายน", "ตุลาคม", "พฤศจิกายน", "ธันวาคม"};
    // A month outside 1..12 gets the fixed "not found" text, so the table is never indexed out of
    // range.
    if (month < 1 || month > 12)
        return QStringLiteral("ไม่พบเดือนที่ต้องการ");
    return QString::fromUtf8(names[month - 1]);
}

QString DeleteComma(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char(','));
    // "1,234" gives "1234"; "," alone becomes empty and then "0", so a caller parsing the result
    // still gets a number.
    return out.isEmpty() ? QStringLiteral("0") : out;
}

QString LTrimSpace(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QString RTrimSpace(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QString TrimSpace(const QString& text) { return LTrimSpace(RTrimSpace(text)); }

int StrToInt(const QString& text)
{
    bool ok = false;
    // trimmed() drops every kind of whitespace here, unlike TrimSpace, which drops only blanks.
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

QString BEDateToSQLDate(const QString& beDate)
{
    if (beDate.isEmpty())
        return QString();
    // "15/03/2567" gives year 2567 - 543 = 2024 and "2024-03-15"; day and month are copied
    // unchecked.
    const int year = StrToInt(beDate.mid(6, 4)) - 543;
    return QString::number(year) + QLatin1Char('-') + beDate.mid(3, 2) + QLatin1Char('-') + beDate.mid(0, 2);
}

QString SQLDateToBEDate(const QString& sqlDate)
{
    if (sqlDate.isEmpty())
        return QString();
    // "2024-03-15" gives 2024 + 543 = 2567 and "15/03/2567".
    const int year = StrToInt(sqlDate.mid(0, 4)) + 543;
    return sqlDate.mid(8, 2) + QLatin1Char('/') + sqlDate.mid(5, 2) + QLatin1Char('/') + QString::number(year);
}

} // namespace ld
