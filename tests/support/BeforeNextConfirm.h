#pragma once
// Lets a test act at the moment a window asks its confirmation question, as
// another user would between a window's checks and its write.
#include "platform/ui/Dialogs.h"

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

} // namespace ld::test
