#pragma once
// Shared by the faculty and department window tests: a second workstation on
// the same database, a way to let it act while a confirmation box is open,
// and readers of the grid and of table rows.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StringGrid.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace ld::test {

// Runs `action` once, when the next confirmation box opens, then lets the
// dialogs installed before it (a ScriptedDialogs) record and answer the box.
// This is the moment another user can act between a window's checks and its
// write. The dialogs installed before come back when this object goes.
class BeforeNextConfirm {
public:
    explicit BeforeNextConfirm(std::function<void()> action)
    {
        auto hook = std::make_unique<Hook>();
        hook_ = hook.get();
        hook_->action = std::move(action);
        hook_->inner = ui::Dialogs::install(std::move(hook));
    }
    ~BeforeNextConfirm() { ui::Dialogs::install(std::move(hook_->inner)); }
    BeforeNextConfirm(const BeforeNextConfirm&) = delete;
    BeforeNextConfirm& operator=(const BeforeNextConfirm&) = delete;

    bool ran() const { return hook_->ran; }

private:
    struct Hook : ui::Dialogs {
        std::unique_ptr<ui::Dialogs> inner;
        std::function<void()> action;
        bool ran = false;
        void information(const QString& text) override { inner->information(text); }
        void error(const QString& text) override { inner->error(text); }
        bool confirm(const QString& text) override
        {
            if (action && !ran) {
                ran = true;
                action();
            }
            return inner->confirm(text);
        }
    };
    Hook* hook_ = nullptr;
};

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
