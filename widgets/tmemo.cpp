#include "widgets/tmemo.h"

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control, as in a memo that takes no tabs.
    setTabChangesFocus(true);
}

QStringList TMemo::Lines() const {
    return toPlainText().split(QLatin1Char('\n'));
}
