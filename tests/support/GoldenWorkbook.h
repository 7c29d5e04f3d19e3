#pragma once
// Compares the layout of a written .xlsx with reviewed copies kept beside
// the tests ("golden" files), so that any change to a report's sheet shows
// as a readable diff in review:
//
//     const QString diff = test::compareWithGolden(path, QStringLiteral(LD_TESTS_DIR "/reports/golden/x"));
//     QVERIFY2(diff.isEmpty(), qPrintable(diff));
//
// The parts compared are the first worksheet, the styles and the workbook
// part (sheet names, print titles); the document properties, which hold the
// time of writing, are not. Each part is pretty-printed, one element a line,
// before comparing and as stored, and kept under its file name
// (goldenDir/sheet1.xml, goldenDir/styles.xml, goldenDir/workbook.xml).
//
// With LD_UPDATE_GOLDEN=1 in the environment the golden files are written
// from the workbook instead (review the diff before committing them).
#include <QString>
#include <QStringList>

namespace ld::test {

QStringList goldenParts();

// "" when every part matches its golden file (or the files were updated);
// otherwise what differs, as an excerpt of a unified diff per part.
QString compareWithGolden(const QString& xlsxPath, const QString& goldenDir,
                          const QStringList& parts = goldenParts());

// The XML pretty-printed: one element a line, indented by depth, attributes
// as written, text kept inside its element's line.
QByteArray prettyXml(const QByteArray& xml);

// A unified-diff-like excerpt of the lines that differ, with a few lines of
// context, at most maxLines lines long; "" when equal.
QString lineDiff(const QStringList& expected, const QStringList& actual, int maxLines = 60);

} // namespace ld::test
