/*
 * Builds each control of a window with its parent and object name in one call, then applies the
 * defaults for its kind: a minimum width, a length limit, right alignment, a buddy, a bold
 * enlarged font, or an editable list. Every builder passes its new widget through named, so all
 * kinds handle names the same way.
 */
#include "WidgetBuilders.h"

#include "MaskEdit.h"
#include "MoneyEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ld::ui {

namespace {

// Returns the widget it was given, so a builder can wrap its new expression. A null name leaves
// the object name unset, and the name is read as Latin-1.
template <class W>
W* named(W* widget, const char* name)
{
    if (name)
        widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setMinimumWidth(120);
    return b;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = named(new QLineEdit(parent), name);
    // A zero or negative length skips setMaxLength.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

MaskEdit* maskEdit(QWidget* parent, const char* name, const QString& classicMask)
{
    return named(new MaskEdit(classicMask, parent), name);
}

MoneyEdit* moneyEdit(QWidget* parent, const char* name)
{
    auto* e = named(new MoneyEdit(parent), name);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, QWidget* buddy)
{
    auto* l = named(new QLabel(caption, parent), name);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QLabel* heading(QWidget* parent, const char* name, const QString& caption, double scale)
{
    // Built through label with no buddy, so it gets the same name handling. The size is scaled
    // from the label's own font: with scale 1.6, a 9-point font becomes 14.4 points.
    auto* l = label(parent, name, caption);
    QFont font = l->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(true);
    l->setFont(font);
    return l;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    return named(new QCheckBox(caption, parent), name);
}

QRadioButton* radioButton(QWidget* parent, const char* name, const QString& caption)
{
    return named(new QRadioButton(caption, parent), name);
}

QComboBox* editableCombo(QWidget* parent, const char* name)
{
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace ld::ui
