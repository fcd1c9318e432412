#pragma once

#include <QPlainTextEdit>

// Editable text that wraps at the memo's width, with a vertical scroll bar.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);
    QStringList Lines() const;
};
