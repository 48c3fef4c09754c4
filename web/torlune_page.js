// Page-side helpers of the web game, loaded before the game's own script.
//  - Browsers keep a page's audio suspended until the player first taps, clicks or presses a key:
//    at the first such gesture every audio context the game made is resumed.
//  - The game evaluates the rest of its page-side scripts itself (session mirror, sign-in pop-up,
//    keyboard and wake-lock bridge, update signature); this file holds only what must be in place
//    before the game starts.
(function () {
  window.__tlPage = { loaded: Date.now() };
  var resumed = false;
  function resumeAudio() {
    var sdl = window.Module && (Module.SDL2 || Module["SDL2"]);
    var ctx = sdl && sdl.audioContext;
    if (!ctx) return;  // the game has not opened its audio yet: try again at the next gesture
    if (ctx.state === "suspended" && ctx.resume) ctx.resume().catch(function () {});
    if (!resumed) {
      resumed = true;
      window.__tlPage.audioResumed = Date.now();
    }
  }
  ["pointerdown", "touchend", "mousedown", "keydown"].forEach(function (name) {
    window.addEventListener(name, resumeAudio, { capture: true, passive: true });
  });
})();
