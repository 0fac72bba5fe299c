// The page as an installable app: its manifest is valid and the browser finds nothing
// that keeps it from installing; after one visit it starts with no network at all; a
// new build's files replace the old ones on the next visit; the first visit loads each
// file once, the offline copies included.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { cp, mkdtemp, readdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, openGame, screenshot, serveSite, site, waitForText } from './browser_support.mjs';

let browser;
let copy;

// The site's files, those in its folders (the bundled map packs) too, as paths from it.
async function siteFiles(folder) {
  const names = await readdir(folder, { recursive: true });
  const files = [];
  for (const name of names) if ((await stat(join(folder, name))).isFile()) files.push(name.split('\\').join('/'));
  return files;
}

before(async () => {
  assert.ok(site, 'ZEDIVIDUD_SITE must name the built site folder');
  browser = await launchBrowser();
  // A copy of the site, so that a "new build" can be made of it.
  copy = await mkdtemp(join(tmpdir(), 'zedividud-site-'));
  await cp(site, copy, { recursive: true });
});

after(async () => {
  await browser?.close();
  if (copy) await rm(copy, { recursive: true, force: true });
});

async function untilControlled(page) {
  await page.evaluate(async () => { await navigator.serviceWorker.ready; });
  if (!(await page.evaluate(() => navigator.serviceWorker.controller !== null))) {
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
  }
}

test('the manifest is valid and nothing keeps the page from installing', async () => {
  const server = await serveSite(copy);
  try {
    const { page, problems } = await openGame(browser, server.url);
    await untilControlled(page);
    const client = await page.createCDPSession();
    const manifest = await client.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'no manifest errors');
    assert.match(manifest.url, /manifest\.webmanifest$/);
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.orientation, 'landscape');
    const installability = await client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installability.installabilityErrors, [], 'installable');
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    await server.close();
  }
});

test('the first visit loads each file once: the offline copies come from the browser\'s cache', async () => {
  const server = await serveSite(copy);
  const context = await browser.createBrowserContext();
  try {
    const { page, problems } = await openGame(context, server.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000, polling: 100 });
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      return (await (await caches.open(names[0])).keys()).map((request) => new URL(request.url).pathname);
    });
    const bodies = new Map();
    for (const { path, status, bytes } of server.served) {
      if (status !== 200) continue;
      const entry = bodies.get(path) || { count: 0, bytes: 0 };
      bodies.set(path, { count: entry.count + 1, bytes: entry.bytes + bytes });
    }
    const twice = [...bodies].filter(([, { count }]) => count > 1).map(([path, { count }]) => `${path} x${count}`);
    assert.deepEqual(twice, [], 'no file is sent twice');
    const files = (await siteFiles(copy)).filter((name) => name !== 'sw.js');
    assert.deepEqual(kept.sort(), files.map((name) => (name === 'index.html' ? '/' : `/${name}`)).sort(),
      'every file of the site is kept, the page once');
    let site = 0;
    for (const name of await siteFiles(copy)) site += (await stat(join(copy, name))).size;
    const sent = [...bodies.values()].reduce((sum, { bytes }) => sum + bytes, 0);
    assert.ok(sent <= site, `sent ${sent} bytes, the whole site is ${site}`);
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    await context.close();
    await server.close();
  }
});

test('after one visit the page starts with no network, and a new build replaces the old', async () => {
  let server = await serveSite(copy);
  const context = await browser.createBrowserContext();
  try {
    const { page } = await openGame(context, server.url);
    await untilControlled(page);
    await waitForText(page, 'MAAK UW KEUZE');
    const port = new URL(server.url).port;
    await server.close();  // no server at all from here: what is not kept cannot load
    assert.equal(await page.evaluate(() => fetch('not-kept.txt').then(() => false, () => true)), true);
    await page.reload();
    await page.waitForFunction(() => window.zedividud !== undefined, { timeout: 20000 });
    await waitForText(page, 'MAAK UW KEUZE');
    await screenshot(page, '10-offline');

    // A new build: another page script and service worker, served at the same address.
    const marker = '// a later build';
    await writeFile(join(copy, 'page.js'), (await readFile(join(copy, 'page.js'), 'utf8')) + `\n${marker}\n`);
    const worker = await readFile(join(copy, 'sw.js'), 'utf8');
    await writeFile(join(copy, 'sw.js'), worker.replace(/zedividud-[0-9a-f]+'/, "zedividud-later'"));
    server = await serveSite(copy, Number(port));
    await page.reload();  // the browser finds the new worker, which fetches the new files
    await page.waitForFunction(
      async () => (await caches.keys()).join() === 'zedividud-later', { timeout: 20000, polling: 200 });
    // Once it has taken over, the page offers the new version at once.
    await page.waitForFunction(() => !document.getElementById('update').hidden, { timeout: 10000, polling: 100 });
    assert.match(await page.$eval('#update', (bar) => bar.textContent), /Nieuwe versie \/ New version: herladen \/ reload/);
    await screenshot(page, '11-update-offered');
    await Promise.all([page.waitForNavigation(), page.click('#update-reload')]);
    const script = await page.evaluate(async () => (await fetch('page.js')).text());
    assert.ok(script.includes(marker), 'the new build\'s page script is served');
    await page.close();
  } finally {
    await context.close();
    await server.close().catch(() => {});
  }
});
