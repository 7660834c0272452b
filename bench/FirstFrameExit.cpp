// Preloaded into a Qt 5 or Qt 6 widget program by bench/startup.sh (LD_PRELOAD): replaces the
// program's QApplication::exec() with one round of event processing, in which the offscreen
// platform exposes the shown window and the widgets paint their first frame, and then ends the
// process at once. The measured time, from spawning the process to its exit, is then start-up
// up to the first painted frame, the same way for every program, including ones we cannot
// change. It uses no Qt header: both Qt versions export the two functions under the same names.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// QCoreApplication::processEvents(QEventLoop::ProcessEventsFlags): the flags travel as an int.
using ProcessEvents = void (*)(int);
constexpr int kAllEvents = 0;

}  // namespace

extern "C" int _ZN12QApplication4execEv()  // QApplication::exec()
{
    const auto processEvents = reinterpret_cast<ProcessEvents>(
        dlsym(RTLD_DEFAULT, "_ZN16QCoreApplication13processEventsE6QFlagsIN10QEventLoop17ProcessEventsFlagEE"));
    if (processEvents == nullptr) {
        std::fputs("FirstFrameExit: QCoreApplication::processEvents not found\n", stderr);
        std::_Exit(2);
    }
    processEvents(kAllEvents);  // the expose of the shown window: the first frame is painted
    std::fflush(nullptr);
    _exit(0);
}
