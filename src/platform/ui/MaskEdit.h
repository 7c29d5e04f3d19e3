#pragma once
// A line edit for masked input: dates "dd/mm/yyyy", months and contract
// numbers "mm/yyyy", years "yyyy".
//
// It takes the masks in their classic notation, "!99/99/0000;1;_":
//   - '0' a required digit, '9' an optional digit, '#' an optional digit or
//     sign, 'L'/'l' a required/optional letter, 'A'/'a' a required/optional
//     letter or digit, 'C'/'c' a required/optional character of any kind,
//     '>' upper case, '<' lower case, '<>' no case change, '\' takes the next
//     character literally, '_' a literal blank; anything else is a literal
//     ("/" included) and is part of the text;
//   - a leading '!' (how unfilled optional places are kept) has no further
//     effect here: every unfilled place reads as a blank;
//   - after ';' come whether literals are kept in the text ('1', the usual,
//     or '0') and, after a second ';', the character shown in empty places
//     while typing ('_').
// The mask is translated once into Qt's notation, where '9' and '0' mean the
// reverse (required and optional digit) and the tail would be misread.
//
// text() is the whole mask text with a blank in every unfilled place: an
// untouched date reads "  /  /    ", an untouched month "  /    ", an
// untouched year "    "; a typed date reads "05/03/2567". Windows compare a
// field with these blank texts to learn whether anything was entered.
#include <QLineEdit>

namespace ld::ui {

class MaskEdit : public QLineEdit {
    Q_OBJECT
    // The property reads and writes the mask text as text() does.
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    explicit MaskEdit(QWidget* parent = nullptr);
    MaskEdit(const QString& classicMask, QWidget* parent);

    // Takes a mask in the classic notation (see above); "" removes the mask.
    void setEditMask(const QString& classicMask);
    QString editMask() const { return classicMask_; }

    // The mask text: every place of the mask, blanks where nothing was typed,
    // literals included (unless the mask says not to keep them). Read it
    // through a MaskEdit pointer or the "text" property: QLineEdit::text()
    // itself drops the unfilled places ("//" for an untouched date).
    QString text() const;
    // Puts a text into the mask, literals included ("18/03/2567"); blanks
    // leave their places empty.
    void setText(const QString& text);
    // Empties every place, leaving the blank mask text.
    void clearToBlank();

    // True when every required place is filled.
    bool isComplete() const { return hasAcceptableInput(); }

    // The Qt input mask a classic mask becomes ("99/99/9999;_" for a date).
    static QString toQtMask(const QString& classicMask);

protected:
    // Digit places take the digits 0 to 9 only (Qt alone would also take Thai
    // digits, which no date or number reading accepts).
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString classicMask_;
    QChar blank_ = QLatin1Char('_');
    bool keepLiterals_ = true;
    // For each place of the mask text: true where the user types.
    QList<bool> editable_;
    // For each place: true where only a digit (or a sign) may be typed.
    QList<bool> digitPlace_;
};

} // namespace ld::ui
