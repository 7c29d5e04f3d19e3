/*
 * Builds and parses the name[code] items the department boxes show, and fills such a list from the
 * departments in use that have a vendor number.
 */
#include "DeptListItem.h"

#include "platform/db/Query.h"

namespace ld {

QString DeptListItem(const QString& deptName, const QString& deptCode)
{
    return deptName + QLatin1Char('[') + deptCode + QLatin1Char(']');
}

QString DeptCodeOfItem(const QString& item)
{
    const qsizetype open = item.indexOf(QLatin1Char('['));
    const qsizetype close = item.indexOf(QLatin1Char(']'));
    // A name holding ']' before any '[' puts close before open, so the item yields no code; for
    // 'Science[S01]' open is 7 and close 11, giving 'S01'.
    if (open < 0 || close <= open)
        return QString();
    return item.mid(open + 1, close - open - 1);
}

QStringList activeDepartmentItems(db::Query& query)
{
    query.close();
    query.clear();
    query.add(QStringLiteral("Select * from TLDR_DeptCode"));
    query.add(QStringLiteral("Where Dept_status='A'"));
    query.add(QStringLiteral("And (vendor_id is not null"));
    query.add(QStringLiteral("OR vendor_id <>'')"));
    query.open();
    QStringList items;
    for (; !query.eof(); query.next())
        items << DeptListItem(query.fieldByName(QStringLiteral("Dept_Name")).asString(),
                              query.fieldByName(QStringLiteral("Dept_Code")).asString());
    return items;
}

} // namespace ld
