/*
 * Gives line edits the amount-box behaviour: an event filter owned by the box catches a plain
 * Enter, rewrites the text through formatMoneyText and moves the focus on only when the rewrite
 * succeeded. applyMoneyFormat is that rewrite on its own, usable without a key press; it turns a
 * conversion failure into the error box instead of letting the exception go further.
 */
#include "MoneyEdit.h"

#include "platform/text/TextHelpers.h"
#include "platform/text/Money.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/ErrorBox.h"

#include <QKeyEvent>

namespace ld::ui {

namespace {

class MoneyBoxBehaviour : public QObject {
public:
    explicit MoneyBoxBehaviour(QLineEdit* edit) : QObject(edit), edit_(edit) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != edit_ || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Enter with Shift, Ctrl or Alt passes on to the box untouched; the keypad flag alone
        // still counts as a plain Enter.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (applyMoneyFormat(edit_))
            moveFocusNext(edit_);
        // The Enter is consumed even when the amount was rejected, so the box itself never handles
        // it.
        return true;
    }

private:
    QLineEdit* edit_;
};

} // namespace

QString formatMoneyText(const QString& typed)
{
    return Money::parse(DeleteComma(typed)).format();
}

bool applyMoneyFormat(QLineEdit* edit)
{
    try {
        edit->setText(formatMoneyText(edit->text()));
        return true;
    } catch (const db::ConversionError& e) {
        showError(errorText(e));
        return false;
    }
}

void installMoneyBox(QLineEdit* edit)
{
    if (!edit)
        return;
    edit->installEventFilter(new MoneyBoxBehaviour(edit));
}

MoneyEdit::MoneyEdit(QWidget* parent) : QLineEdit(parent) { installMoneyBox(this); }

} // namespace ld::ui
