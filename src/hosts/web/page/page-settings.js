// The controls of sound, display card, monitor and CRT look, remembered in the browser.
import { program, withText } from './page-program.js';
import { explicitChoice, mayStartAgain } from './page-choice.js';
import { backToGame } from './page-keys.js';
import { setMuted, startAudio } from './page-sound.js';
import { wakeUp } from './page-wait.js';

const monitorChoice = document.getElementById('monitor');
const crtChoice = document.getElementById('crt');
const soundChoice = document.getElementById('sound');
const displayChoice = document.getElementById('display');

// One query of the form the address takes ("display=cga&mute=0&monitor=white&crt=0");
// the key is named for when it held only the look.
const choicesKey = 'zedividud.look';
export function rememberedChoices() {
  try {
    return localStorage.getItem(choicesKey) || '';
  } catch (error) {
    return '';  // storage refused (a private window): the choices last this visit
  }
}
let displayShown = 'cga';  // the card the program runs on (the list may show a step)
function remember(display = displayShown) {
  const choices = new URLSearchParams({
    display,
    mute: soundChoice.checked ? '0' : '1',
    monitor: monitorChoice.value,
    crt: crtChoice.checked ? '1' : '0',
  });
  try {
    localStorage.setItem(choicesKey, choices.toString());
  } catch (error) { /* not remembered */ }
}
// The controls show what the program runs with: the address's choice where it made one.
export function showSettings() {
  const settings = new URLSearchParams(Module.UTF8ToString(Module._zed_settings(program.session)));
  displayShown = settings.get('display');
  displayChoice.value = displayShown;
  soundChoice.checked = settings.get('mute') !== '1';
  monitorChoice.value = settings.get('monitor');
  crtChoice.checked = settings.get('crt') === '1';
}
function chooseLook() {
  remember();
  if (program.session) {
    withText(monitorChoice.value, (monitor) => Module._zed_set_look(program.session, monitor, crtChoice.checked ? 1 : 0));
    wakeUp();
  }
  backToGame();
}
monitorChoice.addEventListener('change', chooseLook);
crtChoice.addEventListener('change', chooseLook);
soundChoice.addEventListener('change', () => {
  remember();
  setMuted(!soundChoice.checked);
  if (program.session) Module._zed_set_mute(program.session, soundChoice.checked ? 0 : 1);
  if (soundChoice.checked) startAudio();  // this very click lets it sound
  backToGame();
});
// Another card is another machine: the program starts again on it. The address's own
// choice would win again, so it is left out.
explicitChoice(displayChoice, document.getElementById('display-apply'), () => displayShown, (display) => {
  if (!mayStartAgain()) return false;
  remember(display);
  const address = new URL(location.href);
  address.searchParams.delete('display');
  location.assign(address.href);
  return true;
});
