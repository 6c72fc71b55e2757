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

// One file through the engine, as msgwav converts it.
function convertOne(file, mode, label) {
  const onPercent = (percent) => setWork(label, percent);
  const namedWav = /\.wav$/i.test(file.name);
  const job = { toWav: mode.toWav, device: mode.device, russian: LANGUAGE === 'ru', namedWav, ...settings() };
  return engine.convertFile(file, job, onPercent);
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
  let cancelled = false;
  for (const [index, file] of files.entries()) {
    const outputName = proposeOutputName(file.name, mode);
    const label = files.length > 1 ? say('fileOf', index + 1, files.length, file.name) : say('file', file.name);
    setWork(label, 0);
    $('status').textContent = '';
    let answer;
    try {
      answer = await convertOne(file, mode, label);
    } catch (error) {
      cancelled = error instanceof Cancelled;
      if (cancelled) break;  // nothing of the cancelled file is shown or saved
      answer = { result: -1 };
    }
    const message = answer.result === -1 ? say('engineStopped', file.name)
      : answer.reason ? `${file.name}: ${answer.reason}` : resultMessage(answer.result, file.name, outputName);
    last = message;
    if (answer.result === OK) {
      ok += 1;
      showOutput(answer.bytes, outputName, mode);
    } else {
      showResult('failure', message);
    }
  }
  setBusy(false);
  $('status').textContent = cancelled ? say('cancelled') : files.length > 1 ? say('doneCount', ok, files.length) : last;
  $('results').dataset.runs = String(Number($('results').dataset.runs) + 1);
}
