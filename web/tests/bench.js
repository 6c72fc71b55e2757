'use strict';

// tools/web-bench's body: the page against the native msgwav on long files,
// the renderer's peak memory while the page converts them beside an idle
// page's, and the size of the page. Not run by node --test (no .test.js).
const { execFile, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { promisify } = require('node:util');
const zlib = require('node:zlib');
const t = require('./support');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const list = (values) => values.map((v) => v.toFixed(0)).join(' ');
const mib = (bytes) => `${(bytes / 2 ** 20).toFixed(0)} MiB`;
const pause = (page, ms) => page.evaluate((n) => new Promise((resolve) => setTimeout(resolve, n)), ms);

// The renderer of an empty page in a browser of its own: what Chromium
// takes before the page has anything in it.
async function blankRenderer() {
  const browser = await t.launch();
  const page = await (await browser.newContext()).newPage();
  await page.goto('about:blank');
  await pause(page, 1000);
  const peak = t.rendererPeakMemory();
  await browser.close();
  return peak;
}

// One long file, RUNS times in a fresh browser's page and natively, one
// after the other, so that both meet the same load. `flags`: msgwav's;
// `settings`: the page's own for them, as its controls would give them.
async function bench({ label, input, mode, to, flags = [], settings = {}, runs, blank }) {
  const out = path.join(path.dirname(input), `native.${to}`);
  const browser = await t.launch();
  const server = await t.serve(t.site);
  const { context, page, watch } = await t.openPage(browser, server.url);
  await page.getByRole('radio', { name: mode, exact: true }).check();
  await page.locator('#input').setInputFiles([input]);
  await page.locator('#download-at-once').setChecked(false);
  if (settings.hq) await page.locator('#hq').setChecked(true);
  // A choice the page's controls do not offer goes into the job as they would put it.
  if (settings.level !== undefined) {
    await page.evaluate((level) => {
      const chosen = settings;
      window.settings = () => ({ ...chosen(), level });
    }, settings.level);
  }
  await pause(page, 1000);  // the engine started
  const idle = t.rendererPeakMemory();
  const nativeTimes = [];
  const pageTimes = [];
  let firstPercentMs = 0;
  for (let i = 0; i < runs; ++i) {
    fs.rmSync(out, { force: true });
    const start = process.hrtime.bigint();
    await promisify(execFile)(t.native, ['-q', ...flags, '--to', to, input, '-o', out]);
    nativeTimes.push(Number(process.hrtime.bigint() - start) / 1e6);

    const runsBefore = Number(await page.locator('#results').getAttribute('data-runs'));
    const [ms, firstPercent] = await page.evaluate(async (n) => {
      const bar = document.getElementById('progress');
      const start = performance.now();
      let moved = 0;
      const seen = new MutationObserver(() => { if (!moved && bar.value > 0) moved = performance.now() - start; });
      seen.observe(bar, { attributes: true });
      document.getElementById('convert').click();
      while (Number(document.getElementById('results').dataset.runs) !== n) await new Promise((r) => setTimeout(r, 5));
      seen.disconnect();
      return [performance.now() - start, moved];
    }, runsBefore + 1);
    pageTimes.push(ms);
    firstPercentMs = Math.max(firstPercentMs, firstPercent);
  }
  const peak = t.rendererPeakMemory();
  watch.downloads.length = 0;
  await page.locator('#messages a[download]').first().click();
  await t.waitFor(() => watch.downloads.length === 1, 60000);
  const same = fs.readFileSync(await watch.downloads[0].path()).equals(fs.readFileSync(out));
  await context.close();
  await browser.close();
  server.close();

  const pageMs = median(pageTimes);
  const nativeMs = median(nativeTimes);
  console.log(`${label}, median of ${runs}:`);
  console.log(`  page (click to result):  ${pageMs.toFixed(0)} ms   [${list(pageTimes)}]`);
  console.log(`  native msgwav (process): ${nativeMs.toFixed(0)} ms   [${list(nativeTimes)}]`);
  console.log(`  page / native: ${(pageMs / nativeMs).toFixed(1)}x; same bytes: ${same}`);
  console.log(`  the bar first moved after at most ${firstPercentMs.toFixed(0)} ms`);
  console.log(`  the page's renderer (VmHWM): ${mib(peak)} (${(peak / 1e6).toFixed(0)} MB) at its peak, ` +
    `${mib(idle)} before the first conversion: the page's own ${mib(idle - blank)} idle and ${mib(peak - blank)} ` +
    'at the peak, over an empty page\'s');
  return same;
}

async function main() {
  const runs = Number(process.argv[2] || 3);
  // The recordings take a minute to make: a folder named to keep them keeps them.
  const kept = process.env.MSGWAV_WEB_BENCH_DIR;
  const dir = kept || t.tempDir('msgwav-web-bench-');
  if (kept) fs.mkdirSync(kept, { recursive: true });
  const wav = path.join(dir, 'sixty minutes.wav');
  if (!fs.existsSync(wav)) {
    execFileSync('sox', ['-n', '-r', '44100', '-c', '2', '-b', '16', `${wav}.part.wav`, 'synth', '3600', 'sine', '300-3300',
      'sine', '440', 'gain', '-3']);
    fs.renameSync(`${wav}.part.wav`, wav);
  }
  const m4a = path.join(dir, 'thirty minutes.m4a');
  if (!fs.existsSync(m4a)) {
    execFileSync('ffmpeg', ['-v', 'error', '-t', '1800', '-i', wav, '-c:a', 'aac', '-b:a', '128k', `${m4a}.part.m4a`]);
    fs.renameSync(`${m4a}.part.m4a`, m4a);
  }

  const blank = await blankRenderer();
  console.log(`An empty page's renderer (about:blank, a browser of its own; VmHWM): ${mib(blank)}`);
  const wavCase = { input: wav, mode: 'Запись > MB17X', to: 'mb', runs, blank };
  const cases = [
    { ...wavCase, label: '60 min 44.1 kHz stereo WAV -> MB17X' },
    { ...wavCase, label: '30 min 44.1 kHz stereo M4A (AAC) -> MB17X', input: m4a },
    { ...wavCase, label: '60 min WAV -> MB17X, --hq', flags: ['--hq'], settings: { hq: true } },
    { ...wavCase, label: '60 min WAV -> MB17X, --level -26', flags: ['--level', '-26'], settings: { level: -26 } },
  ];
  let same = true;
  for (const one of cases) same = (await bench(one)) && same;

  console.log('What the page loads (bytes): raw, gzip -9, brotli -q 11');
  let total = [0, 0, 0];
  for (const name of fs.readdirSync(t.site).sort()) {
    const bytes = fs.readFileSync(path.join(t.site, name));
    const sizes = [bytes.length, zlib.gzipSync(bytes, { level: 9 }).length,
      zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length];
    total = total.map((v, i) => v + sizes[i]);
    console.log(`  ${name.padEnd(14)} ${sizes.map((v) => String(v).padStart(8)).join(' ')}`);
  }
  console.log(`  ${'total'.padEnd(14)} ${total.map((v) => String(v).padStart(8)).join(' ')}`);
  if (!kept) fs.rmSync(dir, { recursive: true, force: true });
  if (!same) process.exitCode = 1;
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
