// Every column of the embedded database takes what the division's server
// takes: int, money and nvarchar(n) values are converted or refused as the
// server does, and a file made before these rules gets them without losing a
// row. The cases are made from the schema's own table of column types, which
// must agree with the server's script.
#include "register/schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ld;
using schema::ColumnKind;

namespace {

// These are the server's error texts word for word, since errorOf returns the database's message
// and the tests compare it exactly.
const QString kTruncated = QStringLiteral("String or binary data would be truncated.");
const QString kIntOverflow = QStringLiteral("Arithmetic overflow error converting expression to data type int.");
const QString kNumericOverflow = QStringLiteral("Arithmetic overflow error converting expression to data type numeric.");
const QString kNotNumeric = QStringLiteral("Error converting data type varchar to numeric.");

// Builds a text literal by putting the result of db::sqlText between single quotes.
QString quoted(const QString& s) { return QLatin1Char('\'') + db::sqlText(s) + QLatin1Char('\''); }

// n characters of Thai with vowel and tone marks, each of which counts as a character.
QString thai(int n)
{
    const QString cycle = QStringLiteral("กิ่งน้ำใจ");
    QString out;
    while (out.size() < n)
        out += cycle;
    return out.left(n);
}

QList<schema::ColumnType> columnsOf(const QString& table)
{
    QList<schema::ColumnType> out;
    for (const schema::ColumnType& c : schema::columnTypes())
        if (c.table == table)
            out << c;
    return out;
}

schema::ColumnType columnType(const QString& table, const QString& column)
{
    for (const schema::ColumnType& c : columnsOf(table))
        if (c.column == column)
            return c;
    // When no column matches, a default-built ColumnType is returned.
    return {};
}

// A value every column of its kind takes unchanged.
QString goodLiteral(const schema::ColumnType& c)
{
    switch (c.kind) {
    case ColumnKind::Text:
        return QStringLiteral("'1'");
    case ColumnKind::Int:
        return QStringLiteral("1");
    case ColumnKind::Money:
        return QStringLiteral("1.5");
    case ColumnKind::Date:
        return QStringLiteral("'2024-01-31'");
    }
    return {};
}

// INSERT of one row of `table`: every column good except `column`, which gets `literal`.
QString insertRow(const QString& table, const QString& column, const QString& literal)
{
    QStringList names, values;
    for (const schema::ColumnType& c : columnsOf(table)) {
        names << c.column;
        values << (c.column == column ? literal : goodLiteral(c));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), values.join(", "));
}

} // namespace

class TestColumnRules : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Errors are raised as db::DbError, which errorOf turns into the returned message.
    static void run(db::Connection& c, const QString& sql)
    {
        db::Query q(c);
        q.add(sql);
        q.execSQL();
    }
    static QString scalar(db::Connection& c, const QString& sql)
    {
        db::Query q(c);
        q.add(sql);
        q.open();
        // Returns a null string when the query gives no row, or else the first column of the first
        // row as text.
        return q.eof() ? QString() : q.field(0).asString();
    }
    // "" when the statement ran, else the database's message.
    static QString errorOf(db::Connection& c, const QString& sql)
    {
        try {
            run(c, sql);
            return {};
        } catch (const db::DbError& e) {
            return e.message();
        }
    }

    // openOrCreateEmbedded creates the schema in the new file before the connection is returned.
    std::unique_ptr<db::Connection> newDatabase(const QString& name)
    {
        auto c = std::make_unique<db::Connection>(db::ConnectionSettings::embedded(dir.filePath(name), true));
        schema::openOrCreateEmbedded(*c);
        return c;
    }

    // One database is shared by all data rows; each row first empties its table so earlier rows
    // cannot affect the count or the stored value.
    std::unique_ptr<db::Connection> shared;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        shared = newDatabase(QStringLiteral("rules.db"));
    }

    // The schema's table of column types is the server's script, column for column.
    void columnTypesAreTheServersScript()
    {
        QFile file(QStringLiteral(LD_FIXTURES_DIR "/../../sql/create_database.sql"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString script = QString::fromUtf8(file.readAll());
        static const QRegularExpression tableHead(QStringLiteral("^CREATE TABLE (\\w+) \\($"));
        static const QRegularExpression columnLine(QStringLiteral("^  (\\w+) (nvarchar\\((\\d+)\\)|int|money|date) (NOT NULL|NULL),?$"));
        QStringList fromScript, fromSchema;
        QString table;
        for (const QString& line : script.split(QLatin1Char('\n'))) {
            if (const auto m = tableHead.match(line); m.hasMatch())
                table = m.captured(1);
            else if (const auto m = columnLine.match(line); m.hasMatch())
                fromScript << QStringLiteral("%1.%2 %3 %4").arg(table, m.captured(1), m.captured(2), m.captured(4));
        }
        for (const schema::ColumnType& c : schema::columnTypes()) {
            // The schema's entry is written in the script's own spelling, such as nvarchar(n), so
            // the two lists can be compared as plain strings.
            const QString type = c.kind == ColumnKind::Text ? QStringLiteral("nvarchar(%1)").arg(c.length)
                : c.kind == ColumnKind::Int                 ? QStringLiteral("int")
                : c.kind == ColumnKind::Money               ? QStringLiteral("money")
                                                            : QStringLiteral("date");
            fromSchema << QStringLiteral("%1.%2 %3 %4").arg(c.table, c.column, type, c.notNull ? "NOT NULL" : "NULL");
        }
        // The lists are compared in order, so the schema must list tables and columns in the same
        // order as the script.
        QCOMPARE(fromSchema, fromScript);
        // The count of 85 text columns makes the test fail if both lists lose text columns
        // together.
        QCOMPARE(fromSchema.filter(QStringLiteral("nvarchar")).size(), 85);
    }

    // For every int, money and nvarchar column: the value given on insert
    // and on update, and what the column then holds or the server's message.
    void everyColumnTakesTheServersValues_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("stored");  // what the column holds after it
        QTest::addColumn<QString>("refusal"); // or the server's message
        for (const schema::ColumnType& c : schema::columnTypes()) {
            auto add = [&](const char* what, const QString& literal, const QString& stored, const QString& refusal) {
                QTest::addRow("%s.%s %s", qPrintable(c.table), qPrintable(c.column), what)
                    << c.table << c.column << literal << stored << refusal;
            };
            // Int truncates toward zero, so 12.75 is stored as 12 and -12.75 as -12, and accepts
            // 2147483647 but not one more. Money keeps four decimals, rounding 12.345678 to
            // 12.3457 and '0.00005' to 0.0001. '' becomes 0 in both types. Text accepts n
            // characters and refuses n+1, Latin or Thai.
            switch (c.kind) {
            case ColumnKind::Int:
                add("abc", "'abc'", {}, "Conversion failed when converting the varchar value 'abc' to data type int.");
                add("2147483648", "2147483648", {}, kIntOverflow);
                add("-2147483649", "-2147483649", {}, kIntOverflow);
                add("2147483647", "2147483647", "2147483647", {});
                add("12.75", "12.75", "12", {});
                add("-12.75", "-12.75", "-12", {});
                add("empty", "''", "0", {});
                break;
            case ColumnKind::Money:
                add("abc", "'abc'", {}, kNotNumeric);
                add("1e15", "1000000000000000", {}, kNumericOverflow);
                add("-1e15", "-1000000000000000.5", {}, kNumericOverflow);
                add("15 digits", "999999999999999", "999999999999999", {});
                add("12.345678", "12.345678", "12.3457", {});
                add("quoted 0.00005", "'0.00005'", "0.0001", {});
                add("empty", "''", "0", {});
                break;
            case ColumnKind::Text:
                add("n+1 Latin", quoted(QString(c.length + 1, QLatin1Char('x'))), {}, kTruncated);
                add("n+1 Thai", quoted(thai(c.length + 1)), {}, kTruncated);
                add("n Thai", quoted(thai(c.length)), thai(c.length), {});
                break;
            case ColumnKind::Date:
                break; // checked by the date tests of the statements
            }
        }
    }
    void everyColumnTakesTheServersValues()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, literal);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        db::Connection& c = *shared;
        // Each data row starts from an empty table, so the count after the insert is 1 or 0.
        run(c, "DELETE FROM " + table);

        // Insert.
        QCOMPARE(errorOf(c, insertRow(table, column, literal)), refusal);
        QCOMPARE(scalar(c, "SELECT COUNT(*) FROM " + table), refusal.isEmpty() ? "1" : "0");
        if (refusal.isEmpty())
            QCOMPARE(scalar(c, QStringLiteral("SELECT %1 FROM %2").arg(column, table)), stored);

        // Update of that column alone.
        run(c, "DELETE FROM " + table);
        run(c, insertRow(table, QString(), QString()));
        QCOMPARE(errorOf(c, QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, column, literal)), refusal);
        // On a refused update the column must keep its good value, read back through the database
        // so it is in the form the column stores, such as money's 1.5.
        const QString expected = refusal.isEmpty() ? stored : scalar(c, "SELECT " + goodLiteral(columnType(table, column)));
        QCOMPARE(scalar(c, QStringLiteral("SELECT %1 FROM %2").arg(column, table)), expected);
    }
    // A file made before the rules: every row stays, values the server
    // would have stored otherwise are converted, values it would refuse are
    // kept and reported once, and from then on the rules hold.
    void olderFileKeepsEveryRowAndGetsTheRules()
    {
        const QString path = dir.filePath(QStringLiteral("older.db"));
        // The remark is 151 characters, one more than the limit named in the report.
        const QString longRemark = thai(151);
        {
            db::Connection old(db::ConnectionSettings::embedded(path, true));
            old.open();
            QFile file(QStringLiteral(LD_FIXTURES_DIR "/schema_before_column_rules.sql"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The fixture is split on ";\n" into single statements, since run executes one
            // statement at a time.
            for (const QString& statement : QString::fromUtf8(file.readAll()).split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
                run(old, statement);
            run(old, "INSERT INTO TLDR_Version (Version_NO) VALUES ('13.0')");
            run(old, "INSERT INTO TLDR_User (UserName, section) VALUES ('somchai', 90), ('wichai', 2147483648)");
            const QString contract = QStringLiteral(
                "INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, order_no, loan_date, NoDate_loan, loan_money, "
                "song_chai_money, remark2) VALUES ('01', '%1', %2, '2024-01-31', %3, %4, %5, %6)");
            // Arguments fill order_no, NoDate_loan, loan_money, song_chai_money and remark2 in
            // that order. The third contract gives '', 12.75, '', 12.345678, which the rules later
            // turn into 0|12|0|12.3457.
            run(old, contract.arg("01/2566", "1", "30", "1500.5", "0", "'ยืมทดรอง'"));
            run(old, contract.arg("02/2566", "'abc'", "30", "200", "0", quoted(longRemark)));
            run(old, contract.arg("03/2566", "''", "12.75", "''", "12.345678", "NULL"));
            run(old, "INSERT INTO TLD_Received (Profit_code, Contract_id, Order_no, Amount_received) VALUES ('01', '03/2566', 1, '')");
            // user_version 0 confirms the file starts as one the rules have not yet been applied
            // to.
            QCOMPARE(scalar(old, "PRAGMA user_version"), QStringLiteral("0"));
        }

        db::Connection c(db::ConnectionSettings::embedded(path));
        const QList<schema::RuleBreak> breaks = schema::openOrCreateEmbedded(c);
        QStringList found;
        for (const schema::RuleBreak& b : breaks)
            found << QStringLiteral("%1 [%2] %3 = %4").arg(b.table, b.row, b.column, b.value);
        QCOMPARE(found, (QStringList{
                            "TLDR_User [rowid = 2] section = 2147483648",
                            "TLD_Main_LoanDebtor [Profit_code = 01, Contract_id = 02/2566] order_no = abc",
                            "TLD_Main_LoanDebtor [Profit_code = 01, Contract_id = 02/2566] remark2 = " + longRemark,
                        }));
        QVERIFY(schema::ruleBreakReport(breaks).contains(QStringLiteral("ข้อความยาวเกิน 150 ตัวอักษร")));

        // Every row is there; '' and the fractions are stored as the server stores them.
        QCOMPARE(scalar(c, "SELECT COUNT(*) FROM TLD_Main_LoanDebtor"), QStringLiteral("3"));
        QCOMPARE(scalar(c, "SELECT COUNT(*) FROM TLDR_User"), QStringLiteral("2"));
        QCOMPARE(scalar(c, "SELECT COUNT(*) FROM TLD_Received"), QStringLiteral("1"));
        QCOMPARE(scalar(c, "SELECT remark2 FROM TLD_Main_LoanDebtor WHERE Contract_id = '02/2566'"), longRemark);
        QCOMPARE(scalar(c, "SELECT CONCAT(order_no, '|', NoDate_loan, '|', loan_money, '|', song_chai_money) "
                           "FROM TLD_Main_LoanDebtor WHERE Contract_id = '03/2566'"),
                 QStringLiteral("0|12|0|12.3457"));
        QCOMPARE(scalar(c, "SELECT Amount_received FROM TLD_Received"), QStringLiteral("0"));
        QCOMPARE(scalar(c, "SELECT loan_money FROM TLD_Main_LoanDebtor WHERE Contract_id = '01/2566'"), QStringLiteral("1500.5"));

        // The rules hold now; the kept row still takes changes to its other columns.
        QCOMPARE(errorOf(c, "UPDATE TLD_Main_LoanDebtor SET remark2 = " + quoted(longRemark) + " WHERE Contract_id = '01/2566'"), kTruncated);
        QCOMPARE(errorOf(c, "UPDATE TLD_Main_LoanDebtor SET song_chai_money = 50 WHERE Contract_id = '02/2566'"), QString());
        QCOMPARE(errorOf(c, "INSERT INTO TLDR_User (UserName, section) VALUES ('x', 2147483648)"), kIntOverflow);
        // The date rule, the indexes and the keys came through the rebuild.
        run(c, "INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, loan_date) VALUES ('01', '04/2566', '')");
        QCOMPARE(scalar(c, "SELECT loan_date FROM TLD_Main_LoanDebtor WHERE Contract_id = '04/2566'"), QStringLiteral("1900-01-01"));
        QVERIFY(errorOf(c, "INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, loan_date) VALUES ('01', '05/2566', '2024-02-30')")
                    .startsWith(QStringLiteral("Conversion failed when converting date")));
        QVERIFY(!errorOf(c, "INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id) VALUES ('01', '01/2566')").isEmpty());
        QCOMPARE(scalar(c, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'ix_%'"), QStringLiteral("15"));

        // Once only.
        c.close();
        db::Connection again(db::ConnectionSettings::embedded(path));
        QVERIFY(schema::openOrCreateEmbedded(again).isEmpty());
        QCOMPARE(scalar(again, "SELECT COUNT(*) FROM TLD_Main_LoanDebtor"), QStringLiteral("4"));
    }
};

QTEST_GUILESS_MAIN(TestColumnRules)
#include "test_column_rules.moc"
