// A list that changes the game (the display card, the map) acts on a choice made, not
// on every step through it: an arrow key on the focused list only shows the next
// entry, with a button that applies it; Enter or that button applies, ESC or leaving
// the list takes the step back. A choice made in the list's popup, by pointer or a
// screen reader, applies at once. During a game the page asks before it starts again.
import { allowLeaving, inGame } from './page-speech.js';
import { canvas } from './page-view.js';

const steps = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Up', 'Down', 'Left', 'Right', 'Home', 'End',
  'PageUp', 'PageDown']);

// Asks, during a game, whether to start again; true when the page may.
export function mayStartAgain() {
  if (!inGame()) return true;
  const yes = window.confirm('Het spel stopt en de pagina start opnieuw. Doorgaan? / ' +
    'The game stops and the page starts again. Go on?');
  if (yes) allowLeaving();
  return yes;
}

// select: the list; applyButton: its button; shown(): the entry in use; apply(value):
// acts on a choice (and may refuse it by returning false).
export function explicitChoice(select, applyButton, shown, apply) {
  let stepped = false;
  const settle = () => {
    applyButton.hidden = true;
    stepped = false;
  };
  const back = () => {
    select.value = shown();
    settle();
  };
  const choose = () => {
    settle();
    if (select.value === shown()) return;
    if (apply(select.value) === false) {
      select.value = shown();
      canvas.focus({ preventScroll: true });  // the keys go to the game again
    }
  };
  select.addEventListener('keydown', (event) => {
    if ((steps.has(event.key) && !event.altKey) || (event.key.length === 1 && event.key !== ' ')) {
      stepped = true;
    } else if (event.key === ' ' || event.altKey) {
      stepped = false;  // the list's popup opens: what is chosen there is a choice
    } else if (event.key === 'Enter' && select.value !== shown()) {
      event.preventDefault();
      choose();
    } else if (event.key === 'Escape' && select.value !== shown()) {
      event.preventDefault();
      event.stopPropagation();
      back();
    }
  });
  select.addEventListener('change', () => {
    if (!stepped) {
      choose();
      return;
    }
    stepped = false;
    applyButton.hidden = select.value === shown();
  });
  select.addEventListener('pointerdown', () => { stepped = false; });
  applyButton.addEventListener('click', () => choose());
  select.addEventListener('blur', (event) => {
    if (event.relatedTarget !== applyButton && !applyButton.hidden) back();
  });
  applyButton.addEventListener('blur', (event) => {
    if (event.relatedTarget !== select && !applyButton.hidden) back();
  });
}
