// The group "Hulp / Assists": the address wins over what the page remembered, a change
// of a control by keyboard starts the program again with it and is remembered, taps on
// the on-screen keys move 5 (or 1 after the step key) and do not repeat while held, a
// bad value in the address is shown above the game, the recording names the assists, and
// the page's player plays recordings made with them, with them.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { announcement, levelMenu, openGame, screenText, siteInBrowser, sleep, state, title, waitForState,
  waitForText } from './browser_support.mjs';

const served = siteInBrowser();
const recordings = fileURLToPath(new URL('../replay/recordings/', import.meta.url));

// From the title screen to a game at level 1, by keys; the game's first poll done.
async function intoGame(page) {
  await page.keyboard.press('1');
  await waitForText(page, levelMenu);
  await page.keyboard.press('1');
  await waitForText(page, announcement, 30000);
  await waitForState(page, () => window.zedividud.state().cursorX === 440 && window.zedividud.tones().length >= 3);
  await sleep(500);
}

// Taps an on-screen key, held for `ms`.
async function touchKey(page, selector, ms = 40) {
  const box = await (await page.$(selector)).boundingBox();
  const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await page.touchscreen.touchStart(at.x, at.y);
  await sleep(ms);
  await page.touchscreen.touchEnd();
}

describe('assists beside the picture', () => {
  test('the address chooses them; the panel, the controls and the recording show them', async () => {
    const context = await served.browser.createBrowserContext();
    const { page, problems } = await openGame(context, `${served.server.url}?time=1500&steps=tap&keys=wasd`);
    await waitForText(page, title);
    assert.equal(await page.$eval('#assist-time', (select) => select.value), '1500');
    assert.equal(await page.$eval('#assist-steps', (box) => box.checked), true);
    assert.equal(await page.$eval('#assist-keys', (select) => select.value), 'w,a,s,d');
    await intoGame(page);
    const text = await screenText(page);
    assert.match(text, /Tijd  :1\d\d\d/);
    assert.match(text, /Stap  :   5/);
    await page.keyboard.press('d');
    await waitForState(page, () => window.zedividud.state().cursorX === 445);
    await page.keyboard.press(' ');
    await page.keyboard.press('d');
    await waitForState(page, () => window.zedividud.state().cursorX === 446);
    assert.equal((await state(page)).tapStep, 1);
    const header = await page.evaluate(() => new TextDecoder().decode(window.zedividud.recording().slice(0, 300)));
    assert.match(header, /^ZEDIVIDUD RECORDING 2\n/);
    assert.match(header, /\nassist time 1500\nassist steps tap\nassist keys w,a,s,d\n\n/);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('by keyboard: the controls start the program again with the choice, which is remembered', async () => {
    const context = await served.browser.createBrowserContext();
    const { page, problems } = await openGame(context, served.server.url);
    await waitForText(page, title);
    assert.equal(await page.$eval('#assist-steps', (box) => box.checked), false);
    await page.focus('#assist-steps');
    await Promise.all([page.waitForNavigation(), page.keyboard.press('Space')]);
    await page.waitForFunction(() => window.zedividud !== undefined);
    await waitForText(page, title);
    assert.equal(await page.$eval('#assist-steps', (box) => box.checked), true, 'remembered');

    await page.focus('#assist-time');
    await Promise.all([page.waitForNavigation(), page.keyboard.press('ArrowDown')]);
    await page.waitForFunction(() => window.zedividud !== undefined);
    await waitForText(page, title);
    assert.equal(await page.$eval('#assist-time', (select) => select.value), '300');

    // Own keys: typed in the field, taken on Enter.
    await page.focus('#assist-keys');
    await page.keyboard.press('End');
    assert.equal(await page.$eval('#assist-own', (label) => label.hidden), false);
    await page.focus('#assist-own-keys');
    await page.keyboard.type('ijklhq');
    await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
    await page.waitForFunction(() => window.zedividud !== undefined);
    await waitForText(page, title);
    assert.equal(await page.$eval('#assist-own-keys', (field) => field.value), 'i,j,k,l,h,q');
    const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('zedividud.assists')));
    assert.deepEqual(kept, { time: '300', steps: 'tap', keys: 'ijklhq' });

    await page.focus('#screen');
    await intoGame(page);
    assert.match(await screenText(page), /Tijd  : 29\d/);
    await page.keyboard.press('l');
    await waitForState(page, () => window.zedividud.state().cursorX === 445);
    await page.keyboard.press('q');
    await waitForText(page, title);
    // The address wins over what was remembered.
    await page.goto(`${served.server.url}?time=off`);
    await page.waitForFunction(() => window.zedividud !== undefined);
    await waitForText(page, title);
    assert.equal(await page.$eval('#assist-time', (select) => select.value), 'off');
    await intoGame(page);
    assert.match(await screenText(page), /Tijd  : uit/);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('by touch: an arrow moves the step once however long it is held; the 5/1 key switches', async () => {
    const context = await served.browser.createBrowserContext();
    const { page, problems } = await openGame(context, `${served.server.url}?steps=tap`,
      { width: 900, height: 420, touch: true });
    await waitForText(page, title);
    assert.equal(await page.$eval('#pad', (pad) => pad.hidden), false);
    assert.ok(await page.$('#pad .arrows .step'), 'the step key stands between the arrows');
    await intoGame(page);
    await touchKey(page, 'button[data-key="RIGHT"]');
    await waitForState(page, () => window.zedividud.state().cursorX === 445);
    await touchKey(page, 'button[data-key="RIGHT"]', 1500);  // held: no repeats
    await sleep(500);
    assert.equal((await state(page)).cursorX, 450);
    await touchKey(page, '#pad .step');
    await waitForState(page, () => window.zedividud.state().tapStep === 1);
    await touchKey(page, 'button[data-key="UP"]');
    await waitForState(page, () => window.zedividud.state().cursorY === 5301);
    assert.match(await screenText(page), /Stap  :   1/);
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('recordings made with assists play in the page with them, to their end', async () => {
    for (const name of ['window-assists.zrec', 'page-assists.zrec']) {
      const context = await served.browser.createBrowserContext();
      const { page, problems } = await openGame(context, served.server.url);
      const picker = await page.$('#open-recording');
      await Promise.all([page.waitForNavigation(), picker.uploadFile(recordings + name)]);
      await page.waitForFunction(() => window.zedividud !== undefined && !document.getElementById('player').hidden,
        { timeout: 20000 });
      assert.equal(await page.$eval('#assist-steps', (box) => box.checked), true, `${name}: the controls show them`);
      await page.select('#player-speed', '8');
      await page.waitForFunction(() => window.zedividud.ended() !== null, { timeout: 30000, polling: 100 });
      assert.equal(await page.evaluate(() => window.zedividud.ended()), 0, `${name}: played with every checksum`);
      assert.equal((await state(page)).tapStep, 5);
      assert.deepEqual(problems, []);
      await context.close();
    }
  });

  test('a bad value in the address is shown above the game and leaves the default', async () => {
    const context = await served.browser.createBrowserContext();
    const { page } = await openGame(context, `${served.server.url}?time=7&keys=ww`);
    await waitForText(page, title);
    const notes = await page.$eval('#address-note-list', (list) => list.textContent);
    assert.match(notes, /time: unknown time "7" \(150, 300, 1500 or off\)/);
    assert.match(notes, /keys "ww" must name 4 to 7 keys/);
    assert.equal(await page.$eval('#assist-time', (select) => select.value), '150');
    assert.equal(await page.$eval('#address-note', (note) => note.hidden), false);
    await context.close();
  });
});
