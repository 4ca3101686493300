// The Fleet window over a real SQLite store and emulated loggers: its rows and marks,
// "Collect now" for the selected loggers with each row's end and Cancel, rows that follow
// a collection made elsewhere, and a double click that opens a stored range.
#include "fleet/fleet_rig.h"
#include "fleet/ui/fleet_window.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace qz::test {
namespace {

sim::MemoryPreset running(int blocks)
{
    sim::MemoryPreset p;
    p.deviceCode = 485;
    p.content = sim::Content::Linear;
    p.blocks = blocks;
    p.running = true;
    return p;
}

// The rig's loggers in a fleet file on disk, and a window over it.
struct WindowRig : FleetRig {
    QString fleetPath = dir.filePath(QStringLiteral("fleet.ini"));
    std::unique_ptr<FleetWindow> window;
    std::vector<std::shared_ptr<const RecordingData>> opened;

    void writeFleetFile()
    {
        QByteArray text = "[Store]\nUrl=sqlite:" + url().path.toUtf8() + "\n";
        for (const FleetLogger& l : fleet.loggers)
            text += "[Logger " + l.label.toUtf8() + "]\nPort=" + l.port.toUtf8() + "\nVerify=0\n";
        QFile f(fleetPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    FleetWindow& open(const QString& store = {})
    {
        writeFleetFile();
        window = std::make_unique<FleetWindow>(
            FleetWindowServices{runner, clock,
                                [this](const QString& port) -> std::unique_ptr<LineBackend> {
                                    return std::make_unique<sim::EmulatorLine>(*loggers.at(port), clock);
                                },
                                ProgramFolder(dir.path())});
        window->onOpenRecording([this](std::shared_ptr<const RecordingData> d) { opened.push_back(d); });
        FleetSettings settings;
        settings.fleetFile = fleetPath;
        settings.store = store;
        window->showFleet(settings);
        return *window;
    }
    QString cell(int row, int column) const
    {
        const QTableWidgetItem* item = window->table()->item(row, column);
        return item ? item->text() : QString();
    }
    // The queued end of a collection.
    static void settle() { QCoreApplication::processEvents(); }
};

TEST(FleetWindow, CollectNowCollectsTheSelectedLoggerAndItsRowShowsWhatWasStored)
{
    WindowRig rig;
    rig.add(QStringLiteral("A"), running(3));
    sim::Emulator& b = rig.add(QStringLiteral("B"), running(4));
    FleetWindow& w = rig.open();
    // Not collected yet: the fleet file's loggers, nothing known of them.
    ASSERT_EQ(w.table()->rowCount(), 2);
    EXPECT_EQ(rig.cell(0, FleetWindow::Label), QStringLiteral("A"));
    EXPECT_EQ(rig.cell(1, FleetWindow::Serial), QString());

    w.table()->selectRow(1);
    w.collectButton()->click();
    WindowRig::settle();
    EXPECT_FALSE(w.collecting());
    ASSERT_EQ(w.table()->rowCount(), 2);
    const int rowB = rig.cell(0, FleetWindow::Label) == QStringLiteral("B") ? 0 : 1;
    EXPECT_EQ(rig.cell(rowB, FleetWindow::Serial), QStringLiteral("SIMB"));
    EXPECT_EQ(rig.cell(rowB, FleetWindow::Outcome), QStringLiteral("ok"));
    EXPECT_EQ(rig.cell(rowB, FleetWindow::Measurements),
              QString::number(b.logger().recorder().records() * 8));
    EXPECT_EQ(rig.cell(rowB, FleetWindow::Progress), QStringLiteral("done"));
    EXPECT_EQ(rig.cell(rowB, FleetWindow::LastCollection), QStringLiteral("2026-03-05 14:07"));
    EXPECT_FALSE(rig.cell(rowB, FleetWindow::Battery).isEmpty());
    // A was not chosen.
    EXPECT_EQ(FleetRig::blockReads(rig.logger(QStringLiteral("A"))), 0);
    EXPECT_EQ(rig.cell(1 - rowB, FleetWindow::Serial), QString());

    // Nothing selected: all of them.
    w.table()->clearSelection();
    w.collectNow();
    WindowRig::settle();
    EXPECT_EQ(rig.number(QStringLiteral("SELECT COUNT(DISTINCT logger_label) FROM collection_v")), 2);
    EXPECT_EQ(rig.cell(1 - rowB, FleetWindow::Outcome), QStringLiteral("ok"));
}

TEST(FleetWindow, CancelEndsTheCollectionAndTheRowSaysSo)
{
    WindowRig rig;
    rig.add(QStringLiteral("A"), running(3));
    FleetWindow& w = rig.open();
    rig.runner.hold();
    w.collectNow();
    EXPECT_TRUE(w.collecting());
    EXPECT_FALSE(w.collectButton()->isEnabled());
    EXPECT_TRUE(w.cancelButton()->isEnabled());
    EXPECT_EQ(rig.cell(0, FleetWindow::Progress), QStringLiteral("waiting"));
    w.cancelButton()->click();
    rig.runner.release();
    WindowRig::settle();
    EXPECT_FALSE(w.collecting());
    EXPECT_TRUE(w.collectButton()->isEnabled());
    EXPECT_EQ(rig.cell(0, FleetWindow::Outcome), QStringLiteral("cancelled"));
    EXPECT_EQ(rig.cell(0, FleetWindow::Progress), QStringLiteral("cancelled"));
}

// The window closed while its loggers wait for their ports: the jobs end without it and
// write nothing into a store that is gone.
TEST(FleetWindow, AWindowClosedDuringACollectionLeavesTheJobsToEndWithoutIt)
{
    WindowRig rig;
    rig.add(QStringLiteral("A"), running(3));
    rig.add(QStringLiteral("B"), running(3));
    rig.open();
    rig.runner.hold();
    rig.window->collectNow();
    ASSERT_TRUE(rig.window->collecting());
    rig.window.reset();
    rig.runner.release();
    WindowRig::settle();
    EXPECT_EQ(rig.number(QStringLiteral("SELECT COUNT(*) FROM collection_v")), 0);
}

// Loggers that need a visit stand out: a clock off by more than a minute, a memory full
// within a week, a logger that did not answer. With QUORZK_SCREENSHOT_DIR=docs the window
// is saved as the README's picture.
TEST(FleetWindow, EachRowShowsItsLoggersStateAndMarksWhatNeedsAVisit)
{
    WindowRig rig;
    // The installed catalogue, so that the models have their names.
    QFile::remove(rig.dir.filePath(QStringLiteral("devices.ini")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORZK_SOURCE_DIR "/data/devices.ini"),
                            rig.dir.filePath(QStringLiteral("devices.ini"))));
    const QDateTime now = rig.clock.localNow();
    const auto civil = [](const QDateTime& t) {
        return sim::CivilTime{t.date().year(),
                              t.date().month(),
                              t.date().day(),
                              t.time().hour(),
                              t.time().minute(),
                              t.time().second(),
                              0};
    };
    // Recording since the morning; an 8-input minute logger fills its 508 blocks in 5 days.
    sim::MemoryPreset cold = running(0);
    cold.records = 6 * 60;
    cold.start = civil(now.addSecs(-6 * 3600));
    rig.add(QStringLiteral("Cold room"), cold).logger().setClock(civil(now.addSecs(4)));
    // Two inputs every 15 minutes last a month; its clock is 95 s behind.
    sim::MemoryPreset boiler = running(0);
    boiler.deviceCode = 293;
    boiler.records = 4 * 24;
    boiler.start = civil(now.addDays(-1));
    rig.add(QStringLiteral("Boiler house"), boiler).logger().setClock(civil(now.addSecs(-95)));
    rig.add(QStringLiteral("Pump station"), running(3)).setSilent(true);

    FleetWindow& w = rig.open();
    w.collectNow();
    WindowRig::settle();
    ASSERT_EQ(w.table()->rowCount(), 3);
    const auto rowOf = [&](const QString& label) {
        for (int row = 0; row < 3; ++row)
            if (rig.cell(row, FleetWindow::Label) == label)
                return row;
        ADD_FAILURE() << label.toStdString();
        return 0;
    };
    const auto marked = [&](int row, int column) {
        return w.table()->item(row, column)->foreground().color() == QColor(Qt::red);
    };
    const int c = rowOf(QStringLiteral("Cold room"));
    const int b = rowOf(QStringLiteral("Boiler house"));
    const int p = rowOf(QStringLiteral("Pump station"));
    EXPECT_EQ(rig.cell(c, FleetWindow::Model), QStringLiteral("ZK-485 Octo"));
    EXPECT_EQ(rig.cell(c, FleetWindow::Outcome), QStringLiteral("ok"));
    EXPECT_EQ(rig.cell(c, FleetWindow::Measurements), QString::number(6 * 60 * 8));
    EXPECT_EQ(rig.cell(c, FleetWindow::Drift), QStringLiteral("+4 s"));
    EXPECT_FALSE(marked(c, FleetWindow::Drift));
    EXPECT_FALSE(rig.cell(c, FleetWindow::MemoryFull).isEmpty());
    EXPECT_TRUE(marked(c, FleetWindow::MemoryFull));

    EXPECT_EQ(rig.cell(b, FleetWindow::Measurements), QString::number(4 * 24 * 2));
    EXPECT_TRUE(marked(b, FleetWindow::Drift)) << rig.cell(b, FleetWindow::Drift).toStdString();
    EXPECT_FALSE(rig.cell(b, FleetWindow::MemoryFull).isEmpty());
    EXPECT_FALSE(marked(b, FleetWindow::MemoryFull));

    EXPECT_EQ(rig.cell(p, FleetWindow::Outcome), QStringLiteral("Device Not Responding"));
    EXPECT_EQ(rig.cell(p, FleetWindow::Progress), QStringLiteral("Device Not Responding"));
    EXPECT_EQ(rig.cell(p, FleetWindow::Serial), QString());
    EXPECT_EQ(rig.cell(p, FleetWindow::Measurements), QString());

    if (const QString dir = qEnvironmentVariable("QUORZK_SCREENSHOT_DIR"); !dir.isEmpty()) {
        w.grab().save(QDir(dir).filePath(QStringLiteral("fleet-window.png")));
    }
}

// The timer's collection runs in another program: the window sees its attempt when it
// polls the store, and reads the rows again.
TEST(FleetWindow, RowsFollowACollectionMadeElsewhere)
{
    WindowRig rig;
    sim::Emulator& e = rig.add(QStringLiteral("A"), running(3));
    // The logger's clock 90 s ahead of the host's: marked.
    const QDateTime host = rig.clock.localNow().addSecs(90);
    e.logger().setClock({host.date().year(), host.date().month(), host.date().day(), host.time().hour(),
                         host.time().minute(), host.time().second(), 0});
    FleetWindow& w = rig.open();
    rig.collect(); // the other program
    EXPECT_EQ(rig.cell(0, FleetWindow::Serial), QString());
    w.pollStore();
    EXPECT_EQ(rig.cell(0, FleetWindow::Serial), QStringLiteral("SIMA"));
    EXPECT_EQ(rig.cell(0, FleetWindow::Drift), QStringLiteral("+90 s"));
    EXPECT_EQ(w.table()->item(0, FleetWindow::Drift)->foreground().color(), QColor(Qt::red));
    EXPECT_NE(w.table()->item(0, FleetWindow::Battery)->foreground().color(), QColor(Qt::red));
}

TEST(FleetWindow, ADoubleClickOpensTheLoggersMeasurementsOfTheRange)
{
    WindowRig rig;
    sim::Emulator& e = rig.add(QStringLiteral("A"), running(3));
    const QDateTime shown = rig.clock.localNow();
    FleetWindow& w = rig.open();
    // The default range: the last 7 days when the window was shown, which hold the whole
    // recording.
    EXPECT_EQ(w.fromEdit()->dateTime(), shown.addDays(-7));
    EXPECT_EQ(w.toEdit()->dateTime(), shown);
    w.collectNow();
    WindowRig::settle();
    w.openRow(0);
    ASSERT_EQ(rig.opened.size(), 1u) << w.message().toStdString();
    EXPECT_EQ(rig.opened[0]->measurementCount(), e.logger().recorder().records());

    // A range before the recording: said, nothing opened.
    w.toEdit()->setDateTime(QDateTime(QDate(2026, 1, 2), QTime(0, 0)));
    w.fromEdit()->setDateTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    w.openRow(0);
    EXPECT_EQ(rig.opened.size(), 1u);
    EXPECT_EQ(w.message(),
              QStringLiteral("No measurement of A lies between 2026-01-01 00:00 and 2026-01-02 00:00"));
}

TEST(FleetWindow, AStoreThatDoesNotOpenIsToldWithoutItsPassword)
{
    WindowRig rig;
    rig.add(QStringLiteral("A"), running(3));
    FleetWindow& w = rig.open(QStringLiteral("postgresql://quorzk:hunter2@127.0.0.1:1/fleet"));
    EXPECT_TRUE(w.message().startsWith(
        QStringLiteral("Cannot open the store postgresql://quorzk@127.0.0.1:1/fleet: ")))
        << w.message().toStdString();
    EXPECT_FALSE(w.message().contains(QStringLiteral("hunter2")));
    // The fleet file's loggers are still listed; collecting them is refused with the store.
    ASSERT_EQ(w.table()->rowCount(), 1);
    w.collectNow();
    EXPECT_FALSE(w.collecting());
    EXPECT_FALSE(w.tableLines().join(QLatin1Char('\n')).contains(QStringLiteral("hunter2")));
}

} // namespace
} // namespace qz::test
