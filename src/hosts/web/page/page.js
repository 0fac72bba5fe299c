// The page around the game: the canvas, keys and on-screen buttons, Web Audio, the
// waits the game yields in, and window.zedividud for tests and tools. The program
// (zedividud.js) calls into Module.zedPage; it calls back through Module._zed_*.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const notice = document.getElementById('notice');
  const pad = document.getElementById('pad');
  const padToggle = document.getElementById('show-pad');
  const fullscreenButton = document.getElementById('fullscreen');
  const fullscreenNote = document.getElementById('fullscreen-note');
  const game = document.getElementById('game');
  const painter = canvas.getContext('2d', { alpha: false });
  const monitorChoice = document.getElementById('monitor');
  const crtChoice = document.getElementById('crt');

  // Keys that the browser would otherwise act on (scrolling, help, moving the focus).
  const keptFromBrowser = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Up', 'Down', 'Left',
    'Right', 'F1', 'Escape', 'Esc', 'Tab', 'Backspace', 'Enter', 'Home', 'End', 'PageUp', 'PageDown', ' ']);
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

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = text === '';
  }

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
  document.addEventListener('keydown', (event) => {
    startAudio();
    if (!session || event.isComposing || event.metaKey || (event.ctrlKey && !event.altKey)) return;
    if (event.altKey && !event.ctrlKey) return;  // the browser's and the system's shortcuts
    const taken = Module.ccall('zed_key', 'number', ['number', 'string'], [session, event.key]) !== 0;
    if (taken) {
      if (keptFromBrowser.has(event.key) || event.key.length === 1) event.preventDefault();
      wakeUp();
    }
  });

  for (const button of pad.querySelectorAll('button[data-key]')) {
    const name = button.dataset.key;
    const repeats = ['UP', 'DOWN', 'LEFT', 'RIGHT'].includes(name);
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
  }
  showPad(window.matchMedia('(pointer: coarse)').matches);
  padToggle.addEventListener('click', () => showPad(pad.hidden));

  // --- the monitor's look, remembered in the browser -----------------------------------

  const lookKey = 'zedividud.look';
  function rememberedLook() {
    try {
      return localStorage.getItem(lookKey) || '';
    } catch (error) {
      return '';  // storage refused (a private window): the choice lasts this visit
    }
  }
  function showLook() {
    const [monitor, crt] = Module.UTF8ToString(Module._zed_look(session)).split(' ');
    monitorChoice.value = monitor;
    crtChoice.checked = crt === '1';
  }
  function chooseLook() {
    if (!session) return;
    const monitor = monitorChoice.value;
    const crt = crtChoice.checked;
    Module.ccall('zed_set_look', 'number', ['number', 'string', 'number'], [session, monitor, crt ? 1 : 0]);
    try {
      localStorage.setItem(lookKey, `monitor=${monitor}&crt=${crt ? 1 : 0}`);
    } catch (error) { /* not remembered */ }
    wakeUp();
    canvas.focus({ preventScroll: true });
  }
  monitorChoice.addEventListener('change', chooseLook);
  crtChoice.addEventListener('change', chooseLook);

  // --- full screen ----------------------------------------------------------------------

  const fullscreenHelp = {
    locked: 'Houd ESC ingedrukt om het volledige scherm te verlaten. / Hold ESC down to leave full screen.',
    unlocked: 'ESC verlaat het volledige scherm; de ESC-knop op het scherm gaat naar het spel. / ' +
      'ESC leaves full screen; the on-screen ESC key reaches the game.',
  };
  fullscreenButton.addEventListener('click', async () => {
    if (document.fullscreenElement) {
      await document.exitFullscreen();
      return;
    }
    if (!game.requestFullscreen) {
      fullscreenNote.textContent = 'Deze browser kent geen volledig scherm. / This browser has no full screen.';
      return;
    }
    try {
      await game.requestFullscreen({ navigationUI: 'hide' });
    } catch (error) {
      fullscreenNote.textContent = 'Volledig scherm lukte niet. / Full screen was refused.';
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
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement) {
      fullscreenNote.textContent = '';
      if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    }
  });

  // --- the end, and restarting ----------------------------------------------------------

  document.getElementById('restart').addEventListener('click', () => location.reload());

  function programEnded(status, message) {
    ended = snapshot();
    ended.status = status;
    if (message) console.warn('zedividud:', message);
    document.getElementById('ended').hidden = false;
    document.getElementById('restart').focus();
  }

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
  stage.addEventListener('dragover', (event) => event.preventDefault());
  stage.addEventListener('drop', (event) => {
    event.preventDefault();
    openRecording(event.dataTransfer.files[0]);
  });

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
      showLook();
      keepForOffline();
      window.zedividud = {
        text, picture, state, tones, recording,
        ended: () => (ended ? ended.status : null),
        // Not of the game: how the page's sound stands ('none' before the first key or touch).
        sound: () => ({ state: audio ? audio.state : 'none', scheduled }),
      };
    } else {
      session = 0;
      wakeWait = null;
    }
  }

  // --- the program ----------------------------------------------------------------------

  window.zedividudLoadFailed = () => {
    showNotice('Het spel kon niet worden geladen. / The game could not be loaded (zedividud.js is missing).');
  };
  if (typeof WebAssembly !== 'object') {
    showNotice('Deze browser kan het spel niet draaien (geen WebAssembly). / ' +
      'This browser cannot run the game (no WebAssembly).');
  }

  window.Module = {
    arguments: [address.toString() ? '?' + address.toString() : '', rememberedLook()],
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    onAbort: (what) => {
      showNotice('Het spel is gestopt door een fout. / The game stopped on an error: ' + what);
    },
    zedPage: {
      attach,
      canvasWidth: () => canvas.width,
      canvasHeight: () => canvas.height,
      canvasResets: () => resets,
      showRows,
      wait,
      audioSampleRate,
      playToneBlock,
      programEnded,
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

  canvas.focus({ preventScroll: true });
})();
