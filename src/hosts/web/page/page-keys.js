// Keys for the game: the keyboard's while the game has the focus, and the on-screen
// keys (shown on a touch screen, or when asked for), a held arrow repeating as a held
// key does.
import { program, withText } from './page-program.js';
import { startAudio } from './page-sound.js';
import { canvas, layOut, pad } from './page-view.js';
import { wakeUp } from './page-wait.js';

const padToggle = document.getElementById('show-pad');

// Keys that the browser would otherwise act on (scrolling, help), kept from it while the
// game has the focus. Tab is never taken: it always moves between the page's controls.
const keptFromBrowser = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Up', 'Down', 'Left',
  'Right', 'F1', 'Escape', 'Esc', 'Backspace', 'Enter', 'Home', 'End', 'PageUp', 'PageDown', ' ']);
// A held on-screen arrow repeats as a held key does.
const repeatDelay = 500;
const repeatInterval = 1000 / 30;

// An on-screen key, named as in the replay scripts; true when the game took it.
export function press(name) {
  if (!program.session) return false;
  const taken = withText(name, (text) => Module._zed_button(program.session, text)) !== 0;
  if (taken) wakeUp();
  return taken;
}

// The game has the focus when the picture has it, or nothing on the page has; keys on
// a focused button, select or link do what they do there.
function gameHasFocus(target) {
  return target === canvas || target === document.body || target === document.documentElement || !target;
}
// A control changed by pointer gives the focus back to the game, so that keys go on
// reaching it; one changed by keyboard keeps it, so that Tab goes on from there.
let byPointer = false;
document.addEventListener('pointerdown', () => { byPointer = true; }, { capture: true, passive: true });
document.addEventListener('keydown', () => { byPointer = false; }, { capture: true, passive: true });
export function backToGame() {
  if (byPointer) canvas.focus({ preventScroll: true });
}

document.addEventListener('keydown', (event) => {
  if (!program.session || event.isComposing || event.metaKey || (event.ctrlKey && !event.altKey)) return;
  if (event.altKey && !event.ctrlKey) return;  // the browser's and the system's shortcuts
  if (event.key === 'Tab' || !gameHasFocus(event.target)) return;
  // Called straight, not through ccall: while the program waits (under Asyncify) ccall
  // answers with a Promise, which is no answer at all.
  const taken = withText(event.key, (key) => Module._zed_key(program.session, key)) !== 0;
  if (taken) {
    if (keptFromBrowser.has(event.key) || event.key.length === 1) event.preventDefault();
    wakeUp();
  }
});

for (const button of pad.querySelectorAll('button[data-key]')) {
  const name = button.dataset.key;
  // With taps (assists.js) an arrow moves once per touch, however long it is held.
  const repeats = ['UP', 'DOWN', 'LEFT', 'RIGHT'].includes(name) && !window.zedividudAssists.taps;
  let timer = null;
  const stop = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    button.classList.remove('held');
  };
  const repeat = () => {
    press(name);
    timer = setTimeout(repeat, repeatInterval);
  };
  button.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    startAudio();
    stop();
    button.classList.add('held');
    if (button.setPointerCapture) {
      try { button.setPointerCapture(event.pointerId); } catch (error) { /* a pointer already gone */ }
    }
    press(name);
    if (repeats) timer = setTimeout(repeat, repeatDelay);
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, stop);
  // A click that comes without a pointer (a screen reader, the keyboard on a focused button).
  button.addEventListener('click', (event) => {
    if (event.detail === 0) press(name);
  });
  button.addEventListener('contextmenu', (event) => event.preventDefault());
}

function showPad(shown) {
  pad.hidden = !shown;
  padToggle.setAttribute('aria-pressed', shown ? 'true' : 'false');
  layOut();
}
showPad(window.matchMedia('(pointer: coarse)').matches);
padToggle.addEventListener('click', () => {
  showPad(pad.hidden);
  // The button may lie below the fold; the keys were asked for to play with them.
  if (!pad.hidden) window.scrollTo(0, 0);
  backToGame();
});
