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

// The error's message, with a full stop when its last character sorts after ".".
QString withFullStop(const QString& message) {
    QString text = message;
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    return text;
}

} // namespace

void ShowException(const QString& message) {
    runBox(QMessageBox::Critical, withFullStop(message));
}

QString WithReason(const QString& message, const QString& reason) {
    return reason.isEmpty() ? message : message + QStringLiteral(": ") + reason;
}

bool AskToQuitUnsaved(const QString& message) {
    QMessageBox box(QMessageBox::Critical, Title, withFullStop(message));
    box.setTextFormat(Qt::PlainText);
    QPushButton* quit =
        box.addButton(QStringLiteral("Ohne Speichern beenden"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    centreOnScreen(box);
    box.exec();
    return box.clickedButton() == quit;
}

void MessageBox(const QString& text) {
    runBox(QMessageBox::NoIcon, text);
}

void ShowCurrentException() noexcept {
    try {
        try {
            throw;
        } catch (const EIniFileException& error) {
            ShowException(WithReason(error.Message(), error.Reason()));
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
