#pragma once

// Small helpers shared by the tests: fixture files and folders.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

inline void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

inline QByteArray bytes(const QString& path) { return QFile::encodeName(path); }

// A palette of the given slots: slot number -> colour text.
inline QByteArray paletteText(const QList<QPair<int, QByteArray>>& entries) {
    QByteArray text = "[Palette]\r\n";
    for (const auto& [slot, colour] : entries)
        text += "FarbeGes" + QByteArray::number(slot) + "=1\r\nFarbe" + QByteArray::number(slot) +
                "=" + colour + "\r\n";
    return text;
}

} // namespace testsupport
