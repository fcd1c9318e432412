/*
 * Checks colour mixing and the lookup of system colours on integers that hold red in the lowest
 * byte, then green, then blue. Qt Test runs each `_data` slot first, then the slot of the same
 * name once per row, with QFETCH reading the columns by name. The system colour rows depend on the
 * palette that initTestCase sets before any of them run.
 */
#include "palette/farbemischen.h"
#include "platform/color.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>

class TestColour : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void previewShades_data();
    void previewShades();
    void furtherValues_data();
    void furtherValues();
    void systemColours_data();
    void systemColours();
    void systemColourIsMixedAsResolved();
};

// Each entry gets three different channel values, so swapped red and blue would show: button 10,
// 20, 30 hex must read back as 0x302010.
void TestColour::initTestCase() {
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Active, QPalette::Button, QColor(0x10, 0x20, 0x30));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0x40, 0x80, 0xC0));
    palette.setColor(QPalette::Active, QPalette::Text, QColor(0x01, 0x02, 0x03));
    QGuiApplication::setPalette(palette);
}

void TestColour::previewShades_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("layer1");
    QTest::addColumn<int>("layer2");
    QTest::addColumn<int>("layer3");
    // clang-format off
    QTest::newRow("pure red") << 0x0000FF << 0x0000C0 << 0x0000D9 << 0x0000F3;
    QTest::newRow("pure green") << 0x00FF00 << 0x00C000 << 0x00D900 << 0x00F300;
    QTest::newRow("pure blue") << 0xFF0000 << 0xC00000 << 0xD90000 << 0xF30000;
    QTest::newRow("white") << 0xFFFFFF << 0xC0C0C0 << 0xD9D9D9 << 0xF3F3F3;
    QTest::newRow("mid grey") << 0x808080 << 0x606060 << 0x6D6D6D << 0x7A7A7A;
    QTest::newRow("blue 18 green 52 red 86") << 0x123456 << 0x0E2741 << 0x102D4A << 0x123252;
    QTest::newRow("black") << 0 << 0 << 0 << 0;
    // clang-format on
}

void TestColour::previewShades() {
    QFETCH(int, colour);
    QFETCH(int, layer1);
    QFETCH(int, layer2);
    QFETCH(int, layer3);
    QCOMPARE(FarbeMischen(colour, -25), layer1);
    QCOMPARE(FarbeMischen(colour, -15), layer2);
    QCOMPARE(FarbeMischen(colour, -5), layer3);
}

void TestColour::furtherValues_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("result");
    // clang-format off
    QTest::newRow("30 toward white") << 0x00123456 << 30 << 0x00597088;
    QTest::newRow("-150 is black") << 0x000000FF << -150 << 0;
    QTest::newRow("150 is white") << 0x000000FF << 150 << 0x00FFFFFF;
    QTest::newRow("top byte carried") << 0x02336699 << -25 << 0x02274D73;
    QTest::newRow("zero leaves it") << 0x02336699 << 0 << 0x02336699;
    QTest::newRow("-100 keeps top byte") << 0x02336699 << -100 << 0x02000000;
    QTest::newRow("100 keeps top byte") << 0x02336699 << 100 << 0x02FFFFFF;
    // Percentages beyond 100 either way act as 100, even at the ends of int, where multiplying
    // before limiting would overflow. The subtraction keeps the value an int, as the column
    // requires.
    QTest::newRow("most negative percent") << 0x00123456 << (-2147483647 - 1) << 0;
    QTest::newRow("most positive percent") << 0x00123456 << 2147483647 << 0x00FFFFFF;
    // clang-format on
}

void TestColour::furtherValues() {
    QFETCH(int, colour);
    QFETCH(int, percent);
    QFETCH(int, result);
    QCOMPARE(FarbeMischen(colour, percent), result);
}

void TestColour::systemColours_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("resolved");
    // clang-format off
    QTest::newRow("button face constant") << int(clBtnFace) << 0x302010;
    // This is 0xFF00000F: a negative number is a system colour, with its index in the low byte,
    // here 15.
    QTest::newRow("button face as read") << -16777201 << 0x302010;
    QTest::newRow("any negative with low byte 15") << int(0x8000000F) << 0x302010;
    QTest::newRow("highlight") << int(SystemColor(13)) << 0xC08040;
    QTest::newRow("window text") << int(clWindowText) << 0x030201;
    QTest::newRow("index 25 names nothing") << int(SystemColor(25)) << 0;
    QTest::newRow("index 255 names nothing") << -1 << 0;
    QTest::newRow("plain colour stays") << 0x123456 << 0x123456;
    QTest::newRow("top byte stays") << 0x02336699 << 0x02336699;
    // clang-format on
}

void TestColour::systemColours() {
    QFETCH(int, colour);
    QFETCH(int, resolved);
    QCOMPARE(ColorToRGB(colour), resolved);
    // The QColor comes from the low three bytes alone, so a top byte of 2 leaves it unchanged.
    QCOMPARE(ToQColor(colour),
             QColor(resolved & 0xFF, (resolved >> 8) & 0xFF, (resolved >> 16) & 0xFF));
}

void TestColour::systemColourIsMixedAsResolved() {
    QCOMPARE(FarbeMischen(clBtnFace, -25), FarbeMischen(0x302010, -25));
    // Even at 0 percent the resolved colour comes back, not the negative constant.
    QCOMPARE(FarbeMischen(clBtnFace, 0), 0x302010);
}

QTEST_MAIN(TestColour)
#include "tst_colour.moc"
