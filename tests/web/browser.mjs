// What the browser tests share: the page's server, Debian's chromium through puppeteer-core
// (software WebGL, a phone's viewport with touch), and the console lines a page printed.
import { spawn } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = process.env.PW_WEB_SITE || join(ROOT, 'build/web');
export const OUT = process.env.PW_WEB_OUT || join(ROOT, 'build/web-test');
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Starts a program that prints "... http://127.0.0.1:PORT..." (or "port N") and resolves to
// { process, port } once it did.
export function startServer(command, args, pattern = /127\.0\.0\.1:(\d+)|port (\d+)/) {
  return new Promise((done, fail) => {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    const timer = setTimeout(() => fail(new Error(`${command} printed no port: ${text}`)), 20000);
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const match = text.match(pattern);
      if (match) {
        clearTimeout(timer);
        done({ process: child, port: Number(match[1] || match[2]), output: () => text });
      }
    });
    child.on('exit', (code) => fail(new Error(`${command} ended (${code}): ${text}`)));
  });
}

export async function startSite() {
  return startServer('node', [join(ROOT, 'web/serve.mjs'), '--dir', SITE, '--port', '0']);
}

export async function launchBrowser() {
  // Sound waits for the page's first gesture, as on a phone (Chromium's own policy; its
  // "user-gesture-required" lets Web Audio start at once).
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=document-user-activation-required', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.PW_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    defaultViewport: PHONE,
  });
}

// The phone at pixel ratio 1: for runs that look at the game's play, not its pixels. The
// software renderer then draws a ninth of the pixels and keeps up with the game's clock (the
// page steps the game once a frame), which is most of the browser tests' time on 2 cores.
export const PHONE_RATIO_1 = { ...PHONE, deviceScaleFactor: 1 };

// A page in its own browser context (its own IndexedDB) that records its console lines.
export async function openPage(browser, { context, viewport = PHONE } = {}) {
  const ctx = context || (await browser.createBrowserContext());
  const page = await ctx.newPage();
  await page.setViewport(viewport);
  const lines = [];
  page.on('console', (message) => lines.push({ type: message.type(), text: message.text(), at: Date.now() }));
  page.on('pageerror', (error) => lines.push({ type: 'pageerror', text: String(error.stack || error) }));
  return { page, context: ctx, lines };
}

// Waits until a console line matches; resolves to the line's text.
export async function waitForLine(lines, pattern, timeoutMs, from = 0) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const found = lines.slice(from).find((line) => pattern.test(line.text));
    if (found) return found.text;
    if (Date.now() > end) {
      const tail = lines.slice(-15).map((l) => `  [${l.type}] ${l.text}`).join('\n');
      throw new Error(`no console line matched ${pattern} in ${timeoutMs} ms; last lines:\n${tail}`);
    }
    await new Promise((r) => setTimeout(r, 100));
  }
}
