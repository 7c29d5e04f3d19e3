#pragma once
#include <QString>
#include <memory>

class QWidget;

namespace ld::ui {

// Every message box of the program goes through this service, so that tests
// can install a scripted implementation that records each text and answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void information(const QString& text) = 0;
    // OK/Cancel; true for OK.
    virtual bool confirm(const QString& text) = 0;
    // Yes/No; true for Yes. Without its own box it is asked as a confirmation.
    virtual bool question(const QString& text) { return confirm(text); }
    virtual void error(const QString& text) = 0;

    // The implementation in use (Qt message boxes unless a test installed one).
    static Dialogs& instance();
    // Installs another implementation; returns the previous one.
    static std::unique_ptr<Dialogs> install(std::unique_ptr<Dialogs> dialogs);
};

// The Qt message boxes shown to the user.
class MessageBoxDialogs : public Dialogs {
public:
    void information(const QString& text) override;
    bool confirm(const QString& text) override;
    bool question(const QString& text) override;
    void error(const QString& text) override;
};

// Shorthands used by the windows.
inline void showMessage(const QString& text) { Dialogs::instance().information(text); }
inline bool confirmOkCancel(const QString& text) { return Dialogs::instance().confirm(text); }
inline bool askYesNo(const QString& text) { return Dialogs::instance().question(text); }
inline void showError(const QString& text) { Dialogs::instance().error(text); }

} // namespace ld::ui
