// Names that are not text: a duplicate copy or a developer cache whose name
// is not valid UTF-8, holds a newline or starts with "-" is ticked through
// the screen by its raw bytes, moved, and listed by the desktop's Trash tools
// with its exact bytes in the restore record.
#include "model/background.h"
#include "storage/trash/file_identity.h"
#include "cleanup/duplicates/file_stamp.h"
#include "tests/screens/cleanup/screen_harness.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace corvalinth {
namespace {

namespace fs = std::filesystem;

const char* const kOddNames[] = {"caf\xe9-quokka-menu.pdf", "two\nlines.txt", "-rf"};

class OddNamesTest : public testing::ScreenTest {
protected:
    std::string write(const fs::path& path, const std::string& content)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.native();
    }
    void waitForRemoval()
    {
        for (int i = 0; i < 3000 && (model->isRemoving() || backgroundJobsRunning() > 0); ++i)
            QTest::qWait(5);
        settle();
    }
    // What trash-list prints for the home Trash, bytes as they are.
    static std::string trashList()
    {
        std::string out;
        if (FILE* pipe = ::popen("trash-list 2>/dev/null", "r")) {
            char buffer[4096];
            std::size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
                out.append(buffer, n);
            ::pclose(pipe);
        }
        return out;
    }
    // The original paths the Trash's restore records hold, bytes exact.
    std::set<std::string> trashedOriginals() const
    {
        std::set<std::string> out;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dataHome() / "Trash/info", ec)) {
            std::ifstream info(entry.path(), std::ios::binary);
            for (std::string line; std::getline(info, line);)
                if (line.rfind("Path=", 0) == 0)
                    out.insert(
                        QByteArray::fromPercentEncoding(QByteArray::fromStdString(line.substr(5))).toStdString());
        }
        return out;
    }
    // trash-list shows names as text: bytes that are not UTF-8 read as U+FFFD.
    static std::string asTrashListShowsIt(const std::string& path)
    {
        return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())).toStdString();
    }
    // The one showing checkbox whose name passes `test`.
    QQuickItem* onlyBox(const std::function<bool(const QString&)>& test)
    {
        auto found = showing(
            [&](QQuickItem* i) { return i->inherits("QQuickCheckBox") && test(i->property("name").toString()); });
        return found.size() == 1 ? found.front() : nullptr;
    }
};

TEST_F(OddNamesTest, DuplicateCopiesAreTickedAndMovedByTheirBytes)
{
    for (const char* name : kOddNames) {
        SCOPED_TRACE(::testing::PrintToString(std::string(name)));
        const fs::path base = home() / "dups" / std::to_string(std::hash<std::string>{}(name));
        const std::string content(70'000, name[0]);
        DuplicateGroup g;
        g.id = name;
        g.size = static_cast<std::int64_t>(content.size());
        for (const char* place : {"kept", "copy"}) {
            DuplicateFile f;
            f.path = write(base / place / name, content);
            f.name = name;
            f.allocated = g.size;
            f.stamp = FileStamp::read(f.path);
            f.isKeeper = std::string(place) == "kept";
            g.files.push_back(f);
        }
        const std::string copy = g.files[1].path;
        load("DuplicatesScreen", {1160, 900});
        model->duplicates().setGroups({g});
        model->duplicates().setState(ScanState::done());
        settle();

        click(onlyBox([](const QString& n) { return n.startsWith("Select ") && !n.contains("suggested keeper"); }));
        EXPECT_EQ(model->duplicates().selected(), (std::set<std::string>{copy}));
        model->trashSelectedDuplicates();
        waitForRemoval();
        ASSERT_TRUE(model->removals().lastOutcome());
        EXPECT_EQ(model->removals().lastOutcome()->moved, (std::vector<std::string>{copy}));
        EXPECT_FALSE(fs::exists(copy));
        EXPECT_TRUE(fs::exists(g.files[0].path));
        EXPECT_TRUE(trashedOriginals().count(copy));
        EXPECT_NE(trashList().find(asTrashListShowsIt(copy)), std::string::npos) << trashList();
        delete screen;
        screen = nullptr;
    }
}

TEST_F(OddNamesTest, DeveloperCachesAreTickedAndMovedByTheirBytes)
{
    DevJunkScanner::Results junk;
    for (const char* name : kOddNames) {
        JunkFinding f;
        f.path = write(cacheHome() / name / "blob", std::string(30'000, 'x'));
        f.path = (cacheHome() / name).native();
        f.id = f.path;
        f.title = name;
        f.tier = JunkTier::caution;
        f.evidence = JunkEvidence::conventional;
        f.size = 32'768;
        f.removable = true;
        f.identity = FileIdentity::of(f.path);
        f.root = home().native();
        junk.candidates.push_back(f);
    }
    load("DevJunkScreen", {1160, 1300});
    model->junk().setResults(junk);
    model->junk().setState(ScanState::done());
    model->junk().setSelected({});
    settle();
    for (const auto& f : junk.candidates) {
        SCOPED_TRACE(::testing::PrintToString(f.path));
        const QString shown = QString::fromUtf8(f.title);
        click(onlyBox([&](const QString& n) { return n.startsWith("Select " + shown + ", Rebuilds, "); }));
    }
    std::set<std::string> every;
    for (const auto& f : junk.candidates)
        every.insert(f.id);
    EXPECT_EQ(model->junk().selected(), every);

    model->trashSelectedJunk();
    waitForRemoval();
    ASSERT_TRUE(model->removals().lastOutcome());
    EXPECT_EQ(model->removals().lastOutcome()->moved.size(), junk.candidates.size());
    const std::string listed = trashList();
    for (const auto& f : junk.candidates) {
        EXPECT_FALSE(fs::exists(f.path)) << f.path;
        EXPECT_TRUE(trashedOriginals().count(f.path));
        EXPECT_NE(listed.find(asTrashListShowsIt(f.path)), std::string::npos) << listed;
    }
}

} // namespace
} // namespace corvalinth
