#include "Connection.h"

#include "SqliteBackend.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ld::db {

ConnectionSettings ConnectionSettings::builtIn()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return embedded(QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(QStringLiteral("loandebtor.db")), true);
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
    if (backend_)
        return;
    switch (settings_.kind) {
    case ConnectionSettings::Kind::Embedded: {
        Clock clock;
        if (settings_.fixedClock) {
            const QDateTime fixed = *settings_.fixedClock;
            clock = [fixed] { return fixed; };
        } else {
            clock = [] { return QDateTime::currentDateTime(); };
        }
        if (settings_.createIfMissing) {
            const QString folder = QFileInfo(settings_.databasePath).absolutePath();
            QDir().mkpath(folder);
        }
        backend_ = std::make_unique<SqliteBackend>(settings_.databasePath, settings_.createIfMissing, clock);
        backend_->setBusyWaiter(busyWaiter_);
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
    done_ = true;
}

QString sqlText(const QString& typed)
{
    QString out = typed;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

} // namespace ld::db
