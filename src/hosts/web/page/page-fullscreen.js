// Full screen: the game's section alone on the screen, with a bar that says how to
// leave it and a button that does.
import { press } from './page-keys.js';
import { showNotice } from './page-notes.js';
import { canvas, game, layOut } from './page-view.js';

const fullscreenButton = document.getElementById('fullscreen');
const fullscreenNote = document.getElementById('fullscreen-note');
const leaveFullscreen = document.getElementById('leave-fullscreen');
// Without Keyboard Lock ESC leaves full screen before the game sees it: this sends it.
const escapeButton = document.getElementById('fullscreen-escape');
escapeButton.addEventListener('click', () => {
  press('ESC');
  canvas.focus({ preventScroll: true });
});

// Shown in the full-screen element itself, beside the button that leaves it.
const fullscreenHelp = {
  locked: 'Houd ESC ingedrukt of gebruik deze knop om te verlaten. / Hold ESC down or use this button to leave.',
  unlocked: 'ESC of deze knop verlaat het volledige scherm; de knop "ESC naar het spel" geeft het spel een ESC. / ' +
    'ESC or this button leaves full screen; the button "ESC to the game" gives the game an ESC.',
};
fullscreenButton.addEventListener('click', async () => {
  if (document.fullscreenElement) {
    await document.exitFullscreen();
    return;
  }
  if (!game.requestFullscreen) {
    showNotice('Deze browser kent geen volledig scherm. / This browser has no full screen.');
    setTimeout(() => showNotice(''), 4000);
    return;
  }
  try {
    await game.requestFullscreen({ navigationUI: 'hide' });
  } catch (error) {
    showNotice('Volledig scherm lukte niet. / Full screen was refused.');
    setTimeout(() => showNotice(''), 4000);
    return;
  }
  let locked = false;
  if (navigator.keyboard && navigator.keyboard.lock) {
    try {
      await navigator.keyboard.lock(['Escape']);
      locked = true;
    } catch (error) {
      locked = false;
    }
  }
  fullscreenNote.textContent = locked ? fullscreenHelp.locked : fullscreenHelp.unlocked;
  escapeButton.hidden = locked;
  layOut();
  canvas.focus();
});
leaveFullscreen.addEventListener('click', () => {
  if (document.fullscreenElement) document.exitFullscreen();
});
document.addEventListener('fullscreenchange', () => {
  if (!document.fullscreenElement) {
    fullscreenNote.textContent = '';
    escapeButton.hidden = true;
    if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
  }
  layOut();
});
