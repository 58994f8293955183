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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;  // NOLINT(readability-redundant-declaration): declared by no POSIX header

namespace {

struct command {
  std::vector<char*> argv;
  std::vector<double> microseconds;
};

double run_once(command& c) {
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, c.argv[0], nullptr, nullptr, c.argv.data(), environ) != 0) {
    std::fprintf(stderr, "interleave: cannot start %s\n", c.argv[0]);
    std::exit(2);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "interleave: %s did not end with status 0\n", c.argv[0]);
    std::exit(2);
  }
  return std::chrono::duration<double, std::micro>(end - start).count();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: interleave ROUNDS COMMAND [ARG...] [-- COMMAND [ARG...]]...\n");
    return 2;
  }
  const long rounds = std::strtol(argv[1], nullptr, 10);
  std::vector<command> commands(1);
  for (int i = 2; i < argc; ++i) {
    if (std::string{argv[i]} == "--") {
      commands.emplace_back();
    } else {
      commands.back().argv.push_back(argv[i]);
    }
  }
  for (command& c : commands) {
    c.argv.push_back(nullptr);
  }
  for (command& c : commands) {  // warm the page cache
    run_once(c);
  }
  for (long round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      for (command& c : commands) {
        c.microseconds.push_back(run_once(c));
      }
    } else {
      for (auto c = commands.rbegin(); c != commands.rend(); ++c) {
        c->microseconds.push_back(run_once(*c));
      }
    }
  }
  for (command& c : commands) {
    std::vector<double>& t = c.microseconds;
    std::sort(t.begin(), t.end());
    std::printf("%.1f %.1f %.1f\n", t[t.size() / 2], t.front(), t.back());
  }
  return 0;
}
