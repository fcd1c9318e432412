// The window on storage that answers late or never: every read of the
// folder's storage waits at a gate, as on a share whose server is slow or
// gone.
#include "support/window.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace testsupport;

namespace {

constexpr int kLater = 5000; // generous: only that it comes is checked
const QString kReading = QStringLiteral("  Verzeichnis wird gelesen...");

QByteArray red() {
    return paletteText({{1, "255"}});
}
QByteArray blue() {
    return paletteText({{1, "16711680"}});
}

// Slot 1 as the grid shows it: "red", "blue", "covered" or "other".
QString slotOne(TForm1& form) {
    if (covered(form, 1))
        return "covered";
    const QColor core = ToQColor(shapeOf(form, 4, 1)->brushColor());
    return core == QColor(255, 0, 0) ? "red" : core == QColor(0, 0, 255) ? "blue" : "other";
}

// Every read of storage from now until the scope ends waits at the gate;
// the window waits for none of them past a short while.
struct SlowStorageScope {
    explicit SlowStorageScope(const Gate& gate) {
        ReadLane::SetPatienceForTesting(std::chrono::milliseconds(100),
                                        std::chrono::milliseconds(100));
        ReadLane::SetGateForTesting([gate] { gate.Wait(); });
    }
    ~SlowStorageScope() {
        ReadLane::SetGateForTesting({});
        ReadLane::SetPatienceForTesting(std::chrono::seconds(30), std::chrono::seconds(30));
    }
};

} // namespace

class TestSlowStorage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listingComesLater();
    void paletteComesLater();
    void everythingWorksWhileReadsHang();
    void chooserWhileStorageHangs();
    void pathLookedAtBeside();
    void exportBesideHungStorage();
    void typedFolderOfHungStorage();

private:
    QByteArray path(const QByteArray& name) const { return m_dir->bytePath(name); }

    std::unique_ptr<ScratchDir> m_dir;
    std::unique_ptr<TForm1> m_form;
};

void TestSlowStorage::init() {
    removeSettings();
    m_dir = std::make_unique<ScratchDir>();
    QVERIFY(m_dir->isValid());
    writeFileBytes(path("a.qvp"), red());
    writeFileBytes(path("b.qvp"), blue());
    m_form = openForm();
}

void TestSlowStorage::cleanup() {
    m_form.reset();
    removeSettings();
}

// The window answers at once and says that the folder is being read; the
// entries come when the reading is done.
void TestSlowStorage::listingComesLater() {
    const Gate gate;
    const SlowStorageScope slow(gate);
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    QCOMPARE(m_form->StatusBar1->PanelText(1), kReading);
    QCOMPARE(m_form->StatusBar1->PanelText(0), QStringLiteral("  0 Einträge"));
    QCOMPARE(m_form->ListBox1->Count(), 0);
    gate.Open();
    QTRY_COMPARE_WITH_TIMEOUT(entries(*m_form), (QStringList{"a.qvp", "b.qvp"}), kLater);
    QCOMPARE(m_form->StatusBar1->PanelText(0), QStringLiteral("  2 Einträge"));
    QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  Bitte Farbschema wählen..."));
}

// A palette read late keeps the grid covered until it comes; one chosen
// after it wins, and the earlier one never shows.
void TestSlowStorage::paletteComesLater() {
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    QStringList seen;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, [&] {
        if (seen.isEmpty() || seen.back() != slotOne(*m_form))
            seen << slotOne(*m_form);
    });
    watcher.start(1);
    const Gate gate;
    {
        const SlowStorageScope slow(gate);
        clickRow(*m_form, 0);
        QCOMPARE(PalettenDatei, QByteArray("a.qvp"));
        QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  a.qvp"));
        QVERIFY(allCovered(*m_form));
        clickRow(*m_form, 1);
        QCOMPARE(m_form->StatusBar1->PanelText(1), QStringLiteral("  b.qvp"));
        QVERIFY(allCovered(*m_form));
        QTRY_COMPARE_WITH_TIMEOUT(gate.Waiting(), 2, kLater);
        gate.Open();
        QTRY_COMPARE_WITH_TIMEOUT(slotOne(*m_form), QStringLiteral("blue"), kLater);
    }
    QTest::qWait(100); // a late answer for the first palette
    QCOMPARE(slotOne(*m_form), QStringLiteral("blue"));
    QVERIFY2(!seen.contains("red"), qPrintable(seen.join(',')));
    QCOMPARE(m_form->ListBox1->ItemIndex(), 1);
}

// Storage that stops answering for good: F5, another folder, the help and
// the close all work, and the close saves the settings.
void TestSlowStorage::everythingWorksWhileReadsHang() {
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    const Gate never; // stays shut: the reads wait there past the test's end
    const SlowStorageScope slow(never);
    const Deadline deadline("the window beside hung reads", std::chrono::seconds(20));
    clickRow(*m_form, 0);
    QVERIFY(allCovered(*m_form));
    m_form->ListeAktualisieren();
    QCOMPARE(entries(*m_form), (QStringList{"a.qvp", "b.qvp"})); // kept while it is read
    const QByteArray other = bytes(m_dir->path()) + "/andere";
    QVERIFY(::mkdir(other.constData(), 0755) == 0);
    Verzeichnis = other;
    m_form->Verzeichnisladen();
    QCOMPARE(m_form->StatusBar1->PanelText(1), kReading);
    QTest::mouseClick(m_form->ToolButton3, Qt::LeftButton);
    QVERIFY(m_form->Panel1->isVisible());
    m_form->close();
    QVERIFY(!m_form->isVisible());
    QCOMPARE(ReadSettings(SettingsPath()).verzeichnis, other);
    m_form.reset(); // with its reads hung
}

// The listed folder's storage stopped answering, and the user chooses
// another folder: the chooser opens at once, without the listed folder
// selected (its tree would ask that storage), which stays listed on cancel.
void TestSlowStorage::chooserWhileStorageHangs() {
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    const Gate never;
    const SlowStorageScope slow(never);
    const Deadline deadline("the chooser beside hung storage", std::chrono::seconds(20));
    auto selected = std::make_shared<QString>(QStringLiteral("<not opened>"));
    onModal<QDialog>([selected](QDialog* dialog) {
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("tree"));
        *selected = tree->currentIndex().isValid() ? QStringLiteral("selected") : QString();
        dialog->reject();
    });
    QTest::keyClick(m_form->ListBox1, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(*selected, QString());
    QCOMPARE(Verzeichnis, bytes(m_dir->path()));
    QCOMPARE(entries(*m_form), (QStringList{"a.qvp", "b.qvp"}));
}

// A palette given on the command line or dropped is looked at beside the
// window's thread: the window says what it looks for, and shows it when the
// storage answers.
void TestSlowStorage::pathLookedAtBeside() {
    const Gate gate;
    {
        const SlowStorageScope slow(gate);
        const Deadline deadline("a path looked at beside", std::chrono::seconds(20));
        m_form->PfadOeffnen(path("b.qvp"));
        QCOMPARE(m_form->StatusBar1->PanelText(1),
                 QStringLiteral("  %1 wird gesucht...").arg(m_dir->filePath("b.qvp")));
        QVERIFY(PalettenDatei != "b.qvp");
        gate.Open();
        QTRY_COMPARE_WITH_TIMEOUT(PalettenDatei, QByteArray("b.qvp"), kLater);
    }
    QTRY_COMPARE_WITH_TIMEOUT(slotOne(*m_form), QStringLiteral("blue"), kLater);
    QCOMPARE(Verzeichnis, bytes(m_dir->path()));
}

// The palette's storage stopped answering after it was shown, and the user
// exports it: the dialog opens at once in the home folder, not in the
// palette's folder, which it would ask on the window's thread.
void TestSlowStorage::exportBesideHungStorage() {
    Verzeichnis = bytes(m_dir->path());
    m_form->Verzeichnisladen();
    clickRow(*m_form, 0);
    QTRY_COMPARE_WITH_TIMEOUT(slotOne(*m_form), QStringLiteral("red"), kLater);
    const Gate never;
    const SlowStorageScope slow(never);
    const Deadline deadline("the export dialog beside hung storage", std::chrono::seconds(20));
    auto opened = std::make_shared<QString>(QStringLiteral("<not opened>"));
    onModal<QFileDialog>([opened](QFileDialog* dialog) {
        *opened = dialog->directory().absolutePath();
        dialog->reject();
    });
    QTest::keyClick(m_form->ListBox1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(*opened, QDir::homePath());
}

// A share's path typed into the folder chooser while its storage does not
// answer: the chooser never asks it on the window's thread, takes the path
// as typed, and the folder is listed beside the thread.
void TestSlowStorage::typedFolderOfHungStorage() {
    const QByteArray share = bytes(m_dir->path()) + "/server/Farben"; // nothing local answers
    const Gate never;
    const SlowStorageScope slow(never);
    const Deadline deadline("a typed folder of hung storage", std::chrono::seconds(20));
    auto ok = std::make_shared<bool>(false);
    onModal<QDialog>([ok, share](QDialog* dialog) {
        auto* path = dialog->findChild<QLineEdit*>(QStringLiteral("path"));
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier); // to "Ordner:"
        QCOMPARE(QApplication::focusWidget(), path);
        QTest::keyClicks(path, QFile::decodeName(share));
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK"))
                *ok = button->isEnabled();
        QTest::keyClick(path, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::keyClick(m_form->ListBox1, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(*ok);
    QCOMPARE(Verzeichnis, share);
    QCOMPARE(m_form->StatusBar1->PanelText(1), kReading);
}

QTEST_MAIN(TestSlowStorage)
#include "tst_slowstorage.moc"
