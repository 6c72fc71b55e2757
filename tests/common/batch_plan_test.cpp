/*
 * Checks how a list of file names becomes a list of conversions with output names that do not
 * clash, which mode a dropped file selects, and the exact layout of a stored ZIP file. The
 * planning tests copy the parts they care about from each planned file into small comparable rows,
 * so one comparison covers formats, names and order together. The mode tests give a file name and
 * the current mode and expect the mode to switch to, which is the current one when nothing needs
 * to change.
 */
#include "batch_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes.h"
#include "stored_zip.h"

namespace {

struct Planned {
  Format from;
  Format to;
  std::string output;
  bool operator==(const Planned&) const = default;
};

// Flattens a plan to rows in the order PlanBatch gives them, leaving out the settings, which have
// a test of their own.
std::vector<Planned> Plan(const std::vector<std::string>& names, DeviceFormat device,
                          Settings settings = {}) {
  std::vector<Planned> planned;
  for (const PlannedFile& file : PlanBatch(names, device, settings))
    planned.push_back({file.conversion.from, file.conversion.to, file.output});
  return planned;
}

TEST(BatchPlan, EachFileConvertsAsWhatItIs) {
  EXPECT_EQ(Plan({"msg 0001.mb", "en.wav", "en.mp3", "EN_HQ.TR", "notes.txt"}, dfMB17X),
            (std::vector<Planned>{
                {Format::Mb, Format::Wav, "msg 0001.wav"},
                {Format::Wav, Format::Mb, "en.mb"},
                {Format::Wav, Format::Mb, "en_2.mb"},
                {Format::Tr, Format::Wav, "EN_HQ.wav"},
                {Format::Wav, Format::Mb, "notes.mb"},  // its content decides whether it is a recording
            }));
}

// b.tr becomes a WAV file, so its conversion carries default settings even though the batch was
// given others.
TEST(BatchPlan, SettingsApplyOnlyTowardsADevice) {
  const Settings chosen{.hq = true, .normalize = true};
  const std::vector<PlannedFile> plan = PlanBatch({"a.wav", "b.tr"}, dfTR62XX, chosen);
  EXPECT_EQ(plan[0].conversion.settings, chosen);
  EXPECT_EQ(plan[1].conversion.settings, Settings{});
}

// EN.wav clashes with en.tr, and _2 is kept for "en 2.mp3", whose space becomes an underscore, so
// it gets _3 and en.ogg gets _4. The last name has 12 characters; its stem is cut to 10 so that
// with "_2" it is 12 again.
TEST(BatchPlan, NoTwoOutputsShareAName) {
  // The case of Latin letters does not tell names apart; a numbered name
  // keeps clear of another file's own name and of the devices' length.
  EXPECT_EQ(
      Plan({"en.flac", "EN.wav", "en 2.mp3", "en.ogg", "Приветствие1.wav", "Приветствие1.m4a"}, dfTR62XX),
      (std::vector<Planned>{
          {Format::Wav, Format::Tr, "en.tr"},
          {Format::Wav, Format::Tr, "EN_3.tr"},
          {Format::Wav, Format::Tr, "en_2.tr"},
          {Format::Wav, Format::Tr, "en_4.tr"},
          {Format::Wav, Format::Tr, "Приветствие1.tr"},
          {Format::Wav, Format::Tr, "Приветстви_2.tr"},
      }));
  // Outputs are compared with one another, not with the inputs: a.wav and a.tr are both given out
  // although inputs have those names. The two WAV outputs clash, so the second is numbered.
  EXPECT_EQ(Plan({"a.tr", "a.mb", "a.wav"}, dfTR62XX), (std::vector<Planned>{
                                                           {Format::Tr, Format::Wav, "a.wav"},
                                                           {Format::Mb, Format::Wav, "a_2.wav"},
                                                           {Format::Wav, Format::Tr, "a.tr"},
                                                       }));
}

// A device file selects the mode that reads its own format. A recording turns a from-device mode
// round but keeps its device: from mbToWav to wavToMb. Where the extension is .m4a, that happens
// only if readsRecordings is set, and an unknown extension leaves the mode alone.
TEST(Modes, ADroppedFileChoosesTheModeThatReadsIt) {
  struct Case {
    const char* name;
    int mode;
    bool readsRecordings;
    int expected;
  };
  const int wavToTr = ModeIndex(Direction::ToDevice, dfTR62XX),
            trToWav = ModeIndex(Direction::FromDevice, dfTR62XX);
  const int wavToMb = ModeIndex(Direction::ToDevice, dfMB17X),
            mbToWav = ModeIndex(Direction::FromDevice, dfMB17X);
  for (const Case& c : {
           Case{"message.MB", wavToTr, false, mbToWav},
           Case{"message.tr", mbToWav, false, trToWav},
           Case{"greeting.wav", mbToWav, false, wavToMb},
           Case{"greeting.wav", wavToTr, false, wavToTr},
           Case{"memo.m4a", trToWav, true, wavToTr},
           Case{"memo.m4a", trToWav, false, trToWav},
           Case{"notes.txt", mbToWav, true, mbToWav},
       }) {
    EXPECT_EQ(ModeReading(c.name, c.mode, c.readsRecordings), c.expected) << c.name;
  }
}

// The page's modes after the window's: a system's files, each named as
// --for names it, or one ZIP file where it keeps a folder a rate; a format's
// headerless file back to WAV in any mode, Sun audio where the mode reads formats.
TEST(BatchPlan, TelephoneSystemsAndFormatsGetTheirFiles) {
  // The input is the file's index in the list of names, which ties several outputs to one source.
  // Presets compare by address, so expected rows must use the pointer that was put in the target.
  struct Row {
    Format from;
    Format to;
    std::string output;
    int input;
    const Preset* preset;
    bool operator==(const Row&) const = default;
  };
  // The contents run parallel to the names, one format for each file; left empty, the names alone
  // decide.
  const auto plan = [](const std::vector<std::string>& names, BatchTarget target,
                       const std::vector<Format>& contents = {}) {
    std::vector<Row> rows;
    for (const PlannedFile& file : PlanPageBatch(names, target, {}, contents))
      rows.push_back({file.conversion.from, file.conversion.to, file.output, file.input, file.preset});
    return rows;
  };
  const Preset* asterisk = PresetNamed("asterisk");
  const Preset* freeswitch = PresetNamed("freeswitch");
  // One recording fans out to six files that share input 0. The other two are already in a
  // telephone or device format, so each goes back to WAV once and carries no preset.
  EXPECT_EQ(plan({"hello.m4a", "hold.ULAW", "msg.tr"}, {kSystemMode, asterisk}),
            (std::vector<Row>{
                {Format::Wav, Format::ULaw, "hello.ulaw", 0, asterisk},
                {Format::Wav, Format::ALaw, "hello.alaw", 0, asterisk},
                {Format::Wav, Format::G722, "hello.g722", 0, asterisk},
                {Format::Wav, Format::Sln16, "hello.sln16", 0, asterisk},
                {Format::Wav, Format::WavPcm, "hello.wav", 0, asterisk},
                {Format::Wav, Format::Gsm, "hello.gsm", 0, asterisk},
                {Format::ULaw, Format::Wav, "hold.wav", 1, nullptr},
                {Format::Tr, Format::Wav, "msg.wav", 2, nullptr},
            }));
  // This preset yields one ZIP file for each recording, and ZIP names are kept apart without
  // regard to case too: A.flac would clash with a.zip.
  EXPECT_EQ(plan({"a.wav", "A.flac"}, {kSystemMode, freeswitch}),
            (std::vector<Row>{{Format::Wav, Format::WavPcm, "a.zip", 0, freeswitch},
                              {Format::Wav, Format::WavPcm, "A_2.zip", 1, freeswitch}}));
  EXPECT_EQ(plan({"x.au", "y.au"}, {kFromFormatMode}), (std::vector<Row>{{Format::Au, Format::Wav, "x.wav", 0, nullptr},
                                                                           {Format::Au, Format::Wav, "y.wav", 1, nullptr}}));
  // In this mode x.au is taken as a recording and goes to the device, while y.sln48 is still read
  // as its own format.
  EXPECT_EQ(plan({"x.au", "y.sln48"}, {0}), (std::vector<Row>{{Format::Wav, Format::Tr, "x.tr", 0, nullptr},
                                                                {Format::Sln48, Format::Wav, "y.wav", 1, nullptr}}));
  // The target names a preset as well, but in this mode the row carries none and only the format
  // counts.
  EXPECT_EQ(plan({"x.au"}, {kFormatMode, asterisk, Format::Vox}),
            (std::vector<Row>{{Format::Wav, Format::Vox, "x.vox", 0, nullptr}}));
  // A WAV file that holds a telephone format reads back where the mode reads
  // formats; elsewhere, and a WAV file of samples anywhere, it is a recording.
  const std::vector<std::string> wavs{"u.wav", "g.WAV", "p.wav"};
  const std::vector<Format> holding{Format::WavULaw, Format::WavGsm, Format::Wav};
  // p.wav holds plain samples, so even in the mode that reads formats it is converted towards the
  // target's format.
  EXPECT_EQ(plan(wavs, {kFromFormatMode, asterisk, Format::Vox}, holding),
            (std::vector<Row>{{Format::WavULaw, Format::Wav, "u.wav", 0, nullptr},
                              {Format::WavGsm, Format::Wav, "g.wav", 1, nullptr},
                              {Format::Wav, Format::Vox, "p.vox", 2, nullptr}}));
  // A format chosen to read them as: every file is read so, as --from reads it.
  BatchTarget vox6{kFromFormatMode};
  // The chosen format overrides the extension, so greeting.raw is read as Vox6 too.
  vox6.reads = Format::Vox6;
  EXPECT_EQ(plan({"old.vox", "greeting.raw"}, vox6),
            (std::vector<Row>{{Format::Vox6, Format::Wav, "old.wav", 0, nullptr},
                              {Format::Vox6, Format::Wav, "greeting.wav", 1, nullptr}}));
  EXPECT_EQ(plan(wavs, {kFormatMode, asterisk, Format::Vox}, holding),
            (std::vector<Row>{{Format::Wav, Format::Vox, "u.vox", 0, nullptr},
                              {Format::Wav, Format::Vox, "g.vox", 1, nullptr},
                              {Format::Wav, Format::Vox, "p.vox", 2, nullptr}}));

  // The members take their stem from the ZIP file's final name, number included, so the names
  // inside match the archive.
  std::vector<std::string> members;
  for (const ZipMember& member : ZipMembers(*freeswitch, "A_2.zip")) members.push_back(member.path);
  EXPECT_EQ(members, (std::vector<std::string>{"8000/A_2.wav", "16000/A_2.wav", "32000/A_2.wav", "48000/A_2.wav"}));
}

// The third argument is what the file holds. A WAV file with A-law inside keeps the mode that
// reads formats, but without that knowledge it counts as a recording and moves to kFormatMode. The
// system mode takes recordings itself, so it stays for both memo.mp3 and hold.wav, and only the
// device file leaves it.
TEST(Modes, ADroppedFileChoosesThePageModeThatReadsIt) {
  const int wavToTr = ModeIndex(Direction::ToDevice, dfTR62XX), trToWav = ModeIndex(Direction::FromDevice, dfTR62XX);
  EXPECT_EQ(PageModeReading("hold.ul", wavToTr), kFromFormatMode);
  EXPECT_EQ(PageModeReading("hold.au", trToWav), wavToTr);  // a recording, as the window takes it
  EXPECT_EQ(PageModeReading("hold.au", kFromFormatMode), kFromFormatMode);
  EXPECT_EQ(PageModeReading("memo.mp3", kFromFormatMode), kFormatMode);
  EXPECT_EQ(PageModeReading("memo.mp3", kSystemMode), kSystemMode);
  EXPECT_EQ(PageModeReading("msg.TR", kSystemMode), trToWav);
  EXPECT_EQ(PageModeReading("notes.txt", kFromFormatMode), kFromFormatMode);
  EXPECT_EQ(PageModeReading("hold.wav", kFromFormatMode, Format::WavALaw), kFromFormatMode);
  EXPECT_EQ(PageModeReading("hold.wav", kFromFormatMode), kFormatMode);
  EXPECT_EQ(PageModeReading("hold.wav", kSystemMode, Format::WavALaw), kSystemMode);
}

// Stored members behind their local headers, the central directory after
// them: the bytes any unzip reads, a CRC-32 as zlib computes it.
TEST(StoredZip, HoldsItsMembersAsTheyAre) {
  StoredZip zip;
  ASSERT_TRUE(zip.Add("8000/a.wav", "123456789", 9));
  ASSERT_TRUE(zip.Add("пусто", "", 0));
  const std::string file = zip.Finish();
  // Each member has a 30-byte local header, its name and its data, then a 46-byte directory entry
  // with the name again; the end record takes 22. The Cyrillic name is 5 letters but 10 bytes in
  // UTF-8. In all 49 + 40 + 56 + 56 + 22 = 223.
  ASSERT_EQ(file.size(), (30 + 10 + 9) + (30 + 10) + (46 + 10) + (46 + 10) + 22);
  // Reads four bytes, lowest first. Going through unsigned char keeps bytes from 0x80 up from
  // being sign-extended and spoiling the higher bits.
  const auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(file[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(file[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(file[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(file[at + 3])) << 24;
  };
  EXPECT_EQ(u32(0), 0x04034B50u);
  EXPECT_EQ(u32(14), 0xCBF43926u);  // CRC-32 of "123456789"
  // Name and data follow the header directly, with no extra field between and the data unchanged.
  EXPECT_EQ(file.substr(30, 19), "8000/a.wav123456789");
  // With no archive comment the end record is the last 22 bytes, so it can be found from the end.
  EXPECT_EQ(u32(file.size() - 22), 0x06054B50u);
  EXPECT_EQ(u32(file.size() - 6), 49u + 40u);  // the directory's offset
  // Finish also resets the archive: a second call finds no members and gives just the end record.
  EXPECT_TRUE(zip.Finish().size() == 22);  // empty again
}

}  // namespace
