#pragma once
// The controls of a window, each made with its parent and its objectName (the
// name tests and the window's members use) in one line:
//
//     btnSave3 = ui::button(g, "btnSave3", QStringLiteral("บันทึกข้อมูล"));
//     edtBook_No3 = ui::lineEdit(g, "edtBook_No3", 30);
//     edtloan_date3 = ui::maskEdit(g, "edtloan_date3", ui::kDateMask);
//     edtloan_money3 = ui::moneyEdit(g, "edtloan_money3");
//
// A name may be nullptr for a control nobody looks up (a caption beside a box).
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ld::ui {

class MaskEdit;
class MoneyEdit;

// The classic masks of the windows' date, month and year boxes.
inline const QString kDateMask = QStringLiteral("!99/99/0000;1;_");
inline const QString kMonthMask = QStringLiteral("!99/0000;1;_");

// A command button, at least 120 pixels wide.
QPushButton* button(QWidget* parent, const char* name, const QString& caption);
// A text box; maxLength 0 leaves Qt's own limit.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength = 0);
// A masked box (see MaskEdit.h for the masks).
MaskEdit* maskEdit(QWidget* parent, const char* name, const QString& classicMask);
// An amount box: Enter formats the amount and moves on (see MoneyEdit.h).
MoneyEdit* moneyEdit(QWidget* parent, const char* name);
// A caption, tied to the box it names when `buddy` is given.
QLabel* label(QWidget* parent, const char* name, const QString& caption, QWidget* buddy = nullptr);
// A window's title line: bold, `scale` times the usual size.
QLabel* heading(QWidget* parent, const char* name, const QString& caption, double scale);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption);
QRadioButton* radioButton(QWidget* parent, const char* name, const QString& caption);
// A drop-down list the user may also type into; what is typed is read, never
// added to the list.
QComboBox* editableCombo(QWidget* parent, const char* name);

} // namespace ld::ui
