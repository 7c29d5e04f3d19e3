#pragma once
// The statements of the inspection window, built without widgets: the window
// reads its boxes into plain structs and hands values to these builders, and
// tests can check a statement line by line.
//
// A contract is named by its profit centre and its number together; every
// statement below that reads or writes a contract's inspection records or
// their status rows takes both.
#include "platform/text/Money.h"

#include <QString>
#include <optional>

namespace ld::db {
class Query;
}

namespace ld::entry {

// The search criteria: each one set narrows the list.
struct InspectionSearch {
    std::optional<QString> contract;   // equal
    std::optional<QString> object;     // contains
    std::optional<QString> borrower;   // contains
    std::optional<Money> loanMoney;    // equal
    std::optional<QString> bookNo;     // contains
    std::optional<QString> receiveNo;  // equal
    std::optional<QString> debtNumber; // equal
    std::optional<QString> deptCode;   // equal
    bool notRepaidOnly = false;        // repaid less than lent
};
// The contract list statement, newest contract number first, over every
// profit centre.
void addInspectionContractSearch(db::Query& query, const InspectionSearch& search);

// One contract with its department (the department of the contract's own
// profit centre).
void addInspectedContract(db::Query& query, const QString& profit, const QString& contract);
// Just the contract, to learn that it is still there.
void addContractExists(db::Query& query, const QString& profit, const QString& contract);

// The inspection records of a contract, in the database's order.
void addInspectionRecords(db::Query& query, const QString& profit, const QString& contract);
// The same, ordered by number: the last row holds the highest number.
void addInspectionRecordNumbers(db::Query& query, const QString& profit, const QString& contract);
// One inspection record.
void addInspectionRecord(db::Query& query, const QString& profit, const QString& contract, qint64 orderNo);

// The record entry panel as typed.
struct InspectionRecordInput {
    QString receiptDate; // BE date mask text, stored as typed
    QString documentNo;  // required
    QString amount;      // with or without thousands commas
};
// A record as it is written: the amount read as a number.
struct InspectionRecordRow {
    QString receiptDate;
    QString documentNo;
    Money amount;
};
// The message of the check that fails ("" when none). Nothing is read here.
QString recordInputMissing(const InspectionRecordInput& input);
// Reads the amount; throws ConversionError for a text that is no number.
InspectionRecordRow inspectionRecordRow(const InspectionRecordInput& input);

// Who adds a record, and when.
struct EntryStamp {
    QString user;    // the session's UserName
    QString today;   // the session's Today_BE
    QString jobCode; // the session's Job_Code (records only)
};
// A new open record with no status yet.
void addInspectionRecordInsert(db::Query& query, const QString& profit, const QString& contract, qint64 orderNo,
                               const InspectionRecordRow& row, const EntryStamp& stamp);
// The three values the record entry panel edits.
void addInspectionRecordUpdate(db::Query& query, const QString& profit, const QString& contract, qint64 orderNo,
                               const InspectionRecordRow& row);

// The status rows of one record, in the database's order.
void addStatusRows(db::Query& query, const QString& profit, const QString& contract, qint64 orderNo);
// The same, ordered by number: the last row holds the highest number.
void addStatusRowNumbers(db::Query& query, const QString& profit, const QString& contract, qint64 orderNo);

// One status row.
void addStatusRow(db::Query& query, const QString& profit, const QString& contract, qint64 orderNo,
                  qint64 detailNo);

struct StatusRow {
    QString date;   // BE date mask text, stored as typed
    QString status; // chosen or typed
    QString remark;
};
void addStatusInsert(db::Query& query, const QString& profit, const QString& contract, qint64 orderNo,
                     qint64 detailNo, const StatusRow& row, const EntryStamp& stamp);
// Copies the newest status onto its record.
void addLastStatusUpdate(db::Query& query, const QString& profit, const QString& contract, qint64 orderNo,
                         const QString& status);

// The statuses the status box offers to a profit centre.
void addStatusChoices(db::Query& query, const QString& profit);

// The number after the last row's `field` of an open query ordered by it;
// 1 when there is no row.
qint64 nextNumberAfterLast(db::Query& query, const QString& field);

} // namespace ld::entry
