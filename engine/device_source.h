// The source off a device: the whole message's codes, decoded a block at a
// time into 16-bit samples, with the step lines counting the samples left.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "devices.h"
#include "progress.h"
#include "stream_io.h"

// The samples of the device file `input`, from its size, and the input rewound
// to its start: the count must be known before anything is read, and the
// whole file is read whatever its position. convTooLarge when the size cannot
// be had or the count passes `limit`.
inline ConvResult MeasureDeviceSamples(std::FILE* input, DeviceFormat device, std::uint64_t limit,
                                       std::uint32_t& samples) {
  if (!engine_io::Seek(input, 0, SEEK_END)) return convTooLarge;
  std::int64_t size = engine_io::Tell(input);
  if (size < 0 || !engine_io::Seek(input, 0, SEEK_SET)) return convTooLarge;
  std::uint64_t count = static_cast<std::uint64_t>(size) * Device(device).samplesPerByte;
  if (count > limit) return convTooLarge;
  samples = static_cast<std::uint32_t>(count);
  return convOk;
}

// Hands the `total` samples of the device file `input` (standing at its
// start) to out(samples, count), stopping early with convWriteError once
// out.Failed(), or with convReadError once the file gives fewer bytes than
// `total` asks for: it shrank or failed while it was read.
template <class Out>
ConvResult DecodeDeviceFile(std::FILE* input, DeviceFormat device, std::uint32_t total, engine_io::Log& log,
                            Out& out) {
  constexpr std::size_t kBlock = 32768;  // input bytes decoded at a time
  const Codec codec = Device(device).codec;
  const std::uint32_t perByte = Device(device).samplesPerByte;
  AdpcmState adpcm;
  engine_io::Progress progress(log, total, total / 200 * 2);
  std::uint32_t remaining = total;
  while (remaining > 0) {
    std::uint8_t codes[kBlock];
    std::int16_t samples[kBlock * 2];
    std::size_t wanted = std::min<std::uint32_t>(remaining / perByte, sizeof codes);
    std::size_t got = std::fread(codes, 1, wanted, input);
    if (codec == Codec::ImaAdpcm) {
      AdpcmDecodeBlock(codes, got, samples, adpcm);
    } else {
      ALawExpandBlock(codes, got, samples);  // the devices' other codec
    }
    out(samples, static_cast<int>(got * perByte));
    remaining -= static_cast<std::uint32_t>(got) * perByte;
    progress.Reach(remaining);
    if (got < wanted) return convReadError;
    if (out.Failed()) return convWriteError;
  }
  return convOk;
}
