// Starting the program with CreateProcessW(), as a Windows parent does.
#include "launch.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace launch::platform {
namespace {

constexpr std::string_view unread_data = "data that must stay unread\r\n";

// A kernel handle, closed on destruction.
class handle {
 public:
  handle() = default;
  explicit handle(HANDLE h) : h_{h == INVALID_HANDLE_VALUE ? nullptr : h} {}
  handle(const handle&) = delete;
  handle& operator=(const handle&) = delete;
  handle(handle&& other) noexcept : h_{std::exchange(other.h_, nullptr)} {}
  handle& operator=(handle&& other) noexcept {
    reset();
    h_ = std::exchange(other.h_, nullptr);
    return *this;
  }
  ~handle() { reset(); }

  [[nodiscard]] HANDLE get() const { return h_; }
  [[nodiscard]] bool valid() const { return h_ != nullptr; }
  void reset() {
    if (h_ != nullptr) {
      ::CloseHandle(h_);
    }
    h_ = nullptr;
  }

  // A second handle to the same object (sharing, for a file, its position),
  // which a child process may inherit.
  [[nodiscard]] handle inheritable() const {
    HANDLE copy = nullptr;
    if (::DuplicateHandle(::GetCurrentProcess(), h_, ::GetCurrentProcess(), &copy, 0, TRUE,
                          DUPLICATE_SAME_ACCESS) == FALSE) {
      ADD_FAILURE() << "DuplicateHandle failed: " << ::GetLastError();
    }
    return handle{copy};
  }

 private:
  HANDLE h_ = nullptr;
};

bool write_all(const handle& h, std::string_view data) {
  DWORD written = 0;
  return ::WriteFile(h.get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr) !=
             FALSE &&
         written == data.size();
}

std::string read_all(const handle& h) {
  std::string content;
  char buffer[4096];
  DWORD n = 0;
  while (::ReadFile(h.get(), buffer, sizeof buffer, &n, nullptr) != FALSE && n > 0) {
    content.append(buffer, n);
  }
  return content;
}

handle open_file(const std::wstring& path, DWORD access, DWORD disposition) {
  handle file{::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            disposition, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (!file.valid()) {
    ADD_FAILURE() << "cannot open " << fs::path{path} << ": " << ::GetLastError();
  }
  return file;
}

// One standard handle of the child: what the child inherits (none when
// invalid), and what the parent keeps to inspect after the run.
struct stream {
  handle child;
  handle kept;
};

stream prepare_input(input kind, const fs::path& scratch) {
  stream s;
  switch (kind) {
    case input::unread_pipe: {
      HANDLE reader = nullptr;
      HANDLE writer = nullptr;
      if (::CreatePipe(&reader, &writer, nullptr, 0) == FALSE) {
        ADD_FAILURE() << "CreatePipe failed: " << ::GetLastError();
        break;
      }
      s.kept = handle{reader};
      const handle write_end{writer};
      EXPECT_TRUE(write_all(write_end, unread_data));
      s.child = s.kept.inheritable();
      break;
    }
    case input::unread_file:
      s.kept = open_file((scratch / "input").wstring(), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
      EXPECT_TRUE(write_all(s.kept, unread_data));
      ::SetFilePointer(s.kept.get(), 0, nullptr, FILE_BEGIN);
      s.child = s.kept.inheritable();
      break;
    case input::end_of_file:
      s.child = open_file(L"NUL", GENERIC_READ, OPEN_EXISTING).inheritable();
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
      s.kept = open_file(file.wstring(), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
      s.child = s.kept.inheritable();
      break;
    case output::null_device:
      s.child = open_file(L"NUL", GENERIC_WRITE, OPEN_EXISTING).inheritable();
      break;
    case output::full_device:
      ADD_FAILURE() << "Windows has no full device";
      break;
    case output::closed:
      break;
  }
  return s;
}

bool input_unread(input kind, const handle& kept) {
  switch (kind) {
    case input::unread_pipe:
      return read_all(kept) == unread_data;
    case input::unread_file:
      return ::SetFilePointer(kept.get(), 0, nullptr, FILE_CURRENT) == 0 &&
             read_all(kept) == unread_data;
    case input::end_of_file:
    case input::closed:
      return true;
  }
  return false;
}

std::string captured(const handle& kept) {
  if (!kept.valid()) {
    return {};
  }
  ::SetFilePointer(kept.get(), 0, nullptr, FILE_BEGIN);
  return read_all(kept);
}

// Appends one argument to a command line so that the C runtime's parser
// gives it back unchanged.
void append_argument(std::wstring& line, const std::wstring& argument) {
  if (!line.empty()) {
    line += L' ';
  }
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

// A batch file, kept in `scratch`, that runs the program with its own
// arguments and then reports the status it saw.
fs::path write_batch_file(const fs::path& program, const fs::path& scratch) {
  fs::path batch = scratch / "run.cmd";
  std::ofstream file{batch, std::ios::binary};
  file << "@\"" << program.string() << "\" %*\r\n"
       << "@echo status %ERRORLEVEL%\r\n";
  return batch;
}

}  // namespace

fs::path self_path() {
  std::wstring path(32768, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  return path;
}

outcome run_process(const fs::path& program, const options& how, const fs::path& folder,
                    const fs::path& scratch) {
  const stream in = prepare_input(how.standard_input, scratch);
  const stream out = prepare_output(how.standard_output, scratch / "output");
  const stream err = prepare_output(how.standard_error, scratch / "error");

  std::wstring application;
  std::wstring line;
  if (how.started_by == parent::command_shell) {
    std::wstring shell(MAX_PATH, L'\0');
    shell.resize(::GetSystemDirectoryW(shell.data(), MAX_PATH));
    application = shell + L"\\cmd.exe";
    // /s: strip only the outermost quotes of what follows /c.
    line = L"cmd.exe /d /s /c \"\"" + write_batch_file(program, scratch).wstring() + L"\"";
    for (const std::string& argument : how.arguments) {
      append_argument(line, fs::path{argument}.wstring());
    }
    line += L"\"";
  } else {
    application = program.wstring();
    append_argument(line, application);
    for (const std::string& argument : how.arguments) {
      append_argument(line, fs::path{argument}.wstring());
    }
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.child.get();
  startup.hStdOutput = out.child.get();
  startup.hStdError = err.child.get();

  wchar_t no_environment[] = {L'\0', L'\0'};
  const std::wstring working_folder = folder.wstring();
  PROCESS_INFORMATION process{};
  if (::CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
                       CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
                       how.empty_environment ? no_environment : nullptr, working_folder.c_str(),
                       &startup, &process) == FALSE) {
    ADD_FAILURE() << "cannot start " << fs::path{application} << ": " << ::GetLastError();
    return {};
  }
  const handle process_handle{process.hProcess};
  const handle thread_handle{process.hThread};
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);

  outcome result;
  result.exited = true;
  result.exit_status = static_cast<int>(status);
  result.out = captured(out.kept);
  result.err = captured(err.kept);
  result.input_unread = input_unread(how.standard_input, in.kept);
  return result;
}

}  // namespace launch::platform
