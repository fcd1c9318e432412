// Many reads beside the window's thread, without a window: the order they
// are taken in, newer needs, reads that hang, the pool's end.
#include "platform/readpool.h"
#include "support/files.h"

#include <QTest>

using namespace testsupport;

namespace {

constexpr int kLater = 5000; // generous: only that it comes is checked

struct Item {
    QByteArray name;
};
using Pool = ReadPool<Item, QByteArray>;

// Storage that lets one read through at a time, and notes each read as it
// starts: with every other reader held, the order of starts is the order
// the pool hands its items out in.
class Turnstile {
public:
    QByteArray Pass(const QByteArray& name) {
        std::unique_lock lock(m_mutex);
        m_entered << name;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_permits > 0 || m_open; });
        if (!m_open)
            --m_permits;
        return name;
    }
    void Let(int reads) {
        const std::lock_guard lock(m_mutex);
        m_permits += reads;
        m_changed.notify_all();
    }
    void Open() {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    QList<QByteArray> Entered() const {
        const std::lock_guard lock(m_mutex);
        return m_entered;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<QByteArray> m_entered;
    int m_permits = 0;
    bool m_open = false;
};

// Takes the answers in, in the order they come.
Pool::Take into(QList<QByteArray>& got) {
    return [&got](std::vector<QByteArray>& answers) {
        for (const QByteArray& answer : answers)
            got << answer;
    };
}

// Storage that waits at the gate, then answers with the name.
Pool::Read behind(const Gate& storage) {
    return [storage](const Item& item) {
        storage.Wait();
        return item.name;
    };
}

// Storage where the names that start so hang at the gate (a server gone);
// the rest answer at once with the name.
Pool::Read hangingOn(const Gate& never, const QByteArray& start) {
    return [never, start](const Item& item) {
        if (item.name.startsWith(start))
            never.Wait();
        return item.name;
    };
}

std::vector<Item> items(const QList<QByteArray>& names) {
    std::vector<Item> result;
    for (const QByteArray& name : names)
        result.push_back({name});
    return result;
}

} // namespace

class TestReadPool : public QObject {
    Q_OBJECT
private slots:
    void orderByNeed_data();
    void orderByNeed();
    void hungReadAmongMany();
    void hungReadsHoldEveryReader();
    void folderSwitchWhileOneHangs();
    void threadsAgainstHungStorage();
    void endWhileReadsHang();
};

void TestReadPool::orderByNeed_data() {
    QTest::addColumn<QList<QByteArray>>("first");
    QTest::addColumn<int>("after");    // reads started before the second wish
    QTest::addColumn<QString>("wish"); // "queue", "forget" (then queue) or "front"
    QTest::addColumn<QList<QByteArray>>("then");
    QTest::addColumn<QList<QByteArray>>("started");
    QTest::addColumn<QList<QByteArray>>("taken");
    using L = QList<QByteArray>;
    // clang-format off
    QTest::newRow("in order")                 << L{"a", "b", "c", "d"} << 4 << "queue"  << L{}         << L{"a", "b", "c", "d"} << L{"a", "b", "c", "d"};
    QTest::newRow("newer need goes first")    << L{"a", "b", "c", "d"} << 1 << "queue"  << L{"d", "c"} << L{"a", "d", "c"}      << L{"a", "d", "c"};
    QTest::newRow("a name read now waits not") << L{"a", "b", "c"}     << 1 << "queue"  << L{"a", "c"} << L{"a", "c"}           << L{"a", "c"};
    QTest::newRow("another folder")           << L{"a", "b", "c"}      << 1 << "forget" << L{"x", "y"} << L{"a", "x", "y"}      << L{"x", "y"};
    QTest::newRow("rows in view to the front") << L{"a", "b", "c", "d"} << 1 << "front"  << L{"d", "c"} << L{"a", "d", "c", "b"} << L{"a", "d", "c", "b"};
    QTest::newRow("in view, one read now")    << L{"a", "b", "c"}      << 1 << "front"  << L{"a", "c"} << L{"a", "c", "b"}      << L{"a", "c", "b"};
    // clang-format on
}

void TestReadPool::orderByNeed() {
    QFETCH(QList<QByteArray>, first);
    QFETCH(int, after);
    QFETCH(QString, wish);
    QFETCH(QList<QByteArray>, then);
    QFETCH(QList<QByteArray>, started);
    QFETCH(QList<QByteArray>, taken);
    const Deadline deadline("reads in order", std::chrono::seconds(20));
    Turnstile storage;
    QList<QByteArray> got;
    QObject owner;
    Pool pool(
        &owner, [&storage](const Item& item) { return storage.Pass(item.name); }, into(got),
        Pool::Readers{1, 1});
    pool.Queue(items(first));
    for (int i = 1; i < after; ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(storage.Entered().size(), i, kLater);
        storage.Let(1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(storage.Entered().size(), after, kLater);
    if (wish == "forget")
        pool.Forget();
    if (wish == "front")
        pool.Front(items(then));
    else if (!then.isEmpty())
        pool.Queue(items(then));
    storage.Open();
    QTRY_COMPARE_WITH_TIMEOUT(storage.Entered(), started, kLater);
    QTRY_COMPARE_WITH_TIMEOUT(got, taken, kLater);
    QTest::qWait(20); // nothing more comes
    QCOMPARE(storage.Entered(), started);
}

// One read hangs (a file on a server gone); the reads around it go on, and
// the pool does not wait for it.
void TestReadPool::hungReadAmongMany() {
    const Deadline deadline("reads beside a hung one", std::chrono::seconds(20));
    const Gate never; // shut past the test's end
    QList<QByteArray> got;
    QObject owner;
    {
        Pool pool(&owner, hangingOn(never, "hangs"), into(got), Pool::Readers{2, 24});
        QList<QByteArray> names{"hangs"};
        for (int i = 0; i < 50; ++i)
            names << QByteArray::number(i);
        pool.Queue(items(names));
        QTRY_COMPARE_WITH_TIMEOUT(got.size(), 50, kLater);
        QVERIFY(!got.contains("hangs"));
        QCOMPARE(never.Waiting(), 1);
        QVERIFY(pool.Threads() <= 3);
    }
    QCOMPARE(got.size(), 50);
}

// As many reads hang as there are readers (two files on a server gone,
// first in the order), and nobody asks again: the pool grows past them by
// itself once they pass the stuck time, and the rest are read.
void TestReadPool::hungReadsHoldEveryReader() {
    const Deadline deadline("reads behind as many hung ones as readers", std::chrono::seconds(20));
    const Gate never; // shut past the test's end
    QList<QByteArray> got;
    QObject owner;
    Pool pool(&owner, hangingOn(never, "hangs"), into(got), Pool::Readers{2, 24});
    QList<QByteArray> names{"hangs1", "hangs2"};
    for (int i = 0; i < 20; ++i)
        names << QByteArray::number(i);
    pool.Queue(items(names));
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), 20, kLater);
    QCOMPARE(never.Waiting(), 2);
}

// Another folder while a read of the old one hangs with every reader: the
// new folder is read all the same, by a reader of its own.
void TestReadPool::folderSwitchWhileOneHangs() {
    const Deadline deadline("another folder beside a hung read", std::chrono::seconds(20));
    const Gate never;
    QList<QByteArray> got;
    QObject owner;
    Pool pool(&owner, hangingOn(never, "share/"), into(got), Pool::Readers{1, 24});
    pool.Queue(items({"share/a", "share/b"}));
    QTRY_COMPARE_WITH_TIMEOUT(never.Waiting(), 1, kLater);
    pool.Forget();
    pool.Queue(items({"local/a", "local/b", "local/c"}));
    QTRY_COMPARE_WITH_TIMEOUT(got, (QList<QByteArray>{"local/a", "local/b", "local/c"}), kLater);
    QCOMPARE(pool.Threads(), 2);
}

// Storage that stopped answering, and wish after wish (folders switched,
// rows scrolled): the readers that hang are bounded, not one per wish.
void TestReadPool::threadsAgainstHungStorage() {
    const Deadline deadline("wishes against hung storage", std::chrono::seconds(20));
    const Gate storage;
    const int before = threadsOfProcess();
    QObject owner;
    int taken = 0;
    {
        Pool pool(
            &owner, behind(storage),
            [&taken](std::vector<QByteArray>& answers) { taken += int(answers.size()); },
            Pool::Readers{2, 24});
        for (int wish = 0; wish < 150; ++wish) {
            pool.Forget();
            pool.Queue(items(
                {"w" + QByteArray::number(wish) + "a", "w" + QByteArray::number(wish) + "b"}));
            // Each wish gets readers of its own beside the abandoned ones,
            // until the bound.
            QTRY_COMPARE_WITH_TIMEOUT(storage.Waiting(), std::min(2 * (wish + 1), 24), kLater);
        }
        QTest::qWait(20);
        QCOMPARE(pool.Threads(), 24);
        QVERIFY(threadsOfProcess() <= before + 24);
        storage.Open(); // the share answers again: the last wish is read
        QTRY_COMPARE_WITH_TIMEOUT(taken, 2, kLater);
    }
    QTRY_VERIFY_WITH_TIMEOUT(threadsOfProcess() <= before, kLater);
}

// The pool's end while reads hang: it returns at once, and no answer comes
// after it.
void TestReadPool::endWhileReadsHang() {
    const Deadline deadline("the pool's end beside hung reads", std::chrono::seconds(20));
    const Gate storage;
    QObject owner;
    int taken = 0;
    {
        Pool pool(
            &owner, behind(storage),
            [&taken](std::vector<QByteArray>& answers) { taken += int(answers.size()); },
            Pool::Readers{4, 4});
        pool.Queue(items({"a", "b", "c", "d", "e"}));
        QTRY_COMPARE_WITH_TIMEOUT(storage.Waiting(), 4, kLater);
    }
    storage.Open();
    QTest::qWait(50);
    QCOMPARE(taken, 0);
}

QTEST_MAIN(TestReadPool)
#include "tst_readpool.moc"
