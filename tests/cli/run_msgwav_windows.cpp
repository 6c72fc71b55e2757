#include <windows.h>

#include <stdexcept>
#include <string>

#include "run_msgwav.h"
#include "start_process.h"
#include "utf8_files.h"

namespace {

// Under Wine the build's paths are Unix paths: they name the same files on the
// drive that this test program runs from.
std::wstring MsgwavExe() {
  std::wstring exe = Widen(MSGWAV_EXE);
  if (exe.front() != L'/') return exe;
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::wstring(self, 2) + exe;
}

// Quoted so that the C runtime's parsing of the command line gives it back.
std::wstring Quoted(const std::wstring& arg) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes double only before a quote, which takes one of its own.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

HANDLE Inheritable(const wchar_t* path, DWORD access, DWORD creation, DWORD flags) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE file = CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                            creation, flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("CreateFileW");
  return file;
}

// A file that the child writes and this process reads back, gone once closed.
HANDLE CaptureFile() {
  wchar_t directory[MAX_PATH];
  wchar_t path[MAX_PATH];
  GetTempPathW(MAX_PATH, directory);
  GetTempFileNameW(directory, L"msw", 0, path);
  return Inheritable(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
}

std::string ReadAll(HANDLE file) {
  std::string text;
  char buffer[4096];
  DWORD got;
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  return text;
}

}  // namespace

// Windows takes the language from the user's settings, not the environment.
MsgwavProcess::MsgwavProcess(const std::vector<std::string>& args, const std::string& cwd, Streams streams,
                             const std::vector<std::string>& /*locale*/, Errors errors) {
  std::wstring commandLine = Quoted(MsgwavExe());
  for (const std::string& arg : args) commandLine += L" " + Quoted(Widen(arg));
  bool captured = streams == Streams::Captured;
  HANDLE in = Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING, 0);
  out_ = captured ? CaptureFile() : Inheritable(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, 0);
  err_ = captured ? CaptureFile() : Inheritable(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out_;
  startup.hStdError = errors == Errors::Joined ? out_ : err_;
  PROCESS_INFORMATION started;
  if (!StartProcess(commandLine, TRUE, 0, Widen(cwd).c_str(), startup, started)) {
    throw std::runtime_error("CreateProcessW: error " + std::to_string(GetLastError()));
  }
  CloseHandle(started.hThread);
  CloseHandle(in);
  process_ = started.hProcess;
  if (!captured) {
    CloseHandle(out_);
    CloseHandle(err_);
    out_ = err_ = nullptr;
  }
}

RunResult MsgwavProcess::Wait() {
  WaitForSingleObject(process_, INFINITE);
  DWORD status;
  GetExitCodeProcess(process_, &status);
  CloseHandle(process_);
  return {static_cast<int>(status), out_ ? ReadAll(out_) : "", err_ ? ReadAll(err_) : ""};
}

namespace {

// Wine's server now and then drops a process that it has started, which then
// fails with Wine's own line and nothing of msgwav's done. Such a run goes
// once more; a run that had put its output in place would fail again.
template <typename Run>
RunResult RunPastWinesDrops(Run run) {
  RunResult result = run();
  const std::string& said = result.err.empty() ? result.out : result.err;
  if (result.status != 0 && said.find("wine client error:") != std::string::npos) result = run();
  return result;
}

}  // namespace

RunResult RunMsgwav(const std::vector<std::string>& args, const std::string& cwd, Streams streams) {
  return RunPastWinesDrops([&] { return MsgwavProcess(args, cwd, streams).Wait(); });
}

RunResult RunMsgwavJoined(const std::vector<std::string>& args, const std::string& cwd) {
  return RunPastWinesDrops(
      [&] { return MsgwavProcess(args, cwd, Streams::Captured, {}, Errors::Joined).Wait(); });
}
