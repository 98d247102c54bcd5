// The files of the user's stores as their programs write them, for tests
// of what is one: PEM blocks of keys and certificates, and SQLite
// databases written with SQLite's own library (a test program that makes
// one links SQLite).
#pragma once

#include "tests/support/sqlite_file.h"

#include <filesystem>
#include <string>

namespace corvalinth::testing {

// A PEM block with `label` ("RSA PRIVATE KEY", "CERTIFICATE"): its opening
// line, `lines` lines of base64, its closing line, each ended by `eol`.
inline std::string pemBlock(const std::string& label, int lines = 4, const std::string& eol = "\n")
{
    std::string text = "-----BEGIN " + label + "-----" + eol;
    const std::string body = "MIIEvQIBADANBgkqhkiG9w0BAQEFAASCBKcwggSjAgEAAoIBAQC7VJTUt9Us8cKj";
    for (int i = 0; i < lines; ++i)
        text += body.substr(i % 7) + body.substr(0, i % 7) + eol;
    return text + "-----END " + label + "-----" + eol;
}

// An SQLite database at `path` with one table of `rows` rows, as a program
// that keeps its library in one writes it.
inline void sqliteDatabase(const std::filesystem::path& path, int rows = 20)
{
    std::string sql = "CREATE TABLE items (id INTEGER PRIMARY KEY, title TEXT);";
    for (int i = 0; i < rows; ++i)
        sql += "INSERT INTO items (title) VALUES ('item " + std::to_string(i) + "');";
    runSql(path, sql);
}

} // namespace corvalinth::testing
