#pragma once
// The error of every workbook operation that fails: a file that cannot be
// written or read, a workbook that is not one, a range address that does not
// parse, a value the file format cannot hold. It is a standard runtime error
// whose text (UTF-8) says what failed and where, so the application's
// standard error box shows it as it shows any other error.
#include <QString>
#include <stdexcept>

namespace ld::sheet {

class SheetError : public std::runtime_error {
public:
    explicit SheetError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace ld::sheet
