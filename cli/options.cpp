/*
 * Turns the command line into a list of jobs, or into help, version, a list of systems or a usage
 * error. ParseCommandLine has CLI11 fill a Request, mostly with raw strings, checks them and hands
 * the Request to PlanJobs. That picks the command's shape and has MakeJob settle formats and
 * output name for each input. A problem found after parsing is thrown as a UsageError and becomes
 * text and exit status in a single handler. Flags such as --strict must be set before the kinds
 * are checked, since they narrow what may be named.
 */
#include "options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <thread>
#include <utility>

#include "console.h"
#include "conversion_runner.h"
#include "file_status.h"
#include "file_names.h"
#include "formats.h"
#include "preset_files.h"
#include "wav_reader.h"

namespace {

// Consoles are 80 columns wide unless the user made them wider, and a line of
// 80 would move the cursor to the next line by itself.
constexpr std::size_t kConsoleWidth = 79;

// Where the options' descriptions start in --help.
constexpr std::size_t kOptionColumn = 30;

// Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a Russian word of
// two letters and 4 bytes counts as 2. The columns of the help text rest on this; byte counts
// would shift Russian lines.
std::size_t CharCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// `text` in lines of at most `width` characters, broken between words; each
// line after the first starts with `indent` blanks. A word longer than a line
// has one to itself.
std::string Wrap(std::string_view text, std::size_t width, std::size_t indent = 0) {
  std::string wrapped;
  std::size_t column = indent;
  while (!text.empty()) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    std::size_t end = std::min(text.find(' '), text.size());
    std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    // False until a word stands on the line, so an overlong word is not preceded by an empty line.
    // The 1 below is the blank before the word: at column 70 and width 79, a word of 8 characters
    // still fits and one of 9 moves down.
    const bool lineStarted = column > indent;
    if (lineStarted && column + 1 + CharCount(word) > width) {
      wrapped += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (lineStarted) {
      wrapped += ' ';
      ++column;
    }
    wrapped += word;
    column += CharCount(word);
  }
  return wrapped;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// What one side of a conversion is: a device's message file, or a recording
// (towards a device, read by its content whatever its name says).
struct Kind {
  const FormatInfo* format = &Info(Format::Wav);
  std::string name;  // as the messages show it: the kind named, or the extension

  // The window's own kinds, which every build reads and writes.
  bool Standard() const { return format->engineWrites && !format->telephone; }
};

// What a WAV file read back to WAV holds by its content.
Format WavHolds(const std::string& input) {
  if (input == kStandardStream) return Format::Wav;
  OpenFailure failure = OpenFailure::None;
  std::FILE* file = OpenInput(input, failure);
  // No error here: ConvertJob checks and opens the input again and reports what is wrong with it.
  if (!file) return Format::Wav;
  const Format holds = TelephoneWavHolds(file);
  std::fclose(file);
  return holds;
}

// A kind named on the command line or by an extension, in lower case; none
// for a name that is no format's.
std::optional<Kind> KindNamed(const std::string& name) {
  if (const FormatInfo* format = FormatWithExtension(name)) return Kind{format, name};
  return std::nullopt;
}

// Carries the finished text, already in the user's language, from any depth of the planning up to
// the one handler in ParseCommandLine. It is not a std::exception, so a handler for those does not
// catch it.
class UsageError {
 public:
  explicit UsageError(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The command line as given, before it is made jobs of.
struct Request {
  std::vector<std::string> files;
  // Tells an -o with an empty name, which PlanJobs refuses, from no -o at all.
  bool hasOutput = false;
  std::string output;
  std::string directory;
  std::optional<Kind> to;
  std::optional<Kind> from;
  const Preset* preset = nullptr;
  Settings settings;
  Language language = Language::English;
};

[[noreturn]] void Refuse(const Request& r, Sentence sentence,
                         std::initializer_list<std::string_view> pieces = {}) {
  throw UsageError(Say(r.language, sentence, pieces));
}

// Other formats are read where the standard ones are not asked for alone.
bool ReadsOtherFormats(const Request& r) { return kHasMedia && !r.settings.strict; }

// --from wins over everything. Next come the standard kinds by extension, then headerless
// telephone files by theirs; whatever remains is taken as a recording, or refused where other
// formats are not read. So talk.xyz becomes Format::Wav with the name xyz, which the messages
// show.
Kind InputKind(const Request& r, const std::string& input) {
  if (r.from) return *r.from;
  if (input == kStandardStream) {
    if (!ReadsOtherFormats(r)) Refuse(r, Sentence::NameStdinKind);
    return {&Info(Format::Wav), "wav"};  // a recording, by its content
  }
  const std::string extension = LowerExtension(input, kPathStyle);
  std::optional<Kind> named = KindNamed(extension);
  if (named && named->Standard()) return *named;
  if (!ReadsOtherFormats(r)) Refuse(r, Sentence::CannotTellInputKind, {input});
  // Headerless, only its name tells; a WAV file's content does.
  if (named && named->format->telephone && named->format->container != Container::Wav) return *named;
  return {&Info(Format::Wav), extension};
}

Kind OutputKind(const Request& r, const std::string& output) {
  if (r.to) return *r.to;
  if (output == kStandardStream) Refuse(r, Sentence::NameStdoutKind);
  std::optional<Kind> named = KindNamed(LowerExtension(output, kPathStyle));
  // Unlike an input, an output has no content to fall back on, so an unknown extension is refused
  // in every build.
  if (!named || (!named->Standard() && !ReadsOtherFormats(r)))
    Refuse(r, Sentence::CannotTellOutputKind, {output});
  return *named;
}

Job MakeJob(const Request& r, const std::string& input, const Kind& given, const Kind& to,
            std::string output) {
  // A Sun audio, GSM or G.711 WAV file says what it holds: towards a message
  // file it is the recording it is; back to WAV it is decoded as such.
  Kind from = given;
  const bool selfDescribing = from.format->container == Container::Au ||
                              (from.format->telephone && from.format->container == Container::Wav);
  if (selfDescribing && !IsRecording(*to.format)) from.format = &Info(Format::Wav);
  // Runs after the step above, and opens the input while jobs are still being planned. A file
  // found to hold a telephone format gets that format here; otherwise the pair stays Wav to Wav,
  // and Valid decides about it.
  if (from.format->format == Format::Wav && to.format->format == Format::Wav)
    from.format = &Info(WavHolds(input));
  const Conversion conversion{from.format->format, to.format->format, r.settings};
  if (!conversion.Valid()) {
    const bool offTelephone = from.format->telephone && IsRecording(*to.format);
    std::string text =
        Say(r.language, offTelephone ? Sentence::TelephoneOnlyToWav : Sentence::CannotConvertKinds,
            {input, from.name, to.name});
    // Where a second name was meant as the output.
    if (output.empty() && r.files.size() > 1)
      text += " (" + Say(r.language, Sentence::EveryFileIsAnInput) + ")";
    throw UsageError(text);
  }
  if (conversion.ToWav() && (r.settings.hq || r.settings.normalize || r.settings.level))
    Refuse(r, Sentence::ChainOnlyTowardsDevice);
  // An empty output means that the name is to be derived from the input's, which standard input
  // does not have. Callers with a target directory replace the folder part afterwards.
  if (output.empty()) {
    if (input == kStandardStream) Refuse(r, Sentence::StdinHasNoName);
    output = ProposedOutput(input, conversion, kPathStyle);
  }
  return {input, std::move(output), conversion};
}

std::string InDirectory(const std::string& directory, const std::string& path) {
  // Without a directory the path stays whole, so the output lands where ProposedOutput put it.
  // Otherwise just the file name of path is kept: on POSIX, out and in/a.wav give out/a.wav.
  if (directory.empty()) return path;
  std::string joined = directory;
  // "out/", and on Windows "C:", end in a separator already.
  if (!ExtractFileName(directory, kPathStyle).empty()) joined += kDirectorySeparator;
  return joined + ExtractFileName(path, kPathStyle);
}

// Each input's files for the telephone system: beside it or in -d DIR, and
// in a folder a rate where the system looks for them so.
std::vector<Job> PlanPresetJobs(const Request& r, std::vector<std::string>& directories) {
  const Preset& preset = *r.preset;
  std::vector<Job> jobs;
  // Jobs come out grouped by input: two files for a system of two formats give four jobs, both
  // formats of the first file first.
  for (const std::string& input : r.files) {
    for (int i = 0; i < preset.formatCount; ++i) {
      const FormatInfo& format = Info(preset.formats[i]);
      Job job = MakeJob(r, input, InputKind(r, input), Kind{&format, std::string(format.KindName())}, {});
      std::string directory = r.directory;
      if (const std::string folder = RateFolder(preset, format); !folder.empty()) {
        // The folder goes under -d or, without it, beside the input. For in/a.wav and a folder
        // 8000 that is in/8000; for a bare a.wav the base is empty and the folder is relative to
        // the current directory.
        const std::string base = directory.empty() ? ExtractFilePath(input, kPathStyle) : directory;
        directory = base.empty() ? folder : InDirectory(base, folder);
        if (std::find(directories.begin(), directories.end(), directory) == directories.end())
          directories.push_back(directory);
      }
      job.output = InDirectory(directory, job.output);
      job.preset = &preset;
      jobs.push_back(std::move(job));
    }
  }
  return jobs;
}

// Tries the command shapes in turn: --for, then -o, then two bare names, then --to with a list of
// inputs. Each branch returns or refuses, so the later ones may rely on the earlier options being
// absent.
std::vector<Job> PlanJobs(const Request& r, std::vector<std::string>& directories) {
  const auto& files = r.files;
  if (!r.directory.empty()) directories.push_back(r.directory);
  if (r.preset) {
    if (r.hasOutput || r.to || r.from) Refuse(r, Sentence::ForAlone);
    if (files.empty()) Refuse(r, Sentence::NoInput);
    return PlanPresetJobs(r, directories);
  }
  if (r.hasOutput) {
    if (!r.directory.empty()) Refuse(r, Sentence::DirectoryWithOutput);
    if (files.size() != 1) Refuse(r, Sentence::OutputTakesOneInput);
    if (r.output.empty()) Refuse(r, Sentence::OutputNamesNoFile);
    return {MakeJob(r, files[0], InputKind(r, files[0]), OutputKind(r, r.output), r.output)};
  }
  if (!r.to) {
    if (!r.directory.empty()) Refuse(r, Sentence::DirectoryGoesWithTo);
    // Without --to or -o, two names are needed, and their order alone decides which is read and
    // which is written.
    if (files.size() != 2) Refuse(r, Sentence::GiveInputAndOutput);
    return {MakeJob(r, files[0], InputKind(r, files[0]), OutputKind(r, files[1]), files[1])};
  }
  if (files.empty()) Refuse(r, Sentence::NoInput);
  // Comes ahead of MakeJob, which would otherwise refuse standard input for having no name to
  // derive an output from.
  if (files.size() > 1 && std::find(files.begin(), files.end(), kStandardStream) != files.end()) {
    Refuse(r, Sentence::StdinAlone);
  }
  std::vector<Job> jobs;
  for (const std::string& input : files) {
    // r.to is set on this branch, so OutputKind returns it without looking at the empty name.
    Job job = MakeJob(r, input, InputKind(r, input), OutputKind(r, {}), {});
    job.output = InDirectory(r.directory, job.output);
    jobs.push_back(std::move(job));
  }
  return jobs;
}

// What --to and --from may name in this build: recordings first, then the
// devices' files, then the telephone systems'.
std::vector<std::string> KindsFor(bool outputs, bool strict) {
  std::vector<std::string> kinds;
  for (const FormatInfo& format : kFormats) {
    // WAV is offered in both directions; other recordings can be named for output alone, as an
    // input of theirs is recognised by content under the kind wav.
    const bool offered = format.format == Format::Wav || (outputs && kHasMedia && !strict);
    if (IsRecording(format) && offered) kinds.emplace_back(format.extension);
  }
  for (const FormatInfo& format : kFormats)
    if (format.deviceMessage) kinds.emplace_back(format.extension);
  // A telephone system's WAV file is read as the recording it is; GSM's and G.711's, themselves.
  for (const FormatInfo& format : kFormats) {
    const bool read = format.container != Container::Wav || format.codec != Codec::Pcm16;
    if (format.telephone && (outputs || read) && kHasMedia && !strict) kinds.emplace_back(format.KindName());
  }
  return kinds;
}

std::optional<Kind> CheckedKind(const Request& r, const char* option, const std::string& given,
                                bool outputs) {
  if (given.empty()) return std::nullopt;
  const std::vector<std::string> known = KindsFor(outputs, r.settings.strict);
  const std::string name = Lower(given);
  if (std::find(known.begin(), known.end(), name) == known.end()) {
    std::string list;
    for (const std::string& kind : known) list += (list.empty() ? "" : ", ") + kind;
    // --strict narrows what --to may name; say so rather than that the kind is unknown.
    if (outputs && r.settings.strict && FormatWithExtension(name)) Refuse(r, Sentence::StrictWritesStandard);
    Refuse(r, Sentence::UnknownKind, {option, given, list});
  }
  return Kind{FormatNamed(name), name};
}

// A level in dBov, as --level takes it.
double CheckedLevel(const Request& r, const std::string& given) {
  std::size_t used = 0;
  double level = 0;
  try {
    level = std::stod(given, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // The number must reach the end of the text: -9dB parses as -9 with 2 of 4 characters used and
  // is refused. The range test is negated as a whole, so nan, which stod accepts and which fails
  // both comparisons, is refused too.
  if (used == 0 || used != given.size() || !(level >= kLevelRange[0] && level <= kLevelRange[1]))
    Refuse(r, Sentence::LevelNumber, {given});
  return level;
}

unsigned CheckedJobs(const Request& r, const std::string& given) {
  // Digits alone are let through because stoul would accept a sign and turn -1 into a huge count.
  // At most 9 digits keep the value below a billion, which fits 32 bits, so stoul cannot throw; 0
  // and 000 fail for having no other digit.
  const bool positive = !given.empty() && given.find_first_not_of("0123456789") == std::string::npos &&
                        given.find_first_not_of('0') != std::string::npos && given.size() <= 9;
  if (!positive) Refuse(r, Sentence::JobsNumber, {given});
  return static_cast<unsigned>(std::stoul(given));
}

// --help, laid out for an 80-column console in the user's language.
// The systems --for knows: what each gets, within which limits, after whose word.
std::string PresetList(Language language) {
  std::string list = Say(language, Sentence::PresetListHeading) + "\n";
  for (const Preset& preset : kPresets) {
    constexpr std::size_t kColumn = 18;
    std::string line = "  " + std::string(preset.name);
    line += std::string(CharCount(line) < kColumn ? kColumn - CharCount(line) : 1, ' ');
    std::string what = std::string(preset.system) + ":";
    for (int i = 0; i < preset.formatCount; ++i) {
      const FormatInfo& format = Info(preset.formats[i]);
      what += std::string(i ? ", " : " ") + std::string(format.name) + " ." + std::string(format.extension) +
              " " + Seconds(format.writtenRate / 1000.0) + " kHz";
      if (preset.perRateFolders) what += " (" + std::to_string(format.writtenRate) + "/)";
    }
    // Zero means no limit, here and for the seconds, and adds no words.
    if (preset.maxBytes)
      what += "; " +
              Say(language, Sentence::PresetUpToBytes, {Seconds(static_cast<double>(preset.maxBytes) / 1e6)});
    if (preset.maxSeconds)
      what += "; " + Say(language, Sentence::PresetUpToSeconds, {std::to_string(preset.maxSeconds)});
    list += line + Wrap(what, kConsoleWidth, kColumn) + "\n";
    list += std::string(kColumn, ' ') + Wrap(std::string(preset.source), kConsoleWidth, kColumn) + "\n";
  }
  return list;
}

std::string HelpText(Language language) {
  auto say = [language](Sentence sentence) { return Say(language, sentence); };
  auto paragraph = [](const std::string& text) { return Wrap(text, kConsoleWidth) + "\n"; };
  auto lines = [](const std::string& text, auto&& line) {
    std::size_t start = 0;
    // The test is <= so that the text after the last newline is passed on too: a, newline, b gives
    // two calls, and an empty text gives one call with an empty line.
    while (start <= text.size()) {
      std::size_t end = std::min(text.find('\n', start), text.size());
      line(std::string_view(text).substr(start, end - start));
      start = end + 1;
    }
  };
  std::string help = paragraph(say(Sentence::HelpAbout)) + "\n" + say(Sentence::HelpUsageHeading) + "\n";
  lines(say(Sentence::HelpUsage), [&](std::string_view line) { help += "  " + std::string(line) + "\n"; });
  help += "\n" + paragraph(say(Sentence::HelpNaming));
  if (kHasMedia)
    help += "\n" + paragraph(say(Sentence::HelpOtherFormats)) + "\n" +
            paragraph(say(Sentence::HelpTelephoneFormats));

  const std::string kind = say(Sentence::HelpKindName);
  const std::pair<std::string, Sentence> options[] = {
      {"-h, --help", Sentence::HelpHelp},
      {"--version", Sentence::HelpVersion},
      {"--to " + kind, kHasMedia ? Sentence::HelpTo : Sentence::HelpToStandard},
      {"--from " + kind, kHasMedia ? Sentence::HelpFrom : Sentence::HelpFromStandard},
      {"--for " + say(Sentence::HelpSystemName), Sentence::HelpFor},
      {"-o, --output " + say(Sentence::HelpOutputName), Sentence::HelpOutput},
      {"-d, --dir " + say(Sentence::HelpDirectoryName), Sentence::HelpDirectory},
      {"-j, --jobs N", Sentence::HelpJobs},
      {"-f, --force", Sentence::HelpForce},
      {"-q, --quiet", Sentence::HelpQuiet},
      {"--strict", Sentence::HelpStrict},
      {"--hq", Sentence::HelpHq},
      {"--normalize", Sentence::HelpNormalize},
      {"--level DB", Sentence::HelpLevel},
  };
  help += "\n" + say(Sentence::HelpOptionsHeading) + "\n";
  for (const auto& [name, description] : options) {
    std::string line = "  " + name;
    // At least two blanks must separate name and description. A line of 28 characters gets exactly
    // two; one of 29 sends the description to the next line.
    line += CharCount(line) + 1 < kOptionColumn ? std::string(kOptionColumn - CharCount(line), ' ')
                                                : "\n" + std::string(kOptionColumn, ' ');
    help += line + Wrap(say(description), kConsoleWidth, kOptionColumn) + "\n";
  }

  help += "\n" + say(Sentence::HelpExamplesHeading) + "\n";
  auto example = [&](std::string_view line) {
    const std::size_t bar = line.find('\t');
    std::string command = "  " + std::string(line.substr(0, bar));
    const std::string_view what = bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
    // Explanations line up at column 40. A command of 45 characters is past that, so max gives 46
    // and one blank is left.
    if (!what.empty())
      command += std::string(std::max<std::size_t>(40, CharCount(command) + 1) - CharCount(command), ' ');
    help += command + std::string(what) + "\n";
  };
  lines(say(Sentence::HelpExamples), example);
  if (kHasMedia) lines(say(Sentence::HelpOtherExamples), example);
  help += "\n" + paragraph(say(Sentence::HelpClosing));
  return help;
}

// CLI11's own errors, in the user's words where msgwav knows what they mean.
std::string ParseErrorText(const CLI::ParseError& e, const CLI::App& app, Language language) {
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    std::string extras;
    for (const std::string& extra : app.remaining()) extras += (extras.empty() ? "" : " ") + extra;
    return Say(language, Sentence::UnknownArgument, {extras});
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    // CLI11 puts the option's name before a colon in this message; should there be none, find
    // gives npos and the whole text is kept.
    const std::string what = e.what();
    return Say(language, Sentence::NeedsValue, {what.substr(0, what.find(':'))});
  }
  return Say(language, Sentence::UnreadableCommandLine, {e.what()});
}

std::string UsageText(const std::string& problem, Language language) {
  return "msgwav: " + problem + "\n" + Say(language, Sentence::UsageHint) + "\n";
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                             Language language) {
  CLI::App app("", "msgwav");
  // Called without a name, this removes CLI11's own help flag, which would clash with the -h and
  // --help added below.
  app.set_help_flag();
  Request request;
  request.language = language;
  Options options;
  bool help = false, version = false;
  // Taken as plain strings, so that a bad number or kind is refused by the Checked functions in
  // the user's language and not by CLI11.
  std::string to, from, jobs, system, level;
  app.add_option("FILE", request.files);
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  app.add_option("--to", to);
  app.add_option("--from", from);
  app.add_option("--for", system);
  app.add_option("-o,--output", request.output);
  app.add_option("-d,--dir", request.directory);
  app.add_option("-j,--jobs", jobs);
  app.add_flag("-f,--force", options.force);
  app.add_flag("-q,--quiet", options.quiet);
  app.add_flag("--strict", request.settings.strict);
  app.add_flag("--hq", request.settings.hq);
  app.add_flag("--normalize", request.settings.normalize);
  app.add_option("--level", level);

  try {
    // This overload of parse takes the arguments from the back of the vector. In the given order,
    // input and output would change places.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    err << UsageText(ParseErrorText(e, app, language), language);
    return {std::nullopt, kUsageErrorStatus};
  }
  // Help, version and the system list come ahead of the checks, so they work even beside options
  // that those would refuse.
  if (help) {
    out << HelpText(language);
    return {std::nullopt, 0};
  }
  if (version) {
    out << "msgwav " MSGWAV_VERSION "\n";
    return {std::nullopt, 0};
  }
  if (Lower(system) == "list") {
    out << PresetList(language);
    return {std::nullopt, 0};
  }
  try {
    const Settings& settings = request.settings;
    // Set before the checks that ask for it; settings refers to the same object and sees the new
    // value. The strict flag is already final, which CheckedKind needs for its list of kinds.
    if (!level.empty()) request.settings.level = CheckedLevel(request, level);
    if (settings.strict && (settings.hq || settings.normalize || settings.level))
      Refuse(request, Sentence::StrictAlone);
    if (settings.normalize && settings.level) Refuse(request, Sentence::LevelOrNormalize);
    if (!kHasMedia && settings.hq) Refuse(request, Sentence::NoHq);
    request.to = CheckedKind(request, "--to", to, true);
    request.from = CheckedKind(request, "--from", from, false);
    // hardware_concurrency may return 0 when the number is not known, and max turns that into one
    // thread.
    options.parallel =
        jobs.empty() ? std::max(1u, std::thread::hardware_concurrency()) : CheckedJobs(request, jobs);
    request.hasOutput = app.count("--output") > 0;
    request.files = ExpandWildcards(request.files);
    if (!system.empty()) {
      request.preset = PresetNamed(Lower(system));
      if (!request.preset) {
        std::string known;
        for (const Preset& preset : kPresets) known += (known.empty() ? "" : ", ") + std::string(preset.name);
        Refuse(request, Sentence::UnknownSystem, {system, known});
      }
    }
    options.jobs = PlanJobs(request, options.directories);
  } catch (const UsageError& e) {
    err << UsageText(e.text(), language);
    return {std::nullopt, kUsageErrorStatus};
  }
  return {std::move(options), 0};
}
