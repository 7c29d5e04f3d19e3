// Masked fields: dates, months (and contract numbers) and years, their text
// with blanks, typing into them and setting their text.
#include "platform/ui/MaskEdit.h"

#include "support/TypeText.h"

#include <QTest>

using ld::ui::MaskEdit;

namespace {
// Two optional day digits, two optional month digits and four required year digits, separated by
// '/'. The ";1;_" tail keeps the slashes in text() and shows empty places as '_'.
const QString DateMask = QStringLiteral("!99/99/0000;1;_");
const QString MonthMask = QStringLiteral("!99/0000;1;_");
const QString YearMask = QStringLiteral("!0000;1;_");
} // namespace

// Data-driven Qt Test cases. Each "_data" slot builds a table, and the slot of the same name
// without the suffix runs once per row, reading the row with QFETCH.
class TestMaskEdit : public QObject {
    Q_OBJECT

private slots:
    void translatesToQtNotation_data()
    {
        QTest::addColumn<QString>("classic");
        QTest::addColumn<QString>("qt");

        // '0' required and '9' optional become Qt's '9' and '0'; the '!' and
        // the ";1;_" tail become Qt's blank only.
        QTest::newRow("date") << DateMask << "00/00/9999;_";
        QTest::newRow("month") << MonthMask << "00/9999;_";
        QTest::newRow("year") << YearMask << "9999;_";
        // The blank character of the classic tail is carried over as it is.
        QTest::newRow("another blank character") << "0000;1;*" << "9999;*";
        // With no tail, ";_" is still appended, so Qt shows '_' in empty places.
        QTest::newRow("no tail") << "00-00" << "99-99;_";
        // Trace: 'L'/'l' (letter) become 'A'/'a', 'A'/'a' become 'N'/'n', '>' and '<' stay, and
        // the pair "<>" becomes Qt's single '!'.
        QTest::newRow("letters and case")
            << ">LL<ll<>Aa" << ">AA<aa!Nn;_";
        QTest::newRow("any characters") << "Cc" << "Xx;_";
        // "\0" stays escaped because '0' is a Qt directive, but "\L" loses its backslash because
        // 'L' means nothing to Qt.
        QTest::newRow("escaped directive is a literal") << "\\0\\L00" << "\\0L99;_";
        // A classic literal that Qt would read as a directive gets a backslash.
        QTest::newRow("literal that Qt would read as a directive") << "N-0" << "\\N-9;_";
        // A '_' in the classic body stands for a blank and comes out as a space.
        QTest::newRow("underscore is a literal blank") << "00_00" << "99 99;_";
        // An empty mask stays empty, with no ";_" added.
        QTest::newRow("no mask") << "" << "";
    }
    void translatesToQtNotation()
    {
        QFETCH(QString, classic);
        QFETCH(QString, qt);
        QCOMPARE(MaskEdit::toQtMask(classic), qt);
        MaskEdit e;
        e.setEditMask(classic);
        // editMask() hands back the classic notation exactly as set, while inputMask() holds the
        // translation.
        QCOMPARE(e.editMask(), classic);
        // What Qt keeps of the mask: its body and the blank character.
        QCOMPARE(e.inputMask(), qt);
    }

    void untouchedFieldReadsAsBlanks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");

        // text() has spaces in empty places and keeps the literals, while displayText() shows '_'
        // there.
        QTest::newRow("date") << DateMask << "  /  /    " << "__/__/____";
        QTest::newRow("month") << MonthMask << "  /    " << "__/____";
        QTest::newRow("year") << YearMask << "    " << "____";
    }
    void untouchedFieldReadsAsBlanks()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(QString, shown);

        MaskEdit e(mask, nullptr);
        QCOMPARE(e.text(), text);
        QCOMPARE(e.property("text").toString(), text);
        // While typing, '_' marks the empty places.
        QCOMPARE(e.displayText(), shown);
        // Every place and literal counts, so the date allows 10 characters.
        QCOMPARE(e.maxLength(), text.size());
    }

    void typing_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("complete");

        // The eight digits fill the places in order, and the cursor skips over each '/'.
        QTest::newRow("whole date") << DateMask << "05032567" << "05/03/2567" << true;
        QTest::newRow("day only") << DateMask << "05" << "05/  /    " << false;
        QTest::newRow("day and month") << DateMask << "0503" << "05/03/    " << false;
        // Letters do not fit digit places and are dropped, so the field stays blank.
        QTest::newRow("letters are refused") << DateMask << "ab" << "  /  /    " << false;
        // Digits beyond the last place are dropped, and the field ends full.
        QTest::newRow("more than fits") << DateMask << "0503256712" << "05/03/2567" << true;
        QTest::newRow("whole month") << MonthMask << "032567" << "03/2567" << true;
        QTest::newRow("contract number") << MonthMask << "052566" << "05/2566" << true;
        QTest::newRow("partly typed contract number") << MonthMask << "05" << "05/    " << false;
        QTest::newRow("year") << YearMask << "2567" << "2567" << true;
        QTest::newRow("part of a year") << YearMask << "25" << "25  " << false;
        // The places accept only ASCII digits, so Thai digits are refused like letters.
        QTest::newRow("Thai digits and letters are refused") << YearMask << "๒๕กข" << "    " << false;
    }
    void typing()
    {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, complete);

        MaskEdit e(mask, nullptr);
        e.setFocus();
        // Starting at place 0 makes the typed characters land from the first day place onward.
        e.setCursorPosition(0);
        ld::test::typeText(&e, typed);
        QCOMPARE(e.text(), text);
        // isComplete() depends only on the required places, here the year digits.
        QCOMPARE(e.isComplete(), complete);
    }

    // The day and month are optional places and the year required: a field
    // with only a year is complete, one without a year is not.
    void requiredAndOptionalPlaces_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("complete");

        QTest::newRow("date with year only") << DateMask << "  /  /2567" << true;
        QTest::newRow("date without year") << DateMask << "18/03/    " << false;
        // One year place is still a space, so a required place is empty.
        QTest::newRow("date with a short year") << DateMask << "18/03/256 " << false;
        QTest::newRow("month with year only") << MonthMask << "  /2567" << true;
        QTest::newRow("untouched year") << YearMask << "    " << false;
    }
    void requiredAndOptionalPlaces()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(bool, complete);

        MaskEdit e(mask, nullptr);
        // setText() takes the text in the same form text() gives, with spaces for empty places.
        e.setText(text);
        QCOMPARE(e.text(), text);
        QCOMPARE(e.isComplete(), complete);
    }

    void setTextRoundTrips_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");

        QTest::newRow("date") << DateMask << "18/03/2567";
        QTest::newRow("blank date") << DateMask << "  /  /    ";
        QTest::newRow("month") << MonthMask << "12/2560";
        QTest::newRow("year") << YearMask << "2560";
    }
    void setTextRoundTrips()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);

        MaskEdit e(mask, nullptr);
        e.setText(text);
        QCOMPARE(e.text(), text);
        // An intermediate text of the same length is written first, so the next property write has
        // to replace it rather than repeat what is already there.
        e.setProperty("text", QStringLiteral("  /  /    ").left(text.size()));
        e.setProperty("text", text);
        QCOMPARE(e.property("text").toString(), text);
    }

    void clearToBlankEmptiesEveryPlace()
    {
        MaskEdit e(DateMask, nullptr);
        e.setText(QStringLiteral("18/03/2567"));
        // Every place goes back to a space, and the slashes stay because the mask keeps literals
        // in the text.
        e.clearToBlank();
        QCOMPARE(e.text(), QStringLiteral("  /  /    "));
    }

    // A mask that leaves its literals out of the text.
    void literalsLeftOut()
    {
        // The '0' in the tail keeps literals out of text(), though the view still shows them.
        MaskEdit e(QStringLiteral("!99/99/0000;0;_"), nullptr);
        e.setText(QStringLiteral("18/03/2567"));
        QCOMPARE(e.text(), QStringLiteral("18032567"));
        QCOMPARE(e.displayText(), QStringLiteral("18/03/2567"));
    }

    void withoutMaskItIsAPlainLineEdit()
    {
        MaskEdit e(DateMask, nullptr);
        // With the mask cleared the field takes any text, Thai letters and spaces included.
        e.setEditMask(QString());
        QVERIFY(e.inputMask().isEmpty());
        ld::test::typeText(&e, QStringLiteral("สมหญิง 12"));
        QCOMPARE(e.text(), QStringLiteral("สมหญิง 12"));
    }
};

// The moc include is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMaskEdit)
#include "test_maskedit.moc"
