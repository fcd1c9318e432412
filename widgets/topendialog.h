#pragma once

#include <QByteArray>
#include <QWidget>

// The file dialog as a component of the form: it holds the dialog's settings
// and shows Qt's own file dialog only while Execute runs. It is never shown
// itself.
class TOpenDialog : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString Filter READ Filter WRITE setFilter)
    Q_PROPERTY(QString FileName READ fileNameText WRITE setFileName)
    Q_PROPERTY(QString DefaultExt READ DefaultExt WRITE setDefaultExt)
public:
    explicit TOpenDialog(QWidget* parent = nullptr);

    QString Title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // "description|pattern" pairs, as the platform writes them.
    QString Filter() const { return m_filter; }
    void setFilter(const QString& filter) { m_filter = filter; }
    QString DefaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString& extension) { m_defaultExt = extension; }
    // The folder the dialog opens in; empty: the dialog's own choice.
    QByteArray InitialDir() const { return m_initialDir; }
    void setInitialDir(const QByteArray& folder) { m_initialDir = folder; }

    // The name field's start text before, the confirmed full path after.
    QByteArray FileName() const { return m_fileName; }
    QString fileNameText() const;
    void setFileName(const QString& name);

    // Runs the dialog modally; true when the user confirmed a file that
    // exists (decided on its bytes).
    bool Execute();

private:
    QString m_title;
    QString m_filter;
    QString m_defaultExt;
    QByteArray m_fileName;
    QByteArray m_initialDir;
};
