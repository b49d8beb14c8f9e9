// The page's own texts in both languages, checked against the catalogue po/en.po: with
// "?lang=en" every text of the page (its elements' texts, labels and titles, the window title) is
// the translation of a German text of the catalogue or a text alike in both languages, and the
// page shows no word that only the German texts have; the German page shows no word that only
// the English ones have; lang="en" / "de" follows. The language switched in the menu Service
// changes the page's texts and lang at once and goes into the address and the picture link,
// and a page opened from that link is English. axe-core finds nothing serious on the English page.
//
//   node languages.test.js BUILD_WEB_DIR DESKTOP_BINARY [CHROMIUM]
'use strict';

const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { AxeBuilder } = require('@axe-core/playwright');
const support = require('./support');
const { settle, press } = require('./driving');

const [webDir, desktopArg, chromiumPath = '/usr/bin/chromium'] = process.argv.slice(2);
if (!webDir || !desktopArg) {
  console.error('usage: node languages.test.js BUILD_WEB_DIR DESKTOP_BINARY [CHROMIUM]');
  process.exit(2);
}

const { check, finish } = support.checks();

// The catalogue as a Map from the German text to the English one.
function readCatalogue(file) {
  const unquote = (s) => JSON.parse(s);
  const entries = new Map();
  let id = null, str = null, into = null;
  const flush = () => { if (id) entries.set(id, str); id = str = into = null; };
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (line.startsWith('msgid ')) { flush(); id = unquote(line.slice(6)); into = 'id'; }
    else if (line.startsWith('msgstr ')) { str = unquote(line.slice(7)); into = 'str'; }
    else if (line.startsWith('"') && into === 'id') id += unquote(line);
    else if (line.startsWith('"') && into === 'str') str += unquote(line);
    else if (!line.trim()) flush();
  }
  flush();
  return entries;
}

const catalogue = readCatalogue(path.join(__dirname, '..', '..', 'po', 'en.po'));
// "[Enter] Feldlinie" is shown with the key in <kbd>: the text without the brackets.
const shown = (text) => text.replace(/\[([^\]]+)\]/g, '$1').replace(/\s+/g, ' ').trim();
const translation = new Map([...catalogue].map(([de, en]) => [shown(de), shown(en)]));
const words = (text) => text.match(/[A-Za-zÄÖÜäöüß]{3,}/g) || [];
const englishWords = new Set([...catalogue.values()].flatMap(words));
const germanWords = new Set([...catalogue.keys()].flatMap(words));
const onlyGerman = new Set([...germanWords].filter((w) => !englishWords.has(w)));
const onlyEnglish = new Set([...englishWords].filter((w) => !germanWords.has(w)));

// Every text of the page in document order, as [where, text]: the attributes a reader or a
// tooltip gives, and each element's own text (an element whose children are only <kbd> counts
// whole). The program's own texts for a screen reader come from the program and are left to the
// word check; the film names of the film list are no texts.
function pageTexts(page) {
  return page.evaluate(() => {
    const out = [];
    const skip = (el) => el.closest('#said-status, #said-picture, #said-menu, #output, script, style');
    document.querySelectorAll('body *').forEach((el, i) => {
      if (skip(el)) return;
      for (const a of ['aria-label', 'title', 'aria-roledescription', 'placeholder']) {
        if (el.getAttribute(a)) out.push([`${el.id || el.tagName}@${a}#${i}`, el.getAttribute(a)]);
      }
      const children = [...el.children];
      if (children.every((c) => c.tagName === 'KBD') && !(el.tagName === 'KBD' && el.parentElement.children.length > 1)) {
        const text = el.textContent.replace(/\s+/g, ' ').trim();
        if (text) out.push([`${el.id || el.tagName}#${i}`, text]);
      }
    });
    return { texts: out, title: document.title, lang: document.documentElement.lang, all: document.body.innerText };
  });
}

// The words of the page that only the other language's texts have.
async function foreignWords(page, foreign) {
  const got = await page.evaluate(() => {
    const parts = [document.title, document.body.innerText];
    document.querySelectorAll('[aria-label], [title], [aria-roledescription]').forEach((el) => {
      parts.push(el.getAttribute('aria-label') || '', el.getAttribute('title') || '',
        el.getAttribute('aria-roledescription') || '');
    });
    parts.push(document.getElementById('screen-description').textContent);
    return parts.join(' ');
  });
  return [...new Set(words(got).filter((w) => foreign.has(w)))];
}

// ESC puts the pointer on the menu bar, on Datei; Service is the second title, "English" /
// "Deutsch" its last entry. After the switch the pointer stays on Service.
const entryKeys = ['Enter', ...Array(8).fill('ArrowDown'), 'Enter'];
const switchKeys = ['Escape', 'ArrowRight', ...entryKeys];
const switchBackKeys = ['Escape', ...entryKeys];

(async () => {
  const { server, url } = await support.serve(path.resolve(webDir));
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
  const errors = [];
  try {
    const context = await browser.newContext({ viewport: { width: 1200, height: 800 }, locale: 'de-DE' });
    const open = async (address) => {
      const page = await context.newPage();
      page.on('pageerror', (e) => errors.push(e.message));
      await page.goto(url + address);
      await settle(page);
      return page;
    };
    const german = await open('index.html?arg=x');
    const english = await open('index.html?lang=en&arg=x');
    const de = await pageTexts(german), en = await pageTexts(english);
    check('the German page has lang="de", the English one lang="en"', de.lang === 'de' && en.lang === 'en',
      `${de.lang} / ${en.lang}`);

    // Element by element: a German text of the catalogue and its translation, or a text alike
    // in both languages (a key's name) that the catalogue does not translate otherwise.
    const wrong = [];
    const sameShape = de.texts.length === en.texts.length && de.texts.every(([where], i) => en.texts[i][0] === where);
    check('both pages have the same texts in the same places', sameShape, `${de.texts.length} vs ${en.texts.length}`);
    let fromCatalogue = 0;
    if (sameShape) {
      de.texts.forEach(([where, text], i) => {
        const other = en.texts[i][1];
        if (translation.has(text)) {
          fromCatalogue++;
          if (other !== translation.get(text)) wrong.push(`${where}: "${other}" for "${text}"`);
        } else if (text !== other || words(text).some((w) => onlyGerman.has(w))) {
          wrong.push(`${where}: "${text}" is not in the catalogue`);
        }
      });
    }
    check('every text of the page is a text of the catalogue, in English its translation',
      wrong.length === 0 && fromCatalogue >= 25, `${fromCatalogue} from the catalogue; ${wrong.slice(0, 8).join('; ')}`);
    const pageTitle = translation.get('ORVANTIS – Strahlung des Hertzschen Dipols');
    check('the window title is the English one', en.title.startsWith(pageTitle), en.title);
    const leftGerman = await foreignWords(english, onlyGerman);
    check('the English page shows no word that only the German texts have', leftGerman.length === 0,
      leftGerman.join(', '));
    const leftEnglish = await foreignWords(german, onlyEnglish);
    check('the German page shows no word that only the English texts have', leftEnglish.length === 0,
      leftEnglish.join(', '));
    const keys = await english.evaluate(() => [...document.querySelectorAll('#keys-text kbd')].map((k) => k.textContent));
    check('the English key list marks its keys', keys.includes('arrow keys') && keys.includes('Space') &&
      keys.includes('F12'), keys.join(' '));
    const axe = (await new AxeBuilder({ page: english }).analyze()).violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical').map((v) => v.id);
    check('axe-core finds nothing serious on the English page', axe.length === 0, axe.join(', '));
    if (process.env.ORV_BROWSER_SHOTS) {
      await english.screenshot({ path: path.join(process.env.ORV_BROWSER_SHOTS, 'page-en.png') });
      await german.screenshot({ path: path.join(process.env.ORV_BROWSER_SHOTS, 'page-de.png') });
    }
    await english.close();

    // --- The switch in the menu Service --------------------------------------------------------
    await press(german, switchKeys);
    const switched = await pageTexts(german);
    const differing = (a, b) => a.texts.filter(([where, text], i) => !b.texts[i] || b.texts[i][1] !== text)
      .map(([where, text]) => `${where}: "${text}"`).slice(0, 4).join('; ');
    check('"English" in Service makes the page English at once', switched.lang === 'en' &&
      differing(switched, en) === '' && switched.title.startsWith(pageTitle),
      `lang ${switched.lang}, ${differing(switched, en)}`);
    const address = await german.evaluate(() => location.href);
    const link = await german.evaluate(() => orvantis.link());
    check('the switched language goes into the address and the picture link',
      /[?&]lang=en(&|#|$)/.test(address) && /[?&]lang=en(&|#)/.test(link) && /[?&]arg=x/.test(link), `${address} / ${link}`);
    const linked = await open(link.replace(url, ''));
    check('the page of that link is English', (await pageTexts(linked)).lang === 'en' &&
      (await foreignWords(linked, onlyGerman)).length === 0);
    await linked.close();
    await press(german, switchBackKeys);
    const back = await pageTexts(german);
    check('"Deutsch" in Service brings the German page back', back.lang === 'de' &&
      differing(back, de) === '' &&
      /[?&]lang=de/.test(await german.evaluate(() => orvantis.link())),
    `lang ${back.lang}, ${differing(back, de)}`);
    await context.close();
  } catch (e) {
    check('the test ran to its end', false, e.stack);
  } finally {
    await browser.close();
    server.close();
  }
  check('no script errors on the pages', errors.length === 0, errors.join('; '));
  finish();
})();
