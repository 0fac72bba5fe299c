// Kept for playing without a network (not where the page is opened as a file). The
// worker is registered once the program runs: the page has then loaded its files, and
// the worker's copies of them come from the browser's HTTP cache, not again over the
// network.
import { mayStartAgain } from './page-choice.js';
import { layOut } from './page-view.js';

let keptOffline = false;
export function keepForOffline() {
  if (keptOffline || !('serviceWorker' in navigator) || location.protocol === 'file:') return;
  keptOffline = true;
  navigator.serviceWorker.register('sw.js').catch((error) => {
    console.warn('zedividud: the page will not work offline:', error.message);
  });
}

// A returning visitor's page is run by the worker of the build it came with; once a new
// build's worker has taken over (the browser looks for one on every visit), the page
// offers to load again, on the new build.
const update = document.getElementById('update');
if ('serviceWorker' in navigator && navigator.serviceWorker.controller) {
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    update.hidden = false;
    layOut();
  });
}
document.getElementById('update-reload').addEventListener('click', () => {
  if (mayStartAgain()) location.reload();
});
