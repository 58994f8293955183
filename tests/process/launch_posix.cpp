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

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
  for (char** variable = how.empty_environment ? nullptr : environ;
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
  char** envp = environment.data();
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
    if (::chdir(working_folder.c_str()) == 0) {
      ::execve(argv[0], argv.data(), envp);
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
    ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(exec_error);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // POSIX defines both in <sys/wait.h>, which glibc spreads over headers
  // of its own.
  if (!WIFEXITED(status)) {  // NOLINT(misc-include-cleaner)
    return {false, -1};
  }
  return {true, WEXITSTATUS(status)};  // NOLINT(misc-include-cleaner)
}

}  // namespace launch::platform
