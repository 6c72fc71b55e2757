/*
 * Turns a layout into live components and runs the application around its main form. The TForm
 * constructor makes the components by class name, gives controls their parents, loads radio
 * selections and then binds events to published methods; OnCreate follows separately, from
 * AfterConstruction. Showing, closing, the message loop, the error box and the cursor go through
 * the installed backend, while the visible and terminated flags are kept here.
 */
#include "forms.h"

#include <algorithm>

namespace {

// The list is closed: a class that a layout newly uses needs a line here, and its own properties a
// step in Apply.
TComponent* NewComponent(std::string_view className, TComponent* owner) {
  if (className == "TButton") return new TButton(owner);
  if (className == "TEdit") return new TEdit(owner);
  if (className == "TLabel") return new TLabel(owner);
  if (className == "TGroupBox") return new TGroupBox(owner);
  if (className == "TRadioGroup") return new TRadioGroup(owner);
  if (className == "TCheckBox") return new TCheckBox(owner);
  if (className == "TOpenDialog") return new TOpenDialog(owner);
  if (className == "TSaveDialog") return new TSaveDialog(owner);
  throw std::logic_error("the class library has no class " + std::string(className));
}

// Gives a reference to the component's own event member, so that assigning to the result binds the
// event.
TNotifyEvent& EventSlot(TComponent& component, std::string_view event) {
  if (auto* form = dynamic_cast<TForm*>(&component); form && event == "OnCreate")
    return form->OnCreate;
  if (auto* edit = dynamic_cast<TEdit*>(&component); edit && event == "OnChange")
    return edit->OnChange;
  if (auto* control = dynamic_cast<TControl*>(&component); control && event == "OnClick")
    return control->OnClick;
  throw std::logic_error(component.Name() + " has no event " + std::string(event));
}

void Apply(TControl& control, const TComponentDesc& desc, TWinControl& parent) {
  control.SetParent(&parent);
  control.SetBounds(desc.left, desc.top, desc.width, desc.height);
  control.SetCaption(desc.caption);
  control.SetEnabled(desc.enabled);
  control.SetVisible(desc.visible);
  control.SetHint(desc.hint);
  if (auto* win = dynamic_cast<TWinControl*>(&control)) win->SetTabOrder(desc.tabOrder);
  if (auto* button = dynamic_cast<TButton*>(&control)) button->SetDefault(desc.isDefault);
  if (auto* label = dynamic_cast<TLabel*>(&control)) label->SetAutoSize(desc.autoSize);
  if (auto* group = dynamic_cast<TRadioGroup*>(&control)) {
    group->SetColumns(desc.columns);
    group->SetItems({desc.items.begin(), desc.items.end()});
  }
}

void Apply(TOpenDialog& dialog, const TComponentDesc& desc) {
  dialog.SetTitle(desc.caption);
  dialog.SetDefaultExt(desc.defaultExt);
  dialog.SetOptions(desc.options);
}

}  // namespace

TForm::TForm(TComponent* AOwner, const TFormDesc& layout,
             const std::vector<TPublishedMethod>& methods)
    : TWinControl(AOwner) {
  SetName(layout.name);
  SetCaption(layout.caption);
  SetBounds(layout.left, layout.top, layout.width, layout.height);
  Font = {std::string(layout.font.name), layout.font.height, layout.font.color};
  Color = layout.color;

  for (const TComponentDesc& desc : layout.components) {
    TComponent* component = NewComponent(desc.className, this);
    // Parents, selections and events are all found by this name later, so it is set before the
    // next component is made.
    component->SetName(desc.name);
    // A dialog has no place on the form: a parent, bounds or tab order in its description is not
    // read.
    if (auto* dialog = dynamic_cast<TOpenDialog*>(component)) {
      Apply(*dialog, desc);
      continue;
    }
    // The search covers only components made so far, so a parent listed after its child, or one
    // that is no TWinControl, ends in the throw below.
    auto* parent = desc.parent.empty() ? this : dynamic_cast<TWinControl*>(FindComponent(desc.parent));
    if (!parent) throw std::logic_error(std::string(desc.name) + " has no parent " + std::string(desc.parent));
    Apply(dynamic_cast<TControl&>(*component), desc, *parent);
  }
  // Selections are loaded before any event is bound: loading raises none.
  for (const TComponentDesc& desc : layout.components)
    if (auto* group = dynamic_cast<TRadioGroup*>(FindComponent(desc.name)))
      group->SetItemIndex(desc.itemIndex);

  // Handler names are resolved here, so a misspelt one fails while the form is built and not at
  // the first click.
  auto bind = [&](TComponent& component, const std::vector<TEventBinding>& events) {
    for (const TEventBinding& binding : events) {
      auto method = std::find_if(methods.begin(), methods.end(),
                                 [&](const TPublishedMethod& m) { return m.name == binding.handler; });
      if (method == methods.end())
        throw std::logic_error("the form has no method " + std::string(binding.handler));
      // The function is copied because `methods` need not outlive the constructor; `this` is
      // captured, so the form must stay at its address.
      EventSlot(component, binding.event) = [this, call = method->call](TObject* sender) {
        call(*this, sender);
      };
    }
  };
  bind(*this, layout.events);
  for (const TComponentDesc& desc : layout.components) bind(*FindComponent(desc.name), desc.events);
}

// A handler of a derived form may use that form's members, which exist only after its own
// constructor has run.
void TForm::AfterConstruction() {
  if (OnCreate) OnCreate(this);
}

void TForm::DropFiles(const std::vector<std::string>& files) {
  if (OnDropFiles) OnDropFiles(this, files);
}

void TForm::Show() {
  FVisible = true;
  Services().ShowForm(*this);
}

void TForm::Close() {
  FVisible = false;
  // Closing the main form ends the program; the flag is set first, so Terminated() is already true
  // when the backend gets CloseForm.
  if (auto* application = dynamic_cast<TApplication*>(Owner());
      application && application->MainForm() == this)
    application->Terminate();
  Services().CloseForm(*this);
}

TButton* TForm::DefaultButton() const {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* button = dynamic_cast<TButton*>(Components(i)); button && button->Default())
      return button;
  return nullptr;
}

void TApplication::Run() {
  if (!FMainForm) return;
  if (!FMainForm->Visible()) FMainForm->Show();
  // If the main form was closed while it was being shown, Terminate has already run and the loop
  // must not start.
  if (!FTerminated) Services().Run(*this);
}

void TApplication::ShowException(const std::exception& e) {
  Services().ShowMessageBox({e.what(), FTitle, mtError, mbOK});
}

void TScreen::SetCursor(TCursor cursor) {
  FCursor = cursor;
  Services().SetCursor(cursor);
}

namespace {
TApplication gApplication;
TScreen gScreen;
}  // namespace

TApplication* Application = &gApplication;
TScreen* Screen = &gScreen;
