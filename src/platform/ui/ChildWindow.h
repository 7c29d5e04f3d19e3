#pragma once
// Child windows of the main window's multiple-document area.
//
// Every menu command makes a new window of its class and shows it here,
// maximised; a second use of the command gives a second window. The window's
// own exit button ("กลับสู่เมนูหลัก" or "ออก") takes it out of the area and
// hides it: the object lives on, owned by the main window, until the program
// ends. The close box of a child window only minimises it inside the area.
// For each window class the program keeps a reference to the window of that
// class made most recently.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace ld::ui {

// Shows `window` as a new maximised child window of `area` and records it as
// the latest window of its class. Returns the frame that holds it.
QMdiSubWindow* showAsChildWindow(QMdiArea* area, QWidget* window);

// Makes a window of class W with the given constructor arguments and shows it
// as a child window of `area`.
template <class W, class... Args>
W* openChildWindow(QMdiArea* area, Args&&... args)
{
    auto* window = new W(std::forward<Args>(args)...);
    showAsChildWindow(area, window);
    return window;
}

// The exit button's action: turns the child window back into a plain window
// of the main window and hides it. A window that is not in an area is hidden.
void closeChildWindow(QWidget* window);

// The child-window frame holding `window`, or nullptr.
QMdiSubWindow* childFrameOf(const QWidget* window);

// The program-wide reference per window class.
void setLatestWindow(QWidget* window);
QWidget* latestWindow(const char* className);
template <class W>
W* latestWindow()
{
    return qobject_cast<W*>(latestWindow(W::staticMetaObject.className()));
}

} // namespace ld::ui
