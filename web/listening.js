'use strict';

// Listening: one player for the page. A sound the browser cannot play is
// said to be so, and where the engine converts it, the conversion is offered.

let playing = null;  // the object URL the player holds
let listening = 0;  // counts the listenings asked for: news of an earlier one is stale

function showListening(text) {
  $('now-playing').textContent = text;
  $('listen-offer').replaceChildren();
  const panel = $('listening');
  panel.removeAttribute('aria-busy');
  panel.hidden = false;
  // On a phone the panel is mostly below the screen, and the sound would
  // start with no control in sight.
  panel.scrollIntoView({ block: 'nearest' });
}

// Plays a sound; `unplayable(turn)` is called once where the browser cannot.
function listenTo(blob, name, unplayable = () => {}) {
  const player = $('player');
  const turn = ++listening;
  if (playing) URL.revokeObjectURL(playing);
  const url = URL.createObjectURL(blob);
  playing = url;
  let failed = false;
  const fail = () => {
    if (failed || turn !== listening || !player.error || player.currentSrc !== url) return;
    failed = true;
    showListening(say('cannotPlay', name));
    player.hidden = true;
    unplayable(turn);
  };
  player.onerror = fail;
  player.hidden = false;
  player.src = url;
  showListening(say('nowPlaying', name));
  // play() is also refused when a newer sound takes the player: only the player's own error counts.
  return player.play().catch(fail);
}

// A message of a device as the engine makes it a WAV file.
function listenToDevice(file, device, name) {
  return listenToMessage(file, deviceFormat(device), name);
}

// A message file of the format `from` (a device's or a telephone
// system's), as the engine makes it a WAV file.
async function listenToMessage(file, from, name) {
  const turn = ++listening;
  const answer = await engine.convertFile(file, { from, to: WAV });
  if (turn !== listening) return;
  if (answer.result !== OK) {
    showListening(resultMessage(answer.result, name, name));
    $('player').hidden = true;
    return;
  }
  await listenTo(new Blob([answer.bytes], { type: 'audio/wav' }), name);
}

// A chosen recording as the browser plays it; where it cannot, the offer of
// what the device will play, converted as "Преобразовать" would convert it.
function listenToRecording(file, planned, name) {
  return listenTo(file, name, async (turn) => {
    const panel = $('listening');
    panel.setAttribute('aria-busy', 'true');  // until it is known whether there is an offer
    let answer;
    try {
      answer = await convertOne(file, planned, say('file', file.name));
    } catch {
      answer = { result: -1 };
    }
    if (turn !== listening) return;
    panel.removeAttribute('aria-busy');
    const device = FORMATS[planned.to].device;
    if (answer.result !== OK || device === null) return;
    const offer = document.createElement('button');
    offer.type = 'button';
    offer.className = 'secondary';
    offer.textContent = say('listenConverted', MSGWAV_SENTENCES.devices[device]);
    offer.addEventListener('click', () => listenToDevice(new Blob([answer.bytes]), device, planned.output).catch(() => {}));
    $('listen-offer').append(offer);
  });
}
