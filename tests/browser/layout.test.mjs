// The picture and every on-screen key in one screen, without scrolling, on phones and
// tablets held both ways and a touch laptop: keys of at least 44x44 px with visible
// gaps, none over another or over the picture, labels whole, borders that stand out.
// A screenshot of each layout is kept (ZEDIVIDUD_SCREENSHOTS) to be looked at.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { devices, openGame, screenshot, siteInBrowser, title, waitForText } from './browser_support.mjs';

const served = siteInBrowser();

// WCAG's contrast ratio of two CSS colours "rgb(r, g, b)".
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, bl] = colour.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number).map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// Where the picture and the keys are on the page, as the player sees them.
function measure(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const keys = [...document.querySelectorAll('#pad button')].map((button) => ({
      name: button.dataset.key,
      ...box(button),
      clipped: button.scrollWidth > button.clientWidth || button.scrollHeight > button.clientHeight,
      border: getComputedStyle(button).borderTopColor,
    }));
    return {
      keys,
      picture: box(document.getElementById('stage')),
      window: { width: window.innerWidth, height: window.innerHeight },
      pageWidth: document.documentElement.scrollWidth,
      background: getComputedStyle(document.getElementById('game')).backgroundColor,
      pageBackground: getComputedStyle(document.body).backgroundColor,
      turnHint: getComputedStyle(document.getElementById('turn-hint')).display !== 'none',
    };
  });
}

// The space between two boxes (negative when they overlap).
function gapBetween(a, b) {
  return Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);
}

function checkLayout(m, label) {
  const inWindow = (b) => b.left >= 0 && b.top >= 0 && b.right <= m.window.width + 0.5 && b.bottom <= m.window.height + 0.5;
  assert.ok(inWindow(m.picture), `${label}: the picture in the window: ${JSON.stringify(m.picture)}`);
  assert.ok(m.picture.width >= 300, `${label}: a picture of ${m.picture.width} px wide`);
  assert.ok(Math.abs(m.picture.width / m.picture.height - 4 / 3) < 0.02, `${label}: the picture is 4:3`);
  assert.ok(m.pageWidth <= m.window.width, `${label}: nothing wider than the window (${m.pageWidth})`);
  assert.equal(m.keys.length, 16);
  for (const key of m.keys) {
    assert.ok(inWindow(key), `${label}: ${key.name} in the window: ${JSON.stringify(key)}`);
    assert.ok(key.width >= 44 && key.height >= 44, `${label}: ${key.name} is ${key.width}x${key.height}`);
    assert.ok(!key.clipped, `${label}: the label of ${key.name} is whole`);
    assert.ok(gapBetween(key, m.picture) >= 6, `${label}: ${key.name} clear of the picture`);
    for (const [background, what] of [[m.background, 'the game'], [m.pageBackground, 'the page']]) {
      const ratio = contrast(key.border, background);
      assert.ok(ratio >= 3, `${label}: ${key.name}'s border ${key.border} is ${ratio.toFixed(2)}:1 against ${what}`);
    }
  }
  for (const a of m.keys) {
    for (const b of m.keys) {
      if (a !== b) assert.ok(gapBetween(a, b) >= 6, `${label}: a gap between ${a.name} and ${b.name}`);
    }
  }
}

describe('the layout on phones, tablets and a touch laptop', () => {
  for (const device of devices) {
    test(`${device.name} (${device.width}x${device.height}): the picture and every key in one screen`, async () => {
      const { page, problems } = await openGame(served.browser, served.server.url,
        { width: device.width, height: device.height, touch: true });
      await waitForText(page, title);
      const m = await measure(page);
      checkLayout(m, device.name);
      // Only a phone held upright is told to turn.
      assert.equal(m.turnHint, device.width < device.height && device.width <= 600, `${device.name}: the hint to turn`);
      await screenshot(page, `layout-${device.name}`);
      assert.deepEqual(problems, []);
      await page.close();
    });
  }

  test('a desktop with the keys shown fits them beside the picture, and one without keys has no gap for them', async () => {
    const { page, problems } = await openGame(served.browser, served.server.url, { width: 1280, height: 720 });
    await waitForText(page, title);
    const without = await measure(page);
    await page.click('#show-pad');
    const m = await measure(page);
    checkLayout(m, 'desktop with keys');
    assert.ok(m.picture.width >= 0.75 * without.picture.width, 'the keys cost the picture little');
    await screenshot(page, 'layout-desktop-keys');
    assert.deepEqual(problems, []);
    await page.close();
  });

  // Boxes small both ways (under 500x500) are left out: no phone or tablet is.
  test('every box from 320x300 to 2560x1440 has a layout with keys of 44 px or more', async () => {
    const { page } = await openGame(served.browser, served.server.url);
    const failures = await page.evaluate(() => {
      const wrong = [];
      for (let width = 320; width <= 2560; width += 37) {
        for (let height = 300; height <= 1440; height += 29) {
          if (width < 500 && height < 500) continue;
          const layout = window.zedividud.layoutFor(width, height, true);
          const digitsHeight = 4 * layout.key + 3 * layout.gap;
          const block = 3 * layout.key + 2 * layout.gap;
          const ends = [layout.picture.x + layout.picture.width, layout.arrows.x + block, layout.digits.x + block];
          const bottoms = [layout.picture.y + layout.picture.height, layout.arrows.y + block, layout.digits.y + digitsHeight];
          if (layout.key < 44 || Math.max(...ends) > width || Math.max(...bottoms) > height || layout.picture.height < 120) {
            wrong.push(`${width}x${height}: ${JSON.stringify(layout)}`);
          }
        }
      }
      return wrong;
    });
    assert.deepEqual(failures, []);
    await page.close();
  });
});
