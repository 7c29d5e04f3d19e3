/*
 * Makes at most one copy of the database a day, named after the date, then prunes by name alone:
 * only files matching the dated pattern are considered, and their age comes from the name, not
 * from the file times.
 */
#include "DailyBackup.h"

#include "platform/db/DatabaseFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ld::backup {

QString dailyCopyName(const QDate& day)
{
    return QStringLiteral("loandebtor-%1.db").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

QString makeDailyCopy(const QString& databasePath, const QString& folder, const QDate& today, int keepDays)
{
    const QDir dir(folder);
    const QString copy = dir.filePath(dailyCopyName(today));
    QString made;
    if (!QFileInfo::exists(copy)) {
        db::copyDatabase(databasePath, copy);
        made = copy;
    }
    // Copies older than the kept days go; other files of the folder stay.
    static const QRegularExpression name(QStringLiteral("^loandebtor-(\\d{4}-\\d{2}-\\d{2})\\.db$"));
    // With keepDays 30 the oldest kept day is today minus 29, so thirty days, today included,
    // survive; a matching name with an invalid date is kept.
    const QDate oldestKept = today.addDays(1 - keepDays);
    for (const QString& file : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = name.match(file);
        if (!m.hasMatch())
            continue;
        const QDate day = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid() && day < oldestKept)
            QFile::remove(dir.filePath(file));
    }
    return made;
}

} // namespace ld::backup
