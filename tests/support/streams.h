// Streams that hold bytes for a conversion: made from them, read back.
#pragma once

#include <cstdio>
#include <string>

#include "wav_files.h"

// A new temporary file open for reading and writing in binary mode, removed
// when it is closed. Windows' own tmpfile makes its files in the root of the
// current drive, under names that two processes can both take.
std::FILE* TemporaryStream();

// A temporary file holding `bytes`, positioned at its start.
std::FILE* StreamOf(const Bytes& bytes);

// Everything `stream` holds, from its start.
Bytes ContentsOf(std::FILE* stream);
std::string TextOf(std::FILE* stream);
