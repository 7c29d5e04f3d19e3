// loandebtor-admin: the administrator's tool for the embedded database.
//   init     --database FILE                 create a new database
//   add-user --database FILE --name N ...    add a user row
//   query    --database FILE [--now TS]      run one batch read from standard input
//   demo     --database FILE --contracts N [--seed S]   load a realistic data set
//   check    --database FILE                 list rows that belong to no contract
#include "demo_data.h"
#include "unmatched_rows.h"

#include "register/schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/dialect.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <iostream>

using namespace ld;

namespace {

int usage()
{
    std::cerr << "usage:\n"
                 "  loandebtor-admin init --database FILE\n"
                 "  loandebtor-admin add-user --database FILE --name NAME --password PASSWORD --section N\n"
                 "        [--profit CODE] [--faculty CODE] [--department CODE] [--job A|P]\n"
                 "        [--status Y] [--title TEXT] [--first-name TEXT] [--last-name TEXT]\n"
                 "  loandebtor-admin query --database FILE [--now 'yyyy-mm-dd hh:mm:ss'] < batch.sql\n"
                 "  loandebtor-admin demo --database FILE --contracts N [--seed S]\n"
                 "  loandebtor-admin check --database FILE\n";
    return 2;
}

// --key value pairs after the command word.
bool parseOptions(const QStringList& args, QMap<QString, QString>& options)
{
    for (int i = 2; i < args.size(); i += 2) {
        if (!args[i].startsWith(QLatin1String("--")) || i + 1 >= args.size())
            return false;
        options[args[i].mid(2)] = args[i + 1];
    }
    return true;
}

void fail(const QString& message)
{
    std::cerr << message.toStdString() << '\n';
}

// Opens the database; a file of an earlier version gets the column rules on
// the way, and the values it holds against them are listed once.
void openDatabase(db::Connection& connection)
{
    const QList<schema::RuleBreak> breaks = schema::openOrCreateEmbedded(connection);
    if (!breaks.isEmpty())
        fail(schema::ruleBreakReport(breaks));
}

int init(const QString& path)
{
    if (QFileInfo::exists(path)) {
        fail(QStringLiteral("%1 already exists; init makes new databases only").arg(path));
        return 1;
    }
    db::Connection connection(db::ConnectionSettings::embedded(path, true));
    schema::openOrCreateEmbedded(connection);
    std::cout << "created " << path.toStdString() << '\n';
    return 0;
}

int addUser(const QString& path, QMap<QString, QString> o)
{
    if (!o.contains("name") || !o.contains("password") || !o.contains("section"))
        return usage();
    bool ok = false;
    const int section = o["section"].toInt(&ok);
    if (!ok) {
        fail(QStringLiteral("--section must be a whole number"));
        return 2;
    }
    db::Connection connection(db::ConnectionSettings::embedded(path));
    openDatabase(connection);
    db::Query q(connection);
    auto text = [&](const char* key, const char* fallback) {
        return QLatin1Char('\'') + db::sqlText(o.value(QLatin1String(key), QString::fromUtf8(fallback))) + QLatin1Char('\'');
    };
    q.add(QStringLiteral("INSERT INTO TLDR_User (UserName, password, User_status, Profit_code, Fact_code, Dept_Code, "
                         "Job_Code, section, U_Surname, U_F_Name, U_L_Name)"));
    q.add(QStringLiteral("VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11)")
              .arg(text("name", ""), text("password", ""), text("status", "Y"), text("profit", "01"),
                   text("faculty", ""), text("department", ""), text("job", "A"), QString::number(section),
                   text("title", ""), text("first-name", ""), text("last-name", "")));
    q.execSQL();
    std::cout << "added user " << o["name"].toStdString() << '\n';
    return 0;
}

int demo(const QString& path, const QMap<QString, QString>& o)
{
    bool ok = false;
    const int contracts = o.value("contracts").toInt(&ok);
    if (!ok || contracts < 0)
        return usage();
    const qulonglong seed = o.value("seed", "1").toULongLong(&ok);
    if (!ok)
        return usage();
    db::Connection connection(db::ConnectionSettings::embedded(path, true));
    openDatabase(connection);
    admin::loadDemoData(connection, contracts, seed);
    std::cout << "loaded " << contracts << " contracts into " << path.toStdString() << '\n';
    return 0;
}

// Whether the batch's last statement returns rows, judged on the statement
// SQLite will run (comments and DECLARE/SET lines already gone).
bool returnsRows(const QString& batch)
{
    const db::dialect::TranslatedBatch translated = db::dialect::translate(batch);
    if (translated.statements.empty())
        return false;
    QString sql = translated.statements.back().sql.trimmed();
    while (sql.startsWith(QLatin1Char('(')))
        sql = sql.mid(1).trimmed();
    const QString first = sql.section(QRegularExpression(QStringLiteral("[\\s(]")), 0, 0);
    return first.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0
        || first.compare(QLatin1String("WITH"), Qt::CaseInsensitive) == 0
        || first.compare(QLatin1String("VALUES"), Qt::CaseInsensitive) == 0;
}

int query(const QString& path, const QMap<QString, QString>& o)
{
    db::ConnectionSettings settings = db::ConnectionSettings::embedded(path);
    if (o.contains("now")) {
        const QDateTime now = QDateTime::fromString(o["now"], QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!now.isValid()) {
            fail(QStringLiteral("--now takes 'yyyy-mm-dd hh:mm:ss'"));
            return 2;
        }
        settings.fixedClock = now;
    }
    QTextStream in(stdin);
    in.setEncoding(QStringConverter::Utf8);
    const QString batch = in.readAll();
    db::Connection connection(settings);
    openDatabase(connection);
    db::Query q(connection);
    for (const QString& line : batch.split(QLatin1Char('\n')))
        q.add(line);
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    if (!returnsRows(batch)) {
        q.execSQL();
        out << q.rowsAffected() << " row(s) affected\n";
        return 0;
    }
    q.open();
    out << q.fieldNames().join(QLatin1Char('\t')) << '\n';
    for (q.first(); !q.eof(); q.next()) {
        QStringList values;
        for (int i = 0; i < q.fieldCount(); ++i)
            values << q.field(i).asString();
        out << values.join(QLatin1Char('\t')) << '\n';
    }
    return 0;
}

// Lists the repayment, voucher and inspection rows whose profit centre and
// contract number name no contract; exit 0 when there are none, 1 when there
// are (the reports leave them out of every figure).
int check(const QString& path)
{
    db::Connection connection(db::ConnectionSettings::embedded(path));
    connection.open();
    const std::vector<admin::UnmatchedRow> rows = admin::findUnmatchedRows(connection);
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    if (rows.empty()) {
        out << "every repayment, voucher and inspection row belongs to a contract of its profit centre\n";
        return 0;
    }
    out << "table\tProfit_code\tContract_id\tnumber\tamount\tcontract held by\n";
    for (const admin::UnmatchedRow& r : rows)
        out << r.table << '\t' << r.profit << '\t' << r.contract << '\t' << r.number << '\t' << r.amount.plain()
            << '\t' << (r.heldBy.isEmpty() ? QStringLiteral("-") : r.heldBy.join(QLatin1Char(','))) << '\n';
    out << rows.size() << " row(s) belong to no contract of their profit centre and count in no report\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return usage();
    QMap<QString, QString> options;
    if (!parseOptions(args, options) || !options.contains("database"))
        return usage();
    const QString command = args[1];
    const QString path = options["database"];
    try {
        if (command == QLatin1String("init"))
            return init(path);
        if (command == QLatin1String("add-user"))
            return addUser(path, options);
        if (command == QLatin1String("query"))
            return query(path, options);
        if (command == QLatin1String("demo"))
            return demo(path, options);
        if (command == QLatin1String("check"))
            return check(path);
    } catch (const db::DbError& e) {
        fail(e.message());
        return 1;
    } catch (const db::ConversionError& e) {
        fail(e.message());
        return 1;
    }
    return usage();
}
