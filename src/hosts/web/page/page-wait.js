// The waits the game yields to the browser in, and the timers they use: the page's own
// while it is shown, a worker's while it is hidden (the browser then slows the page's
// timers down to one a second, but not a worker's: a game left in the background keeps
// its clock), and the shortest ones too (a chain of the page's own timers is held to at
// least 4 ms). A message to the worker and back costs the page more than a timer of its own.
const pageTimerShortest = 4;
let timerWorker = null;
let timerSerial = 0;
const workerTimers = new Map();  // serial -> timer
const liveTimers = new Set();
let wakeWait = null;  // ends the wait the game is in, if any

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
export function after(ms, done) {
  // A timer drops the fraction of its delay and would end the wait a little early,
  // only for the game to wait again for the rest.
  ms = Math.ceil(ms);
  const timer = { due: performance.now() + ms, done, id: null, serial: null };
  liveTimers.add(timer);
  schedule(timer, ms);
  return timer;
}
export function cancel(timer) {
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

// Ends the game's wait now: something it may want to see has happened.
export function wakeUp() {
  if (wakeWait) wakeWait();
}
// The program has ended: no wait is left to end.
export function forgetWait() {
  wakeWait = null;
}
// A wait of ms (0: one turn of the event loop; not finite: until woken).
export function wait(ms) {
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
