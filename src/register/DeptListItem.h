#pragma once
// The department box of the windows lists departments as "name[code]".
#include <QStringList>

namespace ld {

namespace db {
class Query;
}

// A department box item: "name[code]".
QString DeptListItem(const QString& deptName, const QString& deptCode);
// The code of a department box item: the text between its first "[" and its
// first "]"; "" when the text holds no such pair.
QString DeptCodeOfItem(const QString& item);

// The items of the departments that can borrow, in the database's order:
// those in use ("A") with a vendor number, of every profit centre. Runs its
// statement on `query`.
QStringList activeDepartmentItems(db::Query& query);

} // namespace ld
