// SPDX-License-Identifier: MIT
// What the browser test and the first-picture bench share: the browser, its switches, and a
// static server for a built page on loopback (with the types a browser needs for streaming
// wasm compilation and the manifest; no caching). The server's close() also drops the
// connections a browser keeps open: after it, the page is truly offline.
import { createServer } from 'node:http';
import { readFileSync, existsSync, statSync } from 'node:fs';
import { extname, join, resolve, delimiter } from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png' };

export function serve(dir) {
  const sockets = new Set();
  const server = createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname).replace(/^\/+/, '') || 'index.html';
    const file = resolve(dir, name);
    if (!file.startsWith(dir + '/') || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    res.end(readFileSync(file));
  });
  server.on('connection', socket => { sockets.add(socket); socket.on('close', () => sockets.delete(socket)); });
  const close = server.close.bind(server);
  server.close = () => { close(); for (const socket of sockets) socket.destroy(); };
  return new Promise(ok => server.listen(0, '127.0.0.1', () => ok(server)));
}

export const address = server => `http://127.0.0.1:${server.address().port}/`;

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = join(dir, name);
      if (existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set CHROMIUM)');
}

// No calls home from a fresh profile; WebGL through SwiftShader on machines with no GPU.
export const kBrowserArgs = ['--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
                             '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
