// What the browser tests share: a static server for the site folder on 127.0.0.1, the
// system's Chromium driven by puppeteer-core, and waits on window.zedividud.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, mkdir, stat } from 'node:fs/promises';
import { dirname, extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

export const site = process.env.ZEDIVIDUD_SITE;
// Run alone, the screenshots go to build-web/ beside the site, which git ignores, so that a
// test run leaves the work tree as it was (a release refuses a tree with stray files).
const repository = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const shots = process.env.ZEDIVIDUD_SCREENSHOTS || join(repository, 'build-web', 'browser-screenshots');
export const browserPath = process.env.ZEDIVIDUD_CHROMIUM || '/usr/bin/chromium';

// Serves the site folder (on a given port, or any free one); resolves to { url, close,
// served }. Like a common static server it sends validators (ETag, Last-Modified) and
// answers a request that still has the file with 304 and no body; `served` lists every
// answer as { path, status, bytes } (the body's bytes).
export async function serveSite(folder = site, port = 0) {
  const served = [];
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(folder, path.endsWith('/') ? path + 'index.html' : path));
    const answer = (status, headers, body) => {
      served.push({ path, status, bytes: body ? body.length : 0 });
      response.writeHead(status, headers).end(body);
    };
    if (!file.startsWith(normalize(folder))) {
      answer(403, {});
      return;
    }
    try {
      const [body, info] = await Promise.all([readFile(file), stat(file)]);
      const etag = `"${createHash('sha1').update(body).digest('hex').slice(0, 16)}"`;
      const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', ETag: etag,
        'Last-Modified': info.mtime.toUTCString() };
      if (request.headers['if-none-match'] === etag) answer(304, headers);
      else answer(200, headers, body);
    } catch {
      answer(404, {}, Buffer.from('not found'));
    }
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    served,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();  // the browser's kept-alive ones too
    }),
  };
}

export async function launchBrowser() {
  const args = ['--mute-audio', '--autoplay-policy=user-gesture-required'];
  // Chromium refuses its sandbox to root (CI runs as root); only then it goes without.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: browserPath, headless: true, args });
}

// For the tests of one file: the site served and the browser started before them, both
// ended after them. The returned object holds { server, browser } while the tests run.
export function siteInBrowser() {
  const served = {};
  before(async () => {
    assert.ok(site, 'ZEDIVIDUD_SITE must name the built site folder');
    served.server = await serveSite(site);
    served.browser = await launchBrowser();
  });
  after(async () => {
    await served.browser?.close();
    await served.server?.close();
  });
  return served;
}

// A page of the game, with every console error and uncaught exception collected.
export async function openGame(browser, url, { width = 1024, height = 900, touch = false } = {}) {
  const page = await browser.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`request: ${request.url()} ${request.failure()?.errorText}`));
  await page.setViewport({ width, height, hasTouch: touch, isMobile: touch, deviceScaleFactor: 1 });
  await page.goto(url);
  await page.waitForFunction(() => window.zedividud !== undefined, { timeout: 20000 });
  return { page, problems };
}

export async function screenText(page) {
  return (await page.evaluate(() => window.zedividud.text())).join('\n');
}

// Waits until the text shows on the screen and the picture has stood still for a
// moment: a screen that waits for keys empties the key buffer after drawing its texts,
// and draws its dots after that, so a key pressed as soon as the text shows may be
// emptied away, as it was on the machine the game was made for.
export async function waitForText(page, needle, timeout = 20000) {
  try {
    await page.waitForFunction((n) => window.zedividud.text().join('\n').includes(n), { timeout, polling: 50 }, needle);
  } catch (error) {
    // Say what the page showed instead, and keep its picture.
    const seen = await page.evaluate(() => ({
      text: window.zedividud.text().map((row) => row.trimEnd()).filter((row) => row !== '').join(' | '),
      state: window.zedividud.state(),
      tones: window.zedividud.tones().length,
      ended: window.zedividud.ended(),
      visibility: document.visibilityState,
    })).catch((e) => ({ unreadable: e.message }));
    await screenshot(page, `failed-${needle.replace(/[^A-Za-z0-9]+/g, '-')}-${Date.now()}`).catch(() => {});
    throw new Error(`"${needle}" not shown within ${timeout} ms: ${error.message}; the page showed ${JSON.stringify(seen)}`);
  }
  await waitForStill(page);
}

// Waits until the picture has not changed for 300 ms (at most 10 s).
export async function waitForStill(page) {
  const litCount = () => page.evaluate(() => window.zedividud.picture().lit.reduce((sum, v) => sum + v, 0));
  let last = await litCount();
  for (let tries = 0; tries < 40; tries++) {
    await sleep(300);
    const now = await litCount();
    if (now === last) return;
    last = now;
  }
}

export async function waitForState(page, test, timeout = 20000) {
  await page.waitForFunction(test, { timeout, polling: 50 });
}

export async function state(page) {
  return page.evaluate(() => window.zedividud.state());
}

export async function tones(page) {
  return page.evaluate(() => window.zedividud.tones());
}

export async function screenshot(page, name) {
  await mkdir(shots, { recursive: true });
  await page.screenshot({ path: join(shots, `${name}.png`) });
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What the screens show, to wait for.
export const title = 'MAAK UW KEUZE';
export const instructions = 'INSTRUKTIES';
export const levelMenu = 'Niveau 10';
export const announcement = 'Wijs aan:';
const tickFrequency = 100;  // what the game's clock sounds every second

// Presses a key, or clicks the on-screen button of that name.
export async function pressKey(page, key) {
  await page.keyboard.press(key);
}
export async function pressButton(page, name) {
  const button = await page.$(`button[data-key="${name}"]`);
  assert.ok(button, `a button for ${name}`);
  const box = await button.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await sleep(30);
  await page.mouse.up();
}

// Starts a game at a level from the title screen, by keys or by buttons.
export async function startGame(page, level, press) {
  await press(page, '1');
  await waitForText(page, levelMenu);
  await press(page, String(level));
  await waitForText(page, announcement, 30000);
  await waitForState(page, () => window.zedividud.state().timeLeft > 0);
}

// Waits until no tone has started for over a second: a sequence of blinks and tones
// (which drains the keys typed meanwhile) is over; the clock's tick comes once a second.
export async function untilQuiet(page) {
  for (;;) {
    const count = (await tones(page)).filter((t) => t.frequency !== tickFrequency).length;
    await sleep(1200);
    if ((await tones(page)).filter((t) => t.frequency !== tickFrequency).length === count) return;
  }
}

// Steers the cross onto the sought place: fast steps while far, single ones near it.
export async function findPlace(page) {
  const before = (await state(page)).score;
  for (let moves = 0; moves < 400; moves++) {
    const s = await state(page);
    if (s.score !== before) return;
    const dx = s.targetX - s.cursorX;
    const dy = s.targetY - s.cursorY;
    const horizontal = Math.abs(dx) >= Math.abs(dy);
    const gap = Math.abs(horizontal ? dx : dy);
    const key = horizontal ? (dx > 0 ? 'ArrowRight' : 'ArrowLeft') : (dy > 0 ? 'ArrowUp' : 'ArrowDown');
    if (gap > 12) {
      await pressKey(page, key);
      await sleep(60);  // the same arrow again this soon: a fast step
    } else {
      await sleep(350);  // long enough for a single step
      await pressKey(page, key);
      await sleep(80);
    }
  }
  assert.fail('the place was not found');
}

// The devices the layout is tried on: phones and tablets held both ways, and a touch
// laptop; each with touch (so the keys show at once).
export const devices = [
  { name: 'phone-small', width: 360, height: 640 },
  { name: 'phone-small-sideways', width: 640, height: 360 },
  { name: 'phone', width: 390, height: 844 },
  { name: 'phone-sideways', width: 844, height: 390 },
  { name: 'phone-large', width: 430, height: 932 },
  { name: 'phone-large-sideways', width: 932, height: 430 },
  { name: 'tablet', width: 768, height: 1024 },
  { name: 'tablet-sideways', width: 1024, height: 768 },
  { name: 'tablet-large', width: 1024, height: 1366 },
  { name: 'tablet-large-sideways', width: 1366, height: 1024 },
  { name: 'touch-laptop', width: 1280, height: 800 },
];
