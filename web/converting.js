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

// One result: which file became which, what came of it, what else msgwav
// said of it, and what to do with it.
function showResult(kind, names, message, notice, ...controls) {
  const item = document.createElement('li');
  item.className = `message ${kind}`;
  const files = document.createElement('span');
  files.className = 'names';
  files.textContent = names;
  const sentence = document.createElement('span');
  sentence.className = 'sentence';
  sentence.textContent = message;
  item.append(files, sentence);
  for (const line of notice ? notice.split('\n') : []) {
    const said = document.createElement('span');
    said.className = 'notice';
    said.textContent = line;
    item.append(said);
  }
  if (controls.length) {
    const actions = document.createElement('div');
    actions.className = 'result-actions';
    actions.append(...controls);
    item.append(actions);
  }
  $('messages').append(item);
  $('results').hidden = false;
}

// A conversion's output, as planned, listed with the window's message and
// msgwav's notice: to listen to (a WAV file as it is, a message through the
// engine, a ZIP file not at all), to save, and saved at once where the page
// is told so.
function showOutput(output, names, { to, preset, output: outputName }, notice) {
  const blob = new Blob([output]);
  const link = saveLink(blob, outputName);
  const zip = preset >= 0 && SYSTEMS[preset].zip;
  const play = FORMATS[to].wav ? () => listenTo(new Blob([blob], { type: 'audio/wav' }), outputName)
    : () => listenToMessage(blob, to, outputName);
  const controls = zip ? [link] : [listenButton(outputName, play), link];
  showResult('success', names, resultMessage(OK, '', outputName), notice, ...controls);
  if ($('download-at-once').checked) startDownload(link);
}

// One file through the engine, as planned and as msgwav converts it.
function convertOne(file, { from, to, preset, output }, label) {
  const onPercent = (percent) => setWork(label, percent);
  const namedWav = /\.wav$/i.test(file.name);
  const job = { from, to, preset, output, russian: LANGUAGE === 'ru', namedWav, ...settings() };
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
  for (const [index, planned] of plan.entries()) {
    const file = files[planned.input];
    const names = `${file.name} → ${planned.output}`;
    const label = plan.length > 1 ? say('fileOf', index + 1, plan.length, file.name) : say('file', file.name);
    setWork(label, 0);
    let answer;
    try {
      answer = await convertOne(file, planned, label);
    } catch (error) {
      cancelled = error instanceof Cancelled;
      if (cancelled) break;  // nothing of the cancelled file is shown or saved
      answer = { result: -1 };
    }
    const message = answer.refusal || (answer.result === -1 ? say('engineStopped', file.name)
      : answer.reason ? `${file.name}: ${answer.reason}` : resultMessage(answer.result, file.name, planned.output));
    last = message;
    if (answer.result === OK) {
      ok += 1;
      showOutput(answer.bytes, names, planned, answer.notice);
    } else {
      showResult('failure', names, message, '');
    }
  }
  const focusLost = document.activeElement === $('convert') || document.activeElement === document.body;
  setBusy(false);
  if (focusLost) $('convert').focus();  // it was disabled while the files converted
  $('status').textContent = cancelled ? say('cancelled') : plan.length > 1 ? say('doneCount', ok, plan.length) : last;
  $('results').dataset.runs = String(Number($('results').dataset.runs) + 1);
}
