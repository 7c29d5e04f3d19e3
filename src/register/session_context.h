#pragma once
// The logged-in user's values, held in memory for the whole run and read by
// every window. The dates are filled by the main window's start-up sequence,
// the user values by the login; nothing clears them before the program ends.
#include <QString>

namespace ld {

struct SessionContext {
    // Start-up: today's date as the database server gives it.
    QString Today_BE;    // "dd/mm/yyyy", Buddhist-era year
    QString Today_AD;    // "dd/mm/yyyy", Gregorian year
    QString Fiscal_Year; // BE year; October to December count to the next year

    // Login: the user's row of TLDR_User.
    QString UserName;    // as typed in the login box
    QString Profit_code;
    QString Fact_code;
    QString Dept_Code;
    QString Job_Code;
    int section = 0;     // decides the visible menus; NULL reads 0
};

// The one session context of the run. Windows read it when they are created
// and when they build statements; tests may assign it directly.
SessionContext& session();

} // namespace ld
