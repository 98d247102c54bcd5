// SQLite databases written by tests with SQLite's own library, in the
// shapes other programs write them. Header only: a test program that
// includes it links SQLite.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace corvalinth::testing {

// An SQLite connection a test holds open (to keep a transaction going).
class SqliteConnection {
public:
    explicit SqliteConnection(const std::filesystem::path& path)
    {
        std::filesystem::create_directories(path.parent_path());
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    }
    ~SqliteConnection() { sqlite3_close_v2(db_); }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs `sql` (statements separated by ';'); the result code, and a
    // test failure when `mustSucceed` and it fails.
    int run(const std::string& sql, bool mustSucceed = true)
    {
        char* message = nullptr;
        const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
        if (code != SQLITE_OK && mustSucceed)
            ADD_FAILURE() << sql << ": " << (message ? message : "");
        sqlite3_free(message);
        return code;
    }

private:
    sqlite3* db_ = nullptr;
};

// Runs `sql` on the database at `path`, made (with its folder) when missing.
inline void runSql(const std::filesystem::path& path, const std::string& sql)
{
    SqliteConnection(path).run(sql);
}

// `text` as an SQL string literal.
inline std::string sqlText(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

} // namespace corvalinth::testing
