// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures themselves are compiled in by qt_add_resources, which hangs
// them on this library as an object library.  CMake still refuses a static
// library with no sources of its own, so this empty function gives it one.
void quillet_resources_anchor() {}
