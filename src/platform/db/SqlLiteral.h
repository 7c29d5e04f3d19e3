#pragma once
// The two ways a value goes into a statement line, so that a line reads as
// the server will see it:
//
//     a.add(", loan_object =" + lit(object));      // , loan_object ='ไปราชการ'
//     a.add(", loan_money =" + num(amount));        // , loan_money =12500.00
//     a.add("And loan_object like " + lit("%" + typed + "%"));
//
// lit() quotes any text (typed, stored or the session's) with its own quotes
// doubled, so the stored text equals the text and no input can change the
// statement. num() writes a value already read as a number; a typed amount or
// count is parsed first (Money::parse, StrToInt), never put in as typed.
#include "Connection.h"
#include "platform/text/Money.h"

#include <QString>

namespace ld::db {

// 'text', quotes doubled: "a'b" gives 'a''b'.
inline QString lit(const QString& text) { return QLatin1Char('\'') + sqlText(text) + QLatin1Char('\''); }

// A whole number in decimal: 2, -7.
inline QString num(qint64 value) { return QString::number(value); }
// An amount with two decimals and no separators: 12500.00, -3.50.
inline QString num(Money amount) { return amount.plain(); }

} // namespace ld::db
