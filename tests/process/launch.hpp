// Starting the program as another program would, with full control over its
// arguments, environment, standard streams and working folder, and reporting
// what the run did to each of them.
#ifndef LAUNCH_HPP
#define LAUNCH_HPP

#include <filesystem>
#include <string>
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
  input standard_input = input::unread_pipe;
  output standard_output = output::captured;
  output standard_error = output::captured;
  parent started_by = parent::test;
  // Start a copy of the program that stands alone in its working folder, so
  // that nothing beside the build's own copy can help it start.
  bool alone_in_folder = false;
};

struct report {
  bool exited = false;  // ended by returning or exiting, not by a signal
  int exit_status = -1;
  std::string written;  // all that reached captured streams
  bool input_unread = false;
  bool folder_unchanged = false;  // the working folder holds what it held at the start
};

// The program under test: the build puts it beside the test binary.
std::filesystem::path program_path();

// Runs `program` once in a new working folder and waits for it to end.
// Fails the current test if it cannot start the program.
report run(const std::filesystem::path& program, const options& how);

namespace platform {

// What one run of a process did, as the platform sees it.
struct outcome {
  bool exited = false;
  int exit_status = -1;
  std::string out;
  std::string err;
  bool input_unread = false;
};

std::filesystem::path self_path();

// Runs `program` in `folder`, keeping any file of its own in `scratch`. With
// parent::command_shell, the shell runs the program and then writes
// "status N" as the last line of standard output.
outcome run_process(const std::filesystem::path& program, const options& how,
                    const std::filesystem::path& folder, const std::filesystem::path& scratch);

}  // namespace platform
}  // namespace launch

#endif
