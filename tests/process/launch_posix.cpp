// Starting the program with fork() and execve().
#include "launch.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;  // NOLINT(readability-redundant-declaration): declared by no POSIX header

namespace fs = std::filesystem;

namespace launch::platform {
namespace {

constexpr std::string_view unread_data = "data that must stay unread\n";

// A file descriptor above the standard ones, closed on destruction and never
// inherited by a child unless dup2() puts it in place.
class descriptor {
 public:
  descriptor() = default;
  explicit descriptor(int fd) : fd_{fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 3)} {
    if (fd >= 0) {
      ::close(fd);
    }
  }
  descriptor(const descriptor&) = delete;
  descriptor& operator=(const descriptor&) = delete;
  descriptor(descriptor&& other) noexcept : fd_{std::exchange(other.fd_, -1)} {}
  descriptor& operator=(descriptor&& other) noexcept {
    reset();
    fd_ = std::exchange(other.fd_, -1);
    return *this;
  }
  ~descriptor() { reset(); }

  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] bool valid() const { return fd_ >= 0; }
  [[nodiscard]] descriptor duplicate() const { return descriptor{::dup(fd_)}; }
  void reset() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

bool write_all(const descriptor& fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd.get(), data.data(), data.size());
    if (n <= 0) {
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string read_all(const descriptor& fd) {
  std::string content;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(fd.get(), buffer, sizeof buffer)) > 0) {
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

descriptor open_file(const fs::path& path, int flags) {
  descriptor file{::open(path.c_str(), flags | O_CLOEXEC, 0600)};
  if (!file.valid()) {
    ADD_FAILURE() << path << ": " << std::strerror(errno);
  }
  return file;
}

// One standard stream of the child: what the child gets (nothing when
// invalid), and what the parent keeps to inspect after the run.
struct stream {
  descriptor child;
  descriptor kept;
};

stream prepare_input(input kind, const fs::path& scratch) {
  stream s;
  switch (kind) {
    case input::unread_pipe: {
      int ends[2];
      if (::pipe(ends) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        break;
      }
      s.child = descriptor{ends[0]};
      const descriptor writer{ends[1]};
      EXPECT_TRUE(write_all(writer, unread_data));
      s.kept = s.child.duplicate();
      break;
    }
    case input::unread_file:
      s.child = open_file(scratch / "input", O_RDWR | O_CREAT | O_EXCL);
      EXPECT_TRUE(write_all(s.child, unread_data));
      ::lseek(s.child.get(), 0, SEEK_SET);
      s.kept = s.child.duplicate();  // shares the file offset with the child's
      break;
    case input::end_of_file:
      s.child = open_file("/dev/null", O_RDONLY);
      break;
    case input::closed:
      break;
  }
  return s;
}

stream prepare_output(output kind, const fs::path& file) {
  stream s;
  switch (kind) {
    case output::captured:
      s.child = open_file(file, O_RDWR | O_CREAT | O_EXCL);
      s.kept = s.child.duplicate();
      break;
    case output::null_device:
      s.child = open_file("/dev/null", O_WRONLY);
      break;
    case output::full_device:
      s.child = open_file("/dev/full", O_WRONLY);
      break;
    case output::closed:
      break;
  }
  return s;
}

bool input_unread(input kind, const descriptor& kept) {
  switch (kind) {
    case input::unread_pipe:
      return read_all(kept) == unread_data;
    case input::unread_file:
      return ::lseek(kept.get(), 0, SEEK_CUR) == 0 && read_all(kept) == unread_data;
    case input::end_of_file:
    case input::closed:
      return true;
  }
  return false;
}

std::string captured(const descriptor& kept) {
  if (!kept.valid()) {
    return {};
  }
  ::lseek(kept.get(), 0, SEEK_SET);
  return read_all(kept);
}

}  // namespace

fs::path self_path() { return fs::read_symlink("/proc/self/exe"); }

outcome run_process(const fs::path& program, const options& how, const fs::path& folder,
                    const fs::path& scratch) {
  stream in = prepare_input(how.standard_input, scratch);
  stream out = prepare_output(how.standard_output, scratch / "output");
  stream err = prepare_output(how.standard_error, scratch / "error");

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
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  char* no_environment[] = {nullptr};
  char** envp = how.empty_environment ? no_environment : environ;
  const std::string working_folder = folder.string();

  int report_ends[2];  // carries errno from a failed exec; closes on success
  if (::pipe(report_ends) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {};
  }
  const descriptor report_reader{report_ends[0]};
  descriptor report_writer{report_ends[1]};

  const pid_t child = ::fork();
  if (child == 0) {
    const stream* streams[] = {&in, &out, &err};
    for (int target = 0; target < 3; ++target) {
      if (streams[target]->child.valid()) {
        ::dup2(streams[target]->child.get(), target);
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
  report_writer.reset();
  in.child.reset();
  out.child.reset();
  err.child.reset();

  int exec_error = 0;
  if (::read(report_reader.get(), &exec_error, sizeof exec_error) > 0) {
    ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(exec_error);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }

  outcome result;
  result.exited = WIFEXITED(status);
  result.exit_status = result.exited ? WEXITSTATUS(status) : -1;
  result.out = captured(out.kept);
  result.err = captured(err.kept);
  result.input_unread = input_unread(how.standard_input, in.kept);
  return result;
}

}  // namespace launch::platform
