#include "DatabaseFile.h"

#include "sqlite_functions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace ld::db {

namespace {

// A raw SQLite handle closed on every path out.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
    int open(const QString& path, int flags)
    {
        return sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    }
    QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }
    int code() const { return db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM; }
};

// The first column of the first row of a statement; throws the SQLite code.
QString firstValue(sqlite3* db, const char* sql, int* code = nullptr)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    QString value;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    if (code)
        *code = rc;
    return value;
}

// A name beside the target that no other process uses: the process id lets
// a later run tell a file of a killed creation from one still being written.
QString besideName(const QString& target)
{
    return QStringLiteral("%1.new-%2-%3")
        .arg(target)
        .arg(::getpid())
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

} // namespace

void removeLeftovers(const QString& target)
{
    const QFileInfo info(target);
    const QRegularExpression pattern(
        QStringLiteral("^%1\\.new-(\\d+)-[0-9a-f]+(-journal|-wal|-shm)?$").arg(QRegularExpression::escape(info.fileName())));
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        const pid_t pid = pid_t(m.captured(1).toLongLong());
        if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
            QFile::remove(folder.filePath(name));
    }
}

namespace {

void removeWithCompanions(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// Pushes a file's bytes to the disk before it is given its real name.
void syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Makes a rename in the folder survive a power cut.
void syncFolder(const QString& folder) { syncFile(folder); }

[[noreturn]] void failFile(const QString& cause, const QString& path) { throw DbError(fileMessage(cause, path)); }

// Puts the finished file `temp` in place of `target`. A missing target is
// taken with a hard link, which fails when another process got there first;
// anything else is replaced by rename, which is atomic.
void putInPlace(const QString& temp, const QString& target, bool targetMissing)
{
    syncFile(temp);
    const QByteArray from = QFile::encodeName(temp);
    const QByteArray to = QFile::encodeName(target);
    if (targetMissing) {
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            syncFolder(QFileInfo(target).absolutePath());
            return;
        }
        if (errno == EEXIST) {
            removeWithCompanions(temp);
            if (fileState(target) == FileState::Database)
                return; // another start made the same new database meanwhile
            failFile(QStringLiteral("มีไฟล์อื่นเกิดขึ้นที่ชื่อนี้ระหว่างสร้างฐานข้อมูล"), target);
        }
        // File systems without hard links: rename.
    }
    // A leftover log of the file being replaced would be applied to the new one.
    QFile::remove(target + QStringLiteral("-wal"));
    QFile::remove(target + QStringLiteral("-shm"));
    if (::rename(from.constData(), to.constData()) != 0) {
        const int error = errno;
        removeWithCompanions(temp);
        failFile(QStringLiteral("ย้ายไฟล์ใหม่เข้าที่ไม่ได้ (%1)").arg(QString::fromLocal8Bit(strerror(error))), target);
    }
    syncFolder(QFileInfo(target).absolutePath());
}

void ensureFolder(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        failFile(QStringLiteral("สร้างโฟลเดอร์สำหรับไฟล์ฐานข้อมูลไม่ได้"), path);
}

} // namespace

FileState fileState(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileState::Missing;
    if (!info.isFile())
        return FileState::NotDatabase;
    if (info.size() == 0 && QFileInfo(path + QStringLiteral("-wal")).size() == 0)
        return FileState::Blank;
    Handle h;
    // Read-write when allowed, so that SQLite may finish what a killed
    // writer left in a journal before the schema is counted.
    const int flags = info.isWritable() ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (h.open(path, flags) != SQLITE_OK)
        return FileState::NotDatabase;
    int rc = SQLITE_OK;
    const QString count = firstValue(h.db, "SELECT count(*) FROM sqlite_master", &rc);
    if (rc != SQLITE_OK)
        return FileState::NotDatabase;
    return count == QLatin1String("0") ? FileState::Blank : FileState::Database;
}

void createDatabaseFile(const ConnectionSettings& settings, const std::function<void(Connection&)>& build)
{
    const QString target = settings.databasePath;
    ensureFolder(target);
    removeLeftovers(target);
    const FileState state = fileState(target);
    if (state != FileState::Missing && state != FileState::Blank)
        failFile(QStringLiteral("มีฐานข้อมูลหรือไฟล์อื่นอยู่แล้วที่ชื่อนี้ จะไม่สร้างทับ"), target);

    ConnectionSettings building = settings;
    building.databasePath = besideName(target);
    building.createIfMissing = true;
    // One file and its journal: nothing to carry over when the file moves.
    building.writeAheadLog = false;
    try {
        Connection connection(building);
        connection.open();
        build(connection);
        connection.close();
    } catch (...) {
        removeWithCompanions(building.databasePath);
        throw;
    }
    putInPlace(building.databasePath, target, state == FileState::Missing);
}

void copyDatabase(const QString& from, const QString& to, const std::function<void(Connection&)>& accept)
{
    if (fileState(from) != FileState::Database)
        failFile(openFailureCause(from, QFileInfo(from).isFile() ? SQLITE_NOTADB : SQLITE_CANTOPEN), from);
    ensureFolder(to);
    removeLeftovers(to);
    const QString temp = besideName(to);
    try {
        {
            Handle source;
            if (source.open(from, SQLITE_OPEN_READONLY) != SQLITE_OK)
                failFile(openFailureCause(from, source.code()), from);
            Handle copy;
            if (copy.open(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK)
                failFile(openFailureCause(temp, copy.code()), to);
            sqlite3_backup* backup = sqlite3_backup_init(copy.db, "main", source.db, "main");
            if (!backup)
                failFile(copy.error(), to);
            int rc;
            // Page by page, waiting whenever a writer holds the file: other
            // connections keep working while the copy is made.
            while ((rc = sqlite3_backup_step(backup, 1024)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                if (rc != SQLITE_OK)
                    sqlite3_sleep(20);
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE)
                failFile(openFailureCause(rc == SQLITE_FULL ? to : from, rc), to);
            // The copy keeps no log of its own beside it.
            firstValue(copy.db, "PRAGMA journal_mode=DELETE");
        }
        const QString check = integrityCheck(temp);
        if (check != QLatin1String("ok"))
            failFile(QStringLiteral("สำเนาที่ได้ไม่สมบูรณ์ (%1)").arg(check), to);
        if (accept) {
            ConnectionSettings settings = ConnectionSettings::embedded(temp);
            settings.writeAheadLog = false;
            Connection connection(settings);
            connection.open();
            accept(connection);
        }
    } catch (...) {
        removeWithCompanions(temp);
        throw;
    }
    putInPlace(temp, to, false);
}

QString integrityCheck(const QString& path)
{
    if (QFileInfo(path).isFile() && looksTruncated(path))
        failFile(openFailureCause(path, SQLITE_CORRUPT), path);
    Handle h;
    if (h.open(path, SQLITE_OPEN_READONLY) != SQLITE_OK)
        failFile(openFailureCause(path, h.code()), path);
    // The indexes on text columns are ordered by the program's collation.
    registerFunctions(h.db, [] { return QDateTime::currentDateTime(); });
    int rc = SQLITE_OK;
    const QString result = firstValue(h.db, "PRAGMA integrity_check", &rc);
    if (rc != SQLITE_OK)
        failFile(openFailureCause(path, rc), path);
    return result;
}

bool openElsewhere(const QString& path)
{
    const QString wal = path + QStringLiteral("-wal");
    if (!QFileInfo::exists(wal))
        return false;
    {
        Handle h;
        if (h.open(path, SQLITE_OPEN_READWRITE) != SQLITE_OK)
            return false;
        firstValue(h.db, "SELECT count(*) FROM sqlite_master");
    }
    // Closing the last connection checkpoints and removes the log.
    return QFileInfo::exists(wal);
}

quint32 fileSystemType(const QString& folder)
{
    struct statfs fs{};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return 0;
    return quint32(fs.f_type);
}

bool isNetworkFileSystem(quint32 type)
{
    switch (type) {
    case 0x6969u:     // NFS
    case 0x517Bu:     // SMB
    case 0xFF534D42u: // CIFS
    case 0xFE534D42u: // SMB2
        return true;
    default:
        return false;
    }
}

bool looksTruncated(const QString& path)
{
    // Pages still in the write-ahead log may lie beyond the file's end.
    if (QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return false;
    auto u32 = [&](int at) {
        return quint32(quint8(header[at])) << 24 | quint32(quint8(header[at + 1])) << 16
            | quint32(quint8(header[at + 2])) << 8 | quint32(quint8(header[at + 3]));
    };
    const quint32 rawPageSize = quint32(quint8(header[16])) << 8 | quint8(header[17]);
    const qint64 pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
    const quint32 pages = u32(28);
    // The page count is only kept up to date when the two counters agree.
    if (pages == 0 || u32(92) != u32(24))
        return false;
    return file.size() < qint64(pages) * pageSize;
}

QString openFailureCause(const QString& path, int sqliteCode)
{
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir())
        return QStringLiteral("ไม่พบโฟลเดอร์ที่เก็บไฟล์ฐานข้อมูล");
    if (info.isDir())
        return QStringLiteral("ชื่อที่ระบุเป็นโฟลเดอร์ ไม่ใช่ไฟล์ฐานข้อมูล");
    if (!info.exists())
        return QStringLiteral("ไม่พบไฟล์ฐานข้อมูล");
    switch (sqliteCode & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("ไฟล์นี้ไม่ใช่ฐานข้อมูลของโปรแกรม หรือเสียหายจนอ่านไม่ได้");
    case SQLITE_CORRUPT:
        return QStringLiteral("ไฟล์ฐานข้อมูลเสียหายหรือมีข้อมูลไม่ครบ ให้กู้คืนจากสำเนาสำรอง");
    case SQLITE_FULL:
        return QStringLiteral("พื้นที่ในดิสก์เต็ม");
    case SQLITE_READONLY:
        return QStringLiteral("ไม่มีสิทธิ์เขียนไฟล์ฐานข้อมูลหรือโฟลเดอร์ที่เก็บไฟล์");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("ไม่มีสิทธิ์เปิดไฟล์ฐานข้อมูล");
    default:
        break;
    }
    if (looksTruncated(path))
        return QStringLiteral("ไฟล์ฐานข้อมูลเสียหายหรือมีข้อมูลไม่ครบ ให้กู้คืนจากสำเนาสำรอง");
    if (!info.isReadable())
        return QStringLiteral("ไม่มีสิทธิ์เปิดไฟล์ฐานข้อมูล");
    return QStringLiteral("เปิดไฟล์ฐานข้อมูลไม่ได้ (%1)").arg(QString::fromUtf8(sqlite3_errstr(sqliteCode)));
}

QString fileMessage(const QString& cause, const QString& path)
{
    return cause + QStringLiteral("\r") + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace ld::db
