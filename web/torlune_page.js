// Page-side helpers of the web game, loaded before the game's own script.
//  - Browsers keep a page's audio suspended until the player first taps, clicks or presses a key:
//    at the first such gesture every audio context the game made is resumed.
//  - The page fetches the game's files itself (torluneLoad): first it checks what the host must
//    provide (the isolation headers, then the data file's answer), and only then fetches the large
//    files, showing one figure for every byte of the script, the wasm and the data: a share of
//    their sizes (torlune_files.js, or the answers' own lengths), else the amount come so far. A
//    host at fault, a browser that lacks a feature and a file that did not arrive each get their
//    own text in both languages; a game that cannot start (or stops) says so there instead of
//    loading for ever. Once such a text shows, every download still running is stopped.
//  - The canvas's drawing buffer follows the size the page gives it, in device pixels, before each
//    frame: the game letterboxes its picture in whatever buffer it finds, so a phone held upright
//    gets a buffer of its own shape rather than one stretched to it.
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

  function fitCanvas() {
    var c = document.getElementById("canvas");
    if (c) {
      var ratio = window.devicePixelRatio || 1;
      var w = Math.max(1, Math.round(c.clientWidth * ratio)), h = Math.max(1, Math.round(c.clientHeight * ratio));
      if (c.width !== w || c.height !== h) {
        c.width = w;
        c.height = h;
      }
    }
    requestAnimationFrame(fitCanvas);
  }
  requestAnimationFrame(fitCanvas);

  var LOADING = "Loading… / กำลังโหลด…";
  var STARTING = "Starting / กำลังเริ่มเกม";
  var TEXTS = {
    isolation: "This site does not send the isolation headers the game needs (Cross-Origin-Opener-Policy and " +
        "Cross-Origin-Embedder-Policy, over HTTPS). The site's owner must add them; another browser will not help. / " +
        "เว็บไซต์นี้ไม่ได้ส่งส่วนหัวแยกหน้าเว็บ (Cross-Origin-Opener-Policy และ Cross-Origin-Embedder-Policy ผ่าน HTTPS) " +
        "ที่เกมต้องใช้ เจ้าของเว็บไซต์ต้องเพิ่มให้ การเปลี่ยนเบราว์เซอร์ไม่ช่วย",
    missing: "A game file is missing on this site (FILE). The site's owner must upload it. / " +
        "ไฟล์เกมบนเว็บไซต์นี้หายไป (FILE) เจ้าของเว็บไซต์ต้องอัปโหลดให้ครบ",
    host: "This site could not send a game file (FILE, error CODE). Reload the page later. / " +
        "เว็บไซต์นี้ส่งไฟล์เกมไม่ได้ (FILE, ข้อผิดพลาด CODE) โหลดหน้าใหม่ภายหลัง",
    network: "The game's files did not download. Check the connection and reload the page. / " +
        "ดาวน์โหลดไฟล์เกมไม่สำเร็จ ตรวจสอบการเชื่อมต่อแล้วโหลดหน้าใหม่",
    browser: "This browser cannot run the game: it lacks WebAssembly, WebGL 2 or shared memory. " +
        "Try a current Chrome, Edge, Firefox or Safari. / " +
        "เบราว์เซอร์นี้เล่นเกมไม่ได้ เพราะไม่รองรับ WebAssembly, WebGL 2 หรือหน่วยความจำร่วม " +
        "ลองใช้ Chrome, Edge, Firefox หรือ Safari รุ่นล่าสุด"
  };
  function status(text) {
    var s = document.getElementById("status");
    if (!s || window.__tlPage.failed) return;
    s.textContent = text;
    s.style.display = "flex";
  }
  // The downloads of the game's files, stopped together (null before they start, or in a browser
  // that cannot stop a download).
  var downloads = null;
  // Ends the start with `text`: it stays, whatever comes after, and the files still coming are
  // not waited for. The first fault is the one told.
  function fail(kind, text) {
    if (window.__tlPage.failed) return;
    status(text);
    window.__tlPage.failed = kind;
    if (downloads) downloads.abort();
  }
  // The runtime's own status lines ("Running...") add nothing to the page's.
  window.torluneStatus = function () {};
  window.torluneFailed = function () {
    fail("start", window.__tlPage.firstFrame
        ? "The game stopped. Reload the page to play again. / เกมหยุดทำงาน โหลดหน้าใหม่เพื่อเล่นต่อ"
        : "The game could not start. Reload the page or try another browser. / เริ่มเกมไม่สำเร็จ ลองโหลดหน้าใหม่หรือใช้เบราว์เซอร์อื่น");
  };
  // Before the first frame any uncaught error means the start failed.
  window.addEventListener("error", function () {
    if (!window.__tlPage.firstFrame) window.torluneFailed();
  });

  // What the game needs of the browser, and of the host: shared memory is given only to a page
  // served isolated (and over HTTPS, or from this machine).
  function hostOrBrowserFault() {
    if (typeof window.crossOriginIsolated === "boolean" && !window.crossOriginIsolated) return "isolation";
    var gl2 = typeof WebGL2RenderingContext !== "undefined";
    if (typeof WebAssembly !== "object" || !gl2 || typeof SharedArrayBuffer === "undefined" ||
        typeof Atomics === "undefined" || typeof fetch !== "function")
      return "browser";
    return null;
  }

  // Fetches `name`; `progress(bytes)` hears of each part of the body. Resolves with the answer's
  // body once it is in; rejects with {kind, text} when the host or the network failed (or the
  // downloads were stopped).
  function fetchFile(name, onHeaders, progress) {
    var options = { cache: "no-cache", credentials: "same-origin" };
    if (downloads) options.signal = downloads.signal;
    return fetch(name, options).catch(function () {
      throw { kind: "network", text: TEXTS.network };
    }).then(function (r) {
      if (!r.ok) {
        var missing = r.status === 404 || r.status === 410;
        throw { kind: missing ? "missing" : "host",
                text: (missing ? TEXTS.missing : TEXTS.host).replace(/FILE/g, name).replace(/CODE/g, r.status) };
      }
      // A compressed answer's Content-Length counts the compressed bytes, not the ones read.
      var length = r.headers.get("Content-Encoding") ? 0 : +(r.headers.get("Content-Length") || 0);
      onHeaders(length);
      if (!r.body || !r.body.getReader) return r.arrayBuffer().then(function (b) { progress(b.byteLength); return b; });
      var reader = r.body.getReader(), parts = [], size = 0;
      function next() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(size), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            return all.buffer;
          }
          parts.push(step.value);
          size += step.value.length;
          progress(step.value.length);
          return next();
        });
      }
      return next().catch(function () { throw { kind: "network", text: TEXTS.network }; });
    });
  }

  // Loads the game: the data file's answer first (a host without it is told so before the large
  // download), then the script and the wasm beside it. One figure counts every byte; it reaches
  // 100 % only when all three are in, and the text keeps moving until the first frame.
  window.torluneLoad = function (Module, files) {
    var page = window.__tlPage;
    var fault = hostOrBrowserFault();
    if (fault) return void fail(fault, TEXTS[fault]);
    var sizes = window.torluneFiles || {};
    if (typeof AbortController === "function") downloads = new AbortController();
    var load = (page.load = { loaded: 0, total: 0, files: {} });
    var names = [files.data, files.js, files.wasm];
    names.forEach(function (n) { load.files[n] = { size: +sizes[n] || 0, loaded: 0, done: false }; });
    // A share of the three files' sizes while every size is known (and below 100 until all three
    // are in); else the megabytes come so far, which keep moving where a share would stand still
    // (a compressed answer's length is not the size of what it unpacks to).
    function shown() {
      var total = 0, loaded = 0, all = true, known = true;
      names.forEach(function (n) {
        var f = load.files[n];
        known = known && (f.size > 0 || f.done);
        total += Math.max(f.size, f.loaded);
        loaded += f.loaded;
        all = all && f.done;
      });
      load.loaded = loaded;
      load.total = known ? total : 0;
      if (all) return status(LOADING + " 100%");
      if (!known) return status(LOADING + " " + (loaded / 1048576).toFixed(1) + " MB");
      status(LOADING + " " + Math.min(Math.floor((100 * loaded) / total), 99) + "%");
    }
    function one(name, onHeaders) {
      var f = load.files[name];
      return fetchFile(name, function (length) {
        if (!f.size) f.size = length;
        if (onHeaders) onHeaders();
        shown();
      }, function (bytes) {
        f.loaded += bytes;
        shown();
      }).then(function (body) {
        f.done = true;
        f.size = f.loaded;
        shown();
        return body;
      });
    }
    shown();
    var dataAnswered;
    var answered = new Promise(function (resolve) { dataAnswered = resolve; });
    var data = one(files.data, function () { dataAnswered(); });
    // The script and the wasm only once the host has answered for the data file.
    var rest = Promise.race([answered, data]).then(function () {
      return Promise.all([one(files.js), one(files.wasm)]);
    });
    Promise.all([data, rest]).then(function (bodies) {
      var dataBody = bodies[0], script = bodies[1][0], wasm = bodies[1][1];
      Module.wasmBinary = wasm;
      Module.getPreloadedPackage = function () { return dataBody; };
      // The threads load the same script from the copy in memory.
      var blob = new Blob([script], { type: "text/javascript" });
      Module.mainScriptUrlOrBlob = blob;
      var dots = 0;
      var ticker = setInterval(function () {
        if (page.firstFrame || page.failed) return void clearInterval(ticker);
        dots = (dots % 3) + 1;
        status(STARTING + "...".slice(0, dots));
      }, 300);
      status(STARTING + ".");
      var tag = document.createElement("script");
      tag.src = URL.createObjectURL(blob);
      tag.onerror = function () { window.torluneFailed(); };
      document.body.appendChild(tag);
    }).catch(function (e) {
      if (e && e.kind) fail(e.kind, e.text);
      else window.torluneFailed();
    });
  };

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
