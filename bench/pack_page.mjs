// The loading screen and the game screen of a map pack in the page, in Debian's headless
// Chromium (puppeteer-core from tests/browser), against the built-in map: a copy of the
// built site with the pack added to its bundled packs, opened with ?map=; the loading
// screen from the page's first picture (its zedividud-first-picture mark) to the title
// screen's text, timed inside the page; the game screen from the session's recording,
// as in the window (bench/recording_times.py: "x0" typed at once in the level menu).
//   node bench/pack_page.mjs SITE PACK    prints "builtin|pack loading S game S" lines
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, openGame, serveSite, sleep, waitForText } from '../tests/browser/browser_support.mjs';

const [siteDir, packFile] = process.argv.slice(2);
const work = mkdtempSync(join(tmpdir(), 'pack-page-'));
const site = join(work, 'site');
cpSync(siteDir, site, { recursive: true });
cpSync(packFile, join(site, 'packs', 'benchpack.zmap'));
const list = JSON.parse(readFileSync(join(site, 'packs', 'packs.json'), 'utf8'));
list.push({ file: 'benchpack', name: 'Bench' });
writeFileSync(join(site, 'packs', 'packs.json'), JSON.stringify(list));
const times = fileURLToPath(new URL('recording_times.py', import.meta.url));

const server = await serveSite(site);
const browser = await launchBrowser();
try {
  for (const [label, query] of [['builtin', ''], ['pack', '?map=benchpack']]) {
    const { page } = await openGame(browser, server.url + query);
    const loading = await page.evaluate(() => new Promise((resolve) => {
      const poll = setInterval(() => {
        if (!window.zedividud.text().join('\n').includes('MAAK UW KEUZE')) return;
        clearInterval(poll);
        const [mark] = performance.getEntriesByName('zedividud-first-picture');
        resolve((performance.now() - mark.startTime) / 1000);
      }, 5);
    }));
    await waitForText(page, 'MAAK UW KEUZE');
    await page.keyboard.type('1');
    await waitForText(page, 'Niveau');
    await page.keyboard.type('x0', { delay: 1 });
    await sleep(3000);
    const bytes = await page.evaluate(() => Array.from(window.zedividud.recording()));
    writeFileSync(join(work, `${label}.zrec`), Buffer.from(bytes));
    const game = execFileSync('python3', [times, join(work, `${label}.zrec`)], { encoding: 'utf8' })
      .split('\n').find((line) => line.startsWith('game')) || 'game none';
    console.log(`${label} loading ${loading.toFixed(2)} ${game}`);
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
