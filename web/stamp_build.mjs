// SPDX-License-Identifier: MIT
// Makes a built page (build/web/) work offline: writes its service worker, sw.js, naming
// the build's cache after the version and a hash of every file the page needs, with each
// file's own hash so the worker takes a build only as a whole.
//
//   node web/stamp_build.mjs DIR VERSION      (web.sh runs it; the browser test too)
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync, existsSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
// voices/clips.txt: the list of the voices the page fetches by language (shell.html); kept so
// the page starts offline too, in English when a language's voices were never fetched.
const kPageFiles = ['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest', 'voices/clips.txt'];

// The files of the page, relative to dir, in a fixed order.
export function pageFiles(dir) {
  // The icons, and the pictures the page shows before the game draws (splash/).
  const pngs = folder => existsSync(join(dir, folder))
    ? readdirSync(join(dir, folder)).filter(f => f.endsWith('.png')).sort().map(f => `${folder}/${f}`) : [];
  const files = [...kPageFiles, ...pngs('icons'), ...pngs('splash')];
  for (const f of files)
    if (!existsSync(join(dir, f))) throw new Error(`stamp_build: ${join(dir, f)} is missing`);
  return files;
}

// Writes dir/sw.js and returns the cache name it chose.
export function stampBuild(dir, version) {
  if (!/^[0-9A-Za-z.+~-]+$/.test(version)) throw new Error(`stamp_build: not a version: ${version}`);
  const whole = createHash('sha256');
  const files = pageFiles(dir).map(name => {
    const bytes = readFileSync(join(dir, name));
    whole.update(name).update('\0').update(bytes).update('\0');
    return [name, 'sha384-' + createHash('sha384').update(bytes).digest('base64')];
  });
  const cache = `numbers-${version}-${whole.digest('hex').slice(0, 12)}`;
  const template = readFileSync(join(here, 'service_worker.js'), 'utf8');
  const marker = '/* @BUILD@ */ null';
  if (!template.includes(marker)) throw new Error('stamp_build: the service worker has no place for the build');
  writeFileSync(join(dir, 'sw.js'), template.replace(marker, JSON.stringify({ cache, files })));
  return cache;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, version] = process.argv.slice(2);
  if (!dir || !version) {
    console.error('usage: node web/stamp_build.mjs DIR VERSION');
    process.exit(2);
  }
  console.log(stampBuild(dir, version));
}
