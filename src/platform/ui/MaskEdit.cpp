#include "MaskEdit.h"

#include <QKeyEvent>

namespace ld::ui {

namespace {

// The characters Qt reads as mask directives; a literal among them is escaped.
bool isQtMaskSpecial(QChar c)
{
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb<>!\\[]{}");
    return special.contains(c);
}

struct Translation {
    QString qtBody;        // the mask in Qt's notation, without the blank
    QList<bool> editable;  // one entry per place of the text
    QList<bool> digit;     // one entry per place: a digit place
    bool keepLiterals = true;
    QChar blank = QLatin1Char('_');
};

// Reads a classic mask: body, then ";" and the keep-literals flag, then ";"
// and the blank character.
Translation translate(const QString& classic)
{
    Translation t;
    QString body;
    QStringList tail;
    // The body ends at the first ';' that is not escaped.
    qsizetype i = 0;
    for (; i < classic.size(); ++i) {
        if (classic[i] == QLatin1Char('\\') && i + 1 < classic.size()) {
            body += classic[i];
            body += classic[++i];
            continue;
        }
        if (classic[i] == QLatin1Char(';'))
            break;
        body += classic[i];
    }
    if (i < classic.size())
        tail = classic.mid(i + 1).split(QLatin1Char(';'));
    if (!tail.isEmpty() && !tail[0].isEmpty())
        t.keepLiterals = tail[0] != QLatin1String("0");
    if (tail.size() > 1 && !tail[1].isEmpty())
        t.blank = tail[1][0];

    auto literal = [&t](QChar c) {
        if (isQtMaskSpecial(c))
            t.qtBody += QLatin1Char('\\');
        t.qtBody += c;
        t.editable << false;
        t.digit << false;
    };
    auto place = [&t](QChar qtDirective) {
        t.qtBody += qtDirective;
        t.editable << true;
        t.digit << (qtDirective == QLatin1Char('9') || qtDirective == QLatin1Char('0')
                    || qtDirective == QLatin1Char('#'));
    };

    for (qsizetype k = 0; k < body.size(); ++k) {
        const QChar c = body[k];
        switch (c.unicode()) {
        case '!': // unfilled optional places are blanks in any case
            break;
        case '<':
            if (k + 1 < body.size() && body[k + 1] == QLatin1Char('>')) {
                t.qtBody += QLatin1Char('!'); // case conversion off
                ++k;
            } else {
                t.qtBody += QLatin1Char('<');
            }
            break;
        case '>':
            t.qtBody += QLatin1Char('>');
            break;
        case '\\':
            if (k + 1 < body.size())
                literal(body[++k]);
            break;
        case '0': place(QLatin1Char('9')); break; // required digit
        case '9': place(QLatin1Char('0')); break; // optional digit
        case '#': place(QLatin1Char('#')); break; // optional digit or sign
        case 'L': place(QLatin1Char('A')); break; // required letter
        case 'l': place(QLatin1Char('a')); break; // optional letter
        case 'A': place(QLatin1Char('N')); break; // required letter or digit
        case 'a': place(QLatin1Char('n')); break; // optional letter or digit
        case 'C': place(QLatin1Char('X')); break; // required character
        case 'c': place(QLatin1Char('x')); break; // optional character
        case '_': literal(QLatin1Char(' ')); break;
        default: literal(c); break;
        }
    }
    return t;
}

} // namespace

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {}

MaskEdit::MaskEdit(const QString& classicMask, QWidget* parent) : QLineEdit(parent)
{
    setEditMask(classicMask);
}

QString MaskEdit::toQtMask(const QString& classicMask)
{
    if (classicMask.isEmpty())
        return QString();
    const Translation t = translate(classicMask);
    return t.qtBody + QLatin1Char(';') + t.blank;
}

void MaskEdit::setEditMask(const QString& classicMask)
{
    classicMask_ = classicMask;
    if (classicMask.isEmpty()) {
        editable_.clear();
        digitPlace_.clear();
        keepLiterals_ = true;
        blank_ = QLatin1Char('_');
        setInputMask(QString());
        return;
    }
    const Translation t = translate(classicMask);
    editable_ = t.editable;
    digitPlace_ = t.digit;
    keepLiterals_ = t.keepLiterals;
    blank_ = t.blank;
    setInputMask(t.qtBody + QLatin1Char(';') + t.blank);
}

QString MaskEdit::text() const
{
    if (inputMask().isEmpty())
        return QLineEdit::text();
    // displayText() keeps every place, with the blank character in the empty
    // ones; the text has a space there instead.
    const QString shown = displayText();
    QString out;
    out.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const bool editable = i < editable_.size() ? editable_[i] : true;
        if (!editable && !keepLiterals_)
            continue;
        out += (editable && shown[i] == blank_) ? QChar(QLatin1Char(' ')) : shown[i];
    }
    return out;
}

void MaskEdit::setText(const QString& text)
{
    if (inputMask().isEmpty()) {
        QLineEdit::setText(text);
        return;
    }
    // A blank in a place to be typed is an empty place.
    QString in = text;
    for (qsizetype i = 0; i < in.size() && i < editable_.size(); ++i)
        if (editable_[i] && in[i] == QLatin1Char(' '))
            in[i] = blank_;
    QLineEdit::setText(in);
}

void MaskEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (!inputMask().isEmpty() && typed.size() == 1 && typed[0].isDigit() && typed[0].unicode() >= 128) {
        // The place the character would go to: the first place to type at or
        // after the cursor (or the start of the selection).
        qsizetype pos = hasSelectedText() ? selectionStart() : cursorPosition();
        while (pos < editable_.size() && !editable_[pos])
            ++pos;
        if (pos < digitPlace_.size() && digitPlace_[pos]) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void MaskEdit::clearToBlank() { QLineEdit::clear(); }

} // namespace ld::ui
