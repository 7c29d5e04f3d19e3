#pragma once
// The small text operations every window shares: month names, amounts typed
// with thousands commas, blank trimming, whole numbers and Buddhist-era dates.
#include <QString>

namespace ld {

// "มกราคม" .. "ธันวาคม"; any other number gives "ไม่พบเดือนที่ต้องการ".
QString ThaiMonthName(int month);

// The text without commas; "0" when nothing is left. Nothing else is removed.
QString DeleteComma(const QString& text);

// Only the blank (code 32) is trimmed; tabs and line breaks stay.
QString LTrimSpace(const QString& text);
QString RTrimSpace(const QString& text);
QString TrimSpace(const QString& text);

// "dd/mm/yyyy" (BE) -> "yyyy-mm-dd" (Gregorian), characters taken by position;
// "" gives "". Throws ConversionError when the year is not a number.
QString BEDateToSQLDate(const QString& beDate);
// "yyyy-mm-dd" -> "dd/mm/yyyy" (BE); "" gives "". Throws ConversionError.
QString SQLDateToBEDate(const QString& sqlDate);

// Reads a whole number as the platform does: optional sign, digits, blanks
// around allowed. Throws ConversionError ("'x' is not a valid integer").
int StrToInt(const QString& text);

} // namespace ld
