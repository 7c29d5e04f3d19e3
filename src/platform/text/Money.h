#pragma once
// Money held exactly, in satang: amounts are typed, added and shown without
// ever passing through a binary fraction.
#include <QString>
#include <QStringView>
#include <cstdint>

namespace ld {

// Money held exactly, in satang (1/100 baht).
struct Money {
    std::int64_t satang = 0;

    // Parses an amount typed by a user (after DeleteComma: "1234.5", "-3",
    // ".5"), rounding to the satang half away from zero. Throws
    // db::ConversionError ("'12a' is not a valid floating point value").
    static Money parse(QStringView text);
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
