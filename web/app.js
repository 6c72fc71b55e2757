'use strict';

// ---- Words: the command line's own table (sentences.js is made from it at
// build time), in the browser's language: Russian for ru*, else English.

const LANGUAGE = (navigator.language || '').toLowerCase().startsWith('ru') ? 'ru' : 'en';
const WORDS = MSGWAV_SENTENCES[LANGUAGE];

// A sentence with its pieces put in for {0}, {1}...
function say(name, ...pieces) {
  return WORDS[name].replace(/\{(\d)\}/g, (whole, i) => (i < pieces.length ? String(pieces[i]) : whole));
}

// The window's message for an engine's result, naming the input or the output.
function resultMessage(result, inputName, outputName) {
  const sentence = WORDS.results[result] ?? WORDS.results[0];
  return sentence.replace(/\{(input|output)\}/g, (whole, which) => (which === 'input' ? inputName : outputName));
}

const OK = 0;
const READ_ERROR = 102;
const DAMAGED = 203;
const TR62XX = 0;
const MB17X = 1;
const DEVICE_EXTENSIONS = ['tr', 'mb'];

// By the window's item order.
const MODES = [
  { toWav: false, device: TR62XX },
  { toWav: true, device: TR62XX },
  { toWav: false, device: MB17X },
  { toWav: true, device: MB17X },
];

// The recordings the browser decodes, by extension: what a file input
// offers towards a device, with any audio or video, and what a dropped file
// is taken for.
const RECORDING_EXTENSIONS = ['wav', 'mp3', 'm4a', 'aac', 'ogg', 'oga', 'opus', 'flac', 'aif', 'aiff', 'webm', 'mka', 'mp4'];
const RECORDINGS = ['audio/*', 'video/*', ...RECORDING_EXTENSIONS.map((extension) => `.${extension}`)].join(',');

function modeIndex(toWav, device) {
  return MODES.findIndex((mode) => mode.toWav === toWav && mode.device === device);
}

// ---- Output names, as common/file_names.cpp proposes them.

const MAX_BASE_CHARS = 12;  // the devices show no more

function baseName(name) {
  const dot = name.lastIndexOf('.');
  const base = dot < 0 ? name : name.slice(0, dot);
  return Array.from(base).slice(0, MAX_BASE_CHARS).join('');
}

function lowerExtension(name) {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
}

function proposeOutputName(name, mode) {
  if (mode.toWav) return `${baseName(name)}.wav`;
  const base = Array.from(baseName(name), (c) => (c.codePointAt(0) <= 0x20 || c === '?' ? '_' : c));
  return base.join('') + '.' + DEVICE_EXTENSIONS[mode.device];
}

// The mode that reads a file, told by its extension, as a file dropped on the
// window chooses it: a device file the mode that reads it, a recording the
// current device's mode that reads WAV; anything else keeps the mode.
function modeReading(name, current) {
  const extension = lowerExtension(name);
  const device = DEVICE_EXTENSIONS.indexOf(extension);
  if (device >= 0) return modeIndex(true, device);
  if (RECORDING_EXTENSIONS.includes(extension) && MODES[current].toWav) return modeIndex(false, MODES[current].device);
  return current;
}

// ---- Recordings that only the browser decodes.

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

// Decodes a recording at its own rate, into one plane of floats a channel;
// `cut` where it ends well before its header says.
async function decodeRecording(buffer) {
  const format = recordingFormat(buffer);
  // What the browser's contexts take; Opus's own rate where the header says nothing.
  const rate = format.rate >= 3000 && format.rate <= 768000 ? format.rate : 48000;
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
    cut: decoded.length / decoded.sampleRate < (format.seconds ?? 0) - CUT_SHORT_SECONDS,
  };
}

// ---- The engine, in a worker built from the engine script and worker.js.

function startEngine() {
  // The engine script's factory refers to one variable of its wrapper.
  const source = `'use strict';\nvar _scriptDir;\nvar MsgwavModule = ${MsgwavModule};\n(${msgwavEngineWorker})();\n`;
  const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
  const worker = new Worker(url);
  URL.revokeObjectURL(url);

  const jobs = new Map();
  let nextId = 1;
  let settle;
  const ready = new Promise((resolve, reject) => { settle = { resolve, reject }; });

  worker.onmessage = (event) => {
    const m = event.data;
    if (m.ready) return settle.resolve({ hq: m.hq });
    if (m.failed) return settle.reject(new Error(m.failed));
    const job = jobs.get(m.id);
    if (!job) return;
    if (m.percent !== undefined) return job.onPercent?.(m.percent);
    jobs.delete(m.id);
    if (m.error) return job.reject(new Error(m.error));
    job.resolve(m);
  };
  worker.onerror = (event) => {
    settle.reject(new Error(event.message));
    for (const job of jobs.values()) job.reject(new Error(event.message));
    jobs.clear();
  };

  // Each job's buffers are handed over to the worker; the answer is
  // {result, bytes} or, for a file checked and refused, {refused}.
  function run(job, buffers, onPercent) {
    const id = nextId++;
    return new Promise((resolve, reject) => {
      jobs.set(id, { resolve, reject, onPercent });
      worker.postMessage({ id, ...job }, buffers);
    });
  }

  return {
    ready,
    // file: a File or Blob, which the worker reads as the engine asks.
    convertFile: (file, job, onPercent) => run({ ...job, file }, [], onPercent),
    convertSamples: (planes, job, onPercent) => run({ ...job, planes }, planes, onPercent),
  };
}

// ---- The page.

const $ = (id) => document.getElementById(id);

const state = {
  mode: 0,
  files: [],
  busy: false,
  links: [],  // object URLs of the last run's outputs
  greeting: null,  // {planes: [Float32Array], rate}
};

function fillTexts() {
  document.documentElement.lang = LANGUAGE;
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = say(element.dataset.text);
  }
  const modes = $('modes');
  MODES.forEach((mode, index) => {
    const label = document.createElement('label');
    label.className = 'mode';
    const radio = document.createElement('input');
    radio.type = 'radio';
    radio.name = 'mode';
    radio.value = String(index);
    radio.checked = index === state.mode;
    label.append(radio, ' ', MSGWAV_SENTENCES.modes[index]);
    modes.append(label);
  });
  MSGWAV_SENTENCES.devices.forEach((device, index) => {
    $(`make-${DEVICE_EXTENSIONS[index]}`).textContent = say('make', device);
  });
  $('listen-greeting').textContent = say('listen', say('greetingName'));
}

function setMode(index) {
  state.mode = index;
  const mode = MODES[index];
  const device = MSGWAV_SENTENCES.devices[mode.device];
  for (const radio of document.querySelectorAll('input[name="mode"]')) {
    radio.checked = Number(radio.value) === index;
  }
  $('input-caption').textContent = mode.toWav ? say('inputDevice', device) : say('inputWav');
  $('output-caption').textContent = mode.toWav ? say('outputWav') : say('outputDevice', device);
  $('input').accept = mode.toWav ? `.${DEVICE_EXTENSIONS[mode.device]}` : RECORDINGS;
  $('options').disabled = state.busy || mode.toWav;
}

function settings() {
  return { hq: $('hq').checked, normalize: $('normalize').checked };
}

function listenButton(name, play) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'listen secondary';
  button.textContent = say('listen', name);
  button.addEventListener('click', () => play().catch(() => {}));
  return button;
}

function setFiles(files) {
  state.files = Array.from(files);
  const list = $('outputs');
  list.replaceChildren();
  const mode = MODES[state.mode];
  for (const file of state.files) {
    const item = document.createElement('li');
    const names = document.createElement('span');
    names.textContent = `${file.name} → ${proposeOutputName(file.name, mode)}`;
    item.append(names);
    // A message is heard through the engine, a recording as the browser plays it.
    const play = mode.toWav ? () => listenToDevice(file, mode.device, file.name) : () => listenTo(file, file.name);
    item.append(' ', listenButton(file.name, play));
    list.append(item);
  }
  $('chosen').hidden = state.files.length === 0;
  updateButtons();
}

function updateButtons() {
  $('convert').disabled = state.busy || state.files.length === 0;
  const recording = Boolean(greeting.recorder);
  $('record').disabled = state.busy || recording;
  $('stop').disabled = !recording;
  for (const id of ['make-tr', 'make-mb', 'listen-greeting']) $(id).disabled = state.busy || recording || !state.greeting;
}

function setBusy(busy) {
  state.busy = busy;
  $('input').disabled = busy;
  for (const radio of document.querySelectorAll('input[name="mode"]')) radio.disabled = busy;
  $('options').disabled = busy || MODES[state.mode].toWav;
  $('work').hidden = !busy;
  updateButtons();
}

function setWork(label, percent) {
  $('work-label').textContent = label;
  const bar = $('progress');
  if (percent === null) {
    bar.removeAttribute('value');  // the browser's decoders say nothing of their progress
  } else {
    bar.value = percent;
  }
}

// ---- Listening.

let playing = null;  // the object URL the player holds

function listenTo(blob, name) {
  const player = $('player');
  if (playing) URL.revokeObjectURL(playing);
  playing = URL.createObjectURL(blob);
  player.src = playing;
  $('now-playing').textContent = say('nowPlaying', name);
  $('listening').hidden = false;
  return player.play();
}

// A message of a device as the engine makes it a WAV file.
async function listenToDevice(file, device, name) {
  const answer = await engine.convertFile(file, { toWav: true, device });
  if (answer.result !== OK) return;
  await listenTo(new Blob([answer.bytes], { type: 'audio/wav' }), name);
}

// ---- Converting.

// Chromium drops downloads started in a quick burst: they start one at a
// time, a little apart, while the conversions go on.
const DOWNLOAD_GAP_MS = 200;
let downloads = Promise.resolve();

function startDownload(link) {
  downloads = downloads.then(() => {
    link.click();
    return new Promise((resolve) => setTimeout(resolve, DOWNLOAD_GAP_MS));
  });
}

function saveLink(blob, name) {
  const url = URL.createObjectURL(new Blob([blob], { type: 'application/octet-stream' }));
  state.links.push(url);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.textContent = say('save', name);
  return link;
}

function showResult(kind, message, ...controls) {
  const item = document.createElement('li');
  item.className = `message ${kind}`;
  const sentence = document.createElement('span');
  sentence.textContent = message;
  item.append(sentence);
  if (controls.length) {
    const actions = document.createElement('div');
    actions.className = 'result-actions';
    actions.append(...controls);
    item.append(actions);
  }
  $('messages').append(item);
  $('results').hidden = false;
}

// A conversion's output, listed with the window's message: to listen to, to
// save, and saved at once where the page is told so.
function showOutput(output, outputName, mode) {
  const blob = new Blob([output]);
  const link = saveLink(blob, outputName);
  const play = mode.toWav
    ? () => listenTo(new Blob([blob], { type: 'audio/wav' }), outputName)
    : () => listenToDevice(blob, mode.device, outputName);
  showResult('success', resultMessage(OK, '', outputName), listenButton(outputName, play), link);
  if ($('download-at-once').checked) startDownload(link);
}

async function readFile(file) {
  try {
    return await file.arrayBuffer();
  } catch {
    return null;
  }
}

// One file through the engine: a WAV file that the window's reader takes (or
// a device file) as its bytes, any other recording as the browser decodes it.
async function convertOne(file, mode, label) {
  const onPercent = (percent) => setWork(label, percent);
  const job = { toWav: mode.toWav, device: mode.device, check: !mode.toWav, ...settings() };
  const answer = await engine.convertFile(file, job, onPercent);
  if (answer.refused === undefined) return answer;
  setWork(say('decoding', file.name), null);
  const bytes = await readFile(file);
  if (!bytes) return { result: READ_ERROR };
  let decoded;
  try {
    decoded = await decodeRecording(bytes);
  } catch {
    return { result: answer.refused };  // nothing reads it: the window's reader has the word
  }
  if (decoded.cut) return { result: DAMAGED };
  setWork(label, 0);
  const { planes, rate, whole16 } = decoded;
  return engine.convertSamples(planes, { rate, whole16, device: mode.device, ...settings() }, onPercent);
}

async function convertAll() {
  const mode = MODES[state.mode];
  const files = state.files;
  const old = state.links;
  downloads.then(() => old.forEach((url) => URL.revokeObjectURL(url)));  // once their downloads have started
  state.links = [];
  $('messages').replaceChildren();
  setBusy(true);
  let ok = 0;
  let last = '';
  for (const [index, file] of files.entries()) {
    const outputName = proposeOutputName(file.name, mode);
    const label = files.length > 1 ? say('fileOf', index + 1, files.length, file.name) : say('file', file.name);
    setWork(label, 0);
    $('status').textContent = '';
    let answer;
    try {
      answer = await convertOne(file, mode, label);
    } catch {
      answer = { result: -1 };
    }
    const message = answer.result === -1 ? say('engineStopped', file.name) : resultMessage(answer.result, file.name, outputName);
    last = message;
    if (answer.result === OK) {
      ok += 1;
      showOutput(answer.bytes, outputName, mode);
    } else {
      showResult('failure', message);
    }
  }
  setBusy(false);
  $('status').textContent = files.length > 1 ? say('doneCount', ok, files.length) : last;
  $('results').dataset.runs = String(Number($('results').dataset.runs) + 1);
}

// ---- A greeting from the microphone.

const greeting = { recorder: null, context: null, stream: null, planes: [], frames: 0, done: null };

function seconds(frames, rate) {
  return (frames / rate).toFixed(1);
}

// The level, 60 dB of it, as the meter shows it.
function showLevel(peak) {
  const db = peak > 0 ? 20 * Math.log10(peak) : -60;
  $('level').value = Math.max(0, Math.min(1, 1 + db / 60));
}

async function startRecording() {
  $('greeting-status').textContent = '';
  let stream;
  let context;
  try {
    // The greeting as the microphone hears it: the device's file is made
    // from the sound itself, not from what a call would make of it.
    stream = await navigator.mediaDevices.getUserMedia({
      audio: { channelCount: { ideal: 1 }, echoCancellation: false, noiseSuppression: false, autoGainControl: false },
    });
    context = new AudioContext();
    const module = `(${msgwavRecorderWorklet})();`;
    await context.audioWorklet.addModule(`data:text/javascript;charset=utf-8,${encodeURIComponent(module)}`);
  } catch {
    stream?.getTracks().forEach((track) => track.stop());
    context?.close();
    $('greeting-status').textContent = say('microphoneFailed');
    return;
  }
  // One voice, one channel: a microphone that says it is stereo is mostly
  // the same sound twice, which the mixing rule would add up to twice as loud.
  const recorder = new AudioWorkletNode(context, 'msgwav-recorder',
    { channelCount: 1, channelCountMode: 'explicit', channelInterpretation: 'speakers' });
  Object.assign(greeting, { recorder, context, stream, planes: [], frames: 0 });
  let finished;
  greeting.done = new Promise((resolve) => { finished = resolve; });
  recorder.port.onmessage = (event) => {
    const { planes, peak, last } = event.data;
    if (planes.length) {
      greeting.planes.push(planes);
      greeting.frames += planes[0].length;
    }
    showLevel(peak);
    $('greeting-status').textContent = say('recording', seconds(greeting.frames, context.sampleRate));
    if (last) finished();
  };
  context.createMediaStreamSource(stream).connect(recorder);
  // Some browsers run only the nodes that lead to the speakers; the recorder
  // writes nothing to its output, so nothing is heard.
  recorder.connect(context.destination);
  updateButtons();
  $('stop').focus();
}

async function stopRecording() {
  const { recorder, context, stream } = greeting;
  if (!recorder) return;
  recorder.port.postMessage('last');
  await greeting.done;
  stream.getTracks().forEach((track) => track.stop());
  recorder.disconnect();
  await context.close();
  // One plane a channel, of the first block's channels.
  const blocks = greeting.planes;
  const channels = blocks.length ? blocks[0].length : 0;
  const planes = Array.from({ length: channels }, () => new Float32Array(greeting.frames));
  let at = 0;
  for (const block of blocks) {
    planes.forEach((plane, c) => plane.set(block[Math.min(c, block.length - 1)], at));
    at += block[0].length;
  }
  state.greeting = greeting.frames > 0 ? { planes, rate: context.sampleRate } : null;
  Object.assign(greeting, { recorder: null, context: null, stream: null, planes: [], done: null });
  showLevel(0);
  $('greeting-status').textContent = say('recorded', seconds(greeting.frames, context.sampleRate));
  updateButtons();
  $(state.greeting ? 'listen-greeting' : 'record').focus();
}

// A float WAV file of the greeting, for the browser to play.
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
  return new Blob([buffer], { type: 'audio/wav' });
}

async function makeGreeting(device) {
  const recorded = state.greeting;
  const mode = MODES[modeIndex(false, device)];
  const outputName = proposeOutputName(`${say('greetingName')}.wav`, mode);
  setBusy(true);
  setWork(say('file', outputName), 0);
  let answer;
  try {
    const planes = recorded.planes.map((plane) => plane.slice().buffer);
    answer = await engine.convertSamples(planes, { rate: recorded.rate, device, ...settings() },
      (percent) => setWork(say('file', outputName), percent));
  } catch {
    answer = { result: -1 };
  }
  setBusy(false);
  $('messages').replaceChildren();
  if (answer.result === OK) {
    showOutput(answer.bytes, outputName, mode);
  } else {
    showResult('failure', answer.result === -1 ? say('engineStopped', outputName) : resultMessage(answer.result, outputName, outputName));
  }
  $('status').textContent = $('messages').lastChild.firstChild.textContent;
  $('results').dataset.runs = String(Number($('results').dataset.runs) + 1);
}

// ---- Start.

let engine = null;

function main() {
  fillTexts();
  setMode(0);
  engine = startEngine();
  engine.ready.then(
    ({ hq }) => {
      if (!hq) $('hq').disabled = true;
    },
    () => {
      showResult('failure', say('engineFailed'));
      setBusy(false);
      $('convert').disabled = true;
    },
  );

  $('modes').addEventListener('change', (event) => {
    if (event.target.name !== 'mode') return;
    setMode(Number(event.target.value));
    $('input').value = '';  // a change of mode empties the choice, as in the window
    setFiles([]);
  });

  $('input').addEventListener('change', () => setFiles($('input').files));

  const drop = $('drop');
  drop.addEventListener('dragover', (event) => {
    event.preventDefault();
    if (!state.busy) drop.classList.add('over');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    const files = event.dataTransfer ? Array.from(event.dataTransfer.files) : [];
    if (state.busy || files.length === 0) return;
    setMode(modeReading(files[0].name, state.mode));
    $('input').value = '';
    setFiles(files);
  });
  // A file dropped beside the zone must not open in place of the page.
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', (event) => event.preventDefault());

  $('form').addEventListener('submit', async (event) => {
    event.preventDefault();
    if (state.busy || state.files.length === 0) return;
    try {
      await engine.ready;
    } catch {
      return;  // already said when it failed
    }
    await convertAll();
  });

  $('record').addEventListener('click', () => startRecording());
  $('stop').addEventListener('click', () => stopRecording());
  $('listen-greeting').addEventListener('click', () => listenTo(floatWav(state.greeting), say('greetingName')).catch(() => {}));
  $('make-tr').addEventListener('click', () => makeGreeting(TR62XX));
  $('make-mb').addEventListener('click', () => makeGreeting(MB17X));
  updateButtons();
}

main();
