#pragma once
// Writes a tiny binary workbook (.xls, BIFF8 in a compound file) with one
// worksheet: enough to feed the .xls reader in tests without any outside
// tool. Texts go through the shared string table as UTF-16, numbers as
// 8-byte floats; a number may carry the built-in date format.
#include <QString>
#include <variant>
#include <vector>

namespace ld::test {

struct XlsCell {
    int row = 1; // from 1
    int col = 1; // from 1
    std::variant<QString, double> value;
    bool dateFormat = false; // numbers only: shown as a date (m/d/yyyy)
};

// False when the file cannot be written.
bool writeTinyXls(const QString& path, const QString& sheetName, const std::vector<XlsCell>& cells);

} // namespace ld::test
