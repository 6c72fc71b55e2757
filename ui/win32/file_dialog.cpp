#include "file_dialog.h"

#include <commdlg.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <string>

#include "dialogs.h"
#include "utf8_files.h"

namespace {

// "description|pattern|..." as the system takes it: each part ended by a
// NUL, and one more NUL after the last.
std::wstring NativeFilter(const std::string& filter) {
  std::wstring native = Widen(filter);
  for (wchar_t& c : native)
    if (c == L'|') c = L'\0';
  native.push_back(L'\0');
  return native;
}

// The pair to show first: the one last chosen, while the filter still has it.
DWORD FilterIndex(const TOpenDialog& dialog) {
  const auto parts = std::count(dialog.Filter().begin(), dialog.Filter().end(), '|') + 1;
  const int index = dialog.FilterIndex();
  return index >= 1 && index <= parts / 2 ? static_cast<DWORD>(index) : 1;
}

DWORD NativeFlags(TOpenOptions options) {
  DWORD flags = OFN_EXPLORER;
  if (options & ofOverwritePrompt) flags |= OFN_OVERWRITEPROMPT;
  if (options & ofHideReadOnly) flags |= OFN_HIDEREADONLY;
  if (options & ofNoChangeDir) flags |= OFN_NOCHANGEDIR;
  if (options & ofEnableSizing) flags |= OFN_ENABLESIZING;
  if (options & ofFileMustExist) flags |= OFN_FILEMUSTEXIST;
  return flags;
}

std::wstring WithoutTrailingSeparator(std::wstring path) {
  while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return path;
}

// Started from its own folder, as the Start menu's shortcut starts it, the
// program would show its own files in a first dialog: the user's documents
// are where their recordings are. Started anywhere else, the system chooses.
std::wstring FirstFolder() {
  std::wstring program(32768, L'\0');
  program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
  program.erase(std::min(program.find_last_of(L"\\/"), program.size()));
  std::wstring current(GetCurrentDirectoryW(0, nullptr), L'\0');
  current.resize(GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data()));
  const std::wstring a = WithoutTrailingSeparator(program);
  const std::wstring b = WithoutTrailingSeparator(current);
  if (CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) !=
      CSTR_EQUAL)
    return {};
  PWSTR documents = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents))) folder = documents;
  CoTaskMemFree(documents);
  return folder;
}

}  // namespace

bool ExecuteFileDialog(HWND owner, TOpenDialog& dialog, bool save) {
  const std::wstring title = Widen(dialog.Title());
  const std::wstring defaultExt = Widen(dialog.DefaultExt());
  const std::wstring filter = NativeFilter(dialog.Filter());
  std::wstring file = Widen(dialog.FileName());
  file.resize(32768);  // the longest path the system takes, and its NUL

  const std::wstring firstFolder = !dialog.FileName().empty()  ? std::wstring()
                                   : !dialog.InitialDir().empty() ? Widen(dialog.InitialDir())
                                                                  : FirstFolder();

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = dialog.Filter().empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = FilterIndex(dialog);
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = firstFolder.empty() ? nullptr : firstFolder.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
  ofn.Flags = NativeFlags(dialog.Options());

  BOOL confirmed = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!confirmed && CommDlgExtendedError() == FNERR_INVALIDFILENAME) {
    // The system will not show a name it takes for no file name; the dialog
    // opens without it.
    file.assign(file.size(), L'\0');
    confirmed = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  }
  if (!confirmed) return false;
  file.resize(file.find(L'\0'));
  dialog.SetFileName(Narrow(file));
  dialog.SetFilterIndex(static_cast<int>(ofn.nFilterIndex));
  return true;
}
