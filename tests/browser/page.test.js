// The browser build in the system's Chromium: the page loads from a local server and shows the
// working screen as the desktop program does (start points equal, field lines within a pixel),
// "+" steps the picture, ESC and Enter open the Datei menu, our pointer is where the mouse is
// and goes on from where the program put it (menu bar, film player), "Bild als
// SVG" saves the picture with the lines added by a click as an SVG file, a film
// recorded in the page is kept in the browser, can be downloaded as a valid .flm file and a
// desktop film can be uploaded; the film list counts the pictures a film holds, while it is
// recorded too; films of two tabs and a film recorded just before the browser
// closes are there after a restart; orvantis.html alone from disk works; a tablet is worked
// by touch and the on-screen keys, and its own keyboard names a film; a link opens the page at
// a picture; "half" in the address starts with the half plane as --half does on the desktop.
//
//   node page.test.js BUILD_WEB_DIR DESKTOP_BINARY [CHROMIUM]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const support = require('./support');
const { settle, press, canvasPicture, countColours, recordingKeys } = require('./driving');

const [webDir, desktopArg, chromiumPath = '/usr/bin/chromium'] = process.argv.slice(2);
const desktop = desktopArg && path.resolve(desktopArg);
if (!webDir || !desktop) {
  console.error('usage: node page.test.js BUILD_WEB_DIR DESKTOP_BINARY [CHROMIUM]');
  process.exit(2);
}

const frameBytes = 34880, headerBytes = 128;
const { check, finish } = support.checks();
const figures = [];

// --- The page ---------------------------------------------------------------------------------

// Start points equal (to rounding), every field line within a pixel of the desktop's.
function compareField(browser, desk, what) {
  const a = browser.startPoints || [], b = desk.startPoints || [];
  const same = a.length === b.length && a.every((v, i) => Math.abs(v - b[i]) <= 1e-9 * Math.max(1, Math.abs(b[i])));
  check(`${what}: the start points are the desktop's`, same && a.length > 0,
    `${JSON.stringify(a.slice(0, 6))} vs ${JSON.stringify(b.slice(0, 6))}`);
  const la = browser.lines || [], lb = desk.lines || [];
  let worst = la.length === lb.length ? 0 : Infinity;
  for (let i = 0; i < Math.min(la.length, lb.length); i++) {
    worst = Math.max(worst, support.lineDistance(la[i].points, lb[i].points));
  }
  check(`${what}: every field line lies within a pixel of the desktop's`, worst <= 1 && la.length > 0,
    `${la.length} vs ${lb.length} lines, farthest point ${worst} px`);
}

// An on-screen key by what it shows.
function keyButton(page, shown) {
  const names = { '+': 'Plus: ein Zeitschritt vor', '−': 'Minus: ein Zeitschritt zurück' };
  return page.getByRole('button', { name: names[shown] || shown, exact: true });
}

// At 390 x 844 with touch: the picture over the full width with the on-screen keys below it,
// "+" steps, a tap on "Datei" opens the menu, a tap in the picture adds a line, a long press
// adds one through the nearest grid point, a film is named with the device's keyboard; at
// 1024 x 768 the keys stand beside the picture.
async function touchScreen(browser, url, startPng) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, locale: 'de-DE' });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url + 'index.html?arg=x');
  await settle(page);
  const box = await page.locator('#screen').boundingBox();
  const plusKey = keyButton(page, '+');
  const keysBox = await plusKey.boundingBox();
  const named = await Promise.all(['+', '−', 'Esc', 'Enter', 'Tastatur'].map((n) => keyButton(page, n).isVisible()));
  check('at 390 x 844 the picture takes the width, the keys +, −, Esc, Enter and Tastatur are below it',
    Math.abs(box.width - 390) <= 1 && named.every((v) => v) && keysBox.y >= box.y + box.height - 1,
    `picture ${box.width}x${box.height}, keys at ${keysBox && keysBox.y}, ${named}`);
  if (process.env.ORV_BROWSER_SHOTS) await page.screenshot({ path: path.join(process.env.ORV_BROWSER_SHOTS, 'page-390x844.png') });
  await plusKey.tap();
  await settle(page);
  let d = await page.evaluate(() => orvantis.dump());
  check('the on-screen + steps the picture', d.sim.simTime === d.sim.timeStep, `time ${d.sim.simTime}`);
  const at = (x, y) => ({ x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 480 });
  // A tap in the picture adds the field line there; a long press, the right click, one
  // through the nearest point of the 20-pixel grid.
  const lines = d.lines.length;
  await page.touchscreen.tap(at(200, 150).x, at(200, 150).y);
  await settle(page);
  const cdp = await context.newCDPSession(page);
  const p = at(107, 113);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] });
  await page.waitForTimeout(800);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await settle(page);
  d = await page.evaluate(() => orvantis.dump());
  check('a tap adds a field line, a long press one through the grid point', d.lines.length === lines + 2 &&
    d.shell.pointX === 100 && d.shell.pointY === 120, `${lines} -> ${d.lines.length} lines, last at ${d.shell.pointX},${d.shell.pointY}`);
  const before = await canvasPicture(page);
  await page.touchscreen.tap(at(44, 9).x, at(44, 9).y);
  await settle(page);
  const opened = await canvasPicture(page);
  d = await page.evaluate(() => orvantis.dump());
  // The Datei menu hangs below its title: rows 20 to 100 at the left have changed.
  const changed = support.exactDifferences(opened.picture, before.picture, { x1: 0, y1: 20, x2: 300, y2: 100 },
    opened.skip.concat(before.skip));
  check('one tap on "Datei" opens the menu', changed > 1000 && d.sim.uiState !== 14, `${changed} pixels, uiState ${d.sim.uiState}`);
  if (process.env.ORV_BROWSER_SHOTS) await page.screenshot({ path: path.join(process.env.ORV_BROWSER_SHOTS, 'page-390x844-menu.png') });
  await page.getByRole('button', { name: 'Esc', exact: true }).tap();
  await settle(page);
  // A tap on "Bildbereich" and one on its second entry choose " 2  Wellenlängen".
  await page.touchscreen.tap(at(200, 8).x, at(200, 8).y);
  await settle(page);
  await page.touchscreen.tap(at(200, 42).x, at(200, 42).y);
  await settle(page);
  d = await page.evaluate(() => orvantis.dump());
  check('a tap on a menu entry chooses it', d.sim.rangeCode === 2, `range ${d.sim.rangeCode}`);

  // "Tastatur" brings up the device's keyboard; a film is named with it. Taps on "Film" and
  // "Film aufnehmen" open the name dialog, which offers "Test". A character the program's
  // keyboard lacks goes nowhere, so its Backspace must leave the name alone; a word the
  // keyboard composes and then corrects arrives as corrected; the on-screen Enter leaves the
  // keyboard up.
  await page.touchscreen.tap(at(425, 8).x, at(425, 8).y);
  await settle(page);
  await page.touchscreen.tap(at(440, 31).x, at(440, 31).y);
  await settle(page);
  const typingKey = page.getByRole('button', { name: 'Tastatur', exact: true });
  await typingKey.tap();
  const typingUp = await page.evaluate(() => document.activeElement && document.activeElement.id === 'typing');
  check('"Tastatur" puts the focus where the device\'s keyboard types',
    typingUp && await typingKey.getAttribute('aria-pressed') === 'true');
  const field = page.locator('#typing');
  for (let i = 0; i < 4; i++) { await field.press('Backspace'); await settle(page); }
  await page.keyboard.type('Z');
  await page.keyboard.insertText('é');
  await field.press('Backspace');
  await cdp.send('Input.imeSetComposition', { text: 'u', selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.imeSetComposition', { text: 'uh', selectionStart: 2, selectionEnd: 2 });
  await page.keyboard.insertText('ug');
  await page.keyboard.type('1');
  await settle(page);
  await field.press('Enter');
  await settle(page);
  // The film's length, "10 Bilder pro Periode", with the on-screen Enter.
  await page.getByRole('button', { name: 'Enter', exact: true }).tap();
  await settle(page);
  const stillUp = await page.evaluate(() => document.activeElement && document.activeElement.id === 'typing');
  await page.evaluate(() => orvantis.synced());
  const typed = await page.evaluate(() => new Promise((resolve) => {
    const req = indexedDB.open('orvantis-films');
    req.onsuccess = () => {
      const keys = req.result.transaction(['films']).objectStore('films').getAllKeys();
      keys.onsuccess = () => {
        req.result.close();
        const film = orvantis.films().includes('Zug1.flm') ? FS.readFile('/orvantis/Zug1.flm') : new Uint8Array(4);
        resolve({ films: orvantis.films(), stored: keys.result, frames: film[2] | (film[3] << 8), bytes: film.length });
      };
    };
  }));
  check('a film named with the device\'s keyboard is stored under that name',
    typed.films.includes('Zug1.flm') && typed.stored.includes('Zug1.flm') && typed.frames === 10 &&
    typed.bytes === headerBytes + 10 * frameBytes, JSON.stringify(typed));
  check('the on-screen keys leave the device\'s keyboard up', stillUp);
  await typingKey.tap();
  check('"Tastatur" again gives the focus back to the picture',
    await page.evaluate(() => document.activeElement && document.activeElement.id === 'screen') &&
    await typingKey.getAttribute('aria-pressed') === 'false');

  // A tablet on its side: the picture as large as fits, the five keys beside it and in sight.
  await page.setViewportSize({ width: 1024, height: 768 });
  await page.waitForTimeout(100);
  const wide = await page.locator('#screen').boundingBox();
  const keyBoxes = await Promise.all(['+', '−', 'Esc', 'Enter', 'Tastatur'].map((n) =>
    keyButton(page, n).boundingBox()));
  check('at 1024 x 768 with touch the picture fills the height and the keys are beside it',
    wide.height >= 600 && keyBoxes.every((k) => k && k.x >= wide.x + wide.width - 1 &&
      k.x + k.width <= 1024 && k.y >= 0 && k.y + k.height <= 768),
    `picture ${wide.width}x${wide.height}, keys ${JSON.stringify(keyBoxes)}`);
  if (process.env.ORV_BROWSER_SHOTS) await page.screenshot({ path: path.join(process.env.ORV_BROWSER_SHOTS, 'page-1024x768-touch.png') });
  check('the touch page ran without script errors', errors.length === 0, errors.join('; '));
  await context.close();
}

// One browser profile: two tabs record a film each and see each other's; a third film is
// recorded and the browser closed at once; after a restart all three are there.
async function filmsAcrossRestarts(chromiumPath, url, work, oldFilm) {
  const profile = path.join(work, 'profile');
  const launch = () => chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, args: ['--no-sandbox'], viewport: { width: 1000, height: 800 }, locale: 'de-DE'
  });
  let context = await launch();
  // A film that the earlier page kept in its whole-directory database is taken over.
  const old = context.pages()[0] || await context.newPage();
  await old.goto(url + 'orvantis.js');  // the site's origin, without the program
  await old.evaluate((film) => new Promise((resolve, reject) => {
    const req = indexedDB.open('/orvantis', 21);
    req.onupgradeneeded = () => req.result.createObjectStore('FILE_DATA');
    req.onsuccess = () => {
      const tx = req.result.transaction(['FILE_DATA'], 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(film) },
        '/orvantis/Old1.flm');
      tx.oncomplete = () => { req.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), Array.from(oldFilm));
  const a = old, b = await context.newPage();
  for (const page of [a, b]) {
    await page.goto(url + 'index.html?arg=x');
    await settle(page);
  }
  await press(a, recordingKeys('TABA'));
  await press(b, recordingKeys('TABB'));
  await a.waitForSelector('#film-list li[data-film="TABB.flm"]', { timeout: 10000 }).catch(() => {});
  const seen = await a.evaluate(() => orvantis.films());
  check('a tab lists the film another tab recorded', seen.includes('TABA.flm') && seen.includes('TABB.flm'), seen.join(', '));
  await press(b, recordingKeys('LAST'));
  const closing = Date.now();
  await context.close();
  figures.push(`browser closed ${Date.now() - closing} ms after the recording ended`);
  context = await launch();
  const again = context.pages()[0] || await context.newPage();
  await again.goto(url + 'index.html?arg=x');
  await settle(again);
  const kept = await again.evaluate(() => Promise.all(orvantis.films().map((n) =>
    orvantis.fileBytes(n).then((data) => `${n}:${data[2] | (data[3] << 8)}:${data.length}`))));
  const whole = (n) => kept.includes(`${n}:10:${headerBytes + 10 * frameBytes}`);
  check('films of two tabs are both there after the browser restarts', whole('TABA.flm') && whole('TABB.flm'), kept.join(', '));
  check('a film recorded just before the browser closed is there after a restart', whole('LAST.flm'), kept.join(', '));
  check('a film of the earlier page is taken over', kept.includes(`Old1.flm:10:${oldFilm.length}`), kept.join(', '));
  await context.close();
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'orv-browser-'));
  const deskA = path.join(work, 'desk-a'), deskB = path.join(work, 'desk-b');
  fs.mkdirSync(deskA);
  fs.mkdirSync(deskB);
  // The desktop's pictures: the start, one step, the Datei menu over it.
  support.runDesktop(desktop, deskA, [
    'dump start.json', 'snap start.png', 'key Plus', 'dump plus.json', 'snap plus.png',
    'key Esc', 'key Enter', 'snap menu.png', 'key Esc',
    // The pointer to the bar and down again, a click adds a field line.
    'key Esc', 'move 70 100', 'click 200 150', 'dump click.json']);
  execFileSync(desktop, ['--render', path.join(deskA, 'range2step5.png'), '--range', '2', '--step', '5', '--full'],
    { cwd: deskA, stdio: ['ignore', 'pipe', 'pipe'], timeout: 120000 });
  // The desktop's film of the first period, 10 pictures, named Web1 as the page's will be.
  const recordKeys = ['Escape', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter', 'Enter',
    'Backspace', 'Backspace', 'Backspace', 'Backspace', 'W', 'e', 'b', '1', 'Enter', 'Enter'];
  const scriptName = { Escape: 'Esc', ArrowRight: 'Right' };
  support.runDesktop(desktop, deskB, recordKeys.map((k) => 'key ' + (scriptName[k] || k)));
  const deskFilm = fs.readFileSync(path.join(deskB, 'Web1.flm'));
  // With a second copy of it, the desktop's film list and player, the mouse moved far.
  fs.writeFileSync(path.join(deskB, 'Desk1.flm'), deskFilm);
  support.runDesktop(desktop, deskB, [
    'key Esc', 'key Right', 'key Right', 'key Right', 'key Right', 'key Enter', 'key Down', 'key Down',
    'key Enter', 'key Down', 'key Enter', 'dump player.json', 'move 300 300', 'move 639 470',
    'dump moved.json', 'key Esc']);
  // The half plane, started with --half.
  const deskHalf = path.join(work, 'desk-half');
  fs.mkdirSync(deskHalf);
  support.runDesktop(desktop, deskHalf, ['dump half.json', 'snap half.png'], ['--half']);
  // The working screen in English.
  support.runDesktop(desktop, deskHalf, ['snap english.png'], ['--lang', 'en']);
  const read = (dir, name) => JSON.parse(fs.readFileSync(path.join(dir, name), 'utf8'));

  const { server, url } = await support.serve(path.resolve(webDir));
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
  try {
    const context = await browser.newContext({ viewport: { width: 1000, height: 800 }, acceptDownloads: true, locale: 'de-DE' });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));

    // --- The working screen, "+", the Datei menu --------------------------------------------
    await page.goto(url + 'index.html?arg=x');
    await settle(page);
    const loadMs = await page.evaluate(() => performance.now() - orvantis.status().quietMs);
    figures.push(`load to the first picture: ${loadMs.toFixed(0)} ms`);

    const start = await canvasPicture(page);
    const startPng = support.readPng(path.join(deskA, 'start.png'));
    const drawing = { x1: 0, y1: 20, x2: start.picture.width - 1, y2: start.picture.height - 20 };
    const linePixels = countColours(start.picture, [0x55ff55, 0x55ffff], drawing);
    check('the canvas shows the working screen with field lines', linePixels > 2000 &&
      countColours(start.picture, [0xff5555], { x1: 0, y1: 0, x2: 639, y2: 17 }) > 100, `${linePixels} line pixels`);
    check('the canvas is the desktop picture, lines within a pixel',
      support.farDifferences(start.picture, startPng, start.skip) === 0,
      `${support.farDifferences(start.picture, startPng, start.skip)} pixels off`);
    compareField(await page.evaluate(() => orvantis.dump()), read(deskA, 'start.json'), 'the first picture');

    await press(page, ['+']);
    const plus = await canvasPicture(page);
    const changed = support.exactDifferences(plus.picture, start.picture, drawing, plus.skip.concat(start.skip));
    check('"+" changes the picture', changed > 500, `${changed} pixels changed`);
    check('after "+" the canvas is the desktop picture, lines within a pixel',
      support.farDifferences(plus.picture, support.readPng(path.join(deskA, 'plus.png')), plus.skip) === 0);
    const plusDump = await page.evaluate(() => orvantis.dump());
    const deskPlus = read(deskA, 'plus.json');
    check('"+" advances the time as on the desktop', Math.abs(plusDump.sim.simTime - deskPlus.sim.simTime) < 1e-15 &&
      plusDump.sim.simTime > 0, `${plusDump.sim.simTime} vs ${deskPlus.sim.simTime}`);
    compareField(plusDump, deskPlus, 'the picture after "+"');

    await press(page, ['Escape', 'Enter']);
    const menu = await canvasPicture(page);
    const plusPng = support.readPng(path.join(deskA, 'plus.png')), menuPng = support.readPng(path.join(deskA, 'menu.png'));
    // What opening the menu drew on the desktop must be there to the pixel.
    let menuPixels = 0, wrong = 0;
    for (let i = 0; i < menuPng.rgb.length; i++) {
      if (menuPng.rgb[i] === plusPng.rgb[i]) continue;
      const x = i % 640, y = Math.floor(i / 640);
      if (menu.skip.some((r) => x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2)) continue;
      menuPixels++;
      if (menu.picture.rgb[i] !== menuPng.rgb[i]) wrong++;
    }
    const menuDump = await page.evaluate(() => orvantis.dump());
    check('ESC and Enter open the Datei menu', menuPixels > 1000 && wrong === 0 &&
      menuDump.sim.uiState !== 14, `${menuPixels} menu pixels, ${wrong} wrong`);
    await press(page, ['Escape']);
    const closed = await canvasPicture(page);
    check('ESC closes the menu and restores the picture',
      support.farDifferences(closed.picture, plusPng, closed.skip) === 0);

    // --- Our pointer: where the hand is, and where the program puts it until the hand moves ----
    const box = await page.locator('#screen').boundingBox();
    const perPixel = box.width / 640;
    const entry = { x: box.x + 400 * perPixel + 0.5, y: box.y + 300 * perPixel + 0.5 };
    await page.mouse.move(entry.x, entry.y);
    await settle(page);
    let s = await page.evaluate(() => orvantis.status());
    check('the pointer enters under the mouse', Math.abs(s.pointerX - 400) <= 1 && Math.abs(s.pointerY - 300) <= 1,
      `at ${s.pointerX},${s.pointerY}`);
    await press(page, ['Escape']);  // the program puts the pointer on the menu bar
    s = await page.evaluate(() => orvantis.status());
    const warped = { x: s.pointerX, y: s.pointerY };
    check('ESC puts the pointer on the menu bar', warped.y < 18, `at ${warped.x},${warped.y}`);
    // The hand moves on: our pointer goes on from the menu bar, not to where the hand is.
    await page.mouse.move(entry.x + 60 * perPixel, entry.y + 90 * perPixel, { steps: 6 });
    await settle(page);
    const moved = await canvasPicture(page);
    s = moved.status;
    check('when the mouse moves again the pointer moves on from where the program put it',
      s.pointerY > warped.y + 20 && Math.abs(s.pointerY - 390) > 30,
      `put at ${warped.x},${warped.y}, then at ${s.pointerX},${s.pointerY}`);
    const tip = (dx, dy) => moved.picture.rgb[(s.pointerY + dy) * 640 + s.pointerX + dx];
    check('the pointer is drawn on the canvas', s.pointerVisible && tip(0, 0) === 0 && tip(1, 2) === 0xffffff);

    // A pointer that jumps (one move across the picture) and clicks at once (down and up) adds
    // the field line where it jumped to.
    const linesBefore = (await page.evaluate(() => orvantis.dump())).lines.length;
    await page.mouse.move(box.x + 200.5 * perPixel, box.y + 150.5 * perPixel);
    await page.mouse.down();
    await page.mouse.up();
    await settle(page);
    s = await page.evaluate(() => orvantis.status());
    const clickDump = await page.evaluate(() => orvantis.dump()), deskClick = read(deskA, 'click.json');
    const added = clickDump.lines[clickDump.lines.length - 1], deskAdded = deskClick.lines[deskClick.lines.length - 1];
    check('a jump and a click add the field line through the point aimed at, as on the desktop',
      s.pointerX === 200 && s.pointerY === 150 && clickDump.lines.length === linesBefore + 1 &&
      clickDump.lines.length === deskClick.lines.length &&
      support.lineDistance(added.points, deskAdded.points) <= 1,
      `pointer ${s.pointerX},${s.pointerY}, ${linesBefore} -> ${clickDump.lines.length} lines ` +
      `(desktop ${deskClick.lines.length})`);

    // --- "Bild als SVG": the picture as a vector graphic, drawn anew --------------------------
    const svgButton = page.locator('#picture-svg');
    const [svgDownload] = await Promise.all([page.waitForEvent('download'), svgButton.click()]);
    const svg = fs.readFileSync(await svgDownload.path(), 'utf8');
    await settle(page);
    const svgLines = (svg.match(/<polyline /g) || []).length;
    const afterSvg = await page.evaluate(() => orvantis.dump());
    check('"Bild als SVG" saves the picture of the drawing area as SVG and keeps the clicked line',
      (await svgButton.textContent()) === 'Bild als SVG' &&
      svgDownload.suggestedFilename() === 'ORVANTIS-Bild.svg' && svg.startsWith('<?xml') &&
      svg.includes('viewBox="0 0 640 444"') && svg.trimEnd().endsWith('</svg>') && svgLines > 40 &&
      afterSvg.lines.length === clickDump.lines.length,
      `${svg.length} bytes, ${svgLines} polylines, ${clickDump.lines.length} -> ` +
      `${afterSvg.lines.length} lines`);

    // --- Timing (figures for the report, not checked) ----------------------------------------
    const times = [];
    for (let i = 0; i < 5; i++) {
      times.push(await page.evaluate(() => new Promise((resolve) => {
        const g0 = orvantis.status().generation, p0 = orvantis.status().polls, t0 = performance.now();
        document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown', { key: '+', bubbles: true }));
        (function wait() {
          const st = orvantis.status();
          if (st.polls > p0 && st.generation !== g0 && st.idle && st.quietMs >= 20 && Module.orvEvents.length === 0) {
            resolve(performance.now() - t0 - st.quietMs);
          } else setTimeout(wait, 1);
        })();
      })));
    }
    times.sort((a, b) => a - b);
    figures.push(`one picture ("+"): median ${times[2].toFixed(0)} ms (${times.map((t) => t.toFixed(0)).join(', ')})`);

    // --- A film recorded in the page ---------------------------------------------------------
    await page.goto(url + 'index.html?arg=x');
    await settle(page);
    // Every time the list is drawn during the recording, its entry is compared with the
    // pictures the file holds at that moment (how often that happens depends on the machine's
    // speed; the uploaded films below check the count of a cut-off recording for certain).
    await page.evaluate((frameBytes) => {
      window.listSamples = [];
      new MutationObserver(() => {
        const li = document.querySelector('#film-list li[data-film="Web1.flm"]');
        if (!li) return;
        const data = FS.readFile('/orvantis/Web1.flm'), promised = data[2] | (data[3] << 8);
        const held = Math.min(promised, Math.floor((data.length - 128) / frameBytes));
        listSamples.push({ shown: li.firstChild.textContent, promised, held });
      }).observe(document.getElementById('film-list'), { childList: true });
    }, frameBytes);
    await press(page, recordKeys);
    await page.evaluate(() => orvantis.synced());
    const item = page.locator('#film-list li[data-film="Web1.flm"]');
    check('the recorded film is listed on the page', await item.count() === 1);
    await page.waitForFunction(() => listSamples.some((s) => s.held === 10), null, { timeout: 5000 }).catch(() => {});
    const samples = await page.evaluate(() => listSamples);
    const shownWrong = samples.filter((s) => s.shown !== `Web1.flm (${s.held} ${s.held === 1 ? 'Bild' : 'Bilder'})`);
    check('while a film is recorded the list shows the pictures it holds, and its length at the end',
      shownWrong.length === 0 && samples.length > 0 &&
      samples[samples.length - 1].shown === 'Web1.flm (10 Bilder)',
      JSON.stringify(shownWrong.length ? shownWrong : samples));
    const [download] = await Promise.all([page.waitForEvent('download'), item.locator('button').click()]);
    const film = fs.readFileSync(await download.path());
    const frames = film.length >= 4 ? film.readUInt16LE(2) : -1;
    check('the downloaded film is a valid film file', film[0] === 10 && film[1] === 7 && frames === 10 &&
      film.length === headerBytes + frames * frameBytes && download.suggestedFilename() === 'Web1.flm',
      `bytes ${film[0]}, ${film[1]}, ${frames} frames, ${film.length} bytes`);
    check('its header is the desktop film\'s', film.subarray(0, headerBytes).equals(deskFilm.subarray(0, headerBytes)));
    let farBits = 0;
    for (let f = 0; f < Math.min(frames, 10); f++) {
      const at = headerBytes + f * frameBytes;
      farBits += support.frameFarBits(film.subarray(at, at + frameBytes), deskFilm.subarray(at, at + frameBytes));
    }
    check('its frames are the desktop film\'s, lines within a pixel', farBits === 0 && film.length === deskFilm.length,
      `${farBits} bits off`);

    // --- A desktop film uploaded, seen by the program, played with the confined pointer ------
    const upload = path.join(work, 'Desk1.flm');
    fs.writeFileSync(upload, deskFilm);
    await page.setInputFiles('#film-upload', upload);
    await page.waitForSelector('#film-list li[data-film="Desk1.flm"]', { timeout: 20000 });
    await page.evaluate(() => orvantis.synced());
    await press(page, ['Escape', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter',
      'ArrowDown', 'ArrowDown', 'Enter']);
    const listDump = await page.evaluate(() => orvantis.dump());
    const names = (listDump.menus.filmListMenu.entries || []).map((e) => e.text.trim());
    check('the program lists the uploaded film', names.includes('Desk1.flm') && names.includes('Web1.flm'),
      names.filter((n) => n).join(', '));
    // Down and Enter choose a film as on the desktop; the player confines the pointer to its
    // control panel, and the mouse moves it within that box as the desktop's does.
    await page.keyboard.press('ArrowDown');
    await settle(page);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => { const st = orvantis.status(); return st && !st.pointerVisible; }, null, { timeout: 20000 });
    await page.waitForTimeout(300);
    const before = await page.evaluate(() => orvantis.dump());
    const deskPlayer = read(deskB, 'player.json');
    check('a chosen film plays in the page', before.film.filmName === deskPlayer.film.filmName &&
      before.film.filmFrameCount === 10 && before.pointer.x === deskPlayer.pointer.x &&
      before.pointer.y === deskPlayer.pointer.y,
      `${before.film.filmName}, ${before.film.filmFrameCount} frames, pointer ${before.pointer.x},${before.pointer.y}`);
    const now = await page.locator('#screen').boundingBox();
    const at = (x, y) => ({ x: now.x + (x + 0.5) * now.width / 640, y: now.y + (y + 0.5) * now.width / 640 });
    await page.mouse.move(at(300, 300).x, at(300, 300).y, { steps: 4 });
    await page.mouse.move(at(639, 470).x, at(639, 470).y, { steps: 15 });
    await page.waitForTimeout(300);
    const after = await page.evaluate(() => orvantis.dump());
    const deskMoved = read(deskB, 'moved.json');
    // The hand's moves go on from where the player put the pointer: to the right and down, as
    // far as the box lets it (the desktop's pointer, moved there, stands at the box's corner).
    check('the film player keeps the pointer in its box', after.pointer.x <= deskMoved.pointer.x &&
      after.pointer.y === deskMoved.pointer.y && after.pointer.x > before.pointer.x,
      `${before.pointer.x},${before.pointer.y} -> ${after.pointer.x},${after.pointer.y}, ` +
      `desktop ${deskMoved.pointer.x},${deskMoved.pointer.y}`);
    await page.keyboard.press('Escape');
    await settle(page);

    // --- Kept in the browser: the films are there after a reload (with the title screen) ----
    await page.goto(url + 'index.html');
    await page.waitForFunction(() => { const st = window.orvantis && orvantis.status(); return st && st.generation > 0; });
    await page.keyboard.press('+');
    await settle(page);
    const again = await canvasPicture(page);
    const titled = await page.evaluate(() => orvantis.dump());
    check('"+" typed during the title screen ends it and steps the picture',
      countColours(again.picture, [0x55ff55, 0x55ffff], drawing) > 2000 && titled.shell.titleRounds < 16 &&
      titled.sim.simTime === titled.sim.timeStep &&
      support.farDifferences(again.picture, plusPng, again.skip) === 0,
      `${titled.shell.titleRounds} rounds, time ${titled.sim.simTime}`);
    const kept = await page.evaluate(() => orvantis.films());
    check('the films are kept in the browser', kept.includes('Web1.flm') && kept.includes('Desk1.flm'), kept.join(', '));

    // --- "half" in the address starts with the half plane, as --half on the desktop ----------
    const half = await context.newPage();
    half.on('pageerror', (e) => errors.push(e.message));
    await half.goto(url + 'index.html?half&arg=x');
    await settle(half);
    const halfShown = await canvasPicture(half);
    const halfDump = await half.evaluate(() => orvantis.dump());
    check('"half" in the address shows the desktop\'s half plane', halfDump.sim.mirrorLines === false &&
      support.farDifferences(halfShown.picture, support.readPng(path.join(deskHalf, 'half.png')), halfShown.skip) === 0 &&
      support.farDifferences(halfShown.picture, startPng, halfShown.skip) > 1000);
    compareField(halfDump, read(deskHalf, 'half.json'), 'the half plane');
    await half.close();
    // The same picture from a link, and the link that the page gives for it.
    const halfLink = await context.newPage();
    halfLink.on('pageerror', (e) => errors.push(e.message));
    await halfLink.goto(url + 'index.html#half');
    await settle(halfLink);
    const halfLinked = await canvasPicture(halfLink);
    const halfCopied = await halfLink.evaluate(() => orvantis.link());
    check('a link with #half shows the half plane and is given back',
      support.farDifferences(halfLinked.picture, support.readPng(path.join(deskHalf, 'half.png')), halfLinked.skip) === 0 &&
      /#half$/.test(halfCopied), halfCopied);
    await halfLink.close();

    // --- English: by "?lang=en" and by the browser's language; the page's lang attribute -----
    const englishPng = support.readPng(path.join(deskHalf, 'english.png'));
    const english = await context.newPage();
    english.on('pageerror', (e) => errors.push(e.message));
    await english.goto(url + 'index.html?lang=en&arg=x');
    await settle(english);
    const englishShown = await canvasPicture(english);
    check('"?lang=en" shows the desktop\'s English working screen',
      support.farDifferences(englishShown.picture, englishPng, englishShown.skip) === 0 &&
      await english.evaluate(() => document.documentElement.lang) === 'en');
    await english.close();
    const englishContext = await browser.newContext({ viewport: { width: 1000, height: 800 }, locale: 'en-GB' });
    const byBrowser = await englishContext.newPage();
    byBrowser.on('pageerror', (e) => errors.push(e.message));
    await byBrowser.goto(url + 'index.html?arg=x');
    await settle(byBrowser);
    const byBrowserShown = await canvasPicture(byBrowser);
    check('an English browser gets the English working screen',
      support.farDifferences(byBrowserShown.picture, englishPng, byBrowserShown.skip) === 0 &&
      await byBrowser.evaluate(() => document.documentElement.lang) === 'en');
    const germanAgain = await englishContext.newPage();
    await germanAgain.goto(url + 'index.html?lang=de&arg=x');
    await settle(germanAgain);
    const germanShown = await canvasPicture(germanAgain);
    check('"?lang=de" in an English browser gives the German working screen',
      support.farDifferences(germanShown.picture, startPng, germanShown.skip) === 0 &&
      await germanAgain.evaluate(() => document.documentElement.lang) === 'de');
    await englishContext.close();

    // --- Opened from disk, where no .wasm can be fetched -------------------------------------
    const disk = await context.newPage();
    disk.on('pageerror', (e) => errors.push(e.message));
    await disk.goto('file://' + path.resolve(webDir, 'index.html') + '?arg=x');
    await settle(disk);
    const fromDisk = await canvasPicture(disk);
    check('opened from disk the page shows the desktop picture',
      support.farDifferences(fromDisk.picture, startPng, fromDisk.skip) === 0 &&
      countColours(fromDisk.picture, [0x55ff55, 0x55ffff], drawing) > 2000);

    // --- orvantis.html alone in an empty folder, from disk ---------------------------------
    const lone = path.join(work, 'stick');
    fs.mkdirSync(lone);
    fs.copyFileSync(path.join(webDir, 'orvantis.html'), path.join(lone, 'orvantis.html'));
    const single = await context.newPage();
    single.on('pageerror', (e) => errors.push(e.message));
    const singleStart = Date.now();
    await single.goto('file://' + path.join(lone, 'orvantis.html') + '?arg=x');
    await settle(single);
    figures.push(`orvantis.html from disk to the first picture: ${Date.now() - singleStart} ms`);
    const alone = await canvasPicture(single);
    check('orvantis.html alone from disk shows the field lines',
      support.farDifferences(alone.picture, startPng, alone.skip) === 0 &&
      countColours(alone.picture, [0x55ff55, 0x55ffff], drawing) > 2000);
    figures.push(`films kept from disk: ${await single.evaluate(() => orvantis.storage())}`);
    await single.close();

    // --- A link to a picture -----------------------------------------------------------------
    const linked = await context.newPage();
    linked.on('pageerror', (e) => errors.push(e.message));
    await linked.goto(url + 'index.html#range=2&step=5');
    await settle(linked);
    const linkShot = await canvasPicture(linked);
    const rendered = support.readPng(path.join(deskA, 'range2step5.png'));
    check('a link with #range=2&step=5 shows the desktop\'s --render --range 2 --step 5',
      support.farDifferences(linkShot.picture, rendered, linkShot.skip) === 0,
      `${support.farDifferences(linkShot.picture, rendered, linkShot.skip)} pixels off`);
    await press(linked, ['+', '+']);
    const copied = await linked.evaluate(() => orvantis.link());
    check('"Link zu diesem Bild" gives the picture shown', /index\.html#range=2&step=7$/.test(copied), copied);
    await linked.close();
    // A link with parts that do not hold: they are named, the rest is shown.
    const badLink = await context.newPage();
    badLink.on('pageerror', (e) => errors.push(e.message));
    await badLink.goto(url + 'index.html#range=9&step=5&3d&flow&colour=red&half');
    await settle(badLink);
    const bad = await badLink.evaluate(() => orvantis.dump());
    const said = await badLink.locator('#film-message').textContent();
    check('a link\'s parts that do not hold are named and left out', bad.sim.rangeCode === 1 && bad.sim.show3D &&
      !bad.sim.showEnergyFlow && Math.abs(bad.sim.simTime - 5 * bad.sim.timeStep) < 1e-18 &&
      /range=9/.test(said) && /flow/.test(said) && /colour=red/.test(said) && /half/.test(said), said);
    await badLink.close();

    // --- The running picture: "▶ Lauf" / "⏸ Halt", the link's run and tempo, the period as GIF --
    const runner = await context.newPage();
    runner.on('pageerror', (e) => errors.push(e.message));
    await runner.goto(url + 'index.html#range=4&run&tempo=2');
    await runner.waitForFunction(() => window.orvantis && orvantis.running(), null, { timeout: 60000 });
    const runLabel = () => runner.locator('#run-key').textContent();
    const ran = await runner.evaluate(() => orvantis.dump());
    check('a link with run and tempo=2 opens running at 2 s per period, the button saying "⏸ Halt"',
      ran.shell.running.running && ran.shell.running.tempoSeconds === 2 && (await runLabel()) === '⏸ Halt',
      JSON.stringify(ran.shell.running));
    const framesBefore = await runner.evaluate(() => orvantis.presents());
    const instantBefore = ran.sim.simTime;
    await runner.waitForTimeout(5000);
    const framesAfter = await runner.evaluate(() => orvantis.presents());
    figures.push(`running at range 4: ${framesAfter - framesBefore} pictures presented in 5 s`);
    const runMoved = await runner.evaluate(() => orvantis.dump());
    check('the running picture moves on', runMoved.sim.simTime !== instantBefore && framesAfter > framesBefore + 5,
      `${framesAfter - framesBefore} pictures`);
    await runner.click('#run-key');
    await runner.waitForFunction(() => !orvantis.running(), null, { timeout: 30000 });
    await settle(runner);
    const halted = await runner.evaluate(() => orvantis.dump());
    const k = Math.round(halted.sim.simTime / halted.sim.timeStep);
    check('"⏸ Halt" stops the picture on a step and the button says "▶ Lauf" again',
      !halted.shell.running.running && (await runLabel()) === '▶ Lauf' &&
      Math.abs(halted.sim.simTime - k * halted.sim.timeStep) < 1e-6 * halted.sim.timeStep,
      `${halted.sim.simTime} after ${k} steps`);
    const haltedLink = await runner.evaluate(() => orvantis.link());
    check('the link of the stopped picture names its step and tempo, not run',
      /#range=4&step=\d+&tempo=2$|#range=4&tempo=2$/.test(haltedLink), haltedLink);
    await runner.click('#faster-key');
    await runner.click('#run-key');
    await runner.waitForFunction(() => orvantis.running(), null, { timeout: 30000 });
    const faster = await runner.evaluate(() => orvantis.dump());
    check('">" and "▶ Lauf" run the picture at 1 s per period',
      faster.shell.running.running && faster.shell.running.tempoSeconds === 1, JSON.stringify(faster.shell.running));
    const gif = await runner.evaluate(async () => {
      const bytes = await orvantis.periodGif();
      const text = Array.from(bytes.subarray(0, 2048), (b) => String.fromCharCode(b)).join('');
      return { head: text.slice(0, 6), loops: text.includes('NETSCAPE2.0'), size: bytes.length, running: orvantis.running() };
    });
    check('"Periode als GIF" stops the picture and gives a repeating animated GIF',
      gif.head === 'GIF89a' && gif.loops && gif.size > 10000 && !gif.running, JSON.stringify(gif));
    if (process.env.ORV_BROWSER_SHOTS) {
      await runner.click('#run-key');
      await runner.waitForTimeout(1500);
      await runner.screenshot({ path: path.join(process.env.ORV_BROWSER_SHOTS, 'page_running.png') });
    }
    await runner.close();

    // --- The layout: the films have a place of their own, in natural order ------------------
    await page.setViewportSize({ width: 800, height: 600 });
    await page.goto(url + 'index.html?arg=x');
    await settle(page);
    const bare = await page.locator('#screen').boundingBox();
    const many = [];
    for (let n = 1; n <= 12; n++) {
      const f = path.join(work, `Film${n}.flm`);
      fs.writeFileSync(f, deskFilm.subarray(0, headerBytes + frameBytes));
      many.push(f);
    }
    await page.setInputFiles('#film-upload', many);
    await page.waitForSelector('#film-list li[data-film="Film12.flm"]', { timeout: 20000 });
    const listed = await page.evaluate(() => Array.from(document.querySelectorAll('#film-list li')).map((li) => li.dataset.film));
    const full = await page.locator('#screen').boundingBox();
    check('the film list does not make the picture smaller', full.width === bare.width && full.height === bare.height,
      `${bare.width}x${bare.height} -> ${full.width}x${full.height}`);
    check('the films are listed as people sort them', listed.indexOf('Film2.flm') < listed.indexOf('Film10.flm') &&
      listed.indexOf('Film9.flm') < listed.indexOf('Film10.flm'), listed.join(' '));
    const loadedSaid = await page.locator('#film-message').textContent();
    check('twelve films uploaded at once are counted in one short message', loadedSaid === '12 Filme geladen', loadedSaid);
    // A film's count is that of the pictures it really holds, as the player shows them: a
    // recording cut off still promises 256, an old film keeps its pictures in files of their own.
    const oldHeader = Buffer.from(deskFilm.subarray(0, headerBytes));
    oldHeader[1] = 5;
    oldHeader.writeUInt16LE(3, 2);
    const cut = Buffer.from(deskFilm.subarray(0, headerBytes + 3 * frameBytes));
    cut.writeUInt16LE(256, 2);
    const oldFrame = deskFilm.subarray(headerBytes, headerBytes + 33280);
    const counted = [
      { name: 'Film1.flm', shown: 'Film1.flm (1 Bild)' },
      { name: 'Cut1.flm', data: cut, shown: 'Cut1.flm (3 Bilder)' },
      { name: 'Old1.flm', data: oldHeader, shown: 'Old1.flm (2 Bilder)' },
      { name: 'Old1.1', data: oldFrame },
      { name: 'Old1.2', data: oldFrame },
      { name: 'Old1.3', data: oldFrame.subarray(0, 1000) },
    ];
    const more = counted.filter((c) => c.data).map((c) => {
      fs.writeFileSync(path.join(work, c.name), c.data);
      return path.join(work, c.name);
    });
    await page.setInputFiles('#film-upload', more);
    await page.waitForSelector('#film-list li[data-film="Old1.flm"]', { timeout: 20000 });
    for (const c of counted.filter((c) => c.shown)) {
      const shown = await page.locator(`#film-list li[data-film="${c.name}"] span`).textContent();
      check(`the film list counts the pictures ${c.name} holds`, shown === c.shown, shown);
    }
    for (const [w, h] of [[1024, 768], [1366, 768], [1920, 1080]]) {
      await page.setViewportSize({ width: w, height: h });
      await page.waitForTimeout(100);
      const b = await page.locator('#screen').boundingBox(), side = await page.locator('#side').boundingBox();
      const heading = await page.locator('#films h2').boundingBox();
      const fit = Math.min(b.width / 640, b.height / 480);
      const whole = Math.abs(fit - Math.round(fit)) < 1e-9;
      check(`at ${w} x ${h} the picture and the films are in sight, sharp`, b.x >= 0 && b.y >= 0 &&
        b.x + b.width <= w && b.y + b.height <= h && side.y + Math.min(side.height, 40) <= h &&
        heading.y + heading.height <= h &&
        (whole || Math.floor(fit) / fit < 0.9 || fit < 1),
        `picture ${b.width}x${b.height} at ${b.x},${b.y}, films at ${side.x},${side.y}, their heading at ${heading.y}`);
      if (process.env.ORV_BROWSER_SHOTS) await page.screenshot({ path: path.join(process.env.ORV_BROWSER_SHOTS, `page-${w}x${h}.png`) });
    }

    // --- A browser that keeps nothing for the page: it says so once and works on ------------
    const forgetful = await context.newPage();
    forgetful.on('pageerror', (e) => errors.push(e.message));
    await forgetful.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
    await forgetful.goto(url + 'index.html?arg=x');
    await settle(forgetful);
    await press(forgetful, recordingKeys('Mem1'));
    const warned = await forgetful.locator('#notice').textContent();
    check('without storage the page says once that films are not kept, and records all the same',
      /keine Filme auf/.test(warned) && (await forgetful.evaluate(() => orvantis.films())).includes('Mem1.flm'), warned);
    await forgetful.close();
    check('the page ran without script errors', errors.length === 0, errors.join('; '));
    await context.close();

    // --- Touch: a tablet upright ---------------------------------------------------------------
    await touchScreen(browser, url, startPng);
    // --- Two tabs of one browser, and a browser closed just after a recording ----------------
    await filmsAcrossRestarts(chromiumPath, url, work, deskFilm);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().then(() => {
  const wasm = fs.statSync(path.join(webDir, 'orvantis.wasm')).size;
  figures.push(`orvantis.wasm: ${wasm} bytes`);
  for (const f of figures) console.log('# ' + f);
  finish();
}, (err) => {
  check('the browser test ran to its end', false, `${err && err.stack || err}`);
  finish();
});
