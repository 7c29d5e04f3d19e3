/*
 * Gives each test its own embedded database file in a temporary folder, with a fixed clock. The
 * connection is made lazily: the first call to connection() opens it with settings() and opens or
 * creates the schema. exec, scalar and addUser all go through connection(), so any of them creates
 * the database. The folder and the connection live as long as the object.
 */
#include "TestDatabase.h"

#include "register/schema.h"
#include "platform/db/Query.h"

namespace ld::test {

TestDatabase::TestDatabase(const QDateTime& clock) : clock_(clock) {}

TestDatabase::~TestDatabase() = default;

QString TestDatabase::path() const { return dir_.filePath(QStringLiteral("test.db")); }

db::ConnectionSettings TestDatabase::settings() const
{
    db::ConnectionSettings s = db::ConnectionSettings::embedded(path(), true);
    s.fixedClock = clock_;
    return s;
}

db::Connection& TestDatabase::connection()
{
    if (!connection_) {
        connection_ = std::make_unique<db::Connection>(settings());
        schema::openOrCreateEmbedded(*connection_);
    }
    return *connection_;
}

void TestDatabase::exec(const QString& sql)
{
    db::Query q(connection());
    q.add(sql);
    q.execSQL();
}

QString TestDatabase::scalar(const QString& sql)
{
    db::Query q(connection());
    q.add(sql);
    q.open();
    // No row yields an empty text, which the caller cannot tell from an empty value.
    return q.eof() ? QString() : q.field(0).asString();
}

void TestDatabase::addUser(const UserRow& u)
{
    // Texts are quoted with db::sqlText escaping, so an empty text writes '' and never NULL.
    auto text = [](const QString& v) { return QStringLiteral("'") + db::sqlText(v) + QStringLiteral("'"); };
    // The values below must follow this column order one for one.
    exec(QStringLiteral("INSERT INTO TLDR_User (UserName, password, User_status, Profit_code, Fact_code, "
                        "Dept_Code, Job_Code, section, U_Surname, U_F_Name, U_L_Name) VALUES (")
         + QStringList{text(u.UserName), text(u.password), u.User_status ? text(*u.User_status) : QStringLiteral("NULL"), text(u.Profit_code),
                       text(u.Fact_code), text(u.Dept_Code), text(u.Job_Code),
                       u.section ? QString::number(*u.section) : QStringLiteral("NULL"), text(u.U_Surname),
                       text(u.U_F_Name), text(u.U_L_Name)}
               .join(QStringLiteral(", "))
         + QStringLiteral(")"));
}

} // namespace ld::test
