// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/notetextbox.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace quillet {

NoteTextBox::NoteTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

QString NoteTextBox::Text() const {
    QString text = toPlainText();
    text.replace(u'\n', QLatin1String("\r\n"));
    return text;
}

namespace {

// A document costs far more per paragraph than per character: a note of 10 MB in 180,000
// paragraphs takes the better part of a second to open and tens of megabytes. A long note's
// lines are therefore put together in paragraphs of kLinesPerParagraph, the breaks inside one
// kept as line separators, which the text box shows, wraps and moves through like any line
// break and which toPlainText() gives back as line feeds. Short notes keep one paragraph a line.
constexpr qsizetype kLinesPerParagraph = 64;
constexpr qsizetype kLinesToGroup = 2000;

} // namespace

void NoteTextBox::SetText(const QString& text) {
    // One pass: CR LF, LF and CR all become one break, into a text made once at its size.
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < size; ++i) {
        breaks += in[i] == u'\n' || (in[i] == u'\r' && (i + 1 == size || in[i + 1] != u'\n'));
    }
    const bool group = breaks > kLinesToGroup;
    QString plain(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(plain.data());
    qsizetype length = 0;
    qsizetype line = 0;
    for (qsizetype i = 0; i < size; ++i) {
        char16_t c = in[i];
        if (c == u'\r') {
            if (i + 1 < size && in[i + 1] == u'\n') {
                continue;
            }
            c = u'\n';
        }
        if (c == u'\n' && group && ++line % kLinesPerParagraph != 0) {
            c = QChar::LineSeparator;
        }
        out[length++] = c;
    }
    plain.truncate(length);
    setPlainText(plain);
}

void NoteTextBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (isReadOnly() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace quillet
