#pragma once
// The main window: the program's multiple-document parent window. It owns the
// one database connection, the main menu, the login panel and the status bar.
// Creating it runs the start-up sequence (connection, local date format,
// server date, database version); btnOKClick is the login.
#include "platform/ui/ChildWindow.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;

namespace ld::db {
class Connection;
class Query;
struct ConnectionSettings;
} // namespace ld::db

namespace ld::app {

// --- The local date format check ---------------------------------------------

// The machine's date written day, month, four-digit year with the machine's
// own date separator between them: 18/03/2017, or 18-03-2017 where the
// separator is "-".
QString localDateText(const QDate& date, const QString& separator);
// The separator of a short date format such as "dd/MM/yyyy" or "d.M.yy": its
// first character that is not part of a field; empty when there is none.
QString dateSeparatorOf(const QString& shortDateFormat);
// The separator of the machine's own short date format.
QString systemDateSeparator();
// The messages the check gives for a local date text, in order; none when the
// machine writes dates as dd/mm/yyyy with a Gregorian year.
QStringList localDateFormatMessages(const QString& localDateText);

// What the start-up sequence takes from the machine; tests fix it.
struct StartupOptions {
    std::optional<QDate> localDate;        // default: today on the local clock
    std::optional<QString> dateSeparator;  // default: systemDateSeparator()
};

// --- Menus by section --------------------------------------------------------

// One rule of the menu table: for a section in [lowest, highest] the listed
// menus and items are hidden and shown. The ranges do not overlap.
struct MenuRule {
    int lowest;
    int highest;
    QStringList hidden;
    QStringList shown;
};
const std::vector<MenuRule>& menuRules();
// The rule for a section, or nullptr when the section is outside every range.
const MenuRule* menuRuleFor(int section);

// The fixed attribution text (status panel 5 after login and the main
// window's attribution labels).
extern const QString kAttribution;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(const db::ConnectionSettings& settings, StartupOptions options = {},
                      QWidget* parent = nullptr);
    ~TfrmMain() override;

    // True when a start-up step failed and asked the program to end.
    bool startupFailed() const { return startupFailed_; }
    bool connected() const;
    db::Connection& connection();

    // The windows the process entry makes hidden after the main window, so
    // that their creation steps run once before anybody logs in.
    void createHiddenWindows();

    // A menu or menu item by its component name ("N8", "N3", "NExit"); for a
    // menu, its entry in the parent menu. nullptr for an unknown name.
    QAction* menuItem(const QString& name) const;
    QLabel* statusPanel(int index) const { return StatusPanels.at(size_t(index)); }

    // Makes a new window of class W on this window's connection and shows it
    // as a maximised child window.
    template <class W>
    W* openChild()
    {
        return ui::openChildWindow<W>(MdiArea, connection());
    }

    // --- controls, named as the system names them ---
    QMenuBar* MainMenu1 = nullptr;
    QMenu* N8 = nullptr;
    QAction* N9 = nullptr;
    QAction* N11 = nullptr;
    QAction* N5 = nullptr;
    QAction* N1 = nullptr;
    QAction* N4 = nullptr;
    QMenu* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* N10 = nullptr;
    QAction* N15 = nullptr;
    QAction* N12 = nullptr;
    QAction* N14 = nullptr;
    QMenu* N7 = nullptr;
    QMenu* N23 = nullptr;
    QAction* N11QP1 = nullptr;
    QAction* N12QV1 = nullptr;
    QAction* N1451 = nullptr;
    QAction* N161 = nullptr;
    QAction* N171 = nullptr;
    QAction* N182 = nullptr;
    QAction* N181 = nullptr;
    QAction* N1101 = nullptr;
    QAction* N25 = nullptr;
    QAction* N6 = nullptr;
    QMenu* N16 = nullptr;
    QAction* N17 = nullptr;
    QMenu* N13 = nullptr;
    QAction* ChangePassword1 = nullptr;
    QMenu* AdminTool1 = nullptr;
    QAction* N20 = nullptr;
    QAction* ImportTableloanExcel1 = nullptr;
    QAction* IportTableReceived1 = nullptr;
    QAction* IportTableDeega1 = nullptr;
    QAction* NExit = nullptr;

    QMdiArea* MdiArea = nullptr;
    QLabel* Label7 = nullptr;
    QFrame* Panel1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtPassword = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* L_Version = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Image1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::vector<QLabel*> StatusPanels;

    std::unique_ptr<db::Connection> DBConnec1;
    std::unique_ptr<db::Query> ADOQuery1;

public slots:
    void btnOKClick();
    void btnCancelClick();
    void NExitClick();

    void N9Click();
    void N11Click();
    void N3Click();
    void N15Click();
    void N14Click();
    void N11QP1Click();
    void N12QV1Click();
    void N1451Click();
    void N161Click();
    void N171Click();
    void N182Click();
    void N181Click();
    void N1101Click();
    void N25Click();
    void N6Click();
    void ChangePassword1Click();
    void ImportTableloanExcel1Click();
    void IportTableReceived1Click();
    void IportTableDeega1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildClientArea();
    void buildStatusBar();
    void runStartupSequence(const StartupOptions& options);
    void readServerDateAndVersion(const QString& separator);
    void applyMenuRules(int section);
    void failStartup();
    void startDailyBackup();

    QWidget* background_ = nullptr;
    // Makes the built-in database's copy of the day beside the user's work.
    std::thread dailyBackup_;
    QHash<QString, QAction*> menuItems_;
    bool startupFailed_ = false;
};

} // namespace ld::app

