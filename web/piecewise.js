// The page's side of the web build: turns the query into the game's command-line options, shows the
// download's progress until the first frame, starts sound and full screen on the first touch, and
// gives tools and tests `window.piecewise`, which reads the game and never changes it:
//   ready        a Promise resolved when the first frame is drawn
//   trace        the trace's JSON lines, with ?trace=1 (each also written to the console)
//   frame()      the frame counter          state()       the game state's name ("Gameplay")
//   progress()   {level, currency}: the player's level index and currency as the game holds them
//   uiPoint(n)   {x, y}: CSS-pixel centre of the active UI element named n, or null
//   nextPiece()  {name, x, y}: a piece a solving order taps next, in CSS pixels, or null
//   audioState() the sound output's state: "running", "suspended", or "none"
// Query: autoplay=1 levels=N seed=S trace=1 remote-config=URL skip-loading-wait=1 debug=1 script=URL
// platform=ios.
(function () {
  'use strict';
  var query = new URLSearchParams(window.location.search);
  var on = function (name) { var v = query.get(name); return v !== null && v !== '0' && v !== 'false'; };
  var args = [];
  if (on('autoplay')) args.push('--autoplay');
  if (query.get('levels')) args.push('--levels', query.get('levels'));
  if (query.get('seed')) args.push('--seed', query.get('seed'));
  if (on('skip-loading-wait')) args.push('--skip-loading-wait');
  if (on('debug')) args.push('--debug');
  if (query.get('platform')) args.push('--platform', query.get('platform'));
  // Files the options name are fetched before the game starts and handed over as files.
  var files = [];
  if (query.get('script')) { files.push({ url: query.get('script'), path: '/page/script.txt' }); args.push('--script', '/page/script.txt'); }
  if (query.get('remote-config')) {
    files.push({ url: query.get('remote-config'), path: '/page/remote-config.json' });
    args.push('--remote-config', '/page/remote-config.json');
  }

  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var status = loading.querySelector('.status');
  var canvas = document.getElementById('canvas');
  var started = performance.now();
  var resolveReady;
  var frames = 0;

  var api = {
    ready: new Promise(function (resolve) { resolveReady = resolve; }),
    trace: [],
    firstFrameMs: null,
    stopped: false,
    exitCode: null,
    error: null,
    frame: function () { return Module.calledRun ? Module._pw_frame() : 0; },
    state: function () { return Module.calledRun ? Module.UTF8ToString(Module._pw_state()) : 'None'; },
    progress: function () { return Module.calledRun ? JSON.parse(Module.UTF8ToString(Module._pw_progress())) : null; },
    uiPoint: function (name) { return Module.calledRun ? toPage(Module.ccall('pw_ui_point', 'string', ['string'], [String(name)])) : null; },
    nextPiece: function () { return Module.calledRun ? toPage(Module.UTF8ToString(Module._pw_next_piece())) : null; },
    audioState: function () {
      var c = audioContext();
      return c ? c.state : 'none';
    },
  };
  window.piecewise = api;

  // A point in CSS pixels inside the canvas, moved to the page's viewport.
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

  function showStatus(text, fraction) {
    status.textContent = text;
    if (fraction !== undefined) fill.style.width = Math.round(100 * Math.max(0, Math.min(1, fraction))) + '%';
  }

  function fail(text) {
    api.error = text;
    loading.classList.remove('done');
    loading.classList.add('failed');
    showStatus(text, 1);
  }

  // Browsers start sound only from a user's gesture; a phone's browser also goes full screen then.
  var gestured = false;
  function firstGesture() {
    var c = audioContext();
    if (c && c.state !== 'running') c.resume();
    if (gestured) return;
    gestured = true;
    var el = document.documentElement;
    var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    if (coarse && el.requestFullscreen && !document.fullscreenElement) {
      el.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
    }
  }
  ['touchend', 'pointerup', 'mouseup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, firstGesture, { capture: true, passive: true });
  });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });

  window.Module = {
    canvas: canvas,
    arguments: args,
    piecewiseTrace: on('trace'),
    preRun: [function () {
      if (!files.length) return;
      FS.mkdir('/page');
      files.forEach(function (f) {
        addRunDependency('page:' + f.path);
        fetch(f.url).then(function (r) {
          if (!r.ok) throw new Error('status ' + r.status);
          return r.text();
        }).then(function (text) {
          FS.writeFile(f.path, text);
        }).catch(function (e) {
          console.error('piecewise: cannot fetch ' + f.url + ' (' + e.message + ')');
        }).finally(function () {
          removeRunDependency('page:' + f.path);
        });
      });
    }],
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) showStatus('Downloading… ' + Math.round(+m[1] / 1048576 * 10) / 10 + ' / ' + Math.round(+m[2] / 1048576 * 10) / 10 + ' MB', +m[1] / +m[2]);
      else if (text) showStatus(text.replace('...', '…'));
    },
    monitorRunDependencies: function (left) {
      if (left === 0) showStatus('Starting…', 1);
    },
    piecewiseTraceLine: function (line) {
      api.trace.push(line);
      console.log(line);
    },
    piecewiseFrameDrawn: function () {
      if (frames++ > 0) return;
      api.firstFrameMs = Math.round(performance.now() - started);
      loading.classList.add('done');
      resolveReady(true);
    },
    piecewiseStopped: function (code) {
      api.stopped = true;
      api.exitCode = code;
    },
    piecewiseFailed: function (why) { fail('The game could not start: ' + why); },
    onAbort: function (what) { fail('The game stopped: ' + what); },
  };
  window.addEventListener('error', function (e) { if (!api.firstFrameMs) fail('The game could not load: ' + e.message); });

  if (!window.WebGL2RenderingContext) {
    fail('This browser has no WebGL2, which the game needs.');
    return;
  }
  showStatus('Downloading…', 0);
  var script = document.createElement('script');
  script.src = 'game.js';
  script.async = true;
  document.body.appendChild(script);
})();
