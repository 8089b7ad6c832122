// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/contrast.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

// Undoes the sRGB curve, giving 0 to 1. Dark channels use the straight part: 10 is 0.0392 and
// becomes about 0.003, while 11 already takes the power.
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1. Alpha is not considered.
double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // Ordering the two makes the arguments interchangeable. White and black give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& ground, const QColor& preferred, double least) {
    if (ContrastRatio(ground, preferred) >= least) {
        return preferred;
    }
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    // The two ratios multiply to 21, so the better one is at least about 4.58. That meets the
    // default of 4.5, but a higher `least` may remain unmet.
    return ContrastRatio(ground, black) >= ContrastRatio(ground, white) ? black : white;
}

void UseReadableText(QWidget* widget, QPalette::ColorRole preferred) {
    QPalette p = widget->palette();
    const QColor ground = p.color(widget->backgroundRole());
    // The disabled group is left as it is.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = ReadableOn(ground, p.color(group, preferred));
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Text, text);
    }
    widget->setPalette(p);
}

} // namespace quillet
