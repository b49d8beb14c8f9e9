// The page's film list in the system's Chromium: the count beside a film is never more than its
// header promises, and an uploaded film gets a program name of eight characters (offered by the
// page, which asks rather than cut a name), so that the program's own list shows it.
//
//   node film_list.test.js BUILD_WEB_DIR DESKTOP_BINARY [CHROMIUM]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const support = require('./support');

const [webDir, desktopArg, chromiumPath = '/usr/bin/chromium'] = process.argv.slice(2);
const desktop = desktopArg && path.resolve(desktopArg);
if (!webDir || !desktop) {
  console.error('usage: node film_list.test.js BUILD_WEB_DIR DESKTOP_BINARY [CHROMIUM]');
  process.exit(2);
}

const frameBytes = 34880, headerBytes = 128;
const { check, finish } = support.checks();

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'orv-film-list-'));
  // A film of the desktop program, 10 pictures of the first period.
  support.runDesktop(desktop, work, ['Esc', 'Right', 'Right', 'Right', 'Right', 'Enter', 'Enter',
    'Backspace', 'Backspace', 'Backspace', 'Backspace', 'L', 'i', 's', 't', 'Enter', 'Enter']
    .map((k) => 'key ' + k));
  const film = fs.readFileSync(path.join(work, 'List.flm'));
  // Three pictures in the file, two promised by its header: two are listed.
  const longer = Buffer.from(film.subarray(0, headerBytes + 3 * frameBytes));
  longer.writeUInt16LE(2, 2);
  fs.writeFileSync(path.join(work, 'Two1.flm'), longer);
  // A name of ten characters: the page asks, offering its first eight.
  fs.writeFileSync(path.join(work, 'Abcdefghij.flm'), film);

  const { server, url } = await support.serve(path.resolve(webDir));
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
  try {
    const page = await browser.newPage({ viewport: { width: 1000, height: 800 }, locale: 'de-DE' });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const offered = [];
    page.on('dialog', async (dialog) => { offered.push(dialog.defaultValue()); await dialog.accept(dialog.defaultValue()); });
    await page.goto(url + 'index.html?arg=x');
    await page.waitForFunction(() => window.orvantis && orvantis.status(), null, { timeout: 60000 });
    await page.setInputFiles('#film-upload', [path.join(work, 'Two1.flm'), path.join(work, 'Abcdefghij.flm')]);
    await page.waitForSelector('#film-list li[data-film="Two1.flm"]', { timeout: 20000 });
    const shown = await page.locator('#film-list li[data-film="Two1.flm"] span').textContent();
    check('a film holding more pictures than its header says is counted by its header',
      shown === 'Two1.flm (2 Bilder)', shown);
    const films = await page.evaluate(() => orvantis.films());
    check('an uploaded name of ten characters is asked for, its first eight offered and kept',
      films.includes('Abcdefgh.flm') && films.length === 2 && offered.join() === 'Abcdefgh.flm',
      `${films.join(', ')}; offered ${offered.join(', ')}`);
    check('the page ran without script errors', errors.length === 0, errors.join('; '));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().then(() => {
  finish();
}, (err) => {
  check('the film list test ran to its end', false, `${err && err.stack || err}`);
  finish();
});
