'use strict';

// A greeting from the microphone, made into a device's file.

const greeting = { recorder: null, context: null, stream: null, planes: [], frames: 0, done: null };

function seconds(frames, rate) {
  return (frames / rate).toFixed(1);
}

// The level, 60 dB of it, as the meter shows it.
function showLevel(peak) {
  const db = peak > 0 ? 20 * Math.log10(peak) : -60;
  $('level').value = Math.max(0, Math.min(1, 1 + db / 60));
}

async function startRecording() {
  $('greeting-status').textContent = '';
  let stream;
  let context;
  try {
    // The greeting as the microphone hears it: the device's file is made
    // from the sound itself, not from what a call would make of it.
    stream = await navigator.mediaDevices.getUserMedia({
      audio: { channelCount: { ideal: 1 }, echoCancellation: false, noiseSuppression: false, autoGainControl: false },
    });
    context = new AudioContext();
    const module = `(${msgwavRecorderWorklet})();`;
    await context.audioWorklet.addModule(`data:text/javascript;charset=utf-8,${encodeURIComponent(module)}`);
  } catch {
    stream?.getTracks().forEach((track) => track.stop());
    context?.close();
    $('greeting-status').textContent = say('microphoneFailed');
    return;
  }
  // One voice, one channel: a microphone that says it is stereo is mostly
  // the same sound twice, which the mixing rule would add up to twice as loud.
  const recorder = new AudioWorkletNode(context, 'msgwav-recorder',
    { channelCount: 1, channelCountMode: 'explicit', channelInterpretation: 'speakers' });
  Object.assign(greeting, { recorder, context, stream, planes: [], frames: 0 });
  let finished;
  greeting.done = new Promise((resolve) => { finished = resolve; });
  recorder.port.onmessage = (event) => {
    const { planes, peak, last } = event.data;
    if (planes.length) {
      greeting.planes.push(planes);
      greeting.frames += planes[0].length;
    }
    showLevel(peak);
    $('greeting-status').textContent = say('recording', seconds(greeting.frames, context.sampleRate));
    if (last) finished();
  };
  context.createMediaStreamSource(stream).connect(recorder);
  // Some browsers run only the nodes that lead to the speakers; the recorder
  // writes nothing to its output, so nothing is heard.
  recorder.connect(context.destination);
  updateButtons();
  $('stop').focus();
}

async function stopRecording() {
  const { recorder, context, stream } = greeting;
  if (!recorder) return;
  recorder.port.postMessage('last');
  await greeting.done;
  stream.getTracks().forEach((track) => track.stop());
  recorder.disconnect();
  await context.close();
  // One plane a channel, of the first block's channels.
  const blocks = greeting.planes;
  const channels = blocks.length ? blocks[0].length : 0;
  const planes = Array.from({ length: channels }, () => new Float32Array(greeting.frames));
  let at = 0;
  for (const block of blocks) {
    planes.forEach((plane, c) => plane.set(block[Math.min(c, block.length - 1)], at));
    at += block[0].length;
  }
  state.greeting = greeting.frames > 0 ? { planes, rate: context.sampleRate } : null;
  Object.assign(greeting, { recorder: null, context: null, stream: null, planes: [], done: null });
  showLevel(0);
  $('greeting-status').textContent = say('recorded', seconds(greeting.frames, context.sampleRate));
  updateButtons();
  $(state.greeting ? 'listen-greeting' : 'record').focus();
}

function listenToGreeting() {
  return listenTo(new Blob([floatWav(state.greeting)], { type: 'audio/wav' }), say('greetingName'));
}

async function makeGreeting(device) {
  const recorded = state.greeting;
  const to = deviceFormat(device);
  let outputName;
  try {
    const mode = MODES.findIndex((m) => !m.toWav && m.device === device);
    outputName = (await engine.plan([{ name: `${say('greetingName')}.wav` }], mode, false)).files[0].output;
  } catch {
    return;  // no engine: already said
  }
  setBusy(true);
  setWork(say('file', outputName), 0);
  let answer;
  try {
    const planes = recorded.planes.map((plane) => plane.slice().buffer);
    answer = await engine.convertSamples(planes, { rate: recorded.rate, to, ...settings() },
      (percent) => setWork(say('file', outputName), percent));
  } catch (error) {
    answer = { result: -1, cancelled: error instanceof Cancelled };
  }
  setBusy(false);
  // The greeting's file for one device stays listed beside the other's; only
  // a new one for the same device replaces it.
  const earlier = $('messages').querySelector(`[data-greeting="${device}"]`);
  const link = earlier?.querySelector('a[download]');
  if (link) downloads.then(() => URL.revokeObjectURL(link.href));
  earlier?.remove();
  if (answer.result === OK) {
    showOutput(answer.bytes, outputName, { to, preset: -1, output: outputName }, '');
  } else if (!answer.cancelled) {
    showResult('failure', outputName, answer.result === -1 ? say('engineStopped', outputName) : resultMessage(answer.result, outputName, outputName), '');
  }
  if (answer.cancelled) {
    $('status').textContent = say('cancelled');
  } else {
    const item = $('messages').lastChild;
    item.dataset.greeting = String(device);
    $('status').textContent = item.querySelector('.sentence').textContent;
  }
  $('results').dataset.runs = String(Number($('results').dataset.runs) + 1);
}
