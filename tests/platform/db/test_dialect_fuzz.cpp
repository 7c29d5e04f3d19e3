// The dialect layer under hostile input: deep nesting, very long runs and
// lines, and mutated statements. Every input must end in a translation that
// runs or a DbError, never a crash, a hang or another exception.
//
// Under ctest a short fuzz runs with a fixed seed. For a long run:
//   LD_FUZZ_SECONDS=600 LD_FUZZ_REPRO_DIR=/tmp/repro LD_FUZZ_SEED=7 test_dialect_fuzz fuzz
// Before each input is tried it is written to <repro dir>/pending.sql, so an
// input that kills the process is left there; inputs that throw anything but
// a DbError or take over a second are saved as failure-<n>.sql / slow-<n>.sql.
#include "platform/db/DbError.h"
#include "platform/db/dialect.h"
#include "platform/db/sqlite_functions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <sqlite3.h>

using ld::db::DbError;
namespace dialect = ld::db::dialect;

namespace {

// Statements of the kinds the register runs, as seeds for the mutations.
const char* const kSeeds[] = {
    "SELECT a, b + c - 1 AS s FROM t WHERE a = '05/2566' AND b > 0 ORDER BY a",
    "DECLARE @d date = '2024-03-18'\nDECLARE @n int\nSET @n = 5\nSELECT DATEDIFF(DAY, d, @d) + @n FROM t",
    "SELECT ISNULL(SUM(m), 0) - ISNULL(SUM(b), 0) AS rest FROM t GROUP BY a HAVING SUM(m) <> 0",
    "SELECT CASE WHEN m > 0 THEN 'y' + 'z' ELSE CONCAT(DAY(d), '/', MONTH(d), '/', YEAR(d) + 543) END FROM t",
    "SELECT TOP 3 a FROM (SELECT a, m * 2 AS x FROM t) q ORDER BY x DESC",
    "SELECT CAST(m AS money) * CAST(b AS decimal(10,2)), CONVERT(varchar(10), d, 103) FROM t",
    "INSERT t (a, b, m, d) VALUES ('x', 1, 2.50, '2024-01-31')",
    "UPDATE t SET m = m + 0.25, b = b - 1 WHERE a LIKE N'%สม%'",
    "SELECT SUBSTRING(s,7,4)+SUBSTRING(s,4,2)+SUBSTRING(s,1,2) <= '25670318' FROM t",
    "DELETE FROM t WHERE MONTH(d) = '3' /* comment */ -- line comment\n",
};

// Pieces the mutations insert: syntax that stresses the parser.
const char* const kPieces[] = {
    "(", ")", "(((", ")))", "CASE WHEN 1=1 THEN ", " END", "+", "-", "*", "/", "'", "N'x'", "''", ",", ";", "--",
    "/*", "*/", "[", "]", "\"", "@v", "@@", "DECLARE @v int = 1\n", "SET @v = ", "TOP ", "TOP (2) ", "CAST(",
    " AS money)", " AS decimal(5,2))", "CONVERT(varchar(10), ", ", 103)", "ISNULL(", "SUM(", "SELECT ", " FROM t",
    " WHERE ", " UNION SELECT 1", "0x1F", "1e309", "9223372036854775807", "922337203685477.5807", "-", "~",
    "GO\n", "INSERT ", "?", "?99", " NULL ", "'2024-02-30'", "$1,234.5", "\n", "\t", "é", "สม",
};

// One mutation of text: insert, delete, duplicate or repeat a piece.
QString mutate(QString s, QRandomGenerator& rng)
{
    const int rounds = 1 + int(rng.bounded(4));
    for (int r = 0; r < rounds; ++r) {
        const qsizetype at = s.isEmpty() ? 0 : qsizetype(rng.bounded(quint32(s.size() + 1)));
        switch (rng.bounded(5)) {
        case 0:
            s.insert(at, QString::fromUtf8(kPieces[rng.bounded(quint32(std::size(kPieces)))]));
            break;
        case 1:
            s.remove(at, qsizetype(rng.bounded(8)));
            break;
        case 2: {
            const qsizetype len = qsizetype(rng.bounded(20));
            s.insert(at, s.mid(at, len));
            break;
        }
        case 3: {
            // A piece repeated many times: deep nesting and long runs.
            const QString piece = QString::fromUtf8(kPieces[rng.bounded(quint32(std::size(kPieces)))]);
            s.insert(at, piece.repeated(qsizetype(1 + rng.bounded(2000))));
            break;
        }
        default:
            if (!s.isEmpty())
                s[qMin(at, s.size() - 1)] = QChar(u' ' + char16_t(rng.bounded(95)));
            break;
        }
    }
    return s;
}

// SQLite stops a statement that runs this many steps: a mutation may make a
// join of a table with itself many times over.
int stopRunaway(void*)
{
    return 1;
}

struct Sandbox {
    sqlite3* db = nullptr;
    Sandbox()
    {
        sqlite3_open(":memory:", &db);
        ld::db::registerFunctions(db, [] { return QDateTime(QDate(2024, 3, 18), QTime(9, 0)); });
        sqlite3_exec(db,
                     "CREATE TABLE t (a VARCHAR(20), b INTEGER, c INTEGER, m NUMERIC(19,4), d TEXT, s TEXT);"
                     "INSERT INTO t VALUES ('05/2566', 1, 2, 1000.10, '2024-03-05', '05/03/2567');"
                     "INSERT INTO t VALUES ('x', NULL, 3, NULL, NULL, '');",
                     nullptr, nullptr, nullptr);
        sqlite3_progress_handler(db, 1000000, stopRunaway, nullptr);
    }
    ~Sandbox() { sqlite3_close(db); }

    // Translates and runs; a DbError or an error from SQLite is an answer.
    void run(const QString& tsql)
    {
        dialect::TranslatedBatch batch;
        try {
            batch = dialect::translate(tsql, ld::db::declaredColumnTypes(db));
        } catch (const DbError&) {
            return;
        }
        for (const auto& ts : batch.statements) {
            sqlite3_stmt* st = nullptr;
            const QByteArray sql = ts.sql.toUtf8();
            if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK || !st)
                continue;
            for (size_t i = 0; i < ts.params.size(); ++i) {
                const QVariant& v = ts.params[i];
                if (v.isNull())
                    sqlite3_bind_null(st, int(i + 1));
                else if (v.typeId() == QMetaType::LongLong)
                    sqlite3_bind_int64(st, int(i + 1), v.toLongLong());
                else if (v.typeId() == QMetaType::Double)
                    sqlite3_bind_double(st, int(i + 1), v.toDouble());
                else
                    sqlite3_bind_text16(st, int(i + 1), v.toString().utf16(), -1, SQLITE_TRANSIENT);
            }
            while (sqlite3_step(st) == SQLITE_ROW) {
            }
            sqlite3_finalize(st);
        }
    }
};

QString translatedOrError(const QString& tsql)
{
    try {
        const auto batch = dialect::translate(tsql);
        return batch.statements.empty() ? QString() : batch.statements.front().sql;
    } catch (const DbError& e) {
        return QStringLiteral("error:") + e.message();
    }
}

} // namespace

class TestDialectFuzz : public QObject {
    Q_OBJECT

private slots:
    void longLineOfPlusOne();
    void longRunOfProducts();
    void fuzz();
};

// A line of a megabyte: one run of 333,333 terms, translated and summed.
void TestDialectFuzz::longLineOfPlusOne()
{
    const QString line = QStringLiteral("SELECT ") + QStringLiteral("+1").repeated(333333);
    QVERIFY(line.size() > 666000);
    Sandbox box;
    const auto batch = dialect::translate(line);
    QCOMPARE(batch.statements.size(), size_t(1));
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = batch.statements[0].sql.toUtf8();
    QCOMPARE(sqlite3_prepare_v2(box.db, sql.constData(), int(sql.size()), &st, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    QCOMPARE(sqlite3_column_int64(st, 0), 333333);
    sqlite3_finalize(st);
}

// A long run of another operator translates (in one pass) and SQLite either
// takes it or refuses it with its own message.
void TestDialectFuzz::longRunOfProducts()
{
    const QString tsql = QStringLiteral("SELECT 1") + QStringLiteral("*1").repeated(40000);
    const QString sql = translatedOrError(tsql);
    QCOMPARE(sql.size(), tsql.size());
    Sandbox box;
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    QCOMPARE(sqlite3_prepare_v2(box.db, utf8.constData(), int(utf8.size()), &st, nullptr), SQLITE_ERROR);
    QCOMPARE(QString::fromUtf8(sqlite3_errmsg(box.db)), QStringLiteral("Expression tree is too large (maximum depth 1000)"));
}

void TestDialectFuzz::fuzz()
{
    const int seconds = qEnvironmentVariableIntValue("LD_FUZZ_SECONDS");
    const quint32 seed = qEnvironmentVariableIsSet("LD_FUZZ_SEED") ? quint32(qEnvironmentVariableIntValue("LD_FUZZ_SEED")) : 1u;
    QString reproDir = qEnvironmentVariable("LD_FUZZ_REPRO_DIR");
    if (!reproDir.isEmpty())
        QVERIFY(QDir().mkpath(reproDir));
    auto save = [&](const QString& name, const QString& text) {
        if (reproDir.isEmpty())
            return;
        QFile f(reproDir + u'/' + name);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
    };

    QRandomGenerator rng(seed);
    Sandbox box;
    QElapsedTimer clock;
    clock.start();
    int tried = 0;
    QStringList failures;
    const int shortRun = 1500;
    while (seconds > 0 ? clock.elapsed() < qint64(seconds) * 1000 : tried < shortRun) {
        QString input = QString::fromUtf8(kSeeds[rng.bounded(quint32(std::size(kSeeds)))]);
        input = mutate(input, rng);
        save(QStringLiteral("pending.sql"), input);
        QElapsedTimer one;
        one.start();
        try {
            box.run(input);
        } catch (const std::exception& e) {
            failures << QStringLiteral("%1: %2").arg(tried).arg(QString::fromUtf8(e.what()));
            save(QStringLiteral("failure-%1.sql").arg(tried), input);
        }
        if (one.elapsed() > 1000)
            save(QStringLiteral("slow-%1.sql").arg(tried), input);
        ++tried;
    }
    if (!reproDir.isEmpty())
        QFile::remove(reproDir + QStringLiteral("/pending.sql"));
    qInfo("%d mutated statements tried (seed %u)", tried, seed);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestDialectFuzz)
#include "test_dialect_fuzz.moc"
