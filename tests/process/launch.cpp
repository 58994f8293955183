#include "launch.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace launch {
namespace {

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
      names.push_back(entry.path().filename());
    }
    return names;
  }

 private:
  fs::path path_;
};

// Removes a last line "status N" from `text` and returns N.
std::optional<int> take_status_line(std::string& text) {
  std::string_view rest = text;
  if (rest.ends_with('\n')) {
    rest.remove_suffix(1);
  }
  if (rest.ends_with('\r')) {
    rest.remove_suffix(1);
  }
  const std::size_t start = rest.rfind('\n') + 1;  // 0 when it is the only line
  constexpr std::string_view prefix = "status ";
  if (!rest.substr(start).starts_with(prefix)) {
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

  platform::outcome outcome = platform::run_process(started, how, work.path(), scratch.path());

  report result;
  result.exited = outcome.exited;
  result.exit_status = outcome.exit_status;
  if (how.started_by == parent::command_shell) {
    // The shell's own last line tells the status it saw; the rest is the
    // program's.
    if (const std::optional<int> status = take_status_line(outcome.out)) {
      result.exit_status = *status;
    } else {
      ADD_FAILURE() << "the shell reported no status; it wrote: " << outcome.out;
      result.exited = false;
    }
  }
  result.written = outcome.out + outcome.err;
  result.input_unread = outcome.input_unread;
  result.folder_unchanged = work.entries() == expected_entries;
  return result;
}

}  // namespace launch
