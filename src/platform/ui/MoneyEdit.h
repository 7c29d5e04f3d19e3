#pragma once
// Amount boxes: on Enter the typed amount is tidied into the money format and
// the focus moves on as with Tab.
//
// The text is passed through DeleteComma, read as a decimal number and written
// back with thousands separators and exactly two decimals ("1,234.5" becomes
// "1,234.50", an empty box "0.00"). Other keys are not filtered: letters can be
// typed, and then the reading fails on Enter: the error box shows the
// conversion error, the text stays as typed and the focus stays in the box.
//
// The behaviour handles Enter itself, focus move included; a box that carries
// it needs no Enter-as-Tab behaviour as well.
#include <QLineEdit>

namespace ld::ui {

// The money format of a typed amount. Throws db::ConversionError when the text
// (commas removed) is not a number.
QString formatMoneyText(const QString& typed);

// Gives an existing line edit the amount-box behaviour. The behaviour object
// is a child of the box and goes with it.
void installMoneyBox(QLineEdit* edit);

// Tidies the box's amount as Enter does; false (and the error box shown) when
// the text is not a number, the text then left unchanged.
bool applyMoneyFormat(QLineEdit* edit);

// A line edit born with the amount-box behaviour.
class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget* parent = nullptr);
};

} // namespace ld::ui
