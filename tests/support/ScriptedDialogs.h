#pragma once
#include "platform/ui/Dialogs.h"

#include <QStringList>
#include <deque>

namespace ld::test {

// Records every box the program shows and answers confirmations from a
// script (OK or Yes when the script is empty). Installed for the lifetime of the
// object; the previous implementation comes back afterwards.
class ScriptedDialogs {
public:
    struct Shown {
        enum Kind { Information, Confirm, Question, Error } kind;
        QString text;
    };

    ScriptedDialogs();
    ~ScriptedDialogs();

    void answerNext(bool ok) { answers_->push_back(ok); }
    const std::vector<Shown>& shown() const { return *shown_; }
    QStringList texts() const;
    QString lastText() const { return shown_->empty() ? QString() : shown_->back().text; }
    void clear() { shown_->clear(); }

private:
    std::shared_ptr<std::vector<Shown>> shown_;
    std::shared_ptr<std::deque<bool>> answers_;
    std::unique_ptr<ui::Dialogs> previous_;
};

} // namespace ld::test
