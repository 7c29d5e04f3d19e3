#pragma once
// Enter acting as Tab: in the boxes that carry it, Enter moves the focus to
// the next control in tab order, as a Tab key press would; on a button that
// carries it, Enter presses the button. So a user can go through a form with
// Enter alone and press its button with a last Enter.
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

} // namespace ld::ui
