'use strict';

// tools/web-bench's body: the page against the native msgwav on one long
// file, and the size of the page. Not run by node --test (no .test.js).
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const t = require('./support');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const runs = Number(process.argv[2] || 5);
  const dir = t.tempDir('msgwav-web-bench-');
  const wav = path.join(dir, 'ten minutes.wav');
  execFileSync('sox', ['-n', '-r', '44100', '-c', '2', '-b', '16', wav, 'synth', '600', 'sine', '300-3300', 'sine', '440',
    'gain', '-3']);

  const nativeTimes = [];
  for (let i = 0; i < runs; ++i) {
    const out = path.join(dir, 'native.mb');
    fs.rmSync(out, { force: true });
    const start = process.hrtime.bigint();
    execFileSync(t.native, ['-q', wav, out]);
    nativeTimes.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  const expected = fs.readFileSync(path.join(dir, 'native.mb'));

  const browser = await t.launch();
  const server = await t.serve(t.site);
  const { context, page, watch } = await t.openPage(browser, server.url);
  await page.getByRole('radio', { name: 'Запись > MB17X', exact: true }).check();
  await page.locator('#input').setInputFiles([wav]);
  await page.locator('#download-at-once').setChecked(false);
  const pageTimes = [];
  for (let i = 0; i < runs; ++i) {
    const runsBefore = Number(await page.locator('#results').getAttribute('data-runs'));
    const ms = await page.evaluate(async (n) => {
      const start = performance.now();
      document.getElementById('convert').click();
      while (Number(document.getElementById('results').dataset.runs) !== n) await new Promise((r) => setTimeout(r, 5));
      return performance.now() - start;
    }, runsBefore + 1);
    pageTimes.push(ms);
  }
  // The browser's reading of the file alone, which no conversion can beat.
  const readTimes = await page.evaluate(async (n) => {
    const file = document.getElementById('input').files[0];
    const times = [];
    for (let i = 0; i < n; ++i) {
      const start = performance.now();
      await file.arrayBuffer();
      times.push(performance.now() - start);
    }
    return times;
  }, runs);
  watch.downloads.length = 0;
  await page.locator('#messages a[download]').first().click();
  await t.waitFor(() => watch.downloads.length === 1, 30000);
  const same = fs.readFileSync(await watch.downloads[0].path()).equals(expected);
  await context.close();
  await browser.close();
  server.close();

  const pageMs = median(pageTimes);
  const nativeMs = median(nativeTimes);
  console.log(`10 min 44.1 kHz stereo WAV -> MB17X, median of ${runs}:`);
  console.log(`  page (click to result):  ${pageMs.toFixed(0)} ms   [${pageTimes.map((v) => v.toFixed(0)).join(' ')}]`);
  console.log(`  native msgwav (process): ${nativeMs.toFixed(0)} ms   [${nativeTimes.map((v) => v.toFixed(0)).join(' ')}]`);
  console.log(`  page / native: ${(pageMs / nativeMs).toFixed(1)}x; same bytes: ${same}`);
  console.log(`  the page reading the file alone (File.arrayBuffer): ${median(readTimes).toFixed(0)} ms   ` +
    `[${readTimes.map((v) => v.toFixed(0)).join(' ')}]`);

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
  if (!same) process.exitCode = 1;
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
