// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzzcheck.h"

#include <cstdio>
#include <cstdlib>

namespace quillet::fuzz {

namespace {
bool collecting = false;
QStringList failures;
} // namespace

// While collecting, a failed check returns to its caller, so code after it must still cope with
// the broken case, such as an empty optional.
void Check(bool ok, const char* promise) {
    if (ok) {
        return;
    }
    if (collecting) {
        failures.append(QString::fromUtf8(promise));
        return;
    }
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

void CollectFailures(bool on) {
    collecting = on;
}

QStringList TakeFailures() {
    QStringList taken;
    // The swap leaves the shared list empty for the next input.
    taken.swap(failures);
    return taken;
}

} // namespace quillet::fuzz
