// The main window: the choice of conversion, the two paths and the convert command.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls.h"
#include "conversion.h"
#include "dialogs.h"
#include "forms.h"
#include "settings.h"

class TForm1 : public TForm {
 public:  // published: the layout names these
  TOpenDialog* OpenDialog = Published<TOpenDialog>("OpenDialog");
  TSaveDialog* SaveDialog = Published<TSaveDialog>("SaveDialog");
  TRadioGroup* rg_Mode = Published<TRadioGroup>("rg_Mode");
  TGroupBox* GroupBox1 = Published<TGroupBox>("GroupBox1");
  TButton* btn_Infile = Published<TButton>("btn_Infile");
  TButton* btn_Outfile = Published<TButton>("btn_Outfile");
  TLabel* lbl_Infile = Published<TLabel>("lbl_Infile");
  TLabel* lbl_Outfile = Published<TLabel>("lbl_Outfile");
  TEdit* edt_Infile = Published<TEdit>("edt_Infile");
  TEdit* edt_Outfile = Published<TEdit>("edt_Outfile");
  TButton* btn_Convert = Published<TButton>("btn_Convert");
  TButton* btn_Exit = Published<TButton>("btn_Exit");
  TCheckBox* chk_Hq = Published<TCheckBox>("chk_Hq");
  TCheckBox* chk_Normalize = Published<TCheckBox>("chk_Normalize");

  void btn_InfileClick(TObject* Sender);
  void btn_OutfileClick(TObject* Sender);
  void rg_ModeClick(TObject* Sender);
  void FormCreate(TObject* Sender);
  void btn_ConvertClick(TObject* Sender);
  void btn_ExitClick(TObject* Sender);
  void edt_InfileChange(TObject* Sender);
  void chk_OptionClick(TObject* Sender);
  // Files dropped on the window, or given on its command line: the first one
  // becomes the input after the mode that reads it is selected.
  void FormDropFiles(TObject* Sender, const std::vector<std::string>& Files);

 private:
  bool FToWav;  // true: device message file -> WAV
  DeviceFormat FDevice;
  // The output name the window last proposed: while the field still holds
  // it, the user has neither typed nor chosen one, and the next input gets a
  // proposal of its own.
  std::string FProposedOutput;

  // What the last run chose, kept between runs; null until FormCreate.
  std::unique_ptr<TSettings> FSettings;
  // Choices are kept once start-up has applied those of the last run.
  bool FStarted = false;

  // The two options' row, where the media module that runs them loads.
  void ShowOptions();
  // The last run's choices, where they still make sense.
  void RestoreChoices();
  void KeepDialogChoice(const TOpenDialog& dialog, const char* folderName, const char* filterName);
  // The input, set as the input browse button sets the file it was given.
  void TakeInput(const std::string& path);
  // The conversion of the mode in force.
  Conversion Describe() const;

 public:
  explicit TForm1(TComponent* Owner);
};

extern TForm1* Form1;
