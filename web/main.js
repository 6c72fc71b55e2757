'use strict';

// Start: the texts, the engine, and what each control does.

function main() {
  fillTexts();
  setMode(0);
  engine = startEngine();
  engine.ready.then(
    ({ hq }) => {
      if (!hq) $('hq').disabled = true;
    },
    () => {
      showResult('failure', say('engineFailed'), '', '');
      setBusy(false);
      $('convert').disabled = true;
    },
  );

  $('modes').addEventListener('change', (event) => {
    const choices = { system: ['preset', PAGE_MODES.system], format: ['format', PAGE_MODES.format],
      reads: ['reads', PAGE_MODES.fromFormat] };
    if (choices[event.target.name]) {
      // Another system or format keeps the files chosen, planned for it.
      const [choice, mode] = choices[event.target.name];
      state[choice] = Number(event.target.value);
      setMode(mode);
      setFiles(state.files);
      return;
    }
    if (event.target.name !== 'mode') return;
    setMode(Number(event.target.value));
    $('input').value = '';  // a change of mode empties the choice, as in the window
    setFiles([]);
  });
  // --level and --normalize each set the loudness their own way: one at a time.
  $('normalize').addEventListener('change', () => {
    if ($('normalize').checked) $('set-speech-level').checked = false;
  });
  $('set-speech-level').addEventListener('change', () => {
    if ($('set-speech-level').checked) $('normalize').checked = false;
  });
  $('speech-level').addEventListener('input', () => {
    $('set-speech-level').checked = true;
    $('normalize').checked = false;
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
    $('input').value = '';
    setFiles(files, { dropped: true });
  });
  // A file dropped beside the zone must not open in place of the page.
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', (event) => event.preventDefault());

  $('form').addEventListener('submit', async (event) => {
    event.preventDefault();
    if (state.busy || state.files.length === 0 || !levelTaken()) return;
    try {
      await engine.ready;
    } catch {
      return;  // already said when it failed
    }
    await convertAll();
  });

  $('cancel').addEventListener('click', () => engine.cancel());
  $('record').addEventListener('click', () => startRecording());
  $('stop').addEventListener('click', () => stopRecording());
  $('listen-greeting').addEventListener('click', () => listenToGreeting().catch(() => {}));
  DEVICE_EXTENSIONS.forEach((extension, device) => {
    $(`make-${extension}`).addEventListener('click', () => makeGreeting(device));
  });
  updateButtons();
}

main();
