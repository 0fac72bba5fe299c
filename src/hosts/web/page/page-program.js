// The running program as the page's other parts see it: the session the program handed
// over, and what it shows (text, picture, state, tones, recording, the screen), read
// through Module._zed_* (page_api.cpp). Once the program has ended, what it last showed.
export const program = {
  session: 0,       // the program's session while it runs, else 0
  ended: null,      // what it last showed, once it has ended
  attached: false,  // it has started (a failure before is one of loading)
};

export const running = () => program.session !== 0;

export function text() {
  if (!program.session) return program.ended ? program.ended.text : [];
  const grid = Module.UTF8ToString(Module._zed_text(program.session));
  return grid.split('\n').slice(0, 25);
}
export function picture() {
  if (!program.session) return program.ended ? program.ended.picture : null;
  const session = program.session;
  const pointer = Module._zed_picture(session);
  const width = Module._zed_picture_width(session);
  const height = Module._zed_picture_height(session);
  const lit = Array.from(Module.HEAPU8.subarray(pointer, pointer + width * height));
  return { mode: Module._zed_mode(session), width, height, lit };
}
export function state() {
  if (!program.session) return program.ended ? program.ended.state : {};
  return JSON.parse(Module.UTF8ToString(Module._zed_state(program.session)));
}
// The screen shown ({screen, place}: see zed_screen).
export function screen() {
  if (!program.session) return program.ended ? program.ended.screen : { screen: '', place: '' };
  return JSON.parse(Module.UTF8ToString(Module._zed_screen(program.session)));
}
export function tones() {
  if (!program.session) return program.ended ? program.ended.tones : [];
  return JSON.parse(Module.UTF8ToString(Module._zed_tones(program.session)));
}
// The session's recording: a copy of its bytes (docs/recordings.md).
export function recording() {
  if (!program.session) return program.ended ? program.ended.recording : new Uint8Array(0);
  const pointer = Module._zed_recording(program.session);
  return Module.HEAPU8.slice(pointer, pointer + Module._zed_recording_size(program.session));
}
// The map being played: name, checksum ("builtin" or "fnv1a64:..."), credits.
export function currentMap() {
  return program.session ? JSON.parse(Module.UTF8ToString(Module._zed_map(program.session))) : null;
}
export function snapshot() {
  return { text: text(), picture: picture(), state: state(), screen: screen(), tones: tones(), recording: recording() };
}

// Calls fn(pointer) with text as a zero-ended UTF-8 string in the program's memory.
export function withText(text, fn) {
  const bytes = new TextEncoder().encode(text + '\0');
  const at = Module._malloc(bytes.length);
  try {
    Module.HEAPU8.set(bytes, at);
    return fn(at);
  } finally {
    Module._free(at);
  }
}
