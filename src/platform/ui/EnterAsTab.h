#pragma once
// Enter acting as Tab: in the boxes that carry it, Enter moves the focus to
// the next control in tab order, as a Tab key press would; on a button that
// carries it, Enter presses the button. So a user can go through a form with
// Enter alone and press its button with a last Enter.
#include <functional>

class QWidget;

namespace ld::ui {

// Installs the behaviour on one control. On a button (any QAbstractButton)
// Enter clicks it; on any other control Enter moves the focus on. Both Return
// and the keypad Enter count; other keys reach the control unchanged.
void installEnterAsTab(QWidget* control);

// Moves the focus from `from` to the next control in tab order, exactly as a
// Tab key press on it would. Boxes with their own Enter rule (money boxes)
// call this after doing their own part.
void moveFocusNext(QWidget* from);

// Gives a box an Enter rule of its own: Enter (Return or keypad Enter) runs
// `handler` inside guarded() and goes no further; other keys reach the box
// unchanged. The handler moves the focus itself when it should
// (moveFocusNext). For boxes such as a vendor number that look something up
// on Enter; amount boxes use installMoneyBox instead.
void onEnter(QWidget* box, std::function<void()> handler);

} // namespace ld::ui
