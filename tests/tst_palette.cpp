/*
 * Checks that a palette kept as numbered FarbeGes and Farbe keys under [Palette] comes out the
 * same whichever way it is read. The _data functions supply text and the values expected for slot
 * 5; the matching tests write that text to a scratch file and pass both path and bytes to the
 * readers gathered in readings(). Further tests cover a path without a file, the shades derived
 * from one colour, and a descriptor that hands over its bytes in small portions. The scratch
 * folder is shared, so a file has to be written before its path is read.
 */
#include "palette/paletteformat.h"
#include "support/files.h"

#include <QTest>

#include <thread>

#include <sys/ioctl.h>
#include <unistd.h>

using namespace testsupport;

class TestPalette : public QObject {
    Q_OBJECT
private slots:
    void slotRules_data();
    void slotRules();
    void textForms_data();
    void textForms();
    void missingFileIsEmpty();
    void layerColours();
    void shortAnswersAreNotTheEnd();

private:
    // The file must already hold exactly content, since two of the four results come from the path
    // and two from the bytes. Callers hold each result to the same expectation, which also proves
    // the readers equal to each other.
    static std::vector<Palette> readings(const QString& file, const QByteArray& content) {
        return {ReadPalette(bytes(file)), PaletteOf(content), ReadPaletteByProfile(bytes(file)),
                PaletteByProfileReading(content)};
    }
    // One folder serves all tests and rows: regel.qvp and form.qvp are overwritten row by row,
    // while fehlt.qvp must stay unwritten for missingFileIsEmpty().
    ScratchDir m_dir;
};

void TestPalette::slotRules_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<bool>("inUse");
    QTest::addColumn<int>("colour");
    // clang-format off
    QTest::newRow("colour missing is black")          << QByteArray("FarbeGes5=1")                       << true  << 0;
    QTest::newRow("empty slot, colour not read")      << QByteArray("FarbeGes5=0\r\nFarbe5=255")         << false << 0;
    QTest::newRow("in use by 0x1")                    << QByteArray("FarbeGes5=0x1\r\nFarbe5=$000000FF") << true  << 255;
    QTest::newRow("in use by -1")                     << QByteArray("FarbeGes5=-1\r\nFarbe5=0xff")       << true  << 255;
    QTest::newRow("yes is not a number")              << QByteArray("FarbeGes5=yes\r\nFarbe5=255")       << false << 0;
    QTest::newRow("1.0 is not a number")              << QByteArray("FarbeGes5=1.0\r\nFarbe5=255")       << false << 0;
    // One above the largest 32-bit signed value, 2147483647, so it counts as no number instead of
    // wrapping to a negative, non-zero one.
    QTest::newRow("out of range")                     << QByteArray("FarbeGes5=2147483648\r\nFarbe5=255") << false << 0;
    QTest::newRow("bad colour is black")              << QByteArray("FarbeGes5=2\r\nFarbe5=4294967295")  << true  << 0;
    QTest::newRow("top byte carried")                 << QByteArray("FarbeGes5=1\r\nFarbe5=$02336699")   << true  << 0x02336699;
    // As 32 bits, -16777201 is 0xFF00000F: the sign and the top byte have to survive the reading
    // unchanged.
    QTest::newRow("system colour")                    << QByteArray("FarbeGes5=1\r\nFarbe5=-16777201")   << true  << -16777201;
    QTest::newRow("leading zero key is another key")  << QByteArray("FarbeGes05=1\r\nFarbe5=255")        << false << 0;
    QTest::newRow("another section")                  << QByteArray("[Andere]\r\nFarbeGes5=1")           << false << 0;
    // clang-format on
}

void TestPalette::slotRules() {
    QFETCH(QByteArray, lines);
    QFETCH(bool, inUse);
    QFETCH(int, colour);
    const QString file = m_dir.filePath("regel.qvp");
    // The keys ahead of the row's lines are bait: numbers 17 and 0 must not spill into another
    // slot, and Farbe1=255 must leave slot 1 at 0 because no FarbeGes1 marks it as in use.
    const QByteArray content =
        "[Palette]\r\nFarbeGes17=1\r\nFarbeGes0=1\r\nFarbe1=255\r\n" + lines + "\r\n";
    writeFile(file, content);
    // The file read by its path and its bytes read beforehand, each by the
    // one-pass reading and by the profile file's reading: the same.
    for (const Palette& palette : readings(file, content))
        for (int slot = 1; slot <= PaletteSlots; ++slot) {
            const PaletteSlot& entry = palette[static_cast<std::size_t>(slot - 1)];
            QCOMPARE(entry.inUse, slot == 5 && inUse);
            QCOMPARE(entry.colour, slot == 5 ? colour : 0);
        }
}

void TestPalette::textForms_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("inUse");
    QTest::addColumn<int>("colour");
    // The value has 2048 characters, 2046 zeros and then 12. The row expects 1, so 2047 characters
    // are kept and the final 2 is cut off.
    const QByteArray tooLong = "FarbeGes5=1\r\nFarbe5=" + QByteArray(2046, '0') + "12";
    // clang-format off
    QTest::newRow("LF only")                     << QByteArray("[Palette]\nFarbeGes5=1\nFarbe5=7\n")                 << true  << 7;
    QTest::newRow("CR only")                     << QByteArray("[Palette]\rFarbeGes5=1\rFarbe5=7")                    << true  << 7;
    QTest::newRow("blanks and case")             << QByteArray(" [ pALETTE ] x\r\n\t farbeges5 \t= 1 \r\nFARBE5 =\t7\t") << true << 7;
    // Only the outer pair goes: "1" becomes 1, but "'7'" becomes '7', still quoted and so no
    // number, which leaves the colour black.
    QTest::newRow("quotes taken off once")       << QByteArray("[Palette]\nFarbeGes5=\"1\"\nFarbe5=\"'7'\"")             << true  << 0;
    QTest::newRow("unmatched quote stays")       << QByteArray("[Palette]\nFarbeGes5=\"1\nFarbe5=7")                  << false << 0;
    QTest::newRow("first key wins")              << QByteArray("[Palette]\nFarbeGes5=1\nFarbe5=7\nFarbe5=8")          << true  << 7;
    QTest::newRow("first section only")          << QByteArray("[Palette]\nFarbeGes5=1\n[Palette]\nFarbe5=7")         << true  << 0;
    QTest::newRow("comment is no key")           << QByteArray("[Palette]\n;FarbeGes5=1\n FarbeGes5=1\nFarbe5=7")     << true  << 7;
    QTest::newRow("bracket without end")         << QByteArray("[Palette]\n[Andere\nFarbeGes5=1\nFarbe5=7")           << true  << 7;
    QTest::newRow("key before any section")      << QByteArray("FarbeGes5=1\n[Palette]\nFarbe5=7")                    << false << 0;
    QTest::newRow("UTF-8 mark")                  << QByteArray("\xEF\xBB\xBF[Palette]\nFarbeGes5=1\nFarbe5=7")         << true  << 7;
    // The length is given because the text is full of NULs: 2 bytes of mark and 30 units of 2
    // bytes make 62. \0005 is a NUL written in three octal digits, then the digit 5.
    QTest::newRow("UTF-16LE")                    << QByteArray("\xFF\xFE[\0P\0a\0l\0e\0t\0t\0e\0]\0\n\0F\0a\0r\0b\0e\0G\0e\0s\0005\0=\0001\0\n\0F\0a\0r\0b\0e\0005\0=\0007\0", 62) << true << 7;
    // The last unit is 0x0131, whose low byte is the digit 1. A reader that dropped the high byte
    // would wrongly take the slot as in use.
    QTest::newRow("UTF-16LE unit no digit")      << QByteArray("\xFF\xFE[\0P\0a\0l\0e\0t\0t\0e\0]\0\n\0F\0a\0r\0b\0e\0G\0e\0s\0005\0=\0001\1", 44) << false << 0;
    QTest::newRow("bytes no text in a value")    << QByteArray("[Palette]\nFarbeGes5=1\xE4\nFarbe5=7")               << false << 0;
    QTest::newRow("NUL in a value")              << QByteArray("[Palette]\nFarbeGes5=1\0\nFarbe5=7", 31)              << false << 0;
    QTest::newRow("value cut to its length")     << "[Palette]\r\n" + tooLong                                         << true  << 1;
    // clang-format on
}

void TestPalette::textForms() {
    QFETCH(QByteArray, content);
    QFETCH(bool, inUse);
    QFETCH(int, colour);
    const QString file = m_dir.filePath("form.qvp");
    writeFile(file, content);
    for (const Palette& palette : readings(file, content)) {
        QCOMPARE(palette[4].inUse, inUse);
        QCOMPARE(palette[4].colour, colour);
    }
}

void TestPalette::missingFileIsEmpty() {
    // Only the two readers that take a path can meet a missing file, so the byte readers are left
    // out here.
    for (const QString& name : {QStringLiteral("fehlt.qvp"), QString()})
        for (const Palette& palette : {ReadPalette(bytes(m_dir.filePath(name))),
                                       ReadPaletteByProfile(bytes(m_dir.filePath(name)))})
            for (const PaletteSlot& entry : palette)
                QVERIFY(!entry.inUse);
}

void TestPalette::layerColours() {
    // The shades run from dark to the colour itself, byte by byte. The numbers fit 75, 85, 95 and
    // 100 per cent rounded up: 0x12 is 18, and 13.5, 15.3, 17.1 and 18 give 14, 16, 18 and 18.
    const std::array<TColor, 4> expected{0x000E2741, 0x00102D4A, 0x00123252, 0x00123456};
    QCOMPARE(LayerColours(0x00123456), expected);
    const std::array<TColor, 4> red{192, 217, 243, 255};
    QCOMPARE(LayerColours(255), red);
}

void TestPalette::shortAnswersAreNotTheEnd() {
    // A share or a FUSE folder with direct_io answers a few bytes a read
    // before the file's end; a pipe fed 16 bytes at a time does the same.
    QByteArray content = "[Palette]\r\n";
    for (int slot = 1; slot <= 5; ++slot)
        content += "FarbeGes" + QByteArray::number(slot) + "=1\r\nFarbe" +
                   QByteArray::number(slot) + '=' + QByteArray::number(slot * 1000) + "\r\n";
    int ends[2];
    QVERIFY(::pipe(ends) == 0);
    // Set up before the thread starts, so its scope spans both the read and the join.
    const Deadline deadline("reading a file that answers short", std::chrono::seconds(30));
    std::thread feeder([&content, in = ends[1], out = ends[0]] {
        // The text is 141 bytes, so it goes out as eight pieces of 16 and one of 13. That last
        // piece is exactly the line Farbe5=5000, which a reader stopping early would lose.
        for (qsizetype at = 0; at < content.size(); at += 16) {
            const auto piece = std::size_t(std::min<qsizetype>(16, content.size() - at));
            if (::write(in, content.constData() + at, piece) != ssize_t(piece))
                break;
            // The next piece only once this one is taken: each read is short.
            int queued = 0;
            // Asks the read end how many bytes still wait. That end must therefore stay open until
            // the thread is joined, and the reader has to drain the pipe for this loop to finish.
            while (::ioctl(out, FIONREAD, &queued) == 0 && queued > 0)
                std::this_thread::yield();
        }
        ::close(in);
    });
    // The full size is passed although a single read yields at most 16 bytes, so the reader has to
    // go on reading until it has everything.
    const Palette palette = PaletteOfOpenFile(ends[0], content.size(), QByteArray("pipe"));
    feeder.join();
    ::close(ends[0]);
    for (int slot = 1; slot <= PaletteSlots; ++slot) {
        const PaletteSlot& entry = palette[static_cast<std::size_t>(slot - 1)];
        QCOMPARE(entry.inUse, slot <= 5);
        QCOMPARE(entry.colour, slot <= 5 ? slot * 1000 : 0);
    }
}

QTEST_APPLESS_MAIN(TestPalette)
#include "tst_palette.moc"
