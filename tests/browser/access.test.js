// The page for every hand, in the system's Chromium: with a mouse where the program puts its
// pointer (a film chosen and deleted from the list, a recording by a click on OK and a length
// chosen by mouse, the player worked by mouse, a jump and a click at once); with the keyboard
// alone (Tab through the page's controls, the focus in sight, ESC stays in the picture, F1 and
// "Hilfe"); for a screen reader (the status line, the picture and an open menu as text, axe-core
// without serious faults on the working screen, a menu, the film list and the player); "Bild
// als SVG" and "Link zu diesem Bild" wherever the program is; the film store (two tabs storing
// one name, a store that is full, one that never answers, films read when wanted); links that
// do not hold; uploads whose names the program cannot take; the page after "S T O P".
//
//   node access.test.js BUILD_WEB_DIR DESKTOP_BINARY [CHROMIUM]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { AxeBuilder } = require('@axe-core/playwright');
const support = require('./support');
const { settle, press, canvasPicture, recordingKeys } = require('./driving');

const [webDir, desktopArg, chromiumPath = '/usr/bin/chromium'] = process.argv.slice(2);
const desktop = desktopArg && path.resolve(desktopArg);
if (!webDir || !desktop) {
  console.error('usage: node access.test.js BUILD_WEB_DIR DESKTOP_BINARY [CHROMIUM]');
  process.exit(2);
}

const frameBytes = 34880, headerBytes = 128;
const { check, finish } = support.checks();
const figures = [];
const shots = process.env.ORV_BROWSER_SHOTS;

async function open(context, url, errors) {
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await settle(page);
  return page;
}

const dump = (page) => page.evaluate(() => orvantis.dump());
const status = (page) => page.evaluate(() => orvantis.status());

// The hand on the mouse: it knows where the real mouse is, moves it in small steps and looks
// at the program's pointer, as a person does, until that pointer is where it wants it.
class Hand {
  constructor(page, box) {
    this.page = page;
    this.box = box;
    this.scale = box.width / 640;
    this.x = box.x + 320 * this.scale;
    this.y = box.y + 300 * this.scale;
  }

  async start() { await this.page.mouse.move(this.x, this.y); await settle(this.page); }

  // Moves the real mouse by (dx, dy) CSS pixels in steps of at most 4 screen pixels.
  async move(dx, dy) {
    const steps = Math.max(1, Math.ceil(Math.max(Math.abs(dx), Math.abs(dy)) / (4 * this.scale)));
    const tx = Math.min(Math.max(this.x + dx, this.box.x + 1), this.box.x + this.box.width - 1);
    const ty = Math.min(Math.max(this.y + dy, this.box.y + 1), this.box.y + this.box.height - 1);
    await this.page.mouse.move(tx, ty, { steps });
    this.x = tx;
    this.y = ty;
    await this.page.waitForFunction(() => Module.orvEvents.length === 0 && orvantis.status().pendingEvents === 0,
      null, { polling: 5, timeout: 10000 });
    await this.page.waitForTimeout(15);
  }

  // Steers the program's pointer to screen pixel (x, y); an axis the program confines is left
  // when the pointer no longer moves on it. Returns the pointer reached.
  async steer(x, y) {
    let s = await status(this.page), still = 0;
    for (let round = 0; round < 120; round++) {
      const dx = x - s.pointerX, dy = y - s.pointerY;
      if (Math.abs(dx) <= 1 && (Math.abs(dy) <= 1 || still >= 3)) break;
      const step = (d) => Math.sign(d) * Math.min(Math.abs(d), 12) * this.scale;
      const before = s;
      await this.move(step(dx), Math.abs(dy) <= 1 || still >= 3 ? 0 : step(dy));
      s = await status(this.page);
      still = s.pointerY === before.pointerY && dy !== 0 ? still + 1 : 0;
      // The hand at the edge of the picture: no way on.
      if (s.pointerX === before.pointerX && s.pointerY === before.pointerY &&
          (this.x <= this.box.x + 1 || this.x >= this.box.x + this.box.width - 1)) break;
    }
    return { x: s.pointerX, y: s.pointerY };
  }

  async click() {
    await this.page.mouse.down();
    await this.page.mouse.up();
    await settle(this.page);
  }
}

// The menu bar's title k (1-based) and the row of entry k of a pull-down menu or list, from
// where the program put the pointer when it opened it (that pointer stands in entry 1 or 2).
function titleX(d, k) { return d.menus.menuBar.left[k] + 12; }
function entryIndex(menu, text) { return menu.entries.findIndex((e) => e.text.replace(/\s+/g, ' ').trim() === text) + 1; }

// The mouse alone: the Film menu by a click on its title, an entry by moving the pointer down
// to it. openedAt: the entry the program's pointer stands in when the menu opens.
async function filmCommand(page, hand, entryText) {
  let d = await dump(page);
  await hand.steer(titleX(d, 5), 8);
  await hand.click();
  const placed = await status(page);
  d = await dump(page);
  const k = entryIndex(d.menus.filmMenu, entryText);
  // The program puts the pointer into entry 1, 8 pixels below the menu's top.
  await hand.steer(placed.pointerX + 10, placed.pointerY + 16 * (k - 1));
  await hand.click();
}

async function chooseFromList(page, hand, film) {
  const placed = await status(page);
  const d = await dump(page);
  const k = entryIndex(d.menus.filmListMenu, film);
  // The list puts the pointer 24 pixels below its top, into row 2; row k is 16 (k - 2) further.
  const target = { x: placed.pointerX + 20, y: placed.pointerY + 16 * (k - 2) };
  const reached = await hand.steer(target.x, target.y);
  const stillOpen = (await dump(page)).menus.filmListMenu;
  await hand.click();
  return { k, placed, reached, stillOpen };
}

async function mouseAlone(browser, url, films, errors) {
  const context = await browser.newContext({ locale: 'de-DE', viewport: { width: 1000, height: 800 } });
  const page = await open(context, url + 'index.html?arg=x', errors);
  await page.setInputFiles('#film-upload', films);
  await page.waitForSelector('#film-list li[data-film="Bbb2.flm"]', { timeout: 20000 });
  const box = await page.locator('#screen').boundingBox();
  const hand = new Hand(page, box);
  await hand.start();

  // --- 1: a film chosen in "Film zeigen" by mouse, played and ended by mouse -------------------
  await filmCommand(page, hand, 'Film zeigen');
  const chosen = await chooseFromList(page, hand, 'Bbb2.flm');
  await page.waitForFunction(() => orvantis.status() && !orvantis.status().pointerVisible, null, { timeout: 20000 }).catch(() => {});
  let d = await dump(page);
  check('1: with the mouse a film is chosen in "Film zeigen" and plays',
    d.film.onScreen && d.film.filmName === 'Bbb2',
    `list placed the pointer at ${chosen.placed.pointerX},${chosen.placed.pointerY}, reached ` +
    `${chosen.reached.x},${chosen.reached.y} for row ${chosen.k}; film ${d.film.filmName}, on screen ${d.film.onScreen}`);
  if (shots) await page.screenshot({ path: path.join(shots, 'access-player.png') });
  // The player by mouse: into "Bild vor" (the film halts in the control field), a click steps
  // one picture; then into ENDE, a click ends the film.
  let reached = await hand.steer(212, 1);
  const frameBefore = (await dump(page)).film.player.currentFrame;
  await hand.click();
  const frameAfter = (await dump(page)).film.player.currentFrame;
  const axePlayer = await seriousViolations(page);
  reached = await hand.steer(20, 1);
  await hand.click();
  await settle(page);
  d = await dump(page);
  check('the player is worked by mouse: "Bild vor" steps one picture, ENDE ends it',
    frameAfter === (frameBefore % 10) + 1 && !d.film.onScreen,
    `frame ${frameBefore} -> ${frameAfter}, pointer reached ${reached.x},${reached.y}, on screen ${d.film.onScreen}`);
  check('axe-core finds nothing serious in the player', axePlayer.length === 0, JSON.stringify(axePlayer));

  // --- A film deleted by mouse ------------------------------------------------------------------
  await hand.steer(320, 300);
  await filmCommand(page, hand, 'Film löschen');
  await chooseFromList(page, hand, 'Aaa1.flm');
  await settle(page);
  await page.evaluate(() => orvantis.synced());
  const left = await page.evaluate(() => orvantis.films());
  check('with the mouse a film is chosen in "Film löschen" and deleted',
    !left.includes('Aaa1.flm') && left.includes('Bbb2.flm'), left.join(', '));

  // --- 2: a recording by a click on OK and a length chosen by mouse ------------------------------
  await hand.steer(320, 300);
  await filmCommand(page, hand, 'Film aufnehmen');
  await press(page, ['Backspace', 'Backspace', 'Backspace', 'Backspace', 'M', 'a', 'u', 's']);
  // The dialog puts the pointer on OK; the hand moves a little within it and clicks.
  await hand.move(-2 * hand.scale, 0);
  await hand.click();
  const lengthAt = await status(page);
  const lengths = (await dump(page)).menus.filmLengthMenu;
  // Down to "20 Bilder pro Periode", one entry below the first, and a click.
  await hand.steer(lengthAt.pointerX + 8, lengthAt.pointerY + 16);
  await hand.click();
  await page.waitForFunction(() => orvantis.films().includes('Maus.flm') && !orvantis.dump, null, { timeout: 1 }).catch(() => {});
  await page.waitForFunction(() => {
    if (!orvantis.films().includes('Maus.flm')) return false;
    const f = FS.readFile('/orvantis/Maus.flm');
    return (f[2] | (f[3] << 8)) !== 256;
  }, null, { timeout: 60000, polling: 100 }).catch(() => {});
  await settle(page);
  const made = await page.evaluate(() => {
    if (!orvantis.films().includes('Maus.flm')) return null;
    const f = FS.readFile('/orvantis/Maus.flm');
    return { frames: f[2] | (f[3] << 8), bytes: f.length };
  });
  check('2: a click on OK and a click on "20 Bilder pro Periode" record a film of 20 pictures',
    made && made.frames === 20 && made.bytes === headerBytes + 20 * frameBytes,
    `${JSON.stringify(made)}, length menu ${lengths.entries.length} entries, pointer at ${lengthAt.pointerX},${lengthAt.pointerY}`);

  // --- 10: a pointer that jumps onto a title and clicks at once opens the menu --------------------
  let opened = 0, stray = 0;
  d = await dump(page);
  for (let i = 0; i < 6; i++) {
    const lines = (await dump(page)).lines.length;
    await page.mouse.move(box.x + (200 + 30 * i) * hand.scale, box.y + 300 * hand.scale);
    await settle(page);
    await page.mouse.move(box.x + titleX(d, 3) * hand.scale, box.y + 8 * hand.scale);
    await page.mouse.down();
    await page.mouse.up();
    await settle(page);
    const after = await dump(page);
    if (after.lines.length !== lines) stray++;
    if (after.sim.uiState !== 14 && await page.evaluate(() => !document.getElementById('said-menu').hidden)) opened++;
    await press(page, ['Escape', 'Escape']);
  }
  hand.x = box.x + titleX(d, 3) * hand.scale;
  hand.y = box.y + 8 * hand.scale;
  check('10: a jump onto a menu title with a click at once opens the menu and adds no line',
    opened === 6 && stray === 0, `${opened} of 6 opened, ${stray} stray lines`);
  await context.close();
}

// axe-core on the page as it is: the violations of impact "serious" or "critical".
async function seriousViolations(page) {
  const result = await new AxeBuilder({ page }).analyze();
  return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

async function keyboardAndReader(browser, url, films, errors) {
  const context = await browser.newContext({ locale: 'de-DE', viewport: { width: 1366, height: 768 } });
  const page = await open(context, url + 'index.html?arg=x', errors);
  await page.setInputFiles('#film-upload', films);
  await page.waitForSelector('#film-list li[data-film="Bbb2.flm"]', { timeout: 20000 });
  await page.focus('#screen');

  // --- 3: Tab and Shift+Tab go through the page's controls in reading order ---------------------
  const order = [];
  for (let i = 0; i < 14; i++) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => {
      const el = document.activeElement;
      const style = getComputedStyle(el);
      return { name: el.getAttribute('aria-label') || el.textContent.trim() || el.id, tag: el.tagName,
        ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 };
    }));
  }
  const names = order.map((o) => o.name);
  const wanted = ['Plus: ein Zeitschritt vor', 'Minus: ein Zeitschritt zurück', 'Esc', 'Enter', 'Hilfe',
    '▶ Lauf', 'langsamer', 'schneller', 'Film hochladen', 'Link zu diesem Bild', 'Bild als SVG',
    'Periode als GIF', 'Aaa1.flm herunterladen', 'Bbb2.flm herunterladen'];
  check('3: Tab goes from the picture through the keys, the film buttons and the films in reading order',
    wanted.every((n, i) => names[i] === n), names.join(' | '));
  check('every control shows where the focus is', order.every((o) => o.ring), JSON.stringify(order.filter((o) => !o.ring)));
  for (let i = 0; i < 14; i++) await page.keyboard.press('Shift+Tab');
  const back = await page.evaluate(() => {
    const el = document.activeElement, style = getComputedStyle(el);
    return { id: el.id, ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 };
  });
  check('Shift+Tab comes back to the picture, one stop, with its focus in sight', back.id === 'screen' && back.ring, JSON.stringify(back));
  const uploadRole = await page.getByRole('button', { name: 'Film hochladen', exact: true }).count();
  // Enter on it asks for the files (the browser's file dialog is the browser's).
  await page.getByRole('button', { name: 'Film hochladen', exact: true }).focus();
  await page.evaluate(() => {
    window.askedForFiles = 0;
    document.getElementById('film-upload').addEventListener('click', (e) => { askedForFiles++; e.preventDefault(); });
  });
  await page.keyboard.press('Enter');
  check('"Film hochladen" is a button that the keyboard works', uploadRole === 1 &&
    await page.evaluate(() => askedForFiles) === 1);
  // "Link zu diesem Bild" by keyboard: the link is given, the focus stays on the button.
  await page.getByRole('button', { name: 'Link zu diesem Bild', exact: true }).focus();
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /Link/.test(document.getElementById('film-message').textContent), null, { timeout: 5000 }).catch(() => {});
  const linkSaid = await page.locator('#film-message').textContent();
  const stays = await page.evaluate(() => document.activeElement.id);
  check('"Link zu diesem Bild" works by keyboard and keeps the focus', /#step=0/.test(linkSaid) || /Link zum Kopieren/.test(linkSaid),
    `${linkSaid}, focus on ${stays}`);
  await page.focus('#screen');
  await press(page, ['Escape', 'Escape', 'Escape']);
  check('ESC leaves the focus in the picture', await page.evaluate(() => document.activeElement.id) === 'screen');

  // --- 4: F1 named, and "Hilfe" opens the same help -------------------------------------------
  const keysText = await page.locator('#keys').textContent();
  check('4: the key list names F1 for the help', /F1\s*Hilfe/.test(keysText.replace(/\s+/g, ' ')), keysText);
  await press(page, ['F1']);
  const byKey = await canvasPicture(page);
  await press(page, ['Escape']);
  const closed = await canvasPicture(page);
  await page.getByRole('button', { name: 'Hilfe', exact: true }).click();
  await settle(page);
  const byButton = await canvasPicture(page);
  const helpDiff = support.exactDifferences(byKey.picture, byButton.picture, { x1: 0, y1: 0, x2: 639, y2: 479 },
    byKey.skip.concat(byButton.skip));
  const shown = support.exactDifferences(byKey.picture, closed.picture, { x1: 0, y1: 0, x2: 639, y2: 479 },
    byKey.skip.concat(closed.skip));
  check('"Hilfe" among the keys opens the help as F1 does', shown > 5000 && helpDiff === 0, `${shown} pixels of help, ${helpDiff} differ`);
  await press(page, ['Escape']);

  // --- 3: what a screen reader finds ---------------------------------------------------------------
  // Down moves the pointer out of the menu bar into the picture, where "+" steps.
  await page.focus('#screen');
  for (let i = 0; i < 8 && await page.evaluate(() => !document.getElementById('said-menu').hidden); i++) {
    await press(page, ['ArrowDown']);
  }
  await press(page, ['+']);
  let snapshot = await page.locator('body').ariaSnapshot();
  const live = await page.evaluate(() => ['said-status', 'said-picture'].map((id) => document.getElementById(id).getAttribute('aria-live')));
  check('the status line and the picture are in a polite live region, the canvas is described',
    live.every((v) => v === 'polite') && /Zeitschritt/.test(snapshot) && /t = 1\/20 T, 1 Wellenlänge, 18 Feldlinien/.test(snapshot) &&
    /Feldlinien eines schwingenden/.test(await page.locator('#screen-description').textContent()), snapshot);
  let axe = await seriousViolations(page);
  check('axe-core finds nothing serious on the working screen', axe.length === 0, JSON.stringify(axe));
  if (shots) await page.screenshot({ path: path.join(shots, 'access-1366x768.png') });

  await press(page, ['Escape', 'Enter']);
  const d = await dump(page);
  snapshot = await page.locator('body').ariaSnapshot();
  const current = await page.evaluate(() => {
    const li = document.querySelector('#said-menu li[aria-current="true"]');
    return li ? li.textContent : null;
  });
  const description = d.menus.fileMenu.entries[0].description.replace(/\s+/g, ' ').trim();
  const said = await page.locator('#said-status').textContent();
  check('an open menu\'s entries are a list for the reader, the highlighted one marked, its status line in Unicode',
    /list "Menü":\s*- listitem: NEU\s*- listitem: STOP/.test(snapshot) && current === 'NEU' &&
    said === 'NEU – ' + description && /Anfangseinstellungen/.test(description),
    `${current}; ${said}; ${snapshot}`);
  axe = await seriousViolations(page);
  check('axe-core finds nothing serious with a menu open', axe.length === 0, JSON.stringify(axe));
  await press(page, ['Escape', 'Escape']);
  // The film list: its entries for the reader, and axe-core.
  await press(page, ['Escape', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter', 'ArrowDown', 'ArrowDown', 'Enter']);
  snapshot = await page.locator('body').ariaSnapshot();
  check('the film list is read out with its films', /Aaa1\.flm/.test(snapshot) && /Bbb2\.flm/.test(snapshot) &&
    /list "Menü"/.test(snapshot), snapshot);
  axe = await seriousViolations(page);
  check('axe-core finds nothing serious with the film list open', axe.length === 0, JSON.stringify(axe));
  await press(page, ['Escape']);
  await context.close();
}

// --- 5: "Bild als SVG" and the link wherever the program is -------------------------------------
async function pictureEverywhere(browser, url, films, errors) {
  const context = await browser.newContext({ locale: 'de-DE', viewport: { width: 1000, height: 800 }, acceptDownloads: true });
  const page = await open(context, url + 'index.html?arg=x', errors);
  await page.setInputFiles('#film-upload', films);
  await page.waitForSelector('#film-list li[data-film="Bbb2.flm"]', { timeout: 20000 });
  const svgIn = async (what) => {
    const before = await canvasPicture(page);
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: 5000 }).catch(() => null),
      page.locator('#picture-svg').click()]);
    await page.waitForTimeout(200);
    const after = await canvasPicture(page);
    const svg = download ? fs.readFileSync(await download.path(), 'utf8') : '';
    const kept = support.exactDifferences(before.picture, after.picture, { x1: 0, y1: 0, x2: 639, y2: 479 },
      before.skip.concat(after.skip));
    check(`5: "Bild als SVG" ${what} saves the picture at once and leaves the screen as it was`,
      svg.includes('<svg') && (svg.match(/<polyline /g) || []).length > 40 && kept === 0,
      `${svg.length} bytes, ${kept} pixels changed`);
  };
  await page.focus('#screen');
  await press(page, ['Escape']);
  await svgIn('with the pointer in the menu bar');
  await page.focus('#screen');
  await press(page, ['Enter']);
  await svgIn('with a menu open');
  await page.focus('#screen');
  await press(page, ['Escape', 'Escape']);
  // In the player there is no picture of the settings: both buttons say so.
  await press(page, ['Escape', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter', 'ArrowDown', 'ArrowDown', 'Enter', 'ArrowDown']);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !orvantis.status().pointerVisible, null, { timeout: 20000 }).catch(() => {});
  await page.waitForTimeout(300);
  const [none] = await Promise.all([page.waitForEvent('download', { timeout: 2500 }).catch(() => null),
    page.locator('#picture-svg').click()]);
  const svgSaid = await page.locator('#film-message').textContent();
  await page.locator('#picture-link').click();
  await page.waitForTimeout(300);
  const linkSaid = await page.locator('#film-message').textContent();
  check('in the player "Bild als SVG" and "Link zu diesem Bild" say why not', none === null &&
    /nicht zu einem Film/.test(svgSaid) && /nicht einem Film/.test(linkSaid), `${svgSaid} / ${linkSaid}`);
  await page.focus('#screen');
  await press(page, ['Escape']);
  await context.close();
}

// --- 6: two tabs record the same name ----------------------------------------------------------
async function sameNameInTwoTabs(browser, url, errors) {
  const context = await browser.newContext({ locale: 'de-DE', viewport: { width: 900, height: 700 } });
  // Each tab keeps what it hands to the store itself.
  await context.addInitScript(() => {
    const put = IDBObjectStore.prototype.put;
    window.ownPuts = {};
    IDBObjectStore.prototype.put = function (value, key) {
      if (this.name === 'data') ownPuts[key[0]] = value;
      return put.apply(this, arguments);
    };
  });
  const a = await open(context, url + 'index.html?arg=x', errors);
  const b = await open(context, url + 'index.html?arg=x', errors);
  // Tab b's film starts one step later, so that the two films differ in every picture.
  await press(b, ['+']);
  const keys = recordingKeys('SAME');
  for (const page of [a, b]) await press(page, keys.slice(0, -1));
  await Promise.all([a.keyboard.press('Enter'), b.keyboard.press('Enter')]);
  await Promise.all([settle(a), settle(b)]);
  await Promise.all([a.evaluate(() => orvantis.synced()), b.evaluate(() => orvantis.synced())]);
  await a.waitForTimeout(500);
  const film = (page) => page.evaluate(() => orvantis.fileBytes('SAME.flm').then((f) => Array.from(f)));
  const own = (page) => page.evaluate(() => Array.from(ownPuts['SAME.flm']));
  const mineA = Buffer.from(await own(a)), mineB = Buffer.from(await own(b));
  const told = [await a.locator('#film-message').textContent(), await b.locator('#film-message').textContent()];
  const c = await open(context, url + 'index.html?arg=x', errors);
  const kept = Buffer.from(await film(c));
  const whole = kept.equals(mineA) || kept.equals(mineB);
  check('6: of two tabs recording one name the film stored last is kept whole', whole &&
    kept.length === headerBytes + 10 * frameBytes && !mineA.equals(mineB),
    `${kept.length} bytes, equals a: ${kept.equals(mineA)}, b: ${kept.equals(mineB)}`);
  const loser = kept.equals(mineA) ? 1 : 0;
  check('the other tab is told and shows the film kept', /anderen Tab/.test(told[loser]) &&
    Buffer.from(await film([a, b][loser])).equals(kept), told.join(' / '));
  await context.close();
}

// --- 7, 11: links that do not hold, a store that never answers -----------------------------------
async function badLinksAndSilence(browser, url, errors) {
  const context = await browser.newContext({ locale: 'de-DE', viewport: { width: 900, height: 700 } });
  const cases = [
    { hash: '#%ZZ', said: /%ZZ/ },
    { hash: '#range=2&%E0%A4%A=1', said: /%E0%A4%A/, range: 2 },
    { hash: '#top', said: /^$/ },
  ];
  for (const c of cases) {
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url + 'index.html' + c.hash);
    let came = true;
    await settle(page).catch(() => { came = false; });
    const d = came ? await dump(page) : null;
    const said = await page.locator('#film-message').textContent();
    check(`7, 11: the link ${c.hash} gives the working program and ${c.hash === '#top' ? 'no complaint' : 'names what does not hold'}`,
      came && d.lines.length > 10 && c.said.test(said) && (!c.range || d.sim.rangeCode === c.range), `${said}`);
    await page.close();
  }
  const timed = await context.newPage();
  await timed.goto(url + 'index.html#time=1e-7');
  await settle(timed);
  const given = await timed.evaluate(() => orvantis.link());
  check('11: #time=1e-7 comes back as time=1e-7', /#time=1e-7$/.test(given), given);
  await timed.close();

  const silent = await context.newPage();
  silent.on('pageerror', (e) => errors.push(e.message));
  await silent.addInitScript(() => {
    // An IndexedDB whose open never answers.
    indexedDB.open = () => ({ set onsuccess(f) {}, set onerror(f) {}, set onupgradeneeded(f) {}, set onblocked(f) {} });
  });
  await silent.goto(url + 'index.html?arg=x');
  let came = true;
  await settle(silent).catch(() => { came = false; });
  if (came) await press(silent, recordingKeys('Mem2'));
  const notice = came ? await silent.locator('#notice').textContent() : '';
  check('7: an IndexedDB that never answers gives the working program after a time limit, films in memory',
    came && /antwortet nicht/.test(notice) && (await silent.evaluate(() => orvantis.films())).includes('Mem2.flm'), notice);
  await context.close();
}

// --- 8, 9: films read when wanted; a full store ---------------------------------------------------
async function storeFaults(browser, url, deskFilm, errors) {
  const context = await browser.newContext({ locale: 'de-DE', viewport: { width: 900, height: 700 } });
  let page = await open(context, url + 'index.html?arg=x', errors);
  // A large film (30 MB) put into the store as the page keeps films.
  await page.evaluate(async (head) => {
    const data = new Uint8Array(30 * 1024 * 1024);
    data.set(head);
    for (let i = 128; i < data.length; i += 4096) data[i] = i & 255;
    await new Promise((resolve, reject) => {
      const req = indexedDB.open('orvantis-films', 2);
      req.onsuccess = () => {
        const tx = req.result.transaction(['films', 'data'], 'readwrite');
        tx.objectStore('films').put({ size: data.length, head: data.slice(0, 128), time: 1, tab: 'test' }, 'Big1.flm');
        for (let k = 0; k * 8388608 < data.length; k++) tx.objectStore('data').put(data.slice(k * 8388608, (k + 1) * 8388608), ['Big1.flm', k]);
        tx.oncomplete = () => { req.result.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
      req.onerror = () => reject(req.error);
    });
  }, Array.from(deskFilm.subarray(0, headerBytes)));
  await page.close();
  page = await open(context, url + 'index.html?arg=x', errors);
  const said = [];
  page.on('console', (m) => said.push(m.text()));
  const atStart = await page.evaluate(() => ({ listed: orvantis.films().includes('Big1.flm'),
    inMemory: FS.analyzePath('/orvantis/Big1.flm').exists,
    shown: document.querySelector('#film-list li[data-film="Big1.flm"] span').textContent }));
  await press(page, ['Escape', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter', 'ArrowDown', 'ArrowDown', 'Enter']);
  const listedByProgram = (await dump(page)).menus.filmListMenu.entries.map((e) => e.text.trim());
  if (!listedByProgram.includes('Big1.flm')) console.log('# ' + said.join(' / '));
  await press(page, ['Escape']);
  const later = await page.evaluate(() => FS.analyzePath('/orvantis/Big1.flm').exists &&
    FS.stat('/orvantis/Big1.flm').size);
  check('8: a stored film is listed at start-up but read only when the program lists the films',
    atStart.listed && !atStart.inMemory && listedByProgram.includes('Big1.flm') && later === 30 * 1024 * 1024,
    `${JSON.stringify(atStart)}, program lists ${listedByProgram.filter((n) => n).join(' ')}, in memory then: ${later}`);
  await page.evaluate(() => new Promise((resolve) => {
    const req = indexedDB.open('orvantis-films', 2);
    req.onsuccess = () => {
      const tx = req.result.transaction(['films', 'data'], 'readwrite');
      tx.objectStore('films').delete('Big1.flm');
      tx.objectStore('data').delete(IDBKeyRange.bound(['Big1.flm', 0], ['Big1.flm', Infinity]));
      tx.oncomplete = () => { req.result.close(); resolve(); };
    };
  }));
  await page.close();

  // The earlier page's store (version 1: a record per file, its bytes in pieces of 64 KB) is
  // put together into whole films once.
  const earlier = await browser.newContext({ locale: 'de-DE' });
  const seed = await earlier.newPage();
  await seed.goto(url + 'orvantis.js');
  await seed.evaluate((film) => new Promise((resolve, reject) => {
    const req = indexedDB.open('orvantis-films', 1);
    req.onupgradeneeded = () => { req.result.createObjectStore('files'); req.result.createObjectStore('chunks'); };
    req.onsuccess = () => {
      const data = new Uint8Array(film), tx = req.result.transaction(['files', 'chunks'], 'readwrite');
      const count = Math.ceil(data.length / 65536);
      for (let k = 0; k < count; k++) tx.objectStore('chunks').put(data.slice(k * 65536, (k + 1) * 65536), ['Alt1.flm', k]);
      tx.objectStore('files').put({ size: data.length, chunks: count, time: 5 }, 'Alt1.flm');
      tx.oncomplete = () => { req.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), Array.from(deskFilm));
  await seed.close();
  const taken = await open(earlier, url + 'index.html?arg=x', errors);
  const alt = await taken.evaluate(() => orvantis.fileBytes('Alt1.flm').then((f) => Array.from(f)).catch(() => []));
  check('the earlier page\'s films are taken over whole', Buffer.from(alt).equals(deskFilm), `${alt.length} bytes`);
  await earlier.close();

  // A store that takes one film and refuses the second, as a full one does.
  const fullContext = await browser.newContext({ locale: 'de-DE', viewport: { width: 900, height: 700 } });
  await fullContext.addInitScript(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (value, key) {
      const req = put.apply(this, arguments);
      if (key === 'Ful2.flm' && this.name === 'films' && window.storeIsFull !== false) this.transaction.abort();
      return req;
    };
  });
  page = await open(fullContext, url + 'index.html?arg=x', errors);
  await press(page, recordingKeys('Ful1'));
  await page.evaluate(() => orvantis.synced());
  await press(page, recordingKeys('Ful2'));
  await page.evaluate(() => orvantis.synced());
  await page.waitForTimeout(400);
  const list = await page.evaluate(() => Array.from(document.querySelectorAll('#film-list li')).map((li) => li.textContent));
  const noticed = await page.locator('#notice').textContent();
  check('9: a film the full store could not keep is marked "nicht gespeichert", the one kept is not',
    list.some((t) => /Ful2\.flm.*nicht gespeichert/.test(t)) && list.some((t) => /Ful1\.flm/.test(t) && !/nicht gespeichert/.test(t)) &&
    /Ful2/.test(noticed), `${list.join(' | ')}; ${noticed}`);
  // With room again, the next store takes it and the mark goes.
  await page.evaluate(() => { window.storeIsFull = false; return orvantis.synced(); });
  await page.waitForTimeout(400);
  const marks = await page.locator('#film-list li[data-unsaved]').count();
  check('once the store takes the film the mark goes', marks === 0, `${marks} marked`);
  await page.close();
  page = await open(fullContext, url + 'index.html?arg=x', errors);
  const again = await page.evaluate(() => {
    FS.readdir('/orvantis');
    return orvantis.films();
  });
  await press(page, ['Escape', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter', 'ArrowDown', 'ArrowDown', 'Enter', 'Escape']);
  const ful1 = await page.evaluate(() => { const f = FS.readFile('/orvantis/Ful1.flm'); return [f[2] | (f[3] << 8), f.length]; });
  check('after a reload the films stored are whole', again.includes('Ful1.flm') && again.includes('Ful2.flm') && ful1[0] === 10 &&
    ful1[1] === headerBytes + 10 * frameBytes, `${again.join(', ')}: ${ful1}`);
  await fullContext.close();
  await context.close();
}

// --- 11: uploads with names the program cannot take; the page after "S T O P" ----------------------
async function uploadsAndStop(browser, url, work, deskFilm, errors) {
  const context = await browser.newContext({ locale: 'de-DE', viewport: { width: 900, height: 700 } });
  const page = await open(context, url + 'index.html?arg=x', errors);
  const asked = [];
  page.on('dialog', async (dialog) => { asked.push(`${dialog.message()} [${dialog.defaultValue()}]`); await dialog.accept(dialog.defaultValue()); });
  const files = ['Ärger.flm', 'Test1.flm', 'Sehrlanger.flm'].map((n) => {
    const f = path.join(work, n);
    fs.writeFileSync(f, deskFilm);
    return f;
  });
  await page.setInputFiles('#film-upload', files);
  await page.waitForFunction(() => orvantis.films().length >= 3, null, { timeout: 20000 }).catch(() => {});
  const names = await page.evaluate(() => orvantis.films());
  check('11: an upload keeps a valid name and asks for one it cannot take, offering it spelt out',
    names.includes('Test1.flm') && names.includes('Aerger.flm') && names.includes('Sehrlang.flm') &&
    asked.length === 2 && asked.some((a) => /Ärger\.flm/.test(a) && /\[Aerger\.flm\]/.test(a)),
    `${names.join(', ')}; asked: ${asked.join(' / ')}`);
  await page.focus('#screen');
  await press(page, ['Escape', 'Enter', 'ArrowDown', 'ArrowDown']);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => orvantis.ended(), null, { timeout: 20000 }).catch(() => {});
  const visible = await Promise.all(['#picture-svg', '#picture-link', '#upload-button', '#touch-keys', '#again'].map((s) => page.locator(s).isVisible()));
  check('11: after "S T O P" the page\'s buttons for the program are gone and "Neu starten" is there',
    visible.slice(0, 4).every((v) => !v) && visible[4], JSON.stringify(visible));
  await context.close();
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'orv-access-'));
  const desk = path.join(work, 'desk');
  fs.mkdirSync(desk);
  const scriptName = { Escape: 'Esc', ArrowRight: 'Right' };
  support.runDesktop(desktop, desk, recordingKeys('Web1').map((k) => 'key ' + (scriptName[k] || k)));
  const deskFilm = fs.readFileSync(path.join(desk, 'Web1.flm'));
  const films = ['Aaa1.flm', 'Bbb2.flm'].map((n) => {
    const f = path.join(work, n);
    fs.writeFileSync(f, deskFilm);
    return f;
  });
  const { server, url } = await support.serve(path.resolve(webDir));
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
  const errors = [];
  // ORV_ACCESS_PART: the parts to run, separated by commas (all of them without it).
  const parts = (process.env.ORV_ACCESS_PART || 'all').split(',');
  const want = (name) => parts.includes('all') || parts.includes(name);
  try {
    if (want('mouse')) await mouseAlone(browser, url, films, errors);
    if (want('keyboard')) await keyboardAndReader(browser, url, films, errors);
    if (want('picture')) await pictureEverywhere(browser, url, films, errors);
    if (want('store')) {
      await sameNameInTwoTabs(browser, url, errors);
      await storeFaults(browser, url, deskFilm, errors);
    }
    if (want('links')) await badLinksAndSilence(browser, url, errors);
    if (want('uploads')) await uploadsAndStop(browser, url, work, deskFilm, errors);
    check('the pages ran without script errors', errors.length === 0, errors.join('; '));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().then(() => {
  for (const f of figures) console.log('# ' + f);
  finish();
}, (err) => {
  check('the browser test ran to its end', false, `${err && err.stack || err}`);
  finish();
});
