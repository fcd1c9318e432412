#include "widgets/savedialog.h"

#include "platform/paths.h"

#include <QFile>
#include <QFileDialog>

bool AskSavePath(QWidget* parent, const QString& title, const QString& filter,
                 const QString& suffix, const QByteArray& folder, const QString& proposedName,
                 QByteArray& path) {
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    dialog.setDirectory(QFile::decodeName(folder));
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = NewFilePathBytesOf(dialog.selectedFiles().first());
    return true;
}
