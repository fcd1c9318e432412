#pragma once

#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <vector>

// The toolbar's images, drawn from their SVG sources at the list's size.
class TImageList : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Sources READ Sources WRITE setSources)
public:
    explicit TImageList(QWidget* parent = nullptr);

    QString Sources() const { return m_sources; }
    // The images' resource paths, separated by ";".
    void setSources(const QString& sources);
    int Count() const { return static_cast<int>(m_icons.size()); }
    QIcon icon(int index) const;

private:
    QString m_sources;
    std::vector<QIcon> m_icons;
};
