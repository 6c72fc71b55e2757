/*
 * Checks how an output name is proposed from an input path, how a path splits into directory and
 * name, and how its extension is read, under three path styles. The proposal tests are driven by
 * tables: rows that hold for every style are written once with backslashes and multiplied by
 * AllNameCases, while rows whose result depends on the style are added as they are. Each resulting
 * case runs as its own parameterized test. The remaining tests loop over small local tables and
 * use a scoped trace or the compared values to show which row failed.
 */
#include "file_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "conversion.h"

namespace {

constexpr int kWav = -1;  // in a case's device column: a WAV file proposed off a device

// The tables fill this by position, so the order of the fields matters. Rows in kEitherStyle leave
// style as {} and have it set when the cases are put together.
struct NameCase {
  PathStyle style;
  int device;
  std::string path;
  std::string expected;
};

// Control characters escaped: the text becomes part of the test's name.
std::string Printable(const std::string& text) {
  std::string out;
  // The bytes must be read as unsigned. UTF-8 letters have bytes from 0x80 up, which a signed char
  // would make negative, so that they would fail the comparison and give a negative index into the
  // digits.
  for (unsigned char c : text) {
    if (c >= 0x20) {
      out += static_cast<char>(c);
    } else {
      // A tab, 0x09, becomes \x09: the high four bits give the digit 0 and the low four give 9.
      out += "\\x";
      out += "0123456789abcdef"[c >> 4];
      out += "0123456789abcdef"[c & 0xF];
    }
  }
  return out;
}

const char* NameOf(PathStyle style) {
  switch (style) {
    case PathStyle::Posix:
      return "Posix";
    case PathStyle::Windows:
      return "Windows";
    case PathStyle::WindowsAnySlash:
      return "WindowsAnySlash";
  }
  // Reached only by a value that is none of the enumerators; it also gives the function a result
  // on every path.
  return "?";
}

// GoogleTest finds this operator through the namespace of NameCase and uses it to print the
// parameter; without it a case would show up as a dump of raw bytes.
std::ostream& operator<<(std::ostream& os, const NameCase& c) {
  return os << NameOf(c.style) << " device " << c.device << " \"" << Printable(c.path) << "\" -> \""
            << Printable(c.expected) << "\"";
}

// Works on its own copy, so the table's string stays as it was. Replacing single bytes is sound
// for UTF-8, where no byte of a longer character equals a backslash.
std::string Slashed(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Written with "\"; under Posix the same with "/", under WindowsAnySlash either way.
const std::vector<NameCase> kEitherStyle = {
    // The worked examples of the window's name proposals.
    {{}, dfTR62XX, "C:\\Запись\\Привет мир.wav", "C:\\Запись\\Привет_мир.tr"},
    {{}, dfMB17X, "C:\\Запись\\Привет мир.wav", "C:\\Запись\\Привет_мир.mb"},
    {{}, dfTR62XX, "C:\\Rec\\Поздравление с праздником.wav", "C:\\Rec\\Поздравление.tr"},
    {{}, dfMB17X, "D:\\msg\\greeting for callers.final.wav", "D:\\msg\\greeting_for.mb"},
    {{}, dfTR62XX, "C:\\old.rec\\memo", "C:\\old.rec\\memo.tr"},
    {{}, dfTR62XX, "C:\\Rec\\abcdefghijklmnop", "C:\\Rec\\abcdefghijkl.tr"},
    {{}, dfTR62XX, "memo.wav", "memo.tr"},
    {{}, dfTR62XX, "C:\\Rec\\what?.wav", "C:\\Rec\\what_.tr"},
    {{}, kWav, "C:\\Запись\\Привет мир.tr", "C:\\Запись\\Привет мир.wav"},
    {{}, kWav, "C:\\Rec\\a very long message name.mb", "C:\\Rec\\a very long .wav"},
    {{}, kWav, "C:\\Rec\\x.y.z.tr", "C:\\Rec\\x.y.z.wav"},
    // Edges.
    {{}, dfTR62XX, "C:\\Rec\\abcdefghijkl.wav", "C:\\Rec\\abcdefghijkl.tr"},
    {{}, dfTR62XX, "C:\\Rec\\abcdefghijklm.wav", "C:\\Rec\\abcdefghijkl.tr"},
    {{}, kWav, "C:\\Rec\\Абвгдежзийклм.mb", "C:\\Rec\\Абвгдежзийкл.wav"},
    {{}, kWav, "C:\\Rec\\what? now.tr", "C:\\Rec\\what? now.wav"},
    {{}, dfMB17X, "C:\\Rec\\tab\there.wav", "C:\\Rec\\tab_here.mb"},
    {{}, 2, "C:\\Rec\\memo.wav", "C:\\Rec\\memo.mb"},
    {{}, dfTR62XX, "C:\\Rec\\", "C:\\Rec\\.tr"},
    {{}, kWav, "C:\\Rec\\", "C:\\Rec\\.wav"},
    {{}, dfTR62XX, "C:\\Rec\\.wav", "C:\\Rec\\.tr"},
    {{}, dfTR62XX, "", ".tr"},
    {{}, kWav, "", ".wav"},
};

// A "/" separates under Posix and WindowsAnySlash; a ":" under both Windows styles.
const std::vector<NameCase> kOneStyle = {
    {PathStyle::WindowsAnySlash, dfTR62XX, "C:\\dir/abcdefghijk.wav", "C:\\dir/abcdefghijk.tr"},
    {PathStyle::WindowsAnySlash, kWav, "C:\\a.b/c", "C:\\a.b/c.wav"},
    {PathStyle::WindowsAnySlash, kWav, "D:abcdefghijklmn.tr", "D:abcdefghijkl.wav"},
    {PathStyle::Windows, dfTR62XX, "C:\\dir/abcdefghijk.wav", "C:\\dir/abcdefgh.tr"},
    {PathStyle::Posix, dfTR62XX, "C:\\dir/abcdefghijk.wav", "C:\\dir/abcdefghijk.tr"},
    {PathStyle::Windows, kWav, "C:\\a.b/c", "C:\\a.wav"},
    {PathStyle::Posix, kWav, "C:\\a.b/c", "C:\\a.b/c.wav"},
    {PathStyle::Windows, kWav, "D:abcdefghijklmn.tr", "D:abcdefghijkl.wav"},
    {PathStyle::Posix, kWav, "D:abcdefghijklmn.tr", "D:abcdefghij.wav"},
};

// Each row of kEitherStyle becomes four cases: Windows as written, WindowsAnySlash with both kinds
// of slash, and Posix with forward slashes only. The 22 rows thus give 88 cases, and the 9 of
// kOneStyle bring them to 97.
std::vector<NameCase> AllNameCases() {
  std::vector<NameCase> cases;
  // Taken by value, because the style is filled in here and the table is constant.
  for (NameCase c : kEitherStyle) {
    c.style = PathStyle::Windows;
    cases.push_back(c);
    cases.push_back({PathStyle::WindowsAnySlash, c.device, c.path, c.expected});
    // The expected name is turned as well, since a proposal keeps the directory part just as it
    // was given.
    cases.push_back({PathStyle::WindowsAnySlash, c.device, Slashed(c.path), Slashed(c.expected)});
    cases.push_back({PathStyle::Posix, c.device, Slashed(c.path), Slashed(c.expected)});
  }
  cases.insert(cases.end(), kOneStyle.begin(), kOneStyle.end());
  return cases;
}

class ProposedName : public testing::TestWithParam<NameCase> {};

// The base name is cut to 12 characters, counted as letters and not as UTF-8 bytes: the Cyrillic
// name of 13 letters loses one. For a device, blanks, question marks and tabs also become
// underscores; for a WAV file they stay, even a blank left at the end by the cut. What counts as
// the base depends on the style: D:abcdefghijklmn.tr gives D:abcdefghijkl.wav under Windows, where
// the colon separates, but D:abcdefghij.wav under Posix, where D: uses up two of the 12.
TEST_P(ProposedName, IsAsTheWindowProposesIt) {
  const NameCase& c = GetParam();
  // The kWav mark stands for a conversion from Tr to WAV, whatever extension the path has. Any
  // other number is cast to a DeviceFormat, and the device's own format becomes the target.
  const Conversion conversion =
      c.device == kWav ? Conversion{Format::Tr, Format::Wav}
                       : Conversion{Format::Wav, Device(static_cast<DeviceFormat>(c.device)).format};
  EXPECT_EQ(ProposedOutput(c.path, conversion, c.style), c.expected);
}

// The Table prefix makes this suite Table/ProposedName, which keeps it apart from the plain TEST
// below that uses the same suite name without the fixture.
INSTANTIATE_TEST_SUITE_P(Table, ProposedName, testing::ValuesIn(AllNameCases()));

// A telephone system's prompt is called by its name: no device's length.
TEST(ProposedName, OfATelephoneFormatKeepsTheWholeName) {
  // The last row is the contrast: a device name keeps its limit even when numbered. From
  // welcome_to_a the number 2 makes welcome_to_2, still 12 characters, as the end gives way to the
  // suffix; the other rows simply grow by _2.
  const struct {
    Conversion conversion;
    const char* path;
    const char* expected;
    const char* numbered;  // the second of that name in a batch
  } cases[] = {
      {{Format::Wav, Format::ULaw}, "prompts/welcome to acme sales.wav", "prompts/welcome to acme sales.ulaw",
       "prompts/welcome to acme sales_2.ulaw"},
      {{Format::Wav, Format::WavPcm}, "Приветствие офиса.m4a", "Приветствие офиса.wav", "Приветствие офиса_2.wav"},
      {{Format::G722, Format::Wav}, "press one for sales.g722", "press one for sales.wav",
       "press one for sales_2.wav"},
      {{Format::Wav, Format::Tr}, "welcome to acme sales.wav", "welcome_to_a.tr", "welcome_to_2.tr"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProposedOutput(c.path, c.conversion, PathStyle::Posix), c.expected);
    // The number is added to the name already proposed, and BaseNameChars supplies the limit that
    // belongs to the conversion.
    EXPECT_EQ(NumberedOutput(c.expected, 2, PathStyle::Posix, BaseNameChars(c.conversion)), c.numbered);
  }
}

struct SplitCase {
  PathStyle style;
  std::string path;
  std::string name;
  std::string directory;
};

// In each row the directory followed by the name gives back the path, so the separator stays with
// the directory. A colon separates under both Windows styles, which is why C:memo.wav splits after
// it; under Posix a backslash is an ordinary character of the name.
TEST(ExtractFileNameAndPath, SplitAfterTheLastSeparator) {
  const SplitCase cases[] = {
      {PathStyle::Windows, "C:\\Rec\\memo.wav", "memo.wav", "C:\\Rec\\"},
      {PathStyle::Windows, "C:memo.wav", "memo.wav", "C:"},
      {PathStyle::Windows, "rec/memo.wav", "rec/memo.wav", ""},
      {PathStyle::Windows, "C:\\Rec\\", "", "C:\\Rec\\"},
      {PathStyle::WindowsAnySlash, "C:\\Rec/memo.wav", "memo.wav", "C:\\Rec/"},
      {PathStyle::WindowsAnySlash, "rec/sub\\memo.wav", "memo.wav", "rec/sub\\"},
      {PathStyle::WindowsAnySlash, "C:memo.wav", "memo.wav", "C:"},
      {PathStyle::WindowsAnySlash, "rec/", "", "rec/"},
      {PathStyle::Posix, "/home/Запись/memo.wav", "memo.wav", "/home/Запись/"},
      {PathStyle::Posix, "C:\\Rec\\memo.wav", "C:\\Rec\\memo.wav", ""},
      {PathStyle::Posix, "rec/", "", "rec/"},
      {PathStyle::Posix, "memo.wav", "memo.wav", ""},
      {PathStyle::Posix, "", "", ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileName(c.path, c.style), c.name);
    EXPECT_EQ(ExtractFilePath(c.path, c.style), c.directory);
  }
}

// Only the last dot of the file name counts, so a dot in a directory gives no extension, and a
// name that is nothing but .wav has one. Lowering touches Latin letters alone: the Cyrillic
// extension comes back unchanged.
TEST(LowerExtension, IsWhatFollowsTheNamesLastDotInLowerCase) {
  struct Case {
    PathStyle style;
    std::string path;
    std::string extension;
  };
  const Case cases[] = {
      {PathStyle::Posix, "/rec/Greeting.WAV", "wav"},
      {PathStyle::Posix, "memo.tr.Mb", "mb"},
      {PathStyle::Posix, "/old.tr/memo", ""},
      {PathStyle::Posix, "Запись.ТР", "ТР"},
      {PathStyle::Posix, "memo.", ""},
      {PathStyle::Posix, ".wav", "wav"},
      {PathStyle::Windows, "C:\\Rec.tr\\memo", ""},
      {PathStyle::Windows, "C:\\Rec\\memo.Tr", "tr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(LowerExtension(c.path, c.style), c.extension);
  }
}

}  // namespace
