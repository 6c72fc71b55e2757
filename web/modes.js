'use strict';

// The window's conversions and the engine's results the page tells apart:
// msgwav's own tables, which sentences.js carries from the C++ that the
// programs read. Which conversion each chosen file makes, and its output's
// name, the engine plans (engine.plan).

const TABLES = MSGWAV_SENTENCES;
const OK = TABLES.codes.ok;
const READ_ERROR = TABLES.codes.readError;
const DAMAGED = TABLES.codes.damaged;
const DEVICE_EXTENSIONS = TABLES.deviceExtensions;

// By the window's item order: {toWav, device}.
const MODES = TABLES.conversions;

// By Format: {extension, device}, device null for a recording.
const FORMATS = TABLES.formats;

// The recordings the browser decodes, by extension: what a file input
// offers towards a device, with any audio or video.
const RECORDINGS = ['audio/*', 'video/*', ...TABLES.recordingExtensions.map((extension) => `.${extension}`)].join(',');

const formatIndex = (extension) => FORMATS.findIndex((format) => format.extension === extension);
const WAV = formatIndex('wav');

// The format of a device's message files, by its index among the devices.
const deviceFormat = (device) => FORMATS.findIndex((format) => format.device === device);
