// The picture and where it goes: the canvas sized to the device pixels of its box, the
// picture and the on-screen keys laid out to fit the screen, and the rows the program
// draws copied onto the canvas.
import { wakeUp } from './page-wait.js';

export const canvas = document.getElementById('screen');
export const game = document.getElementById('game');
export const pad = document.getElementById('pad');
const stage = document.getElementById('stage');
const fullscreenBar = document.getElementById('fullscreen-bar');
const controls = document.getElementById('controls');
const player = document.getElementById('player');
const arrowKeys = pad.querySelector('.arrows');
const digitKeys = pad.querySelector('.digits');
const painter = canvas.getContext('2d', { alpha: false });

// --- the canvas: device pixels of the box it fills ------------------------------------

let resets = 0;
export const canvasResets = () => resets;
function fitCanvas(width, height) {
  width = Math.max(1, Math.round(width));
  height = Math.max(1, Math.round(height));
  if (canvas.width === width && canvas.height === height) return;
  canvas.width = width;
  canvas.height = height;
  painter.fillStyle = '#000';
  painter.fillRect(0, 0, width, height);
  resets += 1;
  wakeUp();
}
const sizes = new ResizeObserver((entries) => {
  const entry = entries[entries.length - 1];
  const device = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
  if (device) {
    fitCanvas(device.inlineSize, device.blockSize);
  } else {
    const ratio = window.devicePixelRatio || 1;
    fitCanvas(entry.contentRect.width * ratio, entry.contentRect.height * ratio);
  }
});
sizes.observe(canvas);
fitCanvas(canvas.clientWidth * (window.devicePixelRatio || 1), canvas.clientHeight * (window.devicePixelRatio || 1));

// --- the layout: the picture and the on-screen keys in one screen ---------------------

// A key is at least this many CSS pixels square where the screen allows it, and grows
// with the screen up to the largest.
const smallestKey = 44;
const largestKey = 64;
const tightestKey = 30;  // below 44 only where nothing else fits

// The picture (4:3) as large as fits in width x height.
function pictureIn(width, height) {
  const w = Math.max(0, Math.min(width, height * 4 / 3));
  return { width: Math.floor(w), height: Math.floor(w * 3 / 4) };
}

// Where the picture and the two key blocks go in a box of width x height, with keys of
// `key` pixels: the arrangement that leaves the largest picture. Pure, so that it can
// be tried on any size (window.zedividud.layoutFor).
function arrange(width, height, key, withKeys) {
  if (!withKeys) {
    const picture = pictureIn(width, height);
    return { kind: 'picture', key: 0, gap: 0, height: picture.height,
      picture: { x: Math.floor((width - picture.width) / 2), y: 0, ...picture } };
  }
  const gap = Math.max(6, Math.round(key * 0.15));
  const space = 2 * gap;  // between the picture and a block, and between the blocks
  const block = 3 * key + 2 * gap;              // the arrows' width and height; the digits' width
  const digitsHeight = 4 * key + 3 * gap;
  const tries = [];
  // Below: the picture on top, the arrows and the digits side by side under it.
  if (2 * block + space <= width && digitsHeight + space < height) {
    const picture = pictureIn(width, height - digitsHeight - space);
    const padLeft = Math.floor((width - 2 * block - space) / 2);
    tries.push({ kind: 'below', picture: { x: Math.floor((width - picture.width) / 2), y: 0, ...picture },
      arrows: { x: padLeft, y: picture.height + space + (digitsHeight - block) / 2 },
      digits: { x: padLeft + block + space, y: picture.height + space },
      height: picture.height + space + digitsHeight });
  }
  // Beside: the picture on the left, the arrows over the digits on the right.
  const columnHeight = block + space + digitsHeight;
  if (columnHeight <= height && block + space < width) {
    const picture = pictureIn(width - block - space, height);
    const tall = Math.max(picture.height, columnHeight);
    const left = Math.floor((width - picture.width - space - block) / 2);
    tries.push({ kind: 'beside', picture: { x: left, y: Math.floor((tall - picture.height) / 2), ...picture },
      arrows: { x: left + picture.width + space, y: Math.floor((tall - columnHeight) / 2) },
      digits: { x: left + picture.width + space, y: Math.floor((tall - columnHeight) / 2) + block + space },
      height: tall });
  }
  // Both sides: the digits on the left, the picture, the arrows on the right (a phone
  // held sideways, one thumb on each).
  if (digitsHeight <= height && 2 * block + 2 * space < width) {
    const picture = pictureIn(width - 2 * block - 2 * space, height);
    const tall = Math.max(picture.height, digitsHeight);
    const left = Math.floor((width - picture.width - 2 * block - 2 * space) / 2);
    tries.push({ kind: 'sides', picture: { x: left + block + space, y: Math.floor((tall - picture.height) / 2), ...picture },
      digits: { x: left, y: Math.floor((tall - digitsHeight) / 2) },
      arrows: { x: left + block + space + picture.width + space, y: Math.floor((tall - block) / 2) },
      height: tall });
  }
  if (tries.length === 0) return null;
  // The largest picture; of nearly equal ones, the first (below, then beside).
  let best = tries[0];
  for (const t of tries) if (t.picture.width > best.picture.width * 1.03) best = t;
  return { key, gap, ...best };
}

// The layout for a box: the largest key that fits up to what the screen's size calls
// for and leaves the picture 90% of the width; failing that, the largest key that
// leaves a picture at all; never under 44 px unless nothing else fits.
export function layoutFor(width, height, withKeys) {
  if (!withKeys) return arrange(width, height, 0, false);
  const wanted = Math.max(smallestKey, Math.min(largestKey, Math.floor(Math.min(width, height) / 9)));
  for (let key = wanted; key >= smallestKey; key -= 2) {
    const layout = arrange(width, height, key, true);
    if (layout && layout.picture.width >= 0.9 * width) return layout;
  }
  for (let key = wanted; key >= tightestKey; key -= 2) {
    const layout = arrange(width, height, key, true);
    if (layout && layout.picture.height >= 120) return layout;
  }
  return arrange(width, height, tightestKey, true) || arrange(width, height, 0, false);
}

function place(element, box) {
  element.style.left = `${box.x}px`;
  element.style.top = `${box.y}px`;
  if (box.width !== undefined) {
    element.style.width = `${box.width}px`;
    element.style.height = `${box.height}px`;
  }
}

let currentLayout = null;
export const layout = () => currentLayout;
export function layOut() {
  const full = document.fullscreenElement === game;
  const withKeys = !pad.hidden;
  const margin = full ? 8 : 0;  // the screen's edge is no gap
  const width = (full ? window.innerWidth : game.clientWidth) - 2 * margin;
  let chosen;
  if (full) {
    const bar = fullscreenBar.offsetHeight;
    const room = window.innerHeight - bar - margin;
    chosen = layoutFor(width, room, withKeys);
    chosen = { ...chosen, offset: bar + Math.max(0, Math.floor((room - chosen.height) / 2)) };
  } else {
    // From the game's top to the bottom of the window; the controls too where that
    // costs the picture little.
    // Whatever stands above the game: the header, an update offered, notes on the address.
    const above = game.getBoundingClientRect().top + window.scrollY;
    // The player's bar, while a recording plays, stands under the picture in view.
    const room = window.innerHeight - above - 4 - (player.hidden ? 0 : player.offsetHeight + 12);
    const spare = layoutFor(width, room - controls.offsetHeight - 12, withKeys);
    const whole = layoutFor(width, room, withKeys);
    chosen = spare && spare.picture.width >= whole.picture.width * 0.8 ? spare : whole;
    chosen = { ...chosen, offset: 0 };
  }
  currentLayout = chosen;
  game.style.height = full ? '' : `${chosen.height}px`;
  place(stage, { ...chosen.picture, x: chosen.picture.x + margin, y: chosen.picture.y + chosen.offset });
  if (withKeys) {
    pad.style.setProperty('--key', `${chosen.key}px`);
    pad.style.setProperty('--gap', `${chosen.gap}px`);
    place(arrowKeys, { x: chosen.arrows.x + margin, y: chosen.arrows.y + chosen.offset });
    place(digitKeys, { x: chosen.digits.x + margin, y: chosen.digits.y + chosen.offset });
  }
}
window.addEventListener('resize', layOut);
if (window.visualViewport) window.visualViewport.addEventListener('resize', layOut);

// --- the rows the program draws --------------------------------------------------------

// Told each time rows were drawn (the screen reader's part listens).
let pictureChanged = () => {};
export function onPicture(listener) {
  pictureChanged = listener;
}

// The first rows drawn with a pixel that is not black are marked, for tools that time
// how soon the page shows the game (performance.getEntriesByName).
let firstPictureMarked = false;
function hasLitPixel(pixels) {
  for (let i = 0; i < pixels.length; i += 4) {
    if (pixels[i] !== 0 || pixels[i + 1] !== 0 || pixels[i + 2] !== 0) return true;
  }
  return false;
}
export function showRows(heap, pointer, width, first, last) {
  const rows = last - first + 1;
  const pixels = new Uint8ClampedArray(heap.buffer, pointer + first * width * 4, rows * width * 4);
  painter.putImageData(new ImageData(pixels, width, rows), 0, first);
  pictureChanged();
  if (!firstPictureMarked && hasLitPixel(pixels)) {
    firstPictureMarked = true;
    performance.mark('zedividud-first-picture');
  }
}

// --- the way back to the picture --------------------------------------------------------

// The picture in view, with the focus (so that the keys reach the game).
export function backToPicture() {
  game.scrollIntoView({ block: 'start' });
  if (document.fullscreenElement === null && window.scrollY < 80) window.scrollTo(0, 0);
  canvas.focus({ preventScroll: true });
}
const backButton = document.getElementById('back-to-game');
backButton.addEventListener('click', backToPicture);
new IntersectionObserver((entries) => {
  const entry = entries[entries.length - 1];
  backButton.hidden = entry.intersectionRatio >= 0.6;
}, { threshold: [0, 0.2, 0.4, 0.6, 0.8, 1] }).observe(canvas);
