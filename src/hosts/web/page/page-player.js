// Recordings: saving the session's, and playing one. An opened recording waits in the
// session's storage while the page loads again to play it (?play=1); the program asks
// for it as it starts, and the player's bar then pauses, speeds up and jumps.
import { fromBase64, toBase64 } from './page-bytes.js';
import { addAddressNote, showNotice } from './page-notes.js';
import { program, recording } from './page-program.js';
import { backToPicture, layOut } from './page-view.js';
import { wakeUp } from './page-wait.js';

const playKey = 'zedividud.play';
// Handed over with a recording by the review page, for this tab only: the moment to
// show first (taken once), and the map pack it was made on (see page-map.js).
const seekKey = 'zedividud.play.at';
export const handedMapKey = 'zedividud.play.map';
export const recordingMagic = 'ZEDIVIDUD RECORDING';
// The address's options for the program, without the page's own ?play.
export const address = new URLSearchParams(location.search);
const playAsked = address.has('play');
address.delete('play');
// A recording plays: one was asked for and is at hand (none is a game, and said so).
export let playing = false;

document.getElementById('save-recording').addEventListener('click', () => {
  const bytes = recording();
  if (bytes.length === 0) return;
  const stamp = new Date().toISOString().slice(0, 16).replace(/[-:]/g, '').replace('T', '-');
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = `zedividud-${stamp}.zrec`;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  backToPicture();
});

function storedRecording() {
  try {
    return fromBase64(sessionStorage.getItem(playKey) || '');
  } catch (error) {
    return new Uint8Array(0);
  }
}
let noneTold = false;
export function recordingToPlay() {
  if (!playAsked) return new Uint8Array(0);
  const bytes = storedRecording();
  playing = bytes.length > 0;
  if (!playing && !noneTold) {
    noneTold = true;
    addAddressNote('play=1: er is geen opname om af te spelen; dit is een gewoon spel. Open er een met "Opname openen". / ' +
      'There is no recording to play; this is a game. Open one with "Open recording".');
  }
  return bytes;
}
export async function openRecording(file) {
  if (!file) return;
  const bytes = new Uint8Array(await file.arrayBuffer());
  try {
    sessionStorage.setItem(playKey, toBase64(bytes));
    // A file opened here plays on the page's own map, from its start.
    sessionStorage.removeItem(handedMapKey);
    sessionStorage.removeItem(seekKey);
  } catch (error) {
    showNotice('De opname past niet in de browser. / The recording does not fit in the browser: ' + error.message);
    return;
  }
  address.set('play', '1');
  location.search = address.toString();
}
const recordingFile = document.getElementById('open-recording');
recordingFile.addEventListener('change', () => openRecording(recordingFile.files[0]));
document.getElementById('open-recording-button').addEventListener('click', () => recordingFile.click());

const player = document.getElementById('player');
const pauseButton = document.getElementById('player-pause');
const speedChoice = document.getElementById('player-speed');
const seekBar = document.getElementById('player-seek');
const playerTime = document.getElementById('player-time');
let paused = false, seeking = false;
let firstSeek = null;  // the moment handed over, until the player has jumped to it
const clock = (s) => `${Math.floor(s / 60)}:${String(Math.floor(s % 60)).padStart(2, '0')}`;
function control(seekTo = -1) {
  if (program.session) Module._zed_player_control(program.session, paused ? 1 : 0, Number(speedChoice.value), seekTo);
  wakeUp();
}
pauseButton.addEventListener('click', () => {
  paused = !paused;
  pauseButton.innerHTML = paused ? 'Verder / <span lang="en">Play</span>' : 'Pauze / <span lang="en">Pause</span>';
  control();
});
speedChoice.addEventListener('change', () => control());
seekBar.addEventListener('input', () => { seeking = true; playerTime.textContent = clock(seekBar.value); });
seekBar.addEventListener('change', () => { seeking = false; control(Number(seekBar.value)); });
document.getElementById('player-leave').addEventListener('click', () => { location.search = address.toString(); });

export function playerReady(seconds, problem) {
  if (problem) {
    showNotice('Deze opname kan niet worden afgespeeld. / This recording cannot be played: ');
    const words = document.createElement('span');
    words.lang = 'en';  // the program's own
    words.textContent = problem;
    document.getElementById('notice-text').append(words);
    return;
  }
  player.hidden = false;
  seekBar.max = String(seconds);
  layOut();
  // Taken once: a reload plays from the start.
  try {
    const at = Number(sessionStorage.getItem(seekKey));
    sessionStorage.removeItem(seekKey);
    if (at > 0 && at <= seconds) firstSeek = at;
  } catch (error) { /* no storage: from the start */ }
}
export function playerAt(seconds) {
  // The first report comes once the player is attached and can jump.
  if (firstSeek !== null) {
    const at = firstSeek;
    firstSeek = null;
    seekBar.value = String(at);
    playerTime.textContent = clock(at);
    control(at);
    return;
  }
  if (seeking) return;
  seekBar.value = String(seconds);
  playerTime.textContent = clock(seconds);
}
