// The page: loads the fonts and the module, gives the module its canvas, files and manifest,
// and turns the browser's events into the engine's (pointer, keys, visibility, size). Its
// tests find what is drawn where through window.pairly (see tree and find below).
(function () {
  'use strict';
  var manifest = JSON.parse(document.getElementById('pairly-manifest').textContent);
  var canvas = document.getElementById('pairly-canvas');
  var edit = document.getElementById('pairly-edit');
  var status = document.getElementById('pairly-status');
  var started = false;
  var syncing = false;
  var Module = window.Module = {
    canvas: canvas,
    pairlyManifest: manifest,
    locateFile: function (name) {
      if (name.endsWith('.wasm')) return manifest.module.wasm;
      if (name.endsWith('.worker.js')) return manifest.module.worker;
      if (name.endsWith('.data')) return manifest.module.data;
      return name;
    },
    mainScriptUrlOrBlob: manifest.module.js,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    preRun: [function () {
      // The device's private folder lives in IndexedDB, read in before the game starts.
      Module.FS.mkdir('/data');
      Module.FS.mount(Module.IDBFS, {}, '/data');
      Module.addRunDependency('pairly-data');
      Module.FS.syncfs(true, function (error) {
        if (error) console.warn('pairly: the saved files could not be read: ' + error);
        Module.removeRunDependency('pairly-data');
      });
      // The generated pictures and sounds by name: the engine asks whether one exists; the
      // page fetches them when they are drawn or played.
      var stub = function (folder, table, ext) {
        Object.keys(table).forEach(function (path) {
          var file = '/generated/' + folder + '/' + path + ext;
          Module.FS.mkdirTree(file.substring(0, file.lastIndexOf('/')));
          Module.FS.writeFile(file, '');
        });
      };
      stub('images', manifest.images, '.png');
      stub('sounds', manifest.sounds, '.wav');
    }],
    onRuntimeInitialized: function () {
      started = true;
      // Keeps the page's files for a start without a connection (sw.js).
      if (navigator.serviceWorker) navigator.serviceWorker.register('sw.js').catch(function () {});
      // Asks the browser not to clear the device's files when it runs short of space.
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
      status.style.display = 'none';
      resize();
      setInterval(flush, 2000);
    },
    // Every write of a device file is saved at once (see flush).
    pairlyFilesChanged: function () { flush(); },
    // The game ends itself only to be updated: the page saves and loads the newest build.
    pairlyQuit: function () {
      Module.FS.syncfs(false, function () { location.reload(); });
    },
    onAbort: function (what) {
      if (Module.pairlyWriteCrash) Module.pairlyWriteCrash('the game stopped: ' + what, new Error().stack);
      status.textContent = 'Pairly stopped. Reload the page to play again.';
      status.style.display = 'flex';
    },
  };

  // Written whole by IndexedDB, record by record: after each write of a device file, every 2 s,
  // and when the page hides.
  // A flush asked for while one runs comes after it: what changed meanwhile is saved too.
  var flushAgain = false;
  function flush() {
    if (!started) return;
    if (syncing) {
      flushAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('pairly: the files could not be saved: ' + error);
      if (flushAgain) {
        flushAgain = false;
        flush();
      }
    });
  }

  function resize() {
    var ratio = window.devicePixelRatio || 1;
    var width = Math.round(canvas.clientWidth * ratio), height = Math.round(canvas.clientHeight * ratio);
    if (width === 0 || height === 0) return;  // hidden while the phone stands upright
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    if (started) Module._pairly_web_invalidate();
  }
  window.addEventListener('resize', resize);
  if (window.matchMedia) {
    // A change of pixel ratio (zoom, another screen) is no resize event of its own.
    var watchRatio = function () {
      window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)').addEventListener('change', function () {
        resize();
        watchRatio();
      }, { once: true });
    };
    watchRatio();
  }

  function at(event) {
    var box = canvas.getBoundingClientRect(), ratio = window.devicePixelRatio || 1;
    return [(event.clientX - box.left) * ratio, (event.clientY - box.top) * ratio];
  }
  var firstTap = true;
  canvas.addEventListener('pointerdown', function (event) {
    if (!started || !event.isPrimary) return;
    if (firstTap) {
      firstTap = false;
      // Where the browser allows it: the whole screen, held in landscape.
      var root = document.documentElement;
      if (root.requestFullscreen && !document.fullscreenElement) {
        root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
          if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
        }).catch(function () {});
      }
      if (typeof Notification !== 'undefined' && Notification.permission === 'default' && Notification.requestPermission) {
        try { Notification.requestPermission().catch(function () {}); } catch (e) {}
      }
    }
    canvas.setPointerCapture(event.pointerId);
    var p = at(event);
    Module._pairly_web_pointer(0, p[0], p[1]);
    event.preventDefault();
  });
  canvas.addEventListener('pointermove', function (event) {
    if (!started || !event.isPrimary) return;
    var p = at(event);
    Module._pairly_web_pointer(1, p[0], p[1]);
  });
  var up = function (event) {
    if (!started || !event.isPrimary) return;
    var p = at(event);
    // A tap that ends on a text field gives the page's hidden field the focus now, while the
    // tap lasts: a phone shows its keyboard only then.
    if (Module._pairly_web_pointer(2, p[0], p[1])) {
      edit.style.display = 'block';
      edit.focus({ preventScroll: true });
    }
    event.preventDefault();
  };
  canvas.addEventListener('pointerup', up);
  canvas.addEventListener('pointercancel', up);
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  canvas.addEventListener('wheel', function (event) {
    if (!started) return;
    var p = at(event);
    Module._pairly_web_wheel(p[0], p[1], -event.deltaY / 100);
    event.preventDefault();
  }, { passive: false });

  var keys = { Escape: 1, BrowserBack: 1, ArrowLeft: 2, ArrowRight: 3, ArrowUp: 4, ArrowDown: 5, ' ': 6, Enter: 7 };
  window.addEventListener('keydown', function (event) {
    if (!started) return;
    var key = keys[event.key];
    if (!key) return;
    if (document.activeElement === edit && key !== 1 && key !== 7) return;  // the field's own keys
    if (!event.repeat || key !== 1) Module._pairly_web_key(key);
    event.preventDefault();
  });
  edit.addEventListener('input', function () {
    if (started) Module.ccall('pairly_web_text', null, ['string'], [edit.value]);
  });

  document.addEventListener('visibilitychange', function () {
    if (!started) return;
    Module._pairly_web_visible(document.hidden ? 0 : 1);
    if (document.hidden) flush();
  });
  window.addEventListener('pagehide', flush);

  // For the page's tests: the shown elements where they are drawn, in CSS pixels of the page.
  var ask = function (name, argument) {
    if (!started) return '';
    return argument === undefined ? Module.ccall(name, 'string', [], []) : Module.ccall(name, 'string', ['string'], [argument]);
  };
  var test = window.pairlyTest = {
    ready: function () { return started && (Module.pairlyFrames || 0) > 0; },
    frames: function () { return Module.pairlyFrames || 0; },
    screen: function () { return ask('pairly_web_screen'); },
    popup: function () { return ask('pairly_web_popup'); },
    inspect: function (path) { return started ? JSON.parse(ask('pairly_web_inspect', path)) : null; },
    wasmMemoryBytes: function () { return started ? Module.HEAPU8.buffer.byteLength : 0; },
    firstDraw: undefined,
    tree: function () {
      var ratio = window.devicePixelRatio || 1;
      var box = canvas.getBoundingClientRect();
      return JSON.parse(ask('pairly_web_tree') || '[]').map(function (e) {
        e.x = box.left + e.x / ratio; e.y = box.top + e.y / ratio; e.w /= ratio; e.h /= ratio;
        return e;
      });
    },
    // The shown element whose path ends with `suffix` ("btnAgree", "popupAgreement/btnAgree"),
    // with its centre; null when none is shown.
    find: function (suffix) {
      var found = null;
      test.tree().forEach(function (e) {
        if (e.path === suffix || e.path.endsWith('/' + suffix)) found = e;
      });
      if (found) { found.cx = found.x + found.w / 2; found.cy = found.y + found.h / 2; }
      return found;
    },
    // Saves the device's files now; resolves once they are in IndexedDB.
    flush: function () {
      return new Promise(function (resolve) {
        if (!started) return resolve();
        Module.FS.syncfs(false, function () { resolve(); });
      });
    },
  };
  window.pairly = test;

  // The fonts first: every text is measured with them.
  var faces = [new FontFace('DejaVu Sans', 'url(' + manifest.fonts.regular + ')', { weight: '400' }),
               new FontFace('DejaVu Sans', 'url(' + manifest.fonts.bold + ')', { weight: '700' })];
  Promise.all(faces.map(function (face) { return face.load(); })).then(function (loaded) {
    loaded.forEach(function (face) { document.fonts.add(face); });
  }).catch(function (error) {
    console.warn('pairly: fonts not loaded: ' + error);
  }).then(function () {
    if (typeof SharedArrayBuffer === 'undefined' || !window.crossOriginIsolated) {
      status.textContent = 'This page must be served cross-origin isolated (COOP/COEP headers) to play.';
      return;
    }
    var script = document.createElement('script');
    script.src = manifest.module.js;
    document.body.appendChild(script);
  });
})();
