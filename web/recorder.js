'use strict';

// The microphone's sound, gathered in the audio thread: an AudioWorklet
// module, which greeting.js loads from this function's text as a data: URL (a
// page opened from disk may load a worklet from no file).
function msgwavRecorderWorklet() {
  // About a tenth of a second at 48 kHz: the level shows that often.
  const POST_FRAMES = 4096;

  class MsgwavRecorder extends AudioWorkletProcessor {
    constructor() {
      super();
      this.blocks = [];
      this.frames = 0;
      this.peak = 0;
      this.port.onmessage = () => this.post(true);  // any message: the last block, now
    }

    process(inputs) {
      const input = inputs[0];
      if (input && input.length > 0) {
        this.blocks.push(input.map((channel) => channel.slice()));
        this.frames += input[0].length;
        for (const channel of input) {
          for (const v of channel) this.peak = Math.max(this.peak, Math.abs(v));
        }
        if (this.frames >= POST_FRAMES) this.post(false);
      }
      return true;
    }

    // The frames gathered, as one plane per channel of the first block.
    post(last) {
      const channels = this.blocks.length ? this.blocks[0].length : 0;
      const planes = Array.from({ length: channels }, () => new Float32Array(this.frames));
      let at = 0;
      for (const block of this.blocks) {
        planes.forEach((plane, c) => plane.set(block[Math.min(c, block.length - 1)], at));
        at += block[0].length;
      }
      this.port.postMessage({ planes, peak: this.peak, last }, planes.map((plane) => plane.buffer));
      this.blocks = [];
      this.frames = 0;
      this.peak = 0;
    }
  }

  registerProcessor('msgwav-recorder', MsgwavRecorder);
}

// The bytes of a float WAV file of the recording ({planes: [Float32Array], rate}),
// for the browser to play.
function floatWav({ planes, rate }) {
  const channels = planes.length;
  const frames = planes[0].length;
  const buffer = new ArrayBuffer(44 + frames * channels * 4);
  const view = new DataView(buffer);
  const text = (at, s) => [...s].forEach((c, i) => view.setUint8(at + i, c.charCodeAt(0)));
  text(0, 'RIFF');
  view.setUint32(4, buffer.byteLength - 8, true);
  text(8, 'WAVEfmt ');
  view.setUint32(16, 16, true);
  view.setUint16(20, 3, true);
  view.setUint16(22, channels, true);
  view.setUint32(24, rate, true);
  view.setUint32(28, rate * channels * 4, true);
  view.setUint16(32, channels * 4, true);
  view.setUint16(34, 32, true);
  text(36, 'data');
  view.setUint32(40, frames * channels * 4, true);
  const samples = new Float32Array(buffer, 44);
  for (let i = 0; i < frames; ++i) {
    for (let c = 0; c < channels; ++c) samples[i * channels + c] = planes[c][i];
  }
  return buffer;
}

// The page loads this file as a script; its tests require it in node.
if (typeof module === 'object' && module.exports) module.exports = { floatWav };
