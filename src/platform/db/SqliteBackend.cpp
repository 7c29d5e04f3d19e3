#include "SqliteBackend.h"

#include "DatabaseFile.h"
#include "dialect.h"

#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <sqlite3.h>

namespace ld::db {

namespace {

// A prepared statement finalised on every path out.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// The schema names each date check "date_<column>"; the server words such a
// refusal as a conversion failure, and so do we.
QString serverWording(const QString& message)
{
    static const QString dateCheck = QStringLiteral("CHECK constraint failed: date_");
    if (message.startsWith(dateCheck))
        return QStringLiteral("Conversion failed when converting date and/or time from character string. (%1)")
            .arg(message.mid(dateCheck.size()));
    return message;
}

// What the user reads when a statement stopped waiting for another
// workstation's write lock (the user gave up, or the wait went on too long).
QString lockWaitGivenUp()
{
    return QStringLiteral("เครื่องอื่นกำลังบันทึกข้อมูลอยู่ รายการนี้จึงยังไม่ได้บันทึก\r"
                          "กรุณารอสักครู่แล้วลองบันทึกใหม่อีกครั้ง");
}

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY; }

void bind(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    default: {
        const QString s = value.toString();
        sqlite3_bind_text16(stmt, index, s.utf16(), int(s.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

SqliteBackend::SqliteBackend(const QString& path, OpenMode mode, Clock clock) : path_(path), readOnly_(mode.readOnly)
{
    // SQLite counts every allocation under a process-wide lock for its memory
    // statistics, which the program never reads: about a tenth of a large
    // report's time. Said once, before SQLite starts (later it is refused,
    // harmlessly).
    static const bool noMemoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(noMemoryStatistics);
    // One connection per thread of use (the user-interface thread): SQLite
    // need not lock the connection around every call.
    const int flags = SQLITE_OPEN_NOMUTEX
        | (mode.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (mode.create ? SQLITE_OPEN_CREATE : 0));
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &db_, flags, nullptr) != SQLITE_OK) {
        const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
        sqlite3_close(db_);
        db_ = nullptr;
        throw DbError(fileMessage(openFailureCause(path, code), path));
    }
    try {
        sqlite3_extended_result_codes(db_, 1);
        // Another workstation may be writing: wait for it rather than fail
        // (waitForLock).
        sqlite3_busy_handler(db_, &SqliteBackend::busyHandler, this);
        registerFunctions(db_, std::move(clock));
        // The first statement reads the file's header: a file that is no
        // database, or a damaged one, is told here, in the user's words.
        const char* first = mode.readOnly ? "SELECT count(*) FROM sqlite_master"
            : mode.writeAheadLog             ? "PRAGMA journal_mode=WAL"
                                             : "PRAGMA journal_mode=DELETE";
        const int firstRc = sqlite3_exec(db_, first, nullptr, nullptr, nullptr);
        endWait();
        if (isBusy(firstRc))
            throw DbError(lockWaitGivenUp());
        if (firstRc != SQLITE_OK)
            throw DbError(fileMessage(openFailureCause(path, sqlite3_extended_errcode(db_)), path));
        exec("PRAGMA synchronous=NORMAL");
        // Reads take the file's pages where the system keeps them instead of
        // copying each page into SQLite's small page cache: lists and reports
        // that go through a whole table run about a third faster. The mapped
        // pages are the system's file cache, shared and given back under
        // memory pressure; they show in the process's resident size.
        exec("PRAGMA mmap_size=268435456");
        // The sorts, groupings and sub-query results of the large reports
        // (a few megabytes at the university's size) stay in memory instead
        // of going through temporary files.
        exec("PRAGMA temp_store=MEMORY");
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteBackend::~SqliteBackend()
{
    if (db_)
        sqlite3_close_v2(db_);
}

QString SqliteBackend::worded(int code, const QString& message) const
{
    switch (code & 0xff) {
    case SQLITE_READONLY:
        if (readOnly_)
            return fileMessage(QStringLiteral("ฐานข้อมูลนี้เปิดไว้เพื่ออ่านอย่างเดียว (ไฟล์ถูกตั้งให้อ่านได้อย่างเดียว) "
                                              "จึงบันทึกหรือแก้ไขข้อมูลไม่ได้"),
                               path_);
        return fileMessage(openFailureCause(path_, code), path_);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FULL:
        return fileMessage(openFailureCause(path_, code), path_);
    default:
        return serverWording(message);
    }
}

void SqliteBackend::fail(const QString& context) const
{
    if (isBusy(sqlite3_extended_errcode(db_)))
        throw DbError(lockWaitGivenUp());
    QString message = worded(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)));
    if (!context.isEmpty())
        message += context;
    throw DbError(message);
}

void SqliteBackend::exec(const char* sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    endWait();
    if (rc != SQLITE_OK) {
        if (isBusy(rc)) {
            sqlite3_free(error);
            throw DbError(lockWaitGivenUp());
        }
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db_));
        sqlite3_free(error);
        throw DbError(worded(sqlite3_extended_errcode(db_), message));
    }
}

const dialect::ColumnTypes& SqliteBackend::columnTypes()
{
    Statement st;
    if (sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &st.stmt, nullptr) != SQLITE_OK)
        fail();
    const int version = sqlite3_step(st.stmt) == SQLITE_ROW ? sqlite3_column_int(st.stmt, 0) : -1;
    if (version != schemaVersion_) {
        columns_ = declaredColumnTypes(db_);
        schemaVersion_ = version;
    }
    return columns_;
}

ResultSet SqliteBackend::run(const QString& batch, bool wantRows)
{
    refuseWhileWaiting();
    const dialect::TranslatedBatch translated = dialect::translate(batch, columnTypes());
    ResultSet result;
    bool haveRows = false;
    int affected = 0;
    const int depthBefore = depth_;

    try {
        for (const dialect::TranslatedStatement& ts : translated.statements) {
            // The batch's own BEGIN, COMMIT and ROLLBACK go through the levels
            // of begin(), so that they nest with the program's transactions; a
            // ROLLBACK undoes every level, as on the server.
            switch (ts.control) {
            case dialect::TransactionControl::None:
                break;
            case dialect::TransactionControl::Begin:
                begin();
                continue;
            case dialect::TransactionControl::Commit:
                if (depth_ == 0)
                    throw DbError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
                commit();
                continue;
            case dialect::TransactionControl::Rollback:
                if (depth_ == 0)
                    throw DbError(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
                rollbackAll();
                continue;
            }
            const QByteArray sql = ts.sql.toUtf8();
            const char* tail = sql.constData();
            const char* end = sql.constData() + sql.size();
            // One translated statement normally prepares once; the loop also takes
            // a text holding several statements.
            while (tail < end) {
                Statement st;
                const int prepared = sqlite3_prepare_v2(db_, tail, int(end - tail), &st.stmt, &tail);
                endWait();
                if (prepared != SQLITE_OK)
                    fail();
                if (!st.stmt)
                    break; // only blanks or comments were left
                const int paramCount = sqlite3_bind_parameter_count(st.stmt);
                for (int i = 1; i <= paramCount; ++i) {
                    const char* name = sqlite3_bind_parameter_name(st.stmt, i);
                    // Parameters are numbered ?1, ?2 ... against ts.params.
                    int index = i;
                    if (name && name[0] == '?' && name[1])
                        index = QByteArray(name + 1).toInt();
                    if (index < 1 || index > int(ts.params.size()))
                        throw DbError(QStringLiteral("Parameter %1 has no value").arg(index));
                    bind(st.stmt, i, ts.params[size_t(index - 1)]);
                }

                const int columns = sqlite3_column_count(st.stmt);
                const bool collect = wantRows && columns > 0;
                if (collect) {
                    QStringList names;
                    names.reserve(columns);
                    for (int c = 0; c < columns; ++c)
                        names << QString::fromUtf8(sqlite3_column_name(st.stmt, c));
                    result.setColumns(std::move(names));
                    haveRows = true;
                }
                for (;;) {
                    const int rc = sqlite3_step(st.stmt);
                    endWait();
                    if (rc == SQLITE_DONE)
                        break;
                    if (rc != SQLITE_ROW)
                        fail();
                    if (!collect)
                        continue;
                    for (int c = 0; c < columns; ++c) {
                        switch (sqlite3_column_type(st.stmt, c)) {
                        case SQLITE_NULL:
                            result.appendNull();
                            break;
                        case SQLITE_INTEGER:
                            result.appendInteger(sqlite3_column_int64(st.stmt, c));
                            break;
                        case SQLITE_FLOAT:
                            result.appendReal(sqlite3_column_double(st.stmt, c));
                            break;
                        default: {
                            // The text as SQLite holds it (UTF-8), decoded once into
                            // the result: asking SQLite for UTF-16 would make it
                            // convert into a buffer of its own for every value.
                            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, c));
                            const int bytes = sqlite3_column_bytes(st.stmt, c);
                            result.appendUtf8(text ? text : "", text ? bytes : 0);
                        }
                        }
                    }
                }
                if (columns == 0)
                    affected += sqlite3_changes(db_);
            }
        }
    } catch (...) {
        // A transaction the batch opened itself never outlives a failed
        // batch: whatever it wrote is undone and the connection is free.
        try {
            if (depthBefore == 0)
                rollbackAll();
            while (depth_ > depthBefore)
                rollback();
        } catch (...) {
        }
        throw;
    }
    if (wantRows && !haveRows)
        throw DbError(QStringLiteral("The statement returned no rows to open (use execSQL for changes)."));
    result.setRowsAffected(affected);
    return result;
}

void SqliteBackend::begin()
{
    refuseWhileWaiting();
    // The outermost level takes the write lock at once, so that two
    // workstations saving together queue up instead of deadlocking.
    if (depth_ == 0)
        exec("BEGIN IMMEDIATE");
    else
        exec(QStringLiteral("SAVEPOINT ld_%1").arg(depth_).toUtf8().constData());
    ++depth_;
}

void SqliteBackend::commit()
{
    refuseWhileWaiting();
    if (depth_ == 0)
        return;
    // The level is left only once the database has accepted the end: a
    // refused COMMIT (a deferred constraint, a busy file) leaves the
    // transaction open, and the guard's rollback must still undo it.
    if (depth_ == 1)
        exec("COMMIT");
    else
        exec(QStringLiteral("RELEASE ld_%1").arg(depth_ - 1).toUtf8().constData());
    --depth_;
}

void SqliteBackend::rollback()
{
    refuseWhileWaiting();
    if (depth_ == 0)
        return;
    --depth_;
    if (depth_ == 0) {
        // A failed statement may already have ended the transaction.
        if (!sqlite3_get_autocommit(db_))
            exec("ROLLBACK");
    } else {
        const QByteArray n = QByteArray::number(depth_);
        exec(("ROLLBACK TO ld_" + n + "; RELEASE ld_" + n).constData());
    }
}

void SqliteBackend::rollbackAll()
{
    depth_ = 0;
    if (!sqlite3_get_autocommit(db_))
        exec("ROLLBACK");
}

void SqliteBackend::setBusyWaiter(BusyWaiter waiter) { waiter_ = std::move(waiter); }

void SqliteBackend::refuseWhileWaiting() const
{
    // The waiter lets the window repaint while a statement waits; nothing
    // may start another statement on this connection meanwhile.
    if (waiting_)
        throw DbError(QStringLiteral("กำลังรอเครื่องอื่นบันทึกข้อมูลให้เสร็จ ยังทำรายการอื่นไม่ได้"));
}

int SqliteBackend::busyHandler(void* self, int attempt)
{
    return static_cast<SqliteBackend*>(self)->waitForLock(attempt) ? 1 : 0;
}

// Called by SQLite while another connection holds the lock a statement
// needs: waits one slice and says whether to try again. Short slices first,
// since most saves of another workstation end within milliseconds.
bool SqliteBackend::waitForLock(int attempt)
{
    if (!waiting_) {
        waiting_ = true;
        waited_.start();
    }
    static const int slices[] = {1, 2, 5, 10, 15, 20};
    const int slice = slices[std::min<size_t>(size_t(attempt), std::size(slices) - 1)];
    if (waited_.elapsed() + slice > waiter_.limitMs)
        return false;
    sqlite3_sleep(slice);
    if (!waiter_.keepWaiting)
        return true;
    try {
        return waiter_.keepWaiting(int(waited_.elapsed()));
    } catch (...) {
        return false; // nothing may be thrown through SQLite
    }
}

// After every call into SQLite: a wait that was going on is over.
void SqliteBackend::endWait()
{
    if (!waiting_)
        return;
    waiting_ = false;
    if (waiter_.done) {
        try {
            waiter_.done();
        } catch (...) {
        }
    }
}

QString SqliteBackend::describe() const
{
    const QString path = QFileInfo(path_).absoluteFilePath();
    return readOnly_ ? path + QStringLiteral(" (อ่านอย่างเดียว)") : path;
}

} // namespace ld::db
