#include "TypeText.h"

#include <QTest>
#include <QWidget>

namespace ld::test {

void typeText(QWidget* w, const QString& text)
{
    // Vowel and tone marks are characters of their own and go as key events
    // of their own, as a Thai keyboard sends them.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void pressEnter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

} // namespace ld::test
