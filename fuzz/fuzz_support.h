#pragma once

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// One scratch file per fuzzing process, rewritten for each input.
inline const QByteArray& scratchFile() {
    static const QByteArray path = [] {
        char name[] = "/tmp/tintaro-fuzz-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0)
            std::abort();
        ::close(fd);
        return QByteArray(name);
    }();
    return path;
}

inline void writeScratch(const QByteArray& content) {
    FILE* file = std::fopen(scratchFile().constData(), "wb");
    if (file == nullptr)
        std::abort();
    if (!content.isEmpty() &&
        std::fwrite(content.constData(), 1, content.size(), file) != std::size_t(content.size()))
        std::abort();
    if (std::fclose(file) != 0)
        std::abort();
}

// Names the viewer could look up: letters, digits and "_".
inline std::string nameFrom(const std::string& raw) {
    std::string name;
    for (char c : raw)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            name += c;
    return name.empty() ? std::string("K") : name;
}
