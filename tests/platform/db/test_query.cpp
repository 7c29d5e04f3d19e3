// The database layer as the windows use it: query objects on one connection,
// complete results, field readers, errors, the transaction guard, the quoting
// helper and the tables of a new database.
#include "register/schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlLiteral.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ld;

// Each test function gets a fresh database from init() and loses its connection in cleanup();
// run() and count() each build a query object of their own on that connection.
class TestQuery : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Owns the connection for one test; cleanup() resets it and init() replaces it.
    std::unique_ptr<db::Connection> conn;

    // Runs one statement that returns no rows; a database error leaves as a db::DbError, which
    // several tests catch or expect.
    void run(const QString& sql)
    {
        db::Query q(*conn);
        q.add(sql);
        q.execSQL();
    }
    // Counts the rows of a table, with an optional condition after WHERE: count("TLDR_User",
    // "UserName='admin'") runs SELECT COUNT(*) AS n FROM TLDR_User WHERE UserName='admin' and
    // reads n as an integer.
    int count(const QString& table, const QString& where = QString())
    {
        db::Query q(*conn);
        q.add("SELECT COUNT(*) AS n FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where));
        q.open();
        return int(q.fieldByName("n").asInteger());
    }

private slots:
    void init()
    {
        // A random file name inside the temporary directory gives every test a database file of
        // its own, so rows written by one test are not seen by the next.
        auto settings = db::ConnectionSettings::embedded(dir.filePath(QString::number(QRandomGenerator::global()->generate()) + ".db"), true);
        // GETDATE() on this connection answers this fixed moment; fieldReaders compares it to the
        // second.
        settings.fixedClock = QDateTime(QDate(2024, 3, 18), QTime(14, 5, 9));
        conn = std::make_unique<db::Connection>(settings);
        // Builds the tables and first rows of a new database, which newDatabaseContents then
        // checks.
        schema::openOrCreateEmbedded(*conn);
    }
    void cleanup() { conn.reset(); }

    void newDatabaseContents()
    {
        db::Query q(*conn);
        q.add("SELECT  *");
        q.add("FROM TLDR_Version");
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.fieldByName("Version_NO").asString(), QStringLiteral("13.0"));

        q.clear();
        q.add("Select * From TLDR_User");
        q.add("Where (UserName='admin') And (User_status='Y')");
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.fieldByName("password").asString(), QStringLiteral("583"));
        QCOMPARE(q.fieldByName("section").asInteger(), qint64(90));
        QCOMPARE(q.fieldByName("Profit_code").asString(), QStringLiteral("01"));
        QCOMPARE(q.fieldByName("Job_Code").asString(), QStringLiteral("A"));

        QCOMPARE(count("TLDR_inspec_status", "Profit_code='01' AND inspec_status='รอตรวจสอบ'"), 1);
        QCOMPARE(count("TLDR_inspec_status", "Profit_code='01' AND inspec_status='ส่งคืนแก้ไข'"), 1);
    }

    void cursorAndRecordCount()
    {
        // Five factories with codes 01 to 05, padded to two digits by arg(i, 2, 10, '0').
        for (int i = 1; i <= 5; ++i)
            run(QStringLiteral("INSERT INTO TLDR_Factcode (Profit_code, Fact_code, Fact_name) VALUES ('01', '%1', 'f%1')")
                    .arg(i, 2, 10, QLatin1Char('0')));
        db::Query q(*conn);
        q.add("SELECT * FROM TLDR_Factcode");
        q.add("ORDER BY Fact_code");
        q.open();
        QCOMPARE(q.recordCount(), 5); // exact as soon as it is open
        QVERIFY(!q.eof());
        QCOMPARE(q.fieldByName("FACT_CODE").asString(), QStringLiteral("01")); // names ignore case
        // last(), a next() past the end and first() show the result is held whole: the cursor goes
        // back to the start after reaching eof.
        q.last();
        QCOMPARE(q.fieldByName("fact_code").asString(), QStringLiteral("05"));
        q.next();
        QVERIFY(q.eof());
        q.first();
        QCOMPARE(q.fieldByName("Fact_code").asString(), QStringLiteral("01"));
        int seen = 0;
        // From first() to eof each of the five rows is visited once.
        for (; !q.eof(); q.next())
            ++seen;
        QCOMPARE(seen, 5);

        q.clear();
        // A result with no rows counts 0 and is at eof at once.
        q.add("SELECT * FROM TLDR_Factcode WHERE Fact_code = 'none'");
        q.open();
        QCOMPARE(q.recordCount(), 0);
        QVERIFY(q.eof());
    }

    void fieldReaders()
    {
        run("INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, loan_date, loan_money, NoDate_loan, remark2) "
            "VALUES ('01', '05/2566', '2024-03-18', 12500.5, 30, NULL)");
        run("INSERT INTO TLDR_DeptCode (Profit_code, Dept_Code, Fact_code, Dept_Name) VALUES ('01', 'D1', '01', 'แผนก')");
        db::Query q(*conn);
        // Every loan column plus a second Profit_code from the department, an alias over a column
        // the insert left unset, and GETDATE() from the fixed clock.
        q.add("SELECT l.*, d.Profit_code, d.Dept_Name, l.loan_due_date AS missing_date, GETDATE() AS now");
        // The join condition names only the department code, so the one department row joins the
        // one loan row.
        q.add("FROM TLD_Main_LoanDebtor l LEFT JOIN TLDR_DeptCode d ON d.Dept_Code = 'D1'");
        q.open();
        QCOMPARE(q.fieldByName("loan_date").asString(), QStringLiteral("2024-03-18")); // a date reads as yyyy-mm-dd
        QCOMPARE(q.fieldByName("loan_date").asDateTime().date(), QDate(2024, 3, 18));
        QCOMPARE(q.fieldByName("missing_date").asString(), QString());                 // NULL reads as ""
        QVERIFY(!q.fieldByName("missing_date").asDateTime().isValid());
        QCOMPARE(q.fieldByName("remark2").asString(), QString());
        QCOMPARE(q.fieldByName("remark2").asInteger(), qint64(0));                            // NULL reads as 0
        // song_chai_money was not given in the insert; it reads as 0.0.
        QCOMPARE(q.fieldByName("song_chai_money").asFloat(), 0.0);
        QCOMPARE(q.fieldByName("loan_money").asFloat(), 12500.5);
        // asString of a real gives its shortest decimal form, 12500.5 with no trailing zeros.
        QCOMPARE(q.fieldByName("loan_money").asString(), QStringLiteral("12500.5"));
        QCOMPARE(q.fieldByName("NoDate_loan").asInteger(), qint64(30));
        QCOMPARE(q.fieldByName("Dept_Name").asString(), QStringLiteral("แผนก"));
        QCOMPARE(q.fieldByName("now").asDateTime(), QDateTime(QDate(2024, 3, 18), QTime(14, 5, 9)));
        // Two columns named Profit_code: the first (the contract's) wins.
        run("UPDATE TLDR_DeptCode SET Profit_code = '02'");
        // Opening again reruns the same statement, so the result reflects the update: the
        // department's Profit_code is now 02, but the loan's, listed first, still wins.
        q.open();
        QCOMPARE(q.fieldByName("Profit_code").asString(), QStringLiteral("01"));
        // An unknown column name throws rather than giving an empty field.
        QVERIFY_THROWS_EXCEPTION(db::DbError, q.fieldByName("no_such_column"));
        // Text that is no number cannot be read as one.
        q.clear();
        q.add("SELECT 'x12' AS t");
        q.open();
        // Neither numeric reader takes the digits out of 'x12'.
        QVERIFY_THROWS_EXCEPTION(db::ConversionError, q.fieldByName("t").asInteger());
        QVERIFY_THROWS_EXCEPTION(db::ConversionError, q.fieldByName("t").asFloat());
    }

    // Amounts as the database hands them over: whole numbers, binary reals
    // and decimal texts all read to the exact satang.
    void moneyFieldsReadExactly_data()
    {
        // expression is spliced into SELECT ... AS m; satang is the expected amount in hundredths.
        QTest::addColumn<QString>("expression");
        QTest::addColumn<qint64>("satang");
        QTest::newRow("integer") << "12500" << qint64(1250000);
        QTest::newRow("real") << "12500.5" << qint64(1250050);
        QTest::newRow("real sum 0.1 + 0.2") << "0.1 + 0.2" << qint64(30);
        // As a binary real 1.005 lies just below 1.005, yet it reads as 101 satang, as the written
        // decimal rounded half up would; -2.675 likewise reads as -268, half away from zero.
        QTest::newRow("real 1.005 rounds up") << "1.005" << qint64(101);
        // This value is below a half satang even as written, so it reads 112, not 113.
        QTest::newRow("real just below a half satang") << "1.1249999999999998" << qint64(112);
        QTest::newRow("negative real") << "-2.675" << qint64(-268);
        QTest::newRow("decimal text") << "'12500.5000'" << qint64(1250050);
        // 123456789012.345 is 12345678901234.5 satang, rounded up to 12345678901235.
        QTest::newRow("large decimal text") << "'123456789012.345'" << qint64(12345678901235);
        // Blanks around a decimal text are ignored; an empty text and NULL both read as zero.
        QTest::newRow("text with blanks") << "' 7.25 '" << qint64(725);
        QTest::newRow("empty text") << "''" << qint64(0);
        QTest::newRow("NULL") << "NULL" << qint64(0);
    }
    void moneyFieldsReadExactly()
    {
        QFETCH(QString, expression);
        QFETCH(qint64, satang);
        db::Query q(*conn);
        q.add("SELECT " + expression + " AS m");
        q.open();
        // The satang count is compared exactly, with no floating tolerance.
        QCOMPARE(q.fieldByName("m").asMoney().satang, satang);
    }

    void moneyFieldRefusesTextThatIsNoNumber()
    {
        db::Query q(*conn);
        // A trailing letter makes the text no number, unlike the empty text, which reads as zero.
        q.add("SELECT '12a' AS m");
        q.open();
        QVERIFY_THROWS_EXCEPTION(db::ConversionError, q.fieldByName("m").asMoney());
    }

    // The text view shows the result's own characters for a text and the
    // number written into the scratch text otherwise.
    void stringViews()
    {
        db::Query q(*conn);
        q.add("SELECT 'ไปราชการ' AS t, 42 AS i, 2.5 AS r, NULL AS n");
        q.open();
        // The scratch text is only for values that must be formatted; reading a text field has to
        // leave it as it is.
        QString scratch = QStringLiteral("untouched");
        QCOMPARE(q.fieldByName("t").asStringView(scratch), QStringLiteral("ไปราชการ"));
        QCOMPARE(scratch, QStringLiteral("untouched"));
        // For an integer, a real and NULL the view must read the same as asString().
        for (const char* name : {"i", "r", "n"})
            QCOMPARE(q.fieldByName(name).asStringView(scratch).toString(), q.fieldByName(name).asString());
    }

    void literalsAndNumbers()
    {
        // lit() wraps a text in single quotes and doubles each quote inside it, Thai and %
        // included.
        QCOMPARE(db::lit("a'b"), QStringLiteral("'a''b'"));
        QCOMPARE(db::lit(""), QStringLiteral("''"));
        QCOMPARE(db::lit("%" + QStringLiteral("ก'") + "%"), QStringLiteral("'%ก''%'"));
        QCOMPARE(db::num(qint64(-7)), QStringLiteral("-7"));
        // num() writes money from satang with exactly two decimals: -350 as -3.50, 1250000 as
        // 12500.00.
        QCOMPARE(db::num(Money{-350}), QStringLiteral("-3.50"));
        QCOMPARE(db::num(Money{1250000}), QStringLiteral("12500.00"));
    }

    void errorsCarryTheDatabaseMessage()
    {
        db::Query q(*conn);
        q.add("SELECT * FROM TLDR_Nothing");
        try {
            q.open();
            QFAIL("no error");
        } catch (const db::DbError& e) {
            // The database's own wording is kept inside the DbError message.
            QVERIFY2(e.message().contains("no such table: TLDR_Nothing"), qPrintable(e.message()));
        }
        // A failed open leaves the query inactive.
        QVERIFY(!q.active());
    }

    // Dates are refused as the server refuses them; an empty text stored in a
    // date column becomes 1900-01-01; a date-time keeps its date only.
    void dateColumns()
    {
        // %1 is the contract number and %2 the loan date, both spliced inside quotes.
        const QString insert = "INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, loan_date) VALUES ('01', '%1', '%2')";
        // 30 February, 29 February of a non-leap year, month 13, a day/month/BE-year text and 31
        // April are each refused with the server's conversion message.
        for (const char* bad : {"2024-02-30", "2023-02-29", "2024-13-01", "18/03/2567", "2024-04-31"}) {
            try {
                run(insert.arg("01/2567", QString::fromLatin1(bad)));
                QFAIL(bad);
            } catch (const db::DbError& e) {
                QVERIFY2(e.message().startsWith("Conversion failed when converting date"), qPrintable(e.message()));
            }
        }
        // None of the refused inserts left a row.
        QCOMPARE(count("TLD_Main_LoanDebtor"), 0);
        // 2024 is a leap year, so its 29 February is accepted.
        run(insert.arg("01/2567", "2024-02-29"));
        run(insert.arg("02/2567", ""));
        run(insert.arg("03/2567", "2024-03-18 10:11:12"));
        // An empty text written by UPDATE also becomes 1900-01-01.
        run("UPDATE TLD_Main_LoanDebtor SET loan_due_Extend_date = '' WHERE Contract_id = '01/2567'");
        db::Query q(*conn);
        // Ordered by contract, the rows come back as 01/2567, 02/2567 and 03/2567 for the checks
        // that step through them with next().
        q.add("SELECT Contract_id, loan_date, loan_due_Extend_date FROM TLD_Main_LoanDebtor ORDER BY Contract_id");
        q.open();
        QCOMPARE(q.fieldByName("loan_date").asString(), QStringLiteral("2024-02-29"));
        QCOMPARE(q.fieldByName("loan_due_Extend_date").asString(), QStringLiteral("1900-01-01"));
        q.next();
        QCOMPARE(q.fieldByName("loan_date").asString(), QStringLiteral("1900-01-01"));
        q.next();
        QCOMPARE(q.fieldByName("loan_date").asString(), QStringLiteral("2024-03-18"));
    }

    void identifyingColumnsAreUnique()
    {
        // Fact_code 01 may repeat under another Profit_code but not twice under the same one; the
        // refused third insert leaves two rows.
        run("INSERT INTO TLDR_Factcode (Profit_code, Fact_code, Fact_name) VALUES ('01', '01', 'a')");
        run("INSERT INTO TLDR_Factcode (Profit_code, Fact_code, Fact_name) VALUES ('02', '01', 'a')");
        QVERIFY_THROWS_EXCEPTION(db::DbError,
            run("INSERT INTO TLDR_Factcode (Profit_code, Fact_code, Fact_name) VALUES ('01', '01', 'b')"));
        QCOMPARE(count("TLDR_Factcode"), 2);
        // Two users may share a name.
        run("INSERT INTO TLDR_User (UserName, password, User_status) VALUES ('admin', 'x', 'Y')");
        // The admin from schema creation and this one make two.
        QCOMPARE(count("TLDR_User", "UserName='admin'"), 2);
    }

    void transactionGuard()
    {
        const QString insert = "INSERT INTO TLDR_Factcode (Profit_code, Fact_code, Fact_name) VALUES ('01', '%1', 'x')";
        try {
            // The third insert throws before commit(), and the guard's destructor undoes the
            // group, so neither earlier insert survives.
            db::Transaction tx(*conn);
            run(insert.arg("01"));
            run(insert.arg("02"));
            run(insert.arg("01")); // duplicate: the whole group must go
            tx.commit();
            QFAIL("no error");
        } catch (const db::DbError&) {
        }
        QCOMPARE(count("TLDR_Factcode"), 0);

        {
            db::Transaction tx(*conn);
            run(insert.arg("03"));
            { // an inner group undone alone
                // The inner guard leaves scope uncommitted, undoing only 04; the outer commit
                // keeps 03.
                db::Transaction inner(*conn);
                run(insert.arg("04"));
            }
            tx.commit();
        }
        QCOMPARE(count("TLDR_Factcode"), 1);
        QCOMPARE(count("TLDR_Factcode", "Fact_code='03'"), 1);
        {
            // With no commit() the guard undoes 05 when the block ends.
            db::Transaction tx(*conn);
            run(insert.arg("05"));
        } // left without commit
        QCOMPARE(count("TLDR_Factcode"), 1);
    }

    // A COMMIT the database refuses (a deferred reference that is still
    // missing) ends with nothing written and the connection free for the next
    // group; a refused RELEASE of an inner group is undone by its guard.
    void refusedCommitRollsBack()
    {
        // Reference checks are on for this connection; DEFERRABLE INITIALLY DEFERRED on child
        // postpones the check of pid until COMMIT.
        run("PRAGMA foreign_keys = ON");
        run("CREATE TABLE parent (id INTEGER PRIMARY KEY)");
        run("CREATE TABLE child (pid INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)");
        try {
            db::Transaction tx(*conn);
            // No parent row has id 7, so commit() is refused and throws.
            run("INSERT INTO child VALUES (7)");
            tx.commit();
            QFAIL("no error");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains("FOREIGN KEY constraint failed"), qPrintable(e.message()));
        }
        QCOMPARE(count("child"), 0);
        {
            // A new group begins and commits normally after the refused one.
            db::Transaction tx(*conn);
            run("INSERT INTO parent VALUES (1)");
            tx.commit();
        }
        // Another connection sees the committed row: nothing is left open.
        db::Connection other(db::ConnectionSettings::embedded(conn->settings().databasePath));
        other.open();
        db::Query q(other);
        q.add("SELECT COUNT(*) AS n FROM parent");
        q.open();
        QCOMPARE(q.fieldByName("n").asInteger(), qint64(1));
    }

    void typedTextRoundTrips_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("quotes") << QStringLiteral("O'Brien ''x'' '");
        // The text closes a quote and adds a statement; it stays one value only if sqlText doubles
        // its quote, and the count after the insert checks the table is still there.
        QTest::newRow("injection") << QStringLiteral("'; DROP TABLE TLD_Main_LoanDebtor; --");
        QTest::newRow("thai") << QStringLiteral("ค่าเดินทางไปราชการ เชียงใหม่ \"ด่วน\"");
        // As long as the column takes (nvarchar(200)).
        QTest::newRow("long") << QString(100, QChar(0x0E01)) + QStringLiteral("'") + QString(99, QLatin1Char('x'));
        QTest::newRow("plus and comment") << QStringLiteral("a+b -- c /* d */ @v N'e'");
    }
    void typedTextRoundTrips()
    {
        QFETCH(QString, typed);
        // sqlText() escapes a text for use between quotes the caller writes, unlike lit(), which
        // adds the quotes itself.
        run("INSERT INTO TLD_Main_LoanDebtor (Profit_code, Contract_id, loan_object) VALUES ('01', '09/2567', '"
            + db::sqlText(typed) + "')");
        db::Query q(*conn);
        // Finding the row by equality shows the stored text matches the typed one exactly, quotes
        // included.
        q.add("SELECT loan_object FROM TLD_Main_LoanDebtor WHERE loan_object = '" + db::sqlText(typed) + "'");
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.fieldByName("loan_object").asString(), typed);
        QCOMPARE(count("TLD_Main_LoanDebtor"), 1); // the table is still there
        run("DELETE FROM TLD_Main_LoanDebtor");
    }

    void resultsOfEverySize_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("one row") << 1;
        QTest::newRow("a few hundred") << 300;
        QTest::newRow("many blocks of cells and texts") << 70000;
    }

    // However large, a result holds every value as the statement gave it:
    // empty texts, contract numbers, Thai after Latin, whole numbers.
    void resultsOfEverySize()
    {
        QFETCH(int, rows);
        db::Query q(*conn);
        // A recursive CTE yields i from 1 to rows, one row each.
        q.add(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)").arg(rows));
        // i % 4 picks the text: 0 an empty text, 1 a contract-style text such as 05/1, 2 Latin
        // then Thai such as ab2ทดสอบ, 3 Thai then the number.
        q.add("SELECT i, CASE i % 4 WHEN 0 THEN '' WHEN 1 THEN CONCAT('05/', i) WHEN 2 THEN CONCAT('ab', i, 'ทดสอบ')"
              " ELSE CONCAT('สัญญา', i) END AS t FROM n");
        q.open();
        QCOMPARE(q.recordCount(), rows);
        // i and the cursor advance together, so row i must hold i and its text; after the last row
        // next() leaves the cursor at eof.
        for (int i = 1; i <= rows; ++i, q.next()) {
            const QString expected = i % 4 == 0 ? QString()
                : i % 4 == 1                    ? QStringLiteral("05/%1").arg(i)
                : i % 4 == 2                    ? QStringLiteral("ab%1ทดสอบ").arg(i)
                                                : QStringLiteral("สัญญา%1").arg(i);
            QCOMPARE(q.fieldByName("i").asInteger(), i);
            QCOMPARE(q.fieldByName("t").asString(), expected);
        }
        QVERIFY(q.eof());
    }

    // A text longer than a block of the result's text store, between others.
    void aTextLargerThanABlock()
    {
        db::Query q(*conn);
        // hex(zeroblob(600000)) gives 1,200,000 '0' characters, so b is that run between ก and ข:
        // 1,200,002 characters.
        q.add("SELECT 'before' AS a, CONCAT('ก', hex(zeroblob(600000)), 'ข') AS b, 'after' AS c");
        q.open();
        const QString b = q.fieldByName("b").asString();
        QCOMPARE(b.size(), 1200002);
        QCOMPARE(b, QStringLiteral("ก") + QString(1200000, QLatin1Char('0')) + QStringLiteral("ข"));
        QCOMPARE(q.fieldByName("a").asString(), QStringLiteral("before"));
        QCOMPARE(q.fieldByName("c").asString(), QStringLiteral("after"));
    }

    // Texts after a long Thai text: its block holds more room than the text
    // took, and later texts must still be found where they were written.
    void textsAfterALongMultiByteText()
    {
        db::Query q(*conn);
        // hex of 400,000 zero bytes is 800,000 '0's; replacing each '00' pair gives 400,000 ก,
        // 1,200,000 bytes in UTF-8 at three bytes each; b is 700,000 one-byte '0's.
        q.add("SELECT replace(hex(zeroblob(400000)), '00', 'ก') AS a, hex(zeroblob(350000)) AS b, 'after' AS c,"
              " 'ข' AS d");
        q.open();
        QCOMPARE(q.fieldByName("a").asString(), QString(400000, QChar(0x0E01)));
        QCOMPARE(q.fieldByName("b").asString(), QString(700000, QLatin1Char('0')));
        QCOMPARE(q.fieldByName("c").asString(), QStringLiteral("after"));
        QCOMPARE(q.fieldByName("d").asString(), QStringLiteral("ข"));
    }

    void openingFailures()
    {
        // The folder absent does not exist, so open() must throw.
        db::Connection missing(db::ConnectionSettings::embedded(dir.filePath("absent/none.db")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, missing.open());
        QFile junk(dir.filePath("junk.db"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // 4,096 bytes of 'j' are not a SQLite database: open() throws and the connection stays
        // closed.
        junk.write(QByteArray(4096, 'j'));
        junk.close();
        db::Connection notADatabase(db::ConnectionSettings::embedded(junk.fileName()));
        QVERIFY_THROWS_EXCEPTION(db::DbError, notADatabase.open());
        QVERIFY(!notADatabase.isOpen());
    }
};

// Runs the test class under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestQuery)
#include "test_query.moc"
