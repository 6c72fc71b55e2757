/*
 * Converts a WAV file to device data one sample at a time in double arithmetic, as a reference to
 * compare the engine with. After the header, two frames prime an interpolator that moves between
 * the input rate and 8000 Hz. Each pass of the loop may produce a sample, which is clamped and
 * encoded, and may then read and filter another frame. An early return keeps the samples, bytes
 * and log gathered so far.
 */
#include "reference_path.h"

#include <cstdarg>

#include "adpcm.h"
#include "alaw.h"
#include "resample.h"
#include "wav_reader.h"

namespace {

// What one interpolation step did; the caller tests the two bits separately.
enum StepResult : int {
  stepNeedFrame = 1,
  stepProduced = 2,
};

// The step as the formula has it: the weight of earlierValue first, then its
// sign decides.
int InterpolateStep(double periodIn, double periodOut, double& clockIn, double& clockOut, double laterValue,
                    double earlierValue, double& outValue) {
  // How far the output instant lies before laterValue, in input periods. At 16000 Hz the first
  // call has e = 1 and gives earlierValue; the next has e = -1 and asks for a frame, after which e
  // = 0 gives laterValue.
  double e = (clockIn - clockOut) / periodIn;
  if (e >= 0) {
    outValue = (1 - e) * laterValue + e * earlierValue;
    clockOut = clockOut + periodOut;
    return stepProduced;
  }
  clockIn = clockIn + periodIn;
  return stepNeedFrame;
}

void Print(std::string& log, const char* format, ...) {
  char line[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  log += line;
}

// One channel's sample, written out rather than taken from the engine, which
// it checks: 8 bits or fewer are unsigned bytes, wider samples are read from
// their two lowest-order bytes.
std::int32_t DecodePcmSample(const std::uint8_t* sample, std::uint16_t bitsPerSample) {
  // Centres the unsigned byte and scales it to 16 bits: 128 gives 0, 255 gives 32512 and 0 gives
  // -32768.
  if (bitsPerSample <= 8) return (sample[0] - 128) * 256;
  return static_cast<std::int16_t>(sample[0] | sample[1] << 8);
}

// `frame` holds kMaxBlockAlign bytes, those beyond blockAlign zero.
std::int32_t MixFrame(const std::uint8_t* frame, const WavFormat& format) {
  const std::int32_t first = DecodePcmSample(frame, format.bitsPerSample);
  if (format.channels != 2) return first;
  // The sum of two channels can reach 65534, beyond 16 bits; it is clamped only when a sample is
  // produced.
  return first + DecodePcmSample(frame + format.blockAlign / 2, format.bitsPerSample);
}

}  // namespace

ConvResult ReadWavFrame(std::FILE* input, const WavFormat& format, double& value) {
  std::uint8_t frame[kMaxBlockAlign] = {};
  // Must precede the read, which would otherwise run past the fixed buffer.
  if (format.blockAlign > kMaxBlockAlign) return convDamaged;
  if (std::fread(frame, 1, format.blockAlign, input) != format.blockAlign) {
    return std::ferror(input) ? convReadError : convDamaged;
  }
  value = MixFrame(frame, format);
  return convOk;
}

ReferenceRun ReferenceWavToDevice(std::FILE* input, DeviceFormat device) {
  ReferenceRun run{};
  AdpcmState adpcm{0, 0};
  WavFormat format;
  std::uint32_t frameCount = 0;
  run.result = ReadWavHeader(input, format, frameCount);
  if (run.result != convOk) return run;
  std::uint32_t remaining = frameCount;
  std::uint32_t totalSeconds = frameCount / format.sampleRate;
  Print(run.log, "Sampling rate: %u\r\n", format.sampleRate);
  const FirRow* filter = ChooseFilter(format.sampleRate);
  // The first two frames bypass the filter and do not enter this history, which starts as silence.
  double history[16] = {};
  double periodIn = 1.0 / format.sampleRate;
  double periodOut = 0.000125;
  double earlierValue, laterValue, outValue = 0;
  if ((run.result = ReadWavFrame(input, format, earlierValue)) != convOk) return run;
  --remaining;
  if (remaining == 0) {
    // A single frame stands in for both ends of the interpolation.
    laterValue = earlierValue;
  } else {
    if ((run.result = ReadWavFrame(input, format, laterValue)) != convOk) return run;
    --remaining;
  }
  double clockIn = periodIn, clockOut = 0.0;
  std::uint32_t total = remaining;
  std::int32_t k = 99;
  Print(run.log, "\r\nProgress: 0%%");
  std::int32_t produced = 0;
  std::uint8_t pending = 0;
  for (;;) {
    int step;
    // At 8000 Hz each pass emits a frame and asks for another, and the last one loaded is not
    // emitted: 4000 frames give 3999 samples.
    if (format.sampleRate == 8000) {
      outValue = earlierValue;
      step = stepNeedFrame | stepProduced;
    } else {
      step = InterpolateStep(periodIn, periodOut, clockIn, clockOut, laterValue, earlierValue, outValue);
    }
    if (step & stepProduced) {
      std::int16_t sample = outValue > 32767.0    ? 32767
                            : outValue < -32768.0 ? -32768
                                                  : static_cast<std::int16_t>(static_cast<int>(outValue));
      run.samples.push_back(sample);
      ++produced;
      if (device != dfTR62XX) {
        run.device.push_back(ALawCompressSample(sample));
      } else {
        std::uint8_t code = AdpcmEncodeSample(sample, adpcm);
        // produced is already counted up, so an odd count means the first of a pair, held in the
        // high four bits. The byte is stored only with the second: three samples give one byte.
        if (produced % 2) {
          pending = static_cast<std::uint8_t>((code << 4) & 0xF0);
        } else {
          pending = static_cast<std::uint8_t>(pending | (code & 0x0F));
          run.device.push_back(pending);
        }
      }
    }
    // Comes after the output step, which still needs the old pair of values.
    if (step & stepNeedFrame) {
      if (remaining == 0) break;
      --remaining;
      earlierValue = laterValue;
      if ((run.result = ReadWavFrame(input, format, laterValue)) != convOk) return run;
      if (filter) {
        for (int i = 0; i < 15; ++i) history[i] = history[i + 1];
        history[15] = laterValue;
        double sum = 0.0;
        // The 16 taps are symmetric, so eight coefficients serve them all, each on the sum of a
        // mirrored pair.
        for (int i = 0; i < 8; ++i) sum = sum + (history[i] + history[15 - i]) * (*filter)[i];
        laterValue = sum;
      }
      // k is the percentage still to read. With total 1050 the unit is 10 frames, so 1% prints at
      // 990 remaining and 100% at none. With a total of 1 to 99 the unit is zero, and the one line
      // printed, at the last frame, says 1%.
      if ((total / 100) * static_cast<std::uint32_t>(k) == remaining) {
        Print(run.log, "\rProgress: %d%%", 100 - k);
        --k;
      }
    }
  }
  Print(run.log, "\r\nTotal time: %um %us\r\n", totalSeconds / 60, totalSeconds % 60);
  run.result = convOk;
  return run;
}
