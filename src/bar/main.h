// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bar/notepanel.h"
#include "platform/picturefile.h"
#include "shared/services.h"
#include "store/storecontent.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace quillet {

class MotionPlayer;
struct Motion;

// The bar window "Notes": a narrow tool window hanging from the top-right corner of the screen
// with one panel per note on a strip that scrolls and rolls inside it.
class Main final : public QWidget, private PanelMouse {
    Q_OBJECT
public:
    explicit Main(const Services& services, QWidget* parent = nullptr);
    ~Main() override;

    // How the start ended, for whoever shows the bar.
    enum class StartEnd { SlidIn, Hidden, Early };
    // Everything start-up does after the single-instance check, in its order.
    StartEnd Form_Load();

    // Builds note panel n = PanelCount() from the store; false for any other n. Options that
    // cannot be read give the panel their defaults.
    // `reminded` may carry a scan of the records made for this very start-up.
    bool BuildPanel(int n, const RemindedNotes* reminded = nullptr);
    // Adds panel n = PanelCount() below the last one, styled like the template, not yet visible.
    NotePanel* AddPanel();
    // Destroys the last panel and shortens the strip by one step.
    void RemoveLastPanel();
    // Repaints note n's panel from the store in its current style.
    // `reminded`, when the caller knows it, saves a pass over every record.
    bool RepaintPanel(int n, const RemindedNotes* reminded = nullptr);
    // After content from outside was merged into the store: every panel as start-up would
    // build it from the store, the panels of notes still being written kept last, the stored
    // look applied, and CurrentNote and whatever holds a note number (notesRenumbered) moved
    // with their notes.
    void RebuildFromStore(const NoteRenumbering& map);
    void pic_bg_Resize();

    // The number of elements of the panel array, the template included (N + 1). Like Panel,
    // it first builds the panels start-up left for after the first paint, so that whoever asks
    // sees every stored note's panel.
    int PanelCount();
    NotePanel* Panel(int n);
    // Builds the panels of a large store that start-up left for after the first paint (those
    // below the first screenful), once; nothing when there are none.
    void CompletePanels();
    const PanelPainter& Painter() const { return painter_; }
    const Services& services() const { return services_; }

    // The strip's top and the window's left edge, in twips; the twips value is the truth.
    int StripTop() const { return pic_bg->GeometryTwips().y(); }
    void SetStripTop(int twips);
    // The whole strip's height: start-up's panels left for later are built first.
    int StripHeight();
    void SetStripHeight(int twips);
    int WindowLeft() const { return leftTwips_; }
    void SetWindowLeft(int twips);
    // The window's top on the screen, in twips: the top of the work area.
    int WindowTop() const { return topTwips_; }
    // The right edge of the work area the bar hangs in, in twips on the virtual desktop.
    int ScreenRight() const;
    // Height of a panel step on the strip: template height + 50.
    int PanelStep() const;

    // Puts the bar at its place at the right screen edge (start-up step "place the window"):
    // the top-right corner of the primary monitor's work area. Again whenever that changes.
    void PlaceWindow();
    // The height of mainpic in twips: the client area the window manager really gives, in whole
    // pixels, so `down` always lies inside; the designed height where that is what it gives.
    int MainpicHeight() const { return mainpic->GeometryTwips().height(); }

    // Scrolling and the slides (motion in steps of twips, shown by the motion player).
    void SlideIn(bool visible);
    void SlideOut();
    void down_MouseDown();
    void down_MouseUp();
    void up_MouseDown();
    void up_MouseUp();
    void mnuDes_Click();
    // Moves the strip by about `twips` (down when positive) with the arrows' steps and within
    // their limits: what the wheel and the keyboard scroll with. Turns that come while it moves
    // add to the way still to go.
    void ScrollBy(int twips);
    // True while an arrow is held.
    bool ScrollActive = false;
    void SetMotionPlayer(std::unique_ptr<MotionPlayer> player);

    // Mouse handling. The popups open with their right edge at the pointer.
    void mainpic_MouseDown(Qt::MouseButton button, QPoint globalPos);
    void pic_bg_MouseDown(Qt::MouseButton button, QPoint globalPos);
    void pic_MouseDown(int n, Qt::MouseButton button, QPoint globalPos);
    void pic_Click(int n);
    void pic_DblClick(int n);
    static void PopUpAt(QMenu* menu, QPoint globalPos);

    // The keyboard: the Menu key or Shift+F10 opens the bar menu at the bar, or the note menu of
    // the panel that has the focus; the arrow keys move the focus between panels; Enter and
    // Space read the focused note; Esc takes the focus off the panels.
    NotePanel* FocusedPanel() const;
    void FocusPanel(int n);

    // Appearance options.
    void mnuAOT_Click();
    void mnuWP_Click();
    void mnuCBC_Click();
    void mnuNBC_Click();
    void mnuNTC_Click();
    void mnu3D_Click();
    // Repaint of the bar window: papers mainpic and pic_bg.
    void Form_Paint();
    // Papers the given surfaces with the wallpaper, the colour or the built-in tile.
    void PaintBarBackground(const QList<PictureBox*>& targets);
    // Tiles the picture held by `img` over the target.
    void TilePicture(PictureBox* target);
    const PictureFileCache& Wallpapers() const { return wallpapers_; }

    void mnuHide_Click();
    // The hide command proper, given by the desktop integration that owns the tray icon.
    std::function<void()> hideCommand;
    // Saves, slides the bar out and ends the process; returns only when a test replaced
    // endProcess. When the save fails the user chooses between trying again and ending
    // without the changes.
    void mnuExit_Click();
    // From the first Exit on: later ones, and the store's own report of a failed save, leave
    // the matter to the exit under way.
    bool IsExiting() const { return exiting_; }
    // How the process ends; tests replace it so they survive an exit.
    std::function<void()> endProcess;

    // Controls, named as the program has always named them.
    PictureBox* mainpic = nullptr;
    PictureBox* pic_bg = nullptr;
    std::vector<NotePanel*> pic; // [0] is the template, never shown
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    QLabel* clock = nullptr;
    QLabel* key = nullptr;
    QLabel* img = nullptr;
    QTimer tmr;
    QTimer stat_tmr;

    // Popup menus and their items.
    QMenu* mnuPopUp = nullptr;
    QMenu* mnuPopUp2 = nullptr;
    QMenu* mnuPopUp3 = nullptr;
    QMenu* mnuA = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuDelAll = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuUS = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuHide = nullptr;
    QAction* mnuCBC = nullptr;
    QAction* mnuWP = nullptr;
    QAction* mnuAOT = nullptr;
    QAction* mnuAutorun = nullptr;
    QAction* mnu3D = nullptr;
    QAction* mnuDes = nullptr;
    QAction* mnuNBC = nullptr;
    QAction* mnuNTC = nullptr;
    QAction* mnuSync = nullptr;
    QAction* mnuRead = nullptr;
    QAction* mnuEdit = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuShow = nullptr;
    QAction* mnuSExit = nullptr;

signals:
    // Told by the delete commands so that windows holding a note number (the editor) follow
    // it: the last note moved from number `from` into number `to`.
    void noteMoved(int from, int to);
    // Note n was deleted (before any move into its number).
    void noteDeleted(int n);
    void allNotesDeleted();
    // A new note was cancelled after a delete had moved its empty panel into number n: the
    // empty note there is to be deleted like any other.
    void newNoteWithdrawn(int n);
    // The store took in content from outside and the panels were built again: old note n is
    // now note map.Follow(n), or gone when that is 0.
    void notesRenumbered(const NoteRenumbering& map);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // True once every change is on disk; false when the user chose to end without them.
    bool SaveBeforeExit();
    void setupWindow();
    void setupControls();
    void setupMenus();
    void setupTemplatePanel();
    void setupMouse();
    void setupKeyboard();
    void OpenMenuFromKeyboard();
    void MovePanelFocus(int pressed);
    void EnsureVisible(const NotePanel* panel);
    void PanelPressed(int n, QMouseEvent* event) override;
    void PanelClicked(int n) override;
    void PanelDoubleClicked(int n) override;
    void PanelMenuRequested(int n) override;
    void WatchRepaints();
    void ApplyWindowGeometry();
    // The work area changed: the bar goes to its new corner.
    void ScreenChanged();
    // Sizes mainpic to the client area and puts `down` at its bottom.
    void FitInside(int clientHeightPx);
    void SlideOnScreen();
    void Scroll(int stepTwips, std::function<bool()> atLimit);
    void RenderMotion();
    // Plays a motion through the player, counting the motions under way.
    void Play(Motion motion);
    void HoldPicture(const PicturePart& picture);
    void RecolourPanels(const std::optional<QColor>& back, const std::optional<QColor>& text);
    void RunTolerantSteps();
    void ApplyStoredLook();
    void DropLastPanel();
    // Start-up builds the panels a screen can show before the first paint; these are the rest.
    struct PendingPanels {
        int next = 0;
        int last = 0;
        RemindedNotes reminded;
    };
    std::optional<PendingPanels> pendingPanels_;
    bool BuildsPanelNow() const;
    // The strip's height as it is now, while panels are being built.
    int StripHeightNow() const { return pic_bg->GeometryTwips().height(); }
    StartEnd RunStoppingSteps();

    Services services_;
    PanelPainter painter_;
    QImage tile_;
    PicturePart imgPicture_;
    PictureFileCache wallpapers_;
    std::unique_ptr<MotionPlayer> player_;
    bool watchingRepaints_ = false;
    bool watchingFrame_ = false;
    int motions_ = 0;
    bool exiting_ = false;
    // The wheel's way still to go, in twips, and what it turned that makes no whole twip yet
    // (in 120ths of a twip).
    int wheelTwips_ = 0;
    int wheelRest_ = 0;
    bool wheelMoving_ = false;
    int leftTwips_ = 0;
    int topTwips_ = 0;
    // The work area the bar was last placed in.
    QRect placedArea_;
    int heightTwips_ = 3195 + 420;
    // mainpic's height as designed for this screen: its height less 740.
    int designMainpicTwips_ = 3255;
    // The top of `down`, read at every new panel; also its "topTwips" property.
    int downTopTwips_ = 2880;
};

} // namespace quillet
