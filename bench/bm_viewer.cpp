#include "collection/collection.h"
#include "colour/colourdistance.h"
#include "colour/palettejudgement.h"
#include "colour/srgb.h"
#include "colourcheck/colourcheckwindow.h"
#include "colourcheck/marksizechoice.h"
#include "overview/overview.h"
#include "overview/overviewmodel.h"
#include "overview/overviewwindow.h"
#include "palette/foreignwrite.h"
#include "palette/palettefiles.h"
#include "palette/paletteformat.h"
#include "platform/dirsearch.h"
#include "platform/inifile.h"
#include "platform/readpool.h"
#include "shell/app.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_map>

namespace {

// The folder under test: BENCH_FOLDER when the script made one, else a
// folder of 100,000 entries, 50,000 of them palettes, made here.
QByteArray benchFolder() {
    static std::unique_ptr<QTemporaryDir> made;
    static QByteArray folder = [] {
        const QByteArray given = qgetenv("BENCH_FOLDER");
        if (!given.isEmpty())
            return given;
        made = std::make_unique<QTemporaryDir>();
        const QByteArray palette = "[Palette]\r\nFarbeGes1=1\r\nFarbe1=255\r\n";
        for (int i = 0; i < 100000; ++i) {
            QFile file(made->filePath(QStringLiteral("f%1.%2")
                                          .arg(i, 6, 10, QLatin1Char('0'))
                                          .arg(i % 2 ? "txt" : "qvp")));
            if (!file.open(QIODevice::WriteOnly) || file.write(palette) != palette.size())
                qFatal("cannot make the bench folder");
        }
        return QFile::encodeName(made->path());
    }();
    return folder;
}

QByteArray sixteenSlotPalette(int shift) {
    QByteArray text = "[Palette]\r\n";
    for (int slot = 1; slot <= 16; ++slot)
        text += "FarbeGes" + QByteArray::number(slot) + "=1\r\nFarbe" + QByteArray::number(slot) +
                "=" + QByteArray::number((slot * 0x0F0D0B + shift) & 0xFFFFFF) + "\r\n";
    return text;
}

struct Scratch {
    QTemporaryDir dir;
    Scratch() {
        for (int i = 0; i < 2; ++i) {
            QFile file(dir.filePath(QStringLiteral("p%1.qvp").arg(i)));
            const QByteArray content = sixteenSlotPalette(i * 0x303030);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                qFatal("cannot write a palette");
        }
    }
};

void BM_IntegerRead(benchmark::State& state) {
    Scratch scratch;
    const TIniFile ini(QFile::encodeName(scratch.dir.filePath("p0.qvp")));
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.ReadInteger("Palette", "Farbe16", 0));
}
BENCHMARK(BM_IntegerRead);

// The window on the screen, as the user has it.
void showForm(TForm1& form) {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qFatal("window not exposed");
}

void BM_PreviewWithRepaint(benchmark::State& state) {
    Scratch scratch;
    TForm1 form;
    showForm(form);
    Verzeichnis = QFile::encodeName(scratch.dir.path());
    int i = 0;
    for (auto _ : state) {
        PalettenDatei = i++ % 2 ? "p1.qvp" : "p0.qvp";
        form.PaletteOeffnen();
        form.repaint(); // the paint the event loop would do next
    }
}
BENCHMARK(BM_PreviewWithRepaint)->Unit(benchmark::kMicrosecond);

// Ctrl+K to the colour check's first full picture: a palette of 16 colours
// shown, the window made (its first open in the run), judged and painted.
void BM_ColourCheckFirstPicture(benchmark::State& state) {
    Scratch scratch;
    double slowest = 0;
    for (auto _ : state) {
        TForm1 form;
        showForm(form);
        Verzeichnis = QFile::encodeName(scratch.dir.path());
        PalettenDatei = "p1.qvp";
        form.PaletteOeffnen();
        QElapsedTimer opened;
        opened.start();
        QTest::keyClick(&form, Qt::Key_K, Qt::ControlModifier);
        ColourCheckWindow* check = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<ColourCheckWindow*>(widget);
                window && window->isVisible())
                check = window;
        if (!check || !QTest::qWaitForWindowExposed(check) || check->Matrix()->rowCount() != 16)
            qFatal("no colour check of 16 colours");
        check->repaint();
        slowest = std::max(slowest, opened.nsecsElapsed() / 1e6);
        check->close();
    }
    state.counters["first_picture_ms"] = slowest;
}
BENCHMARK(BM_ColourCheckFirstPicture)->Unit(benchmark::kMillisecond)->Iterations(5);

// Arrowing down through 1,000 palettes: each step is a key press, the
// preview and the repaint; the slowest step is what the user feels.
void BM_ArrowThrough1000(benchmark::State& state) {
    QTemporaryDir dir;
    for (int i = 0; i < 1000; ++i) {
        QFile file(dir.filePath(QStringLiteral("p%1.qvp").arg(i, 4, 10, QLatin1Char('0'))));
        const QByteArray content = sixteenSlotPalette(i * 0x010101);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write a palette");
    }
    TForm1 form;
    showForm(form);
    Verzeichnis = QFile::encodeName(dir.path());
    form.Verzeichnisladen();
    form.ListBox1->setFocus();
    double slowest = 0;
    for (auto _ : state) {
        form.Verzeichnisladen();
        for (int step = 0; step < 1000; ++step) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(form.ListBox1, Qt::Key_Down);
            form.repaint();
            slowest = std::max(slowest, timer.nsecsElapsed() / 1e6);
        }
    }
    state.counters["slowest_step_ms"] = slowest;
}
BENCHMARK(BM_ArrowThrough1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BareDirectoryRead(benchmark::State& state) {
    const QByteArray folder = benchFolder();
    for (auto _ : state) {
        DIR* dir = ::opendir(folder.constData());
        int count = 0;
        while (const dirent* entry = ::readdir(dir)) {
            const std::size_t length = std::strlen(entry->d_name);
            count += length >= 4 && ::strcasecmp(entry->d_name + length - 4, ".qvp") == 0;
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_BareDirectoryRead)->Unit(benchmark::kMillisecond);

void BM_DirectorySearch(benchmark::State& state) {
    const QByteArray folder = benchFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindFiles(folder, ".qvp"));
}
BENCHMARK(BM_DirectorySearch)->Unit(benchmark::kMillisecond);

// The listing as the window asks for it: the editor's ending and every
// other format's, in one pass (half the folder's names are .txt), each
// listing right after a bare read of the same folder: the ratio of each
// pair, its median (a shared machine's speed drifts between runs).
void BM_PaletteListing(benchmark::State& state) {
    const QByteArray folder = benchFolder();
    std::vector<double> bare, listing, ratios;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        DIR* dir = ::opendir(folder.constData());
        int count = 0;
        while (const dirent* entry = ::readdir(dir)) {
            const std::size_t length = std::strlen(entry->d_name);
            count += length >= 4 && ::strcasecmp(entry->d_name + length - 4, ".qvp") == 0;
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(count);
        bare.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        benchmark::DoNotOptimize(FindFilesIfReadable(folder, PaletteFileEndings()));
        listing.push_back(timer.nsecsElapsed() / 1e6);
        ratios.push_back(listing.back() / bare.back());
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["bare_ms"] = median(bare);
    state.counters["listing_ms"] = median(listing);
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(BM_PaletteListing)->Unit(benchmark::kMillisecond)->Iterations(21);

// The whole listing as the window does it: search, list, status texts.
void BM_Verzeichnisladen(benchmark::State& state) {
    TForm1 form;
    Verzeichnis = benchFolder();
    for (auto _ : state) {
        form.Verzeichnisladen();
        benchmark::DoNotOptimize(form.ListBox1->Count());
    }
}
BENCHMARK(BM_Verzeichnisladen)->Unit(benchmark::kMillisecond);

// The folder changed by one file: the list's update that follows (the one
// entry, without reading the folder), against the bare directory read.
void BM_RelistAfterOneFile(benchmark::State& state) {
    TForm1 form;
    Verzeichnis = benchFolder();
    form.Verzeichnisladen();
    form.ListBox1->setCurrentIndex(form.ListBox1->Items().index(form.ListBox1->Count() / 2));
    const QByteArray added = Verzeichnis + "/zz-added.qvp";
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (i++ % 2 == 0) {
            QFile file(QFile::decodeName(added));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot add a palette");
        } else {
            QFile::remove(QFile::decodeName(added));
        }
        state.ResumeTiming();
        form.EintraegeAktualisieren({"zz-added.qvp"});
        benchmark::DoNotOptimize(form.ListBox1->Count());
    }
    QFile::remove(QFile::decodeName(added));
}
BENCHMARK(BM_RelistAfterOneFile)->Unit(benchmark::kMillisecond);

// 10,000 palettes created in the listed folder as fast as the file system
// takes them: the longest the window's event loop does not answer meanwhile.
void BM_BurstLongestPause(benchmark::State& state) {
    double longest = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        TForm1 form;
        showForm(form);
        Verzeichnis = QFile::encodeName(dir.path());
        form.Verzeichnisladen();
        std::atomic<bool> done = false;
        std::thread burst([&] {
            for (int i = 0; i < 10000; ++i) {
                const QByteArray name = Verzeichnis + "/b" + QByteArray::number(10000 + i) + ".qvp";
                ::close(::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
            }
            done = true;
        });
        QElapsedTimer settled;
        settled.start();
        // Until the burst is over and its last re-list has been made.
        while (!done || form.ListBox1->Count() < 10000) {
            QElapsedTimer waited;
            waited.start();
            bool answered = false;
            QTimer::singleShot(0, &form, [&answered] { answered = true; });
            while (!answered)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            longest = std::max(longest, waited.nsecsElapsed() / 1e6);
            if (settled.elapsed() > 20000)
                qFatal("the burst never settled");
        }
        burst.join();
    }
    state.counters["longest_pause_ms"] = longest;
}
BENCHMARK(BM_BurstLongestPause)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10,000 palettes of 16 colours each, for the overview.
QByteArray overviewFolder() {
    static QTemporaryDir dir;
    static const QByteArray folder = [] {
        for (int i = 0; i < 10000; ++i) {
            QFile file(dir.filePath(QStringLiteral("p%1.qvp").arg(i, 5, 10, QLatin1Char('0'))));
            const QByteArray content = sixteenSlotPalette(i * 0x010307);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                qFatal("cannot write a palette");
        }
        return QFile::encodeName(dir.path());
    }();
    return folder;
}

long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The bare reads the overview's reading is measured against: each file
// opened, read and closed.
void BM_BareReads10000(benchmark::State& state) {
    const QByteArray folder = overviewFolder();
    char buffer[4096];
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i) {
            const QByteArray path =
                folder + "/p" + QByteArray::number(i).rightJustified(5, '0') + ".qvp";
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            while (::read(fd, buffer, sizeof buffer) > 0) {
            }
            ::close(fd);
        }
}
BENCHMARK(BM_BareReads10000)->Unit(benchmark::kMillisecond);

// A small file of each format the viewer reads, 16 colours as its program
// writes it (a bare table holds 256: it has no count), made here.
struct FormatSample {
    PaletteKind kind;
    std::vector<unsigned char> bytes;
};
std::vector<FormatSample> formatSamples() {
    ForeignPalette palette;
    palette.name = "Herbst";
    for (int i = 0; i < 16; ++i)
        palette.colours.push_back(ForeignColour{std::uint8_t(i * 16), std::uint8_t(255 - i), 40,
                                                255, "Farbe " + std::to_string(i + 1), -1});
    const auto text = [](const std::string& t) {
        return std::vector<unsigned char>(t.begin(), t.end());
    };
    const auto each = [&](const std::function<std::string(const ForeignColour&, int)>& line) {
        std::string all;
        for (int i = 0; i < 16; ++i)
            all += line(palette.colours[std::size_t(i)], i);
        return all;
    };
    const auto unit = [](int v) { return std::to_string(v / 255.0); };
    std::vector<FormatSample> samples = {
        {PaletteKind::AdobeExchange, WriteAdobeExchange(palette)},
        {PaletteKind::AdobeSwatch, WriteAdobeSwatches(palette)},
        {PaletteKind::Jasc, WriteJascPalette(palette)},
        {PaletteKind::HexList, WriteHexList(palette)},
        {PaletteKind::PaintNet, WritePaintNetPalette(palette)},
        {PaletteKind::LibreOffice, WriteLibreOfficePalette(palette)},
        {PaletteKind::Scribus, WriteScribusColours(palette)},
        {PaletteKind::Krita, WriteKritaPalette(palette)},
    };
    // A colour book: "8BCB", version, vendor, four strings, count, page, model.
    std::vector<unsigned char> acb{'8', 'B', 'C', 'B', 0, 1, 0x0B, 0xB8};
    const auto big = [](std::vector<unsigned char>& out, std::uint32_t v, int bytes) {
        for (int k = bytes - 1; k >= 0; --k)
            out.push_back(std::uint8_t(v >> (8 * k)));
    };
    const auto string16 = [&](std::vector<unsigned char>& out, const std::string& t) {
        big(out, std::uint32_t(t.size()), 4);
        for (const char c : t)
            big(out, std::uint8_t(c), 2);
    };
    for (const char* t : {"Herbst", "", "", ""})
        string16(acb, t);
    big(acb, 16, 2), big(acb, 8, 2), big(acb, 0, 2), big(acb, 0, 2);
    for (const ForeignColour& c : palette.colours) {
        string16(acb, c.name);
        acb.insert(acb.end(), {'C', 'O', 'D', 'E', '0', '1', c.red, c.green, c.blue});
    }
    samples.push_back({PaletteKind::ColourBook, acb});
    std::vector<unsigned char> cpl{0xCC, 0xDC, 16, 0};
    for (const ForeignColour& c : palette.colours) {
        cpl.insert(cpl.end(), {5, 0, 0, 0, 0, 0, 0, 0, c.blue, c.green, c.red, 0});
        cpl.push_back(std::uint8_t(c.name.size()));
        cpl.insert(cpl.end(), c.name.begin(), c.name.end());
    }
    samples.push_back({PaletteKind::CorelBinary, cpl});
    std::vector<unsigned char> jcw{'J', 'C', 'W', 1, 16, 0, 10, 16};
    for (const ForeignColour& c : palette.colours) {
        for (const int v : {int(c.red), int(c.green), int(c.blue), 0}) {
            const int value = v * 10000 / 255;
            jcw.push_back(std::uint8_t(value & 0xFF));
            jcw.push_back(std::uint8_t(value >> 8));
        }
        std::string name = c.name;
        name.resize(16, '\0');
        jcw.insert(jcw.end(), name.begin(), name.end());
    }
    samples.push_back({PaletteKind::Xara, jcw});
    samples.push_back({PaletteKind::CorelXml,
                       text("<?xml version=\"1.0\"?>\n<palette name=\"Herbst\"><colors><page>\n" +
                            each([&](const ForeignColour& c, int) {
                                return "<color cs=\"RGB\" tints=\"" + unit(c.red) + "," +
                                       unit(c.green) + "," + unit(c.blue) + "\" name=\"" + c.name +
                                       "\"/>\n";
                            }) +
                            "</page></colors></palette>\n")});
    samples.push_back(
        {PaletteKind::Sk1, text("##sK1 palette\nset_name('Herbst')\nset_columns(4)\n" +
                                each([&](const ForeignColour& c, int) {
                                    return "color(['RGB', [" + unit(c.red) + ", " + unit(c.green) +
                                           ", " + unit(c.blue) + "], 1.0, '" + c.name + "'])\n";
                                }) +
                                "palette_end()\n")});
    samples.push_back({PaletteKind::Sketch,
                       text("{\"compatibleVersion\":\"2.0\",\"colors\":[" +
                            each([&](const ForeignColour& c, int i) {
                                return std::string(i ? "," : "") + "{\"name\":\"" + c.name +
                                       "\",\"red\":" + unit(c.red) + ",\"green\":" + unit(c.green) +
                                       ",\"blue\":" + unit(c.blue) + ",\"alpha\":1}";
                            }) +
                            "]}")});
    samples.push_back({PaletteKind::KdeColours,
                       text("[Colors:View]\n" + each([](const ForeignColour& c, int i) {
                                return "Farbe" + std::to_string(i) + "=" + std::to_string(c.red) +
                                       "," + std::to_string(c.green) + "," +
                                       std::to_string(c.blue) + "\n";
                            }))});
    samples.push_back({PaletteKind::Skencil,
                       text("##Sketch RGBPalette 0\n" + each([&](const ForeignColour& c, int) {
                                return unit(c.red) + " " + unit(c.green) + " " + unit(c.blue) +
                                       "\t" + c.name + "\n";
                            }))});
    samples.push_back({PaletteKind::WindowsTheme,
                       text("[Control Panel\\Colors]\r\n" + each([](const ForeignColour& c, int i) {
                                return "Farbe" + std::to_string(i) + "=" + std::to_string(c.red) +
                                       " " + std::to_string(c.green) + " " +
                                       std::to_string(c.blue) + "\r\n";
                            }))});
    samples.push_back({PaletteKind::StyleSheet,
                       text(":root {\n" + each([](const ForeignColour& c, int i) {
                                char hex[8];
                                std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.red, c.green,
                                              c.blue);
                                return "  --farbe-" + std::to_string(i) + ": " + hex + ";\n";
                            }) +
                            "}\n")});
    std::vector<unsigned char> raw(768);
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = std::uint8_t(i * 7);
    samples.push_back({PaletteKind::RawTable, raw});
    return samples;
}

// Each reader of another program's palette alone, a small file of 16
// colours as its program writes it: opened, read whole, parsed and closed,
// 10,000 times, against the bare open, read and close of the same file.
void BM_ForeignReader10000(benchmark::State& state) {
    const std::vector<FormatSample> samples = formatSamples();
    const FormatSample& sample = samples[std::size_t(state.range(0))];
    const PaletteKind kind = sample.kind;
    const std::vector<unsigned char>& bytes = sample.bytes;
    if (!ReadPaletteAs(kind, PaletteBytes(bytes.data(), bytes.size())).palette)
        qFatal("a sample that does not read");
    state.SetLabel(std::string(KindMark(kind)));
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("palette")));
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
            qint64(bytes.size()))
        qFatal("cannot write a palette");
    file.close();
    unsigned char buffer[4096];
    const auto readAll = [&](bool parse) {
        for (int i = 0; i < 10000; ++i) {
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            ::close(fd);
            if (parse)
                benchmark::DoNotOptimize(ReadPaletteAs(
                    kind, PaletteBytes(buffer, std::size_t(std::max<ssize_t>(got, 0)))));
        }
    };
    // The bare open, read and close of the same file, best of five.
    double bare = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        readAll(false);
        bare = std::min(bare, timer.nsecsElapsed() / 1e6);
    }
    double best = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        readAll(true);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    state.counters["bytes"] = double(bytes.size());
    state.counters["bare_ms"] = bare;
    state.counters["ratio"] = best / bare;
}
BENCHMARK(BM_ForeignReader10000)->DenseRange(0, 18)->Unit(benchmark::kMillisecond);

// The palette reading alone, 10,000 files one after another.
void BM_ReadPalettes10000(benchmark::State& state) {
    const QByteArray folder = overviewFolder();
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(
                ReadPalette(folder + "/p" + QByteArray::number(i).rightJustified(5, '0') + ".qvp"));
}
BENCHMARK(BM_ReadPalettes10000)->Unit(benchmark::kMillisecond);

// The overview's pool of readers over 10,000 palettes, without a window:
// what reading at once gives on this machine's cores.
void BM_ReadPool10000(benchmark::State& state) {
    const QByteArray folder = overviewFolder();
    std::vector<OverviewReader::Wanted> wanted;
    for (int i = 0; i < 10000; ++i)
        wanted.push_back(
            {"p" + QByteArray::number(i).rightJustified(5, '0') + ".qvp", folder, 0, false, {}});
    for (auto _ : state) {
        QObject owner;
        std::size_t got = 0;
        OverviewReader reader(
            [&got](std::vector<OverviewReader::Answer>& answers) { got += answers.size(); },
            &owner);
        reader.Read(wanted);
        while (got < wanted.size())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
BENCHMARK(BM_ReadPool10000)->Unit(benchmark::kMillisecond);

// 10,000 palettes of 16 colours spread over the cube, the same each run.
std::vector<std::vector<Swatch>> swatchPalettes10000() {
    std::vector<std::vector<Swatch>> palettes(10000);
    for (std::size_t p = 0; p < palettes.size(); ++p)
        for (int slot = 1; slot <= 16; ++slot) {
            const auto seed = static_cast<unsigned>(p * 16 + std::size_t(slot)) * 2654435761u;
            palettes[p].push_back(
                {slot, qRgb(int(seed >> 24), int(seed >> 16) & 0xFF, int(seed >> 8) & 0xFF)});
        }
    return palettes;
}

// What the overview's sorts by judgement need of 10,000 palettes of 16
// colours: the smallest distance of two colours under each form at full
// strength (and normal vision), and the pairs that reach AA; one core.
void BM_JudgeMetrics10000(benchmark::State& state) {
    const std::vector<std::vector<Swatch>> palettes = swatchPalettes10000();
    const Vision forms[] = {{Deficiency::None, 1},
                            {Deficiency::Protan, 1},
                            {Deficiency::Deutan, 1},
                            {Deficiency::Tritan, 1},
                            {Deficiency::Achromat, 1}};
    for (auto _ : state)
        for (const std::vector<Swatch>& palette : palettes) {
            for (const Vision& vision : forms)
                benchmark::DoNotOptimize(SmallestSeenDistance(palette, vision));
            benchmark::DoNotOptimize(ReadablePairs(palette));
        }
}
BENCHMARK(BM_JudgeMetrics10000)->Unit(benchmark::kMillisecond);

// What one sort by "Unterscheidbarkeit" judges: the same 10,000 palettes
// under the one vision the overview shows (deuteranopia here); one core.
void BM_JudgeForSort10000(benchmark::State& state) {
    const std::vector<std::vector<Swatch>> palettes = swatchPalettes10000();
    const Vision vision{Deficiency::Deutan, 1};
    for (auto _ : state)
        for (const std::vector<Swatch>& palette : palettes)
            benchmark::DoNotOptimize(SmallestSeenDistance(palette, vision));
}
BENCHMARK(BM_JudgeForSort10000)->Unit(benchmark::kMillisecond);

// "Doppelte finden" over 10,000 palettes of 4 to 16 random colours, 500 of
// them near-copies of others (their colours reordered and each channel
// nudged by up to 2 of 255): the time on one core, the share of the copies
// found with their originals, and the groups holding anything else.
void BM_FindDuplicates10000(benchmark::State& state) {
    std::mt19937 random(1994);
    std::uniform_int_distribution<int> channel(0, 255), nudge(-2, 2), counts(4, 16);
    std::vector<Palette> palettes;
    std::vector<std::size_t> familyOf; // the original each palette is a copy of, or itself
    for (std::size_t i = 0; i < 9500; ++i) {
        Palette palette{};
        const int count = counts(random);
        for (int k = 0; k < count; ++k)
            palette[std::size_t(k)] = {
                true, TColor(channel(random) | channel(random) << 8 | channel(random) << 16)};
        palettes.push_back(palette);
        familyOf.push_back(i);
    }
    for (std::size_t c = 0; c < 500; ++c) {
        const std::size_t original = c * 19;
        Palette copy{};
        std::vector<PaletteSlot> used;
        for (const PaletteSlot& slot : palettes[original])
            if (slot.inUse)
                used.push_back(slot);
        std::shuffle(used.begin(), used.end(), random);
        for (std::size_t k = 0; k < used.size(); ++k) {
            const TColor colour = used[k].colour;
            const auto moved = [&](int shift) {
                return TColor(std::clamp(int((colour >> shift) & 0xFF) + nudge(random), 0, 255))
                       << shift;
            };
            copy[k] = {true, moved(0) | moved(8) | moved(16)};
        }
        palettes.push_back(copy);
        familyOf.push_back(original);
    }
    QList<QByteArray> names;
    for (std::size_t i = 0; i < palettes.size(); ++i)
        names << "p" + QByteArray::number(qulonglong(i)).rightJustified(5, '0') + ".qvp";
    NameList list;
    for (const QByteArray& name : names)
        list.append(name.constData(), std::size_t(name.size()));
    OverviewRows rows;
    rows.Reset(list);
    std::unordered_map<const OverviewRow*, std::size_t> indexOf;
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        OverviewRow* row = rows.Find(names[qsizetype(i)]);
        row->SetPalette(palettes[i], FileKey{1, i, 100, 1});
        indexOf[row] = i;
    }
    AlikeGroups groups;
    for (auto _ : state)
        groups = FindAlikeGroups(rows);
    std::size_t found = 0, falseGroups = 0;
    for (const auto& group : groups) {
        const std::size_t family = familyOf[indexOf[group.front()]];
        bool one = true;
        for (const OverviewRow* row : group)
            one = one && familyOf[indexOf[row]] == family;
        falseGroups += one ? 0 : 1;
        if (one)
            found += group.size() - 1; // the copies beside their original
    }
    state.counters["found_share"] = double(found) / 500;
    state.counters["false_groups"] = double(falseGroups);
}
BENCHMARK(BM_FindDuplicates10000)->Unit(benchmark::kMillisecond);

// The longest the event loop does not answer while `done` is not yet true
// (and for `settle` milliseconds after), in milliseconds.
double longestPauseUntil(QObject* context, const std::function<bool()>& done, int settle = 0) {
    double longest = 0;
    QElapsedTimer since;
    since.start();
    QElapsedTimer quiet;
    bool finished = false;
    while (!finished || quiet.elapsed() < settle) {
        QElapsedTimer waited;
        waited.start();
        bool answered = false;
        QTimer::singleShot(0, context, [&answered] { answered = true; });
        while (!answered)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        longest = std::max(longest, waited.nsecsElapsed() / 1e6);
        if (!finished && done()) {
            finished = true;
            quiet.start();
        }
        if (since.elapsed() > 120000)
            qFatal("waited in vain");
    }
    return longest;
}

OverviewWindow* overviewOf(TForm1& form) {
    form.UebersichtOeffnen();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<OverviewWindow*>(widget))
            if (window->isVisible() && QTest::qWaitForWindowExposed(window))
                return window;
    qFatal("no overview");
}

// 10,000 palettes of mixed formats: the editor's and each of the eight
// other formats in turn, of 4 to 256 colours (the editor's up to 16), the
// same each run. Their names in the folder's order.
struct MixedFolder {
    QByteArray folder;
    std::vector<QByteArray> names;
};
const MixedFolder& mixedFolder() {
    static QTemporaryDir dir;
    static const MixedFolder mixed = [] {
        MixedFolder made{QFile::encodeName(dir.path()), {}};
        constexpr const char* kEndings[] = {".qvp", ".gpl", ".pal", ".pal", ".act", ".aco",
                                            ".ase", ".txt", ".hex", ".soc", ".xml", ".kpl"};
        std::mt19937 random(44);
        for (int i = 0; i < 10000; ++i) {
            const int kind = i % 12;
            const int count = kind == 0 ? 4 + i % 13 : 4 + int(random() % 253);
            ForeignPalette palette;
            palette.name = std::to_string(i);
            for (int k = 0; k < count; ++k) {
                ForeignColour colour{std::uint8_t(random()),
                                     std::uint8_t(random()),
                                     std::uint8_t(random()),
                                     255,
                                     "Farbe ",
                                     -1};
                colour.name += std::to_string(k + 1);
                palette.colours.push_back(std::move(colour));
            }
            std::vector<unsigned char> bytes;
            QByteArray content;
            switch (kind) {
            case 0: {
                content = "[Palette]\r\n";
                for (int k = 0; k < count; ++k) {
                    const ForeignColour& c = palette.colours[std::size_t(k)];
                    content += "FarbeGes" + QByteArray::number(k + 1) + "=1\r\nFarbe" +
                               QByteArray::number(k + 1) + "=" +
                               QByteArray::number(c.red | c.green << 8 | c.blue << 16) + "\r\n";
                }
                break;
            }
            case 1:
                bytes = WriteGimpPalette(palette);
                break;
            case 2:
                bytes = WriteJascPalette(palette);
                break;
            case 3: { // RIFF: "RIFF", size, "PAL ", "data", size, version 0x0300, count, entries
                const std::uint32_t data = 4 + 4 * std::uint32_t(count);
                const auto little = [&](std::uint32_t value, int width) {
                    for (int b = 0; b < width; ++b)
                        content += char(value >> (8 * b) & 0xFF);
                };
                content += "RIFF";
                little(4 + 8 + data, 4);
                content += "PAL data";
                little(data, 4);
                little(0x0300, 2);
                little(std::uint32_t(count), 2);
                for (const ForeignColour& c : palette.colours)
                    content.append(char(c.red))
                        .append(char(c.green))
                        .append(char(c.blue))
                        .append('\0');
                break;
            }
            case 4: { // 256 entries and the count
                content = QByteArray(768, '\0');
                for (int k = 0; k < count; ++k) {
                    content[3 * k] = char(palette.colours[std::size_t(k)].red);
                    content[3 * k + 1] = char(palette.colours[std::size_t(k)].green);
                    content[3 * k + 2] = char(palette.colours[std::size_t(k)].blue);
                }
                content.append(char(count >> 8)).append(char(count & 0xFF)).append("\xFF\xFF", 2);
                break;
            }
            case 5:
                bytes = WriteAdobeSwatches(palette);
                break;
            case 6:
                bytes = WriteAdobeExchange(palette);
                break;
            case 7:
                bytes = WritePaintNetPalette(palette);
                break;
            case 8:
                bytes = WriteHexList(palette);
                break;
            case 9:
                bytes = WriteLibreOfficePalette(palette);
                break;
            case 10:
                bytes = WriteScribusColours(palette);
                break;
            default:
                bytes = WriteKritaPalette(palette);
                break;
            }
            if (!bytes.empty())
                content = QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                     qsizetype(bytes.size()));
            const QByteArray name =
                "m" + QByteArray::number(i).rightJustified(5, '0') + kEndings[kind];
            QFile file(dir.filePath(QString::fromLatin1(name)));
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                qFatal("cannot write a palette");
            made.names.push_back(name);
        }
        return made;
    }();
    return mixed;
}

// The overview reading 10,000 palettes of mixed formats, every one to its
// last colour, against the bare serial reads of the same files (each
// opened, read whole and closed, best of three).
void BM_OverviewMixed10000(benchmark::State& state) {
    const MixedFolder& mixed = mixedFolder();
    std::vector<char> buffer(1 << 16);
    double bare = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (const QByteArray& name : mixed.names) {
            const int fd = ::open((mixed.folder + '/' + name).constData(), O_RDONLY | O_CLOEXEC);
            while (::read(fd, buffer.data(), buffer.size()) > 0) {
            }
            ::close(fd);
        }
        bare = std::min(bare, timer.nsecsElapsed() / 1e6);
    }
    // The same files looked at as the overview's readers look, one after
    // another: what reading and parsing cost without the window.
    QElapsedTimer lookTime;
    lookTime.start();
    double derived = 0;
    for (const QByteArray& name : mixed.names) {
        const OverviewReader::Look look =
            OverviewReader::LookAt(mixed.folder + '/' + name, std::nullopt);
        if (look.other && look.other->palette) {
            QElapsedTimer deriving;
            deriving.start();
            benchmark::DoNotOptimize(ColoursOfOther(*look.other->palette));
            derived += deriving.nsecsElapsed() / 1e6;
        }
    }
    const double looks = lookTime.nsecsElapsed() / 1e6 - derived;
    double reading = 0;
    double windowThread = 0; // the window's thread's own time while the rows come
    int rows = 0;
    int readers = 0;
    for (auto _ : state) {
        TForm1 form;
        showForm(form);
        Verzeichnis = mixed.folder;
        form.Verzeichnisladen();
        OverviewWindow* window = overviewOf(form);
        OverviewModel* model = window->Model();
        QElapsedTimer readTime;
        readTime.start();
        timespec before{}, after{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
        while (!model->AllRead())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
        reading = std::max(reading, readTime.nsecsElapsed() / 1e6);
        windowThread = std::max(windowThread, (after.tv_sec - before.tv_sec) * 1e3 +
                                                  (after.tv_nsec - before.tv_nsec) / 1e6);
        rows = model->rowCount();
        readers = model->Reader().Threads();
        window->close();
    }
    state.counters["reading_ms"] = reading;
    state.counters["bare_ms"] = bare;
    state.counters["ratio"] = reading / bare;
    state.counters["serial_looks_ms"] = looks;
    state.counters["serial_derived_ms"] = derived;
    state.counters["window_thread_ms"] = windowThread;
    state.counters["rows"] = rows;
    state.counters["readers"] = readers;
}
BENCHMARK(BM_OverviewMixed10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The overview of 10,000 palettes: opened and first painted, the longest
// the event loop does not answer while the strips fill, all read, a colour
// search over all of them with its repaint, a sort by each key with its
// repaint (the slowest), and the memory they add.
void BM_Overview10000(benchmark::State& state) {
    const QByteArray folder = overviewFolder();
    double first = 0, longest = 0, allRead = 0, reading = 0, search = 0, sort = 0, readers = 0;
    double alike = 0;
    static int alikeRuns = 0;
    // The memory the first fill adds: later runs reuse what it freed.
    static double memory = 0;
    for (auto _ : state) {
        TForm1 form;
        showForm(form);
        Verzeichnis = folder;
        form.Verzeichnisladen();
        const long before = residentKb();
        QElapsedTimer opened;
        opened.start();
        OverviewWindow* window = overviewOf(form);
        window->repaint();
        const double firstNow = opened.nsecsElapsed() / 1e6;
        first = std::max(first, firstNow);
        OverviewModel* model = window->Model();
        longest =
            std::max(longest, longestPauseUntil(window, [model] { return model->AllRead(); }));
        allRead = std::max(allRead, opened.nsecsElapsed() / 1e6);
        for (const OverviewSort key :
             {OverviewSort::Name, OverviewSort::Changed, OverviewSort::Lightness, OverviewSort::Hue,
              OverviewSort::Count, OverviewSort::Distinguishable, OverviewSort::Readable,
              OverviewSort::List}) {
            QElapsedTimer sorted;
            sorted.start();
            model->SetSort(key);
            window->repaint();
            sort = std::max(sort, sorted.nsecsElapsed() / 1e6);
        }
        memory = std::max(memory, (residentKb() - before) / 1024.0);
        {
            // Likeness to another palette each time: every distance anew.
            LabPalette like;
            for (int k = 0; k < 16; ++k)
                like.colours[std::size_t(k)] =
                    ToOkLab(qRgb(k * 16, 255 - k * 16, int(alikeRuns * 37 % 256)));
            like.count = 16;
            ++alikeRuns;
            QElapsedTimer sorted;
            sorted.start();
            model->SetLike("p00000.qvp", like);
            model->SetSort(OverviewSort::Alike);
            window->repaint();
            alike = std::max(alike, sorted.nsecsElapsed() / 1e6);
            model->SetSort(OverviewSort::List);
        }
        QElapsedTimer searched;
        searched.start();
        model->SetQuery(QStringLiteral("#102030"));
        window->repaint();
        search = std::max(search, searched.nsecsElapsed() / 1e6);
        window->close();
        // The reading alone, in another window, the event loop idle but for
        // the answers (pinging it above keeps a core busy).
        TForm1 again;
        showForm(again);
        Verzeichnis = folder;
        again.Verzeichnisladen();
        OverviewWindow* idle = overviewOf(again);
        OverviewModel* read = idle->Model();
        QElapsedTimer readTime;
        readTime.start();
        while (!read->AllRead())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        reading = std::max(reading, readTime.nsecsElapsed() / 1e6);
        readers = read->Reader().Threads();
        idle->close();
    }
    state.counters["first_picture_ms"] = first;
    state.counters["longest_pause_ms"] = longest;
    state.counters["all_read_ms"] = allRead;
    state.counters["reading_ms"] = reading;
    state.counters["readers"] = readers;
    state.counters["colour_search_ms"] = search;
    state.counters["slowest_sort_ms"] = sort;
    state.counters["alike_sort_ms"] = alike;
    state.counters["memory_mb"] = memory;
}
BENCHMARK(BM_Overview10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The overview open and read on 100,000 palettes while 16 more arrive: the
// longest the window does not answer until they are all in its rows, read,
// and half a second after.
void BM_OverviewBurst100000(benchmark::State& state) {
    static QTemporaryDir dir;
    static const QByteArray folder = [] {
        const QByteArray palette = "[Palette]\r\nFarbeGes1=1\r\nFarbe1=255\r\n";
        for (int i = 0; i < 100000; ++i) {
            QFile file(dir.filePath(QStringLiteral("p%1.qvp").arg(i, 6, 10, QLatin1Char('0'))));
            if (!file.open(QIODevice::WriteOnly) || file.write(palette) != palette.size())
                qFatal("cannot write a palette");
        }
        return QFile::encodeName(dir.path());
    }();
    double longest = 0;
    static int round = 0; // new names in every run, repetitions included
    for (auto _ : state) {
        TForm1 form;
        showForm(form);
        Verzeichnis = folder;
        form.Verzeichnisladen();
        OverviewWindow* window = overviewOf(form);
        OverviewModel* model = window->Model();
        longestPauseUntil(window, [model, &form] {
            return form.ListBox1->Count() >= 100000 && model->Total() == form.ListBox1->Count() &&
                   model->AllRead();
        });
        const int before = model->Total();
        const int thisRound = ++round;
        std::thread burst([thisRound] {
            for (int i = 0; i < 16; ++i) {
                QFile file(dir.filePath(QStringLiteral("new%1-%2.qvp").arg(thisRound).arg(i)));
                if (!file.open(QIODevice::WriteOnly) || file.write(sixteenSlotPalette(i)) <= 0)
                    qFatal("cannot write a palette");
            }
        });
        longest = std::max(
            longest,
            longestPauseUntil(
                window,
                [model, before] { return model->Total() == before + 16 && model->AllRead(); },
                500));
        burst.join();
        window->close();
    }
    state.counters["longest_pause_ms"] = longest;
}
BENCHMARK(BM_OverviewBurst100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Doppelte finden" over 10,000 related 16-colour palettes, one family of
// nudged variants (each channel of a shared base moved by up to 20 of 255):
// many pairs come close in every cheap bound. The longest the event loop
// does not answer from the ask until the groups are in, and the time to
// them.
void BM_DuplicatesRelated10000(benchmark::State& state) {
    static QTemporaryDir dir;
    static const QList<QByteArray> names = [] {
        std::mt19937 random(2014);
        std::uniform_int_distribution<int> channel(0, 255), nudge(-20, 20);
        std::array<std::array<int, 3>, 16> base{};
        for (auto& colour : base)
            for (int& value : colour)
                value = channel(random);
        QList<QByteArray> made;
        for (int i = 0; i < 10000; ++i) {
            QByteArray text = "[Palette]\r\n";
            for (int slot = 1; slot <= 16; ++slot) {
                int value = 0;
                for (int c = 0; c < 3; ++c)
                    value |= std::clamp(base[std::size_t(slot - 1)][std::size_t(c)] + nudge(random),
                                        0, 255)
                             << (8 * c);
                text += "FarbeGes" + QByteArray::number(slot) + "=1\r\nFarbe" +
                        QByteArray::number(slot) + "=" + QByteArray::number(value) + "\r\n";
            }
            made << "r" + QByteArray::number(i).rightJustified(5, '0') + ".qvp";
            QFile file(dir.filePath(QString::fromLatin1(made.last())));
            if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
                qFatal("cannot write a palette");
        }
        return made;
    }();
    NameList list;
    for (const QByteArray& name : names)
        list.append(name.constData(), std::size_t(name.size()));
    double longest = 0, grouped = 0, groups = 0;
    for (auto _ : state) {
        OverviewModel model;
        model.SetFolder(QFile::encodeName(dir.path()), list);
        model.SetReading(true);
        while (!model.AllRead())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QElapsedTimer asked;
        asked.start();
        model.SetDuplicates(true);
        longest =
            std::max(longest, longestPauseUntil(&model, [&model] { return !model.Grouping(); }));
        grouped = std::max(grouped, asked.nsecsElapsed() / 1e6);
        groups = model.Groups();
    }
    state.counters["longest_pause_ms"] = longest;
    state.counters["groups_ms"] = grouped;
    state.counters["groups"] = groups;
}
BENCHMARK(BM_DuplicatesRelated10000)->Unit(benchmark::kMillisecond)->Iterations(2);

// One step of scrolling the overview of 100,000 rows none of which is read
// yet (every read held, as on a share): the window's thread's time for the
// step and the frame after it, the rows in view going before what waits.
void BM_OverviewScrollStep100000(benchmark::State& state) {
    NameList list;
    for (int i = 0; i < 100000; ++i) {
        const QByteArray name = "s" + QByteArray::number(i).rightJustified(6, '0') + ".qvp";
        list.append(name.constData(), std::size_t(name.size()));
    }
    std::mutex held;
    std::condition_variable opened;
    bool open = false;
    ReadPoolPolicy::SetGateForTesting([&] {
        std::unique_lock lock(held);
        opened.wait(lock, [&open] { return open; });
    });
    const auto threadMs = [] {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    };
    double slowest = 0;
    {
        OverviewModel model;
        model.SetFolder("/nowhere", list);
        model.SetReading(true);
        int first = 0;
        for (auto _ : state) {
            first = (first + 37) % 99000;
            const double before = threadMs();
            model.SetRowsInView(first, first + 40);
            QTest::qWait(20); // the frame that takes the rows in view
            slowest = std::max(slowest, threadMs() - before);
        }
        {
            const std::lock_guard lock(held);
            open = true;
        }
        opened.notify_all();
    }
    ReadPoolPolicy::SetGateForTesting({});
    state.counters["slowest_step_ms"] = slowest;
}
BENCHMARK(BM_OverviewScrollStep100000)->Unit(benchmark::kMillisecond)->Iterations(50);

// A GIMP palette of the given colours (0xRRGGBB), as a file's bytes.
QByteArray gimpPalette(const std::vector<unsigned>& colours) {
    QByteArray text = "GIMP Palette\nName: Bench\n";
    text.reserve(qsizetype(colours.size() * 14 + 32));
    for (const unsigned colour : colours)
        text += QByteArray::number((colour >> 16) & 0xFF) + ' ' +
                QByteArray::number((colour >> 8) & 0xFF) + ' ' + QByteArray::number(colour & 0xFF) +
                '\n';
    return text;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a palette");
}

// The peak of the resident memory since the last reset, and the reset.
long peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}
void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// "Doppelte finden" in a folder of the overview, from the ask until the
// groups are in: its time, the longest the event loop does not answer, the
// groups found and the memory it took above the rows read.
void findDuplicatesIn(benchmark::State& state, const QString& folder, const NameList& list) {
    double longest = 0, grouped = 0, groups = 0, memory = 0;
    for (auto _ : state) {
        OverviewModel model;
        model.SetFolder(QFile::encodeName(folder), list);
        model.SetReading(true);
        while (!model.AllRead())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const long before = residentKb();
        resetPeak();
        QElapsedTimer asked;
        asked.start();
        model.SetDuplicates(true);
        longest =
            std::max(longest, longestPauseUntil(&model, [&model] { return !model.Grouping(); }));
        grouped = std::max(grouped, asked.nsecsElapsed() / 1e6);
        groups = model.Groups();
        memory = std::max(memory, (peakKb() - before) / 1024.0);
    }
    state.counters["longest_pause_ms"] = longest;
    state.counters["groups_ms"] = grouped;
    state.counters["groups"] = groups;
    state.counters["memory_mb"] = memory;
}

// 216 palettes, 90 of them copies of 36 long ones (752 to 1,816 colours),
// as a collection of downloads holds them, beside 90 of 16 colours.
void BM_DuplicatesLong216(benchmark::State& state) {
    static QTemporaryDir dir;
    static const NameList list = [] {
        std::mt19937 random(216);
        std::uniform_int_distribution<unsigned> rgb(0, 0xFFFFFF);
        std::uniform_int_distribution<int> length(752, 1816);
        QList<QByteArray> names;
        for (int i = 0; i < 36; ++i) {
            std::vector<unsigned> colours(std::size_t(length(random)));
            for (unsigned& colour : colours)
                colour = rgb(random);
            const QByteArray text = gimpPalette(colours);
            for (int copy = 0; copy < (i < 18 ? 4 : 3); ++copy) { // 18 x 4 + 18 x 3 = 126 = 36 + 90
                names << "lang" + QByteArray::number(i) + "-" + QByteArray::number(copy) + ".gpl";
                writeBytes(dir.filePath(QString::fromLatin1(names.last())), text);
            }
        }
        for (int i = 0; i < 90; ++i) {
            names << "kurz" + QByteArray::number(i) + ".qvp";
            writeBytes(dir.filePath(QString::fromLatin1(names.last())),
                       sixteenSlotPalette(i * 0x010203));
        }
        NameList made;
        for (const QByteArray& name : names)
            made.append(name.constData(), std::size_t(name.size()));
        made.sortNoCase();
        return made;
    }();
    findDuplicatesIn(state, dir.path(), list);
}
BENCHMARK(BM_DuplicatesLong216)->Unit(benchmark::kMillisecond)->Iterations(3);

// Two copies of a palette of 65,536 colours: found, in memory that does not
// grow with the square of the count.
void BM_DuplicatesTwo65536(benchmark::State& state) {
    static QTemporaryDir dir;
    static const NameList list = [] {
        std::mt19937 random(65536);
        std::uniform_int_distribution<unsigned> rgb(0, 0xFFFFFF);
        std::vector<unsigned> colours(65536);
        for (unsigned& colour : colours)
            colour = rgb(random);
        const QByteArray text = gimpPalette(colours);
        NameList made;
        for (const char* name : {"a.gpl", "b.gpl"}) {
            writeBytes(dir.filePath(QString::fromLatin1(name)), text);
            made.append(name, std::strlen(name));
        }
        return made;
    }();
    findDuplicatesIn(state, dir.path(), list);
}
BENCHMARK(BM_DuplicatesTwo65536)->Unit(benchmark::kMillisecond)->Iterations(3);

// The overview's model of a folder, all read, then sorted (after `prepare`):
// the slowest time the sort takes the window's thread.
template <class Prepare>
double slowestSort(benchmark::State& state, const QTemporaryDir& dir, const NameList& list,
                   OverviewSort sort, Prepare prepare) {
    double slowest = 0;
    for (auto _ : state) {
        OverviewModel model;
        model.SetFolder(QFile::encodeName(dir.path()), list);
        model.SetReading(true);
        while (!model.AllRead())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        prepare(model);
        QElapsedTimer sorted;
        sorted.start();
        model.SetSort(sort);
        slowest = std::max(slowest, sorted.nsecsElapsed() / 1e6);
    }
    return slowest;
}

// The sort "Unterscheidbarkeit" among 1,000 palettes, one of them of
// 65,536 colours of one lightness (greys would share it too; these are
// hues): the longest the window's thread takes for the sort.
void BM_SortDistinguishable65536(benchmark::State& state) {
    static QTemporaryDir dir;
    static const NameList list = [] {
        NameList made;
        std::vector<unsigned> colours;
        for (int i = 0; i < 65536; ++i) {
            // Around the hue circle at OKLab lightness 0.7, chroma a little.
            const double angle = 2 * M_PI * i / 65536.0;
            const QRgb colour =
                RgbOf(LinearOfOkLab({0.7, 0.1 * std::cos(angle), 0.1 * std::sin(angle)}));
            colours.push_back(colour & 0xFFFFFF);
        }
        writeBytes(dir.filePath(QStringLiteral("eine Helligkeit.gpl")), gimpPalette(colours));
        made.append("eine Helligkeit.gpl", std::strlen("eine Helligkeit.gpl"));
        for (int i = 0; i < 999; ++i) {
            const QByteArray name = "p" + QByteArray::number(i).rightJustified(4, '0') + ".qvp";
            writeBytes(dir.filePath(QString::fromLatin1(name)), sixteenSlotPalette(i * 0x020305));
            made.append(name.constData(), std::size_t(name.size()));
        }
        made.sortNoCase();
        return made;
    }();
    state.counters["sort_ms"] =
        slowestSort(state, dir, list, OverviewSort::Distinguishable, [](OverviewModel&) {});
}
BENCHMARK(BM_SortDistinguishable65536)->Unit(benchmark::kMillisecond)->Iterations(3);

// The check's plan of suggestions for a grey ramp of 256 (7,825 pairs
// confused): its time alone, and the check window's longest pause from
// showing the palette until the plan is in.
void BM_CheckPlanGreyRamp256(benchmark::State& state) {
    std::vector<Swatch> ramp;
    for (int k = 0; k < 256; ++k)
        ramp.push_back({k + 1, qRgb(k, k, k)});
    double plan = 0, longest = 0;
    for (auto _ : state) {
        QElapsedTimer alone;
        alone.start();
        benchmark::DoNotOptimize(PlanRemedies(ramp, Vision{}));
        plan = std::max(plan, alone.nsecsElapsed() / 1e6);
        ColourCheckWindow window;
        window.show();
        QElapsedTimer shown;
        shown.start();
        window.Show(QStringLiteral("Graustufen"), ramp);
        const double first = shown.nsecsElapsed() / 1e6;
        longest = std::max({longest, first, longestPauseUntil(&window, [&window] {
                                return !window.VerdictText().contains(QStringLiteral("berechnet"));
                            })});
    }
    state.counters["plan_ms"] = plan;
    state.counters["longest_pause_ms"] = longest;
}
BENCHMARK(BM_CheckPlanGreyRamp256)->Unit(benchmark::kMillisecond)->Iterations(3);

// The check on 256 colours spread over the cube, judged for areas (0),
// lines (1) and points (2): from showing the palette to its first full
// picture (verdict, list of confused pairs), and until the plan of
// suggestions is in, worked out beside the window (with the window's
// longest pause meanwhile).
void BM_Check256BySize(benchmark::State& state) {
    const MarkSize size = kMarkSizes[std::size_t(state.range(0))];
    std::vector<Swatch> colours;
    std::mt19937 random(256);
    std::uniform_int_distribution<int> channel(0, 255);
    for (int k = 0; k < 256; ++k)
        colours.push_back({k + 1, qRgb(channel(random), channel(random), channel(random))});
    double first = 0, plan = 0, longest = 0;
    for (auto _ : state) {
        ColourCheckWindow window;
        window.SizeChoice()->Choose(size);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the check did not show");
        QElapsedTimer shown;
        shown.start();
        window.Show(QStringLiteral("Würfel"), colours);
        window.repaint();
        first = std::max(first, shown.nsecsElapsed() / 1e6);
        longest = std::max(longest, longestPauseUntil(&window, [&window] {
                               return !window.VerdictText().contains(QStringLiteral("berechnet"));
                           }));
        plan = std::max(plan, shown.nsecsElapsed() / 1e6);
    }
    state.counters["first_picture_ms"] = first;
    state.counters["plan_ms"] = plan;
    state.counters["longest_pause_ms"] = longest;
}
BENCHMARK(BM_Check256BySize)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Ähnlichkeit zu …" over 10,000 palettes of 4 to 40 colours (GIMP
// palettes, read once), compared with one of 8: the window's thread's time
// for the sort.
void BM_AlikeUnequalCounts10000(benchmark::State& state) {
    static QTemporaryDir dir;
    static const NameList list = [] {
        NameList made;
        std::mt19937 random(10000);
        std::uniform_int_distribution<unsigned> rgb(0, 0xFFFFFF);
        std::uniform_int_distribution<int> counts(4, 40);
        for (int i = 0; i < 10000; ++i) {
            std::vector<unsigned> colours(std::size_t(counts(random)));
            for (unsigned& colour : colours)
                colour = rgb(random);
            const QByteArray name = "p" + QByteArray::number(i).rightJustified(5, '0') + ".gpl";
            writeBytes(dir.filePath(QString::fromLatin1(name)), gimpPalette(colours));
            made.append(name.constData(), std::size_t(name.size()));
        }
        made.sortNoCase();
        return made;
    }();
    LabPalette autumn;
    for (const QRgb colour :
         {0x5C3317u, 0x8B4513u, 0xA0522Du, 0xCD853Fu, 0xD2691Eu, 0xE07B39u, 0xB8860Bu, 0xFF8C00u})
        autumn.colours[std::size_t(autumn.count++)] = ToOkLab(QRgb(0xFF000000u | colour));
    state.counters["sort_ms"] =
        slowestSort(state, dir, list, OverviewSort::Alike,
                    [&autumn](OverviewModel& model) { model.SetLike("Herbst", autumn); });
}
BENCHMARK(BM_AlikeUnequalCounts10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A tree of palettes: `levels` of ten folders each below the top, ten
// palettes of 16 colours in each folder of the last level; the top holds
// none. 3 levels: 10,000 palettes in 1,000 folders (1,111 with those above).
QByteArray paletteTree(int levels) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> made;
    auto& dir = made[levels];
    if (dir)
        return QFile::encodeName(dir->path());
    dir = std::make_unique<QTemporaryDir>();
    const QByteArray top = QFile::encodeName(dir->path());
    int leaves = 1;
    for (int level = 0; level < levels; ++level)
        leaves *= 10;
    int number = 0;
    for (int leaf = 0; leaf < leaves; ++leaf) {
        QByteArray folder = top;
        for (int level = 0, rest = leaf; level < levels; ++level, rest /= 10) {
            folder += "/d" + QByteArray::number(rest % 10);
            ::mkdir(folder.constData(), 0755);
        }
        for (int i = 0; i < 10; ++i, ++number) {
            QFile file(QFile::decodeName(folder + "/p" + QByteArray::number(i) + ".qvp"));
            const QByteArray content = sixteenSlotPalette(number * 0x010307);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                qFatal("cannot write a palette");
        }
    }
    return top;
}

// The bare walk the collection is measured against: each folder opened and
// read to its end (entries' types as the file system gives them, folders
// gone into), each palette file opened, read whole and closed.
int bareWalk(const QByteArray& folder, std::vector<char>& buffer) {
    DIR* dir = ::opendir(folder.constData());
    if (dir == nullptr)
        return 0;
    int files = 0;
    std::vector<QByteArray> below;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const QByteArray path = folder + '/' + entry->d_name;
        if (entry->d_type == DT_DIR) {
            below.push_back(path);
        } else if (entry->d_type == DT_REG && NameEndsWith(path, ".qvp")) {
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            while (::read(fd, buffer.data(), buffer.size()) > 0) {
            }
            ::close(fd);
            ++files;
        }
    }
    ::closedir(dir);
    for (const QByteArray& path : below)
        files += bareWalk(path, buffer);
    return files;
}

Overview* overviewObject(TForm1& form) {
    return form.findChild<Overview*>();
}

// The overview of a tree of 10,000 palettes in 1,000 folders, up to 4 deep,
// its main folder the tree's top: from opening until every palette is
// listed and read, the longest pause meanwhile, against a bare walk and
// read of the same files (best of three).
void BM_OverviewTree10000(benchmark::State& state) {
    const QByteArray top = paletteTree(3);
    std::vector<char> buffer(1 << 16);
    double bare = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (bareWalk(top, buffer) != 10000)
            qFatal("the tree is not whole");
        bare = std::min(bare, timer.nsecsElapsed() / 1e6);
    }
    double reading = 0, longest = 0, walk = 0;
    int rows = 0;
    for (auto _ : state) {
        // Opened, and every palette listed and read: measured once with the
        // event loop pinged for its pauses, once idle but for the answers
        // (pinging keeps a core busy).
        for (const bool pinged : {true, false}) {
            TForm1 form;
            showForm(form);
            Verzeichnis = top;
            form.Verzeichnisladen();
            QElapsedTimer clock;
            clock.start();
            OverviewWindow* window = overviewOf(form);
            OverviewModel* model = window->Model();
            Overview* overview = overviewObject(form);
            double listed = 0;
            const auto done = [&] {
                const bool all = overview->Folders()->Settled() && model->Rows().size() == 10000;
                if (all && listed == 0)
                    listed = clock.nsecsElapsed() / 1e6;
                return all && model->AllRead();
            };
            if (pinged) {
                longest = std::max(longest, longestPauseUntil(window, done));
            } else {
                while (!done())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                reading = std::max(reading, clock.nsecsElapsed() / 1e6);
                walk = std::max(walk, listed);
            }
            rows = model->rowCount();
            window->close();
        }
    }
    state.counters["reading_ms"] = reading;
    state.counters["listed_ms"] = walk;
    state.counters["bare_walk_ms"] = bare;
    state.counters["ratio"] = reading / bare;
    state.counters["longest_pause_ms"] = longest;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OverviewTree10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The memory of 100,000 rows in 10,000 folders (4 levels below the top),
// all listed and read, above the process before the overview opened.
void BM_OverviewTreeMemory100000(benchmark::State& state) {
    const QByteArray top = paletteTree(4);
    double memory = 0, reading = 0;
    for (auto _ : state) {
        TForm1 form;
        showForm(form);
        Verzeichnis = top;
        form.Verzeichnisladen();
        const long before = residentKb();
        QElapsedTimer readTime;
        readTime.start();
        OverviewWindow* window = overviewOf(form);
        OverviewModel* model = window->Model();
        Overview* overview = overviewObject(form);
        while (
            !(overview->Folders()->Settled() && model->Rows().size() == 100000 && model->AllRead()))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        reading = std::max(reading, readTime.nsecsElapsed() / 1e6);
        memory = std::max(memory, (residentKb() - before) / 1024.0);
        window->close();
    }
    state.counters["memory_mb"] = memory;
    state.counters["reading_ms"] = reading;
}
BENCHMARK(BM_OverviewTreeMemory100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
