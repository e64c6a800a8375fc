// The web build in Debian's chromium (headless, software WebGL, a 390x844 phone at ratio 3),
// measured: bytes until level 1 is drawn (as served, gzip), the time from navigation to level
// 1's first frame and to the splash going away, each frame's processor time over a 10-level
// autoplay (mean, p99, max; the frames around each level change), and the .wasm's size; the
// native game's headless autoplay of the same levels beside it. Not a test: it prints figures.
//
//   scripts/web --no-serve && node bench/web-page.mjs [--levels 10] [--native build/release-test]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { ROOT, SITE, launchBrowser, openPage, startSite, waitForLine } from '../tests/web/browser.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const levels = Number(option('--levels', '10'));
const native = option('--native', join(ROOT, 'build/release-test'));

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
const ms = (value) => value.toFixed(2);

const site = await startSite();
const browser = await launchBrowser();
try {
  const { page, lines } = await openPage(browser);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  let bytes = 0;
  let bytesAtLevel = null;
  cdp.on('Network.loadingFinished', (event) => {
    bytes += event.encodedDataLength;
  });
  await page.evaluateOnNewDocument(() => {
    window.addEventListener('DOMContentLoaded', () => {
      window.Module.frameTimes = [];
    });
  });
  const started = Date.now();
  await page.goto(`http://127.0.0.1:${site.port}/?autoplay=${levels}&seed=2&trace=1`);
  // Level 1's objects are made behind the splash; the frame after is its first picture.
  await waitForLine(lines, /^trace \S+ level initialized 1/, 60000);
  const levelAt = lines.find((line) => / level initialized 1/.test(line.text)).at - started;
  bytesAtLevel = bytes;
  await waitForLine(lines, /^trace \S+ splash hidden/, 60000);
  const splashAt = lines.find((line) => / splash hidden/.test(line.text)).at - started;
  const summary = await waitForLine(lines, /^autoplay: won/, 30 * 60000);
  const frames = await page.evaluate(() => Array.from(window.Module.frameTimes));
  const starts = [];
  const times = [];
  for (let i = 0; i < frames.length; i += 2) {
    starts.push(frames[i]);
    times.push(frames[i + 1]);
  }
  // The frames that made a level: the frame in which "level created" was printed, and its
  // neighbours (the line's arrival is a little late).
  const pageNow = await page.evaluate(() => performance.now());
  const wallNow = Date.now();
  const changes = lines.filter((line) => / level created \d+$/.test(line.text)).map((line) => {
    const at = line.at - wallNow + pageNow;
    let worst = 0;
    starts.forEach((start, i) => {
      if (start > at - 300 && start < at + 50) worst = Math.max(worst, times[i]);
    });
    return worst;
  });
  // The first frames load and compile: the steady ones come after the first level started.
  const steady = times.slice(60).sort((a, b) => a - b);
  const mean = steady.reduce((a, b) => a + b, 0) / steady.length;
  const wasm = readFileSync(join(SITE, 'piecewise.wasm'));

  console.log(`web: ${summary}`);
  console.log(`web: bytes until level 1 is drawn ${(bytesAtLevel / 1e6).toFixed(2)} MB (gzip as served; goal <= 6 MB)`);
  console.log(`web: navigation to level 1's first frame ${(levelAt / 1000).toFixed(2)} s (goal <= 3 s); to the splash gone ${(splashAt / 1000).toFixed(2)} s`);
  console.log(`web: frames ${steady.length}  cpu-ms mean ${ms(mean)} p99 ${ms(quantile(steady, 0.99))} max ${ms(steady[steady.length - 1])} (goal: steady <= 4 ms)`);
  console.log(`web: level changes, worst frame each (ms): ${changes.map(ms).join(' ')} (goal: none over 16.7 ms)`);
  console.log(`web: piecewise.wasm ${(wasm.length / 1e6).toFixed(2)} MB, ${(gzipSync(wasm).length / 1e6).toFixed(2)} MB gzip`);
} finally {
  await browser.close();
  site.process.kill();
}

const game = join(native, 'app/piecewise');
try {
  statSync(game);
  const run = spawnSync(game, ['--headless', '--autoplay', String(levels), '--seed', '2', '--stats',
    '--data-dir', mkdtempSync(join(tmpdir(), 'pw-bench-native-'))], { encoding: 'utf8' });
  for (const line of run.stdout.split('\n')) {
    if (/^(autoplay:|frames )/.test(line)) console.log(`native headless: ${line}`);
  }
} catch (error) {
  console.log(`native: no game at ${game} (build it, or give --native BUILD_DIR)`);
}
