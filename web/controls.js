'use strict';

// The page's controls: what they say, and which may be used now.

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
  bar.value = percent;
}
