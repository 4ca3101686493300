// Where a store is: the URLs of both engines, what is shown of them (never a password), and
// a server that cannot be reached.
#include "store/fleet_store.h"
#include "store/store_url.h"
#include "support/print_qt.h"

#include <gtest/gtest.h>

namespace qz::test {
namespace {

TEST(StoreUrl, PostgresUrlsKeepEachPartAndShowNoPassword)
{
    struct Case {
        const char* text;
        const char* user;
        const char* password;
        const char* host;
        int port;
        const char* database;
        const char* shown;
    };
    const Case cases[] = {
        {"postgresql://quorzk@db.example:5433/fleet", "quorzk", "", "db.example", 5433, "fleet",
         "postgresql://quorzk@db.example:5433/fleet"},
        {"postgresql://quorzk:s3cret@db.example/fleet", "quorzk", "s3cret", "db.example", 0, "fleet",
         "postgresql://quorzk@db.example/fleet"},
        // A password with a reserved character is written percent-encoded.
        {"postgres://ops:p%40ss%2Fword@10.1.2.3:6000/plant", "ops", "p@ss/word", "10.1.2.3", 6000, "plant",
         "postgresql://ops@10.1.2.3:6000/plant"},
        // Every part may be left to libpq (PGUSER, PGHOST, PGPORT, PGDATABASE).
        {"postgresql:///fleet", "", "", "", 0, "fleet", "postgresql:///fleet"},
        {"postgresql://", "", "", "", 0, "", "postgresql:///"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        const std::optional<StoreUrl> url = StoreUrl::parse(QString::fromUtf8(c.text), {}, error);
        ASSERT_TRUE(url) << error.toStdString();
        EXPECT_EQ(url->kind, StoreUrl::Kind::Postgres);
        EXPECT_EQ(url->user, QString::fromUtf8(c.user));
        EXPECT_EQ(url->password, QString::fromUtf8(c.password));
        EXPECT_EQ(url->host, QString::fromUtf8(c.host));
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->database, QString::fromUtf8(c.database));
        EXPECT_EQ(url->text(), QString::fromUtf8(c.shown));
        // What is shown reads back as the same store (less the password).
        const std::optional<StoreUrl> again = StoreUrl::parse(url->text(), {}, error);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->text(), url->text());
    }
}

TEST(StoreUrl, AUrlThatIsRefusedIsToldWithoutItsPassword)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"postgresql://ops:hunter2@db/fleet?sslmode=require",
         "the store URL postgresql://ops@db/fleet?sslmode=require has parts after the database name "
         "(postgresql://USER@HOST:PORT/DB)"},
        {"postgresql://ops:hunter2@db/fleet/more",
         "the store URL postgresql://ops@db/fleet/more names no single database "
         "(postgresql://USER@HOST:PORT/DB)"},
        {"postgresql://ops:hunter2@db:port/fleet",
         "'postgresql://ops@db:port/fleet' is no PostgreSQL URL "
         "(postgresql://USER@HOST:PORT/DB)"},
        {"mysql://x",
         "stores of the kind 'mysql' are not supported (sqlite:PATH and "
         "postgresql://USER@HOST:PORT/DB are)"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(StoreUrl::parse(QString::fromUtf8(c.text), {}, error)) << c.text;
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
    EXPECT_EQ(withoutPassword(QStringLiteral("postgresql://a:b@c@h:1/d")),
              QStringLiteral("postgresql://a@h:1/d"));
    EXPECT_EQ(withoutPassword(QStringLiteral("sqlite:/a:b@c/d")), QStringLiteral("sqlite:/a:b@c/d"));
}

// No server listens on port 1: the store is told with its URL (no password) and the
// server's reason, and nothing is written.
TEST(StoreUrl, AServerThatCannotBeReachedIsToldWithItsUrlAndReason)
{
    QString error;
    const std::optional<StoreUrl> url =
        StoreUrl::parse(QStringLiteral("postgresql://quorzk:hunter2@127.0.0.1:1/fleet"), {}, error);
    ASSERT_TRUE(url);
    FleetStore store;
    const StoreResult r = store.open(*url);
    EXPECT_EQ(r.status, StoreStatus::CannotOpen);
    EXPECT_TRUE(
        r.message.startsWith(QStringLiteral("Cannot open the store postgresql://quorzk@127.0.0.1:1/fleet: ")))
        << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("Connection refused"))) << r.message.toStdString();
    EXPECT_FALSE(r.message.contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(r.message.contains(QLatin1Char('\n')));
    CollectionEntry e;
    e.label = QStringLiteral("A");
    EXPECT_FALSE(store.save(e).result.ok());
}

} // namespace
} // namespace qz::test
