#pragma once
// The standard error box. A database error, a conversion error or any other
// standard exception thrown out of a handler ends that action (statements
// already run stay done) and its own text is shown in an error box through
// the Dialogs service.
//
// The error is caught at the handler, before it could travel through Qt's
// signal or event code: windows connect every handler with connectGuarded()
// and run key handlers through onEnter() (EnterAsTab.h), both built on
// guarded(). ErrorBoxApplication::notify is only the last resort for an
// error that escaped anyway.
#include <QApplication>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace ld::ui {

class ErrorBoxApplication : public QApplication {
    Q_OBJECT
public:
    ErrorBoxApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // How many errors reached notify: handlers connected as they should be
    // leave it at 0.
    int errorsCaughtByNotify() const { return errorsCaughtByNotify_; }

private:
    int errorsCaughtByNotify_ = 0;
};

// The text the error box shows for an exception: the error's own message.
QString errorText(const std::exception& error);

// Shows the error box for the exception being handled (call inside catch).
void showCurrentError();

// Runs fn as the application runs a handler: an error thrown out of it ends
// it and is shown in the error box. True when fn ran to its end. Tests that
// call handlers directly use it to see what the user would see.
template <class F>
bool guarded(F&& fn)
{
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception&) {
        showCurrentError();
        return false;
    }
}

namespace detail {
// True when the slot can be called with the signal's arguments Args (for a
// member function, on the receiver). Qt offers a handler the signal's
// arguments and, if it does not take them, fewer: clicked(bool) reaches a
// slot that takes nothing.
template <class Receiver, class Slot, class... Args>
constexpr bool slotTakes()
{
    if constexpr (std::is_member_function_pointer_v<Slot>)
        return std::is_invocable_v<Slot, Receiver*, Args...>;
    else
        return std::is_invocable_v<Slot, Args...>;
}
} // namespace detail

// Connects a signal to a handler, as QObject::connect does, with the handler
// run inside guarded(): an error it throws ends it and shows in the error
// box, and never travels through Qt's signal code. The slot is a member
// function of the receiver or any callable (the receiver then only sets its
// lifetime). Every window connects its handlers this way:
//
//     ui::connectGuarded(btnSave3, &QPushButton::clicked, this, &TfrmX::btnSave3Click);
template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Receiver* receiver, Slot slot)
{
    return QObject::connect(
        sender, signal, receiver,
        [receiver, slot](auto&&... args) -> std::enable_if_t<detail::slotTakes<Receiver, Slot, decltype(args)...>()> {
            guarded([&] {
                if constexpr (std::is_member_function_pointer_v<Slot>)
                    std::invoke(slot, receiver, std::forward<decltype(args)>(args)...);
                else
                    std::invoke(slot, std::forward<decltype(args)>(args)...);
            });
        });
}

} // namespace ld::ui
