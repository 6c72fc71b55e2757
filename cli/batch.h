// Running many jobs at once, with their outcomes reported in the jobs' order.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "convert_job.h"
#include "options.h"

// For each job, why it must not run although its own paths are fine: its
// output is also that of an earlier job, or the input of another job. Empty
// when it may run. Paths are compared as ComparablePath gives them.
std::vector<std::string> FindClashes(const std::vector<Job>& jobs, Language language);

using ReportFn = std::function<void(std::size_t index, const JobOutcome& outcome)>;

// Runs every job on up to `parallel` threads. `report` is called once per job,
// in the jobs' order and never on two threads at once.
void RunJobs(const Options& options, Language language, std::FILE* log, const ReportFn& report);
