// The standard error box: an error thrown out of any handler ends that
// action and its own text is shown; the program goes on.
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBox.h"
#include "support/AppTestMain.h"
#include "support/ScriptedDialogs.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>

using namespace ld;

Q_DECLARE_METATYPE(std::function<void()>)

class TestErrorBox : public QObject {
    Q_OBJECT
private slots:
    void errorsFromAClickedHandler_data();
    void errorsFromAClickedHandler();
    void errorsFromATimer();
    void guardedRunsAHandlerAsTheApplicationDoes();
};

void TestErrorBox::errorsFromAClickedHandler_data()
{
    QTest::addColumn<std::function<void()>>("thrower");
    QTest::addColumn<QString>("text");
    QTest::newRow("database error")
        << std::function<void()>([] { throw db::DbError(QStringLiteral("no such table: TLDR_Nothing")); })
        << QStringLiteral("no such table: TLDR_Nothing");
    QTest::newRow("conversion error, Thai text")
        << std::function<void()>([] { throw db::ConversionError(QStringLiteral("'  /  /    ' ไม่ใช่ตัวเลข")); })
        << QStringLiteral("'  /  /    ' ไม่ใช่ตัวเลข");
    QTest::newRow("other standard error")
        << std::function<void()>([] { throw std::out_of_range("index out of range"); })
        << QStringLiteral("index out of range");
}

void TestErrorBox::errorsFromAClickedHandler()
{
    QFETCH(std::function<void()>, thrower);
    QFETCH(QString, text);
    QVERIFY(qobject_cast<ui::ErrorBoxApplication*>(qApp));
    test::ScriptedDialogs dialogs;

    QPushButton button(QStringLiteral("go"));
    int started = 0;
    int finished = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++started;
        thrower();
        ++finished; // never reached: the error ends the action
    });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(started, 1);
    QCOMPARE(finished, 0);
    QCOMPARE(dialogs.shown().size(), size_t(1));
    QCOMPARE(dialogs.shown()[0].kind, test::ScriptedDialogs::Shown::Error);
    QCOMPARE(dialogs.shown()[0].text, text);

    // The program goes on: the button works again.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(started, 2);
    QCOMPARE(dialogs.texts(), QStringList({text, text}));
}

void TestErrorBox::errorsFromATimer()
{
    test::ScriptedDialogs dialogs;
    QTimer::singleShot(0, qApp, [] { throw db::DbError(QStringLiteral("database is locked")); });
    QTRY_COMPARE(dialogs.texts(), QStringList{QStringLiteral("database is locked")});
}

void TestErrorBox::guardedRunsAHandlerAsTheApplicationDoes()
{
    test::ScriptedDialogs dialogs;
    int steps = 0;
    QVERIFY(ui::guarded([&] { ++steps; }));
    QVERIFY(!ui::guarded([&] {
        ++steps;
        throw db::ConversionError(QStringLiteral("'12a' is not a valid integer value"));
        ++steps;
    }));
    QCOMPARE(steps, 2);
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("'12a' is not a valid integer value")});
    QCOMPARE(dialogs.shown()[0].kind, test::ScriptedDialogs::Shown::Error);
}

LD_APP_TEST_MAIN(TestErrorBox)
#include "test_errorbox.moc"
