#pragma once
// The statements of the repayment window, built without widgets, and the
// checks of a repayment row: the window reads its boxes into plain structs
// and hands values to these builders, so tests can run them on a database.
//
// A contract is named by its profit centre and its number together; every
// statement below that reads or writes a contract's repayments, its totals or
// its inspection records takes both.
#include "platform/text/Money.h"

#include <QString>

namespace ld::db {
class Query;
}

namespace ld::entry {

// The repayment rows of a contract, by number.
void addRepaymentRows(db::Query& query, const QString& profit, const QString& contract);
// The same, ordered by number: the last row holds the highest number.
void addRepaymentRowNumbers(db::Query& query, const QString& profit, const QString& contract);
// One repayment row.
void addRepaymentRow(db::Query& query, const QString& profit, const QString& contract, qint64 orderNo);
// The sum of the contract's repayment amounts, as one value `Total`.
void addRepaymentSum(db::Query& query, const QString& profit, const QString& contract);

// The repayment entry panel as typed.
struct RepaymentInput {
    QString dateReceived; // BE date mask text
    QString docType;      // "D", "I", "P", or what the row held when no button is chosen
    QString docTypeDate;  // BE date mask text, stored as typed
    QString docNo;
    QString deega;
    QString amount;       // with or without thousands commas
    QString voucherNo;
    QString jvDoc;
    QString detail;
};
// A repayment as it is written: the amount read as a number.
struct RepaymentRow {
    QString dateReceived;
    QString docType;
    QString docTypeDate;
    QString docNo;
    QString deega;
    Money amount;
    QString voucherNo;
    QString jvDoc;
    QString detail;
};
// Reads the amount (rounded to the satang); throws ConversionError for a text
// that is no number.
RepaymentRow repaymentRow(const RepaymentInput& input);

// True for a full "dd/mm/yyyy" Buddhist-era date the calendar has.
bool isCalendarBEDate(const QString& text);

// The money position the overrun guard weighs a repayment against: the boxes
// of the contract panel as they were shown, read to the satang.
struct MoneyPosition {
    QString loanText;           // the loan amount box as shown
    QString repaidAndVoucherText; // the voucher + repaid box as shown
    Money loan;
    Money repaidAndVoucher;
};
// The overrun message when the repayment would take repaid + voucher past the
// loan, "" when it does not. `amountText` is the amount box as typed; a new
// row has no old amount (`editing` false).
QString repaymentOverrunMessage(const MoneyPosition& position, const QString& amountText, Money amount,
                                bool editing, Money oldAmount);
// The overrun message of the voucher save, "" when repaid + voucher stay
// within the loan.
QString voucherOverrunMessage(Money loan, const QString& loanText, Money repaid, Money voucher,
                              const QString& voucherText);

void addRepaymentInsert(db::Query& query, const QString& profit, const QString& contract, qint64 orderNo,
                        const RepaymentRow& row, const QString& user, const QString& today);
void addRepaymentUpdate(db::Query& query, const QString& profit, const QString& contract, qint64 orderNo,
                        const RepaymentRow& row);
void addRepaymentDelete(db::Query& query, const QString& profit, const QString& contract, qint64 orderNo);
// Writes the contract's total repaid.
void addRepaidTotalUpdate(db::Query& query, const QString& profit, const QString& contract, Money total);

// Writes the voucher amount, voucher date and remark of the contract.
void addVoucherUpdate(db::Query& query, const QString& profit, const QString& contract, Money voucher,
                      const QString& voucherDate, const QString& remark);

// Closes an inspection record as repaid.
void addInspectionRecordClose(db::Query& query, const QString& profit, const QString& contract, qint64 orderNo);

} // namespace ld::entry
