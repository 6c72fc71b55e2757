'use strict';

// The page's controls: what they say, and which may be used now.

const $ = (id) => document.getElementById(id);

const state = {
  mode: 0,
  files: [],
  plan: [],  // for each file: {from, to, output}, as the engine planned it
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
  MSGWAV_SENTENCES.devices.forEach((device, index) => {
    $(`make-${DEVICE_EXTENSIONS[index]}`).textContent = say('make', device);
  });
}

function setMode(index) {
  state.mode = index;
  const mode = MODES[index];
  const device = MSGWAV_SENTENCES.devices[mode.device];
  for (const radio of document.querySelectorAll('input[name="mode"]')) {
    radio.checked = Number(radio.value) === index;
  }
  $('input-caption').textContent = mode.toWav ? say('inputDevice', device) : say('inputRecording');
  $('output-caption').textContent = mode.toWav ? say('outputWav') : say('outputDevice', device);
  $('input').accept = mode.toWav ? `.${DEVICE_EXTENSIONS[mode.device]}` : RECORDINGS;
  updateOptions();
}

// The choices apply to whatever goes to a device: in a mode towards one, or
// to a recording chosen in a mode off one.
function updateOptions() {
  const towardsDevice = !MODES[state.mode].toWav || state.plan.some((planned) => FORMATS[planned.to].device !== null);
  $('options').disabled = state.busy || !towardsDevice;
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
      planned = await engine.plan(state.files.map((file) => file.name), state.mode, dropped);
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
  state.files.forEach((file, index) => {
    const planned = state.plan[index];
    const item = document.createElement('li');
    const names = document.createElement('span');
    names.textContent = planned ? `${file.name} → ${planned.output}` : file.name;
    item.append(names);
    // A message is heard through the engine, a recording as the browser plays it.
    const device = planned ? FORMATS[planned.from].device : null;
    const play = device !== null ? () => listenToDevice(file, device, file.name)
      : planned ? () => listenToRecording(file, planned, file.name) : () => listenTo(file, file.name);
    item.append(' ', listenButton(file.name, play));
    list.append(item);
  });
  list.dataset.plans = String(Number(list.dataset.plans || 0) + 1);
  $('chosen').hidden = state.files.length === 0;
  updateButtons();
}

function updateButtons() {
  updateOptions();
  $('convert').disabled = state.busy || state.files.length === 0 || state.plan.length !== state.files.length;
  const recording = Boolean(greeting.recorder);
  $('record').disabled = state.busy || recording;
  $('stop').disabled = !recording;
  for (const id of ['make-tr', 'make-mb', 'listen-greeting']) $(id).disabled = state.busy || recording || !state.greeting;
}

function setBusy(busy) {
  state.busy = busy;
  $('input').disabled = busy;
  for (const radio of document.querySelectorAll('input[name="mode"]')) radio.disabled = busy;
  $('work').hidden = !busy;
  updateButtons();
}

function setWork(label, percent) {
  $('work-label').textContent = label;
  const bar = $('progress');
  bar.value = percent;
}
