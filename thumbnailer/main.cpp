// tintaroviewer-thumbnailer: a palette file's picture for the file
// manager's thumbnail service. Needs no display, no fonts, no home folder,
// no settings and no Qt: it runs inside the sandbox that GNOME Files gives
// it, once for every file.
#include "thumbnailer/png.h"
#include "thumbnailer/thumbnail.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kUsage =
    "Aufruf: tintaroviewer-thumbnailer -s GRÖSSE EINGABE AUSGABE\n"
    "Zeichnet das Vorschaubild eines Farbschemas (.qvp) als PNG:\n"
    "das 4 x 4-Raster der Farben, GRÖSSE Pixel im Quadrat; von der\n"
    "Palette eines anderen Programms (.gpl, .ase, .soc, …) ihre Farben.\n"
    "Endet mit einem Fehlerstatus und schreibt nichts, wenn EINGABE\n"
    "keine Palette ist, und sagt, warum.\n";

int refuse(const char* why, const char* input = nullptr) {
    if (input)
        std::fprintf(stderr, "tintaroviewer-thumbnailer: %s: %s\n", input, why);
    else
        std::fprintf(stderr, "tintaroviewer-thumbnailer: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 5 || std::strcmp(argv[1], "-s") != 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || size < 1 || size > kLargestThumbnail)
        return refuse("ungültige Größe");
    const ThumbnailRead read = ReadThumbnailFile(argv[3]);
    if (!read.Drawable())
        return refuse(RefusalText(read.refusal), argv[3]);
    if (!WriteFileAtomically(PngBytes(ThumbnailOf(read, int(size))), argv[4]))
        return refuse("das Bild kann nicht geschrieben werden");
    return 0;
}
