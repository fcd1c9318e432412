#include "widgets/topendialog.h"

#include "platform/nativefile.h"
#include "platform/paths.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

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

// Qt's file dialog, confirming only a file that exists, judged by the bytes
// of its path: a file in a folder whose name is no valid text is found too.
class ExistingFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    QByteArray chosen() const { return m_chosen; }

    void accept() override {
        const QStringList files = selectedFiles();
        const QByteArray path = files.size() == 1 ? PathBytesOf(files.first()) : QByteArray();
        if (FileExists(path)) {
            m_chosen = path;
            QDialog::accept();
        } else if (FolderExists(path)) {
            QFileDialog::accept(); // opens the folder
        } else if (!files.isEmpty()) {
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("%1\nDatei nicht gefunden.").arg(files.first()));
        }
    }

private:
    QByteArray m_chosen;
};

} // namespace

bool TOpenDialog::Execute() {
    ExistingFileDialog dialog(window(), m_title);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // existence is checked on the bytes, in accept()
    dialog.setNameFilters(qtNameFilters(m_filter));
    dialog.setDefaultSuffix(m_defaultExt);
    dialog.setSizeGripEnabled(true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // No places bar: the column of shortcut folders stays away.
    if (auto* sidebar = dialog.findChild<QWidget*>(QStringLiteral("sidebar")))
        sidebar->hide();
    if (!m_initialDir.isEmpty())
        dialog.setDirectory(QFile::decodeName(m_initialDir));
    dialog.selectFile(fileNameText());
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty())
        return false;
    m_fileName = dialog.chosen();
    return true;
}
