// The page's map control in Debian's Chromium: a bundled pack by the address, the
// player's own file by the picker and by dropping it on the picture, a bad file refused
// with its line while the game plays on, and the choice remembered across visits.
// Needs ZEDIVIDUD_SITE: the built site folder.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, writeFile, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { openGame, screenshot, site, siteInBrowser, waitForText } from './browser_support.mjs';

const served = siteInBrowser();
const title = 'MAAK UW KEUZE';
const example = new URL('../mapdata/packs/example.zmap', import.meta.url);

// Each test in a browser context of its own: nothing remembered from another test.
async function freshPage(query = '') {
  const context = await served.browser.createBrowserContext();
  const opened = await openGame(context, served.server.url + query);
  return { ...opened, context };
}

async function mapNote(page) {
  return page.$eval('#map-note', (note) => note.textContent);
}

// Chooses "Your own file" and gives the picker this file; resolves once the page has
// either loaded again or shown a note.
async function pickOwnFile(page, path, { reloads }) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.select('#map', 'own')]);
  if (!reloads) {
    await chooser.accept([path]);
    await page.waitForFunction(() => document.getElementById('map-note').textContent !== '', { timeout: 10000 });
    return;
  }
  await Promise.all([page.waitForNavigation(), chooser.accept([path])]);
  await page.waitForFunction(() => window.zedividud !== undefined, { timeout: 20000 });
}

describe('the map control', () => {
  test('plays a bundled pack named in the address, with its credits', async (t) => {
    const packs = JSON.parse(await readFile(join(site, 'packs', 'packs.json'), 'utf8'));
    if (packs.length === 0) return t.skip('no bundled pack in data/packs');
    const { page, problems, context } = await freshPage(`?map=${packs[0].file}`);
    await waitForText(page, `Topografie van ${packs[0].name}`);
    const map = await page.evaluate(() => window.zedividud.map());
    assert.equal(map.name, packs[0].name);
    assert.match(map.checksum, /^fnv1a64:[0-9a-f]{16}$/);
    assert.equal(await page.$eval('#map', (select) => select.value), `pack:${packs[0].file}`);
    assert.equal(await page.$eval('#map-credits', (item) => item.hidden), false);
    await screenshot(page, `map-${packs[0].file}-title`);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('an unknown name in the address says so and plays the built-in map', async () => {
    const { page, context } = await freshPage('?map=nowhere');
    await waitForText(page, 'Topografie van Nederland');
    assert.match(await mapNote(page), /Unknown map "nowhere"/);
    assert.equal((await page.evaluate(() => window.zedividud.map())).checksum, 'builtin');
    await context.close();
  });

  test('refuses a bad own file with its line, and the game plays on', async () => {
    const folder = await mkdtemp(join(tmpdir(), 'zedividud-map-'));
    const bad = join(folder, 'kapot.zmap');
    const text = (await readFile(example, 'utf8')).replace('450 5100\nend', '450 5110\nend');
    await writeFile(bad, text);
    const { page, context } = await freshPage();
    await waitForText(page, title);
    await pickOwnFile(page, bad, { reloads: false });
    assert.match(await mapNote(page), /^kapot\.zmap:6: the ring that begins on line 6 is not closed/);
    assert.equal(await page.$eval('#map', (select) => select.value), 'builtin');
    await page.keyboard.press('2');
    await waitForText(page, 'INSTRUKTIES');
    await context.close();
  });

  test('plays an own file chosen in the picker, and remembers it', async () => {
    const { page, context } = await freshPage();
    await waitForText(page, title);
    await pickOwnFile(page, example.pathname, { reloads: true });
    await waitForText(page, 'Topografie van Voorbeeld');
    await page.keyboard.press('2');
    await waitForText(page, 'op de kaart van Voorbeeld aanwijst');
    await screenshot(page, 'map-own-instructions');
    await page.reload();
    await page.waitForFunction(() => window.zedividud !== undefined, { timeout: 20000 });
    await waitForText(page, 'Topografie van Voorbeeld');
    assert.equal(await page.$eval('#map', (select) => select.value), 'own');
    // The control names the own pack that plays, and offers another file.
    const shown = await page.$eval('#map', (select) => select.selectedOptions[0].textContent);
    assert.match(shown, /^Voorbeeld \(eigen bestand/);
    assert.ok(await page.$('#map option[value="own-new"]'), 'another own file can be chosen');
    // And back to the built-in map.
    await Promise.all([page.waitForNavigation(), page.select('#map', 'builtin')]);
    await page.waitForFunction(() => window.zedividud !== undefined, { timeout: 20000 });
    await waitForText(page, 'Topografie van Nederland');
    await context.close();
  });

  test('plays an own file dropped on the picture', async () => {
    const text = await readFile(example, 'utf8');
    const { page, context } = await freshPage();
    await waitForText(page, title);
    await Promise.all([
      page.waitForNavigation(),
      page.evaluate((content) => {
        const files = new DataTransfer();
        files.items.add(new File([content], 'gesleept.zmap', { type: 'text/plain' }));
        const stage = document.getElementById('stage');
        stage.dispatchEvent(new DragEvent('dragover', { dataTransfer: files, bubbles: true, cancelable: true }));
        stage.dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true, cancelable: true }));
      }, text),
    ]);
    await page.waitForFunction(() => window.zedividud !== undefined, { timeout: 20000 });
    await waitForText(page, 'Topografie van Voorbeeld');
    await context.close();
  });
});
