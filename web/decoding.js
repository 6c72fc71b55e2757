'use strict';

// Decodes a recording at its own rate, into one plane of floats a channel;
// `cut` where it ends well before its header says.
async function decodeRecording(buffer) {
  const format = recordingFormat(buffer);
  const rate = decodingRate(format);
  const context = new OfflineAudioContext(1, 1, rate);
  const decoded = await context.decodeAudioData(buffer);
  const planes = [];
  for (let c = 0; c < decoded.numberOfChannels; ++c) {
    const plane = new Float32Array(decoded.length);
    decoded.copyFromChannel(plane, c);
    planes.push(plane.buffer);
  }
  return {
    planes,
    rate: decoded.sampleRate,
    whole16: Boolean(format.whole16) && format.rate === rate,
    cut: cutShort(format, decoded.length / decoded.sampleRate),
  };
}
