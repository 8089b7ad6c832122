// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace quillet {

// Lets the window system deliver what is pending (input, timers, painting), then returns.
void PumpEvents();

// True while a PumpEvents or a LocalWait is under way further up the stack: whatever runs now
// runs inside another handler.
bool InsideEventWait();

// Blocks in a local event loop, delivering events, until `done` holds. The condition is checked
// once before the first wait and again only after each WakeAll(): whatever can make it true must
// call WakeAll(). Nothing spins meanwhile.
class LocalWait final {
public:
    explicit LocalWait(std::function<bool()> done);
    void Run();
    // Call from anything that may have made the condition true.
    static void WakeAll();

private:
    std::function<bool()> done_;
};

} // namespace quillet
