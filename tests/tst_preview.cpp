/*
 * Opens palettes in the form and checks both the brushes of its shapes and the pixels it paints.
 * Before each test a new scratch folder and a new form are made, and the global Verzeichnis is set
 * to that folder. The helper show() writes a palette file there, names it in PalettenDatei and has
 * the form open it; a second call in the same test shows how one palette follows another. Slots
 * are then expected to be covered, or compared at a few pixels with the shades of their colour.
 */
#include "palette/farbemischen.h"
#include "support/window.h"

#include <QTest>

using namespace testsupport;

class TestPreview : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Runs after each test and data row, so the form is gone before init() replaces m_dir.
    void cleanup() { m_form.reset(); }

    void sixteenColours();
    void emptySlotKeepsColoursUnderCover();
    void missingFileCoversAll();
    void systemColour();
    void oddFiles_data();
    void oddFiles();
    void specialFileCoversAll_data();
    void specialFileCoversAll();
    void desktopColoursChange();

private:
    void show(const QByteArray& name, const QByteArray& content);
    void verifySlotPicture(const QImage& shot, int slot, TColor colour);
    std::unique_ptr<ScratchDir> m_dir;
    std::unique_ptr<TForm1> m_form;
};

void TestPreview::init() {
    m_dir = std::make_unique<ScratchDir>();
    QVERIFY(m_dir->isValid());
    m_form = openForm();
    Verzeichnis = bytes(m_dir->path());
}

void TestPreview::show(const QByteArray& name, const QByteArray& content) {
    writeFile(m_dir->filePath(QString::fromUtf8(name)), content);
    PalettenDatei = name;
    m_form->PaletteOeffnen();
}

// Samples the slot's diagonal from its corner: black at 0 and 75, three shades (-25, -15, -5)
// going inwards, the plain colour at 37. The colour is expected as RGB; systemColour() resolves
// its values with ColorToRGB before the call.
void TestPreview::verifySlotPicture(const QImage& shot, int slot, TColor colour) {
    const QPoint o = slotCorner(slot);
    const auto at = [&](int offset) { return shot.pixelColor(o + QPoint(offset, offset)); };
    QCOMPARE(at(0), QColor(Qt::black));
    QCOMPARE(at(1), ToQColor(FarbeMischen(colour, -25)));
    QCOMPARE(at(3), ToQColor(FarbeMischen(colour, -15)));
    QCOMPARE(at(5), ToQColor(FarbeMischen(colour, -5)));
    QCOMPARE(at(37), ToQColor(colour));
    QCOMPARE(at(75), QColor(Qt::black));
}

// The factor gives each slot its own colour without a carry between bytes: slot 1 is 0x0F0D0B,
// slot 16 is 0xF0D0B0. The file holds them in decimal, 986379 for slot 1.
void TestPreview::sixteenColours() {
    QList<QPair<int, QByteArray>> entries;
    for (int slot = 1; slot <= 16; ++slot)
        entries.append({slot, QByteArray::number(slot * 0x0F0D0B)});
    show("sechzehn.qvp", paletteText(entries));
    const QImage shot = grabForm(*m_form);
    for (int slot = 1; slot <= 16; ++slot) {
        QVERIFY(!covered(*m_form, slot));
        QCOMPARE(shapeOf(*m_form, 4, slot)->brushColor(), slot * 0x0F0D0B);
        verifySlotPicture(shot, slot, slot * 0x0F0D0B);
    }
}

void TestPreview::emptySlotKeepsColoursUnderCover() {
    show("a.qvp", paletteText({{3, "255"}}));
    QVERIFY(!covered(*m_form, 3));
    // FarbeGes3=0 marks the slot unused although Farbe3 names blue (16711680 is 0xFF0000). The
    // brushes below still hold the red of a.qvp, so an unused slot's colour is not taken over.
    show("b.qvp", "[Palette]\r\nFarbeGes3=0\r\nFarbe3=16711680\r\n");
    QVERIFY(covered(*m_form, 3));
    QCOMPARE(shapeOf(*m_form, 1, 3)->brushColor(), FarbeMischen(255, -25));
    QCOMPARE(shapeOf(*m_form, 4, 3)->brushColor(), 255);
    const QImage hidden = grabForm(*m_form);
    QCOMPARE(hidden.pixelColor(slotCorner(3) + QPoint(37, 37)), background());
    show("c.qvp", paletteText({{3, "$FF0000"}}));
    QVERIFY(!covered(*m_form, 3));
    verifySlotPicture(grabForm(*m_form), 3, 0xFF0000);
}

void TestPreview::missingFileCoversAll() {
    QList<QPair<int, QByteArray>> entries;
    for (int slot = 1; slot <= 16; ++slot)
        entries.append({slot, "255"});
    show("voll.qvp", paletteText(entries));
    QFile::remove(m_dir->filePath("voll.qvp"));
    // Called directly, since show() would write the file again; PalettenDatei still names the
    // removed one.
    m_form->PaletteOeffnen();
    QVERIFY(allCovered(*m_form));
    const QImage shot = grabForm(*m_form);
    QCOMPARE(shot.pixelColor(slotCorner(16) + QPoint(37, 37)), background());
}

void TestPreview::systemColour() {
    // -16777201 is 0xFF00000F as a signed 32-bit number (-16777216 + 15), the button face;
    // $FF00000D is the same kind of value in hexadecimal, with index 13.
    show("system.qvp", paletteText({{1, "-16777201"}, {2, "$FF00000D"}}));
    QCOMPARE(shapeOf(*m_form, 4, 1)->brushColor(), -16777201);
    QCOMPARE(shapeOf(*m_form, 1, 1)->brushColor(), FarbeMischen(ColorToRGB(clBtnFace), -25));
    verifySlotPicture(grabForm(*m_form), 1, ColorToRGB(clBtnFace));
    verifySlotPicture(grabForm(*m_form), 2, ColorToRGB(SystemColor(13)));
}

void TestPreview::oddFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("colourOfSlot1"); // -1: covered
    const QString wide = QStringLiteral("[Palette]\r\nFarbeGes1=1\r\nFarbe1=255\r\n");
    // clang-format off
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("only a byte-order mark") << QByteArray("\xFF\xFE") << -1;
    // "\x7F" stands apart from "ELF" because the hex escape would take the E as a further digit.
    QTest::newRow("binary") << raw("\x7F" "ELF\x02\x01\x01\x00\x00[\x00]\xFF\xFE=\n\r=") << -1;
    QTest::newRow("NUL bytes between lines") << raw("[Palette]\n\x00\x00\nFarbeGes1=1\nFarbe1=255\n") << 255;
    QTest::newRow("UTF-16LE") << utf16File(wide) << 255;
    QTest::newRow("CR only") << QByteArray("[Palette]\rFarbeGes1=1\rFarbe1=65280\r") << 65280;
    // clang-format on
}

void TestPreview::oddFiles() {
    QFETCH(QByteArray, content);
    QFETCH(int, colourOfSlot1);
    show("seltsam.qvp", content);
    QCOMPARE(covered(*m_form, 1), colourOfSlot1 < 0);
    if (colourOfSlot1 >= 0)
        verifySlotPicture(grabForm(*m_form), 1, colourOfSlot1);
    for (int slot = 2; slot <= 16; ++slot)
        QVERIFY(covered(*m_form, slot));
}

void TestPreview::specialFileCoversAll_data() {
    addSpecialRows();
}

// A palette swapped for something that is no file after the listing: the
// preview reads it as missing, at once.
void TestPreview::specialFileCoversAll() {
    QFETCH(int, kind);
    QList<QPair<int, QByteArray>> entries;
    for (int slot = 1; slot <= 16; ++slot)
        entries.append({slot, "255"});
    writeFile(m_dir->filePath("a.qvp"), paletteText(entries));
    writeFile(m_dir->filePath("x.qvp"), paletteText(entries));
    m_form->Verzeichnisladen();
    // Uncovers the slots first, so that the covers checked at the end come from the click on
    // x.qvp.
    clickRow(*m_form, 0);
    QVERIFY(!covered(*m_form, 1));
    QVERIFY(QFile::remove(m_dir->filePath("x.qvp")));
    QVERIFY(makeSpecial(m_dir->filePath("x.qvp"), Special(kind)));
    {
        // The inner block ends the deadline right after the click, so the setup above does not
        // count.
        const Deadline deadline("preview of a special file", std::chrono::seconds(2));
        clickRow(*m_form, 1);
    }
    QCOMPARE(PalettenDatei, QByteArray("x.qvp"));
    QVERIFY(allCovered(*m_form));
}

void TestPreview::desktopColoursChange() {
    show("system.qvp", paletteText({{1, "-16777201"}}));
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Button, QColor(0x30, 0x40, 0x50));
    // Differs from Button, so that a part painted with the Window colour would fail the checks
    // below.
    dark.setColor(QPalette::Window, QColor(0x10, 0x10, 0x10));
    const ApplicationPaletteScope scheme(dark);
    // The change may reach the form only through events; QTRY_COMPARE runs them and grabs again
    // until the colour fits or its time is up.
    QTRY_COMPARE(grabForm(*m_form).pixelColor(5, 40), QColor(0x30, 0x40, 0x50));
    const QImage shot = grabForm(*m_form);
    QCOMPARE(shot.pixelColor(slotCorner(2) + QPoint(37, 37)), QColor(0x30, 0x40, 0x50)); // a cover
    QCOMPARE(shot.pixelColor(slotCorner(1) + QPoint(37, 37)), QColor(0x30, 0x40, 0x50)); // layer 4
    QCOMPARE(m_form->Panel1->palette().color(QPalette::Window), QColor(0x30, 0x40, 0x50));
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
