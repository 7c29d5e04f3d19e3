// Two workstations on one database: a save that finds the write lock taken
// waits for it, can be given up with nothing written, and transactions of
// two connections queue up instead of failing. Each connection here stands
// for one workstation.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <future>
#include <thread>

using namespace ld;

namespace {

const QString givenUp = QStringLiteral("เครื่องอื่นกำลังบันทึกข้อมูลอยู่ รายการนี้จึงยังไม่ได้บันทึก\r"
                                       "กรุณารอสักครู่แล้วลองบันทึกใหม่อีกครั้ง");

void exec(db::Connection& c, const QString& sql)
{
    db::Query q(c);
    q.add(sql);
    q.execSQL();
}

qint64 number(db::Connection& c, const QString& sql)
{
    db::Query q(c);
    q.add(sql);
    q.open();
    return q.field(0).asInteger();
}

// A waiter that records what the database layer tells it.
struct WaitLog {
    int asked = 0;
    int done = 0;
    int lastWaitedMs = -1;
    bool waitedMsGrew = true;
    void note(int waitedMs)
    {
        ++asked;
        if (waitedMs < lastWaitedMs)
            waitedMsGrew = false;
        lastWaitedMs = waitedMs;
    }
};

} // namespace

class TestLockWait : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path;

    std::unique_ptr<db::Connection> workstation(db::BusyWaiter waiter = {})
    {
        auto c = std::make_unique<db::Connection>(db::ConnectionSettings::embedded(path, true));
        c->setBusyWaiter(std::move(waiter));
        c->open();
        return c;
    }

    // Whether no transaction is left open on any connection: a workstation
    // that will not wait at all can still write.
    bool databaseIsFree()
    {
        db::BusyWaiter noWait;
        noWait.limitMs = 0;
        auto probe = workstation(noWait);
        try {
            exec(*probe, "UPDATE Total SET amount = amount");
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    }

    QList<qint64> numbers()
    {
        auto c = workstation();
        db::Query q(*c);
        q.add("SELECT n FROM Seq ORDER BY n");
        q.open();
        QList<qint64> out;
        for (; !q.eof(); q.next())
            out << q.fieldByName("n").asInteger();
        return out;
    }

private slots:
    void init()
    {
        path = dir.filePath(QString::number(QRandomGenerator::global()->generate()) + ".db");
        auto c = workstation();
        exec(*c, "CREATE TABLE Seq (n INT NOT NULL PRIMARY KEY, who VARCHAR(10))");
        exec(*c, "CREATE TABLE Total (amount INT NOT NULL)");
        exec(*c, "INSERT INTO Total (amount) VALUES (0)");
    }

    // While another workstation holds the write lock, a save waits; when
    // the user gives up, or the wait reaches its limit, the save ends with
    // the Thai "try again" message, nothing of it is written and nothing is
    // left open. The waiting connection refuses any other statement.
    void givingUpWritesNothing_data()
    {
        QTest::addColumn<bool>("userCancels"); // else the limit is reached
        QTest::addColumn<bool>("ownBatchTransaction"); // else db::Transaction
        QTest::newRow("cancel, db::Transaction") << true << false;
        QTest::newRow("cancel, BEGIN TRAN batch") << true << true;
        QTest::newRow("limit, db::Transaction") << false << false;
        QTest::newRow("limit, BEGIN TRAN batch") << false << true;
    }
    void givingUpWritesNothing()
    {
        QFETCH(bool, userCancels);
        QFETCH(bool, ownBatchTransaction);
        auto first = workstation();
        db::Transaction holding(*first);
        exec(*first, "INSERT INTO Seq (n, who) VALUES (1, 'first')");

        WaitLog log;
        QString reentrant;
        db::Connection* waitingConnection = nullptr;
        db::BusyWaiter waiter;
        waiter.limitMs = 400;
        waiter.keepWaiting = [&](int waitedMs) {
            log.note(waitedMs);
            if (log.asked == 1) {
                try {
                    exec(*waitingConnection, "UPDATE Total SET amount = 99");
                } catch (const db::DbError& e) {
                    reentrant = e.message();
                }
            }
            return !(userCancels && waitedMs >= 100);
        };
        waiter.done = [&] { ++log.done; };
        auto second = workstation(waiter);
        waitingConnection = second.get();

        try {
            if (ownBatchTransaction) {
                exec(*second, "BEGIN TRAN\n"
                              "UPDATE Total SET amount = amount + 5\n"
                              "INSERT INTO Seq (n, who) VALUES (2, 'second')\n"
                              "COMMIT TRAN");
            } else {
                db::Transaction save(*second);
                exec(*second, "UPDATE Total SET amount = amount + 5");
                exec(*second, "INSERT INTO Seq (n, who) VALUES (2, 'second')");
                save.commit();
            }
            QFAIL("the save did not give up");
        } catch (const db::DbError& e) {
            QCOMPARE(e.message(), givenUp);
        }
        QVERIFY(log.asked > 1);
        QVERIFY(log.waitedMsGrew);
        QCOMPARE(log.done, 1);
        QVERIFY2(!reentrant.isEmpty(), "a statement ran on the connection while it waited");

        holding.commit();
        QCOMPARE(numbers(), QList<qint64>{1});
        QCOMPARE(number(*second, "SELECT amount FROM Total"), qint64(0));
        QVERIFY(databaseIsFree());
        // The connection that gave up works on as before.
        exec(*second, "INSERT INTO Seq (n, who) VALUES (3, 'second')");
        QCOMPARE(numbers(), (QList<qint64>{1, 3}));
    }

    // A save that waits long enough gets the lock once the other workstation
    // has committed, and reads what it wrote.
    void waitingUntilTheOtherCommits()
    {
        auto first = workstation();
        auto holding = std::make_unique<db::Transaction>(*first);
        exec(*first, "INSERT INTO Seq (n, who) VALUES (1, 'first')");

        WaitLog log;
        db::BusyWaiter waiter;
        waiter.keepWaiting = [&](int waitedMs) {
            log.note(waitedMs);
            if (holding && waitedMs >= 150) {
                holding->commit();
                holding.reset();
            }
            return true;
        };
        waiter.done = [&] { ++log.done; };
        auto second = workstation(waiter);
        exec(*second, "BEGIN TRAN\n"
                      "INSERT INTO Seq (n, who) SELECT MAX(n) + 1, 'second' FROM Seq\n"
                      "COMMIT TRAN");
        QVERIFY(!holding);
        QCOMPARE(log.done, 1);
        QCOMPARE(numbers(), (QList<qint64>{1, 2}));
        QVERIFY(databaseIsFree());
    }

    // Two workstations each read a total and write it back increased, in a
    // db::Transaction: the second waits at the start of its transaction
    // until the first has committed, reads the first one's total and
    // neither fails. A transaction that took the lock only at its first
    // write would let both read the old total and refuse the second write.
    void transactionsQueue()
    {
        std::promise<void> firstRead;
        std::promise<void> secondRead;
        std::future<void> secondReadDone = secondRead.get_future();
        QString firstError, secondError;
        qint64 secondSaw = -1;
        std::atomic<int> secondWaits{0};

        std::thread firstThread([&] {
            try {
                auto c = workstation();
                db::Transaction tx(*c);
                const qint64 total = number(*c, "SELECT amount FROM Total");
                firstRead.set_value();
                // Give the second workstation every chance to read as well.
                secondReadDone.wait_for(std::chrono::milliseconds(500));
                exec(*c, QStringLiteral("UPDATE Total SET amount = %1").arg(total + 1));
                tx.commit();
            } catch (const db::DbError& e) {
                firstError = e.message();
            }
        });
        std::thread secondThread([&] {
            firstRead.get_future().wait();
            try {
                db::BusyWaiter waiter;
                waiter.keepWaiting = [&](int) {
                    ++secondWaits;
                    return true;
                };
                auto c = workstation(waiter);
                db::Transaction tx(*c);
                secondSaw = number(*c, "SELECT amount FROM Total");
                secondRead.set_value();
                exec(*c, QStringLiteral("UPDATE Total SET amount = %1").arg(secondSaw + 1));
                tx.commit();
            } catch (const db::DbError& e) {
                secondError = e.message();
            }
        });
        firstThread.join();
        secondThread.join();

        QCOMPARE(firstError, QString());
        QCOMPARE(secondError, QString());
        QVERIFY(secondWaits > 0);
        QCOMPARE(secondSaw, qint64(1));
        auto c = workstation();
        QCOMPARE(number(*c, "SELECT amount FROM Total"), qint64(2));
    }

    // A batch's own transaction statements, written as on the server.
    void batchTransactionStatements_data()
    {
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QList<qint64>>("written");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("error");
        const QList<qint64> none;
        const QList<qint64> one{1};
        const QList<qint64> oneTwo{1, 2};
        QTest::newRow("BEGIN TRAN / COMMIT TRAN")
            << "BEGIN TRAN\nINSERT INTO Seq (n) VALUES (1)\nINSERT INTO Seq (n) VALUES (2)\nCOMMIT TRAN" << oneTwo << 0
            << QString();
        QTest::newRow("COMMIT TRANSACTION on its own line")
            << "BEGIN TRANSACTION\nUPDATE Total SET amount = 7\nINSERT INTO Seq (n) VALUES (1)\nCOMMIT TRANSACTION"
            << one << 7 << QString();
        QTest::newRow("ROLLBACK TRAN undoes the batch")
            << "BEGIN TRAN\nINSERT INTO Seq (n) VALUES (1)\nUPDATE Total SET amount = 7\nROLLBACK TRAN" << none << 0
            << QString();
        QTest::newRow("ROLLBACK TRANSACTION after a read")
            << "BEGIN TRANSACTION\nSELECT COUNT(*) FROM Seq\nUPDATE Total SET amount = 7\nROLLBACK TRANSACTION"
            << none << 0 << QString();
        QTest::newRow("semicolons, lower case, COMMIT alone")
            << "begin transaction; update Total set amount = 7; insert into Seq (n) values (1); commit;" << one << 7
            << QString();
        QTest::newRow("named transaction, COMMIT WORK")
            << "BEGIN TRAN save_seq\nINSERT INTO Seq (n) VALUES (1)\nCOMMIT WORK" << one << 0 << QString();
        QTest::newRow("a failure undoes the batch's transaction")
            << "BEGIN TRAN\nUPDATE Total SET amount = 7\nINSERT INTO Seq (n) VALUES (1)\nINSERT INTO Seq (n) VALUES (1)\nCOMMIT TRAN"
            << none << 0 << "UNIQUE constraint failed";
        QTest::newRow("COMMIT without BEGIN")
            << "INSERT INTO Seq (n) VALUES (1)\nCOMMIT TRAN" << one << 0
            << "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.";
        QTest::newRow("ROLLBACK without BEGIN")
            << "ROLLBACK TRANSACTION" << none << 0
            << "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.";
    }
    void batchTransactionStatements()
    {
        QFETCH(QString, batch);
        QFETCH(QList<qint64>, written);
        QFETCH(int, total);
        QFETCH(QString, error);
        auto c = workstation();
        try {
            exec(*c, batch);
            QVERIFY2(error.isEmpty(), "no error");
        } catch (const db::DbError& e) {
            QVERIFY2(!error.isEmpty() && e.message().contains(error), qPrintable(e.message()));
        }
        QCOMPARE(numbers(), written);
        QCOMPARE(number(*c, "SELECT amount FROM Total"), qint64(total));
        QVERIFY(databaseIsFree());
    }

    // A transaction the batch leaves open stays open for the next batch on
    // the connection, and a batch's transaction inside the program's own is
    // one more level of it.
    void batchTransactionLevels()
    {
        auto c = workstation();
        exec(*c, "BEGIN TRAN\nINSERT INTO Seq (n) VALUES (1)");
        QVERIFY(!databaseIsFree());
        QCOMPARE(numbers(), QList<qint64>{});
        exec(*c, "INSERT INTO Seq (n) VALUES (2)\nCOMMIT TRAN");
        QCOMPARE(numbers(), (QList<qint64>{1, 2}));

        {
            db::Transaction outer(*c);
            exec(*c, "BEGIN TRAN\nINSERT INTO Seq (n) VALUES (3)\nCOMMIT TRAN");
            QCOMPARE(numbers(), (QList<qint64>{1, 2})); // the outer level is still open
        } // left without commit
        QCOMPARE(numbers(), (QList<qint64>{1, 2}));
        {
            db::Transaction outer(*c);
            exec(*c, "BEGIN TRAN\nINSERT INTO Seq (n) VALUES (4)\nCOMMIT TRAN");
            outer.commit();
        }
        QCOMPARE(numbers(), (QList<qint64>{1, 2, 4}));
        QVERIFY(databaseIsFree());
    }

    // Several workstations at once, each reading the highest number in its
    // own transaction and writing the next one: none fails, and every
    // number from 1 up is written once.
    void concurrentReadThenWriteBatches_data()
    {
        QTest::addColumn<int>("writers");
        QTest::newRow("two writers") << 2;
        QTest::newRow("four writers") << 4;
    }
    void concurrentReadThenWriteBatches()
    {
        QFETCH(int, writers);
        const int saves = 40;
        std::atomic<int> failures{0};
        QStringList errors;
        std::mutex errorsMutex;
        std::vector<std::thread> threads;
        for (int w = 0; w < writers; ++w) {
            threads.emplace_back([&, w] {
                auto c = workstation();
                for (int i = 0; i < saves; ++i) {
                    try {
                        db::Query read(*c);
                        read.add("BEGIN TRAN");
                        read.add("SELECT ISNULL(MAX(n), 0) AS m FROM Seq");
                        read.open();
                        const qint64 next = read.fieldByName("m").asInteger() + 1;
                        exec(*c, QStringLiteral("INSERT INTO Seq (n, who) VALUES (%1, 'w%2')\n"
                                                "UPDATE Total SET amount = amount + 1\n"
                                                "COMMIT TRAN")
                                     .arg(next)
                                     .arg(w));
                    } catch (const db::DbError& e) {
                        ++failures;
                        std::lock_guard lock(errorsMutex);
                        errors << e.message();
                    }
                }
            });
        }
        for (std::thread& t : threads)
            t.join();

        QVERIFY2(failures == 0, qPrintable(QStringLiteral("%1 failed: %2").arg(int(failures)).arg(errors.value(0))));
        const QList<qint64> written = numbers();
        QCOMPARE(written.size(), writers * saves);
        QCOMPARE(written.last(), qint64(writers * saves));
        auto c = workstation();
        QCOMPARE(number(*c, "SELECT amount FROM Total"), qint64(writers * saves));
    }
};

QTEST_GUILESS_MAIN(TestLockWait)
#include "test_lock_wait.moc"
