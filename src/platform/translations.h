// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace quillet {

// The languages the user wants to read messages in, most wanted first, picked from the
// environment the way gettext picks them: LC_ALL, else LC_MESSAGES, else LANG names the locale
// ("de_DE.UTF-8" gives "de_DE"); C, POSIX or nothing at all mean the program's own English and
// give an empty list; otherwise the colon-separated list in LANGUAGE ("fr:de") comes first.
QStringList MessageLanguages();

// Installs the program's catalogue for the first of `languages` that has one, together with Qt's
// own catalogue for the same language (the standard buttons, the colour and file dialogs, a text
// field's menu), in place of what an earlier call installed. A language the program is written in
// (English) ends the search: nothing is installed. Returns the name of the catalogue's language
// ("de"), or an empty text when the program speaks English. Needs the application object.
QString InstallTranslations(const QStringList& languages = MessageLanguages());

// Where Qt's own catalogues are looked for: Qt's translations folder (Debian's
// qt6-translations-l10n puts them there).
QString QtCatalogueFolder();

// QCoreApplication::translate, also where there is no application object: the command line
// and a request to the running bar speak before there is one, and mostly end without one.
// There the program's own catalogue for MessageLanguages() is read directly (Qt's own texts
// need the application object). Named as Qt's is, so that lupdate takes the texts into the
// catalogues.
class Catalogue final {
public:
    static QString translate(const char* context, const char* source,
                             const char* disambiguation = nullptr, int n = -1);
};

} // namespace quillet
