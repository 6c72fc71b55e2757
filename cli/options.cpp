#include "options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <thread>
#include <utility>

#include "console.h"
#include "convert.h"
#include "file_names.h"

namespace {

// What a file holds: a device's messages ("tr", "mb"), or audio: "wav", one
// of the other formats msgwav writes, or any other name, whose content then
// decides how it is read.
struct Kind {
  bool device = false;
  std::string name;
};

constexpr const char* kOtherFormats[] = {"mp3", "flac", "ogg", "opus", "m4a"};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsOtherFormat(const std::string& name) {
  return std::find(std::begin(kOtherFormats), std::end(kOtherFormats), name) != std::end(kOtherFormats);
}

Kind NamedKind(const std::string& name) {
  std::string lower = Lower(name);
  return {lower == "tr" || lower == "mb", lower};
}

bool IsStandardKind(const std::string& name) { return name == "wav" || name == "tr" || name == "mb"; }

class UsageError {
 public:
  explicit UsageError(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

struct Request {
  std::vector<std::string> files;
  bool hasOutput = false;
  std::string output;
  std::string directory;
  std::string to;
  std::string from;
  JobSettings settings;
};

// Other formats are read where the standard ones are not asked for alone.
bool ReadsOtherFormats(const Request& r) { return kHasMedia && !r.settings.strict; }

Kind InputKind(const Request& r, const std::string& input) {
  if (!r.from.empty()) return NamedKind(r.from);
  if (input == kStandardStream) {
    if (!ReadsOtherFormats(r)) throw UsageError("name the kind of standard input with --from");
    return {false, "wav"};  // audio, by its content
  }
  std::string extension = LowerExtension(input, kPathStyle);
  if (IsStandardKind(extension)) return NamedKind(extension);
  if (!ReadsOtherFormats(r)) throw UsageError("cannot tell the kind of " + input + " from its name; name it with --from");
  return {false, extension};
}

Kind OutputKind(const Request& r, const std::string& output) {
  if (!r.to.empty()) return NamedKind(r.to);
  if (output == kStandardStream) throw UsageError("name the kind of standard output with --to");
  std::string extension = LowerExtension(output, kPathStyle);
  if (IsStandardKind(extension) || (ReadsOtherFormats(r) && IsOtherFormat(extension))) return NamedKind(extension);
  throw UsageError("cannot tell the kind of " + output + " from its name; name it with --to");
}

Job MakeJob(const Request& r, const std::string& input, const Kind& from, const Kind& to, std::string output) {
  if (from.device == to.device) {
    std::string text = "cannot convert " + input + " from " + from.name + " to " + to.name +
                       ": one side must be tr or mb, the other wav or another audio format";
    if (output.empty()) text += " (with --to every FILE is an input; name an output with -o)";
    throw UsageError(text);
  }
  const Kind& device = from.device ? from : to;
  Job job{input, std::move(output), to.device ? 0 : 1, device.name == "tr" ? dfTR62XX : dfMB17X,
          to.device || to.name == "wav" ? std::string() : to.name};
  if (job.toWav && r.settings.ChangesChain()) throw UsageError("--hq and --normalize work on conversions towards tr or mb");
  if (job.output.empty()) {
    if (input == kStandardStream) throw UsageError("standard input has no name to make an output's from; name it with -o");
    job.output = job.toWav ? MakeAudioFileName(input, job.format.empty() ? "wav" : job.format, kPathStyle)
                           : MakeDeviceFileName(input, job.device, kPathStyle);
  }
  return job;
}

std::string InDirectory(const std::string& directory, const std::string& path) {
  if (directory.empty()) return path;
  std::string joined = directory;
  // "out/", and on Windows "C:", end in a separator already.
  if (!ExtractFileName(directory, kPathStyle).empty()) joined += kDirectorySeparator;
  return joined + ExtractFileName(path, kPathStyle);
}

std::vector<Job> PlanJobs(const Request& r) {
  const auto& files = r.files;
  if (r.hasOutput) {
    if (!r.directory.empty()) throw UsageError("-d names where proposed outputs go; it cannot go with -o");
    if (files.size() != 1) throw UsageError("-o OUTPUT takes exactly one INPUT");
    if (r.output.empty()) throw UsageError("-o names no file");
    return {MakeJob(r, files[0], InputKind(r, files[0]), OutputKind(r, r.output), r.output)};
  }
  if (r.to.empty()) {
    if (!r.directory.empty()) throw UsageError("-d goes with --to");
    if (files.size() != 2) {
      throw UsageError("give INPUT and OUTPUT, or --to KIND and the inputs");
    }
    return {MakeJob(r, files[0], InputKind(r, files[0]), OutputKind(r, files[1]), files[1])};
  }
  if (files.empty()) throw UsageError("no INPUT given");
  if (files.size() > 1 && std::find(files.begin(), files.end(), kStandardStream) != files.end()) {
    throw UsageError("standard input can only be converted on its own");
  }
  std::vector<Job> jobs;
  for (const std::string& input : files) {
    Job job = MakeJob(r, input, InputKind(r, input), OutputKind(r, {}), {});
    job.output = InDirectory(r.directory, job.output);
    jobs.push_back(std::move(job));
  }
  return jobs;
}

// Consoles are 80 columns wide unless the user made them wider, and a line of
// 80 would move the cursor to the next line by itself.
constexpr std::size_t kConsoleWidth = 79;

std::size_t CharCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// `text` in lines of at most `width` characters, broken between words; each
// line after the first starts with `indent` blanks. A word longer than a line
// has one to itself.
std::string Wrap(std::string_view text, std::size_t width, std::size_t indent) {
  std::string wrapped;
  std::size_t column = indent;
  while (!text.empty()) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    std::size_t end = std::min(text.find(' '), text.size());
    std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    if (column > indent && column + 1 + CharCount(word) > width) {
      wrapped += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (column > indent) {
      wrapped += ' ';
      ++column;
    }
    wrapped += word;
    column += CharCount(word);
  }
  return wrapped;
}

// CLI11 prints one usage line; msgwav has three forms. And CLI11 breaks no
// line, so the options' descriptions are wrapped here to fit a console.
class Formatter : public CLI::Formatter {
 public:
  std::string make_option(const CLI::Option* option, bool positional) const override {
    std::string name = "  " + make_option_name(option, positional) + make_option_opts(option);
    std::string description = make_option_desc(option);
    if (description.empty()) return name + "\n";
    name += CharCount(name) < column_width_ ? std::string(column_width_ - CharCount(name), ' ')
                                            : "\n" + std::string(column_width_, ' ');
    return name + Wrap(description, kConsoleWidth, column_width_) + "\n";
  }

  std::string make_usage(const CLI::App*, std::string) const override {
    std::string usage =
        "\nUsage:\n"
        "  msgwav [OPTIONS] INPUT OUTPUT\n"
        "  msgwav [OPTIONS] --to KIND INPUT -o OUTPUT\n"
        "  msgwav [OPTIONS] --to KIND [-d DIR] INPUT...\n"
        "\n" +
        Wrap("Without --to, the two FILEs are the input and the output, and their extensions "
             "(.wav, .tr, .mb, in any case) say what to convert. With --to, every FILE is an "
             "input and each output is named after it as msgwav-gui proposes: the base name "
             "cut to 12 characters, in the input's directory or in DIR; -o names the output of "
             "a single input instead.",
             kConsoleWidth, 0) +
        "\n";
    if (kHasMedia) {
      usage += "\n" +
               Wrap("Towards a device, the input may be any audio file: a WAV file that msgwav-gui "
                    "takes converts to its exact bytes; anything else (24-bit, float or extensible "
                    "WAV, AIFF, FLAC, MP3, Ogg Vorbis, Opus, M4A/AAC, AMR, the sound of a video) is "
                    "decoded with FFmpeg's libraries, its content deciding. Channels are mixed as "
                    "the WAV path mixes them: two are added, not averaged; more are summed and "
                    "scaled by 2/N. Off a device, the output may be .wav (16-bit, as msgwav-gui "
                    "writes it), .mp3, .flac, .ogg, .opus or .m4a. \"-\" is standard input, or with "
                    "-o standard output; their kinds come from --from and --to, or standard input's "
                    "from its content. Progress then goes to standard error.",
                    kConsoleWidth, 0) +
               "\n";
    }
    return usage;
  }
};

constexpr const char* kFooter =
    "Examples:\n"
    "  msgwav greeting.wav greeting.tr       WAV to TR62XX\n"
    "  msgwav greeting.tr greeting.wav       TR62XX to WAV\n"
    "  msgwav greeting.wav greeting.mb       WAV to MB17X\n"
    "  msgwav greeting.mb greeting.wav       MB17X to WAV\n"
    "  msgwav --to mb -d out *.wav           every WAV file to MB17X, into out/\n"
    "  msgwav --to wav -j 4 *.tr *.mb        every message to WAV, four at a time\n"
    "  msgwav --from tr --to wav rec.bin -o rec.wav\n"
#ifdef MSGWAV_HAS_MEDIA
    "  msgwav --hq memo.m4a greeting.mb      a phone's voice memo to MB17X\n"
    "  msgwav message.tr message.mp3         a message off the device to MP3\n"
    "  ffmpeg -i talk.mkv -f wav - | msgwav --to tr - -o talk.tr\n"
#endif
    "\n"
    "An existing output is replaced only with -f. Each output is written to a\n"
    "temporary file beside it and renamed into place once complete.\n"
    "Exit status: 0 when every file converted, 1 when any failed, 2 for a usage\n"
    "error.";

void Describe(CLI::App& app, Request& r, Options& o) {
  app.formatter(std::make_shared<Formatter>());
  app.footer(kFooter);
  app.set_version_flag("--version", "msgwav " MSGWAV_VERSION, "Print the version and exit");
  app.add_option("FILE", r.files, "INPUT OUTPUT; with --to, the inputs")->type_name("");
  std::vector<std::string> outputs = {"wav", "tr", "mb"};
  if (kHasMedia) outputs.insert(outputs.end(), std::begin(kOtherFormats), std::end(kOtherFormats));
  app.add_option("--to", r.to, kHasMedia ? "Kind of the outputs: tr, mb, wav, mp3, flac, ogg, opus or m4a"
                                         : "Kind of the outputs: tr, mb or wav")
      ->type_name("KIND")
      ->transform(CLI::IsMember(outputs, CLI::ignore_case));
  app.add_option("--from", r.from, "Kind of the inputs, where their names don't say: tr, mb, or wav for audio")
      ->type_name("KIND")
      ->transform(CLI::IsMember({"wav", "tr", "mb"}, CLI::ignore_case));
  app.add_option("-o,--output", r.output, "Output of the single INPUT, instead of the proposed name")
      ->type_name("OUTPUT");
  app.add_option("-d,--dir", r.directory, "Directory for the proposed outputs, with --to; made if missing")
      ->type_name("DIR");
  app.add_option("-j,--jobs", o.parallel, "Convert up to N files at once (default: one per core)")
      ->type_name("N")
      ->check([](const std::string& n) {
        bool positive = n.find_first_not_of("0123456789") == std::string::npos &&
                        n.find_first_not_of('0') != std::string::npos;
        return positive ? "" : "N must be a whole number from 1 up, not " + n;
      });
  app.add_flag("-f,--force", o.settings.force, "Replace existing outputs");
  app.add_flag("-q,--quiet", o.quiet, "Print nothing on standard output");
  app.add_flag("--strict", o.settings.strict,
               "Convert only what msgwav-gui converts (WAV, TR62XX, MB17X files), and refuse "
               "everything else with its message");
  app.add_flag("--hq", o.settings.hq,
               "Towards a device, resample with libsoxr's very-high-quality filter instead of "
               "msgwav-gui's: the band up to 3.4 kHz kept flat, nothing above it folded back. "
               "The bytes then differ from msgwav-gui's");
  app.add_flag("--normalize", o.settings.normalize,
               "Towards a device, raise or lower the level so that the loudest moment is at "
               "-1 dBFS (the input is read twice). The bytes then differ from msgwav-gui's");
}

// What the options ask of each other and of this build.
void CheckOptions(const JobSettings& settings) {
  const bool changesChain = settings.ChangesChain();
  if (settings.strict && changesChain) throw UsageError("--strict gives msgwav-gui's bytes; it cannot go with --hq or --normalize");
  if (!kHasMedia && changesChain) {
    throw UsageError("this msgwav is built without FFmpeg and libsoxr, so it has no --hq and no --normalize");
  }
}

std::string UsageText(const std::string& problem) {
  return "msgwav: " + problem + "\nRun 'msgwav --help' for the usage.\n";
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app(
      "msgwav converts voice messages between WAV files and the message files of\n"
      "TR62XX (.tr, 4-bit IMA ADPCM) and MB17X (.mb, 8-bit A-law) devices, 8000 Hz.",
      "msgwav");
  Request request;
  Options options;
  options.parallel = std::max(1u, std::thread::hardware_concurrency());
  Describe(app, request, options);
  app.failure_message([](const CLI::App*, const CLI::Error& e) { return UsageText(e.what()); });

  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
    request.hasOutput = app.count("--output") > 0;
    request.settings = options.settings;
    request.files = ExpandWildcards(request.files);
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, app.exit(e, out, err) == 0 ? 0 : kUsageErrorStatus};
  }
  try {
    CheckOptions(options.settings);
    if (options.settings.strict && IsOtherFormat(request.to)) throw UsageError("--strict writes only wav, tr and mb");
    options.jobs = PlanJobs(request);
    options.directory = request.directory;
  } catch (const UsageError& e) {
    err << UsageText(e.text());
    return {std::nullopt, kUsageErrorStatus};
  }
  return {std::move(options), 0};
}
