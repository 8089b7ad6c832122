#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the program's accessibility tree over AT-SPI, as a screen reader does.

atspi.py dump                 every object: role, name, description, actions, extents, text
atspi.py do NAME ACTION       does the named action of the first object of that name
atspi.py chars NAME           the extents of the object and of its first and last character
atspi.py wait NAME STATE      waits until the object of that name has the state (e.g. enabled)

With QUILLET_ATSPI_PID set, only the program of that process id is read: one that has just
ended may still be listed for a moment.
"""
import os
import sys
import time

import pyatspi


def ours(app):
    if app is None or 'quillet' not in (app.name or '').lower():
        return False
    pid = os.environ.get('QUILLET_ATSPI_PID')
    try:
        return not pid or app.get_process_id() == int(pid)
    except Exception:
        return False


def application():
    # A program that has just started registers with the accessibility bus a little later.
    for _ in range(300):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if ours(app):
                return app
        time.sleep(0.1)
    sys.exit('no quillet application on the accessibility bus')


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def actions(node):
    try:
        a = node.queryAction()
        return [a.getName(i) for i in range(a.nActions)]
    except NotImplementedError:
        return []


def extents(node):
    try:
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height)
    except NotImplementedError:
        return None


def text(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return None


def lookup(name):
    """The first object of that name on screen, else the first at all, else None."""
    named = [node for node in walk(application()) if node.name == name]
    for node in named:
        if node.getState().contains(pyatspi.STATE_SHOWING):
            return node
    return named[0] if named else None


def find(name):
    node = lookup(name)
    if node is None:
        sys.exit('no object named ' + repr(name))
    return node


def main():
    what = sys.argv[1]
    if what == 'dump':
        for node in walk(application()):
            e = extents(node)
            print('\t'.join([node.getRoleName(), node.name or '', node.description or '',
                             ','.join(actions(node)), ' '.join(map(str, e)) if e else '',
                             (text(node) or '').replace('\n', ' ')]))
    elif what == 'do':
        node = find(sys.argv[2])
        a = node.queryAction()
        for i in range(a.nActions):
            if a.getName(i).lower() == sys.argv[3].lower():
                a.doAction(i)
                return
        sys.exit('no action %r on %r: %r' % (sys.argv[3], sys.argv[2], actions(node)))
    elif what == 'chars':
        node = find(sys.argv[2])
        t = node.queryText()
        n = t.characterCount
        first = t.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
        last = t.getCharacterExtents(n - 1, pyatspi.DESKTOP_COORDS)
        print(' '.join(map(str, extents(node))), ' '.join(map(str, first)),
              ' '.join(map(str, last)), t.getText(0, n))
    elif what == 'wait':
        state = getattr(pyatspi, 'STATE_' + sys.argv[3].upper())
        # A wait, not a measure of speed: generous for a loaded machine.
        for _ in range(300):
            node = lookup(sys.argv[2])
            if node is not None and node.getState().contains(state):
                return
            time.sleep(0.1)
        sys.exit('%r never became %s' % (sys.argv[2], sys.argv[3]))


main()
