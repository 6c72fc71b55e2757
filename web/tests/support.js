'use strict';

// What the page's tests share: fixtures made here, the native msgwav to
// compare with, a local server, Debian's Chromium and a page watched for
// requests and console errors.
const { execFile } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { after, before } = require('node:test');
const { promisify } = require('node:util');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');
const site = process.env.MSGWAV_WEB_SITE || path.join(root, 'build-web', 'site');
const native = process.env.MSGWAV_NATIVE || path.join(root, 'build', 'cli', 'msgwav');
const screenshots = path.join(root, 'build-web', 'screenshots');

// ---- Fixtures.

// Deterministic noise, so that a failure can be run again as it was.
function noise(seed) {
  let x = seed >>> 0 || 1;
  return () => {
    x ^= x << 13;
    x ^= x >>> 17;
    x ^= x << 5;
    return (x >>> 0) / 0x100000000;
  };
}

// A PCM WAV file: two tones and noise, loud enough to saturate now and then
// (`gain` scales it), each channel different. extraChunk puts an odd-sized chunk before "data".
function makeWav({ rate, bits, channels, frames, seed = 1, extraChunk = false, gain = 1 }) {
  const random = noise(seed);
  const bytesPerSample = bits / 8;
  const data = Buffer.alloc(frames * channels * bytesPerSample);
  let at = 0;
  for (let i = 0; i < frames; ++i) {
    const t = i / rate;
    for (let c = 0; c < channels; ++c) {
      const v = gain * (21000 * Math.sin(2 * Math.PI * (440 + 300 * c) * t) +
        12000 * Math.sin(2 * Math.PI * 3100 * t + c) + 6000 * (random() - 0.5));
      const s = Math.max(-32768, Math.min(32767, Math.round(v)));
      if (bits === 16) {
        data.writeInt16LE(s, at);
      } else {
        data.writeUInt8((s >> 8) + 128, at);
      }
      at += bytesPerSample;
    }
  }
  const chunks = [];
  const fmt = Buffer.alloc(16);
  fmt.writeUInt16LE(1, 0);
  fmt.writeUInt16LE(channels, 2);
  fmt.writeUInt32LE(rate, 4);
  fmt.writeUInt32LE(rate * channels * bytesPerSample, 8);
  fmt.writeUInt16LE(channels * bytesPerSample, 12);
  fmt.writeUInt16LE(bits, 14);
  chunks.push(chunk('fmt ', fmt));
  if (extraChunk) chunks.push(chunk('LIST', Buffer.from('INFOISFT\x05\x00\x00\x00test\x00', 'latin1')));
  chunks.push(chunk('data', data));
  const body = Buffer.concat([Buffer.from('WAVE'), ...chunks]);
  const riff = Buffer.alloc(8);
  riff.write('RIFF', 0, 'latin1');
  riff.writeUInt32LE(body.length, 4);
  return Buffer.concat([riff, body]);
}

function chunk(id, body) {
  const header = Buffer.alloc(8);
  header.write(id, 0, 'latin1');
  header.writeUInt32LE(body.length, 4);
  return Buffer.concat([header, body, Buffer.alloc(body.length % 2)]);
}

// A device file is any run of bytes.
function makeDeviceFile(size, seed) {
  const random = noise(seed);
  return Buffer.from(Array.from({ length: size }, () => Math.floor(random() * 256)));
}

function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// Writes {name: bytes} into a new folder and returns the paths, in order.
function writeFiles(files) {
  const dir = tempDir('msgwav-web-in-');
  return Object.entries(files).map(([name, bytes]) => {
    const file = path.join(dir, name);
    fs.writeFileSync(file, bytes);
    return file;
  });
}

// ---- The native command line.

// Converts the inputs as `msgwav --strict --to KIND -d DIR` does: the window's
// conversions and names; `flags` in place of --strict (--hq, --normalize)
// for what the window does not do, `language` for the messages' language.
// Returns {outputs: {name: bytes}, messages: [...]}.
async function convertNatively(inputs, from, to, { flags = ['--strict'], language = 'ru_RU.UTF-8' } = {}) {
  const dir = tempDir('msgwav-web-native-');
  let stderr = '';
  const env = { ...process.env, LC_ALL: language };
  const kind = from === 'any' ? [] : ['--from', from];
  try {
    await promisify(execFile)(native, [...flags, '-q', '-j', '1', ...kind, '--to', to, '-d', dir, ...inputs], { env });
  } catch (error) {
    if (error.code !== 1) throw error;
    stderr = error.stderr;
  }
  const outputs = {};
  for (const name of fs.readdirSync(dir)) outputs[name] = fs.readFileSync(path.join(dir, name));
  // A decoder's reason follows the input as it was named, the page's the file's name.
  const folders = new Set(inputs.map((input) => `${path.dirname(input)}/`));
  // Towards a message file, a line that names an output is a notice after a
  // success (what clipped, a level lowered), which the page does not show.
  const notice = (line) => to !== 'wav' && line.startsWith(`msgwav: ${dir}/`);
  const messages = stderr.split('\n').filter((line) => line && !notice(line)).map((line) => {
    let message = line.replace(/^msgwav: /, '');
    for (const folder of folders) message = message.split(folder).join('');
    return message;
  });
  return { outputs, messages };
}

// Another recording made of a WAV file by the machine's ffmpeg.
async function encodeWith(wavFile, name, args) {
  const file = path.join(path.dirname(wavFile), name);
  await promisify(execFile)('ffmpeg', ['-v', 'error', '-y', '-i', wavFile, ...args, file]);
  return file;
}

// The 16-bit samples of a device file, as the native msgwav decodes it.
async function deviceSamples(bytes, extension) {
  const dir = tempDir('msgwav-web-samples-');
  const input = path.join(dir, `m.${extension}`);
  fs.writeFileSync(input, bytes);
  await promisify(execFile)(native, ['-q', input, path.join(dir, 'm.wav')]);
  const wav = fs.readFileSync(path.join(dir, 'm.wav'));
  return new Int16Array(wav.buffer.slice(wav.byteOffset + 44, wav.byteOffset + wav.length));
}

// How closely `got` follows `expected`: the shift of `got` (0 to maxShift
// samples, or any when `loop`: `expected` then repeats) with the best
// correlation, the ratio of their levels, and the signal-to-noise ratio in
// dB at that shift.
function closeness(expected, got, { maxShift = 0, loop = false } = {}) {
  const at = (i, shift) => (loop ? expected[(i + shift) % expected.length] : expected[i + shift]);
  const span = loop ? got.length : Math.min(got.length, expected.length - maxShift);
  const shifts = loop ? expected.length : maxShift + 1;
  let best = { shift: 0, correlation: -2 };
  for (let shift = 0; shift < shifts; ++shift) {
    let ab = 0, aa = 0, bb = 0;
    for (let i = 0; i < span; ++i) {
      const a = at(i, shift);
      const b = got[i];
      ab += a * b;
      aa += a * a;
      bb += b * b;
    }
    const correlation = ab / Math.sqrt(aa * bb || 1);
    if (correlation > best.correlation) best = { shift, correlation, level: Math.sqrt(bb / (aa || 1)) };
  }
  let signal = 0, noise = 0;
  for (let i = 0; i < span; ++i) {
    const a = at(i, best.shift);
    signal += a * a;
    noise += (a - got[i]) ** 2;
  }
  return { ...best, snr: noise ? 10 * Math.log10(signal / noise) : Infinity };
}

// ---- Where the page is opened from.

function serve(dir) {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css' };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

// ---- The browser.

// Debian's Chromium, with a profile of its own (playwright gives each launch
// a fresh user-data-dir), reaching for nothing beyond what the page asks.
// With `microphone`, a WAV file, Chromium's fake capture device plays it
// over and over as the microphone.
function launch({ microphone } = {}) {
  const fakeMicrophone = microphone
    ? ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream', `--use-file-for-fake-audio-capture=${microphone}`]
    : [];
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', ...fakeMicrophone],
  });
}

// Opens the page in a new context and records what it asks for and says.
// `problems` gathers console errors, page errors and requests after load.
// `init`, a function, runs in the page before its own scripts.
async function openPage(browser, url, { viewport = { width: 1280, height: 800 }, locale = 'ru-RU', permissions = [], init } = {}) {
  const context = await browser.newContext({ viewport, locale, permissions, acceptDownloads: true });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const watch = { requests: [], problems: [], loaded: false, downloads: [] };
  context.on('request', (request) => {
    watch.requests.push(request.url());
    const local = /^(blob|data):/.test(request.url());
    if (watch.loaded && !local) watch.problems.push(`request after load: ${request.url()}`);
  });
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') {
      watch.problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => watch.problems.push(`page error: ${error.message}`));
  page.on('download', (download) => watch.downloads.push(download));
  await page.goto(url, { waitUntil: 'load' });
  // The engine starts in a worker once the page has loaded.
  await page.waitForFunction(() => document.getElementById('input').accept !== '');
  watch.loaded = true;
  return { context, page, watch };
}

// Chooses files through the page's file input and presses "Преобразовать";
// returns the page's messages and the outputs as {name: bytes}: downloaded
// at once where `atOnce`, otherwise saved through each result's link (no
// more than ten: headless Chromium refuses a page's eleventh such download).
async function convertInPage(page, watch, mode, files, { atOnce = true } = {}) {
  await page.getByRole('radio', { name: mode, exact: true }).check();
  await page.locator('#input').setInputFiles(files);
  return pressConvert(page, watch, files.length, { atOnce });
}

async function pressConvert(page, watch, count, { atOnce = true, press = () => page.locator('#convert').click() } = {}) {
  await page.locator('#download-at-once').setChecked(atOnce);
  watch.downloads.length = 0;
  const runs = Number(await page.locator('#results').getAttribute('data-runs'));
  await press();
  await page.waitForFunction((n) => Number(document.getElementById('results').dataset.runs) === n, runs + 1);
  const messages = await page.locator('#messages li > .sentence').allTextContents();
  if (messages.length !== count) throw new Error(`${messages.length} messages for ${count} files`);
  const links = page.locator('#messages a[download]');
  const saved = await links.count();
  if (atOnce) {
    await waitFor(() => watch.downloads.length === saved);
  } else {
    for (let i = 0; i < saved; ++i) {
      await links.nth(i).click();
      await waitFor(() => watch.downloads.length === i + 1);
    }
  }
  const outputs = {};
  for (const download of watch.downloads) {
    outputs[download.suggestedFilename()] = fs.readFileSync(await download.path());
  }
  return { messages, outputs };
}

async function waitFor(condition, timeout = 10000) {
  const end = Date.now() + timeout;
  while (!condition()) {
    if (Date.now() > end) throw new Error('timed out');
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The highest peak resident memory (VmHWM, in bytes) of the Chromium
// renderers this process started but Chromium's own interface
// (--top-chrome-webui, which headless Chromium draws too): the page's, with
// its workers inside.
function rendererPeakMemory() {
  const children = new Map();
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const parent = Number(fs.readFileSync(`/proc/${pid}/stat`, 'latin1').replace(/^.*\) /, '').split(' ')[1]);
      children.set(parent, [...(children.get(parent) || []), Number(pid)]);
    } catch {
      // gone meanwhile
    }
  }
  let peak = 0;
  const walk = (pid) => {
    for (const child of children.get(pid) || []) {
      try {
        // Chromium writes its arguments over its command line, spaces between.
        const args = fs.readFileSync(`/proc/${child}/cmdline`, 'latin1').split(/[\0 ]/);
        const kib = Number(/VmHWM:\s*(\d+)/.exec(fs.readFileSync(`/proc/${child}/status`, 'latin1'))?.[1] || 0);
        if (args.includes('--type=renderer') && !args.includes('--top-chrome-webui')) peak = Math.max(peak, kib * 1024);
      } catch {
        // gone meanwhile
      }
      walk(child);
    }
  };
  walk(process.pid);
  return peak;
}

// One browser and one server of the page for a test file's tests, started
// before the first and closed after the last: {browser, server}.
function sharedBrowser() {
  const shared = { browser: null, server: null };
  before(async () => {
    shared.browser = await launch();
    shared.server = await serve(site);
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.close();
  });
  return shared;
}

function pageUrls(server) {
  return [
    ['http', server.url],
    ['file', `file://${path.join(site, 'index.html')}`],
  ];
}

module.exports = {
  root, site, native, screenshots, makeWav, makeDeviceFile, writeFiles, convertNatively, encodeWith, deviceSamples,
  closeness, serve, launch, openPage, convertInPage, pressConvert, pageUrls, tempDir, waitFor, rendererPeakMemory,
  sharedBrowser,
};
