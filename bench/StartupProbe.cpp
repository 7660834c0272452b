// Start-up probe: prints the wall-clock time (ns since the epoch) at which the first window is
// exposed, then quits. Built twice: with the program's own start-up (TApplication and
// RunMainWindow, as main() runs them) and as a minimal Qt program showing an empty window.
// bench/startup.sh subtracts the time it started the process.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>

#ifdef SVC_PROBE_PROGRAM
#include "app/Application.h"
#include "app/StartUp.h"
#include "runtime/FloatEnv.h"
#else
#include <QWidget>
#endif

namespace {

class FirstExpose : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (!done_ && event->type() == QEvent::Expose && window != nullptr && window->isExposed()) {
            done_ = true;
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    FirstExpose probe;
#ifdef SVC_PROBE_PROGRAM
    rt::InitFloatingPointEnvironment();
    TApplication application(argc, argv);
    application.installEventFilter(&probe);
    return RunMainWindow(application);
#else
    QApplication application(argc, argv);
    application.installEventFilter(&probe);
    QWidget window;
    window.show();
    return application.exec();
#endif
}
