// The tests' golden-file comparison of written workbooks: the XML is laid out
// one element a line, a difference reads as a short diff, and
// LD_UPDATE_GOLDEN=1 rewrites the golden files.
#include "platform/sheet/WorkbookWriter.h"
#include "support/GoldenWorkbook.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace ld;

// Each private slot runs as its own QtTest case, in declaration order.
class TestGoldenWorkbook : public QObject {
    Q_OBJECT
private slots:
    void prettyXmlOneElementALine();
    void lineDiffShowsTheChangeInItsContext();
    void goldenFilesMatchFailAndUpdate();
};

void TestGoldenWorkbook::prettyXmlOneElementALine()
{
    // The input mixes namespace prefixes, an escaped entity, whitespace between elements,
    // non-ASCII text and a space-only text node. The expected output indents one space per depth,
    // drops the whitespace between elements, and keeps the preserved space and the entity as
    // written.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           "<a xmlns=\"urn:x\" xmlns:r=\"urn:r\"><b r:id=\"1\" k=\"&quot;\"/>  <c><t>ไทย</t>"
                           "<t xml:space=\"preserve\"> </t></c></a>";
    // SkipEmptyParts keeps a trailing newline from adding an empty last entry.
    const QStringList lines = QString::fromUtf8(test::prettyXml(xml)).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines, QStringList({"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>",
                                 "<a xmlns=\"urn:x\" xmlns:r=\"urn:r\">",
                                 " <b r:id=\"1\" k=\"&quot;\"/>",
                                 " <c>",
                                 "  <t>ไทย</t>",
                                 "  <t xml:space=\"preserve\"> </t>",
                                 " </c>",
                                 "</a>"}));
}

void TestGoldenWorkbook::lineDiffShowsTheChangeInItsContext()
{
    QStringList golden;
    // Thirty lines leave room for two changes whose contexts do not overlap.
    for (int i = 1; i <= 30; ++i)
        golden << QStringLiteral("line %1").arg(i);
    // Identical inputs must give an empty string, which is what signals a match.
    QCOMPARE(test::lineDiff(golden, golden), QString());

    QStringList written = golden;
    written[14] = QStringLiteral("changed");
    written.insert(25, QStringLiteral("added"));
    const QStringList diff = test::lineDiff(golden, written).split(u'\n');
    QVERIFY2(diff.contains("+added"), qPrintable(diff.join(u'\n')));
    // A changed line reads as its old text, then its new one.
    QCOMPARE(diff.indexOf("+changed"), diff.indexOf("-line 15") + 1);
    // Three lines of context, not the whole file.
    QVERIFY(diff.contains(" line 12") && !diff.contains(" line 11"));
    QVERIFY(diff.contains(" line 18") && !diff.contains(" line 19"));
    QCOMPARE(diff.count(QStringLiteral("@@ golden line 12, written line 12 @@")), 1);
    QCOMPARE(diff.first(), QStringLiteral("3 lines differ:"));

    // Long diffs are cut.
    QStringList other;
    for (int i = 1; i <= 30; ++i)
        other << QStringLiteral("other %1").arg(i);
    const QStringList cut = test::lineDiff(golden, other, 10).split(u'\n');
    // With a limit of 10, the output is the count line, ten diff lines and the closing notice.
    QCOMPARE(cut.size(), 12);
    QVERIFY(cut.last().contains(QLatin1String("more lines of diff")));
}

void TestGoldenWorkbook::goldenFilesMatchFailAndUpdate()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString golden = dir.filePath(QStringLiteral("golden/report"));
    // Each call writes the same text cell and a chosen number, so workbooks differ only in that
    // value.
    const auto write = [&](const QString& file, double amount) {
        sheet::WorkbookWriter w;
        w.setText(1, 1, QStringLiteral("รายงาน"));
        w.setNumber(2, 1, amount);
        w.save(dir.filePath(file));
        return dir.filePath(file);
    };
    const QString first = write(QStringLiteral("a.xlsx"), 1500);

    // A missing golden directory is reported as a failure, not treated as a match.
    QVERIFY(test::compareWithGolden(first, golden).contains(QLatin1String("no golden file")));

    // The variable is set only around this call, so the later comparisons check rather than
    // rewrite.
    qputenv("LD_UPDATE_GOLDEN", "1");
    const QString updated = test::compareWithGolden(first, golden);
    qunsetenv("LD_UPDATE_GOLDEN");
    QCOMPARE(updated, QString());
    // Golden files are stored as separate XML parts, named after the workbook's members.
    for (const char* file : {"sheet1.xml", "styles.xml", "workbook.xml"})
        QVERIFY(QFile::exists(golden + u'/' + QLatin1String(file)));

    // The same layout written again, at another time, matches.
    QCOMPARE(test::compareWithGolden(write(QStringLiteral("b.xlsx"), 1500), golden), QString());

    // Changing only the amount must touch sheet1.xml alone, leaving styles.xml out of the diff.
    const QString diff = test::compareWithGolden(write(QStringLiteral("c.xlsx"), 2500), golden);
    const auto line = [&diff](const char* pattern) {
        return diff.contains(QRegularExpression(QLatin1String(pattern), QRegularExpression::MultilineOption));
    };
    QVERIFY2(diff.contains(QLatin1String("xl/worksheets/sheet1.xml differs")) && line("^- *<v>1500</v>$")
                 && line("^\\+ *<v>2500</v>$") && !diff.contains(QLatin1String("styles.xml")),
             qPrintable(diff));
}

// QTEST_GUILESS_MAIN runs the tests under QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestGoldenWorkbook)
#include "test_golden_workbook.moc"
