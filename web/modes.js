'use strict';

// The window's conversions, the names it proposes for their outputs, and the
// engine's results the page tells apart. The rest of the page only asks
// these, so that the engine's own tables may take their place.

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

// Output names, as common/file_names.cpp proposes them.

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
