// Driving the page in the browser tests: waiting for the program to come to rest, keys one by
// one, the canvas read back, the keys of a recording.
'use strict';

const path = require('path');

// Waits until the program has taken every event and polls with nothing new to do.
async function settle(page) {
  const mark = await page.evaluate(() => (window.orvantis && orvantis.status() || { polls: 0 }).polls);
  try {
    await page.waitForFunction((mark) => {
      const s = window.orvantis && orvantis.status();
      return s && s.polls > mark && s.idle && s.quietMs >= 40 && s.pendingEvents === 0 &&
        s.backendEvents === 0 && Module.orvEvents.length === 0;
    }, mark, { polling: 10, timeout: 60000 });
  } catch (e) {
    const status = await page.evaluate(() => JSON.stringify(window.orvantis && orvantis.status()));
    if (process.env.ORV_BROWSER_SHOTS) await page.screenshot({ path: path.join(process.env.ORV_BROWSER_SHOTS, 'stuck.png') });
    throw new Error(`the program did not come to rest: ${status}`);
  }
}

async function press(page, keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await settle(page);
  }
}

// The canvas as {width, height, rgb} and the pointer drawn on it (to be left out).
async function canvasPicture(page) {
  const got = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let bin = '';
    for (let i = 0; i < d.length; i += 4) bin += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return { width: c.width, height: c.height, data: btoa(bin), status: orvantis.status() };
  });
  const raw = Buffer.from(got.data, 'base64'), rgb = new Uint32Array(got.width * got.height);
  for (let i = 0; i < rgb.length; i++) rgb[i] = (raw[3 * i] << 16) | (raw[3 * i + 1] << 8) | raw[3 * i + 2];
  const s = got.status;
  const skip = s.pointerVisible ? [{ x1: s.pointerX, y1: s.pointerY, x2: s.pointerX + 10, y2: s.pointerY + 16 }] : [];
  return { picture: { width: got.width, height: got.height, rgb }, skip, status: s };
}

function countColours(picture, colours, rect) {
  let n = 0;
  for (let y = rect.y1; y <= rect.y2; y++) {
    for (let x = rect.x1; x <= rect.x2; x++) if (colours.includes(picture.rgb[y * picture.width + x])) n++;
  }
  return n;
}

// The keys that record a film of 10 pictures under a name of four letters.
function recordingKeys(name) {
  return ['Escape', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter', 'Enter',
    'Backspace', 'Backspace', 'Backspace', 'Backspace', ...name.split(''), 'Enter', 'Enter'];
}

module.exports = { settle, press, canvasPicture, countColours, recordingKeys };
