// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace quillet {

// How far apart two colours are for reading, as the accessibility guidelines measure it:
// 1 (the same) to 21 (black on white). Text wants 4.5, large bold text 3.
double ContrastRatio(const QColor& a, const QColor& b);

// The preferred text colour when it reads on the ground, else black or white, whichever reads
// better: a colour the design fixes keeps its partner readable under any palette.
QColor ReadableOn(const QColor& ground, const QColor& preferred, double least = 4.5);

// Gives a widget (and the children that inherit its palette) a text colour that reads on its
// own ground: the palette's colour of `preferred` where that does.
void UseReadableText(QWidget* widget, QPalette::ColorRole preferred = QPalette::WindowText);

} // namespace quillet
