// The monitor's look on the page: the phosphor's colour, the scan lines of the CRT look,
// the controls beside the canvas, and the choice remembered for the next visit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openGame, screenshot, siteInBrowser, waitForText } from './browser_support.mjs';

const served = siteInBrowser();

// What the canvas shows: the colours of its lit pixels, and per row the brightest.
async function canvasFigures(page) {
  await new Promise((resolve) => setTimeout(resolve, 300));  // the next picture is drawn
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const colours = new Map();
    const rowPeak = new Array(height).fill(0);
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const i = (y * width + x) * 4;
        const peak = Math.max(data[i], data[i + 1], data[i + 2]);
        rowPeak[y] = Math.max(rowPeak[y], peak);
        if (peak === 255) {
          const key = `${data[i]},${data[i + 1]},${data[i + 2]}`;
          colours.set(key, (colours.get(key) || 0) + 1);
        }
      }
    }
    return { colours: [...colours.entries()].sort((a, b) => b[1] - a[1]), rowPeak };
  });
}

// Lit rows whose brightest pixel stays well below full: the scan lines between rows.
function dimmedRows(rowPeak) {
  const lit = rowPeak.filter((peak) => peak > 40);
  return { lit: lit.length, dimmed: lit.filter((peak) => peak < 235).length };
}

test('?monitor=green shows the picture in the green phosphor, and the default is white', async () => {
  const plain = await openGame(served.browser, served.server.url, { width: 1600, height: 1300 });
  await waitForText(plain.page, 'MAAK UW KEUZE');
  const white = await canvasFigures(plain.page);
  assert.equal(white.colours[0][0], '255,255,255');
  await plain.page.close();

  const { page, problems } = await openGame(served.browser, `${served.server.url}?monitor=green`, { width: 1600, height: 1300 });
  await waitForText(page, 'MAAK UW KEUZE');
  const green = await canvasFigures(page);
  const [r, g, b] = green.colours[0][0].split(',').map(Number);
  assert.ok(g === 255 && r < 100 && b < 100, `lit pixels are green, not ${green.colours[0][0]}`);
  assert.equal(await page.$eval('#monitor', (select) => select.value), 'green');
  await screenshot(page, '11-monitor-green');
  assert.deepEqual(problems, []);
  await page.close();
});

test('?crt=1 shows scan lines between the picture rows, and ?crt=yes is the same switch', async () => {
  const plain = await openGame(served.browser, served.server.url, { width: 1600, height: 1300 });
  await waitForText(plain.page, 'MAAK UW KEUZE');
  const without = dimmedRows((await canvasFigures(plain.page)).rowPeak);
  await plain.page.close();

  const { page, problems } = await openGame(served.browser, `${served.server.url}?crt=1`, { width: 1600, height: 1300 });
  await waitForText(page, 'MAAK UW KEUZE');
  const withLines = dimmedRows((await canvasFigures(page)).rowPeak);
  assert.ok(withLines.dimmed > withLines.lit / 8, `scan lines: ${withLines.dimmed} of ${withLines.lit} lit rows dimmed`);
  assert.ok(withLines.dimmed > 2 * without.dimmed, `more than the plain picture's ${without.dimmed}`);
  assert.equal(await page.$eval('#crt', (box) => box.checked), true);
  await screenshot(page, '12-crt');
  assert.deepEqual(problems, []);
  await page.close();

  // Every switch takes the same values as ?mute= does.
  const yes = await openGame(served.browser, `${served.server.url}?crt=yes`);
  assert.equal(await yes.page.$eval('#crt', (box) => box.checked), true);
  assert.equal(await yes.page.$eval('#address-note', (note) => note.hidden), true, 'nothing to explain');
  await yes.page.close();
});

test('the controls change the look at once and the page remembers them', async () => {
  const context = await served.browser.createBrowserContext();
  const { page, problems } = await openGame(context, served.server.url, { width: 1600, height: 1300 });
  await waitForText(page, 'MAAK UW KEUZE');
  await page.select('#monitor', 'amber');
  const amber = await canvasFigures(page);
  const [r, g, b] = amber.colours[0][0].split(',').map(Number);
  assert.ok(r === 255 && g > 120 && g < 220 && b < 60, `lit pixels are amber, not ${amber.colours[0][0]}`);
  await page.click('#crt');

  await page.reload();
  await page.waitForFunction(() => window.zedividud !== undefined);
  await waitForText(page, 'MAAK UW KEUZE');
  assert.equal(await page.$eval('#monitor', (select) => select.value), 'amber');
  assert.equal(await page.$eval('#crt', (box) => box.checked), true);
  const again = await canvasFigures(page);
  assert.equal(again.colours[0][0], amber.colours[0][0]);
  assert.ok(dimmedRows(again.rowPeak).dimmed > 0);
  assert.deepEqual(problems, []);
  await page.close();
  await context.close();
});
