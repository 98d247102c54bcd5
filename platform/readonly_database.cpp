#include "platform/readonly_database.h"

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

namespace corvalinth::platform {

namespace {

// How long a reading waits for the owner to finish writing before giving up.
constexpr int kBusyWaitMs = 300;
// No path is longer; a longer value names no folder.
constexpr int kPathMax = 4096;
// SQLite makes no value longer than this, so a damaged or hostile schema
// (a generated column of zeroblob(1e9)) cannot make it allocate without bound.
constexpr int kValueLengthLimit = 1'000'000;
// Thousands of SQLite's steps before a reading is given up: a real table
// of a launcher's row cap takes a small part of it.
constexpr int kStepBudgetThousands = 100'000;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

enum class Journal { plain, walInUse, walClosed };

struct Header {
    std::optional<std::string> problem;
    Journal journal = Journal::plain;
};

// What the first 100 bytes say: whether the file is SQLite at all, and
// whether it keeps a write-ahead log (file format 2) and someone has it
// open. Opening a closed one as usual, even read-only, makes its -wal and
// -shm files beside it and leaves them there.
Header readHeader(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {std::string(std::strerror(errno))};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {std::string("it is not a regular file")};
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
        return {std::string("it is not an SQLite database")};
    if (header[18] != 2 && header[19] != 2)
        return {};
    const bool wal = exists(path + "-wal");
    const bool shm = exists(path + "-shm");
    if (wal && shm)
        return {std::nullopt, Journal::walInUse};
    if (!wal && !shm)
        return {std::nullopt, Journal::walClosed};
    // One without the other: a program stopped short; its log may hold
    // what the file does not.
    return {std::string("its write-ahead log was left half in place, and reading it would change the files beside "
                        "it")};
}

// A file: URI of `path`, every byte but the plainest escaped, so no '?',
// '#' or '%' in a folder's name is read as part of the URI.
std::string readOnlyUri(const std::string& path, Journal journal)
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
    // Nobody has a closed log database open: its file is all there is, read
    // without locks or log files.
    return uri + (journal == Journal::walClosed ? "?mode=ro&immutable=1" : "?mode=ro");
}

} // namespace

struct ReadOnlyDatabase::State {
    struct CloseConnection {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, CloseConnection> db;
    std::string owner;
    int stepsLeft = kStepBudgetThousands;

    std::string reason(int code) const
    {
        switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return owner + " is changing it (the database is locked)";
        case SQLITE_INTERRUPT: return "reading it took too long";
        case SQLITE_NOTADB: return "it is not an SQLite database";
        default: return db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code);
        }
    }
};

ReadOnlyDatabase::ReadOnlyDatabase(ReadOnlyDatabase&&) noexcept = default;
ReadOnlyDatabase& ReadOnlyDatabase::operator=(ReadOnlyDatabase&&) noexcept = default;
ReadOnlyDatabase::~ReadOnlyDatabase() = default;

bool ReadOnlyDatabase::isOpen() const
{
    return state_ && state_->db && error_.empty();
}

ReadOnlyDatabase ReadOnlyDatabase::open(const std::string& path, const std::string& owner, std::size_t sizeCap,
                                        const char* overCap)
{
    ReadOnlyDatabase out;
    if (isOverCap(path, sizeCap, overCap)) {
        out.error_ =
            "it is larger than the " + std::to_string(sizeCap / kMegabyte) + " MB such a database is read up to";
        return out;
    }
    const Header header = readHeader(path);
    if (header.problem) {
        out.error_ = *header.problem;
        return out;
    }
    out.state_ = std::make_unique<State>();
    out.state_->owner = owner;
    sqlite3* opened = nullptr;
    const int openCode = sqlite3_open_v2(readOnlyUri(path, header.journal).c_str(), &opened,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    out.state_->db.reset(opened);
    if (openCode != SQLITE_OK) {
        out.error_ = out.state_->reason(openCode);
        return out;
    }
    sqlite3* db = opened;
    sqlite3_busy_timeout(db, kBusyWaitMs);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kValueLengthLimit);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_progress_handler(
        db, 1000, [](void* left) { return --*static_cast<int*>(left) < 0 ? 1 : 0; }, &out.state_->stepsLeft);
    return out;
}

std::optional<std::set<std::string>> ReadOnlyDatabase::columnsOf(const std::string& table,
                                                                 std::initializer_list<const char*> wanted)
{
    if (!isOpen())
        return std::nullopt;
    std::string kind;
    // The table's name is bound, never spliced into the text.
    auto bound = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* prepared = nullptr;
        int code = sqlite3_prepare_v2(state_->db.get(), sql, -1, &prepared, nullptr);
        Statement statement(prepared);
        if (code != SQLITE_OK) {
            error_ = state_->reason(code);
            return false;
        }
        sqlite3_bind_text(prepared, 1, table.c_str(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
        while ((code = sqlite3_step(prepared)) == SQLITE_ROW)
            row(prepared);
        if (code != SQLITE_DONE) {
            error_ = state_->reason(code);
            return false;
        }
        return true;
    };
    if (!bound("SELECT type FROM sqlite_master WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE",
               [&](sqlite3_stmt* s) {
                   if (const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0)))
                       kind = type;
               }))
        return std::nullopt;
    if (kind != "table")
        return std::nullopt;
    std::set<std::string> found;
    if (!bound("SELECT name FROM pragma_table_info(?1)", [&](sqlite3_stmt* s) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (!name)
                return;
            std::string lower(name);
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
            for (const char* w : wanted)
                if (lower == w)
                    found.insert(w);
        }))
        return std::nullopt;
    return found;
}

bool ReadOnlyDatabase::forEachRow(const std::string& sql, std::size_t limit,
                                  const std::function<void(const DatabaseRow&)>& row)
{
    if (!isOpen())
        return false;
    sqlite3_stmt* prepared = nullptr;
    int code = sqlite3_prepare_v2(state_->db.get(), sql.c_str(), -1, &prepared, nullptr);
    Statement statement(prepared);
    if (code != SQLITE_OK) {
        error_ = state_->reason(code);
        return false;
    }
    sqlite3_bind_int64(
        prepared, 1, static_cast<sqlite3_int64>(std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(INT64_MAX))));
    const DatabaseRow current(prepared);
    while ((code = sqlite3_step(prepared)) == SQLITE_ROW)
        row(current);
    if (code != SQLITE_DONE) {
        error_ = state_->reason(code);
        return false;
    }
    return true;
}

std::string DatabaseRow::path(int column) const
{
    const int type = sqlite3_column_type(statement_, column);
    const void* data = nullptr;
    if (type == SQLITE_TEXT)
        data = sqlite3_column_text(statement_, column);
    else if (type == SQLITE_BLOB)
        data = sqlite3_column_blob(statement_, column);
    const int bytes = sqlite3_column_bytes(statement_, column);
    if (!data || bytes <= 0 || bytes > kPathMax || std::memchr(data, '\0', static_cast<std::size_t>(bytes)))
        return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(bytes));
}

bool DatabaseRow::isTrue(int column) const
{
    return sqlite3_column_type(statement_, column) != SQLITE_NULL && sqlite3_column_int64(statement_, column) != 0;
}

} // namespace corvalinth::platform
