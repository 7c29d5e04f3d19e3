#include "DeptListItem.h"

namespace ld {

QString DeptListItem(const QString& deptName, const QString& deptCode)
{
    return deptName + QLatin1Char('[') + deptCode + QLatin1Char(']');
}

QString DeptCodeOfItem(const QString& item)
{
    const qsizetype open = item.indexOf(QLatin1Char('['));
    const qsizetype close = item.indexOf(QLatin1Char(']'));
    if (open < 0 || close <= open)
        return QString();
    return item.mid(open + 1, close - open - 1);
}

} // namespace ld
