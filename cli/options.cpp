#include "options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <thread>
#include <utility>

#include "console.h"
#include "convert.h"
#include "file_names.h"
#include "file_status.h"

namespace {

enum class Kind { Wav, Tr, Mb };

constexpr const char* kKindNames[] = {"wav", "tr", "mb"};

const char* NameOf(Kind kind) { return kKindNames[static_cast<int>(kind)]; }

std::optional<Kind> KindFromName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (Kind kind : {Kind::Wav, Kind::Tr, Kind::Mb}) {
    if (name == NameOf(kind)) return kind;
  }
  return std::nullopt;
}

// The text after the last "." of the file name part, as the name functions see it.
std::optional<Kind> KindFromExtension(const std::string& path) {
  std::string name = ExtractFileName(path, kPathStyle);
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  return KindFromName(name.substr(dot + 1));
}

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
};

Kind InputKind(const Request& r, const std::string& input) {
  if (!r.from.empty()) return *KindFromName(r.from);
  if (auto kind = KindFromExtension(input)) return *kind;
  throw UsageError("cannot tell the kind of " + input + " from its name; name it with --from");
}

Kind OutputKind(const Request& r, const std::string& output) {
  if (!r.to.empty()) return *KindFromName(r.to);
  if (auto kind = KindFromExtension(output)) return *kind;
  throw UsageError("cannot tell the kind of " + output + " from its name; name it with --to");
}

Job MakeJob(const std::string& input, Kind from, Kind to, std::string output) {
  if ((from == Kind::Wav) == (to == Kind::Wav)) {
    std::string text = "cannot convert " + input + " from " + NameOf(from) + " to " + NameOf(to) +
                       ": one side must be wav, the other tr or mb";
    if (output.empty()) text += " (with --to every FILE is an input; name an output with -o)";
    throw UsageError(text);
  }
  Kind device = from == Kind::Wav ? to : from;
  Job job{input, std::move(output), to == Kind::Wav ? 1 : 0, device == Kind::Tr ? dfTR62XX : dfMB17X};
  if (job.output.empty()) {
    job.output =
        job.toWav ? MakeWavFileName(input, kPathStyle) : MakeDeviceFileName(input, job.device, kPathStyle);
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
    return {MakeJob(files[0], InputKind(r, files[0]), OutputKind(r, r.output), r.output)};
  }
  if (r.to.empty()) {
    if (!r.directory.empty()) throw UsageError("-d goes with --to");
    if (files.size() != 2) {
      throw UsageError("give INPUT and OUTPUT, or --to KIND and the inputs");
    }
    return {MakeJob(files[0], InputKind(r, files[0]), OutputKind(r, files[1]), files[1])};
  }
  if (files.empty()) throw UsageError("no INPUT given");
  std::vector<Job> jobs;
  for (const std::string& input : files) {
    Job job = MakeJob(input, InputKind(r, input), OutputKind(r, {}), {});
    job.output = InDirectory(r.directory, job.output);
    jobs.push_back(std::move(job));
  }
  return jobs;
}

// CLI11 prints one usage line; msgwav has three forms.
class Formatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App*, std::string) const override {
    return "\nUsage:\n"
           "  msgwav [OPTIONS] INPUT OUTPUT\n"
           "  msgwav [OPTIONS] --to KIND INPUT -o OUTPUT\n"
           "  msgwav [OPTIONS] --to KIND [-d DIR] INPUT...\n"
           "\n"
           "Without --to, the two FILEs are the input and the output, and their extensions\n"
           "(.wav, .tr, .mb, in any case) say what to convert. With --to, every FILE is an\n"
           "input and each output is named after it as msgwav-gui proposes: the base name\n"
           "cut to 12 characters, in the input's directory or in DIR; -o names the output of\n"
           "a single input instead.\n";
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
    "\n"
    "An existing output is replaced only with -f. Each output is written to a\n"
    "temporary file beside it and renamed into place once complete.\n"
    "Exit status: 0 when every file converted, 1 when any failed, 2 for a usage error.";

void Describe(CLI::App& app, Request& r, Options& o) {
  app.formatter(std::make_shared<Formatter>());
  app.footer(kFooter);
  app.set_version_flag("--version", "msgwav " MSGWAV_VERSION, "Print the version and exit");
  app.add_option("FILE", r.files, "INPUT OUTPUT; with --to, the inputs")->type_name("");
  auto kinds = CLI::IsMember({"wav", "tr", "mb"}, CLI::ignore_case);
  app.add_option("--to", r.to, "Kind of the outputs: tr, mb or wav")->type_name("KIND")->transform(kinds);
  app.add_option("--from", r.from, "Kind of the inputs, where their extensions don't say")
      ->type_name("KIND")
      ->transform(kinds);
  app.add_option("-o,--output", r.output, "Output of the single INPUT, instead of the proposed name")
      ->type_name("OUTPUT");
  app.add_option("-d,--dir", r.directory, "Directory for the proposed outputs, with --to")
      ->type_name("DIR")
      ->check([](const std::string& dir) {
        return StatusOf(dir).kind == FileKind::Directory ? "" : "no directory " + dir;
      });
  app.add_option("-j,--jobs", o.parallel, "Convert up to N files at once (default: one per core)")
      ->type_name("N")
      ->check([](const std::string& n) {
        bool positive = n.find_first_not_of("0123456789") == std::string::npos &&
                        n.find_first_not_of('0') != std::string::npos;
        return positive ? "" : "N must be a whole number from 1 up, not " + n;
      });
  app.add_flag("-f,--force", o.force, "Replace existing outputs");
  app.add_flag("-q,--quiet", o.quiet, "Print nothing on standard output");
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
    request.files = ExpandWildcards(request.files);
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, app.exit(e, out, err) == 0 ? 0 : kUsageErrorStatus};
  }
  try {
    options.jobs = PlanJobs(request);
  } catch (const UsageError& e) {
    err << UsageText(e.text());
    return {std::nullopt, kUsageErrorStatus};
  }
  return {std::move(options), 0};
}
