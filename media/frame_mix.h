// Decoded frames to the values the rate converter takes: each frame's
// samples brought to the 16-bit scale by their kind and its channels mixed,
// both by the rules every source follows (engine/channel_mix.h).
#pragma once

struct AVFrame;

// Writes the values of frames [first, first + count) of `frame`.
using FrameMixer = void (*)(const AVFrame& frame, int first, int count, double* values);

// The mixer for a frame's sample format (an AVSampleFormat); null for a
// format it does not read.
FrameMixer MixerFor(int sampleFormat);
