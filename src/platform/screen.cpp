#include "platform/screen.h"

#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace quillet {

QSize SystemScreen::SizeTwips() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    const QSize px = s ? s->geometry().size() : QSize(1024, 768);
    return {PxToTwips(px.width()), PxToTwips(px.height())};
}

} // namespace quillet
