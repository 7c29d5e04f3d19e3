#include "LockWaitBox.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>

namespace ld::ui {

namespace {

// One wait at a time per connection: the box of the wait going on, if shown.
struct WaitState {
    QPointer<QProgressDialog> box;
};

QProgressDialog* makeBox()
{
    auto* box = new QProgressDialog(QStringLiteral("กำลังรอเครื่องอื่นบันทึกข้อมูลให้เสร็จ..."),
                                    QStringLiteral("ยกเลิก"), 0, 0, QApplication::activeWindow());
    box->setObjectName(QStringLiteral("lockWaitBox"));
    box->setWindowTitle(QApplication::applicationDisplayName());
    box->setWindowModality(Qt::ApplicationModal);
    box->setAutoClose(false);
    box->setAutoReset(false);
    box->setMinimumDuration(0);
    box->show();
    return box;
}

} // namespace

db::BusyWaiter lockWaitBox(int showAfterMs)
{
    auto state = std::make_shared<WaitState>();
    db::BusyWaiter waiter;
    waiter.keepWaiting = [state, showAfterMs](int waitedMs) {
        if (!state->box && waitedMs >= showAfterMs)
            state->box = makeBox();
        // Before the box is up nothing the user does may reach a window:
        // it could start another statement on the waiting connection.
        QCoreApplication::processEvents(state->box ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        return !(state->box && state->box->wasCanceled());
    };
    waiter.done = [state] { delete state->box.data(); };
    return waiter;
}

void installLockWaitBox() { db::Connection::setDefaultBusyWaiter(lockWaitBox()); }

} // namespace ld::ui
