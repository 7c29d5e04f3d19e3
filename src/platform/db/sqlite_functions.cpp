// The SQL functions and the collation that make translated statements behave
// on SQLite as they do on the server.
//
// Functions run once per row on tables of a hundred thousand rows, so they
// read the bytes SQLite holds (sqlite3_value_text, sqlite3_value_type) and
// build results in reused buffers rather than in Qt strings.
#include "sqlite_functions.h"

#include "DbError.h"

#include <QChar>
#include <QString>

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace ld::db {
namespace {

constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;

// Money is exact to a ten-thousandth of a baht: amounts are added as whole
// numbers of ten-thousandths. Beyond this size that would overflow, and plain
// floating-point arithmetic takes over.
constexpr double kExactLimit = 9e14;
constexpr double kScale = 10000.0;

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
// server converts '' to an int.
Parsed parseNumber(const char* s, int n, Number& out)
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
    if (rd.ec != std::errc() || rd.ptr != e)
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

bool fitsExact(double v)
{
    return std::fabs(v) < kExactLimit;
}

sqlite3_int64 toTenThousandths(const Number& n)
{
    return n.isInt ? n.i * 10000 : std::llround(n.d * kScale);
}

// a + b or a - b: whole numbers stay whole, anything else is added exactly
// in ten-thousandths.
void resultArithmetic(sqlite3_context* ctx, const Number& a, const Number& b, bool subtract)
{
    if (a.isInt && b.isInt) {
        sqlite3_int64 r = 0;
        const bool overflow = subtract ? __builtin_sub_overflow(a.i, b.i, &r) : __builtin_add_overflow(a.i, b.i, &r);
        if (!overflow) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    const double x = a.asDouble(), y = b.asDouble();
    if (fitsExact(x) && fitsExact(y)) {
        const sqlite3_int64 tx = toTenThousandths(a), ty = toTenThousandths(b);
        sqlite3_result_double(ctx, double(subtract ? tx - ty : tx + ty) / kScale);
        return;
    }
    sqlite3_result_double(ctx, subtract ? x - y : x + y);
}

bool isTextValue(int type)
{
    return type == SQLITE_TEXT || type == SQLITE_BLOB;
}

// _ld_plus(a, b): the server's binary +. NULL if either is NULL; two texts
// are joined; otherwise the numbers are added (a text meeting a number is
// converted to it, with the server's error when it is no number).
void fnPlus(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isTextValue(ta) && isTextValue(tb)) {
        const char* a = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const int na = sqlite3_value_bytes(argv[0]);
        const char* b = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        const int nb = sqlite3_value_bytes(argv[1]);
        thread_local std::string buf;
        buf.assign(a, size_t(na));
        buf.append(b, size_t(nb));
        sqlite3_result_text(ctx, buf.data(), int(buf.size()), SQLITE_TRANSIENT);
        return;
    }
    Number a, b;
    if (!toNumber(ctx, argv[0], tb == SQLITE_INTEGER, a) || !toNumber(ctx, argv[1], ta == SQLITE_INTEGER, b))
        return;
    resultArithmetic(ctx, a, b, false);
}

// _ld_minus(a, b): the server's binary -, exact as _ld_plus.
void fnMinus(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isTextValue(ta) && isTextValue(tb)) {
        sqlite3_result_error(ctx, "The data types varchar and varchar are incompatible in the subtract operator.", -1);
        return;
    }
    Number a, b;
    if (!toNumber(ctx, argv[0], tb == SQLITE_INTEGER, a) || !toNumber(ctx, argv[1], ta == SQLITE_INTEGER, b))
        return;
    resultArithmetic(ctx, a, b, true);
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
    int hh = 0, mi = 0, ss = 0;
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
            for (++at; at < n; ++at)
                if (s[at] < '0' || s[at] > '9')
                    return false;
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
// ten-thousandths; the result is whole when every value was.
struct SumState {
    sqlite3_int64 whole = 0;        // sum of the whole values
    sqlite3_int64 tenThousandths = 0; // sum of the other values
    double inexact = 0;             // values too large to hold exactly
    sqlite3_int64 count = 0;        // values seen, NULLs aside
    sqlite3_int64 reals = 0;        // of which not whole numbers
    sqlite3_int64 inexactCount = 0;
    bool overflow = false;          // of the whole sum: carried in `inexact`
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
    if (n.isInt) {
        sqlite3_int64 sum = 0;
        if (__builtin_add_overflow(s->whole, sign * n.i, &sum)) {
            s->inexact += sign * double(n.i);
            s->overflow = true;
        } else {
            s->whole = sum;
        }
        return;
    }
    s->reals += sign;
    if (fitsExact(n.d)) {
        s->tenThousandths += sign * std::llround(n.d * kScale);
    } else {
        s->inexact += sign * n.d;
        s->inexactCount += sign;
    }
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
    if (s->reals == 0 && !s->overflow && s->inexactCount == 0) {
        sqlite3_result_int64(ctx, s->whole);
        return;
    }
    sqlite3_int64 scaled = 0;
    if (!s->overflow && s->inexactCount == 0 && std::fabs(double(s->whole)) < kExactLimit
        && !__builtin_add_overflow(s->whole * 10000, s->tenThousandths, &scaled)) {
        sqlite3_result_double(ctx, double(scaled) / kScale);
        return;
    }
    sqlite3_result_double(ctx, double(s->whole) + double(s->tenThousandths) / kScale + s->inexact);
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
        {"_ld_plus", 2, fnPlus},   {"_ld_minus", 2, fnMinus},   {"_ld_num", 1, fnNum},
        {"_ld_dec", 1, fnDec},     {"DATEDIFF", 3, fnDateDiff}, {"DAY", 1, fnDatePart<0>},
        {"MONTH", 1, fnDatePart<1>}, {"YEAR", 1, fnDatePart<2>}, {"CONCAT", -1, fnConcat},
        {"LEN", 1, fnLen},         {"like", 2, fnLike},         {"like", 3, fnLike},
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

} // namespace ld::db
