// Work beside the window's thread, without a window: what is answered in
// time, later, once, or never, with storage made slow by gates.
#include "platform/readlane.h"
#include "support/files.h"

#include <QTest>

#include <stdexcept>

using namespace testsupport;

namespace {

constexpr int kLater = 5000; // generous: only that it comes is checked

using Order = ReadLane::Order;

// Work that waits at the gate (none: answers at once) and then hands back
// its number into `got`.
ReadLane::Work answer(QList<int>& got, int number, std::optional<Gate> gate = std::nullopt) {
    return [&got, number, gate](std::atomic<std::uint64_t>&) -> ReadLane::Delivery {
        if (gate)
            gate->Wait();
        return [&got, number] { got << number; };
    };
}

} // namespace

class TestReadLane : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();

    void answeredInTime();
    void answeredLaterOnce();
    void newerReplaces_data();
    void newerReplaces();
    void forgetDropsAnswers();
    void hangingWorkBlocksNothing();
    void oneStandingThread();
    void hungReadsCostNoThreadEach();
    void hungReadsHoldUpNoOtherFolder_data();
    void hungReadsHoldUpNoOtherFolder();
    void progressKeepsTheAskerWaiting();
    void errorComesWithTheAnswer();
    void lateErrorIsToldNotThrown();
};

void TestReadLane::init() {
    // Long enough that work answering at once is never late on a busy
    // machine; stalled work is seen by its gate, not by the clock.
    ReadLane::SetPatienceForTesting(std::chrono::seconds(30), std::chrono::milliseconds(300));
}

void TestReadLane::cleanupTestCase() {
    ReadLane::SetPatienceForTesting(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
}

void TestReadLane::answeredInTime() {
    ReadLane lane;
    QList<int> got;
    QVERIFY(lane.Ask(answer(got, 1)));
    QCOMPARE(got, QList<int>{1}); // within the call
    QVERIFY(!lane.Busy());
    QTest::qWait(50); // the answer's own arrival adds nothing
    QCOMPARE(got, QList<int>{1});
}

void TestReadLane::answeredLaterOnce() {
    ReadLane lane;
    QList<int> got;
    Gate gate;
    QVERIFY(!lane.Ask(answer(got, 1, gate)));
    QVERIFY(got.isEmpty());
    QVERIFY(lane.Busy());
    gate.Open();
    QTRY_COMPARE_WITH_TIMEOUT(got, QList<int>{1}, kLater);
    QTest::qWait(50);
    QCOMPARE(got, QList<int>{1});
    QVERIFY(!lane.Busy());
}

void TestReadLane::newerReplaces_data() {
    QTest::addColumn<bool>("replaceRunning");
    QTest::addColumn<QList<int>>("answered");
    // Three asks while the first hangs: one replacing what runs drops
    // everything before it; one after it drops only what waited before it.
    // clang-format off
    QTest::newRow("replacing what runs") << true  << QList<int>{3};
    QTest::newRow("after what runs")     << false << QList<int>{1, 3};
    // clang-format on
}

void TestReadLane::newerReplaces() {
    QFETCH(bool, replaceRunning);
    QFETCH(QList<int>, answered);
    const Order order = replaceRunning ? Order::ReplaceRunning : Order::AfterRunning;
    ReadLane lane;
    QList<int> got;
    Gate gate;
    QVERIFY(!lane.Ask(answer(got, 1, gate), order));
    lane.Ask(answer(got, 2, gate), order);
    lane.Ask(answer(got, 3, gate), order);
    gate.Open();
    QTRY_VERIFY_WITH_TIMEOUT(!lane.Busy(), kLater);
    QTest::qWait(50); // any late answer of a replaced ask
    QCOMPARE(got, answered);
}

void TestReadLane::forgetDropsAnswers() {
    ReadLane lane;
    QList<int> got;
    Gate gate;
    QVERIFY(!lane.Ask(answer(got, 1, gate)));
    lane.Ask(answer(got, 2, gate)); // waits
    lane.Forget();
    gate.Open();
    QTRY_VERIFY_WITH_TIMEOUT(!lane.Busy(), kLater);
    QTest::qWait(50);
    QCOMPARE(got, QList<int>{});
    QVERIFY(lane.Ask(answer(got, 3)));
    QCOMPARE(got, QList<int>{3});
}

// A read that never returns (a server gone for good): the next ask is
// answered, and the lane goes without waiting for the hung one.
void TestReadLane::hangingWorkBlocksNothing() {
    QList<int> got;
    const Gate never; // stays shut: the work waits there past the test's end
    {
        const Deadline deadline("asks beside a hung read", std::chrono::seconds(20));
        auto lane = std::make_unique<ReadLane>();
        QVERIFY(!lane->Ask(answer(got, 1, never), Order::ReplaceRunning));
        QTRY_COMPARE_WITH_TIMEOUT(never.Waiting(), 1, kLater);
        QVERIFY(lane->Ask(answer(got, 2), Order::ReplaceRunning));
        QCOMPARE(got, QList<int>{2});
        QVERIFY(!lane->Ask(answer(got, 3, never), Order::ReplaceRunning));
        lane.reset(); // with two reads hung
    }
    QCOMPARE(got, QList<int>{2});
}

// Work asked one after another runs on the one thread that stands by.
void TestReadLane::oneStandingThread() {
    ReadLane lane;
    QList<int> got;
    for (int i = 0; i < 20; ++i)
        QVERIFY(lane.Ask(answer(got, i), i % 2 ? Order::ReplaceRunning : Order::AfterRunning));
    QCOMPARE(got.size(), 20);
    QCOMPARE(lane.Threads(), 1);
}

// Arrow keys held on a share that stopped answering: every ask replaces a
// read that hangs. The standing thread and its spares hang; the asks wait
// for them, and the newest is answered once the storage answers again.
void TestReadLane::hungReadsCostNoThreadEach() {
    const Deadline deadline("asks against hung reads", std::chrono::seconds(20));
    ReadLane::SetPatienceForTesting(std::chrono::milliseconds(1), std::chrono::milliseconds(1));
    const int threadsBefore = threadsOfProcess();
    QList<int> got;
    Gate storage;
    {
        ReadLane lane;
        for (int i = 1; i <= 150; ++i)
            QVERIFY(!lane.Ask(answer(got, i, storage), Order::ReplaceRunning));
        QTRY_COMPARE_WITH_TIMEOUT(storage.Waiting(), ReadLane::kThreads, kLater);
        QCOMPARE(lane.Threads(), ReadLane::kThreads);
        QVERIFY(threadsOfProcess() <= threadsBefore + ReadLane::kThreads);
        storage.Open();
        QTRY_COMPARE_WITH_TIMEOUT(got, QList<int>{150}, kLater);
        QTRY_VERIFY_WITH_TIMEOUT(!lane.Busy(), kLater);
        QTRY_COMPARE_WITH_TIMEOUT(lane.Threads(), 1, kLater); // the spare leaves
    }
    QTRY_VERIFY_WITH_TIMEOUT(threadsOfProcess() <= threadsBefore, kLater); // the lane's end too
}

void TestReadLane::hungReadsHoldUpNoOtherFolder_data() {
    QTest::addColumn<QString>("asks"); // s: the share that hangs, l: a local folder
    // clang-format off
    QTest::newRow("share, F5, local")            << "ssl";
    QTest::newRow("share, local, share, local")  << "slsl";
    QTest::newRow("share three times, local")    << "sssl";
    // clang-format on
}

// Folders listed one after another while a share hangs: each local one is
// answered while the share still hangs, as long as the lane's bound allows.
void TestReadLane::hungReadsHoldUpNoOtherFolder() {
    QFETCH(QString, asks);
    const Deadline deadline("a folder asked after hung reads", std::chrono::seconds(20));
    ReadLane::SetPatienceForTesting(std::chrono::milliseconds(1), std::chrono::milliseconds(1));
    QList<int> got;
    Gate share;
    ReadLane lane;
    for (int i = 0; i < asks.size(); ++i) {
        const bool hangs = asks[i] == 's';
        lane.Ask(answer(got, i, hangs ? std::optional<Gate>(share) : std::nullopt),
                 Order::ReplaceRunning);
        if (hangs)
            QTRY_COMPARE_WITH_TIMEOUT(share.Waiting(), int(asks.left(i + 1).count('s')), kLater);
        else
            QTRY_COMPARE_WITH_TIMEOUT(got, QList<int>{i}, kLater);
        got.clear();
    }
    QVERIFY(lane.Threads() <= ReadLane::kThreads);
    share.Open();
    QTRY_VERIFY_WITH_TIMEOUT(!lane.Busy(), kLater);
    QCOMPARE(got, QList<int>{}); // the share's answers were replaced
}

// Work that keeps getting on (a large folder on a local disk) is waited
// for past the stall; work that stalls is not.
void TestReadLane::progressKeepsTheAskerWaiting() {
    ReadLane lane;
    ReadLane::SetPatienceForTesting(std::chrono::seconds(30), std::chrono::milliseconds(300));
    bool done = false;
    const bool inTime = lane.Ask([&done](std::atomic<std::uint64_t>& progress) {
        for (int step = 0; step < 20; ++step) { // 1 s in all, a step each 50 ms
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            progress.fetch_add(1);
        }
        return [&done] { done = true; };
    });
    QVERIFY(inTime);
    QVERIFY(done);
}

void TestReadLane::errorComesWithTheAnswer() {
    ReadLane lane;
    bool thrown = false;
    try {
        lane.Ask([](std::atomic<std::uint64_t>&) -> ReadLane::Delivery {
            throw std::runtime_error("E/A-Fehler");
        });
    } catch (const std::runtime_error& error) {
        thrown = QByteArray(error.what()) == "E/A-Fehler";
    }
    QVERIFY(thrown);
    QVERIFY(!lane.Busy());
}

// An error of a delivery taken in after the ask returned has no handler
// on the stack: the lane tells it, and the program goes on.
void TestReadLane::lateErrorIsToldNotThrown() {
    ReadLane lane;
    QStringList told;
    connect(&lane, &ReadLane::Failed, &lane, [&told](const QString& what) { told << what; });
    Gate gate;
    QVERIFY(!lane.Ask([gate](std::atomic<std::uint64_t>&) -> ReadLane::Delivery {
        gate.Wait();
        return [] { throw std::bad_alloc(); };
    }));
    gate.Open();
    QTRY_COMPARE_WITH_TIMEOUT(told, QStringList{QStringLiteral("zu wenig Arbeitsspeicher")},
                              kLater);
    QVERIFY(!lane.Busy());
    QList<int> got;
    QVERIFY(lane.Ask(answer(got, 2))); // and it works on
    QCOMPARE(got, QList<int>{2});
}

QTEST_MAIN(TestReadLane)
#include "tst_readlane.moc"
