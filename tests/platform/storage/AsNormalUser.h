#pragma once
// Runs a test body with a normal user's file permissions, also where the tests run as root.
//
// Root reads and writes whatever the permissions say, so a case about a read-only or unreadable
// file would prove nothing there. As root the body runs in a forked child that has dropped to the
// unprivileged uid and gid 65534 ("nobody"), with the test's directory handed to that user for the
// while and handed back afterwards. The child reports its failures as they happen, like any test,
// and exits non-zero if it had one, which fails the test in the parent. As a normal user the body
// simply runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace StorageTest {

inline constexpr uid_t UnprivilegedId = 65534;

inline void HandOver(const std::filesystem::path& root, uid_t uid, gid_t gid)
{
    ASSERT_EQ(lchown(root.c_str(), uid, gid), 0) << root;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        ASSERT_EQ(lchown(entry.path().c_str(), uid, gid), 0) << entry.path();
}

template <class Body> void AsNormalUser(const std::filesystem::path& workDir, Body&& body)
{
    if (geteuid() != 0) {
        body();
        return;
    }
    // A failure from before the fork would be counted again by the child's verdict.
    ASSERT_FALSE(::testing::Test::HasFailure()) << "not forking a test that has already failed";
    HandOver(workDir, UnprivilegedId, UnprivilegedId);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(UnprivilegedId) != 0 || setuid(UnprivilegedId) != 0 || geteuid() == 0)
            ADD_FAILURE() << "could not drop root for uid " << UnprivilegedId;
        else
            body();
        std::fflush(stdout);
        std::fflush(stderr);
        // No exit handlers: the parent's fixture, test runner and files belong to the parent.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    const bool waited = child > 0 && waitpid(child, &status, 0) == child;
    HandOver(workDir, 0, 0);
    ASSERT_NE(child, -1) << "fork failed";
    ASSERT_TRUE(waited) << "lost the unprivileged child";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the body failed as uid " << UnprivilegedId << " (its failures are printed above)";
}

} // namespace StorageTest
