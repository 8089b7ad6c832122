// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>

namespace bench {

// One row of the suite's table: the figure, what was measured, its budget and whether the
// measurement keeps it. bench/suite.sh gathers these lines from every benchmark into one table.
inline void PrintFigure(const std::string& figure, const std::string& measured,
                        const std::string& budget, bool kept) {
    std::printf("FIGURE\t%s\t%s\t%s\t%s\n", figure.c_str(), measured.c_str(), budget.c_str(),
                kept ? "PASS" : "MISS");
    std::fflush(stdout);
}

inline std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

} // namespace bench
