'use strict';

// What the page does beyond the window's four conversions, in Debian's
// Chromium: --hq and --normalize, recordings that the browser decodes, the
// microphone, listening, and the user's language.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const t = require('./support');

const OK = 'Преобразование выполнено.';

let browser;
let server;

before(async () => {
  browser = await t.launch();
  server = await t.serve(t.site);
});

after(async () => {
  await browser?.close();
  server?.close();
});

const assertQuiet = (watch) => assert.deepEqual(watch.problems, []);

// Checks the page's options as asked, converts, and returns what the page gave.
async function convertWith(page, watch, mode, inputs, { hq = false, normalize = false } = {}) {
  await page.getByRole('radio', { name: mode, exact: true }).check();
  await page.locator('#hq').setChecked(hq);
  await page.locator('#normalize').setChecked(normalize);
  return t.convertInPage(page, watch, mode, inputs);
}

test('--hq and --normalize give the native bytes, from WAV files and from a FLAC file', async () => {
  const { context, page, watch } = await t.openPage(browser, server.url);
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

// Recordings made by ffmpeg of one WAV file: how close the page's device
// file must come to the native msgwav's of the same recording. The lossless
// ones give its bytes, and those of the WAV file itself where they hold its
// very samples ('same').
const recordings = [
  ['flac', ['-c:a', 'flac'], 'same'],
  ['flac', ['-c:a', 'flac', '-af', 'pan=3c|c0=c0|c1=c1|c2=c0'], 'exact', 'three channels'],
  ['wav', ['-c:a', 'pcm_s16le', '-rf64', 'always'], 'same', 'RF64'],
  ['wav', ['-c:a', 'pcm_s24le'], 'same', '24-bit'],
  ['mp3', ['-c:a', 'libmp3lame', '-b:a', '96k'], 35],
  ['ogg', ['-c:a', 'libvorbis', '-q:a', '4'], 35],
  ['opus', ['-c:a', 'libopus', '-b:a', '48k'], 35],
  ['m4a', ['-c:a', 'aac', '-b:a', '96k'], 35],
  ['m4a', ['-c:a', 'aac', '-b:a', '96k', '-movflags', '+faststart'], 35, 'fast start'],
];

test('other recordings, decoded by the browser, sound as msgwav makes them', async (context_) => {
  const { context, page, watch } = await t.openPage(browser, server.url);
  const [wav] = t.writeFiles({ 'voice.wav': t.makeWav({ rate: 44100, bits: 16, channels: 2, frames: 44100 * 2, seed: 31 }) });
  const inputs = [];
  for (const [extension, args, , what] of recordings) {
    const name = `rec ${what ? what.split(' ')[0] : extension}.${extension}`;
    inputs.push(await t.encodeWith(wav, name, args));
  }
  for (const [mode, to] of [['Запись > MB17X', 'mb'], ['Запись > TR62XX', 'tr']]) {
    const expected = await t.convertNatively(inputs, 'any', to, { flags: [] });
    assert.deepEqual(expected.messages, [], 'native');
    const fromWav = (await t.convertNatively([wav], 'wav', to)).outputs[`voice.${to}`];
    const got = await convertWith(page, watch, mode, inputs);
    assert.deepEqual(got.messages, inputs.map(() => OK), mode);
    for (const [index, [extension, , closeness, what]] of recordings.entries()) {
      const name = path.basename(inputs[index]).replace(/\.[^.]*$/, `.${to}`).replace(/ /g, '_');
      const label = `${to}: ${what || extension}`;
      if (closeness === 'exact' || closeness === 'same') {
        assert.ok(got.outputs[name].equals(expected.outputs[name]), `${label} differs from the native output`);
        if (closeness === 'same') assert.ok(got.outputs[name].equals(fromWav), `${label} differs from the WAV file's bytes`);
        continue;
      }
      const native = await t.deviceSamples(expected.outputs[name], to);
      const ours = await t.deviceSamples(got.outputs[name], to);
      const near = t.closeness(native, ours, { maxShift: 200 });
      context_.diagnostic(`${label}: ${ours.length} samples against ${native.length}, shift ${near.shift}, ` +
        `correlation ${near.correlation.toFixed(6)}, SNR ${near.snr.toFixed(1)} dB`);
      assert.ok(Math.abs(ours.length - native.length) <= 400, `${label}: ${ours.length} samples against ${native.length}`);
      assert.ok(near.snr >= closeness, `${label}: SNR ${near.snr.toFixed(1)} dB`);
    }
  }
  assertQuiet(watch);
  await context.close();
});

// The browser decodes a file cut short as far as it goes, without a word;
// the page, as msgwav, finds it shorter than its header states.
test('a recording cut short is damaged, as msgwav finds it, and nothing is saved', async () => {
  const { context, page, watch } = await t.openPage(browser, server.url);
  const [wav] = t.writeFiles({ 'whole.wav': t.makeWav({ rate: 44100, bits: 16, channels: 2, frames: 44100 * 4, seed: 33 }) });
  const cut = [];
  for (const [extension, args, what] of [
    ['mp3', ['-c:a', 'libmp3lame']],
    ['flac', ['-c:a', 'flac']],
    ['wav', ['-c:a', 'pcm_s24le'], '24-bit'],
    ['m4a', ['-c:a', 'aac', '-movflags', '+faststart'], 'faststart'],
  ]) {
    const whole = fs.readFileSync(await t.encodeWith(wav, `whole ${what || extension}.${extension}`, args));
    const name = path.join(path.dirname(wav), `cut ${what || extension}.${extension}`);
    fs.writeFileSync(name, whole.subarray(0, whole.length >> 1));
    cut.push(name);
  }
  const native = await t.convertNatively(cut, 'any', 'mb', { flags: [] });
  assert.equal(native.messages.length, cut.length, 'msgwav refuses each');
  const got = await convertWith(page, watch, 'Запись > MB17X', cut);
  assert.deepEqual(got.messages, cut.map((file) => `Файл ${path.basename(file)} поврежден.`));
  assert.deepEqual(Object.keys(got.outputs), []);
  assertQuiet(watch);
  await context.close();
});

test('a message, a recording and a result can be listened to', async () => {
  const { context, page, watch } = await t.openPage(browser, server.url);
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
    const { context, page, watch } = await t.openPage(browser, server.url, { locale });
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
    const { context, page, watch } = await t.openPage(microphone, server.url, { permissions: ['microphone'] });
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
  // A WAV file cut short: the window's reader takes it, and fails it in the user's language.
  const [damaged] = t.writeFiles({ 'short data.wav': t.makeWav({ rate: 8000, bits: 16, channels: 1, frames: 800 }).subarray(0, 200) });
  for (const [locale, language, convert, subtitle, recording, source] of [
    ['en-GB', 'en_US.UTF-8', 'Convert', 'Voice messages of TR62XX and MB17X devices: from a recording and back',
      'Recording', 'Source recording:'],
    ['ru-RU', 'ru_RU.UTF-8', 'Преобразовать', 'Голосовые сообщения устройств TR62XX и MB17X: из записи и обратно',
      'Запись', 'Исходная запись:'],
  ]) {
    const { context, page, watch } = await t.openPage(browser, server.url, { locale });
    assert.equal(await page.locator('html').getAttribute('lang'), locale.slice(0, 2));
    assert.equal(await page.locator('#convert').textContent(), convert);
    assert.equal(await page.locator('header p').textContent(), subtitle);
    // The page takes any recording where the window takes a WAV file, and says so.
    assert.deepEqual(await page.locator('.mode').allTextContents(),
      [` ${recording} > TR62XX`, ' TR62XX > WAV', ` ${recording} > MB17X`, ' MB17X > WAV']);
    assert.equal(await page.locator('#input-caption').textContent(), source);
    // The settings in plain words.
    assert.doesNotMatch(await page.locator('#options').textContent(), /libsoxr|dBFS|msgwav|kHz|кГц/);
    const expected = await t.convertNatively([damaged], 'any', 'mb', { flags: [], language });
    const got = await t.convertInPage(page, watch, `${recording} > MB17X`, [damaged]);
    assert.deepEqual(got.messages, expected.messages);
    fs.mkdirSync(t.screenshots, { recursive: true });
    await page.screenshot({ path: path.join(t.screenshots, `language-${locale}.png`), fullPage: true });
    assertQuiet(watch);
    await context.close();
  }
});
