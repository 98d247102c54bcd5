// Another person's files never go into this user's Trash: not as root, and
// not from a shared folder the user may write to. Preparing items of another
// owner needs root; the tests skip without it.
#include "platform/user_accounts.h"
#include "storage/trash/trash.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/run_as.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using corvalinth::Trash;
using namespace corvalinth::testing;

namespace {

// A uid no account has, so the sentence can only name it by number.
uid_t uidWithoutAccount()
{
    // Tries uids upward from 43000 and returns the first that getpwuid finds no entry for. If
    // 43000 and 43001 were taken, the result would be 43002.
    uid_t uid = 43000;
    while (getpwuid(uid))
        ++uid;
    return uid;
}

// Changes owner and group of the top entry and, for a real folder, of everything below it. lchown
// and symlink_status act on a link itself, so a link's target is neither given away nor walked
// into. A failed ASSERT leaves only this helper; the calling test carries on with the failure
// recorded.
void chownTree(const fs::path& top, uid_t uid, gid_t gid)
{
    ASSERT_EQ(lchown(top.c_str(), uid, gid), 0) << top;
    if (fs::is_directory(fs::symlink_status(top))) {
        for (const auto& e : fs::recursive_directory_iterator(top))
            ASSERT_EQ(lchown(e.path().c_str(), uid, gid), 0) << e.path();
    }
}

class TrashOtherUserTest : public TempHomeTest {
protected:
    fs::path root() const { return home() / "work"; }
    fs::path trashFiles() const { return dataHome() / "Trash" / "files"; }

    // Builds the item from a fresh measurement, so call it once the entry has its final owner and
    // content.
    Trash::Item measured(const fs::path& p) const
    {
        auto m = Trash::measureItem(p.string(), false, {}, {});
        return {p.string(), root().string(), m.identity, m.bytes};
    }
};

TEST_F(TrashOtherUserTest, AsRootAnotherUsersItemsStayWhereTheyAre)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give items to another user";
    auto nobody = unprivilegedUser();
    // The account is dereferenced from here on, so the test stops if there is none.
    ASSERT_TRUE(nobody);
    const uid_t stranger = uidWithoutAccount();
    const std::string bob = corvalinth::platform::userName(nobody->uid);
    const std::string sentenceBob = "This belongs to another user (" + bob + "), so it was not moved.";
    const std::string sentenceStranger =
        "This belongs to another user (" + std::to_string(stranger) + "), so it was not moved.";

    auto give = [&](const fs::path& p, uid_t uid) { chownTree(p, uid, nobody->gid); };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::optional<std::string> sentence; // absent: it moves
    };
    const Case cases[] = {
        {"report.pdf",
         [&](const fs::path& p) {
             writeText(p, "x");
             give(p, nobody->uid);
         },
         sentenceBob},
        {"orphan.bin",
         [&](const fs::path& p) {
             writeText(p, "x");
             give(p, stranger);
         },
         sentenceStranger},
        // Their folder holding root's files.
        {"theirs",
         [&](const fs::path& p) {
             writeText(p / "a.txt", "x");
             // Only the folder changes hands, and a.txt stays root's. The owner of the top entry
             // alone must be enough for a refusal.
             ASSERT_EQ(lchown(p.c_str(), nobody->uid, nobody->gid), 0);
         },
         sentenceBob},
        // Root's folder with one file of theirs far below.
        {"mixed",
         [&](const fs::path& p) {
             writeText(p / "a.txt", "x");
             // The folders deep and er stay root's and only the file is given away, so looking at
             // the top entry or its direct children would miss it.
             writeText(p / "deep/er/plan-ben.pdf", "x");
             give(p / "deep/er/plan-ben.pdf", nobody->uid);
         },
         sentenceBob},
        // Root's folder with an empty folder of theirs inside.
        {"mixed-empty",
         [&](const fs::path& p) {
             // No file here carries the other owner, so a check that looked at files alone would
             // let this folder through.
             fs::create_directories(p / "deep/theirs");
             give(p / "deep/theirs", stranger);
         },
         sentenceStranger},
        {"mine.txt", [&](const fs::path& p) { writeText(p, "x"); }, std::nullopt},
        {"mine", [&](const fs::path& p) { writeText(p / "deep/a.txt", "x"); }, std::nullopt},
    };
    // Both forms of Trash::move must give the same result. The tree is rebuilt for each round
    // because the first one moves mine.txt and mine away.
    for (bool asMeasured : {true, false}) {
        fs::remove_all(root());
        for (const Case& c : cases)
            c.make(root() / c.name);
        for (const Case& c : cases) {
            const fs::path item = root() / c.name;
            auto outcome = asMeasured ? Trash::move({measured(item)}) : Trash::move({item.string()}, {});
            SCOPED_TRACE(std::string(c.name) + (asMeasured ? " (measured)" : " (bare path)"));
            if (c.sentence) {
                // Must be an ASSERT, since the next line reads failed[0].
                ASSERT_EQ(outcome.failed.size(), 1u);
                EXPECT_EQ(outcome.failed[0].reason, *c.sentence);
                EXPECT_TRUE(outcome.moved.empty());
                // symlink_status asks about the entry itself, so even a dangling link would count
                // as present.
                EXPECT_TRUE(fs::exists(fs::symlink_status(item)));
                EXPECT_FALSE(fs::exists(fs::symlink_status(trashFiles() / c.name)));
            } else {
                EXPECT_EQ(outcome.moved.size(), 1u) << (outcome.failed.empty() ? "" : outcome.failed[0].reason);
                EXPECT_TRUE(fs::exists(trashFiles() / c.name));
            }
        }
        // Without this, mine.txt and mine from the first round would still be in the Trash and
        // satisfy the second round's exists check even if nothing had moved.
        fs::remove_all(dataHome() / "Trash");
    }
}

TEST_F(TrashOtherUserTest, ATeammatesFileInASharedGroupFolderStaysWhileTheUsersOwnMoves)
{
    // A group-writable, setgid team folder: the user may rename anything in
    // it, the teammate's file included, but it is not the user's to trash.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make a team folder with another user's file";
    auto user = unprivilegedUser();
    ASSERT_TRUE(user);
    const uid_t teammate = uidWithoutAccount();

    const fs::path own = home() / "own";
    fs::create_directories(own / ".local/share");
    chownTree(own, user->uid, user->gid);
    // Mode 0701: the user can pass through home() to reach own and team, but cannot list or change
    // home() itself.
    fs::permissions(home(), fs::perms::owner_all | fs::perms::others_exec);

    const fs::path team = home() / "team";
    writeText(team / "plan-ben.pdf", "same plan");
    writeText(team / "plan.pdf", "same plan");
    writeText(team / "drafts" / "notes.txt", "the teammate's notes");
    ASSERT_EQ(lchown(team.c_str(), 0, user->gid), 0);
    // Mode 02771, with no sticky bit. Group write on the folder is therefore enough to rename
    // entries that belong to others.
    fs::permissions(team, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_exec | fs::perms::set_gid);
    // Has to come before the next lchown. This call gives notes.txt to the user as well, and in
    // the reverse order drafts would hold nothing of the teammate's.
    chownTree(team / "drafts", user->uid, user->gid);
    ASSERT_EQ(lchown((team / "drafts" / "notes.txt").c_str(), teammate, user->gid), 0);
    ASSERT_EQ(lchown((team / "plan-ben.pdf").c_str(), teammate, user->gid), 0);
    ASSERT_EQ(lchown((team / "plan.pdf").c_str(), user->uid, user->gid), 0);

    const std::string sentence =
        "This belongs to another user (" + std::to_string(teammate) + "), so it was not moved.";
    // The result comes back as bits: 1 means a refusal went wrong, 2 means the user's own file did
    // not move, 3 means both, and 0 is success.
    int status = runAs(*user, [&] {
        // Both variables point into the folder the user owns, so the Trash ends up where the
        // checks at the end look for it.
        setenv("HOME", own.c_str(), 1);
        setenv("XDG_DATA_HOME", (own / ".local/share").c_str(), 1);
        int bad = 0;
        for (const char* name : {"plan-ben.pdf", "drafts"}) {
            const fs::path item = team / name;
            auto m = Trash::measureItem(item.string(), false, {}, {});
            auto outcome = Trash::move({{item.string(), team.string(), m.identity, m.bytes}});
            // The size test comes before failed[0] is read, so an empty list counts as a bad
            // result and is not indexed.
            if (!outcome.moved.empty() || outcome.failed.size() != 1 || outcome.failed[0].reason != sentence)
                bad |= 1;
        }
        auto mine = Trash::move({(team / "plan.pdf").string()}, {});
        if (mine.moved.size() != 1)
            bad |= 2;
        return bad;
    });
    // Comes before the status check, otherwise a system that cannot switch users would fail the
    // test instead of skipping it.
    if (status == kCannotDropPrivileges)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(team / "plan-ben.pdf"));
    EXPECT_TRUE(fs::exists(team / "drafts" / "notes.txt"));
    // The user's own file leaving the same folder shows that the folder was writable, so missing
    // permission does not explain why the other two stayed.
    EXPECT_FALSE(fs::exists(team / "plan.pdf"));
    EXPECT_TRUE(fs::exists(own / ".local/share/Trash/files/plan.pdf"));
    EXPECT_FALSE(fs::exists(own / ".local/share/Trash/files/plan-ben.pdf"));
    EXPECT_FALSE(fs::exists(own / ".local/share/Trash/files/drafts"));
}

TEST_F(TrashOtherUserTest, TheFirstEntryOfAnotherUserIsFoundBelowAFolder)
{
    writeText(root() / "plain" / "a" / "b.txt", "mine");
    // Needs no root, as the test process made every entry here. An empty optional means that no
    // other owner was found.
    EXPECT_EQ(Trash::anotherUsersEntry((root() / "plain").string()), std::nullopt);
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give an entry to another user";
    const uid_t stranger = uidWithoutAccount();
    writeText(root() / "held" / "a" / "b" / "c.txt", "theirs");
    // Only the file changes owner; held, a and b stay root's. The first call below has to descend
    // three levels to find it, while the second starts at the file itself.
    ASSERT_EQ(lchown((root() / "held" / "a" / "b" / "c.txt").c_str(), stranger, 0), 0);
    EXPECT_EQ(Trash::anotherUsersEntry((root() / "held").string()), stranger);
    EXPECT_EQ(Trash::anotherUsersEntry((root() / "held" / "a" / "b" / "c.txt").string()), stranger);
    // A link is looked at, never followed.
    fs::create_directory_symlink(root() / "held", root() / "plain" / "link");
    // Following the link would lead through held to c.txt and return the stranger's uid.
    EXPECT_EQ(Trash::anotherUsersEntry((root() / "plain").string()), std::nullopt);
}

} // namespace
