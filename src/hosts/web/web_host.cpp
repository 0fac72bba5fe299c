#include "hosts/web/web_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "hosts/common/view/palette.h"
#include "hosts/web/dom_keys.h"
#include "hosts/web/page_bridge.h"
#include "machine/display_card.h"
#include "machine/idle_watch.h"

namespace zed {

namespace {

// While the game draws or computes without waiting, the page still gets its turn this
// often, to show the picture and take input.
constexpr double yieldInterval = 1.0 / 60;
// Drawing that runs ahead of its pace by less than this goes on; a browser timer is
// not finer than a few milliseconds.
constexpr double smallestPause = 0.004;

}  // namespace

WebHost::WebHost(const PageOptions& options) : options_(options), look_(options.look) {}

WebHost::~WebHost() = default;

void WebHost::attach(const Framebuffer& display) {
  display_ = &display;
  markDirty();
}

// --- calls of the game -------------------------------------------------------------

void WebHost::displayChanged() {
  markDirty();
  if (const double pause = paceOnDrawing(pace_); pause > 0) {
    const double now = elapsed();
    paceUntil_ = std::max(paceUntil_, now) + pause;
    if (paceUntil_ - now >= smallestPause) {
      yieldFor(paceUntil_ - now);
      return;
    }
  }
  yieldIfLong();
}

double WebHost::timeOfDay() {
  paceOnOther(pace_);
  yieldIfLong();
  return localTime_.read();
}

void WebHost::collectKeys(KeyBuffer& buffer) {
  pendingKeys_.deliverTo(buffer);
  if (!buffer.empty()) {
    paceOnOther(pace_);
    return;
  }
  if (const double pause = paceOnEmptyPoll(pace_); pause > 0) {
    const double now = elapsed();
    paceUntil_ = std::max(paceUntil_, now) + pause;
    if (paceUntil_ - now >= smallestPause) yieldFor(paceUntil_ - now);
  } else {
    yieldIfLong();
  }
  pendingKeys_.deliverTo(buffer);
}

void WebHost::wait(const Wait& wait, KeyBuffer& buffer) {
  if (wait.until) waitUntil(*wait.until, buffer);
  else idle(wait.quietStep ? wait.quietStep : wait.clockStep, buffer, wait.keyEnds);
}

void WebHost::waitUntil(double until, KeyBuffer& buffer) {
  paceOnOther(pace_);
  const double now = elapsed();
  WaitEnd end(now, until - now);
  for (;;) {
    pendingKeys_.deliverTo(buffer);
    const double left = end.left(elapsed());
    if (left <= 0) return;
    yieldFor(left);
  }
}

// A key ends the sleep only when the game waits for one: a timed wait that reads no
// keys would otherwise find the key still waiting on every read, and never sleep.
void WebHost::idle(std::optional<double> clockStep, KeyBuffer& buffer, bool keyEnds) {
  paceOnOther(pace_);
  pendingKeys_.deliverTo(buffer);
  if (keyEnds && !buffer.empty()) return;
  const double sleep = idleSeconds(clockStep, localTime_.read());
  if (sleep <= 0) return;
  WaitEnd end(elapsed(), sleep);
  // The page also wakes the wait when the canvas must be drawn again; only the time, or
  // a key the game waits for, ends it.
  for (;;) {
    const double left = end.left(elapsed());
    if (left <= 0) return;
    yieldFor(left);
    pendingKeys_.deliverTo(buffer);
    if (keyEnds && !buffer.empty()) return;
  }
}

void WebHost::startTone(int frequency, double ticks) {
  const double seconds = toneSeconds(ticks);
  paceOnOther(pace_);
  const double now = elapsed();
  tones_.push_back({now, frequency, seconds});
  const bool follows = toneFollows(now, toneEnd_);
  toneEnd_ = now + seconds;
  const int rate = options_.mute ? 0 : page::audioSampleRate();
  if (!follows) wave_ = SquareWave{};  // the last tone's own fade has played
  if (rate <= 0) return;
  const ToneBlock block = toneBlock(wave_, frequency, seconds, rate);
  if (block.toneSamples <= 0) return;
  page::playToneBlock(block.samples.data(), static_cast<int>(block.samples.size()),
                      static_cast<int>(block.toneSamples), follows);
}

// --- for the page ------------------------------------------------------------------

bool WebHost::takeDomKey(const char* key) {
  const std::vector<KeyCode> codes = keysForDomKey(key != nullptr ? key : "");
  for (const KeyCode& code : codes) pendingKeys_.add(code);
  return !codes.empty();
}

bool WebHost::takeButton(const char* name) {
  const KeyCode code = keyNamed(name != nullptr ? name : "");
  if (code.empty()) return false;
  pendingKeys_.add(code);
  return true;
}

void WebHost::setLook(Look look) {
  if (look == look_) return;
  look_ = look;
  dirty_ = true;  // shown anew in the new look at the next chance
}

const std::string& WebHost::tonesJson() {
  tonesJson_ = "[";
  char item[96];
  for (std::size_t i = 0; i < tones_.size(); ++i) {
    std::snprintf(item, sizeof item, "%s{\"time\":%.6f,\"frequency\":%d,\"seconds\":%.6f}", i == 0 ? "" : ",",
                  tones_[i].time, tones_[i].frequency, tones_[i].seconds);
    tonesJson_ += item;
  }
  tonesJson_ += "]";
  return tonesJson_;
}

// --- keys and the picture ------------------------------------------------------------

void WebHost::markDirty() { dirty_ = true; }

void WebHost::yieldIfLong() {
  if (elapsed() - lastYield_ >= yieldInterval) yieldFor(0);
}

void WebHost::yieldFor(double seconds) {
  present();
  page::wait(std::isinf(seconds) ? -1.0 : std::max(0.0, seconds) * 1000);
  lastYield_ = elapsed();
}

void WebHost::present() {
  if (display_ == nullptr) return;
  const int resets = page::canvasResets();
  const Size output{page::canvasWidth(), page::canvasHeight()};
  if (output.width <= 0 || output.height <= 0) return;
  const bool reset = resets != canvasResets_;
  if (!dirty_ && !reset) return;
  dirty_ = false;
  canvasResets_ = resets;
  const RowSpan rows = updateShownView(shown_, renderPicture(*display_), shownColours(*display_), look_,
                                       Aspect::fourThree, PixelOrder::rgbaBytes, output, reset);
  if (!rows.empty())
    page::showRows(reinterpret_cast<const std::uint8_t*>(shown_.pixels.words.data()), output.width, rows.first,
                   rows.last);
}

}  // namespace zed
