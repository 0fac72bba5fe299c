// The page for every player: keyboard users (no trap: Tab, Enter and Space work on the
// page's controls), sound on any gesture, full screen with its way out, what a screen
// reader is told, and a reload during a game that asks first.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  announcement, findPlace, instructions, levelMenu, openGame, pressKey, screenshot, siteInBrowser, sleep,
  startGame, title, tones, waitForText,
} from './browser_support.mjs';

const served = siteInBrowser();

const focused = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);

// Everything the live region says from now on, in order.
async function listenToSpeech(page) {
  await page.evaluate(() => {
    window.spokenLines = [];
    const region = document.getElementById('speech');
    new MutationObserver(() => {
      if (region.textContent !== '') window.spokenLines.push(region.textContent);
    }).observe(region, { childList: true, characterData: true, subtree: true });
  });
}
async function waitToHear(page, words, timeout = 20000) {
  await page.waitForFunction((w) => window.spokenLines.some((line) => line.includes(w)), { timeout, polling: 100 }, words)
    .catch(async (error) => {
      throw new Error(`"${words}" not heard: ${error.message}; heard ${JSON.stringify(await page.evaluate(() => window.spokenLines))}`);
    });
}

describe('the page by keyboard', () => {
  test('Tab and Shift+Tab move between the controls, Enter and Space work on them, and the game gets none of it', async () => {
    const context = await served.browser.createBrowserContext();  // the choices made are remembered there only
    const { page, problems } = await openGame(context, served.server.url);
    await waitForText(page, title);
    assert.equal(await focused(page), 'screen');
    // The picture shows that it has the focus.
    const ring = await page.$eval('#screen', (canvas) => {
      const style = getComputedStyle(canvas);
      return { style: style.outlineStyle, width: parseFloat(style.outlineWidth) };
    });
    assert.equal(ring.style, 'solid');
    assert.ok(ring.width >= 2, `a ring of ${ring.width} px`);
    const heard = (await tones(page)).length;

    await pressKey(page, 'Tab');
    assert.equal(await focused(page), 'fullscreen');
    await page.keyboard.down('Shift');
    await pressKey(page, 'Tab');
    await page.keyboard.up('Shift');
    assert.equal(await focused(page), 'screen');
    await pressKey(page, 'Tab');
    await pressKey(page, 'Tab');
    assert.equal(await focused(page), 'show-pad');
    await pressKey(page, 'Enter');
    assert.equal(await page.$eval('#pad', (pad) => pad.hidden), false, 'Enter pressed the button');
    await pressKey(page, ' ');
    assert.equal(await page.$eval('#pad', (pad) => pad.hidden), true, 'Space pressed it again');
    assert.equal(await focused(page), 'show-pad', 'a button pressed by keyboard keeps the focus');

    // The monitor list and the CRT box, by keyboard.
    await page.focus('#monitor');
    await pressKey(page, 'ArrowDown');
    assert.equal(await page.$eval('#monitor', (select) => select.value), 'green');
    assert.equal(await focused(page), 'monitor');
    await pressKey(page, 'Tab');
    assert.equal(await focused(page), 'crt');
    await pressKey(page, ' ');
    assert.equal(await page.$eval('#crt', (box) => box.checked), true);

    // The instructions below the game scroll by keyboard.
    await page.focus('#how');
    await pressKey(page, 'PageDown');
    await page.waitForFunction(() => window.scrollY > 0, { timeout: 3000 });

    // None of those keys reached the game: no beep for a wrong key, still the title screen.
    assert.equal((await tones(page)).length, heard);
    assert.match((await page.evaluate(() => window.zedividud.text())).join('\n'), new RegExp(title));

    // With nothing focused, keys reach the game again.
    await page.evaluate(() => document.activeElement.blur());
    await pressKey(page, '2');
    await waitForText(page, instructions);
    // And after a click on the picture.
    await page.focus('#monitor');
    await page.click('#screen');
    assert.equal(await focused(page), 'screen');
    await pressKey(page, 'Escape');
    await waitForText(page, title);
    await screenshot(page, 'access-keyboard');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('a control changed by mouse gives the keys back to the game', async () => {
    const context = await served.browser.createBrowserContext();
    const { page, problems } = await openGame(context, served.server.url);
    await waitForText(page, title);
    await page.click('#crt');
    assert.equal(await focused(page), 'screen');
    await pressKey(page, '1');
    await waitForText(page, levelMenu);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('sound on any gesture', () => {
  for (const [gesture, act] of [
    ['a tap on the picture', (page) => page.tap('#screen')],
    ['a click on the page', (page) => page.click('#how')],
    ['a key', (page) => pressKey(page, 'x')],
  ]) {
    test(`${gesture} starts the sound`, async () => {
      const { page, problems } = await openGame(served.browser, served.server.url, { width: 844, height: 390, touch: true });
      await waitForText(page, title);
      assert.equal((await page.evaluate(() => window.zedividud.sound())).state, 'none');
      await act(page);
      await page.waitForFunction(() => window.zedividud.sound().state !== 'none', { timeout: 3000 });
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});

describe('full screen', () => {
  test('shows how to leave it inside the full-screen element, and a button that does', async () => {
    const { page, problems } = await openGame(served.browser, served.server.url, { width: 1024, height: 768, touch: true });
    await waitForText(page, title);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === document.getElementById('game'), { timeout: 5000 });
    await page.waitForFunction(() => document.getElementById('fullscreen-note').textContent !== '');
    const inside = await page.evaluate(() => {
      const game = document.getElementById('game');
      const visible = (id) => {
        const element = document.getElementById(id);
        const r = element.getBoundingClientRect();
        return game.contains(element) && r.width > 0 && r.height > 0 && r.bottom <= window.innerHeight;
      };
      const stage = document.getElementById('stage').getBoundingClientRect();
      const bar = document.getElementById('fullscreen-bar').getBoundingClientRect();
      return { note: visible('fullscreen-note'), leave: visible('leave-fullscreen'), clear: bar.bottom <= stage.top };
    });
    assert.deepEqual(inside, { note: true, leave: true, clear: true });
    await screenshot(page, 'access-fullscreen');
    await page.click('#leave-fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe('what a screen reader hears', () => {
  test('the screens, the place asked, the score and the time, as the game shows them', async () => {
    const { page, problems } = await openGame(served.browser, served.server.url);
    const live = await page.$eval('#speech', (region) => [region.getAttribute('aria-live'), region.getAttribute('role')]);
    assert.deepEqual(live, ['polite', 'status']);
    await listenToSpeech(page);
    await waitForText(page, title);
    await waitToHear(page, 'Titel');
    // The program itself says which screen it shows; the page reads no text for it.
    assert.deepEqual(await page.evaluate(() => window.zedividud.screen()), { screen: 'title', place: '' });
    await pressKey(page, '2');
    await waitToHear(page, 'Instructies');
    await pressKey(page, 'Escape');
    await waitForText(page, title);
    await startGame(page, 1, pressKey);
    await waitToHear(page, 'Niveaukeuze');
    const rows = await page.evaluate(() => window.zedividud.text());
    const place = rows[rows.findIndex((row) => row.includes(announcement)) + 2].trim();
    assert.deepEqual(await page.evaluate(() => window.zedividud.screen()), { screen: 'game', place });
    await waitToHear(page, `Wijs aan: ${place}`);
    await findPlace(page);
    await waitToHear(page, 'Score: 1');
    // The next place is asked in turn.
    await page.waitForFunction((first) => window.spokenLines.filter((l) => l.includes('Wijs aan:') && !l.includes(first)).length > 0,
      { timeout: 20000 }, place);
    // The time at 120 s left, 30 s after the start.
    await waitToHear(page, 'Tijd: 120', 40000);
    assert.ok(!(await page.evaluate(() => window.spokenLines.some((l) => /Tijd: 1[34]\d/.test(l)))), 'no time in between');
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('the rule for every screen: the time every 30 s and in the last 10, and time up', async () => {
    const { page } = await openGame(served.browser, served.server.url);
    const said = await page.evaluate(() => {
      let heard = { screen: '', place: '', score: null, time: null };
      const lines = [];
      const step = (shown, score, time) => {
        const next = window.zedividud.hear(heard, shown, score, time);
        heard = next.heard;
        lines.push(...next.lines);
      };
      for (let time = 150; time >= 1; time--) step({ screen: 'game', place: 'Breda' }, time > 100 ? 6 : 9, time);
      step({ screen: 'time-up', place: 'Breda' }, 9, 0);
      step({ screen: 'any-key', place: 'Breda' }, 9, 0);
      step({ screen: 'title', place: '' }, 0, 0);
      return lines;
    });
    assert.deepEqual(said, ['Wijs aan: Breda', 'Tijd: 120', 'Score: 9', 'Tijd: 90', 'Tijd: 60', 'Tijd: 30',
      'Tijd: 10', 'Tijd: 9', 'Tijd: 8', 'Tijd: 7', 'Tijd: 6', 'Tijd: 5', 'Tijd: 4', 'Tijd: 3', 'Tijd: 2', 'Tijd: 1',
      'Tijd is om', 'Score: 9', 'Gezocht was: Breda', 'Druk op een toets', 'Titel']);
    await page.close();
  });
});

describe('leaving during a game', () => {
  test('a reload during a game asks first; on the title screen it does not', async () => {
    const { page, problems } = await openGame(served.browser, served.server.url);
    await waitForText(page, title);
    const dialogs = [];
    page.on('dialog', async (dialog) => {
      dialogs.push(dialog.type());
      await dialog.dismiss();  // stay
    });
    await startGame(page, 1, pressKey);
    await page.reload({ timeout: 3000 }).catch(() => {});  // refused: the page stays
    await sleep(300);
    assert.deepEqual(dialogs, ['beforeunload']);
    assert.ok((await page.evaluate(() => window.zedividud.state().timeLeft)) > 0, 'the game goes on');
    await pressKey(page, 'Escape');
    await waitForText(page, title);
    await page.reload();
    await page.waitForFunction(() => window.zedividud !== undefined);
    assert.deepEqual(dialogs, ['beforeunload']);
    assert.deepEqual(problems, []);
    await page.close();
  });
});
