// Run once at build time (under node): writes the page's sentences, taken
// from the one table in common/sentences.cpp, as a script, and puts the
// words of a page without JavaScript into index.html.
//   sentences_dump SENTENCES_JS INDEX_TEMPLATE INDEX_HTML
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "formats.h"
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
    {"inputWav", Sentence::InputWavCaption},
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
    {"decoding", Sentence::PageDecoding},
    {"doneCount", Sentence::PageDoneCount},
    {"save", Sentence::PageSave},
    {"listen", Sentence::PageListen},
    {"player", Sentence::PagePlayer},
    {"nowPlaying", Sentence::PageNowPlaying},
    {"engineFailed", Sentence::PageEngineFailed},
    {"engineStopped", Sentence::PageEngineStopped},
    {"greeting", Sentence::PageGreeting},
    {"greetingHint", Sentence::PageGreetingHint},
    {"record", Sentence::PageRecord},
    {"stop", Sentence::PageStop},
    {"level", Sentence::PageLevel},
    {"recording", Sentence::PageRecording},
    {"recorded", Sentence::PageRecorded},
    {"make", Sentence::PageMake},
    {"microphoneFailed", Sentence::PageMicrophoneFailed},
    {"greetingName", Sentence::PageGreetingName},
};

// The engine's results the page can meet, each with the window's message.
constexpr ConvResult kResults[] = {convOk,           convReadError, convWriteError, convNotWav,
                                   convUnknownCodec, convDamaged,   convTooLarge};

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

std::string LanguageJson(Language language) {
  std::string json = "{";
  for (const Named& named : kPageSentences)
    json += Json(named.name) + ":" + Json(Say(language, named.sentence)) + ",";
  // The window's messages name the input as {input} and the output as {output}.
  json += "\"results\":{";
  for (ConvResult result : kResults) {
    Message message = ResultMessage(result, "{input}", "{output}", PathStyle::Posix, language);
    json += Json(std::to_string(result)) + ":" + Json(message.text) +
            (result == kResults[std::size(kResults) - 1] ? "" : ",");
  }
  return json + "}}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: sentences_dump SENTENCES_JS INDEX_TEMPLATE INDEX_HTML\n";
    return 2;
  }
  // The window's four conversions, in its order, as it names them in either language.
  std::string modes = "[";
  for (const FormatInfo& device : kFormats) {
    if (device.deviceMessage)
      modes +=
          Json("WAV > " + std::string(device.name)) + "," + Json(std::string(device.name) + " > WAV") + ",";
  }
  modes.back() = ']';
  std::ofstream script(argv[1], std::ios::binary);
  script << "'use strict';\n// Made at build time from common/sentences.cpp.\nconst MSGWAV_SENTENCES = "
            "{\"modes\":"
         << modes << ",\"devices\":[" << Json(Device(dfTR62XX).name) << "," << Json(Device(dfMB17X).name)
         << "],\"ru\":" << LanguageJson(Language::Russian) << ",\"en\":" << LanguageJson(Language::English)
         << "};\n";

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
