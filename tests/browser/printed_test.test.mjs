// "Toets maken / Make a test" on the review page in Debian's Chromium, with no recording
// dropped: a paper test for the built-in map and for a bundled pack, the places counted
// against the program's level table and the pack's own lines, the outline drawn as
// vector paths, the answer key with the names; a dropped pack that does not read is
// named with its fault; and the sheet printed to an A4 PDF.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readFile, writeFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { screenshot, shots, siteInBrowser } from './browser_support.mjs';

const served = siteInBrowser();
const source = (path) => fileURLToPath(new URL(`../../${path}`, import.meta.url));
let work;
before(async () => { work = await mkdtemp(join(tmpdir(), 'zedividud-sheet-')); });
after(async () => { await rm(work, { recursive: true, force: true }); });

// The built-in map's level table and outline size, as the program's source has them.
async function builtIn() {
  const gazetteer = await readFile(source('src/mapdata/gazetteer.h'), 'utf8');
  const counts = gazetteer.match(/levelCounts = \{([\d, ]+)\}/)[1].split(',').map(Number);
  const outline = await readFile(source('src/mapdata/border_outline.h'), 'utf8');
  const points = Number(outline.match(/outlinePointCount = (\d+)/)[1]);
  const rings = outline.match(/ringStarts = \{([\d, ]+)\}/)[1].split(',').length;
  return { counts, segments: points - rings };
}

// A pack's place lines (level, name) and its outline's segments, read from the file.
async function packLines(file) {
  const lines = (await readFile(file, 'utf8')).split('\n');
  const places = lines.map((l) => l.match(/^place\s+(\d+)\s+-?\d+\s+-?\d+\s+(.*?)\s*$/)).filter(Boolean)
    .map((m) => ({ level: Number(m[1]), name: m[2] }));
  let segments = 0, inRing = -1;
  for (const line of lines) {
    if (line.startsWith('ring')) inRing = 0;
    else if (line.startsWith('end')) { segments += inRing - 1; inRing = -1; }
    else if (inRing >= 0 && /^-?\d+\s+-?\d+/.test(line)) ++inRing;
  }
  return { places, segments };
}

// Sets the controls and waits for the page to have described the map.
async function choose(page, { map, level, places, perSheet = '40' }) {
  if (map !== undefined) await page.select('#test-map', map);
  if (level !== undefined) await page.select('#test-level', String(level));
  await page.select('#test-per-sheet', perSheet);
  if (places !== undefined) await page.click(`input[name="test-places"][value="${places}"]`);
  await page.waitForFunction(() => {
    const status = document.getElementById('test-status');
    return status.dataset.places !== '' || status.textContent.startsWith('Fout');
  }, { timeout: 20000 });
  return page.$eval('#test-status', (s) => ({ places: s.dataset.places, text: s.textContent,
    printable: !document.getElementById('test-print').disabled }));
}

// Prints (the browser's dialog left out) and reads the sheet made.
async function printed(page) {
  return page.evaluate(() => {
    window.print = () => {};
    document.getElementById('test-print').click();
    const sheet = document.getElementById('print-test');
    sheet.style.display = 'block';  // shown, so that the boxes below are measured
    const seen = {
      pages: [...sheet.querySelectorAll('.sheet-page')].map((p) => ({
        title: p.querySelector('h2').textContent,
        dots: p.querySelectorAll('svg circle').length,
        numbers: [...p.querySelectorAll('svg text')].map((t) => Number(t.textContent)),
        blanks: [...p.querySelectorAll('.blanks p')].map((b) => parseInt(b.textContent, 10)),
        paths: [...p.querySelectorAll('svg path')].map((d) => d.getAttribute('d')),
        // Pairs of numbers that cover each other, and numbers that cover a dot not theirs.
        clashes: (() => {
          const meet = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
          // A number's ink: its measured width, from the baseline up to the digits' height.
          const numbers = [...p.querySelectorAll('svg text')].map((t) => {
            const size = Number(t.getAttribute('font-size')), box = t.getBBox();
            return { x: box.x, width: box.width, y: Number(t.getAttribute('y')) - 0.73 * size, height: 0.73 * size };
          });
          const dots = [...p.querySelectorAll('svg circle')].map((c) => c.getBBox());
          let count = 0;
          numbers.forEach((a, i) => {
            numbers.forEach((b, j) => { if (j > i && meet(a, b)) ++count; });
            dots.forEach((d, j) => { if (j !== i && meet(a, d)) ++count; });
          });
          return count;
        })(),
      })),
      key: [...sheet.querySelectorAll('.sheet-answers ol li')].map((li) => li.textContent),
    };
    sheet.style.display = '';
    return seen;
  });
}

// The numbers run 1..n through the sheets, each on one dot and one blank of its sheet,
// at most `perSheet` a sheet, none covering another number or a dot, with the outline
// on every sheet.
function checkSheets(sheet, count, perSheet, segments) {
  assert.equal(sheet.pages.length, Math.ceil(count / perSheet));
  assert.deepEqual(sheet.pages.flatMap((p) => p.numbers), Array.from({ length: count }, (_, i) => i + 1));
  for (const p of sheet.pages) {
    assert.ok(p.dots <= perSheet && p.dots >= Math.floor(count / sheet.pages.length), `dots: ${p.dots}`);
    assert.equal(p.dots, p.numbers.length);
    assert.deepEqual(p.blanks, p.numbers);
    assert.equal(p.paths.length, 1);
    assert.equal((p.paths[0].match(/L/g) || []).length, segments);
    assert.equal(p.clashes, 0, `${p.title}: numbers that cover another or a dot`);
  }
  assert.equal(sheet.key.length, count);
}

describe('making a test', () => {
  test('the built-in map and a bundled pack, at a level, without recordings; printed to an A4 PDF', async () => {
    const page = await served.browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
    await page.goto(`${served.server.url}review.html`);
    await page.evaluate(() => window.zedividudReview.makeTest.ready);
    const maps = await page.$$eval('#test-map option', (options) => options.map((o) => [o.value, o.textContent]));
    assert.deepEqual(maps[0], ['builtin', 'Nederland']);
    assert.ok(maps.some(([value, label]) => value === 'bundled:gelderland' && label === 'Gelderland'), String(maps));

    // The built-in map at level 3: the places it adds, then all of levels 1 to 3.
    const { counts, segments } = await builtIn();
    const adds = await choose(page, { map: 'builtin', level: 3, places: 'adds' });
    assert.equal(Number(adds.places), counts[2]);
    const inPlay = await choose(page, { places: 'all' });
    assert.equal(Number(inPlay.places), counts[0] + counts[1] + counts[2]);
    assert.ok(inPlay.printable);
    const dutch = await printed(page);
    checkSheets(dutch, counts[0] + counts[1] + counts[2], 40, segments);
    assert.match(dutch.pages[0].title, /^Topografie: Nederland, niveau 3 \(niveau 1 t\/m 3 \/ levels 1 to 3\) \(blad 1 van 6/);
    for (const name of ['Amsterdam', 'Rotterdam', 'Gorinchem']) assert.ok(dutch.key.includes(name), name);
    assert.equal(new Set(dutch.key).size, dutch.key.length);
    // Ten a sheet: as many sheets as that takes.
    await choose(page, { perSheet: '10' });
    checkSheets(await printed(page), counts[0] + counts[1] + counts[2], 10, segments);

    // A bundled pack at level 2: the places as its file's lines give them.
    const gelderland = await packLines(source('data/packs/gelderland.zmap'));
    const added = gelderland.places.filter((p) => p.level === 2);
    assert.equal(Number((await choose(page, { map: 'bundled:gelderland', level: 2, places: 'adds' })).places),
      added.length);
    const packSheet = await printed(page);
    checkSheets(packSheet, added.length, 40, gelderland.segments);
    assert.deepEqual([...packSheet.key].sort(), added.map((p) => p.name).sort());
    const both = gelderland.places.filter((p) => p.level <= 2);
    assert.equal(Number((await choose(page, { places: 'all' })).places), both.length);
    const packPaper = await printed(page);
    checkSheets(packPaper, both.length, 40, gelderland.segments);
    assert.deepEqual([...packPaper.key].sort(), both.map((p) => p.name).sort());

    // Printed: A4 pages of vector drawing (no picture in the PDF), the key on its own page.
    await page.evaluate(() => document.body.classList.add('printing'));
    const pdf = Buffer.from(await page.pdf({ format: 'A4', printBackground: false }));
    await mkdir(shots, { recursive: true });
    await writeFile(join(shots, 'printed-test.pdf'), pdf);  // to look at
    assert.equal(pdf.subarray(0, 5).toString('latin1'), '%PDF-');
    const text = pdf.toString('latin1');
    const pages = (text.match(/\/Type\s*\/Page\b/g) || []).length;
    assert.ok(pages >= packPaper.pages.length + 1, `PDF pages: ${pages}`);
    assert.ok(/\/MediaBox\s*\[\s*0 0 595\.\d+ 841\.\d+\s*\]/.test(text), 'an A4 media box');
    assert.ok(!/\/Subtype\s*\/Image/.test(text), 'no picture: the map is drawn as paths');
    await page.emulateMediaType('print');
    await screenshot(page, 'printed-test');
    await page.emulateMediaType(null);
    await page.evaluate(() => document.body.classList.remove('printing'));
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('a dropped pack is named by its region; one that does not read says why; a level may add none', async () => {
    const page = await served.browser.newPage();
    await page.goto(`${served.server.url}review.html`);
    await page.evaluate(() => window.zedividudReview.makeTest.ready);
    const broken = join(work, 'kapot.zmap');
    await writeFile(broken, 'ZEDIVIDUD-MAP 1\nname Kapot\nplace 1 450 5150 A\n');
    const picker = await page.$('#files');
    await picker.uploadFile(source('tests/mapdata/packs/example.zmap'), broken);
    await page.waitForFunction(() => document.querySelectorAll('#test-map option[value^="dropped:"]').length === 2,
      { timeout: 20000 });
    const dropped = await page.$$eval('#test-map option[value^="dropped:"]', (o) => o.map((x) => [x.value, x.textContent]));
    assert.deepEqual(dropped, [['dropped:0', 'Voorbeeld (example.zmap)'], ['dropped:1', 'kapot.zmap (fout / error)']]);

    const example = await choose(page, { map: 'dropped:0', level: 2, places: 'all' });
    assert.equal(example.places, '4');
    const sheet = await printed(page);
    assert.deepEqual([...sheet.key].sort(), ['Noordhaven', 'Oosterend', 'Westerbroek', 'Zuiddorp']);
    const none = await choose(page, { level: 3, places: 'adds' });
    assert.deepEqual([none.places, none.printable], ['0', false]);
    assert.match(none.text, /level 3 adds no places/);

    const bad = await choose(page, { map: 'dropped:1' });
    assert.equal(bad.printable, false);
    assert.equal(bad.text, 'Fout / Error: kapot.zmap: no ring: a map pack needs an outline');
    await page.close();
  });
});
