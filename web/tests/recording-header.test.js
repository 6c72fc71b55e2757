'use strict';

// The page's header reader, in node: what each kind of recording's header
// states, and whether a recording decoded to so many seconds was cut short.
const assert = require('node:assert/strict');
const { test } = require('node:test');
const { recordingFormat, decodingRate, cutShort } = require('../recording-header.js');

// ---- Fixtures, byte by byte.

const bytes = (...pieces) => Buffer.concat(pieces.map((piece) => (typeof piece === 'string' ? Buffer.from(piece, 'latin1') : piece)));
const number = (size, write) => (value) => {
  const b = Buffer.alloc(size);
  write.call(b, value);
  return b;
};
const le16 = number(2, Buffer.prototype.writeUInt16LE);
const le32 = number(4, Buffer.prototype.writeUInt32LE);
const le64 = number(8, function (v) { this.writeBigUInt64LE(BigInt(v)); });
const be16 = number(2, Buffer.prototype.writeUInt16BE);
const be32 = number(4, Buffer.prototype.writeUInt32BE);
const be64 = number(8, function (v) { this.writeBigUInt64BE(BigInt(v)); });

// A RIFF or IFF chunk, padded to an even size; `size` states another length.
const chunk = (order32) => (id, body, size = body.length) => bytes(id, order32(size), body, Buffer.alloc(body.length % 2));
const riffChunk = chunk(le32);
const iffChunk = chunk(be32);

const wav = (chunks, riff = 'RIFF') => {
  const body = bytes('WAVE', ...chunks);
  return bytes(riff, le32(body.length), body);
};
const fmt = ({ tag = 1, channels = 1, rate = 8000, bits = 16, subformat }) => {
  const block = channels * Math.ceil(bits / 8);
  const common = bytes(le16(tag), le16(channels), le32(rate), le32(rate * block), le16(block), le16(bits));
  if (subformat === undefined) return riffChunk('fmt ', common);
  const guid = bytes(le16(subformat), '\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71');
  return riffChunk('fmt ', bytes(common, le16(22), le16(bits), le32(0), guid));
};
const data = (present, stated = present) => riffChunk('data', Buffer.alloc(present), stated);
// RF64's sizes: the RIFF size, the data size and the frame count, 64 bits each.
const ds64 = (dataBytes) => riffChunk('ds64', bytes(le64(0), le64(dataBytes), le64(0), le32(0)));

// An 80-bit extended float of a whole number, as AIFF states its rate.
const extended = (value) => {
  const exponent = Math.floor(Math.log2(value));
  return bytes(be16(16383 + exponent), be32(value * 2 ** (31 - exponent)), be32(0));
};
const aiff = (chunks, form = 'AIFF') => {
  const body = bytes(form, ...chunks);
  return bytes('FORM', be32(body.length), body);
};
const comm = ({ channels = 1, frames, bits = 16, rate, compression }) =>
  iffChunk('COMM', bytes(be16(channels), be32(frames), be16(bits), extended(rate),
    compression === undefined ? Buffer.alloc(0) : bytes(compression, '\x00\x00')));

// FLAC's STREAMINFO: block and frame sizes, then rate, channels, bits and frames.
const streamInfo = ({ rate, channels = 2, bits = 16, frames }) => {
  const packed = (BigInt(rate) << 44n) | (BigInt(channels - 1) << 41n) | (BigInt(bits - 1) << 36n) | BigInt(frames);
  return bytes(Buffer.alloc(10), be64(packed), Buffer.alloc(16));
};
const flac = (info) => bytes('fLaC', '\x80\x00\x00\x22', streamInfo(info));

// An Ogg page holding one packet, the stream's first.
const ogg = (packet) => bytes('OggS', Buffer.alloc(22), Buffer.from([1, packet.length]), packet);
const vorbis = (rate) => ogg(bytes('\x01vorbis', le32(0), Buffer.from([2]), le32(rate), Buffer.alloc(14)));

const box = (type, ...body) => {
  const content = bytes(...body);
  return bytes(be32(8 + content.length), type, content);
};
const mp4a = (rate) => box('mp4a', Buffer.alloc(6), be16(1), Buffer.alloc(8), be16(2), be16(16), Buffer.alloc(4),
  be32(rate * 65536), Buffer.alloc(8));
const mdhd = ({ version = 0, scale, units }) => (version === 1
  ? box('mdhd', Buffer.from([1, 0, 0, 0]), be64(0), be64(0), be32(scale), be64(units), Buffer.alloc(4))
  : box('mdhd', Buffer.alloc(4), be32(0), be32(0), be32(scale), be32(units), Buffer.alloc(4)));
const hdlr = (kind) => box('hdlr', Buffer.alloc(8), kind, Buffer.alloc(13));
const track = (kind, media, ...rest) => box('trak', box('mdia', mdhd(media), hdlr(kind), ...rest));
const mp4 = (...tracks) => bytes(box('ftyp', 'M4A ', be32(0), 'isomM4A '), box('moov', ...tracks));

const EBML = Buffer.from([0x1a, 0x45, 0xdf, 0xa3, 0x9f]);
const float64 = (value) => { const b = Buffer.alloc(8); b.writeDoubleBE(value); return b; };
const float32 = (value) => { const b = Buffer.alloc(4); b.writeFloatBE(value); return b; };

// An MPEG audio frame header: MPEG version (3 is 1, 2 is 2, 0 is 2.5),
// layer (1 is III, 2 is II, 3 is I), rate index, mono; `after` follows it.
const mpeg = ({ version = 3, layer = 1, index = 0, mono = false }, after = Buffer.alloc(0)) =>
  bytes(Buffer.from([0xff, 0xe0 | (version << 3) | (layer << 1) | 1, 0x90 | (index << 2), mono ? 0xc0 : 0x00]), after);
// The Xing or Info frame's header after the side information.
const xing = (sideInfo, frames, id = 'Xing', flags = 1) => bytes(Buffer.alloc(sideInfo), id, be32(flags), be32(frames));
const vbri = (frames) => bytes(Buffer.alloc(32), 'VBRI', Buffer.alloc(10), be32(frames));
// An ID3v2 tag of `body`, its size in 7-bit bytes.
const id3 = (body) => bytes('ID3\x03\x00\x00',
  Buffer.from([body.length >> 21, (body.length >> 14) & 127, (body.length >> 7) & 127, body.length & 127]), body);
const adts = (index) => Buffer.from([0xff, 0xf1, 0x40 | (index << 2), 0x80, 0, 0x1f, 0xfc]);

const arrayBuffer = (b) => b.buffer.slice(b.byteOffset, b.byteOffset + b.length);

// ---- What each header states.

const cases = [
  // WAV
  ['WAV, 16-bit', wav([fmt({}), data(1600)]), { rate: 8000, whole16: true, seconds: 0.1 }],
  ['WAV, 8-bit stereo', wav([fmt({ bits: 8, channels: 2, rate: 11025 }), data(2205)]),
    { rate: 11025, whole16: false, seconds: 2205 / 2 / 11025 }],
  ['WAV of floats', wav([fmt({ tag: 3, bits: 32, rate: 48000 }), data(192)]),
    { rate: 48000, whole16: false, seconds: 192 / 4 / 48000 }],
  ['WAV, extensible 16-bit PCM', wav([fmt({ tag: 0xfffe, rate: 22050, subformat: 1 }), data(441)]),
    { rate: 22050, whole16: true, seconds: 441 / 2 / 22050 }],
  ['WAV, extensible 16-bit float', wav([fmt({ tag: 0xfffe, rate: 22050, subformat: 3 }), data(10)]),
    { rate: 22050, whole16: false, seconds: 10 / 2 / 22050 }],
  ['WAV stating more than the file holds', wav([fmt({}), data(100, 16000)]), { rate: 8000, whole16: true, seconds: 1 }],
  ['WAV of unknown length, as a stream writes it', wav([fmt({}), data(100, 0xffffffff)]),
    { rate: 8000, whole16: true, seconds: 0 }],
  ['WAV, odd-sized chunks before its format and its data',
    wav([riffChunk('LIST', Buffer.from('INFOx')), fmt({}), riffChunk('junk', Buffer.alloc(3)), data(16)]),
    { rate: 8000, whole16: true, seconds: 0.001 }],
  ['RF64, its length in ds64', wav([ds64(2 ** 32), fmt({ channels: 2, rate: 48000 }), data(8, 0xffffffff)], 'RF64'),
    { rate: 48000, whole16: true, seconds: 2 ** 32 / 4 / 48000 }],
  ['WAV with no format', wav([data(16)]), { rate: 0 }],
  ['WAV cut inside its format', wav([fmt({}), data(1600)]).subarray(0, 30), { rate: 8000, whole16: false }],
  ['WAV cut inside its first chunk', wav([riffChunk('LIST', Buffer.alloc(40)), fmt({})]).subarray(0, 30), { rate: 0 }],
  ['WAV whose first chunk runs past the end', wav([riffChunk('LIST', Buffer.alloc(4), 1000), fmt({})]), { rate: 0 }],

  // AIFF and AIFF-C
  ['AIFF, 16-bit stereo', aiff([comm({ channels: 2, frames: 44100, rate: 44100 })]), { rate: 44100, whole16: true, seconds: 1 }],
  ['AIFF, 8-bit, after an odd-sized chunk',
    aiff([iffChunk('NAME', Buffer.from('abc')), comm({ bits: 8, frames: 4000, rate: 8000 })]),
    { rate: 8000, whole16: false, seconds: 0.5 }],
  ['AIFF-C, little-endian 16-bit', aiff([comm({ frames: 11025, rate: 11025, compression: 'sowt' })], 'AIFC'),
    { rate: 11025, whole16: true, seconds: 1 }],
  ['AIFF-C, uncompressed 16-bit', aiff([comm({ frames: 0, rate: 22050, compression: 'NONE' })], 'AIFC'),
    { rate: 22050, whole16: true, seconds: 0 }],
  ['AIFF-C of floats', aiff([comm({ bits: 32, frames: 96000, rate: 96000, compression: 'fl32' })], 'AIFC'),
    { rate: 96000, whole16: false, seconds: 1 }],
  ['AIFF with no COMM', aiff([iffChunk('SSND', Buffer.alloc(16))]), { rate: 0 }],
  ['AIFF cut inside its COMM', aiff([comm({ frames: 8000, rate: 8000 })]).subarray(0, 30), { rate: 0 }],

  // FLAC, alone and in Ogg
  ['FLAC, 16-bit', flac({ rate: 44100, frames: 88200 }), { rate: 44100, whole16: true, seconds: 2 }],
  ['FLAC, 24-bit', flac({ rate: 96000, bits: 24, frames: 48000 }), { rate: 96000, whole16: false, seconds: 0.5 }],
  ['FLAC of more than 2^32 frames', flac({ rate: 48000, frames: 2 ** 33 + 5 }),
    { rate: 48000, whole16: true, seconds: (2 ** 33 + 5) / 48000 }],
  ['FLAC of unknown length', flac({ rate: 32000, frames: 0 }), { rate: 32000, whole16: true, seconds: 0 }],
  ['FLAC of no stated rate', flac({ rate: 0, frames: 100 }), { rate: 0, whole16: true, seconds: 0 }],
  ['FLAC cut inside its STREAMINFO', flac({ rate: 44100, frames: 1 }).subarray(0, 24), { rate: 0 }],
  ['Ogg FLAC', ogg(bytes('\x7fFLAC\x01\x00\x00\x01fLaC\x00\x00\x00\x22', streamInfo({ rate: 16000, frames: 8000 }))),
    { rate: 16000, whole16: true, seconds: 0.5 }],

  // Ogg
  ['Ogg Vorbis', vorbis(44100), { rate: 44100 }],
  ['Ogg Opus, always 48 kHz', ogg(bytes('OpusHead\x01\x01', le16(312), le32(16000), Buffer.alloc(3))), { rate: 48000 }],
  ['Ogg of another codec', ogg(bytes('Speex   ', Buffer.alloc(40))), { rate: 0 }],

  // MP4 and M4A
  ['M4A', mp4(track('soun', { scale: 44100, units: 88200 }, box('minf', box('stbl', box('stsd', Buffer.alloc(8), mp4a(44100)))))),
    { rate: 44100, seconds: 2 }],
  ['MP4, the sound track after a video track', mp4(track('vide', { scale: 90000, units: 90000 * 60 }),
    track('soun', { version: 1, scale: 48000, units: 2 ** 32 + 48000 }, mp4a(48000))),
    { rate: 48000, seconds: (2 ** 32 + 48000) / 48000 }],
  ['M4A, past a small mp4a box, as QuickTime nests one',
    mp4(track('soun', { scale: 8000, units: 8000 }, box('mp4a', Buffer.alloc(4)), mp4a(22050))), { rate: 22050, seconds: 1 }],
  ['MP4 of no audio sample entry', mp4(track('soun', { scale: 8000, units: 4000 })), { rate: 0, seconds: 0.5 }],
  ['MP4 of no time scale', mp4(track('soun', { scale: 0, units: 4000 }, mp4a(8000))), { rate: 8000 }],
  ['MP4 of no sound track', mp4(track('vide', { scale: 25, units: 50 })), { rate: 0 }],

  // Matroska and WebM
  ['Matroska, a 64-bit rate', bytes(EBML, Buffer.alloc(20), '\xb5\x88', float64(44100)), { rate: 44100 }],
  ['WebM, a 32-bit rate, after a byte that only looks like one',
    bytes(EBML, '\xb5\x81\x01', '\xb5\x84', float32(48000), Buffer.alloc(4)), { rate: 48000 }],
  ['Matroska cut inside its rate', bytes(EBML, '\xb5\x88', float64(44100)).subarray(0, 12), { rate: 0 }],
  ['Matroska of no rate', bytes(EBML, Buffer.alloc(30)), { rate: 0 }],

  // MP3 and ADTS
  ['MP3 of no frame count', bytes(mpeg({}), Buffer.alloc(200)), { rate: 44100, seconds: 0 }],
  ['MP3, a Xing frame', mpeg({}, xing(32, 100)), { rate: 44100, seconds: 100 * 1152 / 44100 }],
  ['MP3, mono, an Info frame', mpeg({ mono: true, index: 1 }, xing(17, 50, 'Info')), { rate: 48000, seconds: 50 * 1152 / 48000 }],
  ['MP3, a Xing frame that counts no frames', mpeg({}, xing(32, 100, 'Xing', 2)), { rate: 44100, seconds: 0 }],
  ['MPEG-2 layer III, mono', mpeg({ version: 2, mono: true }, xing(9, 40)), { rate: 22050, seconds: 40 * 576 / 22050 }],
  ['MPEG-2.5 layer III, stereo', mpeg({ version: 0, index: 2 }, xing(17, 40)), { rate: 8000, seconds: 40 * 576 / 8000 }],
  ['MPEG-1 layer II', mpeg({ layer: 2, index: 2 }, xing(32, 10)), { rate: 32000, seconds: 10 * 1152 / 32000 }],
  ['MPEG-2 layer I', mpeg({ version: 2, layer: 3 }, xing(17, 10)), { rate: 22050, seconds: 10 * 384 / 22050 }],
  ['MP3, a VBRI frame', mpeg({}, vbri(30)), { rate: 44100, seconds: 30 * 1152 / 44100 }],
  ['MP3 after an ID3v2 tag that ends in what looks like a frame, and some junk',
    bytes(id3(bytes(Buffer.alloc(296), mpeg({ index: 2 }))), Buffer.alloc(5), mpeg({ index: 1 }), Buffer.alloc(40)),
    { rate: 48000, seconds: 0 }],
  ['MP3 after a frame header of a reserved rate', bytes(mpeg({ index: 3 }), mpeg({ version: 2, index: 1 }), Buffer.alloc(40)),
    { rate: 24000, seconds: 0 }],
  ['ADTS AAC', bytes(adts(4), Buffer.alloc(20)), { rate: 44100 }],
  ['ADTS AAC at 8 kHz', bytes(adts(11), Buffer.alloc(20)), { rate: 8000 }],
  ['ADTS AAC of a reserved rate', bytes(adts(13), Buffer.alloc(20)), { rate: 0 }],

  // Nothing known
  ['an empty file', Buffer.alloc(0), { rate: 0 }],
  ['words', Buffer.from('just some words, no sound at all'), { rate: 0 }],
  ['RIFF of something else', bytes('RIFF', le32(20), 'AVI ', Buffer.alloc(16)), { rate: 0 }],
  ['a frame header only past the first 64 KiB', bytes(Buffer.alloc(65537), mpeg({}), Buffer.alloc(40)), { rate: 0 }],
];

for (const [what, file, expected] of cases) {
  test(`header: ${what}`, () => {
    assert.deepEqual(recordingFormat(arrayBuffer(file)), expected);
  });
}

// ---- Cut short or whole.

test('the rate a recording is decoded at: its own, where the browser takes it', () => {
  for (const [rate, expected] of [[8000, 8000], [3000, 3000], [768000, 768000], [2999, 48000], [768001, 48000], [0, 48000]]) {
    assert.equal(decodingRate({ rate }), expected, String(rate));
  }
});

test('a recording is cut short where it decodes to half a second less than its header states', () => {
  for (const [format, seconds, expected] of [
    [{ rate: 8000, seconds: 1 }, 1, false],
    [{ rate: 8000, seconds: 1 }, 0.5, false],
    [{ rate: 8000, seconds: 1 }, 0.49, true],
    [{ rate: 8000, seconds: 1 }, 0, true],
    [{ rate: 8000, seconds: 1 }, 3, false],
    [{ rate: 8000, seconds: 0 }, 0, false],
    [{ rate: 8000 }, 0, false],
    [{ rate: 0 }, 0, false],
  ]) {
    assert.equal(cutShort(format, seconds), expected, `${JSON.stringify(format)}, ${seconds} s`);
  }
});

test('files cut short are found by their headers; whole ones and ones of unknown length are not', () => {
  for (const [what, file, decodedSeconds, expected] of [
    ['WAV', wav([fmt({}), data(1600, 16000)]), 0.1, true],
    ['WAV, whole', wav([fmt({}), data(16000)]), 1, false],
    ['WAV of unknown length', wav([fmt({}), data(1600, 0xffffffff)]), 0.1, false],
    ['AIFF', aiff([comm({ frames: 44100, rate: 44100 }), iffChunk('SSND', Buffer.alloc(8 + 8820))]), 0.1, true],
    ['FLAC, less than half a second short', flac({ rate: 44100, frames: 88200 }), 1.6, false],
    ['FLAC', flac({ rate: 44100, frames: 88200 }), 1, true],
    ['MP3', mpeg({}, xing(32, 100)), 1, true],
    ['MP3 of no frame count', bytes(mpeg({}), Buffer.alloc(200)), 0.01, false],
    ['Ogg Vorbis, which states no length', vorbis(8000), 0, false],
  ]) {
    assert.equal(cutShort(recordingFormat(arrayBuffer(file)), decodedSeconds), expected, what);
  }
});
