#pragma once
// Writes a zip archive of stored (uncompressed) entries: enough to build
// small .xlsx workbooks by hand in tests, part by part, so that a reader can
// be fed exactly the XML a case needs.
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace ld::test {

using ZipEntries = std::vector<std::pair<QString, QByteArray>>;

// Writes the entries in order; false when the file cannot be written.
bool writeStoredZip(const QString& path, const ZipEntries& entries);

// The parts of a minimal one-sheet .xlsx around the given worksheet XML
// (the content of <sheetData>... as a whole <worksheet> element), shared
// strings (whole <sst> element, or empty for none) and styles (whole
// <styleSheet> element, or empty for none). The worksheet is listed as the
// first sheet, named sheetName, and stored under xl/worksheets/data.xml so
// that a reader must follow the workbook's relationships to find it.
ZipEntries minimalXlsx(const QString& sheetName, const QByteArray& worksheetXml,
                       const QByteArray& sharedStringsXml = {}, const QByteArray& stylesXml = {},
                       const QByteArray& workbookPrXml = {});

} // namespace ld::test
