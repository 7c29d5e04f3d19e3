// The floor under the program's start-up figure: a bare Qt Widgets process
// that shows one maximised window with a Thai label and a line edit and ends
// once it has been painted. bench/run.sh times it with hyperfine beside
// `loandebtor --database FILE --quit-at-login`; the ratio is what the
// program's own start-up (database, checks, menus, hidden windows) adds.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>

namespace {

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

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("ระบบฐานข้อมูลลูกหนี้เงินยืม")));
    layout->addWidget(new QLineEdit);
    window.setCentralWidget(panel);
    QuitAfterFirstPaint quitter;
    panel->installEventFilter(&quitter);
    window.showMaximized();
    return app.exec();
}
