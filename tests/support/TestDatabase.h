#pragma once
// A fresh embedded database for one test: made from the schema in a
// temporary folder on first use, with the database clock fixed, so that a
// test starts from a known state and sees reproducible dates.
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace ld::test {

// One row of TLDR_User; texts are written as given (empty texts, not NULL),
// a status or section of nullopt as NULL.
struct UserRow {
    QString UserName;
    QString password;
    std::optional<QString> User_status = QStringLiteral("Y");
    QString Profit_code = QStringLiteral("01");
    QString Fact_code = QStringLiteral("10");
    QString Dept_Code = QStringLiteral("100101");
    QString Job_Code = QStringLiteral("A");
    std::optional<int> section = 90; // nullopt writes NULL
    QString U_Surname = QStringLiteral("นาย");
    QString U_F_Name = QStringLiteral("สมชาย");
    QString U_L_Name = QStringLiteral("ใจดี");
};

class TestDatabase {
public:
    // The database clock reads `clock` (what GETDATE() returns).
    explicit TestDatabase(const QDateTime& clock = QDateTime(QDate(2024, 3, 18), QTime(9, 30, 0)));
    ~TestDatabase();

    // The file of the database (made on the first call of connection()).
    QString path() const;
    // The settings the program would be given with --database and a fixed clock.
    db::ConnectionSettings settings() const;
    // The test's own connection to the database, created from the schema on first use.
    db::Connection& connection();

    // Runs one statement written in the server's dialect.
    void exec(const QString& sql);
    // The first column of the first row of a statement, as text ("" when no row).
    QString scalar(const QString& sql);
    // Adds a user row.
    void addUser(const UserRow& user);

private:
    QTemporaryDir dir_;
    QDateTime clock_;
    std::unique_ptr<db::Connection> connection_;
};

} // namespace ld::test
