// Translation of the server's dialect (T-SQL) into SQLite's.
//
// The text is cut into tokens, the batch into statements, and every statement
// is read by a small recursive-descent parser that understands expressions
// well enough to find the operands of each operator. Everything it does not
// need to change is written back exactly as it came, blanks included.
//
// What changes on the way:
//   - DECLARE and SET of local variables are evaluated here; each later use of
//     a variable becomes a numbered parameter ?k whose value goes with the
//     statement.
//   - ISNULL(a, b) becomes IFNULL(a, b): in SQLite ISNULL is a postfix
//     operator, not a function.
//   - DATEDIFF(DAY, a, b) passes its date part as text to the DATEDIFF
//     function registered on the connection: DATEDIFF('DAY', a, b).
//   - INSERT without INTO gets its INTO.
//   - Binary + and - become _ld_plus(a, b) and _ld_minus(a, b), a longer run
//     one _ld_chain('+-+', a, b, c): on the server + joins two texts but adds
//     numbers, decided by the types of the values, and money sums are exact
//     to the ten-thousandth. Runs longer than one call takes are cut into
//     calls added as a balanced tree. A run of + between operands known to
//     be texts (literals, text variables and columns, conversions to a
//     character type, SUBSTRING) becomes SQLite's ||.
//   - TOP n becomes LIMIT n; CAST and CONVERT become _ld_cast(value, 'TYPE',
//     size, scale[, style]).
//   - With the declared column types: ISNULL(a, b) converts b to a's type;
//     money times or by money is kept to four decimals.
//   - Nesting deeper than kMaxNesting, and functions and statements the
//     embedded database has no counterpart for, are refused by name.
//   - A comparison of an expression that is a number by construction (DAY,
//     MONTH, YEAR, DATEDIFF, COUNT, LEN, a numeric literal, arithmetic of
//     those) with a text literal or a text variable converts the text to a
//     number (_ld_num for whole numbers, _ld_dec for decimals), since the
//     server converts the text while SQLite would order every number before
//     every text.
//   - N'...' literals lose their N; comments are dropped.
//   - BEGIN TRAN[SACTION], COMMIT and ROLLBACK [TRAN[SACTION] | WORK] (a
//     name after them ignored) are statements of their own wherever they
//     stand, marked for the backend; BEGIN takes the write lock at once.
#include "dialect.h"

#include "DbError.h"

#include <QHash>
#include <QSet>

#include <charconv>
#include <cmath>
#include <mutex>
#include <optional>

namespace ld::db::dialect {
namespace {

// ---------------------------------------------------------------- tokens

enum class TK { Ident, Bracket, DQuoted, String, Number, Variable, Op, Param };

struct Token {
    TK kind = TK::Op;
    QString text;   // as it is written into the SQLite statement
    QString upper;  // identifiers: the text in capitals, for keyword tests
    QString value;  // string literals: the content, quotes undoubled
    QString ws;     // blanks before the token, comments taken out
    bool lineStart = false; // the token is the first of its line
};

using Tokens = std::vector<Token>;

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'#';
}

bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$' || c == u'@'
        || c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining;
}

[[noreturn]] void fail(const QString& message)
{
    throw DbError(message);
}

// Past this depth of parentheses, calls, CASE and unary operators a
// statement is refused: SQLite's parser holds about twice that, and the
// translation itself recurses once per level.
constexpr int kMaxNesting = 24;

QString nestedTooDeeply()
{
    return QStringLiteral(
        "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries.");
}

Tokens tokenize(const QString& s)
{
    Tokens out;
    QString ws;
    bool lineStart = true;
    const qsizetype n = s.size();
    qsizetype i = 0;

    auto push = [&](TK kind, QString text) {
        Token t;
        t.kind = kind;
        t.text = std::move(text);
        if (kind == TK::Ident)
            t.upper = t.text.toUpper();
        t.ws = ws;
        t.lineStart = lineStart;
        ws.clear();
        lineStart = false;
        out.push_back(std::move(t));
    };

    // A '...' literal starting at s[start] == '\''; doubled quotes stand for one.
    auto readString = [&](qsizetype start) {
        QString value;
        qsizetype j = start + 1;
        for (;;) {
            if (j >= n)
                fail(QStringLiteral("Unclosed quotation mark after the character string '%1'.").arg(value));
            if (s[j] == u'\'') {
                if (j + 1 < n && s[j + 1] == u'\'') {
                    value += u'\'';
                    j += 2;
                    continue;
                }
                break;
            }
            value += s[j];
            ++j;
        }
        push(TK::String, s.mid(start, j + 1 - start));
        out.back().value = value;
        i = j + 1;
    };

    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            if (c == u'\n')
                lineStart = true;
            ws += c;
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            // A line comment runs to the end of the line; the line break stays.
            while (i < n && s[i] != u'\n' && s[i] != u'\r')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            // Block comments nest on the server.
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (s[i] == u'/' && i + 1 < n && s[i + 1] == u'*') {
                    ++depth;
                    i += 2;
                } else if (s[i] == u'*' && i + 1 < n && s[i + 1] == u'/') {
                    --depth;
                    i += 2;
                } else {
                    if (s[i] == u'\n')
                        lineStart = true;
                    ++i;
                }
            }
            if (depth > 0)
                fail(QStringLiteral("Missing end comment mark '*/'."));
            ws += u' ';
            continue;
        }
        if (c == u'\'') {
            readString(i);
            continue;
        }
        if ((c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'') {
            // N'...' is a Unicode literal on the server; SQLite's texts are
            // all Unicode, so the plain literal is the same value.
            readString(i + 1);
            continue;
        }
        if (c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? u']' : u'"';
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    fail(QStringLiteral("Unclosed quotation mark after the character string '%1'.")
                             .arg(s.mid(i + 1)));
                if (s[j] == close) {
                    if (j + 1 < n && s[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            push(c == u'[' ? TK::Bracket : TK::DQuoted, s.mid(i, j + 1 - i));
            i = j + 1;
            continue;
        }
        if (c == u'@') {
            qsizetype j = i + 1;
            if (j < n && s[j] == u'@')
                ++j;
            while (j < n && isIdentPart(s[j]))
                ++j;
            push(j > i + 1 ? TK::Variable : TK::Op, s.mid(i, j - i));
            i = j;
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            qsizetype j = i;
            if (c == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
                j = i + 2;
                while (j < n && (s[j].isDigit() || QStringLiteral("abcdefABCDEF").contains(s[j])))
                    ++j;
            } else {
                while (j < n && s[j].isDigit())
                    ++j;
                if (j < n && s[j] == u'.') {
                    ++j;
                    while (j < n && s[j].isDigit())
                        ++j;
                }
                if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                    qsizetype k = j + 1;
                    if (k < n && (s[k] == u'+' || s[k] == u'-'))
                        ++k;
                    if (k < n && s[k].isDigit()) {
                        while (k < n && s[k].isDigit())
                            ++k;
                        j = k;
                    }
                }
            }
            push(TK::Number, s.mid(i, j - i));
            i = j;
            continue;
        }
        if (isIdentStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isIdentPart(s[j]))
                ++j;
            push(TK::Ident, s.mid(i, j - i));
            i = j;
            continue;
        }
        if (c == u'?') {
            qsizetype j = i + 1;
            while (j < n && s[j].isDigit())
                ++j;
            push(TK::Param, s.mid(i, j - i));
            i = j;
            continue;
        }
        if (i + 1 < n) {
            const QString two = s.mid(i, 2);
            static const QSet<QString> twoChar = {
                QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="), QStringLiteral(">="),
                QStringLiteral("!<"), QStringLiteral("!>"), QStringLiteral("||"), QStringLiteral("=="),
                QStringLiteral("<<"), QStringLiteral(">>")};
            if (twoChar.contains(two)) {
                push(TK::Op, two);
                i += 2;
                continue;
            }
        }
        push(TK::Op, QString(c));
        ++i;
    }
    return out;
}

bool isOp(const Token& t, const char* op)
{
    return t.kind == TK::Op && t.text == QLatin1String(op);
}

bool isWord(const Token& t, const char* word)
{
    return t.kind == TK::Ident && t.upper == QLatin1String(word);
}

// Words that are never an operand: the parser writes them back unchanged and
// starts a fresh expression after them.
bool isClauseWord(const Token& t)
{
    static const QSet<QString> words = {
        "SELECT", "FROM", "WHERE", "GROUP", "BY", "ORDER", "HAVING", "AS", "ON", "JOIN",
        "LEFT", "RIGHT", "INNER", "OUTER", "FULL", "CROSS", "AND", "OR", "NOT", "IS",
        "LIKE", "ESCAPE", "BETWEEN", "IN", "EXISTS", "DISTINCT", "ALL", "UNION", "EXCEPT",
        "INTERSECT", "INSERT", "INTO", "VALUES", "UPDATE", "SET", "DELETE", "ASC", "DESC",
        "WHEN", "THEN", "ELSE", "END", "TOP", "LIMIT", "OFFSET", "COLLATE", "WITH",
        "CREATE", "TABLE", "INDEX", "VIEW", "TRIGGER", "DROP", "ALTER", "PRIMARY", "KEY",
        "REFERENCES", "CONSTRAINT", "UNIQUE", "CHECK", "DEFAULT", "FOREIGN", "OVER",
        "PARTITION", "GLOB", "REGEXP", "MATCH"};
    return t.kind == TK::Ident && words.contains(t.upper);
}

// ---------------------------------------------------------------- values

// The kind of a declared variable.
enum class VarKind { Text, Int, Num, Date, DateTime };

struct Variable {
    QString name;         // as declared, for messages
    VarKind kind = VarKind::Text;
    int length = -1;      // text: at most this many characters; -1 = no limit
    bool fixed = false;   // CHAR/NCHAR: padded with blanks to the length
    int scale = -1;       // DECIMAL/NUMERIC/MONEY: decimals kept; -1 = as is
    bool money = false;   // MONEY/SMALLMONEY
    QVariant value;       // NULL until SET
};

using Vars = QHash<QString, Variable>;

QString formatReal(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return QString::fromLatin1(buf, r.ptr - buf);
}

// A text read as a number the way the server converts a varchar: blanks
// around allowed, an empty text is 0 for a whole number.
std::optional<QVariant> textToNumber(const QString& text, bool wholeOnly)
{
    const QByteArray t = text.trimmed().toLatin1();
    if (t.isEmpty())
        return wholeOnly ? std::optional<QVariant>(QVariant(qlonglong(0))) : std::nullopt;
    const char* b = t.constData();
    const char* e = b + t.size();
    bool negative = false;
    if (*b == '+' || *b == '-') {
        negative = *b == '-';
        ++b;
    }
    if (b == e || !(std::isdigit(static_cast<unsigned char>(*b)) || *b == '.'))
        return std::nullopt;
    long long i = 0;
    auto ri = std::from_chars(b, e, i);
    if (ri.ec == std::errc() && ri.ptr == e)
        return QVariant(qlonglong(negative ? -i : i));
    if (wholeOnly)
        return std::nullopt;
    double d = 0;
    auto rd = std::from_chars(b, e, d);
    if (rd.ec != std::errc() || rd.ptr != e)
        return std::nullopt;
    return QVariant(negative ? -d : d);
}

bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}
bool isInt(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong;
}

QString conversionToInt(const QString& text)
{
    return QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(text);
}

QVariant toNumberOrFail(const QVariant& v, bool wholeOnly)
{
    if (!isText(v))
        return v;
    auto n = textToNumber(v.toString(), wholeOnly);
    if (!n)
        fail(wholeOnly ? conversionToInt(v.toString())
                       : QStringLiteral("Error converting data type varchar to numeric."));
    return *n;
}

// + and - of two constants, with the rules of the registered _ld_plus and
// _ld_minus: two texts join, anything else is arithmetic, exact to 1/10,000.
QVariant combineConstants(const QVariant& a, const QVariant& b, QChar op)
{
    if (a.isNull() || b.isNull())
        return {};
    if (op == u'+' && isText(a) && isText(b))
        return a.toString() + b.toString();
    if (isText(a) && isText(b))
        fail(QStringLiteral("The data types varchar and varchar are incompatible in the %1 operator.")
                 .arg(op == u'-' ? QStringLiteral("subtract") : QStringLiteral("arithmetic")));
    const QVariant x = toNumberOrFail(a, isInt(b));
    const QVariant y = toNumberOrFail(b, isInt(a));
    if (isInt(x) && isInt(y)) {
        const qlonglong p = x.toLongLong(), q = y.toLongLong();
        switch (op.unicode()) {
        case u'+': return qlonglong(p + q);
        case u'-': return qlonglong(p - q);
        case u'*': return qlonglong(p * q);
        case u'/':
            if (q == 0)
                fail(QStringLiteral("Divide by zero error encountered."));
            return qlonglong(p / q);
        default:
            if (q == 0)
                fail(QStringLiteral("Divide by zero error encountered."));
            return qlonglong(p % q);
        }
    }
    const double p = x.toDouble(), q = y.toDouble();
    switch (op.unicode()) {
    case u'+':
    case u'-': {
        if (std::fabs(p) < 9e14 && std::fabs(q) < 9e14) {
            const long long tp = std::llround(p * 10000.0), tq = std::llround(q * 10000.0);
            return double(op == u'+' ? tp + tq : tp - tq) / 10000.0;
        }
        return op == u'+' ? p + q : p - q;
    }
    case u'*': return p * q;
    case u'/':
        if (q == 0)
            fail(QStringLiteral("Divide by zero error encountered."));
        return p / q;
    default:
        return std::fmod(p, q);
    }
}

bool parseIsoDate(const QString& text, int& y, int& m, int& d, QString& timePart)
{
    const QString t = text.trimmed();
    auto digits = [&](qsizetype from, qsizetype count, int& out) {
        if (from + count > t.size())
            return false;
        int v = 0;
        for (qsizetype k = from; k < from + count; ++k) {
            if (!t[k].isDigit())
                return false;
            v = v * 10 + t[k].digitValue();
        }
        out = v;
        return true;
    };
    qsizetype rest = 0;
    if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-') {
        if (!digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d))
            return false;
        rest = 10;
    } else if (t.size() >= 8 && digits(0, 4, y) && digits(4, 2, m) && digits(6, 2, d)) {
        rest = 8;
    } else {
        return false;
    }
    static const int mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > mdays[m - 1] + (m == 2 && leap ? 1 : 0))
        return false;
    // An optional time: hh:mm[:ss[.fff]], after a blank or a 'T'.
    timePart = t.mid(rest).trimmed();
    if (timePart.startsWith(u'T'))
        timePart = timePart.mid(1);
    if (timePart.isEmpty())
        return true;
    auto two = [&](qsizetype at, int& out, int maxValue) {
        if (at + 2 > timePart.size() || !timePart[at].isDigit() || !timePart[at + 1].isDigit())
            return false;
        out = timePart[at].digitValue() * 10 + timePart[at + 1].digitValue();
        return out <= maxValue;
    };
    int hh = 0, mi = 0, ss = 0;
    if (!two(0, hh, 23) || timePart.size() < 5 || timePart[2] != u':' || !two(3, mi, 59))
        return false;
    QString fraction;
    qsizetype k = 5;
    if (k < timePart.size()) {
        if (timePart[k] != u':' || !two(k + 1, ss, 59))
            return false;
        k += 3;
        if (k < timePart.size()) {
            if (timePart[k] != u'.')
                return false;
            for (++k; k < timePart.size(); ++k) {
                if (!timePart[k].isDigit())
                    return false;
                fraction += timePart[k];
            }
        }
    }
    timePart = QStringLiteral("%1:%2:%3.%4")
                   .arg(hh, 2, 10, QChar(u'0'))
                   .arg(mi, 2, 10, QChar(u'0'))
                   .arg(ss, 2, 10, QChar(u'0'))
                   .arg((fraction + QStringLiteral("000")).left(3));
    return true;
}

QString dateConversionFailure()
{
    return QStringLiteral("Conversion failed when converting date and/or time from character string.");
}

// The value as it is held by a variable of the declared type.
QVariant coerce(const Variable& var, const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (var.kind) {
    case VarKind::Text: {
        QString s = isText(v) ? v.toString()
                  : isInt(v)  ? QString::number(v.toLongLong())
                              : formatReal(v.toDouble());
        if (var.length >= 0 && s.size() > var.length)
            s.truncate(var.length);
        if (var.fixed && var.length >= 0 && s.size() < var.length)
            s = s.leftJustified(var.length, u' ');
        return s;
    }
    case VarKind::Int: {
        if (isText(v))
            return toNumberOrFail(v, true);
        if (isInt(v))
            return v;
        return qlonglong(std::trunc(v.toDouble()));
    }
    case VarKind::Num: {
        QVariant n = toNumberOrFail(v, false);
        if (var.scale < 0)
            return isInt(n) ? QVariant(n.toDouble()) : n;
        if (var.scale == 0)
            return isInt(n) ? n : QVariant(qlonglong(std::llround(n.toDouble())));
        const double x = n.toDouble();
        if (var.scale <= 4 && std::fabs(x) < 9e14) {
            // Through whole ten-thousandths first, so that 2.345 (held as
            // 2.34499999...) rounds to 2.35 as the decimal it stands for.
            long long units = std::llround(x * 10000.0);
            long long step = 1;
            for (int k = var.scale; k < 4; ++k)
                step *= 10;
            const long long half = step / 2;
            units = units >= 0 ? (units + half) / step : -((-units + half) / step);
            return double(units) / std::pow(10.0, var.scale);
        }
        const double f = std::pow(10.0, var.scale);
        return double(std::llround(x * f)) / f;
    }
    case VarKind::Date:
    case VarKind::DateTime: {
        if (!isText(v))
            fail(dateConversionFailure());
        int y = 0, m = 0, d = 0;
        QString time;
        if (v.toString().trimmed().isEmpty()) {
            y = 1900, m = 1, d = 1;
        } else if (!parseIsoDate(v.toString(), y, m, d, time)) {
            fail(dateConversionFailure());
        }
        QString date = QStringLiteral("%1-%2-%3")
                           .arg(y, 4, 10, QChar(u'0'))
                           .arg(m, 2, 10, QChar(u'0'))
                           .arg(d, 2, 10, QChar(u'0'));
        if (var.kind == VarKind::Date)
            return date;
        return date + u' ' + (time.isEmpty() ? QStringLiteral("00:00:00.000") : time);
    }
    }
    return v;
}

QString undeclared(const QString& name)
{
    return QStringLiteral("Must declare the scalar variable \"%1\".").arg(name);
}

// ---------------------------------------------------- constant expressions

// Evaluates the value of a DECLARE initialiser or a SET: literals, NULL,
// variables, parentheses, unary minus and the four operations.
class ConstEval {
public:
    ConstEval(const Tokens& toks, size_t& pos, const Vars& vars) : t_(toks), pos_(pos), vars_(vars) {}

    QVariant expr() { return additive(); }

private:
    bool at(const char* op) const { return pos_ < t_.size() && isOp(t_[pos_], op); }

    QVariant additive()
    {
        QVariant v = multiplicative();
        while (at("+") || at("-")) {
            const QChar op = t_[pos_++].text[0];
            v = combineConstants(v, multiplicative(), op);
        }
        return v;
    }

    QVariant multiplicative()
    {
        QVariant v = unary();
        while (at("*") || at("/") || at("%")) {
            const QChar op = t_[pos_++].text[0];
            const QVariant r = unary();
            if (isText(v) || isText(r))
                fail(QStringLiteral("The data types varchar and varchar are incompatible in the arithmetic operator."));
            v = combineConstants(v, r, op);
        }
        return v;
    }

    QVariant unary()
    {
        if (++depth_ > kMaxNesting)
            fail(nestedTooDeeply());
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        if (at("-")) {
            ++pos_;
            const QVariant v = toNumberOrFail(unary(), false);
            if (v.isNull())
                return v;
            return isInt(v) ? QVariant(-v.toLongLong()) : QVariant(-v.toDouble());
        }
        if (at("+")) {
            ++pos_;
            return unary();
        }
        return primary();
    }

    QVariant primary()
    {
        if (pos_ >= t_.size())
            fail(QStringLiteral("Incorrect syntax near the end of the batch: a value is missing."));
        const Token& t = t_[pos_];
        switch (t.kind) {
        case TK::String:
            ++pos_;
            return t.value;
        case TK::Number: {
            ++pos_;
            if (auto n = textToNumber(t.text, false))
                return *n;
            fail(QStringLiteral("Incorrect syntax near '%1'.").arg(t.text));
        }
        case TK::Variable: {
            ++pos_;
            auto it = vars_.constFind(t.text.toLower());
            if (it == vars_.constEnd())
                fail(undeclared(t.text));
            return it->value;
        }
        case TK::Ident:
            if (t.upper == QLatin1String("NULL")) {
                ++pos_;
                return {};
            }
            break;
        case TK::Op:
            if (t.text == QLatin1String("(")) {
                ++pos_;
                QVariant v = expr();
                if (!at(")"))
                    fail(QStringLiteral("Incorrect syntax: ')' expected."));
                ++pos_;
                return v;
            }
            break;
        default:
            break;
        }
        fail(QStringLiteral("Only constants and variables can be assigned to a variable on the embedded database "
                            "(near '%1').")
                 .arg(t.text));
    }

    const Tokens& t_;
    size_t& pos_;
    const Vars& vars_;
    int depth_ = 0;
};

// DECLARE @a [AS] type [(n[, m])] [= value] [, @b ...]
size_t parseDeclare(const Tokens& t, size_t pos, Vars& vars)
{
    ++pos; // DECLARE
    for (;;) {
        if (pos >= t.size() || t[pos].kind != TK::Variable)
            fail(QStringLiteral("Incorrect syntax near 'DECLARE'."));
        Variable var;
        var.name = t[pos].text;
        const QString key = var.name.toLower();
        ++pos;
        if (pos < t.size() && isWord(t[pos], "AS"))
            ++pos;
        if (pos >= t.size() || t[pos].kind != TK::Ident)
            fail(QStringLiteral("Incorrect syntax near '%1'.").arg(var.name));
        const QString type = t[pos].upper;
        ++pos;
        QList<int> args;
        bool max = false;
        if (pos < t.size() && isOp(t[pos], "(")) {
            ++pos;
            while (pos < t.size() && !isOp(t[pos], ")")) {
                if (t[pos].kind == TK::Number)
                    args.append(t[pos].text.toInt());
                else if (isWord(t[pos], "MAX"))
                    max = true;
                ++pos;
            }
            if (pos >= t.size())
                fail(QStringLiteral("Incorrect syntax near '%1'.").arg(type));
            ++pos; // )
        }
        static const QSet<QString> textTypes = {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "TEXT", "NTEXT"};
        static const QSet<QString> intTypes = {"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT", "BIT"};
        static const QSet<QString> numTypes = {"DECIMAL", "NUMERIC", "MONEY", "SMALLMONEY", "FLOAT", "REAL"};
        if (textTypes.contains(type)) {
            var.kind = VarKind::Text;
            var.fixed = type == QLatin1String("CHAR") || type == QLatin1String("NCHAR");
            // A declared varchar without a length holds one character.
            if (max || type.endsWith(QLatin1String("TEXT")))
                var.length = -1;
            else
                var.length = args.isEmpty() ? 1 : args.first();
        } else if (intTypes.contains(type)) {
            var.kind = VarKind::Int;
        } else if (numTypes.contains(type)) {
            var.kind = VarKind::Num;
            if (type.endsWith(QLatin1String("MONEY"))) {
                var.scale = 4;
                var.money = true;
            }
            else if (type == QLatin1String("DECIMAL") || type == QLatin1String("NUMERIC"))
                var.scale = args.size() >= 2 ? args[1] : 0;
        } else if (type == QLatin1String("DATE")) {
            var.kind = VarKind::Date;
        } else if (type == QLatin1String("DATETIME") || type == QLatin1String("DATETIME2")
                   || type == QLatin1String("SMALLDATETIME")) {
            var.kind = VarKind::DateTime;
        } else {
            fail(QStringLiteral("Column, parameter, or variable #1: Cannot find data type %1.").arg(t[pos - 1].text));
        }
        if (vars.contains(key))
            fail(QStringLiteral("The variable name '%1' has already been declared. Variable names must be unique "
                                "within a query batch or stored procedure.")
                     .arg(var.name));
        if (pos < t.size() && isOp(t[pos], "=")) {
            ++pos;
            var.value = coerce(var, ConstEval(t, pos, vars).expr());
        }
        vars.insert(key, var);
        if (pos < t.size() && isOp(t[pos], ",")) {
            ++pos;
            continue;
        }
        return pos;
    }
}

// SET @a = value
size_t parseSet(const Tokens& t, size_t pos, Vars& vars)
{
    ++pos; // SET
    const Token& name = t[pos++];
    auto it = vars.find(name.text.toLower());
    if (it == vars.end())
        fail(undeclared(name.text));
    if (pos >= t.size() || !isOp(t[pos], "="))
        fail(QStringLiteral("Incorrect syntax near '%1'.").arg(name.text));
    ++pos;
    const QVariant v = ConstEval(t, pos, vars).expr();
    it->value = coerce(*it, v);
    return pos;
}

// --------------------------------------------------------------- statements

// What the parser knows of an expression's type by looking at it: a text
// may be a literal, a variable or a value (a text column, a conversion).
enum class EType { Unknown, Null, Int, Num, Money, TextLit, TextParam };

bool isNumeric(EType t)
{
    return t == EType::Int || t == EType::Num || t == EType::Money;
}
bool isTextish(EType t)
{
    return t == EType::TextLit || t == EType::TextParam;
}

// The type of a + b, a - b, a * b: whole when both are, money when both are
// money or money meets a whole number, a decimal for other numbers.
EType arithmeticType(EType a, EType b, bool plus)
{
    if (a == EType::Int && b == EType::Int)
        return EType::Int;
    if ((a == EType::Money && (b == EType::Money || b == EType::Int))
        || (b == EType::Money && a == EType::Int))
        return EType::Money;
    if (isNumeric(a) && isNumeric(b))
        return EType::Num;
    if (plus && a == EType::TextLit && b == EType::TextLit)
        return EType::TextLit;
    if (plus && isTextish(a) && isTextish(b))
        return EType::TextParam;
    return EType::Unknown;
}

// SQLite takes at most 127 arguments to a function; _ld_chain takes the signs
// and this many operands.
constexpr size_t kChainArgs = 100;

// Functions and statements of the server that the embedded database has no
// counterpart for: refused by name rather than left to fail in SQLite's
// parser with a message about some nearby word.
bool isUnsupportedFunction(const QString& upper)
{
    static const QSet<QString> names = {
        "DATEADD",   "DATENAME",  "EOMONTH",   "CHARINDEX", "PATINDEX",    "LEFT",        "RIGHT",
        "STR",       "STUFF",     "REPLICATE", "SPACE",     "FORMAT",      "TRY_CAST",    "TRY_CONVERT",
        "TRY_PARSE", "PARSE",     "NEWID",     "GETUTCDATE", "SYSDATETIME", "SCOPE_IDENTITY", "ISNUMERIC",
        "ISDATE",    "CHOOSE",    "STRING_AGG", "STRING_SPLIT", "DATALENGTH", "DATEFROMPARTS", "OBJECT_ID",
        "DB_NAME",   "SUSER_SNAME"};
    return names.contains(upper);
}

bool isUnsupportedStatement(const QString& upper)
{
    static const QSet<QString> words = {"MERGE", "EXEC", "EXECUTE", "IF", "WHILE", "PRINT", "RAISERROR",
                                        "THROW", "TRUNCATE", "USE", "GRANT", "REVOKE", "DENY", "BULK",
                                        "OPEN", "FETCH", "CLOSE", "DEALLOCATE", "WAITFOR", "GOTO", "TRY"};
    return words.contains(upper);
}

struct Expr {
    QString ws;   // blanks before it
    QString text; // the translated text
    EType type = EType::Unknown;
};

// The result of reading a run of clauses and expressions.
struct Seq {
    QString text;
    int expressions = 0;
    int others = 0;
    EType firstType = EType::Unknown; // of the first expression, when it comes first
};

// Returns the canonical date part passed to the registered DATEDIFF.
QString datePart(const QString& upper)
{
    static const QHash<QString, QString> parts = {
        {"DAY", "DAY"},       {"DD", "DAY"},         {"D", "DAY"},     {"DAYOFYEAR", "DAY"},
        {"DY", "DAY"},        {"Y", "DAY"},          {"MONTH", "MONTH"}, {"MM", "MONTH"},
        {"M", "MONTH"},       {"YEAR", "YEAR"},      {"YY", "YEAR"},   {"YYYY", "YEAR"},
        {"QUARTER", "QUARTER"}, {"QQ", "QUARTER"},   {"Q", "QUARTER"}, {"WEEK", "WEEK"},
        {"WK", "WEEK"},       {"WW", "WEEK"},        {"HOUR", "HOUR"}, {"HH", "HOUR"},
        {"MINUTE", "MINUTE"}, {"MI", "MINUTE"},      {"N", "MINUTE"},  {"SECOND", "SECOND"},
        {"SS", "SECOND"},     {"S", "SECOND"}};
    return parts.value(upper);
}

// A type named in CAST or CONVERT, as _ld_cast takes it.
struct CastType {
    QString name;    // INT, BIGINT, SMALLINT, TINYINT, BIT, DECIMAL, MONEY, SMALLMONEY, FLOAT, DATE, DATETIME, VARCHAR, CHAR
    int length = -1; // DECIMAL: precision; texts: characters (-1: no limit)
    int scale = -1;  // DECIMAL: decimals
    EType type = EType::Unknown;
};

EType functionType(const QString& upper, EType firstArg)
{
    static const QSet<QString> ints = {"DAY", "MONTH", "YEAR", "DATEDIFF", "DATEPART", "COUNT", "LEN",
                                       "LENGTH", "CHARINDEX", "INSTR"};
    static const QSet<QString> nums = {"SUM", "AVG", "ABS", "ROUND", "FLOOR", "CEILING", "TOTAL"};
    if (ints.contains(upper))
        return EType::Int;
    if (nums.contains(upper))
        return EType::Num;
    if (upper == QLatin1String("ISNULL") || upper == QLatin1String("IFNULL") || upper == QLatin1String("COALESCE"))
        return firstArg;
    // A part of a text is a text, whatever it was cut from.
    if (upper == QLatin1String("SUBSTRING"))
        return EType::TextParam;
    return EType::Unknown;
}

class StatementParser {
public:
    StatementParser(const Tokens& toks, size_t begin, size_t end, const Vars& vars, const ColumnTypes& columns)
        : t_(toks), pos_(begin), end_(end), vars_(vars), columns_(columns)
    {
    }

    TranslatedStatement run()
    {
        TranslatedStatement st;
        if (isUnsupportedStatement(t_[pos_].upper))
            fail(QStringLiteral("The statement %1 is not supported by the embedded database.").arg(t_[pos_].upper));
        st.sql = sequence(Stop::Top).text.trimmed();
        st.params = std::move(params_);
        return st;
    }

private:
    enum class Stop { Top, Paren, CaseEnd };

    // Counts one level of nesting while it lives.
    struct Level {
        explicit Level(int& depth) : depth_(depth)
        {
            if (++depth_ > kMaxNesting)
                fail(nestedTooDeeply());
        }
        ~Level() { --depth_; }
        int& depth_;
    };

    bool more() const { return pos_ < end_; }
    const Token* peek(size_t ahead = 0) const { return pos_ + ahead < end_ ? &t_[pos_ + ahead] : nullptr; }

    static QString verbatim(const Token& t) { return t.ws + t.text; }

    // Whether the token can begin an operand.
    bool startsOperand(size_t at) const
    {
        if (at >= end_)
            return false;
        const Token& t = t_[at];
        switch (t.kind) {
        case TK::Ident:
            if (isClauseWord(t))
                return (t.upper == QLatin1String("LEFT") || t.upper == QLatin1String("RIGHT")) && at + 1 < end_
                    && isOp(t_[at + 1], "(");
            return true;
        case TK::Op:
            return t.text == QLatin1String("(") || t.text == QLatin1String("-") || t.text == QLatin1String("+")
                || t.text == QLatin1String("~") || t.text == QLatin1String("*");
        default:
            return true;
        }
    }

    Seq sequence(Stop stop)
    {
        Level level(depth_);
        Seq seq;
        QString limit; // from TOP n, written after the query as LIMIT n
        bool compound = false;
        auto finish = [&]() {
            if (!limit.isEmpty()) {
                if (compound)
                    fail(QStringLiteral("TOP in a query joined by UNION, EXCEPT or INTERSECT is not supported by the "
                                        "embedded database."));
                seq.text += QStringLiteral(" LIMIT ") + limit;
            }
            return seq;
        };
        while (more()) {
            const Token& t = *peek();
            if (isOp(t, ")") && stop != Stop::Top)
                return finish();
            if (stop == Stop::CaseEnd && isWord(t, "END"))
                return finish();
            if (isWord(t, "UNION") || isWord(t, "EXCEPT") || isWord(t, "INTERSECT"))
                compound = true;
            if (isWord(t, "TOP")) {
                topClause(limit);
                continue;
            }
            if (isWord(t, "INSERT")) {
                // INSERT without INTO is the server's shorthand.
                seq.text += verbatim(t);
                ++seq.others;
                ++pos_;
                const Token* next = peek();
                if (next && (next->kind == TK::Bracket || next->kind == TK::DQuoted
                             || (next->kind == TK::Ident && !isClauseWord(*next))))
                    seq.text += QStringLiteral(" INTO");
                continue;
            }
            if (startsOperand(pos_)) {
                const Expr e = expression(0);
                if (seq.expressions == 0 && seq.others == 0)
                    seq.firstType = e.type;
                ++seq.expressions;
                seq.text += e.ws + e.text;
                continue;
            }
            // Clause words, commas, semicolons inside trigger bodies, and
            // anything else the parser has no business with.
            seq.text += verbatim(t);
            ++seq.others;
            ++pos_;
        }
        return finish();
    }

    // TOP n or TOP (n) after SELECT [DISTINCT]: taken out, its count kept
    // for a LIMIT at the end of the query.
    void topClause(QString& limit)
    {
        const Token& top = *peek();
        ++pos_;
        const bool paren = more() && isOp(*peek(), "(");
        if (paren)
            ++pos_;
        const Token* count = peek();
        if (!count || !limit.isEmpty() || (count->kind != TK::Number && count->kind != TK::Variable))
            fail(QStringLiteral("TOP is supported by the embedded database only as TOP n or TOP (n) after SELECT."));
        ++pos_;
        limit = count->kind == TK::Number ? count->text : variable(*count).text;
        if (paren) {
            if (!more() || !isOp(*peek(), ")"))
                fail(QStringLiteral("Incorrect syntax near 'TOP'."));
            ++pos_;
        }
        if (more() && (isWord(*peek(), "PERCENT") || isWord(*peek(), "WITH")))
            fail(QStringLiteral("TOP ... %1 is not supported by the embedded database.").arg(peek()->upper));
        Q_UNUSED(top);
    }

    static int binaryPrecedence(const Token& t)
    {
        if (t.kind != TK::Op)
            return -1;
        static const QHash<QString, int> prec = {
            {"=", 1},  {"==", 1}, {"<>", 1}, {"!=", 1}, {"<", 1},  {">", 1},  {"<=", 1}, {">=", 1},
            {"!<", 1}, {"!>", 1}, {"+", 2},  {"-", 2},  {"&", 2},  {"|", 2},  {"^", 2},  {"||", 2},
            {"<<", 2}, {">>", 2}, {"*", 3},  {"/", 3},  {"%", 3}};
        return prec.value(t.text, -1);
    }

    Expr expression(int minPrec)
    {
        Expr lhs = unary();
        Chain chain; // a run of + and - that lhs begins
        for (;;) {
            const Token* op = peek();
            if (!op)
                break;
            const int prec = binaryPrecedence(*op);
            if (prec < 0 || prec < minPrec || !startsOperand(pos_ + 1))
                break;
            const Token& opTok = *op;
            ++pos_;
            Expr rhs = expression(prec + 1);
            const bool plusMinus = opTok.text == QLatin1String("+") || opTok.text == QLatin1String("-");
            if (plusMinus) {
                if (chain.terms.empty()) {
                    chain.terms.push_back(std::move(lhs));
                    chain.signs = QStringLiteral("+");
                }
                chain.terms.push_back(std::move(rhs));
                chain.signs += opTok.text[0];
                continue;
            }
            if (!chain.terms.empty()) {
                lhs = emitChain(std::move(chain));
                chain = Chain{};
            }
            lhs = combine(std::move(lhs), opTok, std::move(rhs), prec);
        }
        if (!chain.terms.empty())
            lhs = emitChain(std::move(chain));
        return lhs;
    }

    // Operands of a run of + and -, with the sign each is taken with.
    struct Chain {
        std::vector<Expr> terms;
        QString signs;
    };

    // a + b - c ...: two operands become _ld_plus(a, b) or _ld_minus(a, b),
    // more become one _ld_chain('++-', a, b, c) so that SQLite's parser never
    // meets a long run nested. A run longer than one call takes is cut into
    // calls of at most kChainArgs operands, added up as a balanced tree: from
    // the first operand that is a number onwards the + and - are plain
    // arithmetic, which may be grouped at will (each group starts from 0, so
    // that two texts inside it are numbers, not joined).
    static Expr emitChain(Chain chain)
    {
        std::vector<Expr>& terms = chain.terms;
        const QString& signs = chain.signs;
        const size_t n = terms.size();
        if (n == 1 && signs[0] == u'+')
            return std::move(terms[0]);
        EType type = terms[0].type;
        for (size_t k = 1; k < n; ++k)
            type = arithmeticType(type, terms[k].type, signs[k] == u'+');
        Expr out{terms[0].ws, {}, type};
        if (isTextish(type) && !signs.contains(u'-') && n <= kChainArgs) {
            // Texts only, all joined: SQLite's || joins them, NULL anywhere
            // giving NULL as on the server, without a function call per row.
            out.text += u'(';
            for (size_t k = 0; k < n; ++k) {
                if (k > 0)
                    out.text += QLatin1String(" || ");
                out.text += terms[k].text;
            }
            out.text += u')';
            return out;
        }
        if (n == 2 && signs[0] == u'+') {
            out.text.reserve(terms[0].text.size() + terms[1].text.size() + 12);
            out.text += signs[1] == u'+' ? QLatin1String("_ld_plus(") : QLatin1String("_ld_minus(");
            out.text += terms[0].text;
            out.text += QLatin1String(", ");
            out.text += terms[1].text;
            out.text += u')';
            return out;
        }
        if (n <= kChainArgs) {
            qsizetype size = 16 + qsizetype(n) * 3;
            for (const Expr& e : terms)
                size += e.text.size();
            out.text.reserve(size);
            out.text += QLatin1String("_ld_chain('");
            out.text += signs;
            out.text += u'\'';
            for (const Expr& e : terms) {
                out.text += QLatin1String(", ");
                out.text += e.text;
            }
            out.text += u')';
            return out;
        }
        size_t firstNumber = 0;
        while (firstNumber < n && !isNumeric(terms[firstNumber].type))
            ++firstNumber;
        if (firstNumber >= kChainArgs)
            fail(QStringLiteral("An expression of %1 terms joined by + and - is too long for the embedded database "
                                "when its first terms are not known to be numbers.")
                     .arg(n));
        Chain groups;
        auto group = [&](size_t from, size_t to, bool fromZero) {
            Chain part;
            if (fromZero) {
                part.terms.push_back(Expr{{}, QStringLiteral("0"), EType::Int});
                part.signs += u'+';
            }
            for (size_t k = from; k < to; ++k) {
                part.terms.push_back(std::move(terms[k]));
                part.signs += signs[k];
            }
            Expr e = emitChain(std::move(part));
            if (!isNumeric(e.type))
                e.type = EType::Num;
            groups.terms.push_back(std::move(e));
            groups.signs += u'+';
        };
        group(0, firstNumber + 1, false);
        for (size_t from = firstNumber + 1; from < n; from += kChainArgs - 1)
            group(from, std::min(n, from + kChainArgs - 1), true);
        Expr result = emitChain(std::move(groups));
        result.ws = out.ws;
        result.type = type;
        return result;
    }

    Expr combine(Expr lhs, const Token& op, Expr rhs, int prec)
    {
        if (prec == 1) {
            // A number compared with a text: the server converts the text.
            auto wrap = [](Expr& e, EType numberType) {
                e.text = (numberType == EType::Int ? QStringLiteral("_ld_num(") : QStringLiteral("_ld_dec(")) + e.text
                    + u')';
            };
            if (isNumeric(lhs.type) && isTextish(rhs.type))
                wrap(rhs, lhs.type);
            else if (isTextish(lhs.type) && isNumeric(rhs.type))
                wrap(lhs, rhs.type);
            QString opText = op.text;
            if (opText == QLatin1String("!<"))
                opText = QStringLiteral(">=");
            else if (opText == QLatin1String("!>"))
                opText = QStringLiteral("<=");
            lhs.text += op.ws;
            lhs.text += opText;
            lhs.text += rhs.ws;
            lhs.text += rhs.text;
            lhs.type = EType::Int;
            return lhs;
        }
        const bool times = op.text == QLatin1String("*");
        const bool divide = op.text == QLatin1String("/");
        if ((times || divide) && (lhs.type == EType::Money || rhs.type == EType::Money)
            && arithmeticType(lhs.type, rhs.type, false) == EType::Money) {
            // Money times or by money or a whole number is money: kept to
            // the ten-thousandth (SQLite would keep every digit, or divide
            // a whole amount as an integer).
            Expr out{lhs.ws, QStringLiteral("_ld_cast((") + lhs.text + QStringLiteral(")*1.0") + op.ws + op.text
                                 + QStringLiteral("(") + rhs.text + QStringLiteral("), 'MONEY', 19, 4)"),
                     EType::Money};
            return out;
        }
        const EType type = arithmeticType(lhs.type, rhs.type, false) == EType::Money
            ? EType::Num
            : (isNumeric(lhs.type) && isNumeric(rhs.type) ? arithmeticType(lhs.type, rhs.type, false)
                                                           : EType::Unknown);
        lhs.text += op.ws;
        lhs.text += op.text;
        lhs.text += rhs.ws;
        lhs.text += rhs.text;
        lhs.type = type;
        return lhs;
    }

    Expr unary()
    {
        const Token& t = *peek();
        if (isOp(t, "-") || isOp(t, "+") || isOp(t, "~")) {
            Level level(depth_);
            ++pos_;
            if (!more())
                return Expr{t.ws, t.text, EType::Unknown};
            Expr operand = unary();
            return Expr{t.ws, t.text + operand.ws + operand.text, operand.type};
        }
        return primary();
    }

    // Reads "( ... )" from the current "(" and returns what is inside.
    Seq parenthesised(QString& open, QString& close)
    {
        open = verbatim(*peek());
        ++pos_;
        Seq inner = sequence(Stop::Paren);
        if (more() && isOp(*peek(), ")")) {
            close = verbatim(*peek());
            ++pos_;
        }
        return inner;
    }

    Expr primary()
    {
        const Token& t = *peek();
        switch (t.kind) {
        case TK::String:
            ++pos_;
            return Expr{t.ws, t.text, EType::TextLit};
        case TK::Number: {
            ++pos_;
            bool whole = true;
            for (QChar c : t.text)
                whole = whole && c.isDigit();
            return Expr{t.ws, t.text, whole ? EType::Int : EType::Num};
        }
        case TK::Variable:
            ++pos_;
            return variable(t);
        case TK::Op:
            if (t.text == QLatin1String("(")) {
                QString open, close;
                const Seq inner = parenthesised(open, close);
                const EType type = inner.expressions == 1 && inner.others == 0 ? inner.firstType : EType::Unknown;
                return Expr{t.ws, open.mid(t.ws.size()) + inner.text + close, type};
            }
            ++pos_;
            return Expr{t.ws, t.text, EType::Unknown};
        case TK::Param:
            ++pos_;
            return Expr{t.ws, t.text, EType::Unknown};
        case TK::Ident:
            if (t.upper == QLatin1String("NULL")) {
                ++pos_;
                return Expr{t.ws, t.text, EType::Null};
            }
            if (t.upper == QLatin1String("CASE"))
                return caseExpression();
            if (pos_ + 1 < end_ && isOp(t_[pos_ + 1], "("))
                return functionCall();
            break;
        default:
            break;
        }
        return name();
    }

    // A name, possibly qualified: T.col, [T].[col], T.*
    Expr name()
    {
        const Token& first = *peek();
        QString text = first.text;
        ++pos_;
        while (pos_ + 1 < end_ && isOp(t_[pos_], ".")) {
            const Token& part = t_[pos_ + 1];
            const bool ok = part.kind == TK::Ident || part.kind == TK::Bracket || part.kind == TK::DQuoted
                || isOp(part, "*");
            if (!ok)
                break;
            text += verbatim(t_[pos_]) + verbatim(part);
            pos_ += 2;
        }
        return Expr{first.ws, text, columnType(t_[pos_ - 1])};
    }

    Expr caseExpression()
    {
        const Token& caseTok = *peek();
        Level level(depth_);
        ++pos_;
        QString text = caseTok.text;
        text += sequence(Stop::CaseEnd).text;
        if (more() && isWord(*peek(), "END")) {
            text += verbatim(*peek());
            ++pos_;
        }
        return Expr{caseTok.ws, text, EType::Unknown};
    }

    Expr functionCall()
    {
        const Token& nameTok = *peek();
        ++pos_;
        const QString upper = nameTok.upper;
        if (isUnsupportedFunction(upper))
            fail(QStringLiteral("The function %1 is not supported by the embedded database.").arg(upper));
        if (upper == QLatin1String("CAST") || upper == QLatin1String("CONVERT"))
            return conversion(nameTok);
        if (upper == QLatin1String("ISNULL"))
            return isNull(nameTok);
        QString fname = nameTok.text;

        QString text = fname + verbatim(*peek()); // "("
        ++pos_;
        if (upper == QLatin1String("DATEDIFF") && pos_ + 1 < end_ && isOp(t_[pos_ + 1], ",")
            && (t_[pos_].kind == TK::Ident || t_[pos_].kind == TK::String)) {
            const Token& part = t_[pos_];
            const QString given = part.kind == TK::String ? part.value.toUpper() : part.upper;
            const QString canonical = datePart(given);
            if (canonical.isEmpty())
                fail(QStringLiteral("'%1' is not a recognized datediff option.").arg(part.kind == TK::String ? part.value : part.text));
            text += part.ws + u'\'' + canonical + u'\'';
            ++pos_;
        }
        const Seq args = sequence(Stop::Paren);
        text += args.text;
        if (upper == QLatin1String("SUM") && args.firstType == EType::Money) {
            // SUM of money is money.
            if (more() && isOp(*peek(), ")")) {
                text += verbatim(*peek());
                ++pos_;
            }
            return Expr{nameTok.ws, text, EType::Money};
        }
        if (more() && isOp(*peek(), ")")) {
            text += verbatim(*peek());
            ++pos_;
        }
        return Expr{nameTok.ws, text, functionType(upper, args.firstType)};
    }

    // Reads a type name with its (n[, m]) or (MAX), as CAST and CONVERT give it.
    CastType castType()
    {
        const Token* nameTok = peek();
        if (!nameTok || nameTok->kind != TK::Ident)
            fail(QStringLiteral("Incorrect syntax near '%1': a data type is expected.")
                     .arg(nameTok ? nameTok->text : QStringLiteral("CAST")));
        ++pos_;
        QList<int> args;
        bool max = false;
        if (more() && isOp(*peek(), "(")) {
            ++pos_;
            while (more() && !isOp(*peek(), ")")) {
                if (peek()->kind == TK::Number)
                    args.append(peek()->text.toInt());
                else if (isWord(*peek(), "MAX"))
                    max = true;
                else if (!isOp(*peek(), ","))
                    fail(QStringLiteral("Incorrect syntax near '%1'.").arg(peek()->text));
                ++pos_;
            }
            if (!more())
                fail(QStringLiteral("Incorrect syntax near '%1'.").arg(nameTok->text));
            ++pos_;
        }
        const QString u = nameTok->upper;
        CastType c;
        static const QHash<QString, QString> whole = {{"INT", "INT"},           {"INTEGER", "INT"},
                                                      {"BIGINT", "BIGINT"},     {"SMALLINT", "SMALLINT"},
                                                      {"TINYINT", "TINYINT"},   {"BIT", "BIT"}};
        if (whole.contains(u)) {
            c.name = whole.value(u);
            c.type = EType::Int;
        } else if (u == QLatin1String("DECIMAL") || u == QLatin1String("NUMERIC") || u == QLatin1String("DEC")) {
            // The server's decimal without precision is decimal(18,0).
            c.name = QStringLiteral("DECIMAL");
            c.length = args.isEmpty() ? 18 : args[0];
            c.scale = args.size() >= 2 ? args[1] : 0;
            if (c.length < 1 || c.length > 38 || c.scale < 0 || c.scale > c.length)
                fail(QStringLiteral("The size (%1) given to the type '%2' is not valid.").arg(c.length).arg(nameTok->text));
            c.type = c.scale == 0 ? EType::Int : EType::Num;
        } else if (u == QLatin1String("MONEY") || u == QLatin1String("SMALLMONEY")) {
            c.name = u;
            c.type = EType::Money;
        } else if (u == QLatin1String("FLOAT") || u == QLatin1String("REAL")) {
            c.name = QStringLiteral("FLOAT");
            c.type = EType::Num;
        } else if (u == QLatin1String("DATE")) {
            c.name = u;
        } else if (u == QLatin1String("DATETIME") || u == QLatin1String("DATETIME2")
                   || u == QLatin1String("SMALLDATETIME")) {
            c.name = QStringLiteral("DATETIME");
        } else if (u == QLatin1String("VARCHAR") || u == QLatin1String("NVARCHAR") || u == QLatin1String("CHAR")
                   || u == QLatin1String("NCHAR")) {
            c.name = u.endsWith(QLatin1String("VARCHAR")) ? QStringLiteral("VARCHAR") : QStringLiteral("CHAR");
            // Without a length a conversion gives up to 30 characters.
            c.length = max ? -1 : args.isEmpty() ? 30 : args[0];
            c.type = EType::TextParam;
        } else {
            fail(QStringLiteral("Conversion to the data type %1 is not supported by the embedded database.")
                     .arg(nameTok->text));
        }
        return c;
    }

    static QString castCall(const QString& value, const CastType& c, int style)
    {
        QString text = QStringLiteral("_ld_cast(") + value + QStringLiteral(", '") + c.name + QStringLiteral("', ")
            + QString::number(c.length) + QStringLiteral(", ") + QString::number(c.scale);
        if (style > 0)
            text += QStringLiteral(", ") + QString::number(style);
        return text + u')';
    }

    void expectClose(const char* construct)
    {
        if (!more() || !isOp(*peek(), ")"))
            fail(QStringLiteral("Incorrect syntax near '%1'.").arg(more() ? peek()->text : QLatin1String(construct)));
        ++pos_;
    }

    // CAST(value AS type) and CONVERT(type, value[, style]) become
    // _ld_cast(value, 'TYPE', length or precision, scale[, style]).
    Expr conversion(const Token& nameTok)
    {
        Level level(depth_);
        const bool isCast = nameTok.upper == QLatin1String("CAST");
        ++pos_; // "("
        if (isCast) {
            if (!startsOperand(pos_))
                fail(QStringLiteral("Incorrect syntax near 'CAST'."));
            const Expr value = expression(0);
            if (!more() || !isWord(*peek(), "AS"))
                fail(QStringLiteral("Incorrect syntax near 'CAST': AS expected."));
            ++pos_;
            const CastType c = castType();
            expectClose("CAST");
            return Expr{nameTok.ws, castCall(value.text, c, 0), c.type};
        }
        const CastType c = castType();
        if (!more() || !isOp(*peek(), ",") || !startsOperand(pos_ + 1))
            fail(QStringLiteral("Incorrect syntax near 'CONVERT'."));
        ++pos_;
        const Expr value = expression(0);
        int style = 0;
        if (more() && isOp(*peek(), ",")) {
            ++pos_;
            if (!more() || peek()->kind != TK::Number)
                fail(QStringLiteral("CONVERT takes its style as a number on the embedded database."));
            style = peek()->text.toInt();
            static const QSet<int> styles = {0, 103, 111, 112};
            if (!styles.contains(style))
                fail(QStringLiteral("CONVERT style %1 is not supported by the embedded database (styles 103, 111 and "
                                    "112 are).")
                         .arg(peek()->text));
            ++pos_;
        }
        expectClose("CONVERT");
        return Expr{nameTok.ws, castCall(value.text, c, style), c.type};
    }

    // ISNULL(a, b) is IFNULL(a, b) with b converted to a's type, as the
    // server does, when that type is known.
    Expr isNull(const Token& nameTok)
    {
        Level level(depth_);
        ++pos_; // "("
        if (!startsOperand(pos_))
            fail(QStringLiteral("The isnull function requires 2 argument(s)."));
        Expr first = expression(0);
        if (!more() || !isOp(*peek(), ",") || !startsOperand(pos_ + 1))
            fail(QStringLiteral("The isnull function requires 2 argument(s)."));
        const QString comma = verbatim(*peek());
        ++pos_;
        const Token& secondTok = *peek();
        Expr second = expression(0);
        expectClose("ISNULL");
        CastType to;
        switch (first.type) {
        case EType::Int: to.name = QStringLiteral("BIGINT"); break;
        case EType::Money: to.name = QStringLiteral("MONEY"); break;
        case EType::Num: to.name = QStringLiteral("FLOAT"); break;
        case EType::TextParam:
        case EType::TextLit: to.name = QStringLiteral("VARCHAR"); break;
        default: break;
        }
        if (!to.name.isEmpty() && second.type != first.type && second.type != EType::Null
            && !(isNumeric(first.type) && isNumeric(second.type))) {
            if (second.type == EType::TextLit && isNumeric(first.type) && first.type != EType::Money
                && !textToNumber(secondTok.value, first.type == EType::Int))
                fail(first.type == EType::Int ? conversionToInt(secondTok.value)
                                              : QStringLiteral("Error converting data type varchar to numeric."));
            second.text = castCall(second.text, to, 0);
        }
        return Expr{nameTok.ws, QStringLiteral("IFNULL(") + first.ws + first.text + comma + second.ws + second.text + u')',
                    first.type == EType::Null ? second.type : first.type};
    }

    Expr variable(const Token& t)
    {
        const QString key = t.text.toLower();
        auto it = vars_.constFind(key);
        if (it == vars_.constEnd())
            fail(undeclared(t.text));
        int index = paramIndex_.value(key, 0);
        if (index == 0) {
            params_.push_back(it->value);
            index = int(params_.size());
            paramIndex_.insert(key, index);
        }
        EType type = EType::TextParam;
        if (it->kind == VarKind::Int)
            type = EType::Int;
        else if (it->kind == VarKind::Num)
            type = it->money ? EType::Money : EType::Num;
        return Expr{t.ws, u'?' + QString::number(index), type};
    }

    // The type of a column named by this token, when the schema tells it.
    EType columnType(const Token& t) const
    {
        if (columns_.byName.isEmpty())
            return EType::Unknown;
        QString key = t.text;
        if (t.kind == TK::Bracket || t.kind == TK::DQuoted)
            key = key.mid(1, key.size() - 2);
        else if (t.kind != TK::Ident)
            return EType::Unknown;
        auto it = columns_.byName.constFind(key.toLower());
        if (it == columns_.byName.constEnd())
            return EType::Unknown;
        switch (*it) {
        case ColumnKind::Int: return EType::Int;
        case ColumnKind::Decimal:
        case ColumnKind::Float: return EType::Num;
        case ColumnKind::Money: return EType::Money;
        case ColumnKind::Text: return EType::TextParam;
        }
        return EType::Unknown;
    }

    const Tokens& t_;
    size_t pos_;
    size_t end_;
    const Vars& vars_;
    const ColumnTypes& columns_;
    int depth_ = 0;
    std::vector<QVariant> params_;
    QHash<QString, int> paramIndex_;
};

// ------------------------------------------------- transaction statements

// The number of tokens of the transaction statement at i (0 when there is
// none there) and which one it is.
size_t transactionStatement(const Tokens& t, size_t i, TransactionControl* control = nullptr)
{
    const bool begin = isWord(t[i], "BEGIN");
    if (!begin && !isWord(t[i], "COMMIT") && !isWord(t[i], "ROLLBACK"))
        return 0;
    size_t n = 1;
    const bool tran = i + 1 < t.size() && (isWord(t[i + 1], "TRAN") || isWord(t[i + 1], "TRANSACTION"));
    if (tran) {
        ++n;
        // An optional transaction name on the same line.
        static const QSet<QString> notAName = {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "GO",
                                               "BEGIN", "COMMIT", "ROLLBACK", "DECLARE", "SET"};
        const size_t k = i + 2;
        if (k < t.size() && !t[k].lineStart
            && ((t[k].kind == TK::Ident && !notAName.contains(t[k].upper)) || t[k].kind == TK::Bracket
                || t[k].kind == TK::Variable))
            ++n;
    } else if (begin) {
        return 0; // BEGIN ... END of a block
    } else if (i + 1 < t.size() && isWord(t[i + 1], "WORK")) {
        ++n;
    }
    if (control)
        *control = begin ? TransactionControl::Begin
                         : isWord(t[i], "COMMIT") ? TransactionControl::Commit : TransactionControl::Rollback;
    return n;
}

// Where the statement that begins at `begin` ends: at a ';' outside
// parentheses, at a DECLARE or SET of a variable, at GO on a line of its own,
// at a transaction statement,
// or at a new INSERT/UPDATE/DELETE (or a SELECT after a complete SELECT,
// UPDATE or DELETE) that begins a line.
size_t statementEnd(const Tokens& t, size_t begin)
{
    const bool isCreate = isWord(t[begin], "CREATE");
    const QString first = t[begin].upper;
    int depth = 0;
    int block = 0;
    for (size_t i = begin; i < t.size(); ++i) {
        const Token& k = t[i];
        if (isOp(k, "(")) {
            ++depth;
            continue;
        }
        if (isOp(k, ")")) {
            if (depth > 0)
                --depth;
            continue;
        }
        if (isCreate) {
            if (isWord(k, "BEGIN") || isWord(k, "CASE"))
                ++block;
            else if (isWord(k, "END") && block > 0)
                --block;
        }
        if (depth > 0 || block > 0 || i == begin)
            continue;
        if (isOp(k, ";"))
            return i;
        if (isWord(k, "DECLARE"))
            return i;
        if (isWord(k, "SET") && i + 1 < t.size() && t[i + 1].kind == TK::Variable)
            return i;
        if (!isCreate && transactionStatement(t, i))
            return i;
        if (!k.lineStart || isCreate)
            continue;
        if (isWord(k, "GO") && (i + 1 >= t.size() || t[i + 1].lineStart))
            return i;
        static const QSet<QString> notAfter = {"ON", "OF", "AFTER", "BEFORE", "INSTEAD", "FOR", "OR"};
        const bool afterJoinWord = t[i - 1].kind == TK::Ident && notAfter.contains(t[i - 1].upper);
        if ((isWord(k, "INSERT") || isWord(k, "UPDATE") || isWord(k, "DELETE")) && !afterJoinWord)
            return i;
        static const QSet<QString> setOps = {"UNION", "ALL", "EXCEPT", "INTERSECT"};
        if (isWord(k, "SELECT")
            && (first == QLatin1String("SELECT") || first == QLatin1String("UPDATE") || first == QLatin1String("DELETE"))
            && !(t[i - 1].kind == TK::Ident && setOps.contains(t[i - 1].upper)))
            return i;
    }
    return t.size();
}

TranslatedBatch translateUncached(const QString& tsql, const ColumnTypes& columns, bool& holdsText)
{
    const Tokens toks = tokenize(tsql);
    holdsText = false;
    for (const Token& t : toks)
        holdsText = holdsText || t.kind == TK::String;
    Vars vars;
    TranslatedBatch batch;
    size_t pos = 0;
    while (pos < toks.size()) {
        const Token& t = toks[pos];
        if (isOp(t, ";")) {
            ++pos;
            continue;
        }
        if (isWord(t, "DECLARE")) {
            pos = parseDeclare(toks, pos, vars);
            continue;
        }
        if (isWord(t, "SET") && pos + 1 < toks.size() && toks[pos + 1].kind == TK::Variable) {
            pos = parseSet(toks, pos, vars);
            continue;
        }
        if (isWord(t, "SET") && pos + 1 < toks.size() && toks[pos + 1].kind == TK::Ident) {
            // A session option (SET NOCOUNT ON, SET DATEFORMAT dmy): nothing
            // to do on the embedded database. It runs to the end of its line.
            pos += 2;
            while (pos < toks.size() && !toks[pos].lineStart && !isOp(toks[pos], ";"))
                ++pos;
            continue;
        }
        if (isWord(t, "GO") && t.lineStart && (pos + 1 >= toks.size() || toks[pos + 1].lineStart)) {
            ++pos;
            continue;
        }
        TransactionControl control;
        if (const size_t n = transactionStatement(toks, pos, &control)) {
            static const QString sql[] = {QString(), QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("COMMIT"),
                                          QStringLiteral("ROLLBACK")};
            batch.statements.push_back(TranslatedStatement{sql[int(control)], {}, control});
            pos += n;
            continue;
        }
        const size_t end = statementEnd(toks, pos);
        TranslatedStatement st = StatementParser(toks, pos, end, vars, columns).run();
        if (!st.sql.isEmpty())
            batch.statements.push_back(std::move(st));
        pos = end;
    }
    return batch;
}

} // namespace

bool ColumnTypes::kindOf(const QString& declared, ColumnKind& kind)
{
    QString d = declared.trimmed().toUpper();
    d.remove(u' ');
    auto starts = [&](const char* word) { return d.startsWith(QLatin1String(word)); };
    // NUMERIC(19,4) is how the embedded schema declares the money columns.
    if (starts("MONEY") || starts("SMALLMONEY") || d == QLatin1String("NUMERIC(19,4)"))
        kind = ColumnKind::Money;
    else if (starts("NUMERIC") || starts("DECIMAL"))
        kind = ColumnKind::Decimal;
    else if (starts("INT") || starts("BIGINT") || starts("SMALLINT") || starts("TINYINT") || starts("BIT"))
        kind = ColumnKind::Int;
    else if (starts("FLOAT") || starts("REAL") || starts("DOUBLE"))
        kind = ColumnKind::Float;
    else if (starts("VARCHAR") || starts("NVARCHAR") || starts("CHAR") || starts("NCHAR"))
        kind = ColumnKind::Text;
    else
        return false; // TEXT also holds the dates; no type says nothing
    return true;
}

namespace {

// The windows run the same statement texts again and again; a batch is
// translated once. The values of its variables are part of its text. A batch
// holding a text literal is not kept: names and passwords would stay in
// memory for the life of the process.
std::mutex mutex;
QHash<QString, TranslatedBatch> cache;

QString cacheKey(const QString& tsql, const ColumnTypes& columns)
{
    return QString::number(columns.id) + u'\n' + tsql;
}

} // namespace

bool isCached(const QString& tsql, const ColumnTypes& columns)
{
    std::lock_guard lock(mutex);
    return cache.contains(cacheKey(tsql, columns));
}

TranslatedBatch translate(const QString& tsql, const ColumnTypes& columns)
{
    const QString key = cacheKey(tsql, columns);
    {
        std::lock_guard lock(mutex);
        auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return *it;
    }
    bool holdsText = false;
    TranslatedBatch batch = translateUncached(tsql, columns, holdsText);
    if (holdsText)
        return batch;
    std::lock_guard lock(mutex);
    if (cache.size() >= 512)
        cache.clear();
    cache.insert(key, batch);
    return batch;
}

} // namespace ld::db::dialect
