#include "test_files.h"

#include <cstring>
#include <stdexcept>

#include "scratch_dir.h"

std::FILE* StreamOf(const Bytes& bytes) {
  std::FILE* f = TemporaryStream();
  if (!f) throw std::runtime_error("tmpfile failed");
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

Bytes ContentsOf(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  Bytes out;
  std::uint8_t buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0;)
    out.insert(out.end(), buffer, buffer + got);
  return out;
}

std::string TextOf(std::FILE* stream) {
  Bytes b = ContentsOf(stream);
  return std::string(b.begin(), b.end());
}

EngineRun Convert(const Bytes& input, Direction direction, DeviceFormat device) {
  std::FILE* in = StreamOf(input);
  std::FILE* out = TemporaryStream();
  std::FILE* log = TemporaryStream();
  EngineRun c;
  c.result = ConvertFile(in, out, Conversion{direction, device}, log);
  c.output = ContentsOf(out);
  c.log = TextOf(log);
  std::fclose(in);
  std::fclose(out);
  std::fclose(log);
  return c;
}

std::vector<std::int16_t> WavSamples(const Bytes& wav) {
  std::vector<std::int16_t> samples;
  for (std::size_t i = 44; i + 1 < wav.size(); i += 2)
    samples.push_back(static_cast<std::int16_t>(wav[i] | wav[i + 1] << 8));
  return samples;
}
