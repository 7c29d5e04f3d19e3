// Enter acting as Tab: the focus walks the tab order, a button is pressed by
// Enter, and every other key still reaches the box.
#include "platform/ui/EnterAsTab.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace ld;

namespace {
// Boxes made in the order a, c, b but with the tab order a, b, c, then the
// button: the focus must follow the tab order, not the order of creation.
struct Form {
    QWidget window;
    QLineEdit* a;
    QLineEdit* c;
    QLineEdit* b;
    QLineEdit* plain; // no Enter-as-Tab
    QPushButton* ok;

    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        a = new QLineEdit(&window);
        c = new QLineEdit(&window);
        b = new QLineEdit(&window);
        ok = new QPushButton(QStringLiteral("OK"), &window);
        plain = new QLineEdit(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{a, c, b, ok, plain})
            layout->addWidget(w);
        QWidget::setTabOrder(a, b);
        QWidget::setTabOrder(b, c);
        QWidget::setTabOrder(c, ok);
        QWidget::setTabOrder(ok, plain);
        for (QWidget* w : std::initializer_list<QWidget*>{a, b, c, ok})
            ui::installEnterAsTab(w);
    }
};
} // namespace

class TestEnterAsTab : public QObject {
    Q_OBJECT
private slots:
    void enterWalksTheTabOrder_data();
    void enterWalksTheTabOrder();
    void enterOnAButtonPressesIt();
    void otherKeysReachTheBox();
    void skipsDisabledAndHiddenControls();
    void boxesWithoutTheBehaviourKeepEnter();
    void moveFocusNextMovesLikeTab();
};

void TestEnterAsTab::enterWalksTheTabOrder_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void TestEnterAsTab::enterWalksTheTabOrder()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Form f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.a->setFocus();
    QSignalSpy clicked(f.ok, &QPushButton::clicked);

    QTest::keyClick(f.a, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget(), f.b);
    QTest::keyClick(f.b, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget(), f.c);
    QTest::keyClick(f.c, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget(), f.ok);
    // Reaching the button does not press it.
    QCOMPARE(clicked.count(), 0);
}

void TestEnterAsTab::enterOnAButtonPressesIt()
{
    Form f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QSignalSpy clicked(f.ok, &QPushButton::clicked);
    f.ok->setFocus();
    QTest::keyClick(f.ok, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    QTest::keyClick(f.ok, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(clicked.count(), 2);
    // The button keeps the focus: pressing it is all Enter does there.
    QCOMPARE(QApplication::focusWidget(), f.ok);

    // A check box carrying the behaviour is toggled the same way.
    QCheckBox check(QStringLiteral("x"));
    ui::installEnterAsTab(&check);
    check.show();
    QVERIFY(QTest::qWaitForWindowActive(&check));
    QTest::keyClick(&check, Qt::Key_Return);
    QVERIFY(check.isChecked());
}

void TestEnterAsTab::otherKeysReachTheBox()
{
    Form f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.a->setFocus();
    QTest::keyClicks(f.a, QStringLiteral("ab1"));
    QTest::keyClick(f.a, Qt::Key_Backspace);
    QCOMPARE(f.a->text(), QStringLiteral("ab"));
    QCOMPARE(QApplication::focusWidget(), f.a);
    // Ctrl+Enter is not the plain Enter of the rule.
    QTest::keyClick(f.a, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), f.a);
}

void TestEnterAsTab::skipsDisabledAndHiddenControls()
{
    Form f;
    f.b->setEnabled(false);
    f.c->hide();
    f.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.a->setFocus();
    QTest::keyClick(f.a, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.ok);
}

void TestEnterAsTab::boxesWithoutTheBehaviourKeepEnter()
{
    Form f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.plain->setFocus();
    QSignalSpy returnPressed(f.plain, &QLineEdit::returnPressed);
    QTest::keyClick(f.plain, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.plain);
    QCOMPARE(returnPressed.count(), 1);

    // With the behaviour the box itself never sees the Enter.
    QSignalSpy returnInA(f.a, &QLineEdit::returnPressed);
    f.a->setFocus();
    QTest::keyClick(f.a, Qt::Key_Return);
    QCOMPARE(returnInA.count(), 0);
}

void TestEnterAsTab::moveFocusNextMovesLikeTab()
{
    Form f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.b->setFocus();
    ui::moveFocusNext(f.b);
    QCOMPARE(QApplication::focusWidget(), f.c);
    // A box without the behaviour can move on as well (a money box does so
    // after tidying its amount).
    f.plain->setFocus();
    ui::moveFocusNext(f.plain);
    QCOMPARE(QApplication::focusWidget(), f.a); // the chain wraps round
    QCOMPARE(f.plain->text(), QString());
}

QTEST_MAIN(TestEnterAsTab)
#include "test_enterastab.moc"
