// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/firstpaint.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace quillet {

namespace {

// Watches for the first paint and runs the work once, whichever of the paint and the latest
// moment comes first.
class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget& window, std::function<void()> then, int latestMs)
        : QObject(&window), window_(window), then_(std::move(then)) {
        // The widgets inside the window may cover it whole, and then the window itself is
        // never sent a paint: any widget of it painted is the window painted.
        qApp->installEventFilter(this);
        QTimer::singleShot(latestMs, this, [this] { Run(); });
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && !queued_ && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window() == &window_) {
            queued_ = true;
            // The window's picture is flushed after all its widgets are painted, before the
            // event loop is back: a timer of zero runs after it.
            QTimer::singleShot(0, this, [this] { Run(); });
        }
        return false;
    }

private:
    void Run() {
        if (!then_) {
            return;
        }
        auto then = std::move(then_);
        then_ = nullptr;
        deleteLater();
        then();
    }

    QWidget& window_;
    std::function<void()> then_;
    bool queued_ = false;
};

} // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> then, int latestMs) {
    if (!window.isVisible()) {
        QTimer::singleShot(0, &window, std::move(then));
        return;
    }
    new FirstPaint(window, std::move(then), latestMs);
}

} // namespace quillet
