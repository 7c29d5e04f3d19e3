/*
 * Swaps in a recording ui::Dialogs for as long as a ScriptedDialogs lives. The object and its
 * Recorder share the list of shown boxes and the answer queue through shared pointers, so both
 * stay alive while either side holds them. Confirmations and questions consume answers in order.
 */
#include "ScriptedDialogs.h"

namespace ld::test {

namespace {
class Recorder : public ui::Dialogs {
public:
    Recorder(std::shared_ptr<std::vector<ScriptedDialogs::Shown>> shown,
             std::shared_ptr<std::deque<bool>> answers)
        : shown_(std::move(shown)), answers_(std::move(answers)) {}
    void information(const QString& text) override { shown_->push_back({ScriptedDialogs::Shown::Information, text}); }
    bool confirm(const QString& text) override { return answer(ScriptedDialogs::Shown::Confirm, text); }
    bool question(const QString& text) override { return answer(ScriptedDialogs::Shown::Question, text); }
    void error(const QString& text) override { shown_->push_back({ScriptedDialogs::Shown::Error, text}); }

private:
    bool answer(ScriptedDialogs::Shown::Kind kind, const QString& text)
    {
        shown_->push_back({kind, text});
        // An empty script answers true, so unscripted confirmations and questions go ahead.
        if (answers_->empty())
            return true;
        bool ok = answers_->front();
        answers_->pop_front();
        return ok;
    }

    std::shared_ptr<std::vector<ScriptedDialogs::Shown>> shown_;
    std::shared_ptr<std::deque<bool>> answers_;
};
} // namespace

ScriptedDialogs::ScriptedDialogs()
    : shown_(std::make_shared<std::vector<Shown>>()), answers_(std::make_shared<std::deque<bool>>())
{
    // install returns the implementation it replaced; the destructor installs that one again.
    previous_ = ui::Dialogs::install(std::make_unique<Recorder>(shown_, answers_));
}

ScriptedDialogs::~ScriptedDialogs() { ui::Dialogs::install(std::move(previous_)); }

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const auto& s : *shown_)
        out << s.text;
    return out;
}

} // namespace ld::test
