// The page's side of the browser backend (linked into the module as a JavaScript library):
// drawing a frame's commands on the canvas's 2D context, the pictures the browser decodes, the
// texts the canvas lays out in DejaVu Sans, WebAudio voices, links, the hidden text field a
// phone types into, the loop's scheduling, the backend client's fetches, notifications and the
// crash reports. Everything here runs on the page's main thread unless it says otherwise.
mergeInto(LibraryManager.library, {
  $PairlyPage__postset: 'PairlyPage.init();',
  $PairlyPage: {
    handles: [null],
    free: [],
    ctx: null,
    scratch: null,
    rafPending: 0,
    timer: 0,
    audio: null,
    sounds: {},
    voices: {},
    nextVoice: 1,
    edit: null,
    fetches: {},
    crash: null,
    init: function () {
      // The browser starts sound only after a touch: every touch lets a suspended sound go on.
      if (typeof document === 'undefined') return;
      var resume = function () {
        if (PairlyPage.audio && PairlyPage.audio.state === 'suspended') PairlyPage.audio.resume().catch(function () {});
      };
      document.addEventListener('pointerdown', resume, true);
      document.addEventListener('keydown', resume, true);
    },
    manifest: function () { return Module['pairlyManifest'] || { images: {}, sounds: {} }; },
    context: function () {
      if (!PairlyPage.ctx) PairlyPage.ctx = Module['canvas'].getContext('2d', { alpha: false });
      return PairlyPage.ctx;
    },
    keep: function (thing) {
      var id = PairlyPage.free.length ? PairlyPage.free.pop() : PairlyPage.handles.length;
      PairlyPage.handles[id] = thing;
      return id;
    },
    rgba: function (packed) {
      var r = (packed >>> 24) & 255, g = (packed >>> 16) & 255, b = (packed >>> 8) & 255, a = packed & 255;
      return 'rgba(' + r + ',' + g + ',' + b + ',' + (a / 255) + ')';
    },
    font: function (px, bold) { return (bold ? 'bold ' : '') + px + 'px "DejaVu Sans"'; },
    roundedPath: function (ctx, x, y, w, h, r) {
      ctx.beginPath();
      ctx.moveTo(x + r, y);
      ctx.arcTo(x + w, y, x + w, y + h, r);
      ctx.arcTo(x + w, y + h, x, y + h, r);
      ctx.arcTo(x, y + h, x, y, r);
      ctx.arcTo(x, y, x + w, y, r);
      ctx.closePath();
    },
    // A picture with its colours multiplied by a tint that is not white: made on a scratch
    // canvas (the tint kept to the picture's own pixels), then drawn like any picture.
    tinted: function (img, sx, sy, sw, sh, w, h, packed) {
      var s = PairlyPage.scratch || (PairlyPage.scratch = document.createElement('canvas'));
      if (s.width < w) s.width = w;
      if (s.height < h) s.height = h;
      var c = s.getContext('2d');
      c.globalCompositeOperation = 'copy';
      c.drawImage(img, sx, sy, sw, sh, 0, 0, w, h);
      c.globalCompositeOperation = 'multiply';
      c.fillStyle = PairlyPage.rgba((packed | 255) >>> 0);
      c.fillRect(0, 0, w, h);
      c.globalCompositeOperation = 'destination-in';
      c.drawImage(img, sx, sy, sw, sh, 0, 0, w, h);
      c.globalCompositeOperation = 'source-over';
      return s;
    },
    drawText: function (ctx, layout, x, y, w, packed) {
      ctx.font = PairlyPage.font(layout.px, layout.bold);
      ctx.fillStyle = PairlyPage.rgba(packed);
      ctx.textBaseline = 'top';
      for (var i = 0; i < layout.lines.length; ++i) {
        var line = layout.lines[i];
        var lx = x;
        if (layout.align === 1) lx = x + (w - line.width) / 2;
        if (layout.align === 2) lx = x + w - line.width;
        ctx.fillText(line.text, lx, y + i * layout.lineHeight + layout.px * 0.08);
      }
    },
    step: function (time) {
      PairlyPage.rafPending = 0;
      if (PairlyPage.timer) { clearTimeout(PairlyPage.timer); PairlyPage.timer = 0; }
      _pairly_web_step(time);
    },
    wrap: function (ctx, text, maxWidth) {
      var lines = [];
      var paragraphs = text.split('\n');
      for (var p = 0; p < paragraphs.length; ++p) {
        var words = paragraphs[p].split(' ');
        var line = '';
        for (var i = 0; i < words.length; ++i) {
          var candidate = line.length ? line + ' ' + words[i] : words[i];
          if (line.length && ctx.measureText(candidate).width > maxWidth) {
            lines.push(line);
            line = words[i];
          } else {
            line = candidate;
          }
        }
        lines.push(line);
      }
      return lines;
    },
  },

  pairly_canvas_width__deps: ['$PairlyPage'],
  pairly_canvas_width: function () { return Module['canvas'].width; },
  pairly_canvas_height: function () { return Module['canvas'].height; },

  pairly_play__deps: ['$PairlyPage'],
  pairly_play: function (commands, count) {
    var ctx = PairlyPage.context();
    var h = HEAP32, base = commands >> 2;
    ctx.save();
    ctx.save();
    for (var i = 0; i < count; ++i, base += 15) {
      var kind = h[base], packed = h[base + 2] >>> 0, handle = h[base + 3];
      var tx = h[base + 11], ty = h[base + 12], tw = h[base + 13], th = h[base + 14];
      switch (kind) {
        case 0:  // clear
          ctx.fillStyle = PairlyPage.rgba(packed);
          ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
          break;
        case 1:  // fill
          ctx.fillStyle = PairlyPage.rgba(packed);
          ctx.fillRect(tx, ty, tw, th);
          break;
        case 2: {  // copy: a picture or a text
          var thing = PairlyPage.handles[handle];
          if (!thing) break;
          var alpha = (packed & 255) / 255;
          if (alpha <= 0) break;
          ctx.globalAlpha = alpha;
          if (thing.kind === 'text') {
            PairlyPage.drawText(ctx, thing, tx, ty, tw, (packed | 255) >>> 0);
          } else if (thing.loaded) {
            var img = thing.img, nw = img.naturalWidth, nh = img.naturalHeight;
            var sx = 0, sy = 0, sw = nw, sh = nh;
            if (!h[base + 6]) {
              // A part of the picture as drawn at full height (a bar filled part way).
              var fullWidth = h[base + 10] * nw / nh;
              sx = h[base + 7] / fullWidth * nw;
              sw = Math.min(nw - sx, h[base + 9] / fullWidth * nw);
            }
            if ((packed >>> 8) === 0xFFFFFF) {
              ctx.drawImage(img, sx, sy, sw, sh, tx, ty, tw, th);
            } else {
              ctx.drawImage(PairlyPage.tinted(img, sx, sy, sw, sh, tw, th, packed), 0, 0, tw, th, tx, ty, tw, th);
            }
          }
          ctx.globalAlpha = 1;
          break;
        }
        case 3:  // clip
          ctx.restore();
          ctx.save();
          ctx.beginPath();
          ctx.rect(tx, ty, tw, th);
          ctx.clip();
          break;
        case 4:  // no clip
          ctx.restore();
          ctx.save();
          break;
        case 5:  // rounded fill
          ctx.fillStyle = PairlyPage.rgba(packed);
          PairlyPage.roundedPath(ctx, tx, ty, tw, th, h[base + 4]);
          ctx.fill();
          break;
        case 6: {  // soft shadow: only the shadow of a shape drawn far off the canvas
          var spread = h[base + 5], far = 100000;
          ctx.save();
          ctx.shadowColor = PairlyPage.rgba(packed);
          ctx.shadowBlur = spread;
          ctx.shadowOffsetX = far;
          ctx.shadowOffsetY = spread / 2;
          ctx.fillStyle = '#000';
          PairlyPage.roundedPath(ctx, tx - far, ty, tw, th, h[base + 4]);
          ctx.fill();
          ctx.restore();
          break;
        }
      }
    }
    ctx.restore();
    ctx.restore();
  },

  pairly_image__deps: ['$PairlyPage'],
  pairly_image: function (pathPointer) {
    var path = UTF8ToString(pathPointer);
    var entry = PairlyPage.manifest().images[path];
    if (!entry) return 0;
    var thing = { kind: 'image', img: new Image(), loaded: false, opaque: !!entry.opaque };
    thing.img.decoding = 'async';
    thing.img.onload = function () {
      thing.loaded = true;
      _pairly_web_invalidate();
    };
    thing.img.src = entry.url;
    return PairlyPage.keep(thing);
  },
  pairly_image_opaque__deps: ['$PairlyPage'],
  pairly_image_opaque: function (handle) {
    var thing = PairlyPage.handles[handle];
    return thing && thing.opaque ? 1 : 0;
  },

  pairly_text__deps: ['$PairlyPage'],
  pairly_text: function (textPointer, pixelSize, bold, align, boxWidth, boxHeight, size) {
    var text = UTF8ToString(textPointer);
    var ctx = PairlyPage.context();
    var px = pixelSize, lines, widths, lineHeight;
    // Wrapped to the box; what still does not fit is made smaller, down to a readable floor.
    for (;;) {
      ctx.font = PairlyPage.font(px, bold);
      lineHeight = Math.ceil(px * 1.17);
      lines = PairlyPage.wrap(ctx, text, boxWidth);
      widths = lines.map(function (line) { return ctx.measureText(line).width; });
      var widest = Math.max.apply(null, widths);
      if ((widest <= boxWidth && lines.length * lineHeight <= boxHeight) || px <= 8) break;
      px = Math.max(8, Math.floor(px * 0.92));
    }
    var layout = { kind: 'text', px: px, bold: !!bold, align: align, lineHeight: lineHeight, lines: [] };
    var width = 0;
    for (var i = 0; i < lines.length; ++i) {
      layout.lines.push({ text: lines[i], width: widths[i] });
      width = Math.max(width, widths[i]);
    }
    HEAP32[size >> 2] = Math.ceil(width);
    HEAP32[(size >> 2) + 1] = lines.length * lineHeight;
    return PairlyPage.keep(layout);
  },
  pairly_forget__deps: ['$PairlyPage'],
  pairly_forget: function (handle) {
    if (handle > 0 && PairlyPage.handles[handle]) {
      PairlyPage.handles[handle] = null;
      PairlyPage.free.push(handle);
    }
  },

  pairly_sound_play__deps: ['$PairlyPage'],
  pairly_sound_play: function (clipPointer, volume, loop) {
    var clip = UTF8ToString(clipPointer);
    var id = PairlyPage.nextVoice++;
    var entry = PairlyPage.manifest().sounds[clip];
    var AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!entry || !AudioContextType) return id;
    if (!PairlyPage.audio) PairlyPage.audio = new AudioContextType();
    var audio = PairlyPage.audio;
    var voice = { playing: true, gain: audio.createGain(), source: null };
    voice.gain.gain.value = volume;
    voice.gain.connect(audio.destination);
    PairlyPage.voices[id] = voice;
    var sound = PairlyPage.sounds[clip];
    if (!sound) {
      sound = PairlyPage.sounds[clip] = { buffer: null, waiting: [] };
      fetch(entry.url).then(function (r) { return r.arrayBuffer(); })
        .then(function (bytes) { return audio.decodeAudioData(bytes); })
        .then(function (buffer) {
          sound.buffer = buffer;
          sound.waiting.forEach(function (start) { start(); });
          sound.waiting = [];
        })
        .catch(function () { sound.waiting = []; });
    }
    var start = function () {
      if (!voice.playing) return;
      var source = audio.createBufferSource();
      source.buffer = sound.buffer;
      source.loop = !!loop;
      source.connect(voice.gain);
      source.onended = function () { voice.playing = false; delete PairlyPage.voices[id]; };
      voice.source = source;
      source.start();
    };
    if (sound.buffer) start(); else sound.waiting.push(start);
    return id;
  },
  pairly_sound_stop__deps: ['$PairlyPage'],
  pairly_sound_stop: function (id) {
    var voice = PairlyPage.voices[id];
    if (!voice) return;
    voice.playing = false;
    if (voice.source) try { voice.source.stop(); } catch (e) {}
    delete PairlyPage.voices[id];
  },
  pairly_sound_volume__deps: ['$PairlyPage'],
  pairly_sound_volume: function (id, volume) {
    var voice = PairlyPage.voices[id];
    if (voice) voice.gain.gain.value = volume;
  },
  pairly_sound_playing__deps: ['$PairlyPage'],
  pairly_sound_playing: function (id) { return PairlyPage.voices[id] && PairlyPage.voices[id].playing ? 1 : 0; },

  pairly_open_url: function (urlPointer) {
    var opened = window.open(UTF8ToString(urlPointer), '_blank');
    if (!opened) return 0;
    try { opened.opener = null; } catch (e) {}
    return 1;
  },

  pairly_edit_begin__deps: ['$PairlyPage'],
  pairly_edit_begin: function (x, y, w, h, password, textPointer) {
    var field = document.getElementById('pairly-edit');
    if (!field) return;
    var ratio = window.devicePixelRatio || 1;
    var box = Module['canvas'].getBoundingClientRect();
    field.type = password ? 'password' : (password === 0 ? 'text' : 'text');
    field.value = UTF8ToString(textPointer);
    field.style.left = (box.left + x / ratio) + 'px';
    field.style.top = (box.top + y / ratio) + 'px';
    field.style.width = (w / ratio) + 'px';
    field.style.height = (h / ratio) + 'px';
    field.style.display = 'block';
    if (document.activeElement !== field) field.focus({ preventScroll: true });
  },
  pairly_edit_end: function () {
    var field = document.getElementById('pairly-edit');
    if (!field) return;
    field.blur();
    field.style.display = 'none';
  },

  pairly_schedule__deps: ['$PairlyPage'],
  pairly_schedule: function (milliseconds) {
    var hidden = document.hidden;
    if (milliseconds <= 17 && !hidden) {
      if (PairlyPage.timer) { clearTimeout(PairlyPage.timer); PairlyPage.timer = 0; }
      if (!PairlyPage.rafPending) PairlyPage.rafPending = requestAnimationFrame(PairlyPage.step);
      return;
    }
    if (PairlyPage.rafPending) return;
    if (PairlyPage.timer) clearTimeout(PairlyPage.timer);
    // A hidden tab gets no animation frames: its frames come from the timer itself.
    PairlyPage.timer = setTimeout(function () {
      PairlyPage.timer = 0;
      if (document.hidden) PairlyPage.step(performance.now());
      else if (!PairlyPage.rafPending) PairlyPage.rafPending = requestAnimationFrame(PairlyPage.step);
    }, Math.max(0, Math.min(milliseconds, 2147483647)));
  },

  pairly_quit: function () {
    if (Module['pairlyQuit']) Module['pairlyQuit']();
    else location.reload();
  },

  // A device file was written: the page saves the folder to IndexedDB at once (coalesced with a
  // save already running) rather than at its next periodic save.
  pairly_files_changed__proxy: 'async',
  pairly_files_changed: function () {
    if (Module['pairlyFilesChanged']) Module['pairlyFilesChanged']();
  },

  pairly_drawn: function () {
    if (window['pairlyTest'] && window['pairlyTest']['firstDraw'] === undefined) window['pairlyTest']['firstDraw'] = performance.now();
    Module['pairlyFrames'] = (Module['pairlyFrames'] || 0) + 1;
  },

  // Runs on the main thread for the backend client's worker, which waits on `slot`.
  pairly_fetch__proxy: 'async',
  pairly_fetch__deps: ['$PairlyPage', 'malloc'],
  pairly_fetch: function (slot, connection, methodPointer, urlPointer, headersPointer, body, bodyLength, maxReply,
                          connectSeconds, readSeconds) {
    var method = UTF8ToString(methodPointer), url = UTF8ToString(urlPointer);
    var headers = {};
    UTF8ToString(headersPointer).split('\n').forEach(function (line) {
      var colon = line.indexOf(': ');
      if (colon > 0) headers[line.substring(0, colon)] = line.substring(colon + 2);
    });
    var payload = bodyLength > 0 || (body && method !== 'GET') ? HEAPU8.slice(body, body + bodyLength) : undefined;
    var controller = new AbortController();
    var state = { finished: false, slot: slot, controller: controller, timer: 0 };
    PairlyPage.fetches[connection] = state;
    var finish = function (status, bytes, failure) {
      if (state.finished) return;
      state.finished = true;
      clearTimeout(state.timer);
      if (PairlyPage.fetches[connection] === state) delete PairlyPage.fetches[connection];
      if (bytes && bytes.length) {
        var copy = _malloc(bytes.length);
        HEAPU8.set(bytes, copy);
        HEAP32[(slot >> 2) + 2] = copy;
        HEAP32[(slot >> 2) + 3] = bytes.length;
      }
      if (failure) {
        var text = stringToNewUTF8(failure);
        HEAP32[(slot >> 2) + 4] = text;
      }
      HEAP32[(slot >> 2) + 1] = status;
      Atomics.store(HEAP32, slot >> 2, 1);
      Atomics.notify(HEAP32, slot >> 2);
    };
    state.finish = finish;
    var waitFor = function (seconds, why) {
      clearTimeout(state.timer);
      state.timer = setTimeout(function () { controller.abort(); finish(0, null, why); }, seconds * 1000);
    };
    waitFor(connectSeconds + readSeconds, 'no answer within ' + (connectSeconds + readSeconds) + ' seconds');
    fetch(url, { method: method, headers: headers, body: payload, signal: controller.signal, cache: 'no-store',
                 credentials: 'same-origin', redirect: 'error' })
      .then(function (response) {
        var reader = response.body ? response.body.getReader() : null;
        var parts = [], total = 0;
        var read = function () {
          if (!reader) return finish(response.status, new Uint8Array(0), null);
          waitFor(readSeconds, 'the reply stopped for ' + readSeconds + ' seconds');
          return reader.read().then(function (chunk) {
            if (chunk.done) {
              var whole = new Uint8Array(total), at = 0;
              parts.forEach(function (part) { whole.set(part, at); at += part.length; });
              return finish(response.status, whole, null);
            }
            total += chunk.value.length;
            if (total > maxReply) {
              controller.abort();
              return finish(0, null, 'the reply is longer than ' + maxReply + ' bytes');
            }
            parts.push(chunk.value);
            return read();
          });
        };
        return read();
      })
      .catch(function (error) { finish(0, null, 'no connection: ' + (error && error.message ? error.message : error)); });
  },
  pairly_fetch_abort__deps: ['$PairlyPage'],
  pairly_fetch_abort: function (connection) {
    var state = PairlyPage.fetches[connection];
    if (!state) return;
    state.controller.abort();
    // At once: the waiting worker must not wait for a rejection the page delivers later.
    state.finish(0, null, 'the connection was stopped');
  },

  // Runs on the key store's own thread (a worker), in its event loop: answers the requests
  // the platform's key store puts in `request` (WebKeyStore.cpp) with WebCrypto.
  pairly_keystore_serve__deps: ['malloc'],
  pairly_keystore_serve: function (request) {
    var base = request >> 2;
    var keys = {};
    var bytesAt = function (pointer, length) { return HEAPU8.slice(pointer, pointer + length); };
    var give = function (bytes) {
      var copy = _malloc(Math.max(1, bytes.length));
      HEAPU8.set(bytes, copy);
      return copy;
    };
    var database = function () {
      return new Promise(function (resolve, reject) {
        var opening = indexedDB.open('pairly-keystore', 1);
        opening.onupgradeneeded = function () { opening.result.createObjectStore('keys'); };
        opening.onsuccess = function () { resolve(opening.result); };
        opening.onerror = function () { reject(opening.error); };
      });
    };
    // The key named `name`: the one kept, or a new one that cannot be exported, kept at once.
    // A record that is not such a key is replaced, and the answer says so.
    var keyFor = function (name) {
      if (keys[name]) return keys[name];
      keys[name] = database().then(function (db) {
        return new Promise(function (resolve, reject) {
          var reading = db.transaction('keys', 'readonly').objectStore('keys').get(name);
          reading.onerror = function () { reject(reading.error); };
          reading.onsuccess = function () {
            var kept = reading.result;
            if (kept && kept.algorithm && kept.algorithm.name === 'AES-GCM' && !kept.extractable) {
              return resolve({ key: kept, repaired: '' });
            }
            var repaired = kept === undefined ? '' : 'the kept key was no key of this store; a new one replaces it';
            crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false, ['encrypt', 'decrypt']).then(function (key) {
              var writing = db.transaction('keys', 'readwrite');
              writing.objectStore('keys').put(key, name);
              writing.oncomplete = function () { resolve({ key: key, repaired: repaired }); };
              writing.onerror = function () { reject(writing.error); };
            }, reject);
          };
        });
      });
      keys[name].catch(function () { delete keys[name]; });
      return keys[name];
    };
    var answer = function (ok, output, problem) {
      HEAP32[base + 8] = output ? give(output) : 0;
      HEAP32[base + 9] = output ? output.length : 0;
      HEAP32[base + 10] = ok ? 1 : 0;
      HEAP32[base + 11] = problem ? stringToNewUTF8(problem) : 0;
      Atomics.store(HEAP32, base, 2);
      Atomics.notify(HEAP32, base);
    };
    var serve = function () {
      var operation = HEAP32[base + 1];
      var name = UTF8ToString(HEAP32[base + 2], HEAP32[base + 3]);
      var input = bytesAt(HEAP32[base + 4], HEAP32[base + 5]);
      var context = bytesAt(HEAP32[base + 6], HEAP32[base + 7]);
      return keyFor(name).then(function (kept) {
        if (operation === 1) return answer(true, null, kept.repaired);
        if (operation === 2) {
          var nonce = crypto.getRandomValues(new Uint8Array(12));
          return crypto.subtle.encrypt({ name: 'AES-GCM', iv: nonce, additionalData: context }, kept.key, input)
            .then(function (sealed) {
              var out = new Uint8Array(12 + sealed.byteLength);
              out.set(nonce, 0);
              out.set(new Uint8Array(sealed), 12);
              answer(true, out, '');
            });
        }
        if (input.length < 12 + 16) return answer(false, null, '');
        return crypto.subtle.decrypt({ name: 'AES-GCM', iv: input.subarray(0, 12), additionalData: context }, kept.key,
                                     input.subarray(12))
          .then(function (clear) { answer(true, new Uint8Array(clear), ''); }, function () { answer(false, null, ''); });
      }).catch(function (error) {
        answer(false, null, 'the browser keeps no key for this game: ' + (error && error.message ? error.message : error));
      });
    };
    var wait = function () {
      var state = Atomics.load(HEAP32, base);
      if (state === 1) return serve().then(wait, wait);
      var waiting = Atomics.waitAsync(HEAP32, base, state);
      return (waiting.async ? waiting.value : Promise.resolve()).then(wait);
    };
    wait();
  },

  pairly_notify: function (titlePointer, textPointer, iconPointer) {
    if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return 0;
    try {
      var icon = (Module['pairlyManifest'] && Module['pairlyManifest'].images[UTF8ToString(iconPointer)]) || null;
      new Notification(UTF8ToString(titlePointer), { body: UTF8ToString(textPointer), icon: icon ? icon.url : undefined });
      return 1;
    } catch (e) {
      return 0;
    }
  },

  pairly_crash_install__deps: ['$PairlyPage'],
  pairly_crash_install: function (headerPointer, pathPointer, lines, next, keptLines, lineBytes) {
    PairlyPage.crash = { header: UTF8ToString(headerPointer), path: UTF8ToString(pathPointer), lines: lines, next: next,
                         kept: keptLines, bytes: lineBytes, written: false };
    var write = function (what, stack) {
      var crash = PairlyPage.crash;
      if (!crash || crash.written) return;
      crash.written = true;
      var report = crash.header + 'error: ' + what + '\nstack:\n' + (stack || '(none)') + '\nlast log lines:\n';
      var count = HEAPU32[crash.next >> 2];
      for (var i = Math.max(0, count - crash.kept); i < count; ++i) {
        report += '  ' + UTF8ToString(crash.lines + (i % crash.kept) * crash.bytes) + '\n';
      }
      try {
        FS.writeFile(crash.path + '.partial', report);
        FS.rename(crash.path + '.partial', crash.path);
        FS.syncfs(false, function () {});
      } catch (e) {}
      if (Module['pairlyCrashed']) Module['pairlyCrashed'](report);
    };
    window.addEventListener('error', function (event) {
      write(event.message || 'an error', event.error && event.error.stack);
    });
    window.addEventListener('unhandledrejection', function (event) {
      var reason = event.reason;
      write('a promise failed: ' + (reason && reason.message ? reason.message : reason), reason && reason.stack);
    });
    Module['pairlyWriteCrash'] = write;
  },
});
