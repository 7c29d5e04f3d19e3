#pragma once
// A fresh embedded database for one test: made from the schema in a
// temporary folder, with the database clock fixed, and filled through the
// same kind of INSERT statements the program writes (typed texts quoted with
// their single quotes doubled, amounts as plain numbers, database dates as
// yyyy-mm-dd, BE dates as dd/mm/yyyy text).
#include "TestDatabase.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace ld::test {

// A value that may be NULL in the database.
using Opt = std::optional<QString>;

struct FacultyRow {
    QString profit = QStringLiteral("01");
    QString factCode;
    QString factName;
};

struct DepartmentRow {
    QString profit = QStringLiteral("01");
    QString deptCode;
    QString factCode;
    QString deptName;
    QString status = QStringLiteral("A");
    Opt vendorId = QString();
};

// One loan contract. Money fields hold the amount as the program writes it
// ("1000.10"); date fields hold yyyy-mm-dd; nullopt writes NULL.
struct ContractRow {
    QString profit = QStringLiteral("01");
    QString contractId;
    Opt dateEntry = QStringLiteral("01/03/2567");
    Opt factCode;
    Opt deptCode;
    Opt loanDate = QStringLiteral("2024-03-01");
    Opt successDate;
    Opt noDateLoan;
    Opt dueDate;
    Opt dueExtendDate;
    Opt importantDoc;
    Opt loanObject;
    Opt empName;
    Opt loanMoney = QStringLiteral("0");
    Opt songChaiMoney = QStringLiteral("0");
    Opt deegaMoney = QStringLiteral("0");
    Opt deegaDate = QString();
    Opt remark;
    Opt userEntry;
    Opt bookNo;
    Opt receiveNo;
    Opt organizedDate;
    Opt debtNumber;
    Opt extendTime;
};

// One repayment row; the order number is the next free one of the contract.
struct RepaymentRow {
    QString profit = QStringLiteral("01");
    QString contractId;
    QString dateReceived;      // BE text dd/mm/yyyy
    Opt docType;               // "D", "I", "P"
    QString amount;            // plain number
};

// One inspection record; the order number is the next free one of the contract.
struct InspectionRow {
    QString profit = QStringLiteral("01");
    QString contractId;
    QString bergMoney;         // plain number
    Opt lastStatus = QString();
    QString inspectionStatus = QStringLiteral("A");
    QString jobCode = QStringLiteral("A");
};

// The test database with helpers that add rows of every table.
class FixtureDb : public TestDatabase {
public:
    // The database clock reads `now` (what GETDATE() returns).
    explicit FixtureDb(const QDateTime& now = QDateTime(QDate(2024, 3, 18), QTime(10, 20, 30)));

    // False when the database could not be made; error() then says why.
    bool isValid() const { return error_.isEmpty(); }
    QString error() const { return error_; }

    // Runs one statement given as lines, for changes (in place of the
    // one-line exec of TestDatabase). Throws db::DbError.
    void exec(const QStringList& lines);
    // Number of rows of a table.
    int count(const QString& table);

    void addFaculty(const FacultyRow& row);
    void addDepartment(const DepartmentRow& row);
    void addContract(const ContractRow& row);
    void addRepayment(const RepaymentRow& row);
    void addInspection(const InspectionRow& row);

    // 'text' with single quotes doubled, or NULL.
    static QString text(const Opt& value);
    // The value unquoted (a number), or NULL.
    static QString number(const Opt& value);

private:
    // Highest number so far within (table, profit centre, contract) plus 1.
    int nextNumber(const QString& table, const QString& profit, const QString& contractId);

    QString error_;
    QHash<QString, int> lastNumber_;
};

} // namespace ld::test
