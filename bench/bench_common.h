#pragma once
// What the benchmarks share: the university-sized database they read, the
// program's connection to it, and the same statements run by SQLite alone.
//
// The database is made once by bench/run.sh (loandebtor-admin demo) and named
// by the environment variable LD_BENCH_DB; without it the benchmarks look for
// bench-100k.db in the build folder, next to the folder of the executable.
#include "register/session_context.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/dialect.h"
#include "platform/db/sqlite_functions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace ld::bench {

inline QString databasePath()
{
    const QByteArray env = qgetenv("LD_BENCH_DB");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bench-100k.db"));
}

// Stops the run with a message when the database is missing: every figure
// would be meaningless on an empty register.
inline void requireDatabase()
{
    const QString path = databasePath();
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "No benchmark database at %s: run bench/run.sh, or set LD_BENCH_DB.\n",
                     qPrintable(path));
        std::exit(2);
    }
}

// The program's one connection, as the main window opens it, with the
// database clock fixed so that date-dependent statements give the same rows
// on every run.
inline db::Connection& connection()
{
    static std::unique_ptr<db::Connection> c = [] {
        db::ConnectionSettings s = db::ConnectionSettings::embedded(databasePath());
        s.fixedClock = QDateTime(QDate(2024, 12, 31), QTime(10, 0));
        auto conn = std::make_unique<db::Connection>(s);
        conn->open();
        return conn;
    }();
    return *c;
}

// A clerk of profit centre 01 logged in on the last day of the data set.
inline void logInClerk()
{
    session() = {};
    session().Profit_code = QStringLiteral("01");
    session().UserName = QStringLiteral("finance");
    session().Today_BE = QStringLiteral("31/12/2567");
    session().Today_AD = QStringLiteral("31/12/2024");
    session().Fiscal_Year = QStringLiteral("2568");
    session().Job_Code = QStringLiteral("A");
    session().section = 70;
}

// A second, plain SQLite connection to the same file with the same functions
// and collation registered: the translated statement needs them to run at
// all, and they are SQLite's work as much as the layer's.
class PlainSqlite {
public:
    PlainSqlite()
    {
        const QByteArray file = QFile::encodeName(databasePath());
        // Opened as the program's backend opens its connection (one thread,
        // no locking around each call), so that the ratio is the layer's own
        // work and not a difference of set-up.
        if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        db::registerFunctions(db_, [] { return QDateTime(QDate(2024, 12, 31), QTime(10, 0)); });
        // The backend's reading set-up: the file mapped into memory,
        // temporary results in memory.
        sqlite3_exec(db_, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    }
    ~PlainSqlite() { sqlite3_close_v2(db_); }
    PlainSqlite(const PlainSqlite&) = delete;
    PlainSqlite& operator=(const PlainSqlite&) = delete;

    sqlite3* handle() const { return db_; }

    // Prepares the statement, steps through every row and touches every
    // value in the form SQLite holds it (texts as UTF-8, no copy). Returns the
    // number of rows.
    std::int64_t run(const std::string& sql, std::int64_t* bytes = nullptr) const
    {
        return run(sql, {}, bytes);
    }
    // The same with values bound to its parameters in order (the variables
    // of a DECLARE/SET batch become parameters when it is translated).
    std::int64_t run(const std::string& sql, const std::vector<QVariant>& params, std::int64_t* bytes = nullptr) const
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        for (std::size_t i = 0; i < params.size(); ++i) {
            const QVariant& v = params[i];
            const int index = int(i) + 1;
            if (v.isNull())
                sqlite3_bind_null(st, index);
            else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                sqlite3_bind_int64(st, index, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, index, v.toDouble());
            else {
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        std::int64_t rows = 0, total = 0;
        const int columns = sqlite3_column_count(st);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    total += sqlite3_column_int64(st, c);
                    break;
                case SQLITE_FLOAT:
                    total += std::int64_t(sqlite3_column_double(st, c));
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    total += sqlite3_column_bytes(st, c);
                }
            }
        }
        const bool ok = rc == SQLITE_DONE;
        sqlite3_finalize(st);
        if (!ok)
            throw std::runtime_error(sqlite3_errmsg(db_));
        if (bytes)
            *bytes = total;
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

// The one statement a batch in the server's dialect becomes on SQLite, with
// the values of its parameters.
inline db::dialect::TranslatedStatement translatedWithParams(const QString& batch)
{
    const db::dialect::TranslatedBatch t = db::dialect::translate(batch);
    if (t.statements.size() != 1)
        throw std::runtime_error("expected one statement");
    return t.statements.front();
}

// The one statement a batch in the server's dialect becomes on SQLite.
inline std::string translated(const QString& batch)
{
    const db::dialect::TranslatedBatch t = db::dialect::translate(batch);
    if (t.statements.size() != 1 || !t.statements.front().params.empty())
        throw std::runtime_error("expected one statement without parameters");
    return t.statements.front().sql.toStdString();
}

// The process's peak resident memory so far, in megabytes.
inline double peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Of the memory resident now, the part that maps files (the program, its
// libraries, the database file SQLite reads through a mapping), in
// megabytes; -1 when the system does not say.
inline double fileBackedRssMb()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    double kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "RssFile: %lf kB", &kb) == 1)
            break;
    std::fclose(f);
    return kb < 0 ? -1 : kb / 1024.0;
}

} // namespace ld::bench
