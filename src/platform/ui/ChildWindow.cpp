#include "ChildWindow.h"

#include <QCloseEvent>
#include <QHash>

namespace ld::ui {

namespace {

// The close box of a child window minimises it instead of closing it.
class MinimiseOnClose : public QObject {
public:
    explicit MinimiseOnClose(QMdiSubWindow* frame) : QObject(frame), frame_(frame) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == frame_ && event->type() == QEvent::Close) {
            event->ignore();
            frame_->showMinimized();
            return true;
        }
        return false;
    }

private:
    QMdiSubWindow* frame_;
};

QHash<QByteArray, QPointer<QWidget>>& latestByClass()
{
    static QHash<QByteArray, QPointer<QWidget>> latest;
    return latest;
}

} // namespace

QMdiSubWindow* showAsChildWindow(QMdiArea* area, QWidget* window)
{
    QMdiSubWindow* frame = area->addSubWindow(window);
    // The frame is deleted when the window leaves the area (closeChildWindow);
    // the window itself is kept.
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->installEventFilter(new MinimiseOnClose(frame));
    setLatestWindow(window);
    frame->showMaximized();
    window->show();
    area->setActiveSubWindow(frame);
    return frame;
}

QMdiSubWindow* childFrameOf(const QWidget* window)
{
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

void closeChildWindow(QWidget* window)
{
    if (!window)
        return;
    QMdiSubWindow* frame = childFrameOf(window);
    if (!frame) {
        window->hide();
        return;
    }
    QMdiArea* area = frame->mdiArea();
    QWidget* owner = area ? area->window() : nullptr;
    const bool wasMaximized = frame->isMaximized();
    window->hide();
    frame->setWidget(nullptr);
    // A plain, hidden window owned by the main window.
    window->setParent(owner, Qt::Window);
    window->hide();
    if (area)
        area->removeSubWindow(frame);
    frame->hide();
    frame->deleteLater();
    // The window that comes to the front takes the whole area, as the one
    // that left did.
    if (area && wasMaximized) {
        if (!area->activeSubWindow())
            area->activateNextSubWindow();
        if (QMdiSubWindow* next = area->activeSubWindow())
            next->showMaximized();
    }
}

void setLatestWindow(QWidget* window)
{
    if (window)
        latestByClass()[QByteArray(window->metaObject()->className())] = window;
}

QWidget* latestWindow(const char* className)
{
    return latestByClass().value(QByteArray(className)).data();
}

} // namespace ld::ui
