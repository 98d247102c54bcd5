#include "tests/support/run_as.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>

using namespace corvalinth::testing;

namespace {

// The privilege-dropped tests skip only when the child could not become
// the other user; a child that crashes must fail them, never skip them.
TEST(RunAsAnotherUser, OnlyAFailedPrivilegeDropMaySkip)
{
    auto user = unprivilegedUser();
    if (!user)
        GTEST_SKIP() << "no unprivileged user";
    static UnprivilegedUser who;
    static int status;
    who = *user;
    EXPECT_NONFATAL_FAILURE(status = runAs(who,
                                           [] {
                                               raise(SIGKILL);
                                               return 0;
                                           }),
                            "died from signal 9");
    EXPECT_NE(status, kCannotDropPrivileges);
    EXPECT_NE(status, 0);

    // Whatever the body answers comes back as it is.
    for (int answer : {0, 3, 255}) {
        const int got = runAs(*user, [answer] { return answer; });
        if (got == kCannotDropPrivileges && answer != 255)
            GTEST_SKIP() << "cannot drop privileges here";
        EXPECT_EQ(got, answer == 255 ? 254 : answer) << answer;
    }
}

} // namespace
