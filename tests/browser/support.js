// Helpers of the browser test: a static server for build-web, the desktop program's headless
// runs, PNG reading, and comparisons of pictures and films "within a pixel".
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');

// Serves the files of root on 127.0.0.1 (a free port); resolves to {server, url}.
function serve(root) {
  const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm'
  };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(root, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(root)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

// Runs the desktop program headless on a script in dir (the working directory and --out).
function runDesktop(binary, dir, lines, options = []) {
  fs.writeFileSync(path.join(dir, 'script.txt'), lines.join('\n') + '\n');
  execFileSync(binary, [...options, '--headless', '--script', 'script.txt', '--out', dir, 'x'],
    { cwd: dir, stdio: ['ignore', 'pipe', 'pipe'], timeout: 120000 });
}

// An 8-bit RGB or RGBA PNG, or a palette PNG of 1, 2, 4 or 8 bits a pixel (as the program's
// pictures are written), as {width, height, rgb: Uint32Array of 0xRRGGBB}.
function readPng(file) {
  const data = fs.readFileSync(file);
  let offset = 8, width = 0, height = 0, colourType = 0, depth = 8, palette = null;
  const idat = [];
  while (offset < data.length) {
    const length = data.readUInt32BE(offset);
    const type = data.toString('latin1', offset + 4, offset + 8);
    const body = data.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      colourType = body[9];
      if (body[12] !== 0) throw new Error(file + ': an interlaced PNG');
      if (colourType !== 3 && depth !== 8) throw new Error(file + ': not an 8-bit PNG');
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    offset += 12 + length;
  }
  const channels = colourType === 6 ? 4 : colourType === 2 ? 3 : colourType === 3 && palette ? 1 : 0;
  if (!channels) throw new Error(file + ': not an RGB or palette PNG');
  const raw = zlib.inflateSync(Buffer.concat(idat));
  // The filters work on whole bytes, at least one pixel's (a byte for the small palette depths).
  const stride = colourType === 3 ? Math.ceil((width * depth) / 8) : width * channels;
  const bpp = channels, rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? rows[y * stride + x - bpp] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? rows[(y - 1) * stride + x - bpp] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = v & 255;
    }
  }
  const rgb = new Uint32Array(width * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = y * width + x;
      if (colourType === 3) {
        const bit = x * depth, byte = rows[y * stride + (bit >> 3)];
        const index = (byte >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        rgb[i] = (palette[3 * index] << 16) | (palette[3 * index + 1] << 8) | palette[3 * index + 2];
      } else {
        const at = y * stride + x * channels;
        rgb[i] = (rows[at] << 16) | (rows[at + 1] << 8) | rows[at + 2];
      }
    }
  }
  return { width, height, rgb };
}

// The pixels where two pictures differ in a way that is more than a pixel's shift: a pixel of
// one whose colour the other has neither there nor at any of the eight neighbours. Pixels
// inside the skip rectangles (the pointer) are left out. Returns the count.
function farDifferences(a, b, skip = []) {
  const w = a.width, h = a.height;
  if (b.width !== w || b.height !== h) return w * h;
  const skipped = (x, y) => skip.some((r) => x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2);
  const near = (img, x, y, colour) => {
    for (let dy = -1; dy <= 1; dy++) {
      for (let dx = -1; dx <= 1; dx++) {
        const u = x + dx, v = y + dy;
        if (u >= 0 && u < w && v >= 0 && v < h && img.rgb[v * w + u] === colour) return true;
      }
    }
    return false;
  };
  let count = 0;
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      if (skipped(x, y)) continue;
      const ca = a.rgb[y * w + x], cb = b.rgb[y * w + x];
      if (ca === cb) continue;
      if (!near(b, x, y, ca) || !near(a, x, y, cb)) count++;
    }
  }
  return count;
}

// Pixels that differ at all inside a rectangle.
function exactDifferences(a, b, rect, skip = []) {
  let count = 0;
  const skipped = (x, y) => skip.some((r) => x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2);
  for (let y = rect.y1; y <= rect.y2; y++) {
    for (let x = rect.x1; x <= rect.x2; x++) {
      if (!skipped(x, y) && a.rgb[y * a.width + x] !== b.rgb[y * b.width + x]) count++;
    }
  }
  return count;
}

// How far (in pixels, the larger of the two axes) a point of one polyline lies from the other
// polyline's points at most, both ways.
function lineDistance(p, q) {
  const far = (from, to) => {
    let worst = 0;
    for (const [x, y] of from) {
      let best = Infinity;
      for (const [u, v] of to) best = Math.min(best, Math.max(Math.abs(x - u), Math.abs(y - v)));
      worst = Math.max(worst, best);
    }
    return worst;
  };
  if (p.length === 0 || q.length === 0) return p.length === q.length ? 0 : Infinity;
  return Math.max(far(p, q), far(q, p));
}

// The set bits of one film frame (one display plane of a band, 80 bytes a row) that have no set
// bit at the same place or a neighbour in the other frame, both ways.
function frameFarBits(a, b) {
  const rows = a.length / 80, bit = (f, x, y) =>
    x >= 0 && x < 640 && y >= 0 && y < rows && (f[y * 80 + (x >> 3)] >> (7 - (x & 7))) & 1;
  let count = 0;
  for (let y = 0; y < rows; y++) {
    for (let x = 0; x < 640; x++) {
      const va = bit(a, x, y), vb = bit(b, x, y);
      if (va === vb) continue;
      const [set, other] = va ? [a, b] : [b, a];
      let found = false;
      for (let dy = -1; dy <= 1 && !found; dy++) {
        for (let dx = -1; dx <= 1 && !found; dx++) found = !!bit(other, x + dx, y + dy);
      }
      if (!found && set) count++;
    }
  }
  return count;
}

// The results of one test file: check prints a line for each, finish the totals and ends the
// process, with exit status 1 when anything failed.
function checks() {
  let passed = 0, failed = 0;
  return {
    check(name, ok, detail = '') {
      if (ok) {
        passed++;
        console.log(`ok - ${name}`);
      } else {
        failed++;
        console.log(`not ok - ${name}${detail ? ': ' + detail : ''}`);
      }
    },
    finish() {
      console.log(`${passed} passed, ${failed} failed`);
      process.exit(failed === 0 ? 0 : 1);
    },
  };
}

module.exports = {
  serve, runDesktop, readPng, farDifferences, exactDifferences, lineDistance, frameFarBits, checks
};
