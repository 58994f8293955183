// Starting the program as another program would, with full control over its
// arguments, environment, standard streams and working folder, and reporting
// what the run did to each of them.
#ifndef LAUNCH_HPP
#define LAUNCH_HPP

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

struct options {
  std::vector<std::string> arguments{};
  bool empty_environment = false;
  input standard_input = input::unread_pipe;
  output standard_output = output::captured;
  output standard_error = output::captured;
};

struct report {
  bool exited = false;  // ended by returning or exiting, not by a signal
  int exit_status = -1;
  std::string written;  // all that reached captured streams
  bool input_unread = false;
  bool folder_empty = false;  // its working folder, new and empty at start
};

// The program under test: the build puts it beside the test binary.
std::string program_path();

// Runs `program` once in a new empty working folder and waits for it to end.
// Fails the current test (and reports nothing useful) if it cannot start.
report run(const std::string& program, const options& how);

}  // namespace launch

#endif
