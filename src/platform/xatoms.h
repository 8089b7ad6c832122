// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

namespace quillet {

// An X atom by its name, XCB_ATOM_NONE when the server has none. The names the program uses as
// it starts are interned together at the first ask, one trip to the server for all of them
// while the server is busiest; any other name costs one trip, once.
xcb_atom_t XAtom(xcb_connection_t* c, const QByteArray& name);

} // namespace quillet
