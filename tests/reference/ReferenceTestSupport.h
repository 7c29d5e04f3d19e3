#pragma once
// Shared by the faculty and department window tests: a second workstation on
// the same database and readers of the grid and of table rows.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/BeforeNextConfirm.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StringGrid.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace ld::test {


// Another workstation: its own connection to the same database file.
inline std::unique_ptr<db::Connection> otherWorkstation(const QString& path)
{
    auto other = std::make_unique<db::Connection>(db::ConnectionSettings::embedded(path));
    other->open();
    return other;
}

inline void run(db::Connection& connection, const QString& sql)
{
    db::Query q(connection);
    q.add(sql);
    q.execSQL();
}

// Every row of a statement, its columns joined by "|".
inline QStringList rows(db::Connection& connection, const QString& sql)
{
    db::Query q(connection);
    q.add(sql);
    q.open();
    QStringList out;
    for (; !q.eof(); q.next()) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c)
            cells << q.field(c).asString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The rows of a grid below its title row, cells joined by "|".
inline QStringList gridRows(const ui::StringGrid* grid)
{
    QStringList out;
    for (int r = 1; r < grid->rowCount(); ++r)
        out << grid->rowCells(r).join(QLatin1Char('|'));
    return out;
}

} // namespace ld::test
