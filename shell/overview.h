#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class OverviewModel;
class OverviewWindow;
class TListBox;
class QWidget;

// The collection at a glance: a window of its own beside the main window,
// made when first opened, with every palette of the listed folder as a
// strip of its colours, found by name or by colour. It follows the main
// list (its rows, its selection) and the folder's changes; choosing a row
// selects that palette in the main list as a click does.
class Overview : public QObject {
    Q_OBJECT
public:
    // The list's folder comes from `folder` whenever its rows change.
    Overview(QWidget* mainWindow, TListBox* list, std::function<QByteArray()> folder);

    // Opens the window (or raises it) on the listed folder.
    void Open();
    bool IsOpen() const;
    // Palette files of the folder that may have changed; anything may have.
    void FilesChanged(const QList<QByteArray>& names);
    void AllChanged();
    // The window, once made (for tests and screen readers).
    QWidget* Window() const;

signals:
    // The user chose the palette of that name.
    void Chosen(const QByteArray& name);
    // The user asked for the colour actions of that palette.
    void MenuWanted(const QByteArray& name);

private:
    void make();
    void namesChanged();
    void sync();
    void selectionChanged();

    QWidget* m_mainWindow;
    TListBox* m_list;
    std::function<QByteArray()> m_folder;
    QPointer<OverviewWindow> m_window;
};
