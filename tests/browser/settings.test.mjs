// The page's controls for sound and the display card (remembered, the address winning),
// plain messages for an address not understood and for a file that did not come, and
// the last picture of a program that has ended.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openGame, pressKey, screenshot, siteInBrowser, sleep, title, waitForText } from './browser_support.mjs';

const served = siteInBrowser();

// How many canvas pixels are lit (not black), outside the focus ring.
function litOnCanvas(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const { data } = canvas.getContext('2d').getImageData(8, 8, canvas.width - 16, canvas.height - 16);
    let lit = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] > 60) lit += 1;
    return lit;
  });
}

describe('sound and display card beside the picture', () => {
  test('sound off silences the page at once and is remembered; the address wins', async () => {
    const context = await served.browser.createBrowserContext();
    const { page, problems } = await openGame(context, served.server.url);
    await waitForText(page, title);
    assert.equal(await page.$eval('#sound', (box) => box.checked), true);
    await page.click('#sound');
    await pressKey(page, 'x');  // a wrong key beeps: on the game's clock, not on the speaker
    await page.waitForFunction(() => window.zedividud.tones().length > 0, { timeout: 5000 });
    assert.equal((await page.evaluate(() => window.zedividud.sound())).scheduled, 0);

    await page.reload();
    await page.waitForFunction(() => window.zedividud !== undefined);
    await waitForText(page, title);
    assert.equal(await page.$eval('#sound', (box) => box.checked), false, 'remembered');
    await pressKey(page, 'x');
    assert.equal((await page.evaluate(() => window.zedividud.sound())).state, 'none', 'muted: no audio at all');

    await page.goto(`${served.server.url}?mute=no`);
    await page.waitForFunction(() => window.zedividud !== undefined);
    await waitForText(page, title);
    assert.equal(await page.$eval('#sound', (box) => box.checked), true, 'the address wins');
    // Sound on again with a click, which also lets it start.
    await page.click('#sound');
    await page.click('#sound');
    await pressKey(page, 'x');
    await page.waitForFunction(() => window.zedividud.sound().scheduled > 0, { timeout: 5000 });
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('another display card starts the program again on it, and is remembered', async () => {
    const context = await served.browser.createBrowserContext();
    const { page, problems } = await openGame(context, `${served.server.url}?display=cga&monitor=amber`);
    await waitForText(page, title);
    assert.equal(await page.$eval('#display', (select) => select.value), 'cga');
    await Promise.all([page.waitForNavigation(), page.select('#display', 'hercules')]);
    await page.waitForFunction(() => window.zedividud !== undefined);
    await waitForText(page, title);
    const picture = await page.evaluate(() => window.zedividud.picture());
    assert.deepEqual([picture.mode, picture.width, picture.height], [3, 720, 348]);
    assert.equal(new URL(page.url()).search, '?monitor=amber', 'the rest of the address is kept');
    await screenshot(page, 'settings-hercules');

    await page.goto(served.server.url);
    await page.waitForFunction(() => window.zedividud !== undefined);
    await waitForText(page, title);
    assert.equal(await page.$eval('#display', (select) => select.value), 'hercules');
    assert.equal((await page.evaluate(() => window.zedividud.picture())).mode, 3);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('messages a player sees', () => {
  test('an address option not understood is shown above the game; values in any case are understood', async () => {
    const { page, problems } = await openGame(served.browser, `${served.server.url}?display=HERCULES&crt=Yes&mute=maybe&colour=red`,
      { width: 844, height: 390, touch: true });
    await waitForText(page, title);
    assert.equal((await page.evaluate(() => window.zedividud.picture())).mode, 3);
    assert.equal(await page.$eval('#crt', (box) => box.checked), true);
    const shown = await page.$$eval('#address-note li', (items) => items.map((item) => item.textContent));
    assert.equal(shown.length, 2);
    assert.match(shown[0], /^mute=maybe is not a switch/);
    assert.match(shown[1], /no option "colour"/);
    // The keys still fit under the message.
    const lowest = await page.$$eval('#pad button', (keys) => Math.max(...keys.map((k) => k.getBoundingClientRect().bottom)));
    assert.ok(lowest <= 390, `the keys end at ${lowest}`);
    await screenshot(page, 'settings-address-note');
    await page.click('#address-note-close');
    assert.equal(await page.$eval('#address-note', (note) => note.hidden), true);
    assert.deepEqual(problems, []);
    await page.close();
  });

  for (const [what, file, body] of [
    ['a missing program', 'zedividud.wasm', null],
    ['a spoilt program', 'zedividud.wasm', 'not a program'],
    ['a missing script', 'zedividud.js', null],
  ]) {
    test(`${what} gets a plain message and a retry that loads the game`, async () => {
      const context = await served.browser.createBrowserContext();
      const page = await context.newPage();
      let failing = true;
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        if (failing && request.url().endsWith(`/${file}`)) {
          if (body === null) request.respond({ status: 404, body: 'not found' });
          else request.respond({ status: 200, contentType: 'application/wasm', body });
        } else {
          request.continue();
        }
      });
      await page.goto(served.server.url);
      await page.waitForSelector('#notice:not([hidden])', { timeout: 10000 });
      const message = await page.$eval('#notice-text', (text) => text.textContent);
      assert.ok(message.includes(`${file} is missing or damaged`), message);
      assert.doesNotMatch(message, /assert|Aborted|RuntimeError|undefined/i);
      assert.equal(await page.$eval('#retry', (button) => button.hidden), false);
      await screenshot(page, `settings-${file.replace('.', '-')}-${body === null ? 'missing' : 'spoilt'}`);
      failing = false;
      await Promise.all([page.waitForNavigation(), page.click('#retry')]);
      await page.waitForFunction(() => window.zedividud !== undefined, { timeout: 20000 });
      await waitForText(page, title);
      await context.close();
    });
  }
});

describe('the picture after the end', () => {
  test('after "9" the canvas shows the cleared screen, not the title screen', async () => {
    const { page, problems } = await openGame(served.browser, served.server.url);
    await waitForText(page, title);
    assert.ok((await litOnCanvas(page)) > 1000);
    await pressKey(page, '9');
    await page.waitForSelector('#ended:not([hidden])', { timeout: 10000 });
    await sleep(200);
    assert.equal(await litOnCanvas(page), 0, 'the program cleared its screen');
    assert.equal((await page.evaluate(() => window.zedividud.text())).join('').trim(), '');
    await screenshot(page, 'settings-ended');
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('with a text-only card the canvas shows the driver message, then the screen the program left', async () => {
    const { page, problems } = await openGame(served.browser, `${served.server.url}?display=text&mute=1`);
    await page.waitForFunction(() => window.zedividud.text().join('').includes('ZOKHERC'), { timeout: 10000 });
    await sleep(300);
    assert.ok((await litOnCanvas(page)) > 200, 'the message is drawn');
    await page.waitForSelector('#ended:not([hidden])', { timeout: 30000 });
    await sleep(200);
    assert.equal((await page.evaluate(() => window.zedividud.text())).join('').trim(), '', 'the program cleared it');
    assert.equal(await litOnCanvas(page), 0, 'and so does the canvas');
    await screenshot(page, 'settings-ended-text');
    assert.deepEqual(problems, []);
    await page.close();
  });
});
