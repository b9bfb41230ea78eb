#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The browser page's time to its first picture (its splash, the game's loading screen's sky
// and logo, decoded and on screen) and to the game's first frame (the first presented frame
// with one of the game's pictures in it), at full speed and with the CPU slowed 4x (a cheap tablet), each from a
// fresh profile (a first visit: nothing cached, no service worker), in rounds that take
// turns. Splits each start by the page's own marks (shell.html, web/main_web.cpp) and the
// resource timings of the files it fetches, and prints the medians as a table on standard
// error and everything as JSON on standard output.
//
//   node bench/web_first_picture.mjs [--rounds N] [--slowdowns 1,4] [--dir build/web] [--cold]
//
// --cold starts a new browser for every start (a tablet's first start of the day), whose own
// first paint comes late; by default one warmed browser opens every page.
//
// Needs ./web.sh's build and the browser test's npm packages (npm ci in web/test).
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { existsSync, readFileSync } from 'node:fs';
import { loadavg } from 'node:os';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(join(root, 'web/test/package.json'));
const { chromium } = require('playwright-core');
const { serve, address, findChromium, kBrowserArgs } = await import(join(root, 'web/test/browser.mjs'));

function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 && process.argv[i + 1] ? process.argv[i + 1] : fallback;
}
const rounds = Number(option('rounds', 5));
const slowdowns = option('slowdowns', '1,4').split(',').map(Number);
const dir = resolve(option('dir', join(root, 'build/web')));
const cold = process.argv.includes('--cold');
if (!existsSync(join(dir, 'index.html'))) {
  console.error(`web_first_picture: ${dir}/index.html is missing: run ./web.sh first`);
  process.exit(2);
}

// One start: the page's marks (first of each name; "frames" counts the engine frames before
// the picture, "frameWork" is their work) and the files' timings, in ms since navigation.
async function start(browser, base, slowdown) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true, deviceScaleFactor: 2 });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(String(e)));
  const cdp = await context.newCDPSession(page);
  if (slowdown > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  await page.goto(base);
  await page.waitForFunction(() => window.numbersFirstFrameAt !== undefined && window.numbersFirstPictureAt !== undefined, null, { timeout: 60000 * slowdown });
  const run = await page.evaluate(() => {
    const marks = {};
    for (const m of performance.getEntriesByType('mark'))
      if (m.name.startsWith('numbers:') && !(m.name.slice(8) in marks)) marks[m.name.slice(8)] = m.startTime;
    const starts = performance.getEntriesByName('numbers:frame'), ends = performance.getEntriesByName('numbers:frame-end');
    marks.frames = starts.length;
    marks.frameWork = ends.reduce((sum, e, i) => sum + e.startTime - starts[i].startTime, 0);
    for (const p of performance.getEntriesByType('paint')) marks[p.name] = p.startTime;
    const nav = performance.getEntriesByType('navigation')[0];
    marks.html = nav.responseEnd;
    marks.domReady = nav.domContentLoadedEventEnd;
    const files = {};
    for (const r of performance.getEntriesByType('resource')) {
      const name = new URL(r.name).pathname.replace(/^\//, '');
      if (!(name in files)) files[name] = { start: r.startTime, end: r.responseEnd, bytes: r.transferSize };
    }
    return { marks, files };
  });
  await context.close();
  if (errors.length) throw new Error(`page errors: ${errors.join(' | ')}`);
  return run;
}

const median = list => {
  const sorted = list.filter(v => v !== undefined).sort((a, b) => a - b);
  if (!sorted.length) return undefined;
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const launch = () => chromium.launch({ executablePath: findChromium(), headless: true, args: kBrowserArgs });
const server = await serve(dir);
let browser = await launch();
const runs = Object.fromEntries(slowdowns.map(s => [s, []]));
const loadBefore = loadavg();
try {
  if (!cold) await start(browser, address(server), 1);  // warm the browser's own start
  for (let round = 0; round < rounds; ++round) {
    for (const s of slowdowns) {
      if (cold) {
        await browser.close();
        browser = await launch();
      }
      runs[s].push(await start(browser, address(server), s));
    }
  }
} finally {
  await browser.close();
  server.close();
}
const loadAfter = loadavg();

// The rows of the split, in the order a start goes through them.
const rows = [
  ['html', 'page fetched'],
  ['first-paint', 'the browser\'s first paint (a flat colour)'],
  ['first-picture', 'first picture (the splash)'],
  ['script-added', 'game script asked for'],
  ['files:index.js', 'index.js fetched'],
  ['script-run', 'index.js run'],
  ['files:index.wasm', 'index.wasm fetched'],
  ['files:index.data', 'index.data fetched'],
  ['preRun', 'wasm ready (preRun)'],
  ['settings', 'settings read'],
  ['prefs', 'settings and voices ready'],
  ['runtime', 'runtime up'],
  ['main', 'main()'],
  ['backend', 'window and renderer made'],
  ['engine', 'engine made'],
  ['boot', 'booted'],
  ['first-frame', 'the game\'s first frame'],
];
const value = (run, key) => key.startsWith('files:') ? run.files[key.slice(6)]?.end : run.marks[key];
const summary = {};
for (const s of slowdowns) {
  summary[s] = Object.fromEntries(rows.map(([key]) => [key, median(runs[s].map(r => value(r, key)))]));
  summary[s].frames = median(runs[s].map(r => r.marks.frames));
  summary[s].frameWork = median(runs[s].map(r => r.marks.frameWork));
}
const fmt = v => v === undefined ? '-' : v.toFixed(0);
console.error(`first picture of the page, ms since navigation, median of ${rounds} fresh starts${cold ? ' of a new browser' : ''}` +
              ` (load ${loadBefore.map(l => l.toFixed(1)).join(' ')} before, ${loadAfter.map(l => l.toFixed(1)).join(' ')} after)`);
console.error(`| step | ${slowdowns.map(s => `CPU ${s}x`).join(' | ')} |`);
console.error(`|---|${slowdowns.map(() => '---').join('|')}|`);
for (const [key, label] of rows) console.error(`| ${label} | ${slowdowns.map(s => fmt(summary[s][key])).join(' | ')} |`);
console.error(`| engine frames before it (their work, ms) | ${slowdowns.map(s => `${summary[s].frames} (${fmt(summary[s].frameWork)})`).join(' | ')} |`);
const sizes = Object.fromEntries(['index.js', 'index.wasm', 'index.data'].map(f => [f, readFileSync(join(dir, f)).length]));
// A step the page did not mark in any start is a figure not taken: the run fails, naming it.
const missing = slowdowns.flatMap(s => rows.filter(([key]) => runs[s].some(r => value(r, key) === undefined))
  .map(([, label]) => `${label} (CPU ${s}x)`));
if (missing.length) {
  console.error(`web_first_picture: not taken: ${missing.join(', ')}`);
  process.exitCode = 1;
}
console.log(JSON.stringify({ rounds, cold, load: { before: loadBefore, after: loadAfter }, sizes, summary, runs }, null, 1));
