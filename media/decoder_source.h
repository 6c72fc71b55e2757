// The source stage for every input the standard WAV reader refuses: any
// container and codec FFmpeg's libraries read (MP3, FLAC, Ogg Vorbis, Opus,
// M4A/AAC, AMR, AIFF, 24-bit, float and extensible WAV, the sound of a
// video...), decoded from its best audio stream a block at a time.
//
// Each frame's channels are mixed to one value on the 16-bit scale by the
// one rule every source follows (engine/channel_mix.h), so that a file
// holding exactly a 16-bit WAV file's samples gives exactly that file's
// values, and so its device bytes.
//
// Damage ends the conversion. A packet that fails to decode (a damaged MP3
// frame, say) is not skipped as players skip it: a player's listener hears
// the gap at once, but here the first to hear it would be a caller, on the
// device. Like a WAV file cut short on the standard path, it fails with the
// place it was found ("the MP3 data is damaged at 12.3 s: ..."), so that
// the user can mend the file and convert it whole. FFmpeg's decoders still
// conceal what they can, and its demuxers step over junk between frames.
// For the same reason a stream that ends more than half a second before the
// length its header states (a truncated MP3 with a VBR header, say) fails
// as cut short, once its last frame has been read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "conversion.h"
#include "decode_failure.h"
#include "frame_mix.h"
#include "source.h"

class AudioDecoder;

class DecoderSource {
 public:
  using Value = double;

  // Streams outside these are refused with a reason.
  static constexpr int kMaxChannels = 64;
  static constexpr int kMinRate = 1000;
  static constexpr int kMaxRate = 1000000;

  // Reads the file `file` holds from where it stands (normally its start);
  // `file` must stay open while the source lives. The first block is decoded
  // here, so that a stream shorter than a block has its exact count at once.
  // The first source opened sets FFmpeg up for the whole process: its log
  // silenced, every problem coming back as Failure() instead, and no single
  // allocation above 128 MiB, whatever a hostile header asks for.
  explicit DecoderSource(std::FILE* file);
  ~DecoderSource();
  DecoderSource(DecoderSource&&) noexcept;
  DecoderSource& operator=(DecoderSource&&) noexcept;

  // False when the file could not be opened: Result() and Failure() say why,
  // and Read hands out nothing. Rate(), Channels() and the counts hold only
  // when it is true.
  bool Opened() const { return opened_; }

  // Up to kBlockFrames values; fewer only at the end of the stream or where
  // it failed, and 0 when nothing is left.
  int Read(double* values);
  // Frames not read yet, against the estimate until the count is exact.
  std::uint32_t Unread() const;
  // convOk while all is well and after the last frame; otherwise why the
  // stream stopped early or could not be opened.
  ConvResult Result() const { return failure_.code; }
  // What is wrong, for the front end to put into words; no reason while all is well.
  const DecodeFailure& Failure() const { return failure_; }

  // The decoded stream's sampling rate in Hz.
  std::uint32_t Rate() const { return rate_; }
  // Its channel count, as its first frame has it.
  int Channels() const { return channels_; }
  // The frame count: exact once CountIsExact(), which a stream shorter than
  // a block is from the start; until then estimated from the container's
  // duration, and at least the frames decoded so far. For progress only.
  std::uint32_t FrameCount() const;
  bool CountIsExact() const { return ended_; }
  // The frames handed out so far, for the total playing time.
  std::uint64_t FramesRead() const { return read_; }

 private:
  int Fill(double* values);
  bool NextFrame();
  DecodeFailure Check(const AVFrame& frame) const;
  void Finish();
  void Fail(DecodeFailure failure);

  std::unique_ptr<AudioDecoder> decoder_;
  const AVFrame* frame_ = nullptr;  // the decoded frame being handed out
  FrameMixer mix_ = nullptr;
  int used_ = 0;                    // its frames already mixed
  std::vector<double> firstBlock_;  // decoded on opening, not read yet
  std::uint64_t decoded_ = 0;       // frames in the AVFrames decoded so far
  std::uint64_t read_ = 0;
  std::uint64_t estimate_ = 0;
  std::uint32_t rate_ = 0;
  int channels_ = 0;
  bool opened_ = false;
  bool ended_ = false;
  DecodeFailure failure_;
};

static_assert(FrameSource<DecoderSource, double>);
