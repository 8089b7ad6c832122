// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar/main.h"

#include "bar/artwork.h"
#include "bar/motion.h"
#include "platform/clock.h"
#include "platform/decorations.h"
#include "platform/dialogs.h"
#include "platform/screen.h"
#include "platform/stacking.h"
#include "platform/twips.h"
#include "platform/windowlook.h"
#include "shared/appstate.h"
#include "store/notekeys.h"
#include "store/options.h"
#include "store/settingsstore.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

#include <cstdlib>
#include <limits>

namespace quillet {

namespace {

constexpr int kOuterWidth = 870;     // the window from frame edge to frame edge
constexpr int kClientWidth = 780;    // as designed
constexpr int kClientHeight = 3195;  // as designed; start-up fits it to the screen
constexpr int kDesignFrame = 45;     // a tool window frame at each side
constexpr int kHeightBelowBar = 420; // the window is the screen height less this
constexpr int kMainpicLess = 740;    // mainpic is the screen height less this
constexpr int kDownGap = 60;         // between `down` and the bottom of mainpic
constexpr int kMainpicWidth = 855;   // the widest surface of the bar
constexpr int kStripBase = 300;      // strip height with no panel
constexpr int kPanelGap = 50;        // between panels on the strip

} // namespace

Main::Main(const Services& services, QWidget* parent)
    : QWidget(parent), services_(services), painter_(Artwork::Clock(), Artwork::Key()),
      tile_(Artwork::BackgroundTile()), imgPicture_{tile_, Artwork::LogicalSize(tile_)},
      // A wallpaper is tiled from the top-left corner at its natural size: no more of its width
      // than the bar's can ever show, though all of its rows may, down a tall strip.
      wallpapers_(QSize(TwipsToPx(kMainpicWidth), PictureLimits::kMaxSide)),
      player_(std::make_unique<TimedPlayer>()) {
    endProcess = [] { std::_Exit(0); };
    setupWindow();
    setupControls();
    setupTemplatePanel();
    setupMenus();
    setupMouse();
    // Monitors, their modes and the work area may change while the bar runs: it goes back to
    // its corner, never left where no screen shows it.
    connect(services_.screen, &ScreenInfo::changed, this, &Main::ScreenChanged);
    setupKeyboard();
    if (services_.store) {
        connect(services_.store, &SettingsStore::merged, this, &Main::RebuildFromStore);
    }
}

Main::~Main() = default;

void Main::setupWindow() {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Notes"));
    setWindowIcon(Artwork::WindowIcon());
    // A fixed tool window with a close box only.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(UiFont(8));
    setFixedSize(TwipsToPx(kClientWidth), TwipsToPx(kClientHeight));
    leftTwips_ = 0;
}

void Main::setupControls() {
    mainpic = new PictureBox(this);
    mainpic->setObjectName(QStringLiteral("mainpic"));
    mainpic->SetGeometryTwips({0, 0, kMainpicWidth, 3255});

    pic_bg = new PictureBox(mainpic);
    pic_bg->setObjectName(QStringLiteral("pic_bg"));
    pic_bg->SetGeometryTwips({0, 0, 735, kStripBase});

    // The arrows lie above the strip, so they stay clickable where the strip passes under them.
    // Each shows the direction it moves the panels: `up` points down, `down` points up.
    auto makeArrow = [this](const char* name, const QImage& picture, int top) {
        auto* b = new QToolButton(mainpic);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(QIcon(QPixmap::fromImage(picture)));
        b->setIconSize(Artwork::LogicalSize(picture));
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(TwipsToPx(QRect(20, top, 735, 255)));
        b->hide();
        return b;
    };
    up = makeArrow("up", Artwork::ArrowDown(), 0);
    down = makeArrow("down", Artwork::ArrowUp(), downTopTwips_);
    down->setProperty("topTwips", downTopTwips_);

    auto makeImage = [this](const char* name, const QImage& picture, QPoint at) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setPixmap(QPixmap::fromImage(picture));
        l->move(TwipsToPx(at.x()), TwipsToPx(at.y()));
        l->hide();
        return l;
    };
    clock = makeImage("clock", painter_.ClockPicture(), {240, 840});
    key = makeImage("key", painter_.KeyPicture(), {240, 600});
    img = makeImage("img", tile_, {0, 0});

    tmr.setObjectName(QStringLiteral("tmr"));
    tmr.setInterval(10);
    stat_tmr.setObjectName(QStringLiteral("stat_tmr"));
    stat_tmr.setInterval(60000);
    stat_tmr.start();
}

void Main::setupTemplatePanel() {
    auto* t = new NotePanel(0, pic_bg);
    t->SetGeometryTwips({0, 0, 735, 255});
    t->SetForeColor(Qt::white);
    t->SetBorder(true);
    t->hide();
    pic.push_back(t);
}

int Main::PanelCount() {
    CompletePanels();
    return int(pic.size());
}

NotePanel* Main::Panel(int n) {
    return n >= 0 && n < PanelCount() ? pic[size_t(n)] : nullptr;
}

int Main::StripHeight() {
    CompletePanels();
    return StripHeightNow();
}

void Main::CompletePanels() {
    if (!pendingPanels_) {
        return;
    }
    // Taken first: building goes through PanelCount, which must not start over.
    const PendingPanels pending = *pendingPanels_;
    pendingPanels_.reset();
    for (int n = pending.next; n <= pending.last; ++n) {
        if (!BuildPanel(n, &pending.reminded)) {
            break;
        }
    }
    // The strip was papered as tall as it was when shown.
    PaintBarBackground({pic_bg});
}

int Main::PanelStep() const {
    return pic[0]->GeometryTwips().height() + kPanelGap;
}

int Main::ScreenRight() const {
    const QRect area = services_.screen->AreaTwips();
    return area.x() + area.width();
}

NotePanel* Main::AddPanel() {
    CompletePanels();
    const NotePanel* t = pic[0];
    const NotePanel* prev = pic.back();
    // A new child stays hidden until it is shown: no hide() needed.
    auto* p = new NotePanel(PanelCount(), pic_bg, this);
    const QRect prevGeometry = prev->GeometryTwips();
    p->SetGeometryTwips({20, prevGeometry.y() + prevGeometry.height() + kPanelGap,
                         t->GeometryTwips().width(), t->GeometryTwips().height()});
    p->SetForeColor(t->ForeColor());
    p->SetBackColor(t->BackColor());
    p->SetBorder(prev->HasBorder());
    p->setCursor(t->cursor());
    pic.push_back(p);
    return p;
}

void Main::RemoveLastPanel() {
    if (PanelCount() <= 1) {
        return;
    }
    delete pic.back();
    pic.pop_back();
    SetStripHeight(StripHeightNow() - PanelStep());
}

bool Main::BuildPanel(int n, const RemindedNotes* reminded) {
    if (n != PanelCount()) {
        return false;
    }
    // Read for every panel, as the store may say otherwise for each. A value that cannot be read
    // stands for its default: one bad option must not hide every note behind it.
    const SettingsStore& store = *services_.store;
    const QColor back = NoteColour(store, Option::NoteBack);
    const QColor text = NoteColour(store, Option::NoteText);
    const bool border = ReadOptionSwitch(store, Option::Border3D);
    NotePanel* p = AddPanel();
    p->SetBorder(border);
    painter_.Paint(*p, StyleFromStore(store, n, reminded), back, text,
                   store.ReadValue(kNotes, NoteKey(n)));
    SetStripHeight(StripHeightNow() + PanelStep());
    p->show();
    mnuDelAll->setEnabled(true);
    mnu3D->setChecked(p->HasBorder());
    return true;
}

bool Main::RepaintPanel(int n, const RemindedNotes* reminded) {
    NotePanel* p = Panel(n);
    if (!p || n <= 0) {
        return false;
    }
    painter_.Paint(*p, n, *services_.store, reminded);
    return true;
}

void Main::SetStripTop(int twips) {
    pic_bg->SetTopTwips(twips);
}

void Main::SetStripHeight(int twips) {
    if (twips == StripHeightNow()) {
        return;
    }
    pic_bg->SetHeightTwips(twips);
    pic_bg_Resize();
}

void Main::pic_bg_Resize() {
    if (StripHeightNow() > downTopTwips_) {
        up->show();
        down->show();
    } else if (StripHeightNow() < downTopTwips_) {
        SetStripTop(0);
        up->hide();
        down->hide();
    }
}

void Main::SetWindowLeft(int twips) {
    leftTwips_ = twips;
    move(TwipsToPx(twips), TwipsToPx(topTwips_));
}

void Main::ScreenChanged() {
    // Screens tell of changes that leave the work area as it was (another monitor's mode); a
    // slide under way is not to be cut short for those.
    if (services_.screen->AreaTwips() != placedArea_) {
        PlaceWindow();
    }
}

void Main::PlaceWindow() {
    const QRect area = services_.screen->AreaTwips();
    placedArea_ = area;
    leftTwips_ = area.x() + area.width() - kOuterWidth;
    topTwips_ = area.y();
    heightTwips_ = area.height() - kHeightBelowBar;
    designMainpicTwips_ = area.height() - kMainpicLess;
    ApplyWindowGeometry();
}

void Main::ApplyWindowGeometry() {
    // The window manager draws the frame; size the client so the outer edges land where the
    // bar belongs whatever frame it draws. Until it has framed the window, the design's frame.
    const bool framed = windowHandle() && isVisible();
    const QMargins frame = framed
                               ? windowHandle()->frameMargins()
                               : QMargins(TwipsToPx(kDesignFrame), 0, TwipsToPx(kDesignFrame), 0);
    const int outerW = TwipsToPx(kOuterWidth);
    const int outerH = TwipsToPx(heightTwips_);
    const int clientH = qMax(1, outerH - frame.top() - frame.bottom());
    setFixedSize(qMax(1, outerW - frame.left() - frame.right()), clientH);
    move(TwipsToPx(leftTwips_), TwipsToPx(topTwips_));
    FitInside(framed ? clientH : TwipsToPx(designMainpicTwips_));
}

void Main::FitInside(int clientHeightPx) {
    // The design's frame allowance holds for a thin title bar; a taller one (or a scale that
    // rounds it otherwise) would leave `down` outside the window, or a strip below mainpic.
    const int height = TwipsToPx(designMainpicTwips_) == clientHeightPx ? designMainpicTwips_
                                                                        : PxToTwips(clientHeightPx);
    const QRect m = mainpic->GeometryTwips();
    if (m.height() != height) {
        mainpic->SetGeometryTwips({m.x(), m.y(), m.width(), height});
    }
    const int downTop = height - 255 - kDownGap;
    if (downTop == downTopTwips_) {
        return;
    }
    downTopTwips_ = downTop;
    down->setProperty("topTwips", downTopTwips_);
    down->setGeometry(TwipsToPx(QRect(20, downTopTwips_, 735, 255)));
    // The arrows follow the new place of `down`. A strip that now fits goes back to its start,
    // but not in the middle of a motion, which would lose its sequence.
    if (StripHeightNow() > downTopTwips_) {
        up->show();
        down->show();
    } else if (StripHeightNow() < downTopTwips_) {
        if (motions_ == 0) {
            SetStripTop(0);
        }
        up->hide();
        down->hide();
    }
}

void Main::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    WatchRepaints();
    Form_Paint();
    // The frame is known only once the window manager has framed the window; it tells when it
    // gives another one.
    if (!watchingFrame_) {
        watchingFrame_ = true;
        WatchFrame(this, [this] {
            if (isVisible()) {
                ApplyWindowGeometry();
            }
        });
    }
    for (int ms : {0, 50, 250, 1000}) {
        QTimer::singleShot(ms, this, [this] {
            if (isVisible()) {
                ApplyWindowGeometry();
            }
        });
    }
}

Main::StartEnd Main::Form_Load() {
    SettingsStore& store = *services_.store;
    const auto starts = ReadOptionNumber(store, Option::StartCount);
    // A count edited up to the top of 64 bits stays there instead of wrapping round.
    const qint64 counted = !starts ? 1 : *starts + (*starts < std::numeric_limits<qint64>::max());
    WriteOptionNumber(store, Option::StartCount, counted);
    pic[0]->setCursor(Artwork::HandCursor());
    store.WriteValue(kTimes, NoteKey(0), QString());
    if (ReadOption(store, Option::FirstUse).isEmpty()) {
        WriteOption(store, Option::FirstUse,
                    services_.dates->ShortDate(services_.clock->Now().date()));
    }
    RunTolerantSteps();
    return RunStoppingSteps();
}

void Main::RunTolerantSteps() {
    const SettingsStore& store = *services_.store;
    if (ReadOptionSwitch(store, Option::AlwaysOnTop)) {
        mnuAOT_Click();
    }
    tmr.start();
    if (const auto bc = ReadOptionColour(store, Option::BarColour)) {
        pic_bg->SetBackColor(ColourFromNumber(*bc));
        mainpic->SetBackColor(ColourFromNumber(*bc));
    }
    img->move(0, TwipsToPx(services_.screen->SizeTwips().height()));
    PlaceWindow();
    if (ReadOptionNumber(store, Option::Autorun) == 1) {
        mnuAutorun->setChecked(true);
    }
}

Main::StartEnd Main::RunStoppingSteps() {
    const SettingsStore& store = *services_.store;
    const auto notes = store.CountKeys(kNotes);
    if (!notes) {
        return StartEnd::Early;
    }
    // Note keys have three digits; a store with more keys than that holds no more notes.
    const int count = qMin(*notes, kMaxNotes);
    const RemindedNotes reminded = RemindedNotes::Scan(store);
    for (int n = 1; n <= count; ++n) {
        if (n > 1 && !BuildsPanelNow()) {
            // A thousand widgets take longer to make and show than the bar takes to paint; the
            // ones below the first screenful wait until it is painted, or until anything asks
            // for a panel.
            pendingPanels_ = PendingPanels{n, count, reminded};
            break;
        }
        if (!BuildPanel(n, &reminded)) {
            return StartEnd::Early;
        }
    }
    const auto visible = ReadOptionYesNo(store, Option::Visible);
    if (!visible) {
        return StartEnd::Early;
    }
    SlideIn(*visible);
    return *visible ? StartEnd::SlidIn : StartEnd::Hidden;
}

bool Main::BuildsPanelNow() const {
    // The strip starts at the top of the bar, and no bar is taller than its screen: panels
    // that start below the screen's height are out of sight, whatever frame the bar gets.
    return StripHeightNow() < services_.screen->SizeTwips().height() + PanelStep();
}

void Main::mnuAOT_Click() {
    const bool on = !mnuAOT->isChecked();
    mnuAOT->setChecked(on);
    services_.stacking->SetTopmost(this, on);
    WriteOptionSwitch(*services_.store, Option::AlwaysOnTop, on);
}

void Main::SlideIn(bool visible) {
    if (!visible) {
        mnuHide_Click();
        return;
    }
    SlideOnScreen();
}

void Main::mnuHide_Click() {
    if (hideCommand) {
        hideCommand();
        return;
    }
    // Without a tray icon to come back from, hiding would strand the notes: stay on screen.
    show();
}

void Main::mnuExit_Click() {
    // An Exit from the tray menu while the question below is open is the same exit.
    if (exiting_) {
        return;
    }
    exiting_ = true;
    // Every change is stored when made and normally on disk already; a disk that refused it
    // must not lose it silently now that there is no later to save it in.
    const bool saved = SaveBeforeExit();
    SlideOut();
    // The slide delivers events; whatever they changed goes to disk too.
    if (saved) {
        SaveBeforeExit();
    }
    endProcess();
    exiting_ = false;
}

bool Main::SaveBeforeExit() {
    SettingsStore& store = *services_.store;
    // The end leaves the INI file holding everything, and no journal beside it.
    while (!store.CommitWhole()) {
        const QString text = tr("Changes cannot be saved: %1. If Quillet ends now, they are lost. "
                                "Choose Retry once the disk can take them again, or Exit Anyway to "
                                "end without them.")
                                 .arg(store.CommitProblem());
        if (services_.dialogs->MessageBox(this, text, Dialogs::Icon::Stop,
                                          Dialogs::Buttons::RetryOrExit) !=
            Dialogs::Answer::Retry) {
            return false;
        }
    }
    return true;
}

void Main::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The bar has no taskbar button to come back from: a window manager that minimizes it
    // anyway (some draw a minimize button on every frame) would leave the notes unreachable.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
        });
    }
}

void Main::closeEvent(QCloseEvent* event) {
    event->ignore();
    mnuExit_Click();
}

} // namespace quillet
