#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace fd::testing {

// How a program run as a child ended, with what it cost: its peak resident memory as the
// kernel counted it for that child (wait4's getrusage), and the wall time it took.
struct MeasuredRun {
  bool exited = false;  // false when it died by a signal
  int status = -1;
  int signal = 0;
  double peak_mb = 0;
  double seconds = 0;
  std::string out;
  std::string err;
};

// Runs `argv` in `folder` with stdin from /dev/null (or `input`), stdout and stderr into files
// there, `env` added to the environment. A runaway cannot take the machine with it: the child
// may use at most `max_memory_mb` of address space and `max_cpu_s` of processor time.
inline MeasuredRun run_measured(const std::filesystem::path& folder,
                                const std::vector<std::string>& argv,
                                const std::vector<std::string>& env = {},
                                const std::string& input = "/dev/null", long max_memory_mb = 4096,
                                long max_cpu_s = 600) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    const int in = ::open(input.c_str(), O_RDONLY);
    const int out = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) ::_exit(127);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    const rlimit memory{static_cast<rlim_t>(max_memory_mb) << 20, static_cast<rlim_t>(max_memory_mb)
                                                                      << 20};
    ::setrlimit(RLIMIT_AS, &memory);
    const rlimit cpu{static_cast<rlim_t>(max_cpu_s), static_cast<rlim_t>(max_cpu_s)};
    ::setrlimit(RLIMIT_CPU, &cpu);
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  MeasuredRun r;
  int raw = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &raw, 0, &usage) != child) return r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.exited = WIFEXITED(raw);
  r.status = r.exited ? WEXITSTATUS(raw) : -1;
  r.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  r.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  r.out = read_file(folder / "out.txt");
  r.err = read_file(folder / "err.txt");
  return r;
}

}  // namespace fd::testing
