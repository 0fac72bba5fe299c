// The review page's paper test in Debian's headless Chromium, at its largest: the
// built-in map at level 10 with all 807 places in play. From the choice to the page
// saying how many places (the worker's program describes the map), and from "Print the
// test" to the sheets drawn (21 maps, numbers placed, the key), the median of 5 fresh
// pages; then the same sheets as an A4 PDF (its size, pages, and no picture in it), and
// the gzip -9 size of the sheet's script.
//   node bench/printed_test.mjs SITE
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serveSite, launchBrowser } from '../tests/browser/browser_support.mjs';

const [site] = process.argv.slice(2);
const gzip = gzipSync(await readFile(join(site, 'review_sheet.js')), { level: 9 }).length;

const server = await serveSite(site);
const browser = await launchBrowser();
const described = [], drawn = [];
let pdf;
try {
  for (let run = 0; run < 5; ++run) {
    const page = await browser.newPage();
    await page.goto(`${server.url}review.html`);
    await page.evaluate(() => window.zedividudReview.makeTest.ready);
    const started = Date.now();
    await page.select('#test-level', '10');
    await page.click('input[name="test-places"][value="all"]');
    await page.waitForFunction(() => document.getElementById('test-status').dataset.places === '807',
      { timeout: 20000, polling: 5 });
    described.push((Date.now() - started) / 1000);
    drawn.push(await page.evaluate(() => {
      window.print = () => {};
      const from = performance.now();
      document.getElementById('test-print').click();
      document.getElementById('print-test').getBoundingClientRect();  // laid out
      return (performance.now() - from) / 1000;
    }));
    if (run === 0) {
      await page.evaluate(() => document.body.classList.add('printing'));
      const from = Date.now();
      pdf = { bytes: Buffer.from(await page.pdf({ format: 'A4' })), seconds: (Date.now() - from) / 1000 };
    }
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
const median = (values) => [...values].sort((a, b) => a - b)[2];
const text = pdf.bytes.toString('latin1');
const pages = (text.match(/\/Type\s*\/Page\b/g) || []).length;
const images = /\/Subtype\s*\/Image/.test(text);
console.log(`paper test, built-in map, level 10, all 807 places: described in ${median(described).toFixed(3)} s ` +
  `(target at most 0.5 s), drawn in ${median(drawn).toFixed(3)} s (target at most 1 s), medians of 5`);
console.log(`as an A4 PDF: ${pages} pages, ${(pdf.bytes.length / 1024).toFixed(0)} KB in ${pdf.seconds.toFixed(2)} s, ` +
  `${images ? 'WITH a picture (target: none, all vector)' : 'no picture: all vector (target)'}`);
console.log(`review_sheet.js: ${(gzip / 1024).toFixed(1)} KB gzip (target at most 8 KB)`);
process.exitCode = median(described) <= 0.5 && median(drawn) <= 1 && !images && gzip <= 8 * 1024 ? 0 : 1;
