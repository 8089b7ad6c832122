// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <sys/mman.h>

namespace quillet {

// A buffer of megabytes filled once costs a fault per page of 4 kB, and a note of 10 MB fills
// 5,000 of them as it is read and 2,500 as it is written; where the system gives them, large
// pages of 2 MB take their place. Only the whole large pages inside the buffer are asked for.
inline void AskLargePages(void* data, qsizetype bytes) {
    constexpr quintptr kLarge = 2 * 1024 * 1024;
    const quintptr from = (quintptr(data) + kLarge - 1) & ~(kLarge - 1);
    const quintptr to = (quintptr(data) + quintptr(bytes)) & ~(kLarge - 1);
    if (to > from) {
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
}

} // namespace quillet
