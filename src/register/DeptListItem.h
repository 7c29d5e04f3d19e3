#pragma once
// The department box of the windows lists departments as "name[code]".
#include <QString>

namespace ld {

// A department box item: "name[code]".
QString DeptListItem(const QString& deptName, const QString& deptCode);
// The code of a department box item: the text between its first "[" and its
// first "]"; "" when the text holds no such pair.
QString DeptCodeOfItem(const QString& item);

} // namespace ld
