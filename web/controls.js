'use strict';

// The page's controls: what they say, and which may be used now.

const $ = (id) => document.getElementById(id);

const state = {
  mode: 0,
  preset: 0,  // the telephone system chosen, by its place in SYSTEMS
  format: TOWARDS_FORMATS[0],  // the telephone format chosen, by Format
  reads: BY_EXTENSION,  // what the mode from a format reads the files as, by Format
  files: [],
  plan: [],  // for each output: {from, to, preset, input, output}, as the engine planned it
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
    label.append(radio, ' ', WORDS.modes[index]);
    modes.append(label);
  });
  modes.append(...telephoneModes());
  MSGWAV_SENTENCES.devices.forEach((device, index) => {
    $(`make-${DEVICE_EXTENSIONS[index]}`).textContent = say('make', device);
  });
  const [lowest, highest] = TABLES.levelRange;
  Object.assign($('speech-level'), { min: lowest, max: highest, value: TABLES.referenceLevel });
}

// After the window's modes, a row each: towards a telephone system, towards
// a format (each with its choice beside it), and from a format to WAV.
function telephoneModes() {
  const row = (mode, words, select) => {
    const item = document.createElement('div');
    item.className = 'mode-row wide';
    const label = document.createElement('label');
    label.className = 'mode';
    const radio = document.createElement('input');
    Object.assign(radio, { type: 'radio', name: 'mode', value: String(mode), checked: mode === state.mode });
    label.append(radio, ' ', words);
    item.append(label);
    if (select) item.append(select);
    return item;
  };
  const choice = (id, words, values, names, selected) => {
    const select = document.createElement('select');
    Object.assign(select, { id, name: id });
    select.setAttribute('aria-label', words);
    values.forEach((value, index) => select.append(new Option(names[index], String(value), false, value === selected)));
    return select;
  };
  const systems = choice('system', say('system'), SYSTEMS.map((_, index) => index), SYSTEMS.map((s) => s.name), state.preset);
  const formats = choice('format', say('format'), TOWARDS_FORMATS, TOWARDS_FORMATS.map((f) => WORDS.formatNames[f]), state.format);
  const reads = choice('reads', say('readFormat'), [BY_EXTENSION, ...FROM_FORMATS],
    [say('byExtension'), ...FROM_FORMATS.map((f) => WORDS.formatNames[f])], state.reads);
  const hint = document.createElement('p');
  Object.assign(hint, { id: 'system-hint', className: 'hint wide' });
  systems.setAttribute('aria-describedby', 'system-hint');
  return [
    row(PAGE_MODES.system, say('modeToSystem'), systems), hint,
    row(PAGE_MODES.format, say('modeToFormat'), formats),
    row(PAGE_MODES.fromFormat, say('modeFromFormat'), reads),
  ];
}

function setMode(index) {
  state.mode = index;
  for (const radio of document.querySelectorAll('input[name="mode"]')) {
    radio.checked = Number(radio.value) === index;
  }
  $('system-hint').textContent = WORDS.systemHints[state.preset];
  const [input, output, accept] = captions(index);
  $('input-caption').textContent = input;
  $('output-caption').textContent = output;
  $('input').accept = accept;
  updateChoices();
  updateOptions();
}

// A system or a format is chosen in its own mode: in the others its list
// waits, out of the keyboard's way, and what a system gets is not told.
function updateChoices() {
  $('system-hint').hidden = state.mode !== PAGE_MODES.system;
  $('system').disabled = state.busy || state.mode !== PAGE_MODES.system;
  $('format').disabled = state.busy || state.mode !== PAGE_MODES.format;
  $('reads').disabled = state.busy || state.mode !== PAGE_MODES.fromFormat;
}

// What a mode calls its files, and what its file input offers.
function captions(index) {
  if (index === PAGE_MODES.system) return [say('inputRecording'), say('outputSystem', SYSTEMS[state.preset].name), RECORDINGS];
  if (index === PAGE_MODES.format) return [say('inputRecording'), say('outputFormat', WORDS.formatNames[state.format]), RECORDINGS];
  // A format chosen reads a file of any name.
  if (index === PAGE_MODES.fromFormat) return [say('inputFormat'), say('outputWav'), state.reads === BY_EXTENSION ? READ_FORMATS : ''];
  const mode = MODES[index];
  const device = MSGWAV_SENTENCES.devices[mode.device];
  return mode.toWav ? [say('inputDevice', device), say('outputWav'), `.${DEVICE_EXTENSIONS[mode.device]}`]
    : [say('inputRecording'), say('outputDevice', device), RECORDINGS];
}

// The choices apply to whatever a recording goes to: in a mode towards
// something, or to a recording chosen in a mode off a device or a format.
// The speech level is offered towards the telephone formats; towards them
// libsoxr converts the rate whatever "high quality" says.
function updateOptions() {
  const towards = state.plan.filter((planned) => planned.from === WAV);
  const towardsDevice = state.mode < PAGE_MODES.system ? !MODES[state.mode].toWav : false;
  const towardsTelephone = (towardsMode(state.mode) && !towardsDevice) || towards.some((planned) => FORMATS[planned.to].device === null);
  $('options').disabled = state.busy || !(towardsMode(state.mode) || towards.length > 0);
  $('hq-option').hidden = !(towardsDevice || towards.some((planned) => FORMATS[planned.to].device !== null)) && towardsTelephone;
  $('speech-level-option').hidden = !towardsTelephone;
}

// The level is NaN where none is set.
function settings() {
  const level = !$('speech-level-option').hidden && $('set-speech-level').checked ? $('speech-level').valueAsNumber : NaN;
  return { hq: $('hq').checked, normalize: $('normalize').checked, level };
}

// Whether the level asked is one msgwav takes; where not, it says so.
function levelTaken() {
  const { level } = settings();
  const [lowest, highest] = TABLES.levelRange;
  if (!$('set-speech-level').checked || $('speech-level-option').hidden || (level >= lowest && level <= highest)) return true;
  $('status').textContent = say('levelNumber', lowest, highest);
  return false;
}

function listenButton(name, play) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'listen secondary';
  button.textContent = say('listen', name);
  button.addEventListener('click', () => play().catch(() => {}));
  return button;
}

// The files chosen, each beside the output the engine plans for it; where
// `dropped`, the first file chooses the mode, as on the window.
let planning = 0;
async function setFiles(files, { dropped = false } = {}) {
  const token = ++planning;
  state.files = Array.from(files);
  state.plan = [];
  $('status').textContent = '';  // it told of the last run
  updateButtons();
  if (state.files.length) {
    let planned = null;
    try {
      planned = await engine.plan(state.files, state.mode, dropped, state.preset, state.format, state.reads);
    } catch {
      // no engine: already said, and nothing converts
    }
    if (token !== planning) return;  // another choice came meanwhile
    if (planned) {
      state.plan = planned.files;
      setMode(planned.mode);
    }
  }
  const list = $('outputs');
  list.replaceChildren();
  // Each output beside its input; a file the engine has not planned, alone.
  const rows = state.plan.length ? state.plan.map((planned) => [state.files[planned.input], planned])
    : state.files.map((file) => [file, null]);
  let heard = null;  // the input whose button the list shows last: one button an input
  for (const [file, planned] of rows) {
    const item = document.createElement('li');
    const names = document.createElement('span');
    names.textContent = planned ? `${file.name} → ${planned.output}` : file.name;
    item.append(names);
    // A message is heard through the engine, a recording as the browser plays it.
    const message = planned && planned.from !== WAV;
    const play = message ? () => listenToMessage(file, planned.from, file.name)
      : planned ? () => listenToRecording(file, planned, file.name) : () => listenTo(file, file.name);
    if (file !== heard) item.append(' ', listenButton(file.name, play));
    heard = file;
    list.append(item);
  }
  list.dataset.plans = String(Number(list.dataset.plans || 0) + 1);
  $('chosen').hidden = state.files.length === 0;
  updateButtons();
}

function updateButtons() {
  updateOptions();
  $('convert').disabled = state.busy || state.files.length === 0 || state.plan.length === 0;
  const recording = Boolean(greeting.recorder);
  $('record').disabled = state.busy || recording;
  $('stop').disabled = !recording;
  for (const id of ['make-tr', 'make-mb', 'listen-greeting']) $(id).disabled = state.busy || recording || !state.greeting;
}

function setBusy(busy) {
  state.busy = busy;
  $('input').disabled = busy;
  for (const radio of document.querySelectorAll('input[name="mode"]')) radio.disabled = busy;
  updateChoices();
  $('work').hidden = !busy;
  updateButtons();
}

function setWork(label, percent) {
  $('work-label').textContent = label;
  const bar = $('progress');
  bar.value = percent;
}
