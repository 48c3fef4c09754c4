// Page-side helpers of the web game, loaded before the game's own script.
//  - Browsers keep a page's audio suspended until the player first taps, clicks or presses a key:
//    at the first such gesture every audio context the game made is resumed.
//  - The loading text stays in both languages with the data's progress; a game that cannot start
//    (or stops) says so there instead of loading for ever.
//  - The player's own files (settings, progress, the session) live in the game's folder /user,
//    kept in the browser's IndexedDB: read back before the game starts, written back shortly
//    after each change and at once when the page is hidden or left.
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

  var LOADING = "Loading… / กำลังโหลด…";
  function status(text) {
    var s = document.getElementById("status");
    if (!s || window.__tlPage.failed) return;
    s.textContent = text;
    s.style.display = "flex";
  }
  // Emscripten reports "Downloading data... (loaded/total)", then "Running...", then "".
  window.torluneStatus = function (text) {
    var m = /\((\d+)\/(\d+)\)/.exec(text || "");
    if (m && +m[2] > 0) status(LOADING + " " + Math.floor((100 * m[1]) / m[2]) + "%");
  };
  window.torluneFailed = function () {
    status(window.__tlPage.firstFrame
        ? "The game stopped. Reload the page to play again. / เกมหยุดทำงาน โหลดหน้าใหม่เพื่อเล่นต่อ"
        : "The game could not start. Reload the page or try another browser. / เริ่มเกมไม่สำเร็จ ลองโหลดหน้าใหม่หรือใช้เบราว์เซอร์อื่น");
    window.__tlPage.failed = true;
  };
  // Before the first frame any uncaught error means the start failed (a browser without shared
  // memory, a host without the isolation headers, a file that did not load).
  window.addEventListener("error", function () {
    if (!window.__tlPage.firstFrame) window.torluneFailed();
  });

  var USER_DIR = "/user";
  window.torluneUserFiles = function (Module) {
    var FS = Module.FS, IDBFS = FS && FS.filesystems && FS.filesystems.IDBFS;
    Module.ENV.TORLUNE_USER_DIR = USER_DIR;
    var files = (window.__tlPage.userFiles = { loaded: false, saves: 0 });
    try {
      FS.mkdir(USER_DIR);
      FS.mount(IDBFS, {}, USER_DIR);
    } catch (e) {
      files.error = String(e);  // the files last for this visit only
      return;
    }
    var timer = 0, busy = false, again = false;
    function save() {
      clearTimeout(timer);
      timer = 0;
      if (busy) return void (again = true);
      busy = true;
      FS.syncfs(false, function (err) {
        busy = false;
        files.saves++;
        if (err) files.error = String(err);
        if (again) {
          again = false;
          save();
        }
      });
    }
    // Writes come in bursts and are saved together; a removal (the session's at a sign-out) is
    // saved at once, so a page closed right after it cannot bring the file back.
    function changed(path, now) {
      if (typeof path !== "string" || path.indexOf(USER_DIR + "/") !== 0) return;
      if (now) save();
      else if (!timer) timer = setTimeout(save, 250);
    }
    // Every change to a file goes through these: a file closed after writing, removed or renamed.
    function watch(name, pathOf, now) {
      var original = FS[name];
      FS[name] = function () {
        var result = original.apply(this, arguments);
        changed(pathOf.apply(null, arguments), now);
        return result;
      };
    }
    function onHide() {
      if (timer) save();
    }
    // A storage that never answers holds the start a few seconds at most.
    var started = false;
    function start() {
      if (started) return;
      started = true;
      Module.removeRunDependency("torlune-user-files");
    }
    Module.addRunDependency("torlune-user-files");
    setTimeout(start, 3000);
    FS.syncfs(true, function (err) {
      if (err) files.error = String(err);
      files.loaded = true;
      watch("close", function (stream) { return stream && (stream.flags & 3) !== 0 ? stream.path : null; });
      watch("unlink", function (path) { return path; }, true);
      watch("rmdir", function (path) { return path; }, true);
      watch("rename", function (from, to) { return to; });
      document.addEventListener("visibilitychange", function () { if (document.visibilityState === "hidden") onHide(); });
      window.addEventListener("pagehide", onHide);
      start();
    });
  };
})();
