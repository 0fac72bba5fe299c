// The page around the game, put together: the program (zedividud.js) is started here
// with Module.zedPage, through which it calls the page's parts (page_bridge.cpp); they
// call it back through Module._zed_* (page_api.cpp). window.zedividud is for tests and
// tools. Each part is a module of its own:
//   page-program.js     the running program and what it shows
//   page-wait.js        the waits the game yields in, and their timers
//   page-view.js        the canvas and the layout of picture and on-screen keys
//   page-notes.js       messages over the picture and about the address
//   page-sound.js       the tones, through Web Audio
//   page-keys.js        the keyboard and the on-screen keys
//   page-settings.js    sound, display card, monitor and CRT look, remembered
//   page-map.js         the map control, map packs, files dropped on the picture
//   page-player.js      saving a recording, and playing one
//   page-speech.js      what a screen reader hears
//   page-fullscreen.js  full screen
//   page-offline.js     the service worker that keeps the page for offline play
import { chosenMap, mapRefused, prepareMap, showMapCredits } from './page-map.js';
import { showAddressNotes, loadFailed, showNotice } from './page-notes.js';
import { keepForOffline } from './page-offline.js';
import { address, playerAt, playerReady, recordingToPlay } from './page-player.js';
import { currentMap, picture, program, recording, screen, snapshot, state, text, tones } from './page-program.js';
import { rememberedChoices, showSettings } from './page-settings.js';
import { audioSampleRate, playToneBlock, setMuted, soundStatus } from './page-sound.js';
import { hear, say } from './page-speech.js';
import { canvas, canvasResets, layOut, layout, layoutFor, showRows } from './page-view.js';
import { forgetWait, wait } from './page-wait.js';
import './page-fullscreen.js';

function attach(pointer, isMuted) {
  program.session = pointer;
  setMuted(isMuted);
  if (!pointer) {
    forgetWait();
    return;
  }
  program.attached = true;
  showSettings();
  window.zedividudAssists.shown(Module.UTF8ToString(Module._zed_assists(program.session)));
  showMapCredits();
  keepForOffline();
  window.zedividud = {
    text, picture, state, tones, recording,
    // The screen shown ({screen, place}) as the program says it.
    screen,
    map: currentMap,
    ended: () => (program.ended ? program.ended.status : null),
    // Not of the game: how the page's sound stands ('none' before the first key or touch).
    sound: soundStatus,
    // Not of the game: where the picture and the keys are, now and for any box.
    layout,
    layoutFor,
    // Not of the game: what a screen reader is told for a screen (page-speech.js).
    hear,
  };
}

document.getElementById('restart').addEventListener('click', () => location.reload());
function programEnded(status, message) {
  program.ended = { ...snapshot(), status };
  if (message) console.warn('zedividud:', message);
  say(['Het programma is beëindigd']);
  document.getElementById('ended').hidden = false;
  document.getElementById('restart').focus({ preventScroll: true });
}

window.Module = {
  arguments: [address.toString() ? '?' + address.toString() : '', rememberedChoices(),
    ...window.zedividudAssists.arguments()],
  // The program starts once the chosen map pack is at hand.
  preRun: [() => {
    Module.addRunDependency('zedividud-map');
    prepareMap().finally(() => Module.removeRunDependency('zedividud-map'));
  }],
  print: (line) => console.log(line),
  printErr: (line) => console.warn(line),
  onAbort: (what) => {
    console.warn('zedividud: stopped:', what);
    if (program.attached) {
      showNotice('Het spel is gestopt door een fout. / The game stopped on an error.', true);
    } else {
      loadFailed('zedividud.wasm');
    }
  },
  zedPage: {
    attach,
    showAddressNotes,
    canvasWidth: () => canvas.width,
    canvasHeight: () => canvas.height,
    canvasResets,
    showRows,
    wait,
    audioSampleRate,
    playToneBlock,
    programEnded,
    chosenMap,
    mapRefused,
    recordingToPlay,
    playerReady,
    playerAt,
  },
};

// The program comes once Module is ready for it (the head has asked for it already).
const programScript = document.createElement('script');
programScript.src = 'zedividud.js';
programScript.async = true;
programScript.onerror = () => loadFailed('zedividud.js');
document.body.append(programScript);

layOut();
canvas.focus({ preventScroll: true });
