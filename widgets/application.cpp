#include "widgets/application.h"

#include "platform/exception.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <new>

namespace Application {

namespace {

void centreOnScreen(QWidget& box) {
    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        box.move(screen->geometry().center() - box.rect().center());
}

void runBox(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, Title, text, QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    centreOnScreen(box);
    box.exec();
}

} // namespace

void ShowException(const QString& message) {
    QString text = message;
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    runBox(QMessageBox::Critical, text);
}

void MessageBox(const QString& text) {
    runBox(QMessageBox::NoIcon, text);
}

void ShowCurrentException() noexcept {
    try {
        try {
            throw;
        } catch (const Exception& error) {
            ShowException(error.Message());
        } catch (const std::bad_alloc&) {
            ShowException(QStringLiteral("Zu wenig Arbeitsspeicher"));
        } catch (const std::exception& error) {
            ShowException(QString::fromLocal8Bit(error.what()));
        } catch (...) {
            ShowException(QStringLiteral("Unbekannter Fehler"));
        }
    } catch (...) {
        // Showing the error failed too; the program goes on without it.
    }
}

} // namespace Application
