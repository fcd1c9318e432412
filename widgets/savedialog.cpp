#include "widgets/savedialog.h"

#include "platform/paths.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>

bool AskSavePathOfType(QWidget* parent, const QString& title, const QStringList& filters,
                       const QStringList& suffixes, const QByteArray& folder,
                       const QString& proposedBase, int& chosen, QByteArray& path,
                       const QString& avoid) {
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDirectory(QFile::decodeName(folder));
    const auto choose = [&](int type) {
        dialog.setDefaultSuffix(suffixes.value(type));
        const QString ending = QLatin1Char('.') + suffixes.value(type);
        // Never the file being exported itself: one Enter would replace it.
        dialog.selectFile(proposedBase + ending == avoid
                              ? proposedBase + QStringLiteral(" (Export)") + ending
                              : proposedBase + ending);
    };
    chosen = std::clamp(chosen, 0, int(filters.size()) - 1);
    dialog.selectNameFilter(filters.value(chosen));
    choose(chosen);
    // Another type: the name's ending and the suffix added follow it.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&](const QString& filter) { choose(int(filters.indexOf(filter))); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    chosen = std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
    QString file = dialog.selectedFiles().first();
    // A name typed with an offered type's ending is of that type, whatever
    // the list says; any other ending gets the type's own added.
    const QString typed = QFileInfo(file).suffix().toLower();
    if (const int typedType = int(suffixes.indexOf(typed)); typedType >= 0) {
        chosen = typedType;
    } else if (!typed.isEmpty()) {
        file += QLatin1Char('.') + suffixes.value(chosen);
        if (QFileInfo::exists(file) &&
            QMessageBox::question(parent, title,
                                  QStringLiteral("%1 existiert bereits.\nSoll sie ersetzt werden?")
                                      .arg(QFileInfo(file).fileName()),
                                  QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes)
            return false;
    }
    path = NewFilePathBytesOf(file);
    return true;
}
