// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// The built program, started as another program would start it: whatever its
// arguments, environment and standard streams, it ends with status 0, reads
// nothing, writes nothing and leaves its working folder as it found it.
#include "launch.hpp"

#include <gtest/gtest.h>

#include <csignal>  // NOLINT(misc-include-cleaner): the signals, which glibc defines elsewhere
#include <filesystem>

#include <ostream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> many_arguments() {
  std::vector<std::string> arguments{"",   "-",  "--",          "-h", "--help",   "--version",
                                     "/?", "11", "-2147483649", "0",  "count=11", "é ü 中"};
  for (int i = 0; i < 1000; ++i) {
    arguments.emplace_back("argument-" + std::to_string(i));
  }
  arguments.emplace_back(10000, 'x');  // the whole line stays within what Windows allows
  return arguments;
}

struct process_case {
  const char* name;
  launch::options how;  // cppcheck-suppress unusedStructMember ; read through GetParam()
  // A promise of the program at its own entry alone: through the C runtime,
  // whose start-up maps writable data and makes system calls of its own, the
  // case is skipped.
  bool own_entry_only = false;  // cppcheck-suppress unusedStructMember ; as above
};

// Whether the program under test starts at its own entry (the build says).
constexpr bool program_at_own_entry = SUBTYPES_PROGRAM_AT_OWN_ENTRY != 0;

using launch::input;
using launch::output;
using launch::parent;

const process_case cases[] = {
    {"NoArguments", {}},
    {"ManyArguments", {.arguments = many_arguments()}},
    {"EmptyEnvironment", {.empty_environment = true}},
    {"InputFromFileLeftUnread", {.standard_input = input::unread_file}},
    {"InputAtEndOfFile", {.standard_input = input::end_of_file}},
    {"InputClosed", {.standard_input = input::closed}},
    {"OutputAndErrorToNullDevice",
     {.standard_output = output::null_device, .standard_error = output::null_device}},
#ifndef _WIN32
    {"OutputAndErrorToFullDevice",
     {.standard_output = output::full_device, .standard_error = output::full_device}},
    // A setting of the GNU C library's start-up that asks for a heap of 1 TiB
    // beyond each request: nothing of the program may read it.
    {"HeapTunableAskingTheImpossible",
     {.environment = {"GLIBC_TUNABLES=glibc.malloc.top_pad=1099511627776"}}},
    // Not even its own name: argc 0, which some kernels let through and
    // newer ones turn into one empty argument.
    {"NoArgumentsNotEvenItsName", {.no_name = true}},
#endif
#ifdef __linux__
    // Every writable private page counts against the data limit, so a
    // program that maps none starts under a limit of nothing at all.
    {"ZeroDataLimit", {.zero_data_limit = true}, true},
    // Its whole run is the two system calls that start and end it.
    {"OnlyExecAndExitAllowed", {.only_exec_and_exit = true}, true},
    // Nothing but the stack is writable, from the first instruction to the
    // exit: checked by the report's mappings below.
    {"NothingWritableButTheStack", {.traced = true}, true},
#endif
    {"OutputAndErrorClosed", {.standard_output = output::closed, .standard_error = output::closed}},
    {"FromCommandShell", {.started_by = parent::command_shell}},
    {"FromCommandShellWithArguments",
     {.arguments = {"5", "7", "--help"}, .started_by = parent::command_shell}},
    {"AloneInItsFolder", {.alone_in_folder = true}},
    {"AloneInItsFolderFromCommandShell",
     {.started_by = parent::command_shell, .alone_in_folder = true}},
    {"AllStreamsClosedAndNoEnvironment",
     {.empty_environment = true,
      .standard_input = input::closed,
      .standard_output = output::closed,
      .standard_error = output::closed}},
};

void PrintTo(const process_case& c, std::ostream* os) { *os << c.name; }

class Program : public testing::TestWithParam<process_case> {};

TEST_P(Program, EndsWithStatusZeroHavingReadAndWrittenNothing) {
  if (GetParam().own_entry_only && !program_at_own_entry) {
    GTEST_SKIP() << "the program starts through the C runtime";
  }
  const launch::report run = launch::run(launch::program_path(), GetParam().how);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.written, "");
  EXPECT_TRUE(run.input_unread);
  EXPECT_TRUE(run.folder_unchanged);
  if (GetParam().how.traced) {
    EXPECT_EQ(run.maps_read, 2) << "the map was not read at the start and at the exit";
    for (const std::string& mapping : run.writable_mappings) {
      ADD_FAILURE() << "writable while the program runs: " << mapping;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Started, Program, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<process_case>& tested) {
                           return std::string{tested.param.name};
                         });

#ifdef SUBTYPES_OTHER_GATE_CONTROL
// The filter of OnlyExecAndExitAllowed kills a call of the other
// architecture's table too: the control calls getpid through x86-64's
// 32-bit gate, and ends with status 0 when nothing stops it.
TEST(SystemCallFilter, KillsACallThroughTheOtherArchitecturesGate) {
  const std::filesystem::path control = launch::program_path().parent_path() / "other_gate";
  const launch::report free = launch::run(control, {});
  EXPECT_TRUE(free.exited);
  EXPECT_EQ(free.exit_status, 0);
  const launch::report filtered = launch::run(control, {.only_exec_and_exit = true});
  EXPECT_FALSE(filtered.exited);
  EXPECT_EQ(filtered.signal, SIGSYS);  // NOLINT(misc-include-cleaner): <csignal>, by glibc
}
#endif

}  // namespace
