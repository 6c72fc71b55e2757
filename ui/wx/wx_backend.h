// The backend that shows the class library's forms as native wxWidgets windows.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TControl;
class wxWindow;

class TWxBackend {
 public:
  // Starts wxWidgets and installs itself; throws std::runtime_error when no
  // display can be opened.
  TWxBackend(int& argc, char** argv);
  ~TWxBackend();
  TWxBackend(const TWxBackend&) = delete;
  TWxBackend& operator=(const TWxBackend&) = delete;

  // The program's arguments after its name and the toolkit's own options, in UTF-8.
  const std::vector<std::string>& Arguments() const { return FArguments; }

 private:
  std::unique_ptr<class WxServices> FServices;
  std::vector<std::string> FArguments;
};

// The widget showing `control` (a form's is its frame); nullptr while none does.
wxWindow* WxWidgetOf(const TControl& control);
