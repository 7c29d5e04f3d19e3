#pragma once
// The daily copy of the built-in database: one file a day in a folder of its
// own, the last 30 days kept.
#include <QDate>
#include <QString>

namespace ld::backup {

// The name of the copy made on `day`: loandebtor-YYYY-MM-DD.db.
QString dailyCopyName(const QDate& day);

// Copies the database at `databasePath` into `folder` as today's copy, unless
// that copy is already there, and removes the copies older than `keepDays`
// days. Returns the path of the copy made, or "" when today's copy existed.
// Throws db::DbError when the copy cannot be made.
QString makeDailyCopy(const QString& databasePath, const QString& folder, const QDate& today, int keepDays = 30);

} // namespace ld::backup
