// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QTranslator>

#include <cerrno>

namespace quillet {

namespace {

// The program's catalogues are built into it, so it finds them wherever it was installed or
// unpacked, and a test finds the very ones the program uses.
const QString kOwnFolder = QStringLiteral(":/i18n");
constexpr auto kHolderName = "quillet-translations";

// "de_DE.UTF-8@euro": the encoding and the modifier say nothing about the language.
QString LanguageOf(const QString& value) {
    return value.section(u'@', 0, 0).section(u'.', 0, 0);
}

bool MeansNoLanguage(const QString& name) {
    return name.isEmpty() || name == u"C" || name == u"POSIX";
}

// The program's texts are written in English: no catalogue is wanted for it.
bool IsWrittenIn(const QString& language) {
    return language.section(u'_', 0, 0) == u"en";
}

// "de_DE" is looked for as itself, then as its language alone.
QStringList FileNamesOf(const QString& language) {
    QStringList names{language};
    const QString bare = language.section(u'_', 0, 0);
    if (bare != language) {
        names.append(bare);
    }
    return names;
}

// The exact file or nothing: QTranslator's own search would go on to shorter names, down to
// the catalogue without any language.
QTranslator* LoadExact(const QString& folder, const QString& file, QObject* parent) {
    const QString path = folder + u'/' + file + QLatin1String(".qm");
    if (!QFile::exists(path)) {
        return nullptr;
    }
    auto* translator = new QTranslator(parent);
    if (!translator->load(path)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

// The program's catalogue for the user's language, for the texts said before there is an
// application object; none when the program speaks English.
const QTranslator* EarlyCatalogue() {
    static QTranslator translator;
    static const bool loaded = [] {
        for (const QString& language : MessageLanguages()) {
            if (IsWrittenIn(language)) {
                return false;
            }
            for (const QString& name : FileNamesOf(language)) {
                const QString path =
                    kOwnFolder + QLatin1String("/quillet_") + name + QLatin1String(".qm");
                if (QFile::exists(path) && translator.load(path)) {
                    return true;
                }
            }
        }
        return false;
    }();
    return loaded ? &translator : nullptr;
}

} // namespace

QStringList MessageLanguages() {
    QString locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) {
            locale = LanguageOf(value);
            break;
        }
    }
    if (MeansNoLanguage(locale)) {
        return {};
    }
    QStringList languages;
    for (const QString& entry : qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts)) {
        const QString name = LanguageOf(entry);
        if (!MeansNoLanguage(name) && !languages.contains(name)) {
            languages.append(name);
        }
    }
    if (!languages.contains(locale)) {
        languages.append(locale);
    }
    return languages;
}

QString QtCatalogueFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QString InstallTranslations(const QStringList& languages) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        return {};
    }
    // The translators go with their holder, and a translator that goes uninstalls itself.
    delete app->findChild<QObject*>(QLatin1String(kHolderName), Qt::FindDirectChildrenOnly);
    for (const QString& language : languages) {
        if (IsWrittenIn(language)) {
            return {};
        }
        for (const QString& name : FileNamesOf(language)) {
            auto* holder = new QObject(app);
            holder->setObjectName(QLatin1String(kHolderName));
            QTranslator* own = LoadExact(kOwnFolder, QStringLiteral("quillet_") + name, holder);
            if (!own) {
                delete holder;
                continue;
            }
            QCoreApplication::installTranslator(own);
            // Qt's buttons in the same language as the text above them, or not at all.
            for (const QString& qtName : FileNamesOf(language)) {
                if (QTranslator* qt = LoadExact(QtCatalogueFolder(),
                                                QStringLiteral("qtbase_") + qtName, holder)) {
                    QCoreApplication::installTranslator(qt);
                    break;
                }
            }
            return name;
        }
    }
    return {};
}

QString Catalogue::translate(const char* context, const char* source, const char* disambiguation,
                             int n) {
    // Often said of what errno tells, read after the text is: it stays as it was.
    const int saved = errno;
    const auto keepErrno = qScopeGuard([saved] { errno = saved; });
    if (QCoreApplication::instance()) {
        return QCoreApplication::translate(context, source, disambiguation, n);
    }
    QString text;
    if (const QTranslator* early = EarlyCatalogue()) {
        text = early->translate(context, source, disambiguation, n);
    }
    if (text.isEmpty()) {
        text = QString::fromUtf8(source);
    }
    // As QCoreApplication::translate fills in the count.
    if (n >= 0) {
        text.replace(QLatin1String("%n"), QString::number(n));
    }
    return text;
}

} // namespace quillet
