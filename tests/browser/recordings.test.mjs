// Recordings in the page, in Debian's Chromium: a game's recording can be taken and
// saved, and a recording opened in the page plays to its recorded end, at 8x, with
// every checksum matching; a jump goes to its moment; a bad file gets one notice.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  openGame, pressKey, screenshot, siteInBrowser, sleep, startGame, waitForText,
} from './browser_support.mjs';

const served = siteInBrowser();
const recordings = fileURLToPath(new URL('../replay/recordings/', import.meta.url));

async function openRecording(page, file) {
  const picker = await page.$('#open-recording');
  await Promise.all([page.waitForNavigation(), picker.uploadFile(file)]);
  await page.waitForFunction(() => window.zedividud !== undefined || !document.getElementById('notice').hidden,
    { timeout: 20000 });
}

describe('recordings in the page', () => {
  test('a game is recorded from its start, and the save control downloads it', async () => {
    const { page, problems } = await openGame(served.browser, served.server.url);
    await waitForText(page, 'MAAK UW KEUZE');
    const bytes = await page.evaluate(() => Array.from(window.zedividud.recording()));
    const header = Buffer.from(bytes).toString('latin1');
    assert.match(header, /^ZEDIVIDUD RECORDING 1\nprogram [^\n]+\ndisplay cga\nmap builtin 00000000\nstart \d+\n\n/);
    const download = await page.evaluate(() => new Promise((resolve) => {
      const original = HTMLAnchorElement.prototype.click;
      HTMLAnchorElement.prototype.click = function () { resolve(this.download); original.call(this); };
      document.getElementById('save-recording').click();
    }));
    assert.match(download, /^zedividud-\d{8}-\d{4}\.zrec$/);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('an opened recording plays to its end at 8x with every checksum matching', async () => {
    const { page, problems } = await openGame(served.browser, served.server.url);
    await openRecording(page, recordings + 'page-found.zrec');
    await page.waitForFunction(() => !document.getElementById('player').hidden, { timeout: 20000 });
    await page.select('#player-speed', '8');
    const started = Date.now();
    await page.waitForFunction(() => window.zedividud.ended() !== null, { timeout: 30000, polling: 100 });
    const seconds = (Date.now() - started) / 1000;
    assert.equal(await page.evaluate(() => window.zedividud.ended()), 0);
    assert.ok(seconds < 15, `20 recorded seconds at 8x took ${seconds} s`);
    await screenshot(page, 'recording-played');
    assert.deepEqual(problems.filter((p) => !p.includes('drift')), []);
    await page.close();
  });

  test('a recording taken mid-game plays to the picture the page showed then', async () => {
    const { page, problems } = await openGame(served.browser, served.server.url);
    await waitForText(page, 'MAAK UW KEUZE');
    await startGame(page, 2, pressKey);
    await sleep(2600);
    // One evaluation: the page runs nothing between the two.
    const taken = await page.evaluate(() => ({
      bytes: Array.from(window.zedividud.recording()), picture: window.zedividud.picture(),
    }));
    await page.close();
    const file = join(tmpdir(), `zedividud-mid-game-${process.pid}.zrec`);
    await writeFile(file, Buffer.from(taken.bytes));
    const viewer = await openGame(served.browser, served.server.url);
    try {
      await openRecording(viewer.page, file);
      await viewer.page.waitForFunction(() => !document.getElementById('player').hidden, { timeout: 20000 });
      await viewer.page.select('#player-speed', '8');
      await viewer.page.waitForFunction(() => window.zedividud.ended() !== null, { timeout: 30000, polling: 100 });
      assert.equal(await viewer.page.evaluate(() => window.zedividud.ended()), 0);
      const played = await viewer.page.evaluate(() => window.zedividud.picture());
      assert.ok(played.lit.length > 0 && played.lit.length === taken.picture.lit.length);
      const differ = played.lit.filter((lit, i) => lit !== taken.picture.lit[i]).length;
      assert.equal(differ, 0, `${differ} pixels differ from the picture shown when it was taken`);
    } finally {
      await rm(file, { force: true });
    }
    assert.deepEqual(problems, []);
    assert.deepEqual(viewer.problems.filter((p) => !p.includes('drift')), []);
    await viewer.page.close();
  });

  test('a jump plays from the start up to the moment, paused stays put', async () => {
    const { page } = await openGame(served.browser, served.server.url);
    await openRecording(page, recordings + 'window-midnight.zrec');
    await page.waitForFunction(() => !document.getElementById('player').hidden, { timeout: 20000 });
    await page.click('#player-pause');
    await page.$eval('#player-seek', (bar) => {
      bar.value = '120';
      bar.dispatchEvent(new Event('change'));
    });
    // The jump plays the run again from the start, yielding to the page on its way: it
    // is there once the clock shows the moment's time.
    await page.waitForFunction(() => { const t = window.zedividud.state().timeLeft; return t > 0 && t < 60; },
      { timeout: 20000, polling: 100 });
    await sleep(300);
    const at = await page.evaluate(() => window.zedividud.state());
    await sleep(1500);
    assert.deepEqual(await page.evaluate(() => window.zedividud.state()), at, 'paused: nothing moves');
    assert.ok(at.timeLeft < 60 && at.timeLeft > 0, `120 s in, the clock shows ${at.timeLeft}`);
    const shown = Number(await page.$eval('#player-seek', (bar) => bar.value));
    assert.ok(shown >= 120 && shown < 122, `the bar shows ${shown}`);
    await screenshot(page, 'recording-jumped');
    await page.close();
  });

  test('a recording dropped on the picture plays', async () => {
    const { page } = await openGame(served.browser, served.server.url);
    const bytes = Array.from(await readFile(recordings + 'page-found.zrec'));
    await Promise.all([page.waitForNavigation(), page.evaluate((content) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(content)], 'game.zrec'));
      document.getElementById('stage').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
    }, bytes)]);
    await page.waitForFunction(() => !document.getElementById('player').hidden, { timeout: 20000 });
    assert.match(page.url(), /[?&]play=1/);
    await page.close();
  });

  test('a file that is no recording gets one notice', async () => {
    const { page } = await openGame(served.browser, served.server.url);
    await openRecording(page, fileURLToPath(import.meta.url));
    await page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 20000 });
    const notice = await page.$eval('#notice', (n) => n.textContent);
    assert.match(notice, /This recording cannot be played: not a ZEDIVIDUD recording/);
    await page.close();
  });
});
