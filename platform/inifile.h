#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A profile (INI) file, named by its path. The object keeps nothing of the
// file: every read and every write goes to the file itself. Section and key
// names match without regard to ASCII letter case.
//
// Files are bytes; a file that starts with a UTF-16LE byte-order mark is read
// and written as UTF-16LE, its values passing through as UTF-8.
class TIniFile {
public:
    // Records the path only: touches no disk and cannot fail.
    explicit TIniFile(QByteArray fileName) : m_fileName(std::move(fileName)) {}
    ~TIniFile() = default;
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const QByteArray& FileName() const { return m_fileName; }

    // The key's value, cut to its first 2047 characters; the default when
    // the file, the section or the key is missing. Never fails.
    QByteArray ReadString(QByteArrayView section, QByteArrayView key,
                          const QByteArray& fallback) const;

    // The values of several keys of one section, each as ReadString finds
    // it, from one reading of the file: a file written meanwhile never gives
    // some old and some new values. Nothing for a key that is missing.
    std::vector<std::optional<QByteArray>> ReadStrings(QByteArrayView section,
                                                       std::span<const QByteArrayView> keys) const;
    // The same, from a file's bytes already read (a reader that takes the
    // file's key and its bytes through one open).
    static std::vector<std::optional<QByteArray>>
    ReadStringsOf(QByteArrayView content, QByteArrayView section,
                  std::span<const QByteArrayView> keys);

    // The key's value read by the integer syntax; the default when it is
    // missing or does not parse. Never fails.
    std::int32_t ReadInteger(QByteArrayView section, QByteArrayView key,
                             std::int32_t fallback) const;

    // Creates the file, the section and the key where they are missing, or
    // gives the existing key its new value; every other byte stays. Raises
    // EIniFileException when the file cannot be written, and for a value
    // holding a line break, which would add lines of its own.
    void WriteString(QByteArrayView section, QByteArrayView key, const QByteArray& value);

    // The longest value a read returns.
    static constexpr qsizetype MaxValueLength = 2047;

private:
    QByteArray m_fileName;
};

// Builds a file's new content for a write of key=value into section; exposed
// for the tests and the fuzz target. Empty optional: the value cannot be
// stored (it holds a line break).
std::optional<QByteArray> IniUpdatedContent(const QByteArray& content, QByteArrayView section,
                                            QByteArrayView key, const QByteArray& value);
