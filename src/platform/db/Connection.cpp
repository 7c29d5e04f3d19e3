/*
 * Builds the settings for the embedded SQLite database and opens the program's one connection on
 * them, checking the folder and file before handing path, open mode and clock to the SQLite
 * backend. The connection owns the backend: open does nothing while one exists, close drops it,
 * and backend() throws while closed. One default busy waiter, held in a function-local static, is
 * copied into each new connection and passed to the backend at every open. A Transaction begins
 * when constructed and rolls back when destroyed unless commit ran.
 */
#include "Connection.h"

#include "DatabaseFile.h"
#include "SqliteBackend.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ld::db {

ConnectionSettings ConnectionSettings::builtIn()
{
    // With no writable data folder the home folder is used instead, so the file and its backups
    // folder still get a location.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    const QDir folder(location.isEmpty() ? QDir::homePath() : location);
    ConnectionSettings s = embedded(folder.filePath(QStringLiteral("loandebtor.db")), true);
    s.dailyBackupFolder = folder.filePath(QStringLiteral("backups"));
    return s;
}

ConnectionSettings ConnectionSettings::embedded(const QString& path, bool createIfMissing)
{
    ConnectionSettings s;
    s.kind = Kind::Embedded;
    s.databasePath = path;
    s.createIfMissing = createIfMissing;
    return s;
}

namespace {
BusyWaiter& defaultBusyWaiter()
{
    // Later setDefaultBusyWaiter calls reach only connections constructed afterwards; existing
    // ones keep their copy.
    static BusyWaiter waiter;
    return waiter;
}
} // namespace

Connection::Connection(ConnectionSettings settings)
    : settings_(std::move(settings)), busyWaiter_(defaultBusyWaiter())
{
}

Connection::~Connection() = default;

void Connection::open()
{
    // A second open keeps the current backend and its read-only flag unchanged.
    if (backend_)
        return;
    switch (settings_.kind) {
    case ConnectionSettings::Kind::Embedded: {
        Clock clock;
        if (settings_.fixedClock) {
            const QDateTime fixed = *settings_.fixedClock;
            // The fixed time is captured by value, so every call of the clock returns that same
            // moment.
            clock = [fixed] { return fixed; };
        } else {
            clock = [] { return QDateTime::currentDateTime(); };
        }
        const QString& path = settings_.databasePath;
        const QFileInfo file(path);
        const QString folder = file.absolutePath();
        // A missing folder fails unless createIfMissing is set; mkpath then creates every missing
        // level.
        if (!QFileInfo(folder).isDir()) {
            if (!settings_.createIfMissing)
                throw DbError(fileMessage(openFailureCause(path, 0), path));
            if (!QDir().mkpath(folder))
                throw DbError(fileMessage(QStringLiteral("สร้างโฟลเดอร์สำหรับไฟล์ฐานข้อมูลไม่ได้"), path));
        }
        // A path naming a folder always fails; a missing file fails only without createIfMissing.
        if (file.isDir() || (!file.exists() && !settings_.createIfMissing))
            throw DbError(fileMessage(openFailureCause(path, 0), path));
        if (file.isFile() && looksTruncated(path))
            throw DbError(fileMessage(openFailureCause(path, 0), path));
        SqliteBackend::OpenMode mode;
        mode.create = settings_.createIfMissing;
        // A file marked read-only is opened for reading (even by a user the
        // system would let write it), so that lists and reports still work.
        mode.readOnly = file.isFile()
            && (!file.isWritable()
                || !(file.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)));
        const quint32 fsType = settings_.fileSystemType ? settings_.fileSystemType(folder) : fileSystemType(folder);
        // A network file system turns the log off even when the settings ask for it.
        mode.writeAheadLog = settings_.writeAheadLog && !isNetworkFileSystem(fsType);
        backend_ = std::make_unique<SqliteBackend>(path, mode, clock);
        backend_->setBusyWaiter(busyWaiter_);
        readOnly_ = mode.readOnly;
        break;
    }
    case ConnectionSettings::Kind::Odbc:
        throw DbError(QStringLiteral("การเชื่อมต่อฐานข้อมูลผ่าน ODBC ยังไม่พร้อมใช้งาน (ODBC connections are not available yet)"));
    }
}

void Connection::close() { backend_.reset(); }

QString Connection::describe() const
{
    return backend_ ? backend_->describe() : settings_.databasePath;
}

Backend& Connection::backend()
{
    if (!backend_)
        throw DbError(QStringLiteral("The database connection is not open."));
    return *backend_;
}

void Connection::setBusyWaiter(BusyWaiter waiter)
{
    busyWaiter_ = std::move(waiter);
    if (backend_)
        backend_->setBusyWaiter(busyWaiter_);
}

void Connection::setDefaultBusyWaiter(BusyWaiter waiter) { defaultBusyWaiter() = std::move(waiter); }

Transaction::Transaction(Connection& connection) : connection_(connection) { connection_.backend().begin(); }

Transaction::~Transaction()
{
    if (!done_) {
        try {
            connection_.backend().rollback();
        } catch (...) {
            // Nothing more can be done from a destructor; the database keeps
            // its state from before the transaction when the process ends.
        }
    }
}

void Transaction::commit()
{
    connection_.backend().commit();
    // Set only after commit returns, so a throwing commit still leaves the destructor to roll
    // back.
    done_ = true;
}

QString sqlText(const QString& typed)
{
    QString out = typed;
    // For example, O'Neil becomes O''Neil.
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

} // namespace ld::db
