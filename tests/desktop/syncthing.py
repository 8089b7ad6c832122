#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Helpers of the sync test: two Syncthing instances on loopback, and notes files edited as
another program would.

  syncthing.py ports                       four free loopback ports
  syncthing.py configure HOME LISTEN GUI KEY FOLDER OTHER_ID OTHER_LISTEN
                                           a generated config made loopback-only, sharing FOLDER
  syncthing.py rest GUI KEY METHOD PATH [JSON]
  syncthing.py connected GUI KEY DEVICE    exit 0 when DEVICE is connected
  syncthing.py texts STORE                 the notes' texts, sorted, one a line
  syncthing.py edit STORE OLD NEW          note OLD now holds NEW (written by a rename)
  syncthing.py delete STORE TEXT           note TEXT deleted, the later ones renumbered
"""
import copy
import json
import os
import socket
import sys
import tempfile
import urllib.request
import xml.etree.ElementTree as ET


def ports():
    socks = [socket.socket() for _ in range(4)]
    for s in socks:
        s.bind(("127.0.0.1", 0))
    print(" ".join(str(s.getsockname()[1]) for s in socks))


def configure(home, listen, gui, key, folder, other_id, other_listen):
    path = os.path.join(home, "config.xml")
    tree = ET.parse(path)
    root = tree.getroot()
    own = root.find("device")
    own_id = own.get("id")
    # Loopback only: no discovery, relays, NAT traversal, usage reports, upgrades or crash
    # reports; and a change sent on at once, for a test that waits on it.
    options = root.find("options")
    settings = {
        "listenAddress": f"tcp://127.0.0.1:{listen}",
        "globalAnnounceEnabled": "false",
        "localAnnounceEnabled": "false",
        "relaysEnabled": "false",
        "natEnabled": "false",
        "urAccepted": "-1",
        "autoUpgradeIntervalH": "0",
        "startBrowser": "false",
        "crashReportingEnabled": "false",
        "reconnectionIntervalS": "1",
        "setLowPriority": "false",
    }
    for name, value in settings.items():
        options.find(name).text = value
    options.find("minHomeDiskFree").text = "0"
    gui_el = root.find("gui")
    gui_el.find("address").text = f"127.0.0.1:{gui}"
    gui_el.find("apikey").text = key
    defaults = root.find("defaults")
    other = copy.deepcopy(defaults.find("device"))
    other.set("id", other_id)
    other.set("name", "other")
    other.find("address").text = f"tcp://127.0.0.1:{other_listen}"
    root.insert(list(root).index(own) + 1, other)
    shared = copy.deepcopy(defaults.find("folder"))
    shared.set("id", "quillet")
    shared.set("label", "Quillet")
    shared.set("path", folder)
    shared.set("rescanIntervalS", "10")
    shared.set("fsWatcherDelayS", "1")
    for d in shared.findall("device"):
        shared.remove(d)
    for device_id in (own_id, other_id):
        d = ET.Element("device", {"id": device_id, "introducedBy": ""})
        ET.SubElement(d, "encryptionPassword")
        shared.insert(1, d)
    shared.find("minDiskFree").text = "0"
    root.insert(0, shared)
    tree.write(path)


def rest(gui, key, method, path, body=None):
    data = body.encode() if body is not None else None
    req = urllib.request.Request(
        f"http://127.0.0.1:{gui}{path}", data=data, method=method,
        headers={"X-API-Key": key, "Content-Type": "application/json"})
    with urllib.request.urlopen(req, timeout=10) as answer:
        return answer.read().decode()


def connected(gui, key, device):
    try:
        state = json.loads(rest(gui, key, "GET", "/rest/system/connections"))
    except OSError:
        return False
    return bool(state.get("connections", {}).get(device, {}).get("connected"))


def read_store(path):
    with open(path, encoding="utf-8") as f:
        return f.read().split("\n")


def sections(lines):
    """[(name, [(key, value)])] in file order; lines outside a section are kept under None."""
    out = [(None, [])]
    for line in lines:
        if line.startswith("[") and line.endswith("]"):
            out.append((line[1:-1], []))
        elif line:
            key, _, value = line.partition("=")
            out[-1][1].append((key, value))
    return out


def write_store(path, parts):
    text = ""
    for name, entries in parts:
        if name is not None:
            text += f"[{name}]\n"
        text += "".join(f"{k}={v}\n" for k, v in entries)
    folder = os.path.dirname(path)
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".edit-")
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        f.write(text)
    os.chmod(tmp, 0o600)
    os.rename(tmp, path)


def notes_of(parts):
    for name, entries in parts:
        if name == "Notes":
            return entries
    return []


def texts(store):
    for value in sorted(v for _, v in notes_of(sections(read_store(store)))):
        print(value)


def edit(store, old, new):
    parts = sections(read_store(store))
    entries = notes_of(parts)
    for i, (k, v) in enumerate(entries):
        if v == old:
            entries[i] = (k, new)
            write_store(store, parts)
            return
    sys.exit(f"no note '{old}' in {store}")


def delete(store, text):
    parts = sections(read_store(store))
    numbers = [int(k) for k, v in notes_of(parts) if v == text and k.isdigit()]
    if not numbers:
        sys.exit(f"no note '{text}' in {store}")
    gone = numbers[0]

    def renumber(key):
        n = int(key)
        return None if n == gone else f"{n - 1 if n > gone else n:03d}"

    for name, entries in parts:
        new = []
        for k, v in entries:
            if name in ("Notes", "Options", "Ids") and k.isdigit() and len(k) == 3:
                k = renumber(k)
                if k is None:
                    continue
            elif name == "Times" and k != "000" and ", " in v:
                date, _, note = v.rpartition(", ")
                if note.isdigit():
                    n = renumber(note)
                    if n is None:
                        continue
                    v = f"{date}, {n}"
            new.append((k, v))
        entries[:] = new
    write_store(store, parts)


def main():
    verb, args = sys.argv[1], sys.argv[2:]
    if verb == "ports":
        ports()
    elif verb == "configure":
        configure(*args)
    elif verb == "rest":
        print(rest(*args))
    elif verb == "connected":
        sys.exit(0 if connected(*args) else 1)
    elif verb == "texts":
        texts(*args)
    elif verb == "edit":
        edit(*args)
    elif verb == "delete":
        delete(*args)
    else:
        sys.exit(f"unknown verb {verb}")


if __name__ == "__main__":
    main()
