#pragma once

// Small helpers shared by the tests: fixture files and folders.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

// Ends the whole test program with a failure when the step in its scope
// runs past the limit: a step that hangs fails the run instead of stalling it.
class Deadline {
public:
    Deadline(const char* step, std::chrono::milliseconds limit) : m_step(step) {
        m_watch = std::thread([this, limit] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                std::fprintf(stderr, "FAIL!  : deadline passed: %s\n", m_step);
                std::fflush(stderr);
                std::_Exit(3);
            }
        });
    }
    ~Deadline() {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_watch.join();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    const char* m_step;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watch;
};

// Things that bear a palette's name but are no regular file to read.
enum class Special { Pipe, LinkToDevZero, LinkToFolder, DanglingLink, Socket };

inline bool makeSpecial(const QString& path, Special kind) {
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Special::Pipe:
        return ::mkfifo(name.constData(), 0644) == 0;
    case Special::LinkToDevZero:
        return ::symlink("/dev/zero", name.constData()) == 0;
    case Special::LinkToFolder:
        return ::symlink("/tmp", name.constData()) == 0;
    case Special::DanglingLink:
        return ::symlink("/nonexistent/palette.qvp", name.constData()) == 0;
    case Special::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (name.size() >= qsizetype(sizeof address.sun_path))
            return false;
        std::copy(name.begin(), name.end(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound =
            fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
        return bound;
    }
    }
    return false;
}

// The rows of a table over the special kinds: name, kind, listed or not.
inline void addSpecialRows() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("listed");
    // clang-format off
    QTest::newRow("named pipe")          << int(Special::Pipe)          << false;
    QTest::newRow("link to /dev/zero")   << int(Special::LinkToDevZero) << false;
    QTest::newRow("link to a folder")    << int(Special::LinkToFolder)  << false;
    QTest::newRow("dangling link")       << int(Special::DanglingLink)  << true;
    QTest::newRow("socket")              << int(Special::Socket)        << false;
    // clang-format on
}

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
#include "shell/app.h"
#include "widgets/tshape.h"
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

// A click on a row of the palette list, as the user makes it.
inline void clickRow(TForm1& form, int row, Qt::KeyboardModifiers modifiers = {}) {
    const QRect rect = form.ListBox1->visualRect(form.ListBox1->Items().index(row));
    QTest::mouseClick(form.ListBox1->viewport(), Qt::LeftButton, modifiers, rect.center());
}

inline bool allCovered(TForm1& form) {
    for (int slot = 1; slot <= 16; ++slot)
        if (!covered(form, slot))
            return false;
    return true;
}

// Sets the application's palette for a scope, as a desktop's colour
// scheme change does.
struct ApplicationPaletteScope {
    explicit ApplicationPaletteScope(const QPalette& palette) : old(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~ApplicationPaletteScope() { QApplication::setPalette(old); }
    QPalette old;
};

inline void removeSettings() {
    QFile::remove(QFile::decodeName(SettingsPath()));
}

} // namespace testsupport
#endif
