// The page around the game: arguments from the address, the save folder on IndexedDB, the
// loading bar, sound after the first touch, the sideways hint, the phone's back button, the
// screen after the game ends and offline play.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  const fill = document.getElementById("fill");
  const loading = document.getElementById("loading");
  const turn = document.getElementById("turn");
  const ended = document.getElementById("ended");

  // ?scene=GameScene&width=960 becomes "--scene GameScene --width 960"; a key alone is a flag.
  // The window is the canvas (the viewport's safe area) unless the address sets its size.
  const query = new URLSearchParams(location.search);
  const args = [];
  query.forEach(function (value, key) {
    args.push("--" + key);
    if (value !== "") args.push(value);
  });
  const area = canvas.getBoundingClientRect();
  if (!query.has("width")) args.push("--width", String(Math.round(area.width) || window.innerWidth));
  if (!query.has("height")) args.push("--height", String(Math.round(area.height) || window.innerHeight));

  const Module = {
    canvas: canvas,
    arguments: args,
    // The save folder is read from IndexedDB before main opens the store there.
    preRun: [function () {
      FS.mkdir("/save");
      FS.mount(IDBFS, {}, "/save");
      Module.addRunDependency("farecity-saves");
      FS.syncfs(true, function (err) {
        if (err) console.warn("farecity: no saved games could be read", err);
        Module.removeRunDependency("farecity-saves");
      });
    }],
    // Emscripten reports the data download as "Downloading data... (done/total)".
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
      if (text) status.textContent = text.replace(/\s*\(.*\)/, "") || "Loading…";
    },
    onRuntimeInitialized: function () {
      fill.style.width = "100%";
    },
    // The first frame drawn: the loading bar goes, and the moment is kept for the benchmark.
    postRun: [function () {
      requestAnimationFrame(function () {
        loading.style.display = "none";
        window.farecityFirstFrame = performance.now();
      });
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };
  window.Module = Module;

  // Browsers start sound only after a gesture; a phone's tap ends in touchend or pointerup,
  // and sends no mousedown once the game takes the touch.
  function resumeSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== "running") context.resume();
  }
  ["touchend", "pointerup", "keydown", "mousedown"].forEach(function (name) {
    document.addEventListener(name, resumeSound, { capture: true, passive: true });
  });

  // The scenes played at the wheel or walking the streets want the phone sideways.
  const sideways = { GameScene: true, WorkScene: true, Playground: true, Camp: true };
  function scene() {
    if (!Module.calledRun || !Module._fc_scene) return "";
    return Module.UTF8ToString(Module._fc_scene());
  }
  // A tap plays on upright (a phone whose rotation is locked has no other way on); turned
  // sideways and back, the hint shows again.
  let playUpright = false;
  setInterval(function () {
    const upright = window.innerHeight > window.innerWidth;
    if (!upright) playUpright = false;
    turn.classList.toggle("shown", upright && !playUpright && !!sideways[scene()] && !ended.classList.contains("shown"));
  }, 500);
  turn.addEventListener("click", function () {
    playUpright = true;
    turn.classList.remove("shown");
  });

  // A phone's back button (or gesture) does what Escape does, the pause menu, instead of leaving
  // the game; pressed in the pause menu it resumes, and the next one leaves the page. The entry
  // it goes back over is added after a touch: a browser skips one added without a gesture.
  let backHeld = false;
  function holdBack() {
    if (backHeld || !Module.calledRun) return;
    backHeld = true;
    history.pushState({ farecity: true }, "");
  }
  ["touchend", "pointerup", "keydown"].forEach(function (name) {
    document.addEventListener(name, holdBack, { capture: true, passive: true });
  });
  window.addEventListener("popstate", function () {
    if (!backHeld) return;
    backHeld = false;
    const paused = Module._fc_paused && Module._fc_paused();
    if (Module._fc_escape) Module._fc_escape();
    if (!paused) holdBack();
  });

  // The game ended (Quit): a tap starts it again rather than leaving a still picture.
  Module.farecityEnded = function () {
    turn.classList.remove("shown");
    ended.classList.add("shown");
  };
  ended.addEventListener("click", function () { location.reload(); });

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("service-worker.js").catch(function (err) {
        console.warn("farecity: no offline play", err);
      });
    });
  }
})();
