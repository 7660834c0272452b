// Start-up floors for bench/startup.sh: the smallest Qt 6 programs that show a window, built
// twice: an empty window, and a window with one Chinese label (which, like the calculator,
// builds the font database and loads a CJK face for its first frame). Each shows its window
// and enters the event loop; the script's preloaded FirstFrameExit ends it after the first
// painted frame, exactly as it ends the calculator and SpeedCrunch.
#include <QApplication>

#ifdef SVC_PROBE_CHINESE_LABEL
#include <QLabel>
#else
#include <QWidget>
#endif

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
#ifdef SVC_PROBE_CHINESE_LABEL
    QLabel window(QStringLiteral("安全阀计算"));
#else
    QWidget window;
#endif
    window.show();
    return QApplication::exec();
}
