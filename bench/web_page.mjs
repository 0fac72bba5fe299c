// What the web page costs: its transfer size, how soon it shows the first picture, and
// the CPU it takes while it waits (on the title screen, and in a game with no key
// pressed, muted and with sound), in Debian's headless Chromium driven by puppeteer-core
// (from tests/browser, whose static server and launcher this uses); and whether a game in a
// hidden tab keeps its clock. Exits non-zero when a target is missed.
//   node bench/web_page.mjs [SITE]   (SITE default build-web/site, or ZEDIVIDUD_SITE)
// WEB_BENCH_RUNS (default 7) page loads are timed; WEB_BENCH_SPAN (default 10) is the
// seconds each wait is measured over.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, serveSite, sleep } from '../tests/browser/browser_support.mjs';

const site = resolve(process.argv[2] || process.env.ZEDIVIDUD_SITE || 'build-web/site');
const runs = Number(process.env.WEB_BENCH_RUNS || 7);
const span = Number(process.env.WEB_BENCH_SPAN || 10);
const targets = { sizeKB: 250, firstPictureMs: 300, titleCpuPercent: 1, gameMutedCpuPercent: 0.5, gameSoundCpuPercent: 1,
  timedWaitCpuPercent: 1 };
const title = 'MAAK UW KEUZE';
let missed = 0;

function verdict(ok) {
  if (!ok) missed += 1;
  return ok ? 'ok' : 'MISSED';
}
const kb = (bytes) => (bytes / 1024).toFixed(1);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// --- transfer size ----------------------------------------------------------------------

// The review page's own files, which the game page never loads (bench/review_size.sh
// measures them against their own target); the bundled packs lie in packs/, left out too.
const reviewFile = /^(review[._]|zedividud-review\.)/;

function transferSize() {
  console.log(`Transfer size of ${site}, each file gzip -9:`);
  const sums = { game: { raw: 0, packed: 0 }, review: { raw: 0, packed: 0 } };
  for (const name of readdirSync(site).sort()) {
    const file = join(site, name);
    if (!statSync(file).isFile()) continue;
    const body = readFileSync(file);
    const packed = gzipSync(body, { level: 9 }).length;
    const sum = reviewFile.test(name) ? sums.review : sums.game;
    sum.packed += packed;
    sum.raw += body.length;
    console.log(`  ${name.padEnd(24)} ${kb(body.length).padStart(7)} KB -> ${kb(packed).padStart(6)} KB` +
      (sum === sums.review ? '  (review page)' : ''));
  }
  console.log(`  the game's files ${kb(sums.game.raw)} KB -> ${kb(sums.game.packed)} KB gzip ` +
    `(target at most ${targets.sizeKB} KB): ${verdict(sums.game.packed <= targets.sizeKB * 1024)}`);
  console.log(`  the review page's own files ${kb(sums.review.raw)} KB -> ${kb(sums.review.packed)} KB gzip ` +
    '(bench/review_size.sh holds them to their own target)');
}

// --- CPU time of the browser's processes ------------------------------------------------

const ticksPerSecond = 100;  // USER_HZ, the unit of /proc/PID/stat on Linux

// Every process under the browser's: pid -> { parent, type (renderer, gpu-process, ...), ticks }.
function processTree(root) {
  const all = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      // Chromium rewrites its processes' command lines, joined by spaces.
      const command = readFileSync(`/proc/${entry}/cmdline`, 'utf8').split(/[\0 ]/);
      const type = (command.find((a) => a.startsWith('--type=')) || '--type=browser').slice(7);
      all.set(Number(entry), { parent: Number(fields[1]), type, ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // a process that ended meanwhile
    }
  }
  const tree = new Map();
  const within = (pid) => {
    for (let p = pid; p > 1; p = all.get(p)?.parent) if (p === root) return true;
    return false;
  };
  for (const [pid, info] of all) if (within(pid)) tree.set(pid, info);
  return tree;
}

// The CPU seconds of the page's renderer and of the whole browser, and the main thread's
// own task and script time (Chromium's Performance metrics), between two samples.
async function cpuSample(browser, cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const metric = (name) => metrics.find((m) => m.name === name)?.value ?? 0;
  const tree = processTree(browser.process().pid);
  let renderers = 0;
  let all = 0;
  for (const info of tree.values()) {
    all += info.ticks;
    if (info.type === 'renderer') renderers += info.ticks;
  }
  return {
    wall: performance.now() / 1000, task: metric('TaskDuration'), script: metric('ScriptDuration'),
    renderers: renderers / ticksPerSecond, all: all / ticksPerSecond,
  };
}
async function measureCpu(browser, cdp, seconds) {
  const start = await cpuSample(browser, cdp);
  await sleep(seconds * 1000);
  const end = await cpuSample(browser, cdp);
  const wall = end.wall - start.wall;
  const share = (key) => (100 * (end[key] - start[key])) / wall;
  return { wall, task: share('task'), script: share('script'), renderers: share('renderers'), all: share('all') };
}
function printCpu(what, cpu) {
  console.log(`  ${what}, over ${cpu.wall.toFixed(1)} s, % of one core:`);
  console.log(`    main thread tasks ${cpu.task.toFixed(3)} (of which script ${cpu.script.toFixed(3)})`);
  // The renderers include Chromium's own: a spare one kept warm, the service worker's.
  console.log(`    renderer processes ${cpu.renderers.toFixed(2)}, all of the browser's processes ${cpu.all.toFixed(2)}` +
    ' (/proc, to 10 ms)');
}

// --- the page ---------------------------------------------------------------------------

// A page of its own browser context (nothing cached from an earlier load).
async function freshPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 900, deviceScaleFactor: 1 });
  return { context, page };
}

async function untilText(page, needle, timeout = 30000) {
  await page.waitForFunction((n) => window.zedividud && window.zedividud.text().join('\n').includes(n),
    { timeout, polling: 100 }, needle);
}
const litCount = (page) => page.evaluate(() => window.zedividud.picture().lit.reduce((a, b) => a + b, 0));

// Until the picture has not changed for a second and a half (the title's dots are done).
async function untilStill(page) {
  let last = -1;
  let still = 0;
  while (still < 3) {
    await sleep(500);
    const count = await litCount(page);
    still = count === last ? still + 1 : 0;
    last = count;
  }
}

async function firstPicture(browser, url) {
  console.log(`From navigation to the first picture (the loading screen's first lit pixels), ${runs} loads:`);
  const marks = [];
  const frames = [];
  for (let run = 0; run < runs; run++) {
    const { context, page } = await freshPage(browser);
    // The animation frame after the mark is the one that shows the canvas drawn.
    await page.evaluateOnNewDocument(() => {
      new PerformanceObserver((list) => {
        if (list.getEntriesByName('zedividud-first-picture').length === 0) return;
        requestAnimationFrame(() => { window.zedividudFirstFrame = performance.now(); });
      }).observe({ type: 'mark', buffered: true });
    });
    await page.goto(url);
    await page.waitForFunction(() => window.zedividudFirstFrame !== undefined, { timeout: 20000, polling: 20 });
    const times = await page.evaluate(() => ({
      mark: performance.getEntriesByName('zedividud-first-picture')[0].startTime,
      frame: window.zedividudFirstFrame,
    }));
    if ((await litCount(page)) === 0) throw new Error('the first picture was marked, but no pixel of the display is lit');
    marks.push(times.mark);
    frames.push(times.frame);
    await context.close();
  }
  const list = (values) => values.map((v) => v.toFixed(0)).join(' ');
  console.log(`  drawn into the canvas (performance mark): median ${median(marks).toFixed(1)} ms [${list(marks)}]`);
  console.log(`  shown (the next animation frame): median ${median(frames).toFixed(1)} ms [${list(frames)}] ` +
    `(target under ${targets.firstPictureMs} ms): ${verdict(median(frames) < targets.firstPictureMs)}`);
}

async function waitingCpu(browser, url) {
  const { context, page } = await freshPage(browser);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  await page.goto(url);
  await untilText(page, title);
  await untilStill(page);
  const titleCpu = await measureCpu(browser, cdp, span);
  printCpu('on the title screen after its dots', titleCpu);
  console.log(`    target: main thread tasks at most ${targets.titleCpuPercent} %: ` +
    verdict(titleCpu.task <= targets.titleCpuPercent));

  // A key starts the sound (browsers allow it only then); its audio thread runs on.
  await page.keyboard.press('2');
  await untilText(page, 'INSTRUKTIES');
  await sleep(1000);  // the screen is still being written, and then empties the key buffer
  await page.keyboard.press('Escape');
  await untilText(page, title);
  await untilStill(page);
  await sleep(3000);  // the page lets its audio rest 2 s after the last key or tone
  printCpu('on the title screen again, 3 s after keys started the sound', await measureCpu(browser, cdp, span));

  await gameLeftAlone(browser, page, cdp, 'with sound', targets.gameSoundCpuPercent);
  const sound = await page.evaluate(() => window.zedividud.sound());
  console.log(`    its sound: ${sound.state}, ${sound.scheduled} tones scheduled`);
  await cdp.detach();
  return { context, page };
}

// A game at level 3, no key pressed: the clock counts down each second, with a tick.
async function gameLeftAlone(browser, page, cdp, how, target) {
  await page.keyboard.press('1');
  await untilText(page, 'Niveau 10');
  await page.keyboard.press('3');
  await page.waitForFunction(() => window.zedividud.state().timeLeft > 0, { timeout: 30000, polling: 100 });
  await sleep(1500);
  const before = (await page.evaluate(() => window.zedividud.state())).timeLeft;
  const gameCpu = await measureCpu(browser, cdp, span);
  const after = (await page.evaluate(() => window.zedividud.state())).timeLeft;
  printCpu(`in a game at level 3 left alone, ${how}`, gameCpu);
  console.log(`    the game's clock went from ${before} to ${after} meanwhile (${gameSeconds(gameCpu.wall).toFixed(1)} ` +
    'game seconds of 19 clock ticks)');
  console.log(`    target: main thread tasks at most ${target} %: ` + verdict(gameCpu.task <= target));
}

// The same game with the page muted (?mute=1): no audio at all.
async function mutedGameCpu(browser, url) {
  const { context, page } = await freshPage(browser);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  await page.goto(`${url}?mute=1`);
  await untilText(page, title);
  await untilStill(page);
  await gameLeftAlone(browser, page, cdp, 'muted (?mute=1)', targets.gameMutedCpuPercent);
  await cdp.detach();
  await context.close();
}

// The driver message (?display=text): a timed wait of 10 s that reads only the clock,
// with a key typed during it and left pending. The page records every session, so this
// is the recording host's wait too.
async function timedWaitCpu(browser, url) {
  const { context, page } = await freshPage(browser);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  await page.goto(`${url}?display=text&mute=1`);
  await untilText(page, 'ZOKHERC');
  await page.keyboard.press('a');
  await sleep(300);
  const cpu = await measureCpu(browser, cdp, 6);
  printCpu('in the driver message (?display=text&mute=1) with a key pending', cpu);
  console.log(`    target: main thread tasks at most ${targets.timedWaitCpuPercent} %: ` +
    verdict(cpu.task <= targets.timedWaitCpuPercent));
  await cdp.detach();
  await context.close();
}

// The game counts a second when its clock has moved on by more than one: 19 ticks of
// 1/18.2 s.
const gameSeconds = (wall) => (wall * 18.2) / 19;

// Another tab brought to the front hides the game's tab, as a player switching tabs does.
async function hiddenTab(browser, { context, page }) {
  console.log('A game in a hidden tab:');
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  const front = await context.newPage();
  await front.bringToFront();
  await sleep(2000);
  const visibility = await page.evaluate(() => document.visibilityState);
  console.log(`  the game's tab is ${visibility} while another is in front`);
  const read = () => page.evaluate(() => ({ timeLeft: window.zedividud.state().timeLeft, now: performance.now() }));
  const start = await read();
  const cpu = await measureCpu(browser, cdp, span);
  const end = await read();
  const seconds = (end.now - start.now) / 1000;
  const counted = start.timeLeft - end.timeLeft;
  const ok = visibility === 'hidden' && Math.abs(counted - gameSeconds(seconds)) <= 1;
  console.log(`  its clock counted ${counted} s in ${seconds.toFixed(1)} s hidden, ` +
    `${gameSeconds(seconds).toFixed(1)} game seconds (right to a second: ${ok ? 'yes' : 'NO'})`);
  printCpu('hidden', cpu);
  await page.bringToFront();
  await cdp.detach();
  await context.close();
  if (!ok) missed += 1;
}

transferSize();
const server = await serveSite(site);
const browser = await launchBrowser();
try {
  await firstPicture(browser, server.url);
  console.log('CPU while the page waits:');
  await mutedGameCpu(browser, server.url);
  await timedWaitCpu(browser, server.url);
  const game = await waitingCpu(browser, server.url);
  await hiddenTab(browser, game);
} finally {
  await browser.close();
  await server.close();
}
if (missed) console.log(`${missed} target(s) missed`);
process.exit(missed ? 1 : 0);
