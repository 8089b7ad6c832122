#include "app/application.h"
#include "platform/nodumps.h"
#include "platform/singleinstance.h"

#include <QApplication>

#include <cstdio>

namespace {

// A native Wayland client can neither place itself at the screen edge nor stay on top, so the
// bar asks for the X11 platform wherever XWayland offers it, unless the user chose otherwise.
bool ChoosePlatform() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        return true;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs(
            "Quillet needs a graphical desktop, but no X display is set (DISPLAY is empty).\n"
            "Start it from your desktop session, or set DISPLAY.\n",
            stderr);
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    quillet::ForbidMemoryDumps();
    if (!ChoosePlatform()) {
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setQuitOnLastWindowClosed(false);

    quillet::SingleInstance instance;
    if (!instance.TryAcquire()) {
        return 0;
    }
    quillet::Application program;
    if (!program.Start()) {
        return 1;
    }
    return app.exec();
}
