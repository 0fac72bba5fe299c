// The game's web page in Debian's Chromium, as a player uses it: keys, on-screen
// buttons, the screens they lead to, and the tones they sound. Screenshots of each
// screen are kept (ZEDIVIDUD_SCREENSHOTS). Needs ZEDIVIDUD_SITE: the built site folder.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  findPlace, openGame, pressButton, pressKey, screenText, screenshot, siteInBrowser, sleep, startGame, state, tones,
  untilQuiet, waitForText, title, instructions,
} from './browser_support.mjs';

const served = siteInBrowser();

describe('the page with the keyboard', () => {
  test('reaches the title screen, and a wrong key there beeps 200 Hz', async () => {
    const { page, problems } = await openGame(served.browser, served.server.url);
    await waitForText(page, title);
    await screenshot(page, '01-title');
    const picture = await page.evaluate(() => window.zedividud.picture());
    assert.equal(picture.mode, 2);
    assert.deepEqual([picture.width, picture.height], [640, 200]);
    assert.equal(picture.lit.length, 640 * 200);

    const heard = (await tones(page)).length;
    await pressKey(page, 'x');
    await page.waitForFunction((n) => window.zedividud.tones().length > n, { timeout: 5000 }, heard);
    const wrong = (await tones(page)).slice(heard);
    assert.equal(wrong[0].frequency, 200);
    assert.ok(Math.abs(wrong[0].seconds - 2 / 18.2) < 0.01, `two ticks, not ${wrong[0].seconds} s`);
    assert.match(await screenText(page), new RegExp(title));
    // The key started the page's sound, and the beep went to the audio clock.
    const sound = await page.evaluate(() => window.zedividud.sound());
    assert.notEqual(sound.state, 'none');
    assert.ok(sound.scheduled >= 1, `tones scheduled: ${sound.scheduled}`);
    // Silent for a while, the audio rests; the next tone wakes it.
    await page.waitForFunction(() => window.zedividud.sound().state === 'suspended', { timeout: 6000 });
    await pressKey(page, 'y');
    await page.waitForFunction(() => window.zedividud.sound().state === 'running', { timeout: 3000 });
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('"2" shows the instructions and ESC returns to the title screen', async () => {
    const { page, problems } = await openGame(served.browser, served.server.url);
    await waitForText(page, title);
    await pressKey(page, '2');
    await waitForText(page, instructions);
    assert.match(await screenText(page), /de kaart van Nederland aanwijst/);
    await screenshot(page, '02-instructions');
    await pressKey(page, 'Escape');
    await waitForText(page, title);
    // The keys started the sound but sounded nothing: the audio rests all the same.
    await page.waitForFunction(() => window.zedividud.sound().state === 'suspended', { timeout: 6000 });
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('"1" and a level start a game; arrows move the cross; F1 blinks and halves the score', async () => {
    const { page, problems } = await openGame(served.browser, served.server.url);
    await waitForText(page, title);
    await startGame(page, 3, pressKey);
    await screenshot(page, '03-game');
    const start = await state(page);
    assert.equal(start.level, 3);
    assert.equal(start.score, 0);

    await sleep(350);
    await pressKey(page, 'ArrowRight');
    await page.waitForFunction((x) => window.zedividud.state().cursorX === x + 1, { timeout: 5000 }, start.cursorX);
    await sleep(350);
    await pressKey(page, 'ArrowUp');
    await page.waitForFunction((y) => window.zedividud.state().cursorY === y + 1, { timeout: 5000 }, start.cursorY);

    await findPlace(page);
    await page.waitForFunction(() => window.zedividud.state().score === 3, { timeout: 10000 });
    await untilQuiet(page);  // the found place's blinks and the next one's announcement
    const heard = (await tones(page)).length;
    await pressKey(page, 'F1');
    await page.waitForFunction(() => window.zedividud.state().score === 2, { timeout: 10000 });
    await page.waitForFunction(
      (n) => window.zedividud.tones().slice(n).filter((t) => t.frequency === 300).length === 5,
      { timeout: 10000 }, heard);
    await screenshot(page, '04-after-help');
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('"9" ends the program, and the page offers to start it again', async () => {
    const { page, problems } = await openGame(served.browser, served.server.url);
    await waitForText(page, title);
    await pressKey(page, '9');
    await page.waitForSelector('#ended:not([hidden])', { timeout: 10000 });
    assert.equal(await page.evaluate(() => window.zedividud.ended()), 0);
    await screenshot(page, '05-ended');
    await page.click('#restart');
    await page.waitForFunction(() => window.zedividud && window.zedividud.ended() === null, { timeout: 20000 });
    await waitForText(page, title);
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe('the page with the on-screen buttons', () => {
  test('the buttons do what the keys do, and a held arrow repeats', async () => {
    const { page, problems } = await openGame(served.browser, served.server.url, { width: 900, height: 420, touch: true });
    assert.equal(await page.$eval('#pad', (pad) => pad.hidden), false, 'shown at once on a touch screen');
    await waitForText(page, title);
    await screenshot(page, '06-phone-sideways');
    const names = await page.$$eval('button[data-key]', (buttons) => buttons.map((b) => b.dataset.key));
    assert.deepEqual(names.sort(), ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'DOWN', 'ESC', 'F1', 'LEFT', 'RIGHT', 'UP'].sort());

    await pressButton(page, '2');
    await waitForText(page, instructions);
    await pressButton(page, 'ESC');
    await waitForText(page, title);
    await startGame(page, 1, pressButton);
    const start = await state(page);
    await sleep(350);
    await pressButton(page, 'LEFT');
    await page.waitForFunction((x) => window.zedividud.state().cursorX === x - 1, { timeout: 5000 }, start.cursorX);

    // Held for 1.2 s: the first press, then repeats after half a second, the later ones fast.
    await sleep(350);
    const button = await page.$('button[data-key="DOWN"]');
    const box = await button.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    const y = (await state(page)).cursorY;
    await page.mouse.down();
    await sleep(1200);
    await page.mouse.up();
    await sleep(200);
    assert.ok(y - (await state(page)).cursorY > 5, 'a held arrow moves the cross on, in fast steps');
    await screenshot(page, '07-game-by-buttons');

    const heard = (await tones(page)).length;
    await pressButton(page, 'F1');
    await page.waitForFunction((n) => window.zedividud.tones().slice(n).some((t) => t.frequency === 300),
      { timeout: 5000 }, heard);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('elsewhere the buttons stay behind their toggle', async () => {
    const { page, problems } = await openGame(served.browser, served.server.url);
    assert.equal(await page.$eval('#pad', (pad) => pad.hidden), true);
    await page.click('#show-pad');
    assert.equal(await page.$eval('#pad', (pad) => pad.hidden), false);
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe('the page with other displays', () => {
  test('?display=hercules shows 720x348', async () => {
    const { page, problems } = await openGame(served.browser, `${served.server.url}?display=hercules`);
    await waitForText(page, title);
    const picture = await page.evaluate(() => window.zedividud.picture());
    assert.equal(picture.mode, 3);
    assert.deepEqual([picture.width, picture.height], [720, 348]);
    await screenshot(page, '08-hercules');
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('?display=text shows the driver message on the text screen, and then the program ends', async () => {
    const { page, problems } = await openGame(served.browser, `${served.server.url}?display=text&mute=1`);
    await page.waitForFunction(() => window.zedividud.picture().mode === 0 && window.zedividud.text().join('').trim() !== '',
      { timeout: 10000, polling: 100 });
    await screenshot(page, '09-text-screen');
    await pressKey(page, 'x');
    assert.equal((await page.evaluate(() => window.zedividud.sound())).state, 'none', 'muted: no audio at all');
    await page.waitForSelector('#ended:not([hidden])', { timeout: 30000 });
    assert.deepEqual(problems, []);
    await page.close();
  });
});
