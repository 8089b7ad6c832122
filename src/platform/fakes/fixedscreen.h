#pragma once

#include "platform/screen.h"

namespace quillet {

class FixedScreen final : public ScreenInfo {
public:
    // 1024 x 768 pixels unless told otherwise.
    explicit FixedScreen(QSize twips = {15360, 11520}) : size_(twips) {}
    QSize SizeTwips() const override { return size_; }
    void Set(QSize twips) { size_ = twips; }

private:
    QSize size_;
};

} // namespace quillet
