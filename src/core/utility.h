#pragma once
// The small text operations every window shares: month names, amounts typed
// with thousands commas, blank trimming and Buddhist-era dates.
#include <QString>
#include <cstdint>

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
// "" gives "". Throws db::ConversionError when the year is not a number.
QString BEDateToSQLDate(const QString& beDate);
// "yyyy-mm-dd" -> "dd/mm/yyyy" (BE); "" gives "". Throws db::ConversionError.
QString SQLDateToBEDate(const QString& sqlDate);

// A department box item: "name[code]".
QString DeptListItem(const QString& deptName, const QString& deptCode);
// The code of a department box item: the text between its first "[" and its
// first "]"; "" when the text holds no such pair.
QString DeptCodeOfItem(const QString& item);

// Reads a whole number as the platform does: optional sign, digits, blanks
// around allowed. Throws db::ConversionError ("'x' is not a valid integer").
int StrToInt(const QString& text);

// Money held exactly, in satang (1/100 baht).
struct Money {
    std::int64_t satang = 0;

    // Parses an amount typed by a user (after DeleteComma: "1234.5", "-3",
    // ".5"), rounding to the satang half away from zero. Throws
    // db::ConversionError ("'12a' is not a valid floating point value").
    static Money parse(const QString& text);
    // From a value read from the database, rounded half away from zero.
    static Money fromDouble(double baht);

    double toDouble() const { return double(satang) / 100.0; }
    // "1,234.50": thousands separators, two decimals, never "-0.00".
    QString format() const;
    // "1234.50": for statements, no separators.
    QString plain() const;

    friend Money operator+(Money a, Money b) { return {a.satang + b.satang}; }
    friend Money operator-(Money a, Money b) { return {a.satang - b.satang}; }
    friend bool operator==(Money a, Money b) = default;
};

// The money format of grids and amount boxes for a value read as a number.
QString FormatMoney(double baht);

} // namespace ld
