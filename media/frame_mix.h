// Decoded frames to the values the rate converter takes: each frame's
// channels mixed to one value on the 16-bit scale, as the WAV source mixes
// them, so that the samples of a 16-bit WAV file give the same values in
// any format that holds them exactly.
//
// Each sample is first brought to the 16-bit scale by its kind:
//   8-bit unsigned (v - 128) * 256; 16-bit v; 32-bit v / 65536 (24-bit
//   samples come as v << 8, and so keep their fraction); 64-bit v / 2^48;
//   float and double v * 32768.
// Then one channel is its value; two are added, not averaged (as doubles:
// exact for 16-bit values); more are summed in order and the sum times 2
// divided by their number, so that a voice on every channel is as loud as
// on both channels of a stereo file.
// Nothing is saturated here, except that float samples beyond 65536 times
// full scale are held there and NaN is 0: past that the filter's sums
// would lose all meaning (infinity less infinity), and no sound is there.
#pragma once

struct AVFrame;

// Writes the values of frames [first, first + count) of `frame`.
using FrameMixer = void (*)(const AVFrame& frame, int first, int count, double* values);

// The mixer for a frame's sample format (an AVSampleFormat); null for a
// format it does not read.
FrameMixer MixerFor(int sampleFormat);
