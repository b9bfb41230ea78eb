// SPDX-License-Identifier: MIT
// The page's service worker: plays the game with no network after one visit. Every file of
// one build is kept in one cache named after that build (its version and a hash of its
// files), fetched whole and checked against the build's hashes before the build may take
// over, and served from there first. When a new build takes over, older builds' caches go.
// web/stamp_build.mjs writes the build's line below when it copies this file into the page.
'use strict';
/* global self, caches, fetch, Request, URL */
const BUILD = /* @BUILD@ */ null;  // { cache: "numbers-VERSION-HASH", files: [[name, integrity], ...] }
const kPrefix = 'numbers-';

const scope = () => new URL(self.registration.scope);
const known = new Set(BUILD.files.map(([name]) => name));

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
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(kPrefix) && name !== BUILD.cache) await caches.delete(name);
  })());
});

// The page asks a waiting build to take over when it starts, before it loads any file of
// its own (shell.html), so a page never mixes files of two builds.
self.addEventListener('message', event => {
  if (event.data === 'activate') self.skipWaiting();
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
  if (!known.has(name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(BUILD.cache);
    const hit = await cache.match(new URL(name, base));
    return hit || fetch(request);
  })());
});
