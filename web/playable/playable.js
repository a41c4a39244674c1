// The playable ad's page, all in one file: the game's WebAssembly, its script and the data it plays
// are stored in the page gzip-compressed and base64-encoded, and unpacked with the browser's own
// DecompressionStream; nothing is fetched. Inside an MRAID container (window.mraid) the game starts
// once the container's state is no longer "loading" (its "ready" event), and while the container
// says the ad is not viewable the frame loop is held and the sound muted, until the next change.
// The game keeps nothing: it runs with an in-memory store. Tools and tests get `window.piecewise`
// as in the web build: ready (first frame drawn), trace (every trace line), frame(), state(),
// uiPoint(name), nextPiece(), audioState(), and viewable().
(function () {
  'use strict';
  var config = JSON.parse(document.getElementById('pw-config').textContent);
  var canvas = document.getElementById('canvas');
  var container = window.mraid && typeof window.mraid.addEventListener === 'function' ? window.mraid : null;
  var resolveReady;
  var frames = 0;
  var started = false;
  var viewable = true;
  var heldFrame = null;
  var requestFrame = window.requestAnimationFrame.bind(window);

  var api = {
    ready: new Promise(function (resolve) { resolveReady = resolve; }),
    trace: [],
    firstFrameMs: null,
    stopped: false,
    exitCode: null,
    error: null,
    frame: function () { return running() ? Module._pw_frame() : 0; },
    state: function () { return running() ? Module.UTF8ToString(Module._pw_state()) : 'None'; },
    uiPoint: function (name) { return running() ? toPage(Module.ccall('pw_ui_point', 'string', ['string'], [String(name)])) : null; },
    nextPiece: function () { return running() ? toPage(Module.UTF8ToString(Module._pw_next_piece())) : null; },
    audioState: function () { var c = audioContext(); return c ? c.state : 'none'; },
    viewable: function () { return viewable; },
  };
  window.piecewise = api;

  function running() { return !!(window.Module && Module.calledRun); }

  function toPage(json) {
    var p = json ? JSON.parse(json) : null;
    if (!p) return null;
    var r = canvas.getBoundingClientRect();
    p.x += r.left;
    p.y += r.top;
    return p;
  }

  function audioContext() {
    try { return (typeof AL !== 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx : null; } catch (e) { return null; }
  }

  function fail(why) {
    api.error = why;
    if (window.console) console.error('piecewise: ' + why);
  }

  function bytesOf(id) {
    var text = document.getElementById(id).textContent.replace(/\s+/g, '');
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function inflate(id) {
    var stream = new Blob([bytesOf(id)]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }

  // The data pack: a little-endian 32-bit length, a JSON index [{path, size}] of that length, then
  // the files' bytes in the index's order.
  function unpackFiles(buffer) {
    var view = new DataView(buffer);
    var length = view.getUint32(0, true);
    var index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, length)));
    var at = 4 + length;
    return index.map(function (f) {
      var bytes = new Uint8Array(buffer, at, f.size);
      at += f.size;
      return { path: f.path, bytes: bytes };
    });
  }

  // The frame loop runs on animation frames: while the ad is hidden the next one is held back.
  window.requestAnimationFrame = function (callback) {
    if (viewable) return requestFrame(callback);
    heldFrame = callback;
    return 0;
  };

  function setViewable(value) {
    value = !!value;
    if (value === viewable) return;
    viewable = value;
    if (running()) Module._pw_playable_set_viewable(value ? 1 : 0);
    var c = audioContext();
    if (c) { if (value) c.resume(); else c.suspend(); }
    if (value && heldFrame) {
      var callback = heldFrame;
      heldFrame = null;
      requestFrame(callback);
    }
  }

  if (container) {
    container.addEventListener('viewableChange', function (value) {
      setViewable(value === undefined ? container.isViewable() : value);
    });
  }

  // Browsers start sound only from a user's gesture.
  ['touchend', 'pointerup', 'mouseup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, function () {
      var c = audioContext();
      if (viewable && c && c.state !== 'running') c.resume();
    }, { capture: true, passive: true });
  });

  function start(wasm, script, files) {
    window.Module = {
      canvas: canvas,
      arguments: config.args,
      wasmBinary: new Uint8Array(wasm),
      piecewiseTrace: true,
      noImageDecoding: true,
      noAudioDecoding: true,
      // The web build's own data file is not fetched: an empty stand-in of its size is handed over,
      // and its files are replaced by the pack's before the game starts.
      getPreloadedPackage: function (name, size) { return new ArrayBuffer(size); },
      onRuntimeInitialized: function () {
        config.replaces.forEach(function (path) { try { FS.unlink(path); } catch (e) {} });
        files.forEach(function (f) {
          var dir = f.path.substring(0, f.path.lastIndexOf('/'));
          if (dir) FS.createPath('/', dir.substring(1), true, true);
          FS.writeFile(f.path, f.bytes);
        });
      },
      piecewiseTraceLine: function (line) { api.trace.push(line); },
      piecewiseFrameDrawn: function () {
        if (frames++ > 0) return;
        api.firstFrameMs = Math.round(performance.now());
        if (!viewable) Module._pw_playable_set_viewable(0);
        resolveReady(true);
      },
      piecewiseStopped: function (code) { api.stopped = true; api.exitCode = code; },
      piecewiseFailed: function (why) { fail('the game could not start: ' + why); },
      onAbort: function (what) { fail('the game stopped: ' + what); },
    };
    var element = document.createElement('script');
    element.textContent = new TextDecoder().decode(script);
    document.body.appendChild(element);
  }

  function startOnce(parts) {
    if (started) return;
    started = true;
    if (container && typeof container.isViewable === 'function') viewable = !!container.isViewable();
    start(parts[0], parts[1], unpackFiles(parts[2]));
  }

  if (!window.WebGL2RenderingContext) { fail('this browser has no WebGL2'); return; }
  if (typeof DecompressionStream === 'undefined') { fail('this browser cannot unpack the game'); return; }
  Promise.all([inflate('pw-wasm'), inflate('pw-script'), inflate('pw-data')]).then(function (parts) {
    // Inside an ad container the game waits until the container is ready.
    if (!container || typeof container.getState !== 'function' || container.getState() !== 'loading') {
      startOnce(parts);
      return;
    }
    container.addEventListener('ready', function onReady() {
      if (typeof container.removeEventListener === 'function') container.removeEventListener('ready', onReady);
      startOnce(parts);
    });
  }).catch(function (e) { fail('the game could not be unpacked: ' + e.message); });
})();
