// Translated statements run on a real SQLite database with the functions and
// the collation registered: the results must be the server's.
#include "platform/db/DbError.h"
#include "platform/db/dialect.h"
#include "platform/db/sqlite_functions.h"

#include <QtTest>

#include <sqlite3.h>

using ld::db::DbError;
namespace dialect = ld::db::dialect;

namespace {

// GETDATE() on the connection made in init() answers this moment, written with its milliseconds as
// 2024-03-18 09:05:07.123.
const QDateTime kNow(QDate(2024, 3, 18), QTime(9, 5, 7, 123));

// "int:5", "real:0.3", "text:abc" or "null": a result and its storage class.
QString show(sqlite3_stmt* st, int column)
{
    // The default case covers SQLITE_TEXT and SQLITE_BLOB alike, read as UTF-8 with their byte
    // length.
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER:
        return QStringLiteral("int:") + QString::number(sqlite3_column_int64(st, column));
    case SQLITE_FLOAT:
        // The shortest form prints a double with the fewest digits that read back to it, so an
        // exact 0.3 shows as real:0.3, while plain double addition of 0.1 and 0.2 would show
        // 0.30000000000000004.
        return QStringLiteral("real:")
            + QString::number(sqlite3_column_double(st, column), 'g', QLocale::FloatingPointShortest);
    case SQLITE_NULL:
        return QStringLiteral("null");
    default:
        return QStringLiteral("text:")
            + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                                sqlite3_column_bytes(st, column));
    }
}

// Binds one translated parameter by its QVariant type: null, 64-bit integer, double, and anything
// else as UTF-8 text.
void bind(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (v.isNull())
        sqlite3_bind_null(st, index);
    else if (v.typeId() == QMetaType::LongLong)
        sqlite3_bind_int64(st, index, v.toLongLong());
    else if (v.typeId() == QMetaType::Double)
        sqlite3_bind_double(st, index, v.toDouble());
    else {
        const QByteArray t = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which matters because t is destroyed when
        // bind() returns.
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
}

} // namespace

// Each test runs translated T-SQL on a fresh in-memory database from init(), with the functions
// and the THAI_CI collation registered against the fixed clock kNow; rows(), value() and errorOf()
// read a batch's outcome as row texts, one cell or an error message.
class TestSqliteFunctions : public QObject {
    Q_OBJECT

private:
    // The in-memory database of the current test; cleanup() closes it and nulls the pointer.
    sqlite3* db_ = nullptr;

    // Translates and runs a batch; returns the rows of its last statement,
    // each row its columns shown and joined by " | ". Throws DbError.
    QStringList rows(const QString& tsql)
    {
        QStringList out;
        // translate() is called once for the whole batch, so the declared column types it reads
        // are those from before any statement in the batch runs; a table created in the same batch
        // is not yet among them.
        for (const auto& ts : dialect::translate(tsql, ld::db::declaredColumnTypes(db_)).statements) {
            // Each statement starts the list again, so only the last one's rows are returned.
            out.clear();
            sqlite3_stmt* st = nullptr;
            const QByteArray sql = ts.sql.toUtf8();
            if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
                throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)));
            // SQLite numbers parameters from 1, so params[0] binds to index 1.
            for (size_t i = 0; i < ts.params.size(); ++i)
                bind(st, int(i + 1), ts.params[i]);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                QStringList cols;
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    cols << show(st, c);
                out << cols.join(QStringLiteral(" | "));
            }
            // The statement is finalized before the step result is checked, so a failing step
            // still releases it; only SQLITE_DONE ends a statement normally.
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE)
                throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)));
        }
        return out;
    }

    QString value(const QString& tsql)
    {
        const QStringList r = rows(tsql);
        // One row gives that row; any other count, zero included, gives "(n rows)", which is how
        // the TOP test sees two rows.
        return r.size() == 1 ? r.first() : QStringLiteral("(%1 rows)").arg(r.size());
    }

    QString errorOf(const QString& tsql)
    {
        try {
            rows(tsql);
        } catch (const DbError& e) {
            return e.message();
        }
        // The marker a caller compares against when a statement must succeed.
        return QStringLiteral("(no error)");
    }

private slots:
    void init();
    void cleanup();

    void expressions_data();
    void expressions();
    void runtimeErrors_data();
    void runtimeErrors();
    void monthComparedWithTextOnAColumn();
    void exactSums();
    void overflow_data();
    void overflow();
    void conversions_data();
    void conversions();
    void declaredColumnTypes();
    void longChainsRun();
    void sumOverWindow();
    void concatOfDatesOnAColumn();
    void like_data();
    void like();
    void likeOverManyRowsWithOnePattern();
    void thaiOrder();
    void thaiEquality_data();
    void thaiEquality();
    void groupingIgnoresCaseAndTrailingBlanks();
    void clockIsTheConnections();
    void outstandingByFacultyReport();
};

void TestSqliteFunctions::init()
{
    QCOMPARE(sqlite3_open(":memory:", &db_), SQLITE_OK);
    // The lambda is this connection's GETDATE() source and always answers kNow.
    ld::db::registerFunctions(db_, [] { return kNow; });
}

void TestSqliteFunctions::cleanup()
{
    sqlite3_close(db_);
    db_ = nullptr;
}

void TestSqliteFunctions::expressions_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("expected");

    // + joins texts and adds numbers.
    QTest::newRow("texts join") << "SELECT '2567'+'03'+'05'" << "text:25670305";
    QTest::newRow("year plus 543") << "SELECT YEAR('2024-03-18')+543" << "int:2567";
    // A number meeting a numeric text converts the text: 5 + '3' is 8, 1.5 + '2.25' is 3.75.
    QTest::newRow("number plus numeric text") << "SELECT 5 + '3'" << "int:8";
    QTest::newRow("decimal plus decimal text") << "SELECT 1.5 + '2.25'" << "real:3.75";
    // A whole amount of money is stored as an integer; a quoted decimal
    // amount still meets it as money.
    QTest::newRow("whole amount minus decimal text") << "SELECT 10000 - '0.50'" << "real:9999.5";
    QTest::newRow("whole amount plus decimal text") << "SELECT '2500.25' + 7500" << "real:10000.25";
    // NULL with any operand gives NULL; ISNULL replaces it first, so 0 + 2 gives int:2.
    QTest::newRow("null plus text") << "SELECT NULL + 'a'" << "null";
    QTest::newRow("isnull sums") << "SELECT ISNULL(NULL,0)+ISNULL(2,0)" << "int:2";
    // Decimal literals add exactly: 1000.10 + 0.20 equals 1000.30 both when shown and when
    // compared.
    QTest::newRow("money adds exactly") << "SELECT 1000.10+0.20" << "real:1000.3";
    QTest::newRow("money adds exactly, compared")
        << "SELECT CASE WHEN 1000.10+0.20 = 1000.30 THEN 'equal' ELSE 'differ' END" << "text:equal";
    QTest::newRow("tenths add exactly") << "SELECT 0.1+0.2" << "real:0.3";
    QTest::newRow("money subtracts exactly") << "SELECT 1000.30-0.20-1000.10" << "real:0";
    QTest::newRow("subtraction of integers") << "SELECT 10 - -3" << "int:13";
    // From '05/03/2567' SUBSTRING(x,7,4) is 2567, (x,4,2) is 03 and (x,1,2) is 05, giving the
    // year-month-day key 25670305.
    QTest::newRow("key of a BE date text")
        << "SELECT SUBSTRING(x,7,4)+SUBSTRING(x,4,2)+SUBSTRING(x,1,2) FROM (SELECT '05/03/2567' AS x)"
        << "text:25670305";
    // Compared as text, 25670305 is below '25670318', giving 1; the report test filters receipts
    // the same way.
    QTest::newRow("key compared as text")
        << "SELECT SUBSTRING(x,7,4)+SUBSTRING(x,4,2)+SUBSTRING(x,1,2) <= '25670318' FROM (SELECT '05/03/2567' AS x)"
        << "int:1";

    // A number by construction compared with a text.
    QTest::newRow("month equals text 3") << "SELECT MONTH('2024-03-18')='3'" << "int:1";
    QTest::newRow("month equals text 03") << "SELECT MONTH('2024-03-18')='03'" << "int:1";
    QTest::newRow("month differs from text 4") << "SELECT MONTH('2024-03-18')='4'" << "int:0";
    QTest::newRow("day less than text 10") << "SELECT DAY('2024-03-05') < '10'" << "int:1";
    // A varchar variable holding '2024' compares as the number 2024 with YEAR's result.
    QTest::newRow("text variable against year")
        << "DECLARE @y varchar(4)\nSET @y='2024'\nSELECT YEAR('2024-03-18') = @y" << "int:1";

    // Dates.
    QTest::newRow("day month year") << "SELECT DAY('2024-03-05'), MONTH('2024-03-05'), YEAR('2024-03-05')"
                                    << "int:5 | int:3 | int:2024";
    QTest::newRow("parts of a date and time")
        << "SELECT DAY('2024-12-31 23:59:59.997'), MONTH('2024-12-31T08:00')" << "int:31 | int:12";
    QTest::newRow("parts of null") << "SELECT DAY(NULL), MONTH(NULL), YEAR(NULL)" << "null | null | null";
    // DATEDIFF counts day boundaries: 2024-02-28 to 2024-03-01 crosses 29 February and gives 2,
    // against 1 in 2023; 2023-12-31 to 2024-12-31 spans the leap year's 366 days.
    QTest::newRow("datediff leap february") << "SELECT DATEDIFF(DAY,'2024-02-28','2024-03-01')" << "int:2";
    QTest::newRow("datediff plain february") << "SELECT DATEDIFF(DAY,'2023-02-28','2023-03-01')" << "int:1";
    QTest::newRow("datediff backwards") << "SELECT DATEDIFF(DAY,'2024-03-18','2024-03-01')" << "int:-17";
    QTest::newRow("datediff over a year end") << "SELECT DATEDIFF(DAY,'2023-12-31','2024-12-31')" << "int:366";
    // 3 ms before midnight to midnight crosses one boundary and gives 1, while two times on the
    // same day give 0.
    QTest::newRow("datediff counts day boundaries")
        << "SELECT DATEDIFF(DAY,'2024-03-18 23:59:59.997','2024-03-19 00:00:00')" << "int:1";
    QTest::newRow("datediff same day") << "SELECT DATEDIFF(DAY,'2024-03-18 00:00','2024-03-18 23:59')" << "int:0";
    // Months and years also count boundaries: 31 January to 1 February is 1 month, 31 December to
    // 1 January 1 year.
    QTest::newRow("datediff months") << "SELECT DATEDIFF(MONTH,'2024-01-31','2024-02-01')" << "int:1";
    QTest::newRow("datediff years") << "SELECT DATEDIFF(YEAR,'2023-12-31','2024-01-01')" << "int:1";
    QTest::newRow("datediff of null") << "SELECT DATEDIFF(DAY,NULL,'2024-01-01')" << "null";
    // From the 20th to the 18th is -2, which IIF clamps to 0.
    QTest::newRow("datediff in iif")
        << "SELECT iif(DATEDIFF(DAY, '2024-03-20','2024-03-18')<0,0,DATEDIFF(DAY, '2024-03-20','2024-03-18'))"
        << "int:0";

    // CONCAT and LEN.
    QTest::newRow("concat of date parts")
        << "SELECT CONCAT( DAY([d]), '/', MONTH([d]), '/',YEAR([d])+543) FROM (SELECT '2024-03-05' AS d)"
        << "text:5/3/2567";
    // CONCAT skips NULLs, so the parts of a missing date leave only the two slashes; with
    // 2024-03-05 it writes 5/3/2567, without leading zeros.
    QTest::newRow("concat of a missing date") << "SELECT CONCAT( DAY(NULL), '/', MONTH(NULL), '/',YEAR(NULL)+543)"
                                              << "text://";
    QTest::newRow("concat with nulls") << "SELECT CONCAT(NULL, 'a', NULL, 'b')" << "text:ab";
    // Reals inside CONCAT use their shortest form: 1.50 as 1.5, 2.0 as 2, 0.1+0.2 as 0.3.
    QTest::newRow("concat of reals in shortest form") << "SELECT CONCAT(1.50, '|', 2.0, '|', 0.1+0.2)"
                                                      << "text:1.5|2|0.3";
    // LEN drops trailing blanks only and counts characters: the Thai name is five.
    QTest::newRow("len ignores trailing blanks") << "SELECT LEN('ab  '), LEN('  ab'), LEN(N'สมชาย')"
                                                 << "int:2 | int:4 | int:5";

    // Native in SQLite, kept as written.
    QTest::newRow("iif and substring") << "SELECT IIF(1=1,'y','n'), SUBSTRING('05/03/2567',4,7)"
                                       << "text:y | text:03/2567";
    // GETDATE() gives text with milliseconds from the registered clock.
    QTest::newRow("getdate") << "Select Getdate() As C_Date" << "text:2024-03-18 09:05:07.123";
}

void TestSqliteFunctions::expressions()
{
    QFETCH(QString, tsql);
    QFETCH(QString, expected);
    QCOMPARE(value(tsql), expected);
}

void TestSqliteFunctions::runtimeErrors_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("message");

    // Each message repeats the server's wording word for word, the offending value included.
    QTest::newRow("number plus non-number")
        << "SELECT 1 + 'abc'" << "Conversion failed when converting the varchar value 'abc' to data type int.";
    QTest::newRow("month against non-number")
        << "SELECT MONTH('2024-03-18') = 'x'" << "Conversion failed when converting the varchar value 'x' to data type int.";
    // 30 February is refused by DAY as by a date column; a day/month/BE-year text is no date for
    // DATEDIFF.
    QTest::newRow("invalid date in DAY")
        << "SELECT DAY('2024-02-30')" << "Conversion failed when converting date and/or time from character string.";
    QTest::newRow("BE text date in DATEDIFF")
        << "SELECT DATEDIFF(DAY,'18/03/2567','2024-03-18')"
        << "Conversion failed when converting date and/or time from character string.";
    // SUM over a text is refused, not converted.
    QTest::newRow("sum of texts") << "SELECT SUM(x) FROM (SELECT 'abc' AS x)"
                                  << "Operand data type varchar is invalid for sum operator.";
}

void TestSqliteFunctions::runtimeErrors()
{
    QFETCH(QString, tsql);
    QFETCH(QString, message);
    QCOMPARE(errorOf(tsql), message);
}

void TestSqliteFunctions::monthComparedWithTextOnAColumn()
{
    // loan_date is declared date; the table is created by a call of its own, so later batches are
    // translated with that type known.
    rows("CREATE TABLE t (id INTEGER, loan_date date)");
    rows("INSERT INTO t VALUES (1,'2024-03-05'); INSERT INTO t VALUES (2,'2024-04-01');"
         "INSERT INTO t VALUES (3,'2023-03-31'); INSERT INTO t VALUES (4,NULL)");
    // Rows 1 and 3 fall in March and only row 1 in 2024 as well; row 4's NULL date matches no
    // condition.
    QCOMPARE(rows("SELECT id FROM t WHERE MONTH(loan_date) ='3' AND YEAR(loan_date) ='2024' ORDER BY id"),
             QStringList{"int:1"});
    QCOMPARE(rows("SELECT id FROM t WHERE MONTH(loan_date) ='3' ORDER BY id"), (QStringList{"int:1", "int:3"}));
    QCOMPARE(rows("SELECT id FROM t WHERE DAY(loan_date) ='1' ORDER BY id"), QStringList{"int:2"});
}

// SUM is exact to the ten-thousandth, whole when every value is whole, NULL
// over nothing; a remainder of money is exactly 0 when fully repaid.
void TestSqliteFunctions::exactSums()
{
    // v is declared MONEY and n INTEGER; group a repeats a value, b needs exact decimals and c
    // holds only NULLs.
    rows("CREATE TABLE m (g TEXT, v MONEY, n INTEGER)");
    rows("INSERT INTO m VALUES ('a', 0.1, 1); INSERT INTO m VALUES ('a', 0.2, 2);"
         "INSERT INTO m VALUES ('b', 1000.10, NULL); INSERT INTO m VALUES ('b', 0.20, NULL);"
         "INSERT INTO m VALUES ('c', NULL, NULL); INSERT INTO m VALUES ('a', 0.1, 1)");
    // Group a holds 0.1, 0.2 and 0.1, whose sum equals 0.4 exactly.
    QCOMPARE(value("SELECT SUM(v) = 0.4 FROM m WHERE g = 'a'"), QStringLiteral("int:1"));
    QCOMPARE(value("SELECT SUM(v) FROM m WHERE g = 'b'"), QStringLiteral("real:1000.3"));
    QCOMPARE(value("SELECT SUM(v) = 1000.30 FROM m WHERE g = 'b'"), QStringLiteral("int:1"));
    QCOMPARE(value("SELECT SUM(n) FROM m WHERE g = 'a'"), QStringLiteral("int:4"));
    // A group of only NULLs and an empty selection both sum to NULL, not 0.
    QCOMPARE(value("SELECT SUM(v) FROM m WHERE g = 'c'"), QStringLiteral("null"));
    QCOMPARE(value("SELECT SUM(v) FROM m WHERE g = 'none'"), QStringLiteral("null"));
    // DISTINCT drops group a's repeated 0.1, giving 0.3; over the whole table n holds 1, 2, 1 and
    // NULLs, whose distinct sum is 3.
    QCOMPARE(value("SELECT SUM(DISTINCT v) FROM m WHERE g = 'a'"), QStringLiteral("real:0.3"));
    QCOMPARE(value("SELECT SUM(DISTINCT n) FROM m"), QStringLiteral("int:3"));
    QCOMPARE(rows("SELECT g, SUM(v) FROM m GROUP BY g ORDER BY g"),
             (QStringList{"text:a | real:0.4", "text:b | real:1000.3", "text:c | null"}));

    // A contract of 1000.30 repaid by 1000.10 and 0.20 with no voucher: the
    // remainder is exactly zero, so the contract is no longer outstanding.
    rows("CREATE TABLE loan (id TEXT, loan_money MONEY, deega MONEY)");
    rows("CREATE TABLE rec (id TEXT, amount MONEY)");
    rows("INSERT INTO loan VALUES ('05/2566', 1000.30, 0); INSERT INTO rec VALUES ('05/2566', 1000.10);"
         "INSERT INTO rec VALUES ('05/2566', 0.20)");
    // 1000.30 lent, 1000.10 + 0.20 received, no voucher: 1000.30 - 1000.30 - 0 is exactly 0, shown
    // real:0.
    QCOMPARE(value("SELECT sum(loan.loan_money)-isnull(sum(r.paid),0) -sum(loan.deega) FROM loan "
                   "LEFT JOIN (SELECT id, SUM(amount) AS paid FROM rec GROUP BY id) r ON loan.id = r.id"),
             QStringLiteral("real:0"));
    // With the paid sum exact, the contract fails the <> test and no row is returned.
    QCOMPARE(rows("SELECT loan.id FROM loan LEFT JOIN (SELECT id,ISNULL(SUM(amount),0) AS paid FROM rec GROUP BY id) r "
                  "ON loan.id = r.id WHERE loan.loan_money <> isnull(r.paid,0)"),
             QStringList{});
}

// Exact arithmetic holds amounts up to 922,337,203,685,477.5807; beyond
// that, and for any operand beyond it, the server's overflow error.
void TestSqliteFunctions::overflow_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("expected");

    // A fraction or a real among the operands gives the numeric message; whole numbers alone give
    // the int one.
    const QString numeric = QStringLiteral("error:Arithmetic overflow error converting expression to data type numeric.");
    const QString whole = QStringLiteral("error:Arithmetic overflow error converting expression to data type int.");
    // Twice 800000000000000.5 is 1,600,000,000,000,001, beyond 922,337,203,685,477.5807, which is
    // 2^63-1 ten-thousandths.
    QTest::newRow("amounts") << "SELECT 800000000000000.5 + 800000000000000.5" << numeric;
    QTest::newRow("amounts subtracted") << "SELECT -800000000000000.5 - 800000000000000.5" << numeric;
    QTest::newRow("largest amount") << "SELECT 922337203685477 + 0.5" << "real:922337203685477.5";
    // Whole amounts stay 64-bit integers, so the same sum without fractions fits.
    QTest::newRow("whole amounts in range") << "SELECT 800000000000000 + 800000000000000" << "int:1600000000000000";
    // 2^63-1 plus 1 leaves the 64-bit range.
    QTest::newRow("whole numbers") << "SELECT 9223372036854775807 + 1" << whole;
    // 10^15 fits a 64-bit integer but lies beyond the amounts, so meeting 0.5 overflows as
    // numeric.
    QTest::newRow("whole number beyond the amounts meets a fraction")
        << "SELECT 1000000000000000 + 0.5" << numeric;
    // 5.55e35 is beyond the exact range before anything is added.
    QTest::newRow("operand beyond the exact range") << "SELECT 5.55e35 + 100" << numeric;
    // 1 + 2 + 900000000000000.5 stays in range; adding the second large amount crosses the limit.
    QTest::newRow("in a long run") << "SELECT 1 + 2 + 900000000000000.5 + 900000000000000.5" << numeric;
    // A numeric text meets the amount as money and overflows the same way.
    QTest::newRow("text operand") << "SELECT '800000000000000.5' + 800000000000000.5" << numeric;
    QTest::newRow("sum of amounts")
        << "SELECT SUM(v) FROM (SELECT 800000000000000.5 AS v UNION ALL SELECT 800000000000000.5)" << numeric;
    QTest::newRow("sum of whole numbers")
        << "SELECT SUM(v) FROM (SELECT 9223372036854775807 AS v UNION ALL SELECT 1)" << whole;
    QTest::newRow("sum of whole amounts and a fraction")
        << "SELECT SUM(v) FROM (SELECT 1000000000000000 AS v UNION ALL SELECT 0.5)" << numeric;
    // 900000000000000.5 - 0.5 is 9e14, in range, shown in shortest form as 9e+14.
    QTest::newRow("sum back in range") << "SELECT SUM(v) FROM (SELECT 900000000000000.5 AS v UNION ALL SELECT -0.5)"
                                       << "real:9e+14";
}

void TestSqliteFunctions::overflow()
{
    QFETCH(QString, tsql);
    QFETCH(QString, expected);
    QString got;
    // A DbError becomes "error:" plus its message, so results and errors compare in one column.
    try {
        got = value(tsql);
    } catch (const DbError& e) {
        got = QStringLiteral("error:") + e.message();
    }
    QCOMPARE(got, expected);
}

// CAST and CONVERT as the server does them.
void TestSqliteFunctions::conversions_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QString>("expected");

    // CAST keeps a date text as a date, and DAY reads it back.
    QTest::newRow("date stays a date") << "SELECT CAST('2037-03-01' AS date), DAY(CAST('2037-03-01' AS date))"
                                       << "text:2037-03-01 | int:1";
    // A compact yyyymmdd text with a time becomes a datetime written with milliseconds.
    QTest::newRow("datetime") << "SELECT CAST('20240318 08:30' AS datetime)" << "text:2024-03-18 08:30:00.000";
    // Decimals round half away from zero to their scale: 1.235 to 1.24, -1.235 to -1.24, '2.345'
    // to 2.35.
    QTest::newRow("decimal rounds to its scale")
        << "SELECT CAST(1.235 AS decimal(10,2)), CAST(-1.235 AS decimal(10,2)), CAST('2.345' AS numeric(5,2))"
        << "real:1.24 | real:-1.24 | real:2.35";
    // DECIMAL with no precision has no decimals: 1.24 becomes 1 and 2.5 rounds to 3.
    QTest::newRow("decimal without precision is decimal(18,0)") << "SELECT CAST(1.24 AS DECIMAL), CAST(2.5 AS DECIMAL)"
                                                                 << "int:1 | int:3";
    // money keeps four decimals, rounding 1.23456 to 1.2346, and takes a currency sign and
    // thousands separators.
    QTest::newRow("money keeps four decimals") << "SELECT CAST(1.23456 AS money), CAST('$123.123' AS money)"
                                               << "real:1.2346 | real:123.123";
    QTest::newRow("money with separators") << "SELECT CAST('$1,234.50' AS money)" << "real:1234.5";
    // int truncates 7.9 to 7 and trims the blanks around ' 12 '.
    QTest::newRow("int truncates a number") << "SELECT CAST(7.9 AS int), CAST(' 12 ' AS int)" << "int:7 | int:12";
    // nvarchar(3) keeps three characters; char(4) pads 12 with two blanks.
    QTest::newRow("nvarchar(n) truncates") << "SELECT CAST(N'สมชาย' AS nvarchar(3)), CAST(12 AS char(4))"
                                          << "text:สมช | text:12  ";
    // Style 103 writes dd/mm/yyyy, 111 yyyy/mm/dd and 112 yyyymmdd, and the same styles read texts
    // back into dates.
    QTest::newRow("convert styles")
        << "SELECT CONVERT(varchar(10), '2024-03-05', 103), CONVERT(varchar(10), '2024-03-05', 111), "
           "CONVERT(varchar(8), '2024-03-05', 112)"
        << "text:05/03/2024 | text:2024/03/05 | text:20240305";
    QTest::newRow("convert a styled text to a date")
        << "SELECT CONVERT(date, '05/03/2024', 103), CONVERT(date, '20240305', 112)" << "text:2024-03-05 | text:2024-03-05";
    // 1.2345 × 1.9323 is 2.38542435, kept to four decimals as 2.3854; 10 / 3 as money is 3.3333.
    QTest::newRow("money times money") << "SELECT CAST(1.2345 AS money) * CAST(1.9323 AS money)" << "real:2.3854";
    QTest::newRow("money by a whole number") << "SELECT CAST(10 AS money) / 3" << "real:3.3333";
    // TOP 2 with DESC leaves two rows, which value() shows as "(2 rows)".
    QTest::newRow("top") << "SELECT TOP 2 x FROM (SELECT 1 AS x UNION SELECT 2 UNION SELECT 3) ORDER BY x DESC"
                         << "(2 rows)";
    QTest::newRow("null") << "SELECT CAST(NULL AS money), CONVERT(varchar(5), NULL, 103)" << "null | null";

    const QString prefix = QStringLiteral("error:");
    // 12345 needs five digits; decimal(3,0) holds three.
    QTest::newRow("decimal too small") << "SELECT CAST(12345 AS decimal(3,0))"
                                       << prefix + "Arithmetic overflow error converting int to data type numeric.";
    QTest::newRow("decimal from a non-number") << "SELECT CAST('abc' AS decimal(10,2))"
                                               << prefix + "Error converting data type varchar to numeric.";
    QTest::newRow("int from a decimal text")
        << "SELECT CAST('1.5' AS int)" << prefix + "Conversion failed when converting the varchar value '1.5' to data type int.";
    // 3,000,000,000 is beyond the 32-bit int range.
    QTest::newRow("int out of range") << "SELECT CAST(3000000000 AS int)"
                                      << prefix + "Arithmetic overflow error converting int to data type int.";
    // 1e18 is above the money limit of about 9.22e14.
    QTest::newRow("money out of range") << "SELECT CAST(1e18 AS money)"
                                        << prefix + "Arithmetic overflow error converting numeric to data type money.";
    // A number cannot be cast to a date at all, unlike a text.
    QTest::newRow("date from a number") << "SELECT CAST(2037 AS date)"
                                        << prefix + "Explicit conversion from data type int to date is not allowed.";
    QTest::newRow("date from a bad text")
        << "SELECT CONVERT(date, '31/02/2024', 103)"
        << prefix + "Conversion failed when converting date and/or time from character string.";
}

void TestSqliteFunctions::conversions()
{
    // QFETCH reads the current data row by column name, and conversions_data has the same tsql and
    // expected columns, so overflow() checks both tables.
    overflow();
}

// What the schema declares decides ISNULL's type and money's scale.
void TestSqliteFunctions::declaredColumnTypes()
{
    // The first row leaves every column but i NULL, so ISNULL's second argument is what shows.
    rows("CREATE TABLE c (m NUMERIC(19,4), n DECIMAL(10,2), v VARCHAR(10), i INTEGER, t TEXT)");
    rows("INSERT INTO c VALUES (NULL, NULL, NULL, 1, NULL)");
    // ISNULL takes its first argument's declared type: the empty text becomes numeric 0 for m.
    QCOMPARE(value("SELECT ISNULL(m, '') FROM c"), QStringLiteral("int:0"));
    // For v the integer 1 becomes the text '1', which still compares equal to 1.
    QCOMPARE(value("SELECT ISNULL(v, i) = 1, ISNULL(v, i) FROM c"), QStringLiteral("int:1 | text:1"));
    // 'N/A' cannot become DECIMAL(10,2).
    QCOMPARE(errorOf("SELECT ISNULL(n, 'N/A') FROM c"), QStringLiteral("Error converting data type varchar to numeric."));
    // TEXT holds dates as well as texts: nothing is assumed of it.
    QCOMPARE(value("SELECT ISNULL(t, 5) FROM c"), QStringLiteral("int:5"));
    // Texts joined by + (written as SQLite's ||): NULL anywhere gives NULL.
    QCOMPARE(value("SELECT v + 'x', 'x' + SUBSTRING(v, 1, 1) FROM c"), QStringLiteral("null | null"));
    // Second row: m = 1.2345, n = 1.25, v = '01', i = 2, t = 'x'.
    rows("DELETE FROM c; INSERT INTO c VALUES (1.2345, 1.25, '01', 2, 'x')");
    // m * m is 1.52399025, kept to four decimals as 1.5240 and shown 1.524; m * i is 2.469; n * n
    // is 1.5625 exactly.
    QCOMPARE(value("SELECT m * m, m * i, n * n FROM c"), QStringLiteral("real:1.524 | real:2.469 | real:1.5625"));
    // v = 1 compares '01' as a number, so the row matches.
    QCOMPARE(value("SELECT COUNT(*) FROM c WHERE v = 1"), QStringLiteral("int:1"));
    // Between texts + joins, so '01' + '1' + '/' is 011/; with a number it adds, so v + 1 and
    // SUBSTRING(v,1,2) + 1 are both 2.
    QCOMPARE(value("SELECT v + SUBSTRING(v, 2, 1) + '/', v + 1, SUBSTRING(v, 1, 2) + 1 FROM c"),
             QStringLiteral("text:011/ | int:2 | int:2"));
    // A numeric and a text comparison on v in one condition run without a conversion error.
    QCOMPARE(errorOf("SELECT COUNT(*) FROM c WHERE v = 1 OR v = 'x' AND v + 1 = 0"), QStringLiteral("(no error)"));
}

// Runs longer than SQLite's parser could take nested give their sum.
void TestSqliteFunctions::longChainsRun()
{
    // 1 plus 39,999 ones is 40,000; the second chain adds 0.1 and takes 0.05 a thousand times,
    // exactly 50.
    QCOMPARE(value(QStringLiteral("SELECT 1") + QStringLiteral("+1").repeated(39999)), QStringLiteral("int:40000"));
    QCOMPARE(value(QStringLiteral("SELECT 0") + QStringLiteral("+0.1-0.05").repeated(1000)), QStringLiteral("real:50"));
    rows("CREATE TABLE r (a INTEGER, s TEXT)");
    rows("INSERT INTO r VALUES (2, '3')");
    // With a = 2 and s = '3', each +a-s lowers the total by 1: 1 - 200 is -199.
    QCOMPARE(value(QStringLiteral("SELECT 1") + QStringLiteral("+a-s").repeated(200) + QStringLiteral(" FROM r")),
             QStringLiteral("int:-199"));
    // Texts join until a number meets them, as they do two at a time.
    QCOMPARE(value(QStringLiteral("SELECT '1'+'2'+3+'4'")), QStringLiteral("int:19"));
    // s+s+s joins to '333', and adding 1 gives 334.
    QCOMPARE(value(QStringLiteral("SELECT s+s+s+1 FROM r")), QStringLiteral("int:334"));
}

void TestSqliteFunctions::sumOverWindow()
{
    rows("CREATE TABLE w (id INTEGER, v MONEY)");
    rows("INSERT INTO w VALUES (1, 0.1); INSERT INTO w VALUES (2, 0.2); INSERT INTO w VALUES (3, 0.3)");
    // Each row sums itself and the row before: 0.1, then 0.1 + 0.2 = 0.3, then 0.2 + 0.3 = 0.5,
    // each exact.
    QCOMPARE(rows("SELECT id, SUM(v) OVER (ORDER BY id ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM w ORDER BY id"),
             (QStringList{"int:1 | real:0.1", "int:2 | real:0.3", "int:3 | real:0.5"}));
}

void TestSqliteFunctions::concatOfDatesOnAColumn()
{
    rows("CREATE TABLE d (id INTEGER, loan_date date, success_date date)");
    rows("INSERT INTO d VALUES (1, '2024-03-05', NULL); INSERT INTO d VALUES (2, '2023-12-31', '2024-01-02')");
    // Row 1's missing success_date gives "//"; 2023-12-31 becomes 31/12/2566.
    QCOMPARE(rows("SELECT *\n,CONCAT( DAY([loan_date]), '/', MONTH([loan_date]), '/',YEAR([loan_date])+543) AS loan_date2\n"
                  ",CONCAT( DAY([success_date]), '/', MONTH([success_date]), '/',YEAR([success_date])+543) AS success_date2\n"
                  "FROM d ORDER BY id"),
             (QStringList{"int:1 | text:2024-03-05 | null | text:5/3/2567 | text://",
                          "int:2 | text:2023-12-31 | text:2024-01-02 | text:31/12/2566 | text:2/1/2567"}));
}

void TestSqliteFunctions::like_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // The rows follow the server's LIKE: case is ignored, [set], [^set] and [a-f] match one
    // character, a bracketed _ or % is literal, an unclosed [ is itself, trailing blanks of the
    // text are ignored, and an empty pattern matches only an empty text.
    QTest::newRow("contains") << "xxabcxx" << "%abc%" << "int:1";
    QTest::newRow("contains, other case") << "XXABCXX" << "%abc%" << "int:1";
    QTest::newRow("does not contain") << "abd" << "%abc%" << "int:0";
    QTest::newRow("set at start") << "banana" << "[ab]%" << "int:1";
    QTest::newRow("set at start, other case") << "Apple" << "[ab]%" << "int:1";
    QTest::newRow("set misses") << "cherry" << "[ab]%" << "int:0";
    QTest::newRow("negated set then one") << "yz" << "[^x]_" << "int:1";
    QTest::newRow("negated set misses") << "xz" << "[^x]_" << "int:0";
    // [^x]_ takes exactly two characters, so three do not match.
    QTest::newRow("one is exactly one") << "yzz" << "[^x]_" << "int:0";
    QTest::newRow("range") << "d" << "[a-f]" << "int:1";
    QTest::newRow("outside range") << "g" << "[a-f]" << "int:0";
    QTest::newRow("bracketed underscore is literal") << "a_b" << "a[_]b" << "int:1";
    QTest::newRow("bracketed underscore is not any") << "axb" << "a[_]b" << "int:0";
    QTest::newRow("bracketed percent is literal") << "50%" << "%[%]" << "int:1";
    QTest::newRow("unclosed bracket is itself") << "a[b" << "a[b" << "int:1";
    QTest::newRow("thai contains") << "นายสมชาย ใจดี" << "%ใจดี%" << "int:1";
    QTest::newRow("thai does not contain") << "นายสมชาย ใจดี" << "%ใจร้าย%" << "int:0";
    QTest::newRow("contract number with slash") << "05/2566" << "%/%" << "int:1";
    QTest::newRow("partly typed contract number") << "05/2566" << "%05/ %" << "int:0";
    QTest::newRow("trailing blanks of the text ignored") << "abc  " << "abc" << "int:1";
    // Each % must be retried at later positions before the final c is reached; a last character of
    // d fails after every retry.
    QTest::newRow("backtracking over several percents") << "aXbXbXc" << "a%b%c" << "int:1";
    QTest::newRow("backtracking fails at the end") << "aXbXbXd" << "a%b%c" << "int:0";
    QTest::newRow("empty pattern matches only empty") << "a" << "" << "int:0";
}

void TestSqliteFunctions::like()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // Doubles the quotes in text and pattern before they are spliced into the statement.
    auto quote = [](QString s) { return QStringLiteral("'") + s.replace('\'', "''") + QStringLiteral("'"); };
    QCOMPARE(value(QStringLiteral("SELECT %1 LIKE %2").arg(quote(text), quote(pattern))), expected);
}

// One pattern over a table (the compiled pattern is kept between rows), with
// NULLs and an escape character.
void TestSqliteFunctions::likeOverManyRowsWithOnePattern()
{
    rows("CREATE TABLE p (id INTEGER, s TEXT)");
    rows("INSERT INTO p VALUES (1,'Travel to Chiang Mai'); INSERT INTO p VALUES (2,'training');"
         "INSERT INTO p VALUES (3,NULL); INSERT INTO p VALUES (4,'TRAIN 100%'); INSERT INTO p VALUES (5,'rain')");
    // Case is ignored, so Travel and TRAIN match '%tra%'; rain lacks the t and the NULL row
    // matches nothing.
    QCOMPARE(rows("SELECT id FROM p WHERE s like '%tra%' ORDER BY id"),
             (QStringList{"int:1", "int:2", "int:4"}));
    // With ESCAPE '!', !% is a literal percent sign.
    QCOMPARE(rows("SELECT id FROM p WHERE s LIKE '%100!%' ESCAPE '!' ORDER BY id"), QStringList{"int:4"});
    // NULL LIKE any pattern is NULL, not 0.
    QCOMPARE(value("SELECT s LIKE '%' FROM p WHERE id = 3"), QStringLiteral("null"));
}

void TestSqliteFunctions::thaiOrder()
{
    // THAI_CI on the column decides ORDER BY: Latin before Thai, case ignored, and a leading vowel
    // sorted by the consonant after it, so เก and ไก่ fall between กา and ขา.
    rows("CREATE TABLE n (name TEXT COLLATE THAI_CI)");
    for (const char* name : {"ขา", "เก", "กา", "Zebra", "apple", "ไก่", "กก"})
        rows(QStringLiteral("INSERT INTO n VALUES ('%1')").arg(QString::fromUtf8(name)));
    QCOMPARE(rows("SELECT name FROM n ORDER BY name"),
             (QStringList{"text:apple", "text:Zebra", "text:กก", "text:กา", "text:เก", "text:ไก่", "text:ขา"}));
    QCOMPARE(rows("SELECT name FROM n ORDER BY name DESC").first(), QStringLiteral("text:ขา"));
}

void TestSqliteFunctions::thaiEquality_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected");

    // Case and trailing blanks do not count; leading or inner blanks, a slash and a tone mark do.
    QTest::newRow("case and trailing blanks ignored") << "SOMCHAI  " << "somchai" << "int:1";
    QTest::newRow("leading blanks count") << "  somchai" << "somchai" << "int:0";
    QTest::newRow("slash counts") << "05/2566" << "052566" << "int:0";
    QTest::newRow("inner blank counts") << "ab c" << "abc" << "int:0";
    QTest::newRow("thai equal") << "ส่งคืนแก้ไข" << "ส่งคืนแก้ไข" << "int:1";
    QTest::newRow("tone mark counts") << "ส่งคืน" << "สงคืน" << "int:0";
    QTest::newRow("different letters") << "D" << "I" << "int:0";
    QTest::newRow("letter case of a code") << "d" << "D" << "int:1";
}

void TestSqliteFunctions::thaiEquality()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    // Each pair is compared twice, through the column's collation and through an explicit COLLATE
    // THAI_CI, and both must agree.
    rows("CREATE TABLE e (s TEXT COLLATE THAI_CI)");
    rows(QStringLiteral("INSERT INTO e VALUES ('%1')").arg(a));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM e WHERE s = '%1'").arg(b)), expected);
    QCOMPARE(value(QStringLiteral("SELECT '%1' = '%2' COLLATE THAI_CI").arg(a, b)), expected);
}

void TestSqliteFunctions::groupingIgnoresCaseAndTrailingBlanks()
{
    rows("CREATE TABLE g (name TEXT COLLATE THAI_CI, v MONEY)");
    rows("INSERT INTO g VALUES ('Somchai', 1.10); INSERT INTO g VALUES ('SOMCHAI  ', 2.20);"
         "INSERT INTO g VALUES ('somsak', 5)");
    // 'Somchai' and 'SOMCHAI  ' form one group summing 1.10 + 2.20 = 3.3; 'somsak' alone stays a
    // whole 5.
    QCOMPARE(rows("SELECT COUNT(*), SUM(v) FROM g GROUP BY name ORDER BY name"),
             (QStringList{"int:2 | real:3.3", "int:1 | int:5"}));
}

// GETDATE asks the connection's clock on every call; each connection keeps
// its own clock.
void TestSqliteFunctions::clockIsTheConnections()
{
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(":memory:", &other), SQLITE_OK);
    QDateTime moving(QDate(2025, 1, 2), QTime(23, 59, 59, 999));
    // The lambda captures moving by reference, so a change after registration is what the next
    // GETDATE() sees.
    ld::db::registerFunctions(other, [&moving] { return moving; });
    auto getdate = [](sqlite3* db) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT GETDATE()", -1, &st, nullptr);
        sqlite3_step(st);
        const QString r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return r;
    };
    QCOMPARE(getdate(other), QStringLiteral("2025-01-02 23:59:59.999"));
    // One millisecond past 23:59:59.999 rolls over into the next day.
    moving = moving.addMSecs(1);
    QCOMPARE(getdate(other), QStringLiteral("2025-01-03 00:00:00.000"));
    // db_ still answers kNow: the two connections do not share a clock.
    QCOMPARE(getdate(db_), QStringLiteral("2024-03-18 09:05:07.123"));
    sqlite3_close(other);
}

// The whole statement of the outstanding-advances-by-faculty report, line for
// line, on a small register: a contract repaid exactly in two parts before
// the processing date drops out, a repayment after it does not count, a
// contract lent after it is left out, and amounts returned for correction are
// split by section.
void TestSqliteFunctions::outstandingByFacultyReport()
{
    // Every text column is declared THAI_CI, so the report's joins, filters and grouping compare
    // under that collation.
    rows("CREATE TABLE TLDR_Factcode (Fact_code TEXT COLLATE THAI_CI, Fact_name TEXT COLLATE THAI_CI)");
    rows("CREATE TABLE TLDR_DeptCode (Dept_Code TEXT COLLATE THAI_CI, Dept_Name TEXT COLLATE THAI_CI,"
         " Fact_code TEXT COLLATE THAI_CI)");
    rows("CREATE TABLE TLD_Main_LoanDebtor (Contract_id TEXT COLLATE THAI_CI, Dept_Code TEXT COLLATE THAI_CI,"
         " Fact_code TEXT COLLATE THAI_CI, loan_date date, loan_money MONEY, loan_deega_money MONEY)");
    rows("CREATE TABLE TLD_Received (Contract_id TEXT COLLATE THAI_CI, Date_Received TEXT COLLATE THAI_CI,"
         " Received_Doc_Type TEXT COLLATE THAI_CI, Amount_received MONEY)");
    rows("CREATE TABLE TLD_MainInspction (Contract_id TEXT COLLATE THAI_CI, Berg_Money MONEY,"
         " Inspection_status TEXT COLLATE THAI_CI, Last_Status TEXT COLLATE THAI_CI, Job_Code_Entnry TEXT COLLATE THAI_CI)");
    // Three contracts of faculty F1: 01/2567 for 1000.30, repaid 1000.10 and 0.20 by 10/03/2567;
    // 02/2567 for 500, with 100 received on 20/03/2567; 03/2567, lent on 2024-04-01. Both
    // inspection rows belong to 02/2567.
    rows(QString::fromUtf8(
        "INSERT INTO TLDR_Factcode VALUES ('F1', 'คณะวิทยาศาสตร์');"
        "INSERT INTO TLDR_DeptCode VALUES ('D1', 'ภาควิชาเคมี', 'F1');"
        "INSERT INTO TLD_Main_LoanDebtor VALUES ('01/2567', 'D1', 'F1', '2024-03-01', 1000.30, 0);"
        "INSERT INTO TLD_Main_LoanDebtor VALUES ('02/2567', 'D1', 'F1', '2024-03-10', 500, 0);"
        "INSERT INTO TLD_Main_LoanDebtor VALUES ('03/2567', 'D1', 'F1', '2024-04-01', 200.50, 0);"
        "INSERT INTO TLD_Received VALUES ('01/2567', '05/03/2567', 'D', 1000.10);"
        "INSERT INTO TLD_Received VALUES ('01/2567', '10/03/2567', 'I', 0.20);"
        "INSERT INTO TLD_Received VALUES ('02/2567', '20/03/2567', 'D', 100);"
        "INSERT INTO TLD_MainInspction VALUES ('02/2567', 50, 'A', 'ส่งคืนแก้ไข', 'A');"
        "INSERT INTO TLD_MainInspction VALUES ('02/2567', 7, 'C', '', 'P')"));

    // 25670318 is 18/03/2567 as a year-month-day key, the same day as the ISO 2024-03-18 used for
    // loan dates.
    const QString beKey = "25670318";
    const QString iso = "2024-03-18";
    QStringList l;
    // @SQ_Last_Status holds the status that marks an inspection amount as returned for correction
    // in the joins below.
    l << "DECLARE @Process_Date_Text as VARCHAR(10)"
      << "DECLARE @SQ_Last_Status as VARCHAR(20)"
      << "SET @Process_Date_Text = '" + beKey + "'"
      << QString::fromUtf8("SET @SQ_Last_Status = 'ส่งคืนแก้ไข'")
      << "select TLDR_Factcode.Fact_code,TLDR_Factcode.Fact_name,sum(TLD_Main_LoanDebtor.loan_money) as Sumloan"
      << ",isnull(sum(TLD_Received.Receiived_Money),0) as Kovrel_money"
      << ",ISNULL(sum(TLD_Received2.Receiived_Money_Dep),0) as Receiived_Money_Dep"
      << ",ISNULL(sum(TLD_Received3.Receiived_Money_Imp),0) as Receiived_Money_Imp"
      << ",ISNULL(sum(TLD_Received4.Receiived_Money_Pro),0) as Receiived_Money_Proc"
      << ",sum(TLD_Main_LoanDebtor.loan_deega_money) as DeegaMoney"
      << ",sum(TLD_Main_LoanDebtor.loan_money)-isnull(sum(TLD_Received.Receiived_Money),0) -sum(TLD_Main_LoanDebtor.loan_deega_money)  as Amount_Money"
      << ",sum(TLD_MainInspction.Berg_Money) as Berg_Money"
      << ",sum(TLD_MainInspction2.Berg_Money_IN_FA) as Berg_Money_IN_FA"
      << ",ISNULL(sum(TLD_MainInspction5.Berg_Money_Inspec_IN_Acc),0) as Berg_Money_Inspec_IN_Acc"
      << ",ISNULL(sum(TLD_MainInspction6.Berg_Money_Inspec_IN_Proc),0) as Berg_Money_Inspec_IN_Proc"
      << ",sum(TLD_MainInspction3.Berg_Money_Out_FA) as Berg_Money_Out_FA"
      << ",ISNULL(sum(TLD_MainInspction7.Berg_Money_Inspec_OUT_Acc),0) as Berg_Money_Inspec_OUT_Acc"
      << ",ISNULL(sum(TLD_MainInspction8.Berg_Money_Inspec_OUT_Proc),0) as Berg_Money_Inspec_OUT_Proc"
      << "From TLD_Main_LoanDebtor"
      << "LEFT JOIN (SELECT Contract_id,ISNULL(SUM(Amount_received),0) AS Receiived_Money FROM TLD_Received"
      << "WHERE SUBSTRING(Date_Received,7,4)+SUBSTRING(Date_Received,4,2)+SUBSTRING(Date_Received,1,2) <= @Process_Date_Text"
      << "GROUP BY Contract_id )"
      << "TLD_Received ON TLD_Main_LoanDebtor.Contract_id= TLD_Received.Contract_id";
    auto byType = [&](const QString& column, const QString& type, const QString& alias) {
        l << "LEFT JOIN (SELECT Contract_id,ISNULL(SUM(Amount_received),0) AS " + column + " FROM TLD_Received"
          << "WHERE (SUBSTRING(Date_Received,7,4)+SUBSTRING(Date_Received,4,2)+SUBSTRING(Date_Received,1,2) <= @Process_Date_Text)"
          << "AND (Received_Doc_Type='" + type + "')"
          << "GROUP BY Contract_id)"
          << alias + " ON TLD_Main_LoanDebtor.Contract_id= " + alias + ".Contract_id";
    };
    byType("Receiived_Money_Dep", "D", "TLD_Received2");
    byType("Receiived_Money_Imp", "I", "TLD_Received3");
    byType("Receiived_Money_Pro", "P", "TLD_Received4");
    l << "LEFT JOIN TLDR_DeptCode  ON TLD_Main_LoanDebtor.Dept_Code = TLDR_DeptCode.Dept_Code"
      << "LEFT JOIN TLDR_Factcode on TLDR_DeptCode.Fact_code = TLDR_Factcode.Fact_code"
      << "LEFT JOIN (SELECT [Contract_id],ISNULL(sum([Berg_Money]),0) as Berg_Money"
      << "  FROM TLD_MainInspction"
      << "  WHERE TLD_MainInspction.Inspection_status<>'C'"
      << "  Group BY Contract_id)"
      << "TLD_MainInspction on TLD_Main_LoanDebtor.Contract_id=TLD_MainInspction.Contract_id"
      << "LEFT JOIN  (SELECT Contract_id,sum(Berg_Money) as Berg_Money_IN_FA"
      << "FROM TLD_MainInspction"
      << "WHERE TLD_MainInspction.Inspection_status<>'C'"
      << "AND (TLD_MainInspction.Last_Status<> @SQ_Last_Status OR TLD_MainInspction.Last_Status IS NULL )"
      << "Group BY Contract_id)"
      << "TLD_MainInspction2 on TLD_Main_LoanDebtor.Contract_id=TLD_MainInspction2.Contract_id";
    // Appends a join summing one job code's inspection amounts without status C; returned picks
    // rows whose last status equals @SQ_Last_Status, otherwise rows with another status or none.
    auto inspection = [&](const QString& column, const QString& job, const QString& alias, bool returned) {
        l << "LEFT JOIN (SELECT Contract_id,sum(Berg_Money) as " + column
          << "FROM TLD_MainInspction"
          << "WHERE TLD_MainInspction.Inspection_status<>'C'"
          << "AND TLD_MainInspction.Job_Code_Entnry='" + job + "'"
          << (returned ? QString("AND TLD_MainInspction.Last_Status=@SQ_Last_Status")
                       : QString("AND (TLD_MainInspction.Last_Status<>@SQ_Last_Status OR TLD_MainInspction.Last_Status IS NULL )"))
          << "Group BY Contract_id)"
          << alias + " on TLD_Main_LoanDebtor.Contract_id=" + alias + ".Contract_id";
    };
    inspection("Berg_Money_Inspec_IN_Acc", "A", "TLD_MainInspction5", false);
    inspection("Berg_Money_Inspec_IN_Proc", "P", "TLD_MainInspction6", false);
    l << "LEFT JOIN  ("
      << "SELECT Contract_id,sum(Berg_Money) as Berg_Money_Out_FA"
      << "FROM TLD_MainInspction"
      << "WHERE TLD_MainInspction.Inspection_status<>'C'"
      << "AND TLD_MainInspction.Last_Status= @SQ_Last_Status"
      << "Group BY Contract_id)"
      << "TLD_MainInspction3 on TLD_Main_LoanDebtor.Contract_id=TLD_MainInspction3.Contract_id";
    inspection("Berg_Money_Inspec_OUT_Acc", "A", "TLD_MainInspction7", true);
    inspection("Berg_Money_Inspec_OUT_Proc", "P", "TLD_MainInspction8", true);
    // 01/2567 drops out because 1000.10 + 0.20 equals its 1000.30, and 03/2567 because it was lent
    // after 2024-03-18.
    l << "Where TLD_Main_LoanDebtor.loan_money <> isnull(TLD_Received.Receiived_Money,0)"
      << "AND TLD_Main_LoanDebtor.loan_date <= '" + iso + "'"
      << "Group by TLDR_Factcode.Fact_code,TLDR_Factcode.Fact_name"
      << "Order by TLDR_Factcode.Fact_name DESC";

    // Only 02/2567 remains: 500 lent and its 100 received after the key not counted, so 500 is
    // outstanding. Its inspection with status C is left out, leaving 50 under job A with the
    // returned status: Berg_Money, Berg_Money_Out_FA and Berg_Money_Inspec_OUT_Acc are 50,
    // Berg_Money_IN_FA finds no row and is NULL, and the ISNULL columns are 0.
    QCOMPARE(rows(l.join('\n')),
             QStringList{QString::fromUtf8(
                 "text:F1 | text:คณะวิทยาศาสตร์ | int:500 | int:0 | int:0 | int:0 | int:0 | int:0 | int:500"
                 " | int:50 | null | int:0 | int:0 | int:50 | int:50 | int:0")});
}

QTEST_GUILESS_MAIN(TestSqliteFunctions)
#include "test_sqlite_functions.moc"
