#pragma once
#include "Connection.h"
#include "dialect.h"

#include <QElapsedTimer>

struct sqlite3;

namespace ld::db {

// The embedded database: SQLite through its C API. Statements arrive in the
// server's dialect and pass through the dialect layer before SQLite sees them.
class SqliteBackend : public Backend {
public:
    struct OpenMode {
        bool create = false;        // make the file when it is missing
        bool readOnly = false;      // reads only; a write is refused with a clear message
        bool writeAheadLog = true;  // false: the rollback journal (network file systems)
    };
    // Opens an existing file, or creates it when mode.create is true.
    // Throws DbError whose text says what is wrong with the file.
    SqliteBackend(const QString& path, OpenMode mode, Clock clock);
    ~SqliteBackend() override;

    ResultSet run(const QString& batch, bool wantRows) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    QString describe() const override;
    void setBusyWaiter(BusyWaiter waiter) override;

private:
    void exec(const char* sql);
    [[noreturn]] void fail(const QString& context = QString()) const;
    void refuseWhileWaiting() const;
    void rollbackAll();
    static int busyHandler(void* self, int attempt);
    bool waitForLock(int attempt);
    void endWait();

    // The declared column types, read again when the schema changes.
    const dialect::ColumnTypes& columnTypes();
    // The database's message, put in the user's words where the file itself is the trouble.
    QString worded(int code, const QString& message) const;

    sqlite3* db_ = nullptr;
    QString path_;
    dialect::ColumnTypes columns_;
    int schemaVersion_ = -1;
    int depth_ = 0;
    BusyWaiter waiter_;
    bool waiting_ = false;
    QElapsedTimer waited_;
    bool readOnly_ = false;
};

} // namespace ld::db
