'use strict';

// Every sentence the page shows, by message id, one table per language. The
// conversion's own words are the window's (common/messages.cpp).
const TEXTS = {
  ru: {
    subtitle: 'Голосовые сообщения TR62XX и MB17X в WAV и обратно',
    modesLegend: 'Преобразование',
    modes: ['WAV > TR62XX', 'TR62XX > WAV', 'WAV > MB17X', 'MB17X > WAV'],
    inputCaptions: ['Исходный файл WAV:', 'Файл для TR62XX:', 'Исходный файл WAV:', 'Файл для MB17X:'],
    outputCaptions: [
      'Конвертированный файл для TR62XX:',
      'Конвертированный файл WAV:',
      'Конвертированный файл для MB17X:',
      'Конвертированный файл WAV:',
    ],
    choose: 'Выбрать файлы…',
    dropHint: 'или перетащите их сюда',
    convert: 'Преобразовать',
    resultsCaption: 'Результат',
    working: (name, index, count) =>
      count > 1 ? `Файл ${index} из ${count}: ${name}` : `Файл ${name}`,
    done: (ok, count) => `Готово: ${ok} из ${count}.`,
    save: (name) => `Сохранить ${name}`,
    engineFailed: 'Не удалось запустить преобразователь в этом браузере.',
    engineStopped: (input) => `Преобразователь остановился с ошибкой, файл ${input} не преобразован.`,
    // ConvResult (engine/convert.h) -> the window's message.
    results: {
      0: () => 'Преобразование выполнено.',
      102: (input) => `Ошибка чтения из файла ${input}.`,
      103: (input, output) => `Ошибка записи в файл ${output}.`,
      201: (input) => `Файл ${input} не является файлом WAV.`,
      202: (input) => `Файл ${input} сжат неизвестным кодеком.`,
      203: (input) => `Файл ${input} поврежден.`,
      204: (input) => `Файл ${input} слишком велик или его размер не удается определить.`,
    },
  },
};

const text = TEXTS.ru;

const TR62XX = 0;
const MB17X = 1;

// By the window's item order.
const MODES = [
  { toWav: false, device: TR62XX, accept: '.wav' },
  { toWav: true, device: TR62XX, accept: '.tr' },
  { toWav: false, device: MB17X, accept: '.wav' },
  { toWav: true, device: MB17X, accept: '.mb' },
];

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
  return base.join('') + (mode.device === TR62XX ? '.tr' : '.mb');
}

// The mode that reads a file, told by its extension, as a file dropped on the
// window chooses it: a device file the mode that reads it, a WAV file the
// current device's mode that reads WAV; anything else keeps the mode.
function modeReading(name, current) {
  const extension = lowerExtension(name);
  if (extension === 'tr') return 1;
  if (extension === 'mb') return 3;
  if (extension === 'wav' && (current === 1 || current === 3)) return current - 1;
  return current;
}

function resultMessage(result, inputName, outputName) {
  const make = text.results[result] || text.results[0];
  return make(inputName, outputName);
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
    if (m.percent !== undefined) return job.onPercent(m.percent);
    jobs.delete(m.id);
    if (m.error) return job.reject(new Error(m.error));
    job.resolve({ result: m.result, bytes: m.bytes });
  };
  worker.onerror = (event) => {
    settle.reject(new Error(event.message));
    for (const job of jobs.values()) job.reject(new Error(event.message));
    jobs.clear();
  };

  return {
    ready,
    // bytes: an ArrayBuffer, handed over to the worker.
    convert(bytes, mode, onPercent) {
      const id = nextId++;
      return new Promise((resolve, reject) => {
        jobs.set(id, { resolve, reject, onPercent });
        worker.postMessage({ id, bytes, toWav: mode.toWav ? 1 : 0, device: mode.device }, [bytes]);
      });
    },
  };
}

// ---- The page.

const $ = (id) => document.getElementById(id);

const state = {
  mode: 0,
  files: [],
  busy: false,
  links: [],  // object URLs of the last run's outputs
};

function fillTexts() {
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = text[element.dataset.text];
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
    label.append(radio, ' ', text.modes[index]);
    modes.append(label);
  });
}

function setMode(index) {
  state.mode = index;
  for (const radio of document.querySelectorAll('input[name="mode"]')) {
    radio.checked = Number(radio.value) === index;
  }
  $('input-caption').textContent = text.inputCaptions[index];
  $('output-caption').textContent = text.outputCaptions[index];
  $('input').accept = MODES[index].accept;
}

function setFiles(files) {
  state.files = Array.from(files);
  const list = $('outputs');
  list.replaceChildren();
  for (const file of state.files) {
    const item = document.createElement('li');
    item.textContent = `${file.name} → ${proposeOutputName(file.name, MODES[state.mode])}`;
    list.append(item);
  }
  $('chosen').hidden = state.files.length === 0;
  updateButton();
}

function updateButton() {
  $('convert').disabled = state.busy || state.files.length === 0;
}

function setBusy(busy) {
  state.busy = busy;
  $('input').disabled = busy;
  for (const radio of document.querySelectorAll('input[name="mode"]')) radio.disabled = busy;
  $('work').hidden = !busy;
  updateButton();
}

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

function download(bytes, name) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  state.links.push(url);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.textContent = text.save(name);
  return link;
}

function showResult(kind, message, link) {
  const item = document.createElement('li');
  item.className = `message ${kind}`;
  const sentence = document.createElement('span');
  sentence.textContent = message;
  item.append(sentence);
  if (link) item.append(' ', link);
  $('messages').append(item);
  $('results').hidden = false;
}

async function readFile(file) {
  try {
    return await file.arrayBuffer();
  } catch {
    return null;
  }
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
    $('work-label').textContent = text.working(file.name, index + 1, files.length);
    $('progress').value = 0;
    $('status').textContent = '';
    const bytes = await readFile(file);
    let answer = { result: 102, bytes: null };  // what cannot be read in is a read error
    if (bytes) {
      try {
        answer = await engine.convert(bytes, mode, (percent) => { $('progress').value = percent; });
      } catch {
        answer = { result: -1, bytes: null };
      }
    }
    const { result, bytes: output } = answer;
    const message = result === -1 ? text.engineStopped(file.name) : resultMessage(result, file.name, outputName);
    last = message;
    if (result === 0) {
      ok += 1;
      const link = download(output, outputName);
      showResult('success', message, link);
      startDownload(link);
    } else {
      showResult('failure', message, null);
    }
  }
  setBusy(false);
  $('status').textContent = files.length > 1 ? text.done(ok, files.length) : last;
  $('results').dataset.runs = String(Number($('results').dataset.runs) + 1);
}

let engine = null;

function main() {
  fillTexts();
  setMode(0);
  engine = startEngine();
  engine.ready.catch(() => {
    showResult('failure', text.engineFailed, null);
    setBusy(false);
    $('convert').disabled = true;
  });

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
}

main();
