#pragma once

#include <QObject>

#include <functional>

// Runs a job once the first window has been exposed and painted, as soon as
// the event loop is free: work that nothing in the first picture needs.
class AfterFirstPicture : public QObject {
public:
    AfterFirstPicture(QObject* owner, std::function<void()> job);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_job;
    bool m_done = false;
};

// Qt's own dialogs and buttons speak German, whatever the locale: the
// program's language is German throughout. Loaded once; quiet when the
// translations are not installed (the dialogs then keep Qt's English).
void InstallGermanQtTexts();
