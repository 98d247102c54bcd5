#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// Reading another program's SQLite database (a game launcher's record of
// its games) without ever writing it, leaving a file beside it or keeping
// that program waiting.
namespace corvalinth::platform {

// One row of a reading, its columns by number from 0.
class DatabaseRow {
public:
    explicit DatabaseRow(sqlite3_stmt* statement) : statement_(statement) {}
    // The value as a path: text or bytes without a NUL, at most a path's
    // length; empty otherwise (NULL, a number, a longer value).
    std::string path(int column) const;
    // A number or text other than 0; NULL is false.
    bool isTrue(int column) const;

private:
    sqlite3_stmt* statement_;
};

// An open database, read-only. Single owner.
class ReadOnlyDatabase {
public:
    // Opens the database at `path`: read-only, through an escaped URI (no
    // '?', '#' or '%' in a folder's name is read as part of it), waiting a
    // few hundred milliseconds at most when `owner` (the program writing
    // it, named in reasons) is changing it, with a budget of steps and a
    // cap on values. A file over `sizeCap` is left unread (logged once with
    // `overCap`). A database keeping a write-ahead log is read in place
    // while a program has it open (its -wal and -shm files are there);
    // with neither file nobody has it open and its file is read as it
    // stands, so no log file is made beside it. Never throws: error() says
    // why a database was not opened.
    static ReadOnlyDatabase open(const std::string& path, const std::string& owner, std::size_t sizeCap,
                                 const char* overCap);

    ReadOnlyDatabase(ReadOnlyDatabase&&) noexcept;
    ReadOnlyDatabase& operator=(ReadOnlyDatabase&&) noexcept;
    ~ReadOnlyDatabase();

    // Why the database was not read (whole), for a person; empty so far.
    const std::string& error() const { return error_; }
    bool isOpen() const;

    // Which of `wanted` (lower case) are columns of `table`, ignoring case;
    // nullopt when there is no such table (a view, which could compute
    // without end, is none) or the lookup failed (error() says why).
    std::optional<std::set<std::string>> columnsOf(const std::string& table, std::initializer_list<const char*> wanted);
    // Runs `sql`, its one parameter ?1 bound to `limit`, calling `row` for
    // each row. Rows read before a failure stay read; false (and error()
    // says why) on a failure. `sql` is the caller's own text, never the
    // file's.
    bool forEachRow(const std::string& sql, std::size_t limit, const std::function<void(const DatabaseRow&)>& row);

private:
    struct State;
    ReadOnlyDatabase() = default;
    std::unique_ptr<State> state_;
    std::string error_;
};

} // namespace corvalinth::platform
