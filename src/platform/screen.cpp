// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen.h"

#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace quillet {

QPoint ScreenInfo::CentredTwips(QSize outerTwips) const {
    const QRect area = AreaTwips();
    return {area.x() + (area.width() - outerTwips.width()) / 2,
            area.y() + (area.height() - outerTwips.height()) / 2};
}

QRect PrimaryWorkArea() {
    const QScreen* s = QGuiApplication::primaryScreen();
    const QRect area = s ? s->availableGeometry() : QRect();
    return area.isValid() ? area : QRect(0, 0, 1024, 768);
}

SystemScreen::SystemScreen() {
    if (!qGuiApp) {
        return;
    }
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &SystemScreen::Changed);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this] {
        Watch();
        Changed();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &SystemScreen::Changed);
    Watch();
}

void SystemScreen::Watch() {
    for (QScreen* s : QGuiApplication::screens()) {
        // A unique connection per screen: watching again after a screen came adds nothing twice.
        connect(s, &QScreen::geometryChanged, this, &SystemScreen::Changed, Qt::UniqueConnection);
        connect(s, &QScreen::availableGeometryChanged, this, &SystemScreen::Changed,
                Qt::UniqueConnection);
    }
}

void SystemScreen::Changed() {
    // A new mode or a monitor coming or going arrives as a burst of signals: tell once, after it.
    if (pending_) {
        return;
    }
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        emit changed();
    });
}

QRect SystemScreen::AreaTwips() const {
    const QRect px = PrimaryWorkArea();
    return {PxToTwips(px.x()), PxToTwips(px.y()), PxToTwips(px.width()), PxToTwips(px.height())};
}

} // namespace quillet
