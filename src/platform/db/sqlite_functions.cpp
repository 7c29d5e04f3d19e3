// The SQL functions and the collation that make translated statements behave
// on SQLite as they do on the server.
//
// Functions run once per row on tables of a hundred thousand rows, so they
// read the bytes SQLite holds (sqlite3_value_text, sqlite3_value_type) and
// build results in reused buffers rather than in Qt strings.
#include "sqlite_functions.h"

#include "DbError.h"

#include <QChar>
#include <QSet>
#include <QString>

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace ld::db {
namespace {

constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;

// Money is exact to a ten-thousandth of a baht: amounts are added as whole
// numbers of ten-thousandths in 64 bits, which hold every amount up to
// 922,337,203,685,477.5807 (the server's money range). An operand or a result
// beyond that is the server's arithmetic overflow, never a rounded float.
constexpr double kScale = 10000.0;
constexpr double kExactLimit = 922337203685477.5807;

constexpr const char* kOverflowNumeric = "Arithmetic overflow error converting expression to data type numeric.";
constexpr const char* kOverflowInt = "Arithmetic overflow error converting expression to data type int.";

// ------------------------------------------------------------------ numbers

struct Number {
    bool isInt = true;
    sqlite3_int64 i = 0;
    double d = 0;
    double asDouble() const { return isInt ? double(i) : d; }
};

enum class Parsed { Int, Real, Bad };

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A text read as a number: blanks around allowed, optional sign, digits with
// an optional decimal part and exponent. An empty text reads as 0, as the
// server converts '' to an int. With `money`, a leading currency sign and
// thousands separators are allowed, as in a conversion to money.
Parsed parseNumber(const char* s, int n, Number& out, bool money = false)
{
    const char* b = s;
    const char* e = s + n;
    while (b < e && isBlank(*b))
        ++b;
    while (e > b && isBlank(e[-1]))
        --e;
    if (b == e) {
        out = Number{true, 0, 0};
        return Parsed::Int;
    }
    bool negative = false;
    if (*b == '+' || *b == '-') {
        negative = *b == '-';
        ++b;
    }
    std::string cleaned;
    if (money && b < e && *b == '$') {
        ++b;
        if (b < e && (*b == '+' || *b == '-') && !negative) {
            negative = *b == '-';
            ++b;
        }
    }
    if (money && std::memchr(b, ',', size_t(e - b))) {
        for (const char* k = b; k < e; ++k)
            if (*k != ',')
                cleaned += *k;
        b = cleaned.data();
        e = b + cleaned.size();
    }
    if (b == e || !((*b >= '0' && *b <= '9') || *b == '.'))
        return Parsed::Bad;
    long long i = 0;
    auto ri = std::from_chars(b, e, i);
    if (ri.ec == std::errc() && ri.ptr == e) {
        out = Number{true, negative ? -i : i, 0};
        return Parsed::Int;
    }
    double d = 0;
    auto rd = std::from_chars(b, e, d);
    if (rd.ec != std::errc() || rd.ptr != e || !std::isfinite(d))
        return Parsed::Bad;
    out = Number{false, 0, negative ? -d : d};
    return Parsed::Real;
}

void errorNotInt(sqlite3_context* ctx, const char* text, int n)
{
    std::string msg = "Conversion failed when converting the varchar value '";
    msg.append(text, size_t(n));
    msg += "' to data type int.";
    sqlite3_result_error(ctx, msg.c_str(), int(msg.size()));
}

void errorNotNumeric(sqlite3_context* ctx)
{
    sqlite3_result_error(ctx, "Error converting data type varchar to numeric.", -1);
}

// Reads a value as a number: a text must be a decimal number. A whole number
// stored here may be an amount of money (whole amounts are kept as
// integers), so a decimal text meeting it is taken as money rather than
// refused as an int conversion. When the text is no number, the server's
// conversion error is reported (worded for an int when wholeOnly, that is
// when the other operand is whole) and false returned.
bool toNumber(sqlite3_context* ctx, sqlite3_value* v, bool wholeOnly, Number& out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        out = Number{true, sqlite3_value_int64(v), 0};
        return true;
    case SQLITE_FLOAT:
        out = Number{false, 0, sqlite3_value_double(v)};
        return true;
    default: {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        const Parsed p = parseNumber(s ? s : "", n, out);
        if (p == Parsed::Int || p == Parsed::Real)
            return true;
        if (wholeOnly)
            errorNotInt(ctx, s ? s : "", n);
        else
            errorNotNumeric(ctx);
        return false;
    }
    }
}

// A number as whole ten-thousandths. False beyond the exact range (and for
// NaN), where the caller reports the server's overflow.
bool toUnits(const Number& n, sqlite3_int64& units)
{
    if (n.isInt)
        return !__builtin_mul_overflow(n.i, sqlite3_int64(10000), &units);
    if (!(std::fabs(n.d) < kExactLimit))
        return false;
    units = std::llround(n.d * kScale);
    return true;
}

// A running value of + and -: whole numbers stay whole; once a value with a
// fraction joins, the value is held in ten-thousandths.
struct Exact {
    bool isInt = true;
    sqlite3_int64 v = 0; // the whole number, or ten-thousandths
};

// acc = acc + n (or - n), checked. Reports the overflow and returns false.
bool addExact(sqlite3_context* ctx, Exact& acc, const Number& n, bool subtract)
{
    if (acc.isInt && n.isInt) {
        const bool overflow =
            subtract ? __builtin_sub_overflow(acc.v, n.i, &acc.v) : __builtin_add_overflow(acc.v, n.i, &acc.v);
        if (!overflow)
            return true;
        sqlite3_result_error(ctx, kOverflowInt, -1);
        return false;
    }
    sqlite3_int64 units = 0;
    if (acc.isInt && __builtin_mul_overflow(acc.v, sqlite3_int64(10000), &acc.v)) {
        sqlite3_result_error(ctx, kOverflowNumeric, -1);
        return false;
    }
    acc.isInt = false;
    if (!toUnits(n, units)
        || (subtract ? __builtin_sub_overflow(acc.v, units, &acc.v) : __builtin_add_overflow(acc.v, units, &acc.v))) {
        sqlite3_result_error(ctx, kOverflowNumeric, -1);
        return false;
    }
    return true;
}

bool startExact(sqlite3_context* ctx, Exact& acc, const Number& n, bool negate)
{
    acc = Exact{};
    return addExact(ctx, acc, n, negate);
}

void resultExact(sqlite3_context* ctx, const Exact& acc)
{
    if (acc.isInt)
        sqlite3_result_int64(ctx, acc.v);
    else
        sqlite3_result_double(ctx, double(acc.v) / kScale);
}

bool isTextValue(int type)
{
    return type == SQLITE_TEXT || type == SQLITE_BLOB;
}

// The server's + and - applied left to right: `ops` holds one sign for each
// operand, the first one's sign included (a '-' there negates it). While the
// value so far and the next operand are both texts, + joins them; otherwise
// the two are numbers (a text meeting a number converted to it, with the
// server's error when it is no number), added exactly. NULL anywhere gives
// NULL.
void foldArithmetic(sqlite3_context* ctx, const char* ops, int argc, sqlite3_value** argv)
{
    bool isNull = false;
    bool isText = false;
    thread_local std::string text;
    Exact acc;
    int lastType = SQLITE_NULL;
    for (int k = 0; k < argc; ++k) {
        const bool subtract = ops[k] == '-';
        const int type = sqlite3_value_type(argv[k]);
        if (type == SQLITE_NULL) {
            isNull = true;
            continue;
        }
        if (isNull) {
            // The value is NULL from here on; only the type of what follows
            // matters, for the conversion errors.
            lastType = type;
            continue;
        }
        if (k == 0 && isTextValue(type) && !subtract) {
            isText = true;
            text.assign(reinterpret_cast<const char*>(sqlite3_value_text(argv[k])),
                        size_t(sqlite3_value_bytes(argv[k])));
            lastType = type;
            continue;
        }
        if (isText && isTextValue(type)) {
            if (subtract) {
                sqlite3_result_error(ctx,
                                     "The data types varchar and varchar are incompatible in the subtract operator.", -1);
                return;
            }
            text.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[k])),
                        size_t(sqlite3_value_bytes(argv[k])));
            continue;
        }
        if (isText) {
            // A text meets a number: the text so far becomes a number.
            Number left;
            const Parsed p = parseNumber(text.data(), int(text.size()), left);
            if (p == Parsed::Bad) {
                if (type == SQLITE_INTEGER)
                    errorNotInt(ctx, text.data(), int(text.size()));
                else
                    errorNotNumeric(ctx);
                return;
            }
            if (!startExact(ctx, acc, left, false))
                return;
            isText = false;
        }
        Number n;
        const bool wholeOnly = k > 0 && acc.isInt && lastType == SQLITE_INTEGER;
        if (!toNumber(ctx, argv[k], wholeOnly, n))
            return;
        if (!(k == 0 ? startExact(ctx, acc, n, subtract) : addExact(ctx, acc, n, subtract)))
            return;
        lastType = type;
    }
    if (isNull)
        sqlite3_result_null(ctx);
    else if (isText)
        sqlite3_result_text(ctx, text.data(), int(text.size()), SQLITE_TRANSIENT);
    else
        resultExact(ctx, acc);
}

// _ld_plus(a, b): the server's binary +.
void fnPlus(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    foldArithmetic(ctx, "++", 2, argv);
}

// _ld_minus(a, b): the server's binary -.
void fnMinus(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    foldArithmetic(ctx, "+-", 2, argv);
}

// _ld_chain(signs, a1, ..., an): a1 + a2 - a3 ... in one call, signs holding
// one '+' or '-' for each operand. Long chains are written this way so that
// SQLite's parser never meets them nested deeper than it can take.
void fnChain(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const char* ops = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (argc < 2 || !ops || sqlite3_value_bytes(argv[0]) != argc - 1) {
        sqlite3_result_error(ctx, "_ld_chain: one sign per operand expected", -1);
        return;
    }
    foldArithmetic(ctx, ops, argc - 1, argv + 1);
}

void resultNumber(sqlite3_context* ctx, const Number& n)
{
    if (n.isInt)
        sqlite3_result_int64(ctx, n.i);
    else
        sqlite3_result_double(ctx, n.d);
}

// _ld_num(x): x as a whole number, for a text compared with an int.
void fnNum(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    Number n;
    if (toNumber(ctx, argv[0], true, n))
        resultNumber(ctx, n);
}

// _ld_dec(x): x as a decimal number, for a text compared with an amount.
void fnDec(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    Number n;
    if (toNumber(ctx, argv[0], false, n))
        resultNumber(ctx, n);
}
// -------------------------------------------------------------------- dates

constexpr const char* kDateError = "Conversion failed when converting date and/or time from character string.";

struct DateTime {
    int y = 1900, m = 1, d = 1;
    int hh = 0, mi = 0, ss = 0, ms = 0;
};

// Days since 1970-01-01 of a Gregorian date (proleptic).
sqlite3_int64 daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const sqlite3_int64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = unsigned((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + sqlite3_int64(doe) - 719468;
}

void civilFromDays(sqlite3_int64 z, int& y, int& m, int& d)
{
    z += 719468;
    const sqlite3_int64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(sqlite3_int64(yoe) + era * 400 + (m <= 2));
}

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days[m - 1] + (m == 2 && isLeap(y) ? 1 : 0);
}

bool digitsAt(const char* s, int n, int at, int count, int& out)
{
    if (at + count > n)
        return false;
    int v = 0;
    for (int k = at; k < at + count; ++k) {
        if (s[k] < '0' || s[k] > '9')
            return false;
        v = v * 10 + (s[k] - '0');
    }
    out = v;
    return true;
}

// Reads yyyy-mm-dd or yyyymmdd, optionally followed by a blank or 'T' and
// hh:mm[:ss[.fraction]]. An empty text is 1900-01-01, as on the server.
bool parseDateText(const char* s, int n, DateTime& out)
{
    int b = 0;
    while (b < n && isBlank(s[b]))
        ++b;
    while (n > b && isBlank(s[n - 1]))
        --n;
    s += b;
    n -= b;
    out = DateTime{};
    if (n == 0)
        return true;
    int at = 0;
    if (n >= 10 && s[4] == '-' && s[7] == '-') {
        if (!digitsAt(s, n, 0, 4, out.y) || !digitsAt(s, n, 5, 2, out.m) || !digitsAt(s, n, 8, 2, out.d))
            return false;
        at = 10;
    } else if (digitsAt(s, n, 0, 4, out.y) && digitsAt(s, n, 4, 2, out.m) && digitsAt(s, n, 6, 2, out.d)) {
        at = 8;
    } else {
        return false;
    }
    if (out.y < 1 || out.m < 1 || out.m > 12 || out.d < 1 || out.d > daysInMonth(out.y, out.m))
        return false;
    if (at == n)
        return true;
    if (s[at] != ' ' && s[at] != 'T')
        return false;
    ++at;
    while (at < n && s[at] == ' ')
        ++at;
    if (!digitsAt(s, n, at, 2, out.hh) || at + 2 >= n || s[at + 2] != ':' || !digitsAt(s, n, at + 3, 2, out.mi))
        return false;
    at += 5;
    if (at < n) {
        if (s[at] != ':' || !digitsAt(s, n, at + 1, 2, out.ss))
            return false;
        at += 3;
        if (at < n) {
            if (s[at] != '.')
                return false;
            int scale = 100;
            for (++at; at < n; ++at) {
                if (s[at] < '0' || s[at] > '9')
                    return false;
                out.ms += (s[at] - '0') * scale;
                scale /= 10;
            }
        }
    }
    return out.hh <= 23 && out.mi <= 59 && out.ss <= 59;
}

// Reads a date argument. Returns 0 for NULL, 1 for a date, -1 after reporting
// the conversion error. A number counts days from 1900-01-01, as on the server.
int readDate(sqlite3_context* ctx, sqlite3_value* v, DateTime& out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const double days = std::floor(sqlite3_value_double(v));
        if (std::fabs(days) > 3e6) {
            sqlite3_result_error(ctx, kDateError, -1);
            return -1;
        }
        out = DateTime{};
        civilFromDays(daysFromCivil(1900, 1, 1) + sqlite3_int64(days), out.y, out.m, out.d);
        return 1;
    }
    default: {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        if (!parseDateText(s ? s : "", sqlite3_value_bytes(v), out)) {
            sqlite3_result_error(ctx, kDateError, -1);
            return -1;
        }
        return 1;
    }
    }
}

// DAY(d), MONTH(d), YEAR(d): the parts of a date as integers; NULL stays NULL.
template <int Part>
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    DateTime dt;
    const int r = readDate(ctx, argv[0], dt);
    if (r == 0)
        sqlite3_result_null(ctx);
    if (r != 1)
        return;
    sqlite3_result_int(ctx, Part == 0 ? dt.d : Part == 1 ? dt.m : dt.y);
}

bool equalsIgnoringCase(const char* a, int n, const char* word)
{
    const int wn = int(std::strlen(word));
    if (n != wn)
        return false;
    for (int k = 0; k < n; ++k) {
        char c = a[k];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != word[k])
            return false;
    }
    return true;
}

enum class Unit { Year, Quarter, Month, Week, Day, Hour, Minute, Second, Unknown };

Unit unitOf(const char* s, int n)
{
    struct Name {
        const char* name;
        Unit unit;
    };
    static const Name names[] = {
        {"DAY", Unit::Day},         {"DD", Unit::Day},        {"D", Unit::Day},       {"DAYOFYEAR", Unit::Day},
        {"DY", Unit::Day},          {"Y", Unit::Day},         {"MONTH", Unit::Month}, {"MM", Unit::Month},
        {"M", Unit::Month},         {"YEAR", Unit::Year},     {"YY", Unit::Year},     {"YYYY", Unit::Year},
        {"QUARTER", Unit::Quarter}, {"QQ", Unit::Quarter},    {"Q", Unit::Quarter},   {"WEEK", Unit::Week},
        {"WK", Unit::Week},         {"WW", Unit::Week},       {"HOUR", Unit::Hour},   {"HH", Unit::Hour},
        {"MINUTE", Unit::Minute},   {"MI", Unit::Minute},     {"N", Unit::Minute},    {"SECOND", Unit::Second},
        {"SS", Unit::Second},       {"S", Unit::Second}};
    for (const Name& nm : names)
        if (equalsIgnoringCase(s, n, nm.name))
            return nm.unit;
    return Unit::Unknown;
}

sqlite3_int64 floorDiv(sqlite3_int64 a, sqlite3_int64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// DATEDIFF(part, a, b): the number of part boundaries crossed going from a to
// b (b - a): days, months, years, quarters, weeks (starting on Sunday),
// hours, minutes or seconds. NULL when a or b is NULL.
void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const char* part = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const Unit unit = part ? unitOf(part, sqlite3_value_bytes(argv[0])) : Unit::Unknown;
    if (unit == Unit::Unknown) {
        std::string msg = "'";
        msg += part ? part : "NULL";
        msg += "' is not a recognized datediff option.";
        sqlite3_result_error(ctx, msg.c_str(), -1);
        return;
    }
    DateTime a, b;
    const int ra = readDate(ctx, argv[1], a);
    if (ra < 0)
        return;
    const int rb = readDate(ctx, argv[2], b);
    if (rb < 0)
        return;
    if (ra == 0 || rb == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const sqlite3_int64 da = daysFromCivil(a.y, a.m, a.d), db = daysFromCivil(b.y, b.m, b.d);
    sqlite3_int64 r = 0;
    switch (unit) {
    case Unit::Year: r = b.y - a.y; break;
    case Unit::Quarter: r = (b.y * 4 + (b.m - 1) / 3) - (a.y * 4 + (a.m - 1) / 3); break;
    case Unit::Month: r = (b.y * 12 + b.m) - (a.y * 12 + a.m); break;
    // 1970-01-04 was a Sunday: weeks are counted from there.
    case Unit::Week: r = floorDiv(db + 4, 7) - floorDiv(da + 4, 7); break;
    case Unit::Day: r = db - da; break;
    case Unit::Hour: r = (db - da) * 24 + (b.hh - a.hh); break;
    case Unit::Minute: r = ((db - da) * 24 + (b.hh - a.hh)) * 60 + (b.mi - a.mi); break;
    case Unit::Second:
        r = (((db - da) * 24 + (b.hh - a.hh)) * 60 + (b.mi - a.mi)) * 60 + (b.ss - a.ss);
        break;
    case Unit::Unknown: break;
    }
    sqlite3_result_int64(ctx, r);
}

// GETDATE(): the connection's clock as 'yyyy-mm-dd hh:mm:ss.zzz'.
void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    const auto* clock = static_cast<const Clock*>(sqlite3_user_data(ctx));
    const QDateTime now = (clock && *clock) ? (*clock)() : QDateTime::currentDateTime();
    const QByteArray text = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void destroyClock(void* p)
{
    delete static_cast<Clock*>(p);
}

// -------------------------------------------------------------------- texts


// A real number in its shortest form: no trailing zeros, 15 significant digits.
void appendReal(std::string& out, double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    out.append(buf, size_t(r.ptr - buf));
}

// CONCAT(a, b, ...): the texts of the arguments joined; NULL counts as empty,
// whole numbers are written without decimals.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    thread_local std::string buf;
    buf.clear();
    for (int k = 0; k < argc; ++k) {
        switch (sqlite3_value_type(argv[k])) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER: {
            char num[24];
            auto r = std::to_chars(num, num + sizeof num, sqlite3_value_int64(argv[k]));
            buf.append(num, size_t(r.ptr - num));
            break;
        }
        case SQLITE_FLOAT:
            appendReal(buf, sqlite3_value_double(argv[k]));
            break;
        default: {
            const char* s = reinterpret_cast<const char*>(sqlite3_value_text(argv[k]));
            if (s)
                buf.append(s, size_t(sqlite3_value_bytes(argv[k])));
            break;
        }
        }
    }
    sqlite3_result_text(ctx, buf.data(), int(buf.size()), SQLITE_TRANSIENT);
}

// LEN(x): the number of characters of x without its trailing blanks.
void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const unsigned char* s = sqlite3_value_text(argv[0]);
    int n = sqlite3_value_bytes(argv[0]);
    while (n > 0 && s[n - 1] == ' ')
        --n;
    sqlite3_int64 count = 0;
    for (int k = 0; k < n; ++k)
        count += (s[k] & 0xC0) != 0x80; // continuation bytes do not start a character
    sqlite3_result_int64(ctx, count);
}

// ---------------------------------------------------------- conversions

// A date in one of the forms CONVERT names by style: 103 dd/mm/yyyy,
// 111 yyyy/mm/dd, 112 yyyymmdd; any other style reads the ISO forms.
bool parseStyledDate(const char* s, int n, int style, DateTime& out)
{
    while (n > 0 && isBlank(s[n - 1]))
        --n;
    while (n > 0 && isBlank(*s)) {
        ++s;
        --n;
    }
    out = DateTime{};
    bool ok = false;
    if (style == 103)
        ok = n == 10 && s[2] == '/' && s[5] == '/' && digitsAt(s, n, 0, 2, out.d) && digitsAt(s, n, 3, 2, out.m)
            && digitsAt(s, n, 6, 4, out.y);
    else if (style == 111)
        ok = n == 10 && s[4] == '/' && s[7] == '/' && digitsAt(s, n, 0, 4, out.y) && digitsAt(s, n, 5, 2, out.m)
            && digitsAt(s, n, 8, 2, out.d);
    else if (style == 112)
        ok = n == 8 && digitsAt(s, n, 0, 4, out.y) && digitsAt(s, n, 4, 2, out.m) && digitsAt(s, n, 6, 2, out.d);
    else
        return parseDateText(s, n, out);
    return ok && out.y >= 1 && out.m >= 1 && out.m <= 12 && out.d >= 1 && out.d <= daysInMonth(out.y, out.m);
}

void resultText(sqlite3_context* ctx, const std::string& text)
{
    sqlite3_result_text(ctx, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// Where an overflow message names the type converted from.
const char* sourceTypeName(int type)
{
    return type == SQLITE_INTEGER ? "int" : type == SQLITE_FLOAT ? "numeric" : "varchar";
}

void errorOverflow(sqlite3_context* ctx, const char* from, const char* to)
{
    const std::string msg = std::string("Arithmetic overflow error converting ") + from + " to data type " + to + ".";
    sqlite3_result_error(ctx, msg.c_str(), int(msg.size()));
}

// x rounded half away from zero to `scale` decimals, in ten-thousandths when
// that is exact; false when x is beyond the exact range.
bool roundToScale(const Number& x, int scale, Number& out)
{
    if (x.isInt) {
        out = x;
        return true;
    }
    if (scale <= 4) {
        sqlite3_int64 units = 0;
        if (!toUnits(x, units))
            return false;
        sqlite3_int64 step = 1;
        for (int k = scale; k < 4; ++k)
            step *= 10;
        const sqlite3_int64 half = step / 2;
        units = units >= 0 ? (units + half) / step : -((-units + half) / step);
        if (scale == 0)
            out = Number{true, units, 0};
        else
            out = Number{false, 0, double(units) / std::pow(10.0, scale)};
        return true;
    }
    const double f = std::pow(10.0, scale);
    out = Number{false, 0, std::round(x.d * f) / f};
    return std::isfinite(out.d);
}

// Truncates a UTF-8 text to `length` characters (-1: no limit); CHAR pads.
void fitText(std::string& text, int length, bool fixed)
{
    if (length < 0)
        return;
    int chars = 0;
    size_t k = 0;
    for (; k < text.size(); ++k) {
        if ((static_cast<unsigned char>(text[k]) & 0xC0) == 0x80)
            continue;
        if (chars == length)
            break;
        ++chars;
    }
    text.resize(k);
    if (fixed && chars < length)
        text.append(size_t(length - chars), ' ');
}

std::string dateText(const DateTime& dt, bool withTime)
{
    char buf[32];
    if (withTime)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", dt.y, dt.m, dt.d, dt.hh, dt.mi, dt.ss,
                      dt.ms);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", dt.y, dt.m, dt.d);
    return buf;
}

// _ld_cast(value, type, length, scale[, style]): CAST and CONVERT as the
// server does them. `type` is one of INT, BIGINT, SMALLINT, TINYINT, BIT,
// DECIMAL (length = precision), MONEY, SMALLMONEY, FLOAT, DATE, DATETIME,
// VARCHAR, CHAR (length = characters, -1 no limit).
void fnCast(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    const int vt = sqlite3_value_type(v);
    if (vt == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const char* typeText = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const std::string type = typeText ? typeText : "";
    const int length = sqlite3_value_int(argv[2]);
    const int scale = sqlite3_value_int(argv[3]);
    const int style = argc > 4 ? sqlite3_value_int(argv[4]) : 0;
    const char* text = vt == SQLITE_TEXT || vt == SQLITE_BLOB ? reinterpret_cast<const char*>(sqlite3_value_text(v)) : nullptr;
    const int textBytes = text ? sqlite3_value_bytes(v) : 0;

    if (type == "INT" || type == "BIGINT" || type == "SMALLINT" || type == "TINYINT" || type == "BIT") {
        Number n;
        if (text) {
            const Parsed p = parseNumber(text, textBytes, n);
            if (p != Parsed::Int) {
                std::string msg = std::string("Conversion failed when converting the varchar value '")
                    + std::string(text, size_t(textBytes)) + "' to data type " + (type == "INT" ? "int" : type == "BIGINT" ? "bigint" : type == "SMALLINT" ? "smallint" : type == "TINYINT" ? "tinyint" : "bit") + ".";
                sqlite3_result_error(ctx, msg.c_str(), int(msg.size()));
                return;
            }
        } else if (vt == SQLITE_INTEGER) {
            n = Number{true, sqlite3_value_int64(v), 0};
        } else {
            const double d = std::trunc(sqlite3_value_double(v));
            if (!(std::fabs(d) < 9.2e18)) {
                errorOverflow(ctx, "numeric", "int");
                return;
            }
            n = Number{true, sqlite3_int64(d), 0};
        }
        if (type == "BIT") {
            sqlite3_result_int(ctx, n.i != 0);
            return;
        }
        const sqlite3_int64 lo = type == "INT" ? -2147483648LL : type == "SMALLINT" ? -32768 : type == "TINYINT" ? 0 : INT64_MIN;
        const sqlite3_int64 hi = type == "INT" ? 2147483647LL : type == "SMALLINT" ? 32767 : type == "TINYINT" ? 255 : INT64_MAX;
        if (n.i < lo || n.i > hi) {
            const std::string to = type == "INT" ? "int" : type == "SMALLINT" ? "smallint" : type == "TINYINT" ? "tinyint" : "bigint";
            if (text) {
                const std::string msg = "The conversion of the varchar value '" + std::string(text, size_t(textBytes))
                    + "' overflowed an " + to + " column.";
                sqlite3_result_error(ctx, msg.c_str(), int(msg.size()));
            } else {
                errorOverflow(ctx, sourceTypeName(vt), to.c_str());
            }
            return;
        }
        sqlite3_result_int64(ctx, n.i);
        return;
    }

    if (type == "DECIMAL" || type == "MONEY" || type == "SMALLMONEY" || type == "FLOAT") {
        const bool money = type != "DECIMAL" && type != "FLOAT";
        Number n;
        if (text) {
            if (parseNumber(text, textBytes, n, money) == Parsed::Bad) {
                if (money)
                    sqlite3_result_error(ctx, "Cannot convert a char value to money. The char value has incorrect syntax.", -1);
                else if (type == "FLOAT")
                    sqlite3_result_error(ctx, "Error converting data type varchar to float.", -1);
                else
                    errorNotNumeric(ctx);
                return;
            }
            if (!money && type != "FLOAT" && textBytes > 0 && parseNumber(text, textBytes, n) == Parsed::Int
                && n.i == 0) {
                // '' converts to 0 for an int or money, but is no decimal.
                bool blank = true;
                for (int k = 0; k < textBytes; ++k)
                    blank = blank && isBlank(text[k]);
                if (blank) {
                    errorNotNumeric(ctx);
                    return;
                }
            }
        } else if (vt == SQLITE_INTEGER) {
            n = Number{true, sqlite3_value_int64(v), 0};
        } else {
            n = Number{false, 0, sqlite3_value_double(v)};
        }
        if (type == "FLOAT") {
            sqlite3_result_double(ctx, n.asDouble());
            return;
        }
        Number r;
        const int digits = money ? 4 : scale;
        if (!roundToScale(n, digits, r)) {
            errorOverflow(ctx, text ? "varchar" : sourceTypeName(vt), money ? "money" : "numeric");
            return;
        }
        // What the type holds: 10^(precision - scale) for a decimal, the
        // 64-bit range in ten-thousandths for money.
        const double limit = type == "MONEY" ? kExactLimit : type == "SMALLMONEY" ? 214748.3648
                                                                               : std::pow(10.0, length - scale);
        if (!(std::fabs(r.asDouble()) < limit)) {
            errorOverflow(ctx, text ? "varchar" : sourceTypeName(vt), money ? "money" : "numeric");
            return;
        }
        // A whole result is an integer, as SQLite stores a whole amount.
        if (!r.isInt && r.d == std::trunc(r.d) && std::fabs(r.d) < 9e15)
            r = Number{true, sqlite3_int64(r.d), 0};
        resultNumber(ctx, r);
        return;
    }

    if (type == "DATE" || type == "DATETIME") {
        DateTime dt;
        if (text) {
            if (!parseStyledDate(text, textBytes, style, dt)) {
                sqlite3_result_error(ctx, kDateError, -1);
                return;
            }
        } else if (type == "DATE") {
            sqlite3_result_error(ctx, vt == SQLITE_INTEGER ? "Explicit conversion from data type int to date is not allowed."
                                                           : "Explicit conversion from data type numeric to date is not allowed.",
                                 -1);
            return;
        } else {
            // A number counts days from 1900-01-01, its fraction the time.
            const double x = sqlite3_value_double(v);
            const double days = std::floor(x);
            if (!(std::fabs(days) < 3e6)) {
                errorOverflow(ctx, sourceTypeName(vt), "datetime");
                return;
            }
            civilFromDays(daysFromCivil(1900, 1, 1) + sqlite3_int64(days), dt.y, dt.m, dt.d);
            sqlite3_int64 ms = std::llround((x - days) * 86400000.0);
            dt.hh = int(ms / 3600000);
            dt.mi = int(ms / 60000 % 60);
            dt.ss = int(ms / 1000 % 60);
            dt.ms = int(ms % 1000);
        }
        resultText(ctx, dateText(dt, type == "DATETIME"));
        return;
    }

    if (type == "VARCHAR" || type == "CHAR") {
        thread_local std::string out;
        out.clear();
        if (text) {
            DateTime dt;
            // A date (the register keeps dates as yyyy-mm-dd texts) written
            // in the style asked for.
            if (style != 0 && textBytes >= 8 && parseDateText(text, textBytes, dt)) {
                char buf[16];
                if (style == 103)
                    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", dt.d, dt.m, dt.y);
                else if (style == 111)
                    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", dt.y, dt.m, dt.d);
                else
                    std::snprintf(buf, sizeof buf, "%04d%02d%02d", dt.y, dt.m, dt.d);
                out = buf;
            } else {
                out.assign(text, size_t(textBytes));
            }
            fitText(out, length, type == "CHAR");
            resultText(ctx, out);
            return;
        }
        if (vt == SQLITE_INTEGER) {
            char num[24];
            auto r = std::to_chars(num, num + sizeof num, sqlite3_value_int64(v));
            out.assign(num, size_t(r.ptr - num));
        } else {
            appendReal(out, sqlite3_value_double(v));
        }
        if (length >= 0 && int(out.size()) > length) {
            // A number does not fit: '*' for a whole number, an error else.
            if (vt == SQLITE_INTEGER) {
                out = "*";
            } else {
                errorOverflow(ctx, "numeric", "varchar");
                return;
            }
        }
        fitText(out, length, type == "CHAR");
        resultText(ctx, out);
        return;
    }
    const std::string msg = "_ld_cast: unknown type " + type;
    sqlite3_result_error(ctx, msg.c_str(), int(msg.size()));
}

// --------------------------------------------------------------------- LIKE

// Decodes UTF-8 into code points folded to one letter case.
void decodeFolded(const unsigned char* s, int n, std::vector<char32_t>& out)
{
    out.clear();
    int k = 0;
    while (k < n) {
        unsigned char c = s[k];
        char32_t cp;
        int len;
        if (c < 0x80) {
            out.push_back(c >= 'A' && c <= 'Z' ? char32_t(c + 32) : char32_t(c));
            ++k;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            out.push_back(0xFFFD);
            ++k;
            continue;
        }
        if (k + len > n) {
            out.push_back(0xFFFD);
            break;
        }
        for (int j = 1; j < len; ++j)
            cp = (cp << 6) | (s[k + j] & 0x3F);
        out.push_back(QChar::toCaseFolded(cp));
        k += len;
    }
}

// One element of a compiled LIKE pattern.
struct PatternItem {
    enum Kind { Literal, AnyOne, AnyRun, Set } kind = Literal;
    char32_t ch = 0;                                   // Literal
    std::vector<std::pair<char32_t, char32_t>> ranges; // Set
    bool negated = false;                              // Set
};

struct Pattern {
    std::vector<PatternItem> items;
};

// The server's patterns: % any run, _ any one character, [abc] [a-f] one of,
// [^x] none of; an escape character makes the next one literal. A [ without
// its ] stands for itself.
Pattern* compilePattern(const std::vector<char32_t>& p, char32_t escape, bool hasEscape)
{
    auto* pattern = new Pattern;
    size_t k = 0;
    while (k < p.size()) {
        const char32_t c = p[k];
        PatternItem item;
        if (hasEscape && c == escape && k + 1 < p.size()) {
            item.ch = p[k + 1];
            k += 2;
        } else if (c == U'%') {
            item.kind = PatternItem::AnyRun;
            ++k;
            if (!pattern->items.empty() && pattern->items.back().kind == PatternItem::AnyRun)
                continue;
        } else if (c == U'_') {
            item.kind = PatternItem::AnyOne;
            ++k;
        } else if (c == U'[') {
            size_t close = k + 1;
            if (close < p.size() && p[close] == U'^')
                ++close;
            if (close < p.size() && p[close] == U']')
                ++close; // a ] right after [ or [^ is a member
            while (close < p.size() && p[close] != U']')
                ++close;
            if (close >= p.size()) {
                item.ch = c;
                ++k;
            } else {
                item.kind = PatternItem::Set;
                size_t j = k + 1;
                if (p[j] == U'^') {
                    item.negated = true;
                    ++j;
                }
                while (j < close) {
                    if (j + 2 < close && p[j + 1] == U'-') {
                        item.ranges.emplace_back(p[j], p[j + 2]);
                        j += 3;
                    } else {
                        item.ranges.emplace_back(p[j], p[j]);
                        ++j;
                    }
                }
                k = close + 1;
            }
        } else {
            item.ch = c;
            ++k;
        }
        pattern->items.push_back(std::move(item));
    }
    return pattern;
}

bool matchesOne(const PatternItem& item, char32_t c)
{
    switch (item.kind) {
    case PatternItem::Literal:
        return item.ch == c;
    case PatternItem::AnyOne:
        return true;
    case PatternItem::Set: {
        bool in = false;
        for (const auto& [lo, hi] : item.ranges)
            if (c >= lo && c <= hi) {
                in = true;
                break;
            }
        return in != item.negated;
    }
    case PatternItem::AnyRun:
        break;
    }
    return false;
}

// Matching with one resumption point per %: every other item takes exactly
// one character, so going back to the last % is enough.
bool matches(const Pattern& p, const std::vector<char32_t>& text)
{
    const auto& items = p.items;
    size_t pi = 0, ti = 0;
    size_t starItem = size_t(-1), starText = 0;
    while (ti < text.size()) {
        if (pi < items.size() && items[pi].kind == PatternItem::AnyRun) {
            starItem = ++pi;
            starText = ti;
            continue;
        }
        if (pi < items.size() && matchesOne(items[pi], text[ti])) {
            ++pi;
            ++ti;
            continue;
        }
        if (starItem != size_t(-1)) {
            pi = starItem;
            ti = ++starText;
            continue;
        }
        return false;
    }
    while (pi < items.size() && items[pi].kind == PatternItem::AnyRun)
        ++pi;
    return pi == items.size();
}

void destroyPattern(void* p)
{
    delete static_cast<Pattern*>(p);
}

// like(pattern, text[, escape]), which SQLite calls for "text LIKE pattern":
// letter case is ignored, trailing blanks of the text are ignored.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL
        || (argc == 3 && sqlite3_value_type(argv[2]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    thread_local std::vector<char32_t> buf;
    char32_t escape = 0;
    bool hasEscape = false;
    if (argc == 3) {
        decodeFolded(sqlite3_value_text(argv[2]), sqlite3_value_bytes(argv[2]), buf);
        if (buf.size() != 1) {
            sqlite3_result_error(ctx, "The invalid escape character was specified in a LIKE predicate.", -1);
            return;
        }
        escape = buf[0];
        hasEscape = true;
    }
    // A constant pattern is compiled once and kept by SQLite between rows.
    auto* pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
    const bool compiledHere = pattern == nullptr;
    if (compiledHere) {
        decodeFolded(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), buf);
        pattern = compilePattern(buf, escape, hasEscape);
    }
    const unsigned char* t = sqlite3_value_text(argv[1]);
    int n = sqlite3_value_bytes(argv[1]);
    while (n > 0 && t[n - 1] == ' ')
        --n;
    decodeFolded(t, n, buf);
    const bool matched = matches(*pattern, buf);
    // Handed to SQLite last: it may destroy the pattern at once.
    if (compiledHere)
        sqlite3_set_auxdata(ctx, 0, pattern, destroyPattern);
    sqlite3_result_int(ctx, matched ? 1 : 0);
}

// ---------------------------------------------------------------------- SUM

// The exact SUM: whole numbers are summed as 64-bit integers, amounts in
// ten-thousandths, both checked; the result is whole when every value was.
// A sum beyond the exact range is the server's overflow error.
struct SumState {
    sqlite3_int64 whole = 0;          // sum of the whole values
    sqlite3_int64 tenThousandths = 0; // sum of the other values
    sqlite3_int64 count = 0;          // values seen, NULLs aside
    sqlite3_int64 reals = 0;          // of which not whole numbers
    const char* error = nullptr;      // an overflow met on the way
};

void sumAdd(sqlite3_context* ctx, sqlite3_value* v, int sign)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return;
    auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!s)
        return;
    Number n;
    if (sqlite3_value_type(v) == SQLITE_TEXT || sqlite3_value_type(v) == SQLITE_BLOB) {
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        if (parseNumber(t ? t : "", sqlite3_value_bytes(v), n) == Parsed::Bad) {
            sqlite3_result_error(ctx, "Operand data type varchar is invalid for sum operator.", -1);
            return;
        }
    } else {
        toNumber(ctx, v, false, n);
    }
    s->count += sign;
    if (s->error)
        return;
    if (n.isInt) {
        if (sign > 0 ? __builtin_add_overflow(s->whole, n.i, &s->whole)
                     : __builtin_sub_overflow(s->whole, n.i, &s->whole))
            s->error = kOverflowInt;
        return;
    }
    s->reals += sign;
    sqlite3_int64 units = 0;
    if (!toUnits(n, units)
        || (sign > 0 ? __builtin_add_overflow(s->tenThousandths, units, &s->tenThousandths)
                     : __builtin_sub_overflow(s->tenThousandths, units, &s->tenThousandths)))
        s->error = kOverflowNumeric;
}

void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sumAdd(ctx, argv[0], +1);
}

void sumInverse(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sumAdd(ctx, argv[0], -1);
}

void sumResult(sqlite3_context* ctx, const SumState* s)
{
    if (!s || s->count == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (s->error) {
        sqlite3_result_error(ctx, s->reals == 0 ? kOverflowInt : kOverflowNumeric, -1);
        return;
    }
    if (s->reals == 0) {
        sqlite3_result_int64(ctx, s->whole);
        return;
    }
    sqlite3_int64 scaled = 0;
    if (__builtin_mul_overflow(s->whole, sqlite3_int64(10000), &scaled)
        || __builtin_add_overflow(scaled, s->tenThousandths, &scaled)) {
        sqlite3_result_error(ctx, kOverflowNumeric, -1);
        return;
    }
    sqlite3_result_double(ctx, double(scaled) / kScale);
}

void sumValue(sqlite3_context* ctx)
{
    sumResult(ctx, static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0)));
}

void sumFinal(sqlite3_context* ctx)
{
    sumResult(ctx, static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0)));
}

// ============================================================ column rules
// The values a column of the server's types takes, applied by the schema's
// triggers: _ld_as_int(x) for int columns, _ld_as_money(x) for money
// columns, _ld_as_text(x, n) for nvarchar(n). Each returns the value as the
// server stores it or fails with the server's own message. With a second
// argument 1 (_ld_as_int, _ld_as_money) a value the server would refuse is
// returned unchanged instead: that is how an older file keeps its rows while
// it gets the rules. _ld_breaks_rules and _ld_changes_break_rules tell the
// triggers whether a row needs any of this.

constexpr sqlite3_int64 kIntMin = -2147483648LL;
constexpr sqlite3_int64 kIntMax = 2147483647LL;
// NUMERIC(19,4) holds fifteen digits before the decimal point.
constexpr double kMoneyLimit = 1e15;

bool keepRefused(int argc, sqlite3_value** argv)
{
    return argc > 1 && sqlite3_value_int(argv[1]) != 0;
}

void refuse(sqlite3_context* ctx, sqlite3_value* v, bool keep, const char* message)
{
    if (keep)
        sqlite3_result_value(ctx, v);
    else
        sqlite3_result_error(ctx, message, -1);
}

// _ld_as_int(x [, keep]): fractions cut off as the server converts a number
// to int, '' is 0, a text that is no whole number and a value outside the
// int range are refused.
void fnAsInt(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    static const char* overflow = "Arithmetic overflow error converting expression to data type int.";
    sqlite3_value* v = argv[0];
    const bool keep = keepRefused(argc, argv);
    sqlite3_int64 i = 0;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        i = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT: {
        const double d = std::trunc(sqlite3_value_double(v));
        if (!(d >= double(kIntMin) && d <= double(kIntMax))) {
            refuse(ctx, v, keep, overflow);
            return;
        }
        i = sqlite3_int64(d);
        break;
    }
    default: {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        Number number;
        if (parseNumber(s ? s : "", n, number) != Parsed::Int) {
            if (keep)
                sqlite3_result_value(ctx, v);
            else
                errorNotInt(ctx, s ? s : "", n);
            return;
        }
        i = number.i;
    }
    }
    if (i < kIntMin || i > kIntMax) {
        refuse(ctx, v, keep, overflow);
        return;
    }
    sqlite3_result_int64(ctx, i);
}

// _ld_as_money(x [, keep]): rounded to four decimals (halves away from
// zero), '' is 0, a text that is no number and an amount of sixteen digits
// before the point are refused.
void fnAsMoney(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    static const char* overflow = "Arithmetic overflow error converting expression to data type numeric.";
    sqlite3_value* v = argv[0];
    const bool keep = keepRefused(argc, argv);
    Number number;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        number = Number{true, sqlite3_value_int64(v), 0};
        break;
    case SQLITE_FLOAT:
        number = Number{false, 0, sqlite3_value_double(v)};
        break;
    default: {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        if (parseNumber(s ? s : "", sqlite3_value_bytes(v), number) == Parsed::Bad) {
            refuse(ctx, v, keep, "Error converting data type varchar to numeric.");
            return;
        }
    }
    }
    if (number.isInt) {
        if (number.i <= -sqlite3_int64(kMoneyLimit) || number.i >= sqlite3_int64(kMoneyLimit))
            refuse(ctx, v, keep, overflow);
        else
            sqlite3_result_int64(ctx, number.i);
        return;
    }
    const double rounded = std::round(number.d * kScale) / kScale;
    if (!(std::fabs(rounded) < kMoneyLimit)) {
        refuse(ctx, v, keep, overflow);
        return;
    }
    sqlite3_result_double(ctx, rounded);
}

// _ld_as_text(x, n): x when it has at most n characters (a Thai vowel or
// tone mark counts as one, as in nvarchar), refused otherwise.
void fnAsText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    if (sqlite3_value_type(v) != SQLITE_NULL) {
        const auto* s = sqlite3_value_text(v);
        const int bytes = sqlite3_value_bytes(v);
        sqlite3_int64 characters = 0;
        for (int k = 0; k < bytes; ++k)
            characters += (s[k] & 0xC0) != 0x80;
        if (characters > sqlite3_value_int64(argv[1])) {
            sqlite3_result_error(ctx, "String or binary data would be truncated.", -1);
            return;
        }
    }
    sqlite3_result_value(ctx, v);
}
// The rules of a row's columns, written "T10 T7 I M": T<n> an nvarchar(n),
// I an int, M a money column. Read once per statement (SQLite keeps the
// parsed form with the constant argument).
struct ColumnRule {
    char kind = 'T';
    sqlite3_int64 length = 0;
};
using RowRules = std::vector<ColumnRule>;

void destroyRowRules(void* p)
{
    delete static_cast<RowRules*>(p);
}

const RowRules* rowRules(sqlite3_context* ctx, sqlite3_value** argv)
{
    if (auto* cached = static_cast<RowRules*>(sqlite3_get_auxdata(ctx, 0)))
        return cached;
    auto* rules = new RowRules;
    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    for (int k = 0; s && k < n;) {
        if (s[k] == ' ') {
            ++k;
            continue;
        }
        ColumnRule rule{s[k++], 0};
        while (k < n && s[k] >= '0' && s[k] <= '9')
            rule.length = rule.length * 10 + (s[k++] - '0');
        rules->push_back(rule);
    }
    sqlite3_set_auxdata(ctx, 0, rules, destroyRowRules);
    return static_cast<RowRules*>(sqlite3_get_auxdata(ctx, 0));
}

// Whether the server would store v differently or refuse it.
bool breaksRule(const ColumnRule& rule, sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL)
        return false;
    switch (rule.kind) {
    case 'I':
        return type != SQLITE_INTEGER || sqlite3_value_int64(v) < kIntMin || sqlite3_value_int64(v) > kIntMax;
    case 'M': {
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 i = sqlite3_value_int64(v);
            return i <= -sqlite3_int64(kMoneyLimit) || i >= sqlite3_int64(kMoneyLimit);
        }
        if (type != SQLITE_FLOAT)
            return true;
        const double d = sqlite3_value_double(v);
        return !(std::fabs(d) < kMoneyLimit) || std::round(d * kScale) / kScale != d;
    }
    default: {
        const auto* s = sqlite3_value_text(v);
        const int bytes = sqlite3_value_bytes(v);
        if (bytes <= rule.length)
            return false; // never more characters than bytes
        sqlite3_int64 characters = 0;
        for (int k = 0; k < bytes; ++k)
            characters += (s[k] & 0xC0) != 0x80;
        return characters > rule.length;
    }
    }
}

// _ld_breaks_rules(rules, v1, ..., vn): 1 when a value needs converting or
// refusing. The triggers ask this first, so that a row that is already right
// costs one call.
void fnBreaksRules(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const RowRules* rules = rowRules(ctx, argv);
    const int n = std::min(int(rules->size()), argc - 1);
    for (int k = 0; k < n; ++k) {
        if (breaksRule((*rules)[size_t(k)], argv[k + 1])) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    }
    sqlite3_result_int(ctx, 0);
}

bool sameValue(sqlite3_value* a, sqlite3_value* b)
{
    const int type = sqlite3_value_type(a);
    if (type != sqlite3_value_type(b))
        return false;
    switch (type) {
    case SQLITE_NULL:
        return true;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    case SQLITE_FLOAT:
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    default: {
        const void* x = sqlite3_value_blob(a);
        const int n = sqlite3_value_bytes(a);
        return n == sqlite3_value_bytes(b) && (n == 0 || std::memcmp(x, sqlite3_value_blob(b), size_t(n)) == 0);
    }
    }
}

// _ld_changes_break_rules(rules, new1, old1, ..., newn, oldn): as
// _ld_breaks_rules for the values an update changed.
void fnChangesBreakRules(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const RowRules* rules = rowRules(ctx, argv);
    const int n = std::min(int(rules->size()), (argc - 1) / 2);
    for (int k = 0; k < n; ++k) {
        sqlite3_value* now = argv[1 + 2 * k];
        if (!sameValue(now, argv[2 + 2 * k]) && breaksRule((*rules)[size_t(k)], now)) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    }
    sqlite3_result_int(ctx, 0);
}
// ====================================================== end of column rules

// ---------------------------------------------------------------- collation

// A character of the texts the fast comparison below takes: a blank, a
// slash, a digit or a Latin letter.
bool isPlain(unsigned char c)
{
    const unsigned char lower = c | 0x20;
    return c == ' ' || c == '/' || (c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'z');
}

// Contract numbers (05/2566), profit centres, department and faculty codes
// are made of blanks, slashes, digits and Latin letters only. The collator
// orders these as their ASCII codes do once letters are folded to one case
// (blank, then slash, then digits, then letters; case ignored; a text before
// the longer texts it begins), one weight per character. Texts made of them
// alone are compared here without the collator: joins and lookups on those
// columns compare millions of times. Sets `plain` false, and returns 0, when
// either text holds any other character.
int comparePlain(const unsigned char* a, int n1, const unsigned char* b, int n2, bool& plain)
{
    for (int k = 0; k < n1; ++k)
        if (!isPlain(a[k])) {
            plain = false;
            return 0;
        }
    for (int k = 0; k < n2; ++k)
        if (!isPlain(b[k])) {
            plain = false;
            return 0;
        }
    plain = true;
    const int n = std::min(n1, n2);
    for (int k = 0; k < n; ++k) {
        // Folding a digit, a blank or a slash with 0x20 would change it.
        const unsigned char x = (a[k] >= 'A' && a[k] <= 'Z') ? a[k] | 0x20 : a[k];
        const unsigned char y = (b[k] >= 'A' && b[k] <= 'Z') ? b[k] | 0x20 : b[k];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

// THAI_CI: ICU's Thai order at secondary strength (letter case ignored,
// accents and tone marks not), punctuation and blanks significant, trailing
// blanks ignored.
int collateThai(void* arg, int n1, const void* p1, int n2, const void* p2)
{
    const char* a = static_cast<const char*>(p1);
    const char* b = static_cast<const char*>(p2);
    while (n1 > 0 && a[n1 - 1] == ' ')
        --n1;
    while (n2 > 0 && b[n2 - 1] == ' ')
        --n2;
    if (n1 == n2 && std::memcmp(a, b, size_t(n1)) == 0)
        return 0;
    bool plain = false;
    const int fast = comparePlain(reinterpret_cast<const unsigned char*>(a), n1,
                                  reinterpret_cast<const unsigned char*>(b), n2, plain);
    if (plain)
        return fast;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(static_cast<UCollator*>(arg), a, n1, b, n2, &status);
    if (U_FAILURE(status)) {
        const int c = std::memcmp(a, b, size_t(std::min(n1, n2)));
        return c != 0 ? c : n1 - n2;
    }
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

void destroyCollator(void* p)
{
    ucol_close(static_cast<UCollator*>(p));
}

UCollator* openThaiCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* coll = ucol_open("th_TH", &status);
    if (U_FAILURE(status) || !coll)
        throw DbError(QStringLiteral("Cannot open the Thai collator: %1").arg(QString::fromLatin1(u_errorName(status))));
    ucol_setAttribute(coll, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(coll, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    // The Thai tailoring puts Thai script first; the register wants Latin
    // names before Thai ones.
    const int32_t scripts[] = {USCRIPT_LATIN, USCRIPT_THAI};
    ucol_setReorderCodes(coll, scripts, 2, &status);
    if (U_FAILURE(status)) {
        ucol_close(coll);
        throw DbError(QStringLiteral("Cannot set up the Thai collator: %1").arg(QString::fromLatin1(u_errorName(status))));
    }
    return coll;
}

void check(sqlite3* db, int rc, const char* what)
{
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("Cannot register %1 on the database: %2")
                          .arg(QString::fromLatin1(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace

void registerFunctions(sqlite3* db, Clock clock)
{
    using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
    struct Scalar {
        const char* name;
        int args;
        Fn fn;
    };
    static const Scalar scalars[] = {
        {"_ld_plus", 2, fnPlus},   {"_ld_minus", 2, fnMinus},   {"_ld_chain", -1, fnChain},
        {"_ld_num", 1, fnNum},
        {"_ld_dec", 1, fnDec},     {"DATEDIFF", 3, fnDateDiff}, {"DAY", 1, fnDatePart<0>},
        {"MONTH", 1, fnDatePart<1>}, {"YEAR", 1, fnDatePart<2>}, {"CONCAT", -1, fnConcat},
        {"LEN", 1, fnLen},         {"like", 2, fnLike},         {"like", 3, fnLike},
        {"_ld_cast", 4, fnCast},   {"_ld_cast", 5, fnCast},
        // column rules
        {"_ld_as_int", 1, fnAsInt}, {"_ld_as_int", 2, fnAsInt}, {"_ld_as_money", 1, fnAsMoney},
        {"_ld_as_money", 2, fnAsMoney}, {"_ld_as_text", 2, fnAsText}, {"_ld_breaks_rules", -1, fnBreaksRules},
        {"_ld_changes_break_rules", -1, fnChangesBreakRules}};
    for (const Scalar& s : scalars)
        check(db, sqlite3_create_function_v2(db, s.name, s.args, kPure, nullptr, s.fn, nullptr, nullptr, nullptr),
              s.name);

    // GETDATE is not deterministic: it asks the clock on every call. The
    // connection owns its copy of the clock.
    auto* ownClock = new Clock(std::move(clock));
    check(db,
          sqlite3_create_function_v2(db, "GETDATE", 0, SQLITE_UTF8, ownClock, fnGetDate, nullptr, nullptr,
                                     destroyClock),
          "GETDATE");

    check(db,
          sqlite3_create_window_function(db, "sum", 1, kPure, nullptr, sumStep, sumFinal, sumValue, sumInverse,
                                         nullptr),
          "SUM");

    UCollator* coll = openThaiCollator();
    const int rc = sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, coll, collateThai, destroyCollator);
    if (rc != SQLITE_OK) {
        // On failure SQLite does not call the destructor.
        ucol_close(coll);
        check(db, rc, kTextCollation);
    }
}

dialect::ColumnTypes declaredColumnTypes(sqlite3* db)
{
    static std::atomic<quint64> nextId{1};
    dialect::ColumnTypes types;
    types.id = nextId++;
    QSet<QString> ambiguous;
    sqlite3_stmt* st = nullptr;
    const char* sql = "SELECT p.name, p.type FROM sqlite_schema m, pragma_table_info(m.name) p WHERE m.type = 'table'";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return types;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower();
        const QString declared = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        dialect::ColumnKind kind;
        const bool known = dialect::ColumnTypes::kindOf(declared, kind);
        auto it = types.byName.constFind(name);
        if (!known || ambiguous.contains(name) || (it != types.byName.constEnd() && *it != kind)) {
            ambiguous.insert(name);
            types.byName.remove(name);
            continue;
        }
        types.byName.insert(name, kind);
    }
    sqlite3_finalize(st);
    return types;
}

} // namespace ld::db
