// The page's side of the browser backend (src/platform/web_backend.cpp), put in front of the
// program's script by the build (--pre-js). It places the canvas, turns the page's keys and
// mouse into events for the backend, sounds the tones, draws what the backend presents, keeps
// the working directory in IndexedDB and offers the films kept there for download and upload.
(function () {
  'use strict';

  var home = '/orvantis';  // the program's working directory, kept in IndexedDB
  var canvas = document.getElementById('screen');
  var stage = document.getElementById('stage');
  var output = document.getElementById('output');
  var notice = document.getElementById('notice');
  var screenW = canvas ? canvas.width : 640, screenH = canvas ? canvas.height : 480;
  var pixelAspect = 1;  // a screen pixel's width over its height as the original's monitor showed it
  var context = null, image = null;
  var ended = false, storageOk = true;

  Module.orvEvents = [];
  function send(kind, a, b) { if (!ended) Module.orvEvents.push([kind, a | 0, b | 0, 0]); }

  // --- Options from the address: "?adapter=ega&no-mouse&arg=x" is "--adapter=ega --no-mouse x".
  var args = [], first = null;
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (name === 'arg') first = value;
    else args.push(value === '' ? '--' + name : '--' + name + '=' + value);
  });
  if (first) args.push('--', first);
  Module.arguments = args;

  function say(text) {
    if (!output) return;
    output.hidden = false;
    output.textContent += text + '\n';
  }
  Module.print = function (text) { console.log(text); say(text); };
  Module.printErr = function (text) { console.warn(text); };
  Module.onAbort = function (what) { say('Fehler: ' + what); };

  function setNotice(text) { if (notice) notice.textContent = text; }

  // The page opened from disk cannot fetch the .wasm file: orvantis-wasm.js, loaded before us,
  // carries it.
  if (typeof ORVANTIS_WASM_BASE64 === 'string') {
    var raw = atob(ORVANTIS_WASM_BASE64), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    Module.wasmBinary = bytes;
  }

  // --- The working directory --------------------------------------------------------------
  Module.preRun = (Module.preRun || []).concat([function () {
    FS.mkdir(home);
    try {
      FS.mount(IDBFS, {}, home);
    } catch (e) {
      storageOk = false;
    }
    addRunDependency('orvantis-files');
    FS.syncfs(true, function (err) {
      if (err) {
        storageOk = false;
        setNotice('Der Browser speichert hier keine Dateien: Filme gehen beim Schließen der Seite verloren.');
      }
      FS.chdir(home);
      refreshFilms();
      removeRunDependency('orvantis-files');
    });
  }]);

  var syncing = false, syncAgain = false, syncWaiters = [];
  function syncFiles() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    var done = function () {
      syncing = false;
      refreshFilms();
      if (syncAgain) { syncAgain = false; syncFiles(); return; }
      var waiters = syncWaiters; syncWaiters = [];
      waiters.forEach(function (w) { w(); });
    };
    if (!storageOk) { done(); return; }
    FS.syncfs(false, function (err) {
      if (err) setNotice('Die Filme konnten nicht im Browser gespeichert werden.');
      done();
    });
  }
  Module.orvFilesChanged = syncFiles;

  // --- The screen ---------------------------------------------------------------------------
  // Sharp pixels: a whole number of device pixels per screen pixel where that fills most of the
  // page, otherwise the largest picture of the screen's shape that fits. The rows of the EGA and
  // Hercules modes are stretched by their pixels' aspect.
  function layout() {
    if (!canvas || !stage) return;
    var dpr = window.devicePixelRatio || 1;
    var availW = stage.clientWidth, availH = stage.clientHeight;
    if (availW <= 0 || availH <= 0) return;
    var shownH = screenH / pixelAspect;
    var fit = Math.min(availW * dpr / screenW, availH * dpr / shownH);
    var scale = fit;
    if (fit >= 1 && Math.floor(fit) / fit >= 0.8) scale = Math.floor(fit);
    canvas.style.width = Math.round(screenW * scale) / dpr + 'px';
    canvas.style.height = Math.round(shownH * scale) / dpr + 'px';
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
    syncFiles();
  };

  // Gives the browser its turn and comes back as soon as the events due have run (quicker than
  // a timer, which the browser holds back to 4 ms after a few rounds).
  var channel = new MessageChannel(), wakeUps = [];
  channel.port1.onmessage = function () { var w = wakeUps.shift(); if (w) w(); };
  Module.orvYield = function (wakeUp) { wakeUps.push(wakeUp); channel.port2.postMessage(0); };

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
  // The browser keeps these for itself (reload, full screen, its tools); the program gets them too.
  var browserKeys = {F5: true, F11: true, F12: true};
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

  // --- Mouse: our pointer is the driver's; the mouse moves it by its own motion ----------------
  var lastX = null, lastY = null, restX = 0, restY = 0;
  function screenPixel(e) {
    var r = canvas.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * screenW / r.width);
    var y = Math.floor((e.clientY - r.top) * screenH / r.height);
    return [Math.max(0, Math.min(screenW - 1, x)), Math.max(0, Math.min(screenH - 1, y))];
  }
  function moveTo(e) {
    var p = screenPixel(e);
    send(5, p[0], p[1]);
    lastX = e.clientX; lastY = e.clientY; restX = restY = 0;
  }
  function moveBy(e) {
    if (lastX === null) { moveTo(e); return; }
    var r = canvas.getBoundingClientRect();
    restX += (e.clientX - lastX) * screenW / r.width;
    restY += (e.clientY - lastY) * screenH / r.height;
    lastX = e.clientX; lastY = e.clientY;
    var dx = Math.trunc(restX), dy = Math.trunc(restY);
    restX -= dx; restY -= dy;
    if (dx || dy) send(4, dx, dy);
  }
  function buttonBit(e) { return e.button === 0 ? 0 : e.button === 2 ? 1 : -1; }
  if (canvas) {
    // Entering the canvas puts the pointer under the hand; inside it follows the hand's motion,
    // so that where the program has put it (menus by keyboard, the film player's box) counts.
    canvas.addEventListener('pointerenter', function (e) { if (e.pointerType === 'mouse') moveTo(e); });
    canvas.addEventListener('pointerleave', function () { lastX = lastY = null; });
    canvas.addEventListener('pointermove', function (e) {
      if (e.pointerType === 'mouse') moveBy(e); else moveTo(e);
    });
    canvas.addEventListener('pointerdown', function (e) {
      var bit = buttonBit(e);
      startAudio();
      canvas.focus();
      if (bit < 0) return;
      if (e.pointerType !== 'mouse') moveTo(e);
      canvas.setPointerCapture(e.pointerId);
      send(6, bit);
      e.preventDefault();
    });
    canvas.addEventListener('pointerup', function (e) {
      var bit = buttonBit(e);
      if (bit >= 0) send(7, bit);
    });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  }
  window.addEventListener('blur', function () { send(8, 0); });

  // --- Films: kept in the browser, downloaded and uploaded as .flm files ------------------------
  var filmList = document.getElementById('film-list');
  var upload = document.getElementById('film-upload');
  var filmMessage = document.getElementById('film-message');

  function filmNames() {
    var names = [];
    try {
      names = FS.readdir(home).filter(function (n) { return /\.flm$/i.test(n); });
    } catch (e) { names = []; }
    return names.sort(function (a, b) { return a.toLowerCase() < b.toLowerCase() ? -1 : 1; });
  }
  function frameCount(path) {
    try {
      var stream = FS.open(path, 'r'), head = new Uint8Array(4);
      FS.read(stream, head, 0, 4, 0);
      FS.close(stream);
      return head[0] === 10 ? head[2] | (head[3] << 8) : -1;
    } catch (e) { return -1; }
  }
  function download(name) {
    var data = FS.readFile(home + '/' + name);
    var url = URL.createObjectURL(new Blob([data], {type: 'application/octet-stream'}));
    var a = document.createElement('a');
    a.href = url; a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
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
      var frames = frameCount(home + '/' + name);
      li.textContent = name + (frames >= 0 ? ' (' + frames + ' Bilder) ' : ' ');
      li.dataset.film = name;
      button.textContent = 'Herunterladen';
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
    var lower = name.toLowerCase();
    try {
      var all = FS.readdir(home);
      for (var i = 0; i < all.length; i++) if (all[i].toLowerCase() === lower) return all[i];
    } catch (e) { /* none */ }
    return null;
  }
  function uploadFiles(files) {
    var messages = [];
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
        FS.writeFile(home + '/' + (existing || name), data);
        messages.push((existing || name) + ' geladen');
      });
    })).then(function () {
      if (filmMessage) filmMessage.textContent = messages.join('; ');
      syncFiles();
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
  function savePictureSvg() {
    askForSvg().then(function (svg) {
      var url = URL.createObjectURL(new Blob([svg], {type: 'image/svg+xml'}));
      var a = document.createElement('a');
      a.href = url; a.download = 'ORVANTIS-Bild.svg';
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    });
  }
  if (filmList && filmList.parentNode) {
    var svgButton = document.createElement('button');
    svgButton.id = 'picture-svg';
    svgButton.textContent = 'Bild als SVG';
    svgButton.title = 'Das Bild als Vektorgrafik speichern (für Arbeitsblätter und Folien)';
    svgButton.addEventListener('click', function () {
      savePictureSvg();
      svgButton.blur();
      if (canvas) canvas.focus();
    });
    filmList.parentNode.insertBefore(svgButton, filmList.nextSibling);
  }

  // --- What the page's tests and the console can ask -------------------------------------------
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
  window.orvantis = {
    // The backend's last report: idle, pointer, buttons, display generation, polls.
    status: function () { return Module.orvStatus || null; },
    // The state dump of the running program (as the headless backend writes it).
    dump: function () {
      return new Promise(function (resolve) { requests.push({kind: 1, resolve: resolve}); })
        .then(function (text) { return JSON.parse(text); });
    },
    films: filmNames,
    // Resolves when the working directory has been written to the browser's storage.
    synced: function () {
      return new Promise(function (resolve) { syncWaiters.push(resolve); syncFiles(); });
    },
    upload: uploadFiles,
    // The picture as an SVG document, drawn anew by the program.
    pictureSvg: askForSvg,
    ended: function () { return ended; }
  };

  if (canvas) canvas.focus();
  layout();
})();
