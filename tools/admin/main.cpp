// loandebtor-admin: the administrator's tool for the embedded database.
//   init     --database FILE                 create a new database
//   backup   --database FILE --to COPY       an online copy, checked before it is kept
//   restore  --from COPY --database FILE     put a checked copy in place of the database
//   check    --database FILE                 PRAGMA integrity_check, the version, and the
//                                            rows that belong to no contract
//   add-user --database FILE --name N ...    add a user row
//   query    --database FILE [--now TS]      run one batch read from standard input
//   demo     --database FILE --contracts N [--seed S]   load a realistic data set
#include "demo_data.h"
#include "unmatched_rows.h"

#include "register/schema.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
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
                 "  loandebtor-admin backup --database FILE --to COPY\n"
                 "  loandebtor-admin restore --from COPY --database FILE\n"
                 "  loandebtor-admin check --database FILE\n"
                 "  loandebtor-admin add-user --database FILE --name NAME --password PASSWORD --section N\n"
                 "        [--profit CODE] [--faculty CODE] [--department CODE] [--job A|P]\n"
                 "        [--status Y] [--title TEXT] [--first-name TEXT] [--last-name TEXT]\n"
                 "  loandebtor-admin query --database FILE [--now 'yyyy-mm-dd hh:mm:ss'] < batch.sql\n"
                 "  loandebtor-admin demo --database FILE --contracts N [--seed S]\n";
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
    // Messages of the database layer break their lines with \r, as a box does.
    std::cerr << QString(message).replace(QLatin1Char('\r'), QLatin1Char('\n')).toStdString() << '\n';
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
    // A file that an interrupted creation left empty is made anew.
    db::removeLeftovers(path);
    const db::FileState state = db::fileState(path);
    if (state != db::FileState::Missing && state != db::FileState::Blank) {
        fail(QStringLiteral("%1 already exists; init makes new databases only").arg(path));
        return 1;
    }
    db::createDatabaseFile(db::ConnectionSettings::embedded(path, true), schema::createNewDatabase);
    std::cout << (state == db::FileState::Blank ? "made anew " : "created ") << path.toStdString() << '\n';
    return 0;
}

bool samePath(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

int backup(const QString& path, const QMap<QString, QString>& o)
{
    if (!o.contains("to"))
        return usage();
    if (samePath(path, o["to"])) {
        fail(QStringLiteral("--to must name another file"));
        return 2;
    }
    db::copyDatabase(path, o["to"]);
    std::cout << "copied " << path.toStdString() << " to " << o["to"].toStdString() << " (integrity ok)\n";
    return 0;
}

int restore(const QString& path, const QMap<QString, QString>& o)
{
    if (!o.contains("from"))
        return usage();
    if (samePath(path, o["from"])) {
        fail(QStringLiteral("--from must name another file"));
        return 2;
    }
    // Replacing the file under a running program would leave it writing to
    // a file nobody sees any more.
    if (db::openElsewhere(path)) {
        fail(db::fileMessage(QStringLiteral("ฐานข้อมูลกำลังถูกใช้งานอยู่ ให้ปิดโปรแกรมทุกเครื่องก่อนกู้คืน"), path));
        return 1;
    }
    db::copyDatabase(o["from"], path, schema::requireCurrentVersion);
    std::cout << "restored " << path.toStdString() << " from " << o["from"].toStdString() << '\n';
    return 0;
}

int check(const QString& path)
{
    const QString result = db::integrityCheck(path);
    std::cout << "integrity " << result.toStdString() << '\n';
    if (result != QLatin1String("ok"))
        return 1;
    db::Connection connection(db::ConnectionSettings::embedded(path));
    connection.open();
    schema::requireCurrentVersion(connection);
    std::cout << "version " << schema::kRequiredVersion.toStdString() << '\n';
    // Repayment, voucher and inspection rows whose profit centre and contract
    // number name no contract: the reports leave them out of every figure.
    const std::vector<admin::UnmatchedRow> rows = admin::findUnmatchedRows(connection);
    if (rows.empty()) {
        std::cout << "every repayment, voucher and inspection row belongs to a contract of its profit centre\n";
        return 0;
    }
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    out << "table\tProfit_code\tContract_id\tnumber\tamount\tcontract held by\n";
    for (const admin::UnmatchedRow& r : rows)
        out << r.table << '\t' << r.profit << '\t' << r.contract << '\t' << r.number << '\t' << r.amount.plain()
            << '\t' << (r.heldBy.isEmpty() ? QStringLiteral("-") : r.heldBy.join(QLatin1Char(','))) << '\n';
    out << rows.size() << " row(s) belong to no contract of their profit centre and count in no report\n";
    return 1;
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
        if (command == QLatin1String("backup"))
            return backup(path, options);
        if (command == QLatin1String("restore"))
            return restore(path, options);
        if (command == QLatin1String("check"))
            return check(path);
        if (command == QLatin1String("add-user"))
            return addUser(path, options);
        if (command == QLatin1String("query"))
            return query(path, options);
        if (command == QLatin1String("demo"))
            return demo(path, options);
    } catch (const db::DbError& e) {
        fail(e.message());
        return 1;
    } catch (const db::ConversionError& e) {
        fail(e.message());
        return 1;
    }
    return usage();
}
