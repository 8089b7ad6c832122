// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzztargets.h"
#include "scratch.h"

#include "bar/main.h"
#include "bar/picturebox.h"
#include "platform/picturefile.h"
#include "shared/fakes/fakeservices.h"
#include "store/options.h"
#include "store/settingsstore.h"

#include <QFile>

#include <memory>

namespace quillet::fuzz {

namespace {

struct Bar : FakeServices {
    SettingsStore store{FreshScratchFolder() + QLatin1String("/w.ini")};
    std::unique_ptr<Main> bar;

    Bar() {
        bar = std::make_unique<Main>(For(store));
        bar->endProcess = [] {};
    }
};

} // namespace

// Any bytes as the wallpaper file: read within the limits or refused, and tiled when read.
int WallpaperFile(const uint8_t* data, size_t size) {
    // Never destroyed: its windows must not outlive the application object at exit.
    static Bar& bench = *new Bar;
    const QString path = FreshScratchFolder() + QLatin1String("/wallpaper");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
            return 0;
        }
    }
    const auto picture = ReadPictureFile(path);
    if (picture) {
        Check(!picture->isNull() && picture->width() <= PictureLimits::kMaxSide &&
                  picture->height() <= PictureLimits::kMaxSide &&
                  qint64(picture->width()) * picture->height() <= PictureLimits::kMaxPixels,
              "a picture read is within the limits");
    }
    // The bar papers itself with whatever the option names, read or refused.
    WriteOption(bench.store, Option::Wallpaper, path);
    bench.bar->PaintBarBackground({bench.bar->mainpic, bench.bar->pic_bg});
    return 0;
}

} // namespace quillet::fuzz
