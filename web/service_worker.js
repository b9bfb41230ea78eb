// SPDX-License-Identifier: MIT
// The page's service worker: plays the game with no network after one visit. Every file of
// one build is kept in one cache named after that build (its version and a hash of its
// files), fetched whole and checked against the build's hashes before the build may take
// over, and served from there first. When a new build takes over, older builds' caches go.
// The voices of the languages (voices/<code>/...) are kept in the same cache as the page
// fetches them, so a tablet that lost the browser's ordinary cache still starts offline in
// the language its child heard last: at install the worker fetches the device's language and
// carries over every voice an older build kept; the page asks it to keep the language it
// speaks (a "keep" message) whenever it starts speaking one.
// web/stamp_build.mjs writes the build's line below when it copies this file into the page.
'use strict';
/* global self, caches, fetch, Request, URL */
const BUILD = /* @BUILD@ */ null;  // { cache: "numbers-VERSION-HASH", files: [[name, integrity], ...] }
const kPrefix = 'numbers-';
const kVoice = /^voices\/([a-z][a-z])\/[A-Za-z0-9_/-]+\.ogg$/;

const scope = () => new URL(self.registration.scope);
const known = new Set(BUILD.files.map(([name]) => name));

// The voices of each language, from the build's voices/clips.txt ("fi voices/female/1" a line).
async function clipsByLanguage(cache) {
  const list = await cache.match(new URL('voices/clips.txt', scope()));
  const clips = {};
  if (!list) return clips;
  for (const line of (await list.text()).split('\n')) {
    const m = /^([a-z][a-z]) (.+)$/.exec(line);
    if (m) (clips[m[1]] = clips[m[1]] || []).push(`voices/${m[1]}/${m[2]}.ogg`);
  }
  return clips;
}

// Puts every voice of a language the cache lacks into it; one that cannot be fetched is left
// for the page's next fetch.
async function keepLanguage(cache, code) {
  const names = (await clipsByLanguage(cache))[code] || [];
  await Promise.all(names.map(async name => {
    const url = new URL(name, scope());
    if (await cache.match(url)) return;
    try {
      const response = await fetch(new Request(url, { cache: 'no-cache' }));
      if (response.ok) await cache.put(url, response);
    } catch (error) { /* offline: the next fetch tries again */ }
  }));
}

// The device's languages, as two-letter codes.
const deviceLanguages = () =>
  [...new Set((self.navigator.languages || [self.navigator.language || '']).map(t => String(t).split(/[-_]/)[0].toLowerCase()))];

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(BUILD.cache);
    try {
      // All or nothing: a file that does not match its hash (a build half copied to the
      // server) fails the install, and the build on the device stays as it was.
      await Promise.all(BUILD.files.map(async ([name, integrity]) => {
        const response = await fetch(new Request(new URL(name, scope()), { cache: 'no-cache', integrity }));
        if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
        await cache.put(new URL(name, scope()), response);
      }));
    } catch (error) {
      await caches.delete(BUILD.cache);
      throw error;
    }
    // The voices an older build kept come along (those of its languages this build still
    // lists), then the device's language.
    const listed = new Set(Object.values(await clipsByLanguage(cache)).flat());
    for (const name of await caches.keys()) {
      if (!name.startsWith(kPrefix) || name === BUILD.cache) continue;
      const old = await caches.open(name);
      for (const request of await old.keys()) {
        const path = new URL(request.url).pathname.slice(scope().pathname.length);
        if (!kVoice.test(path) || !listed.has(path) || await cache.match(request)) continue;
        const response = await old.match(request);
        if (response) await cache.put(request, response);
      }
    }
    for (const code of deviceLanguages()) await keepLanguage(cache, code);
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(kPrefix) && name !== BUILD.cache) await caches.delete(name);
  })());
});

// The page asks a waiting build to take over when it starts, before it loads any file of
// its own (shell.html), so a page never mixes files of two builds; and it asks the worker to
// keep the voices of the language it speaks.
self.addEventListener('message', event => {
  if (event.data === 'activate') self.skipWaiting();
  const keep = event.data && event.data.keep;
  if (typeof keep === 'string' && /^[a-z][a-z]$/.test(keep))
    event.waitUntil(caches.open(BUILD.cache).then(cache => keepLanguage(cache, keep)));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const base = scope();
  if (url.origin !== base.origin || !url.pathname.startsWith(base.pathname)) return;
  // Any page of the game's folder (with or without a query) is index.html.
  let name = url.pathname.slice(base.pathname.length);
  if (request.mode === 'navigate' || name === '') name = 'index.html';
  if (kVoice.test(name) && !url.search) {
    // A voice: from the cache, else from the network into the cache.
    event.respondWith((async () => {
      const cache = await caches.open(BUILD.cache);
      const hit = await cache.match(url);
      if (hit) return hit;
      const response = await fetch(request);
      if (response.ok) await cache.put(url, response.clone());
      return response;
    })());
    return;
  }
  if (!known.has(name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(BUILD.cache);
    const hit = await cache.match(new URL(name, base));
    return hit || fetch(request);
  })());
});
