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
