'use strict';

// Listening: one player for the page.

let playing = null;  // the object URL the player holds

function listenTo(blob, name) {
  const player = $('player');
  if (playing) URL.revokeObjectURL(playing);
  playing = URL.createObjectURL(blob);
  player.src = playing;
  $('now-playing').textContent = say('nowPlaying', name);
  $('listening').hidden = false;
  return player.play();
}

// A message of a device as the engine makes it a WAV file.
async function listenToDevice(file, device, name) {
  const answer = await engine.convertFile(file, { from: deviceFormat(device), to: WAV });
  if (answer.result !== OK) return;
  await listenTo(new Blob([answer.bytes], { type: 'audio/wav' }), name);
}
