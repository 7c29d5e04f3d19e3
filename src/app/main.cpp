// The process entry: the application with its standard error box, the
// database the program works on, the main window (whose creation runs the
// start-up checks), the windows made hidden at start, and the event loop.
//
//   loandebtor                    the embedded database in the user's data
//                                 folder, created on first use and copied
//                                 once a day into its backups folder
//   loandebtor --database FILE    another embedded database file, created
//                                 the same way when it is missing (after
//                                 asking, when its folder is missing too)
//   loandebtor --connection TEXT  a database server (not available yet)
//
// Hidden, for the start-up benchmark: --quit-at-login ends the program as soon
// as the login panel has been painted, so that the time from start to a
// usable login panel can be measured from outside.
#include "ProgramEnd.h"
#include "UMain.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/LockWaitBox.h"

#include <QCommandLineParser>
#include <QFont>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

// Thai faces of a Linux desktop after the platform's own choice, so that no
// Thai letter shows as a box.
void useThaiCapableFont(QApplication& app)
{
    QFont font = app.font();
    QStringList families{font.family()};
    families << QStringLiteral("Tahoma") << QStringLiteral("Loma") << QStringLiteral("Garuda")
             << QStringLiteral("Norasi");
    font.setFamilies(families);
    app.setFont(font);
}

// Ends the event loop once the watched widget has finished its first paint.
class QuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    ld::ui::ErrorBoxApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("loandebtor"));
    QApplication::setApplicationDisplayName(QStringLiteral("ระบบฐานข้อมูลลูกหนี้เงินยืม"));
    useThaiCapableFont(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("ระบบฐานข้อมูลลูกหนี้เงินยืม"));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("Work on the embedded database FILE (created when missing)."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption connection(QStringLiteral("connection"),
                                        QStringLiteral("Work on the database server named by TEXT."),
                                        QStringLiteral("TEXT"));
    // Fixes what the database clock says (start-up tests, demonstrations).
    QCommandLineOption now(QStringLiteral("now"), QStringLiteral("Fix the database clock."),
                           QStringLiteral("yyyy-mm-dd hh:mm:ss"));
    now.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(database);
    parser.addOption(connection);
    QCommandLineOption quitAtLogin(QStringLiteral("quit-at-login"),
                                   QStringLiteral("End once the login panel has been painted (benchmarks)."));
    quitAtLogin.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(now);
    parser.addOption(quitAtLogin);
    if (!parser.parse(QApplication::arguments())) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);

    if (parser.isSet(connection)) {
        ld::ui::showError(QStringLiteral("ยังไม่สามารถเชื่อมต่อฐานข้อมูลผ่าน ODBC ได้ในรุ่นนี้\r"
                                         "ODBC connection not available yet: use --database FILE."));
        return 2;
    }

    ld::db::ConnectionSettings settings;
    if (parser.isSet(database)) {
        settings = ld::db::ConnectionSettings::embedded(parser.value(database), true);
        settings.askBeforeNewFolder = true;
    } else {
        settings = ld::db::ConnectionSettings::builtIn();
    }
    if (parser.isSet(now)) {
        const QDateTime fixed = QDateTime::fromString(parser.value(now), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (!fixed.isValid()) {
            std::fprintf(stderr, "--now wants yyyy-mm-dd hh:mm:ss\n");
            return 2;
        }
        settings.fixedClock = fixed;
    }

    // A save that waits for another workstation shows it and can be given up.
    ld::ui::installLockWaitBox();
    ld::app::TfrmMain frmMain(settings);
    // A failed start-up check has shown its message: the program ends here,
    // as it would the moment the event loop started.
    if (ld::app::endRequested())
        return 1;
    frmMain.createHiddenWindows();
    // Without a window manager (a bare X display) maximising does nothing:
    // the window takes the screen's working area itself first.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        frmMain.setGeometry(screen->availableGeometry());
    frmMain.showMaximized();
    frmMain.edtName->setFocus();
    QuitAfterFirstPaint quitter;
    if (parser.isSet(quitAtLogin))
        frmMain.Panel1->installEventFilter(&quitter);
    return app.exec();
}
