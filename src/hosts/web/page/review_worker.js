// The review page's worker: the game's own program (zedividud.wasm), never started as a
// game, plays each recording back into a playback trace (zed_playback_trace), and
// describes a map for a printed test (zed_map_sheet); the review's small program
// (zedividud-review.wasm) reads the trace into its CSV rows (zed_summary).
'use strict';
let ready;
const packs = [];  // the bytes of every map pack known: the bundled ones, then the dropped

// `texts` in the module's memory, one after the other; the caller frees each.
function copied(module, ...texts) {
  return texts.map((bytes) => {
    const at = module._malloc(Math.max(bytes.length, 1));
    module.HEAPU8.set(bytes, at);
    return at;
  });
}

function trace(game, name, bytes) {
  const packSizes = packs.map((p) => p.length);
  const total = packSizes.reduce((a, b) => a + b, 0);
  const [namePtr, bytesPtr] = copied(game, new TextEncoder().encode(name + '\0'), bytes);
  const packsPtr = game._malloc(Math.max(total, 1));
  const sizesPtr = game._malloc(Math.max(packSizes.length, 1) * 4);
  let at = packsPtr;
  for (const p of packs) { game.HEAPU8.set(p, at); at += p.length; }
  game.HEAP32.set(packSizes, sizesPtr >> 2);
  const answer = game._zed_playback_trace(namePtr, bytesPtr, bytes.length, packsPtr, sizesPtr, packs.length);
  if (!answer) throw new Error('out of memory');
  // The trace's bytes as they are: it is read back in the other program.
  const end = game.HEAPU8.indexOf(0, answer);
  const text = game.HEAPU8.slice(answer, end);
  for (const p of [answer, namePtr, bytesPtr, packsPtr, sizesPtr]) game._free(p);
  return text;
}

function summary(review, text) {
  const [textPtr] = copied(review, text);
  const answer = review._zed_summary(textPtr, text.length);
  const rows = review.UTF8ToString(answer);
  for (const p of [answer, textPtr]) review._free(p);
  return rows;
}

// The description of a map for a printed test (zed_map_sheet): the built-in map's
// without bytes, else the pack's, or {error} when it does not read.
function sheet(game, name, bytes) {
  const [namePtr, bytesPtr] = copied(game, new TextEncoder().encode(name + '\0'), bytes || new Uint8Array(0));
  const answer = game._zed_map_sheet(namePtr, bytes ? bytesPtr : 0, bytes ? bytes.length : 0);
  const json = game.UTF8ToString(answer);
  for (const p of [answer, namePtr, bytesPtr]) game._free(p);
  return json;
}

function startGame() {
  return new Promise((resolve, reject) => {
    self.Module = {
      noInitialRun: true,
      print() {},
      printErr() {},
      onAbort: (what) => reject(new Error(String(what))),
      onRuntimeInitialized: () => resolve(self.Module),
    };
    importScripts('zedividud.js');
  });
}

function startReview() {
  return new Promise((resolve, reject) => {
    importScripts('zedividud-review.js');
    self.ZedividudReview({
      print() {},
      printErr() {},
      onAbort: (what) => reject(new Error(String(what))),
    }).then(resolve, reject);
  });
}

function start() {
  ready = Promise.all([startGame(), startReview()]).then(async ([game, review]) => {
    // The bundled packs, as the game page has them (the service worker keeps them offline).
    try {
      const list = await (await fetch('packs/packs.json')).json();
      for (const entry of list) {
        const response = await fetch(`packs/${entry.file}.zmap`);
        if (response.ok) packs.push(new Uint8Array(await response.arrayBuffer()));
      }
    } catch (error) { /* no bundled packs: only dropped ones play */ }
    return { game, review };
  });
}

self.onmessage = async (event) => {
  const message = event.data;
  if (!ready) start();
  try {
    const { game, review } = await ready;
    if (message.pack) {
      packs.push(message.pack);
      self.postMessage({ id: message.id });
    } else if (message.sheet) {
      self.postMessage({ id: message.id, rows: sheet(game, message.name, message.bytes) });
    } else if (message.header) {
      const answer = review._zed_summary_header();
      self.postMessage({ id: message.id, rows: review.UTF8ToString(answer) });
      review._free(answer);
    } else {
      self.postMessage({ id: message.id, rows: summary(review, trace(game, message.name, message.bytes)) });
    }
  } catch (error) {
    self.postMessage({ id: message.id, error: String(error && error.message || error) });
  }
};
