/*
 * Shows exceptions in the error box: notify wraps Qt's event delivery as a last resort and counts
 * what it catches, errorText takes the message of the known error types, and showCurrentError
 * rethrows the exception being handled to reach it.
 */
#include "ErrorBox.h"

#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"

namespace ld::ui {

ErrorBoxApplication::ErrorBoxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ErrorBoxApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception&) {
        // Qt's own frames were unwound: a handler was connected without
        // connectGuarded. The user still sees the error.
        ++errorsCaughtByNotify_;
        showCurrentError();
        return false;
    }
}

QString errorText(const std::exception& error)
{
    // The known types keep their message as a QString; any other exception's what() is read in the
    // local 8-bit encoding.
    if (const auto* db = dynamic_cast<const db::DbError*>(&error))
        return db->message();
    if (const auto* conversion = dynamic_cast<const db::ConversionError*>(&error))
        return conversion->message();
    return QString::fromLocal8Bit(error.what());
}

void showCurrentError()
{
    // Outside a catch there is nothing to rethrow, and a bare throw would end the program.
    if (!std::current_exception())
        return;
    try {
        throw;
    } catch (const std::exception& error) {
        showError(errorText(error));
    }
}

} // namespace ld::ui
