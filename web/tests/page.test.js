'use strict';

// The page in Debian's Chromium, driven as a person drives it, against the
// native msgwav built from the same engine.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { before, test } = require('node:test');
const t = require('./support');

const OK = 'Преобразование выполнено.';

// The engine's recorded corpus as the window takes it: every rate it keeps
// digests for, 8- and 16-bit, mono and stereo; names that exercise the
// proposal: cut to 12 characters, blanks and "?" made "_" for a device.
const RATES = [4000, 7999, 8000, 8001, 11025, 16000, 22050, 32000, 44100, 48000, 96000, 192000];
const wavFiles = {};
for (const rate of RATES) {
  for (const bits of [8, 16]) {
    for (const channels of [1, 2]) {
      const frames = Math.round(rate / 3) + 7 + bits + channels;
      wavFiles[`w${rate}_${bits}_${channels}.wav`] = t.makeWav({ rate, bits, channels, frames, seed: rate + bits + channels });
    }
  }
}
wavFiles['Приветствие для офиса.wav'] = t.makeWav({ rate: 16000, bits: 16, channels: 1, frames: 4001, extraChunk: true });
wavFiles['a?b c.WAV'] = t.makeWav({ rate: 8000, bits: 16, channels: 2, frames: 1 });

const deviceFiles = (extension) => ({
  [`empty.${extension}`]: Buffer.alloc(0),
  [`one.${extension}`]: t.makeDeviceFile(1, 7),
  [`Сообщение номер 12.${extension}`]: t.makeDeviceFile(4001, 8),
  [`long.${extension}`]: t.makeDeviceFile(40000, 9),
});

// mode on the page, the native --from and --to, the inputs.
const conversions = [
  ['Запись > TR62XX', 'wav', 'tr', wavFiles],
  ['TR62XX > WAV', 'tr', 'wav', deviceFiles('tr')],
  ['Запись > MB17X', 'wav', 'mb', wavFiles],
  ['MB17X > WAV', 'mb', 'wav', deviceFiles('mb')],
];

// What msgwav refuses, each with its message: the window's words for a
// file named .wav that nothing reads, a decoder's reason for another.
const damagedWav = (() => {
  const good = t.makeWav({ rate: 8000, bits: 16, channels: 1, frames: 800 });
  const float = Buffer.from(good);
  float.writeUInt16LE(3, 20);
  return {
    'text.wav': Buffer.from('just some words, no sound at all'),
    'nothing.wav': Buffer.alloc(0),
    'float.wav': float,
    'cut.wav': good.subarray(0, 30),
    'short data.wav': good.subarray(0, 200),
    'not really.mp3': Buffer.concat([Buffer.from('ID3\x03\x00\x00\x00\x00\x00\x10', 'latin1'), Buffer.alloc(400, 0x55)]),
  };
})();

before(() => {
  for (const file of [t.native, path.join(t.site, 'msgwav.js')]) {
    assert.ok(fs.existsSync(file), `${file} is missing: ./test builds it`);
  }
});
const shared = t.sharedBrowser();

function assertQuiet(watch) {
  assert.deepEqual(watch.problems, []);
}

// Only the page's own files, all before it had loaded.
function assertOwnRequests(watch, url) {
  const base = url.replace(/index\.html$/, '');
  for (const request of watch.requests) {
    assert.ok(request.startsWith(base) || /^(blob|data):/.test(request), request);
  }
}

test('each conversion of the corpus gives the native bytes and names', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  for (const [mode, from, to, files] of conversions) {
    const inputs = t.writeFiles(files);
    const expected = await t.convertNatively(inputs, from, to);
    assert.deepEqual(expected.messages, [], `native ${mode}`);
    const got = await t.convertInPage(page, watch, mode, inputs);
    assert.deepEqual(got.messages, inputs.map(() => OK), mode);
    assert.deepEqual(Object.keys(got.outputs).sort(), Object.keys(expected.outputs).sort(), mode);
    for (const [name, bytes] of Object.entries(expected.outputs)) {
      assert.ok(got.outputs[name].equals(bytes), `${mode}: ${name} differs from the native output`);
    }
  }
  assertQuiet(watch);
  assertOwnRequests(watch, shared.server.url);
  await context.close();
});

test('damaged or foreign input gets msgwav\'s message; the page goes on', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  const inputs = t.writeFiles(damagedWav);
  for (const [mode, to] of [['Запись > TR62XX', 'tr'], ['Запись > MB17X', 'mb']]) {
    const expected = await t.convertNatively(inputs, 'any', to, { flags: [] });
    assert.equal(expected.messages.length, inputs.length);
    const got = await t.convertInPage(page, watch, mode, inputs);
    assert.deepEqual(got.messages, expected.messages, mode);
    assert.deepEqual(got.outputs, {});
  }
  const good = t.writeFiles({ 'good.wav': t.makeWav({ rate: 11025, bits: 8, channels: 1, frames: 900 }) });
  const expected = await t.convertNatively(good, 'wav', 'tr');
  const got = await t.convertInPage(page, watch, 'Запись > TR62XX', good);
  assert.deepEqual(got.messages, [OK]);
  assert.ok(got.outputs['good.tr'].equals(expected.outputs['good.tr']));
  assertQuiet(watch);
  await context.close();
});

test('opened from disk, it converts each way, a FLAC file, and a damaged file', async () => {
  const url = t.pageUrls(shared.server)[1][1];
  const { context, page, watch } = await t.openPage(shared.browser, url);
  const [wav, , , device] = t.writeFiles({
    'Приветствие для офиса.wav': wavFiles['Приветствие для офиса.wav'],
    'text.wav': damagedWav['text.wav'],
    'w44100_16_2.wav': wavFiles['w44100_16_2.wav'],
    'Сообщение номер 12.tr': deviceFiles('tr')['Сообщение номер 12.tr'],
  });
  const flac = await t.encodeWith(path.join(path.dirname(wav), 'w44100_16_2.wav'), 'stereo.flac', ['-c:a', 'flac']);
  const towards = [wav, path.join(path.dirname(wav), 'text.wav'), flac];
  const expected = await t.convertNatively(towards, 'wav', 'mb', { flags: [] });
  const got = await t.convertInPage(page, watch, 'Запись > MB17X', towards, { atOnce: true });
  assert.deepEqual(got.messages, [OK, 'Файл text.wav не является файлом WAV.', OK]);
  assert.deepEqual(Object.keys(got.outputs).sort(), Object.keys(expected.outputs).sort());
  for (const [name, bytes] of Object.entries(expected.outputs)) assert.ok(got.outputs[name].equals(bytes), name);
  const back = await t.convertNatively([device], 'tr', 'wav');
  const gotBack = await t.convertInPage(page, watch, 'TR62XX > WAV', [device], { atOnce: true });
  assert.deepEqual(Object.keys(gotBack.outputs), Object.keys(back.outputs));
  for (const [name, bytes] of Object.entries(back.outputs)) assert.ok(gotBack.outputs[name].equals(bytes), name);
  assertQuiet(watch);
  assertOwnRequests(watch, url);
  await context.close();
});

// Drops files on the page as a person drops them together: [path, name].
async function dropFiles(page, files) {
  const plans = Number(await page.locator('#outputs').getAttribute('data-plans'));
  const contents = files.map(([file, name]) => [name, Array.from(fs.readFileSync(file))]);
  const data = await page.evaluateHandle((list) => {
    const transfer = new DataTransfer();
    for (const [name, bytes] of list) transfer.items.add(new File([new Uint8Array(bytes)], name));
    return transfer;
  }, contents);
  await page.dispatchEvent('#drop', 'drop', { dataTransfer: data });
  await page.waitForFunction((n) => Number(document.getElementById('outputs').dataset.plans) === n, plans + 1);
}

test('files of every kind dropped together convert each as what it is, and no two outputs share a name', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  const [mb, wav, tr] = t.writeFiles({
    'msg 0001.mb': t.makeDeviceFile(3000, 11),
    'en.wav': t.makeWav({ rate: 44100, bits: 16, channels: 2, frames: 20000, seed: 12 }),
    'EN_HQ.TR': t.makeDeviceFile(2500, 13),
  });
  const flac = await t.encodeWith(wav, 'en.flac', ['-c:a', 'flac']);
  const mp3 = await t.encodeWith(wav, 'en.mp3', ['-c:a', 'libmp3lame']);
  const notes = path.join(path.dirname(wav), 'notes.txt');
  fs.writeFileSync(notes, 'a shopping list, no sound at all');
  const native = async (file, from, to) => {
    const { outputs, messages } = await t.convertNatively([file], from, to, { flags: [] });
    return messages.length ? messages[0] : Object.values(outputs)[0];
  };
  // The first file chooses "MB17X > WAV"; the recordings then go to MB17X.
  // Each row: the file, its name, its output's, and native's bytes or message.
  const batch = [
    [mb, 'msg 0001.mb', 'msg 0001.wav', await native(mb, 'mb', 'wav')],
    [wav, 'en.wav', 'en.mb', await native(wav, 'any', 'mb')],
    [flac, 'en.flac', 'en_2.mb', await native(flac, 'any', 'mb')],
    [mp3, 'en.mp3', 'en_3.mb', await native(mp3, 'any', 'mb')],
    [tr, 'EN_HQ.TR', 'EN_HQ.wav', await native(tr, 'tr', 'wav')],
    [notes, 'notes.txt', 'notes.mb', await native(notes, 'any', 'mb')],
  ];
  await dropFiles(page, batch.map(([file, name]) => [file, name]));
  assert.ok(await page.getByRole('radio', { name: 'MB17X > WAV' }).isChecked());
  assert.deepEqual(await page.locator('#outputs li > span').allTextContents(), batch.map(([, name, output]) => `${name} → ${output}`));
  const got = await t.pressConvert(page, watch, batch.length);
  const converted = batch.filter(([, , , native]) => Buffer.isBuffer(native));
  assert.deepEqual(got.messages, batch.map(([, , , native]) => (Buffer.isBuffer(native) ? OK : native)));
  assert.deepEqual(await page.locator('#messages .names').allTextContents(), batch.map(([, name, output]) => `${name} → ${output}`));
  assert.deepEqual(Object.keys(got.outputs).sort(), converted.map(([, , output]) => output).sort());
  for (const [, name, output, bytes] of converted) assert.ok(got.outputs[output].equals(bytes), `${name} → ${output}`);
  assert.equal(await page.locator('#status').textContent(), `Готово: ${converted.length} из ${batch.length}.`);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'convert');
  // A new choice starts afresh: the last run's count is no longer its status.
  await dropFiles(page, [[wav, 'again.wav']]);
  assert.equal(await page.locator('#status').textContent(), '');
  assertQuiet(watch);
  await context.close();
});

test('a file gone before it is converted gets the window\'s read error', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  const [file] = t.writeFiles({ 'gone.wav': wavFiles['w8000_16_1.wav'] });
  await page.locator('#input').setInputFiles([file]);
  fs.unlinkSync(file);
  const got = await t.pressConvert(page, watch, 1);
  assert.deepEqual(got.messages, ['Ошибка чтения из файла gone.wav.']);
  assert.deepEqual(got.outputs, {});
  assertQuiet(watch);
  await context.close();
});

test('the messages that no file made here reaches are the window\'s too', async () => {
  // A failed write needs a full memory, a file too large one beyond 4 GiB.
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  const sentences = await page.evaluate(() => [103, 204].map((r) => resultMessage(r, 'в.wav', 'в.tr')));
  assert.deepEqual(sentences, [
    'Ошибка записи в файл в.tr.',
    'Файл в.wav слишком велик или его размер не удается определить.',
  ]);
  assertQuiet(watch);
  await context.close();
});

test('the keyboard alone converts a file, with the focus always in sight', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  const input = t.writeFiles({ 'key.mb': t.makeDeviceFile(2000, 3) });
  const expected = await t.convertNatively(input, 'mb', 'wav');
  const focusVisible = () => page.evaluate(() => {
    let shown = document.activeElement;
    // The file input is out of sight: its label, the button seen, shows the focus.
    if (shown.getBoundingClientRect().width <= 1) shown = shown.labels[0];
    const style = getComputedStyle(shown);
    return style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2;
  });

  // Asked for long before the key that opens it: the browser takes file
  // choosers from the page only once told to, which a loaded machine may
  // not have done by the time the key arrives.
  const chooser = page.waitForEvent('filechooser', { timeout: 120000 });
  await page.keyboard.press('Tab');  // the first mode
  assert.equal(await page.evaluate(() => document.activeElement.value), '0');
  assert.ok(await focusVisible());
  for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowDown');  // to "MB17X > WAV"
  assert.ok(await page.getByRole('radio', { name: 'MB17X > WAV' }).isChecked());
  assert.equal(await page.locator('#input-caption').textContent(), 'Файл для MB17X:');

  await page.keyboard.press('Tab');  // the file input
  assert.equal(await page.evaluate(() => document.activeElement.id), 'input');
  assert.ok(await focusVisible());
  await page.keyboard.press('Space');
  await (await chooser).setFiles(input);
  assert.equal(await page.locator('#outputs li > span').textContent(), 'key.mb → key.wav');

  await page.keyboard.press('Tab');  // the chosen file's "Прослушать"
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Прослушать key.mb');
  assert.ok(await focusVisible());
  await page.keyboard.press('Tab');  // "Преобразовать"
  assert.equal(await page.evaluate(() => document.activeElement.id), 'convert');
  assert.ok(await focusVisible());
  const got = await t.pressConvert(page, watch, 1, { press: () => page.keyboard.press('Enter') });
  assert.deepEqual(got.messages, [OK]);
  assert.ok(got.outputs['key.wav'].equals(expected.outputs['key.wav']));
  assert.equal(await page.locator('#status').textContent(), OK);
  assertQuiet(watch);
  await context.close();
});

test('every control is labelled', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  await page.locator('#input').setInputFiles(t.writeFiles({ 'x.wav': wavFiles['w8000_16_1.wav'] }));
  await t.pressConvert(page, watch, 1);
  const unnamed = await page.evaluate(() => Array.from(document.querySelectorAll('input, button, progress, meter, audio, a, select'))
    .filter((e) => {
      const labelled = e.labels && Array.from(e.labels).some((l) => l.textContent.trim());
      const named = (e.getAttribute('aria-labelledby') || '').split(' ').filter(Boolean)
        .some((id) => document.getElementById(id)?.textContent.trim());
      return !labelled && !named && !e.textContent.trim();
    })
    .map((e) => e.outerHTML));
  assert.deepEqual(unnamed, []);
  assertQuiet(watch);
  await context.close();
});

test('a dropped file chooses the conversion that reads it, as on the window', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  const drop = async (name) => {
    const data = await page.evaluateHandle((n) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(64)], n));
      return transfer;
    }, name);
    const plans = Number(await page.locator('#outputs').getAttribute('data-plans'));
    await page.dispatchEvent('#drop', 'drop', { dataTransfer: data });
    await page.waitForFunction((n) => Number(document.getElementById('outputs').dataset.plans) === n, plans + 1);
    return page.locator('input[name="mode"]:checked').evaluate((e) => e.parentElement.textContent.trim());
  };
  const cases = [
    ['message.mb', 'MB17X > WAV', 'message.wav'],
    ['greeting.wav', 'Запись > MB17X', 'greeting.mb'],
    ['message.TR', 'TR62XX > WAV', 'message.wav'],
    ['memo.M4A', 'Запись > TR62XX', 'memo.tr'],  // any recording msgwav reads, as a WAV file
    ['message.TR', 'TR62XX > WAV', 'message.wav'],
    ['greeting.wav', 'Запись > TR62XX', 'greeting.tr'],
    ['notes.txt', 'Запись > TR62XX', 'notes.tr'],
  ];
  for (const [name, mode, output] of cases) {
    assert.equal(await drop(name), mode, name);
    assert.equal(await page.locator('#outputs li > span').textContent(), `${name} → ${output}`);
  }
  assertQuiet(watch);
  await context.close();
});

test('a long file shows its progress from the start, the first pass of --normalize too', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  await page.evaluate(() => {
    window.seenPercents = [];
    const bar = document.getElementById('progress');
    new MutationObserver(() => window.seenPercents.push(bar.value)).observe(bar, { attributes: true });
  });
  const input = t.writeFiles({ 'long.wav': t.makeWav({ rate: 44100, bits: 16, channels: 2, frames: 44100 * 20 }) });
  for (const normalize of [false, true]) {
    await page.locator('#normalize').setChecked(normalize);
    await page.evaluate(() => { window.seenPercents = []; });
    await t.convertInPage(page, watch, 'Запись > MB17X', input);
    const seen = await page.evaluate(() => window.seenPercents);
    assert.ok(seen.some((v) => v > 0 && v < 50) && seen.some((v) => v > 50 && v < 100), `percents seen: ${seen}`);
    assert.ok(seen.every((v, i) => i === 0 || v >= seen[i - 1]), `percents seen: ${seen}`);
    assert.equal(Math.max(...seen), 100);
  }
  assertQuiet(watch);
  await context.close();
});

test('at a phone\'s size the player comes into sight, and names with no space in them stay within the screen', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url, { viewport: { width: 390, height: 844 } });
  const long = 'Поздравление_с_днём_рождения_для_автоответчика_офиса_номер_два';
  await page.locator('#input').setInputFiles(t.writeFiles({
    [`${long}.wav`]: wavFiles['Приветствие для офиса.wav'],
    [`${long}_текст.wav`]: damagedWav['text.wav'],
  }));
  const listen = async (button) => {
    const before = await page.locator('#player').evaluate((player) => player.src);
    await button.click();
    await page.waitForFunction((last) => {
      const player = document.getElementById('player');
      return player.src !== last && player.currentTime > 0.2;
    }, before);
    const where = await page.evaluate(() => {
      const player = document.getElementById('player').getBoundingClientRect();
      const rights = Array.from(document.querySelectorAll('body *'), (e) => e.getBoundingClientRect().right);
      return { top: player.top, bottom: player.bottom, height: innerHeight,
        wider: Math.max(document.documentElement.scrollWidth, ...rights) - innerWidth };
    });
    assert.ok(where.top >= 0 && where.bottom <= where.height, `the player is at ${where.top} to ${where.bottom}`);
    assert.ok(where.wider <= 0, `the page is ${where.wider}px wider than the screen`);
  };
  await listen(page.getByRole('button', { name: `Прослушать ${long}.wav` }));
  await t.pressConvert(page, watch, 2, { atOnce: false });
  await page.evaluate(() => window.scrollTo(0, 0));
  await listen(page.locator('#messages button').first());
  fs.mkdirSync(t.screenshots, { recursive: true });
  await page.screenshot({ path: path.join(t.screenshots, 'phone-listening.png') });
  assertQuiet(watch);
  await context.close();
});

test('screenshots at a phone\'s and a desktop\'s size', async () => {
  fs.mkdirSync(t.screenshots, { recursive: true });
  for (const [name, viewport] of [['phone', { width: 390, height: 844 }], ['desktop', { width: 1280, height: 800 }]]) {
    const { context, page, watch } = await t.openPage(shared.browser, shared.server.url, { viewport });
    await page.screenshot({ path: path.join(t.screenshots, `${name}-start.png`), fullPage: true });
    const inputs = t.writeFiles({
      'Приветствие для офиса.wav': wavFiles['Приветствие для офиса.wav'],
      'text.wav': damagedWav['text.wav'],
    });
    await t.convertInPage(page, watch, 'Запись > TR62XX', inputs);
    await page.locator('#input').focus();
    await page.keyboard.press('Tab');  // the focus as the keyboard shows it
    await page.screenshot({ path: path.join(t.screenshots, `${name}-done.png`), fullPage: true });
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `${name}: the page is ${overflow}px wider than the screen`);
    assertQuiet(watch);
    await context.close();
  }
});
