// SPDX-License-Identifier: MIT
// The browser build in Debian's headless Chromium: the page is served from build/web/ on
// 127.0.0.1, the menu comes up, a finger taps the puzzle, drags every piece onto its
// shadow and the game praises; sound starts with the first touch; the number order
// survives a reload; the screen turns; a mouse plays too. The page's trace (index.html?trace)
// says what the game did. Prints the sizes and the time to the first frame.
//
//   node --test web/test/browser_test.mjs      (after ./web.sh; npm ci in web/test once)
// CHROMIUM=/path/to/chromium picks the browser; otherwise chromium on PATH.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFileSync, existsSync, statSync, mkdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, extname, dirname, resolve, delimiter } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = join(root, 'build/web');
const shots = join(root, 'build/web-test');
const kMaxGzipBytes = 4000000;  // 4 MB: the .wasm and the packed assets, gzipped

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = join(dir, name);
      if (existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set CHROMIUM)');
}

// A static server for build/web/ on loopback, with the types a browser needs for
// streaming wasm compilation.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
function serve() {
  const server = createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname).replace(/^\/+/, '') || 'index.html';
    const file = resolve(site, name);
    if (!file.startsWith(site + '/') || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    res.end(readFileSync(file));
  });
  return new Promise(ok => server.listen(0, '127.0.0.1', () => ok(server)));
}

let server, browser, base;
before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), 'build/web/index.html is missing: run ./web.sh first');
  server = await serve();
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // No calls home from a fresh profile; WebGL through SwiftShader on machines with no GPU.
    args: ['--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  mkdirSync(shots, { recursive: true });
});
after(async () => {
  await browser?.close();
  server?.close();
});

// ---- driving the page ----

// Headless Chromium lets any page play sound at once, whatever --autoplay-policy says.
// A tablet's browser does not: its audio starts suspended until the page is touched. This
// makes the page's audio start that way here too, so the test sees the touch turn it on.
// (Playwright's navigation already counts as a user activation, so that cannot tell.)
function holdAudioUntilTouched() {
  const Real = window.AudioContext;
  window.AudioContext = window.webkitAudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      this.suspend();
    }
  };
  // How many fingers were ever down at once, to know a multi-touch step really had two.
  window.mostFingers = 0;
  window.addEventListener('touchstart', e => { window.mostFingers = Math.max(window.mostFingers, e.touches.length); }, true);
}

// A tablet-sized page that takes touches, with every console error and page error kept.
async function openPage(context, query = '?trace') {
  const page = await context.newPage();
  await page.addInitScript(holdAudioUntilTouched);
  page.errors = [];
  page.on('console', m => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', e => page.errors.push(String(e)));
  page.cdp = await context.newCDPSession(page);
  await page.goto(base + query);
  return page;
}

const trace = page => page.evaluate(() => window.numbersTraceLines || []);

async function waitForEvent(page, predicate, what, timeout = 15000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const hit = (await trace(page)).find(predicate);
    if (hit) return hit;
    if (Date.now() > deadline) assert.fail(`no ${what} within ${timeout} ms; page errors: ${page.errors.join(' | ')}`);
    await page.waitForTimeout(50);
  }
}
const sceneLoaded = (page, name) => waitForEvent(page, e => e.type === 'scene' && e.name === name, `scene ${name}`);

// Where the named object or UI element is, in page (CSS) pixels, or null; with the game's
// view (its size, and where it stands on the page: centred, with bars where the window
// has another shape).
async function locate(page, name) {
  return page.evaluate(n => {
    if (!Module.ccall('numbers_locate', 'number', ['string'], [n])) return null;
    const [x, y, w, h] = Module.numbersLocated;
    const r = Module.canvas.getBoundingClientRect();
    const scale = Math.min(r.width / w, r.height / h);
    const left = r.left + (r.width - w * scale) / 2, top = r.top + (r.height - h * scale) / 2;
    return { x: left + x * scale, y: top + y * scale, screen: [w, h],
             view: { left, top, right: left + w * scale, bottom: top + h * scale } };
  }, name);
}

// Waits until the object stands still (its fly-in is over) and returns where.
async function settled(page, name) {
  let last = null;
  for (let i = 0; i < 100; ++i) {
    const at = await locate(page, name);
    if (at && last && Math.hypot(at.x - last.x, at.y - last.y) < 0.5) return at;
    last = at;
    await page.waitForTimeout(100);
  }
  assert.fail(`${name} never came to rest`);
}

const touch = (page, type, points) =>
  page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(p => ({ x: p.x, y: p.y, id: p.id ?? 0 })) });

async function tap(page, at) {
  await touch(page, 'touchStart', [at]);
  await page.waitForTimeout(60);
  await touch(page, 'touchEnd', []);
}

// A finger from one point to another over about half a second, then lifted. With other,
// a second finger rests there for the middle of the drag (a small hand on the glass).
async function drag(page, from, to, other = null, steps = 15) {
  await touch(page, 'touchStart', [from]);
  for (let i = 1; i <= steps; ++i) {
    const k = i / steps;
    await page.waitForTimeout(30);
    const first = { x: from.x + (to.x - from.x) * k, y: from.y + (to.y - from.y) * k };
    const second = other && i >= 4 && i < 10 ? [{ ...other, id: 1 }] : [];
    await touch(page, i === 4 && other ? 'touchStart' : 'touchMove', [first, ...second]);
  }
  await page.waitForTimeout(100);
  await touch(page, 'touchEnd', []);
}

const sounds = async (page, prefix) => (await trace(page)).filter(e => e.type === 'sound' && e.clip.startsWith(prefix));

function assertClean(page, events) {
  assert.deepEqual(page.errors, [], 'console errors');
  assert.deepEqual(events.filter(e => e.type === 'error'), [], 'errors in the trace');
}

// ---- the tests ----

test('the page is small enough for a tablet on a slow line', () => {
  let sum = 0;
  for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
    const raw = readFileSync(join(site, f));
    const gz = gzipSync(raw, { level: 9 }).length;
    if (f.endsWith('.wasm') || f.endsWith('.data')) sum += gz;
    console.log(`size: ${f.padEnd(11)} ${(raw.length / 1024).toFixed(0).padStart(6)} KiB, gzipped ${(gz / 1024).toFixed(0).padStart(6)} KiB`);
  }
  console.log(`size: .wasm + .data gzipped ${(sum / 1e6).toFixed(2)} MB (limit ${kMaxGzipBytes / 1e6} MB)`);
  assert.ok(sum < kMaxGzipBytes, `the .wasm and .data are ${sum} bytes gzipped`);
});

test('a child plays the puzzle by touch: menu, puzzle button, every piece onto its shadow, praise', async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true, deviceScaleFactor: 2 });
  const page = await openPage(context);
  const menu = await sceneLoaded(page, 'MenuScene');
  const firstFrame = await page.evaluate(() => window.numbersFirstFrameAt);
  console.log(`time: first frame ${firstFrame.toFixed(0)} ms, menu ${menu.pageTime.toFixed(0)} ms after the page started loading`);
  const audioBefore = await page.evaluate(() => Module.SDL2.audioContext.state);
  assert.equal(audioBefore, 'suspended', 'no sound before the first touch');
  await page.waitForTimeout(500);  // the menu's buttons grow in
  await page.screenshot({ path: join(shots, 'menu-landscape.png') });

  const button = await settled(page, 'PuzzleButton');
  assert.deepEqual(button.screen, [1024, 768], 'the game fills the page');
  await tap(page, button);
  await sceneLoaded(page, 'MapShadows');
  assert.equal((await sounds(page, 'sfx/click')).length, 1, 'one tap, one click: the touch is not also taken as a mouse press');
  // Sound was held back until the first touch; the touch turned it on.
  const audioAfter = await page.evaluate(async () => {
    for (let i = 0; i < 40 && Module.SDL2.audioContext.state !== 'running'; ++i) await new Promise(r => setTimeout(r, 50));
    return Module.SDL2.audioContext.state;
  });
  console.log(`audio: ${audioBefore} before the first touch, ${audioAfter} after`);
  assert.equal(audioAfter, 'running');

  // The pieces of this game, from the trace: "N(Clone)" with shadows "N_shadow(Clone)".
  await page.waitForTimeout(500);
  const spawned = async () => (await trace(page)).filter(e => e.type === 'spawn' && /^\d+\(Clone\)$/.test(e.name)).map(e => e.name);
  let pieces = [];
  for (let i = 0; i < 50 && ((pieces = await spawned()).length < 3 || pieces.length !== (await spawned()).length); ++i)
    await page.waitForTimeout(200);
  await page.waitForTimeout(1500);
  pieces = await spawned();
  assert.ok(pieces.length >= 3, `pieces in play: ${pieces}`);
  await page.screenshot({ path: join(shots, 'puzzle-landscape.png') });

  const size = await page.evaluate(() => [innerWidth, innerHeight]);
  for (const [i, piece] of pieces.entries()) {
    const n = piece.replace('(Clone)', '');
    const from = await settled(page, piece);
    const to = await settled(page, `${n}_shadow(Clone)`);
    const sparklesBefore = (await trace(page)).filter(e => e.type === 'spawn' && e.name === 'Sparkles(Clone)').length;
    // The first piece with a second finger down on empty sky mid-drag: the piece stays
    // with the first finger.
    await drag(page, from, to, i === 0 ? { x: size[0] * 0.5, y: size[1] * 0.05 } : null);
    if (i === 0) assert.equal(await page.evaluate(() => window.mostFingers), 2, 'two fingers were down');
    // The snap: the shadow says the number and sparkles burst on it.
    await waitForEvent(page, e => e.type === 'sound' && e.source === `${n}_shadow(Clone)` && e.clip.startsWith('voices/'),
                       `the snap of piece ${n}`);
    const sparkles = (await trace(page)).filter(e => e.type === 'spawn' && e.name === 'Sparkles(Clone)');
    assert.equal(sparkles.length, sparklesBefore + 1, `sparkles on shadow ${n}`);
  }
  const praise = await waitForEvent(page, e => e.type === 'sound' && e.clip.startsWith('appreciate/'), 'the praise', 5000);
  console.log(`praise: ${praise.clip} after ${pieces.length} pieces`);
  await page.screenshot({ path: join(shots, 'puzzle-done.png') });
  assertClean(page, await trace(page));
  await context.close();
});

test('the number order survives a reload', async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true });
  let page = await openPage(context);
  await sceneLoaded(page, 'MenuScene');
  await page.waitForTimeout(500);
  await tap(page, await settled(page, 'PuzzleButton'));
  await sceneLoaded(page, 'MapShadows');
  await page.waitForTimeout(500);
  await tap(page, await settled(page, 'OrderButton'));
  const pref = await waitForEvent(page, e => e.type === 'pref', 'the order setting');
  await page.waitForFunction(() => window.numbersPrefsSaved >= 1, null, { timeout: 5000 });
  assertClean(page, await trace(page));

  await page.reload();
  await sceneLoaded(page, 'MenuScene');
  const stored = await page.evaluate(() => FS.readFile('/prefs/prefs.txt', { encoding: 'utf8' }));
  assert.ok(stored.includes(pref.value), `after the reload the settings hold ${pref.key}=${pref.value}: ${stored}`);
  assertClean(page, await trace(page));
  await context.close();
});

test('the screen turns: the view keeps its shape, spanning a portrait tablet\'s width; a mouse plays too; quitting offers a way back', async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  const page = await openPage(context);
  await sceneLoaded(page, 'MenuScene');
  await page.setViewportSize({ width: 768, height: 1024 });
  await page.waitForTimeout(800);
  let button = await settled(page, 'PuzzleButton');
  assert.deepEqual(button.screen, [768, 576], 'portrait: the whole width, the same shape');
  await page.screenshot({ path: join(shots, 'menu-portrait.png') });
  await page.setViewportSize({ width: 1280, height: 720 });
  await page.waitForTimeout(800);
  button = await settled(page, 'PuzzleButton');
  assert.deepEqual(button.screen, [960, 720], 'a wider window: the whole height, the same shape');

  // The game's own quit leaves one big play button, which starts it again.
  const click = async name => { const at = await settled(page, name); await page.mouse.click(at.x, at.y); };
  await click('QuitButton');
  await page.waitForTimeout(300);
  await click('QuitYesButton');
  await page.waitForSelector('#again.shown', { timeout: 5000 });
  assertClean(page, await trace(page));
  await page.click('#again button');
  await sceneLoaded(page, 'MenuScene');
  await page.waitForTimeout(500);
  await click('PuzzleButton');
  await sceneLoaded(page, 'MapShadows');
  assertClean(page, await trace(page));
  await context.close();
});

test('a tablet turned during a puzzle: every piece and shadow stays in view, and the drag still snaps', async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true });
  const page = await openPage(context);
  await sceneLoaded(page, 'MenuScene');
  await page.waitForTimeout(500);
  await tap(page, await settled(page, 'PuzzleButton'));
  await sceneLoaded(page, 'MapShadows');
  await page.waitForTimeout(3000);  // the pieces fly in
  await page.setViewportSize({ width: 768, height: 1024 });
  await page.waitForTimeout(500);
  const names = (await trace(page)).filter(e => e.type === 'spawn' && /^\d+(_shadow)?\(Clone\)$/.test(e.name)).map(e => e.name);
  assert.ok(names.length >= 6, `pieces and shadows: ${names}`);
  for (const name of names) {
    const at = await settled(page, name);
    const v = at.view;
    assert.ok(at.x > v.left && at.x < v.right && at.y > v.top && at.y < v.bottom, `${name} is in view: ${JSON.stringify(at)}`);
  }
  await page.screenshot({ path: join(shots, 'puzzle-portrait.png') });
  const piece = names.find(n => !n.includes('shadow'));
  const n = piece.replace('(Clone)', '');
  await drag(page, await settled(page, piece), await settled(page, `${n}_shadow(Clone)`));
  await waitForEvent(page, e => e.type === 'sound' && e.source === `${n}_shadow(Clone)` && e.clip.startsWith('voices/'),
                     `the snap of piece ${n} in portrait`);
  assert.equal((await trace(page)).filter(e => e.type === 'scene' && e.name === 'MapShadows').length, 1, 'the same game goes on');
  assertClean(page, await trace(page));
  await context.close();
});
