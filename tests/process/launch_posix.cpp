// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// The platform side of the launcher on POSIX: file descriptors, and fork()
// with execve().
#include "launch.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/audit.h>
#include <linux/bpf_common.h>
#include <linux/filter.h>
#include <linux/prctl.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <csignal>  // NOLINT(misc-include-cleaner): the signals, which glibc defines elsewhere
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;  // NOLINT(readability-redundant-declaration): declared by no POSIX header

namespace fs = std::filesystem;

namespace launch::platform {

// Every descriptor is moved above the standard ones and closed on exec, so
// that a child inherits only what spawn_and_wait() puts in place.
channel::channel(native n) : native_{n < 0 ? none : ::fcntl(n, F_DUPFD_CLOEXEC, 3)} {
  if (n >= 0) {
    ::close(n);
  }
}
void channel::close(native n) { ::close(n); }

namespace {

channel open_or_fail(const fs::path& path, int flags) {
  channel c{::open(path.c_str(), flags | O_CLOEXEC, 0600)};
  if (!c.valid()) {
    ADD_FAILURE() << path << ": " << std::strerror(errno);
  }
  return c;
}

}  // namespace

channel pipe_holding(std::string_view data) {
  int ends[2];
  if (::pipe(ends) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return channel{};
  }
  channel reader{ends[0]};
  const channel writer{ends[1]};
  EXPECT_TRUE(write_all(writer, data));
  return reader;
}

channel new_file(const fs::path& path) { return open_or_fail(path, O_RDWR | O_CREAT | O_EXCL); }

channel null_device(bool for_writing) {
  return open_or_fail("/dev/null", for_writing ? O_WRONLY : O_RDONLY);
}

channel full_device() { return open_or_fail("/dev/full", O_WRONLY); }

bool write_all(const channel& c, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(c.get(), data.data(), data.size());
    if (n <= 0) {
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string read_all(const channel& c) {
  std::string content;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(c.get(), buffer, sizeof buffer)) > 0) {
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

std::int64_t position(const channel& c) { return ::lseek(c.get(), 0, SEEK_CUR); }

void rewind(const channel& c) { ::lseek(c.get(), 0, SEEK_SET); }

fs::path self_path() { return fs::read_symlink("/proc/self/exe"); }

#ifdef __linux__
namespace {

// The system call filter of only_exec_and_exit: execve and exit_group of
// this processor's own system call table, and nothing else at all, not even
// the same calls through another table (x86-64's 32-bit gate); anything
// else ends the process at once with SIGSYS.
#ifdef __x86_64__
constexpr std::uint32_t own_architecture = AUDIT_ARCH_X86_64;
#elif defined(__i386__)
constexpr std::uint32_t own_architecture = AUDIT_ARCH_I386;
#else
#error "the system call filter knows x86-64 and 32-bit x86 only"
#endif
sock_filter exec_and_exit_only[] = {
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, own_architecture, 0, 3),  // else to the kill
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_execve, 2, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_exit_group, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
};
const sock_fprog exec_and_exit_filter{
    static_cast<std::uint16_t>(sizeof exec_and_exit_only / sizeof exec_and_exit_only[0]),
    exec_and_exit_only};

// In the child, after fork(): what `how` asks the program to run under.
// Async-signal-safe calls only. The filter comes last, since it lets
// nothing but the execve() through.
bool restrict_child(const options& how) {
  if (how.zero_data_limit) {
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_DATA, &none) != 0) {
      return false;
    }
  }
  if (how.traced && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
    return false;
  }
  if (how.only_exec_and_exit) {
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &exec_and_exit_filter) == 0;
  }
  return true;
}

// The mappings of the process that are writable, but for its stack.
void read_writable_mappings(pid_t process, ending& ended) {
  std::ifstream maps{"/proc/" + std::to_string(process) + "/maps"};
  std::string line;
  bool any = false;
  while (std::getline(maps, line)) {
    any = true;
    // "start-end perms offset device inode [path]"
    const std::size_t perms = line.find(' ');
    if (perms != std::string::npos && perms + 2 < line.size() && line[perms + 2] == 'w' &&
        line.find("[stack]") == std::string::npos) {
      ended.writable_mappings.push_back(line);
    }
  }
  if (any) {
    ++ended.maps_read;
  } else {
    ADD_FAILURE() << "cannot read the memory map of process " << process;
  }
}

// Runs a traced child, stopped after its execve(), to its end: its map is
// read there, at its first instruction, and again when it is about to exit.
// Any signal it meets on the way is passed on to it.
int trace_to_the_end(pid_t child, ending& ended) {
  int status = 0;
  // WIFSTOPPED and WSTOPSIG, like the rest of <sys/wait.h>'s macros, come
  // from glibc's headers of its own.
  if (::waitpid(child, &status, 0) != child ||
      !WIFSTOPPED(status) ||          // NOLINT(misc-include-cleaner)
      WSTOPSIG(status) != SIGTRAP) {  // NOLINT(misc-include-cleaner)
    ADD_FAILURE() << "the traced program did not stop after its start";
    return status;
  }
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
  read_writable_mappings(child, ended);
  int signal = 0;
  for (;;) {
    ::ptrace(PTRACE_CONT, child, nullptr, signal);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFSTOPPED(status)) {  // NOLINT(misc-include-cleaner)
      return status;
    }
    signal = 0;
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      read_writable_mappings(child, ended);
    } else {
      signal = WSTOPSIG(status);  // NOLINT(misc-include-cleaner)
    }
  }
}

}  // namespace
#else
namespace {
bool restrict_child(const options& how) {
  return !(how.zero_data_limit || how.only_exec_and_exit || how.traced);
}
}  // namespace
#endif

ending spawn_and_wait(const fs::path& program, const options& how, const fs::path& folder,
                      const fs::path& /*scratch*/, const channel (&streams)[3]) {
  // Everything the child needs is built before fork(): after it, the child
  // calls only async-signal-safe functions.
  std::vector<std::string> words;
  if (how.started_by == parent::command_shell) {
    words = {"/bin/sh", "-c", R"("$0" "$@"; echo "status $?")"};
  }
  words.push_back(program.string());
  words.insert(words.end(), how.arguments.begin(), how.arguments.end());
  const std::string path = words.front();
  if (how.no_name) {
    words.clear();
  }
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // execve() takes char*, which only a string that is not const gives.
  // cppcheck-suppress constVariableReference
  for (std::string& word : words) {
    // cppcheck-suppress useStlAlgorithm ; plainer than std::transform with a lambda
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> variables = how.environment;
  for (const char* const* variable = how.empty_environment ? nullptr : environ;
       variable != nullptr && *variable != nullptr; ++variable) {
    variables.emplace_back(*variable);
  }
  std::vector<char*> environment;
  environment.reserve(variables.size() + 1);
  // cppcheck-suppress constVariableReference ; as for argv
  for (std::string& variable : variables) {
    // cppcheck-suppress useStlAlgorithm ; plainer than std::transform with a lambda
    environment.push_back(variable.data());
  }
  environment.push_back(nullptr);
  char* const* envp = environment.data();
  const std::string working_folder = folder.string();

  int report_ends[2];  // carries errno from a failed exec; closes on success
  if (::pipe(report_ends) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {};
  }
  const channel report_reader{report_ends[0]};
  channel report_writer{report_ends[1]};

  const pid_t child = ::fork();
  if (child == 0) {
    for (int target = 0; target < 3; ++target) {
      if (streams[target].valid()) {
        ::dup2(streams[target].get(), target);
      } else {
        ::close(target);
      }
    }
    if (::chdir(working_folder.c_str()) == 0 && restrict_child(how)) {
      ::execve(path.c_str(), argv.data(), envp);
    }
    const int error = errno;
    [[maybe_unused]] const ssize_t reported = ::write(report_writer.get(), &error, sizeof error);
    ::_exit(127);
  }
  if (child < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return {};
  }
  report_writer = channel{};  // the child's copy is the only one left
  int exec_error = 0;
  if (::read(report_reader.get(), &exec_error, sizeof exec_error) > 0) {
    ADD_FAILURE() << "cannot start " << path << ": " << std::strerror(exec_error);
  }
  ending ended;
  int status = 0;
#ifdef __linux__
  if (how.traced) {
    status = trace_to_the_end(child, ended);
  } else
#endif
  {
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // POSIX defines both in <sys/wait.h>, which glibc spreads over headers
  // of its own.
  if (WIFEXITED(status)) {  // NOLINT(misc-include-cleaner)
    ended.exited = true;
    ended.status = WEXITSTATUS(status);  // NOLINT(misc-include-cleaner)
  } else if (WIFSIGNALED(status)) {      // NOLINT(misc-include-cleaner)
    ended.signal = WTERMSIG(status);     // NOLINT(misc-include-cleaner)
  }
  return ended;
}

}  // namespace launch::platform
