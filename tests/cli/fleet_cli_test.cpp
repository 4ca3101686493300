// quorzk-cli collect and store on quorzk-sim loggers served on pseudo-terminals.
#include "cli_rig.h"
#include "support/scratch_database.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace qz::test {
namespace {

// quorzk-sim --fleet N: its pseudo-terminals, one per logger.
class SimFleet {
public:
    SimFleet(int n, const QStringList& more = {})
    {
        p_.start(kBin + "/quorzk-sim", QStringList{"--fleet", QString::number(n)} + more);
        if (!p_.waitForStarted(10000))
            return;
        while (paths.size() < n && (p_.canReadLine() || p_.waitForReadyRead(10000)))
            while (p_.canReadLine())
                paths << QString::fromUtf8(p_.readLine()).trimmed();
    }
    ~SimFleet()
    {
        p_.terminate();
        if (!p_.waitForFinished(5000)) {
            p_.kill();
            p_.waitForFinished(5000);
        }
    }
    QStringList paths;

private:
    QProcess p_;
};

struct FleetFolder {
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QString& text) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return path(name);
    }
    // A fleet file of the pseudo-terminals (labels Room 0, Room 1, ...) and the extra text.
    QString fleet(const QStringList& ports, const QString& extra = {}) const
    {
        QString text = QStringLiteral("[Store]\nUrl=sqlite:fleet.sqlite\n");
        for (int i = 0; i < ports.size(); ++i)
            text += QStringLiteral("[Logger Room %1]\nPort=%2\nVerify=0\n").arg(i).arg(ports[i]);
        return write(QStringLiteral("fleet.ini"), text + extra);
    }
    QString store() const { return QStringLiteral("sqlite:") + path(QStringLiteral("fleet.sqlite")); }
};

TEST(FleetCli, CollectsAFleetPrintsItsTableAndTellsAFailureByItsExitStatus)
{
    SimFleet sims(3, {"--model", "485", "--blocks", "5"});
    ASSERT_EQ(sims.paths.size(), 3);
    FleetFolder folder;
    const QString fleet = folder.fleet(
        sims.paths,
        QStringLiteral("[Logger Gone]\nPort=%1\n").arg(folder.path(QStringLiteral("no-such-port"))));
    const CliRun first = cli({"collect", "--fleet", fleet});
    EXPECT_EQ(first.exitCode, 1) << first.err.toStdString();
    const QStringList lines = first.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << first.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("LABEL   SERIAL  OUTCOME")) << lines[0].toStdString();
    for (int i = 0; i < 3; ++i) {
        const QStringList cells = lines[i + 1].simplified().split(' ');
        EXPECT_EQ(cells[0] + ' ' + cells[1], QStringLiteral("Room %1").arg(i));
        EXPECT_EQ(cells[2], QStringLiteral("SIM%1").arg(i));
        EXPECT_EQ(cells[3], QStringLiteral("ok"));
        EXPECT_EQ(cells[4], QString::number((4 * 15 + 7) * 8)); // 4 full blocks and 7 of 15
    }
    EXPECT_TRUE(lines[4].contains("Unable to open com port " + folder.path(QStringLiteral("no-such-port"))))
        << lines[4].toStdString();

    // Again, as JSON: nothing new (the loggers are stopped), the same failure.
    const CliRun again = cli({"collect", "--fleet", fleet, "--json"});
    EXPECT_EQ(again.exitCode, 1);
    const QJsonObject doc = QJsonDocument::fromJson(again.out.toUtf8()).object();
    EXPECT_EQ(doc.value("store").toString(), folder.store());
    EXPECT_EQ(doc.value("exit").toInt(), 1);
    const QJsonArray loggers = doc.value("loggers").toArray();
    ASSERT_EQ(loggers.size(), 4);
    EXPECT_EQ(loggers[0].toObject().value("serial").toString(), QStringLiteral("SIM0"));
    EXPECT_EQ(loggers[0].toObject().value("new_measurements").toInt(), 0);
    EXPECT_EQ(loggers[0].toObject().value("blocks_read").toInt(), 0);
    EXPECT_TRUE(loggers[0].toObject().value("ok").toBool());
    EXPECT_FALSE(loggers[3].toObject().value("ok").toBool());
    EXPECT_TRUE(loggers[3].toObject().value("serial").isNull());

    const CliRun list = cli({"store", "loggers", "--store", folder.store()});
    EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.startsWith("LABEL   SERIAL  LAST COLLECTION")) << list.out.toStdString();
    EXPECT_EQ(list.out.count('\n'), 5);
}

TEST(FleetCli, AFleetFileThatDoesNotParseIsRefusedBeforeAnythingIsOpened)
{
    FleetFolder folder;
    const QString fleet =
        folder.write(QStringLiteral("fleet.ini"),
                     "[Store]\nUrl=sqlite:fleet.sqlite\n[Logger A]\nPort=/dev/ttyS0\nBaud=9600\n");
    const CliRun r = cli({"collect", "--fleet", fleet});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err,
              QStringLiteral("quorzk-cli collect: %1:5: unknown key Baud= in [Logger A] (a logger has Port=, "
                             "Dial=, Pulse=, Init= and Verify=)\n")
                  .arg(fleet));
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("fleet.sqlite"))));

    const CliRun store = cli({"collect", "--fleet", folder.fleet({"sim"}), "--store", "mysql://here"});
    EXPECT_EQ(store.exitCode, 2);
    EXPECT_TRUE(store.err.contains("stores of the kind 'mysql' are not supported"))
        << store.err.toStdString();
}

// A store that cannot be reached: told with its URL without the password and the server's
// reason, exit status 2, and nothing collected.
TEST(FleetCli, AStoreThatCannotBeReachedIsToldWithoutItsPasswordAndNothingIsCollected)
{
    SimFleet sims(1, {"--model", "485", "--blocks", "5"});
    ASSERT_EQ(sims.paths.size(), 1);
    FleetFolder folder;
    const QString fleet = folder.fleet(sims.paths);
    const CliRun r =
        cli({"collect", "--fleet", fleet, "--store", "postgresql://quorzk:hunter2@127.0.0.1:1/fleet"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(
        r.err.startsWith("quorzk-cli collect: Cannot open the store postgresql://quorzk@127.0.0.1:1/fleet: "))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("hunter2"));
    EXPECT_FALSE(r.out.contains("hunter2"));
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("fleet.sqlite"))));
}

// Two collectors started at once with one fleet file and one PostgreSQL store: between
// them each logger is collected once. Each row of either is the logger collected, the
// logger skipped for the other collector, or its port held by the other program.
TEST(FleetCli, TwoCollectorsWithOneFleetFileStoreEachMeasurementOnce)
{
    QUORZK_SKIP_WITHOUT_POSTGRES(Engine::Postgres);
    TestStore database(Engine::Postgres);
    // A fleet of serial numbers of its own: QZ10, QZ11, QZ12.
    SimFleet sims(3, {"--model", "485", "--blocks", "5", "--serial", "QZ1X"});
    ASSERT_EQ(sims.paths.size(), 3);
    FleetFolder folder;
    const QString fleet = folder.fleet(sims.paths);
    const QStringList args{"collect", "--fleet", fleet, "--store", database.url().text(), "--json"};
    QProcess collectors[2];
    for (QProcess& p : collectors)
        p.start(cliFolder().program(), args);
    const int perLogger = (4 * 15 + 7) * 8;
    std::map<QString, int> stored; // new measurements by label, both collectors together
    for (QProcess& p : collectors) {
        ASSERT_TRUE(p.waitForFinished(120000));
        const QByteArray out = p.readAllStandardOutput();
        EXPECT_LE(p.exitCode(), 1) << p.readAllStandardError().toStdString();
        const QJsonArray loggers = QJsonDocument::fromJson(out).object().value("loggers").toArray();
        ASSERT_EQ(loggers.size(), 3) << out.toStdString();
        for (const QJsonValue& v : loggers) {
            const QJsonObject row = v.toObject();
            const QString outcome = row.value("outcome").toString();
            EXPECT_TRUE(outcome == "ok" || outcome == "skipped: another collector is collecting it"
                        || outcome.startsWith("Unable to open com port"))
                << outcome.toStdString();
            const QString label = row.value("label").toString();
            stored[label] += row.value("new_measurements").toInt();
            if (outcome == "ok") {
                EXPECT_EQ(row.value("serial").toString(), "QZ1" + label.right(1));
            }
        }
    }
    ASSERT_EQ(stored.size(), 3u);
    for (const auto& [label, n] : stored)
        EXPECT_EQ(n, perLogger) << label.toStdString();
    QSqlQuery q(database.db());
    ASSERT_TRUE(q.exec(
        QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT (recording_id, input, time)) FROM measurement_v")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3 * perLogger);
    EXPECT_EQ(q.value(1).toInt(), 3 * perLogger);
}

// The store's export is the recording's comma-separated export, for the same measurements.
TEST(FleetCli, TheStoreExportsALoggerAsTheRecordingFileExportsItsRecording)
{
    SimFleet sims(1, {"--model", "101", "--blocks", "3"});
    ASSERT_EQ(sims.paths.size(), 1);
    FleetFolder folder;
    const CliRun collected = cli({"collect", "--fleet", folder.fleet(sims.paths)});
    ASSERT_EQ(collected.exitCode, 0) << collected.out.toStdString() << collected.err.toStdString();
    const QString qrv = folder.path(QStringLiteral("room.qrv"));
    ASSERT_EQ(cli({"download", "--port", sims.paths[0], "--output", qrv}).exitCode, 0);
    const CliRun fromFile = cli({"export", qrv, "--kind", "csv"});
    ASSERT_EQ(fromFile.exitCode, 0);

    const CliRun fromStore = cli({"store", "export", "--logger", "Room 0", "--store", folder.store()});
    EXPECT_EQ(fromStore.exitCode, 0) << fromStore.err.toStdString();
    EXPECT_EQ(fromStore.out, fromFile.out);
    const CliRun bySerial = cli({"store", "export", "--logger", "SIM0", "--store", folder.store()});
    EXPECT_EQ(bySerial.out, fromFile.out);

    // A range, into a file that is only replaced when asked.
    const QString out = folder.path(QStringLiteral("range.csv"));
    const CliRun range = cli({"store", "export", "--logger", "SIM0", "--store", folder.store(), "--from",
                              "2026-02-27 08:10:00", "--to", "2026-02-27 08:30:00", "--output", out});
    EXPECT_EQ(range.exitCode, 0) << range.err.toStdString();
    const QStringList rows = QString::fromUtf8(readFile(out)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 1 + 5); // every 5 minutes: 08:10 .. 08:30
    EXPECT_TRUE(rows[1].startsWith("2026-02-27T08:10:00,"));
    EXPECT_TRUE(rows[5].startsWith("2026-02-27T08:30:00,"));
    const CliRun again =
        cli({"store", "export", "--logger", "SIM0", "--store", folder.store(), "--output", out});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err,
              QStringLiteral("quorzk-cli store export: %1 already exists (--force replaces it)\n").arg(out));

    // Drawn from the store as from the file: the same picture.
    const QString fromFilePng = folder.path(QStringLiteral("file.png"));
    const QString fromStorePng = folder.path(QStringLiteral("store.png"));
    ASSERT_EQ(cli({"plot", qrv, "--output", fromFilePng}).exitCode, 0);
    const CliRun plotted =
        cli({"plot", "--store", folder.store(), "--logger", "Room 0", "--output", fromStorePng});
    EXPECT_EQ(plotted.exitCode, 0) << plotted.err.toStdString();
    EXPECT_TRUE(readFile(fromStorePng) == readFile(fromFilePng));
    // The drawing chosen on the command line applies to the store's measurements too.
    const QString chosenFilePng = folder.path(QStringLiteral("file-chosen.png"));
    const QString chosenStorePng = folder.path(QStringLiteral("store-chosen.png"));
    ASSERT_EQ(cli({"plot", qrv, "--inputs", "1", "--own-scales", "--output", chosenFilePng}).exitCode, 0);
    const CliRun chosen = cli({"plot", "--store", folder.store(), "--logger", "Room 0", "--inputs", "1",
                               "--own-scales", "--output", chosenStorePng});
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err.toStdString();
    EXPECT_TRUE(readFile(chosenStorePng) == readFile(chosenFilePng));
    EXPECT_FALSE(readFile(chosenStorePng) == readFile(fromStorePng));

    const CliRun unknown = cli({"store", "export", "--logger", "Nobody", "--store", folder.store()});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(
        unknown.err,
        QStringLiteral("quorzk-cli store export: the store %1 holds no logger Nobody\n").arg(folder.store()));
    const CliRun noStore =
        cli({"store", "loggers", "--store", "sqlite:" + folder.path(QStringLiteral("none.sqlite"))});
    EXPECT_EQ(noStore.exitCode, 2);
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("none.sqlite"))));
}

} // namespace
} // namespace qz::test
