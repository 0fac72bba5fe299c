// The review page in Debian's headless Chromium: 30 recordings of whole games (the
// files given, in turn) from the drop (the file input) to the filled table, the median
// of 5 runs, each in a fresh page; and the gzip -9 size of the review page's own files
// (its small program included; bench/review_size.sh also says what the game's carries).
//   node bench/review_page.mjs SITE RECORDING...
import { mkdtemp, readFile, rm, copyFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serveSite, launchBrowser } from '../tests/browser/browser_support.mjs';

const [site, ...games] = process.argv.slice(2);
const work = await mkdtemp(join(tmpdir(), 'zedividud-review-bench-'));
const files = [];
for (let i = 0; i < 30; ++i) {
  const file = join(work, `pupil-${i}.zrec`);
  await copyFile(games[i % games.length], file);
  files.push(file);
}

let gzip = 0;
for (const name of ['review.html', 'review.js', 'review_worker.js', 'review_sheet.js', 'zedividud-review.js',
  'zedividud-review.wasm']) {
  gzip += gzipSync(await readFile(join(site, name)), { level: 9 }).length;
}

const server = await serveSite(site);
const browser = await launchBrowser();
const times = [];
try {
  for (let run = 0; run < 5; ++run) {
    const page = await browser.newPage();
    await page.goto(`${server.url}review.html`);
    const picker = await page.$('#files');
    const started = Date.now();
    await picker.uploadFile(...files);
    await page.waitForFunction(() => document.querySelectorAll('#sessions tbody tr').length >= 30 &&
      /30 recordings/.test(document.getElementById('status').textContent), { timeout: 60000, polling: 10 });
    times.push((Date.now() - started) / 1000);
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
  await rm(work, { recursive: true, force: true });
}
times.sort((a, b) => a - b);
const median = times[2];
console.log(`review page: 30 whole games from the drop to the filled table, median of 5: ${median.toFixed(2)} s ` +
  `(runs ${times.map((t) => t.toFixed(2)).join(', ')}; the first loads the wasm; target at most 3 s)`);
console.log(`review page: its files add ${(gzip / 1024).toFixed(1)} KB gzip to the site (target at most 50 KB)`);
process.exitCode = median <= 3 && gzip <= 50 * 1024 ? 0 : 1;
