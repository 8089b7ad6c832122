// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled catalogues are built in by qt_add_resources, which hangs them on this library as
// an object library. CMake refuses a static library with no sources of its own, so this empty
// function gives it one.
void quillet_catalogues_anchor() {}
