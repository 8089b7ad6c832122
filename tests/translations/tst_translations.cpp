// SPDX-License-Identifier: GPL-3.0-or-later
// What the user reads in their language: the language picked from the environment as gettext
// picks it, the program's catalogue installed with Qt's own, and every window, menu and message
// in German under a German locale and in the program's own English under any other, with the
// German texts inside their controls.
#include "desktop/about.h"
#include "desktop/desktopintegration.h"
#include "desktop/linklabel.h"
#include "editing/commandrig.h"
#include "editing/editorrig.h"
#include "editing/passwordprompt.h"
#include "platform/autorunentry.h"
#include "platform/fakes/faketray.h"
#include "platform/fakes/fixeduptime.h"
#include "platform/fakes/recordinglinks.h"
#include "platform/translations.h"
#include "store/notekeys.h"
#include "store/settingsstore.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

using namespace quillet;
using namespace quillet::test;

namespace {

// One way the environment can name the user's language.
struct Environment {
    // An empty string stands for a variable that is not set. The tables fill these by position, so
    // the order counts: {{}, de, en, {}} is LC_MESSAGES=de with LANG=en and the other two unset.
    QString lcAll, lcMessages, lang, language;
};

void Apply(const Environment& e) {
    // All four variables are treated on each call, so nothing is left over from the row before or
    // from the machine the tests run on. Apply({}) clears the lot.
    const std::pair<const char*, QString> vars[] = {{"LC_ALL", e.lcAll},
                                                    {"LC_MESSAGES", e.lcMessages},
                                                    {"LANG", e.lang},
                                                    {"LANGUAGE", e.language}};
    for (const auto& [name, value] : vars) {
        // Unset and set to nothing are different states of an environment; the rows mean the
        // first, so an empty value removes the variable.
        if (value.isEmpty()) {
            qunsetenv(name);
        } else {
            qputenv(name, value.toUtf8());
        }
    }
}

using Texts = QMap<QString, QString>;

QString Join(const QStringList& parts) {
    return parts.join(u'|');
}

// A menu as the user reads it: "-" for a separator, a submenu's items in brackets after it.
QString MenuText(const QMenu* menu) {
    QStringList items;
    for (const QAction* a : menu->actions()) {
        // Separators are sorted out first and submenus are read by the same function, so nesting
        // shows in the result: "About[About Me|Usage Statistics]". The order of the items is part
        // of what is compared.
        if (a->isSeparator()) {
            items << QStringLiteral("-");
        } else if (a->menu()) {
            items << a->text() + u'[' + MenuText(a->menu()) + u']';
        } else {
            items << a->text();
        }
    }
    return Join(items);
}

// The program with its note commands and its desktop integration, on a store of three notes:
// a plain one, a locked one and one with a reminder.
class ProgramRig {
public:
    ProgramRig() {
        DesktopSeams seams;
        // The desktop integration gets pointers to members of this rig in place of the real tray,
        // link opener and uptime. They have to outlive it, which the order of the members below
        // ensures.
        seams.tray = &tray;
        seams.links = &links;
        seams.uptime = &uptime;
        seams.autorunEntry = &autorunEntry;
        seams.programPath = QStringLiteral("/opt/quillet/bin/quillet");
        desktop = std::make_unique<DesktopIntegration>(commands.bar(), seams);
        SettingsStore& s = commands.store();
        // These values lead to the numbers in the expected statistics. From 12/12 to the rig's
        // 12/22 it is 10 days, 24 earlier runs and this one make 25, and 125 minutes read as 2:05.
        // They are in the store before the program is started.
        s.WriteValue(kOptions, QStringLiteral("Datum"), QStringLiteral("12/12/2026"));
        s.WriteValue(kOptions, QStringLiteral("SCount"), QStringLiteral("24"));
        s.WriteValue(kOptions, QStringLiteral("Timer"), QStringLiteral("125"));
        // 3 * 60 + 1 = 181 minutes, in milliseconds. The single minute is chosen with effect:
        // German shows "1 Minute" beside "3 Stunden", so the singular is put to the test.
        uptime.ms = (3 * 60 + 1) * 60000;
        // The fields are text, password, date and time. The tests address these notes by position
        // from 1: the plain note is opened and edited, number 2 brings up the password prompt, and
        // number 3 has the reminder.
        commands.Start({{QStringLiteral("Buy milk"), {}, {}, {}},
                        {QStringLiteral("The safe code"), QStringLiteral("sesame"), {}, {}},
                        {QStringLiteral("Dentist"),
                         {},
                         QStringLiteral("12/24/2026"),
                         QStringLiteral("10:00:00 AM")}});
    }
    ~ProgramRig() {
        // The integration goes first, then the deletions it and the windows have put off are
        // carried out while the bar and the fakes still exist. Left to the members' own
        // destructors, those deletions would be carried out too late or not at all.
        desktop.reset();
        FlushDeletes();
    }

    Main& bar() { return commands.bar(); }
    ScriptedDialogs& dialogs() { return commands.rig.dialogs; }
    QString LastMessage() const {
        const auto& m = commands.rig.dialogs.messages;
        // A missing message gives a text of its own, so a comparison fails with a readable value
        // rather than with an empty one.
        return m.isEmpty() ? QStringLiteral("<none>") : m.last().text;
    }

    // Members are destroyed in reverse order: commands, which owns the bar, is declared first and
    // goes last, while desktop, which refers to everything above it, goes first.
    CommandRig commands;
    FakeTray tray;
    RecordingLinks links;
    FixedUptime uptime;
    XdgAutorunEntry autorunEntry;
    std::unique_ptr<DesktopIntegration> desktop;
};

QString Controls(std::initializer_list<const QWidget*> controls) {
    QStringList texts;
    for (const QWidget* w : controls) {
        // A widget of any other kind adds nothing, not even an empty entry, so a control whose
        // type changes would shorten the joined text and fail the comparison.
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            texts << label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            texts << button->text();
        } else if (const auto* field = qobject_cast<const QLineEdit*>(w)) {
            texts << field->text();
        } else if (const auto* frame = qobject_cast<const QGroupBox*>(w)) {
            texts << frame->title();
        }
    }
    return Join(texts);
}

// Everything the user reads in the program, gathered by doing what the user does. Checks on
// the way that the editor's views still know themselves by their buttons' captions.
void Gather(Texts& t) {
    // The steps below share one running program, and their order matters: each view is closed
    // before the next one opens, and the window titles are collected in the order the windows
    // appear.
    ProgramRig r;
    Main& bar = r.bar();
    t[QStringLiteral("bar menu")] = MenuText(bar.mnuPopUp);
    t[QStringLiteral("note menu")] = MenuText(bar.mnuPopUp2);
    t[QStringLiteral("tray menu")] = MenuText(bar.mnuPopUp3);
    // This entry grows along the way: the note window, the prompt and the about window each add
    // their title, which ends in "Notes|Note|Password|About Quillet".
    t[QStringLiteral("window titles")] = bar.windowTitle();
    t[QStringLiteral("bar names")] =
        Join({bar.mainpic->accessibleName(), bar.pic_bg->accessibleName(), bar.up->accessibleName(),
              bar.down->accessibleName()});
    QStringList panels;
    for (int n = 1; n <= 3; ++n) {
        // Each panel gives two entries, its accessible name and its tool tip. Together they show
        // that a locked note reveals nothing of its text in either: "Note 2: locked|Locked".
        panels << bar.Panel(n)->accessibleName() << bar.Panel(n)->toolTip();
    }
    t[QStringLiteral("panels")] = Join(panels);

    // The new-note view, a refusal, and Cancel taking the new panel away again.
    TextForm* form = Activated(r.commands.New());
    // On failure this leaves Gather but not the test that called it; the caller has to ask whether
    // the test has failed before it uses the texts.
    QVERIFY(form);
    t[QStringLiteral("window titles")] += u'|' + form->windowTitle();
    t[QStringLiteral("editor")] =
        Controls({form->Label1, form->chkTime, form->txtTime, form->txtDate, form->chkPswd,
                  form->lbl, form->cmdOk, form->cmdCan});
    t[QStringLiteral("editor names")] =
        Join({form->txt->accessibleName(), form->txtTime->accessibleName(),
              form->txtDate->accessibleName(), form->txtPswd->accessibleName(),
              form->cnfPswd->accessibleName()});
    // Two different passwords bring about the first refusal. The message is read straight after
    // the press, since LastMessage knows just the latest one.
    Tick(form->chkPswd);
    TypeInto(form->txtPswd, QStringLiteral("one"));
    TypeInto(form->cnfPswd, QStringLiteral("two"));
    Press(form->cmdOk);
    t[QStringLiteral("refusal")] = r.LastMessage();
    // The second tick takes the password option back, so the mismatch from before no longer stands
    // in the way and the press below gets as far as the date.
    Tick(form->chkPswd);
    Tick(form->chkTime);
    TypeInto(form->txtDate, QStringLiteral("someday"));
    Press(form->cmdOk);
    t[QStringLiteral("date refusal")] = r.LastMessage();
    // Cancel after two refusals: neither has saved the note or closed the window, so the form is
    // still there to be pressed. The deletions are flushed before the panels are counted.
    Press(form->cmdCan);
    FlushDeletes();
    // "Ok" in any language tells Cancel that the empty panel New added is to go.
    QCOMPARE(bar.PanelCount(), 4);
    QVERIFY(!r.commands.Editor());

    // The edit view, and the read view whose "Close" only closes.
    r.commands.Choose(bar.mnuEdit, 1);
    form = r.commands.Editor();
    QVERIFY(form);
    // The edit view is the same form with other captions: "Save" where a new note has "Ok". It is
    // canceled, so note 1 is unchanged when the read view opens it next.
    t[QStringLiteral("edit view")] = Controls({form->Label1, form->cmdOk, form->cmdCan});
    Press(form->cmdCan);
    FlushDeletes();
    r.commands.Click(1);
    form = r.commands.Editor();
    QVERIFY(form);
    t[QStringLiteral("read view")] = Controls({form->cmdOk});
    Press(form->cmdOk);
    FlushDeletes();
    QVERIFY(!r.commands.Editor());

    auto* reminder = new TextForm(bar);
    // The reminder view is set up by hand instead of waiting for the third note to fall due. Its
    // time comes from the rig's fixed clock, which is why the expected text can name 12:00:00 PM.
    reminder->SetUpReminderView(QStringLiteral("Dentist"));
    t[QStringLiteral("reminder view")] = Controls({reminder->Label1, reminder->cmdOk});
    reminder->CloseWindow();
    FlushDeletes();

    // The password prompt, a wrong password, and the prompt that follows it.
    {
        // The script has to be in place before the click that opens the locked note, because the
        // prompt is answered while that click is still being handled. The block ends the script
        // before the next one is set up.
        PromptScript script(r.commands.gate());
        // The prompt's texts are read inside this step, while it is on screen; its Cancel button
        // then ends it so that the click can return.
        script.Then([&t](PasswordPrompt& p) {
            t[QStringLiteral("prompt")] = Controls({p.Frame1, p.cmd, p.cmdCan});
            t[QStringLiteral("prompt names")] = p.txtKey->accessibleName();
            t[QStringLiteral("window titles")] += u'|' + p.windowTitle();
            QTest::mouseClick(p.cmdCan, Qt::LeftButton);
        });
        r.commands.Click(2);
    }
    {
        PromptScript script(r.commands.gate());
        // The wrong password brings the message and then a second prompt, so the script needs an
        // answer for that one too.
        script.Then(Enter(QStringLiteral("wrong"))).Then(Cancel());
        r.commands.Click(2);
        t[QStringLiteral("wrong password")] = r.LastMessage();
    }

    // The answer is laid ready before the question is asked. It is No, so the notes survive and
    // the question's text is all that is taken from it.
    r.dialogs().answers = {Dialogs::Answer::No};
    r.commands.Choose(bar.mnuDelAll, 1);
    t[QStringLiteral("delete all")] = r.LastMessage();
    bar.mnuWP->trigger();
    // value(0) gives an empty string if no file dialog was asked for, which then shows as a
    // difference instead of reading past the end of the list.
    t[QStringLiteral("wallpaper filter")] = r.dialogs().filters.value(0);

    bar.mnuAbout->trigger();
    About* about = r.desktop->about().Loaded();
    QVERIFY(about);
    t[QStringLiteral("window titles")] += u'|' + about->windowTitle();
    t[QStringLiteral("about")] =
        Controls({about->Label1[1], about->Label1[0], about->Label2, about->Label3, about->Label4,
                  about->Label5, about->Label12, about->Label13, about->Label7, about->Command1,
                  about->Label6});
    bar.mnuUS->trigger();
    // The statistics appear in the about window that is already loaded, so the same pointer is
    // read again. The numbers come from the values the rig put into the store and from its fixed
    // uptime.
    t[QStringLiteral("statistics")] =
        Controls({about->frm, about->days, about->times, about->h_mm, about->hm});
    // The signal is sent directly, without a click at a position. The recording fake keeps the
    // link instead of opening a mail program, and the full encoding makes the blanks of the
    // translated subject show as %20.
    emit about->Label7->clicked();
    t[QStringLiteral("friend's mail")] = r.links.opened.value(0).toString(QUrl::FullyEncoded);
}

// Keys and texts both count: an entry that Gather does not fill and one that it fills but that is
// missing here each fail the test. A new entry in Gather therefore needs its line in both
// languages.
const Texts kEnglish = {
    {"bar menu",
     "New|Delete All|-|About[About Me|Usage Statistics]|-|Exit|Hide me|-|"
     "Options[BackColor of Panels|Wallpapers|-|Always On Top|Autorun|"
     "3D Note's Border|Movable|-|BackColor of Notes|TextColor of Notes|Sync Folder\u2026]"},
    {"note menu", "Read|Edit|-|Delete"},
    {"tray menu", "Show me|-|Exit"},
    {"window titles", "Notes|Note|Password|About Quillet"},
    {"bar names", "Notes|Note panels|Scroll up|Scroll down"},
    {"panels", "Note 1: Buy milk|Buy mi...|Note 2: locked|Locked|Note 3: Dentist, reminder|"
               "Dentis..."},
    {"editor", "Enter the text, please!|Get this Message at:|Time|Date|"
               "Open only with Password:|Confirm Password:|Ok|Cancel"},
    {"editor names", "Note text|Reminder time|Reminder date|Password|Confirm Password"},
    {"refusal", "Entered password does not match!"},
    {"date refusal", "The entered date isn't valid! Today is Tuesday, December 22, 2026."},
    {"edit view", "Edit the note...|Save|Cancel"},
    {"read view", "Close"},
    {"reminder view", "Today is: 12/22/2026, 12:00:00 PM|Close"},
    {"prompt", "Password:|Ok|Cancel"},
    {"prompt names", "Password"},
    {"wrong password", "The entered password isn't valid!"},
    {"delete all", "Are you sure you want to delete all notes?"},
    {"wallpaper filter",
     "Pictures (*.bmp; *.jpg; *.jpeg; *.gif; *.png)|*.bmp; *.jpg; *.jpeg; *.gif; *.png"},
    {"about", "Qui|llet v1.0|Programming by:|The Quillet developers|Quillet HomePage:|README.md|"
              "Special Thanks to:|The Qt Project|You, for writing notes|Close|"
              "Free software, GNU GPL 3 or later. Your notes stay on this computer."},
    {"statistics", "Usage Statistics|You have been using Quillet v1.0 now for 10 days.|"
                   "Quillet v1.0 has been executed 25 times.|Usage total time: 2:05 [h:mm].|"
                   "Linux was started since \n3 hours 1 minutes."},
    {"friend's mail", "mailto:?subject=A%20note%20from%20Quillet"},
};

// The names stay as they are: the program's (the logo, the message boxes' title) and the
// windows' titles, by which the window manager, scripts and the desktop tests know them.
const Texts kGerman = {
    {"bar menu", "Neu|Alle löschen|-|Info[Über Quillet|Nutzungsstatistik]|-|Beenden|Ausblenden|-|"
                 "Optionen[Hintergrundfarbe der Leiste|Hintergrundbild|-|Immer im Vordergrund|"
                 "Autostart|3D-Rahmen der Notizen|Beweglich|-|Hintergrundfarbe der Notizen|"
                 "Textfarbe der Notizen|Sync-Ordner\u2026]"},
    {"note menu", "Lesen|Bearbeiten|-|Löschen"},
    {"tray menu", "Anzeigen|-|Beenden"},
    {"window titles", "Notes|Note|Password|About Quillet"},
    {"bar names", "Notizen|Notizfelder|Nach oben blättern|Nach unten blättern"},
    {"panels", "Notiz 1: Buy milk|Buy mi...|Notiz 2: gesperrt|Gesperrt|"
               "Notiz 3: Dentist, Erinnerung|Dentis..."},
    {"editor", "Bitte geben Sie den Text ein!|Erinnern am:|Zeit|Datum|Nur mit Passwort öffnen:|"
               "Bestätigen:|OK|Abbrechen"},
    {"editor names", "Notiztext|Erinnerungszeit|Erinnerungsdatum|Passwort|Passwort bestätigen"},
    {"refusal", "Das eingegebene Passwort stimmt nicht überein!"},
    // The dates come from the rig's date texts, which are those of en_US here.
    {"date refusal", "Das eingegebene Datum ist ungültig! Heute ist Tuesday, December 22, 2026."},
    {"edit view", "Die Notiz bearbeiten...|Speichern|Abbrechen"},
    {"read view", "Schließen"},
    {"reminder view", "Heute ist: 12/22/2026, 12:00:00 PM|Schließen"},
    {"prompt", "Passwort:|OK|Abbrechen"},
    {"prompt names", "Passwort"},
    {"wrong password", "Das eingegebene Passwort ist ungültig!"},
    {"delete all", "Möchten Sie wirklich alle Notizen löschen?"},
    {"wallpaper filter",
     "Bilder (*.bmp; *.jpg; *.jpeg; *.gif; *.png)|*.bmp; *.jpg; *.jpeg; *.gif; *.png"},
    {"about", "Qui|llet v1.0|Programmierung:|Die Quillet-Entwickler|Quillet-Homepage:|README.md|"
              "Besonderer Dank an:|The Qt Project|Sie, für Ihre Notizen|Schließen|"
              "Freie Software, GNU GPL 3 oder neuer. Ihre Notizen bleiben hier."},
    {"statistics", "Nutzungsstatistik|Sie verwenden Quillet v1.0 jetzt seit 10 Tagen.|"
                   "Quillet v1.0 wurde 25-mal ausgeführt.|Gesamte Nutzungsdauer: 2:05 [h:mm].|"
                   "Linux läuft seit \n3 Stunden 1 Minute."},
    {"friend's mail", "mailto:?subject=Eine%20Notiz%20von%20Quillet"},
};

// The source texts of the German catalogue that German changes, each with its translation.
QMap<QString, QString> CatalogueWords() {
    QMap<QString, QString> words;
    QFile file(QStringLiteral(QUILLET_GERMAN_CATALOGUE));
    if (!file.open(QIODevice::ReadOnly)) {
        // A catalogue that cannot be opened gives an empty map, with which no text could ever be
        // found wrong. The caller guards against that by asking for a minimum number of words.
        return words;
    }
    QXmlStreamReader xml(&file);
    QString source;
    // In a Qt translation file the source comes before its translation within a message, so the
    // last source read is the one the next translation belongs to.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation" &&
                   xml.attributes().value(QLatin1String("type")).isEmpty()) {
            // Texts with plural forms keep them in child elements, which this call would treat as
            // an error without the flag. The forms then run together into one string, which does
            // no harm, as the lookup goes by the source text.
            const QString translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // A word that is the same in both languages is left out; it would otherwise be
            // reported as untranslated wherever it rightly appears.
            if (!translation.isEmpty() && translation != source) {
                words.insert(source, translation);
            }
        }
    }
    return words;
}

// Every text a window shows or names that is still a source text German translates, with the
// object that shows it.
QStringList EnglishLeft(const QWidget* window, const QMap<QString, QString>& words) {
    QStringList left;
    auto check = [&](const QObject* o, const QString& text) {
        // The whole text has to equal a source text. One put together at run time, such as a
        // sentence with a number filled in, does not match its pattern and goes unnoticed here;
        // the expected texts of the other test cover those.
        if (words.contains(text)) {
            left << o->objectName() + QStringLiteral(": ") + text;
        }
    };
    // findChildren does not return the window itself, which can have a tool tip, a name or actions
    // too, so it heads the list.
    QList<const QWidget*> widgets{window};
    for (const QWidget* w : window->findChildren<const QWidget*>()) {
        widgets << w;
    }
    for (const QWidget* w : widgets) {
        check(w, w->accessibleName());
        check(w, w->toolTip());
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            check(w, label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            check(w, button->text());
        } else if (const auto* field = qobject_cast<const QLineEdit*>(w)) {
            check(w, field->text());
        } else if (const auto* frame = qobject_cast<const QGroupBox*>(w)) {
            check(w, frame->title());
        }
        // The items of a menu are its actions, so the same function serves for a menu passed as
        // the window.
        for (const QAction* a : w->actions()) {
            check(a, a->text());
        }
    }
    return left;
}

// Where a control cuts its own text off or spills it over the next one: a button or check box
// narrower than its text, a wrapping label shorter than its lines, a label over a field.
QStringList Clipped(const QWidget* window) {
    QStringList clipped;
    const auto widgets = window->findChildren<const QWidget*>();
    for (const QWidget* w : widgets) {
        // This asks whether the control would show if the window did, so it works even when the
        // window is not on screen and passes over the controls that the current view hides.
        if (!w->isVisibleTo(window)) {
            continue;
        }
        const QString name = w->objectName();
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            // The size hint covers the text and what the style draws around it, such as the box of
            // a check box, so it is the width at which nothing is cut off.
            if (button->sizeHint().width() > button->width()) {
                clipped << QStringLiteral("%1 \"%2\": %3 wide for %4")
                               .arg(name, button->text())
                               .arg(button->width())
                               .arg(button->sizeHint().width());
            }
        } else if (const auto* frame = qobject_cast<const QGroupBox*>(w)) {
            // The title gets 16 pixels on top of its own width: one of 100 pixels needs a frame at
            // least 116 wide.
            const int needed = frame->fontMetrics().horizontalAdvance(frame->title()) + 16;
            if (needed > frame->width()) {
                clipped << QStringLiteral("%1 \"%2\"").arg(name, frame->title());
            }
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (label->text().isEmpty()) {
                continue;
            }
            // A wrapping label is allowed to be narrow but needs the height its lines take at that
            // width; one that does not wrap needs its full width.
            if (label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                  : label->sizeHint().width() > label->width()) {
                clipped << QStringLiteral("%1 \"%2\" does not fit %3 x %4")
                               .arg(name, label->text())
                               .arg(label->width())
                               .arg(label->height());
            }
            for (const QWidget* other : widgets) {
                const bool control = qobject_cast<const QLineEdit*>(other) ||
                                     qobject_cast<const QAbstractButton*>(other) ||
                                     qobject_cast<const QPlainTextEdit*>(other);
                // Geometry is measured from the parent's corner, so two rectangles can be compared
                // only between children of the same parent. Two labels that overlap are not
                // reported, just a label and something the user types into or presses.
                if (control && other->parentWidget() == label->parentWidget() &&
                    other->isVisibleTo(window) && other->geometry().intersects(label->geometry())) {
                    clipped << QStringLiteral("%1 \"%2\" runs into %3")
                                   .arg(name, label->text(), other->objectName());
                }
            }
        }
    }
    return clipped;
}

// The real message box, answered as soon as it shows: its title and its buttons' texts.
QString AskForReal(Dialogs::Buttons buttons) {
    QString seen;
    // The timer is started before the box is opened, because the call below does not return until
    // the box is answered. The timer fires in the box's own event loop and finds it as the active
    // modal window.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            seen = QStringLiteral("<no box>");
            return;
        }
        QStringList texts{box->windowTitle()};
        for (QAbstractButton* b : box->buttons()) {
            texts << b->text();
        }
        // The order of the buttons depends on the platform, so the texts are sorted, the title
        // among them. That is why the title stands last in "&Ja|&Nein|Quillet v1.0" but first in
        // "Quillet v1.0|Trotzdem beenden|Wiederholen".
        texts.sort();
        seen = Join(texts);
        // Which button it is does not matter, but one has to be pressed, or the box would stay
        // open and the test would hang.
        box->buttons().constFirst()->click();
    });
    SystemDialogs().MessageBox(nullptr, QStringLiteral("?"), Dialogs::Icon::Question, buttons);
    return seen;
}

} // namespace

// The test tables can hold a type of their own only once Qt's type system knows it. The
// declaration has to stand outside any namespace and before the first table that uses the type.
Q_DECLARE_METATYPE(Environment)
Q_DECLARE_METATYPE(quillet::Dialogs::Buttons)

class TestTranslations final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        // The configuration folder is redirected before any test builds the program, so that what
        // is looked up or written below it, such as an autostart entry, stays out of the user's
        // own settings.
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }

    void cleanup() {
        // This runs after each row, even one that failed. Both the variables and the installed
        // translators belong to the whole process and would otherwise carry German over into the
        // next row.
        Apply({});
        InstallTranslations({});
    }

    void languageComesFromTheEnvironment_data() {
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<QStringList>("languages");
        const QString de = QStringLiteral("de_DE.UTF-8");
        const QString en = QStringLiteral("en_US.UTF-8");
        // An empty list means that nothing is to be translated. The encoding and a modifier such
        // as "@euro" are dropped from the names; the region is kept.
        QTest::newRow("nothing set") << Environment{} << QStringList{};
        QTest::newRow("LANG") << Environment{{}, {}, de, {}} << QStringList{"de_DE"};
        QTest::newRow("C") << Environment{{}, {}, "C", {}} << QStringList{};
        QTest::newRow("C.UTF-8") << Environment{{}, {}, "C.UTF-8", {}} << QStringList{};
        QTest::newRow("POSIX") << Environment{{}, {}, "POSIX", {}} << QStringList{};
        QTest::newRow("a modifier")
            << Environment{{}, {}, "de_DE@euro", {}} << QStringList{"de_DE"};
        QTest::newRow("LC_MESSAGES before LANG")
            << Environment{{}, de, en, {}} << QStringList{"de_DE"};
        QTest::newRow("LC_ALL before LC_MESSAGES")
            << Environment{en, de, de, {}} << QStringList{"en_US"};
        // The first variable that is set decides, even if it says C: the German LANG behind it is
        // not used as a second choice.
        QTest::newRow("LC_MESSAGES=C under a German LANG")
            << Environment{{}, "C", de, {}} << QStringList{};
        // The list in LANGUAGE comes first, and the language of the locale follows as the last
        // resort: "fr:de_AT" under en_US gives three entries. In the next row de_DE is in the list
        // already and is not added again.
        QTest::newRow("LANGUAGE first")
            << Environment{{}, {}, en, "fr:de_AT"} << QStringList{"fr", "de_AT", "en_US"};
        QTest::newRow("LANGUAGE names the locale too")
            << Environment{{}, {}, de, "de_DE:en"} << QStringList{"de_DE", "en"};
        // In the C locale LANGUAGE has no effect, as with gettext, so a script that asks for plain
        // output with C gets it.
        QTest::newRow("LANGUAGE, but the C locale")
            << Environment{{}, {}, "C.UTF-8", "de"} << QStringList{};
    }
    void languageComesFromTheEnvironment() {
        QFETCH(Environment, environment);
        QFETCH(QStringList, languages);
        Apply(environment);
        QCOMPARE(MessageLanguages(), languages);
    }

    void theFirstLanguageWithACatalogueIsInstalled_data() {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("yes");
        QTest::newRow("de_DE") << QStringList{"de_DE"} << "de"
                               << "Speichern"
                               << "&Ja";
        // The program has a catalogue for the language but not for the region, so the region is
        // dropped in the search and the result is named "de".
        QTest::newRow("de_AT falls back to de") << QStringList{"de_AT"} << "de"
                                                << "Speichern"
                                                << "&Ja";
        QTest::newRow("none for fr, then de") << QStringList{"fr", "de_DE"} << "de"
                                              << "Speichern"
                                              << "&Ja";
        // English needs no catalogue, since the program's texts are written in it, but it still
        // counts as found. The search ends there, and German further down the list is not taken.
        QTest::newRow("English before German") << QStringList{"en_GB", "de_DE"} << ""
                                               << "Save"
                                               << "&Yes";
        // Qt would speak French, but the program cannot: Qt's buttons keep to the program's
        // English rather than mixing two languages in one box.
        QTest::newRow("no catalogue at all") << QStringList{"fr_FR"} << ""
                                             << "Save"
                                             << "&Yes";
        QTest::newRow("none wanted") << QStringList{} << ""
                                     << "Save"
                                     << "&Yes";
    }
    void theFirstLanguageWithACatalogueIsInstalled() {
        QFETCH(QStringList, languages);
        QFETCH(QString, installed);
        QFETCH(QString, save);
        QFETCH(QString, yes);
        // Whatever an earlier call installed is replaced, not added to.
        InstallTranslations({QStringLiteral("de")});
        // The result names the installed catalogue and is empty for English. As German was
        // installed just before, the English rows also prove that it was taken out again.
        QCOMPARE(InstallTranslations(languages), installed);
        // One text comes from the program's catalogue and one from Qt's. Checked together they
        // show that both switch at once; a text without a translation comes back as its English
        // source.
        QCOMPARE(TextForm::SaveCaption(), save);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);
    }

    void everyTextIsInTheUsersLanguage_data() {
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<bool>("german");
        const QString de = QStringLiteral("de_DE.UTF-8");
        const QString en = QStringLiteral("en_US.UTF-8");
        QTest::newRow("LANG=de_DE.UTF-8") << Environment{{}, {}, de, {}} << true;
        QTest::newRow("LANG=en_US.UTF-8") << Environment{{}, {}, en, {}} << false;
        QTest::newRow("LANG=C") << Environment{{}, {}, "C", {}} << false;
        QTest::newRow("LANG=C.UTF-8") << Environment{{}, {}, "C.UTF-8", {}} << false;
        QTest::newRow("nothing set") << Environment{} << false;
        QTest::newRow("LC_MESSAGES=de_DE, LANG=en_US") << Environment{{}, de, en, {}} << true;
        QTest::newRow("LC_ALL=en_US over LC_MESSAGES=de_DE")
            << Environment{en, de, de, {}} << false;
        QTest::newRow("LANGUAGE=de, LANG=en_US") << Environment{{}, {}, en, "de"} << true;
    }
    void everyTextIsInTheUsersLanguage() {
        QFETCH(Environment, environment);
        QFETCH(bool, german);
        Apply(environment);
        // Called without a list, the function takes the languages from the environment that was
        // just applied. This has to come before Gather builds the program, so that its windows are
        // made with the translations in place.
        QCOMPARE(InstallTranslations(), german ? QStringLiteral("de") : QString());
        Texts seen;
        Gather(seen);
        // A failed check inside Gather has ended only Gather. Going on would compare half-filled
        // texts and bury the real cause under further failures.
        if (QTest::currentTestFailed()) {
            return;
        }
        const Texts& wanted = german ? kGerman : kEnglish;
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            // A text that was never gathered is reported as "<not seen>", which sets it apart from
            // one that was found empty.
            QCOMPARE(seen.value(it.key(), QStringLiteral("<not seen>")), it.value());
        }
        // The loop above goes through the expected texts, so a text that was gathered but is not
        // expected would slip by; comparing the keys finds it. Both maps are sorted, so the order
        // cannot differ.
        QCOMPARE(seen.keys(), wanted.keys());
    }

    // Texts added later, in windows this test does not list one by one, are German too: no
    // window shows a text the German catalogue translates.
    void noWindowShowsATextGermanTranslates() {
        const auto words = CatalogueWords();
        // Without this a catalogue that is missing or read wrongly would let the test pass, as an
        // empty list of words matches nothing.
        QVERIFY(words.size() > 50);
        Apply({{}, {}, QStringLiteral("de_DE.UTF-8"), {}});
        QCOMPARE(InstallTranslations(), QStringLiteral("de"));
        ProgramRig r;
        // What is found is collected over all windows and judged at the end, so one run names each
        // leftover text with its object instead of stopping at the first.
        QStringList left = EnglishLeft(&r.bar(), words);
        for (QMenu* menu : {r.bar().mnuPopUp, r.bar().mnuPopUp2, r.bar().mnuPopUp3}) {
            left += EnglishLeft(menu, words);
        }
        TextForm* form = Activated(r.commands.New());
        QVERIFY(form);
        left += EnglishLeft(form, words);
        {
            PromptScript script(r.commands.gate());
            // The prompt exists only while the click on the locked note is being handled, so it
            // has to be looked at from within the script, before it is canceled.
            script.Then([&](PasswordPrompt& p) {
                left += EnglishLeft(&p, words);
                QTest::mouseClick(p.cmdCan, Qt::LeftButton);
            });
            r.commands.Click(2);
        }
        r.bar().mnuUS->trigger();
        About* about = r.desktop->about().Loaded();
        QVERIFY(about);
        left += EnglishLeft(about, words);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u'\n')));
    }

    void textsFitTheirControls_data() {
        QTest::addColumn<QString>("lang");
        QTest::newRow("German") << "de_DE.UTF-8";
        QTest::newRow("English") << "en_US.UTF-8";
    }
    void textsFitTheirControls() {
        QFETCH(QString, lang);
        Apply({{}, {}, lang, {}});
        // The result is not checked here, since the languages are the subject of other tests. The
        // call has to precede the rig, because the captions decide how much room the controls
        // need.
        InstallTranslations();
        ProgramRig r;
        QStringList clipped;
        TextForm* form = Activated(r.commands.New());
        QVERIFY(form);
        clipped += Clipped(form);
        // The new note is given up before the edit view opens, so Editor() below returns the form
        // for note 1. The two views have different captions and controls and are measured one by
        // one.
        Press(form->cmdCan);
        r.commands.Choose(r.bar().mnuEdit, 1);
        QVERIFY(r.commands.Editor());
        clipped += Clipped(r.commands.Editor());
        {
            PromptScript script(r.commands.gate());
            // Only the first prompt is measured. The reference to clipped stays valid, as the
            // script runs within this block.
            script.Then([&](PasswordPrompt& p) {
                clipped += Clipped(&p);
                QTest::mouseClick(p.cmdCan, Qt::LeftButton);
            });
            r.commands.Click(2);
        }
        // The about window is measured while it shows the statistics, whose sentences hold numbers
        // and are longer in German.
        r.bar().mnuUS->trigger();
        About* about = r.desktop->about().Loaded();
        QVERIFY(about);
        clipped += Clipped(about);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
    }

    // Yes, No and OK of a real message box come from Qt's own catalogue, the program's own
    // buttons from the program's; the title is the program's name in every language.
    void realMessageBoxesSpeakTheLanguage_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<Dialogs::Buttons>("buttons");
        QTest::addColumn<QString>("seen");
        // The expected text is sorted like the one AskForReal returns, and "&" comes before
        // letters. The ampersands mark the shortcut keys and differ by language, so they are
        // compared too.
        QTest::newRow("German Yes/No")
            << "de_DE.UTF-8" << Dialogs::Buttons::YesNo << "&Ja|&Nein|Quillet v1.0";
        QTest::newRow("German Retry/Exit Anyway") << "de_DE.UTF-8" << Dialogs::Buttons::RetryOrExit
                                                  << "Quillet v1.0|Trotzdem beenden|Wiederholen";
        QTest::newRow("English Yes/No")
            << "en_US.UTF-8" << Dialogs::Buttons::YesNo << "&No|&Yes|Quillet v1.0";
        QTest::newRow("English Retry/Exit Anyway")
            << "C" << Dialogs::Buttons::RetryOrExit << "Exit Anyway|Quillet v1.0|Retry";
    }
    void realMessageBoxesSpeakTheLanguage() {
        QFETCH(QString, lang);
        QFETCH(Dialogs::Buttons, buttons);
        QFETCH(QString, seen);
        Apply({{}, {}, lang, {}});
        InstallTranslations();
        // Nothing of the program is built for this: the box is made by the real dialogs class, and
        // the translations installed above are all it depends on.
        QCOMPARE(AskForReal(buttons), seen);
    }

    // What the store says of a file it cannot read goes into a message box: in the same
    // language as the box.
    void theStoresReasonsSpeakTheLanguage_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("problem");
        QTest::newRow("German") << "de_DE.UTF-8"
                                << "Zeile 2: eine Zeile ist weder ein Abschnitt noch ein Schlüssel";
        QTest::newRow("English") << "C.UTF-8"
                                 << "line 2: a line is neither a section nor a key";
    }
    void theStoresReasonsSpeakTheLanguage() {
        QFETCH(QString, lang);
        QFETCH(QString, problem);
        Apply({{}, {}, lang, {}});
        InstallTranslations();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Quillet v1.0.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The second line has neither brackets nor an equals sign, so it is the one the message
        // must name. The section in front of it is sound and shows that lines are counted from 1.
        file.write("[Notes]\nno equals sign here\n");
        // The file is closed before the store reads it, so that the buffered text is really on
        // disk.
        file.close();
        // The translations are installed by now. A store opened before them could put its reason
        // into words in English.
        const SettingsStore store(path);
        QCOMPARE(store.LoadProblem(), problem);
    }

private:
    // The folder is deleted together with this object, so it outlasts the tests that work with
    // XDG_CONFIG_HOME pointing to it.
    QTemporaryDir config_;
};

// The tests build real windows and message boxes, so this main function creates a full application
// object and needs a platform to show them on, if only an offscreen one.
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
