#pragma once
#include "platform/text/ConversionError.h"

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

// Field readers raise the text layer's conversion error.
using ld::ConversionError;

} // namespace ld::db
