#include "EnterAsTab.h"

#include "ErrorBox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace ld::ui {

namespace {

bool isEnter(const QKeyEvent* key)
{
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

// One filter per control, owned by the control, so it goes when the control goes.
class EnterAsTabFilter : public QObject {
public:
    explicit EnterAsTabFilter(QWidget* control) : QObject(control), control_(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != control_ || !control_->isEnabled())
            return false;
        // The key release of Enter must not reach a button either (a
        // QPushButton in a dialog would click on it a second time).
        if (event->type() == QEvent::KeyRelease && isEnter(static_cast<QKeyEvent*>(event)))
            return qobject_cast<QAbstractButton*>(control_) != nullptr;
        if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent*>(event)))
            return false;
        if (auto* button = qobject_cast<QAbstractButton*>(control_))
            button->click();
        else
            moveFocusNext(control_);
        return true;
    }

private:
    QWidget* control_;
};

// The filter of onEnter(), owned by the box.
class EnterRule : public QObject {
public:
    EnterRule(QWidget* box, std::function<void()> handler) : QObject(box), box_(box), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent*>(event)))
            return false;
        guarded(handler_);
        return true;
    }

private:
    QWidget* box_;
    std::function<void()> handler_;
};

} // namespace

void onEnter(QWidget* box, std::function<void()> handler)
{
    if (!box)
        return;
    box->installEventFilter(new EnterRule(box, std::move(handler)));
}

void installEnterAsTab(QWidget* control)
{
    if (!control)
        return;
    control->installEventFilter(new EnterAsTabFilter(control));
}

void moveFocusNext(QWidget* from)
{
    if (!from)
        return;
    // A Tab key press given to the control: Qt moves the focus along the tab
    // chain of the control's window (or child window) before the control
    // itself sees the key, the same way a real Tab does.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(from, &tab);
}

} // namespace ld::ui
