'use strict';

// The window's conversions, the names it proposes for their outputs, and the
// engine's results the page tells apart: msgwav's own tables, which
// sentences.js carries from the C++ that the programs read.

const TABLES = MSGWAV_SENTENCES;
const OK = TABLES.codes.ok;
const READ_ERROR = TABLES.codes.readError;
const DAMAGED = TABLES.codes.damaged;
const DEVICE_EXTENSIONS = TABLES.deviceExtensions;

// By the window's item order: {toWav, device}.
const MODES = TABLES.conversions;

// The recordings the browser decodes, by extension: what a file input
// offers towards a device, with any audio or video, and what a dropped file
// is taken for.
const RECORDING_EXTENSIONS = TABLES.recordingExtensions;
const RECORDINGS = ['audio/*', 'video/*', ...RECORDING_EXTENSIONS.map((extension) => `.${extension}`)].join(',');

function modeIndex(toWav, device) {
  return MODES.findIndex((mode) => mode.toWav === toWav && mode.device === device);
}

// Output names, as common/file_names.cpp proposes them.

const MAX_BASE_CHARS = TABLES.maxBaseChars;  // the devices show no more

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
