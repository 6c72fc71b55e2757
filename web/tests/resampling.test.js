'use strict';

// libsoxr designs its filters, and the engine finds --level's gain, with
// libm's functions: the page's must be the very ones native msgwav calls,
// or the bytes differ now and then. Recordings at several rates, towards
// the devices and the telephone formats, through the engine's own entry in
// Chromium, against the native msgwav's bytes.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const t = require('./support');

const shared = t.sharedBrowser();

const recordings = {
  'r44100.wav': t.makeWav({ rate: 44100, bits: 16, channels: 2, frames: 22050 + 7, seed: 41 }),
  'r48000.wav': t.makeWav({ rate: 48000, bits: 16, channels: 1, frames: 24001, seed: 42 }),
  'r22050.wav': t.makeWav({ rate: 22050, bits: 16, channels: 2, frames: 11025, seed: 43, gain: 0.3 }),
  'r11025.wav': t.makeWav({ rate: 11025, bits: 8, channels: 1, frames: 6001, seed: 44 }),
  'r96000.wav': t.makeWav({ rate: 96000, bits: 16, channels: 1, frames: 30001, seed: 45, gain: 0.05 }),
};

// What --to calls each format: the telephone formats whose extension is
// their own in the engine's table (the WAV kinds share theirs).
const devices = ['tr', 'mb'];
const telephone = ['alaw', 'ulaw', 'sln', 'sln12', 'sln16', 'sln24', 'sln32', 'sln44', 'sln48', 'sln96', 'sln192',
  'g722', 'vox', 'wav16', 'au'];
// The page's choices as the worker takes them, and native's flags for them.
const choices = [
  [{ hq: true }, ['--hq']],
  [{ normalize: true }, ['--normalize']],
  [{ hq: true, normalize: true }, ['--hq', '--normalize']],
  [{ level: -26 }, ['--level', '-26']],
  [{ hq: true, level: -19.5 }, ['--hq', '--level', '-19.5']],
];
const telephoneChoices = [
  [{}, []],
  [{ normalize: true }, ['--normalize']],
  [{ level: -26 }, ['--level', '-26']],
];

// How far two outputs are apart, for the message.
function difference(expected, got) {
  if (!got) return 'nothing';
  let bytes = Math.abs(expected.length - got.length);
  for (let i = 0; i < Math.min(expected.length, got.length); ++i) bytes += expected[i] !== got[i];
  return `${bytes} of ${expected.length} bytes differ`;
}

// Each recording converted in the page by an engine of its own, as the
// worker converts a file: for each job, {name: its bytes, or 'result N'}.
async function convertInEngine(page, jobs) {
  const files = Object.fromEntries(Object.entries(recordings).map(([name, bytes]) => [name, bytes.toString('base64')]));
  const got = await page.evaluate(async ({ files, jobs }) => {
    const tables = MSGWAV_SENTENCES.formats;
    const wav = tables.findIndex((format) => format.extension === 'wav');
    const engine = startEngine();
    await engine.ready;
    const base64 = async (blob) => {
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    };
    const answers = [];
    for (const { to, choice } of jobs) {
      const format = tables.findIndex((row) => row.extension === to);
      const outputs = {};
      for (const [name, text] of Object.entries(files)) {
        const file = new Blob([Uint8Array.from(atob(text), (c) => c.charCodeAt(0))]);
        const { result, bytes } = await engine.convertFile(file, { from: wav, to: format, ...choice });
        outputs[name] = result === 0 ? await base64(bytes) : `result ${result}`;
      }
      answers.push(outputs);
    }
    return answers;
  }, { files, jobs });
  return got.map((outputs) => Object.fromEntries(Object.entries(outputs).map(([name, text]) =>
    [name, text.startsWith('result') ? text : Buffer.from(text, 'base64')])));
}

test('--hq, --level and --normalize give native\'s bytes towards the devices and each telephone format', async () => {
  const { context, page, watch } = await t.openPage(shared.browser, shared.server.url);
  const inputs = t.writeFiles(recordings);
  const jobs = [
    ...devices.flatMap((to) => choices.map(([choice, flags]) => ({ to, choice, flags }))),
    ...telephone.flatMap((to) => telephoneChoices.map(([choice, flags]) => ({ to, choice, flags }))),
  ];
  const got = await convertInEngine(page, jobs.map(({ to, choice }) => ({ to, choice })));
  const failures = [];
  for (const [i, { to, flags }] of jobs.entries()) {
    const expected = await t.convertNatively(inputs, 'any', to, { flags });
    assert.deepEqual(expected.messages, [], `${to} ${flags.join(' ')}`);
    for (const name of Object.keys(recordings)) {
      const output = Object.keys(expected.outputs).find((file) => file.startsWith(name.replace(/\.wav$/, '.')));
      const bytes = expected.outputs[output];
      assert.ok(bytes, `${to} ${flags.join(' ')}: native wrote nothing for ${name}`);
      const mine = got[i][name];
      if (!(mine instanceof Buffer) || !mine.equals(bytes)) {
        failures.push(`${to} ${flags.join(' ')} ${name}: ${typeof mine === 'string' ? mine : difference(bytes, mine)}`);
      }
    }
  }
  assert.deepEqual(failures, []);
  assert.deepEqual(watch.problems, []);
  await context.close();
});

// The page's libsoxr and libm, built as the page builds them, at the
// arguments whose digests the native builds hold on every processor and
// under Wine: --hq's converter at every pair of rates, and the engine's exp,
// log10 and pow. The same digests.
const tables = [
  ['msgwav_soxr_digests', path.join('tests', 'media', 'soxr_digests.inc')],
  ['msgwav_glibc_math_digests', path.join('tests', 'engine', 'glibc_math_digests.inc')],
];

for (const [entry, recordedFile] of tables) {
  test(`${entry} gives the digests native msgwav records`, async () => {
    const context = await shared.browser.newContext();
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await page.addScriptTag({ path: path.join(t.site, '..', 'tests', 'digests.js') });
    const table = await page.evaluate(async (name) => {
      const m = await MsgwavDigests();
      return m.UTF8ToString(m[`_${name}`]());
    }, entry);
    const lines = (text) => text.split('\n').filter(Boolean);
    const recorded = new Set(lines(fs.readFileSync(path.join(t.root, recordedFile), 'utf8')));
    const made = lines(table);
    assert.equal(made.length, recorded.size);
    assert.deepEqual(made.filter((line) => !recorded.has(line)), []);
    assert.deepEqual(problems, []);
    await context.close();
  });
}
