// The page's side of the browser backend (src/backends/web_backend.cpp), put in front of the
// program's script by the build (--pre-js). It places the canvas, turns the page's keys, mouse
// and touches into events for the backend, sounds the tones, draws what the backend presents,
// keeps the films in IndexedDB (each one stored when its file is closed, shared by every tab of
// the browser) and offers them for download and upload, and makes links to the picture shown.
(function () {
  'use strict';

  // --- The page's texts in the language in force ----------------------------------------------
  // Every text is written here in German, the program's first language, and looked up in the
  // catalogue of the language in force: ORVANTIS_CATALOGUES, which the build makes from the
  // program's own compiled catalogues of po/. A text a catalogue lacks stays German.
  var catalogues = typeof ORVANTIS_CATALOGUES === 'object' ? ORVANTIS_CATALOGUES : {};
  var language = 'de';
  function tr(german) {
    var catalogue = catalogues[language];
    return catalogue && catalogue[german] ? catalogue[german] : german;
  }
  // The text with each "{}" replaced by the next of the values, as the program's lang::Fill.
  function trFill(german) {
    var values = Array.prototype.slice.call(arguments, 1), next = 0;
    return tr(german).replace(/\{\}/g, function () {
      return next < values.length ? String(values[next++]) : '';
    });
  }
  // Marks a German text that a table keeps; it is translated where it is shown.
  function N_(german) { return german; }

  // The texts that scripts show, made anew when the language changes.
  var texts = null;
  function makeTexts() {
    return {
      pageTitle: tr('ORVANTIS – Strahlung des Hertzschen Dipols'),
      error: function (what) { return trFill('Fehler: {}', what); },
      ended: tr('Das Programm ist beendet.'),
      endedWith: function (code) { return trFill('Das Programm ist mit Code {} beendet.', code); },
      linkWrong: function (parts) {
        return trFill('Im Link gilt nicht: {}. Es gelten range 1 bis 4, steps 10 bis 70 in ' +
          'Zehnern, step oder time, 3d, curves, flow und half (ohne 3d), mono, run und tempo 1, ' +
          '2, 4, 8 oder 16.', parts.join(', '));
      },
      flowWith3d: tr('flow mit 3d'),
      halfWith3d: tr('half mit 3d'),
      noStorage: tr('Dieser Browser bewahrt hier keine Filme auf: Filme gehen beim Schließen ' +
        'der Seite verloren (mit „Herunterladen“ sichern).'),
      storageSilent: tr('Der Filmspeicher des Browsers antwortet nicht: Filme bleiben nur bis ' +
        'zum Schließen der Seite (mit „Herunterladen“ sichern).'),
      notStoredNotice: function (name) {
        return trFill('Der Film {} konnte nicht im Browser gespeichert werden (Speicher voll?).',
          name);
      },
      notStoredMark: tr('nicht gespeichert'),
      replacedByOtherTab: function (name) {
        return trFill('{} wurde in einem anderen Tab später gespeichert; dieser Film gilt jetzt.',
          name);
      },
      noFilmsYet: tr('noch keine'),
      pictures: function (n) { return n === 1 ? trFill('{} Bild', n) : trFill('{} Bilder', n); },
      download: tr('Herunterladen'),
      downloadName: function (name) { return trFill('{} herunterladen', name); },
      notAFilm: function (name) { return trFill('{}: kein ORVANTIS-Film', name); },
      askFilmName: function (name, why) {
        return trFill('„{}“ {} Unter welchem Namen soll der Film geladen werden? (höchstens 8 ' +
          'Zeichen: Buchstaben A–Z ohne Umlaute, Ziffern, [ ] ^ _ `)', name, why);
      },
      nameTooLong: tr('ist für das Programm zu lang.'),
      nameBadLetters: tr('enthält Zeichen, die das Programm in Filmnamen nicht kennt.'),
      nameNotFilm: tr('ist kein Filmname (NAME.flm).'),
      nameRefused: function (name) { return trFill('{}: nicht geladen (kein gültiger Name)', name); },
      replace: function (name) { return trFill('{} ist schon da. Ersetzen?', name); },
      loaded: function (names) { return trFill('{} geladen', names.join(', ')); },
      loadedMany: function (n) { return trFill('{} Filme geladen', n); },
      saved: function (name) { return trFill('{} gespeichert', name); },
      svgInFilm: tr('Bild als SVG gibt es zum Arbeitsbild, nicht zu einem Film: erst den Film ' +
        'mit ENDE (oder ESC) beenden.'),
      svgNotNow: tr('Bild als SVG geht gerade nicht (ein Dialog oder das Titelbild ist offen): ' +
        'erst den Dialog beenden, dann noch einmal.'),
      linkInFilm: tr('Ein Link gilt dem Arbeitsbild, nicht einem Film: erst den Film mit ENDE ' +
        '(oder ESC) beenden.'),
      linkCopied: function (url) { return trFill('Link kopiert: {}', url); },
      linkToCopy: tr('Link zum Kopieren:'),
      picture: tr('Bild: '),
      run: tr('▶ Lauf'),
      halt: tr('⏸ Halt'),
      periodComputing: tr('Die Periode wird berechnet …'),
      noGif: function (why) { return trFill('Kein GIF: {}', why); }
    };
  }

  // The texts of the page itself, which index.html leaves empty: where each goes (an element,
  // and "text" or an attribute), and the German text. "keys" is a text whose [bracketed] words
  // are keys.
  var pageTexts = [
    ['#screen', 'aria-roledescription', N_('Programmbildschirm')],
    ['#screen', 'aria-label', N_('ORVANTIS – Strahlung des Hertzschen Dipols')],
    ['#loading', 'text', N_('ORVANTIS wird geladen …')],
    ['#screen-description', 'text', N_('Das Bild des Programms: elektrische Feldlinien eines ' +
      'schwingenden Dipols, oben die Menüleiste (Datei, Service, Bildbereich, Anzeige, Film, ' +
      'Rechnung), unten die Statuszeile. ESC führt zur Menüleiste, Pfeiltasten wählen, Enter ' +
      'wählt aus, Plus und Minus gehen einen Zeitschritt vor oder zurück, F1 zeigt die Hilfe. ' +
      'Was Statuszeile und Bild sagen, folgt hier als Text.')],
    ['#said-menu', 'aria-label', N_('Menü')],
    ['#touch-keys', 'aria-label', N_('Tasten')],
    ['[data-key="plus"]', 'aria-label', N_('Plus: ein Zeitschritt vor')],
    ['[data-key="minus"]', 'aria-label', N_('Minus: ein Zeitschritt zurück')],
    ['[data-key="help"]', 'text', N_('Hilfe')],
    ['#typing-key', 'text', N_('Tastatur')],
    ['#typing', 'aria-label', N_('Eingabe über die Tastatur des Geräts')],
    ['#keys-text', 'keys', N_('[+] / [-] ein Zeitschritt vor / zurück · Linksklick ins Bild: ' +
      'Feldlinie durch den Punkt · Rechtsklick: durch den nächsten Rasterpunkt · [Pfeiltasten] ' +
      'bewegen den Zeiger · [Enter] Feldlinie am Zeiger, im Menü auswählen · [ESC] zur ' +
      'Menüleiste, aus dem Menü · [Leertaste] Lauf / Halt · [<] / [>] langsamer / schneller · ' +
      '[F1] Hilfe · [Alt+Enter] Vollbild · [F12] Bild als PNG · [Tab] zu den Knöpfen der Seite. ' +
      'Mit dem Finger: Tippen ist ein Klick, langes Drücken der Rechtsklick')],
    ['#keys-touch', 'text', N_(', „Tastatur“ holt die Tastatur des Geräts (für den Namen eines ' +
      'Films)')],
    ['#films', 'aria-label', N_('Filme im Browser')],
    ['#films-heading', 'text', N_('Filme im Browser:')],
    ['#run-keys', 'aria-label', N_('Lauf')],
    ['#run-key', 'title', N_('Das Feld läuft von selbst (Leertaste)')],
    ['#slower-key', 'aria-label', N_('langsamer')],
    ['#slower-key', 'title', N_('Langsamer (<)')],
    ['#faster-key', 'aria-label', N_('schneller')],
    ['#faster-key', 'title', N_('Schneller (>)')],
    ['#upload-button', 'text', N_('Film hochladen')],
    ['#picture-link', 'text', N_('Link zu diesem Bild')],
    ['#link-text', 'aria-label', N_('Link zu diesem Bild')],
    ['#picture-svg', 'text', N_('Bild als SVG')],
    ['#picture-svg', 'title', N_('Das Bild als Vektorgrafik speichern, für Arbeitsblätter und ' +
      'Folien')],
    ['#period-gif', 'text', N_('Periode als GIF')],
    ['#period-gif', 'title', N_('Eine Periode als animiertes GIF speichern, das sich ' +
      'wiederholt, für Folien')],
    ['#again', 'text', N_('Neu starten')]
  ];
  function showKeysText(el, text) {
    el.textContent = '';
    text.split(/(\[[^\]]+\])/).forEach(function (part) {
      if (!part) return;
      if (/^\[.+\]$/.test(part)) {
        var kbd = document.createElement('kbd');
        kbd.textContent = part.slice(1, -1);
        el.appendChild(kbd);
      } else {
        el.appendChild(document.createTextNode(part));
      }
    });
  }
  function showPageTexts() {
    pageTexts.forEach(function (entry) {
      var el = document.querySelector(entry[0]);
      if (!el) return;
      var text = tr(entry[2]);
      if (entry[1] === 'text') el.textContent = text;
      else if (entry[1] === 'keys') showKeysText(el, text);
      else el.setAttribute(entry[1], text);
    });
  }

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
  Module.onAbort = function (what) { say(texts.error(what)); };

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
  var args = [], first = null, asked = null;
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (name === 'arg') first = value;
    else if (name === 'lang') asked = value;
    else args.push(value === '' ? '--' + name : '--' + name + '=' + value);
  });
  // The language: "?lang=en" or "?lang=de", else the browser's ("en…" gives English, a language
  // without a catalogue German). A code the program lacks goes to it, which says so.
  var codes = ['de'].concat(Object.keys(catalogues));
  var browserLanguage = (navigator.language || '').toLowerCase();
  var chosen = asked !== null ? asked : codes.filter(function (code) {
    return browserLanguage === code || browserLanguage.indexOf(code + '-') === 0;
  })[0] || 'de';
  args.push('--lang=' + chosen);
  function useLanguage(code) {
    language = codes.indexOf(code) >= 0 ? code : 'de';
    texts = makeTexts();
    document.documentElement.lang = language;
    showPageTexts();
    showTitle();
    showRunKey();
    if (typeof refreshFilms === 'function') refreshFilms();
  }
  // The backend tells the language in force, at the start and after the switch in Service. A
  // switched language goes into the address, so that a reload and a link to the picture keep it.
  Module.orvLanguage = function (code) {
    if (code === language) return;
    useLanguage(code);
    var url = new URL(location.href);
    url.searchParams.set('lang', language);
    try { history.replaceState(history.state, '', url.href); } catch (e) { /* opened from disk */ }
  };
  var titleText = '';
  function showTitle() { document.title = texts.pageTitle + (titleText ? ' – ' + titleText : ''); }
  useLanguage(chosen);

  // --- A link to a picture: "#range=2&steps=30&step=5&3d&curves&flow&half" ------------------
  var period = 9.6e-7;
  // A part of the address that cannot be decoded ("%ZZ") is named as it is, not followed.
  function decoded(text) {
    try { return decodeURIComponent(text); } catch (e) { return null; }
  }
  function readLink(hash) {
    var text = hash.replace(/^#/, '');
    if (!text) return null;
    var link = {given: true}, wrong = [], ours = 0;
    var parts = text.split('&').filter(function (part) { return part; });
    parts.forEach(function (part) {
      var eq = part.indexOf('='), name = decoded(eq < 0 ? part : part.slice(0, eq));
      var value = eq < 0 ? null : decoded(part.slice(eq + 1));
      if (name === null || (eq >= 0 && value === null)) { wrong.push(part); return; }
      var n = value === null ? NaN : Number(value);
      var whole = value !== null && /^[0-9]+$/.test(value);
      if (name === 'range' && whole && n >= 1 && n <= 4) link.range = n;
      else if (name === 'steps' && whole && n >= 10 && n <= 70 && n % 10 === 0) link.steps = n;
      else if (name === 'step' && whole && n <= 100000) link.step = n;
      else if (name === 'time' && value !== null && value.trim() !== '' && n >= 0 && n < period) link.time = n;
      else if (/^(3d|curves|flow|mono|half|run)$/.test(name) && (value === null || value === '1')) link[name] = true;
      else if (name === 'tempo' && whole && [1, 2, 4, 8, 16].indexOf(n) >= 0) link.tempo = n;
      else { wrong.push(part); return; }
      ours++;
    });
    if (link.step !== undefined && link.time !== undefined) { wrong.push('time'); delete link.time; }
    if (link['3d'] && link.flow) { wrong.push(texts.flowWith3d); delete link.flow; }
    if (link['3d'] && link.half) { wrong.push(texts.halfWith3d); delete link.half; }
    // An address whose "#" holds nothing of ours is no link to a picture; a single word there
    // ("#top") is an anchor of the page and no mistake either.
    if (ours === 0) {
      link.given = false;
      if (parts.length === 1 && /^[A-Za-z][A-Za-z0-9_-]*$/.test(parts[0])) wrong = [];
    }
    link.wrong = wrong;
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
      var wrongText = texts.linkWrong(link.wrong);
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
  // the database "orvantis-films": its bytes in "data" (in pieces of pieceBytes under
  // [name, index], as the browser takes no value of a few hundred megabytes) and {size, head,
  // time, tab} in "films", all written in one transaction once the file is whole (a film only when its
  // recording has ended), so that of two tabs storing the same name the one stored last is
  // kept whole; storing one file never touches another, and only the delete command removes
  // one. At start-up only "films" is read: a film's bytes come into memory when the program
  // looks for it (lists, shows, deletes it) or it is downloaded.
  // Tabs tell each other what they stored or removed.
  var db = null, storage = 'pending';  // 'pending', 'ok' or 'none'
  var stored = {};  // name -> {size, time, tab} as the database holds it
  var held = {};  // name -> its record, for files in the database and not yet in memory
  var dirty = new Set();  // names of files written since they were stored
  var unsaved = {};  // name -> true for files the database could not take
  var quiet = 0;  // > 0 while the page itself writes files that come from the database
  var channel = null;
  var unsavedSaid = false;
  var tabId = Math.random().toString(36).slice(2) + Date.now().toString(36);
  var openTimeoutMs = 4000;
  var pieceBytes = 8 * 1024 * 1024;
  function pieces(name) { return IDBKeyRange.bound([name, 0], [name, Infinity]); }
  // Puts a file's bytes as pieces, after those it had, into the transaction's "data".
  function putPieces(tx, name, data) {
    var store = tx.objectStore('data');
    store.delete(pieces(name));
    for (var at = 0, k = 0; at < data.length || k === 0; at += pieceBytes, k++) {
      store.put(data.slice(at, Math.min(data.length, at + pieceBytes)), [name, k]);
    }
  }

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
      setNotice(text || texts.noStorage);
    }
  }
  function transactionDone(tx) {
    return new Promise(function (resolve, reject) {
      tx.oncomplete = function () { resolve(); };
      tx.onerror = tx.onabort = function () { reject(tx.error || new Error('aborted')); };
    });
  }
  // The database of the earlier pages (version 1) kept a file in pieces ("files" and "chunks"):
  // they are put together into one record each when the database is opened the first time.
  function takePieces(tx) {
    var files = tx.objectStore('files'), chunks = tx.objectStore('chunks');
    var films = tx.objectStore('films');
    var open = 1;  // the files still being put together, and the listing itself
    var done = function () { if (--open === 0) { files.clear(); chunks.clear(); } };
    files.openCursor().onsuccess = function (e) {
      var cursor = e.target.result;
      if (!cursor) { done(); return; }
      open++;
      var name = cursor.key, meta = cursor.value, data = new Uint8Array(meta.size);
      chunks.openCursor(IDBKeyRange.bound([name, 0], [name, meta.chunks])).onsuccess = function (ev) {
        var c = ev.target.result;
        if (c) {
          var at = c.key[1] * 65536, piece = c.value;
          if (at < data.length) data.set(piece.subarray(0, Math.min(piece.length, data.length - at)), at);
          c.continue();
          return;
        }
        films.put(record(data, meta.time || Date.now()), name);
        putPieces(tx, name, data);
        done();
      };
      cursor.continue();
    };
  }
  function openDatabase() {
    return new Promise(function (resolve, reject) {
      var req;
      try { req = indexedDB.open('orvantis-films', 2); } catch (e) { reject(e); return; }
      var fresh = false, settled = false;
      // A database that never answers (a broken profile, a blocked upgrade) must not hold the
      // program back: after the time limit the films stay in memory.
      var timer = setTimeout(function () {
        settled = true;
        reject(new Error('timeout'));
      }, openTimeoutMs);
      req.onupgradeneeded = function (e) {
        fresh = e.oldVersion === 0;
        var d = req.result;
        if (!d.objectStoreNames.contains('films')) d.createObjectStore('films');
        if (!d.objectStoreNames.contains('data')) d.createObjectStore('data');
        if (e.oldVersion === 1) takePieces(req.transaction);
      };
      req.onsuccess = function () {
        clearTimeout(timer);
        if (settled) { req.result.close(); return; }
        settled = true;
        resolve({db: req.result, fresh: fresh});
      };
      req.onerror = function () { clearTimeout(timer); if (!settled) { settled = true; reject(req.error); } };
      req.onblocked = function () { clearTimeout(timer); if (!settled) { settled = true; reject(new Error('blocked')); } };
    });
  }
  function record(data, time) {
    return {size: data.length, head: data.slice(0, 128), time: time, tab: tabId};
  }
  // Every record of the database, the bytes not read: {name: record}.
  function readRecords() {
    var tx = db.transaction(['films'], 'readonly'), found = {};
    tx.objectStore('films').openCursor().onsuccess = function (e) {
      var cursor = e.target.result;
      if (!cursor) return;
      found[cursor.key] = cursor.value;
      cursor.continue();
    };
    return transactionDone(tx).then(function () { return found; });
  }
  function readRecord(name) {
    var tx = db.transaction(['films'], 'readonly'), got = null;
    tx.objectStore('films').get(name).onsuccess = function (e) { got = e.target.result || null; };
    return transactionDone(tx).then(function () { return got; });
  }
  function readPieces(name, size) {
    var tx = db.transaction(['data'], 'readonly'), data = new Uint8Array(size);
    tx.objectStore('data').openCursor(pieces(name)).onsuccess = function (e) {
      var cursor = e.target.result;
      if (!cursor) return;
      var at = cursor.key[1] * pieceBytes, piece = new Uint8Array(cursor.value);
      if (at < size) data.set(piece.subarray(0, Math.min(piece.length, size - at)), at);
      cursor.continue();
    };
    return transactionDone(tx).then(function () { return data; });
  }
  function putLocal(name, data) {
    quiet++;
    try { FS.writeFile(home + '/' + name, data); } finally { quiet--; }
  }
  function removeLocal(name) {
    quiet++;
    try { FS.unlink(home + '/' + name); } catch (e) { /* not there */ } finally { quiet--; }
  }
  function isLocal(name) {
    try { return FS.isFile(FS.lookupPath(home + '/' + name).node.mode); } catch (e) { return false; }
  }
  function localNames() {
    try { return FS.readdir(home).filter(function (n) { return n !== '.' && n !== '..'; }); } catch (e) { return []; }
  }
  // The files of the working directory, those in memory and those only in the database.
  function allNames() {
    var names = localNames();
    Object.keys(held).forEach(function (n) { if (names.indexOf(n) < 0) names.push(n); });
    return names;
  }
  function holdRecord(name, rec) {
    held[name] = rec;
    stored[name] = {size: rec.size, time: rec.time, tab: rec.tab};
  }

  // Brings the files held in the database into memory: those named; resolves when they are.
  var bringing = {};
  function bring(names) {
    return Promise.all(names.map(function (name) {
      var rec = held[name];
      if (!rec) return Promise.resolve();
      if (bringing[name]) return bringing[name];
      var p = readPieces(name, rec.size)
        .then(function (data) {
          if (held[name] === rec) {
            delete held[name];
            putLocal(name, data);
          }
        }, function (e) { console.warn('orvantis: ' + name + ' could not be read from the store: ' + e); })
        .then(function () { delete bringing[name]; });
      bringing[name] = p;
      return p;
    }));
  }
  // The program looks for a name or a DOS pattern ("*.flm"): the held files that match come
  // in first (null when none does).
  function dosPattern(pattern) {
    var base = pattern.replace(/^.*[\\\/:]/, '');
    var text = base.replace(/[.+^${}()|[\]\\]/g, '\\$&').replace(/\*/g, '.*').replace(/\?/g, '.');
    return new RegExp('^' + text + '$', 'i');
  }
  Module.orvFilesWanted = function (pattern) {
    var names = Object.keys(held);
    if (names.length === 0) return null;
    var match = dosPattern(pattern), wanted = names.filter(function (n) { return match.test(n); });
    return wanted.length ? bring(wanted) : null;
  };

  // A file is whole unless it is a film whose recording has not ended: its header still
  // promises 256 pictures (the count is written when the last picture is in).
  function wholeFile(name, contents) {
    if (!/\.flm$/i.test(name) || contents.length < 128 || contents[0] !== 10 || contents[1] < 6) return true;
    return (contents[2] | (contents[3] << 8)) !== 256;
  }
  // Stores one file of the working directory in one record; resolves when the database has
  // it (or could not take it). early: store it whole or not (the page is going away).
  var storing = Promise.resolve();
  function storeFile(name, early) {
    if (storage !== 'ok' || !storedName(name)) return Promise.resolve();
    var contents;
    try {
      var node = FS.lookupPath(home + '/' + name).node;
      contents = node.contents && typeof node.usedBytes === 'number' ?
        node.contents.subarray(0, node.usedBytes) : FS.readFile(home + '/' + name);
    } catch (e) { dirty.delete(name); return Promise.resolve(); }
    if (!early && !wholeFile(name, contents)) return Promise.resolve();
    dirty.delete(name);
    var rec = record(contents, Date.now());
    var p = new Promise(function (resolve) {
      var tx;
      try {
        tx = db.transaction(['films', 'data'], 'readwrite');
        putPieces(tx, name, contents);
        tx.objectStore('films').put(rec, name);
      } catch (e) { failed(); return; }
      tx.oncomplete = function () {
        stored[name] = {size: rec.size, time: rec.time, tab: tabId};
        if (unsaved[name]) { delete unsaved[name]; scheduleFilmList(); }
        if (channel) channel.postMessage({stored: name, tab: tabId, time: rec.time});
        resolve();
      };
      tx.onerror = tx.onabort = function (e) { if (e && e.preventDefault) e.preventDefault(); failed(); };
      try { if (tx.commit) tx.commit(); } catch (e) { /* ended already: its handlers tell */ }
      function failed() {
        // The file stays marked, so that the next close or the page going away tries again;
        // the list marks it until then.
        dirty.add(name);
        unsaved[name] = true;
        setNotice(texts.notStoredNotice(name));
        scheduleFilmList();
        resolve();
      }
    });
    storing = storing.then(function () { return p; });
    return p;
  }
  function removeStored(name) {
    delete held[name];
    delete unsaved[name];
    dirty.delete(name);
    if (storage !== 'ok' || !storedName(name)) return Promise.resolve();
    delete stored[name];
    return new Promise(function (resolve) {
      var tx = db.transaction(['films', 'data'], 'readwrite');
      tx.objectStore('films').delete(name);
      tx.objectStore('data').delete(pieces(name));
      tx.oncomplete = function () { if (channel) channel.postMessage({removed: name, tab: tabId}); resolve(); };
      tx.onerror = tx.onabort = function () { resolve(); };
      try { if (tx.commit) tx.commit(); } catch (e) { /* ended already: its handlers tell */ }
    });
  }
  // Stores every file written since it was stored (the page is going away or out of sight).
  function flushAll() {
    Array.from(dirty).forEach(function (name) {
      if (isLocal(name)) storeFile(name, true); else dirty.delete(name);
    });
    return storing;
  }

  // The file system's calls that change files: a write marks the file, a close stores it, an
  // erase removes it from the database, a rename moves it.
  function watchFiles() {
    var write = FS.write, close = FS.close, unlink = FS.unlink, rename = FS.rename, open = FS.open;
    function nameOf(node) {
      try {
        var name = inHome(FS.getPath(node));
        return name && FS.lookupPath(home + '/' + name).node === node ? name : null;
      } catch (e) { return null; }
    }
    FS.write = function (stream) {
      var written = write.apply(FS, arguments);
      if (!quiet && stream.node && written > 0) {
        var name = nameOf(stream.node);
        if (name) dirty.add(name);
      }
      return written;
    };
    FS.close = function (stream) {
      var name = !quiet && stream.node ? nameOf(stream.node) : null;
      var result = close.apply(FS, arguments);
      if (name && dirty.has(name)) {
        storeFile(name, false);
        if (/\.flm$/i.test(name)) scheduleFilmList();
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
      if (!quiet && b) { dirty.add(b); storeFile(b, false); }
      return result;
    };
    // A file created or truncated counts as written, so that its close stores it.
    FS.open = function (path, flags) {
      var stream = open.apply(FS, arguments);
      var f = typeof flags === 'string' ? FS.modeStringToFlags(flags) : flags;
      if (!quiet && stream && stream.node && (f & (64 | 512))) {  // O_CREAT, O_TRUNC
        var name = nameOf(stream.node);
        if (name) { dirty.add(name); delete held[name]; }
      }
      return stream;
    };
  }

  // What another tab stored or removed, and the database read again when the page comes back
  // into view: the film lists of every tab show the same films. A film of ours that another
  // tab stored later under the same name gives way to that one, and the page says so.
  function takeRemote(name, tab) {
    return readRecord(name).then(function (rec) {
      if (!rec) return;
      var mine = stored[name];
      if (mine && mine.time === rec.time && mine.tab === rec.tab) return;
      // Ours is being written (a recording): it is stored when it is whole, and holds then.
      if (isLocal(name) && dirty.has(name)) return;
      if (rec.tab !== tabId && (isLocal(name) || held[name]) && mine && mine.tab === tabId) {
        setMessage(texts.replacedByOtherTab(name));
      }
      if (isLocal(name)) removeLocal(name);
      dirty.delete(name);
      delete unsaved[name];
      holdRecord(name, rec);
      scheduleFilmList();
    }, function () {});
  }
  function rereadStore() {
    if (storage !== 'ok') return Promise.resolve();
    return readRecords().then(function (recs) {
      Object.keys(recs).forEach(function (name) {
        var s = stored[name], rec = recs[name];
        if (!s || s.time !== rec.time || s.tab !== rec.tab) {
          if (isLocal(name) && dirty.has(name)) return;  // ours, not yet stored: ours holds
          if (isLocal(name)) removeLocal(name);
          holdRecord(name, rec);
        }
      });
      // Removed by another tab: known to have been stored and now missing.
      Object.keys(stored).forEach(function (name) {
        if (!recs[name]) {
          delete stored[name];
          delete held[name];
          if (isLocal(name) && !dirty.has(name)) removeLocal(name);
        }
      });
      scheduleFilmList();
    }, function () {});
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
            Promise.all(taken.map(function (n) { return storeFile(n, true); })).then(resolve);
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
      return readRecords().then(function (recs) {
        Object.keys(recs).forEach(function (name) { holdRecord(name, recs[name]); });
        return opened.fresh ? takeOldFilms() : null;
      });
    }).then(function () {
      if (window.BroadcastChannel) {
        channel = new BroadcastChannel('orvantis-films');
        channel.onmessage = function (e) {
          var m = e.data || {};
          if (m.stored) takeRemote(m.stored, m.tab);
          if (m.removed) {
            delete stored[m.removed];
            delete held[m.removed];
            removeLocal(m.removed);
            scheduleFilmList();
          }
        };
      }
      ready();
    }, function (e) {
      noStorage(e && e.message === 'timeout' ? texts.storageSilent : undefined);
      ready();
    });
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
    // Room for the focus ring around the picture, so that it hides none of the picture's edge;
    // on a touch screen the picture takes the whole width and the ring lies inside it.
    var ring = window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 0 : 2 * 4;
    var availW = stage.clientWidth - ring, availH = stage.clientHeight - ring;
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
    titleText = text;
    showTitle();
  };

  // --- What the screen says, for a screen reader --------------------------------------------
  // The status line and the picture ("t = 3/20 T, 1 Wellenlänge, 18 Feldlinien") go into a
  // polite live region whenever they change; an open menu's entries are a list beside it, the
  // highlighted one marked, and its name is said with the status line.
  var saidStatus = document.getElementById('said-status');
  var saidPicture = document.getElementById('said-picture');
  var saidMenu = document.getElementById('said-menu');
  var said = {status: '', menu: [], highlighted: 0};
  // The program spaces some texts out ("D a t e n v e r w a l t u n g"): a reader gets the words.
  function tidy(text) {
    return text.trim().split(/\s{2,}/).map(function (group) {
      return /^(\S )+\S$/.test(group) ? group.replace(/ /g, '') : group;
    }).join(' ').replace(/\s+/g, ' ');
  }
  function showSaid() {
    var entry = said.highlighted > 0 ? tidy(said.menu[said.highlighted - 1] || '') : '';
    if (saidStatus) saidStatus.textContent = (entry ? entry + ' – ' : '') + said.status;
    if (!saidMenu) return;
    saidMenu.textContent = '';
    said.menu.forEach(function (text, i) {
      var t = tidy(text);
      if (!t || /^-+$/.test(t)) return;  // a dividing line is no entry
      var li = document.createElement('li');
      li.textContent = t;
      if (i + 1 === said.highlighted) li.setAttribute('aria-current', 'true');
      saidMenu.appendChild(li);
    });
    saidMenu.hidden = saidMenu.children.length === 0;
  }
  Module.orvSaid = function (kind, text, highlighted) {
    if (kind === 1) said.status = tidy(text);
    else if (kind === 2) { if (saidPicture) saidPicture.textContent = texts.picture + text; return; }
    else if (kind === 3) {
      said.menu = text ? text.replace(/\n$/, '').split('\n') : [];
      said.highlighted = highlighted;
    }
    showSaid();
  };
  Module.orvEnded = function (code, message) {
    ended = true;
    document.body.classList.add('ended');
    if (message) say(message);
    say(code === 0 ? texts.ended : texts.endedWith(code));
    // The keys and the picture's buttons have nothing left to do.
    Array.prototype.forEach.call(document.querySelectorAll('.while-running'), function (el) { el.hidden = true; });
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
  // Tab is not among them: the program has no use for it, and it moves the page's focus.
  var plainKeys = {Enter: 13, Escape: 27, Backspace: 8};
  var extendedKeys = {
    ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79, PageUp: 73,
    PageDown: 81, Insert: 82, Delete: 83, F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65,
    F8: 66, F9: 67, F10: 68, F11: 133, F12: 134
  };
  // The browser keeps these for itself (reload, full screen); the program gets them too.
  var browserKeys = {F5: true, F11: true};
  // A button worked by the keyboard (Enter, Space) leaves the focus on itself, so that Tab goes
  // on from there; one clicked or tapped gives it back to the picture.
  function byKeyboard(e) { return !!e && e.detail === 0; }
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
  // A mouse's moves go on from where the program put its pointer (the backend sees to that); a
  // finger or a pen puts the pointer where it is.
  function moveTo(e, always) {
    var p = screenPixel(e);
    if (!always && p[0] === sentX && p[1] === sentY) return;
    sentX = p[0]; sentY = p[1];
    send(e.pointerType === 'mouse' ? 5 : 9, p[0], p[1]);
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
      if (e.key === 'Enter' || e.key === 'Escape') {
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
  var touchKeyCodes = {plus: [1, 43], minus: [1, 45], esc: [2, 27], enter: [2, 13], help: [3, 59]};
  Array.prototype.forEach.call(document.querySelectorAll('#touch-keys button[data-key]'), function (b) {
    // The key goes to the program; the button takes no focus from the picture, nor from the
    // field of the device's keyboard, which stays up.
    b.addEventListener('pointerdown', function (e) { e.preventDefault(); });
    b.addEventListener('click', function (e) {
      var code = touchKeyCodes[b.dataset.key];
      startAudio();
      if (code) send(code[0], code[1]);
      if (typingActive()) typingFresh();
      else if (canvas && !byKeyboard(e)) canvas.focus({preventScroll: true});
    });
  });

  // --- Films: listed beside the picture, downloaded and uploaded as .flm files ------------------
  var filmList = document.getElementById('film-list');
  var upload = document.getElementById('film-upload');

  function naturalOrder(a, b) {
    return a.localeCompare(b, 'de', {numeric: true, sensitivity: 'base'}) || (a < b ? -1 : a > b ? 1 : 0);
  }
  function filmNames() {
    return allNames().filter(function (n) { return /\.flm$/i.test(n); }).sort(naturalOrder);
  }
  // The pictures a film really holds, as the player counts them: its header's count, but no more
  // than the whole frames in the file (a film being recorded still carries 256 there until its
  // last picture is in, a recording cut off keeps it); an old film's frames are files of their
  // own, NAME.1, NAME.2, and so on. The count is -1 for a file that is no film.
  function frameCount(name) {
    var head = new Uint8Array(128), size = fileSize(name), got;
    if (held[name]) {
      head = held[name].head || head;
      got = head.length;
    } else {
      try {
        var stream = FS.open(home + '/' + name, 'r');
        try { got = FS.read(stream, head, 0, 128, 0); } finally { FS.close(stream); }
      } catch (e) { return -1; }
    }
    if (got < 128 || head[0] !== 10) return -1;
    var promised = head[2] | (head[3] << 8), planes = 1, bytes = 33280, offset = 3200;
    if (head[1] > 6) { planes = head[65]; bytes = head[66] | (head[67] << 8); offset = head[70] | (head[71] << 8); }
    if (planes < 1 || planes > 4 || bytes === 0 || offset + bytes > 40000) return -1;
    if (head[1] >= 6) return Math.min(promised, Math.floor((size - 128) / (planes * bytes)));
    var base = name.replace(/\.[^.]*$/, ''), kept = 0;
    while (kept < promised && fileSize(base + '.' + (kept + 1)) >= bytes) kept++;
    return kept;
  }
  function fileSize(name) {
    if (held[name]) return held[name].size;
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
    bring([name]).then(function () {
      saveBlob(new Blob([FS.readFile(home + '/' + name)], {type: 'application/octet-stream'}), name);
    });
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
      none.textContent = texts.noFilmsYet;
      filmList.appendChild(none);
    }
    names.forEach(function (name) {
      var li = document.createElement('li'), button = document.createElement('button');
      var frames = frameCount(name);
      var label = document.createElement('span');
      label.textContent = name + (frames >= 0 ? ' (' + texts.pictures(frames) + ')' : '');
      li.appendChild(label);
      if (unsaved[name]) {
        var mark = document.createElement('strong');
        mark.className = 'unsaved';
        mark.textContent = texts.notStoredMark;
        li.appendChild(mark);
        li.dataset.unsaved = 'true';
      }
      li.dataset.film = name;
      button.type = 'button';
      button.textContent = texts.download;
      button.setAttribute('aria-label', texts.downloadName(name));
      button.addEventListener('click', function (e) {
        download(name);
        if (canvas && !byKeyboard(e)) canvas.focus({preventScroll: true});
      });
      li.appendChild(button);
      filmList.appendChild(li);
    });
  }

  // A film keeps the program's 8.3 names: up to eight of the characters the name dialog takes
  // (less the backslash, which the program's files refuse), ".flm" (or, for the frames of an
  // old film, a frame number). A file's name that is no such name is not cut down silently: the
  // page asks for one, offering the name with umlauts spelt out and the rest left out.
  var nameLetters = /^[0-9A-Za-z\[\]\^_`]{1,8}$/;
  function nameParts(fileName) {
    // "Test (1).flm" is how browsers name a second download of Test.flm.
    var dot = fileName.lastIndexOf('.');
    var base = dot > 0 ? fileName.slice(0, dot) : fileName, ext = dot > 0 ? fileName.slice(dot + 1) : '';
    return {base: base.replace(/ \(\d+\)$/, ''), ext: ext};
  }
  function validName(name) {
    var p = nameParts(name);
    return nameLetters.test(p.base) && (/^flm$/i.test(p.ext) || /^[1-9][0-9]{0,2}$/.test(p.ext));
  }
  function programName(fileName) {
    var p = nameParts(fileName);
    if (validName(p.base + '.' + p.ext)) return p.base + '.' + p.ext;
    var spelt = p.base.replace(/Ä/g, 'Ae').replace(/Ö/g, 'Oe').replace(/Ü/g, 'Ue').replace(/ä/g, 'ae')
      .replace(/ö/g, 'oe').replace(/ü/g, 'ue').replace(/ß/g, 'ss').replace(/[^0-9A-Za-z\[\]\^_`]/g, '');
    var ext = /^[1-9][0-9]{0,2}$/.test(p.ext) ? p.ext : 'flm';
    var why = !/^flm$/i.test(p.ext) && !/^[1-9][0-9]{0,2}$/.test(p.ext) ? texts.nameNotFilm :
      /^[0-9A-Za-z\[\]\^_`]*$/.test(p.base) ? texts.nameTooLong : texts.nameBadLetters;
    var offered = (spelt.slice(0, 8) || 'Film') + '.' + ext;
    for (var tries = 0; tries < 3; tries++) {
      var answer = window.prompt(texts.askFilmName(fileName, why), offered);
      if (answer === null) return null;
      answer = answer.trim();
      if (!/\./.test(answer)) answer += '.' + ext;
      if (validName(answer)) return answer;
      offered = answer;
    }
    return null;
  }
  function existingName(name) {
    var lower = name.toLowerCase(), all = allNames();
    for (var i = 0; i < all.length; i++) if (all[i].toLowerCase() === lower) return all[i];
    return null;
  }
  function uploadFiles(files) {
    var messages = [], loaded = [];
    if (!files || files.length === 0) return Promise.resolve();
    return Promise.all(Array.from(files).map(function (file) {
      return file.arrayBuffer().then(function (buffer) {
        var data = new Uint8Array(buffer);
        var isFilm = data.length >= 128 && data[0] === 10;
        if (/\.flm$/i.test(file.name) && !isFilm) { messages.push(texts.notAFilm(file.name)); return; }
        var name = programName(file.name);
        if (!name) { messages.push(texts.nameRefused(file.name)); return; }
        if (/\.flm$/i.test(name) && !isFilm) { messages.push(texts.notAFilm(file.name)); return; }
        var existing = existingName(name);
        if (existing && !window.confirm(texts.replace(existing))) return;
        delete held[existing || name];
        FS.writeFile(home + '/' + (existing || name), data);  // stored when it is closed
        loaded.push(existing || name);
      });
    })).then(function () {
      // Many films at once are counted, so that the message leaves the list in sight.
      loaded.sort(naturalOrder);
      if (loaded.length > 3) messages.unshift(texts.loadedMany(loaded.length));
      else if (loaded.length) messages.unshift(texts.loaded(loaded));
      setMessage(messages.join('; '));
      refreshFilms();
      return storing;
    });
  }
  var uploadButton = document.getElementById('upload-button'), uploadByKeyboard = false;
  if (upload) {
    upload.addEventListener('change', function () {
      uploadFiles(upload.files).then(function () {
        upload.value = '';
        if (uploadByKeyboard && uploadButton) uploadButton.focus();
        else if (canvas) canvas.focus({preventScroll: true});
      });
    });
  }
  if (uploadButton && upload) {
    uploadButton.addEventListener('click', function (e) {
      uploadByKeyboard = byKeyboard(e);
      upload.click();
    });
  }

  // --- "Bild als SVG": the picture on the screen as a vector graphic ----------------------------
  // The program draws the picture anew into an SVG document wherever it waits over its picture
  // (the menu bar, a menu, a list, between two passes of its main loop). While a film is shown
  // or recorded there is no such picture, and a dialog or the title screen does not wait there:
  // the page says so instead of saving a picture later. The button saves it,
  // orvantis.pictureSvg() hands it to the page's tests (rejected with the reason).
  var svgWaiters = [], svgWaitMs = 1000;
  function askForSvg() {
    return dump().then(function (d) {
      if (d.film && d.film.onScreen) throw new Error(texts.svgInFilm);
      return new Promise(function (resolve, reject) {
        var waiter = {resolve: resolve};
        svgWaiters.push(waiter);
        Module.orvSvgWanted = true;
        var since = performance.now();
        (function check() {
          if (svgWaiters.indexOf(waiter) < 0) return;
          var st = Module.orvStatus;
          // A program still at work may come to a wait yet; one that waits elsewhere will not.
          if (performance.now() - since < svgWaitMs || (st && !st.idle && performance.now() - since < 20000)) {
            setTimeout(check, 50);
            return;
          }
          svgWaiters.splice(svgWaiters.indexOf(waiter), 1);
          if (svgWaiters.length === 0) Module.orvSvgWanted = false;
          reject(new Error(texts.svgNotNow));
        })();
      });
    });
  }
  Module.orvSvgReady = function (svg) {
    var waiters = svgWaiters; svgWaiters = [];
    waiters.forEach(function (w) { w.resolve(svg); });
  };
  var svgButton = document.getElementById('picture-svg');
  if (svgButton) {
    svgButton.addEventListener('click', function (e) {
      askForSvg().then(function (svg) {
        saveBlob(new Blob([svg], {type: 'image/svg+xml'}), 'ORVANTIS-Bild.svg');
        setMessage(texts.saved('ORVANTIS-Bild.svg'));
      }, function (why) { setMessage(why.message); });
      if (canvas && !byKeyboard(e)) canvas.focus({preventScroll: true});
    });
  }

  // --- The running picture: "▶ Lauf" / "⏸ Halt" (the space bar), the tempo (< and >) --------------
  var runKey = document.getElementById('run-key'), runningNow = false;
  function showRunKey() {
    if (!runKey) return;
    runKey.textContent = runningNow ? texts.halt : texts.run;
    runKey.setAttribute('aria-pressed', runningNow ? 'true' : 'false');
  }
  Module.orvRunning = function (on) {
    runningNow = !!on;
    showRunKey();
  };
  showRunKey();
  var runCodes = {'run-key': 32, 'slower-key': 60, 'faster-key': 62};
  Object.keys(runCodes).forEach(function (id) {
    var b = document.getElementById(id);
    if (!b) return;
    b.addEventListener('pointerdown', function (e) { e.preventDefault(); });
    b.addEventListener('click', function (e) {
      startAudio();
      send(1, runCodes[id]);
      if (canvas && !byKeyboard(e)) canvas.focus({preventScroll: true});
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
    gifButton.addEventListener('click', function (e) {
      setMessage(texts.periodComputing);
      askForGif().then(function (data) {
        saveBlob(new Blob([data], {type: 'image/gif'}), 'ORVANTIS-Periode.gif');
        setMessage(texts.saved('ORVANTIS-Periode.gif'));
      }, function (err) { setMessage(texts.noGif(err.message)); });
      if (canvas && !byKeyboard(e)) canvas.focus({preventScroll: true});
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
      c.toBlob(function (blob) { if (blob) { saveBlob(blob, name); setMessage(texts.saved(name)); } }, 'image/png');
    });
  }

  // "Link zu diesem Bild": the address of this page with the picture's settings after "#".
  function pictureLink() {
    return dump().then(function (d) {
      if (d.film && d.film.onScreen) throw new Error(texts.linkInFilm);
      var s = d.sim, parts = [];
      var steps = Math.round(period / s.timeStep), k = Math.round(s.simTime / s.timeStep);
      if (s.rangeCode !== 1) parts.push('range=' + s.rangeCode);
      if (steps !== 20) parts.push('steps=' + steps);
      var running = d.shell && d.shell.running && d.shell.running.running;
      if (running || Math.abs(s.simTime - k * s.timeStep) <= 1e-9 * s.timeStep) {
        if (k % steps !== 0) parts.push('step=' + (k % steps));
      } else {
        // The shortest decimal that reads back as the same number: "1e-7", not 9.99…e-8.
        parts.push('time=' + String(s.simTime));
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
    linkButton.addEventListener('click', function (e) {
      var keyboard = byKeyboard(e);
      pictureLink().then(function (url) {
        var shown = function () {
          var field = document.getElementById('link-text');
          if (field) { field.hidden = false; field.value = url; field.select(); }
          setMessage(texts.linkToCopy);
        };
        if (navigator.clipboard && navigator.clipboard.writeText) {
          navigator.clipboard.writeText(url).then(function () {
            setMessage(texts.linkCopied(url));
          }, shown);
        } else {
          shown();
        }
      }, function (why) { setMessage(why.message); });
      if (canvas && !keyboard) canvas.focus({preventScroll: true});
    });
  }

  window.orvantis = {
    // The backend's last report: idle, pointer, buttons, display generation, polls.
    status: function () { return Module.orvStatus || null; },
    // The state dump of the running program (as the headless backend writes it).
    dump: dump,
    films: filmNames,
    // A file's bytes, brought from the database first where it is held only there.
    fileBytes: function (name) {
      return bring([name]).then(function () { return FS.readFile(home + '/' + name); });
    },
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
