// The review page's worker: the game's own program (zedividud.wasm), never started as a
// game, plays each recording back through zed_summary and answers with its CSV rows.
'use strict';
let ready;
const packs = [];  // the bytes of every map pack known: the bundled ones, then the dropped

function call(module, name, bytes) {
  const packSizes = packs.map((p) => p.length);
  const total = packSizes.reduce((a, b) => a + b, 0);
  const text = new TextEncoder().encode(name + '\0');
  const namePtr = module._malloc(text.length);
  const bytesPtr = module._malloc(Math.max(bytes.length, 1));
  const packsPtr = module._malloc(Math.max(total, 1));
  const sizesPtr = module._malloc(Math.max(packSizes.length, 1) * 4);
  module.HEAPU8.set(text, namePtr);
  module.HEAPU8.set(bytes, bytesPtr);
  let at = packsPtr;
  for (const p of packs) { module.HEAPU8.set(p, at); at += p.length; }
  module.HEAP32.set(packSizes, sizesPtr >> 2);
  const answer = module._zed_summary(namePtr, bytesPtr, bytes.length, packsPtr, sizesPtr, packs.length);
  const rows = module.UTF8ToString(answer);
  for (const p of [answer, namePtr, bytesPtr, packsPtr, sizesPtr]) module._free(p);
  return rows;
}

function start() {
  ready = new Promise((resolve, reject) => {
    self.Module = {
      noInitialRun: true,
      print() {},
      printErr() {},
      onAbort: (what) => reject(new Error(String(what))),
      onRuntimeInitialized: () => resolve(self.Module),
    };
    importScripts('zedividud.js');
  }).then(async (module) => {
    // The bundled packs, as the game page has them (the service worker keeps them offline).
    try {
      const list = await (await fetch('packs/packs.json')).json();
      for (const entry of list) {
        const response = await fetch(`packs/${entry.file}.zmap`);
        if (response.ok) packs.push(new Uint8Array(await response.arrayBuffer()));
      }
    } catch (error) { /* no bundled packs: only dropped ones play */ }
    return module;
  });
}

self.onmessage = async (event) => {
  const message = event.data;
  if (!ready) start();
  try {
    const module = await ready;
    if (message.pack) {
      packs.push(message.pack);
      self.postMessage({ id: message.id });
    } else if (message.header) {
      const answer = module._zed_summary_header();
      self.postMessage({ id: message.id, rows: module.UTF8ToString(answer) });
      module._free(answer);
    } else {
      self.postMessage({ id: message.id, rows: call(module, message.name, message.bytes) });
    }
  } catch (error) {
    self.postMessage({ id: message.id, error: String(error && error.message || error) });
  }
};
