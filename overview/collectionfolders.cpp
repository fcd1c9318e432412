/*
 * Shows the further folders of the collection in a list and lets the user add and remove them. The
 * vector of folders is the truth: each change goes into it first, then the list is filled anew
 * from it, then the Changed signal carries the whole vector out. Row numbers and vector indexes
 * are therefore the same.
 */
#include "overview/collectionfolders.h"

#include "collection/collectionnames.h"
#include "platform/nativefile.h"
#include "widgets/folderdialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

CollectionFoldersDialog::CollectionFoldersDialog(QWidget* parent, const QByteArray& mainFolder,
                                                 std::vector<QByteArray> folders, IsMissing missing)
    : QDialog(parent), m_main(mainFolder), m_folders(std::move(folders)),
      m_missing(std::move(missing)) {
    setWindowTitle(QStringLiteral("Ordner der Sammlung"));
    auto* main = new QLabel(
        QStringLiteral("Immer dabei: der Ordner des Hauptfensters (%1)")
            .arg(m_main.isEmpty() ? QStringLiteral("keiner gewählt") : QFile::decodeName(m_main)),
        this);
    main->setWordWrap(true);
    auto* label = new QLabel(QStringLiteral("&Weitere Ordner:"), this);
    m_list = new QListWidget(this);
    m_list->setAccessibleName(QStringLiteral("Weitere Ordner"));
    label->setBuddy(m_list);
    m_add = new QPushButton(QStringLiteral("&Hinzufügen…"), this);
    m_remove = new QPushButton(QStringLiteral("&Entfernen"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &CollectionFoldersDialog::choose);
    connect(m_remove, &QPushButton::clicked, this, &CollectionFoldersDialog::RemoveCurrent);
    auto* remove = new QShortcut(QKeySequence::Delete, m_list);
    // Delete removes a folder only while the list itself has the focus.
    remove->setContext(Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, &CollectionFoldersDialog::RemoveCurrent);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_remove->setEnabled(row >= 0); });

    auto* side = new QVBoxLayout;
    side->addWidget(m_add);
    side->addWidget(m_remove);
    side->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(main);
    layout->addWidget(label);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);
    // Needs both the list and the remove button, so it comes after they are made.
    fill(0);
    m_list->setFocus();
}

// Rebuilds the rows from the vector and asks anew for each folder whether it is missing. Without a
// check function no folder is marked.
void CollectionFoldersDialog::fill(int current) {
    m_list->clear();
    for (const QByteArray& folder : m_folders) {
        const bool missing = m_missing && m_missing(folder);
        auto* item = new QListWidgetItem(
            QFile::decodeName(folder) + (missing ? QStringLiteral(" (fehlt zurzeit)") : QString()),
            m_list);
        item->setToolTip(missing ? QStringLiteral("Der Ordner ist zurzeit nicht da; seine "
                                                  "Paletten erscheinen, sobald er wieder da ist.")
                                 : QString());
    }
    // After the last of three rows is removed, current is 2 and is clamped to 1. An empty list is
    // handled apart, because clamp needs an upper bound that is not below the lower one.
    m_list->setCurrentRow(m_folders.empty() ? -1
                                            : std::clamp(current, 0, int(m_folders.size()) - 1));
    // Set by hand as well: if the row was -1 and stays -1, currentRowChanged is not emitted and
    // the button would stay enabled on an empty list.
    m_remove->setEnabled(m_list->currentRow() >= 0);
}

void CollectionFoldersDialog::choose() {
    // The chooser opens on the main folder, looked at beside the window's thread.
    QByteArray folder = m_main;
    const auto there = [this](const QByteArray& path) -> std::optional<bool> {
        // Shared with the look's lambdas, since one that ends after the wait would otherwise write
        // to a variable that is gone.
        auto answer = std::make_shared<std::optional<bool>>();
        const bool inTime = m_looks.Ask(
            [path, answer](std::atomic<std::uint64_t>&) -> ReadLane::Delivery {
                const bool exists = FolderExists(path);
                return [exists, answer] { *answer = exists; };
            },
            ReadLane::Order::ReplaceRunning, ReadLane::kWhileItGetsOn);
        // When the time runs out the look is given up. An answer that was not delivered stays
        // empty, which is neither yes nor no.
        if (!inTime)
            m_looks.Forget();
        return *answer;
    };
    if (SelectDirectory(QStringLiteral("Weiteren Ordner der Sammlung wählen"), QString(), folder,
                        there))
        Add(folder);
}

void CollectionFoldersDialog::Add(const QByteArray& folder) {
    // Both sides of the comparison go through PlainFolder, so that two spellings it makes equal
    // count as one folder.
    const QByteArray plain = PlainFolder(folder);
    if (plain.isEmpty() || plain == PlainFolder(m_main))
        return; // the main folder belongs already
    const auto at = std::find(m_folders.begin(), m_folders.end(), plain);
    if (at != m_folders.end()) {
        // A folder already listed is only made current; nothing changed, so no signal goes out.
        m_list->setCurrentRow(int(at - m_folders.begin()));
        return;
    }
    m_folders.push_back(plain);
    fill(int(m_folders.size()) - 1);
    emit Changed(m_folders);
}

void CollectionFoldersDialog::RemoveCurrent() {
    const int row = m_list->currentRow();
    if (row < 0 || row >= int(m_folders.size()))
        return;
    m_folders.erase(m_folders.begin() + row);
    // The folder that moved up into the gap becomes current, so that repeated removing works
    // downwards through the list.
    fill(row);
    emit Changed(m_folders);
}
