#pragma once

#include "platform/readlane.h"

#include <QByteArray>
#include <QDialog>

#include <functional>
#include <vector>

class QListWidget;
class QPushButton;

// "Ordner der Sammlung": the folders whose palettes the overview shows
// beside the main window's, added through the viewer's folder chooser and
// removed again. The main window's folder always belongs and is named
// above the list; a further folder that is not there now stays, marked.
class CollectionFoldersDialog : public QDialog {
    Q_OBJECT
public:
    using IsMissing = std::function<bool(const QByteArray&)>;
    CollectionFoldersDialog(QWidget* parent, const QByteArray& mainFolder,
                            std::vector<QByteArray> folders, IsMissing missing);

    const std::vector<QByteArray>& Folders() const { return m_folders; }
    QListWidget* List() const { return m_list; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    // Adds a folder as the chooser would give it (for tests and the chooser).
    void Add(const QByteArray& folder);
    void RemoveCurrent();

signals:
    // The list changed: these are the further folders now.
    void Changed(const std::vector<QByteArray>& folders);

private:
    void choose();
    void fill(int current);

    QByteArray m_main;
    std::vector<QByteArray> m_folders;
    IsMissing m_missing;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    ReadLane m_looks; // whether the folder the chooser opens on is there
};
