'use strict';

// What the page's tests share: fixtures made here, the native msgwav to
// compare with, a local server, Debian's Chromium and a page watched for
// requests and console errors.
const { execFile } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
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

// A PCM WAV file: two tones and noise, loud enough to saturate now and then,
// each channel different. extraChunk puts an odd-sized chunk before "data".
function makeWav({ rate, bits, channels, frames, seed = 1, extraChunk = false }) {
  const random = noise(seed);
  const bytesPerSample = bits / 8;
  const data = Buffer.alloc(frames * channels * bytesPerSample);
  let at = 0;
  for (let i = 0; i < frames; ++i) {
    const t = i / rate;
    for (let c = 0; c < channels; ++c) {
      const v = 21000 * Math.sin(2 * Math.PI * (440 + 300 * c) * t) +
        12000 * Math.sin(2 * Math.PI * 3100 * t + c) + 6000 * (random() - 0.5);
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
// conversions and names. Returns {outputs: {name: bytes}, messages: [...]}.
async function convertNatively(inputs, from, to) {
  const dir = tempDir('msgwav-web-native-');
  let stderr = '';
  try {
    await promisify(execFile)(native, ['--strict', '-q', '-j', '1', '--from', from, '--to', to, '-d', dir, ...inputs]);
  } catch (error) {
    if (error.code !== 1) throw error;
    stderr = error.stderr;
  }
  const outputs = {};
  for (const name of fs.readdirSync(dir)) outputs[name] = fs.readFileSync(path.join(dir, name));
  const messages = stderr.split('\n').filter(Boolean).map((line) => line.replace(/^msgwav: /, ''));
  return { outputs, messages };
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
function launch() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// Opens the page in a new context and records what it asks for and says.
// `problems` gathers console errors, page errors and requests after load.
async function openPage(browser, url, { viewport = { width: 1280, height: 800 }, locale = 'ru-RU', permissions = [] } = {}) {
  const context = await browser.newContext({ viewport, locale, permissions, acceptDownloads: true });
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
// returns the page's messages and the downloads as {name: bytes}.
async function convertInPage(page, watch, mode, files) {
  await page.getByRole('radio', { name: mode, exact: true }).check();
  await page.locator('#input').setInputFiles(files);
  return pressConvert(page, watch, files.length);
}

async function pressConvert(page, watch, count, press = () => page.getByRole('button', { name: 'Преобразовать' }).click()) {
  watch.downloads.length = 0;
  const runs = Number(await page.locator('#results').getAttribute('data-runs'));
  await press();
  await page.waitForFunction((n) => Number(document.getElementById('results').dataset.runs) === n, runs + 1);
  const messages = await page.locator('#messages li > span').allTextContents();
  if (messages.length !== count) throw new Error(`${messages.length} messages for ${count} files`);
  const successes = messages.filter((m) => m === 'Преобразование выполнено.').length;
  await waitFor(() => watch.downloads.length === successes);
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

function pageUrls(server) {
  return [
    ['http', server.url],
    ['file', `file://${path.join(site, 'index.html')}`],
  ];
}

module.exports = {
  site, native, screenshots, makeWav, makeDeviceFile, writeFiles, convertNatively, serve, launch,
  openPage, convertInPage, pressConvert, pageUrls, tempDir,
};
