// SPDX-FileCopyrightText: 2026 the subtypes authors
// SPDX-License-Identifier: MIT
//
// The platform side of the launcher on Windows: kernel handles, and
// CreateProcessW() as a Windows parent uses it.
#include "launch.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ios>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace launch::platform {

// CreateFileW() reports failure as INVALID_HANDLE_VALUE, whereas the other handles here start out
// null, so both become `none` and valid() has one value to test.
channel::channel(native n) : native_{n == INVALID_HANDLE_VALUE ? none : n} {}
void channel::close(native n) { ::CloseHandle(n); }

namespace {

channel open_or_fail(const std::wstring& path, DWORD access, DWORD disposition) {
  // The null security attributes keep the handle itself from being inherited; a child gets a
  // stream only through the copy that inheritable() makes.
  channel c{::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          disposition, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (!c.valid()) {
    ADD_FAILURE() << "cannot open " << fs::path{path} << ": " << ::GetLastError();
  }
  return c;
}

// A second handle to the object behind `c` (sharing, for a file, its
// position), which a child process inherits.
channel inheritable(const channel& c) {
  // A stream that is to be absent stays an invalid channel, whose null handle then goes into the
  // startup structure.
  if (!c.valid()) {
    return channel{};
  }
  HANDLE copy = nullptr;
  if (::DuplicateHandle(::GetCurrentProcess(), c.get(), ::GetCurrentProcess(), &copy, 0, TRUE,
                        DUPLICATE_SAME_ACCESS) == FALSE) {
    ADD_FAILURE() << "DuplicateHandle failed: " << ::GetLastError();
  }
  return channel{copy};
}

// Appends one argument to a command line so that the C runtime's parser
// gives it back unchanged.
void append_argument(std::wstring& line, const std::wstring& argument) {
  if (!line.empty()) {
    line += L' ';
  }
  // An empty argument has to be quoted too, or it would vanish from the line and shift those after
  // it.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  // Backslashes are held back until the next character is known, because the parser treats them
  // specially only before a quote. For a\"b, one is pending when the quote comes, so three are
  // written and then the quote, giving "a\\\"b"; in a\b c the single one stays single.
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? (2 * backslashes) + 1 : backslashes, L'\\');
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
  // Binary mode keeps each \r\n as written. The stream's destructor closes the file on return,
  // before the caller starts the shell on it.
  std::ofstream file{batch, std::ios::binary};
  file << "@\"" << program.string() << "\" %*\r\n"
       << "@echo status %ERRORLEVEL%\r\n";
  return batch;
}

}  // namespace

channel pipe_holding(std::string_view data) {
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  if (::CreatePipe(&reader, &writer, nullptr, 0) == FALSE) {
    ADD_FAILURE() << "CreatePipe failed: " << ::GetLastError();
    return channel{};
  }
  channel read_end{reader};
  const channel write_end{writer};
  // Nothing reads yet, so `data` must fit in the pipe's buffer, or this write would wait forever.
  EXPECT_TRUE(write_all(write_end, data));
  return read_end;
}

channel new_file(const fs::path& path) {
  return open_or_fail(path.wstring(), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
}

channel null_device(bool for_writing) {
  return open_or_fail(L"NUL", for_writing ? GENERIC_WRITE : GENERIC_READ, OPEN_EXISTING);
}

channel full_device() {
  ADD_FAILURE() << "Windows has no full device";
  return channel{};
}

bool write_all(const channel& c, std::string_view data) {
  DWORD written = 0;
  // Empty data succeeds with a count of zero; a partial write counts as failure.
  return ::WriteFile(c.get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr) !=
             FALSE &&
         written == data.size();
}

std::string read_all(const channel& c) {
  std::string content;
  char buffer[4096];
  DWORD n = 0;
  // The end of a file is a successful read of zero bytes, while a pipe whose write end is closed
  // makes the call fail; either ends the loop.
  while (::ReadFile(c.get(), buffer, sizeof buffer, &n, nullptr) != FALSE && n > 0) {
    content.append(buffer, n);
  }
  return content;
}

std::int64_t position(const channel& c) {
  LARGE_INTEGER here{};
  ::SetFilePointerEx(c.get(), LARGE_INTEGER{}, &here, FILE_CURRENT);
  return here.QuadPart;
}

void rewind(const channel& c) { ::SetFilePointerEx(c.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN); }

fs::path self_path() {
  std::wstring path(32768, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  // Cuts the buffer to the length returned, which leaves out the terminator.
  path.resize(n);
  return path;
}

ending spawn_and_wait(const fs::path& program, const options& how, const fs::path& folder,
                      const fs::path& scratch, const channel (&streams)[3]) {
  const bool shell = how.started_by == parent::command_shell;
  std::wstring application;
  std::wstring line;
  if (shell) {
    std::wstring system(MAX_PATH, L'\0');
    system.resize(::GetSystemDirectoryW(system.data(), MAX_PATH));
    application = system + L"\\cmd.exe";
    // /s: cmd.exe strips only the outermost quotes of what follows /c.
    line = L"cmd.exe /d /s /c \"\"" + write_batch_file(program, scratch).wstring() + L"\"";
  } else {
    application = program.wstring();
    append_argument(line, application);
  }
  for (const std::string& argument : how.arguments) {
    append_argument(line, fs::path{argument}.wstring());
  }
  // Closes the outer quote opened before the batch file's name. With arguments 5 and 7 the line
  // ends in run.cmd" 5 7", and once /s has stripped the outer pair, the quotes around the batch
  // file's path remain.
  if (shell) {
    line += L"\"";
  }

  // Only these copies are inheritable, and only while the child starts.
  const channel inherited[3] = {inheritable(streams[0]), inheritable(streams[1]),
                                inheritable(streams[2])};
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Without this flag the three handles below would be ignored.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inherited[0].get();
  startup.hStdOutput = inherited[1].get();
  startup.hStdError = inherited[2].get();

  if (!how.environment.empty() || how.no_name) {
    ADD_FAILURE() << "variables beside the environment, and no name, are given on POSIX only";
    return {};
  }
  if (how.zero_data_limit || how.only_exec_and_exit || how.traced) {
    ADD_FAILURE() << "a data limit, a system call filter and a tracer are given on Linux only";
    return {};
  }
  // An environment block ends with an extra null, so two nulls make an empty one; a null pointer
  // would instead pass on this process's environment.
  wchar_t no_environment[] = {L'\0', L'\0'};
  const std::wstring working_folder = folder.wstring();
  PROCESS_INFORMATION process{};
  // The command line is passed through data() because CreateProcessW() may write to that buffer.
  if (::CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
                       CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
                       how.empty_environment ? no_environment : nullptr, working_folder.c_str(),
                       &startup, &process) == FALSE) {
    ADD_FAILURE() << "cannot start " << fs::path{application} << ": " << ::GetLastError();
    return {};
  }
  // Both handles belong to the caller, so each gets a channel that closes it on return.
  const channel process_handle{process.hProcess};
  const channel thread_handle{process.hThread};
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  // Windows has no signals, so even a crash counts as an exit: status 0xC0000005 comes back as
  // -1073741819, and `signal` stays 0.
  return {true, static_cast<int>(status)};
}

}  // namespace launch::platform
