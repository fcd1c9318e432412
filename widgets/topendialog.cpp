#include "widgets/topendialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>

TOpenDialog::TOpenDialog(QWidget* parent) : QWidget(parent) {
    setVisible(false);
    setAttribute(Qt::WA_DontShowOnScreen);
}

QString TOpenDialog::fileNameText() const {
    return QFile::decodeName(m_fileName);
}

void TOpenDialog::setFileName(const QString& name) {
    m_fileName = QFile::encodeName(name);
}

namespace {

// "Programmdatei|TintaroStudio.exe" becomes "Programmdatei (TintaroStudio.exe)".
QStringList qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

} // namespace

bool TOpenDialog::Execute() {
    QFileDialog dialog(window(), m_title);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // the file need not exist
    dialog.setNameFilters(qtNameFilters(m_filter));
    dialog.setDefaultSuffix(m_defaultExt);
    dialog.setSizeGripEnabled(true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // No places bar: the column of shortcut folders stays away.
    if (auto* sidebar = dialog.findChild<QWidget*>(QStringLiteral("sidebar")))
        sidebar->hide();
    dialog.selectFile(fileNameText());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return false;
    m_fileName = QFile::encodeName(QDir::toNativeSeparators(files.first()));
    return true;
}
