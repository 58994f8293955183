// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// Starting the program as another program would, with full control over its
// arguments, environment, standard streams and working folder, and reporting
// what the run did to each of them.
#ifndef LAUNCH_HPP
#define LAUNCH_HPP

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace launch {

// What the program's standard input is connected to. For the two unread
// kinds the input holds data, and the report says whether all of it is
// still there after the run.
enum class input {
  unread_pipe,  // a pipe holding data, its write end closed
  unread_file,  // a file holding data, opened at its start
  end_of_file,  // the null device
  closed,       // no standard input at all
};

// What the program's standard output or standard error is connected to.
enum class output {
  captured,     // a file whose content is reported
  null_device,  // the null device
  full_device,  // a device on which every write fails (POSIX only)
  closed,       // no such stream at all
};

// Who starts the program.
enum class parent {
  test,           // the test itself, directly
  command_shell,  // the system's shell (sh, cmd.exe), which reports the status it saw
};

struct options {
  std::vector<std::string> arguments{};
  bool empty_environment = false;
  // Variables given to the program beside the environment it gets
  // (POSIX only), as NAME=VALUE.
  std::vector<std::string> environment{};
  input standard_input = input::unread_pipe;
  output standard_output = output::captured;
  output standard_error = output::captured;
  parent started_by = parent::test;
  // Start a copy of the program that stands alone in its working folder, so
  // that nothing beside the build's own copy can help it start.
  bool alone_in_folder = false;
  // What the program runs under (Linux only): a data limit of zero
  // (RLIMIT_DATA, which every writable private mapping counts against), a
  // system call filter that lets through only execve and exit_group
  // (seccomp), and a tracer (ptrace) that reads the process's memory map at
  // its first instruction and again as it exits.
  bool zero_data_limit = false;
  bool only_exec_and_exit = false;
  bool traced = false;
  // Start it with no argument at all, not even its own name (argc 0; POSIX
  // only).
  bool no_name = false;
};

struct report {
  bool exited = false;  // ended by returning or exiting, not by a signal
  int exit_status = -1;
  int signal = 0;         // POSIX: the signal that ended it, where one did
  std::string written{};  // all that reached captured streams
  bool input_unread = false;
  bool folder_unchanged = false;  // the working folder holds what it held at the start
  // With `traced`: how many times the tracer read the memory map, and each
  // mapping it found writable, other than the stack, as the map shows it.
  int maps_read = 0;
  std::vector<std::string> writable_mappings{};
};

// The program under test: the build puts it beside the test binary.
std::filesystem::path program_path();

// Runs `program` once in a new working folder and waits for it to end.
// Fails the current test if it cannot start the program.
report run(const std::filesystem::path& program, const options& how);

// What each platform provides: launch.cpp builds the rest on these.
namespace platform {

// An open file, pipe or device, closed on destruction. A child process
// given one shares it, file position included.
class channel {
 public:
#ifdef _WIN32
  using native = void*;
#else
  using native = int;
#endif

  channel() = default;
  explicit channel(native n);
  channel(const channel&) = delete;
  channel& operator=(const channel&) = delete;
  channel(channel&& other) noexcept : native_{std::exchange(other.native_, none)} {}
  channel& operator=(channel&& other) noexcept {
    std::swap(native_, other.native_);
    return *this;
  }
  ~channel() {
    if (valid()) {
      close(native_);
    }
  }

  [[nodiscard]] native get() const { return native_; }
  [[nodiscard]] bool valid() const { return native_ != none; }

 private:
  static void close(native n);

#ifdef _WIN32
  static constexpr std::nullptr_t none = nullptr;
#else
  static constexpr native none = -1;
#endif
  native native_ = none;
};

// The read end of a pipe that holds `data`, its write end closed.
channel pipe_holding(std::string_view data);
// A new file, open for reading and writing.
channel new_file(const std::filesystem::path& path);
channel null_device(bool for_writing);
channel full_device();  // POSIX only: fails the test elsewhere

bool write_all(const channel& c, std::string_view data);
std::string read_all(const channel& c);  // from the current position to the end
std::int64_t position(const channel& c);
void rewind(const channel& c);

struct ending {
  bool exited = false;
  int status = -1;
  int signal = 0;
  int maps_read = 0;
  std::vector<std::string> writable_mappings{};
};

// Runs `program` with `how`'s arguments, environment and parent, in
// `folder`, with the given standard streams (an invalid channel: none), and
// waits for it. With parent::command_shell, the shell runs the program and
// then writes "status N" as the last line of standard output; any file the
// shell needs goes in `scratch`.
ending spawn_and_wait(const std::filesystem::path& program, const options& how,
                      const std::filesystem::path& folder, const std::filesystem::path& scratch,
                      const channel (&streams)[3]);

std::filesystem::path self_path();

}  // namespace platform
}  // namespace launch

#endif
