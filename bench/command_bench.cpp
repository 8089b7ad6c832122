// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that change a full bar of 999 notes (a third locked, a third with reminders):
// wall time from the command to its commit on disk, for Delete of one note, saving a changed
// plain note, and Delete All.
#include "figure.h"

#include "app/commands.h"
#include "bar/main.h"
#include "editing/notetextbox.h"
#include "editing/textform.h"
#include "shared/appstate.h"
#include "shared/fakes/fakeservices.h"
#include "store/notekeys.h"
#include "store/options.h"
#include "store/secrets.h"
#include "store/settingsstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace quillet;

namespace {

// Times three commands against a bar of 999 seeded notes and prints their cost with a pass or miss
// against a budget. Each Rig seeds its own store and loads a bar and its commands on it. The first
// Rig serves the saves and then the single deletes, both reported as medians; Delete All runs once
// on a fresh Rig, so it meets all 999 notes. CurrentNote is the shared state that picks the
// target, so it is set before each edit or delete.
constexpr int kNotesCount = 999;
constexpr int kRounds = 7;

void Seed(SettingsStore& s) {
    s.WriteValue(kTimes, NoteKey(0), QString());
    // One verifier at minimal cost serves all 333 locked notes, so seeding derives a key only
    // once.
    const QString lock = MakeVerifier(QStringLiteral("pw"), KdfCost::Minimal()).value_or(QString());
    int record = 1;
    for (int n = 1; n <= kNotesCount; ++n) {
        s.WriteValue(kNotes, NoteKey(n), QStringLiteral("note number %1").arg(n));
        if (n % 3 == 0) {
            s.WriteValue(kOptions, NoteKey(n), lock);
        } else if (n % 3 == 1) {
            // Records have their own numbering: notes 1, 4, 7 up to 997 fill keys 1 to 333 without
            // gaps.
            s.WriteValue(kTimes, NoteKey(record++),
                         ReminderRecord::Make("12/24/2099", "18:30:00", NoteKey(n)));
        }
    }
    WriteOptionSwitch(s, Option::Visible, true);
    s.Commit();
}

// Takes a copy, so the caller's order stays. The list must not be empty; seven rounds give index
// 3.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F> double Ms(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// A plain note: neither locked nor with a reminder, and far from the end of the bar.
int PlainNote(int round) {
    // Gives 500, 497 down to 482, each leaving 2 when divided by 3, which Seed leaves plain. Going
    // down keeps later targets below the notes already deleted.
    return 500 - 3 * round;
}

// A bar of 999 notes on a store of its own, with the commands wired as the program wires them.
struct Rig : FakeServices {
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("Quillet v1.0.ini"))};
    std::unique_ptr<Main> bar;
    std::unique_ptr<Commands> commands;

    Rig() {
        Seed(store);
        bar = std::make_unique<Main>(For(store));
        bar->endProcess = [] {};
        bar->Form_Load();
        bar->tmr.stop();
        commands = std::make_unique<Commands>(*bar, Commands::Reminders::Off);
    }
    // The commands refer to the bar, so they go first.
    ~Rig() {
        commands.reset();
        bar.reset();
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<double> saves;
    std::vector<double> deleteOne;
    {
        Rig rig;
        for (int round = 0; round < kRounds; ++round) {
            CurrentNote = qint16(PlainNote(round));
            rig.commands->readEdit().mnuEdit_Click();
            TextForm* editor = rig.commands->notes().OpenEditor();
            editor->txt->SetText(QStringLiteral("changed in round %1").arg(round));
            saves.push_back(Ms([&] {
                editor->cmdOk->click();
                // The commit is inside the timed part, while opening the editor and setting its
                // text are not.
                rig.store.Commit();
            }));
            QCoreApplication::processEvents();
        }
        for (int round = 0; round < kRounds; ++round) {
            CurrentNote = qint16(PlainNote(round));
            const int commits = rig.store.CommitCount();
            deleteOne.push_back(Ms([&] { rig.commands->deletes().mnuDelete_Click(); }));
            // Delete has to commit by itself, exactly once, or its time would not include the disk
            // write.
            if (rig.store.CommitCount() != commits + 1) {
                std::fprintf(stderr, "Delete did not commit once\n");
                return 1;
            }
        }
    }
    Rig rig;
    rig.dialogs.answers = {Dialogs::Answer::Yes};
    const double deleteAll = Ms([&] { rig.commands->deletes().mnuDelAll_Click(); });
    // One panel remains on a bar emptied of its notes.
    if (rig.bar->PanelCount() != 1) {
        std::fprintf(stderr, "Delete All left panels behind\n");
        return 1;
    }

    const double one = Median(deleteOne);
    const double save = Median(saves);
    std::printf("\ncommands on a full bar (offscreen), wall time incl. the commit: save %.1f ms, "
                "Delete %.1f ms (medians of %d), Delete All %.1f ms\n",
                save, one, kRounds, deleteAll);
    // A missed budget only prints MISS; the exit code is 1 only when a command misbehaves.
    bench::PrintFigure("Delete All with 999 notes; Delete of one of 999",
                       bench::Format("%.1f ms; %.1f ms", deleteAll, one), "<= 300 ms; <= 30 ms",
                       deleteAll <= 300 && one <= 30);
    bench::PrintFigure("save of a plain note with 999 notes present",
                       bench::Format("%.1f ms", save), "<= 30 ms", save <= 30);
    return 0;
}
