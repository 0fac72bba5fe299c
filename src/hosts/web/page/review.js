// The review page: recordings and map packs dropped by the teacher are played back by
// the program in a worker (review_worker.js); its CSV rows (the same bytes as
// zedividud-replay --summary) fill the tables and make the CSV export.
import { toBase64 } from './page-bytes.js';

(() => {
  const worker = new Worker('review_worker.js');
  const waiting = new Map();
  let nextId = 1;
  function ask(message, transfer) {
    const id = nextId++;
    return new Promise((resolve, reject) => {
      waiting.set(id, { resolve, reject });
      worker.postMessage({ ...message, id }, transfer || []);
    });
  }
  worker.onmessage = (event) => {
    const { id, rows, error } = event.data;
    const pending = waiting.get(id);
    waiting.delete(id);
    if (error !== undefined) pending.reject(new Error(error)); else pending.resolve(rows);
  };

  const header = ask({ header: true });
  const makeTest = window.zedividudSheet.section(ask);  // "Toets maken / Make a test", with no recording
  // { name, rows (CSV text), moments (per row: the place's moment in the recording, or
  // null), checksum (of its map), bytes }, in the order dropped
  const files = [];
  const maps = new Map();  // map name: its outline, x1 y1 x2 y2 ... in map units
  const points = new Map();  // map and place: [x, y]
  let queue = Promise.resolve();
  const status = document.getElementById('status');

  // RFC 4180: fields quoted with doubled quotes, lines ending in CRLF.
  function parseCsv(text) {
    const rows = [];
    let row = [], field = '', quoted = false;
    for (let i = 0; i < text.length; ++i) {
      const c = text[i];
      if (quoted) {
        if (c === '"' && text[i + 1] === '"') { field += '"'; ++i; } else if (c === '"') quoted = false; else field += c;
      } else if (c === '"') quoted = true;
      else if (c === ',') { row.push(field); field = ''; }
      else if (c === '\r' && text[i + 1] === '\n') { row.push(field); rows.push(row); row = []; field = ''; ++i; }
      else field += c;
    }
    return rows;
  }
  const columns = ['pupil', 'class', 'file', 'verdict', 'game', 'map', 'level', 'assists', 'score', 'ended', 'place',
    'asked_at', 'found_at', 'seconds', 'help', 'outcome', 'why'];
  const records = (text) => parseCsv(text).map((r) => Object.fromEntries(columns.map((c, i) => [c, r[i] || ''])));
  const counts = (r) => r.verdict === 'matches' || r.verdict.startsWith('cut short');

  function cell(tr, text, className) {
    const td = document.createElement('td');
    if (text !== '') td.append(text);
    if (className) td.className = className;
    tr.append(td);
    return td;
  }

  // Each cell carries its column's heading, which a narrow screen shows beside it when
  // each game stands as a card (review.html's style).
  function labelCells(body) {
    const table = body.closest('table');
    table.setAttribute('role', 'table');
    for (const group of [table.tHead, body]) group.setAttribute('role', 'rowgroup');
    const headings = [...table.tHead.rows[0].cells];
    table.tHead.rows[0].setAttribute('role', 'row');
    for (const th of headings) th.setAttribute('role', 'columnheader');
    for (const tr of body.rows) {
      tr.setAttribute('role', 'row');
      [...tr.cells].forEach((td, i) => {
        td.setAttribute('role', 'cell');
        td.dataset.label = headings[i].textContent;
      });
    }
  }

  // The map packs a recording may name, by checksum (the program's, from its reading of
  // the pack): the dropped ones with their bytes, the bundled ones by the name the game
  // page's address gives them. A pack that does not read has none.
  const droppedPacks = new Map();  // checksum: { name, bytes }
  let bundledPacks = null;  // a promise of a map, checksum: file name without .zmap
  async function mapChecksum(bytes) {
    return JSON.parse(await ask({ sheet: true, name: 'pack', bytes })).checksum;
  }
  function findBundledPacks() {
    bundledPacks ??= (async () => {
      const found = new Map();
      try {
        for (const entry of await (await fetch('packs/packs.json')).json()) {
          const response = await fetch(`packs/${entry.file}.zmap`);
          if (!response.ok) continue;
          const checksum = await mapChecksum(new Uint8Array(await response.arrayBuffer()));
          if (checksum) found.set(checksum, entry.file);
        }
      } catch (error) { /* none bundled: the dropped packs only */ }
      return found;
    })();
    return bundledPacks;
  }

  // The game page's player in a new tab, a second before the place was asked (so that it
  // is seen being named), playing. The recording goes over in this tab's session
  // storage, which the browser copies to a tab opened from here, and with it the map it
  // was made on: a bundled pack by the address, a dropped one in session storage too,
  // so that the player's own map on this device is never touched.
  async function watch(source, moment) {
    const bundled = await findBundledPacks();
    const address = new URLSearchParams({ play: '1' });
    const dropped = droppedPacks.get(source.checksum);
    if (bundled.has(source.checksum)) address.set('map', bundled.get(source.checksum));
    else if (!dropped) address.set('map', 'builtin');
    try {
      sessionStorage.setItem('zedividud.play', toBase64(source.bytes));
      sessionStorage.setItem('zedividud.play.at', Math.max(0, moment - 1).toFixed(1));
      if (dropped && !bundled.has(source.checksum)) {
        sessionStorage.setItem('zedividud.play.map', JSON.stringify({ name: dropped.name, bytes: toBase64(dropped.bytes) }));
      } else {
        sessionStorage.removeItem('zedividud.play.map');
      }
    } catch (error) {
      status.textContent = `De opname past niet in de browser. / The recording does not fit in the browser: ${error.message}`;
      return;
    }
    if (!window.open(`index.html?${address}`, '_blank')) {
      status.textContent = 'De browser opende geen nieuw tabblad; sta pop-ups toe voor deze pagina. / ' +
        'The browser opened no new tab; allow pop-ups for this page.';
    }
  }

  function showSessions(all) {
    const body = document.querySelector('#sessions tbody');
    body.replaceChildren();
    const sessions = new Map();
    for (const r of all) {
      const key = `${r.file}\u0000${files.indexOf(r.source)}\u0000${r.game}`;
      if (!sessions.has(key)) sessions.set(key, []);
      sessions.get(key).push(r);
    }
    const sorted = [...sessions.values()].sort((a, b) =>
      a[0].pupil.localeCompare(b[0].pupil) || a[0].file.localeCompare(b[0].file) || a[0].game - b[0].game);
    for (const rows of sorted) {
      const r = rows[0];
      const tr = document.createElement('tr');
      tr.dataset.verdict = r.verdict;
      cell(tr, r.pupil || '?');
      cell(tr, r.class);
      cell(tr, r.file);
      cell(tr, r.verdict, counts(r) ? '' : 'bad').title = r.why;
      cell(tr, r.map);
      cell(tr, r.level, 'n');
      cell(tr, r.assists || '–', r.assists ? 'assisted' : '');
      cell(tr, r.score, 'n');
      cell(tr, r.ended);
      const places = document.createElement('div');  // one box: a card lays it beside its heading
      cell(tr, '', 'places').append(places);
      for (const p of rows.filter((x) => x.place)) {
        const span = document.createElement('span');
        const help = p.help !== '0' ? ` F1×${p.help}` : '';
        const name = document.createElement('button');
        name.type = 'button';
        name.className = 'watch';
        name.textContent = p.place;
        name.setAttribute('aria-label', `Bekijk ${p.place} in het spel / Watch ${p.place} in the game`);
        name.title = 'Bekijk in het spel / Watch in the game';
        name.disabled = typeof p.moment !== 'number';
        name.addEventListener('click', () => watch(p.source, p.moment));
        span.append(name, p.outcome === 'found' ? ` ${p.seconds}${help}` : ` (${p.outcome})${help}`);
        places.append(span);
      }
      body.append(tr);
    }
    labelCells(body);
  }

  function median(values) {
    const v = [...values].sort((a, b) => a - b);
    if (v.length === 0) return null;
    const m = Math.floor(v.length / 2);
    return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
  }

  // Per place over the matching files: hardest first (the smallest share found, then the
  // longest median, then the most help). Games played with assists (a longer clock, taps,
  // other keys) are counted apart from those without, as their results are not alike.
  function placeStats(all, assisted = false) {
    const stats = new Map();
    for (const r of all.filter((x) => counts(x) && x.place && Boolean(x.assists) === assisted)) {
      const key = `${r.map}\u0000${r.place}`;
      if (!stats.has(key)) stats.set(key, { place: r.place, map: r.map, asked: 0, found: 0, help: 0, seconds: [] });
      const s = stats.get(key);
      ++s.asked;
      if (r.outcome === 'found') { ++s.found; s.seconds.push(Number(r.seconds)); }
      s.help += Number(r.help) > 0 ? 1 : 0;
    }
    const list = [...stats.values()].map((s) => ({ ...s, median: median(s.seconds) }));
    return list.sort((a, b) => a.found / a.asked - b.found / b.asked || (b.median ?? 1e9) - (a.median ?? 1e9) ||
      b.help - a.help || a.place.localeCompare(b.place));
  }

  function showPlaces(all) {
    fillPlaces(document.querySelector('#places tbody'), placeStats(all));
    const assisted = placeStats(all, true);
    fillPlaces(document.querySelector('#places-assisted tbody'), assisted);
    document.getElementById('assisted').hidden = assisted.length === 0;
  }

  function fillPlaces(body, stats) {
    body.replaceChildren();
    for (const s of stats) {
      const tr = document.createElement('tr');
      cell(tr, s.place);
      cell(tr, s.map);
      cell(tr, String(s.asked), 'n');
      cell(tr, String(s.found), 'n');
      cell(tr, s.median === null ? '–' : s.median.toFixed(1), 'n');
      cell(tr, String(s.help), 'n');
      body.append(tr);
    }
  }

  // Per map played, the outline with each place asked as a dot: red where the class never
  // found it, through yellow to green where it always did; larger the more it was asked.
  function showMaps(stats) {
    const holder = document.getElementById('maps');
    holder.replaceChildren();
    const svg = 'http://www.w3.org/2000/svg';
    for (const [map, outline] of maps) {
      const xs = outline.filter((_, i) => i % 2 === 0), ys = outline.filter((_, i) => i % 2 === 1);
      const left = Math.min(...xs) - 10, right = Math.max(...xs) + 10;
      const bottom = Math.min(...ys) - 10, top = Math.max(...ys) + 10;
      const picture = document.createElementNS(svg, 'svg');
      picture.setAttribute('viewBox', `${left} ${-top} ${right - left} ${top - bottom}`);
      picture.setAttribute('role', 'img');
      picture.setAttribute('aria-label', `Kaart / Map: ${map}`);
      picture.dataset.map = map;
      let path = '';
      for (let i = 0; i + 3 < outline.length; i += 4)
        path += `M${outline[i]} ${-outline[i + 1]}L${outline[i + 2]} ${-outline[i + 3]}`;
      const line = document.createElementNS(svg, 'path');
      line.setAttribute('d', path);
      line.setAttribute('fill', 'none');
      line.setAttribute('stroke', 'currentColor');
      line.setAttribute('stroke-width', '1');
      picture.append(line);
      for (const s of stats.filter((x) => x.map === map)) {
        const at = points.get(`${map}\u0000${s.place}`);
        if (!at) continue;
        const dot = document.createElementNS(svg, 'circle');
        dot.setAttribute('cx', at[0]);
        dot.setAttribute('cy', -at[1]);
        dot.setAttribute('r', 3 + 2 * Math.sqrt(s.asked));
        dot.setAttribute('fill', `hsl(${Math.round(120 * s.found / s.asked)} 80% 45%)`);
        dot.setAttribute('stroke', '#000');
        const label = document.createElementNS(svg, 'title');
        label.textContent = `${s.place}: ${s.found}/${s.asked}` + (s.median === null ? '' : `, ${s.median.toFixed(1)} s`);
        dot.append(label);
        picture.append(dot);
      }
      holder.append(picture);
    }
  }

  // A map pack of the class's hardest places on the same outline, all at level 1: the
  // places not always found, hardest first, at most 12 (at least the 2 hardest).
  // The class's hardest places as a pack on the same outline, all at level 1: at most 12,
  // first those not always found or found with help. The game asks next only a place far
  // enough from the last on both axes, and refuses a pack where some place has none; where
  // the hardest lie too close together, places are added until the program takes the
  // pack: the class's other places and the map's own of level 1, those farthest from the
  // hardest first. Null where no pack plays.
  async function practicePack(map, stats) {
    const outline = maps.get(map);
    const head = ['ZEDIVIDUD-MAP 1', '# The class\'s hardest places, made by the review page.',
      `name ${map === 'builtin' ? 'Nederland' : map}`, 'source Oefenkaart van de klas / the class\'s practice map'];
    let ring = [];
    const closeRing = () => {
      if (ring.length > 0 && ring[0] !== ring[ring.length - 1]) ring.push(ring[0]);
      if (ring.length >= 4) head.push('ring', ...ring, 'end');
      ring = [];
    };
    for (let i = 0; i + 3 < outline.length; i += 4) {
      const from = `${outline[i]} ${outline[i + 1]}`, to = `${outline[i + 2]} ${outline[i + 3]}`;
      if (ring.length === 0 || ring[ring.length - 1] !== from) { closeRing(); ring.push(from); }
      ring.push(to);
    }
    closeRing();
    const onMap = stats.filter((s) => s.map === map && points.has(`${map}\u0000${s.place}`))
      .map((s) => ({ ...s, at: points.get(`${map}\u0000${s.place}`) }));
    const hard = onMap.filter((s) => s.found < s.asked || s.help > 0);
    const list = (hard.length >= 2 ? hard : onMap).slice(0, 12).map((s) => ({ name: s.place, at: s.at }));
    const text = () => [...head, ...list.map((p) => `place 1 ${p.at[0]} ${p.at[1]} ${p.name}`)].join('\n') + '\n';
    const pack = () => ({ name: `oefenen-${(map === 'builtin' ? 'Nederland' : map).replace(/[^A-Za-z0-9]+/g, '-')}.zmap`,
      text: text(), places: list.map((p) => p.name), at: list.map((p) => p.at) });
    if (list.length < 2) return null;
    if (await playable(text())) return pack();
    const taken = new Set(list.map((p) => p.name));
    // How far a place lies from the nearest of the hardest, on its nearer axis.
    const apart = ([x, y]) => Math.min(...list.map((p) => Math.min(Math.abs(p.at[0] - x), Math.abs(p.at[1] - y))));
    const others = [];
    for (const p of [...onMap.map((s) => ({ name: s.place, at: s.at })),
      ...(await levelOnePlaces(map)).map(([name, x, y]) => ({ name, at: [x, y] }))]) {
      if (taken.has(p.name)) continue;
      taken.add(p.name);
      others.push({ ...p, apart: apart(p.at) });
    }
    others.sort((a, b) => b.apart - a.apart);  // stable: the class's own places first where alike
    for (const p of others) {
      list.push(p);
      if (await playable(text())) return pack();
    }
    return null;
  }

  async function playable(text) {
    return !JSON.parse(await ask({ sheet: true, name: 'practice', bytes: new TextEncoder().encode(text) })).error;
  }

  // The places of level 1 of a map played, [name, x, y] each, as the program reads the
  // map: the built-in one, or the pack dropped or bundled with the checksum its games name.
  async function levelOnePlaces(map) {
    let bytes = null;
    if (map !== 'builtin') {
      const checksum = files.find((f) => records(f.rows)[0]?.map === map)?.checksum;
      bytes = droppedPacks.get(checksum)?.bytes ?? null;
      const bundled = bytes ? null : (await findBundledPacks()).get(checksum);
      if (bundled) {
        const response = await fetch(`packs/${bundled}.zmap`);
        if (response.ok) bytes = new Uint8Array(await response.arrayBuffer());
      }
      if (!bytes) return [];
    }
    const sheet = JSON.parse(await ask(bytes ? { sheet: true, name: map, bytes } : { sheet: true, name: '' }));
    return (sheet.places || []).filter((p) => p[3] === 1);
  }

  // Played at once: the game page's own pack, as its "own file" choice keeps it.
  function practise(pack) {
    try {
      localStorage.setItem('zedividud.map', 'own');
      localStorage.setItem('zedividud.map.own', JSON.stringify({ name: pack.name,
        bytes: toBase64(new TextEncoder().encode(pack.text)) }));
    } catch (error) { /* no storage: the download still serves */ }
    location.href = 'index.html';
  }

  function savePack(pack) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([pack.text], { type: 'text/plain' }));
    link.download = pack.name;
    document.body.append(link);
    link.click();
    link.remove();
  }

  // A paper test on A4 through the browser's print (review_sheet.js): the blank outline
  // with the practice places numbered, and the answer key; vector, as the picture on the page.
  function printTest(map, pack) {
    window.zedividudSheet.print({ title: `Topografie: ${map === 'builtin' ? 'Nederland' : map}`,
      outline: maps.get(map), sheets: [pack.places.map((name, i) => ({ name, x: pack.at[i][0], y: pack.at[i][1] }))] });
  }

  async function showPractice(stats) {
    const shown = [];
    for (const map of maps.keys()) {
      const pack = await practicePack(map, stats);
      if (!pack) continue;
      const play = document.createElement('button');
      play.type = 'button';
      play.dataset.map = map;
      play.textContent = `Oefen deze plaatsen / Practise these (${map}: ${pack.places.join(', ')})`;
      play.addEventListener('click', () => practise(pack));
      const save = document.createElement('button');
      save.type = 'button';
      save.textContent = 'Oefenkaart bewaren / Save practice map';
      save.addEventListener('click', () => savePack(pack));
      const print = document.createElement('button');
      print.type = 'button';
      print.dataset.print = map;
      print.textContent = 'Toets afdrukken / Print a test';
      print.addEventListener('click', () => printTest(map, pack));
      const p = document.createElement('p');
      p.append(play, ' ', save, ' ', print);
      shown.push(p);
    }
    document.getElementById('practice').replaceChildren(...shown);
  }

  async function show() {
    const all = [];
    for (const f of files) records(f.rows).forEach((r, i) => all.push({ ...r, source: f, moment: f.moments[i] }));
    showSessions(all);
    showPlaces(all);
    showMaps(placeStats(all));
    await showPractice(placeStats(all));
    const matching = new Set(all.filter(counts).map((r) => r.source)).size;
    status.textContent = `${files.length} opnamen, ${matching} kloppen / ${files.length} recordings, ${matching} match`;
    document.getElementById('save-csv').disabled = files.length === 0;
  }

  const isPack = (bytes) => new TextDecoder('latin1').decode(bytes.subarray(0, 24)).startsWith('ZEDIVIDUD-MAP');

  // Packs first, so that every recording of the drop finds its map.
  function take(list) {
    queue = queue.then(async () => {
      const read = await Promise.all([...list].map(async (file) => ({ name: file.name,
        bytes: new Uint8Array(await file.arrayBuffer()) })));
      for (const f of read.filter((x) => isPack(x.bytes))) {
        const checksum = await mapChecksum(f.bytes);
        if (checksum) droppedPacks.set(checksum, f);
        await ask({ pack: f.bytes });
        await makeTest.dropped(f.name, f.bytes);
      }
      status.textContent = 'Bezig met afspelen… / Playing back…';
      await findBundledPacks();  // before a place can be clicked, so that it opens at once
      for (const f of read.filter((x) => !isPack(x.bytes))) {
        const summary = JSON.parse(await ask({ name: f.name, bytes: f.bytes }));
        files.push({ name: f.name, rows: summary.rows, moments: summary.moments, checksum: summary.checksum,
          bytes: f.bytes });
        const first = records(summary.rows)[0];
        if (first && summary.outline.length > 0 && !maps.has(first.map)) maps.set(first.map, summary.outline);
        for (const [place, x, y] of summary.places) points.set(`${first.map}\u0000${place}`, [x, y]);
      }
      await show();
    }).catch((error) => { status.textContent = `Fout / Error: ${error.message}`; });
    return queue;
  }

  async function csv() {
    await queue;
    return (await header) + files.map((f) => f.rows).join('');
  }

  const drop = document.getElementById('drop');
  drop.addEventListener('dragover', (event) => { event.preventDefault(); drop.classList.add('over'); });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    take(event.dataTransfer.files);
  });
  document.getElementById('files').addEventListener('change', (event) => take(event.target.files));
  document.getElementById('save-csv').addEventListener('click', async () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([await csv()], { type: 'text/csv' }));
    link.download = `zedividud-klas-${new Date().toISOString().slice(0, 10)}.csv`;
    document.body.append(link);
    link.click();
    link.remove();
  });

  // For tests and tools: the files taken in, the CSV, the class view, a file's moments.
  window.zedividudReview = { take, csv, makeTest, practicePack: (map, stats) => practicePack(map, stats ?? window.zedividudReview.placeStats()),
    moments: (name) => files.find((f) => f.name === name)?.moments,
    placeStats: () => placeStats(files.flatMap((f) => records(f.rows)
    .map((r) => ({ ...r, source: f })))) };
})();
