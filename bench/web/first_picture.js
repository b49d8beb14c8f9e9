// The page's start in Chromium: from the address to the first picture, with an empty film store
// and with a film of MB megabytes stored (as the page stores it), three runs each.
//   node bench/web/first_picture.js [BUILD_WEB_DIR [MB [CHROMIUM]]]
'use strict';

const path = require('path');
const root = path.resolve(__dirname, '../..');
const { chromium } = require(path.join(root, 'tests/browser/node_modules/playwright-core'));
const support = require(path.join(root, 'tests/browser/support'));

const [webDir = path.join(root, 'build-web'), mb = '300', chromiumPath = '/usr/bin/chromium'] = process.argv.slice(2);

// Milliseconds from the start of the page to the first picture on the canvas.
async function firstPicture(context, url) {
  const page = await context.newPage();
  await page.goto(url + 'index.html?arg=x');
  const ms = await page.evaluate(() => new Promise((resolve) => {
    (function wait() {
      if (document.body.classList.contains('running')) resolve(performance.now());
      else setTimeout(wait, 5);
    })();
  }));
  await page.close();
  return ms;
}

async function store(context, url, bytes) {
  const page = await context.newPage();
  await page.goto(url + 'orvantis.js');
  await page.evaluate((bytes) => new Promise((resolve, reject) => {
    const data = new Uint8Array(bytes);
    data.set([10, 7, 10, 0]);
    const req = indexedDB.open('orvantis-films', 2);
    req.onupgradeneeded = () => { req.result.createObjectStore('films'); req.result.createObjectStore('data'); };
    req.onsuccess = () => {
      const tx = req.result.transaction(['films', 'data'], 'readwrite');
      tx.objectStore('films').put({ size: data.length, head: data.slice(0, 128), time: 1, tab: 'bench' }, 'Gross.flm');
      for (let k = 0; k * 8388608 < data.length; k++) tx.objectStore('data').put(data.slice(k * 8388608, (k + 1) * 8388608), ['Gross.flm', k]);
      tx.oncomplete = () => { req.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), bytes);
  await page.close();
}

async function main() {
  const { server, url } = await support.serve(path.resolve(webDir));
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
  const median = (v) => v.sort((a, b) => a - b)[Math.floor(v.length / 2)];
  try {
    const empty = [], full = [];
    for (let i = 0; i < 3; i++) {
      const context = await browser.newContext();
      empty.push(await firstPicture(context, url));
      await context.close();
    }
    const context = await browser.newContext();
    await store(context, url, Number(mb) * 1024 * 1024);
    for (let i = 0; i < 3; i++) full.push(await firstPicture(context, url));
    await context.close();
    console.log(`first picture, empty store: median ${median(empty).toFixed(0)} ms (${empty.map((t) => t.toFixed(0)).join(', ')})`);
    console.log(`first picture, ${mb} MB stored: median ${median(full).toFixed(0)} ms (${full.map((t) => t.toFixed(0)).join(', ')})`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
