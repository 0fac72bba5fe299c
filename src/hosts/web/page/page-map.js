// The map: built in, bundled or the player's own, chosen before the program starts;
// another choice starts the program again. A file dropped on the picture is a map pack
// or a recording.
import { explicitChoice, mayStartAgain } from './page-choice.js';
import { fromBase64, toBase64 } from './page-bytes.js';
import { addAddressNote } from './page-notes.js';
import { currentMap, program } from './page-program.js';
import { handedMapKey, openRecording, recordingMagic } from './page-player.js';

const stage = document.getElementById('stage');
const mapChoice = document.getElementById('map');
const mapFile = document.getElementById('map-file');
const mapNote = document.getElementById('map-note');
const mapKey = 'zedividud.map';         // "builtin", "pack:NAME" or "own"
const ownMapKey = 'zedividud.map.own';  // the own pack: {"name": ..., "bytes": base64}
const mapMaxBytes = 1048576;
// What the program reads as it starts (see page_bridge.h): part 0 the name messages
// use (empty for the built-in map), part 1 the file's bytes.
let chosen = [new Uint8Array(0), new Uint8Array(0)];
let mapShown = 'builtin';

export const chosenMap = (part) => chosen[part];

function stored(key) {
  try { return localStorage.getItem(key); } catch (error) { return null; }
}
function keep(key, value) {
  try { localStorage.setItem(key, value); return true; } catch (error) { return false; }
}
// A note beside the control; the program's own words are English.
export function showMapNote(text, lang = '') {
  mapNote.textContent = text;
  mapNote.lang = lang;
}
function choose(name, bytes) {
  chosen = [new TextEncoder().encode(name), bytes];
}

async function findMap() {
  let bundled = [];
  try {
    bundled = await (await fetch('packs/packs.json')).json();
  } catch (error) {
    bundled = [];  // no list: the built-in map and the player's own files
  }
  const own = mapChoice.querySelector('option[value="own"]');
  for (const pack of bundled) {
    const option = document.createElement('option');
    option.value = 'pack:' + pack.file;
    option.textContent = pack.name;
    mapChoice.insertBefore(option, own);
  }
  // Names in any case, as the address's other values.
  const asked = (new URLSearchParams(location.search).get('map') || '').toLowerCase() || null;
  const given = new URLSearchParams(location.search).get('map');
  if (given === null && new URLSearchParams(location.search).has('play') && takeHandedMap(own)) return;
  let choice = given === null ? stored(mapKey) || 'builtin' : asked === null ? 'builtin' : 'pack:' + asked;
  if (choice === 'pack:builtin') choice = 'builtin';
  if (choice.startsWith('pack:')) {
    const file = choice.slice(5);
    const response = bundled.some((pack) => pack.file === file) ? await fetch(`packs/${file}.zmap`) : null;
    if (response && response.ok) {
      choose(`${file}.zmap`, new Uint8Array(await response.arrayBuffer()));
    } else {
      const note = `Onbekende kaart / Unknown map "${file}": de ingebouwde kaart / the built-in map.`;
      showMapNote(note);
      // Where it was asked for, the address: above the game.
      if (given !== null) addAddressNote(`map=${given}: ${note} (${bundled.map((pack) => pack.file).join(', ')})`);
      choice = 'builtin';
    }
  } else if (choice === 'own') {
    try {
      const pack = JSON.parse(stored(ownMapKey));
      choose(pack.name, fromBase64(pack.bytes));
    } catch (error) {
      choice = 'builtin';
    }
  } else {
    choice = 'builtin';
  }
  mapShown = choice;
  mapChoice.value = choice;
}

// A recording handed over by the review page with the pack it was made on plays on that
// pack, for this tab only: the player's own map, kept on the device, stays as it is.
function takeHandedMap(own) {
  let pack;
  try {
    pack = JSON.parse(sessionStorage.getItem(handedMapKey));
    if (!pack) return false;
    choose(pack.name, fromBase64(pack.bytes));
  } catch (error) {
    return false;
  }
  const option = document.createElement('option');
  option.value = 'handed';
  option.textContent = `${pack.name} (van de opname / the recording's)`;
  mapChoice.insertBefore(option, own);
  mapShown = 'handed';
  mapChoice.value = 'handed';
  return true;
}

// The own pack that plays is named in the control; another own file is one choice on.
export function showOwnMap(name) {
  if (mapShown !== 'own') return;
  const own = mapChoice.querySelector('option[value="own"]');
  own.textContent = `${name} (eigen bestand / your own file)`;
  const other = document.createElement('option');
  other.value = 'own-new';
  other.textContent = 'Ander bestand… / Another file…';
  own.after(other);
}
// The chosen map at hand for the program (the built-in map where it cannot be had).
export async function prepareMap() {
  try {
    await findMap();
  } catch (error) {
    showMapNote('De kaart kon niet worden geladen. / The map could not be loaded: ' + error.message);
    chosen = [new Uint8Array(0), new Uint8Array(0)];
  }
}
// The program refused the chosen pack and plays the built-in map.
export function mapRefused(message) {
  showMapNote(message, 'en');
  mapShown = 'builtin';
  mapChoice.value = 'builtin';
}

// Another map is a new start of the program: the choice is kept and the page loads
// again, without a ?map= that would choose once more.
function restartWithMap(choice) {
  if (!mayStartAgain()) {
    mapChoice.value = mapShown;
    return false;
  }
  if (!keep(mapKey, choice)) {
    showMapNote('De keuze kon niet worden bewaard. / The choice could not be kept.');
    mapChoice.value = mapShown;
    return;
  }
  const address = new URL(location.href);
  address.searchParams.delete('map');
  location.assign(address.href);
  return true;
}

async function takeOwnMap(file) {
  mapChoice.value = mapShown;
  if (!file) return;
  if (file.size > mapMaxBytes) {
    showMapNote(`${file.name}: het bestand is te groot / the file is larger than ${mapMaxBytes} bytes.`);
    return;
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  // Checked by the program itself first, so a bad pack never replaces the game.
  if (program.session) {
    const name = new TextEncoder().encode(file.name + '\0');
    const at = Module._malloc(name.length + bytes.length);
    Module.HEAPU8.set(name, at);
    Module.HEAPU8.set(bytes, at + name.length);
    const refused = Module.UTF8ToString(Module._zed_check_map(program.session, at, at + name.length, bytes.length));
    Module._free(at);
    if (refused) {
      showMapNote(refused, 'en');
      return;
    }
  }
  if (!keep(ownMapKey, JSON.stringify({ name: file.name, bytes: toBase64(bytes) }))) {
    showMapNote('Het bestand kon niet worden bewaard. / The file could not be kept.');
    return;
  }
  restartWithMap('own');
}

explicitChoice(mapChoice, document.getElementById('map-apply'), () => mapShown, (choice) => {
  if (choice !== 'own-new' && !(choice === 'own' && mapShown !== 'own')) return restartWithMap(choice);
  mapFile.click();
  return true;
});
mapFile.addEventListener('change', () => takeOwnMap(mapFile.files[0]));
mapFile.addEventListener('cancel', () => { mapChoice.value = mapShown; });
stage.addEventListener('dragover', (event) => {
  if (event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files')) event.preventDefault();
});
// A file dropped on the picture is a recording to watch or a map pack to play: each
// names itself in its first line.
stage.addEventListener('drop', async (event) => {
  event.preventDefault();
  const file = event.dataTransfer && event.dataTransfer.files[0];
  if (!file) return;
  const head = new TextDecoder().decode(await file.slice(0, recordingMagic.length).arrayBuffer());
  if (head === recordingMagic) openRecording(file);
  else takeOwnMap(file);
});

// A pack's source and licence lines in the credits, and its region in the subtitle.
export function showMapCredits() {
  const map = currentMap();
  const credits = document.getElementById('map-credits');
  if (!map || map.checksum === 'builtin') return;
  showOwnMap(map.name);
  credits.textContent = `Kaart / Map "${map.name}": ` + map.sources.concat(map.licences).join('; ');
  credits.hidden = false;
  const subtitle = document.querySelector('header .subtitle');
  if (subtitle) subtitle.textContent = `Topografie van ${map.name}`;
}
