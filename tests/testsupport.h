#pragma once

// Small helpers shared by the tests: fixture files and folders.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

inline void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// A literal's bytes, NUL bytes included.
template <std::size_t N> QByteArray raw(const char (&literal)[N]) {
    return QByteArray(literal, N - 1);
}

inline QByteArray bytes(const QString& path) {
    return QFile::encodeName(path);
}

// A palette of the given slots: slot number -> colour text.
inline QByteArray paletteText(const QList<QPair<int, QByteArray>>& entries) {
    QByteArray text = "[Palette]\r\n";
    for (const auto& [slot, colour] : entries)
        text += "FarbeGes" + QByteArray::number(slot) + "=1\r\nFarbe" + QByteArray::number(slot) +
                "=" + colour + "\r\n";
    return text;
}

} // namespace testsupport

#ifdef QT_WIDGETS_LIB
#include "app.h"
#include "palette/tshape.h"
#include "shell/settings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace testsupport {

// Parent of the watchers that wait for modal windows, so that a watcher a
// test left waiting never answers the next test's dialog.
inline QObject& modalWatchers() {
    static QObject watchers;
    return watchers;
}

inline void cancelModalWatchers() {
    qDeleteAll(modalWatchers().children());
}

// A fresh window as a new run would create it: state values empty first.
inline std::unique_ptr<TForm1> openForm() {
    cancelModalWatchers();
    Verzeichnis.clear();
    PalettenDatei.clear();
    EditorPfad.clear();
    InitApplication();
    auto form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("window not exposed");
    return form;
}

inline QImage grabForm(QWidget& form) {
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QColor background() {
    return ToQColor(clBtnFace);
}

inline TShape* shapeOf(TForm1& form, int layer, int slot) {
    return qobject_cast<TShape*>(
        form.FindComponent(QStringLiteral("Farbschema%1_%2").arg(layer).arg(slot)));
}

inline bool covered(TForm1& form, int slot) {
    return !shapeOf(form, 5, slot)->isHidden();
}

// The top-left corner of a slot's outer square.
inline QPoint slotCorner(int slot) {
    return {230 + 80 * ((slot - 1) % 4), 50 + 80 * ((slot - 1) / 4)};
}

// Runs action on the next modal window of class T once it is open; the
// timer gives up after ten seconds so that a missing dialog fails the test
// instead of hanging it.
template <class T> void onModal(std::function<void(T*)> action) {
    auto* timer = new QTimer(&modalWatchers());
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action, started] {
        T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (modal == nullptr) {
            if (started->elapsed() > 10000) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

inline void record(const QMessageBox& box, BoxSeen& seen) {
    seen.title = box.windowTitle();
    seen.text = box.text();
    seen.icon = box.icon();
    for (QAbstractButton* button : box.buttons())
        seen.buttons << button->text();
}

// Records the next message box and presses its one button.
inline std::shared_ptr<BoxSeen> answerNextBox() {
    auto seen = std::make_shared<BoxSeen>();
    onModal<QMessageBox>([seen](QMessageBox* box) {
        record(*box, *seen);
        box->button(QMessageBox::Ok)->click();
    });
    return seen;
}

inline void removeSettings() {
    QFile::remove(QFile::decodeName(SettingsPath()));
}

} // namespace testsupport
#endif
