#include "wx_backend.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dnd.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/filedlg.h>
#include <wx/fontenum.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include <fnmatch.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "forms.h"
#include "services.h"
#include "utf8_files.h"

namespace {

wxString Wx(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// An exception must not cross the toolkit's C frames; the library reports it
// and the loop goes on, as the platform's loop does.
template <class Fn>
void Guarded(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Application->ShowException(e);
  }
}

// The layout's pixels are at 96 dpi. Where the desktop's fonts are set
// larger (GDK_DPI_SCALE, Xft.dpi), places and sizes grow with them, as the
// platform scales a form for its monitor, so that each text keeps the room
// the layout gave it; at 96 dpi they are the layout's own.
double LayoutScale() {
  static const double scale = [] {
#ifdef __WXGTK__
    const double dpi = gdk_screen_get_resolution(gdk_screen_get_default());
    if (dpi > 0) return dpi / 96.0;
#endif
    return 1.0;
  }();
  return scale;
}

int Scaled(int pixels) { return static_cast<int>(std::lround(pixels * LayoutScale())); }
wxPoint Scaled(wxPoint at) { return {Scaled(at.x), Scaled(at.y)}; }
wxSize Scaled(wxSize size) { return {Scaled(size.x), Scaled(size.y)}; }

wxColour Colour(TColor color) {
  return wxSystemSettings::GetColour(color == clBtnFace ? wxSYS_COLOUR_BTNFACE
                                                        : wxSYS_COLOUR_WINDOWTEXT);
}

wxFont FontOf(const TFont& font) {
  // A negative height is the character height in pixels at 96 dpi.
  int points = std::max(1, static_cast<int>(std::lround(std::abs(font.Height) * 72.0 / 96.0)));
  wxFontInfo info(points);
  if (wxFontEnumerator::IsValidFacename(Wx(font.Name)))
    info.FaceName(Wx(font.Name));
  else
    info.Family(wxFONTFAMILY_SWISS);
  return wxFont(info);
}

#ifdef __WXGTK__
// On the platform an arrow key in a radio group selects the item it moves
// to; wxGTK's radio box only moves the focus there. So an item that takes the
// focus while an arrow key is pressed is selected, which raises the box's event.
gboolean SelectOnArrowFocus(GtkWidget* button, GdkEvent*, gpointer) {
  bool arrow = false;
  if (GdkEvent* current = gtk_get_current_event()) {
    if (current->type == GDK_KEY_PRESS) {
      guint key = current->key.keyval;
      arrow = key == GDK_KEY_Up || key == GDK_KEY_Down || key == GDK_KEY_Left || key == GDK_KEY_Right;
    }
    gdk_event_free(current);
  }
  auto* toggle = GTK_TOGGLE_BUTTON(button);
  if (arrow && !gtk_toggle_button_get_active(toggle)) gtk_toggle_button_set_active(toggle, TRUE);
  return FALSE;
}

void SelectWithArrows(GtkWidget* widget, gpointer = nullptr) {
  if (GTK_IS_RADIO_BUTTON(widget))
    g_signal_connect(widget, "focus-in-event", G_CALLBACK(SelectOnArrowFocus), nullptr);
  else if (GTK_IS_CONTAINER(widget))
    gtk_container_foreach(GTK_CONTAINER(widget), SelectWithArrows, nullptr);
}
#endif

// Mirrors one control on its widget. A group box's children are made beside
// the box, not inside it: inside, GTK would move them below the box's label
// and off the layout's pixels. So positions are shifted by `origin`.
class ControlPeer : public TControlPeer {
 public:
  ControlPeer(TControl& control, wxWindow* widget, wxPoint origin)
      : FControl(&control), FWidget(widget), FOrigin(origin) {
    control.SetPeer(this);
  }
  ~ControlPeer() override { Detach(); }

  void StateChanged() override {
    if (FControl && !FSyncing) Sync();
  }
  void ControlDestroyed() override { FControl = nullptr; }

  void Detach() {
    if (FControl) FControl->SetPeer(nullptr);
    FControl = nullptr;
  }
  TControl* Control() const { return FControl; }
  wxWindow* Widget() const { return FWidget; }

  void Sync();

 private:
  TControl* FControl;
  wxWindow* FWidget;
  wxPoint FOrigin;
  bool FSyncing = false;
};

void ControlPeer::Sync() {
  FSyncing = true;
  TControl& control = *FControl;
  if (auto* edit = dynamic_cast<TEdit*>(&control)) {
    auto* text = static_cast<wxTextCtrl*>(FWidget);
    if (Utf8(text->GetValue()) != edit->Text()) text->ChangeValue(Wx(edit->Text()));
  } else {
    if (Utf8(FWidget->GetLabel()) != control.Caption()) FWidget->SetLabel(Wx(control.Caption()));
  }
  if (auto* check = dynamic_cast<TCheckBox*>(&control)) {
    auto* box = static_cast<wxCheckBox*>(FWidget);
    if (box->GetValue() != check->Checked()) box->SetValue(check->Checked());
  }
  if (auto* group = dynamic_cast<TRadioGroup*>(&control)) {
    auto* box = static_cast<wxRadioBox*>(FWidget);
    if (group->ItemIndex() >= 0 && box->GetSelection() != group->ItemIndex())
      box->SetSelection(group->ItemIndex());
  }
  // A label fits its text as drawn here, the size kept in the layout's pixels.
  std::optional<wxSize> fit;
  if (auto* label = dynamic_cast<TLabel*>(&control); label && label->AutoSize()) {
    FWidget->InvalidateBestSize();
    fit = FWidget->GetBestSize();
    const double scale = LayoutScale();
    label->SetBounds(label->Left(), label->Top(), static_cast<int>(std::ceil(fit->x / scale)),
                     static_cast<int>(std::ceil(fit->y / scale)));
  }
  FWidget->Enable(control.Enabled());
  if (FWidget->IsShown() != control.Visible()) FWidget->Show(control.Visible());
  if (Utf8(FWidget->GetToolTipText()) != control.Hint()) {
    if (control.Hint().empty())
      FWidget->UnsetToolTip();
    else
      FWidget->SetToolTip(Wx(control.Hint()));
  }
  wxRect rect(Scaled(FOrigin + wxPoint(control.Left(), control.Top())),
              fit ? *fit : Scaled(wxSize(control.Width(), control.Height())));
  if (FWidget->GetRect() != rect) FWidget->SetSize(rect);
  FSyncing = false;
}

// One realised form: its frame, and a peer for each of its controls. The
// widgets' handlers hold it weakly: a frame may outlive it while waiting to
// be deleted, and then reaches nothing.
class FormPeer : public TControlPeer, public std::enable_shared_from_this<FormPeer> {
 public:
  static std::shared_ptr<FormPeer> Create(TForm& form);
  ~FormPeer() override { Forget(); }

  void StateChanged() override {
    if (FForm && FFrame) FFrame->SetTitle(Wx(FForm->Caption()));
  }
  // The form goes first: the frame must no longer reach it.
  void ControlDestroyed() override {
    Forget();
    DestroyFrame();
  }

  wxFrame* Frame() const { return FFrame; }
  void DropFiles(const std::vector<std::string>& files) {
    if (FForm) FForm->DropFiles(files);
  }
  void DestroyFrame() {
    if (FFrame) FFrame->Destroy();
  }
  void Forget();

 private:
  explicit FormPeer(TForm& form) : FForm(&form) {}
  void Build(TWinControl& parent, wxWindow* widgetParent, wxPoint origin);
  wxWindow* NewWidget(TControl& control, wxWindow* parent, wxPoint at);
  // Runs `fn` on the peer's control while both are there.
  template <class Fn>
  void OnEvent(wxWindow* widget, wxEventType type, ControlPeer* peer, Fn fn);
  // Makes `widget` take dropped files, when the form takes them.
  void AcceptDrops(wxWindow* widget);

  TForm* FForm;
  wxFrame* FFrame = nullptr;
  std::vector<std::unique_ptr<ControlPeer>> FControls;
};

// Files dropped on a widget go to its form.
class FormDropTarget : public wxFileDropTarget {
 public:
  explicit FormDropTarget(std::weak_ptr<FormPeer> peer) : FPeer(std::move(peer)) {}

  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
    auto peer = FPeer.lock();
    if (!peer) return false;
    std::vector<std::string> files;
    for (const wxString& name : names) files.push_back(Utf8(name));
    Guarded([&] { peer->DropFiles(files); });
    return true;
  }

 private:
  std::weak_ptr<FormPeer> FPeer;
};

void FormPeer::AcceptDrops(wxWindow* widget) {
  if (FForm && FForm->OnDropFiles) widget->SetDropTarget(new FormDropTarget(weak_from_this()));
}

std::shared_ptr<FormPeer> FormPeer::Create(TForm& form) {
  std::shared_ptr<FormPeer> peer(new FormPeer(form));
  std::weak_ptr<FormPeer> weak = peer;
  peer->FFrame = new wxFrame(nullptr, wxID_ANY, Wx(form.Caption()),
                             wxPoint(form.Left(), form.Top()), Scaled(wxSize(form.Width(), form.Height())));
  auto* client = new wxPanel(peer->FFrame);
  client->SetFont(FontOf(form.Font));
  client->SetForegroundColour(Colour(form.Font.Color));
  client->SetBackgroundColour(Colour(form.Color));
  peer->AcceptDrops(client);
  peer->Build(form, client, wxPoint(0, 0));
  form.SetPeer(peer.get());

  peer->FFrame->Bind(wxEVT_CLOSE_WINDOW, [weak](wxCloseEvent& event) {
    auto self = weak.lock();
    if (self && self->FForm)
      Guarded([&] { self->FForm->Close(); });
    else
      static_cast<wxWindow*>(event.GetEventObject())->Destroy();
  });
  peer->FFrame->Bind(wxEVT_DESTROY, [weak](wxWindowDestroyEvent& event) {
    auto self = weak.lock();
    if (!self || event.GetEventObject() != self->FFrame) return;
    self->Forget();
    self->FFrame = nullptr;
  });
  return peer;
}

void FormPeer::Forget() {
  for (auto& peer : FControls) peer->Detach();
  if (FForm) FForm->SetPeer(nullptr);
  FForm = nullptr;
}

template <class Fn>
void FormPeer::OnEvent(wxWindow* widget, wxEventType type, ControlPeer* peer, Fn fn) {
  std::weak_ptr<FormPeer> weak = weak_from_this();
  widget->Bind(wxEventTypeTag<wxCommandEvent>(type), [weak, peer, fn](wxCommandEvent& event) {
    auto self = weak.lock();
    if (!self || !peer->Control()) return;
    Guarded([&] { fn(*peer->Control(), event); });
  });
}

// Created in tab order, which is the order the toolkit's Tab key follows; a
// group box's children right after the box, so that they are drawn above it.
void FormPeer::Build(TWinControl& parent, wxWindow* widgetParent, wxPoint origin) {
  for (TControl* child : parent.ControlsInTabOrder()) {
    wxPoint at = origin + wxPoint(child->Left(), child->Top());
    wxWindow* widget = NewWidget(*child, widgetParent, at);
    ControlPeer* peer =
        FControls.emplace_back(std::make_unique<ControlPeer>(*child, widget, origin)).get();
    peer->Sync();
    if (dynamic_cast<TRadioGroup*>(child)) {
      OnEvent(widget, wxEVT_RADIOBOX, peer, [](TControl& c, wxCommandEvent& event) {
        static_cast<TRadioGroup&>(c).SetItemIndex(event.GetSelection());
      });
    } else if (dynamic_cast<TCheckBox*>(child)) {
      OnEvent(widget, wxEVT_CHECKBOX, peer, [](TControl& c, wxCommandEvent& event) {
        static_cast<TCheckBox&>(c).SetChecked(event.IsChecked());
      });
    } else if (dynamic_cast<TButton*>(child)) {
      OnEvent(widget, wxEVT_BUTTON, peer, [](TControl& c, wxCommandEvent&) { c.Click(); });
    } else if (dynamic_cast<TEdit*>(child)) {
      OnEvent(widget, wxEVT_TEXT, peer, [widget](TControl& c, wxCommandEvent&) {
        c.SetText(Utf8(static_cast<wxTextCtrl*>(widget)->GetValue()));
      });
      AcceptDrops(widget);  // rather than take the file's name in as text
    } else if (auto* box = dynamic_cast<TGroupBox*>(child)) {
      Build(*box, widgetParent, at);
    }
  }
}

wxWindow* FormPeer::NewWidget(TControl& control, wxWindow* parent, wxPoint layoutAt) {
  const wxPoint at = Scaled(layoutAt);
  const wxSize size = Scaled(wxSize(control.Width(), control.Height()));
  wxString caption = Wx(control.Caption());

  if (auto* group = dynamic_cast<TRadioGroup*>(&control)) {
    wxArrayString items;
    for (const std::string& item : group->Items()) items.Add(Wx(item));
    // Given the rows, the box fills its columns one after the other.
    auto* box = new wxRadioBox(parent, wxID_ANY, caption, at, size, items, group->Rows(), wxRA_SPECIFY_ROWS);
#ifdef __WXGTK__
    SelectWithArrows(box->GetHandle());
#endif
    return box;
  }
  if (dynamic_cast<TGroupBox*>(&control)) return new wxStaticBox(parent, wxID_ANY, caption, at, size);
  if (dynamic_cast<TCheckBox*>(&control)) return new wxCheckBox(parent, wxID_ANY, caption, at, size);
  if (auto* button = dynamic_cast<TButton*>(&control)) {
    auto* widget = new wxButton(parent, wxID_ANY, caption, at, size);
    if (button->Default()) widget->SetDefault();
    return widget;
  }
  if (auto* edit = dynamic_cast<TEdit*>(&control))
    return new wxTextCtrl(parent, wxID_ANY, Wx(edit->Text()), at, size);
  if (dynamic_cast<TLabel*>(&control))
    return new wxStaticText(parent, wxID_ANY, caption, at, size, wxST_NO_AUTORESIZE);
  throw std::logic_error("no widget for " + control.Name());
}

// One pair of a filter: "description|pattern;pattern".
struct FilterEntry {
  std::string description;
  std::vector<std::string> patterns;
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find(separator, begin)) != std::string::npos; begin = end + 1)
    parts.push_back(text.substr(begin, end - begin));
  parts.push_back(text.substr(begin));
  return parts;
}

// The platform's patterns ignore case, as its file names do, and "*.*"
// matches every name; GTK's heed case and would want a dot. So "*.WAV" is
// given to it as "*.[Ww][Aa][Vv]", and "*.*" as "*".
std::string NativePattern(const std::string& pattern) {
#ifdef __WXGTK__
  if (pattern == "*.*") return "*";
  std::string native;
  for (char c : pattern) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter)
      native += {'[', static_cast<char>(c & ~0x20), static_cast<char>(c | 0x20), ']'};
    else
      native += c;
  }
  return native;
#else
  return pattern;
#endif
}

std::vector<FilterEntry> ParseFilter(const std::string& filter) {
  std::vector<FilterEntry> entries;
  if (filter.empty()) return entries;
  std::vector<std::string> parts = Split(filter, '|');
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    FilterEntry& entry = entries.emplace_back(FilterEntry{parts[i], {}});
    for (const std::string& pattern : Split(parts[i + 1], ';'))
      entry.patterns.push_back(NativePattern(pattern));
  }
  return entries;
}

std::string NativeFilter(const std::vector<FilterEntry>& entries) {
  std::string native;
  for (const FilterEntry& entry : entries) {
    if (!native.empty()) native += '|';
    native += entry.description + '|';
    for (std::size_t i = 0; i < entry.patterns.size(); ++i)
      native += (i ? ";" : "") + entry.patterns[i];
  }
  return native;
}

bool Shows(const FilterEntry& entry, const std::filesystem::path& path) {
  const std::string plain = Utf8FromPath(path.filename());
  return std::any_of(entry.patterns.begin(), entry.patterns.end(), [&](const std::string& pattern) {
    return fnmatch(pattern.c_str(), plain.c_str(), 0) == 0;
  });
}

wxString WxPath(const std::filesystem::path& path) { return Wx(Utf8FromPath(path)); }

}  // namespace

class WxServices : public TServices {
 public:
  ~WxServices() override {
    for (auto& form : FForms) form->ControlDestroyed();
  }

  bool ExecuteOpenDialog(TOpenDialog& dialog) override { return ExecuteFileDialog(dialog, false); }
  bool ExecuteSaveDialog(TSaveDialog& dialog) override { return ExecuteFileDialog(dialog, true); }

  TModalResult ShowMessageBox(const TMessageBox& box) override {
    const bool yesNo = box.buttons.Contains(mbYes) || box.buttons.Contains(mbNo);
    long style = yesNo ? wxYES_NO | wxYES_DEFAULT : wxOK;
    if (box.buttons.Contains(mbCancel)) style |= wxCANCEL;
    switch (box.type) {
      case mtWarning: style |= wxICON_WARNING; break;
      case mtError: style |= wxICON_ERROR; break;
      case mtInformation: style |= wxICON_INFORMATION; break;
      case mtConfirmation: style |= wxICON_QUESTION; break;
      case mtCustom: break;
    }
    wxMessageDialog dialog(ActiveFrame(), Wx(box.text), Wx(box.caption), style);
    switch (dialog.ShowModal()) {
      case wxID_YES: return mrYes;
      case wxID_NO: return mrNo;
      case wxID_OK: return mrOk;
      default:
        // Esc and the title bar answer with the cancel button: No when there is no Cancel.
        if (!box.buttons.Contains(mbCancel) && box.buttons.Contains(mbNo)) return mrNo;
        return mrCancel;
    }
  }

  void SetCursor(TCursor cursor) override {
    bool busy = cursor == crHourGlass;
    if (busy == FBusy) return;
    FBusy = busy;
    if (busy)
      wxBeginBusyCursor();
    else
      wxEndBusyCursor();
  }

  void ShowForm(TForm& form) override {
    wxFrame* frame = Realize(form).Frame();
    if (auto* app = dynamic_cast<TApplication*>(form.Owner()); app && app->MainForm() == &form)
      wxTheApp->SetTopWindow(frame);
    frame->Show();
  }

  // Closing the main form ends the message loop, whatever other windows are left.
  void CloseForm(TForm& form) override {
    if (auto* peer = dynamic_cast<FormPeer*>(form.Peer())) peer->DestroyFrame();
    if (auto* app = dynamic_cast<TApplication*>(form.Owner()); app && app->MainForm() == &form)
      wxTheApp->ExitMainLoop();
  }

  void Run(TApplication& application) override {
    wxTheApp->SetAppDisplayName(Wx(application.Title()));
    wxTheApp->MainLoop();
  }

  std::unique_ptr<TSettings> OpenSettings(std::string_view name) override;

  FormPeer& Realize(TForm& form) {
    if (auto* peer = dynamic_cast<FormPeer*>(form.Peer())) return *peer;
    return *FForms.emplace_back(FormPeer::Create(form));
  }

 private:
  static wxWindow* ActiveFrame() {
    wxWindow* active = wxGetActiveWindow();
    return active ? wxGetTopLevelParent(active) : wxTheApp->GetTopWindow();
  }

  bool ExecuteFileDialog(TOpenDialog& dialog, bool save) {
    long style = save ? wxFD_SAVE : wxFD_OPEN;
    if (dialog.Options() & ofOverwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
    if (dialog.Options() & ofFileMustExist) style |= wxFD_FILE_MUST_EXIST;
    if (!(dialog.Options() & ofNoChangeDir)) style |= wxFD_CHANGE_DIR;
    const std::vector<FilterEntry> filter = ParseFilter(dialog.Filter());
    const int entries = static_cast<int>(filter.size());
    const int index = entries ? std::clamp(dialog.FilterIndex() - 1, 0, entries - 1) : -1;
    wxFileDialog native(ActiveFrame(), Wx(dialog.Title()), wxEmptyString, wxEmptyString,
                        Wx(NativeFilter(filter)), style);
    if (index >= 0) native.SetFilterIndex(index);
    if (dialog.FileName().empty() && !dialog.InitialDir().empty()) native.SetDirectory(Wx(dialog.InitialDir()));
    if (!dialog.FileName().empty()) {
      const std::string& name = dialog.FileName();
      auto path = std::filesystem::absolute(PathFromUtf8(name));
      // GTK's open dialog drops its filter to show a file that the filter
      // hides; such a file only opens the dialog in its folder.
      if (save || index < 0 || Shows(filter[index], path))
        native.SetPath(WxPath(path));
      else
        native.SetDirectory(WxPath(path.parent_path()));
    }
    if (native.ShowModal() != wxID_OK) return false;
    dialog.SetFileName(Utf8(native.GetPath()));
    if (index >= 0) dialog.SetFilterIndex(native.GetFilterIndex() + 1);
    return true;
  }

  std::vector<std::shared_ptr<FormPeer>> FForms;
  bool FBusy = false;
};

namespace {

// NAME.conf in the user's configuration folder, $XDG_CONFIG_HOME or
// ~/.config, read afresh for each value and written at each change: the
// settings may outlive the toolkit, which the forms do. wx's own complaints
// (a folder it cannot write) are no business of the user's.
class WxSettings : public TSettings {
 public:
  explicit WxSettings(std::string_view name) : FName(Wx(name)) {}

  std::optional<int> ReadInteger(std::string_view name) override {
    long value = 0;
    std::optional<std::string> text = ReadString(name);
    if (!text || !Wx(*text).ToLong(&value) || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
  }
  std::optional<std::string> ReadString(std::string_view name) override {
    wxLogNull quiet;
    wxString text;
    if (!Open()->Read(Wx(name), &text)) return std::nullopt;
    return Utf8(text);
  }
  void WriteInteger(std::string_view name, int value) override {
    wxLogNull quiet;
    Open()->Write(Wx(name), static_cast<long>(value));
  }
  void WriteString(std::string_view name, std::string_view value) override {
    wxLogNull quiet;
    Open()->Write(Wx(name), Wx(value));
  }

 private:
  // Written back, where changed, as it goes; the folder is made first, as
  // XDG would have it, where it is not there yet.
  std::unique_ptr<wxFileConfig> Open() const {
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    const wxString folder = wxFileConfig::GetLocalFile(FName).GetPath();
    if (!wxFileName::DirExists(folder)) wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    return std::make_unique<wxFileConfig>(FName, wxEmptyString, wxEmptyString, wxEmptyString,
                                          wxCONFIG_USE_LOCAL_FILE);
  }

  wxString FName;
};

}  // namespace

std::unique_ptr<TSettings> WxServices::OpenSettings(std::string_view name) {
  return std::make_unique<WxSettings>(name);
}

namespace {

// The arguments the toolkit left of its own options, as the bytes the system
// gave: a file name reaches fopen unchanged, whatever the locale made of it.
std::vector<std::string> ArgumentsLeft(const std::vector<std::string>& given) {
  std::vector<std::string> left;
  int next = 1;
  for (const std::string& argument : given)
    if (next < wxTheApp->argc && wxString(argument.c_str(), wxConvLocal) == wxTheApp->argv[next]) {
      left.push_back(argument);
      ++next;
    }
  return left;
}

}  // namespace

// wxWidgets' own start (OnInit) is not run: it would refuse a file name on
// the command line as an unknown parameter.
TWxBackend::TWxBackend(int& argc, char** argv) {
  const std::vector<std::string> given(argv + 1, argv + argc);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) throw std::runtime_error("cannot open the display");
  FArguments = ArgumentsLeft(given);
  FServices = std::make_unique<WxServices>();
  InstallServices(FServices.get());
}

TWxBackend::~TWxBackend() {
  InstallServices(nullptr);
  FServices.reset();
  wxEntryCleanup();
}

wxWindow* WxWidgetOf(const TControl& control) {
  if (auto* peer = dynamic_cast<ControlPeer*>(control.Peer())) return peer->Widget();
  if (auto* peer = dynamic_cast<FormPeer*>(control.Peer())) return peer->Frame();
  return nullptr;
}
