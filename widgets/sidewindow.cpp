#include "widgets/sidewindow.h"

#include "widgets/windowrole.h"

#include <QCloseEvent>
#include <QShortcut>

SideWindow::SideWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    AnnounceAsWindow(*this);
    const auto key = [this](QKeySequence sequence, auto slot) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, slot);
    };
    key(QKeySequence(Qt::Key_Escape), [this] { close(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { close(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { emit QuitWanted(); });
}

void SideWindow::Present(QWidget* focus) {
    show();
    raise();
    activateWindow();
    focus->setFocus();
}

QRect SideWindow::Place() const {
    return QRect(frameGeometry().topLeft(), size());
}

void SideWindow::Apply(const QRect& place) {
    move(place.topLeft());
    resize(place.size());
}

void SideWindow::closeEvent(QCloseEvent* event) {
    emit Closing();
    QWidget::closeEvent(event);
}
