// The corpora's inputs and digests: made by integer arithmetic alone, so that
// they are the same bytes on every system, and hashed the same way.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "wav_files.h"

// A triangle wave whose frequency rises from 50 Hz to half the rate, loud
// enough to saturate, with noise over it: every stage has work to do.
std::vector<std::int16_t> CorpusSignal(std::uint32_t rate, std::size_t samples, std::uint64_t seed);

// Bytes of noise.
Bytes CorpusNoise(std::size_t count, std::uint64_t seed);

// FNV-1a over an output's bytes, then the lines its conversion printed.
std::uint64_t CorpusDigest(const Bytes& bytes, const std::string& text);

struct RecordedDigest {
  const char* name;
  std::uint64_t digest;
};

// The digests as a .inc file records them, a line each.
std::string DigestTable(const std::map<std::string, std::uint64_t>& digests);

// A line for each conversion whose digest is not the recorded one, or that
// is missing on either side; none when all agree.
std::vector<std::string> DigestDifferences(const std::map<std::string, std::uint64_t>& digests,
                                           std::span<const RecordedDigest> recorded);
