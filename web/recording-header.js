'use strict';

// What a recording's own header states: its sampling rate (0 where it is not
// found), whether its samples are 16-bit whole numbers, and its length in
// seconds where a header states it. The browser decodes at the rate of
// the context it is given, so the rate must be known first for the
// recording to keep it; the length shows a file cut short, which the
// browser decodes as far as it goes without a word.
function recordingFormat(buffer) {
  const b = new Uint8Array(buffer);
  const view = new DataView(buffer);
  const text = (at, n) => (at >= 0 && at + n <= b.length ? String.fromCharCode(...b.subarray(at, at + n)) : '');
  const u16le = (at) => (at + 2 <= b.length ? view.getUint16(at, true) : 0);
  const u32be = (at) => (at + 4 <= b.length ? view.getUint32(at) : 0);
  const u32le = (at) => (at + 4 <= b.length ? view.getUint32(at, true) : 0);
  const u64 = (high, low) => high * 2 ** 32 + low;
  const boxes = (name) => {
    const found = [];
    for (let at = b.indexOf(name.charCodeAt(0)); at >= 0; at = b.indexOf(name.charCodeAt(0), at + 1)) {
      if (text(at, 4) === name) found.push(at);
    }
    return found;
  };
  // FLAC's STREAMINFO from its sample rate on: 20 bits of rate, 3 of
  // channels, 5 of bits, 36 of frames.
  const flac = (at) => {
    if (at + 8 > b.length) return { rate: 0 };
    const rate = (b[at] << 12) | (b[at + 1] << 4) | (b[at + 2] >> 4);
    const frames = u64(b[at + 3] & 15, u32be(at + 4));
    return { rate, whole16: ((b[at + 2] & 1) << 4 | b[at + 3] >> 4) === 15, seconds: rate ? frames / rate : 0 };
  };

  if ((text(0, 4) === 'RIFF' || text(0, 4) === 'RF64') && text(8, 4) === 'WAVE') {
    const format = { rate: 0 };
    let dataBytes = 0;
    let frameBytes = 0;
    for (let at = 12; at + 8 <= b.length; at += 8 + u32le(at + 4) + (u32le(at + 4) & 1)) {
      const id = text(at, 4);
      if (id === 'ds64') dataBytes = u64(u32le(at + 20), u32le(at + 16));
      if (id === 'data' && u32le(at + 4) !== 0xffffffff) dataBytes = u32le(at + 4);
      if (id === 'data') break;
      if (id !== 'fmt ') continue;
      const tag = u16le(at + 8);
      const pcm = tag === 1 || (tag === 0xfffe && u16le(at + 32) === 1);
      Object.assign(format, { rate: u32le(at + 12), whole16: pcm && u16le(at + 22) === 16 });
      frameBytes = u16le(at + 20);
    }
    if (format.rate && frameBytes) format.seconds = dataBytes / frameBytes / format.rate;
    return format;
  }
  if (text(0, 4) === 'FORM' && /^AIF[FC]$/.test(text(8, 4))) {
    for (let at = 12; at + 8 <= b.length; at += 8 + u32be(at + 4) + (u32be(at + 4) & 1)) {
      if (text(at, 4) !== 'COMM' || at + 26 > b.length) continue;
      // An 80-bit extended float: sign and exponent, then a 64-bit mantissa.
      const exponent = (view.getUint16(at + 16) & 0x7fff) - 16383;
      const rate = Math.round(u32be(at + 18) * 2 ** (exponent - 31) + u32be(at + 22) * 2 ** (exponent - 63));
      const compression = text(8, 4) === 'AIFC' ? text(at + 26, 4) : 'NONE';
      return {
        rate,
        whole16: view.getUint16(at + 14) === 16 && (compression === 'NONE' || compression === 'sowt'),
        seconds: rate ? u32be(at + 10) / rate : 0,
      };
    }
    return { rate: 0 };
  }
  if (text(0, 4) === 'fLaC') return flac(18);
  if (text(0, 4) === 'OggS') {
    const packet = 27 + b[26];
    if (text(packet, 7) === '\x01vorbis') return { rate: u32le(packet + 12) };
    if (text(packet, 8) === 'OpusHead') return { rate: 48000 };  // Opus always decodes at 48 kHz
    if (text(packet, 5) === '\x7fFLAC') return flac(packet + 27);
    return { rate: 0 };
  }
  // MP4 and M4A: the audio sample entry's rate, a 16.16 number, and the
  // length of the sound track: the media header just before its handler.
  if (text(4, 4) === 'ftyp') {
    const format = { rate: 0 };
    for (const at of boxes('mp4a')) {
      if (u32be(at - 4) >= 36 && u32be(at + 4) === 0) {
        format.rate = view.getUint16(at + 28);
        break;
      }
    }
    for (const at of boxes('mdhd')) {
      const long = b[at + 4] === 1;
      const handler = at - 4 + u32be(at - 4) + 4;
      if (text(handler, 4) !== 'hdlr' || text(handler + 12, 4) !== 'soun') continue;
      const scale = u32be(at + (long ? 24 : 16));
      const units = long ? u64(u32be(at + 28), u32be(at + 32)) : u32be(at + 20);
      if (scale) format.seconds = units / scale;
      break;
    }
    return format;
  }
  // Matroska and WebM: the first SamplingFrequency element, a float.
  if (u32be(0) === 0x1a45dfa3) {
    for (let at = b.indexOf(0xb5); at >= 0 && at + 10 <= b.length; at = b.indexOf(0xb5, at + 1)) {
      if (b[at + 1] === 0x88) return { rate: Math.round(view.getFloat64(at + 2)) };
      if (b[at + 1] === 0x84) return { rate: Math.round(view.getFloat32(at + 2)) };
    }
    return { rate: 0 };
  }
  // MP3 and ADTS AAC: the first frame header, after any ID3v2 tag; an MP3
  // encoder's Xing, Info or VBRI frame counts the frames.
  let at = text(0, 3) === 'ID3' ? 10 + ((b[6] << 21) | (b[7] << 14) | (b[8] << 7) | b[9]) : 0;
  for (const end = Math.min(b.length - 4, at + 65536); at <= end; ++at) {
    if (b[at] !== 0xff || (b[at + 1] & 0xe0) !== 0xe0) continue;
    const version = (b[at + 1] >> 3) & 3;
    const layer = (b[at + 1] >> 1) & 3;
    if (layer === 0 && (b[at + 1] & 0xf6) === 0xf0) {  // ADTS
      const rates = [96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350];
      return { rate: rates[(b[at + 2] >> 2) & 15] || 0 };
    }
    const index = (b[at + 2] >> 2) & 3;
    if (layer === 0 || version === 1 || index === 3) continue;
    const mpeg1 = version === 3;
    const rate = [44100, 48000, 32000][index] / (mpeg1 ? 1 : version === 2 ? 2 : 4);
    const framePcm = layer === 3 ? 384 : layer === 2 || mpeg1 ? 1152 : 576;
    const mono = b[at + 3] >> 6 === 3;
    const xing = at + 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    let frames = 0;
    if (/^(Xing|Info)$/.test(text(xing, 4)) && u32be(xing + 4) & 1) frames = u32be(xing + 8);
    if (text(at + 36, 4) === 'VBRI') frames = u32be(at + 50);
    return { rate, seconds: frames * framePcm / rate };
  }
  return { rate: 0 };
}

// How much shorter than its header states a recording may decode without
// being cut short, as msgwav allows: an MP3's encoder delay and padding come
// to a quarter second at most.
const CUT_SHORT_SECONDS = 0.5;

// What the browser's contexts take; Opus's own rate where the header says nothing.
function decodingRate(format) {
  return format.rate >= 3000 && format.rate <= 768000 ? format.rate : 48000;
}

// Whether a recording that decodes to `seconds` ends well before its header says.
function cutShort(format, seconds) {
  return seconds < (format.seconds ?? 0) - CUT_SHORT_SECONDS;
}

// The page loads this file as a script; its tests require it in node.
if (typeof module === 'object' && module.exports) {
  module.exports = { recordingFormat, decodingRate, cutShort, CUT_SHORT_SECONDS };
}
