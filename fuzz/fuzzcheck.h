// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace quillet::fuzz {

// One fuzz target: takes any bytes, must never crash, and states its promises through Check.
using Entry = int (*)(const uint8_t* data, size_t size);

// A broken promise. Under libFuzzer it aborts, so the fuzzer keeps the input as a crash; in the
// corpus replay test it is collected, so the test can name the input that broke it.
void Check(bool ok, const char* promise);
void CollectFailures(bool on);
QStringList TakeFailures();

} // namespace quillet::fuzz
