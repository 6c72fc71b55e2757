'use strict';

// The WAV file the page makes of a greeting from the microphone, in node:
// the float samples as they came, interleaved, under a float WAV header.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { floatWav } = require('../recorder.js');

// The header as a float WAV file has it, written out field by field.
function expectedHeader(channels, frames, rate) {
  const b = Buffer.alloc(44);
  b.write('RIFF', 0, 'latin1');
  b.writeUInt32LE(36 + frames * channels * 4, 4);
  b.write('WAVEfmt ', 8, 'latin1');
  b.writeUInt32LE(16, 16);
  b.writeUInt16LE(3, 20);  // IEEE float
  b.writeUInt16LE(channels, 22);
  b.writeUInt32LE(rate, 24);
  b.writeUInt32LE(rate * channels * 4, 28);
  b.writeUInt16LE(channels * 4, 32);
  b.writeUInt16LE(32, 34);
  b.write('data', 36, 'latin1');
  b.writeUInt32LE(frames * channels * 4, 40);
  return b;
}

// Channels of `frames` samples, each channel and frame its own value, some
// beyond full scale, which a float file keeps.
const planes = (channels, frames) => Array.from({ length: channels },
  (_, c) => Float32Array.from({ length: frames }, (__, i) => Math.sin(i * 0.7 + c) * (1 + c * 0.25)));

for (const [what, channels, frames, rate] of [
  ['one sample', 1, 1, 8000],
  ['mono', 1, 4801, 48000],
  ['stereo, an odd number of frames', 2, 11, 44100],
  ['three channels', 3, 7, 22050],
  ['no samples at all: the header alone', 1, 0, 16000],
]) {
  test(`float WAV: ${what}`, () => {
    const input = planes(channels, frames);
    const file = Buffer.from(floatWav({ planes: input, rate }));
    assert.equal(file.length, 44 + frames * channels * 4);
    assert.ok(file.subarray(0, 44).equals(expectedHeader(channels, frames, rate)), 'header');
    for (let i = 0; i < frames; ++i) {
      for (let c = 0; c < channels; ++c) {
        assert.equal(file.readFloatLE(44 + (i * channels + c) * 4), input[c][i], `frame ${i}, channel ${c}`);
      }
    }
  });
}
