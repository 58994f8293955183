#include "launch.hpp"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace launch {
namespace {

constexpr std::string_view unread_data = "data that must stay unread\n";

// A file descriptor, closed on destruction and never inherited by a child
// unless dup2() places it there.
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
  descriptor(descriptor&& other) noexcept : fd_{other.release()} {}
  descriptor& operator=(descriptor&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~descriptor() { reset(-1); }

  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

std::string temporary_root() {
  const char* tmp = std::getenv("TMPDIR");
  return (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
}

std::string make_folder() {
  std::string pattern = temporary_root() + "/subtypes-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    return {};
  }
  return pattern;
}

// A new file with no name, open for reading and writing.
descriptor anonymous_file() {
  std::string pattern = temporary_root() + "/subtypes-test-XXXXXX";
  descriptor file{::mkstemp(pattern.data())};
  if (!file.valid()) {
    ADD_FAILURE() << "mkstemp: " << std::strerror(errno);
    return file;
  }
  ::unlink(pattern.c_str());
  return file;
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n <= 0) {
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string read_all(int fd) {
  std::string content;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) {
      return content;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
}

descriptor open_device(const char* path, int flags) {
  descriptor device{::open(path, flags | O_CLOEXEC)};
  if (!device.valid()) {
    ADD_FAILURE() << path << ": " << std::strerror(errno);
  }
  return device;
}

// One standard stream of the child: what the child gets (nothing when
// invalid), and what the parent keeps to inspect after the run.
struct stream {
  descriptor child;
  descriptor kept;
};

stream prepare_input(input kind) {
  stream s;
  switch (kind) {
    case input::unread_pipe: {
      int ends[2];
      if (::pipe2(ends, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        break;
      }
      s.child = descriptor{ends[0]};
      descriptor writer{ends[1]};
      EXPECT_TRUE(write_all(writer.get(), unread_data));
      s.kept = descriptor{::dup(s.child.get())};
      break;
    }
    case input::unread_file:
      s.child = anonymous_file();
      EXPECT_TRUE(write_all(s.child.get(), unread_data));
      ::lseek(s.child.get(), 0, SEEK_SET);
      s.kept = descriptor{::dup(s.child.get())};  // shares the file offset
      break;
    case input::end_of_file:
      s.child = open_device("/dev/null", O_RDONLY);
      break;
    case input::closed:
      break;
  }
  return s;
}

stream prepare_output(output kind) {
  stream s;
  switch (kind) {
    case output::captured:
      s.child = anonymous_file();
      s.kept = descriptor{::dup(s.child.get())};
      break;
    case output::null_device:
      s.child = open_device("/dev/null", O_WRONLY);
      break;
    case output::full_device:
      s.child = open_device("/dev/full", O_WRONLY);
      break;
    case output::closed:
      break;
  }
  return s;
}

bool input_unread(input kind, const descriptor& kept) {
  switch (kind) {
    case input::unread_pipe:
      return read_all(kept.get()) == unread_data;
    case input::unread_file:
      return ::lseek(kept.get(), 0, SEEK_CUR) == 0 && read_all(kept.get()) == unread_data;
    case input::end_of_file:
    case input::closed:
      return true;
  }
  return false;
}

std::string captured(output kind, const descriptor& kept) {
  if (kind != output::captured) {
    return {};
  }
  ::lseek(kept.get(), 0, SEEK_SET);
  return read_all(kept.get());
}

bool folder_empty(const std::string& path) {
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) {
    return false;
  }
  bool empty = true;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    empty = empty && (name == "." || name == "..");
  }
  ::closedir(dir);
  return empty;
}

}  // namespace

std::string program_path() {
  std::string self(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
  if (n <= 0) {
    ADD_FAILURE() << "cannot find the test binary: " << std::strerror(errno);
    return {};
  }
  self.resize(static_cast<std::size_t>(n));
  return self.substr(0, self.rfind('/') + 1) + "subtypes";
}

report run(const std::string& program, const options& how) {
  report result;
  const std::string folder = make_folder();
  stream in = prepare_input(how.standard_input);
  stream out = prepare_output(how.standard_output);
  stream err = prepare_output(how.standard_error);

  // Everything the child needs is built before fork(): after it, the child
  // calls only async-signal-safe functions.
  std::vector<std::string> words{program};
  words.insert(words.end(), how.arguments.begin(), how.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  char* no_environment[] = {nullptr};
  char** envp = how.empty_environment ? no_environment : environ;

  int report_ends[2];  // carries errno from a failed exec, closes on success
  if (folder.empty() || ::pipe2(report_ends, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "cannot prepare the run";
    return result;
  }
  descriptor report_reader{report_ends[0]};
  descriptor report_writer{report_ends[1]};

  const pid_t child = ::fork();
  if (child == 0) {
    const stream* streams[] = {&in, &out, &err};
    for (int target = 0; target < 3; ++target) {
      const descriptor& source = streams[target]->child;
      if (source.valid()) {
        ::dup2(source.get(), target);
      } else {
        ::close(target);
      }
    }
    if (::chdir(folder.c_str()) == 0) {
      ::execve(program.c_str(), argv.data(), envp);
    }
    const int error = errno;
    (void)!::write(report_writer.get(), &error, sizeof error);
    ::_exit(127);
  }
  if (child < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return result;
  }
  report_writer.reset(-1);
  in.child.reset(-1);
  out.child.reset(-1);
  err.child.reset(-1);

  int exec_error = 0;
  if (::read(report_reader.get(), &exec_error, sizeof exec_error) > 0) {
    ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(exec_error);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }

  result.exited = WIFEXITED(status);
  result.exit_status = result.exited ? WEXITSTATUS(status) : -1;
  result.written = captured(how.standard_output, out.kept) + captured(how.standard_error, err.kept);
  result.input_unread = input_unread(how.standard_input, in.kept);
  result.folder_empty = folder_empty(folder);
  ::rmdir(folder.c_str());
  return result;
}

}  // namespace launch
