// The web build in Debian's chromium (headless, software WebGL) on a phone's viewport:
// the page, the autoplay through the real pointer path, touch (a drag, a level won by touches
// alone), sound after the first touch, progress kept over a reload,
// a remote configuration from piecewise-config-server, and a picture of level 1.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { OUT, PHONE, PHONE_RATIO_1, ROOT, launchBrowser, openPage, startServer, startSite, waitForLine } from './browser.mjs';

const NATIVE = process.env.PW_BUILD_DIR || join(ROOT, 'build/test');
const APP_KEY = 'pcwpzle';
// The native game's autoplay line (app/Headless.cpp).
const LEVEL_LINE =
  /^level \d+( \(bonus\))?  chunks \S+  board \d+x\d+  control (rows|diagonal|fixed)  moves \d+  seconds \d+\.\d\d  (won|FAILED )/;

let site;
let browser;
let plainConfig;
let diagonalConfig;
let collector;
let records;
const folders = [];

// A config server answering with the shipped configuration, changed by `edit`.
async function configServer(edit) {
  const folder = mkdtempSync(join(tmpdir(), 'pw-web-config-'));
  folders.push(folder);
  const config = JSON.parse(readFileSync(join(ROOT, `content/tavkit_${APP_KEY}_1.0.0.json`), 'utf8'));
  edit(config);
  writeFileSync(join(folder, `${APP_KEY}.json`), JSON.stringify(config));
  return startServer(join(NATIVE, 'tools/servers/piecewise-config-server'),
    ['--port', '0', '--dir', folder]);
}

function pageUrl(query) {
  return `http://127.0.0.1:${site.port}/?${new URLSearchParams(query)}`;
}

const errors = (lines) => lines.filter((line) => line.type === 'error' || line.type === 'pageerror');

before(async () => {
  mkdirSync(OUT, { recursive: true });
  site = await startSite();
  plainConfig = await configServer(() => {});
  diagonalConfig = await configServer((config) => {
    config.game_settings.is_diagonal_control = 1;
  });
  const folder = mkdtempSync(join(tmpdir(), 'pw-web-collector-'));
  folders.push(folder);
  records = join(folder, 'records.jsonl');
  collector = await startServer(join(NATIVE, 'tools/servers/piecewise-collector'),
    ['--port', '0', '--out', records]);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  for (const server of [site, plainConfig, diagonalConfig, collector]) server?.process.kill();
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
});

// The cases run side by side, each page in its own browser context: most of their time is the
// game's own clock (one step a frame), so two cores carry several at once.
describe('the page in chromium', { concurrency: 3 }, () => {
  test('the page loads, draws level 1 and logs no error', async () => {
    const { page, context, lines } = await openPage(browser);
    await page.goto(pageUrl({ seed: 2, 'print-drags': 1, 'config-url': `http://127.0.0.1:${plainConfig.port}` }));
    await waitForLine(lines, /^Window opened on /, 60000);
    // The splash, then level 1 waiting for the first touch (its first drag can be played).
    await waitForLine(lines, /^drag 1 /, 60000);
    const picture = join(OUT, 'level1-390x844@3.png');
    await page.screenshot({ path: picture });
    const size = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return { width: canvas.width, height: canvas.height, ratio: window.devicePixelRatio };
    });
    // The canvas fills the viewport at the device's pixel ratio.
    assert.deepEqual(size, { width: PHONE.width * 3, height: PHONE.height * 3, ratio: 3 });
    assert.deepEqual(errors(lines), [], 'console errors');
    await context.close();
  });

  test('autoplay wins three levels through the pointer, with the native lines', async () => {
    const { page, context, lines } = await openPage(browser, { viewport: PHONE_RATIO_1 });
    await page.goto(pageUrl({ autoplay: 3, seed: 2, 'config-url': `http://127.0.0.1:${plainConfig.port}` }));
    const summary = await waitForLine(lines, /^autoplay: won/, 300000);
    assert.match(summary, /^autoplay: won 3 of 3 levels/);
    const levels = lines.map((line) => line.text).filter((text) => text.startsWith('level '));
    assert.equal(levels.length, 3, levels.join('\n'));
    for (const line of levels) assert.match(line, LEVEL_LINE);
    await waitForLine(lines, /^piecewise: exit status 0$/, 10000);
    // The same seed natively: the same levels, boards, moves and times.
    const native = spawnSync(join(NATIVE, 'app/piecewise'),
      ['--headless', '--autoplay', '3', '--seed', '2', '--data-dir', mkdtempSync(join(tmpdir(), 'pw-web-native-')),
        '--config-url', `http://127.0.0.1:${plainConfig.port}`], { encoding: 'utf8', timeout: 120000 });
    const nativeLevels = native.stdout.split('\n').filter((text) => text.startsWith('level '));
    assert.deepEqual(levels, nativeLevels);
    assert.deepEqual(errors(lines), []);
    await context.close();
  });

  // The page's sound, seen from inside: the audio context SDL made, and the peak of what its
  // processor node handed to the speakers (SDL's mixer output), recorded as the node runs.
  function watchSound() {
    window.pwSound = { processed: 0, peak: 0 };
    const create = AudioContext.prototype.createScriptProcessor;
    AudioContext.prototype.createScriptProcessor = function (...args) {
      const node = create.apply(this, args);
      // The node's own handler slot, given a handler that looks at what SDL wrote.
      const slot = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
      Object.defineProperty(node, 'onaudioprocess', {
        get: () => slot.get.call(node),
        set: (callback) => slot.set.call(node, callback && function (event) {
          callback.call(this, event);
          const out = event.outputBuffer;
          for (let channel = 0; channel < out.numberOfChannels; channel++) {
            for (const sample of out.getChannelData(channel)) {
              window.pwSound.peak = Math.max(window.pwSound.peak, Math.abs(sample));
            }
          }
          window.pwSound.processed++;
        }),
      });
      return node;
    };
  }

  // Read through the protocol without a user gesture (puppeteer's evaluate gives the page one,
  // which would let the sound start).
  async function soundState(cdp) {
    const { result } = await cdp.send('Runtime.evaluate', {
      returnByValue: true,
      expression: `({ context: window.Module?.SDL2?.audioContext?.state ?? 'none',
        processed: window.pwSound.processed, peak: window.pwSound.peak })`,
    });
    return result.value;
  }

  // The drags the page prints with print-drags: { number, points: [{x, y}] } in CSS pixels.
  function lastDrag(lines, from, box) {
    const found = lines.slice(from).map((line) => line.text).filter((text) => text.startsWith('drag ')).pop();
    if (!found) return null;
    const match = found.match(/^drag (\d+) .* at (.*)$/);
    const points = match[2].trim().split(' ').map((pair) => {
      const [x, y] = pair.split(',').map(Number);
      return { x: box.x + x * box.width, y: box.y + y * box.height };
    });
    return { number: Number(match[1]), points, text: found };
  }

  // A finger pressed at the first point, moved through the others a few pixels at a time (a
  // frame's worth each), held a moment and lifted.
  async function touchDrag(cdp, points) {
    const at = ({ x, y }) => [{ x, y, id: 1, radiusX: 5, radiusY: 5, force: 1 }];
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
    await pause(50);
    for (let i = 1; i < points.length; i++) {
      const a = points[i - 1];
      const b = points[i];
      const steps = Math.max(1, Math.ceil(Math.hypot(b.x - a.x, b.y - a.y) / 4));
      for (let step = 1; step <= steps; step++) {
        const t = step / steps;
        await cdp.send('Input.dispatchTouchEvent',
          { type: 'touchMove', touchPoints: at({ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t }) });
        await pause(16);
      }
    }
    await pause(100);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // The newest drag the page printed, once no newer one came for a moment (the board may still
  // be sliding into its place on the screen).
  async function settledDrag(lines, box, after) {
    const end = Date.now() + 30000;
    let last = null;
    let since = 0;
    for (;;) {
      const drag = lastDrag(lines, 0, box);
      if (drag && drag.number > after) {
        if (!last || drag.number !== last.number) {
          last = drag;
          since = Date.now();
        } else if (Date.now() - since > 400) {
          return last;
        }
      }
      if (Date.now() > end) throw new Error(`no drag after ${after}: ${lines.slice(-5).map((l) => l.text).join(' | ')}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  const WON_1 = /^trace \S+ level ended 1 won/;

  test('touches alone win level 1; its sound starts at the first touch; a reload keeps the win',
    async (t) => {
      const { page, context, lines } = await openPage(browser, { viewport: PHONE_RATIO_1 });
      await page.evaluateOnNewDocument(watchSound);
      const query = { seed: 2, trace: 1, 'print-drags': 1, 'config-url': `http://127.0.0.1:${plainConfig.port}` };
      await page.goto(pageUrl(query));
      // The canvas fills the viewport (the first test checks it).
      const box = { x: 0, y: 0, width: PHONE.width, height: PHONE.height };
      const cdp = await page.createCDPSession();
      let drag = await settledDrag(lines, box, 0);

      await t.test('no sound before the first touch', async () => {
        const sound = await soundState(cdp);
        assert.equal(sound.context, 'suspended', 'the audio context waits for a gesture');
        assert.equal(sound.peak, 0);
      });

      const played = [];
      while (played.length < 16) {
        played.push(drag.text);
        await touchDrag(cdp, drag.points);
        // The board settles: the next drag is printed, or the level is won.
        const end = Date.now() + 15000;
        while (!lines.some((line) => WON_1.test(line.text)) && lastDrag(lines, 0, box).number === drag.number) {
          if (Date.now() > end) assert.fail(`the board did not change after ${drag.text}`);
          await new Promise((r) => setTimeout(r, 50));
        }
        if (lines.some((line) => WON_1.test(line.text))) break;
        drag = await settledDrag(lines, box, drag.number);
      }
      await page.screenshot({ path: join(OUT, 'level1-won-by-touch.png') });
      assert.ok(lines.some((line) => WON_1.test(line.text)), `level 1 won by: ${played.join('; ')}`);
      t.diagnostic(`level 1 won by ${played.length} touch drags`);

      await t.test('sound plays after the first touch', async () => {
        const end = Date.now() + 10000;
        let sound = await soundState(cdp);
        while ((sound.context !== 'running' || sound.peak < 0.01) && Date.now() < end) {
          await new Promise((r) => setTimeout(r, 100));
          sound = await soundState(cdp);
        }
        assert.equal(sound.context, 'running');
        assert.ok(sound.processed > 0, 'SDL\'s audio callback ran');
        assert.ok(sound.peak >= 0.01, `the mixer played (peak ${sound.peak})`);
        t.diagnostic(`sound: ${sound.processed} buffers, peak ${sound.peak.toFixed(3)}`);
      });

      // The store's promise: a reload half a second after the win finds it.
      await new Promise((r) => setTimeout(r, 500));
      const from = lines.length;
      await page.reload();
      const created = await waitForLine(lines, /^trace \S+ level created \d+$/, 60000, from);
      assert.match(created, /level created 2$/);
      assert.deepEqual(errors(lines), []);
      await context.close();
    });

  test('the configuration service switches the control mode; the collector gets the records', async () => {
    const { page, context, lines } = await openPage(browser, { viewport: PHONE_RATIO_1 });
    await page.goto(pageUrl({ autoplay: 1, seed: 2, 'config-url': `http://127.0.0.1:${diagonalConfig.port}`,
      'collector-url': `http://127.0.0.1:${collector.port}` }));
    const level = await waitForLine(lines, /^level 1 /, 180000);
    assert.match(level, /  control diagonal  .*won/);
    // The analytics batches cross origins (a CORS preflight) like the configuration request.
    const deadline = Date.now() + 30000;
    let kinds = [];
    while (Date.now() < deadline) {
      try {
        kinds = readFileSync(records, 'utf8').trim().split('\n').filter(Boolean).map((l) => JSON.parse(l).kind);
      } catch (missing) {
        kinds = [];
      }
      if (kinds.includes('init')) break;
      await new Promise((r) => setTimeout(r, 250));
    }
    assert.ok(kinds.includes('init'), `records received: ${kinds.join(', ')}`);
    assert.deepEqual(errors(lines), []);
    await context.close();
  });

  // Near-white pixels (the tutorial's words) in a band of a screenshot, as a share.
  async function whiteShare(page, png) {
    return page.evaluate(async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context2d = canvas.getContext('2d');
      context2d.drawImage(image, 0, 0);
      const pixels = context2d.getImageData(0, 0, image.width, image.height).data;
      let white = 0;
      for (let i = 0; i < pixels.length; i += 4) {
        if (pixels[i] > 235 && pixels[i + 1] > 235 && pixels[i + 2] > 235) white++;
      }
      return white / (pixels.length / 4);
    }, png.toString('base64'));
  }

  // Resolves to check()'s value once it is truthy; fails after the time limit.
  async function poll(check, timeoutMs, what) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const value = await check();
      if (value) return value;
      if (Date.now() > end) assert.fail(`${what} (after ${timeoutMs} ms)`);
      await new Promise((r) => setTimeout(r, 250));
    }
  }

  test('a touch drag on the board reaches the game: the tutorial closes and the part moves', async () => {
    const { page, context, lines } = await openPage(browser);
    await page.goto(pageUrl({ seed: 2, 'print-drags': 1, 'config-url': `http://127.0.0.1:${plainConfig.port}` }));
    await waitForLine(lines, /^drag 1 /, 60000);
    // The tutorial's words at the bottom, and the apple's upper left part.
    const band = { x: 0, y: 720, width: PHONE.width, height: 50 };
    const board = { x: 40, y: 300, width: 310, height: 300 };
    const words = async () => whiteShare(page, await page.screenshot({ clip: band }));
    const wordsBefore = await poll(async () => {
      const share = await words();
      return share > 0.02 && share;
    }, 30000, "the tutorial's words did not show");
    const boardBefore = await page.screenshot({ clip: board });
    const cdp = await page.createCDPSession();
    const at = (x, y) => [{ x, y, id: 1, radiusX: 5, radiusY: 5, force: 1 }];
    const from = { x: Math.round(PHONE.width * 0.3), y: Math.round(PHONE.height * 0.47) };
    const drags = lines.length;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(from.x, from.y) });
    for (let step = 1; step <= 12; step++) {
      await new Promise((r) => setTimeout(r, 30));
      await cdp.send('Input.dispatchTouchEvent',
        { type: 'touchMove', touchPoints: at(from.x + step * 10, from.y) });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    // The board settles with the part in its new slot: the next drag is printed.
    await waitForLine(lines, /^drag \d+ /, 30000, drags);
    let wordsAfter = wordsBefore;
    await poll(async () => {
      wordsAfter = await words();
      return wordsAfter < wordsBefore / 4;
    }, 10000, `the tutorial did not close (${wordsBefore} -> ${wordsAfter})`);
    const boardAfter = await page.screenshot({ clip: board });
    await page.screenshot({ path: join(OUT, 'after-touch-drag.png') });
    assert.notDeepEqual(boardAfter, boardBefore);
    assert.deepEqual(errors(lines), []);
    await context.close();
  });
});
