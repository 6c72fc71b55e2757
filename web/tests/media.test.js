'use strict';

// What the page does beyond the window's four conversions, in Debian's
// Chromium: --hq and --normalize, recordings read by msgwav's own decoders,
// cancelling, the microphone, listening, and the user's language.
const assert = require('node:assert/strict');
const { execFile } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { promisify } = require('node:util');
const { test } = require('node:test');
const t = require('./support');

const OK = 'Преобразование выполнено.';

const shared = t.sharedBrowser();

const assertQuiet = (watch) => assert.deepEqual(watch.problems, []);

// Checks the page's options as asked, converts, and returns what the page gave.
async function convertWith(page, watch, mode, inputs, { hq = false, normalize = false } = {}) {
  await page.getByRole('radio', { name: mode, exact: true }).check();
  await page.locator('#hq').setChecked(hq);
  await page.locator('#normalize').setChecked(normalize);
  return t.convertInPage(page, watch, mode, inputs);
}

test('--hq and --normalize give the native bytes, from WAV files and from a FLAC file', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  const [first] = t.writeFiles({
    'hq44100.wav': t.makeWav({ rate: 44100, bits: 16, channels: 2, frames: 44100 + 11, seed: 21 }),
    'hq48000.wav': t.makeWav({ rate: 48000, bits: 16, channels: 1, frames: 30011, seed: 22 }),
    'hq11025.wav': t.makeWav({ rate: 11025, bits: 8, channels: 1, frames: 9001, seed: 23 }),
    'hq8000.wav': t.makeWav({ rate: 8000, bits: 16, channels: 2, frames: 8001, seed: 24 }),
    'hq96000.wav': t.makeWav({ rate: 96000, bits: 16, channels: 2, frames: 40001, seed: 25 }),
    'quiet.wav': t.makeWav({ rate: 22050, bits: 16, channels: 1, frames: 12000, seed: 26, gain: 0.1 }),
  });
  const dir = path.dirname(first);
  const inputs = fs.readdirSync(dir).map((name) => path.join(dir, name));
  inputs.push(await t.encodeWith(path.join(dir, 'hq44100.wav'), 'hq flac.flac', ['-c:a', 'flac']));
  const cases = [
    ['Запись > MB17X', 'mb', { hq: true }, ['--hq']],
    ['Запись > TR62XX', 'tr', { normalize: true }, ['--normalize']],
    ['Запись > TR62XX', 'tr', { hq: true, normalize: true }, ['--hq', '--normalize']],
  ];
  for (const [mode, to, options, flags] of cases) {
    const expected = await t.convertNatively(inputs, 'any', to, { flags });
    assert.deepEqual(expected.messages, [], flags.join(' '));
    const got = await convertWith(page, watch, mode, inputs, options);
    assert.deepEqual(got.messages, inputs.map(() => OK), flags.join(' '));
    for (const [name, bytes] of Object.entries(expected.outputs)) {
      assert.ok(got.outputs[name]?.equals(bytes), `${flags.join(' ')}: ${name} differs from the native output`);
    }
  }
  assertQuiet(watch);
  await context.close();
});

// Recordings made by ffmpeg of one WAV file, and what msgwav's own decoders
// make of them: the page reads each through the same FFmpeg, built from the
// same source, and must give msgwav's bytes, or msgwav's reason and nothing.
// 'same': the bytes of the WAV file itself too (the recording holds its very
// samples). A cut file is its first half.
const recordings = [
  ['rec flac.flac', ['-c:a', 'flac'], 'same'],
  ['rec 3c.flac', ['-c:a', 'flac', '-af', 'pan=3c|c0=c0|c1=c1|c2=c0']],
  ['rec rf64.wav', ['-c:a', 'pcm_s16le', '-rf64', 'always'], 'same'],
  ['rec 24.wav', ['-c:a', 'pcm_s24le'], 'same'],
  ['rec aiff.aiff', ['-c:a', 'pcm_s16be'], 'same'],
  ['rec mp3.mp3', ['-c:a', 'libmp3lame', '-b:a', '96k']],
  ['rec ogg.ogg', ['-c:a', 'libvorbis', '-q:a', '4']],
  ['rec opus.opus', ['-c:a', 'libopus', '-b:a', '48k']],
  ['rec m4a.m4a', ['-c:a', 'aac', '-b:a', '96k']],
  ['rec fast.m4a', ['-c:a', 'aac', '-b:a', '96k', '-movflags', '+faststart']],
  ['rec wma.wma', ['-c:a', 'wmav2']],
  ['rec gsm.wav', ['-ar', '8000', '-ac', '1', '-c:a', 'libgsm_ms']],
  ['cut m4a.m4a', ['-c:a', 'aac'], 'cut'],
  ['cut fast.m4a', ['-c:a', 'aac', '-movflags', '+faststart'], 'cut'],
  ['cut mp3.mp3', ['-c:a', 'libmp3lame'], 'cut'],
  ['cut flac.flac', ['-c:a', 'flac'], 'cut'],
  ['cut 24.wav', ['-c:a', 'pcm_s24le'], 'cut'],
];

test('recordings give msgwav\'s bytes, or its very reason and nothing', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  const [wav] = t.writeFiles({ 'voice.wav': t.makeWav({ rate: 44100, bits: 16, channels: 2, frames: 44100 * 2, seed: 31 }) });
  const dir = path.dirname(wav);
  const inputs = [];
  for (const [name, args, what] of recordings) {
    const file = await t.encodeWith(wav, name, args);
    if (what === 'cut') fs.writeFileSync(file, fs.readFileSync(file).subarray(0, fs.statSync(file).size >> 1));
    inputs.push(file);
  }
  const png = path.join(dir, 'picture.m4a');
  await promisify(execFile)('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', 'color=red:s=16x16', '-frames:v', '1',
    '-c:v', 'png', '-f', 'image2pipe', png]);
  inputs.push(png);
  // The decoders' values themselves, through --hq and the gain that --normalize finds from their peak.
  for (const [mode, to, options, flags] of [
    ['Запись > MB17X', 'mb', {}, []],
    ['Запись > TR62XX', 'tr', { hq: true, normalize: true }, ['--hq', '--normalize']],
  ]) {
    const expected = await t.convertNatively(inputs, 'any', to, { flags });
    const fromWav = (await t.convertNatively([wav], 'wav', to, { flags })).outputs[`voice.${to}`];
    const got = await convertWith(page, watch, mode, inputs, options);
    const failures = got.messages.filter((message) => message !== OK);
    assert.deepEqual(failures, expected.messages, `${to}: the failures and their words`);
    assert.equal(failures.length, recordings.filter(([, , what]) => what === 'cut').length + 1, 'every cut file fails');
    assert.deepEqual(Object.keys(got.outputs).sort(), Object.keys(expected.outputs).sort(), to);
    for (const [name, bytes] of Object.entries(expected.outputs)) {
      assert.ok(got.outputs[name].equals(bytes), `${to}: ${name} differs from the native output`);
    }
    for (const [name, , what] of recordings) {
      const output = name.replace(/\.[^.]*$/, `.${to}`).replace(/ /g, '_');
      if (what === 'same') assert.ok(got.outputs[output].equals(fromWav), `${to}: ${name} differs from the WAV file's bytes`);
    }
  }
  assertQuiet(watch);
  await context.close();
});

// A browser whose WebAssembly cannot wait for a promise (no JSPI) has the
// engine read the file through FileReaderSync's windows: the page's worker,
// made from a script Blob, is made here without WebAssembly.Suspending.
test('without JSPI the engine reads the file in windows, with the same bytes and reasons', async () => {
  const withoutJspi = () => {
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => make(blob.type === 'text/javascript'
      ? new Blob(["'use strict'; delete WebAssembly.Suspending;\n", blob], { type: blob.type }) : blob);
  };
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url, { init: withoutJspi });
  const [wav] = t.writeFiles({ 'plain.wav': t.makeWav({ rate: 44100, bits: 16, channels: 2, frames: 44100 * 3, seed: 35 }) });
  const inputs = [wav];
  for (const [name, args] of [['index last.m4a', ['-c:a', 'aac']], ['lossy.mp3', ['-c:a', 'libmp3lame']]]) {
    inputs.push(await t.encodeWith(wav, name, args));
  }
  const cut = path.join(path.dirname(wav), 'cut.m4a');
  fs.writeFileSync(cut, fs.readFileSync(inputs[1]).subarray(0, 20000));
  inputs.push(cut);
  const expected = await t.convertNatively(inputs, 'any', 'tr', { flags: ['--normalize'] });
  const got = await convertWith(page, watch, 'Запись > TR62XX', inputs, { normalize: true });
  assert.deepEqual(got.messages.filter((message) => message !== OK), expected.messages);
  assert.equal(expected.messages.length, 1, 'the cut file fails');
  assert.deepEqual(Object.keys(got.outputs).sort(), Object.keys(expected.outputs).sort());
  for (const [name, bytes] of Object.entries(expected.outputs)) assert.ok(got.outputs[name].equals(bytes), name);
  assertQuiet(watch);
  await context.close();
});

// Ten minutes of 44.1 kHz stereo, which the page would have held whole as
// floats (more than 200 MB) had it decoded them at once.
const LONG_SECONDS = 600;
let longM4a;
async function longRecording() {
  if (longM4a) return longM4a;
  const dir = t.tempDir('msgwav-web-long-');
  const wav = path.join(dir, 'long.wav');
  await promisify(execFile)('sox', ['-n', '-r', '44100', '-c', '2', '-b', '16', wav, 'synth', String(LONG_SECONDS),
    'sine', '300-3300', 'sine', '440', 'gain', '-3']);
  longM4a = await t.encodeWith(wav, 'ten minutes.m4a', ['-c:a', 'aac', '-b:a', '96k']);
  fs.rmSync(wav);
  return longM4a;
}

test('a ten-minute M4A converts as msgwav converts it, in bounded memory', async () => {
  const input = await longRecording();
  const expected = await t.convertNatively([input], 'any', 'tr', { flags: [] });
  // A browser of its own: its renderers' peak is this page's alone.
  const own = await t.launch();
  try {
    const { context, page, watch } = await t.openPage(own, shared.server.url);
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1000)));  // the engine started
    const before = t.rendererPeakMemory();
    const got = await convertWith(page, watch, 'Запись > TR62XX', [input]);
    assert.deepEqual(got.messages, [OK]);
    assert.ok(got.outputs['ten_minutes.tr'].equals(expected.outputs['ten_minutes.tr']), 'the native bytes');
    // Its samples whole as floats would be 200 MB; a window of the file and
    // the decoder's frames are a few dozen.
    const grown = (t.rendererPeakMemory() - before) / 2 ** 20;
    assert.ok(before > 0 && grown < 64, `the renderer's peak grew by ${grown.toFixed(0)} MiB`);
    assertQuiet(watch);
    await context.close();
  } finally {
    await own.close();
  }
});

test('a long conversion cancels: nothing saved or listed, the page ready for the next', async () => {
  const input = await longRecording();
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  await page.getByRole('radio', { name: 'Запись > TR62XX', exact: true }).check();
  await page.locator('#input').setInputFiles([input]);
  watch.downloads.length = 0;
  await page.locator('#convert').click();
  await page.waitForFunction(() => document.getElementById('progress').value > 0);
  assert.equal(await page.locator('#convert').isDisabled(), true);
  await page.getByRole('button', { name: 'Отмена' }).click();
  await page.waitForFunction(() => document.getElementById('work').hidden);
  assert.equal(await page.locator('#status').textContent(), 'Преобразование отменено.');
  assert.deepEqual(await page.locator('#messages li').allTextContents(), []);
  assert.equal(await page.locator('#convert').isDisabled(), false);
  assert.equal(await page.locator('#input').isDisabled(), false);

  const small = t.writeFiles({ 'after.wav': t.makeWav({ rate: 22050, bits: 16, channels: 1, frames: 22050, seed: 61 }) });
  const expected = await t.convertNatively(small, 'wav', 'tr');
  const got = await t.convertInPage(page, watch, 'Запись > TR62XX', small);
  assert.deepEqual(got.messages, [OK]);
  assert.deepEqual(Object.keys(got.outputs), ['after.tr'], 'only the next file was saved');
  assert.ok(got.outputs['after.tr'].equals(expected.outputs['after.tr']));
  assertQuiet(watch);
  await context.close();
});

test('a message, a recording and a result can be listened to', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  // The player has played the new sound a little, not still the last one.
  const playing = async (button) => {
    const before = await page.locator('#player').evaluate((player) => player.src);
    await page.getByRole('button', { name: button }).click();
    await page.waitForFunction((last) => {
      const player = document.getElementById('player');
      return player.src !== last && player.currentTime > 0.2;
    }, before);
    return page.locator('#now-playing').textContent();
  };
  const [message] = t.writeFiles({ 'message.mb': t.makeDeviceFile(8000, 41) });
  await page.getByRole('radio', { name: 'MB17X > WAV', exact: true }).check();
  await page.locator('#input').setInputFiles([message]);
  assert.equal(await playing('Прослушать message.mb'), 'Звучит: message.mb');

  const [wav] = t.writeFiles({ 'greeting.wav': t.makeWav({ rate: 22050, bits: 16, channels: 1, frames: 22050, seed: 42 }) });
  await page.getByRole('radio', { name: 'Запись > TR62XX', exact: true }).check();
  await page.locator('#input').setInputFiles([wav]);
  assert.equal(await playing('Прослушать greeting.wav'), 'Звучит: greeting.wav');
  await t.pressConvert(page, watch, 1, { atOnce: false });
  assert.equal(await playing('Прослушать greeting.tr'), 'Звучит: greeting.tr');
  assertQuiet(watch);
  await context.close();
});

// What the browser cannot play, chosen to be listened to: the page says so,
// and offers what the device will play where the engine converts it (Chromium
// plays no WAV file below 3000 Hz; msgwav converts one).
test('a sound the browser cannot play says so, and its conversion is offered where there is one', async () => {
  const jpeg = Buffer.concat([Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0, 16]), Buffer.from('JFIF\0'), t.makeDeviceFile(2000, 61)]);
  const cases = [
    ['ru-RU', 'note.wav', Buffer.from('a note to self, not a sound'), 'Запись > TR62XX', 'Браузер не может воспроизвести note.wav.'],
    ['en-GB', 'photo.m4a', jpeg, 'Recording > MB17X', 'The browser cannot play photo.m4a.'],
    ['ru-RU', 'low.wav', t.makeWav({ rate: 2000, bits: 16, channels: 1, frames: 2000, seed: 62 }), 'Запись > TR62XX',
      'Браузер не может воспроизвести low.wav.', 'Прослушать после преобразования для TR62XX', 'Звучит: low.tr'],
  ];
  for (const [locale, name, bytes, mode, said, offer, offered] of cases) {
    const { context, page, watch } = await t.openPage(shared.browser, shared.server.url, { locale });
    await page.getByRole('radio', { name: mode, exact: true }).check();
    await page.locator('#input').setInputFiles(t.writeFiles({ [name]: bytes }));
    await page.locator('#outputs button').click();
    await page.waitForFunction(() => {
      const panel = document.getElementById('listening');
      return document.getElementById('player').hidden && !panel.hasAttribute('aria-busy');
    });
    assert.equal(await page.locator('#now-playing').textContent(), said, name);
    const offers = await page.locator('#listen-offer button').allTextContents();
    assert.deepEqual(offers, offer ? [offer] : [], name);
    if (offer) {
      await page.getByRole('button', { name: offer }).click();
      await page.waitForFunction(() => document.getElementById('player').currentTime > 0.2);
      assert.equal(await page.locator('#now-playing').textContent(), offered);
    }
    assertQuiet(watch);
    await context.close();
  }
});

test('a greeting from the microphone sounds as the same sound converted by msgwav', async (context_) => {
  const dir = t.tempDir('msgwav-web-microphone-');
  const sound = path.join(dir, 'microphone.wav');
  fs.writeFileSync(sound, t.makeWav({ rate: 48000, bits: 16, channels: 1, frames: 48000 * 2, seed: 51 }));
  const expected = await t.convertNatively([sound], 'wav', 'mb');
  const microphone = await t.launch({ microphone: sound });
  try {
    const { context, page, watch } = await t.openPage(microphone, shared.server.url, { permissions: ['microphone'] });
    await page.getByRole('button', { name: 'Записать' }).click();
    await page.waitForFunction(() => parseFloat(document.getElementById('greeting-status').textContent.replace(/[^0-9.]/g, '')) >= 1);
    assert.ok(await page.locator('#level').evaluate((meter) => meter.value) > 0.5, 'the level shows while recording');
    fs.mkdirSync(t.screenshots, { recursive: true });
    await page.locator('#greeting').screenshot({ path: path.join(t.screenshots, 'recording.png') });
    await page.getByRole('button', { name: 'Остановить' }).click();
    await page.waitForFunction(() => !document.getElementById('make-mb').disabled);
    assert.match(await page.locator('#greeting-status').textContent(), /^Записано: \d+\.\d с$/);

    await page.getByRole('button', { name: 'Прослушать приветствие' }).click();
    await page.waitForFunction(() => document.getElementById('player').currentTime > 0.2);

    const got = await t.pressConvert(page, watch, 1, { atOnce: true, press: () => page.getByRole('button', { name: 'Сделать файл для MB17X' }).click() });
    assert.deepEqual(got.messages, [OK]);
    const native = await t.deviceSamples(expected.outputs['microphone.mb'], 'mb');
    const ours = await t.deviceSamples(got.outputs['Приветствие.mb'], 'mb');
    // Chromium's fake capture device, when the machine is busy, now and then
    // skips a little of its file: the greeting is compared a quarter of a
    // second at a time, and a skip spoils only the quarter it falls in.
    const quarters = [];
    for (let at = 800; at + 2000 <= ours.length; at += 2000) {
      quarters.push(t.closeness(native, ours.subarray(at, at + 2000), { loop: true }));
    }
    context_.diagnostic(`greeting: ${ours.length} samples; by quarters, correlation ` +
      `${quarters.map((near) => near.correlation.toFixed(4)).join(' ')}, level ` +
      `${quarters.map((near) => near.level.toFixed(3)).join(' ')} of msgwav's`);
    const alike = quarters.filter((near) => near.correlation > 0.98);
    assert.ok(quarters.length >= 3 && alike.length * 2 > quarters.length, 'most quarters sound as msgwav makes them');

    // The greeting's other file is listed beside the first.
    const both = await t.pressConvert(page, watch, 2, { atOnce: false, press: () => page.getByRole('button', { name: 'Сделать файл для TR62XX' }).click() });
    assert.deepEqual(both.messages, [OK, OK]);
    assert.deepEqual(Object.keys(both.outputs).sort(), ['Приветствие.mb', 'Приветствие.tr']);
    assertQuiet(watch);
    await context.close();
  } finally {
    await microphone.close();
  }
});

test('the page speaks English or Russian, as the browser does, from the command line\'s sentences', async () => {
  // A WAV file cut short, which the window's reader takes and fails, and an
  // MP3 cut short, which the decoder fails: each in the user's language.
  const [damaged, whole] = t.writeFiles({
    'short data.wav': t.makeWav({ rate: 8000, bits: 16, channels: 1, frames: 800 }).subarray(0, 200),
    'whole.wav': t.makeWav({ rate: 22050, bits: 16, channels: 1, frames: 22050 * 2, seed: 36 }),
  });
  const mp3 = fs.readFileSync(await t.encodeWith(whole, 'whole.mp3', ['-c:a', 'libmp3lame']));
  const cutMp3 = path.join(path.dirname(damaged), 'cut.mp3');
  fs.writeFileSync(cutMp3, mp3.subarray(0, mp3.length >> 1));
  const inputs = [damaged, cutMp3];
  for (const [locale, language, convert, subtitle, recording, source, telephone] of [
    ['en-GB', 'en_US.UTF-8', 'Convert', 'Voice messages of TR62XX and MB17X devices: from a recording and back',
      'Recording', 'Source recording:', ['Recording > telephone system', 'Recording > format', 'Telephone system\'s format > WAV']],
    ['ru-RU', 'ru_RU.UTF-8', 'Преобразовать', 'Голосовые сообщения устройств TR62XX и MB17X: из записи и обратно',
      'Запись', 'Исходная запись:', ['Запись > телефонная система', 'Запись > формат', 'Формат телефонной системы > WAV']],
  ]) {
    const { context, page, watch } = await t.openPage(shared.browser, shared.server.url, { locale });
    assert.equal(await page.locator('html').getAttribute('lang'), locale.slice(0, 2));
    assert.equal(await page.locator('#convert').textContent(), convert);
    assert.equal(await page.locator('header p').textContent(), subtitle);
    // The page takes any recording where the window takes a WAV file, and says so.
    assert.deepEqual(await page.locator('.mode').allTextContents(),
      [` ${recording} > TR62XX`, ' TR62XX > WAV', ` ${recording} > MB17X`, ' MB17X > WAV', ...telephone.map((mode) => ` ${mode}`)]);
    assert.equal(await page.locator('#input-caption').textContent(), source);
    // The settings in plain words.
    assert.doesNotMatch(await page.locator('#options').textContent(), /libsoxr|dBFS|msgwav|kHz|кГц/);
    const expected = await t.convertNatively(inputs, 'any', 'mb', { flags: [], language });
    assert.equal(expected.messages.length, 2);
    const got = await t.convertInPage(page, watch, `${recording} > MB17X`, inputs);
    assert.deepEqual(got.messages, expected.messages);
    fs.mkdirSync(t.screenshots, { recursive: true });
    await page.screenshot({ path: path.join(t.screenshots, `language-${locale}.png`), fullPage: true });
    assertQuiet(watch);
    await context.close();
  }
});
