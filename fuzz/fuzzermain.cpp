// SPDX-License-Identifier: GPL-3.0-or-later
// The libFuzzer driver of one target; QUILLET_FUZZ_ENTRY names its entry function.
#include "fuzztargets.h"

#include <QApplication>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quillet-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return quillet::fuzz::QUILLET_FUZZ_ENTRY(data, size);
}
