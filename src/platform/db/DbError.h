#pragma once
#include <QString>
#include <stdexcept>

namespace ld::db {

// A failure of the database: no connection, a statement the database refuses,
// a value it cannot convert. The text is the database's own message, shown as
// it stands by the application's standard error box.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A typed value that cannot be read as the type asked for ("12a" as a number,
// a blank date mask as a year). Raised by the field readers and the utilities.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace ld::db
