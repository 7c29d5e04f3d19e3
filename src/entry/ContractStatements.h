#pragma once
// The statements of the loan register, built without widgets: the window
// reads its boxes into a ContractInput and hands values to these builders,
// and tests can check a statement line by line.
#include "platform/text/Money.h"

#include <QString>
#include <optional>

namespace ld::db {
class Query;
}

namespace ld::entry {

// What the entry panel holds, exactly as typed, read once from the boxes.
struct ContractInput {
    QString contract;      // "mm/yyyy" mask text, "  /    " when untouched
    QString department;    // the department box: "name[code]"
    QString facultyCode;
    QString borrower;
    QString loanDate;      // BE date mask texts, "  /  /    " when untouched
    QString successDate;
    QString dueDate;
    QString extendedDueDate;
    QString organizedDate; // stored as typed
    QString days;
    QString amount;        // with or without thousands commas
    QString importantDoc;
    QString object;
    QString bookNo;
    QString receiveNo;
    QString debtNumber;
    QString extendTime1;
    QString extendTime2;
    QString extendTime3;

    // The message of the first of the seven checks that fails, "" when all
    // pass. The amount is read here: a text that is no number throws
    // ConversionError; an empty box counts as 0 and fails.
    QString firstMissing() const;
};

// A contract as it is written: the dates as SQL dates, the days and the
// amount read as numbers.
struct ContractRow {
    QString profit;
    QString contract;
    QString deptCode;
    QString loanDate;
    QString successDate;
    QString dueDate;
    QString extendedDueDate;
    qint64 days = 0;
    Money amount;
    ContractInput typed;
};

// Reads the dates, the days and the amount of the input (throws
// ConversionError for a date box without a full date or a number that is
// none), so that nothing is written when one of them is wrong.
ContractRow contractRow(const ContractInput& input, const QString& profit);

// The contract `contract` of profit centre `profit`.
void addContractLookup(db::Query& query, const QString& profit, const QString& contract);
// A new contract entered on `today` (BE) by `user`, with nothing repaid yet.
void addContractInsert(db::Query& query, const ContractRow& row, const QString& today, const QString& user);
// Everything the entry panel changes in an existing contract.
void addContractUpdate(db::Query& query, const ContractRow& row);

// The criteria of the register's list: each set criterion narrows it.
struct ContractSearch {
    std::optional<QString> contract;   // equal
    std::optional<QString> object;     // contains
    std::optional<QString> receiveNo;  // contains
    std::optional<QString> dateEntry;  // equal, dd/mm/yyyy BE
    std::optional<QString> monthEntry; // the date of entry's mm/yyyy
};
// The list statement, newest contract number first.
void addContractSearch(db::Query& query, const ContractSearch& search);

// The log row of a deleted contract, from `contract` (open on the contract's
// row), deleted by `user` on `today` (BE) at `time` (hh:mm:ss).
void addDeletionLog(db::Query& query, const db::Query& contract, const QString& user, const QString& today,
                    const QString& time);
// The contract read before it is deleted (its values go into the log).
void addContractBeforeDelete(db::Query& query, const QString& profit, const QString& contract);
// Deletes the rows of `table` that belong to the contract.
void addContractRowsDelete(db::Query& query, const QString& table, const QString& profit, const QString& contract);

} // namespace ld::entry
