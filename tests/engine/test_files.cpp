/*
 * Runs ConvertFile on bytes through temporary streams, collecting result, output and log before
 * closing them, and decodes the samples of a written WAV file.
 */
#include "test_files.h"

#include <cstring>

EngineRun Convert(const Bytes& input, Direction direction, DeviceFormat device) {
  std::FILE* in = StreamOf(input);
  std::FILE* out = TemporaryStream();
  std::FILE* log = TemporaryStream();
  EngineRun c;
  c.result = ConvertFile(in, out, direction, device, log);
  c.output = ContentsOf(out);
  c.log = TextOf(log);
  std::fclose(in);
  std::fclose(out);
  std::fclose(log);
  return c;
}

std::vector<std::int16_t> WavSamples(const Bytes& wav) {
  std::vector<std::int16_t> samples;
  // A file of 44 bytes or fewer gives no samples; an odd last byte is dropped.
  for (std::size_t i = 44; i + 1 < wav.size(); i += 2)
    samples.push_back(static_cast<std::int16_t>(wav[i] | wav[i + 1] << 8));
  return samples;
}
