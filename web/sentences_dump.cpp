// Run once at build time (under node): writes what the page knows of msgwav
// as a script (its sentences, from the one table in common/sentences.cpp;
// its conversions, formats, recordings and results, from the
// tables the programs read), and puts the words of a page without
// JavaScript into index.html.
//   sentences_dump SENTENCES_JS INDEX_TEMPLATE INDEX_HTML
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "formats.h"
#include "modes.h"
#include "presets.h"
#include "recordings.h"
#include "sentences.h"

namespace {

// The sentences the page says, under the names its script knows them by.
struct Named {
  const char* name;
  Sentence sentence;
};

constexpr Named kPageSentences[] = {
    {"subtitle", Sentence::PageSubtitle},
    {"modesLegend", Sentence::PageModes},
    {"inputRecording", Sentence::PageInputRecording},
    {"inputDevice", Sentence::InputDeviceCaption},
    {"outputDevice", Sentence::OutputDeviceCaption},
    {"outputWav", Sentence::OutputWavCaption},
    {"options", Sentence::PageOptions},
    {"hq", Sentence::PageHq},
    {"hqHint", Sentence::PageHqHint},
    {"normalize", Sentence::PageNormalize},
    {"normalizeHint", Sentence::PageNormalizeHint},
    {"downloadAtOnce", Sentence::PageDownloadAtOnce},
    {"choose", Sentence::PageChoose},
    {"dropHint", Sentence::PageDropHint},
    {"convert", Sentence::PageConvert},
    {"resultsCaption", Sentence::PageResults},
    {"fileOf", Sentence::PageFileOf},
    {"file", Sentence::PageFile},
    {"cancel", Sentence::PageCancel},
    {"cancelled", Sentence::PageCancelled},
    {"doneCount", Sentence::PageDoneCount},
    {"save", Sentence::PageSave},
    {"listen", Sentence::PageListen},
    {"player", Sentence::PagePlayer},
    {"nowPlaying", Sentence::PageNowPlaying},
    {"cannotPlay", Sentence::PageCannotPlay},
    {"listenConverted", Sentence::PageListenConverted},
    {"engineFailed", Sentence::PageEngineFailed},
    {"engineStopped", Sentence::PageEngineStopped},
    {"greeting", Sentence::PageGreeting},
    {"greetingHint", Sentence::PageGreetingHint},
    {"listenGreeting", Sentence::PageListenGreeting},
    {"record", Sentence::PageRecord},
    {"stop", Sentence::PageStop},
    {"level", Sentence::PageLevel},
    {"recording", Sentence::PageRecording},
    {"recorded", Sentence::PageRecorded},
    {"make", Sentence::PageMake},
    {"microphoneFailed", Sentence::PageMicrophoneFailed},
    {"greetingName", Sentence::PageGreetingName},
    {"modeToSystem", Sentence::PageModeToSystem},
    {"modeToFormat", Sentence::PageModeToFormat},
    {"modeFromFormat", Sentence::PageModeFromFormat},
    {"system", Sentence::PageSystem},
    {"format", Sentence::PageFormat},
    {"readFormat", Sentence::PageReadFormat},
    {"byExtension", Sentence::PageByExtension},
    {"inputFormat", Sentence::PageInputFormat},
    {"outputSystem", Sentence::PageOutputSystem},
    {"outputFormat", Sentence::PageOutputFormat},
    {"levelSet", Sentence::PageLevelSet},
    {"levelHint", Sentence::PageLevelHint},
    {"levelNumber", Sentence::PageLevelNumber},
};

// The engine's results the page can meet, under the names its script knows
// them by; each has the window's message.
constexpr struct {
  const char* name;
  ConvResult result;
} kResults[] = {
    {"ok", convOk},
    {"readError", convReadError},
    {"writeError", convWriteError},
    {"notWav", convNotWav},
    {"unknownCodec", convUnknownCodec},
    {"damaged", convDamaged},
    {"tooLarge", convTooLarge},
};

std::string Json(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          quoted += escaped;
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

// A JSON array of f(item) for each item.
template <class Items, class F>
std::string JsonArray(const Items& items, F&& f) {
  std::string json = "[";
  for (const auto& item : items) json += f(item) + ",";
  if (json.size() > 1) json.pop_back();
  return json + "]";
}

// The window's conversions as the page names them: "WAV > TR62XX" becomes
// "Запись > TR62XX", since the page takes any recording there.
std::string PageModeName(Language language, const Conversion& mode) {
  const std::string_view to = Info(mode.to).name;
  if (!mode.ToWav()) return Say(language, Sentence::PageModeFromRecording, {to});
  return std::string(Info(mode.from).name) + " > " + std::string(to);
}

// A rate in kHz as the language writes it: "8", "44.1" or "44,1".
std::string Kilohertz(Language language, std::uint32_t rate) {
  if (rate % 1000 == 0) return std::to_string(rate / 1000);
  std::string text = Seconds(rate / 1000.0);
  if (language == Language::Russian) text.replace(text.find('.'), 1, ",");
  return text;
}

// A telephone format as the page offers it: its name, extension and rate,
// since several WAV rows differ in their rate alone.
std::string FormatChoice(Language language, const FormatInfo& format) {
  if (!format.telephone) return std::string(format.name);
  return Say(language, Sentence::PageFormatChoice,
             {format.name, format.extension, Kilohertz(language, format.writtenRate)});
}

// What a system gets, and within which limits, in a line.
std::string SystemHint(Language language, const Preset& preset) {
  std::string files;
  for (int i = 0; i < preset.formatCount; ++i) {
    const FormatInfo& format = Info(preset.formats[i]);
    files += (files.empty() ? "" : ", ") +
             (preset.perRateFolders ? std::to_string(format.writtenRate) + "/" : FormatChoice(language, format));
  }
  if (preset.perRateFolders) files = Say(language, Sentence::PageSystemZip, {preset.system, files});
  if (preset.maxBytes)
    files += ", " + Say(language, Sentence::PresetUpToBytes, {Seconds(static_cast<double>(preset.maxBytes) / 1e6)});
  if (preset.maxSeconds)
    files += ", " + Say(language, Sentence::PresetUpToSeconds, {std::to_string(preset.maxSeconds)});
  return Say(language, Sentence::PageSystemGets, {preset.system, files});
}

std::string LanguageJson(Language language) {
  std::string json = "{";
  for (const Named& named : kPageSentences)
    json += Json(named.name) + ":" + Json(Say(language, named.sentence)) + ",";
  const auto modeName = [&](const Conversion& mode) { return Json(PageModeName(language, mode)); };
  json += "\"modes\":" + JsonArray(kWindowModes, modeName) + ",";
  json += "\"formatNames\":" +
          JsonArray(kFormats, [&](const FormatInfo& format) { return Json(FormatChoice(language, format)); }) + ",";
  json += "\"systemHints\":" +
          JsonArray(kPresets, [&](const Preset& preset) { return Json(SystemHint(language, preset)); }) + ",";
  // The window's messages name the input as {input} and the output as {output}.
  json += "\"results\":{";
  for (const auto& [name, result] : kResults) {
    Message message = ResultMessage(result, "{input}", "{output}", PathStyle::Posix, language);
    json += Json(std::to_string(result)) + ":" + Json(message.text) + ",";
  }
  json.back() = '}';
  return json + "}";
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string PageModesJson() {
  return "{\"system\":" + std::to_string(kSystemMode) + ",\"format\":" + std::to_string(kFormatMode) +
         ",\"fromFormat\":" + std::to_string(kFromFormatMode) + "}";
}

// What the page's script asks of msgwav beside its words.
std::string TablesJson() {
  auto device = [](const Conversion& mode) { return std::to_string(static_cast<int>(mode.device())); };
  std::vector<const FormatInfo*> devices;
  for (const FormatInfo& format : kFormats)
    if (format.deviceMessage) devices.push_back(&format);
  std::vector<std::string_view> recordings;
  for (const RecordingKind& kind : kRecordings) recordings.push_back(kind.extension);
  // The telephone formats a recording may go to; those a file may be read
  // as, whatever its name, in the page's mode from a format (--from's); and
  // the extensions of those read as what they are there: WAV's too, for a
  // WAV file that holds one.
  std::vector<int> towards;
  std::vector<int> readAs;
  std::vector<std::string_view> read;
  for (const FormatInfo& format : kFormats) {
    if (format.telephone && Conversion{Format::Wav, format.format}.Valid())
      towards.push_back(static_cast<int>(format.format));
    if (ReadAsChosen(format)) readAs.push_back(static_cast<int>(format.format));
    if (!format.telephone || format.container == Container::Wav) continue;
    if (std::find(read.begin(), read.end(), format.extension) == read.end()) read.push_back(format.extension);
    for (std::string_view aliases = format.aliases; !aliases.empty();) {
      aliases.remove_prefix(1);
      const std::size_t end = std::min(aliases.find(' '), aliases.size());
      read.push_back(aliases.substr(0, end));
      aliases.remove_prefix(end);
    }
  }
  read.push_back(Info(Format::Wav).extension);
  std::string codes = "{";
  for (const auto& [name, result] : kResults) codes += Json(name) + ":" + std::to_string(result) + ",";
  codes.back() = '}';
  return "\"conversions\":" +
         JsonArray(kWindowModes,
                   [&](const Conversion& mode) {
                     return "{\"toWav\":" + std::string(mode.ToWav() ? "true" : "false") +
                            ",\"device\":" + device(mode) + "}";
                   }) +
         ",\"formats\":" +
         JsonArray(kFormats,
                   [](const FormatInfo& f) {
                     return "{\"extension\":" + Json(f.extension) + ",\"device\":" +
                            (f.deviceMessage ? std::to_string(static_cast<int>(f.device)) : "null") +
                            ",\"wav\":" + (f.container == Container::Wav ? "true" : "false") +
                            ",\"kind\":" + Json(f.KindName()) + "}";
                   }) +
         ",\"devices\":" + JsonArray(devices, [](const FormatInfo* f) { return Json(f->name); }) +
         ",\"deviceExtensions\":" +
         JsonArray(devices, [](const FormatInfo* f) { return Json(f->extension); }) +
         ",\"recordingExtensions\":" + JsonArray(recordings, [](std::string_view e) { return Json(e); }) +
         ",\"codes\":" + codes + ",\"pageModes\":" + PageModesJson() +
         ",\"systems\":" + JsonArray(kPresets,
                                     [](const Preset& preset) {
                                       return "{\"name\":" + Json(preset.system) +
                                              ",\"preset\":" + Json(preset.name) + ",\"zip\":" +
                                              (preset.perRateFolders ? "true" : "false") + "}";
                                     }) +
         ",\"towardsFormats\":" + JsonArray(towards, [](int format) { return std::to_string(format); }) +
         ",\"readFormats\":" + JsonArray(readAs, [](int format) { return std::to_string(format); }) +
         ",\"readExtensions\":" + JsonArray(read, [](std::string_view e) { return Json(e); }) +
         ",\"levelRange\":[" + Number(kLevelRange[0]) + "," + Number(kLevelRange[1]) +
         "],\"referenceLevel\":" + Number(kReferenceLevel);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: sentences_dump SENTENCES_JS INDEX_TEMPLATE INDEX_HTML\n";
    return 2;
  }
  std::ofstream script(argv[1], std::ios::binary);
  script << "'use strict';\n// Made at build time from msgwav's own tables.\nconst MSGWAV_SENTENCES = {"
         << TablesJson() << ",\"ru\":" << LanguageJson(Language::Russian)
         << ",\"en\":" << LanguageJson(Language::English) << "};\n";

  std::ifstream in(argv[2], std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  std::string html = page.str();
  const std::string marker = "<!--noscript-->";
  const std::size_t at = html.find(marker);
  if (at == std::string::npos || !script) {
    std::cerr << "sentences_dump: cannot write the page\n";
    return 1;
  }
  html.replace(
      at, marker.size(),
      Say(Language::Russian, Sentence::PageNoScript) + " " + Say(Language::English, Sentence::PageNoScript));
  std::ofstream out(argv[3], std::ios::binary);
  out << html;
  return out ? 0 : 1;
}
