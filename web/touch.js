//# allFunctionsCalledOnLoad
// (The line above has Chromium compile this whole script while it loads,
// away from the page's main thread: see web/compile_hint.js.)
// The touch controls: a pad that steers in the eight directions and buttons
// for the next game, pause, ending the run and full screen. They show on a
// device with a touch screen and press the game's keys through the page, as
// the keyboard does. Each finger is its own pointer, so one thumb steers
// while the other presses a button.
//   swerveTouch.attach({pressKey(code, pressed), toggleFullScreen(), layoutChanged()})
var swerveTouch = (function () {
  'use strict';

  var root = document.documentElement;
  var pad = document.getElementById('steer');
  var page = null; // what attach() was given

  // The arrows each sector of the pad holds, counter-clockwise from the
  // right; two arrows held together steer along the diagonal.
  var SectorKeys = [
    ['ArrowRight'], ['ArrowUp', 'ArrowRight'], ['ArrowUp'], ['ArrowUp', 'ArrowLeft'],
    ['ArrowLeft'], ['ArrowDown', 'ArrowLeft'], ['ArrowDown'], ['ArrowDown', 'ArrowRight'],
  ];
  // A touch this near the middle of the pad, as a share of its half-width,
  // steers nowhere.
  var DeadCentre = 0.2;

  function showControls() {
    if (root.classList.contains('touch')) return;
    root.classList.add('touch');
    if (page) page.layoutChanged();
  }

  // --- Steering ---

  // Every finger the page hears of, by pointer: where it is and whether it
  // has been on the pad. A finger steers once it is on the pad, whether it
  // came down there or slid onto it from anywhere on the page, and then
  // steers from the pad's middle toward wherever it goes, past the rim too,
  // until it lifts. One finger steers at a time; when it lifts, another
  // finger on the pad takes over.
  var fingers = {}; // by pointerId: {x, y}
  var steeringPointer = null; // the finger that steers
  var steeringKeys = []; // the arrows the pad holds

  function padGeometry() {
    var box = pad.getBoundingClientRect();
    var half = box.width / 2;
    return {x: box.left + half, y: box.top + box.height / 2, radius: half};
  }

  function isOnPad(finger) {
    var middle = padGeometry();
    var dx = finger.x - middle.x, dy = finger.y - middle.y;
    return dx * dx + dy * dy <= middle.radius * middle.radius;
  }

  // The arrows toward a point from the pad's middle, wherever the point is;
  // none from its dead centre.
  function keysToward(x, y) {
    var middle = padGeometry();
    var dx = x - middle.x, dy = middle.y - y;
    if (dx * dx + dy * dy < DeadCentre * DeadCentre * middle.radius * middle.radius) return [];
    var sector = Math.round(Math.atan2(dy, dx) / (Math.PI / 4)) & 7;
    return SectorKeys[sector];
  }

  // The game reads one key a frame and holds each arrow on its own: the new
  // arrows are pressed before the old ones are let go, so a change of
  // direction never passes through a frame with none held.
  function steer(keys) {
    keys.forEach(function (key) {
      if (steeringKeys.indexOf(key) < 0) page.pressKey(key, true);
    });
    steeringKeys.forEach(function (key) {
      if (keys.indexOf(key) < 0) page.pressKey(key, false);
    });
    steeringKeys = keys;
  }

  // The knob follows the finger, held inside the rim.
  function steerToward(finger) {
    var middle = padGeometry();
    var dx = finger.x - middle.x, dy = finger.y - middle.y;
    var distance = Math.sqrt(dx * dx + dy * dy);
    var scale = distance > middle.radius ? middle.radius / distance : 1;
    pad.style.setProperty('--knob-x', dx * scale + 'px');
    pad.style.setProperty('--knob-y', dy * scale + 'px');
    steer(keysToward(finger.x, finger.y));
  }

  function startSteering(pointerId) {
    steeringPointer = pointerId;
    steerToward(fingers[pointerId]);
  }

  function stopSteering() {
    steeringPointer = null;
    pad.style.removeProperty('--knob-x');
    pad.style.removeProperty('--knob-y');
    steer([]);
  }

  function noteFinger(event) {
    var finger = fingers[event.pointerId] || (fingers[event.pointerId] = {});
    finger.x = event.clientX;
    finger.y = event.clientY;
    return finger;
  }

  // A touch on a control is the page's own, and says so as it starts: until
  // a page prevents a touch's default, Chromium holds back its timers, the
  // game's frames among them, for about 100 ms after the finger comes down,
  // waiting to see whether the touch turns into a scroll. (The control's
  // pointer events still come; only its mouse events and clicks do not.)
  // A touch Chromium already sends as one that cannot be cancelled (it
  // does so for every touch once the page has been in full screen) holds
  // nothing back, and there is nothing to claim.
  function claimTouches(element) {
    element.addEventListener('touchstart', function (event) {
      if (event.cancelable) event.preventDefault();
    }, {passive: false});
    // Safari on iPhone and iPad starts its pinch zoom by a gesture event of
    // its own, whatever touch-action says: not over the game or a control.
    element.addEventListener('gesturestart', function (event) { event.preventDefault(); });
  }

  // Fingers are followed on the whole page: a touch's pointer events go to
  // the element it came down on, wherever it then moves, and bubble up.
  function attachPad() {
    claimTouches(pad);
    pad.addEventListener('pointerdown', function (event) {
      event.preventDefault();
    });
    window.addEventListener('pointerdown', function (event) {
      var finger = noteFinger(event);
      if (steeringPointer === null && isOnPad(finger)) startSteering(event.pointerId);
    });
    window.addEventListener('pointermove', function (event) {
      if (!(event.pointerId in fingers)) return; // a mouse moving with no button down
      var finger = noteFinger(event);
      if (event.pointerId === steeringPointer) steerToward(finger);
      else if (steeringPointer === null && isOnPad(finger)) startSteering(event.pointerId);
    });
    ['pointerup', 'pointercancel'].forEach(function (type) {
      window.addEventListener(type, function (event) {
        delete fingers[event.pointerId];
        if (event.pointerId !== steeringPointer) return;
        stopSteering();
        var next = Object.keys(fingers).filter(function (id) { return isOnPad(fingers[id]); })[0];
        if (next !== undefined) startSteering(Number(next));
      });
    });
  }

  // --- Buttons ---

  var heldButtons = []; // {release} of each button a finger holds

  // A button that holds a key while a finger is on it, as a key is held.
  // A click with no pointer behind it (the keyboard, an assistive tool)
  // presses and releases the key.
  function keyButton(button, key) {
    var pointer = null;
    var held = {release: function () {
      if (pointer === null) return;
      pointer = null;
      heldButtons.splice(heldButtons.indexOf(held), 1);
      page.pressKey(key, false);
    }};
    claimTouches(button);
    button.addEventListener('pointerdown', function (event) {
      event.preventDefault(); // no focus: Enter on the keyboard stays the game's
      if (pointer !== null) return;
      pointer = event.pointerId;
      button.setPointerCapture(event.pointerId);
      heldButtons.push(held);
      page.pressKey(key, true);
    });
    ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (type) {
      button.addEventListener(type, function (event) {
        if (event.pointerId === pointer) held.release();
      });
    });
    button.addEventListener('click', function (event) {
      if (event.detail !== 0) return;
      page.pressKey(key, true);
      page.pressKey(key, false);
    });
  }

  // Full screen needs a completed tap, so it acts on the click. Where the
  // browser allows none (an iPhone, a frame that may not), there is no
  // button.
  function attachFullScreen(button) {
    button.hidden = !document.fullscreenEnabled;
    button.addEventListener('click', function () { page.toggleFullScreen(); });
  }

  // --- Letting go ---

  // Whatever happens to the fingers the page no longer hears of, nothing
  // stays held.
  function letGoOfEverything() {
    fingers = {};
    if (steeringPointer !== null) stopSteering();
    heldButtons.slice().forEach(function (held) { held.release(); });
  }

  function attach(pageControls) {
    page = pageControls;
    attachPad();
    keyButton(document.getElementById('next-game'), 'Enter');
    keyButton(document.getElementById('pause'), 'KeyP');
    keyButton(document.getElementById('end'), 'Escape');
    attachFullScreen(document.getElementById('full-screen'));
    // A thumb resting on the game must not stall it either.
    claimTouches(document.getElementById('screen'));

    // (A page left for another is hidden first, so no pagehide listener:
    // adding one cost the page's start a millisecond.)
    window.addEventListener('blur', letGoOfEverything);
    document.addEventListener('visibilitychange', function () {
      if (document.hidden) letGoOfEverything();
    });

    // A coarse pointer says there is a touch screen; where the main pointer
    // is a mouse, the first touch on a screen that takes touches does.
    if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showControls();
    window.addEventListener('pointerdown', function (event) {
      if (event.pointerType === 'touch' && navigator.maxTouchPoints > 0) showControls();
    }, true);
  }

  return {attach: attach};
})();
