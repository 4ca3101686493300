#pragma once
// Where a fleet store is: "sqlite:PATH" (a database file; "~/" is the home folder) or
// "postgresql://USER[:PASSWORD]@HOST[:PORT]/DB" (a PostgreSQL database; every part may be
// left out, and libpq then takes it from PGUSER, PGHOST, PGPORT, PGDATABASE, and the
// password from PGPASSWORD or ~/.pgpass). The password is never shown: text() leaves it out.
#include <QString>

#include <optional>

namespace qz {

struct StoreUrl {
    enum class Kind {
        Sqlite,
        Postgres
    };
    Kind kind = Kind::Sqlite;
    QString path; // Sqlite: the database file, absolute
    // Postgres: empty parts are libpq's to fill in; port 0 is libpq's.
    QString user;
    QString password;
    QString host;
    int port = 0;
    QString database;

    // The URL as text, for messages and the table: without the password.
    QString text() const;

    // The default store: ~/.local/share/quorzk/fleet.sqlite (the user's data folder).
    static StoreUrl defaultUrl();
    // A relative PATH is taken from folder. nullopt, with the reason in error, when the
    // text is no store URL.
    static std::optional<StoreUrl> parse(const QString& text, const QString& folder, QString& error);
};

// The text with the password of a PostgreSQL URL in it left out, for echoing what a user
// gave (a URL that did not parse included).
QString withoutPassword(const QString& urlText);

} // namespace qz
