#pragma once
// Typing into widgets in tests. QTest::keyClicks stops on Thai characters, so
// text is sent one character at a time as key events that carry the character.
#include <QString>

class QWidget;

namespace ld::test {

// Sends each character of text to w as a key press and release.
void typeText(QWidget* w, const QString& text);

// Presses and releases Enter (Return) in w.
void pressEnter(QWidget* w);

} // namespace ld::test
