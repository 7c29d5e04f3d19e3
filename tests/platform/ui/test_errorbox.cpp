// The standard error box: an error thrown out of any handler ends that
// action and its own text is shown; the program goes on.
#include "platform/db/DbError.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/ErrorBox.h"
#include "support/AppTestMain.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>

using namespace ld;

// Registering std::function as a metatype lets the data table carry throwing lambdas as a column.
Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// A window's handlers: one that takes nothing from its signal, one that
// takes the signal's argument; both fail.
class Handlers : public QObject {
public:
    // clicks and toggles record that each handler ran before it threw, so a test can tell that the
    // handler was reached.
    int clicks = 0;
    QList<bool> toggles;
    void buttonClick()
    {
        ++clicks;
        throw db::DbError(QStringLiteral("database is locked"));
    }
    void boxToggled(bool checked)
    {
        toggles << checked;
        throw db::ConversionError(QStringLiteral("'x' is not a valid integer value"));
    }
};

// This relies on qApp being an ErrorBoxApplication, which errorsFromAClickedHandler verifies.
ui::ErrorBoxApplication& app() { return *qobject_cast<ui::ErrorBoxApplication*>(qApp); }

} // namespace

class TestErrorBox : public QObject {
    Q_OBJECT
private slots:
    void errorsFromAClickedHandler_data();
    void errorsFromAClickedHandler();
    void errorsFromATimer();
    void guardedRunsAHandlerAsTheApplicationDoes();
    void connectGuardedCatchesAtTheHandler();
    void onEnterCatchesAtTheHandler();
};

void TestErrorBox::errorsFromAClickedHandler_data()
{
    // The rows cover both database error types and a plain standard exception. In each, the box
    // text must equal the error's own message, with nothing added.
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
    // The dialogs object records every box shown while it lives, and shown() and texts() read them
    // back in order.
    test::ScriptedDialogs dialogs;

    QPushButton button(QStringLiteral("go"));
    int started = 0;
    int finished = 0;
    // This is a plain connect, not connectGuarded, so the error is caught outside the handler and
    // the box still appears.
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
    // One click gives exactly one error box.
    QCOMPARE(dialogs.shown().size(), size_t(1));
    QCOMPARE(dialogs.shown()[0].kind, test::ScriptedDialogs::Shown::Error);
    QCOMPARE(dialogs.shown()[0].text, text);

    // The program goes on: the button works again.
    QTest::mouseClick(&button, Qt::LeftButton);
    // The second click ran the handler again and added a second box with the same text.
    QCOMPARE(started, 2);
    QCOMPARE(dialogs.texts(), QStringList({text, text}));
}

void TestErrorBox::errorsFromATimer()
{
    test::ScriptedDialogs dialogs;
    // A throw from a queued timer callback also ends in the box. QTRY_COMPARE spins the event loop
    // until it appears.
    QTimer::singleShot(0, qApp, [] { throw db::DbError(QStringLiteral("database is locked")); });
    QTRY_COMPARE(dialogs.texts(), QStringList{QStringLiteral("database is locked")});
}

void TestErrorBox::guardedRunsAHandlerAsTheApplicationDoes()
{
    test::ScriptedDialogs dialogs;
    int steps = 0;
    // guarded returns true when the handler finishes and false after catching. steps ending at 2
    // shows the statement after the throw never ran.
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

// A handler connected with connectGuarded shows its error and the error
// never reaches the application's last resort.
void TestErrorBox::connectGuardedCatchesAtTheHandler()
{
    test::ScriptedDialogs dialogs;
    // This count is the baseline, because errors caught inside guarded handlers must leave it
    // unchanged.
    const int atNotify = app().errorsCaughtByNotify();
    Handlers handlers;
    QPushButton button(QStringLiteral("go"));
    QCheckBox box(QStringLiteral("on"));
    int lambdaRuns = 0;
    ui::connectGuarded(&button, &QPushButton::clicked, &handlers, &Handlers::buttonClick);
    ui::connectGuarded(&box, &QCheckBox::toggled, &handlers, &Handlers::boxToggled);
    // A second guarded handler on the same clicked signal still runs after the first one throws,
    // since each catches its own error.
    ui::connectGuarded(&button, &QPushButton::clicked, &handlers, [&] {
        ++lambdaRuns;
        throw std::out_of_range("index out of range");
    });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QTest::mouseClick(&button, Qt::LeftButton);
    // setChecked emits toggled(true), which reaches boxToggled as its argument, so toggles records
    // true.
    box.setChecked(true);
    QCOMPARE(handlers.clicks, 1);
    QCOMPARE(lambdaRuns, 1); // the first handler's error ended only that handler
    QCOMPARE(handlers.toggles, QList<bool>{true});
    QCOMPARE(dialogs.texts(), (QStringList{QStringLiteral("database is locked"), QStringLiteral("index out of range"),
                                           QStringLiteral("'x' is not a valid integer value")}));
    QCOMPARE(dialogs.shown()[0].kind, test::ScriptedDialogs::Shown::Error);
    QCOMPARE(app().errorsCaughtByNotify(), atNotify);

    // The connection goes with the receiver.
    {
        // shortLived is destroyed at the end of this block, which removes its connection. The next
        // click then gives 2 boxes, one from each remaining handler, not 3.
        Handlers shortLived;
        ui::connectGuarded(&button, &QPushButton::clicked, &shortLived, &Handlers::buttonClick);
    }
    dialogs.clear();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(dialogs.texts().size(), 2);

    // An error that escapes a handler run by an event still ends at notify,
    // the last resort, which counts it.
    QMetaObject::invokeMethod(&box, [] { throw db::DbError(QStringLiteral("unguarded")); }, Qt::QueuedConnection);
    // The queued lambda is not guarded, so the last-resort count rises by exactly one.
    QTRY_COMPARE(app().errorsCaughtByNotify(), atNotify + 1);
}

void TestErrorBox::onEnterCatchesAtTheHandler()
{
    test::ScriptedDialogs dialogs;
    const int atNotify = app().errorsCaughtByNotify();
    QLineEdit edit;
    int runs = 0;
    // onEnter runs the handler on both Return and keypad Enter, while the typed 'a' still reaches
    // the box. Each Enter gives its own error box, and the notify count stays unchanged.
    ui::onEnter(&edit, [&] {
        ++runs;
        throw db::ConversionError(QStringLiteral("'  /  /    ' is not a valid date"));
    });
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_A);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(runs, 2);
    QCOMPARE(edit.text(), QStringLiteral("a"));
    QCOMPARE(dialogs.texts().size(), 2);
    QCOMPARE(dialogs.texts()[0], QStringLiteral("'  /  /    ' is not a valid date"));
    QCOMPARE(app().errorsCaughtByNotify(), atNotify);
}

LD_APP_TEST_MAIN(TestErrorBox)
#include "test_errorbox.moc"
