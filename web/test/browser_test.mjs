// SPDX-License-Identifier: MIT
// The browser build in Debian's headless Chromium: the page is served from build/web/ on
// 127.0.0.1, the menu comes up, a finger taps the puzzle, drags every piece onto its
// shadow and the game praises; sound starts with the first touch, also on a slow tablet;
// the number order survives a reload; held upright the game pauses under a picture asking
// to turn; a hidden page stops the game's clock; the page installs, plays with no network
// after one visit and takes a new build whole; a mouse plays too. The page's trace
// (index.html?trace) says what the game did; the splash (the loading screen's pictures) shows
// until the game's first frame, also offline. Prints the sizes, the times to the first
// picture and to the game's first frame, and the pop scene's frame times.
//
//   node --test web/test/browser_test.mjs      (after ./web.sh; npm ci in web/test once)
// CHROMIUM=/path/to/chromium picks the browser; otherwise chromium on PATH.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, existsSync, mkdirSync, mkdtempSync, cpSync, rmSync, appendFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { gzipSync } from 'node:zlib';
import { join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { stampBuild, pageFiles } from '../stamp_build.mjs';
import { serve as serveDir, address, findChromium, kBrowserArgs } from './browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = join(root, 'build/web');
const shots = join(root, 'build/web-test');
const kMaxGzipBytes = 4000000;  // 4 MB: the .wasm and the packed assets, gzipped

const serve = (dir = site) => serveDir(dir);

const kTablet = { viewport: { width: 1024, height: 768 }, hasTouch: true };

let server, browser, base;
before(async () => {
  assert.ok(existsSync(join(site, 'index.html')), 'build/web/index.html is missing: run ./web.sh first');
  server = await serve();
  base = address(server);
  browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: kBrowserArgs });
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

// A page of the game, with every console error and page error kept; cpuSlowdown > 1 runs
// it on a CPU that many times slower (a cheap tablet) from its first byte.
async function openPage(context, query = '?trace', { at = base, cpuSlowdown = 1, page = null } = {}) {
  page = page || await context.newPage();
  await page.addInitScript(holdAudioUntilTouched);
  page.errors = [];
  page.on('console', m => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', e => page.errors.push(String(e)));
  page.cdp = await context.newCDPSession(page);
  page.slow = cpuSlowdown > 1;
  if (page.slow) await page.cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
  await page.goto(at + query);
  return page;
}

const trace = page => page.evaluate(() => window.numbersTraceLines || []);

// The page's splash (the loading screen's pictures, shown until the game's first frame):
// when the first picture and the game's first frame came, whether the splash is gone, and
// the widths of its pictures as decoded (0: not there).
const splashState = page => page.evaluate(() => ({
  picture: window.numbersFirstPictureAt, frame: window.numbersFirstFrameAt,
  gone: getComputedStyle(document.getElementById('splash')).display === 'none',
  widths: [...document.querySelectorAll('#splash img')].map(img => img.naturalWidth),
}));
function assertSplashDone(splash, what) {
  assert.deepEqual(splash.widths, [2000, 900], `${what}: the splash had the loading screen's sky and logo`);
  assert.ok(splash.picture > 0 && splash.picture <= splash.frame, `${what}: the first picture came by the game's first frame`);
  assert.ok(splash.gone, `${what}: the game's first frame took the splash away`);
}

async function waitForEvent(page, predicate, what, timeout = page.slow ? 60000 : 15000) {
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

const gameTime = page => page.evaluate(() => Module.ccall('numbers_game_time', 'number', [], []));

// Drags the first piece of the puzzle on screen onto its shadow and waits for the snap.
async function snapOnePiece(page, what) {
  const piece = (await trace(page)).filter(e => e.type === 'spawn' && /^\d+\(Clone\)$/.test(e.name)).map(e => e.name)[0];
  assert.ok(piece, `a piece in play ${what}`);
  const n = piece.replace('(Clone)', '');
  await drag(page, await settled(page, piece), await settled(page, `${n}_shadow(Clone)`));
  await waitForEvent(page, e => e.type === 'sound' && e.source === `${n}_shadow(Clone)` && e.clip.startsWith('voices/'),
                     `the snap of piece ${n} ${what}`);
}

// The intervals between the page's animation frames over a while, in ms, and the game's own
// work in each frame (the engine's frame, drawing included): median and p99 of each.
async function frameTimes(page, ms) {
  const { gaps, work } = await page.evaluate(ms => new Promise(done => {
    const stamps = [], work = [];
    const step = t => {
      stamps.push(t);
      work.push(Module.numbersFrameWork);
      if (t - stamps[0] < ms) requestAnimationFrame(step);
      else done({ gaps: stamps.slice(1).map((s, i) => s - stamps[i]), work: work.slice(1) });
    };
    requestAnimationFrame(step);
  }), ms);
  const quantile = (list, q) => {
    const sorted = [...list].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  };
  return { frames: gaps.length, p50: quantile(gaps, 0.5), p99: quantile(gaps, 0.99),
           work50: quantile(work, 0.5), work99: quantile(work, 0.99) };
}
const describeFrames = f => `frames ${f.p50.toFixed(1)} ms median, ${f.p99.toFixed(1)} ms p99 (${f.frames} frames; ` +
  `target 16.7 ms p99); the game's work ${f.work50.toFixed(1)} ms median, ${f.work99.toFixed(1)} ms p99`;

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
  const splash = await splashState(page);
  console.log(`time: first picture ${splash.picture.toFixed(0)} ms, the game's first frame ${splash.frame.toFixed(0)} ms, ` +
              `menu ${menu.pageTime.toFixed(0)} ms after the page started loading`);
  assertSplashDone(splash, 'first visit');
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

// Held upright a touch screen shows the game as a strip; the page covers it with a picture
// asking to turn the device, and the game waits under it. A desktop window of that shape
// plays on with bars (the mouse test above).
test('held upright, a turn picture covers the paused game and keeps it silent; turned back, the same puzzle goes on and a piece snaps', async () => {
  const context = await browser.newContext(kTablet);
  const page = await openPage(context);
  await sceneLoaded(page, 'MenuScene');
  const turnShown = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  const sound = () => page.evaluate(() => Module.SDL2.audioContext.state);
  // Upright before the first touch: a touch on the picture leaves the sound off (the page's
  // listener and the runtime's own both wait); turned back, the sound comes on.
  await page.setViewportSize({ width: 768, height: 1024 });
  await page.waitForTimeout(300);
  assert.equal(await turnShown(), true);
  await tap(page, { x: 384, y: 512 });
  await page.waitForTimeout(500);
  assert.equal(await sound(), 'suspended', 'a touch while upright leaves the sound off');
  await page.setViewportSize(kTablet.viewport);
  await page.waitForTimeout(500);
  assert.equal(await sound(), 'running', 'turned back, the touch it had gives sound');
  await tap(page, await settled(page, 'PuzzleButton'));
  await sceneLoaded(page, 'MapShadows');
  await page.waitForTimeout(3000);  // the pieces fly in
  assert.equal(await turnShown(), false, 'no turn picture in landscape');

  for (const upright of [{ width: 768, height: 1024, what: 'a tablet' }, { width: 360, height: 740, what: 'a phone' }]) {
    await page.setViewportSize(upright);
    await page.waitForTimeout(300);
    assert.equal(await turnShown(), true, `${upright.what} upright shows the turn picture`);
    const before = await gameTime(page);
    const events = (await trace(page)).length;
    // A tap lands on the picture, not on the game.
    await tap(page, { x: upright.width / 2, y: upright.height / 2 });
    await page.waitForTimeout(1000);
    assert.equal(await gameTime(page), before, `${upright.what} upright: the game's clock stands still`);
    assert.equal((await trace(page)).length, events, `${upright.what} upright: the game does nothing`);
    assert.equal(await sound(), 'suspended', `${upright.what} upright: the touch leaves the sound off`);
    await page.screenshot({ path: join(shots, `turn-${upright.width}x${upright.height}.png`) });
  }

  await page.setViewportSize(kTablet.viewport);
  await page.waitForTimeout(300);
  assert.equal(await turnShown(), false, 'turned back, the picture goes');
  const back = await gameTime(page);
  await page.waitForTimeout(500);
  assert.ok(await gameTime(page) > back, 'turned back, the clock runs');
  assert.equal(await sound(), 'running', 'turned back, the sound goes on');
  await snapOnePiece(page, 'after the turn back');
  assert.equal((await trace(page)).filter(e => e.type === 'scene' && e.name === 'MapShadows').length, 1, 'the same game goes on');
  assertClean(page, await trace(page));
  await context.close();
});

// Headless Chromium shows every page, whatever is in front: the test plays the browser's
// part, saying the page is hidden and firing visibilitychange, as a tablet does when the
// child switches apps. The page's frames go on meanwhile, so a clock that moved would show.
test('a hidden page stops the game: its clock, its sound and the screen\'s wake lock wait, and go on from the same moment when shown', async () => {
  const context = await browser.newContext(kTablet);
  const page = await openPage(context);
  await sceneLoaded(page, 'MenuScene');
  await page.waitForTimeout(500);
  const awake = () => page.evaluate(() => window.numbersAwake === true);
  const wakeLocks = await page.evaluate(() => 'wakeLock' in navigator);
  assert.equal(await awake(), false, 'in the menu the screen may sleep');
  await tap(page, await settled(page, 'PopButton'));  // the first touch: sound on
  await sceneLoaded(page, 'PopScene');
  await page.waitForTimeout(1000);
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'running');
  if (wakeLocks) assert.equal(await awake(), true, 'in a game the screen stays on');
  const setHidden = hidden => page.evaluate(hidden => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);

  await setHidden(true);
  await page.waitForTimeout(100);
  const hiddenAt = await gameTime(page);
  const spawns = (await trace(page)).filter(e => e.type === 'spawn').length;
  await page.waitForTimeout(2000);
  assert.equal(await gameTime(page), hiddenAt, 'hidden: the game clock does not advance');
  assert.equal((await trace(page)).filter(e => e.type === 'spawn').length, spawns, 'hidden: nothing new rises');
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended', 'hidden: no sound');
  assert.equal(await page.evaluate(() => window.numbersAwake === true), false, 'hidden: the screen may sleep');

  const shownWall = await page.evaluate(() => performance.now());
  await setHidden(false);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
  // From the moment it is shown the clock runs with the wall's, and does not first jump by
  // the time it was hidden (nor by the longest step a stall may take, 0.1 s).
  const [shownAt, wall] = await page.evaluate(() => [Module.ccall('numbers_game_time', 'number', [], []), performance.now()]);
  assert.ok(shownAt - hiddenAt <= (wall - shownWall) / 1000 + 0.05,
            `shown again, the game goes on from where it was: ${hiddenAt} -> ${shownAt} in ${(wall - shownWall).toFixed(0)} ms`);
  await page.waitForTimeout(1000);
  assert.ok(await gameTime(page) > shownAt + 0.5, 'shown again, the clock runs');
  if (wakeLocks) assert.equal(await awake(), true, 'shown again, the screen stays on again');
  assertClean(page, await trace(page));
  await context.close();
});

// The first touch must give sound on a slow tablet too: there the menu comes seconds after
// the page starts, and a sound device closed in a quiet moment lost the page's sound.
// Prints the first frame and the pop scene's frame times on that CPU (benchmarks: they
// depend on the machine and are not asserted).
test('on a CPU slowed 4x: no sound before the first touch, sound at it, after a long quiet menu', async () => {
  const context = await browser.newContext({ ...kTablet, deviceScaleFactor: 2 });
  const page = await openPage(context, '?trace', { cpuSlowdown: 4 });
  const menu = await sceneLoaded(page, 'MenuScene');
  const splash = await splashState(page);
  console.log(`slow cpu: first picture ${splash.picture.toFixed(0)} ms, the game's first frame ${splash.frame.toFixed(0)} ms, ` +
              `menu ${menu.pageTime.toFixed(0)} ms after the page started loading (CPU 4x slower)`);
  await page.waitForTimeout(4000);  // longer than any quiet that once closed the sound device
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext && Module.SDL2.audioContext.state), 'suspended',
               'the page has its sound, held until the first touch');
  await tap(page, await settled(page, 'PopButton'));
  await sceneLoaded(page, 'PopScene');
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 10000 });
  await waitForEvent(page, e => e.type === 'sound' && e.clip.startsWith('sfx/click'), 'the button\'s click');
  await page.waitForTimeout(3000);  // the copies stream in
  const frames = await frameTimes(page, 5000);
  console.log(`slow cpu: pop scene at pixel ratio 2, ${describeFrames(frames)}`);
  assertClean(page, await trace(page));
  await context.close();
});

// Drawn at the display's pixels (index.html?pixels=device) a 1024x768 tablet at a ratio of
// 2 costs four times the pixels of one drawn at its CSS size, as the page does by default.
test('the pop scene at a pixel ratio of 2: prints its frame times at the size it draws at, and at the display\'s pixels', async () => {
  const context = await browser.newContext({ ...kTablet, deviceScaleFactor: 2 });
  for (const query of ['?trace', '?trace&pixels=device']) {
    const page = await openPage(context, query);
    await sceneLoaded(page, 'MenuScene');
    await page.waitForTimeout(500);
    await tap(page, await settled(page, 'PopButton'));
    const pop = await waitForEvent(page, e => e.type === 'pop', 'the pop scene\'s spawner');
    await page.waitForTimeout(3000);
    const frames = await frameTimes(page, 5000);
    const drawn = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    console.log(`pop scene: ${pop.name} at pixel ratio 2, drawn at ${drawn.join('x')} for a 1024x768 page${query.includes('pixels') ? ' (pixels=device)' : ''}: ${describeFrames(frames)}`);
    assert.deepEqual(drawn, query.includes('pixels') ? [2048, 1536] : [1024, 768], 'the size drawn at');
    assertClean(page, await trace(page));
    await page.close();
  }
  await context.close();
});

// Installing needs a normal profile: Chromium refuses to install from an incognito one,
// which is what each test's fresh context is.
test('the page is installable: Chromium finds nothing missing, and the manifest asks for full screen on its side', async () => {
  const profile = mkdtempSync(join(tmpdir(), 'numbers-profile-'));
  const context = await chromium.launchPersistentContext(profile, { executablePath: findChromium(), headless: true,
                                                                    args: kBrowserArgs, ...kTablet });
  try {
    const page = await openPage(context, '?trace', { page: context.pages()[0] });
    await sceneLoaded(page, 'MenuScene');
    await page.evaluate(() => navigator.serviceWorker.ready);
    const { installabilityErrors } = await page.cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'installability errors');
    const { errors, data } = await page.cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, [], 'manifest errors');
    const manifest = JSON.parse(data);
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    const icons = manifest.icons.map(i => `${i.sizes} ${i.purpose}`).sort();
    assert.deepEqual(icons, ['192x192 any', '192x192 maskable', '512x512 any', '512x512 maskable']);
    for (const icon of manifest.icons) {
      const r = await page.evaluate(src => fetch(src).then(r => r.status), icon.src);
      assert.equal(r, 200, `${icon.src} is served`);
    }
    assertClean(page, await trace(page));
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

// What the service worker keeps: one cache named after the build, holding every file of the
// build (files) and the voices of some languages (voices: clips by language code).
async function cachedBuild(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const files = [], voices = [];
    for (const name of names) {
      const urls = (await (await caches.open(name)).keys()).map(r => new URL(r.url).pathname);
      const byLanguage = {};
      for (const u of urls) {
        const m = /\/voices\/([a-z][a-z])\//.exec(u);
        if (m) byLanguage[m[1]] = (byLanguage[m[1]] || 0) + 1;
      }
      files.push(urls.filter(u => !/\/voices\/[a-z][a-z]\//.test(u)).length);
      voices.push(byLanguage);
    }
    return { names, files, voices };
  });
}

// The worker starts after the first frame and fetches the build: waits until its cache holds
// every file of the page in dir (or 10 s), and says what is kept.
async function firstBuildKept(page, dir) {
  const expected = pageFiles(dir).length;
  for (let i = 0; i < 100 && ((await cachedBuild(page)).files[0] || 0) < expected; ++i) await page.waitForTimeout(100);
  return cachedBuild(page);
}

test('after one visit the game plays with the network off: the menu draws and a piece snaps by touch', async () => {
  const offline = await serve();
  const at = address(offline);
  const context = await browser.newContext(kTablet);
  try {
    let page = await openPage(context, '?trace', { at });
    await sceneLoaded(page, 'MenuScene');
    const kept = await firstBuildKept(page, site);
    assert.equal(kept.names.length, 1, `one cache: ${kept.names}`);
    assert.match(kept.names[0], /^numbers-\d+\.\d+\.\d+-[0-9a-f]{12}$/);
    assert.equal(kept.files[0], pageFiles(site).length, 'every file of the build is kept');

    offline.close();
    await context.setOffline(true);
    page.errors = [];
    await page.reload();
    await sceneLoaded(page, 'MenuScene');
    assert.ok(await page.evaluate(() => window.numbersFirstFrameAt > 0), 'the menu drew');
    assertSplashDone(await splashState(page), 'offline');
    await page.waitForTimeout(500);
    await tap(page, await settled(page, 'PuzzleButton'));
    await sceneLoaded(page, 'MapShadows');
    await page.waitForTimeout(3000);
    await snapOnePiece(page, 'offline');
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'running', 'offline, the touch gave sound');
    await page.screenshot({ path: join(shots, 'offline-puzzle.png') });
    assertClean(page, await trace(page));
  } finally {
    offline.close();
    await context.close();
  }
});

// A new build on the server reaches the tablet whole: the worker fetches it beside the old
// one, checks every file against the build's hashes, and the next start plays it from a cache
// of its own name while the old cache goes. A build whose files do not match (half copied)
// is refused and the old one plays on.
test('an updated build replaces the cached one whole, and a half-copied one is refused', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'numbers-site-'));
  cpSync(site, dir, { recursive: true });
  const updating = await serve(dir);
  const at = address(updating);
  const context = await browser.newContext(kTablet);
  try {
    const page = await openPage(context, '?trace', { at });
    await sceneLoaded(page, 'MenuScene');
    const first = (await firstBuildKept(page, dir)).names;
    assert.equal(first.length, 1);
    // Asks the worker to look for a new build; says what became of it.
    const checkForUpdate = () => page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing || registration.waiting;
      if (!worker) return 'none';
      const settledState = () => worker.state === 'installed' || worker.state === 'redundant';
      if (!settledState()) await new Promise(done => worker.addEventListener('statechange', () => { if (settledState()) done(); }));
      return worker.state;
    });

    // Half copied: the new page is there, but the assets are still the old ones.
    const html = join(dir, 'index.html');
    writeFileSync(html, readFileSync(html, 'utf8').replace('</body>', '<div id="second-build" hidden></div>\n</body>'));
    appendFileSync(join(dir, 'index.data'), 'new');
    const second = stampBuild(dir, 'test');
    cpSync(join(site, 'index.data'), join(dir, 'index.data'));
    assert.equal(await checkForUpdate(), 'redundant', 'a build that does not match its hashes is refused');
    assert.deepEqual((await cachedBuild(page)).names, first, 'the old build is kept whole');

    // Copied in full.
    appendFileSync(join(dir, 'index.data'), 'new');
    assert.equal(stampBuild(dir, 'test'), second);
    assert.equal(await checkForUpdate(), 'installed', 'the new build is fetched whole');
    assert.deepEqual((await cachedBuild(page)).names.sort(), [...first, second].sort(), 'beside the old one until it takes over');
    // The next start takes it: the page hands over before loading any file of its own.
    page.errors = [];
    await page.reload();
    await sceneLoaded(page, 'MenuScene');
    assert.ok(await page.evaluate(() => !!document.getElementById('second-build')), 'the page is the new build\'s');
    assert.deepEqual((await cachedBuild(page)).names, [second], 'the old build\'s cache is gone');
    assertClean(page, await trace(page));
  } finally {
    updating.close();
    await context.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a Finnish browser hears Finnish: only its voices are fetched, and the puzzle speaks them', async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true, locale: 'fi-FI' });
  const page = await openPage(context);
  await sceneLoaded(page, 'MenuScene');
  const present = await page.evaluate(() => ['fi', 'cs', 'de'].map(c => FS.analyzePath(`/assets/sounds/${c}/voices/female/3.ogg`).exists));
  assert.deepEqual(present, [true, false, false], 'the Finnish voices, and no other language\'s, are in the page');
  await page.waitForTimeout(500);
  await tap(page, await settled(page, 'PuzzleButton'));
  await sceneLoaded(page, 'MapShadows');
  await page.waitForTimeout(2500);  // the pieces fly in
  const piece = (await trace(page)).find(e => e.type === 'spawn' && /^\d+\(Clone\)$/.test(e.name)).name;
  const n = piece.replace('(Clone)', '');
  await drag(page, await settled(page, piece), await settled(page, `${n}_shadow(Clone)`), null);
  const answer = await waitForEvent(page, e => e.type === 'sound' && e.source === `${n}_shadow(Clone)`, `the snap of piece ${n}`);
  assert.equal(answer.clip, `fi/voices/male/${n}`);
  assertClean(page, await trace(page));
  await context.close();
});

// The grown-ups' gate answered by touch, as a parent does: the sum read from the trace, its
// answer typed on the keys, twice.
async function answerTheGate(page) {
  await tap(page, await settled(page, 'gate_open'));
  for (let sum = 0; sum < 2; ++sum) {
    await page.waitForTimeout(700);  // the sum has grown in
    const asked = (await trace(page)).filter(e => e.type === 'text' && e.name === 'gate_question' && e.text).pop();
    const m = /^(\d+) {2}\+ {2}(\d+) = {2}\?$/.exec(asked ? asked.text : '');
    assert.ok(m, `a sum on the gate: ${asked && asked.text}`);
    for (const digit of String(Number(m[1]) + Number(m[2]))) {
      await tap(page, await locate(page, `gate_key_${digit}`));
      await page.waitForTimeout(150);
    }
  }
  await page.waitForTimeout(700);  // the page has grown in
}

// A Finnish tablet whose grown-up chose German: the worker keeps both languages' voices in the
// build's cache, and a start with no network and no HTTP cache speaks German; a new build
// takes them over.
test('offline, with no HTTP cache, the tablet speaks the language chosen last, also after a new build', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'numbers-site-'));
  cpSync(site, dir, { recursive: true });
  const online = await serve(dir);
  const at = address(online);
  const context = await browser.newContext({ ...kTablet, locale: 'fi-FI' });
  try {
    const page = await openPage(context, '?trace', { at });
    await sceneLoaded(page, 'MenuScene');
    await firstBuildKept(page, dir);
    await answerTheGate(page);
    await tap(page, await settled(page, 'gate_lang_de'));
    const heard = await waitForEvent(page, e => e.type === 'sound' && e.source === 'ParentalGate' && e.clip.startsWith('de/'),
                                     'the German sample');
    assert.equal(heard.clip, 'de/voices/female/1');
    const clips = readFileSync(join(dir, 'voices/clips.txt'), 'utf8').split('\n');
    const count = code => clips.filter(l => l.startsWith(`${code} `)).length;
    const keptAll = async () => {
      for (let i = 0; i < 100; ++i) {
        const kept = await cachedBuild(page);
        if (kept.names.length === 1 && kept.voices[0].de === count('de') && kept.voices[0].fi === count('fi')) return kept;
        await page.waitForTimeout(100);
      }
      return cachedBuild(page);
    };
    let kept = await keptAll();
    assert.deepEqual(kept.voices[0], { fi: count('fi'), de: count('de') }, 'the device\'s and the chosen language are kept, no other');
    await page.waitForTimeout(1000);  // the preferences are saved

    // A new build on the server: it takes the voices over.
    appendFileSync(join(dir, 'index.data'), 'new');
    const second = stampBuild(dir, 'test');
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing || registration.waiting;
      if (worker && worker.state !== 'installed')
        await new Promise(done => worker.addEventListener('statechange', () => { if (worker.state !== 'installing') done(); }));
    });
    await page.reload();
    await sceneLoaded(page, 'MenuScene');
    kept = await cachedBuild(page);
    assert.deepEqual(kept.names, [second], 'the new build took over');
    assert.equal(kept.voices[0].de, count('de'), 'the new build keeps the chosen language');

    // No network, no HTTP cache: only the worker's cache can give the German voices.
    await page.cdp.send('Network.enable');
    await page.cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    online.close();
    await context.setOffline(true);
    page.errors = [];
    await page.reload();
    await sceneLoaded(page, 'MenuScene');
    await page.waitForTimeout(500);
    await tap(page, await settled(page, 'PuzzleButton'));
    await sceneLoaded(page, 'MapShadows');
    await page.waitForTimeout(2500);
    const piece = (await trace(page)).find(e => e.type === 'spawn' && /^\d+\(Clone\)$/.test(e.name)).name;
    const n = piece.replace('(Clone)', '');
    await drag(page, await settled(page, piece), await settled(page, `${n}_shadow(Clone)`), null);
    const answer = await waitForEvent(page, e => e.type === 'sound' && e.source === `${n}_shadow(Clone)`, `the snap of piece ${n}`);
    assert.equal(answer.clip, `de/voices/male/${n}`, 'offline, the chosen language speaks');
    assertClean(page, await trace(page));
  } finally {
    online.close();
    await context.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
