// Running some of a test's work in a forked child whose address space can be
// capped a little above its current size: what runs out of memory there
// cannot take the machine's. The child's exit code and text come back.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace kelto::test {

// The value of a "Name:   N kB" line of /proc/self/status in KiB; 0 when absent.
inline std::uint64_t status_kib(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stoull(line.substr(key.size()));
    return 0;
}

// The exit code of a child that could not cap its address space.
inline constexpr int kCannotCap = 77;

// Caps this process's address space at its current size plus `headroom`
// bytes. False when the size is unknown or the limit is refused; an emulator
// may accept a limit without applying it, so the limit is read back.
inline bool cap_address_space(std::uint64_t headroom) {
    const std::uint64_t used = status_kib("VmSize") * 1024;
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = used + headroom;
    rlimit readback{};
    return used != 0 && setrlimit(RLIMIT_AS, &limit) == 0 && getrlimit(RLIMIT_AS, &readback) == 0 &&
           readback.rlim_cur == limit.rlim_cur;
}

struct ChildOutcome {
    bool capped = true;  // false when the child exited with kCannotCap
    bool exited = false;
    int code = -1;
    int signal = 0;
    std::string text;
};

// Runs `body` in a forked child, which exits with the code `body` returns
// after sending back the text `body` wrote.
inline ChildOutcome run_in_child(const std::function<int(std::string& text)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string text;
        const int code = body(text);
        if (!text.empty()) (void)!write(fds[1], text.data(), text.size());
        close(fds[1]);
        _exit(code);
    }
    close(fds[1]);
    ChildOutcome out;
    char buf[512];
    ssize_t got;
    while ((got = read(fds[0], buf, sizeof buf)) > 0) out.text.append(buf, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    out.exited = WIFEXITED(status);
    if (out.exited) out.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) out.signal = WTERMSIG(status);
    out.capped = !(out.exited && out.code == kCannotCap);
    return out;
}

}  // namespace kelto::test
