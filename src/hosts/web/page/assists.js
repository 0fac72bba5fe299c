// The assists beside the picture, in a group "Hulp / Assists": the clock's length (or no
// clock), taps instead of held arrows, and a second set of keys. The address
// (?time=300&steps=tap&keys=wasd) wins over what the page remembered; a change of a
// control starts the program again, since a recording keeps the assists of a whole
// session. The program reads and checks the values; this file only carries them.
// Loaded before page.js, which asks it through window.zedividudAssists.
'use strict';

(function () {
  const names = ['time', 'steps', 'keys'];
  const rememberedKey = 'zedividud.assists';  // {"time": "300", "steps": "tap", "keys": "wasd"}
  const address = new URLSearchParams(location.search);

  function remembered() {
    try {
      const kept = JSON.parse(localStorage.getItem(rememberedKey) || '{}');
      return kept && typeof kept === 'object' ? kept : {};
    } catch (error) {
      return {};  // spoilt or refused: nothing remembered
    }
  }
  function remember(values) {
    try {
      localStorage.setItem(rememberedKey, JSON.stringify(values));
    } catch (error) { /* not remembered: the choice lasts this visit */ }
  }
  // "NAME VALUE" lines, as the program reads them.
  function lines(values) {
    return names.filter((name) => typeof values[name] === 'string' && values[name] !== '')
      .map((name) => `${name} ${values[name].replace(/[\r\n]/g, ' ')}`).join('\n');
  }
  const kept = remembered();
  const asked = {};
  for (const name of names) if (address.has(name)) asked[name] = address.get(name);
  // What the page expects to be in force; the program's answer (shown()) has the last word.
  const expected = { ...kept, ...asked };

  // The keys of a keys value: a named set, names with commas, or one key a character.
  function keysOf(value) {
    if (!value || value === 'none') return [];
    if (value === 'keypad') return ['8', '4', '2', '6'];
    const parts = value.split(',');
    if (parts.length > 1 && parts.every((part) => part !== '')) return parts.map((p) => (p === 'COMMA' ? ',' : p));
    return Array.from(value);
  }
  const taps = expected.steps === 'tap';
  const stepKey = keysOf(expected.keys)[6] || 'SPACE';

  // --- the on-screen step key: in the middle of the arrows, with taps only ------------
  const arrows = document.querySelector('#pad .arrows');
  if (arrows && taps) {
    const step = document.createElement('button');
    step.type = 'button';
    step.className = 'step';
    step.dataset.key = stepKey;
    step.textContent = '5/1';
    step.setAttribute('aria-label', 'Stap 5 of 1 / Step 5 or 1');
    arrows.append(step);
  }

  // --- the controls -------------------------------------------------------------------
  const group = document.createElement('fieldset');
  group.id = 'assists';
  group.innerHTML = `
    <legend>Hulp / <span lang="en">Assists</span></legend>
    <label>Tijd / <span lang="en">Time</span>
      <select id="assist-time">
        <option value="150">150 s</option>
        <option value="300">300 s</option>
        <option value="1500">1500 s</option>
        <option value="off">geen klok / no clock</option>
      </select></label>
    <label><input type="checkbox" id="assist-steps"> Tikken (stap 5, spatie: 1) /
      <span lang="en">Taps (step 5, space: 1)</span></label>
    <label>Tweede toetsen / <span lang="en">Second keys</span>
      <select id="assist-keys">
        <option value="none">geen / none</option>
        <option value="w,a,s,d">W A S D</option>
        <option value="8,4,2,6">8 4 2 6 (numeriek / keypad)</option>
        <option value="i,j,k,l">I J K L</option>
        <option value="own">eigen… / own…</option>
      </select></label>
    <label id="assist-own" hidden>Eigen toetsen / <span lang="en">Own keys</span>
      <input type="text" id="assist-own-keys" size="12" maxlength="60" spellcheck="false" autocomplete="off"
        placeholder="wasdhq" aria-describedby="assist-own-hint"></label>
    <span id="assist-own-hint" hidden>omhoog, links, omlaag, rechts, dan F1, ESC, stap /
      <span lang="en">up, left, down, right, then F1, ESC, step</span></span>`;
  const controls = document.getElementById('controls');
  if (controls) controls.append(group);
  const timeChoice = group.querySelector('#assist-time');
  const stepsChoice = group.querySelector('#assist-steps');
  const keysChoice = group.querySelector('#assist-keys');
  const own = group.querySelector('#assist-own');
  const ownKeys = group.querySelector('#assist-own-keys');
  const ownHint = group.querySelector('#assist-own-hint');

  function showOwn(shown) {
    own.hidden = !shown;
    ownHint.hidden = !shown;
  }
  // The controls as the program runs: its own assist lines ("time 300\nkeys w,a,s,d").
  function shown(programLines) {
    const values = { time: '150', steps: 'hold', keys: 'none' };
    for (const line of programLines.split('\n')) {
      const space = line.indexOf(' ');
      if (space > 0) values[line.slice(0, space)] = line.slice(space + 1);
    }
    timeChoice.value = values.time;
    stepsChoice.checked = values.steps === 'tap';
    const named = Array.from(keysChoice.options).some((option) => option.value === values.keys);
    keysChoice.value = named ? values.keys : 'own';
    ownKeys.value = named || values.keys === 'none' ? '' : values.keys;
    showOwn(!named);
  }
  // What the controls say, remembered; the program starts again without the address's
  // assists, which would choose once more.
  function restart() {
    const values = { time: timeChoice.value, steps: stepsChoice.checked ? 'tap' : 'hold' };
    values.keys = keysChoice.value === 'own' ? ownKeys.value.trim() || 'none' : keysChoice.value;
    remember(values);
    const next = new URL(location.href);
    for (const name of names) next.searchParams.delete(name);
    location.assign(next.href);
  }
  timeChoice.addEventListener('change', restart);
  stepsChoice.addEventListener('change', restart);
  keysChoice.addEventListener('change', () => {
    if (keysChoice.value !== 'own') {
      restart();
      return;
    }
    showOwn(true);
    ownKeys.focus();
  });
  // Own keys take effect on Enter or on leaving the field.
  ownKeys.addEventListener('change', restart);

  window.zedividudAssists = {
    // The program's arguments: the address's assists, then the remembered ones.
    arguments: () => [lines(asked), lines(kept)],
    // With taps an on-screen arrow moves once per touch, however long it is held.
    taps,
    shown,
  };
})();
