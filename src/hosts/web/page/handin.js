// Handing in a game: the pupil's name (and class) go into the recording's header as
// descriptive lines, and the file is shared where the browser can share files (to the
// school's learning environment, a mail, a shared folder), else downloaded. Nothing is
// ever sent anywhere by the page itself.
'use strict';
(() => {
  const nameKey = 'zedividud.player';
  const classKey = 'zedividud.class';
  const longest = 60;  // as the program keeps of a name

  const nameField = document.getElementById('player-name');
  const classField = document.getElementById('player-class');
  const note = document.getElementById('handin-note');

  function remembered(key) {
    try { return localStorage.getItem(key) || ''; } catch (error) { return ''; }
  }
  function remember(key, value) {
    try { localStorage.setItem(key, value); } catch (error) { /* private mode: not kept */ }
  }
  nameField.value = remembered(nameKey);
  classField.value = remembered(classKey);
  nameField.addEventListener('input', () => remember(nameKey, nameField.value));
  classField.addEventListener('input', () => remember(classKey, classField.value));

  // One line, no control characters, single blanks, at most 60 characters.
  function cleaned(typed) {
    const chars = Array.from(typed.replace(/[\u0000-\u001f\u007f-\u009f\u2028\u2029\ufffd]/g, '')
      .replace(/[ \t\u00a0]+/g, ' ').trim());
    return chars.slice(0, longest).join('').trim();
  }

  // The header lines go before the empty line that ends the header.
  function withPerson(bytes, player, group) {
    const head = new TextDecoder('latin1').decode(bytes.subarray(0, Math.min(bytes.length, 4096)));
    const end = head.indexOf('\n\n');
    if (end < 0) return bytes;
    let lines = '';
    if (player) lines += `player ${player}\n`;
    if (group) lines += `class ${group}\n`;
    const added = new TextEncoder().encode(lines);
    const out = new Uint8Array(bytes.length + added.length);
    out.set(bytes.subarray(0, end + 1));
    out.set(added, end + 1);
    out.set(bytes.subarray(end + 1), end + 1 + added.length);
    return out;
  }

  // pupil-map-date.zrec, in letters a file system takes everywhere.
  function fileName(player, mapName) {
    const part = (text) => text.normalize('NFD').replace(/[\u0300-\u036f]/g, '')
      .replace(/[^A-Za-z0-9]+/g, '-').replace(/^-|-$/g, '').slice(0, 40) || 'x';
    const date = new Date();
    const pad = (n) => String(n).padStart(2, '0');
    const stamp = `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}-` +
      `${pad(date.getHours())}${pad(date.getMinutes())}`;
    return `${part(player || 'leerling')}-${part(mapName)}-${stamp}.zrec`;
  }

  function download(file) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = file.name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  document.getElementById('hand-in').addEventListener('click', async () => {
    const game = window.zedividud;
    const bytes = game && game.recording ? game.recording() : new Uint8Array(0);
    if (bytes.length === 0) {
      note.textContent = 'Nog geen spel om in te leveren. / No game to hand in yet.';
      return;
    }
    const player = cleaned(nameField.value);
    if (!player) {
      note.textContent = 'Vul eerst je naam in. / Fill in your name first.';
      nameField.focus();
      return;
    }
    const map = game.map ? game.map() : null;
    const mapName = map && map.checksum !== 'builtin' ? map.name : 'Nederland';
    const file = new File([withPerson(bytes, player, cleaned(classField.value))], fileName(player, mapName),
      { type: 'application/octet-stream' });
    try {
      if (navigator.canShare && navigator.canShare({ files: [file] })) {
        await navigator.share({ files: [file], title: 'ZEDIVIDUD' });
        note.textContent = `Gedeeld / Shared: ${file.name}`;
        return;
      }
    } catch (error) {
      if (error && error.name === 'AbortError') return;  // the pupil closed the share sheet
    }
    download(file);
    note.textContent = `Bewaard / Saved: ${file.name}`;
  });

  // For tests: the bytes as handed in.
  window.zedividudHandIn = { withPerson, fileName, cleaned };
})();
