// Forms, the application object and the screen.
#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "controls.h"
#include "layout.h"
#include "services.h"

class TForm;

// A published method of a form, found by the name a layout gives it.
struct TPublishedMethod {
  std::string_view name;
  std::function<void(TForm& form, TObject* sender)> call;
};

template <class Form>
TPublishedMethod Publish(std::string_view name, void (Form::*method)(TObject*)) {
  return {name, [method](TForm& form, TObject* sender) {
            (static_cast<Form&>(form).*method)(sender);
          }};
}

// Files dropped on a form, in the order the system gives them.
using TDropFilesEvent =
    std::function<void(TObject* Sender, const std::vector<std::string>& Files)>;

struct TFont {
  std::string Name;
  int Height = 0;
  TColor Color = clWindowText;
};

class TForm : public TWinControl {
 public:
  // Builds the components of `layout`, binding their events to `methods`.
  TForm(TComponent* AOwner, const TFormDesc& layout,
        const std::vector<TPublishedMethod>& methods);

  TFont Font;
  TColor Color = clBtnFace;
  TNotifyEvent OnCreate;
  TDropFilesEvent OnDropFiles;

  // Raises OnCreate; the application calls it once the constructor is done.
  void AfterConstruction();
  // What dropping `files` on the form does; a backend accepts drops only
  // while OnDropFiles is bound.
  void DropFiles(const std::vector<std::string>& files);

  bool Visible() const { return FVisible; }
  void Show();
  void Close();

  // The button Enter presses, if any.
  TButton* DefaultButton() const;

 protected:
  // A component the layout made; throws when it is missing or of another class.
  template <class T>
  T* Published(std::string_view name) const {
    if (auto* component = dynamic_cast<T*>(FindComponent(name))) return component;
    throw std::logic_error("the layout has no component " + std::string(name) +
                           " of the expected class");
  }

 private:
  bool FVisible = false;
};

class TApplication : public TComponent {
 public:
  TApplication() : TComponent(nullptr) {}

  void Initialize() {}
  const std::string& Title() const { return FTitle; }
  void SetTitle(std::string_view title) { FTitle = title; }

  // The first form created is the main form.
  template <class Form>
  void CreateForm(Form*& reference) {
    auto* form = new Form(this);
    reference = form;
    if (!FMainForm) FMainForm = form;
    form->AfterConstruction();
  }
  TForm* MainForm() const { return FMainForm; }

  // Shows the main form and runs the message loop until it closes.
  void Run();
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }

  // The library's error box with the exception's message.
  void ShowException(const std::exception& e);

 private:
  std::string FTitle;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
};

extern TApplication* Application;

class TScreen {
 public:
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor cursor);

 private:
  TCursor FCursor = crDefault;
};

extern TScreen* Screen;
