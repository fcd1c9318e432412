/*
 * Puts a job off until after the first picture and loads German texts for Qt; both need qApp to
 * exist.
 */
#include "shell/startup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

AfterFirstPicture::AfterFirstPicture(QObject* owner, std::function<void()> job)
    : QObject(owner), m_job(std::move(job)) {
    qApp->installEventFilter(this);
}

bool AfterFirstPicture::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Expose && !m_done) {
        m_done = true;
        qApp->removeEventFilter(this);
        // The filter sees the Expose event before its window does; the zero timer puts the job
        // behind it.
        QTimer::singleShot(0, this, [this] {
            m_job();
            deleteLater();
        });
    }
    return false;
}

void InstallGermanQtTexts() {
    static QTranslator* installed = nullptr;
    // Only a loaded translator is remembered, so after a failed load the next call tries again.
    if (installed != nullptr)
        return;
    auto* translator = new QTranslator(qApp);
    // qtbase_de covers the file dialogs, the message boxes and the buttons.
    if (!translator->load(QStringLiteral("qtbase_de"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
}
