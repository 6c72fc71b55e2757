// The conversion engine's public interface: the shared types and the one entry.
#pragma once

#include <cstdint>
#include <cstdio>

// What ConvertFile returns. The values are stable: the window and the command
// line choose their messages by them.
enum ConvResult : int {
  convOk = 0,
  convReadError = 102,     // reading the input failed or it ended early
  convWriteError = 103,    // writing the output failed
  convNotWav = 201,        // no RIFF/WAVE header
  convUnknownCodec = 202,  // format chunk names something other than PCM
  convDamaged = 203,       // chunk structure or sample data cut short or unusable
  convTooLarge = 204,      // input beyond the 32-bit size fields, or its size unknown
};

// Both device families play their messages at this rate.
inline constexpr std::uint32_t kDeviceRate = 8000;

// Which device family a conversion involves; every value other than
// dfTR62XX is taken as dfMB17X.
enum DeviceFormat : int {
  dfTR62XX = 0,  // 4-bit IMA ADPCM, ".tr"
  dfMB17X = 1,   // 8-bit A-law, ".mb"
};

// IMA ADPCM predictor state, one per coded stream.
struct AdpcmState {
  std::int16_t predicted = 0;
  std::int32_t index = 0;
};

// The 16-byte PCM record at the start of a "fmt " chunk body.
struct WavFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
};

// Converts the whole of `input` into `output`, both opened by the caller in
// binary mode and left open. toWav != 0: device file -> WAV; toWav == 0:
// WAV -> device file. The progress and total-time lines go to standard output.
ConvResult ConvertFile(std::FILE* input, std::FILE* output, int toWav, int device);

// The same, with the progress and total-time lines sent to `log` instead;
// nullptr sends them nowhere. Safe to run on several threads at once.
ConvResult ConvertFile(std::FILE* input, std::FILE* output, int toWav, int device,
                       std::FILE* log);
