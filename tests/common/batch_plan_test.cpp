#include "batch_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes.h"

namespace {

struct Planned {
  Format from;
  Format to;
  std::string output;
  bool operator==(const Planned&) const = default;
};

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

TEST(BatchPlan, SettingsApplyOnlyTowardsADevice) {
  const Settings chosen{.hq = true, .normalize = true};
  const std::vector<PlannedFile> plan = PlanBatch({"a.wav", "b.tr"}, dfTR62XX, chosen);
  EXPECT_EQ(plan[0].conversion.settings, chosen);
  EXPECT_EQ(plan[1].conversion.settings, Settings{});
}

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
  EXPECT_EQ(Plan({"a.tr", "a.mb", "a.wav"}, dfTR62XX), (std::vector<Planned>{
                                                           {Format::Tr, Format::Wav, "a.wav"},
                                                           {Format::Mb, Format::Wav, "a_2.wav"},
                                                           {Format::Wav, Format::Tr, "a.tr"},
                                                       }));
}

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

}  // namespace
