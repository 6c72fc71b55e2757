'use strict';

// The telephone systems and formats on the page, against the native
// msgwav's --to, --from, --for and --level on the same recordings.
const assert = require('node:assert/strict');
const { execFile } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { promisify } = require('node:util');
const { test } = require('node:test');
const t = require('./support');

const OK = 'Преобразование выполнено.';

// What the page knows of msgwav's tables, as the page itself reads them.
const TABLES = (() => {
  const script = fs.readFileSync(path.join(t.site, 'sentences.js'), 'utf8');
  return new Function(`${script}; return MSGWAV_SENTENCES;`)();
})();
const formatIndex = (kind) => TABLES.formats.findIndex((format) => format.kind === kind);

// One recording away from every format's rate, with two channels, and one
// at 8 kHz mono that the 8 kHz codecs take as it is.
const recordings = {
  'tone44.wav': t.makeWav({ rate: 44100, bits: 16, channels: 2, frames: 44100 * 1.5, seed: 3, gain: 0.5 }),
  'tone8.wav': t.makeWav({ rate: 8000, bits: 16, channels: 1, frames: 8000 * 1.2 + 3, seed: 4, gain: 0.5 }),
};

const shared = t.sharedBrowser();

// Runs the native msgwav in a folder of its own, where `files` are, with its
// outputs in o/; returns every file it made there, by its path under o/,
// and the lines of its standard error, "msgwav: " and "o/" taken off.
async function nativeIn(files, args, { language = 'ru_RU.UTF-8' } = {}) {
  const dir = t.tempDir('msgwav-web-systems-');
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
  let stderr = '';
  try {
    ({ stderr } = await promisify(execFile)(t.native, ['-q', '-j', '1', ...args, '-d', 'o', ...Object.keys(files)],
      { cwd: dir, env: { ...process.env, LC_ALL: language } }));
  } catch (error) {
    if (error.code !== 1) throw error;
    stderr = error.stderr;
  }
  const outputs = {};
  const walk = (folder, prefix) => {
    if (!fs.existsSync(folder)) return;
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      if (entry.isDirectory()) walk(path.join(folder, entry.name), `${prefix}${entry.name}/`);
      else outputs[`${prefix}${entry.name}`] = fs.readFileSync(path.join(folder, entry.name));
    }
  };
  walk(path.join(dir, 'o'), '');
  const lines = stderr.split('\n').filter(Boolean).map((line) => line.replace(/^msgwav: /, '').split('o/').join(''));
  // What follows a success: a level kept lower, samples that clipped.
  const notice = (line) => /: (уровень речи|запись местами слишком громкая|the speech level is|the recording is too loud)/.test(line);
  return { outputs, messages: lines.filter((line) => !notice(line)), notices: lines.filter(notice) };
}

// A notice without its advice, which the page words for its own controls.
const heads = (notices) => notices.map((line) => line.replace(/; .*$/, ''));

async function pageNotices(page) {
  return heads(await page.locator('#messages .notice').allTextContents());
}

// The members of a ZIP file whose members are stored, by name.
function unzip(bytes) {
  const members = {};
  for (let at = 0; bytes.readUInt32LE(at) === 0x04034b50;) {
    assert.equal(bytes.readUInt16LE(at + 8), 0, 'stored');
    const size = bytes.readUInt32LE(at + 18);
    const nameLength = bytes.readUInt16LE(at + 26);
    const extra = bytes.readUInt16LE(at + 28);
    const name = bytes.subarray(at + 30, at + 30 + nameLength).toString('utf8');
    const start = at + 30 + nameLength + extra;
    members[name] = bytes.subarray(start, start + size);
    at = start + size;
  }
  return members;
}

// Chooses a mode and, where it has one, its system or format; then the files.
// The last choice's files are let go first: another system plans them again.
async function choose(page, mode, files, { system, format, reads } = {}) {
  await page.locator('#input').setInputFiles([]);
  await page.getByRole('radio', { name: mode, exact: true }).check();
  if (system !== undefined) await page.locator('#system').selectOption({ label: system });
  if (format !== undefined) await page.locator('#format').selectOption(String(format));
  if (reads !== undefined) await page.locator('#reads').selectOption(String(reads));
  const plans = Number(await page.locator('#outputs').getAttribute('data-plans'));
  await page.locator('#input').setInputFiles(files);
  await page.waitForFunction((n) => Number(document.getElementById('outputs').dataset.plans) > n, plans);
}

function assertSameFiles(got, expected, what) {
  assert.deepEqual(Object.keys(got).sort(), Object.keys(expected).sort(), what);
  for (const [name, bytes] of Object.entries(expected)) assert.ok(got[name].equals(bytes), `${what}: ${name} differs from native's`);
}

test('every telephone format a recording goes to gives native --to\'s bytes, and each reads back to native\'s WAV', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  const inputs = t.writeFiles(recordings);
  const read = {};  // a file of each format read back, named for its format
  for (const format of TABLES.towardsFormats) {
    const kind = TABLES.formats[format].kind;
    const expected = await nativeIn(recordings, ['--to', kind]);
    assert.deepEqual(expected.messages, [], kind);
    await choose(page, 'Запись > формат', inputs, { format });
    const got = await t.pressConvert(page, watch, inputs.length);
    assert.deepEqual(got.messages, inputs.map(() => OK), kind);
    assertSameFiles(got.outputs, expected.outputs, `--to ${kind}`);
    assert.deepEqual(await pageNotices(page), heads(expected.notices), kind);
    const extension = TABLES.formats[format].extension;
    // A WAV file reads back as a telephone format where it holds one.
    const readBack = extension !== 'wav' || ['wav-ulaw', 'wav-alaw', 'wav-gsm'].includes(kind);
    if (TABLES.readExtensions.includes(extension) && readBack) read[`a-${kind}.${extension}`] = expected.outputs[`tone44.${extension}`];
  }
  // Each extension of a format, its other names too.
  for (const extension of TABLES.readExtensions) {
    const format = TABLES.formats.findIndex((f) => f.extension === extension);
    if (format < 0) read[`a-${extension}.${extension}`] = Object.entries(read).find(([name]) => name.startsWith('a-ulaw'))[1];
  }
  assert.ok(Object.keys(read).length >= TABLES.readExtensions.length);
  const expected = await nativeIn(read, ['--to', 'wav']);
  assert.deepEqual(expected.messages, []);
  const files = t.writeFiles(read);
  await choose(page, 'Формат телефонной системы > WAV', files);
  const got = await t.pressConvert(page, watch, files.length, { atOnce: true });
  assert.deepEqual(got.messages, files.map(() => OK));
  assertSameFiles(got.outputs, expected.outputs, '--to wav');

  // Read as a format chosen, whatever the names say, as --from reads them.
  const vox6 = { 'old.vox': read['a-vox6.vox'], 'old prompt.raw': read['a-vox6.vox'] };
  const asVox6 = await nativeIn(vox6, ['--from', 'vox6', '--to', 'wav']);
  assert.deepEqual(asVox6.messages, []);
  const vox6Files = t.writeFiles(vox6);
  await choose(page, 'Формат телефонной системы > WAV', vox6Files, { reads: formatIndex('vox6') });
  const gotVox6 = await t.pressConvert(page, watch, vox6Files.length, { atOnce: true });
  assert.deepEqual(gotVox6.messages, vox6Files.map(() => OK));
  assertSameFiles(gotVox6.outputs, asVox6.outputs, '--from vox6 --to wav');
  assert.deepEqual(watch.problems, []);
  await context.close();
});

test('a telephone system gets native --for\'s files: several downloads, or one ZIP file of its folders', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  const one = { 'tone44.wav': recordings['tone44.wav'] };
  const inputs = t.writeFiles(one);
  for (const preset of ['asterisk', 'freeswitch', 'amazon-connect', '3cx']) {
    const expected = await nativeIn(one, ['--for', preset]);
    assert.deepEqual(expected.messages, [], preset);
    const system = TABLES.systems.find((s) => s.preset === preset);
    await choose(page, 'Запись > телефонная система', inputs, { system: system.name });
    const outputs = await page.locator('#outputs li > span').allTextContents();
    const got = await t.pressConvert(page, watch, outputs.length);
    assert.deepEqual(got.messages, outputs.map(() => OK), preset);
    if (system.zip) {
      assert.deepEqual(Object.keys(got.outputs), ['tone44.zip'], preset);
      assertSameFiles(unzip(got.outputs['tone44.zip']), expected.outputs, preset);
      // The ZIP file as an ordinary unzip reads it.
      const zip = path.join(t.tempDir('msgwav-web-zip-'), 'tone44.zip');
      fs.writeFileSync(zip, got.outputs['tone44.zip']);
      await promisify(execFile)('python3', ['-m', 'zipfile', '-t', zip]);
    } else {
      assertSameFiles(got.outputs, expected.outputs, preset);
    }
    assert.deepEqual(await pageNotices(page), heads(expected.notices), preset);
  }
  assert.deepEqual(watch.problems, []);
  await context.close();
});

test('a system\'s limit refuses the output with native\'s sentence, in the page\'s language, and offers nothing', async () => {
  const long = { 'five minutes.wav': t.makeWav({ rate: 8000, bits: 16, channels: 1, frames: 8000 * 301, seed: 5, gain: 0.3 }) };
  const inputs = t.writeFiles(long);
  for (const [locale, language] of [['ru-RU', 'ru_RU.UTF-8'], ['en-US', 'C.UTF-8']]) {
    const expected = await nativeIn(long, ['--for', 'amazon-connect'], { language });
    assert.equal(expected.messages.length, 1);
    assert.deepEqual(expected.outputs, {});
    const { context, page, watch } = await t.openPage(shared.browser, shared.server.url, { locale });
    const mode = TABLES[locale === 'ru-RU' ? 'ru' : 'en'].modeToSystem;
    await choose(page, mode, inputs, { system: 'Amazon Connect' });
    const got = await t.pressConvert(page, watch, 1);
    assert.deepEqual(got.messages, expected.messages, locale);
    assert.deepEqual(got.outputs, {});
    assert.equal(await page.locator('#messages a[download]').count(), 0);
    assert.deepEqual(watch.problems, []);
    await context.close();
  }
});

test('the speech level gives native --level\'s bytes, and says where it stayed lower so that nothing clips', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  const loud = { 'loud.wav': t.makeWav({ rate: 16000, bits: 16, channels: 1, frames: 16000, seed: 6, gain: 1.5 }) };
  const cases = [
    // files, the format, the level, native's notices
    [recordings, 'wav-ulaw', -26],
    [recordings, 'g722', -19.5],
    [loud, 'ulaw', -1],
  ];
  for (const [files, kind, level] of cases) {
    const expected = await nativeIn(files, ['--level', String(level), '--to', kind]);
    const inputs = t.writeFiles(files);
    await choose(page, 'Запись > формат', inputs, { format: formatIndex(kind) });
    await page.locator('#set-speech-level').check();
    await page.locator('#speech-level').fill(String(level));
    const got = await t.pressConvert(page, watch, inputs.length);
    assert.deepEqual(got.messages, inputs.map(() => OK), kind);
    assertSameFiles(got.outputs, expected.outputs, `--level ${level} --to ${kind}`);
    assert.deepEqual(expected.messages, [], `--level ${level}`);
    assert.deepEqual(await pageNotices(page), heads(expected.notices), `--level ${level}`);
  }
  const lowered = await page.locator('#messages .notice').allTextContents();
  assert.equal(lowered.length, 1);
  assert.match(lowered[0], /^loud\.ulaw: уровень речи -\d+\.\d dBov, ниже заданного/);
  // --level and --normalize are one at a time, and a level msgwav does not take is said so.
  await page.locator('#normalize').check();
  assert.equal(await page.locator('#set-speech-level').isChecked(), false);
  await page.locator('#speech-level').fill('-80');
  assert.equal(await page.locator('#normalize').isChecked(), false);
  await page.locator('#convert').click();
  assert.equal(await page.locator('#status').textContent(), TABLES.ru.levelNumber.replace('{0}', '-70').replace('{1}', '0'));
  assert.deepEqual(watch.problems, []);
  await context.close();
});

test('a dropped telephone system\'s file chooses the mode that reads it; a recording there goes to the format', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  const drop = async (name, bytes = Buffer.alloc(64)) => {
    const data = await page.evaluateHandle(([n, b]) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(b)], n));
      return transfer;
    }, [name, [...bytes]]);
    const plans = Number(await page.locator('#outputs').getAttribute('data-plans'));
    await page.dispatchEvent('#drop', 'drop', { dataTransfer: data });
    await page.waitForFunction((n) => Number(document.getElementById('outputs').dataset.plans) === n, plans + 1);
    return page.locator('input[name="mode"]:checked').evaluate((e) => e.parentElement.textContent.trim());
  };
  await page.getByRole('radio', { name: 'Запись > формат', exact: true }).check();
  await page.locator('#format').selectOption(String(formatIndex('vox')));
  const cases = [
    ['prompt.ULAW', 'Формат телефонной системы > WAV', ['prompt.wav']],
    ['hold.au', 'Формат телефонной системы > WAV', ['hold.wav']],
    ['memo.m4a', 'Запись > формат', ['memo.vox']],
    ['hold.au', 'Запись > формат', ['hold.vox']],  // Sun audio is a recording too
    ['message.tr', 'TR62XX > WAV', ['message.wav']],
    ['hold.au', 'Запись > TR62XX', ['hold.tr']],
    ['prompt.sln16', 'Формат телефонной системы > WAV', ['prompt.wav']],
  ];
  for (const [name, mode, outputs] of cases) {
    assert.equal(await drop(name), mode, name);
    assert.deepEqual(await page.locator('#outputs li > span').allTextContents(), outputs.map((output) => `${name} → ${output}`), name);
  }
  // A WAV file there by its header: one of A-law codes stays, one of samples is a recording.
  const samples = t.makeWav({ rate: 8000, bits: 16, channels: 1, frames: 800, seed: 5, gain: 0.5 });
  const aLaw = (await nativeIn({ 'hold.wav': samples }, ['--to', 'wav-alaw'])).outputs['hold.wav'];
  const wavCases = [
    ['hold.wav', aLaw, 'Формат телефонной системы > WAV', 'hold.wav'],
    ['tone.wav', samples, 'Запись > формат', 'tone.vox'],
  ];
  for (const [name, bytes, mode, output] of wavCases) {
    await page.getByRole('radio', { name: 'Формат телефонной системы > WAV', exact: true }).check();
    assert.equal(await drop(name, bytes), mode, name);
    assert.deepEqual(await page.locator('#outputs li > span').allTextContents(), [`${name} → ${output}`], name);
  }
  await page.getByRole('radio', { name: 'Запись > телефонная система', exact: true }).check();
  assert.equal(await drop('Greeting for the office.mp3'), 'Запись > телефонная система');
  assert.deepEqual(await page.locator('#outputs li > span').allTextContents(),
    ['ulaw', 'alaw', 'g722', 'sln16', 'wav', 'gsm'].map((extension) => `Greeting for the office.mp3 → Greeting for the office.${extension}`));
  // Another system plans the same files again; the other mode's list waits.
  const plans = Number(await page.locator('#outputs').getAttribute('data-plans'));
  await page.locator('#system').selectOption({ label: 'FreeSWITCH' });
  await page.waitForFunction((n) => Number(document.getElementById('outputs').dataset.plans) === n, plans + 1);
  assert.deepEqual(await page.locator('#outputs li > span').allTextContents(), ['Greeting for the office.mp3 → Greeting for the office.zip']);
  assert.ok(await page.locator('#format').isDisabled());
  assert.deepEqual(watch.problems, []);
  await context.close();
});

test('screenshots of the telephone systems at a phone\'s and a desktop\'s size, in both languages', async () => {
  fs.mkdirSync(t.screenshots, { recursive: true });
  const inputs = t.writeFiles({ 'Приветствие офиса.wav': recordings['tone8.wav'] });
  for (const [name, viewport] of [['phone', { width: 390, height: 844 }], ['desktop', { width: 1280, height: 800 }]]) {
    for (const [locale, words] of [['ru-RU', TABLES.ru], ['en-US', TABLES.en]]) {
      const { context, page, watch } = await t.openPage(shared.browser, shared.server.url, { viewport, locale });
      await choose(page, words.modeToSystem, inputs, { system: 'Asterisk' });
      await page.locator('#set-speech-level').check();
      await t.pressConvert(page, watch, 6);
      await page.screenshot({ path: path.join(t.screenshots, `systems-${name}-${locale}.png`), fullPage: true });
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 0, `${name} ${locale}: the page is ${overflow}px wider than the screen`);
      assert.deepEqual(watch.problems, []);
      await context.close();
    }
  }
});
