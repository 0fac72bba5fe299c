// The class set in Debian's Chromium: a pupil hands in a game from the page with a name,
// and the review page plays real recordings back in its worker (made by the window and
// the page; one edited, one cut, one on a map pack, one on a map not given, one no
// recording at all), marks each, fills the class view and exports the CSV that
// zedividud-replay --summary writes for the same files; a place clicked opens its game
// in the game page's player, on the map it was played on.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, writeFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openGame, screenText, screenshot, site, siteInBrowser, sleep, startGame, waitForText, pressKey, title }
  from './browser_support.mjs';

const served = siteInBrowser();
const recordings = fileURLToPath(new URL('../replay/recordings/', import.meta.url));
const packs = fileURLToPath(new URL('../../data/packs/', import.meta.url));
let work;
before(async () => { work = await mkdtemp(join(tmpdir(), 'zedividud-review-')); });
after(async () => { await rm(work, { recursive: true, force: true }); });

// The Node build of the replay tool beside the site, or the one named.
function summaryOf(files) {
  const maps = ['belgie', 'europa', 'gelderland'].flatMap((p) => ['--map', join(packs, `${p}.zmap`)]);
  const tool = process.env.ZEDIVIDUD_REPLAY;
  const args = ['--summary', ...files, ...maps];
  return tool ? execFileSync(tool, args) : execFileSync('node',
    ['--no-experimental-fetch', join(site, '..', 'zedividud-replay.js'), ...args]);
}

// Plays level 1 for a moment, F1, then ESC; the recording as the page keeps it.
async function shortGame(page) {
  await waitForText(page, title);
  await startGame(page, 1, pressKey);
  await sleep(1500);
  await pressKey(page, 'F1');
  await sleep(3000);
  await pressKey(page, 'Escape');
  await waitForText(page, title);
}

async function handIn(page) {
  return page.evaluate(() => new Promise((resolve) => {
    navigator.canShare = undefined;  // as where files cannot be shared: a download
    const original = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = async function () {
      HTMLAnchorElement.prototype.click = original;
      const bytes = new Uint8Array(await (await fetch(this.href)).arrayBuffer());
      resolve({ name: this.download, bytes: Array.from(bytes) });
    };
    document.getElementById('hand-in').click();
  }));
}

describe('the class set', () => {
  test('a pupil hands in a game named after the pupil, the map and the date; the name is remembered', async () => {
    const { page, problems } = await openGame(served.browser, served.server.url);
    await page.type('#player-name', '  Anna   de Vries ');
    await page.type('#player-class', '7b');
    await page.$eval('#player-class', (f) => f.blur());
    await shortGame(page);
    const handed = await handIn(page);
    assert.match(handed.name, /^Anna-de-Vries-Nederland-\d{4}-\d\d-\d\d-\d{4}\.zrec$/);
    const header = Buffer.from(handed.bytes).toString('latin1');
    assert.match(header, /^ZEDIVIDUD RECORDING 1\nprogram [^\n]+\ndisplay cga\nmap builtin 00000000\nstart \d+\nplayer Anna de Vries\nclass 7b\n\n/);
    await writeFile(join(work, 'anna.zrec'), Buffer.from(handed.bytes));
    await page.reload();
    await page.waitForFunction(() => window.zedividud !== undefined, { timeout: 20000 });
    assert.equal(await page.$eval('#player-name', (f) => f.value), '  Anna   de Vries ');
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('a game on a bundled map pack is handed in too', async () => {
    const { page, problems } = await openGame(served.browser, `${served.server.url}?map=gelderland`);
    await page.$eval('#player-name', (f) => { f.value = 'Bram'; });
    await shortGame(page);
    const handed = await handIn(page);
    assert.match(handed.name, /^Bram-Gelderland-/);
    await writeFile(join(work, 'bram.zrec'), Buffer.from(handed.bytes));
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('a game on a map pack of one\'s own is handed in too', async () => {
    // Gelderland with one more line: a pack that is not bundled.
    const own = (await readFile(join(packs, 'gelderland.zmap'), 'latin1')) + '# de klas / the class\n';
    await writeFile(join(work, 'eigen.zmap'), own, 'latin1');
    const { page, problems } = await openGame(served.browser, served.server.url);
    await page.evaluate((text) => {
      localStorage.setItem('zedividud.map', 'own');
      localStorage.setItem('zedividud.map.own', JSON.stringify({ name: 'eigen.zmap', bytes: btoa(text) }));
    }, own);
    await page.reload();
    await page.waitForFunction(() => window.zedividud !== undefined, { timeout: 20000 });
    await page.$eval('#player-name', (f) => { f.value = 'Carla'; });
    await shortGame(page);
    await writeFile(join(work, 'carla.zrec'), Buffer.from((await handIn(page)).bytes));
    await page.evaluate(() => localStorage.clear());
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('a place clicked opens its game in the player, a second before it was asked, on its map', async () => {
    const page = await served.browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(`${served.server.url}review.html`);
    // The map this device plays stays as it is.
    await page.evaluate(() => localStorage.setItem('zedividud.map', 'pack:europa'));
    await (await page.$('#files')).uploadFile(join(recordings, 'window-midnight.zrec'), join(work, 'bram.zrec'),
      join(work, 'carla.zrec'), join(work, 'eigen.zmap'));
    await page.waitForFunction(() => /3 recordings, 3 match/.test(document.getElementById('status').textContent),
      { timeout: 30000 });
    await page.$eval('#sessions', (table) => table.scrollIntoView());
    await screenshot(page, 'review-places');
    const cases = [
      // The map by the address (?map=), and as the page's map control shows it.
      { file: 'window-midnight.zrec', place: 'Capelle a/d IJssel', row: 1, map: 'Nederland', address: 'builtin',
        choice: 'builtin' },
      { file: 'bram.zrec', row: 0, map: 'Gelderland', address: 'gelderland', choice: 'pack:gelderland' },
      // A pack dropped on the review page comes with the recording, for that tab only.
      { file: 'carla.zrec', row: 0, map: 'Gelderland', address: null, choice: 'handed' },
    ];
    for (const c of cases) {
      const moment = (await page.evaluate((name) => window.zedividudReview.moments(name), c.file))[c.row];
      // The file's row, and the button of the place in it.
      const rows = await page.$$('#sessions tbody tr');
      const files = await Promise.all(rows.map((r) => r.$eval('td:nth-child(3)', (td) => td.textContent)));
      const button = (await rows[files.indexOf(c.file)].$$('button.watch'))[c.row];
      const [name, label] = await button.evaluate((b) => [b.textContent, b.getAttribute('aria-label')]);
      const place = c.place || name;
      assert.deepEqual([name, label], [place, `Bekijk ${place} in het spel / Watch ${place} in the game`]);
      const opened = new Promise((resolve) => served.browser.once('targetcreated', (target) => resolve(target.page())));
      await button.focus();
      await page.keyboard.press('Enter');  // by keyboard, as any button
      const player = await opened;
      const playerProblems = [];
      player.on('pageerror', (error) => playerProblems.push(error.message));
      await player.waitForFunction(() => window.zedividud !== undefined, { timeout: 20000 });
      assert.equal(new URL(player.url()).searchParams.get('map'), c.address);
      const started = Date.now();
      assert.equal((await player.evaluate(() => window.zedividud.map())).name, c.map);
      assert.equal(await player.$eval('#map', (choice) => choice.value), c.choice);
      // Jumped at once to a second before: the place is asked a second later, at its moment.
      // (A game's first place may be drawn while the jump still runs, before the bar is told
      // where it landed: the bar is read once it is.)
      await player.waitForFunction((p, from) => window.zedividud.screen().place === p &&
        Number(document.getElementById('player-seek').value) >= from, { timeout: 20000, polling: 20 }, place, moment - 1.1);
      const at = await player.$eval('#player-seek', (bar) => Number(bar.value));
      assert.ok(at >= moment - 1.1 && at <= moment + 0.6, `${c.file}: ${place} shown at ${at}, asked at ${moment}`);
      assert.ok(Date.now() - started < 1000 * Math.max(moment - 1, 3), `${c.file}: ${Date.now() - started} ms`);
      assert.equal(await player.evaluate(() => sessionStorage.getItem('zedividud.play.at')), null);
      await screenshot(player, `review-watch-${c.file.replace('.zrec', '')}`);
      assert.deepEqual(playerProblems, []);
      await player.close();
    }
    assert.equal(await page.evaluate(() => localStorage.getItem('zedividud.map')), 'pack:europa');
    await page.evaluate(() => localStorage.clear());
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('on a phone each game stands as a card, its cells beside their headings, still a table', async () => {
    const page = await served.browser.newPage();
    await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
    await page.goto(`${served.server.url}review.html`);
    await (await page.$('#files')).uploadFile(join(recordings, 'page-found.zrec'), join(recordings, 'window-found.zrec'));
    await page.waitForFunction(() => /2 recordings, 2 match/.test(document.getElementById('status').textContent),
      { timeout: 30000 });
    const card = await page.$eval('#sessions', (table) => ({
      sideways: table.parentElement.scrollWidth - table.parentElement.clientWidth,
      headings: [...table.tHead.rows[0].cells].map((th) => th.textContent),
      shown: [...table.tBodies[0].rows[0].cells].map((td) => getComputedStyle(td, '::before').content),
      width: table.tBodies[0].rows[0].getBoundingClientRect().width,
    }));
    assert.equal(card.sideways, 0);
    assert.deepEqual(card.shown, card.headings.map((h) => `"${h}"`));
    assert.ok(card.width <= 390, `a card ${card.width} px wide`);
    // Laid out as cards, the rows and cells are still a table's to a screen reader.
    const cell = await page.accessibility.snapshot({ root: await page.$('#sessions tbody td:nth-child(3)'),
      interestingOnly: false });
    assert.equal(cell.role, 'cell');
    assert.match(cell.name, /Bestand \/ File .*found\.zrec/);
    await screenshot(page, 'review-phone');
    await page.close();
  });

  test('a practice pack whose hardest places lie too close together gets others, and plays', async () => {
    const page = await served.browser.newPage();
    await page.goto(`${served.server.url}review.html`);
    await (await page.$('#files')).uploadFile(...['page-midnight', 'window-assists', 'page-found']
      .map((n) => join(recordings, `${n}.zrec`)));
    await page.waitForFunction(() => /3 recordings, 3 match/.test(document.getElementById('status').textContent),
      { timeout: 30000 });
    // Eindhoven and Veldhoven missed: a few kilometres apart, the game could never ask the next.
    const stat = (place, found) => ({ place, map: 'builtin', asked: 1, found, help: 0 });
    const pack = await page.evaluate((stats) => window.zedividudReview.practicePack('builtin', stats),
      [stat('Eindhoven', 0), stat('Veldhoven', 0), stat('Gorinchem', 1), stat('Leiderdorp', 1)]);
    assert.deepEqual(pack.places.slice(0, 2), ['Eindhoven', 'Veldhoven']);
    assert.ok(pack.places.length > 2, `places: ${pack.places}`);
    // In the game page, as "Practise these" opens it: the two alone are refused, the pack plays.
    const pair = pack.text.split('\n').filter((line) => !line.startsWith('place ') ||
      / (Eindhoven|Veldhoven)$/.test(line)).join('\n');
    const played = async (text) => {
      await page.evaluate((bytes) => {
        localStorage.setItem('zedividud.map', 'own');
        localStorage.setItem('zedividud.map.own', JSON.stringify({ name: 'oefenen.zmap', bytes }));
      }, Buffer.from(text).toString('base64'));
      await page.goto(`${served.server.url}index.html`);
      await page.waitForFunction(() => window.zedividud !== undefined, { timeout: 20000 });
      return page.evaluate(() => window.zedividud.map().checksum);
    };
    assert.equal(await played(pair), 'builtin');
    assert.notEqual(await played(pack.text), 'builtin');
    await waitForText(page, title);
    await startGame(page, 1, pressKey);
    const asked = await screenText(page);
    assert.ok(pack.places.some((place) => asked.includes(place)), `asked: ${asked}`);
    await page.evaluate(() => localStorage.clear());
    await page.close();
  });

  test('the review page marks every file, fills the class view and exports the tool\'s CSV', async () => {
    const page = await served.browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
    await page.goto(`${served.server.url}review.html`);

    const game = await readFile(join(recordings, 'page-midnight.zrec'));
    const body = game.indexOf('\n\n') + 2;
    const edited = Buffer.from(game);
    edited[edited.indexOf(Buffer.from([1, 0x31]), body) + 1] = 0x32;  // the key "1" becomes "2"
    await writeFile(join(work, 'edited.zrec'), edited);
    await writeFile(join(work, 'cut.zrec'), game.subarray(0, body + Math.floor((game.length - body) / 2)));
    const elsewhere = game.toString('latin1').replace('map builtin 00000000', 'map Texel fnv1a64:0123456789abcdef');
    await writeFile(join(work, 'elsewhere.zrec'), Buffer.from(elsewhere, 'latin1'));
    await writeFile(join(work, 'junk.zrec'), 'not a recording\n');
    const files = [...['page-found', 'page-midnight', 'window-found', 'window-midnight', 'window-assists', 'page-assists']
      .map((n) => join(recordings, `${n}.zrec`)),
      ...['anna', 'bram', 'edited', 'cut', 'elsewhere', 'junk'].map((n) => join(work, `${n}.zrec`))];

    const picker = await page.$('#files');
    await picker.uploadFile(...files);
    await page.waitForFunction(() => /recordings, \d+ match/.test(document.getElementById('status').textContent),
      { timeout: 30000 });
    const verdicts = await page.$$eval('#sessions tbody tr', (rows) => Object.fromEntries(rows.map((r) =>
      [r.cells[2].textContent, r.cells[3].textContent])));
    assert.equal(verdicts['page-found.zrec'], 'matches');
    assert.equal(verdicts['window-midnight.zrec'], 'matches');
    assert.equal(verdicts['anna.zrec'], 'matches');
    assert.equal(verdicts['bram.zrec'], 'matches');
    assert.match(verdicts['edited.zrec'], /^drifts at \d+\.\d s$/);
    assert.match(verdicts['cut.zrec'], /^cut short at \d+\.\d s$/);
    assert.equal(verdicts['elsewhere.zrec'], 'other map');
    assert.equal(verdicts['junk.zrec'], 'damaged');
    const anna = await page.$$eval('#sessions tbody tr', (rows) => rows.filter((r) => r.cells[2].textContent === 'anna.zrec')
      .map((r) => [r.cells[0].textContent, r.cells[1].textContent, r.cells[5].textContent, r.cells[6].textContent, r.cells[8].textContent]));
    assert.deepEqual(anna, [['Anna de Vries', '7b', '1', '–', 'ESC']]);
    // Games played with assists say so, and their places are counted apart from the others.
    const assisted = await page.$$eval('#sessions tbody tr', (rows) => Object.fromEntries(rows
      .filter((r) => r.cells[2].textContent.endsWith('-assists.zrec')).map((r) => [r.cells[2].textContent, r.cells[6].textContent])));
    assert.deepEqual(assisted, { 'page-assists.zrec': 'time off; steps tap; keys w,a,s,d,h,q',
      'window-assists.zrec': 'time 300; steps tap; keys w,a,s,d,h,q' });
    const apart = await page.$eval('#assisted', (section) => ({ hidden: section.hidden,
      rows: section.querySelectorAll('tbody tr').length }));
    assert.equal(apart.hidden, false);
    assert.ok(apart.rows >= 2, `assisted places: ${apart.rows}`);

    // The class view: only matching files count; the hardest place comes first.
    const stats = await page.evaluate(() => window.zedividudReview.placeStats());
    assert.ok(stats.length >= 8, `places: ${stats.length}`);
    assert.ok(stats[0].found / stats[0].asked <= stats[stats.length - 1].found / stats[stats.length - 1].asked);
    const gorinchem = stats.find((s) => s.place === 'Gorinchem');
    assert.deepEqual([gorinchem.asked, gorinchem.found, gorinchem.median], [1, 1, 7.4]);
    const shown = await page.$$eval('#places tbody tr', (rows) => rows.length);
    assert.equal(shown, stats.length);
    // The map picture: one per map played, a dot for every place asked on it.
    const pictures = await page.$$eval('#maps svg', (svgs) => svgs.map((s) => [s.dataset.map,
      s.querySelectorAll('circle').length]));
    const onMap = (map) => stats.filter((s) => s.map === map).length;
    assert.deepEqual(pictures, [['builtin', onMap('builtin')], ['Gelderland', onMap('Gelderland')]]);
    await screenshot(page, 'review');

    const csv = await page.evaluate(() => window.zedividudReview.csv());
    assert.equal(csv, summaryOf(files).toString('utf8'));
    assert.deepEqual(problems, []);

    // Practise these: the hardest places of the built-in map, played at once in the page.
    const pack = await page.evaluate(() => window.zedividudReview.practicePack('builtin'));
    assert.ok(pack.places.length >= 2, `practice places: ${pack.places}`);
    assert.match(pack.text, /^ZEDIVIDUD-MAP 1\n(.*\n)*ring\n/);
    // The paper test: the outline with the places numbered, and the key in the same order.
    const paper = await page.evaluate(() => {
      window.print = () => {};
      document.querySelector('#practice button[data-print="builtin"]').click();
      const sheet = document.getElementById('print-test');
      return { dots: sheet.querySelectorAll('svg circle').length, numbers: [...sheet.querySelectorAll('svg text')]
        .map((t) => t.textContent), key: [...sheet.querySelectorAll('ol li')].map((li) => li.textContent),
        outline: sheet.querySelector('svg path').getAttribute('d').length };
    });
    assert.equal(paper.dots, pack.places.length);
    assert.deepEqual(paper.numbers, pack.places.map((_, i) => String(i + 1)));
    assert.deepEqual(paper.key, pack.places);
    assert.ok(paper.outline > 1000);
    await page.evaluate(() => document.body.classList.add('printing'));
    await page.emulateMediaType('print');
    await screenshot(page, 'print-test');
    await page.emulateMediaType(null);
    await page.evaluate(() => document.body.classList.remove('printing'));

    await Promise.all([page.waitForNavigation(), page.click('#practice button[data-map="builtin"]')]);
    await page.waitForFunction(() => window.zedividud !== undefined, { timeout: 20000 });
    const played = await page.evaluate(() => window.zedividud.map());
    assert.notEqual(played.checksum, 'builtin');
    await waitForText(page, title);
    await startGame(page, 1, pressKey);
    const asked = (await page.evaluate(() => window.zedividud.text())).join('\n');
    assert.ok(pack.places.some((place) => asked.includes(place)), `asked: ${asked}`);
    await screenshot(page, 'practice');
    await page.evaluate(() => localStorage.clear());
    await page.close();
  });
});
