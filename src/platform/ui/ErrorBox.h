#pragma once
// The application's standard error box: the one place that catches the
// errors a handler does not catch itself. A database error, a conversion
// error or any other standard exception thrown out of an event handler ends
// that action (statements already run stay done) and its own text is shown
// in an error box through the Dialogs service.
#include <QApplication>
#include <exception>
#include <utility>

namespace ld::ui {

class ErrorBoxApplication : public QApplication {
    Q_OBJECT
public:
    ErrorBoxApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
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

} // namespace ld::ui
