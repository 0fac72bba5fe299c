// What a screen reader hears, checked a moment after the picture changed: the screen
// the program says it shows, the place asked, the score when it changes, the time every
// 30 s and in the last 10. Also the prompt before leaving the page during a game.
import { playing } from './page-player.js';
import { program, screen, state } from './page-program.js';
import { onPicture } from './page-view.js';

const speech = document.getElementById('speech');

// What each screen is called; the game itself is told by its place.
const screenNames = {
  title: 'Titel', instructions: 'Instructies', levels: 'Niveaukeuze', game: 'Spel', 'time-up': 'Tijd is om',
  'any-key': 'Druk op een toets',
};

// From what was heard and what the program shows (the screen and the place sought, the
// score and the time left): what to say, and what has then been heard. Pure, so that any
// screen can be tried (window.zedividud.hear).
export function hear(before, shown, score, timeLeft) {
  const heard = { ...before };
  const lines = [];
  const named = screenNames[shown.screen] || '';
  if (named !== heard.screen) {
    if (named !== '' && named !== 'Spel') lines.push(named);
    // The end of a game: what it came to, and the place that was not found.
    if (shown.screen === 'time-up') {
      lines.push(`Score: ${score}`);
      if (shown.place !== '') lines.push(`Gezocht was: ${shown.place}`);
    }
    if (named === 'Spel') {
      heard.score = null;
      heard.time = null;
      heard.place = '';
    }
    heard.screen = named;
  }
  if (named === 'Spel') {
    // A new name only: the last one stays asked while the next is drawn.
    if (shown.place !== '' && shown.place !== heard.place) {
      lines.push(`Wijs aan: ${shown.place}`);
      heard.place = shown.place;
    }
    if (heard.score !== null && score !== heard.score) lines.push(`Score: ${score}`);
    heard.score = score;
    if (heard.time !== null && timeLeft !== heard.time && timeLeft > 0 && (timeLeft % 30 === 0 || timeLeft <= 10)) {
      lines.push(`Tijd: ${timeLeft}`);
    }
    heard.time = timeLeft;
  }
  return { heard, lines };
}

let heard = { screen: '', place: '', score: null, time: null };
let listenTimer = null;
export function say(lines) {
  if (lines.length === 0) return;
  // Emptied first, so that the same words again are read again.
  speech.textContent = '';
  speech.textContent = lines.join('. ') + '.';
}
function listen() {
  listenTimer = null;
  if (!program.session) return;
  const { score, timeLeft } = state();
  const next = hear(heard, screen(), score, timeLeft);
  heard = next.heard;
  say(next.lines);
}
onPicture(() => {
  if (listenTimer === null) listenTimer = setTimeout(listen, 200);
});

// Leaving or reloading the page during a game loses it: the browser asks first (not
// while a recording plays, which can be opened again).
export const inGame = () => program.session !== 0 && screen().screen === 'game' && !playing;
// The page has asked itself (a control that starts it again), so the browser need not.
let leaving = false;
export function allowLeaving() {
  leaving = true;
}
window.addEventListener('beforeunload', (event) => {
  if (inGame() && !leaving) {
    event.preventDefault();
    event.returnValue = '';
  }
});
