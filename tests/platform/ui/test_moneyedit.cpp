// Amount boxes: Enter tidies the amount into the money format and moves the
// focus on; a text that is not a number shows the conversion error and keeps
// the focus and the text.
#include "platform/ui/MoneyEdit.h"

#include "platform/db/DbError.h"
#include "support/ScriptedDialogs.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

using ld::test::ScriptedDialogs;
using ld::ui::MoneyEdit;

namespace {

// A window with an amount box between two other boxes, in that tab order.
struct Form {
    // The window owns the three boxes as Qt children. The pointers below are not owned and die
    // with it.
    QWidget window;
    QLineEdit* before = nullptr;
    QLineEdit* amount = nullptr;
    QLineEdit* after = nullptr;

    // Both ways of getting the amount behaviour are built so the same tests can run on each: a
    // MoneyEdit, or a plain QLineEdit given it by installMoneyBox.
    explicit Form(bool plainBoxWithBehaviour)
    {
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        if (plainBoxWithBehaviour) {
            amount = new QLineEdit(&window);
            ld::ui::installMoneyBox(amount);
        } else {
            amount = new MoneyEdit(&window);
        }
        // Qt's default tab order follows the order of creation, so Tab and Enter go from amount to
        // after.
        after = new QLineEdit(&window);
        before->setObjectName("before");
        amount->setObjectName("edtloan_money3");
        after->setObjectName("after");
        layout->addWidget(before);
        layout->addWidget(amount);
        layout->addWidget(after);
    }

    // Focus checks are only meaningful on an active window, so this reports failure to the caller
    // instead of letting later comparisons fail for an unrelated reason.
    bool showAndFocusAmount()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        amount->setFocus();
        // setFocus can quietly fail, so whether focus really arrived is checked.
        return QApplication::focusWidget() == amount;
    }
};

} // namespace

// Tests for the pure formatting function and for the Enter behaviour of both box variants.
class TestMoneyEdit : public QObject {
    Q_OBJECT

private slots:
    void formatsAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("formatted");

        // Amounts come out with thousands commas and exactly two decimals.
        QTest::newRow("commas and one decimal") << "1,234.5" << "1,234.50";
        QTest::newRow("no commas") << "1234.5" << "1,234.50";
        // An empty text reads as zero.
        QTest::newRow("empty") << "" << "0.00";
        QTest::newRow("whole number") << "12500" << "12,500.00";
        QTest::newRow("millions") << "1,000,000" << "1,000,000.00";
        // Commas are removed wherever they stand before the number is read: "1,2,3" is read as
        // 123.
        QTest::newRow("commas anywhere") << "1,2,3" << "123.00";
        QTest::newRow("decimal point first") << ".5" << "0.50";
        QTest::newRow("negative") << "-3" << "-3.00";
        // Surrounding spaces are ignored.
        QTest::newRow("blanks around") << " 250 " << "250.00";
        // Three decimals are rounded to two: 0.125 gives 0.13.
        QTest::newRow("rounded to the satang") << "0.125" << "0.13";
        QTest::newRow("already formatted") << "9,999.99" << "9,999.99";
    }
    void formatsAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, formatted);
        QCOMPARE(ld::ui::formatMoneyText(typed), formatted);
    }

    void notANumberFails_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letter after digits") << "12a";
        QTest::newRow("letters only") << "abc";
        QTest::newRow("Thai digits are not read") << "๑๒";
        QTest::newRow("two decimal points") << "1.2.3";
    }
    void notANumberFails()
    {
        QFETCH(QString, typed);
        // A text that is not a number throws ConversionError rather than returning a value.
        QVERIFY_THROWS_EXCEPTION(ld::db::ConversionError, ld::ui::formatMoneyText(typed));
    }

    void enterFormatsAndMovesOn_data()
    {
        QTest::addColumn<bool>("plainBox");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("keypadEnter");

        QTest::newRow("amount box") << false << "1,234.5" << "1,234.50" << false;
        QTest::newRow("amount box, nothing typed") << false << "" << "0.00" << false;
        QTest::newRow("amount box, keypad Enter") << false << "75" << "75.00" << true;
        QTest::newRow("line edit given the behaviour") << true << "1234.5" << "1,234.50" << false;
        QTest::newRow("line edit given the behaviour, nothing typed") << true << "" << "0.00" << false;
    }
    void enterFormatsAndMovesOn()
    {
        QFETCH(bool, plainBox);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, keypadEnter);

        // Records each dialog raised while it lives, so the test can check that none appeared.
        ScriptedDialogs dialogs;
        Form f(plainBox);
        QVERIFY(f.showAndFocusAmount());
        ld::test::typeText(f.amount, typed);
        // Typing alone leaves the text exactly as typed until Enter.
        QCOMPARE(f.amount->text(), typed);
        // The keypad Enter, sent with KeypadModifier, must act like the main Enter key.
        if (keypadEnter)
            QTest::keyClick(f.amount, Qt::Key_Enter, Qt::KeypadModifier);
        else
            ld::test::pressEnter(f.amount);

        QCOMPARE(f.amount->text(), shown);
        // A successful Enter moves focus to the next box in tab order.
        QCOMPARE(QApplication::focusWidget(), f.after);
        QVERIFY(dialogs.shown().empty());
    }

    void lettersShowTheConversionErrorAndKeepFocus_data()
    {
        QTest::addColumn<bool>("plainBox");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reported");

        QTest::newRow("amount box") << false << "12a" << "12a";
        // The reported text is the one with commas removed: "1,2a" is reported as "12a".
        QTest::newRow("amount box, commas") << false << "1,2a" << "12a";
        QTest::newRow("line edit given the behaviour") << true << "12a" << "12a";
        QTest::newRow("Thai text") << false << "หนึ่งร้อย" << "หนึ่งร้อย";
    }
    void lettersShowTheConversionErrorAndKeepFocus()
    {
        QFETCH(bool, plainBox);
        QFETCH(QString, typed);
        QFETCH(QString, reported);

        ScriptedDialogs dialogs;
        Form f(plainBox);
        QVERIFY(f.showAndFocusAmount());
        ld::test::typeText(f.amount, typed);
        ld::test::pressEnter(f.amount);

        // Exactly one error dialog for one bad Enter.
        QCOMPARE(dialogs.shown().size(), size_t(1));
        QCOMPARE(dialogs.shown().front().kind, ScriptedDialogs::Shown::Error);
        const QString text = dialogs.lastText();
        // The offending text appears in single quotes in the message.
        QVERIFY2(text.contains(QLatin1Char('\'') + reported + QLatin1Char('\'')), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("not a valid floating point value")), qPrintable(text));
        // After the error the text and the focus both stay, so the user can correct it.
        QCOMPARE(f.amount->text(), typed);
        QCOMPARE(QApplication::focusWidget(), f.amount);

        // Corrected, the next Enter goes through.
        f.amount->setText(QStringLiteral("12"));
        ld::test::pressEnter(f.amount);
        QCOMPARE(f.amount->text(), QStringLiteral("12.00"));
        QCOMPARE(QApplication::focusWidget(), f.after);
        // Still one dialog: the corrected Enter raised none.
        QCOMPARE(dialogs.shown().size(), size_t(1));
    }

    // Only Enter acts: other keys, Tab included, leave the text as typed.
    void otherKeysAreNotFiltered()
    {
        ScriptedDialogs dialogs;
        Form f(false);
        QVERIFY(f.showAndFocusAmount());
        ld::test::typeText(f.amount, QStringLiteral("1234x"));
        QCOMPARE(f.amount->text(), QStringLiteral("1234x"));
        // Tab moves focus without formatting or checking, so "1234x" leaves without an error.
        QTest::keyClick(f.amount, Qt::Key_Tab);
        QCOMPARE(f.amount->text(), QStringLiteral("1234x"));
        QCOMPARE(QApplication::focusWidget(), f.after);
        QVERIFY(dialogs.shown().empty());
    }
};

// The moc include is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMoneyEdit)
#include "test_moneyedit.moc"
