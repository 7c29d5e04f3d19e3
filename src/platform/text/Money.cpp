#include "Money.h"

#include "ConversionError.h"

#include <cmath>
#include <cstdint>
#include <iterator>

namespace ld {

namespace {

// Reads "[-+]digits[.digits]" exactly into satang, rounding half away from
// zero; false when the text has any other shape.
bool parseDecimal(QStringView t, std::int64_t& satang)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    std::int64_t whole = 0;
    int digits = 0;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        if (whole > 900'000'000'000'000LL)
            return false;
        whole = whole * 10 + (t[i].unicode() - '0');
        ++i;
        ++digits;
    }
    int fraction[3] = {0, 0, 0};
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            const int d = t[i].unicode() - '0';
            if (fractionDigits < 2)
                fraction[fractionDigits] = d;
            else if (fractionDigits == 2)
                roundUp = d >= 5;
            ++fractionDigits;
            ++digits;
            ++i;
        }
    }
    if (i != t.size() || digits == 0)
        return false;
    std::int64_t v = whole * 100 + fraction[0] * 10 + fraction[1] + (roundUp ? 1 : 0);
    satang = negative ? -v : v;
    return true;
}

} // namespace

Money Money::parse(QStringView text)
{
    const QStringView t = text.trimmed();
    std::int64_t satang = 0;
    if (parseDecimal(t, satang))
        return {satang};
    // Scientific notation ("1E3") is a number too.
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok && std::isfinite(v) && t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return fromDouble(v);
    throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text.toString()));
}

Money Money::fromDouble(double baht)
{
    if (!std::isfinite(baht))
        throw ConversionError(QStringLiteral("Invalid floating point operation"));
    // The usual amount lies within a millionth of a satang of a whole number
    // of satang; reading it through its decimal digits below would give that
    // number, so it is taken at once. Grids format a hundred thousand of these.
    const double hundredths = baht * 100.0;
    const double nearest = std::nearbyint(hundredths);
    if (std::fabs(baht) < 1e9 && std::fabs(hundredths - nearest) < 1e-6)
        return {std::int64_t(nearest)};
    // Through the value's 15 significant digits, as the value was meant
    // (1.005 stored as 1.00499999... is still 1.005), then rounded.
    std::int64_t satang = 0;
    const QString text = QString::number(baht, 'f', std::max(0, 14 - int(std::floor(std::log10(std::max(1.0, std::fabs(baht)))))));
    if (parseDecimal(text, satang))
        return {satang};
    return {std::llround(baht * 100.0)};
}

QString Money::plain() const
{
    const std::int64_t a = satang < 0 ? -satang : satang;
    QString s = QString::number(a / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    return satang < 0 ? QLatin1Char('-') + s : s;
}

QString Money::format() const
{
    // Written from the last digit backwards into a buffer, then made a text
    // once: grids format a hundred thousand amounts at a time.
    std::uint64_t a = satang < 0 ? 0 - std::uint64_t(satang) : std::uint64_t(satang);
    char16_t buffer[32];
    char16_t* p = buffer + std::size(buffer);
    *--p = char16_t(u'0' + a % 10);
    a /= 10;
    *--p = char16_t(u'0' + a % 10);
    a /= 10;
    *--p = u'.';
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            *--p = u',';
        *--p = char16_t(u'0' + a % 10);
        a /= 10;
        ++digits;
    } while (a != 0);
    if (satang < 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), buffer + std::size(buffer) - p);
}

QString FormatMoney(double baht) { return Money::fromDouble(baht).format(); }

} // namespace ld
