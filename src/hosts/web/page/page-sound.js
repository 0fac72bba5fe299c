// The game's tones through Web Audio. Browsers let a page sound only after a key or a
// touch; the first one starts it.
import { program } from './page-program.js';
import { after, cancel } from './page-wait.js';

// Tones that do not follow another start this far ahead of the audio clock.
const toneStartDelay = 0.012;
// Audio that has been silent this long rests (the browser's audio thread stops) until
// the next tone: longer than the game's tick of every second, so only a screen that
// sounds nothing lets it rest.
const audioRestAfter = 2000;

let muted = false;
let audio = null;
let nextFrame = 0;     // where the last tone ends, in frames of the audio clock
let lastTone = null;   // its source, whose fade a following tone cuts off
let restTimer = null;
let scheduled = 0;     // tones handed to the audio clock, for window.zedividud.sound()
// A suspension asked for reads as running until it is done; a resume then queues behind it.
let resting = false;

export function startAudio() {
  if (muted || !program.session) return;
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
function wakeAudio() {
  if (resting || audio.state === 'suspended') audio.resume();
  resting = false;
}
// Sound off (the audio rests at once) or on.
export function setMuted(off) {
  muted = off;
  if (muted && audio && audio.state === 'running') {
    resting = true;
    audio.suspend();
  }
}
export function audioSampleRate() {
  return audio && audio.state !== 'closed' ? audio.sampleRate : 0;
}
// How the page's sound stands ('none' before the first key or touch).
export const soundStatus = () => ({ state: audio ? audio.state : 'none', scheduled });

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
export function playToneBlock(samples, toneSamples, follows) {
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

// Browsers let sound start on any of these (WebKit not on pointerdown, but on touchend,
// pointerup and click); each one tries.
for (const type of ['pointerdown', 'pointerup', 'touchend', 'click', 'keydown']) {
  document.addEventListener(type, () => startAudio(), { capture: true, passive: true });
}
