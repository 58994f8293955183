// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT

#include "launch.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace launch {
namespace {

using platform::channel;

constexpr std::string_view unread_data = "data that must stay unread\n";

// A new empty folder, removed with its content when done.
class folder {
 public:
  folder() {
    static std::atomic<unsigned> serial{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
      path_ = fs::temp_directory_path() /
              ("subtypes-test-" + std::to_string(stamp) + "-" + std::to_string(serial++));
      std::error_code error;
      if (fs::create_directory(path_, error)) {
        return;
      }
      if (error) {
        ADD_FAILURE() << "cannot create " << path_ << ": " << error.message();
        return;
      }
    }
  }
  folder(const folder&) = delete;
  folder& operator=(const folder&) = delete;
  folder(folder&&) = delete;
  folder& operator=(folder&&) = delete;
  ~folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }

  [[nodiscard]] const fs::path& path() const { return path_; }

  [[nodiscard]] std::vector<fs::path> entries() const {
    std::vector<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
      // cppcheck-suppress useStlAlgorithm ; plainer than std::transform over an iterator pair
      names.push_back(entry.path().filename());
    }
    return names;
  }

 private:
  fs::path path_;
};

// The program's standard input. The test keeps the same channel, to look
// afterwards at what is left in it.
channel prepare_input(input kind, const fs::path& scratch) {
  switch (kind) {
    case input::unread_pipe:
      return platform::pipe_holding(unread_data);
    case input::unread_file: {
      channel file = platform::new_file(scratch / "input");
      EXPECT_TRUE(platform::write_all(file, unread_data));
      platform::rewind(file);
      return file;
    }
    case input::end_of_file:
      return platform::null_device(false);
    case input::closed:
      break;
  }
  return channel{};
}

bool input_unread(input kind, const channel& in) {
  switch (kind) {
    case input::unread_pipe:
      return platform::read_all(in) == unread_data;
    case input::unread_file:
      return platform::position(in) == 0 && platform::read_all(in) == unread_data;
    case input::end_of_file:
    case input::closed:
      return true;
  }
  return false;
}

channel prepare_output(output kind, const fs::path& file) {
  switch (kind) {
    case output::captured:
      return platform::new_file(file);
    case output::null_device:
      return platform::null_device(true);
    case output::full_device:
      return platform::full_device();
    case output::closed:
      break;
  }
  return channel{};
}

std::string captured(output kind, const channel& out) {
  if (kind != output::captured) {
    return {};
  }
  platform::rewind(out);
  return platform::read_all(out);
}

// Removes the shell's closing "status N" line from the end of `text`, and
// returns N. Whatever comes before it, even on the same line, is the
// program's.
std::optional<int> take_status_line(std::string& text) {
  std::string_view rest = text;
  if (rest.ends_with('\n')) {
    rest.remove_suffix(1);
  }
  if (rest.ends_with('\r')) {
    rest.remove_suffix(1);
  }
  constexpr std::string_view prefix = "status ";
  const std::size_t start = rest.rfind(prefix);
  if (start == std::string_view::npos) {
    return std::nullopt;
  }
  int status = 0;
  const std::string_view number = rest.substr(start + prefix.size());
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), status);
  if (error != std::errc{} || end != number.data() + number.size()) {
    return std::nullopt;
  }
  text.erase(start);
  return status;
}

}  // namespace

fs::path program_path() {
#ifdef _WIN32
  constexpr const char* name = "subtypes.exe";
#else
  constexpr const char* name = "subtypes";
#endif
  return platform::self_path().parent_path() / name;
}

report run(const fs::path& program, const options& how) {
  const folder work;
  const folder scratch;
  std::vector<fs::path> expected_entries;
  fs::path started = program;
  if (how.alone_in_folder) {
    started = work.path() / program.filename();
    fs::copy_file(program, started);
    expected_entries.push_back(program.filename());
  }

  const channel streams[3] = {prepare_input(how.standard_input, scratch.path()),
                              prepare_output(how.standard_output, scratch.path() / "output"),
                              prepare_output(how.standard_error, scratch.path() / "error")};
  const platform::ending ending =
      platform::spawn_and_wait(started, how, work.path(), scratch.path(), streams);

  report result;
  result.exited = ending.exited;
  result.exit_status = ending.status;
  result.signal = ending.signal;
  result.maps_read = ending.maps_read;
  result.writable_mappings = ending.writable_mappings;
  std::string out = captured(how.standard_output, streams[1]);
  if (how.started_by == parent::command_shell) {
    // The shell's own last line tells the status it saw; the rest is the
    // program's.
    if (const std::optional<int> status = take_status_line(out)) {
      result.exit_status = *status;
    } else {
      ADD_FAILURE() << "the shell reported no status; it wrote: " << out;
      result.exited = false;
    }
  }
  result.written = out + captured(how.standard_error, streams[2]);
  result.input_unread = input_unread(how.standard_input, streams[0]);
  result.folder_unchanged = work.entries() == expected_entries;
  return result;
}

}  // namespace launch
