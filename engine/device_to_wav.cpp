/*
 * Measures the message first, because the WAV header carries the sample count and goes out ahead
 * of the samples, then streams each decoded block into the writer.
 */
#include "device_to_wav.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "device_source.h"
#include "stream_io.h"
#include "wav_writer.h"

using engine_io::BlockWriter;
using engine_io::Log;

ConvResult ConvertDeviceToWav(std::FILE* input, std::FILE* output, DeviceFormat device, Log& log,
                              std::uint32_t& totalSeconds) {
  std::uint32_t total = 0;
  if (ConvResult r = MeasureDeviceSamples(input, device, kMaxWavSamples, total); r != convOk) return r;
  // Whole seconds, the rest dropped: 20000 samples at 8000 Hz give 2.
  totalSeconds = total / kDeviceRate;

  BlockWriter writer(output);
  PutWavHeader(writer, total, kDeviceRate);
  log.Opening();
  struct {
    BlockWriter& writer;
    void operator()(std::int16_t* samples, int count) { PutWavSamples(writer, samples, count); }
    bool Failed() const { return writer.Failed(); }
  } out{writer};
  ConvResult result = DecodeDeviceFile(input, device, total, log, out);
  // The writer has failed already, so finishing it could save nothing.
  if (result == convWriteError) return result;
  // What was decoded before a read failure still reaches the file.
  bool finished = writer.Finish();
  // A read error outranks a failed finish, as it came first.
  if (result != convOk) return result;
  return finished ? convOk : convWriteError;
}
