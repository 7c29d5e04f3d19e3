/*
 * Checks chosen XML parts of a written .xlsx against stored golden copies. compareWithGolden opens
 * the package and runs each part through prettyXml, so both sides have one element a line. It then
 * either writes that text as the golden file or compares it byte for byte with the stored one.
 * Only when they differ does it split both sides into lines and call lineDiff, which finds the
 * edit with a longest-common-subsequence table and returns hunks with three lines of context.
 * Problems from every part are gathered into one text, so a single call reports all of them.
 */
#include "GoldenWorkbook.h"

#include "platform/sheet/SheetError.h"
#include "platform/sheet/XlsxPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <vector>

namespace ld::test {

QStringList goldenParts()
{
    return {QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/styles.xml"),
            QStringLiteral("xl/workbook.xml")};
}

QByteArray prettyXml(const QByteArray& xml)
{
    QXmlStreamReader in(xml);
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    // Blanks between elements are layout of the file, not content; blanks
    // that are an element's whole text are kept.
    QString pendingBlank;
    // True right after a start tag. A whitespace-only text is then the element's own text only if
    // the end tag follows at once: for <a> </a> the blank waits in pendingBlank and is written at
    // the EndElement.
    bool justOpened = false;
    while (!in.atEnd()) {
        const auto token = in.readNext();
        if (token == QXmlStreamReader::Characters && in.isWhitespace()) {
            if (justOpened)
                pendingBlank = in.text().toString();
            continue;
        }
        // Blank text directly between a start tag and its end tag is put back; a blank followed by
        // any other token is dropped as layout.
        if (token == QXmlStreamReader::EndElement && justOpened && !pendingBlank.isEmpty())
            w.writeCharacters(pendingBlank);
        pendingBlank.clear();
        justOpened = token == QXmlStreamReader::StartElement;
        switch (token) {
        case QXmlStreamReader::StartDocument:
            // An empty version read from the input is written as 1.0.
            w.writeStartDocument(in.documentVersion().isEmpty() ? QStringLiteral("1.0") : in.documentVersion().toString(),
                                 in.isStandaloneDocument());
            break;
        case QXmlStreamReader::StartElement:
            w.writeStartElement(in.qualifiedName().toString());
            // Namespace declarations are not among attributes(), so they are written back as xmlns
            // attributes ahead of the ordinary ones.
            for (const QXmlStreamNamespaceDeclaration& ns : in.namespaceDeclarations())
                w.writeAttribute(ns.prefix().isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + ns.prefix().toString(),
                                 ns.namespaceUri().toString());
            for (const QXmlStreamAttribute& a : in.attributes())
                w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            break;
        case QXmlStreamReader::EndElement: w.writeEndElement(); break;
        case QXmlStreamReader::Characters: w.writeCharacters(in.text().toString()); break;
        case QXmlStreamReader::Comment: w.writeComment(in.text().toString()); break;
        default: break;
        }
    }
    // On malformed input the raw bytes are returned behind an error line, so a comparison still
    // fails and shows what was read.
    if (in.hasError())
        return "not well-formed XML: " + in.errorString().toUtf8() + "\n" + xml;
    w.writeEndDocument();
    return out;
}

QString lineDiff(const QStringList& expected, const QStringList& actual, int maxLines)
{
    // The common head and tail need no table; the longest common
    // subsequence of what lies between gives the edit.
    qsizetype head = 0;
    while (head < expected.size() && head < actual.size() && expected[head] == actual[head])
        ++head;
    // Equal lists give an empty text, which callers take as a match.
    if (head == expected.size() && head == actual.size())
        return {};
    qsizetype tail = 0;
    // The tail is bounded by what remains after the head, so the two never overlap. For [a,b,a]
    // against [a,a], head is 1 and tail stops at 1, leaving n=1 and m=0.
    while (tail < expected.size() - head && tail < actual.size() - head
           && expected[expected.size() - 1 - tail] == actual[actual.size() - 1 - tail])
        ++tail;
    const qsizetype n = expected.size() - head - tail;
    const qsizetype m = actual.size() - head - tail;

    // The edit as (kind, expected index, actual index): ' ' both, '-' only
    // expected, '+' only actual.
    struct Step {
        char kind;
        qsizetype e;
        qsizetype a;
    };
    std::vector<Step> steps;
    for (qsizetype i = 0; i < head; ++i)
        steps.push_back({' ', i, i});
    // The table holds (n+1)(m+1) ints, so it is built only up to 4,000,000 cells. Above that,
    // every middle line of expected is shown removed and every middle line of actual is shown
    // added.
    if (n * m <= 4'000'000) {
        std::vector<int> lcs(std::size_t((n + 1) * (m + 1)), 0);
        const auto at = [&](qsizetype i, qsizetype j) -> int& { return lcs[std::size_t(i * (m + 1) + j)]; };
        // at(i, j) is the LCS length of the middle parts from i and j on. It is filled backwards
        // so that at(i+1, …) and at(…, j+1) are ready; row n and column m stay 0.
        for (qsizetype i = n - 1; i >= 0; --i)
            for (qsizetype j = m - 1; j >= 0; --j)
                at(i, j) = expected[head + i] == actual[head + j] ? at(i + 1, j + 1) + 1
                                                                  : std::max(at(i + 1, j), at(i, j + 1));
        qsizetype i = 0, j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && expected[head + i] == actual[head + j]) {
                steps.push_back({' ', head + i++, head + j++});
            } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
                steps.push_back({'-', head + i++, head + j}); // removals first, as diff shows them
            } else {
                steps.push_back({'+', head + i, head + j++});
            }
        }
    } else {
        for (qsizetype i = 0; i < n; ++i)
            steps.push_back({'-', head + i, head});
        for (qsizetype j = 0; j < m; ++j)
            steps.push_back({'+', head + n, head + j});
    }
    for (qsizetype i = 0; i < tail; ++i)
        steps.push_back({' ', head + n + i, head + m + i});

    // Hunks: each change with three lines of context around it.
    const qsizetype context = 3;
    // Marks each step within three steps of a change; a run of unmarked steps separates two hunks.
    std::vector<bool> shown(steps.size(), false);
    for (std::size_t s = 0; s < steps.size(); ++s)
        if (steps[s].kind != ' ')
            for (qsizetype k = std::max<qsizetype>(0, qsizetype(s) - context);
                 k <= std::min<qsizetype>(qsizetype(steps.size()) - 1, qsizetype(s) + context); ++k)
                shown[std::size_t(k)] = true;
    QStringList out;
    int changes = 0;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        if (!shown[s])
            continue;
        // A hunk starts where the previous step is hidden; its header gives the 1-based line
        // numbers of that step on each side.
        if (s == 0 || !shown[s - 1])
            out << QStringLiteral("@@ golden line %1, written line %2 @@").arg(steps[s].e + 1).arg(steps[s].a + 1);
        const Step& st = steps[s];
        // Added lines come from actual and all others from expected, through the indices kept in
        // the step.
        out << QLatin1Char(st.kind) + (st.kind == '+' ? actual[st.a] : expected[st.e]);
        if (st.kind != ' ')
            ++changes;
    }
    // The cut counts hunk headers, and the summary line prepended afterwards is not counted, so
    // the result can run to maxLines+2 lines. The change count covers every change, including
    // those cut off.
    if (out.size() > maxLines) {
        const qsizetype cut = out.size() - maxLines;
        out = out.mid(0, maxLines);
        out << QStringLiteral("... %1 more lines of diff").arg(cut);
    }
    out.prepend(QStringLiteral("%1 lines differ:").arg(changes));
    return out.join(u'\n');
}

QString compareWithGolden(const QString& xlsxPath, const QString& goldenDir, const QStringList& parts)
{
    // Only the exact value 1 switches to update mode.
    const bool update = qEnvironmentVariable("LD_UPDATE_GOLDEN") == QLatin1String("1");
    QStringList problems;
    try {
        const sheet::xlsx::Package package(xlsxPath);
        for (const QString& part : parts) {
            const QByteArray written = prettyXml(package.read(part));
            // Golden files are keyed by file name alone, so parts with the same file name would
            // share one golden file.
            const QString goldenPath = QDir(goldenDir).filePath(QFileInfo(part).fileName());
            if (update) {
                QDir().mkpath(goldenDir);
                QFile f(goldenPath);
                // A short write counts as a failure. In update mode nothing is compared, and a
                // successful write reports nothing.
                if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(written) != written.size())
                    problems << QStringLiteral("cannot write %1").arg(goldenPath);
                continue;
            }
            QFile f(goldenPath);
            if (!f.open(QIODevice::ReadOnly)) {
                problems << QStringLiteral("no golden file %1 for %2 (LD_UPDATE_GOLDEN=1 writes it)").arg(goldenPath, part);
                continue;
            }
            const QByteArray golden = f.readAll();
            // Both sides are pretty-printed bytes, so an exact match skips the diff.
            if (golden == written)
                continue;
            const QString diff = lineDiff(QString::fromUtf8(golden).split(u'\n'), QString::fromUtf8(written).split(u'\n'));
            problems << QStringLiteral("%1 differs from %2 (LD_UPDATE_GOLDEN=1 takes the new one)\n%3")
                            .arg(part, goldenPath, diff);
        }
    } catch (const sheet::SheetError& e) {
        // An error thrown by the package ends the loop; problems found in parts already checked
        // are kept.
        problems << e.message();
    }
    return problems.join(u'\n');
}

} // namespace ld::test
