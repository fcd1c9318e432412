#include "widgets/folderdialog.h"

#include "platform/nativefile.h"
#include "platform/paths.h"
#include "platform/readlane.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

class FolderDialog : public QDialog {
public:
    FolderDialog(const QString& caption, const QString& root, const QString& start)
        : QDialog(QApplication::activeWindow()) {
        setObjectName(QStringLiteral("FolderDialog"));
        setWindowTitle(QStringLiteral("Ordner suchen"));
        setModal(true);
        resize(360, 420);

        auto* text = new QLabel(caption, this);
        text->setObjectName(QStringLiteral("caption"));
        text->setWordWrap(true);

        m_model.setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot | QDir::Hidden);
        m_model.setRootPath(root.isEmpty() ? QDir::rootPath() : root);

        m_tree.setObjectName(QStringLiteral("tree"));
        m_tree.setModel(&m_model);
        for (int column = 1; column < m_model.columnCount(); ++column)
            m_tree.hideColumn(column);
        m_tree.header()->hide();
        if (!root.isEmpty())
            m_tree.setRootIndex(m_model.index(root));

        auto* buttons = new QDialogButtonBox(this);
        m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        QPushButton* cancel =
            buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // The folder may be typed too: also one whose name is no valid text,
        // which the tree cannot show, typed as it reads ("Farben_ä").
        auto* pathLabel = new QLabel(QStringLiteral("&Ordner:"), this);
        m_path.setObjectName(QStringLiteral("path"));
        pathLabel->setBuddy(&m_path);
        connect(&m_path, &QLineEdit::textEdited, this, [this] {
            m_typed = true;
            lookAtChoice();
        });
        connect(m_tree.selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) {
                    // Until the user moves, only the start folder itself is
                    // taken from the tree (not the row the tree's focus picks).
                    if (!m_start.isEmpty() && current.isValid() &&
                        QDir::cleanPath(m_model.filePath(current)) != m_start)
                        return;
                    m_typed = false;
                    m_path.setText(current.isValid() ? m_model.filePath(current) : QString());
                    lookAtChoice();
                });
        if (!start.isEmpty()) {
            // Until the tree finds it: a start folder the tree cannot show stays choosable.
            m_path.setText(start);
            m_typed = true;
        }

        auto* pathRow = new QHBoxLayout;
        pathRow->addWidget(pathLabel);
        pathRow->addWidget(&m_path);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(text);
        layout->addWidget(&m_tree);
        layout->addLayout(pathRow);
        layout->addWidget(buttons);

        if (!start.isEmpty()) {
            m_start = start;
            showStart();
            // The model fills in folder by folder as it reads them, and each
            // load, each new row and its later sorting move the start
            // folder's row: find it afresh once the model is done.
            const auto again = [this] {
                QMetaObject::invokeMethod(this, &FolderDialog::showStart, Qt::QueuedConnection);
            };
            connect(&m_model, &QFileSystemModel::directoryLoaded, this, again);
            connect(&m_model, &QAbstractItemModel::rowsInserted, this, again);
            connect(&m_model, &QAbstractItemModel::layoutChanged, this, again);
            // Once the user touches the tree, it is theirs; until then a
            // load that drops the row for a moment does not end the follow.
            m_tree.installEventFilter(this);
            m_tree.viewport()->installEventFilter(this);
        }
        lookAtChoice();
        // Without a start folder nothing is selected, not even by the tree
        // taking the focus.
        if (start.isEmpty())
            cancel->setFocus();
    }

    // The folder typed, or else the one under the cursor, as the file
    // system's bytes, when it exists: a name that is no valid text keeps its
    // own bytes. Worked out beside the window's thread (the bytes of a name
    // that does not encode back are found by listing its folder); a folder
    // whose storage does not answer in time is taken as typed, and listed
    // beside the thread as any other.
    QByteArray chosen() const {
        const QString shown = shownChoice();
        if (shown.isEmpty())
            return {};
        if (m_looked && m_looked->shown == shown)
            return m_looked->bytes;
        return QFile::encodeName(shown); // no answer yet: as typed
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
            m_start.clear();
        return QDialog::eventFilter(watched, event);
    }

    void accept() override {
        lookAtChoice(); // the answer, where it comes in time
        if (!chosen().isEmpty())
            QDialog::accept();
    }

private:
    QString shownChoice() const {
        QString shown;
        if (m_typed) {
            shown = m_path.text().trimmed();
        } else if (const QModelIndex index = m_tree.currentIndex(); index.isValid()) {
            shown = m_model.filePath(index);
        }
        return shown.isEmpty() ? shown : QDir::cleanPath(QDir::current().absoluteFilePath(shown));
    }

    // Asks beside the window's thread for the choice's bytes and whether it
    // is a folder; OK follows the answer, and is offered meanwhile.
    void lookAtChoice() {
        const QString shown = shownChoice();
        if (shown.isEmpty() || (m_looked && m_looked->shown == shown)) {
            m_ok->setEnabled(!chosen().isEmpty());
            return;
        }
        m_ok->setEnabled(true);
        m_lane.Ask(
            [this, shown](std::atomic<std::uint64_t>&) -> ReadLane::Delivery {
                const QByteArray bytes = PathBytesOf(shown);
                const bool there = FolderExists(bytes);
                return [this, shown, bytes, there] {
                    m_looked = Looked{shown, there ? bytes : QByteArray()};
                    m_ok->setEnabled(!chosen().isEmpty());
                };
            },
            ReadLane::Order::ReplaceRunning, ReadLane::kShortRead);
    }

    // Makes the start folder's row current and selected, with its parents
    // expanded, and scrolls it to the middle of the tree.
    void showStart() {
        if (m_start.isEmpty())
            return;
        const QModelIndex index = m_model.index(m_start);
        // The model answers a path it cannot show (a name that is no valid
        // text) with a folder above it: that is not the start.
        if (!index.isValid() || QDir::cleanPath(m_model.filePath(index)) != m_start)
            return;
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            m_tree.expand(parent);
        if (m_tree.currentIndex() != index)
            m_tree.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_tree.scrollTo(index, QAbstractItemView::PositionAtCenter);
    }

    QString m_start; // followed until the user moves
    QLineEdit m_path;
    bool m_typed = false; // the path field, not the tree, says which folder
    QFileSystemModel m_model;
    QTreeView m_tree{this};
    QPushButton* m_ok = nullptr;
    struct Looked {
        QString shown;
        QByteArray bytes; // empty: no folder there
    };
    std::optional<Looked> m_looked; // the last answer
    ReadLane m_lane;                // the looks at typed paths
};

} // namespace

bool SelectDirectory(const QString& caption, const QString& root, QByteArray& folder) {
    // Decided on the bytes: a folder whose name is no valid text exists too.
    return SelectDirectory(caption, root, folder, [](const QByteArray& path) {
        return std::optional<bool>(FolderExists(path));
    });
}

bool SelectDirectory(const QString& caption, const QString& root, QByteArray& folder,
                     const std::function<std::optional<bool>(const QByteArray&)>& folderThere) {
    const std::optional<bool> there = folderThere(folder);
    if (there == false)
        folder.clear();
    const QString start = folder.isEmpty() || !there
                              ? QString()
                              : QDir::cleanPath(QFile::decodeName(AbsolutePath(folder)));
    FolderDialog dialog(caption, root, start);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QByteArray chosen = dialog.chosen();
    if (chosen.isEmpty())
        return false;
    folder = chosen;
    return true;
}
