// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/about.h"

#include "bar/artwork.h"
#include "desktop/linklabel.h"
#include "platform/contrast.h"
#include "platform/decorations.h"
#include "platform/links.h"
#include "platform/screen.h"
#include "platform/stacking.h"
#include "platform/twips.h"
#include "platform/windowlook.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrlQuery>

namespace quillet {

namespace {

constexpr int kClientWidth = 3150;
constexpr int kClientHeight = 3855;
const QColor kLinkBlue(0, 0, 255);
const QColor kLogoRed(255, 0, 0);

void Place(QWidget* w, int leftTwips, int topTwips) {
    w->move(TwipsToPx(leftTwips), TwipsToPx(topTwips));
}

// A frame as the classic dialogs drew it: an etched rectangle on the window colour with the
// caption set into its top edge.
class Frame final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        const QFontMetrics fm(font());
        const int mid = fm.height() / 2;
        const QRect box(0, mid, width() - 2, height() - mid - 2);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(box);
        // The light half of the etching: white in the standard palette, softer on a dark one.
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(box.translated(1, 1));
        const QRect caption(8, 0, fm.horizontalAdvance(title()) + 4, fm.height());
        p.fillRect(caption, palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(caption, Qt::AlignCenter, title());
    }
};

void Colour(QLabel* label, QColor colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

QUrl AboutLinks::Programmer() {
    return QUrl(QStringLiteral("mailto:?subject=Quillet%20v1.0"));
}

QUrl AboutLinks::HomePage() {
    return QUrl::fromLocalFile(DocumentPath(QStringLiteral("README.md")));
}

QUrl AboutLinks::Thanks() {
    return QUrl::fromLocalFile(DocumentPath(QStringLiteral("THANKS.md")));
}

QUrl AboutLinks::Friend() {
    // The subject is the user's first line to a friend: in the user's language, encoded so that
    // any letter of it reaches the mail program whole.
    QUrl mail(QStringLiteral("mailto:"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), About::tr("A note from Quillet"));
    mail.setQuery(query);
    return mail;
}

QString AboutLinks::DocumentPath(const QString& name) {
    // A relocated installation keeps its documents beside its program; otherwise they are
    // where the build installed them.
    const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                           QLatin1String("/../" QUILLET_DOCDIR "/") + name);
    const QString installed = QDir::cleanPath(QLatin1String(QUILLET_FULL_DOCDIR "/") + name);
    return QFileInfo::exists(beside) ? beside : installed;
}

About::About(const Services& services, LinkOpener& links, QWidget* parent)
    : QDialog(parent), services_(services), links_(links) {
    setupWindow();
    setupLogo();
    setupCredits();
    setupStatisticsFrame();
    Form_Load();
    // After the stacking flag is set: changing window flags rewrites both of these.
    SetBorderOnly(this);
    SetSkipTaskbar(this);
}

void About::setupWindow() {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About Quillet"));
    // A fixed dialog border and nothing else: no title bar, no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setFont(UiFont(8.25));
    setFixedSize(TwipsToPx(kClientWidth), TwipsToPx(kClientHeight));
    const QPoint centred = services_.screen->CentredTwips({kClientWidth, kClientHeight});
    move(TwipsToPx(centred.x()), TwipsToPx(centred.y()));

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(TwipsToPx(QRect(0, 0, 3135, kClientHeight)));
    QPalette p = Picture1->palette();
    // The logo and the links have colours of their own, made for a light ground: where the
    // palette's highlight text is not light enough for them, the ground is the standard white.
    QColor ground = p.color(QPalette::HighlightedText);
    if (ContrastRatio(ground, kLinkBlue) < 4.5 || ContrastRatio(ground, kLogoRed) < 3.0) {
        ground = Qt::white;
    }
    p.setColor(QPalette::Window, ground);
    Picture1->setPalette(p);
    Picture1->setAutoFillBackground(true);
    // The plain labels take a text colour that reads on that ground, whatever the palette says.
    UseReadableText(Picture1);
}

void About::setupLogo() {
    // "Quillet v1.0": the front of the name in blue, the rest of it and the version in red.
    Label1[1] = PlainLabel("Label1_1", QStringLiteral("Qui"), 600, 120);
    Label1[0] = PlainLabel("Label1_0", QStringLiteral("llet v1.0"), 1080, 120);
    for (QLabel* l : Label1) {
        l->setFont(UiFont(13.5, true));
        l->adjustSize();
    }
    Colour(Label1[1], kLinkBlue);
    Colour(Label1[0], kLogoRed);
}

void About::setupCredits() {
    Label2 = PlainLabel("Label2", tr("Programming by:"), 720, 480);
    Label3 = Link("Label3", tr("The Quillet developers"), 720, 720);
    Label3->setCursor(Artwork::HandCursor());
    Label4 = PlainLabel("Label4", tr("Quillet HomePage:"), 720, 960);
    Label5 = Link("Label5", QStringLiteral("README.md"), 720, 1200);
    Label12 = PlainLabel("Label12", tr("Special Thanks to:"), 720, 1440);
    Label13 = Link("Label13", QStringLiteral("The Qt Project"), 720, 1680);
    Label7 = Link("Label7", tr("You, for writing notes"), 720, 1920);
    connect(Label3, &LinkLabel::clicked, this, &About::Label3_Click);
    connect(Label5, &LinkLabel::clicked, this, &About::Label5_Click);
    connect(Label13, &LinkLabel::clicked, this, &About::Label13_Click);
    connect(Label7, &LinkLabel::clicked, this, &About::Label7_Click);

    Command1 = new QPushButton(tr("Close"), Picture1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipsToPx(QRect(720, 2880, 1575, 375)));
    Command1->setDefault(true);
    Command1->setAutoDefault(true);
    Command1->setFocus();
    connect(Command1, &QPushButton::clicked, this, &About::Command1_Click);

    // The closing line names the licence: the dialog has room for two lines and no more.
    Label6 = new QLabel(tr("Free software, GNU GPL 3 or later. Your notes stay on this computer."),
                        Picture1);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setGeometry(TwipsToPx(QRect(240, 3360, 2580, 435)));
    Label6->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label6->setWordWrap(true);
}

void About::setupStatisticsFrame() {
    frm = new Frame(tr("Usage Statistics"), Picture1);
    frm->setObjectName(QStringLiteral("frm"));
    frm->setGeometry(TwipsToPx(QRect(120, 480, 2895, 2295)));
    frm->setFont(UiFont(8.25, true));
    QPalette p = frm->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    frm->setPalette(p);
    frm->setAutoFillBackground(true);
    // On the window colour, the text colour that goes with it (not the dialog's).
    UseReadableText(frm, QPalette::Text);
    frm->hide();

    auto label = [this](const char* name, const QRect& twips, bool wraps) {
        auto* l = new QLabel(frm);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(UiFont(8.25));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(wraps);
        l->setGeometry(TwipsToPx(twips));
        return l;
    };
    days = label("days", {120, 240, 2655, 450}, true);
    times = label("times", {120, 720, 2175, 450}, true);
    h_mm = label("h_mm", {120, 1320, 0, 0}, false);
    hm = label("hm", {120, 1800, 2655, 450}, true);
    for (const int y : {720, 1200, 1680}) {
        auto* line = new QWidget(frm);
        line->setObjectName(QStringLiteral("line%1").arg(y));
        line->setGeometry(TwipsToPx(QRect(0, y, 2880, 15)));
        QPalette lp = line->palette();
        // Black on the standard white; the frame's text colour, whatever ground it has.
        lp.setColor(QPalette::Window, frm->palette().color(QPalette::WindowText));
        line->setPalette(lp);
        line->setAutoFillBackground(true);
        line->lower();
    }
}

QLabel* About::PlainLabel(const char* name, const QString& text, int leftTwips, int topTwips) {
    auto* l = new QLabel(text, Picture1);
    l->setObjectName(QString::fromLatin1(name));
    Place(l, leftTwips, topTwips);
    l->adjustSize();
    return l;
}

LinkLabel* About::Link(const char* name, const QString& text, int leftTwips, int topTwips) {
    auto* l = new LinkLabel(text, Picture1);
    l->setObjectName(QString::fromLatin1(name));
    Place(l, leftTwips, topTwips);
    return l;
}

void About::Form_Load() {
    services_.stacking->SetTopmost(this, true);
    Label5->setCursor(Label3->cursor());
    Label13->setCursor(Label5->cursor());
    Label7->setCursor(Label13->cursor());
}

void About::Command1_Click() {
    if (closed_) {
        return;
    }
    closed_ = true;
    hide();
    deleteLater();
}

// Escape, and a close from the window manager, leave the way "Close" does.
void About::reject() {
    Command1_Click();
}

void About::closeEvent(QCloseEvent* event) {
    event->accept();
    Command1_Click();
}

void About::Label3_Click() {
    links_.Open(AboutLinks::Programmer());
}
void About::Label5_Click() {
    links_.Open(AboutLinks::HomePage());
}
void About::Label13_Click() {
    links_.Open(AboutLinks::Thanks());
}
void About::Label7_Click() {
    links_.Open(AboutLinks::Friend());
}

} // namespace quillet
