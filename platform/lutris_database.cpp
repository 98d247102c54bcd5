#include "platform/lutris_database.h"

#include "platform/whole_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <set>

namespace corvalinth::platform {

namespace {

// How long a reading waits for Lutris to finish writing before giving up.
constexpr int kBusyWaitMs = 300;
// No path is longer; a longer value names no folder.
constexpr int kPathMax = 4096;
// SQLite makes no value longer than this, so a damaged or hostile schema
// (a generated column of zeroblob(1e9)) cannot make it allocate without bound.
constexpr int kValueLengthLimit = 1'000'000;
// Thousands of SQLite's steps before a reading is given up: a real table
// of the row cap takes a small part of it.
constexpr int kStepBudgetThousands = 100'000;

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// What the first 100 bytes say against opening the file: not SQLite, or a
// database keeping a write-ahead log (file format 2) that no one has open.
// Opening that one, even read-only, makes its -wal and -shm files beside it
// and leaves them there.
std::optional<std::string> headerProblem(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::string(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::string("it is not a regular file");
    }
    unsigned char header[100] = {};
    std::size_t got = 0;
    while (got < sizeof header) {
        const ssize_t n = ::read(fd, header + got, sizeof header - got);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            break;
    }
    ::close(fd);
    static constexpr char kMagic[] = "SQLite format 3"; // and its NUL
    if (got < sizeof header || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return std::string("it is not an SQLite database");
    if ((header[18] == 2 || header[19] == 2) && !(exists(path + "-wal") && exists(path + "-shm")))
        return std::string("it keeps a write-ahead log that no program has open, and reading it would add files "
                           "beside it");
    return std::nullopt;
}

// A file: URI of `path`, every byte but the plainest escaped, so no '?',
// '#' or '%' in a folder's name is read as part of the URI.
std::string readOnlyUri(const std::string& path)
{
    std::string uri = "file://";
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'
                           || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?mode=ro";
}

std::string reason(sqlite3* db, int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "Lutris is changing it (the database is locked)";
    case SQLITE_INTERRUPT: return "reading it took too long";
    case SQLITE_NOTADB: return "it is not an SQLite database";
    default: return sqlite3_errmsg(db);
    }
}

bool equalsIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b)))
            return false;
    }
    return *a == *b;
}

// A column's value as a path: text or bytes without a NUL, at most a
// path's length; empty otherwise.
std::string pathValue(sqlite3_stmt* statement, int column)
{
    const int type = sqlite3_column_type(statement, column);
    const void* data = nullptr;
    if (type == SQLITE_TEXT)
        data = sqlite3_column_text(statement, column);
    else if (type == SQLITE_BLOB)
        data = sqlite3_column_blob(statement, column);
    const int bytes = sqlite3_column_bytes(statement, column);
    if (!data || bytes <= 0 || bytes > kPathMax || std::memchr(data, '\0', static_cast<std::size_t>(bytes)))
        return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(bytes));
}

} // namespace

LutrisGames readLutrisGames(const std::string& path, std::size_t rowCap)
{
    LutrisGames out;
    if (isOverCap(path, kGameLauncherDatabaseCap, "Lutris's record of its game folders was left unread")) {
        out.error = "it is larger than the " + std::to_string(kGameLauncherDatabaseCap / kMegabyte)
                    + " MB a game database is read up to";
        return out;
    }
    if (auto problem = headerProblem(path)) {
        out.error = std::move(*problem);
        return out;
    }

    sqlite3* opened = nullptr;
    const int openCode =
        sqlite3_open_v2(readOnlyUri(path).c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Connection db(opened);
    if (openCode != SQLITE_OK) {
        out.error = db ? reason(db.get(), openCode) : sqlite3_errstr(openCode);
        return out;
    }
    sqlite3_busy_timeout(db.get(), kBusyWaitMs);
    sqlite3_limit(db.get(), SQLITE_LIMIT_LENGTH, kValueLengthLimit);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    int stepsLeft = kStepBudgetThousands;
    sqlite3_progress_handler(
        db.get(), 1000, [](void* left) { return --*static_cast<int*>(left) < 0 ? 1 : 0; }, &stepsLeft);

    auto prepare = [&](const std::string& sql) -> Statement {
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &statement, nullptr);
        if (code != SQLITE_OK)
            out.error = reason(db.get(), code);
        return Statement(statement);
    };

    // `games` must be a table: a view could compute without end.
    std::string kindOfGames;
    std::set<std::string> columns;
    {
        Statement kind =
            prepare("SELECT type FROM sqlite_master WHERE type IN ('table', 'view') AND name = 'games' COLLATE NOCASE");
        if (!kind)
            return out;
        for (int code; (code = sqlite3_step(kind.get())) != SQLITE_DONE;) {
            if (code != SQLITE_ROW) {
                out.error = reason(db.get(), code);
                return out;
            }
            if (const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(kind.get(), 0)))
                kindOfGames = type;
        }
    }
    if (kindOfGames != "table") {
        out.error = kindOfGames.empty() ? "it has no games table" : "its games are a " + kindOfGames + ", not a table";
        return out;
    }
    {
        Statement info = prepare("SELECT name FROM pragma_table_info('games')");
        if (!info)
            return out;
        for (int code; (code = sqlite3_step(info.get())) != SQLITE_DONE;) {
            if (code != SQLITE_ROW) {
                out.error = reason(db.get(), code);
                return out;
            }
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0));
            for (const char* wanted : {"directory", "installed", "configpath"})
                if (name && equalsIgnoringCase(name, wanted))
                    columns.insert(wanted);
        }
    }
    if (!columns.count("directory")) {
        out.error = "its games table has no directory column";
        return out;
    }

    // Column names are fixed here, never taken from the file.
    Statement rows = prepare(std::string("SELECT directory, ") + (columns.count("installed") ? "installed" : "1") + ", "
                             + (columns.count("configpath") ? "configpath" : "NULL") + " FROM games LIMIT ?1");
    if (!rows)
        return out;
    sqlite3_bind_int64(
        rows.get(), 1,
        static_cast<sqlite3_int64>(std::min<std::uint64_t>(rowCap, static_cast<std::uint64_t>(INT64_MAX))));
    for (int code; (code = sqlite3_step(rows.get())) != SQLITE_DONE;) {
        if (code != SQLITE_ROW) {
            out.error = reason(db.get(), code);
            break;
        }
        const bool installed =
            sqlite3_column_type(rows.get(), 1) != SQLITE_NULL && sqlite3_column_int64(rows.get(), 1) != 0;
        if (!installed)
            continue;
        std::string directory = pathValue(rows.get(), 0);
        if (!directory.empty())
            out.installed.push_back({std::move(directory), pathValue(rows.get(), 2)});
    }
    return out;
}

} // namespace corvalinth::platform
