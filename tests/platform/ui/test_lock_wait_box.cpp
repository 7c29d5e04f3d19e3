// The box of a save that waits for another workstation: it appears only
// after a moment of waiting, is modal, the windows keep receiving their
// events meanwhile, "ยกเลิก" gives the save up with the Thai "try again"
// message in the error box, and it goes away once the lock is free.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/LockWaitBox.h"
#include "support/AppTestMain.h"
#include "support/ScriptedDialogs.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

using namespace ld;

namespace {

QProgressDialog* waitBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("lockWaitBox") && w->isVisible())
            return qobject_cast<QProgressDialog*>(w);
    return nullptr;
}

void exec(db::Connection& c, const QString& sql)
{
    db::Query q(c);
    q.add(sql);
    q.execSQL();
}

qint64 count(db::Connection& c)
{
    db::Query q(c);
    q.add("SELECT COUNT(*) FROM Saved");
    q.open();
    return q.field(0).asInteger();
}

} // namespace

class TestLockWaitBox : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<db::Connection> other;  // the workstation holding the lock
    std::unique_ptr<db::Transaction> holding;
    std::unique_ptr<db::Connection> ours;   // the program's connection

    // What the box looked like each time the database layer asked whether
    // to go on waiting.
    struct Seen {
        int waitedMs;
        bool boxShown;
    };
    std::vector<Seen> seen;
    int timerTicks = 0;

    // The program's box, watched: after each slice of waiting, what is on
    // the screen; once the box is up, `onBox` acts as the user would.
    void useWatchedBox(std::function<void(QProgressDialog*)> onBox)
    {
        db::BusyWaiter box = ui::lockWaitBox();
        db::BusyWaiter watched = box;
        watched.keepWaiting = [this, inner = box.keepWaiting, onBox, acted = false](int waitedMs) mutable {
            const bool goOn = inner(waitedMs);
            QProgressDialog* shown = waitBox();
            seen.push_back({waitedMs, shown != nullptr});
            if (shown && !acted) {
                acted = true;
                // Through the event queue, as a click would come.
                QTimer::singleShot(0, shown, [onBox, shown] { onBox(shown); });
            }
            return goOn;
        };
        ours->setBusyWaiter(watched);
    }

    // The save button of a window: the click runs the save in one transaction.
    std::unique_ptr<QPushButton> saveButton()
    {
        auto button = std::make_unique<QPushButton>(QStringLiteral("บันทึก"));
        connect(button.get(), &QPushButton::clicked, button.get(), [this] {
            db::Transaction tx(*ours);
            exec(*ours, "INSERT INTO Saved (n) VALUES (2)");
            tx.commit();
        });
        button->show();
        return button;
    }

    void checkBoxShownOnlyAfterAMoment()
    {
        QVERIFY(std::any_of(seen.begin(), seen.end(), [](const Seen& s) { return s.boxShown; }));
        for (const Seen& s : seen)
            if (s.waitedMs < 300)
                QVERIFY2(!s.boxShown, qPrintable(QStringLiteral("shown after %1 ms").arg(s.waitedMs)));
        // Windows got their timers while the save waited.
        QVERIFY(timerTicks > 0);
    }

private slots:
    void init()
    {
        const QString path = dir.filePath(QString::number(QRandomGenerator::global()->generate()) + ".db");
        other = std::make_unique<db::Connection>(db::ConnectionSettings::embedded(path, true));
        other->open();
        exec(*other, "CREATE TABLE Saved (n INT)");
        ours = std::make_unique<db::Connection>(db::ConnectionSettings::embedded(path));
        ours->open();
        holding = std::make_unique<db::Transaction>(*other);
        exec(*other, "INSERT INTO Saved (n) VALUES (1)");
        seen.clear();
        timerTicks = 0;
    }
    void cleanup()
    {
        holding.reset();
        ours.reset();
        other.reset();
    }

    void cancelGivesUp()
    {
        test::ScriptedDialogs dialogs;
        QString label, button;
        bool modal = false;
        useWatchedBox([&](QProgressDialog* box) {
            label = box->labelText();
            modal = QApplication::activeModalWidget() == box;
            auto* cancel = box->findChild<QPushButton*>();
            QVERIFY(cancel);
            button = cancel->text();
            cancel->click();
        });
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [this] { ++timerTicks; });
        ticker.start(20);

        auto save = saveButton();
        QTest::mouseClick(save.get(), Qt::LeftButton);

        checkBoxShownOnlyAfterAMoment();
        QCOMPARE(label, QStringLiteral("กำลังรอเครื่องอื่นบันทึกข้อมูลให้เสร็จ..."));
        QCOMPARE(button, QStringLiteral("ยกเลิก"));
        QVERIFY(modal);
        QCOMPARE(waitBox(), nullptr);
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("เครื่องอื่นกำลังบันทึกข้อมูลอยู่ รายการนี้จึงยังไม่ได้บันทึก\r"
                                                             "กรุณารอสักครู่แล้วลองบันทึกใหม่อีกครั้ง")});
        holding->commit();
        QCOMPARE(count(*other), qint64(1)); // only the other workstation's row
    }

    void boxGoesOnceTheLockIsFree()
    {
        test::ScriptedDialogs dialogs;
        useWatchedBox([this](QProgressDialog*) { holding->commit(); });
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [this] { ++timerTicks; });
        ticker.start(20);

        auto save = saveButton();
        QTest::mouseClick(save.get(), Qt::LeftButton);

        checkBoxShownOnlyAfterAMoment();
        QCOMPARE(waitBox(), nullptr);
        QCOMPARE(dialogs.texts(), QStringList{});
        QCOMPARE(count(*other), qint64(2));
    }
};

LD_APP_TEST_MAIN(TestLockWaitBox)
#include "test_lock_wait_box.moc"
