'use strict';

// Converting the chosen files, and the results listed.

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

// One result: which file became which, what came of it, and what to do with it.
function showResult(kind, names, message, ...controls) {
  const item = document.createElement('li');
  item.className = `message ${kind}`;
  const files = document.createElement('span');
  files.className = 'names';
  files.textContent = names;
  const sentence = document.createElement('span');
  sentence.className = 'sentence';
  sentence.textContent = message;
  item.append(files, sentence);
  if (controls.length) {
    const actions = document.createElement('div');
    actions.className = 'result-actions';
    actions.append(...controls);
    item.append(actions);
  }
  $('messages').append(item);
  $('results').hidden = false;
}

// A conversion's output, in the format `to`, listed with the window's
// message: to listen to, to save, and saved at once where the page is told so.
function showOutput(output, names, outputName, to) {
  const blob = new Blob([output]);
  const link = saveLink(blob, outputName);
  const device = FORMATS[to].device;
  const play = device === null
    ? () => listenTo(new Blob([blob], { type: 'audio/wav' }), outputName)
    : () => listenToDevice(blob, device, outputName);
  showResult('success', names, resultMessage(OK, '', outputName), listenButton(outputName, play), link);
  if ($('download-at-once').checked) startDownload(link);
}

// One file through the engine, as planned and as msgwav converts it.
function convertOne(file, { from, to }, label) {
  const onPercent = (percent) => setWork(label, percent);
  const namedWav = /\.wav$/i.test(file.name);
  const job = { from, to, russian: LANGUAGE === 'ru', namedWav, ...settings() };
  return engine.convertFile(file, job, onPercent);
}

async function convertAll() {
  const files = state.files;
  const plan = state.plan;
  const old = state.links;
  downloads.then(() => old.forEach((url) => URL.revokeObjectURL(url)));  // once their downloads have started
  state.links = [];
  $('messages').replaceChildren();
  $('status').textContent = '';
  setBusy(true);
  let ok = 0;
  let last = '';
  let cancelled = false;
  for (const [index, file] of files.entries()) {
    const planned = plan[index];
    const names = `${file.name} → ${planned.output}`;
    const label = files.length > 1 ? say('fileOf', index + 1, files.length, file.name) : say('file', file.name);
    setWork(label, 0);
    let answer;
    try {
      answer = await convertOne(file, planned, label);
    } catch (error) {
      cancelled = error instanceof Cancelled;
      if (cancelled) break;  // nothing of the cancelled file is shown or saved
      answer = { result: -1 };
    }
    const message = answer.result === -1 ? say('engineStopped', file.name)
      : answer.reason ? `${file.name}: ${answer.reason}` : resultMessage(answer.result, file.name, planned.output);
    last = message;
    if (answer.result === OK) {
      ok += 1;
      showOutput(answer.bytes, names, planned.output, planned.to);
    } else {
      showResult('failure', names, message);
    }
  }
  const focusLost = document.activeElement === $('convert') || document.activeElement === document.body;
  setBusy(false);
  if (focusLost) $('convert').focus();  // it was disabled while the files converted
  $('status').textContent = cancelled ? say('cancelled') : files.length > 1 ? say('doneCount', ok, files.length) : last;
  $('results').dataset.runs = String(Number($('results').dataset.runs) + 1);
}
