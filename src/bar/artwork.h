// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>

#include <optional>

namespace quillet {

// The pictures that ship inside the program. On a scaling screen each comes at twice the size
// with a device pixel ratio of 2; sizes below are logical pixels.
namespace Artwork {
QImage BackgroundTile(); // 56 x 37, the faint lettered name tiled behind the panels
QImage Clock();          // 18 x 13, painted on panels of notes with a reminder
QImage Key();            // 18 x 13, painted on panels of locked notes
QImage ArrowUp();        // 17 x 12, black triangle pointing up
QImage ArrowDown();      // 17 x 12, black triangle pointing down
QCursor HandCursor();    // pointing hand, hot spot at the fingertip
QIcon AppIcon();         // 16 to 256 pixels, for the notification area at any size
QIcon WindowIcon();      // the same picture, 16 to 64 pixels, for the window manager
// A picture's size in logical pixels, whatever its device pixel ratio.
QSize LogicalSize(const QImage& picture);
// The pixels of a PNG file of the plain form the program's pictures take (8-bit RGB or RGBA,
// not interlaced, no row filtered), as QImage would read them; nothing for any other file.
std::optional<QImage> ReadPlainPng(const QByteArray& bytes);
} // namespace Artwork

} // namespace quillet
