/*
 * Keeps the Dialogs implementation in use in a function-local static, which starts as
 * MessageBoxDialogs; install() swaps in another and returns the old one so a test can restore it.
 * Each message box is parented on the active window, titled with the application's display name,
 * and has its "\r" line breaks turned into "\n".
 */
#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace ld::ui {

namespace {
std::unique_ptr<Dialogs>& current()
{
    static std::unique_ptr<Dialogs> dialogs = std::make_unique<MessageBoxDialogs>();
    return dialogs;
}

// Null when no window of the program is active; the box then has no parent.
QWidget* parentWindow() { return QApplication::activeWindow(); }

// The program's texts write line breaks as "\r"; Qt breaks lines on "\n".
QString forDisplay(const QString& text)
{
    QString t = text;
    // "\r\n" goes first so that it becomes one line break, not two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}
} // namespace

Dialogs& Dialogs::instance() { return *current(); }

std::unique_ptr<Dialogs> Dialogs::install(std::unique_ptr<Dialogs> dialogs)
{
    // The previous implementation ends up in the argument and is handed back; a reference taken
    // from instance() before the swap lives only as long as that returned pointer.
    std::swap(current(), dialogs);
    return dialogs;
}

void MessageBoxDialogs::information(const QString& text)
{
    QMessageBox::information(parentWindow(), QApplication::applicationDisplayName(), forDisplay(text));
}

bool MessageBoxDialogs::confirm(const QString& text)
{
    return QMessageBox::question(parentWindow(), QApplication::applicationDisplayName(), forDisplay(text),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        == QMessageBox::Ok;
}

bool MessageBoxDialogs::question(const QString& text)
{
    // No is the default, so Enter on this box answers No.
    return QMessageBox::question(parentWindow(), QApplication::applicationDisplayName(), forDisplay(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void MessageBoxDialogs::error(const QString& text)
{
    QMessageBox::critical(parentWindow(), QApplication::applicationDisplayName(), forDisplay(text));
}

} // namespace ld::ui
