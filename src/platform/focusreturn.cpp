// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/focusreturn.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWindow>

namespace quillet {

namespace {

bool Tracked(const QWindow* w) {
    // Menus and tool tips hand the keyboard back by themselves.
    const Qt::WindowType type = w ? w->type() : Qt::Widget;
    return w && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
           type != Qt::Desktop;
}

class FocusReturner final : public QObject {
public:
    explicit FocusReturner(QGuiApplication* app) : QObject(app) {
        setObjectName(QStringLiteral("quillet-focus-return"));
        connect(app, &QGuiApplication::focusWindowChanged, this, &FocusReturner::FocusMoved);
    }

private:
    void FocusMoved(QWindow* now) {
        // A menu holds the keyboard for a moment on behalf of the window it opened from: a
        // window its command opens came from that window.
        if (now && !Tracked(now)) {
            return;
        }
        QWindow* before = last_;
        last_ = now;
        if (!now) {
            return;
        }
        Watch(now);
        if (!before) {
            // Reached from another program (or from nowhere): nothing of ours to go back to.
            cameFrom_.insert(now, nullptr);
        } else if (before != now && before->isVisible()) {
            cameFrom_.insert(now, before);
        } else if (before != now && !cameFrom_.contains(now)) {
            // The window before closed as this one came up: this one goes back to where that
            // one would have gone.
            cameFrom_.insert(now, cameFrom_.value(before));
        }
        // A window that took the keyboard because the one above it closed keeps where it came
        // from: going back then goes further back.
    }

    void Watch(QWindow* w) {
        if (watched_.contains(w)) {
            return;
        }
        watched_.insert(w);
        connect(w, &QWindow::visibleChanged, this, [this, w](bool visible) {
            if (!visible && QGuiApplication::focusWindow() == w) {
                GoBackFrom(w);
            }
        });
        connect(w, &QObject::destroyed, this, [this, w] {
            watched_.remove(w);
            cameFrom_.remove(w);
            if (last_ == w) {
                last_ = nullptr;
            }
        });
    }

    void GoBackFrom(QWindow* closing) {
        QSet<const QWindow*> seen{closing};
        QWindow* w = cameFrom_.value(closing);
        while (w && !seen.contains(w)) {
            if (w->isVisible()) {
                w->requestActivate();
                return;
            }
            seen.insert(w);
            w = cameFrom_.value(w);
        }
    }

    QPointer<QWindow> last_;
    QSet<const QWindow*> watched_;
    QHash<const QWindow*, QPointer<QWindow>> cameFrom_;
};

} // namespace

void ReturnFocusOnClose() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || app->findChild<QObject*>(QStringLiteral("quillet-focus-return"),
                                         Qt::FindDirectChildrenOnly)) {
        return;
    }
    new FocusReturner(app);
}

} // namespace quillet
