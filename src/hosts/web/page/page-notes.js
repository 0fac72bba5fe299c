// What the page tells in words: a message over the picture (with a button that loads
// the page again where asked), and what the address asked for and the program did not
// understand, above the game.
import { canvas, layOut } from './page-view.js';

const notice = document.getElementById('notice');
const noticeText = document.getElementById('notice-text');
const retryButton = document.getElementById('retry');
const addressNote = document.getElementById('address-note');

export function showNotice(text, retry = false) {
  noticeText.textContent = text;
  notice.hidden = text === '';
  retryButton.hidden = !retry;
  if (retry) retryButton.focus({ preventScroll: true });
}
retryButton.addEventListener('click', () => location.reload());

// A file of the game that did not come (or came spoilt): say which, and offer to try
// again; the details are for the console.
export function loadFailed(file) {
  showNotice(`Het spel kon niet worden geladen: ${file} ontbreekt of is beschadigd. Controleer de verbinding. / ` +
    `The game could not be loaded: ${file} is missing or damaged. Check the connection.`, true);
}
if (typeof WebAssembly !== 'object') {
  showNotice('Deze browser kan het spel niet draaien (geen WebAssembly). / ' +
    'This browser cannot run the game (no WebAssembly).');
}

// The program's notes (in English, one a line) and the page's own (Dutch / English).
let programNotes = [];
const pageNotes = [];
function showNotes() {
  const list = document.getElementById('address-note-list');
  list.replaceChildren(...programNotes.map((line) => noteItem(line, 'en')), ...pageNotes.map((line) => noteItem(line)));
  addressNote.hidden = list.childElementCount === 0;
  layOut();
}
function noteItem(line, lang) {
  const item = document.createElement('li');
  item.textContent = line;
  if (lang) item.lang = lang;
  return item;
}
export function showAddressNotes(notes) {
  programNotes = notes.split('\n').filter((line) => line !== '');
  showNotes();
}
export function addAddressNote(line) {
  pageNotes.push(line);
  showNotes();
}
document.getElementById('address-note-close').addEventListener('click', () => {
  addressNote.hidden = true;
  layOut();
  canvas.focus({ preventScroll: true });
});
