// The page around the game: every control reachable by keyboard and named, the address
// understood or its faults said above the game, the looks of focus, keys and notes, and
// the keys the game does not take left to the browser.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import {
  levelMenu, openGame, pressButton, pressKey, screenshot, siteInBrowser, sleep, startGame, title, waitForText,
} from './browser_support.mjs';

const recordings = fileURLToPath(new URL('../replay/recordings/', import.meta.url));

const served = siteInBrowser();

async function freshPage(query = '', options = {}) {
  const context = await served.browser.createBrowserContext();
  const opened = await openGame(context, served.server.url + query, options);
  return { ...opened, context };
}
// The file picker that a key opens: the browser is told to hand it over first (a key
// pressed before that would open the browser's own).
async function chooserAfter(page, act) {
  const chooser = page.waitForFileChooser({ timeout: 5000 });
  await sleep(300);
  await act();
  return chooser;
}
const focused = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);

describe('every control reachable and named', () => {
  test('"Open recording" is a button that Tab reaches and that opens the picker', async () => {
    const { page, problems, context } = await freshPage();
    await waitForText(page, title);
    const tree = await page.accessibility.snapshot();
    const names = [];
    const walk = (node) => {
      if (node.role === 'button') names.push(node.name);
      for (const child of node.children || []) walk(child);
    };
    walk(tree);
    assert.ok(names.includes('Opname openen / Open recording'), `buttons: ${names.join(', ')}`);
    let steps = 0;
    while ((await focused(page)) !== 'open-recording-button' && steps++ < 20) await pressKey(page, 'Tab');
    assert.equal(await focused(page), 'open-recording-button');
    const chooser = await chooserAfter(page, () => pressKey(page, 'Enter'));
    await chooser.cancel();
    // The player's bar is a group with its name.
    assert.deepEqual(await page.$eval('#player', (bar) => [bar.getAttribute('role'), bar.getAttribute('aria-label')]),
      ['group', 'Opname / Recording']);
    // The Dutch help tells of the map control as the English does.
    assert.match(await page.$eval('#how', (how) => Array.from(how.querySelectorAll('p:not([lang])'))
      .map((p) => p.textContent).join(' ')), /"Kaart"/);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('lists that change the game', () => {
  test('an arrow on a focused list only shows the entry; Enter or Apply asks during a game; ESC steps back', async () => {
    const { page, problems, context } = await freshPage();
    const dialogs = [];
    let answer = false;
    page.on('dialog', async (dialog) => {
      dialogs.push(dialog.type());
      if (answer) await dialog.accept();
      else await dialog.dismiss();
    });
    await waitForText(page, title);
    await startGame(page, 1, pressKey);
    const remembered = () => page.evaluate(() => localStorage.getItem('zedividud.look'));
    const before = await remembered();
    const list = () => page.$eval('#display', (select) => ({
      value: select.value, apply: !document.getElementById('display-apply').hidden }));
    await page.focus('#display');
    await pressKey(page, 'ArrowDown');
    assert.deepEqual(await list(), { value: 'hercules', apply: true });
    assert.deepEqual(dialogs, []);
    assert.equal(await remembered(), before);
    await pressKey(page, 'Escape');
    assert.deepEqual(await list(), { value: 'cga', apply: false });
    // Enter applies, and during a game the page asks; refused, nothing changed and
    // the keys go to the game again.
    await pressKey(page, 'ArrowDown');
    await pressKey(page, 'Enter');
    assert.deepEqual(dialogs, ['confirm']);
    assert.deepEqual(await list(), { value: 'cga', apply: false });
    assert.equal(await remembered(), before);
    assert.equal(await focused(page), 'screen');
    const cursor = (await page.evaluate(() => window.zedividud.state())).cursorX;
    await pressKey(page, 'ArrowRight');
    await page.waitForFunction((x) => window.zedividud.state().cursorX !== x, { timeout: 5000 }, cursor);
    // The Apply button, agreed to: the page starts again on the card.
    await page.focus('#display');
    await pressKey(page, 'ArrowDown');
    answer = true;
    await Promise.all([page.waitForNavigation(), page.click('#display-apply')]);
    await page.waitForFunction(() => window.zedividud !== undefined, { timeout: 20000 });
    assert.equal(await page.$eval('#display', (select) => select.value), 'hercules');
    assert.deepEqual(dialogs, ['confirm', 'confirm'], 'the browser did not ask again');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('"Your own file" is reached by keyboard and opens the picker', async () => {
    const { page, context } = await freshPage();
    await waitForText(page, title);
    await page.focus('#map');
    await pressKey(page, 'End');
    assert.equal(await page.$eval('#map', (select) => select.value), 'own');
    const chooser = await chooserAfter(page, () => pressKey(page, 'Enter'));
    await chooser.cancel();
    await sleep(200);
    assert.equal(await page.$eval('#map', (select) => select.value), 'builtin');
    await context.close();
  });
});

describe('the address', () => {
  test('a map pack named in any case plays; an unknown one is said above the game', async () => {
    const { page, problems, context } = await freshPage('?map=EUROPA');
    await waitForText(page, 'Topografie van Europa');
    assert.equal((await page.evaluate(() => window.zedividud.map())).name, 'Europa');
    assert.equal(await page.$eval('#address-note', (note) => note.hidden), true);
    await page.goto(served.server.url + '?map=nowhere&colour=red');
    await page.waitForFunction(() => window.zedividud !== undefined);
    await waitForText(page, title);
    const note = await page.$eval('#address-note', (box) => ({
      hidden: box.hidden,
      bottom: box.getBoundingClientRect().bottom,
      game: document.getElementById('game').getBoundingClientRect().top,
      items: Array.from(box.querySelectorAll('li')).map((li) => ({ text: li.textContent, lang: li.lang })),
    }));
    assert.equal(note.hidden, false);
    assert.ok(note.bottom <= note.game, 'above the game');
    // The program's notes are English, and marked so in the Dutch page.
    assert.ok(note.items.some((item) => item.text.includes('"colour"') && item.lang === 'en'), JSON.stringify(note.items));
    assert.ok(note.items.some((item) => item.text.includes('Unknown map "nowhere"')), JSON.stringify(note.items));
    assert.equal((await page.evaluate(() => window.zedividud.map())).checksum, 'builtin');
    assert.deepEqual(problems, []);
    await context.close();
  });

  test('?play=1 without a recording says so, and the game it plays asks before a reload', async () => {
    const { page, problems, context } = await freshPage('?play=1');
    await waitForText(page, title);
    const items = await page.$$eval('#address-note li', (list) => list.map((li) => li.textContent));
    assert.ok(items.some((text) => text.includes('There is no recording to play')), JSON.stringify(items));
    const dialogs = [];
    page.on('dialog', async (dialog) => {
      dialogs.push(dialog.type());
      await dialog.dismiss();
    });
    await startGame(page, 1, pressKey);
    await page.reload({ timeout: 3000 }).catch(() => {});
    await sleep(300);
    assert.deepEqual(dialogs, ['beforeunload']);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe('looks', () => {
  test('the focus ring stays outside the picture, an empty note takes no room', async () => {
    const { page, context } = await freshPage();
    await waitForText(page, title);
    assert.equal(await focused(page), 'screen');
    const ring = await page.$eval('#screen', (canvas) => parseFloat(getComputedStyle(canvas).outlineOffset));
    assert.ok(ring >= 0, `the ring reaches ${-ring} px into the picture`);
    assert.equal(await page.$eval('#map-note', (note) => getComputedStyle(note).display), 'none');
    await context.close();
  });

  test('a tapped on-screen key does not stay lit', async () => {
    const { page, context } = await freshPage('', { width: 844, height: 390, touch: true });
    await waitForText(page, title);
    const border = () => page.$eval('button[data-key="2"]', (key) => getComputedStyle(key).borderColor);
    const resting = await border();
    const box = await (await page.$('button[data-key="2"]')).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await waitForText(page, 'INSTRUKTIES');
    assert.equal(await border(), resting);
    await pressButton(page, 'ESC');
    await context.close();
  });
});

describe('keys left to the browser', () => {
  test('a key the game has no use for is not kept from the browser, while the game waits', async () => {
    const { page, context } = await freshPage();
    await waitForText(page, title);
    const kept = await page.evaluate(() => ['€', 'ArrowUp', 'F12', '1'].map((key) => {
      const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
      document.getElementById('screen').dispatchEvent(event);
      return event.defaultPrevented;
    }));
    assert.deepEqual(kept, [false, true, false, true]);
    await context.close();
  });
});

describe('the picture in view', () => {
  for (const [width, height] of [[1366, 768], [390, 844]]) {
    test(`the player's bar stands in view with the picture on ${width}x${height}`, async () => {
      const { page, problems, context } = await freshPage('', { width, height });
      const picker = await page.$('#open-recording');
      await Promise.all([page.waitForNavigation(), picker.uploadFile(recordings + 'page-found.zrec')]);
      await page.waitForFunction(() => window.zedividud !== undefined && !document.getElementById('player').hidden,
        { timeout: 20000 });
      await sleep(300);
      const boxes = await page.evaluate(() => ({
        picture: document.getElementById('screen').getBoundingClientRect().toJSON(),
        bar: document.getElementById('player').getBoundingClientRect().toJSON(),
        height: window.innerHeight,
      }));
      assert.ok(boxes.picture.top >= 0 && boxes.bar.bottom <= boxes.height, JSON.stringify(boxes));
      assert.ok(boxes.bar.top >= boxes.picture.bottom, 'under the picture');
      await screenshot(page, `player-${width}x${height}`);
      assert.deepEqual(problems.filter((p) => !p.includes('drift')), []);
      await context.close();
    });
  }

  test('from anywhere on the page a button leads back to the game, and saving by keyboard shows it', async () => {
    const { page, context } = await freshPage('', { width: 390, height: 844 });
    await waitForText(page, title);
    const back = () => page.$eval('#back-to-game', (button) => !button.hidden);
    assert.equal(await back(), false, 'not while the picture is in view');
    await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
    await page.waitForFunction(() => !document.getElementById('back-to-game').hidden, { timeout: 3000 });
    await screenshot(page, 'back-to-game-390x844');
    await page.click('#back-to-game');
    await sleep(300);
    const picture = await page.$eval('#screen', (canvas) => canvas.getBoundingClientRect().toJSON());
    assert.ok(picture.top >= 0 && picture.bottom <= 844, JSON.stringify(picture));
    assert.equal(await focused(page), 'screen');
    // Save recording, by keyboard, from below the fold.
    await page.evaluate(() => {
      HTMLAnchorElement.prototype.click = () => {};
      window.scrollTo(0, document.body.scrollHeight);
    });
    await page.focus('#save-recording');
    await pressKey(page, 'Enter');
    await sleep(300);
    const after = await page.$eval('#screen', (canvas) => canvas.getBoundingClientRect().toJSON());
    assert.ok(after.top >= 0 && after.bottom <= 844, JSON.stringify(after));
    assert.equal(await focused(page), 'screen');
    await context.close();
  });

  test('in full screen without Keyboard Lock a button gives the game its ESC', async () => {
    const context = await served.browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      if (navigator.keyboard) Object.defineProperty(navigator, 'keyboard', { value: undefined });
    });
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(served.server.url);
    await page.waitForFunction(() => window.zedividud !== undefined, { timeout: 20000 });
    await waitForText(page, title);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
    await page.waitForFunction(() => !document.getElementById('fullscreen-escape').hidden, { timeout: 5000 });
    await pressKey(page, '1');
    await waitForText(page, levelMenu);
    await screenshot(page, 'fullscreen-unlocked');
    await page.click('#fullscreen-escape');
    await page.waitForFunction(() => !window.zedividud.text().join('\n').includes('Niveau 10'), { timeout: 5000 });
    assert.equal(await page.evaluate(() => document.fullscreenElement !== null), true, 'still in full screen');
    await context.close();
  });
});

describe('small screens', () => {
  // On a phone held upright the picture takes 90% of the width with every key in view;
  // held sideways (no keys shown) 90% of the largest 4:3 picture the window holds.
  for (const [width, height, touch] of [[320, 480, true], [480, 320, false]]) {
    test(`${width}x${height}: the picture takes the room, the header little`, async () => {
      const { page, problems, context } = await freshPage('', { width, height, touch });
      await waitForText(page, title);
      const m = await page.evaluate(() => ({
        picture: document.getElementById('screen').getBoundingClientRect().toJSON(),
        header: document.getElementById('top').getBoundingClientRect().height,
        keys: [...document.querySelectorAll('#pad button')].filter((b) => b.offsetParent !== null)
          .map((b) => b.getBoundingClientRect().toJSON()),
      }));
      await screenshot(page, `small-${width}x${height}`);
      const largest = Math.min(width, height * 4 / 3);
      assert.ok(m.picture.width >= 0.9 * largest, `a picture of ${m.picture.width}x${m.picture.height}`);
      assert.ok(m.picture.bottom <= height, `the picture ends at ${m.picture.bottom}`);
      assert.ok(m.header <= 0.12 * height, `a header of ${m.header} px`);
      assert.equal(m.keys.length, touch ? 16 : 0);
      for (const key of m.keys) assert.ok(key.bottom <= height && key.right <= width, JSON.stringify(key));
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});
