#pragma once
#include <QString>
#include <stdexcept>

namespace ld {

// A typed value that cannot be read as the type asked for ("12a" as a number,
// a blank date mask as a year). Raised by the text helpers, the money type and
// the database layer's field readers; the standard error box shows its text.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace ld
