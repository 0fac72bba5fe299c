// Plays real games in the page (Debian's Chromium through puppeteer-core, as the browser
// tests do) and saves their recordings (window.zedividud.recording()), for
// tests/replay/recordings/. Beside each it writes the last picture the page showed, as a
// plain PBM, to compare with the replay tool's --final-snap.
//   ZEDIVIDUD_SITE=build-web/site node tests/browser/record_games.mjs OUT-DIR SCENARIO
// SCENARIO: found     cga, level 2: a place found, F1, ESC, then choice 9 ends the program
//           midnight  hercules, level 1, local time 23:58:40 at the start (it waits for
//                     the next hh:58:40 UTC): a place found, the clock runs out past
//                     midnight, a key, then 9
//           assists   cga, level 1, ?time=off&steps=tap&keys=wasdhq: a place found by
//                     taps of w a s d and a step of 1 (space), h for help, q to stop, 9
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serveSite, browserPath, sleep, waitForText } from './browser_support.mjs';

const [out, scenario] = process.argv.slice(2);

// The browser takes whole-hour zones only: the game starts at the next hh:58:40 UTC, in
// the zone where that hour is 23.
async function zoneBeforeMidnight() {
  const now = new Date();
  const start = new Date(now);
  start.setUTCMinutes(58, 40, 0);
  if (start <= now) start.setUTCHours(start.getUTCHours() + 1);
  await sleep(start - now);
  const behind = (start.getUTCHours() + 1) % 24;  // local = UTC - behind hours
  return behind <= 12 ? `Etc/GMT+${behind}` : `Etc/GMT-${24 - behind}`;
}

const midnight = scenario === 'midnight';
const assists = scenario === 'assists';
const zone = midnight ? await zoneBeforeMidnight() : 'UTC';
const server = await serveSite(process.env.ZEDIVIDUD_SITE);
const args = ['--mute-audio', '--autoplay-policy=user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: browserPath, headless: true, args });
const page = await browser.newPage();
await page.emulateTimezone(zone);
await page.setViewport({ width: 1024, height: 900, deviceScaleFactor: 1 });
await page.goto(server.url + (midnight ? '?display=hercules' : assists ? '?time=off&steps=tap&keys=wasdhq' : ''));
await page.waitForFunction(() => window.zedividud !== undefined, { timeout: 20000 });
const state = () => page.evaluate(() => window.zedividud.state());
const press = (key) => page.keyboard.press(key);

// Steers the cross to the target until the score grows: the same arrow within 0.23 s
// moves 5 units, a lone one 1.
async function findPlace() {
  const start = (await state()).score;
  for (let i = 0; i < 600; i++) {
    const s = await state();
    if (s.score !== start) return;
    const dx = s.targetX - s.cursorX, dy = s.targetY - s.cursorY;
    const [d, plus, minus] = dx !== 0 ? [dx, 'ArrowRight', 'ArrowLeft'] : [dy, 'ArrowUp', 'ArrowDown'];
    if (d === 0) { await sleep(200); continue; }
    if (Math.abs(d) >= 3) {
      await press(d > 0 ? plus : minus);
      await sleep(120);
    } else {
      await sleep(350);
      await press(d > 0 ? plus : minus);
      await sleep(350);
    }
  }
  throw new Error('no place found');
}

// With taps every press of w a s d moves 5 units, however slowly they follow; 1 or 2
// units off on both axes the place is found.
async function findPlaceByTaps() {
  const start = (await state()).score;
  for (let i = 0; i < 600; i++) {
    const s = await state();
    if (s.score !== start) return;
    const dx = s.targetX - s.cursorX, dy = s.targetY - s.cursorY;
    if (Math.abs(dx) >= 3) await press(dx > 0 ? 'd' : 'a');
    else if (Math.abs(dy) >= 3) await press(dy > 0 ? 'w' : 's');
    await sleep(300);
  }
  throw new Error('no place found');
}

await sleep(3000);
await press('1'); await sleep(1000);
if (assists) {
  await press('1'); await sleep(3000);
  await press(' '); await sleep(300); await press('d'); await sleep(300); await press(' '); await sleep(300);
  await findPlaceByTaps();
  await sleep(4000); await press('h'); await sleep(4000); await press('q');
} else {
await press(midnight ? '1' : '2'); await sleep(3000);
await findPlace();
}
if (midnight) {
  await page.waitForFunction(() => window.zedividud.state().timeLeft === -1, { timeout: 200000, polling: 500 });
  await waitForText(page, 'Druk op een toets', 60000);
  await sleep(1000); await press(' ');
} else if (!assists) {
  await sleep(4000); await press('F1'); await sleep(4000); await press('Escape');
}
await waitForText(page, 'MAAK UW KEUZE');
await sleep(1000);
await press('9');
await page.waitForFunction(() => window.zedividud.ended() !== null, { timeout: 20000 });
const bytes = await page.evaluate(() => Array.from(window.zedividud.recording()));
const shown = await page.evaluate(() => window.zedividud.picture());
const file = join(out, `page-${scenario}.zrec`);
await writeFile(file, Buffer.from(bytes));
const rows = [];
for (let y = 0; y < shown.height; y++) rows.push(shown.lit.slice(y * shown.width, (y + 1) * shown.width).join(' '));
await writeFile(join(out, `page-${scenario}.shown.pbm`), `P1\n${shown.width} ${shown.height}\n${rows.join('\n')}\n`);
console.log(`${file}: ${bytes.length} bytes`);
await browser.close();
await server.close();
