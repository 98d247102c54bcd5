// Saving the report over something already there is asked about first.
#include "app/report_saving.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

using corvalinth::testing::TempFolder;
using namespace corvalinth::app;
namespace fs = std::filesystem;

TEST(ReportReplaceQuestion, AskedForWhateverTheSaveWouldReplace)
{
    TempFolder t;
    const fs::path folder = fs::path(t.str()) / "Desktop";
    fs::create_directory(folder);
    std::ofstream(folder / "notes.txt") << "keep me";
    // The question must name the link, not the file it points to.
    fs::create_symlink(folder / "notes.txt", folder / "link.txt");
    // The target is never created. A check that follows links would report nothing there, yet the
    // link itself occupies the name, so the question is still expected.
    fs::create_symlink(folder / "nowhere.txt", folder / "dangling.txt");
    fs::create_directory(folder / "Folder.txt");
    // The first two escaped bytes form a valid "é", but 0xFF can't occur in UTF-8. The expected
    // texts contain the same bytes, so replacing or dropping the bad one would fail the row.
    const std::string name = "caf\xC3\xA9 \xFF.txt"; // not UTF-8 as a whole
    std::ofstream(folder / name) << "x";

    struct Row {
        const char* what;
        fs::path path;
        std::optional<ReplaceQuestion> question;
    };
    // The folder is named by its last component alone, not by its full path.
    const std::string in = " already exists in \u201CDesktop\u201D. Replacing it overwrites what it holds.";
    const std::vector<Row> rows = {
        {"nothing there", folder / "report.txt", std::nullopt},
        {"a file", folder / "notes.txt",
         ReplaceQuestion{"Replace \u201Cnotes.txt\u201D?", "A file named \u201Cnotes.txt\u201D" + in}},
        {"a link to a file", folder / "link.txt",
         ReplaceQuestion{"Replace \u201Clink.txt\u201D?", "A file named \u201Clink.txt\u201D" + in}},
        {"a link to nothing", folder / "dangling.txt",
         ReplaceQuestion{"Replace \u201Cdangling.txt\u201D?", "A file named \u201Cdangling.txt\u201D" + in}},
        {"a folder: the save refuses it, with its reason", folder / "Folder.txt", std::nullopt},
        {"a name that is not UTF-8", folder / name,
         ReplaceQuestion{"Replace \u201C" + name + "\u201D?", "A file named \u201C" + name + "\u201D" + in}},
        {"no path", fs::path(), std::nullopt},
    };
    for (const Row& row : rows) {
        const auto question = replaceQuestion(row.path.string());
        // Stops the test on a mismatch, because the comparisons below dereference the row's
        // question whenever one was returned.
        ASSERT_EQ(question.has_value(), row.question.has_value()) << row.what;
        if (question) {
            EXPECT_EQ(question->title, row.question->title) << row.what;
            EXPECT_EQ(question->message, row.question->message) << row.what;
        }
    }
}
