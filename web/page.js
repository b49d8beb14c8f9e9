// The page's side of the browser backend (src/backends/web_backend.cpp), put in front of the
// program's script by the build (--pre-js). It places the canvas, turns the page's keys, mouse
// and touches into events for the backend, sounds the tones, draws what the backend presents,
// keeps the films in IndexedDB (each one stored when its file is closed, shared by every tab of
// the browser) and offers them for download and upload, and makes links to the picture shown.
(function () {
  'use strict';

  var home = '/orvantis';  // the program's working directory
  var scratchName = 'zwischen.tfx';  // the parked screen: the program's own business, not stored
  var canvas = document.getElementById('screen');
  var stage = document.getElementById('stage');
  var output = document.getElementById('output');
  var notice = document.getElementById('notice');
  var screenW = canvas ? canvas.width : 640, screenH = canvas ? canvas.height : 480;
  var pixelAspect = 1;  // a screen pixel's width over its height as the DOS version's monitor showed it
  var context = null, image = null;
  var ended = false;

  Module.orvEvents = [];
  function send(kind, a, b) { if (!ended) Module.orvEvents.push([kind, a | 0, b | 0, 0]); }

  function say(text) {
    if (!output) return;
    output.hidden = false;
    output.textContent += text + '\n';
  }
  Module.print = function (text) { console.log(text); say(text); };
  Module.printErr = function (text) { console.warn(text); };
  Module.onAbort = function (what) { say('Fehler: ' + what); };

  function setNotice(text) { if (notice) notice.textContent = text; }
  // A message beside the films that goes again after a while, so that none stays stale.
  var messageTimer = null;
  function setMessage(text) {
    var el = document.getElementById('film-message');
    if (!el) return;
    el.textContent = text;
    clearTimeout(messageTimer);
    if (text) messageTimer = setTimeout(function () { el.textContent = ''; }, 10000);
  }

  // --- Options from the address: "?adapter=ega&no-mouse&arg=x" is "--adapter=ega --no-mouse x".
  var args = [], first = null, language = null;
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (name === 'arg') first = value;
    else if (name === 'lang') language = value;
    else args.push(value === '' ? '--' + name : '--' + name + '=' + value);
  });
  // The language: "?lang=en" or "?lang=de", else the browser's (English for "en…", else German).
  if (language === null) {
    language = /^en\b/i.test(navigator.language || '') ? 'en' : 'de';
  }
  args.push('--lang=' + language);
  if (language === 'en' || language === 'de') document.documentElement.lang = language;

  // --- A link to a picture: "#range=2&steps=30&step=5&3d&curves&flow&half" ------------------
  var period = 9.6e-7;
  function readLink(hash) {
    var text = hash.replace(/^#/, '');
    if (!text) return null;
    var link = {given: true}, wrong = [];
    text.split('&').forEach(function (part) {
      if (!part) return;
      var eq = part.indexOf('='), name = decodeURIComponent(eq < 0 ? part : part.slice(0, eq));
      var value = eq < 0 ? null : decodeURIComponent(part.slice(eq + 1));
      var n = value === null ? NaN : Number(value);
      var whole = value !== null && /^[0-9]+$/.test(value);
      if (name === 'range' && whole && n >= 1 && n <= 4) link.range = n;
      else if (name === 'steps' && whole && n >= 10 && n <= 70 && n % 10 === 0) link.steps = n;
      else if (name === 'step' && whole && n <= 100000) link.step = n;
      else if (name === 'time' && value !== null && value.trim() !== '' && n >= 0 && n < period) link.time = n;
      else if (/^(3d|curves|flow|mono|half|run)$/.test(name) && (value === null || value === '1')) link[name] = true;
      else if (name === 'tempo' && whole && [1, 2, 4, 8, 16].indexOf(n) >= 0) link.tempo = n;
      else wrong.push(part);
    });
    if (link.step !== undefined && link.time !== undefined) { wrong.push('time'); delete link.time; }
    if (link['3d'] && link.flow) { wrong.push('flow mit 3d'); delete link.flow; }
    if (link['3d'] && link.half) { wrong.push('half mit 3d'); delete link.half; }
    link.wrong = wrong;
    // An address whose "#" holds nothing of ours (an anchor) is no link to a picture.
    if (Object.keys(link).length === 2) {
      link.given = false;
    }
    return link;
  }
  var link = readLink(location.hash);
  if (link) {
    if (link.given) {
      Module.orvLink = link;
      // The linked picture comes at once, without the title screen.
      if (first === null) first = 'x';
    }
    if (link.wrong.length) {
      var wrongText = 'Im Link gilt nicht: ' + link.wrong.join(', ') + '. Es gelten range 1 bis 4, ' +
        'steps 10 bis 70 in Zehnern, step oder time, 3d, curves, flow und half (ohne 3d), mono, ' +
        'run und tempo 1, 2, 4, 8 oder 16.';
      if (document.readyState === 'loading') {
        document.addEventListener('DOMContentLoaded', function () { setMessage(wrongText); });
      } else {
        setMessage(wrongText);
      }
    }
  }
  if (first) args.push('--', first);
  Module.arguments = args;

  // The page opened from disk cannot fetch the .wasm file: the script before us carries it.
  if (typeof ORVANTIS_WASM_BASE64 === 'string') {
    var raw = atob(ORVANTIS_WASM_BASE64), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    Module.wasmBinary = bytes;
  }

  // --- Films in IndexedDB -----------------------------------------------------------------
  // The working directory lives in memory. Every file of it (but the scratch file) is kept in
  // the database "orvantis-films": a record per file with its size in "files", its bytes in
  // pieces of chunkBytes in "chunks" under [name, index]. A file is stored when the program
  // closes it, only the pieces written since; storing one file never touches another, and only
  // the delete command removes one. Tabs tell each other what they stored or removed.
  var chunkBytes = 65536;
  var db = null, storage = 'pending';  // 'pending', 'ok' or 'none'
  var stored = {};  // name -> {size, chunks} as the database holds it
  var dirtyNodes = new Map();  // MEMFS node -> Set of chunk indices written since stored
  var quiet = 0;  // > 0 while the page itself writes files that come from the database
  var channel = null;
  var unsavedSaid = false;

  function storedName(name) { return name.toLowerCase() !== scratchName; }
  function inHome(path) {
    var abs = path.charAt(0) === '/' ? path : FS.cwd().replace(/\/$/, '') + '/' + path;
    var slash = abs.lastIndexOf('/');
    return abs.slice(0, slash) === home ? abs.slice(slash + 1) : null;
  }
  function noStorage(text) {
    storage = 'none';
    if (!unsavedSaid) {
      unsavedSaid = true;
      setNotice(text || 'Dieser Browser bewahrt hier keine Filme auf: Filme gehen beim Schließen ' +
        'der Seite verloren (mit „Herunterladen“ sichern).');
    }
  }
  function requestPromise(req) {
    return new Promise(function (resolve, reject) {
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function () { reject(req.error); };
    });
  }
  function openDatabase() {
    return new Promise(function (resolve, reject) {
      var req;
      try { req = indexedDB.open('orvantis-films', 1); } catch (e) { reject(e); return; }
      var fresh = false;
      req.onupgradeneeded = function (e) {
        fresh = e.oldVersion === 0;
        var d = req.result;
        if (!d.objectStoreNames.contains('files')) d.createObjectStore('files');
        if (!d.objectStoreNames.contains('chunks')) d.createObjectStore('chunks');
      };
      req.onsuccess = function () { resolve({db: req.result, fresh: fresh}); };
      req.onerror = function () { reject(req.error); };
      req.onblocked = function () { reject(new Error('blocked')); };
    });
  }
  // Reads files out of the database: all of them, or those named; resolves to
  // {name: {size, data}} of the files found.
  function readStored(names) {
    return new Promise(function (resolve, reject) {
      var tx = db.transaction(['files', 'chunks'], 'readonly');
      var files = tx.objectStore('files'), chunks = tx.objectStore('chunks'), result = {};
      var take = function (name, meta) {
        if (!meta) return;
        var data = new Uint8Array(meta.size);
        result[name] = {size: meta.size, chunks: meta.chunks, data: data};
        var range = IDBKeyRange.bound([name, 0], [name, meta.chunks]);
        chunks.openCursor(range).onsuccess = function (e) {
          var cursor = e.target.result;
          if (!cursor) return;
          var at = cursor.key[1] * chunkBytes, piece = cursor.value;
          if (at < data.length) data.set(piece.subarray(0, Math.min(piece.length, data.length - at)), at);
          cursor.continue();
        };
      };
      if (names) {
        names.forEach(function (name) {
          files.get(name).onsuccess = function (e) { take(name, e.target.result); };
        });
      } else {
        files.openCursor().onsuccess = function (e) {
          var cursor = e.target.result;
          if (!cursor) return;
          take(cursor.key, cursor.value);
          cursor.continue();
        };
      }
      tx.oncomplete = function () { resolve(result); };
      tx.onerror = tx.onabort = function () { reject(tx.error); };
    });
  }
  function putLocal(name, data) {
    quiet++;
    try { FS.writeFile(home + '/' + name, data); } finally { quiet--; }
  }
  function removeLocal(name) {
    quiet++;
    try { FS.unlink(home + '/' + name); } catch (e) { /* not there */ } finally { quiet--; }
  }
  // The name of a file in the working directory, null when it is no longer there.
  function nodeName(node) {
    try {
      var name = inHome(FS.getPath(node));
      return name && FS.lookupPath(home + '/' + name).node === node ? name : null;
    } catch (e) { return null; }
  }
  function localNames() {
    try { return FS.readdir(home).filter(function (n) { return n !== '.' && n !== '..'; }); } catch (e) { return []; }
  }

  // Stores one file of the working directory: the pieces written since it was stored last and
  // its record, in one transaction; resolves when the database has it.
  var storing = Promise.resolve();
  function storeFile(name, node, dirty) {
    if (storage !== 'ok' || !storedName(name)) return Promise.resolve();
    // The bytes as the file system holds them; only the pieces stored are copied.
    var contents;
    try {
      var held = FS.lookupPath(home + '/' + name).node;
      contents = held.contents && typeof held.usedBytes === 'number' ?
        held.contents.subarray(0, held.usedBytes) : FS.readFile(home + '/' + name);
    } catch (e) { return Promise.resolve(); }
    var size = contents.length, count = Math.ceil(size / chunkBytes), before = stored[name];
    var p = new Promise(function (resolve) {
      var tx;
      try { tx = db.transaction(['files', 'chunks'], 'readwrite'); } catch (e) {
        noStorage(); resolve(); return;
      }
      var chunks = tx.objectStore('chunks');
      for (var k = 0; k < count; k++) {
        // A file new to the database, or grown or shrunk, is written whole where unsure.
        if (!before || !dirty || dirty.has(k) || k >= before.chunks - 1) {
          chunks.put(contents.slice(k * chunkBytes, Math.min(size, (k + 1) * chunkBytes)), [name, k]);
        }
      }
      if (before && before.chunks > count) chunks.delete(IDBKeyRange.bound([name, count], [name, before.chunks]));
      tx.objectStore('files').put({size: size, chunks: count, time: Date.now()}, name);
      tx.oncomplete = function () {
        stored[name] = {size: size, chunks: count};
        if (channel) channel.postMessage({stored: name});
        resolve();
      };
      tx.onerror = tx.onabort = function () {
        // The pieces stay marked, so the next close tries again.
        if (node) markDirtyAll(node, count);
        setNotice('Der Film ' + name + ' konnte nicht im Browser gespeichert werden (Speicher voll?).');
        resolve();
      };
      if (tx.commit) tx.commit();
    });
    storing = storing.then(function () { return p; });
    return p;
  }
  function removeStored(name) {
    if (storage !== 'ok' || !storedName(name)) return Promise.resolve();
    var before = stored[name];
    delete stored[name];
    return new Promise(function (resolve) {
      var tx = db.transaction(['files', 'chunks'], 'readwrite');
      tx.objectStore('files').delete(name);
      tx.objectStore('chunks').delete(IDBKeyRange.bound([name, 0], [name, before ? before.chunks : Infinity]));
      tx.oncomplete = function () { if (channel) channel.postMessage({removed: name}); resolve(); };
      tx.onerror = tx.onabort = function () { resolve(); };
      if (tx.commit) tx.commit();
    });
  }
  function markDirtyAll(node, count) {
    var set = dirtyNodes.get(node) || new Set();
    for (var k = 0; k < count; k++) set.add(k);
    dirtyNodes.set(node, set);
  }
  // Stores every file written since it was stored (the page is going away or out of sight).
  function flushAll() {
    dirtyNodes.forEach(function (set, node) {
      var name = nodeName(node);
      dirtyNodes.delete(node);
      if (name) storeFile(name, node, set);
    });
    return storing;
  }

  // The file system's calls that change files: writes mark their pieces, a close stores the
  // file, an erase removes it from the database, a rename moves it.
  function watchFiles() {
    var write = FS.write, close = FS.close, unlink = FS.unlink, rename = FS.rename;
    FS.write = function (stream, buffer, offset, length, position, canOwn) {
      var at = typeof position === 'number' ? position : stream.position;
      var written = write.apply(FS, arguments);
      if (!quiet && stream.node && written > 0) {
        var set = dirtyNodes.get(stream.node) || new Set();
        for (var k = Math.floor(at / chunkBytes); k <= Math.floor((at + written - 1) / chunkBytes); k++) set.add(k);
        dirtyNodes.set(stream.node, set);
      }
      return written;
    };
    FS.close = function (stream) {
      var node = stream.node;
      var result = close.apply(FS, arguments);
      if (!quiet && node && dirtyNodes.has(node)) {
        var name = nodeName(node), set = dirtyNodes.get(node);
        dirtyNodes.delete(node);
        if (name) {
          storeFile(name, node, set);
          if (/\.flm$/i.test(name)) scheduleFilmList();
        }
      }
      return result;
    };
    FS.unlink = function (path) {
      var result = unlink.apply(FS, arguments);
      var name = inHome(path);
      if (!quiet && name) {
        removeStored(name);
        scheduleFilmList();
      }
      return result;
    };
    FS.rename = function (from, to) {
      var result = rename.apply(FS, arguments);
      var a = inHome(from), b = inHome(to);
      if (!quiet && a) removeStored(a);
      if (!quiet && b) {
        try { dirtyNodes.set(FS.lookupPath(home + '/' + b).node, new Set([0])); } catch (e) { /* gone */ }
      }
      return result;
    };
    // A file created or truncated counts as written, so that its close stores it.
    var open = FS.open;
    FS.open = function (path, flags) {
      var stream = open.apply(FS, arguments);
      var f = typeof flags === 'string' ? FS.modeStringToFlags(flags) : flags;
      if (!quiet && stream && stream.node && (f & (64 | 512))) {  // O_CREAT, O_TRUNC
        if (!dirtyNodes.has(stream.node)) dirtyNodes.set(stream.node, new Set([0]));
      }
      return stream;
    };
  }

  // What the other tabs stored or removed, and the database read again when the page comes
  // back into view: the film lists of every tab show the same films.
  function takeRemote(names) {
    return readStored(names).then(function (found) {
      names.forEach(function (name) {
        var f = found[name];
        if (f) {
          stored[name] = {size: f.size, chunks: f.chunks};
          putLocal(name, f.data);
        }
      });
      scheduleFilmList();
    });
  }
  function rereadStore() {
    if (storage !== 'ok') return Promise.resolve();
    return new Promise(function (resolve) {
      var tx = db.transaction(['files'], 'readonly'), metas = {};
      tx.objectStore('files').openCursor().onsuccess = function (e) {
        var c = e.target.result;
        if (!c) return;
        metas[c.key] = c.value;
        c.continue();
      };
      tx.oncomplete = function () { resolve(metas); };
      tx.onerror = tx.onabort = function () { resolve(null); };
    }).then(function (metas) {
      if (!metas) return;
      var local = {};
      localNames().forEach(function (n) { local[n] = true; });
      var fetch = [];
      Object.keys(metas).forEach(function (name) {
        var s = stored[name];
        if (!local[name] || !s || s.size !== metas[name].size || s.chunks !== metas[name].chunks) fetch.push(name);
      });
      // Removed by another tab: known to have been stored and now missing.
      Object.keys(stored).forEach(function (name) {
        if (!metas[name]) { delete stored[name]; if (local[name]) removeLocal(name); }
      });
      return fetch.length ? takeRemote(fetch) : scheduleFilmList();
    });
  }

  // The old pages kept the whole directory in Emscripten's IDBFS database "/orvantis": its
  // films come over once.
  function takeOldFilms() {
    if (!indexedDB.databases) return Promise.resolve();
    return indexedDB.databases().then(function (list) {
      if (!list.some(function (d) { return d.name === home; })) return;
      return new Promise(function (resolve) {
        var req = indexedDB.open(home);
        req.onerror = function () { resolve(); };
        req.onsuccess = function () {
          var old = req.result;
          if (!old.objectStoreNames.contains('FILE_DATA')) { old.close(); resolve(); return; }
          var tx = old.transaction(['FILE_DATA'], 'readonly'), taken = [];
          tx.objectStore('FILE_DATA').openCursor().onsuccess = function (e) {
            var c = e.target.result;
            if (!c) return;
            var name = inHome(String(c.key)), v = c.value;
            if (name && v && v.contents && FS.isFile(v.mode) && storedName(name) && !stored[name]) {
              putLocal(name, new Uint8Array(v.contents));
              taken.push(name);
            }
            c.continue();
          };
          tx.oncomplete = function () {
            old.close();
            Promise.all(taken.map(function (n) { return storeFile(n, null, null); })).then(resolve);
          };
          tx.onerror = function () { old.close(); resolve(); };
        };
      });
    }).catch(function () {});
  }

  Module.preRun = (Module.preRun || []).concat([function () {
    FS.mkdir(home);
    FS.chdir(home);
    watchFiles();
    addRunDependency('orvantis-files');
    var ready = function () {
      refreshFilms();
      removeRunDependency('orvantis-files');
    };
    if (typeof indexedDB === 'undefined' || !indexedDB) { noStorage(); ready(); return; }
    openDatabase().then(function (opened) {
      db = opened.db;
      storage = 'ok';
      db.onversionchange = function () { db.close(); };
      return readStored(null).then(function (all) {
        Object.keys(all).forEach(function (name) {
          stored[name] = {size: all[name].size, chunks: all[name].chunks};
          putLocal(name, all[name].data);
        });
        return opened.fresh ? takeOldFilms() : null;
      });
    }).then(function () {
      if (window.BroadcastChannel) {
        channel = new BroadcastChannel('orvantis-films');
        channel.onmessage = function (e) {
          var m = e.data || {};
          if (m.stored) takeRemote([m.stored]);
          if (m.removed) { delete stored[m.removed]; removeLocal(m.removed); scheduleFilmList(); }
        };
      }
      ready();
    }, function () { noStorage(); ready(); });
  }]);

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flushAll(); else rereadStore();
  });
  window.addEventListener('pagehide', function () { flushAll(); });
  window.addEventListener('focus', function () { rereadStore(); });

  // --- The screen ---------------------------------------------------------------------------
  // Sharp pixels: a whole number of device pixels per screen pixel where the room is within a
  // tenth of that, otherwise the largest picture of the screen's shape that fits. The rows of
  // the EGA and Hercules modes are stretched by their pixels' aspect.
  function layout() {
    if (!canvas || !stage) return;
    var dpr = window.devicePixelRatio || 1;
    var availW = stage.clientWidth, availH = stage.clientHeight;
    if (availW <= 0 || availH <= 0) return;
    var shownH = screenH / pixelAspect;
    var fit = Math.min(availW * dpr / screenW, availH * dpr / shownH);
    var scale = fit;
    if (fit >= 1 && Math.floor(fit) / fit >= 0.9) scale = Math.floor(fit);
    canvas.style.width = Math.floor(screenW * scale) / dpr + 'px';
    canvas.style.height = Math.floor(shownH * scale) / dpr + 'px';
  }
  window.addEventListener('resize', layout);
  if (window.ResizeObserver && stage) new ResizeObserver(layout).observe(stage);

  Module.orvOpenScreen = function (w, h, aspect) {
    if (!canvas) return 0;
    screenW = w; screenH = h;
    pixelAspect = aspect > 0 ? aspect : 1;
    canvas.width = w; canvas.height = h;
    context = canvas.getContext('2d', {alpha: false});
    image = context.createImageData(w, h);
    layout();
    return 1;
  };
  Module.orvCloseScreen = function () {
    if (context) { context.fillStyle = '#000'; context.fillRect(0, 0, canvas.width, canvas.height); }
  };
  var presents = 0;
  Module.orvPresent = function (rgba, w, h) {
    if (!context) return;
    if (image.width !== w || image.height !== h) image = context.createImageData(w, h);
    image.data.set(rgba);
    context.putImageData(image, 0, 0);
    if (presents++ === 0) document.body.classList.add('running');
  };
  Module.orvTitle = function (text) {
    document.title = 'ORVANTIS – Strahlung des Hertzschen Dipols' + (text ? ' – ' + text : '');
  };
  Module.orvEnded = function (code, message) {
    ended = true;
    document.body.classList.add('ended');
    if (message) say(message);
    say(code === 0 ? 'Das Programm ist beendet.' : 'Das Programm ist mit Code ' + code + ' beendet.');
    var again = document.getElementById('again');
    if (again) again.hidden = false;
    flushAll();
  };

  // Gives the browser its turn and comes back as soon as the events due have run (quicker than
  // a timer, which the browser holds back to 4 ms after a few rounds).
  var turns = new MessageChannel(), wakeUps = [];
  turns.port1.onmessage = function () { var w = wakeUps.shift(); if (w) w(); };
  Module.orvYield = function (wakeUp) { wakeUps.push(wakeUp); turns.port2.postMessage(0); };

  // --- Sound: the loudspeaker's square wave ---------------------------------------------------
  var audio = null, oscillator = null, gain = null, toneHz = 0;
  function startAudio() {
    // The browser lets a page sound only after a gesture of the user (ESC is none).
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    if (!audio) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio = new Context();
      oscillator = audio.createOscillator();
      oscillator.type = 'square';
      gain = audio.createGain();
      gain.gain.value = 0;
      oscillator.connect(gain);
      gain.connect(audio.destination);
      oscillator.start();
      setTone(toneHz);
    }
    if (audio.state === 'suspended') audio.resume();
  }
  function setTone(hz) {
    toneHz = hz;
    if (!audio) return;
    var t = audio.currentTime;
    if (hz > 0) oscillator.frequency.setValueAtTime(hz, t);
    gain.gain.setValueAtTime(hz > 0 ? 0.09 : 0, t);
  }
  Module.orvTone = setTone;

  // --- Keys: DOS codes as the window backend gives them ----------------------------------------
  var plainKeys = {Enter: 13, Escape: 27, Backspace: 8, Tab: 9};
  var extendedKeys = {
    ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79, PageUp: 73,
    PageDown: 81, Insert: 82, Delete: 83, F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65,
    F8: 66, F9: 67, F10: 68, F11: 133, F12: 134
  };
  // The browser keeps these for itself (reload, full screen); the program gets them too.
  var browserKeys = {F5: true, F11: true};
  function ownControl(target) {
    return target && /^(INPUT|BUTTON|A|SELECT|TEXTAREA)$/.test(target.tagName);
  }
  document.addEventListener('keydown', function (e) {
    if (ended || ownControl(e.target)) return;
    startAudio();
    if (e.key === 'Enter' && e.altKey) {
      e.preventDefault();
      if (document.fullscreenElement) document.exitFullscreen();
      else if (stage && stage.requestFullscreen) stage.requestFullscreen();
      return;
    }
    if (e.key === 'F12') {
      // As in the window: the screen as a PNG file, and the program does not see the key.
      e.preventDefault();
      screenshot();
      return;
    }
    if (e.key in plainKeys) {
      send(2, plainKeys[e.key]);
      e.preventDefault();
      return;
    }
    if (e.key in extendedKeys) {
      send(3, extendedKeys[e.key]);
      if (!browserKeys[e.key]) e.preventDefault();
      return;
    }
    var chars = Array.from(e.key);
    // Ctrl with a letter is the browser's (AltGr, which is Ctrl and Alt, types characters).
    if (chars.length !== 1 || e.metaKey || (e.ctrlKey && !e.altKey)) return;
    send(1, chars[0].codePointAt(0));
    e.preventDefault();
  });

  // --- Mouse and touch: our pointer is the driver's, and it is where the hand is ----------------
  var sentX = -1, sentY = -1;
  function screenPixel(e) {
    var r = canvas.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * screenW / r.width);
    var y = Math.floor((e.clientY - r.top) * screenH / r.height);
    return [Math.max(0, Math.min(screenW - 1, x)), Math.max(0, Math.min(screenH - 1, y))];
  }
  // The driver confines the position to its range (the film player's box, for one).
  function moveTo(e, always) {
    var p = screenPixel(e);
    if (!always && p[0] === sentX && p[1] === sentY) return;
    sentX = p[0]; sentY = p[1];
    send(5, p[0], p[1]);
  }
  function buttonBit(e) { return e.button === 0 ? 0 : e.button === 2 ? 1 : -1; }

  // A finger or a pen: a tap is the pointer moved there and a left click, a long press the right
  // click, and a finger drawn over the picture only moves the pointer.
  var longPressMs = 500, dragPx = 10, touch = null, touchKeysShown = false;
  function showTouchKeys() {
    var keys = document.getElementById('touch-keys');
    if (keys && !touchKeysShown) {
      touchKeysShown = true;
      keys.hidden = false;
      document.body.classList.add('touch');
      layout();
    }
  }
  if (window.matchMedia && matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0) {
    document.addEventListener('DOMContentLoaded', showTouchKeys);
    if (document.readyState !== 'loading') showTouchKeys();
  }
  // Runs fn once the program has taken the events sent so far and polled on: a click follows
  // the move of a tap only then, as the hand's click follows the hand's move, so that the menu
  // bar has seen the pointer on a title before the click chooses it.
  function afterEventsTaken(fn) {
    var since = performance.now(), mark = null;
    (function wait() {
      var st = Module.orvStatus;
      if (Module.orvEvents.length === 0 && st && mark === null) mark = st.polls;
      if ((mark !== null && st.polls > mark) || performance.now() - since > 250) fn();
      else setTimeout(wait, 2);
    })();
  }
  function endTouch(cancelled) {
    if (!touch) return;
    clearTimeout(touch.timer);
    if (touch.long) send(7, 1);
    else if (!touch.moved && !cancelled) afterEventsTaken(function () { send(6, 0); send(7, 0); });
    touch = null;
  }
  if (canvas) {
    canvas.addEventListener('pointerenter', function (e) { if (e.pointerType === 'mouse') moveTo(e, true); });
    canvas.addEventListener('pointermove', function (e) {
      if (e.pointerType === 'mouse') { moveTo(e, false); return; }
      if (!touch || touch.id !== e.pointerId) return;
      moveTo(e, false);
      if (Math.abs(e.clientX - touch.x) > dragPx || Math.abs(e.clientY - touch.y) > dragPx) {
        touch.moved = true;
        clearTimeout(touch.timer);
      }
    });
    canvas.addEventListener('pointerdown', function (e) {
      startAudio();
      canvas.focus({preventScroll: true});
      e.preventDefault();
      if (e.pointerType !== 'mouse') {
        showTouchKeys();
        endTouch(true);
        moveTo(e, true);
        canvas.setPointerCapture(e.pointerId);
        touch = {id: e.pointerId, x: e.clientX, y: e.clientY, moved: false, long: false};
        var pressed = touch;
        touch.timer = setTimeout(function () {
          if (touch === pressed && !touch.moved) { touch.long = true; send(6, 1); }
        }, longPressMs);
        return;
      }
      var bit = buttonBit(e);
      if (bit < 0) return;
      moveTo(e, false);
      canvas.setPointerCapture(e.pointerId);
      send(6, bit);
    });
    canvas.addEventListener('pointerup', function (e) {
      if (e.pointerType !== 'mouse') { if (touch && touch.id === e.pointerId) endTouch(false); return; }
      var bit = buttonBit(e);
      if (bit >= 0) send(7, bit);
    });
    canvas.addEventListener('pointercancel', function (e) {
      if (touch && touch.id === e.pointerId) endTouch(true);
    });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  }
  window.addEventListener('blur', function () { send(8, 0); });

  // The device's own keyboard: "Tastatur" puts the focus into a small field out of sight, which
  // brings the keyboard up, and what is typed there goes to the program key by key, as from a
  // keyboard on the desk. The field holds a mark before the text typed, so that Backspace has
  // something to remove even where nothing was typed yet (the name the dialog offers); what
  // the field holds is compared with what went to the program, and the difference is sent as
  // Backspaces and characters, which also follows a keyboard's word completion and correction.
  var typing = document.getElementById('typing');
  var typingKey = document.getElementById('typing-key');
  var typingForm = document.getElementById('typing-form');
  var typedMark = ' ', typedSent = [];
  // The characters the program's keyboard has: those of a German keyboard's letters, digits and
  // signs; others (accents, emoji) do not reach the program.
  function typable(text) {
    return Array.from(text).filter(function (c) { return /^[ -~ÄÖÜäöüß]$/.test(c); });
  }
  function typingFresh() {
    if (!typing) return;
    typing.value = typedMark;
    typing.setSelectionRange(1, 1);
    typedSent = [];
  }
  function typingActive() { return !!typing && document.activeElement === typing; }
  if (typing) {
    typing.addEventListener('focus', function () {
      typingFresh();
      if (typingKey) typingKey.setAttribute('aria-pressed', 'true');
    });
    typing.addEventListener('blur', function () {
      if (typingKey) typingKey.setAttribute('aria-pressed', 'false');
    });
    typing.addEventListener('input', function () {
      var value = typing.value, lost = 0;
      if (value.charAt(0) === typedMark) value = value.slice(1); else lost = 1;
      var now = typable(value), same = 0;
      while (same < now.length && same < typedSent.length && now[same] === typedSent[same]) same++;
      startAudio();
      for (var k = same; k < typedSent.length + lost; k++) send(2, 8);
      for (k = same; k < now.length; k++) send(1, now[k].codePointAt(0));
      typedSent = now;
      if (lost) {
        typing.value = typedMark + value;
        typing.setSelectionRange(typing.value.length, typing.value.length);
      }
    });
    typing.addEventListener('keydown', function (e) {
      if (e.isComposing || e.keyCode === 229) return;
      // Enter and ESC end what was typed; a keyboard with arrows and function keys has them too.
      if (e.key === 'Enter' || e.key === 'Escape' || e.key === 'Tab') {
        send(2, plainKeys[e.key]);
        typingFresh();
        e.preventDefault();
      } else if (e.key in extendedKeys && !e.altKey && !e.ctrlKey && !e.metaKey) {
        send(3, extendedKeys[e.key]);
        typingFresh();
        e.preventDefault();
      }
    });
  }
  // A keyboard whose Enter comes as no key of its own still sends the form.
  if (typingForm) {
    typingForm.addEventListener('submit', function (e) {
      e.preventDefault();
      send(2, 13);
      typingFresh();
    });
  }
  if (typingKey) {
    typingKey.addEventListener('pointerdown', function (e) { e.preventDefault(); });
    typingKey.addEventListener('click', function () {
      startAudio();
      // The focus must move within the tap, or the browser shows no keyboard.
      if (typingActive()) { if (canvas) canvas.focus({preventScroll: true}); else typing.blur(); }
      else if (typing) typing.focus({preventScroll: true});
    });
  }

  // The on-screen keys of touch screens: "+", "−", ESC and Enter.
  var touchKeyCodes = {plus: [1, 43], minus: [1, 45], esc: [2, 27], enter: [2, 13]};
  Array.prototype.forEach.call(document.querySelectorAll('#touch-keys button[data-key]'), function (b) {
    // The key goes to the program; the button takes no focus from the picture, nor from the
    // field of the device's keyboard, which stays up.
    b.addEventListener('pointerdown', function (e) { e.preventDefault(); });
    b.addEventListener('click', function () {
      var code = touchKeyCodes[b.dataset.key];
      startAudio();
      if (code) send(code[0], code[1]);
      if (typingActive()) typingFresh();
      else if (canvas) canvas.focus({preventScroll: true});
    });
  });

  // --- Films: listed beside the picture, downloaded and uploaded as .flm files ------------------
  var filmList = document.getElementById('film-list');
  var upload = document.getElementById('film-upload');

  function naturalOrder(a, b) {
    return a.localeCompare(b, 'de', {numeric: true, sensitivity: 'base'}) || (a < b ? -1 : a > b ? 1 : 0);
  }
  function filmNames() {
    return localNames().filter(function (n) { return /\.flm$/i.test(n); }).sort(naturalOrder);
  }
  // The pictures a film really holds, as the player counts them: its header's count, but no more
  // than the whole frames in the file (a film being recorded still carries 256 there until its
  // last picture is in, a recording cut off keeps it); an old film's frames are files of their
  // own, NAME.1, NAME.2, and so on. The count is -1 for a file that is no film.
  function frameCount(name) {
    var head = new Uint8Array(128), size = fileSize(name), got;
    try {
      var stream = FS.open(home + '/' + name, 'r');
      try { got = FS.read(stream, head, 0, 128, 0); } finally { FS.close(stream); }
    } catch (e) { return -1; }
    if (got < 128 || head[0] !== 10) return -1;
    var promised = head[2] | (head[3] << 8), planes = 1, bytes = 33280, offset = 3200;
    if (head[1] > 6) { planes = head[65]; bytes = head[66] | (head[67] << 8); offset = head[70] | (head[71] << 8); }
    if (planes < 1 || planes > 4 || bytes === 0 || offset + bytes > 40000) return -1;
    if (head[1] >= 6) return Math.min(promised, Math.floor((size - 128) / (planes * bytes)));
    var base = name.replace(/\.[^.]*$/, ''), held = 0;
    while (held < promised && fileSize(base + '.' + (held + 1)) >= bytes) held++;
    return held;
  }
  function fileSize(name) {
    try { return FS.stat(home + '/' + name).size; } catch (e) { return -1; }
  }
  function saveBlob(blob, name) {
    var url = URL.createObjectURL(blob);
    var a = document.createElement('a');
    a.href = url; a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }
  function download(name) {
    saveBlob(new Blob([FS.readFile(home + '/' + name)], {type: 'application/octet-stream'}), name);
  }
  // The list follows the films at once, but while a recording closes its file after every
  // picture it is redrawn at most every listGapMs (redrawing it costs more than a picture).
  var listPending = false, listShownAt = -Infinity, listGapMs = 300;
  function scheduleFilmList() {
    if (listPending) return;
    listPending = true;
    var wait = Math.max(0, listShownAt + listGapMs - performance.now());
    setTimeout(function () {
      listPending = false;
      listShownAt = performance.now();
      refreshFilms();
    }, wait);
  }
  function refreshFilms() {
    if (!filmList) return;
    filmList.textContent = '';
    var names = filmNames();
    if (names.length === 0) {
      var none = document.createElement('li');
      none.textContent = 'noch keine';
      filmList.appendChild(none);
    }
    names.forEach(function (name) {
      var li = document.createElement('li'), button = document.createElement('button');
      var frames = frameCount(name);
      var label = document.createElement('span');
      label.textContent = name + (frames >= 0 ? ' (' + frames + (frames === 1 ? ' Bild)' : ' Bilder)') : '');
      li.appendChild(label);
      li.dataset.film = name;
      button.type = 'button';
      button.textContent = 'Herunterladen';
      button.setAttribute('aria-label', name + ' herunterladen');
      button.addEventListener('click', function () { download(name); button.blur(); if (canvas) canvas.focus(); });
      li.appendChild(button);
      filmList.appendChild(li);
    });
  }

  // A film keeps the program's 8.3 names: up to eight of the characters the name dialog takes
  // (less the backslash, which the program's files refuse), ".flm" (or, for the frames of an
  // old film, a frame number).
  function programName(fileName) {
    var dot = fileName.lastIndexOf('.');
    var base = dot > 0 ? fileName.slice(0, dot) : fileName, ext = dot > 0 ? fileName.slice(dot + 1) : '';
    // "Test (1).flm" is how browsers name a second download of Test.flm.
    base = base.replace(/ \(\d+\)$/, '').replace(/[^0-9A-Za-z\[\]\^_`]/g, '').slice(0, 8);
    if (!base || !(/^flm$/i.test(ext) || /^[1-9][0-9]{0,2}$/.test(ext))) return null;
    return base + '.' + ext;
  }
  function existingName(name) {
    var lower = name.toLowerCase(), all = localNames();
    for (var i = 0; i < all.length; i++) if (all[i].toLowerCase() === lower) return all[i];
    return null;
  }
  function uploadFiles(files) {
    var messages = [], loaded = [];
    if (!files || files.length === 0) return Promise.resolve();
    return Promise.all(Array.from(files).map(function (file) {
      return file.arrayBuffer().then(function (buffer) {
        var data = new Uint8Array(buffer), name = programName(file.name);
        if (!name) { messages.push(file.name + ': kein Filmname (höchstens 8 Zeichen und .flm)'); return; }
        if (/\.flm$/i.test(name) && (data.length < 128 || data[0] !== 10)) {
          messages.push(file.name + ': kein ORVANTIS-Film'); return;
        }
        var existing = existingName(name);
        if (existing && !window.confirm(existing + ' ist schon da. Ersetzen?')) return;
        FS.writeFile(home + '/' + (existing || name), data);  // stored when it is closed
        loaded.push(existing || name);
      });
    })).then(function () {
      // Many films at once are counted, so that the message leaves the list in sight.
      loaded.sort(naturalOrder);
      if (loaded.length > 3) messages.unshift(loaded.length + ' Filme geladen');
      else if (loaded.length) messages.unshift(loaded.join(', ') + ' geladen');
      setMessage(messages.join('; '));
      refreshFilms();
      return storing;
    });
  }
  if (upload) {
    upload.addEventListener('change', function () {
      uploadFiles(upload.files).then(function () {
        upload.value = '';
        if (canvas) canvas.focus();
      });
    });
  }

  // --- "Bild als SVG": the picture on the screen as a vector graphic ----------------------------
  // The program draws the picture anew into an SVG document between two passes of its main
  // loop; the button saves it, orvantis.pictureSvg() hands it to the page's tests.
  var svgWaiters = [];
  function askForSvg() {
    return new Promise(function (resolve) { svgWaiters.push(resolve); Module.orvSvgWanted = true; });
  }
  Module.orvSvgReady = function (svg) {
    var waiters = svgWaiters; svgWaiters = [];
    waiters.forEach(function (w) { w(svg); });
  };
  var svgButton = document.getElementById('picture-svg');
  if (svgButton) {
    svgButton.addEventListener('click', function () {
      askForSvg().then(function (svg) {
        saveBlob(new Blob([svg], {type: 'image/svg+xml'}), 'ORVANTIS-Bild.svg');
        setMessage('ORVANTIS-Bild.svg gespeichert');
      });
      svgButton.blur();
      if (canvas) canvas.focus({preventScroll: true});
    });
  }

  // --- The running picture: "▶ Lauf" / "⏸ Halt" (the space bar), the tempo (< and >) --------------
  var runKey = document.getElementById('run-key'), runningNow = false;
  Module.orvRunning = function (on) {
    runningNow = !!on;
    if (!runKey) return;
    runKey.textContent = on ? '⏸ Halt' : '▶ Lauf';
    runKey.setAttribute('aria-pressed', on ? 'true' : 'false');
  };
  var runCodes = {'run-key': 32, 'slower-key': 60, 'faster-key': 62};
  Object.keys(runCodes).forEach(function (id) {
    var b = document.getElementById(id);
    if (!b) return;
    b.addEventListener('pointerdown', function (e) { e.preventDefault(); });
    b.addEventListener('click', function () {
      startAudio();
      send(1, runCodes[id]);
      if (canvas) canvas.focus({preventScroll: true});
    });
  });

  // "Periode als GIF": one period of the picture, as --animate writes it, made by the program
  // between two passes of its main loop.
  var gifWaiters = [];
  function askForGif() {
    return new Promise(function (resolve, reject) {
      gifWaiters.push({resolve: resolve, reject: reject});
      Module.orvGifWanted = true;
    });
  }
  Module.orvGifReady = function (path, error) {
    var waiters = gifWaiters, data = null;
    gifWaiters = [];
    if (!error) {
      try { data = FS.readFile(path); FS.unlink(path); } catch (e) { error = String(e); }
    }
    waiters.forEach(function (w) { if (error) w.reject(new Error(error)); else w.resolve(data); });
  };
  var gifButton = document.getElementById('period-gif');
  if (gifButton) {
    gifButton.addEventListener('click', function () {
      setMessage('Die Periode wird berechnet …');
      askForGif().then(function (data) {
        saveBlob(new Blob([data], {type: 'image/gif'}), 'ORVANTIS-Periode.gif');
        setMessage('ORVANTIS-Periode.gif gespeichert');
      }, function (err) { setMessage('Kein GIF: ' + err.message); });
      gifButton.blur();
      if (canvas) canvas.focus({preventScroll: true});
    });
  }

  // --- What the page, its tests and the console can ask the program ----------------------------
  var requests = [], waiting = [];
  Module.orvTakeRequest = function () {
    var r = requests.shift();
    if (!r) return 0;
    waiting.push(r);
    return r.kind;
  };
  Module.orvAnswer = function (kind, text) {
    for (var i = 0; i < waiting.length; i++) {
      if (waiting[i].kind === kind) { waiting.splice(i, 1)[0].resolve(text); return; }
    }
  };
  function ask(kind) {
    return new Promise(function (resolve) { requests.push({kind: kind, resolve: resolve}); });
  }
  function dump() { return ask(1).then(function (text) { return JSON.parse(text); }); }

  // F12: the screen through the palette, without the pointer, as ORV0001.png, ORV0002.png, ...
  var shots = 0, snapshot = null;
  Module.orvSnapshot = function (rgba, w, h) { snapshot = {rgba: rgba, w: w, h: h}; };
  function screenshot() {
    return ask(2).then(function () {
      if (!snapshot) return;
      var c = document.createElement('canvas');
      c.width = snapshot.w; c.height = snapshot.h;
      var cx = c.getContext('2d'), img = cx.createImageData(snapshot.w, snapshot.h);
      img.data.set(snapshot.rgba);
      cx.putImageData(img, 0, 0);
      snapshot = null;
      var name = 'ORV' + String(++shots).padStart(4, '0') + '.png';
      c.toBlob(function (blob) { if (blob) { saveBlob(blob, name); setMessage(name + ' gespeichert'); } }, 'image/png');
    });
  }

  // "Link zu diesem Bild": the address of this page with the picture's settings after "#".
  function pictureLink() {
    return dump().then(function (d) {
      var s = d.sim, parts = [];
      var steps = Math.round(period / s.timeStep), k = Math.round(s.simTime / s.timeStep);
      if (s.rangeCode !== 1) parts.push('range=' + s.rangeCode);
      if (steps !== 20) parts.push('steps=' + steps);
      var running = d.shell && d.shell.running && d.shell.running.running;
      if (running || Math.abs(s.simTime - k * s.timeStep) <= 1e-9 * s.timeStep) {
        if (k % steps !== 0) parts.push('step=' + (k % steps));
      } else {
        parts.push('time=' + s.simTime.toPrecision(17));
      }
      if (s.show3D) parts.push('3d');
      if (s.showCurves) parts.push('curves');
      if (s.showEnergyFlow && !s.show3D) parts.push('flow');
      if (s.monoDisplay) parts.push('mono');
      if (!s.mirrorLines && !s.show3D) parts.push('half');
      // A running picture's link opens running, at its tempo.
      var run = d.shell && d.shell.running;
      if (run && run.running) parts.push('run');
      if (run && run.tempoSeconds !== 4) parts.push('tempo=' + run.tempoSeconds);
      var base = location.href.replace(/#.*$/, '');
      return base + '#' + (parts.length ? parts.join('&') : 'step=0');
    });
  }
  var linkButton = document.getElementById('picture-link');
  if (linkButton) {
    linkButton.addEventListener('click', function () {
      pictureLink().then(function (url) {
        var shown = function () {
          var field = document.getElementById('link-text');
          if (field) { field.hidden = false; field.value = url; field.select(); }
          setMessage('Link zum Kopieren:');
        };
        if (navigator.clipboard && navigator.clipboard.writeText) {
          navigator.clipboard.writeText(url).then(function () {
            setMessage('Link kopiert: ' + url);
          }, shown);
        } else {
          shown();
        }
      });
      if (canvas) canvas.focus({preventScroll: true});
    });
  }

  window.orvantis = {
    // The backend's last report: idle, pointer, buttons, display generation, polls.
    status: function () { return Module.orvStatus || null; },
    // The state dump of the running program (as the headless backend writes it).
    dump: dump,
    films: filmNames,
    // Resolves when every film written so far is in the browser's storage.
    synced: function () { return flushAll(); },
    storage: function () { return storage; },
    upload: uploadFiles,
    link: pictureLink,
    screenshot: screenshot,
    // The picture as an SVG document, drawn anew by the program.
    pictureSvg: askForSvg,
    // One period as an animated GIF (the bytes), and whether the picture runs.
    periodGif: askForGif,
    running: function () { return runningNow; },
    // The pictures the page has put on its canvas so far.
    presents: function () { return presents; },
    ended: function () { return ended; }
  };

  if (canvas) canvas.focus();
  layout();
})();
