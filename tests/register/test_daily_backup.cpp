// The daily copy of the built-in database: made once a day, checked, the
// last 30 days kept, other files of the folder left alone.
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/Query.h"
#include "register/DailyBackup.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ld;

class TestDailyBackup : public QObject {
    Q_OBJECT

    static void touch(const QString& path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old copy");
    }

private slots:
    void oneCopyADayLastThirtyDaysKept()
    {
        test::TestDatabase db;
        db.exec("INSERT INTO TLDR_Factcode (Profit_code, Fact_code, Fact_name) VALUES ('01', '10', 'ก')");
        QTemporaryDir dir;
        const QString folder = dir.filePath("backups");
        QVERIFY(QDir().mkpath(folder));
        const QDate today(2024, 3, 31);
        // Day 30 back is kept, day 31 back goes; files of other names stay.
        for (const char* name : {"loandebtor-2024-03-02.db", "loandebtor-2024-03-01.db", "loandebtor-2023-12-31.db",
                                 "notes.txt", "loandebtor-old.db"})
            touch(QDir(folder).filePath(QString::fromLatin1(name)));

        const QString made = backup::makeDailyCopy(db.path(), folder, today);

        QCOMPARE(made, QDir(folder).filePath("loandebtor-2024-03-31.db"));
        QCOMPARE(db::integrityCheck(made), QStringLiteral("ok"));
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{"loandebtor-2024-03-02.db", "loandebtor-2024-03-31.db", "loandebtor-old.db", "notes.txt"}));

        // The second start of the day makes no copy and leaves today's as it is.
        db.exec("DELETE FROM TLDR_Factcode");
        QCOMPARE(backup::makeDailyCopy(db.path(), folder, today), QString());
        db::Connection c(db::ConnectionSettings::embedded(made));
        c.open();
        db::Query q(c);
        q.add("SELECT COUNT(*) AS n FROM TLDR_Factcode");
        q.open();
        QCOMPARE(q.fieldByName("n").asInteger(), qint64(1));
    }

    void failedCopyLeavesNothingBehind()
    {
        QTemporaryDir dir;
        QFile junk(dir.filePath("junk.db"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(8192, 'j'));
        junk.close();
        const QString folder = dir.filePath("backups");
        QVERIFY_THROWS_EXCEPTION(db::DbError, backup::makeDailyCopy(junk.fileName(), folder, QDate(2024, 3, 31)));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestDailyBackup)
#include "test_daily_backup.moc"
