// The embedded database as a file: what a file on disk is, a new database
// that appears complete or not at all, online copies, the journal on network
// file systems, read-only files, and the words for a file that cannot be
// opened.
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using namespace ld;
using db::FileState;

// Registering FileState as a metatype lets it be a QTest data column and be read back with QFETCH;
// without it, addColumn<FileState> would not compile.
Q_DECLARE_METATYPE(db::FileState)

namespace {

// Runs one statement that yields no result set. The tests use it for DDL, inserts and deletes.
void exec(db::Connection& c, const QString& sql)
{
    db::Query q(c);
    q.add(sql);
    q.execSQL();
}

// Returns the first column of the first row as text, or a null QString when the query yields no
// row. The tests compare COUNT(*) results such as "3" against it.
QString scalar(db::Connection& c, const QString& sql)
{
    db::Query q(c);
    q.add(sql);
    q.open();
    return q.eof() ? QString() : q.field(0).asString();
}

// A small database: one table, `rows` rows.
void buildSmall(db::Connection& c, int rows = 3)
{
    // Table, index and rows are built inside one transaction, so they go in with the single commit
    // at the end.
    db::Transaction tx(c);
    exec(c, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT COLLATE THAI_CI)");
    exec(c, "CREATE INDEX ix_t_name ON t (name)");
    // Row i gets id i. With the default of 3, the table holds ids 1 to 3, which is what the later
    // COUNT(*) checks for "3" rely on.
    for (int i = 1; i <= rows; ++i)
        exec(c, QStringLiteral("INSERT INTO t (id, name) VALUES (%1, 'ชื่อ %1')").arg(i));
    tx.commit();
}

// Creates or overwrites the file. A failed open records the test failure and returns from this
// helper only, so the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Opening WriteOnly empties the file first, so writing an empty array leaves the 0-byte file
    // that the "empty" rows need.
    f.write(bytes);
}

// A database file without a single table, as SQLite leaves it when a
// creation is killed after the file was made.
void makeTableless(const QString& path)
{
    // Goes straight to SQLite rather than db::Connection, so the file gets none of the project's
    // own setup.
    sqlite3* raw = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    // Creating and then dropping a table makes SQLite write a real header and schema, leaving a
    // non-empty file whose schema lists no table.
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL; CREATE TABLE x (a); DROP TABLE x;", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

// Lists plain and hidden files but not folders, so leftover temporary and journal files appear
// while subfolders do not.
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Byte 18 of a database header: 1 for the rollback journal, 2 for WAL.
int journalByte(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.read(19).at(18);
}

} // namespace

// Every test puts its files in the one temporary dir that lives as long as this object. File names
// carry the test and the data row, so rows do not disturb each other.
class TestDatabaseFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Joins name onto the temporary dir. The name may hold subfolders that do not exist yet.
    QString path(const QString& name) { return dir.filePath(name); }

private slots:
    // A missing file and a missing folder both count as Missing. A 0-byte file and a database with
    // no tables both count as Blank. Random bytes and a folder both count as NotDatabase.
    void fileStateTellsWhatIsOnDisk_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<FileState>("state");
        QTest::newRow("missing") << "missing" << FileState::Missing;
        QTest::newRow("missing folder") << "missing-folder" << FileState::Missing;
        QTest::newRow("0 bytes") << "empty" << FileState::Blank;
        QTest::newRow("database without tables") << "tableless" << FileState::Blank;
        QTest::newRow("database") << "database" << FileState::Database;
        QTest::newRow("random bytes") << "random" << FileState::NotDatabase;
        QTest::newRow("folder") << "folder" << FileState::NotDatabase;
    }
    void fileStateTellsWhatIsOnDisk()
    {
        QFETCH(QString, kind);
        QFETCH(FileState, state);
        // The kind is part of the file name, so each row gets its own file in the shared dir.
        QString p = path("state-" + kind + ".db");
        // The "missing" row creates nothing; "missing-folder" instead points at a path whose
        // parent folder does not exist.
        if (kind == "missing-folder")
            p = path("no-such-folder/x.db");
        else if (kind == "empty")
            writeFile(p, {});
        else if (kind == "tableless")
            makeTableless(p);
        else if (kind == "database") {
            db::Connection c(db::ConnectionSettings::embedded(p, true));
            c.open();
            buildSmall(c);
        } else if (kind == "random")
            writeFile(p, QByteArray(8192, '\x5a'));
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(p));
        QCOMPARE(db::fileState(p), state);
    }

    void newDatabaseAppearsCompleteOrNotAtAll()
    {
        QTemporaryDir folder;
        const QString target = folder.filePath("new.db");
        // A build that fails half way leaves nothing: no target, no temporary file.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::createDatabaseFile(db::ConnectionSettings::embedded(target, true), [](db::Connection& c) {
            exec(c, "CREATE TABLE t (id INTEGER)");
            throw db::DbError("disk full");
        }));
        QVERIFY(!QFileInfo::exists(target));
        // An empty listing means no temporary file or journal was left beside the missing target
        // either.
        QCOMPARE(folderEntries(folder.path()), QStringList());

        // While the build runs the target does not exist yet.
        bool targetSeenDuringBuild = true;
        db::createDatabaseFile(db::ConnectionSettings::embedded(target, true), [&](db::Connection& c) {
            buildSmall(c);
            targetSeenDuringBuild = QFileInfo::exists(target);
        });
        QVERIFY(!targetSeenDuringBuild);
        // After a successful build exactly one file remains: no temporary sibling and no journal.
        QCOMPARE(folderEntries(folder.path()), QStringList{"new.db"});
        db::Connection c(db::ConnectionSettings::embedded(target));
        c.open();
        QCOMPARE(scalar(c, "SELECT COUNT(*) FROM t"), QStringLiteral("3"));
        // Opened normally, the new file runs with the write-ahead log.
        QCOMPARE(journalByte(target), 2);
    }

    // Blank files (0 bytes, or no tables) are replaced by a fresh build. A real database and
    // random bytes are refused.
    void blankFilesAreMadeAnewDatabasesNever_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("0 bytes") << "empty" << true;
        QTest::newRow("no tables") << "tableless" << true;
        QTest::newRow("database") << "database" << false;
        QTest::newRow("random bytes") << "random" << false;
    }
    void blankFilesAreMadeAnewDatabasesNever()
    {
        QFETCH(QString, kind);
        QFETCH(bool, replaced);
        const QString target = path("anew-" + kind + ".db");
        if (kind == "empty")
            writeFile(target, {});
        else if (kind == "tableless")
            makeTableless(target);
        else if (kind == "database") {
            db::Connection c(db::ConnectionSettings::embedded(target, true));
            c.open();
            // Seven rows tell a surviving original apart from a new build, which has three.
            buildSmall(c, 7);
        } else
            writeFile(target, QByteArray(8192, '\x5a'));
        auto make = [&] { db::createDatabaseFile(db::ConnectionSettings::embedded(target, true), [](db::Connection& c) { buildSmall(c); }); };
        if (!replaced) {
            QVERIFY_THROWS_EXCEPTION(db::DbError, make());
            // A refusal leaves the file as it was: a database stays Database and random bytes stay
            // NotDatabase.
            QCOMPARE(db::fileState(target), kind == "database" ? FileState::Database : FileState::NotDatabase);
            if (kind == "database") {
                db::Connection c(db::ConnectionSettings::embedded(target));
                c.open();
                QCOMPARE(scalar(c, "SELECT COUNT(*) FROM t"), QStringLiteral("7"));
            }
            // The row ends here; the replacement checks below run only for the blank kinds.
            return;
        }
        make();
        db::Connection c(db::ConnectionSettings::embedded(target));
        c.open();
        // A count of 3 shows that the builder's result took the blank file's place.
        QCOMPARE(scalar(c, "SELECT COUNT(*) FROM t"), QStringLiteral("3"));
    }

    void leftoversOfEndedProcessesAreSwept()
    {
        QTemporaryDir folder;
        const QString target = folder.filePath("r.db");
        // Process ids above the system's limit belong to nobody; process 1 always runs.
        writeFile(target + ".new-99999999-0000abcd", "x");
        writeFile(target + ".new-99999999-0000abcd-journal", "x");
        // The leftover of a running process is kept.
        writeFile(target + ".new-1-0000abcd", "x");
        // This leftover belongs to another target, so it is kept although its process id is dead.
        writeFile(folder.filePath("other.db.new-99999999-0000abcd"), "x");
        // The journal beside the dead leftover is removed along with it.
        db::removeLeftovers(target);
        // QDir sorts by name by default, which is why "other..." comes before "r.db...".
        QCOMPARE(folderEntries(folder.path()),
                 (QStringList{"other.db.new-99999999-0000abcd", "r.db.new-1-0000abcd"}));
    }

    void copyWhileAnotherConnectionWrites()
    {
        const QString source = path("copy-source.db");
        db::Connection writer(db::ConnectionSettings::embedded(source, true));
        writer.open();
        // 500 rows give the copy enough content to compare with the writer's later state.
        buildSmall(writer, 500);
        // A transaction under way is not part of the copy; what was committed is.
        db::Transaction tx(writer);
        // Left uncommitted until after the copy, so the copy has to see the committed 500 rows.
        exec(writer, "DELETE FROM t");
        const QString copy = path("copies/copy.db");
        // The "copies" folder does not exist beforehand; the listing below shows that copyDatabase
        // makes it.
        db::copyDatabase(source, copy);
        // Committing after the copy gives the writer 0 rows while the copy keeps 500.
        tx.commit();
        QCOMPARE(db::integrityCheck(copy), QStringLiteral("ok"));
        // Only the copy itself is in the folder: no temporary or journal file is left over.
        QCOMPARE(folderEntries(path("copies")), QStringList{"copy.db"});
        db::Connection c(db::ConnectionSettings::embedded(copy));
        c.open();
        QCOMPARE(scalar(c, "SELECT COUNT(*) FROM t"), QStringLiteral("500"));
        QCOMPARE(scalar(writer, "SELECT COUNT(*) FROM t"), QStringLiteral("0"));
    }

    void refusedCopyLeavesTheTargetAsItWas()
    {
        const QString source = path("refused-source.db");
        const QString target = path("refused-target.db");
        // The source gets 2 rows and the target 9, so the count tells which content the target
        // holds.
        for (const QString& p : {source, target}) {
            db::Connection c(db::ConnectionSettings::embedded(p, true));
            c.open();
            buildSmall(c, p == source ? 2 : 9);
        }
        // For this call to throw, the check must see the copied source's 2 rows rather than the
        // target's 9. The copy is then dropped and the target must keep its 9.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::copyDatabase(source, target, [](db::Connection& c) {
            if (scalar(c, "SELECT COUNT(*) FROM t") != "9")
                throw db::DbError("not the right register");
        }));
        db::Connection c(db::ConnectionSettings::embedded(target));
        c.open();
        QCOMPARE(scalar(c, "SELECT COUNT(*) FROM t"), QStringLiteral("9"));
        // Scans the whole shared dir, so a ".new-" leftover from any test run so far in it fails
        // this check.
        for (const QString& name : folderEntries(dir.path()))
            QVERIFY2(!name.contains(".new-"), qPrintable(name));
        // A source that is no database is refused before anything is written.
        writeFile(path("refused-random.db"), QByteArray(8192, '\x5a'));
        // A random-byte source is refused, and no target file is created.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::copyDatabase(path("refused-random.db"), path("never.db")));
        QVERIFY(!QFileInfo::exists(path("never.db")));
    }

    // The hook's returned type decides the journal. Rows named for local file systems, and the
    // unknown 0, expect WAL (2). Rows named for network file systems expect the rollback journal
    // (1).
    void networkFileSystemsKeepTheRollbackJournal_data()
    {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<int>("journal");
        QTest::newRow("ext4") << quint32(0xEF53) << 2;
        QTest::newRow("tmpfs") << quint32(0x01021994) << 2;
        QTest::newRow("unknown") << quint32(0) << 2;
        QTest::newRow("NFS") << quint32(0x6969) << 1;
        QTest::newRow("SMB") << quint32(0x517B) << 1;
        QTest::newRow("CIFS") << quint32(0xFF534D42) << 1;
        QTest::newRow("SMB2") << quint32(0xFE534D42) << 1;
    }
    void networkFileSystemsKeepTheRollbackJournal()
    {
        QFETCH(quint32, type);
        QFETCH(int, journal);
        // The type is written in hex in the file name, so each row has its own file; for example,
        // 0xEF53 gives "fs-ef53.db".
        const QString p = path(QStringLiteral("fs-%1.db").arg(type, 0, 16));
        {
            // A register that ran on a local disk before is switched over.
            db::Connection local(db::ConnectionSettings::embedded(p, true));
            local.open();
            buildSmall(local);
        }
        // Precondition: the file starts in WAL.
        QCOMPARE(journalByte(p), 2);
        db::ConnectionSettings s = db::ConnectionSettings::embedded(p);
        QString probed;
        // Replaces the real probe of the file system. It records which folder was asked about, and
        // the row decides the answer.
        s.fileSystemType = [&](const QString& folder) {
            probed = folder;
            return type;
        };
        db::Connection c(s);
        c.open();
        // The probe is given the absolute folder that holds the file, not the file path.
        QCOMPARE(probed, QFileInfo(p).absolutePath());
        QCOMPARE(scalar(c, "SELECT COUNT(*) FROM t"), QStringLiteral("3"));
        QCOMPARE(journalByte(p), journal);
        // With WAL, a "-wal" file exists while c is open. After the switch to the rollback
        // journal, none exists.
        QCOMPARE(QFileInfo::exists(p + "-wal"), journal == 2);
    }

    void readOnlyFileOpensForReading()
    {
        const QString p = path("readonly.db");
        {
            db::Connection c(db::ConnectionSettings::embedded(p, true));
            c.open();
            buildSmall(c);
        }
        // Takes write permission away from everyone.
        QVERIFY(QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Asked for with the same arguments as the build above, the file still opens, but only for
        // reading.
        db::Connection c(db::ConnectionSettings::embedded(p, true));
        c.open();
        QVERIFY(c.readOnly());
        QVERIFY(c.describe().endsWith(QStringLiteral("(อ่านอย่างเดียว)")));
        QCOMPARE(scalar(c, "SELECT COUNT(*) FROM t"), QStringLiteral("3"));
        try {
            exec(c, "INSERT INTO t (id, name) VALUES (9, 'x')");
            QFAIL("a write went through");
        } catch (const db::DbError& e) {
            // The refusal's message starts with a fixed text and ends with the absolute path of
            // the file.
            QVERIFY2(e.message().startsWith(QStringLiteral("ฐานข้อมูลนี้เปิดไว้เพื่ออ่านอย่างเดียว")), qPrintable(e.message()));
            QVERIFY2(e.message().endsWith(QFileInfo(p).absoluteFilePath()), qPrintable(e.message()));
        }
        // The refused insert left the rows unchanged.
        QCOMPARE(scalar(c, "SELECT COUNT(*) FROM t"), QStringLiteral("3"));
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Each kind of broken path maps to its own fixed cause text, compared exactly below.
    void openFailuresSayWhatIsWrong_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("truncated") << "truncated" << "ไฟล์ฐานข้อมูลเสียหายหรือมีข้อมูลไม่ครบ ให้กู้คืนจากสำเนาสำรอง";
        QTest::newRow("random bytes") << "random" << "ไฟล์นี้ไม่ใช่ฐานข้อมูลของโปรแกรม หรือเสียหายจนอ่านไม่ได้";
        QTest::newRow("folder") << "folder" << "ชื่อที่ระบุเป็นโฟลเดอร์ ไม่ใช่ไฟล์ฐานข้อมูล";
        QTest::newRow("missing folder") << "missing-folder" << "ไม่พบโฟลเดอร์ที่เก็บไฟล์ฐานข้อมูล";
        QTest::newRow("missing file") << "missing" << "ไม่พบไฟล์ฐานข้อมูล";
    }
    void openFailuresSayWhatIsWrong()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        QString p = path("bad-" + kind + ".db");
        if (kind == "truncated") {
            {
                db::Connection c(db::ConnectionSettings::embedded(p, true));
                c.open();
                // 2000 rows make the file long enough that halving it cuts into its content while
                // the header survives. That sets it apart from the random-bytes case.
                buildSmall(c, 2000);
            }
            QFile f(p);
            QVERIFY(f.resize(f.size() / 2));
        } else if (kind == "random") {
            writeFile(p, QByteArray(8192, '\x5a'));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(p));
        } else if (kind == "missing-folder") {
            // The "missing" row creates nothing and keeps the plain path.
            p = path("absent/bad.db");
        }
        // Opened without the second argument that the builds pass.
        db::Connection c(db::ConnectionSettings::embedded(p));
        try {
            c.open();
            QFAIL("opened");
        } catch (const db::DbError& e) {
            // The message is the cause, a carriage return, then the absolute path of the file.
            QCOMPARE(e.message(), cause + "\r" + QFileInfo(p).absoluteFilePath());
        }
        // A failed open leaves the connection closed.
        QVERIFY(!c.isOpen());
        // Checked for every row: a failed open never creates the missing folder.
        QVERIFY(!QFileInfo::exists(path("absent")));
    }
};

// Runs the tests without a GUI application. The moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDatabaseFile)
#include "test_database_file.moc"
