// The checks of a conversion's two paths before either is opened, the same
// for every front end; each says what it finds in its own words.
#pragma once

#include "file_status.h"

enum class PathProblem {
  None,
  InputMissing,  // or a directory
  SameFile,      // writing the output would empty the input
  OutputIsDirectory,
  OutputExists,       // a file that the user has not agreed to replace
  OutputNotWritable,  // one that the user agreed to replace, but may not write
};

// `replace`: the user agreed to replace an existing output. A device or a
// pipe at the output's path is written into, not replaced.
inline PathProblem CheckPaths(const FileStatus& input, const FileStatus& output, bool replace) {
  if (input.kind == FileKind::Missing || input.kind == FileKind::Directory) return PathProblem::InputMissing;
  if (SameFile(output, input)) return PathProblem::SameFile;
  if (output.kind == FileKind::Directory) return PathProblem::OutputIsDirectory;
  if (output.kind == FileKind::Regular) {
    if (!replace) return PathProblem::OutputExists;
    if (!output.writable) return PathProblem::OutputNotWritable;
  }
  return PathProblem::None;
}
