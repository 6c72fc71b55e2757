// DecoderSource over any bytes, read to the end: besides no crash, leak or
// sanitizer report, every promise of the stage holds: a reason exactly when
// it fails, rate and channels within bounds, whole blocks until the last,
// values the filter can take, and counts that add up.
#include <cmath>
#include <cstdint>
#include <vector>

#include "callback_stream.h"
#include "decoder_source.h"
#include "fuzz_check.h"

namespace {

// A few bytes can decode to minutes (a FLAC frame of constant samples holds
// 65535 of them); beyond this the rest of a stream is the same work again.
constexpr std::uint64_t kMaxFrames = 1 << 20;

// Float samples are held at 65536 times full scale, and two channels add.
constexpr double kLargestValue = 2 * 2147483648.0;

void CheckOutcome(const DecoderSource& source) {
  const DecodeFailure& failure = source.Failure();
  FUZZ_CHECK((failure.reason == MediaReason::None) == (source.Result() == convOk));
  FUZZ_CHECK(failure.name.find('\n') == std::string::npos && failure.name.size() <= 80);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::vector<double> values(kBlockFrames);
  MemoryInput in(data, size);
  DecoderSource source(in.get());
  CheckOutcome(source);
  if (!source.Opened()) {
    FUZZ_CHECK(source.Result() != convOk);
    FUZZ_CHECK(source.Read(values.data()) == 0);
    return 0;
  }
  FUZZ_CHECK(source.Rate() >= DecoderSource::kMinRate && source.Rate() <= DecoderSource::kMaxRate);
  FUZZ_CHECK(source.Channels() >= 1 && source.Channels() <= DecoderSource::kMaxChannels);

  std::uint64_t read = 0;
  bool shortBlock = false;
  while (read < kMaxFrames) {
    const int count = source.Read(values.data());
    FUZZ_CHECK(count >= 0 && count <= kBlockFrames);
    if (count == 0) break;
    FUZZ_CHECK(!shortBlock);
    shortBlock = count < kBlockFrames;
    for (int i = 0; i < count; ++i) {
      FUZZ_CHECK(std::isfinite(values[i]) && std::fabs(values[i]) <= kLargestValue);
    }
    read += static_cast<std::uint64_t>(count);
    FUZZ_CHECK(source.FramesRead() == read);
    FUZZ_CHECK(source.FrameCount() >= read);
  }
  CheckOutcome(source);
  if (read < kMaxFrames && source.Result() == convOk) {
    FUZZ_CHECK(source.CountIsExact());
    FUZZ_CHECK(source.FrameCount() == read);
    FUZZ_CHECK(source.Unread() == 0);
  }
  return 0;
}
