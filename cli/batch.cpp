/*
 * Screens the whole list for path clashes before any job starts, then lets several threads draw
 * job numbers from one atomic counter. A clashing job is not converted; the clash becomes its
 * outcome. Outcomes wait in slots by job number, and one mutex guards both the slots and the
 * reports.
 */
#include "batch.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "file_status.h"
#include "temp_files.h"

std::vector<std::string> FindClashes(const std::vector<Job>& jobs, Language language) {
  std::vector<std::string> clashes(jobs.size());
  std::multimap<std::string, std::size_t> inputs;
  for (std::size_t i = 0; i < jobs.size(); ++i) inputs.emplace(ComparablePath(jobs[i].input), i);
  std::map<std::string, std::size_t> outputs;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    std::string output = ComparablePath(jobs[i].output);
    auto [earlier, first] = outputs.emplace(output, i);
    if (!first) {
      clashes[i] = Say(language, Sentence::OutputTwice, {jobs[i].output, jobs[earlier->second].input});
      continue;
    }
    // Its own input is the same-file check's business.
    auto [from, to] = inputs.equal_range(output);
    if (std::any_of(from, to, [i](const auto& reader) { return reader.second != i; })) {
      clashes[i] = Say(language, Sentence::OutputIsInput, {jobs[i].output});
    }
  }
  return clashes;
}

void RunJobs(const Options& options, Language language, std::FILE* log, const ReportFn& report) {
  const std::vector<Job>& jobs = options.jobs;
  std::vector<std::string> clashes = FindClashes(jobs, language);
  std::vector<std::optional<JobOutcome>> outcomes(jobs.size());
  std::atomic<std::size_t> next{0};
  std::mutex reporting;
  std::size_t reported = 0;

  auto work = [&] {
    for (std::size_t i; (i = next++) < jobs.size();) {
      JobOutcome outcome =
          clashes[i].empty() ? ConvertJob(jobs[i], options.force, language, log) : JobOutcome{false, clashes[i]};
      std::lock_guard lock(reporting);
      outcomes[i] = std::move(outcome);
      // If job 2 ends before job 1, it waits in its slot; the thread that finishes job 1 then
      // reports both.
      for (; reported < jobs.size() && outcomes[reported]; ++reported) {
        report(reported, *outcomes[reported]);
      }
    }
  };
  std::size_t threads =
      std::min<std::size_t>({std::max(options.parallel, 1u), jobs.size(), std::size_t{kMaxTempFiles}});
  // This thread takes a share too, so a single file starts no thread at all.
  std::vector<std::jthread> helpers;
  // With -j 8 and three jobs, at most two helpers start. They are joined when the vector is
  // destroyed, which comes before the locals they use by reference, as it was declared last.
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
}
