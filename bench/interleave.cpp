// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// interleave ROUNDS COMMAND [-- COMMAND ...]
//
// Starts each command in turn, ROUNDS times over, forwards and backwards in
// alternate rounds (A B C C B A A B C ...), so that drift in the machine's
// speed, and any cost one run leaves to the next, fall on every command
// alike. Prints one
// line per command: its median, lowest and highest wall time in
// microseconds, from just before the process is spawned to just after it has
// been reaped. A command that fails to start, or ends with a status other
// than 0, stops the measurement.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <ratio>
#include <string_view>
#include <system_error>
#include <vector>

extern char** environ;  // NOLINT(readability-redundant-declaration): declared by no POSIX header

namespace {

struct command {
  std::vector<char*> argv;
  std::vector<double> microseconds;
};

void run_once(command& c) {
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;  // NOLINT(misc-include-cleaner): <spawn.h> declares it, as POSIX says
  if (posix_spawn(&pid, c.argv[0], nullptr, nullptr, c.argv.data(), environ) != 0) {
    std::cerr << "interleave: cannot start " << c.argv[0] << '\n';
    std::exit(2);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << "interleave: " << c.argv[0] << " did not end with status 0\n";
    std::exit(2);
  }
  c.microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  int rounds = 0;
  if (words.size() < 2 ||
      std::from_chars(words[0].data(), words[0].data() + words[0].size(), rounds).ec !=
          std::errc{} ||
      rounds < 1) {
    std::cerr << "usage: interleave ROUNDS COMMAND [ARG...] [-- COMMAND [ARG...]]...\n";
    return 2;
  }
  std::vector<command> commands(1);
  for (int i = 2; i < argc; ++i) {
    if (std::string_view{argv[i]} == "--") {
      commands.emplace_back();
    } else {
      commands.back().argv.push_back(argv[i]);
    }
  }
  for (command& c : commands) {
    c.argv.push_back(nullptr);
    run_once(c);  // warms the page cache; not counted
    c.microseconds.clear();
  }
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      std::ranges::for_each(commands, run_once);
    } else {
      // Not views::reverse, which Clang before 16 cannot compile with libstdc++ 12.
      std::for_each(commands.rbegin(), commands.rend(), run_once);  // NOLINT(modernize-use-ranges)
    }
  }
  std::cout << std::fixed << std::setprecision(1);
  for (command& c : commands) {
    std::vector<double>& t = c.microseconds;
    std::ranges::sort(t);
    std::cout << t[t.size() / 2] << ' ' << t.front() << ' ' << t.back() << '\n';
  }
  return 0;
}
