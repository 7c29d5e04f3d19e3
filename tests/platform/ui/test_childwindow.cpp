// Child windows: each opening makes a new maximised window, the exit action
// hides only its own window and keeps the object, the close box minimises,
// and the latest window of each class is known program-wide.
#include "platform/ui/ChildWindow.h"

#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace ld;

// A window of the kind the program opens from its menu: an exit button that
// closes it as a child window.
class ProbeWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProbeWindow(const QString& title)
    {
        setWindowTitle(title);
        btnExit = new QPushButton(QStringLiteral("กลับสู่เมนูหลัก"), this);
        btnExit->setObjectName(QStringLiteral("btnExit"));
        (new QVBoxLayout(this))->addWidget(btnExit);
        connect(btnExit, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });
    }
    QPushButton* btnExit;
};

class OtherWindow : public QWidget {
    Q_OBJECT
};

class TestChildWindow : public QObject {
    Q_OBJECT
private slots:
    void eachOpeningGivesANewMaximisedWindow();
    void exitHidesOnlyItsOwnWindow();
    void closeBoxOnlyMinimises();
    void latestWindowIsKeptPerClass();
};

namespace {
struct Shell {
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    Shell()
    {
        main.setCentralWidget(area);
        main.resize(1024, 700);
        main.show();
    }
};
} // namespace

void TestChildWindow::eachOpeningGivesANewMaximisedWindow()
{
    Shell shell;
    QVERIFY(QTest::qWaitForWindowExposed(&shell.main));
    auto* first = ui::openChildWindow<ProbeWindow>(shell.area, QStringLiteral("one"));
    QVERIFY(ui::childFrameOf(first) && ui::childFrameOf(first)->isMaximized());
    auto* second = ui::openChildWindow<ProbeWindow>(shell.area, QStringLiteral("two"));
    QVERIFY(ui::childFrameOf(second) && ui::childFrameOf(second)->isMaximized());
    QVERIFY(first != second);
    QCOMPARE(shell.area->subWindowList().size(), 2);
    for (ProbeWindow* w : {first, second}) {
        QCOMPARE(ui::childFrameOf(w)->mdiArea(), shell.area);
        QVERIFY(w->isVisible());
    }
    QCOMPARE(shell.area->activeSubWindow(), ui::childFrameOf(second));
    // Whichever child comes to the front fills the area.
    shell.area->setActiveSubWindow(ui::childFrameOf(first));
    QVERIFY(ui::childFrameOf(first)->isMaximized());
}

void TestChildWindow::exitHidesOnlyItsOwnWindow()
{
    Shell shell;
    QVERIFY(QTest::qWaitForWindowExposed(&shell.main));
    auto* first = ui::openChildWindow<ProbeWindow>(shell.area, QStringLiteral("one"));
    auto* second = ui::openChildWindow<ProbeWindow>(shell.area, QStringLiteral("two"));
    QPointer<ProbeWindow> firstAlive(first);

    QTest::mouseClick(first->btnExit, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The first window left the area and is hidden, but lives on, owned by
    // the main window as a plain window.
    QVERIFY(firstAlive);
    QVERIFY(first->isHidden());
    QVERIFY(first->isWindow());
    QCOMPARE(first->parentWidget(), &shell.main);
    QCOMPARE(ui::childFrameOf(first), nullptr);
    // The second is untouched.
    QCOMPARE(shell.area->subWindowList().size(), 1);
    QCOMPARE(shell.area->subWindowList().first()->widget(), second);
    QVERIFY(second->isVisible());
    QVERIFY(ui::childFrameOf(second)->isMaximized());
}

void TestChildWindow::closeBoxOnlyMinimises()
{
    Shell shell;
    QVERIFY(QTest::qWaitForWindowExposed(&shell.main));
    auto* w = ui::openChildWindow<ProbeWindow>(shell.area, QStringLiteral("one"));
    QMdiSubWindow* frame = ui::childFrameOf(w);
    QVERIFY(!frame->close());
    QVERIFY(frame->isMinimized());
    QVERIFY(!frame->isHidden());
    QCOMPARE(shell.area->subWindowList().size(), 1);
    QCOMPARE(ui::childFrameOf(w), frame);
}

void TestChildWindow::latestWindowIsKeptPerClass()
{
    Shell shell;
    QVERIFY(QTest::qWaitForWindowExposed(&shell.main));
    auto* p1 = ui::openChildWindow<ProbeWindow>(shell.area, QStringLiteral("one"));
    QCOMPARE(ui::latestWindow<ProbeWindow>(), p1);
    auto* o1 = ui::openChildWindow<OtherWindow>(shell.area);
    auto* p2 = ui::openChildWindow<ProbeWindow>(shell.area, QStringLiteral("two"));
    QCOMPARE(ui::latestWindow<ProbeWindow>(), p2);
    QCOMPARE(ui::latestWindow<OtherWindow>(), o1);
    // A closed window is still the latest of its class: it still exists.
    ui::closeChildWindow(p2);
    QCOMPARE(ui::latestWindow<ProbeWindow>(), p2);
    // A window that is gone is no longer referred to.
    delete p2;
    QCOMPARE(ui::latestWindow<ProbeWindow>(), nullptr);
}

QTEST_MAIN(TestChildWindow)
#include "test_childwindow.moc"
