// The backend that shows the class library's forms with the Windows API.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class TControl;

class TWin32Backend {
 public:
  // Installs itself. argc and argv are not read: they hold the arguments in
  // the ANSI code page, so Arguments() takes them from the system as UTF-16.
  TWin32Backend(int& argc, char** argv);
  ~TWin32Backend();
  TWin32Backend(const TWin32Backend&) = delete;
  TWin32Backend& operator=(const TWin32Backend&) = delete;

  // The program's arguments after its name, in UTF-8.
  const std::vector<std::string>& Arguments() const { return FArguments; }

 private:
  std::unique_ptr<class Win32Services> FServices;
  std::vector<std::string> FArguments;
};

// The window showing `control` (a form's own, a radio group's frame); nullptr
// while none does.
HWND Win32HandleOf(const TControl& control);
