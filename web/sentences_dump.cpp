// Run once at build time (under node): writes what the page knows of msgwav
// as a script (its sentences, from the one table in common/sentences.cpp;
// its conversions, formats, recordings and results, from the
// tables the programs read), and puts the words of a page without
// JavaScript into index.html.
//   sentences_dump SENTENCES_JS INDEX_TEMPLATE INDEX_HTML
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

std::string LanguageJson(Language language) {
  std::string json = "{";
  for (const Named& named : kPageSentences)
    json += Json(named.name) + ":" + Json(Say(language, named.sentence)) + ",";
  const auto modeName = [&](const Conversion& mode) { return Json(PageModeName(language, mode)); };
  json += "\"modes\":" + JsonArray(kWindowModes, modeName) + ",";
  // The window's messages name the input as {input} and the output as {output}.
  json += "\"results\":{";
  for (const auto& [name, result] : kResults) {
    Message message = ResultMessage(result, "{input}", "{output}", PathStyle::Posix, language);
    json += Json(std::to_string(result)) + ":" + Json(message.text) + ",";
  }
  json.back() = '}';
  return json + "}";
}

// What the page's script asks of msgwav beside its words.
std::string TablesJson() {
  auto device = [](const Conversion& mode) { return std::to_string(static_cast<int>(mode.device())); };
  std::vector<const FormatInfo*> devices;
  for (const FormatInfo& format : kFormats)
    if (format.deviceMessage) devices.push_back(&format);
  std::vector<std::string_view> recordings;
  for (const RecordingKind& kind : kRecordings) recordings.push_back(kind.extension);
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
                            (f.deviceMessage ? std::to_string(static_cast<int>(f.device)) : "null") + "}";
                   }) +
         ",\"devices\":" + JsonArray(devices, [](const FormatInfo* f) { return Json(f->name); }) +
         ",\"deviceExtensions\":" +
         JsonArray(devices, [](const FormatInfo* f) { return Json(f->extension); }) +
         ",\"recordingExtensions\":" + JsonArray(recordings, [](std::string_view e) { return Json(e); }) +
         ",\"codes\":" + codes;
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
