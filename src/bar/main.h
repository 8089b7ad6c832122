#pragma once

#include "bar/notepanel.h"
#include "platform/picturefile.h"
#include "shared/services.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace quillet {

class MotionPlayer;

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
    void pic_bg_Resize();

    // The number of elements of the panel array, the template included (N + 1).
    int PanelCount() const { return int(pic.size()); }
    NotePanel* Panel(int n) const;
    const PanelPainter& Painter() const { return painter_; }
    const Services& services() const { return services_; }

    // The strip's top and the window's left edge, in twips; the twips value is the truth.
    int StripTop() const { return pic_bg->GeometryTwips().y(); }
    void SetStripTop(int twips);
    int StripHeight() const { return pic_bg->GeometryTwips().height(); }
    void SetStripHeight(int twips);
    int WindowLeft() const { return leftTwips_; }
    void SetWindowLeft(int twips);
    int ScreenWidth() const;
    // Height of a panel step on the strip: template height + 50.
    int PanelStep() const;

    // Puts the bar at its place at the right screen edge (start-up step "place the window").
    void PlaceWindow();

    // Scrolling and the slides (motion in steps of twips, shown by the motion player).
    void SlideIn(bool visible);
    void SlideOut();
    void down_MouseDown();
    void down_MouseUp();
    void up_MouseDown();
    void up_MouseUp();
    void mnuDes_Click();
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
    // Slides the bar out and ends the process; returns only when a test replaced endProcess.
    void mnuExit_Click();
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

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupWindow();
    void setupControls();
    void setupMenus();
    void setupTemplatePanel();
    void setupMouse();
    void PanelPressed(int n, QMouseEvent* event) override;
    void PanelClicked(int n) override;
    void PanelDoubleClicked(int n) override;
    void WatchRepaints();
    void ApplyWindowGeometry();
    void SlideOnScreen();
    void Scroll(int stepTwips, std::function<bool()> atLimit);
    void RenderMotion();
    void HoldPicture(const PicturePart& picture);
    void RecolourPanels(const std::optional<QColor>& back, const std::optional<QColor>& text);
    void RunTolerantSteps();
    StartEnd RunStoppingSteps();

    Services services_;
    PanelPainter painter_;
    QImage tile_;
    PicturePart imgPicture_;
    PictureFileCache wallpapers_;
    std::unique_ptr<MotionPlayer> player_;
    bool watchingRepaints_ = false;
    int leftTwips_ = 0;
    int heightTwips_ = 3195 + 420;
    // The top of `down`, read at every new panel; also its "topTwips" property.
    int downTopTwips_ = 2880;
};

} // namespace quillet
