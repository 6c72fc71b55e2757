/*
 * Sets up a window on the headless backend for each test and gives it files to work on. The
 * constructor installs the services before it creates the form, and the destructor fails the test
 * if scripted answers are left over. Paths are UTF-8 strings, converted where they meet the file
 * system. The scratch directory is made by the first call of Dir(), so a test without files
 * creates none.
 */
#include "window_fixture.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "utf8_files.h"

namespace fs = std::filesystem;

WindowTest::WindowTest() {
  InstallServices(&ui);
  app.CreateForm(form);
}

WindowTest::~WindowTest() {
  EXPECT_TRUE(ui.ScriptDone()) << "an answer of the script was never asked for";
  InstallServices(nullptr);
}

std::vector<std::string> WindowTest::Boxes() const {
  std::vector<std::string> boxes;
  for (const TShownMessage& m : ui.Messages()) {
    std::string buttons;
    if (m.buttons.Contains(mbYes)) buttons += " Yes";
    if (m.buttons.Contains(mbNo)) buttons += " No";
    if (m.buttons.Contains(mbOK)) buttons += " OK";
    if (m.buttons.Contains(mbCancel)) buttons += " Cancel";
    // Every name was added with a blank before it, and substr(1) drops the first: " Yes No"
    // becomes "[Yes No]". The box needs at least one of the four buttons, as substr(1) throws on
    // an empty string.
    boxes.push_back(m.caption + " [" + buttons.substr(1) + "] " + m.text);
  }
  return boxes;
}

const std::string& WindowTest::Dir() {
  if (!FScratch) {
    FScratch.emplace("msgwav-window");
    // The unprivileged user must reach its files.
    fs::permissions(PathFromUtf8(FScratch->path()),
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    FDir = FScratch->path() + static_cast<char>(fs::path::preferred_separator);
  }
  return FDir;
}

void WindowTest::WriteFile(const std::string& path, const std::string& bytes) const {
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the caller goes on.
  std::ofstream(PathFromUtf8(path), std::ios::binary) << bytes;
}

std::string WindowTest::ReadFile(const std::string& path) const {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> WindowTest::Listing() {
  // Called for its effect: it creates the directory if no one has yet, so that FScratch can be
  // used below.
  Dir();
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(PathFromUtf8(FScratch->path())))
    names.push_back(Utf8FromPath(entry.path()));
  // Directory iteration has no fixed order, so only a sorted list can be compared.
  std::sort(names.begin(), names.end());
  return names;
}

// Tries it out by opening a read-only file for writing. The probe stays in the directory, so a
// later Listing() includes it.
bool WindowTest::ReadOnlyFilesHold() {
  const std::string probe = Dir() + "read-only probe";
  WriteFile(probe, "x");
  fs::permissions(PathFromUtf8(probe), fs::perms::owner_read);
  std::FILE* file = OpenFile(probe, "wb");
  if (file) std::fclose(file);
  return file == nullptr;
}

std::string NativePath(std::string path) {
  std::replace(path.begin(), path.end(), '/', static_cast<char>(fs::path::preferred_separator));
  return path;
}

#ifdef _WIN32
Unprivileged::Unprivileged() : FWasRoot(false) {}
Unprivileged::~Unprivileged() = default;
#else
Unprivileged::Unprivileged() : FWasRoot(geteuid() == 0) {
  constexpr uid_t kNobody = 65534;
  // The group goes first, since a user who is no longer root may not change it. Only the effective
  // ids change, which lets the destructor return to root.
  if (FWasRoot && (setegid(kNobody) != 0 || seteuid(kNobody) != 0))
    ADD_FAILURE() << "cannot give up root";
}

Unprivileged::~Unprivileged() {
  // In the opposite order, as the user must be root again before the group can be restored.
  // Failure aborts, because later tests would run with the wrong rights.
  if (FWasRoot && (seteuid(0) != 0 || setegid(0) != 0)) std::abort();
}
#endif
