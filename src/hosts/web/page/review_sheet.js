// The paper test, printed on A4 through the browser's print: for each sheet the blank
// outline with numbered dots and a numbered list of blanks, then the answer key on a
// page of its own. It is drawn in SVG, so the print is vector, not a screenshot. The
// class's practice test and "Toets maken / Make a test" both draw with it; the second
// takes its map from the program itself (the worker's zed_map_sheet), never from
// reading .zmap here.
'use strict';
window.zedividudSheet = (() => {
  const svg = 'http://www.w3.org/2000/svg';
  // The picture's room on the page inside the margins (review.html's @page), and the
  // sizes on paper, in mm; what the picture draws is in map units, scaled to fit.
  const room = { width: 180, height: 165 };
  const paper = { number: 3.2, dot: 0.8, line: 0.3 };
  // More dots than this on one map no longer read: a larger test takes more sheets.
  const mostPerSheet = 40;

  // The outline's segments (x1 y1 x2 y2 ... in map units, y north) as one path, a
  // segment that goes on from the last one's end continuing its line.
  function outlinePath(outline) {
    let d = '', endX = null, endY = null;
    for (let i = 0; i + 3 < outline.length; i += 4) {
      if (outline[i] !== endX || outline[i + 1] !== endY) d += `M${outline[i]} ${-outline[i + 1]}`;
      d += `L${outline[i + 2]} ${-outline[i + 3]}`;
      [endX, endY] = [outline[i + 2], outline[i + 3]];
    }
    return d;
  }

  function bounds(outline, places) {
    const xs = [...outline.filter((_, i) => i % 2 === 0), ...places.map((p) => p.x)];
    const ys = [...outline.filter((_, i) => i % 2 === 1), ...places.map((p) => p.y)];
    const left = Math.min(...xs), right = Math.max(...xs), bottom = Math.min(...ys), top = Math.max(...ys);
    const pad = Math.max(right - left, top - bottom, 1) * 0.03;
    return { left: left - pad, top: top + pad, width: right - left + 2 * pad, height: top - bottom + 2 * pad };
  }

  // Where each number goes: beside its dot, on the first side (right, left, above,
  // below, then the corners) where it covers no other dot or number, else where it
  // covers least. Boxes are in picture coordinates (y down).
  function placeNumbers(dots, size, radius, box) {
    const overlap = (a, b) => Math.max(0, Math.min(a.x2, b.x2) - Math.max(a.x1, b.x1)) *
      Math.max(0, Math.min(a.y2, b.y2) - Math.max(a.y1, b.y1));
    const taken = dots.map((d) => ({ x1: d.x - radius, y1: d.y - radius, x2: d.x + radius, y2: d.y + radius }));
    const gap = radius + size * 0.15, high = size * 0.75;
    return dots.map((dot, i) => {
      const wide = String(dot.number).length * size * 0.64;
      const sides = [[gap, -high / 2], [-gap - wide, -high / 2], [-wide / 2, -gap - high], [-wide / 2, gap],
        [gap, -gap - high], [-gap - wide, -gap - high], [gap, gap], [-gap - wide, gap]];
      let best = null;
      for (const [dx, dy] of sides) {
        const at = { x1: dot.x + dx, y1: dot.y + dy, x2: dot.x + dx + wide, y2: dot.y + dy + high };
        let cost = taken.reduce((sum, t, j) => sum + (j === i ? 0 : overlap(at, t)), 0);
        if (at.x1 < box.left || at.x2 > box.left + box.width || at.y1 < -box.top || at.y2 > -box.top + box.height)
          cost += wide * high;
        if (best === null || cost < best.cost) best = { at, cost };
        if (cost === 0) break;
      }
      taken.push(best.at);
      return { x: best.at.x1, y: best.at.y2 };  // the text's baseline
    });
  }

  // One sheet's picture: the outline and the places, numbered from `first` on.
  function picture(outline, places, first, all) {
    const box = bounds(outline, all);
    const scale = Math.min(room.width / box.width, room.height / box.height);  // mm a map unit
    const drawing = document.createElementNS(svg, 'svg');
    drawing.setAttribute('viewBox', `${box.left} ${-box.top} ${box.width} ${box.height}`);
    drawing.style.width = `${(box.width * scale).toFixed(1)}mm`;
    drawing.style.height = `${(box.height * scale).toFixed(1)}mm`;
    drawing.setAttribute('role', 'img');
    const line = document.createElementNS(svg, 'path');
    line.setAttribute('d', outlinePath(outline));
    line.setAttribute('fill', 'none');
    line.setAttribute('stroke', 'currentColor');
    line.setAttribute('stroke-width', paper.line / scale);
    line.setAttribute('stroke-linejoin', 'round');
    drawing.append(line);
    const size = paper.number / scale, radius = paper.dot / scale;
    const dots = places.map((p, i) => ({ x: p.x, y: -p.y, number: first + i }));
    const numbers = placeNumbers(dots, size, radius, box);
    for (const dot of dots) {
      const circle = document.createElementNS(svg, 'circle');
      circle.setAttribute('cx', dot.x);
      circle.setAttribute('cy', dot.y);
      circle.setAttribute('r', radius);
      drawing.append(circle);
    }
    dots.forEach((dot, i) => {
      const text = document.createElementNS(svg, 'text');
      text.setAttribute('x', numbers[i].x.toFixed(2));
      text.setAttribute('y', numbers[i].y.toFixed(2));
      text.setAttribute('font-size', size.toFixed(2));
      text.setAttribute('font-family', 'sans-serif');
      // A white edge keeps a number readable where the outline runs through it.
      text.setAttribute('stroke', '#fff');
      text.setAttribute('stroke-width', (size * 0.2).toFixed(2));
      text.setAttribute('paint-order', 'stroke');
      text.textContent = String(dot.number);
      drawing.append(text);
    });
    return drawing;
  }

  function element(name, className, text) {
    const made = document.createElement(name);
    if (className) made.className = className;
    if (text !== undefined) made.textContent = text;
    return made;
  }

  // How wide a map unit east is beside one north on the game screen, as the program
  // says with every map it describes; the practice test, drawn from recordings, takes
  // the last one said.
  let unitWidth = 1;

  // test: { title, outline (x1 y1 x2 y2 ... in map units), sheets: [[{ name, x, y }]],
  // unitWidth }. The places are numbered through all sheets in the order given; the key
  // follows it. The map has the shape the game screen gives it.
  function draw(holder, test) {
    holder.replaceChildren();
    const wide = test.unitWidth || unitWidth;
    const outline = test.outline.map((v, i) => (i % 2 === 0 ? v * wide : v));
    const sheets = test.sheets.map((places) => places.map((p) => ({ ...p, x: p.x * wide })));
    const all = sheets.flat();
    let first = 1;
    sheets.forEach((places, s) => {
      const page = element('section', 'sheet-page');
      const count = sheets.length > 1 ? ` (blad ${s + 1} van ${sheets.length} / sheet ${s + 1} of ${sheets.length})` : '';
      page.append(element('h2', '', test.title + count),
        element('p', 'name-line', 'Naam / Name: ______________________   Klas / Class: ________'),
        picture(outline, places, first, all));
      const blanks = element('div', 'blanks');
      places.forEach((_, i) => {
        const blank = element('p', '', `${first + i}. `);
        blank.append(element('span', 'line'));
        blanks.append(blank);
      });
      page.append(blanks);
      holder.append(page);
      first += places.length;
    });
    const answers = element('section', 'sheet-answers');
    answers.append(element('h2', '', `Antwoorden / Answers: ${test.title}`));
    const key = element('ol', 'answers');
    for (const place of all) key.append(element('li', '', place.name));
    answers.append(key);
    holder.append(answers);
  }

  function print(test) {
    draw(document.getElementById('print-test'), test);
    document.body.classList.add('printing');
    window.print();
    document.body.classList.remove('printing');
  }

  // The places of a test across as few sheets as hold them at `perSheet` a sheet. Near
  // places go to different sheets (dealt in turn along bands from north to south), so
  // each sheet's dots stand apart; on each sheet they are numbered from north to south.
  function deal(places, perSheet) {
    const per = Math.max(1, Math.min(perSheet, mostPerSheet));
    const count = Math.max(1, Math.ceil(places.length / per));
    const ys = places.map((p) => p.y);
    const top = Math.max(...ys), bottom = Math.min(...ys);
    const bands = Math.max(1, Math.round(Math.sqrt(places.length)));
    const band = (p) => Math.min(bands - 1, Math.floor((top - p.y) / Math.max(1, top - bottom) * bands));
    const along = [...places].sort((a, b) => band(a) - band(b) || (band(a) % 2 ? b.x - a.x : a.x - b.x));
    const sheets = Array.from({ length: count }, () => []);
    along.forEach((p, i) => sheets[i % count].push(p));
    return sheets.map((s) => s.sort((a, b) => b.y - a.y || a.x - b.x));
  }

  // The places a test at `level` asks: those that level adds ('adds'), or all in play
  // there, levels 1 to level, as the game plays them ('all').
  function chosen(description, level, which) {
    return description.places.filter(([, , , l]) => (which === 'adds' ? l === level : l <= level))
      .map(([name, x, y]) => ({ name, x, y }));
  }

  // "Toets maken / Make a test": the built-in map, the bundled packs and the packs
  // dropped, each described by the program in the worker (`ask`), then a level and
  // which of its places. Works without a recording; returns what the page tells it of
  // dropped packs.
  function section(ask) {
    const mapChoice = document.getElementById('test-map');
    const levelChoice = document.getElementById('test-level');
    const perSheetChoice = document.getElementById('test-per-sheet');
    const printButton = document.getElementById('test-print');
    const status = document.getElementById('test-status');
    const sources = new Map([['builtin', { label: 'Nederland' }]]);  // value: { label, bytes | file }
    const described = new Map();  // value: a Promise of the description
    let shown = null;  // the test the controls make now, once described

    const which = () => document.querySelector('input[name="test-places"]:checked').value;
    function addMap(value, source) {
      sources.set(value, source);
      mapChoice.append(new Option(source.label, value));
    }
    function describe(value) {
      if (!described.has(value)) {
        const source = sources.get(value);
        described.set(value, (async () => {
          if (value === 'builtin') return JSON.parse(await ask({ sheet: true, name: '' }));
          let bytes = source.bytes;
          if (!bytes) {
            const response = await fetch(`packs/${source.file}.zmap`);
            if (!response.ok) return { error: `packs/${source.file}.zmap: ${response.status} ${response.statusText}` };
            bytes = new Uint8Array(await response.arrayBuffer());
          }
          return JSON.parse(await ask({ sheet: true, name: source.name || `${source.file}.zmap`, bytes }));
        })());
      }
      return described.get(value);
    }

    async function update() {
      const value = mapChoice.value, level = Number(levelChoice.value), places = which();
      printButton.disabled = true;
      status.dataset.places = '';
      const description = await describe(value).catch((error) => ({ error: error.message }));
      if (value !== mapChoice.value || level !== Number(levelChoice.value) || places !== which()) return;
      if (description.unitWidth) unitWidth = description.unitWidth;
      if (description.error) {
        shown = null;
        status.textContent = `Fout / Error: ${description.error}`;
        return;
      }
      const list = chosen(description, level, places);
      const sheets = list.length > 0 ? deal(list, Number(perSheetChoice.value)) : [];
      const title = `Topografie: ${description.region}, niveau ${level}` + (places === 'adds'
        ? ` (wat niveau ${level} toevoegt / what level ${level} adds)` : ` (niveau 1 t/m ${level} / levels 1 to ${level})`);
      shown = { title, outline: description.outline, sheets, unitWidth: description.unitWidth };
      status.dataset.places = String(list.length);
      status.textContent = list.length === 0
        ? `${description.region}: niveau ${level} voegt geen plaatsen toe / level ${level} adds no places`
        : `${description.region}: ${list.length} plaatsen op ${sheets.length} blad(en) / ${list.length} places on ` +
          `${sheets.length} sheet(s)`;
      printButton.disabled = list.length === 0;
    }

    for (const choice of [mapChoice, levelChoice, perSheetChoice, ...document.querySelectorAll('input[name="test-places"]')])
      choice.addEventListener('change', update);
    printButton.addEventListener('click', () => { if (shown) print(shown); });
    addMap('builtin', sources.get('builtin'));
    const bundled = fetch('packs/packs.json').then((r) => (r.ok ? r.json() : []))
      .then((list) => { for (const p of list) addMap(`bundled:${p.file}`, { label: p.name, file: p.file }); })
      .catch(() => { /* no bundled packs: the built-in map and those dropped */ });
    let dropped = 0;
    const ready = bundled.then(update);
    return {
      ready,  // once the bundled packs are listed and the first map described
      // A pack the teacher dropped, named by its region once the program has read it.
      async dropped(name, bytes) {
        const value = `dropped:${dropped++}`;
        sources.set(value, { label: name, name, bytes });
        const description = await describe(value).catch((error) => ({ error: error.message }));
        mapChoice.append(new Option(description.error ? `${name} (fout / error)` : `${description.region} (${name})`, value));
      },
    };
  }

  return { print, section };
})();
