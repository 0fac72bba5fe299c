// The page around the game: the canvas and the on-screen keys placed to fit the screen,
// keys and buttons, Web Audio, the waits the game yields in, the page's controls and
// memory, what a screen reader hears, and window.zedividud for tests and tools. The program
// (zedividud.js) calls into Module.zedPage; it calls back through Module._zed_*.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');
  const retryButton = document.getElementById('retry');
  const pad = document.getElementById('pad');
  const padToggle = document.getElementById('show-pad');
  const fullscreenButton = document.getElementById('fullscreen');
  const fullscreenNote = document.getElementById('fullscreen-note');
  const fullscreenBar = document.getElementById('fullscreen-bar');
  const leaveFullscreen = document.getElementById('leave-fullscreen');
  const header = document.getElementById('top');
  const addressNote = document.getElementById('address-note');
  const controls = document.getElementById('controls');
  const arrowKeys = pad.querySelector('.arrows');
  const digitKeys = pad.querySelector('.digits');
  const speech = document.getElementById('speech');
  const game = document.getElementById('game');
  const painter = canvas.getContext('2d', { alpha: false });
  const monitorChoice = document.getElementById('monitor');
  const crtChoice = document.getElementById('crt');
  const soundChoice = document.getElementById('sound');
  const displayChoice = document.getElementById('display');

  // Keys that the browser would otherwise act on (scrolling, help), kept from it while the
  // game has the focus. Tab is never taken: it always moves between the page's controls.
  const keptFromBrowser = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Up', 'Down', 'Left',
    'Right', 'F1', 'Escape', 'Esc', 'Backspace', 'Enter', 'Home', 'End', 'PageUp', 'PageDown', ' ']);
  // A held on-screen arrow repeats as a held key does.
  const repeatDelay = 500;
  const repeatInterval = 1000 / 30;
  // Tones that do not follow another start this far ahead of the audio clock.
  const toneStartDelay = 0.012;
  // Audio that has been silent this long rests (the browser's audio thread stops) until
  // the next tone: longer than the game's tick of every second, so only a screen that
  // sounds nothing lets it rest.
  const audioRestAfter = 2000;

  let session = 0;
  let muted = false;
  let ended = null;  // what window.zedividud answers once the program has ended
  let wakeWait = null;  // ends the wait the game is in, if any
  let attached = false;  // the program has started (a failure before is one of loading)

  // A message over the picture; with a button that loads the page again where asked.
  function showNotice(text, retry = false) {
    noticeText.textContent = text;
    notice.hidden = text === '';
    retryButton.hidden = !retry;
    if (retry) retryButton.focus({ preventScroll: true });
  }
  retryButton.addEventListener('click', () => location.reload());

  // --- the canvas: device pixels of the box it fills ------------------------------------

  let resets = 0;
  function fitCanvas(width, height) {
    width = Math.max(1, Math.round(width));
    height = Math.max(1, Math.round(height));
    if (canvas.width === width && canvas.height === height) return;
    canvas.width = width;
    canvas.height = height;
    painter.fillStyle = '#000';
    painter.fillRect(0, 0, width, height);
    resets += 1;
    wakeUp();
  }
  const sizes = new ResizeObserver((entries) => {
    const entry = entries[entries.length - 1];
    const device = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    if (device) {
      fitCanvas(device.inlineSize, device.blockSize);
    } else {
      const ratio = window.devicePixelRatio || 1;
      fitCanvas(entry.contentRect.width * ratio, entry.contentRect.height * ratio);
    }
  });
  sizes.observe(canvas);
  fitCanvas(canvas.clientWidth * (window.devicePixelRatio || 1), canvas.clientHeight * (window.devicePixelRatio || 1));

  // --- the layout: the picture and the on-screen keys in one screen ---------------------

  // A key is at least this many CSS pixels square where the screen allows it, and grows
  // with the screen up to the largest.
  const smallestKey = 44;
  const largestKey = 64;
  const tightestKey = 30;  // below 44 only where nothing else fits

  // The picture (4:3) as large as fits in width x height.
  function pictureIn(width, height) {
    const w = Math.max(0, Math.min(width, height * 4 / 3));
    return { width: Math.floor(w), height: Math.floor(w * 3 / 4) };
  }

  // Where the picture and the two key blocks go in a box of width x height, with keys of
  // `key` pixels: the arrangement that leaves the largest picture. Pure, so that it can
  // be tried on any size (window.zedividud.layoutFor).
  function arrange(width, height, key, withKeys) {
    if (!withKeys) {
      const picture = pictureIn(width, height);
      return { kind: 'picture', key: 0, gap: 0, height: picture.height,
        picture: { x: Math.floor((width - picture.width) / 2), y: 0, ...picture } };
    }
    const gap = Math.max(6, Math.round(key * 0.15));
    const space = 2 * gap;  // between the picture and a block, and between the blocks
    const block = 3 * key + 2 * gap;              // the arrows' width and height; the digits' width
    const digitsHeight = 4 * key + 3 * gap;
    const tries = [];
    // Below: the picture on top, the arrows and the digits side by side under it.
    if (2 * block + space <= width && digitsHeight + space < height) {
      const picture = pictureIn(width, height - digitsHeight - space);
      const padLeft = Math.floor((width - 2 * block - space) / 2);
      tries.push({ kind: 'below', picture: { x: Math.floor((width - picture.width) / 2), y: 0, ...picture },
        arrows: { x: padLeft, y: picture.height + space + (digitsHeight - block) / 2 },
        digits: { x: padLeft + block + space, y: picture.height + space },
        height: picture.height + space + digitsHeight });
    }
    // Beside: the picture on the left, the arrows over the digits on the right.
    const columnHeight = block + space + digitsHeight;
    if (columnHeight <= height && block + space < width) {
      const picture = pictureIn(width - block - space, height);
      const tall = Math.max(picture.height, columnHeight);
      const left = Math.floor((width - picture.width - space - block) / 2);
      tries.push({ kind: 'beside', picture: { x: left, y: Math.floor((tall - picture.height) / 2), ...picture },
        arrows: { x: left + picture.width + space, y: Math.floor((tall - columnHeight) / 2) },
        digits: { x: left + picture.width + space, y: Math.floor((tall - columnHeight) / 2) + block + space },
        height: tall });
    }
    // Both sides: the digits on the left, the picture, the arrows on the right (a phone
    // held sideways, one thumb on each).
    if (digitsHeight <= height && 2 * block + 2 * space < width) {
      const picture = pictureIn(width - 2 * block - 2 * space, height);
      const tall = Math.max(picture.height, digitsHeight);
      const left = Math.floor((width - picture.width - 2 * block - 2 * space) / 2);
      tries.push({ kind: 'sides', picture: { x: left + block + space, y: Math.floor((tall - picture.height) / 2), ...picture },
        digits: { x: left, y: Math.floor((tall - digitsHeight) / 2) },
        arrows: { x: left + block + space + picture.width + space, y: Math.floor((tall - block) / 2) },
        height: tall });
    }
    if (tries.length === 0) return null;
    // The largest picture; of nearly equal ones, the first (below, then beside).
    let best = tries[0];
    for (const t of tries) if (t.picture.width > best.picture.width * 1.03) best = t;
    return { key, gap, ...best };
  }

  // The layout for a box: the largest key that fits up to what the screen's size calls
  // for, never under 44 px unless nothing else fits.
  function layoutFor(width, height, withKeys) {
    if (!withKeys) return arrange(width, height, 0, false);
    const wanted = Math.max(smallestKey, Math.min(largestKey, Math.floor(Math.min(width, height) / 9)));
    for (let key = wanted; key >= tightestKey; key -= 2) {
      const layout = arrange(width, height, key, true);
      if (layout && layout.picture.height >= 120) return layout;
    }
    return arrange(width, height, tightestKey, true) || arrange(width, height, 0, false);
  }

  function place(element, box) {
    element.style.left = `${box.x}px`;
    element.style.top = `${box.y}px`;
    if (box.width !== undefined) {
      element.style.width = `${box.width}px`;
      element.style.height = `${box.height}px`;
    }
  }

  let currentLayout = null;
  function layOut() {
    const full = document.fullscreenElement === game;
    const withKeys = !pad.hidden;
    const margin = full ? 8 : 0;  // the screen's edge is no gap
    const width = (full ? window.innerWidth : game.clientWidth) - 2 * margin;
    let layout;
    if (full) {
      const bar = fullscreenBar.offsetHeight;
      const room = window.innerHeight - bar - margin;
      layout = layoutFor(width, room, withKeys);
      layout = { ...layout, offset: bar + Math.max(0, Math.floor((room - layout.height) / 2)) };
    } else {
      // From the game's top to the bottom of the window; the controls too where that
      // costs the picture little.
      const above = header.offsetHeight + (addressNote.hidden ? 0 : addressNote.offsetHeight + 6);
      const room = window.innerHeight - above - 4;
      const spare = layoutFor(width, room - controls.offsetHeight - 12, withKeys);
      const whole = layoutFor(width, room, withKeys);
      layout = spare && spare.picture.width >= whole.picture.width * 0.8 ? spare : whole;
      layout = { ...layout, offset: 0 };
    }
    currentLayout = layout;
    game.style.height = full ? '' : `${layout.height}px`;
    place(stage, { ...layout.picture, x: layout.picture.x + margin, y: layout.picture.y + layout.offset });
    if (withKeys) {
      pad.style.setProperty('--key', `${layout.key}px`);
      pad.style.setProperty('--gap', `${layout.gap}px`);
      place(arrowKeys, { x: layout.arrows.x + margin, y: layout.arrows.y + layout.offset });
      place(digitKeys, { x: layout.digits.x + margin, y: layout.digits.y + layout.offset });
    }
  }
  window.addEventListener('resize', layOut);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', layOut);

  // The first rows drawn with a pixel that is not black are marked, for tools that time
  // how soon the page shows the game (performance.getEntriesByName).
  let firstPictureMarked = false;
  function hasLitPixel(pixels) {
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] !== 0 || pixels[i + 1] !== 0 || pixels[i + 2] !== 0) return true;
    }
    return false;
  }
  function showRows(heap, pointer, width, first, last) {
    const rows = last - first + 1;
    const pixels = new Uint8ClampedArray(heap.buffer, pointer + first * width * 4, rows * width * 4);
    painter.putImageData(new ImageData(pixels, width, rows), 0, first);
    listenSoon();
    if (!firstPictureMarked && hasLitPixel(pixels)) {
      firstPictureMarked = true;
      performance.mark('zedividud-first-picture');
    }
  }

  // --- waiting --------------------------------------------------------------------------

  // Timers: the page's own while it is shown. While it is hidden (the browser then
  // slows the page's timers down to one a second) they run in a worker, whose timers
  // it does not slow down: a game left in the background keeps its clock. So do the
  // shortest (a chain of the page's own timers is held to at least 4 ms). A message to
  // the worker and back costs the page more than a timer of its own.
  const pageTimerShortest = 4;
  let timerWorker = null;
  let timerSerial = 0;
  const workerTimers = new Map();  // serial -> timer
  const liveTimers = new Set();
  try {
    const code = 'onmessage = (e) => { setTimeout(() => postMessage(e.data.id), e.data.ms); };';
    timerWorker = new Worker(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
    timerWorker.onmessage = (e) => {
      const timer = workerTimers.get(e.data);
      workerTimers.delete(e.data);
      if (timer) fire(timer);
    };
  } catch (error) {
    timerWorker = null;  // the page's own timers then, slowed down in a hidden tab
  }
  function fire(timer) {
    if (liveTimers.delete(timer)) timer.done();
  }
  function schedule(timer, ms) {
    if (timerWorker && (document.hidden || ms < pageTimerShortest)) {
      timer.serial = ++timerSerial;
      workerTimers.set(timer.serial, timer);
      timerWorker.postMessage({ id: timer.serial, ms });
    } else {
      timer.id = setTimeout(() => fire(timer), ms);
    }
  }
  function after(ms, done) {
    // A timer drops the fraction of its delay and would end the wait a little early,
    // only for the game to wait again for the rest.
    ms = Math.ceil(ms);
    const timer = { due: performance.now() + ms, done, id: null, serial: null };
    liveTimers.add(timer);
    schedule(timer, ms);
    return timer;
  }
  function cancel(timer) {
    liveTimers.delete(timer);
    if (timer.id !== null) clearTimeout(timer.id);
    if (timer.serial !== null) workerTimers.delete(timer.serial);
  }
  // A page hidden meanwhile hands its own timers to the worker.
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden || !timerWorker) return;
    for (const timer of liveTimers) {
      if (timer.id === null) continue;
      clearTimeout(timer.id);
      timer.id = null;
      schedule(timer, Math.max(0, Math.ceil(timer.due - performance.now())));
    }
  });
  // A turn of the event loop without a timer's minimum delay.
  const turns = new MessageChannel();
  let turnDone = null;
  turns.port1.onmessage = () => {
    const done = turnDone;
    turnDone = null;
    if (done) done();
  };

  function wakeUp() {
    if (wakeWait) wakeWait();
  }
  function wait(ms) {
    return new Promise((resolve) => {
      let timer = null;
      const finish = () => {
        if (wakeWait !== finish) return;
        wakeWait = null;
        if (timer !== null) cancel(timer);
        resolve();
      };
      wakeWait = finish;
      if (ms === 0) {
        turnDone = finish;
        turns.port2.postMessage(0);
      } else if (ms > 0 && Number.isFinite(ms)) {
        timer = after(ms, finish);
      }
    });
  }

  // --- sound ----------------------------------------------------------------------------

  // Browsers let a page sound only after a key or a touch; the first one starts it.
  let audio = null;
  let nextFrame = 0;     // where the last tone ends, in frames of the audio clock
  let lastTone = null;   // its source, whose fade a following tone cuts off
  let restTimer = null;
  let scheduled = 0;     // tones handed to the audio clock, for window.zedividud.sound()
  function startAudio() {
    if (muted || !session) return;
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        audio = new Context({ latencyHint: 'interactive' });
      } catch (error) {
        console.warn('zedividud: no sound:', error.message);
        muted = true;
        return;
      }
    }
    wakeAudio();
    // Also a context just made: a key with no tone after it leaves it silent.
    if (restTimer === null) restLater(audioRestAfter);
  }
  // A suspension asked for reads as running until it is done; a resume then queues behind it.
  let resting = false;
  function wakeAudio() {
    if (resting || audio.state === 'suspended') audio.resume();
    resting = false;
  }
  function audioSampleRate() {
    return audio && audio.state !== 'closed' ? audio.sampleRate : 0;
  }
  function restLater(ms) {
    if (restTimer !== null) cancel(restTimer);
    restTimer = after(ms, () => {
      restTimer = null;
      if (audio && audio.state === 'running') {
        resting = true;
        audio.suspend();
      }
    });
  }
  function playToneBlock(samples, toneSamples, follows) {
    if (!audio) return;
    wakeAudio();
    const rate = audio.sampleRate;
    const now = Math.ceil(audio.currentTime * rate);
    let start = Math.max(Math.ceil((audio.currentTime + toneStartDelay) * rate), nextFrame);
    if (follows && nextFrame >= now) start = nextFrame;  // on the very sample the last one ends
    if (lastTone) lastTone.stop(start / rate);
    const buffer = audio.createBuffer(1, samples.length, rate);
    buffer.copyToChannel(samples, 0);
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.start(start / rate);
    source.onended = () => { if (lastTone === source) lastTone = null; };
    nextFrame = start + toneSamples;
    lastTone = source;
    scheduled += 1;
    restLater((samples.length / rate - audio.currentTime + start / rate) * 1000 + audioRestAfter);
  }

  // --- keys and buttons -----------------------------------------------------------------

  function press(name) {
    if (!session) return false;
    const taken = Module.ccall('zed_button', 'number', ['number', 'string'], [session, name]) !== 0;
    if (taken) wakeUp();
    return taken;
  }
  // Browsers let sound start on any of these (WebKit not on pointerdown, but on touchend,
  // pointerup and click); each one tries.
  for (const type of ['pointerdown', 'pointerup', 'touchend', 'click', 'keydown']) {
    document.addEventListener(type, () => startAudio(), { capture: true, passive: true });
  }
  // The game has the focus when the picture has it, or nothing on the page has; keys on
  // a focused button, select or link do what they do there.
  function gameHasFocus(target) {
    return target === canvas || target === document.body || target === document.documentElement || !target;
  }
  // A control changed by pointer gives the focus back to the game, so that keys go on
  // reaching it; one changed by keyboard keeps it, so that Tab goes on from there.
  let byPointer = false;
  document.addEventListener('pointerdown', () => { byPointer = true; }, { capture: true, passive: true });
  document.addEventListener('keydown', () => { byPointer = false; }, { capture: true, passive: true });
  function backToGame() {
    if (byPointer) canvas.focus({ preventScroll: true });
  }

  document.addEventListener('keydown', (event) => {
    if (!session || event.isComposing || event.metaKey || (event.ctrlKey && !event.altKey)) return;
    if (event.altKey && !event.ctrlKey) return;  // the browser's and the system's shortcuts
    if (event.key === 'Tab' || !gameHasFocus(event.target)) return;
    const taken = Module.ccall('zed_key', 'number', ['number', 'string'], [session, event.key]) !== 0;
    if (taken) {
      if (keptFromBrowser.has(event.key) || event.key.length === 1) event.preventDefault();
      wakeUp();
    }
  });

  for (const button of pad.querySelectorAll('button[data-key]')) {
    const name = button.dataset.key;
    // With taps (assists.js) an arrow moves once per touch, however long it is held.
    const repeats = ['UP', 'DOWN', 'LEFT', 'RIGHT'].includes(name) && !window.zedividudAssists.taps;
    let timer = null;
    const stop = () => {
      if (timer !== null) clearTimeout(timer);
      timer = null;
      button.classList.remove('held');
    };
    const repeat = () => {
      press(name);
      timer = setTimeout(repeat, repeatInterval);
    };
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      startAudio();
      stop();
      button.classList.add('held');
      if (button.setPointerCapture) {
        try { button.setPointerCapture(event.pointerId); } catch (error) { /* a pointer already gone */ }
      }
      press(name);
      if (repeats) timer = setTimeout(repeat, repeatDelay);
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, stop);
    // A click that comes without a pointer (a screen reader, the keyboard on a focused button).
    button.addEventListener('click', (event) => {
      if (event.detail === 0) press(name);
    });
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  function showPad(shown) {
    pad.hidden = !shown;
    padToggle.setAttribute('aria-pressed', shown ? 'true' : 'false');
    layOut();
  }
  showPad(window.matchMedia('(pointer: coarse)').matches);
  padToggle.addEventListener('click', () => {
    showPad(pad.hidden);
    // The button may lie below the fold; the keys were asked for to play with them.
    if (!pad.hidden) window.scrollTo(0, 0);
    backToGame();
  });

  // --- the controls: sound, display card and monitor, remembered in the browser -------

  // One query of the form the address takes ("display=cga&mute=0&monitor=white&crt=0");
  // the key is named for when it held only the look.
  const choicesKey = 'zedividud.look';
  function rememberedChoices() {
    try {
      return localStorage.getItem(choicesKey) || '';
    } catch (error) {
      return '';  // storage refused (a private window): the choices last this visit
    }
  }
  function remember() {
    const choices = new URLSearchParams({
      display: displayChoice.value,
      mute: soundChoice.checked ? '0' : '1',
      monitor: monitorChoice.value,
      crt: crtChoice.checked ? '1' : '0',
    });
    try {
      localStorage.setItem(choicesKey, choices.toString());
    } catch (error) { /* not remembered */ }
  }
  // The controls show what the program runs with: the address's choice where it made one.
  function showSettings() {
    const settings = new URLSearchParams(Module.UTF8ToString(Module._zed_settings(session)));
    displayChoice.value = settings.get('display');
    soundChoice.checked = settings.get('mute') !== '1';
    monitorChoice.value = settings.get('monitor');
    crtChoice.checked = settings.get('crt') === '1';
  }
  function chooseLook() {
    remember();
    if (session) {
      Module.ccall('zed_set_look', 'number', ['number', 'string', 'number'],
        [session, monitorChoice.value, crtChoice.checked ? 1 : 0]);
      wakeUp();
    }
    backToGame();
  }
  monitorChoice.addEventListener('change', chooseLook);
  crtChoice.addEventListener('change', chooseLook);
  soundChoice.addEventListener('change', () => {
    remember();
    muted = !soundChoice.checked;
    if (session) Module.ccall('zed_set_mute', null, ['number', 'number'], [session, muted ? 1 : 0]);
    if (muted && audio && audio.state === 'running') {
      resting = true;
      audio.suspend();
    }
    if (!muted) startAudio();  // this very click lets it sound
    backToGame();
  });
  // Another card is another machine: the program starts again on it. The address's own
  // choice would win again, so it is left out.
  displayChoice.addEventListener('change', () => {
    remember();
    const address = new URL(location.href);
    address.searchParams.delete('display');
    location.assign(address.href);
  });

  // --- the map: built in, bundled or the player's own, chosen before the program starts

  const mapChoice = document.getElementById('map');
  const mapFile = document.getElementById('map-file');
  const mapNote = document.getElementById('map-note');
  const mapKey = 'zedividud.map';         // "builtin", "pack:NAME" or "own"
  const ownMapKey = 'zedividud.map.own';  // the own pack: {"name": ..., "bytes": base64}
  const mapMaxBytes = 1048576;
  // What the program reads as it starts (see page_bridge.h): part 0 the name messages
  // use (empty for the built-in map), part 1 the file's bytes.
  let chosenMap = [new Uint8Array(0), new Uint8Array(0)];
  let mapShown = 'builtin';

  function stored(key) {
    try { return localStorage.getItem(key); } catch (error) { return null; }
  }
  function keep(key, value) {
    try { localStorage.setItem(key, value); return true; } catch (error) { return false; }
  }
  function showMapNote(text) {
    mapNote.textContent = text;
  }
  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  }
  function choose(name, bytes) {
    chosenMap = [new TextEncoder().encode(name), bytes];
  }

  async function prepareMap() {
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
    const asked = new URLSearchParams(location.search).get('map');
    let choice = asked === null ? stored(mapKey) || 'builtin' : asked === '' ? 'builtin' : 'pack:' + asked;
    if (choice === 'pack:builtin') choice = 'builtin';
    if (choice.startsWith('pack:')) {
      const file = choice.slice(5);
      const response = bundled.some((pack) => pack.file === file) ? await fetch(`packs/${file}.zmap`) : null;
      if (response && response.ok) {
        choose(`${file}.zmap`, new Uint8Array(await response.arrayBuffer()));
      } else {
        showMapNote(`Onbekende kaart / Unknown map "${file}": de ingebouwde kaart / the built-in map.`);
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

  // Another map is a new start of the program: the choice is kept and the page loads
  // again, without a ?map= that would choose once more.
  function restartWithMap(choice) {
    if (!keep(mapKey, choice)) {
      showMapNote('De keuze kon niet worden bewaard. / The choice could not be kept.');
      mapChoice.value = mapShown;
      return;
    }
    const address = new URL(location.href);
    address.searchParams.delete('map');
    location.assign(address.href);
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
    if (session) {
      const name = new TextEncoder().encode(file.name + '\0');
      const at = Module._malloc(name.length + bytes.length);
      Module.HEAPU8.set(name, at);
      Module.HEAPU8.set(bytes, at + name.length);
      const refused = Module.UTF8ToString(Module._zed_check_map(session, at, at + name.length, bytes.length));
      Module._free(at);
      if (refused) {
        showMapNote(refused);
        return;
      }
    }
    if (!keep(ownMapKey, JSON.stringify({ name: file.name, bytes: toBase64(bytes) }))) {
      showMapNote('Het bestand kon niet worden bewaard. / The file could not be kept.');
      return;
    }
    restartWithMap('own');
  }

  mapChoice.addEventListener('change', () => {
    if (mapChoice.value === 'own') mapFile.click();
    else restartWithMap(mapChoice.value);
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

  function currentMap() {
    return session ? JSON.parse(Module.UTF8ToString(Module._zed_map(session))) : null;
  }
  // A pack's source and licence lines in the credits, and its region in the subtitle.
  function showMapCredits() {
    const map = currentMap();
    const credits = document.getElementById('map-credits');
    if (!map || map.checksum === 'builtin') return;
    credits.textContent = `Kaart / Map "${map.name}": ` + map.sources.concat(map.licences).join('; ');
    credits.hidden = false;
    const subtitle = document.querySelector('header .subtitle');
    if (subtitle) subtitle.textContent = `Topografie van ${map.name}`;
  }

  // --- full screen ----------------------------------------------------------------------

  // Shown in the full-screen element itself, beside the button that leaves it.
  const fullscreenHelp = {
    locked: 'Houd ESC ingedrukt of gebruik deze knop om te verlaten. / Hold ESC down or use this button to leave.',
    unlocked: 'ESC of deze knop verlaat het volledige scherm; de ESC-knop bij de toetsen gaat naar het spel. / ' +
      'ESC or this button leaves full screen; the ESC among the keys reaches the game.',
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
    layOut();
    canvas.focus();
  });
  leaveFullscreen.addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
  });
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement) {
      fullscreenNote.textContent = '';
      if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    }
    layOut();
  });

  // --- the end, and restarting ----------------------------------------------------------

  document.getElementById('restart').addEventListener('click', () => location.reload());

  function programEnded(status, message) {
    ended = snapshot();
    ended.status = status;
    if (message) console.warn('zedividud:', message);
    say(['Het programma is beëindigd']);
    document.getElementById('ended').hidden = false;
    document.getElementById('restart').focus({ preventScroll: true });
  }

  // --- what a screen reader hears: read from what the program shows --------------------

  // Checked a moment after the picture changed: the screen shown, the place asked, the
  // score when it changes, the time every 30 s and in the last 10. From what was heard
  // and what the program shows (its text rows, score and time left): what to say, and
  // what has then been heard. Pure, so that any screen can be tried (window.zedividud.hear).
  function screenNamed(all) {
    if (all.includes('Tijd is om')) return 'Tijd is om';
    if (all.includes('Score :')) return 'Spel';
    if (all.includes('INSTRUKTIES')) return 'Instructies';
    if (all.includes('Niveau 10')) return 'Niveaukeuze';
    if (all.includes('MAAK UW KEUZE')) return 'Titel';
    return '';
  }
  function hear(before, rows, score, timeLeft) {
    const heard = { ...before };
    const lines = [];
    const shown = screenNamed(rows.join('\n'));
    if (shown !== heard.screen) {
      if (shown !== '' && shown !== 'Spel') lines.push(shown);
      if (shown === 'Spel') {
        heard.score = null;
        heard.time = null;
        heard.place = '';
      }
      heard.screen = shown;
    }
    if (shown === 'Spel') {
      const row = rows.findIndex((r) => r.includes('Wijs aan:'));
      const place = row >= 0 && rows[row + 2] ? rows[row + 2].trim() : '';
      // A new name only: the last one stays on the screen while the next is drawn.
      if (place !== '' && place !== heard.place) {
        lines.push(`Wijs aan: ${place}`);
        heard.place = place;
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
  function say(lines) {
    if (lines.length === 0) return;
    // Emptied first, so that the same words again are read again.
    speech.textContent = '';
    speech.textContent = lines.join('. ') + '.';
  }
  function listen() {
    listenTimer = null;
    if (!session) return;
    const { score, timeLeft } = state();
    const next = hear(heard, text(), score, timeLeft);
    heard = next.heard;
    say(next.lines);
  }
  function listenSoon() {
    if (listenTimer === null) listenTimer = setTimeout(listen, 200);
  }

  // Leaving or reloading the page during a game loses it: the browser asks first (not
  // while a recording plays, which can be opened again).
  window.addEventListener('beforeunload', (event) => {
    if (session && heard.screen === 'Spel' && !playing) {
      event.preventDefault();
      event.returnValue = '';
    }
  });

  // --- saving the recording -------------------------------------------------------------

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
    canvas.focus({ preventScroll: true });
  });

  // --- playing a recording -------------------------------------------------------------
  // An opened recording waits in the session's storage while the page loads again to
  // play it (?play=1); the program asks for it as it starts.

  const playKey = 'zedividud.play';
  const recordingMagic = 'ZEDIVIDUD RECORDING';
  const address = new URLSearchParams(location.search);
  const playing = address.has('play');
  address.delete('play');
  function recordingToPlay() {
    if (!playing) return new Uint8Array(0);
    try {
      const text = atob(sessionStorage.getItem(playKey) || '');
      return Uint8Array.from(text, (c) => c.charCodeAt(0));
    } catch (error) {
      return new Uint8Array(0);
    }
  }
  async function openRecording(file) {
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    try {
      sessionStorage.setItem(playKey, btoa(text));
    } catch (error) {
      showNotice('De opname past niet in de browser. / The recording does not fit in the browser: ' + error.message);
      return;
    }
    address.set('play', '1');
    location.search = address.toString();
  }
  document.getElementById('open-recording').addEventListener('change', (event) => openRecording(event.target.files[0]));

  const player = document.getElementById('player');
  const pauseButton = document.getElementById('player-pause');
  const speedChoice = document.getElementById('player-speed');
  const seekBar = document.getElementById('player-seek');
  const playerTime = document.getElementById('player-time');
  let paused = false, seeking = false;
  const clock = (s) => `${Math.floor(s / 60)}:${String(Math.floor(s % 60)).padStart(2, '0')}`;
  function control(seekTo = -1) {
    if (session) Module.ccall('zed_player_control', null, ['number', 'number', 'number', 'number'],
      [session, paused ? 1 : 0, Number(speedChoice.value), seekTo]);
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
  function playerReady(seconds, problem) {
    if (problem) {
      showNotice('Deze opname kan niet worden afgespeeld. / This recording cannot be played: ' + problem);
      return;
    }
    player.hidden = false;
    seekBar.max = String(seconds);
  }
  function playerAt(seconds) {
    if (seeking) return;
    seekBar.value = String(seconds);
    playerTime.textContent = clock(seconds);
  }

  // --- window.zedividud -----------------------------------------------------------------

  function text() {
    if (!session) return ended ? ended.text : [];
    const grid = Module.UTF8ToString(Module._zed_text(session));
    return grid.split('\n').slice(0, 25);
  }
  function picture() {
    if (!session) return ended ? ended.picture : null;
    const pointer = Module._zed_picture(session);
    const width = Module._zed_picture_width(session);
    const height = Module._zed_picture_height(session);
    const lit = Array.from(Module.HEAPU8.subarray(pointer, pointer + width * height));
    return { mode: Module._zed_mode(session), width, height, lit };
  }
  function state() {
    if (!session) return ended ? ended.state : {};
    return JSON.parse(Module.UTF8ToString(Module._zed_state(session)));
  }
  function tones() {
    if (!session) return ended ? ended.tones : [];
    return JSON.parse(Module.UTF8ToString(Module._zed_tones(session)));
  }
  // The session's recording: a copy of its bytes (docs/recordings.md).
  function recording() {
    if (!session) return ended ? ended.recording : new Uint8Array(0);
    const pointer = Module._zed_recording(session);
    return Module.HEAPU8.slice(pointer, pointer + Module._zed_recording_size(session));
  }
  function snapshot() {
    return { text: text(), picture: picture(), state: state(), tones: tones(), recording: recording() };
  }

  function attach(pointer, isMuted) {
    session = pointer;
    muted = isMuted;
    if (pointer) {
      attached = true;
      showSettings();
      window.zedividudAssists.shown(Module.UTF8ToString(Module._zed_assists(session)));
      showMapCredits();
      keepForOffline();
      window.zedividud = {
        text, picture, state, tones, recording,
        // The map being played: name, checksum ("builtin" or "fnv1a64:..."), credits.
        map: currentMap,
        ended: () => (ended ? ended.status : null),
        // Not of the game: how the page's sound stands ('none' before the first key or touch).
        sound: () => ({ state: audio ? audio.state : 'none', scheduled }),
        // Not of the game: where the picture and the keys are, now and for any box.
        layout: () => currentLayout,
        layoutFor,
        // Not of the game: what a screen reader is told for a screen (see hear above).
        hear,
      };
    } else {
      session = 0;
      wakeWait = null;
    }
  }

  // --- the program ----------------------------------------------------------------------

  // What the address asked for and the program did not understand, above the game.
  function showAddressNotes(notes) {
    const lines = notes.split('\n').filter((line) => line !== '');
    const list = document.getElementById('address-note-list');
    list.replaceChildren(...lines.map((line) => {
      const item = document.createElement('li');
      item.textContent = line;
      return item;
    }));
    addressNote.hidden = lines.length === 0;
    layOut();
  }
  document.getElementById('address-note-close').addEventListener('click', () => {
    addressNote.hidden = true;
    layOut();
    canvas.focus({ preventScroll: true });
  });

  // A file of the game that did not come (or came spoilt): say which, and offer to try
  // again; the details are for the console.
  function loadFailed(file) {
    showNotice(`Het spel kon niet worden geladen: ${file} ontbreekt of is beschadigd. Controleer de verbinding. / ` +
      `The game could not be loaded: ${file} is missing or damaged. Check the connection.`, true);
  }
  window.zedividudLoadFailed = () => loadFailed('zedividud.js');
  if (typeof WebAssembly !== 'object') {
    showNotice('Deze browser kan het spel niet draaien (geen WebAssembly). / ' +
      'This browser cannot run the game (no WebAssembly).');
  }

  window.Module = {
    arguments: [address.toString() ? '?' + address.toString() : '', rememberedChoices(),
      ...window.zedividudAssists.arguments()],
    // The program starts once the chosen map pack is at hand.
    preRun: [() => {
      Module.addRunDependency('zedividud-map');
      prepareMap().catch((error) => {
        showMapNote('De kaart kon niet worden geladen. / The map could not be loaded: ' + error.message);
        chosenMap = [new Uint8Array(0), new Uint8Array(0)];
      }).finally(() => Module.removeRunDependency('zedividud-map'));
    }],
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    onAbort: (what) => {
      console.warn('zedividud: stopped:', what);
      if (attached) {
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
      canvasResets: () => resets,
      showRows,
      wait,
      audioSampleRate,
      playToneBlock,
      programEnded,
      chosenMap: (part) => chosenMap[part],
      mapRefused: (message) => {
        showMapNote(message);
        mapShown = 'builtin';
        mapChoice.value = 'builtin';
      },
      recordingToPlay,
      playerReady,
      playerAt,
    },
  };

  // Kept for playing without a network (not where the page is opened as a file). The
  // worker is registered once the program runs: the page has then loaded its files,
  // and the worker's copies of them come from the browser's HTTP cache, not again over
  // the network.
  let keptOffline = false;
  function keepForOffline() {
    if (keptOffline || !('serviceWorker' in navigator) || location.protocol === 'file:') return;
    keptOffline = true;
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn('zedividud: the page will not work offline:', error.message);
    });
  }

  layOut();
  canvas.focus({ preventScroll: true });
})();
