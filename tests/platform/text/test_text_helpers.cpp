/*
 * Table-driven QtTest checks of the text helpers: Thai month names, comma removal, space trimming,
 * conversion between dd/mm/yyyy dates with a year 543 higher and SQL yyyy-mm-dd dates, department
 * codes taken from list items, and the Money type kept in hundredths. Each _data slot adds rows,
 * and the slot of the same name fetches the columns by name and compares one call's result with
 * the expected value. The failure tests catch db::ConversionError and check the wording of its
 * message, not only its type.
 */
#include "platform/text/TextHelpers.h"
#include "platform/text/Money.h"
#include "register/DeptListItem.h"
#include "platform/db/DbError.h"

#include <QtTest>

using namespace ld;

class TestTextHelpers : public QObject {
    Q_OBJECT
private slots:
    // Rows 1, 2 and 12 give real names, while 0, 13 and -1 all expect the same fallback text, so
    // any month outside 1..12 maps to it.
    void thaiMonthName_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << QStringLiteral("ไม่พบเดือนที่ต้องการ");
        QTest::newRow("1") << 1 << QStringLiteral("มกราคม");
        QTest::newRow("2") << 2 << QStringLiteral("กุมภาพันธ์");
        QTest::newRow("12") << 12 << QStringLiteral("ธันวาคม");
        QTest::newRow("13") << 13 << QStringLiteral("ไม่พบเดือนที่ต้องการ");
        QTest::newRow("-1") << -1 << QStringLiteral("ไม่พบเดือนที่ต้องการ");
    }
    void thaiMonthName()
    {
        QFETCH(int, month);
        QFETCH(QString, name);
        QCOMPARE(ThaiMonthName(month), name);
    }

    void textOperations_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Only commas are removed, and minus signs and letters pass through. An input left empty
        // becomes "0", as with "" and ",", but a lone blank stays " ", so only an empty result is
        // replaced.
        QTest::newRow("comma million") << "DeleteComma" << "1,000,000" << "1000000";
        QTest::newRow("comma amount") << "DeleteComma" << "1,234.50" << "1234.50";
        QTest::newRow("comma empty") << "DeleteComma" << "" << "0";
        QTest::newRow("comma lone") << "DeleteComma" << "," << "0";
        QTest::newRow("comma blank kept") << "DeleteComma" << " " << " ";
        QTest::newRow("comma letters kept") << "DeleteComma" << "-1,2a" << "-12a";
        // Only spaces are trimmed, since the tab row comes back unchanged and a string of spaces
        // alone becomes empty.
        QTest::newRow("trim both") << "TrimSpace" << "  12/2560  " << "12/2560";
        QTest::newRow("trim blanks only") << "TrimSpace" << "   " << "";
        QTest::newRow("trim keeps tab") << "TrimSpace" << "\t x \t" << "\t x \t";
        QTest::newRow("ltrim") << "LTrimSpace" << "  a b " << "a b ";
        QTest::newRow("ltrim empty") << "LTrimSpace" << "" << "";
        QTest::newRow("rtrim") << "RTrimSpace" << "  a b  " << "  a b";
        // The year moves by 543 and day and month swap places with the year: 01/10/2567 becomes
        // 2024-10-01, and the reverse of 2024-02-29 is 29/02/2567. Empty input gives empty output
        // both ways.
        QTest::newRow("be to sql") << "BEDateToSQLDate" << "01/10/2567" << "2024-10-01";
        QTest::newRow("be to sql 2560") << "BEDateToSQLDate" << "18/03/2560" << "2017-03-18";
        QTest::newRow("be to sql empty") << "BEDateToSQLDate" << "" << "";
        QTest::newRow("sql to be leap") << "SQLDateToBEDate" << "2024-02-29" << "29/02/2567";
        QTest::newRow("sql to be") << "SQLDateToBEDate" << "2017-03-18" << "18/03/2560";
        QTest::newRow("sql to be empty") << "SQLDateToBEDate" << "" << "";
    }
    void textOperations()
    {
        QFETCH(QString, op);
        QFETCH(QString, in);
        QFETCH(QString, out);
        QString got;
        // An op matching no branch leaves got empty, so such a row would pass only if its out
        // column is empty.
        if (op == "DeleteComma") got = DeleteComma(in);
        else if (op == "TrimSpace") got = TrimSpace(in);
        else if (op == "LTrimSpace") got = LTrimSpace(in);
        else if (op == "RTrimSpace") got = RTrimSpace(in);
        else if (op == "BEDateToSQLDate") got = BEDateToSQLDate(in);
        else if (op == "SQLDateToBEDate") got = SQLDateToBEDate(in);
        QCOMPARE(got, out);
    }

    // A blank date mask or letters where the year stands stop the action with
    // a conversion error that names the offending text.
    void dateConversionFailures()
    {
        // The blank mask and the "25x7" year both fail while reading a number, so the message is
        // the integer one.
        for (const QString& bad : {QStringLiteral("  /  /    "), QStringLiteral("01/10/25x7")}) {
            try {
                BEDateToSQLDate(bad);
                // Reached only when the call returned without throwing.
                QFAIL(qPrintable("no error for " + bad));
            } catch (const db::ConversionError& e) {
                QVERIFY(e.message().contains("is not a valid integer"));
            }
        }
        // The reverse direction also throws on a year that is not digits, but here only the
        // exception type is checked.
        QVERIFY_THROWS_EXCEPTION(db::ConversionError, SQLDateToBEDate("abcd-01-01"));
    }

    void departmentItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("code");
        // DeptCodeOfItem returns the text inside the first [...] pair, so "ฝ่าย[ก][02]" gives "ก",
        // not "02". No brackets, ']' before '[', or an empty pair all give a null QString.
        QTest::newRow("name and code") << QStringLiteral("งานการเงิน[010001]") << QStringLiteral("010001");
        QTest::newRow("first pair wins") << QStringLiteral("ก[1]ข[2]") << QStringLiteral("1");
        QTest::newRow("brackets in name") << QStringLiteral("ฝ่าย[ก][02]") << QStringLiteral("ก");
        QTest::newRow("no brackets") << QStringLiteral("งานการเงิน") << QString();
        QTest::newRow("closing first") << QStringLiteral("]x[") << QString();
        QTest::newRow("empty code") << QStringLiteral("x[]") << QString();
    }
    void departmentItems()
    {
        QFETCH(QString, item);
        QFETCH(QString, code);
        QCOMPARE(DeptCodeOfItem(item), code);
        // This check does not use the fetched row: a DeptListItem built from a name and the code
        // "A1" must give "A1" back.
        QCOMPARE(DeptCodeOfItem(DeptListItem(QStringLiteral("งาน"), QStringLiteral("A1"))), QStringLiteral("A1"));
    }

    void moneyParseAndFormat_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("satang");
        QTest::addColumn<QString>("formatted");
        // The satang column is the amount times 100, so "1234.5" gives 123450. Rounding is half
        // away from zero (1.005 gives 101, -1.005 gives -101), -0.001 rounds to 0 and prints
        // "0.00" with no sign, and blanks, a leading point and an exponent are accepted.
        QTest::newRow("thousands") << "1234.5" << qint64(123450) << "1,234.50";
        QTest::newRow("million") << "1000000" << qint64(100000000) << "1,000,000.00";
        QTest::newRow("half up") << "1.005" << qint64(101) << "1.01";
        QTest::newRow("half away from zero") << "-1.005" << qint64(-101) << "-1.01";
        QTest::newRow("tiny negative is zero") << "-0.001" << qint64(0) << "0.00";
        QTest::newRow("leading point") << ".5" << qint64(50) << "0.50";
        QTest::newRow("blanks around") << " 12500 " << qint64(1250000) << "12,500.00";
        QTest::newRow("negative") << "-2500" << qint64(-250000) << "-2,500.00";
        QTest::newRow("exponent") << "1E3" << qint64(100000) << "1,000.00";
    }
    void moneyParseAndFormat()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, satang);
        QFETCH(QString, formatted);
        const Money m = Money::parse(typed);
        // The raw count is compared before formatting, so a rounding fault and a formatting fault
        // fail on different lines.
        QCOMPARE(m.satang, satang);
        QCOMPARE(m.format(), formatted);
    }

    void moneyRefusesWhatIsNoNumber()
    {
        // Commas are refused by parse, so typed amounts must go through DeleteComma first, as
        // moneyFromDouble does. Empty text, a lone minus and a second point fail with the same
        // floating point message.
        for (const char* bad : {"12a", "", "1,234", "1.2.3", "-", "abc"}) {
            try {
                Money::parse(QString::fromLatin1(bad));
                QFAIL(bad);
            } catch (const db::ConversionError& e) {
                QVERIFY(e.message().contains("is not a valid floating point value"));
            }
        }
    }

    // Values read from the database as doubles keep the amount they were
    // meant to hold: 1.005 stored in binary as 1.00499999... still shows 1.01,
    // and sums of satang never drift.
    void moneyFromDouble()
    {
        // These doubles do not hold the decimal values exactly, for example 0.1 + 0.2, yet each
        // prints as the intended amount. 10000 - 2500 - 7500 prints "0.00".
        QCOMPARE(FormatMoney(1.005), QStringLiteral("1.01"));
        QCOMPARE(FormatMoney(-0.001), QStringLiteral("0.00"));
        QCOMPARE(FormatMoney(0.1 + 0.2), QStringLiteral("0.30"));
        QCOMPARE(FormatMoney(1000000), QStringLiteral("1,000,000.00"));
        QCOMPARE(FormatMoney(10000.0 - 2500.0 - 7500.0), QStringLiteral("0.00"));
        // fromDouble rounds each amount to whole satang, so the sum compares exactly equal.
        QCOMPARE(Money::fromDouble(1000.10) + Money::fromDouble(0.20), Money::fromDouble(1000.30));
        QCOMPARE(Money::parse(DeleteComma("1,234.50")).plain(), QStringLiteral("1234.50"));
        // Money{-5} is minus five satang, and plain() prints it as "-0.05" with no thousands
        // separators.
        QCOMPARE(Money{-5}.plain(), QStringLiteral("-0.05"));
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTextHelpers)
#include "test_text_helpers.moc"
