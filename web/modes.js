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

// By Format: {extension, device, wav, kind}: device null for a recording,
// wav where its files are WAV files, kind as --to and --from name it.
const FORMATS = TABLES.formats;

// The recordings the browser decodes, by extension: what a file input
// offers towards a device, with any audio or video.
const RECORDINGS = ['audio/*', 'video/*', ...TABLES.recordingExtensions.map((extension) => `.${extension}`)].join(',');

const formatIndex = (extension) => FORMATS.findIndex((format) => format.extension === extension);
const WAV = formatIndex('wav');

// The format of a device's message files, by its index among the devices.
const deviceFormat = (device) => FORMATS.findIndex((format) => format.device === device);

// The page's modes after the window's four: {system, format, fromFormat}.
const PAGE_MODES = TABLES.pageModes;

// By their place in msgwav's table of telephone systems: {name, preset,
// zip}: preset as --for names it, zip where the system's files come as one
// ZIP file of their folders.
const SYSTEMS = TABLES.systems;

// The telephone formats a recording goes to, by Format, and what a file
// input offers in the mode from a format.
const TOWARDS_FORMATS = TABLES.towardsFormats;
const READ_FORMATS = TABLES.readExtensions.map((extension) => `.${extension}`).join(',');

// The formats the mode from a format may read every file as, whatever its
// name, by Format; BY_EXTENSION reads each as its name says.
const FROM_FORMATS = TABLES.readFormats;
const BY_EXTENSION = -1;

// Whether a mode converts recordings towards something (a device, a system, a format).
const towardsMode = (mode) => (mode < PAGE_MODES.system ? !MODES[mode].toWav : mode !== PAGE_MODES.fromFormat);
