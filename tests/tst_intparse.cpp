/*
 * Checks the conversion of text to a 32-bit integer with one table of texts, verdicts and values.
 * TryStrToInt32 must agree with the verdict, and StrToIntDef must give the same value, or its
 * default 0 for text that does not parse. Hex digits fill the 32-bit pattern, so $FFFFFFFF is -1,
 * while decimal text must lie within the signed range.
 */
#include "platform/intparse.h"

#include <QTest>

class TestIntParse : public QObject {
    Q_OBJECT
private slots:
    void valueTexts_data();
    void valueTexts();
};

void TestIntParse::valueTexts_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<int>("value");

    const auto ok = [](const char* name, QByteArray text, int value) {
        // clang-format off
        QTest::newRow(name) << text << true << value;
    };
    const auto bad = [](const char* name, QByteArray text) {
        QTest::newRow(name) << text << false << 0;
        // clang-format on
    };
    ok("255", "255", 255);
    ok("two spaces 255", "  255", 255);
    ok("+255", "+255", 255);
    ok("0255", "0255", 255);
    ok("$FF", "$FF", 255);
    ok("$ff", "$ff", 255);
    ok("0xFF", "0xFF", 255);
    ok("0XfF", "0XfF", 255);
    ok("xFF", "xFF", 255);
    ok("XFF", "XFF", 255);
    ok("-7", "-7", -7);
    ok("-$10", "-$10", -16);
    ok("-0x10", "-0x10", -16);
    ok("-x10", "-x10", -16);
    ok("$00FF0000", "$00FF0000", 16711680);
    // Only significant digits count: these twelve are still $FF, while the nine of $100000000
    // further down are one bit too many.
    ok("leading zeros beyond eight digits", "$0000000000FF", 255);
    ok("$FFFFFFFF", "$FFFFFFFF", -1);
    ok("2147483647", "2147483647", 2147483647);
    ok("-2147483648", "-2147483648", -2147483647 - 1);
    ok("$80000000", "$80000000", -2147483647 - 1);
    ok("minus $FFFFFFFF", "-$FFFFFFFF", 1);
    // Negating the lowest value does not fit and wraps back to itself, whereas -$FFFFFFFF above is
    // minus -1, so 1.
    ok("minus $80000000", "-$80000000", -2147483647 - 1);
    ok("$FF00000F", "$FF00000F", -16777201);
    ok("blanks then sign", "   -12", -12);
    ok("decimal with many leading zeros", "00000000000000000000042", 42);
    bad("2147483648", "2147483648");
    bad("-2147483649", "-2147483649");
    bad("$100000000", "$100000000");
    bad("4294967295", "4294967295");
    bad("very long decimal", QByteArray(5000, '9'));
    bad("empty", "");
    bad("single space", " ");
    bad("+ alone", "+");
    bad("- alone", "-");
    bad("$ alone", "$");
    bad("x alone", "x");
    bad("0x alone", "0x");
    bad("12 space", "12 ");
    bad("1 space 2", "1 2");
    bad("minus space 5", "- 5");
    bad("--5", "--5");
    bad("+-5", "+-5");
    bad("12a", "12a");
    bad("1.0", "1.0");
    bad("1e3", "1e3");
    bad("$G", "$G");
    bad("tab then 5", "\t5");
    bad("0x1 with prefix twice", "0x0x1");
    bad("yes", "yes");
}

void TestIntParse::valueTexts() {
    QFETCH(QByteArray, text);
    QFETCH(bool, parses);
    QFETCH(int, value);
    // No row expects this start value, so a parse that reports success but stores nothing is
    // noticed.
    std::int32_t result = 12345;
    QCOMPARE(TryStrToInt32(text.toStdString(), result), parses);
    if (parses)
        QCOMPARE(result, value);
    QCOMPARE(StrToIntDef(text.toStdString(), 0), value);
}

QTEST_APPLESS_MAIN(TestIntParse)
#include "tst_intparse.moc"
