// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/xatoms.h"

#include <QHash>

#include <cstdlib>
#include <vector>

namespace quillet {

namespace {

// Answers atom names from one static cache that belongs to one connection at a time. A call with
// another connection drops it and refills it from these names; a name still missing is asked for
// singly and kept. Calls share the cache without a lock, so they must not overlap.
constexpr const char* kStartNames[] = {
    "_NET_WM_STATE",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_DESKTOP",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_MOTIF_WM_HINTS",
    "_NET_FRAME_EXTENTS",
    "MANAGER",
};

struct Cache {
    xcb_connection_t* connection = nullptr;
    QHash<QByteArray, xcb_atom_t> atoms;
};

// Blocks until the answer is in; xcb leaves the reply for the caller to free, and a failed request
// has none.
xcb_atom_t Reply(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

// With only_if_exists at 0 the server creates an atom it does not have yet.
xcb_intern_atom_cookie_t Ask(xcb_connection_t* c, const QByteArray& name) {
    return xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData());
}

} // namespace

xcb_atom_t XAtom(xcb_connection_t* c, const QByteArray& name) {
    static Cache cache;
    if (cache.connection != c) {
        // All the requests go out before the first reply is waited for.
        cache = Cache{c, {}};
        std::vector<std::pair<QByteArray, xcb_intern_atom_cookie_t>> asked;
        for (const char* n : kStartNames) {
            const QByteArray known(n);
            asked.emplace_back(known, Ask(c, known));
        }
        for (const auto& [known, cookie] : asked) {
            cache.atoms.insert(known, Reply(c, cookie));
        }
    }
    const auto found = cache.atoms.constFind(name);
    if (found != cache.atoms.cend()) {
        return *found;
    }
    const xcb_atom_t atom = Reply(c, Ask(c, name));
    // A failure is kept too: the name stays XCB_ATOM_NONE until the connection changes.
    cache.atoms.insert(name, atom);
    return atom;
}

} // namespace quillet
