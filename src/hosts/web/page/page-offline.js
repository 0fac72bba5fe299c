// Kept for playing without a network (not where the page is opened as a file). The
// worker is registered once the program runs: the page has then loaded its files, and
// the worker's copies of them come from the browser's HTTP cache, not again over the
// network.
let keptOffline = false;
export function keepForOffline() {
  if (keptOffline || !('serviceWorker' in navigator) || location.protocol === 'file:') return;
  keptOffline = true;
  navigator.serviceWorker.register('sw.js').catch((error) => {
    console.warn('zedividud: the page will not work offline:', error.message);
  });
}
