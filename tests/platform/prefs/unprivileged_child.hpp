// Runs a check in a forked child that file permissions apply to. CI runs the tests as root, whom a
// read-only file or folder does not stop; there the child first becomes the unprivileged user
// `nobody`, who is given the scratch folder so that it can change its modes itself.
#pragma once

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "temp_folder.hpp"

namespace prefs_test {

// Collects failed checks inside the child, where GoogleTest assertions would go unseen.
class ChildChecks {
public:
    void expect(bool ok, std::string what) {
        if (!ok) failures_ += what + "\n";
    }
    // The modes are not enforced here, so the check proves nothing: the test is skipped.
    void skip(std::string why) { skip_reason_ = std::move(why); }
    const std::string& failures() const { return failures_; }
    const std::string& skip_reason() const { return skip_reason_; }

private:
    std::string failures_;
    std::string skip_reason_;
};

struct ChildOutcome {
    bool skipped = false;
    std::string text;  // failures (or why it was skipped); empty when the child passed
};

inline constexpr uid_t unprivileged_id = 65534;  // nobody / nogroup

// Forks, drops root if need be, and runs `body` in the child. The child always leaves through
// _exit, so no destructor of the parent's objects (the scratch folder!) runs twice.
inline ChildOutcome run_unprivileged(const TempFolder& folder, const std::function<void(ChildChecks&)>& body) {
    const bool root = ::geteuid() == 0;
    if (root) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder.path()))
            if (::chown(e.path().c_str(), unprivileged_id, unprivileged_id) != 0) return {true, "cannot chown"};
        if (::chown(folder.path().c_str(), unprivileged_id, unprivileged_id) != 0) return {true, "cannot chown"};
    }
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return {false, "pipe failed"};
    const pid_t child = ::fork();
    if (child < 0) return {false, "fork failed"};
    if (child == 0) {
        ::close(pipe_fds[0]);
        int code = 0;
        std::string text;
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(unprivileged_id) != 0 ||
                     ::setuid(unprivileged_id) != 0)) {
            code = 77;
            text = fmt::format("cannot drop root to test file permissions: {}", std::strerror(errno));
        } else {
            ChildChecks checks;
            try {
                body(checks);
            } catch (const std::exception& e) {
                checks.expect(false, fmt::format("exception: {}", e.what()));
            }
            text = checks.failures();
            if (!checks.skip_reason().empty()) {
                code = 77;
                text = checks.skip_reason();
            } else if (!text.empty()) {
                code = 1;
            }
        }
        const char* p = text.data();
        for (std::size_t left = text.size(); left > 0;) {
            const ssize_t n = ::write(pipe_fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(code);
    }
    ::close(pipe_fds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Whatever the child left read-only must not stop the scratch folder's removal.
    ::chmod(folder.path().c_str(), 0755);
    if (!WIFEXITED(status)) return {false, fmt::format("child ended abnormally (status {})\n{}", status, text)};
    if (WEXITSTATUS(status) == 77) return {true, text};
    if (WEXITSTATUS(status) != 0 && text.empty()) text = fmt::format("child exited with {}", WEXITSTATUS(status));
    return {false, text};
}

// Whether the calling process really cannot create files in `dir` (false means the modes are not
// enforced here, and a test built on them proves nothing).
inline bool cannot_create_in(const std::filesystem::path& dir) {
    const auto probe = dir / "probe";
    const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
}

}  // namespace prefs_test

// In a test: runs `body` unprivileged and turns its outcome into a skip or failures.
#define PREFS_RUN_UNPRIVILEGED(folder, body)                                   \
    do {                                                                       \
        const ::prefs_test::ChildOutcome outcome_ = ::prefs_test::run_unprivileged(folder, body); \
        if (outcome_.skipped) GTEST_SKIP() << outcome_.text;                   \
        EXPECT_EQ(outcome_.text, "");                                          \
    } while (false)
