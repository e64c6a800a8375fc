// A small static server for build/web: 127.0.0.1 only, gzip for the clients that take it
// (compressed once per file and kept), no directory listings, nothing outside the folder.
//   node web/serve.mjs --dir build/web [--port 8080]   (--port 0: a free one)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
};
const root = resolve(option('--dir', 'build/web'));
const port = Number(option('--port', '8080'));
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json',
};
const cache = new Map(); // path -> { mtime, body, gzip }

async function load(path) {
  const info = await stat(path);
  if (!info.isFile()) return null;
  const known = cache.get(path);
  if (known && known.mtime === info.mtimeMs) return known;
  const body = await readFile(path);
  const entry = { mtime: info.mtimeMs, body, gzip: gzipSync(body, { level: 6 }) };
  cache.set(path, entry);
  return entry;
}

const server = createServer(async (request, response) => {
  try {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    const entry = await load(file).catch(() => null);
    if (!entry) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const zipped = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
    const body = zipped ? entry.gzip : entry.body;
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Content-Length': body.length, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding',
    };
    if (zipped) headers['Content-Encoding'] = 'gzip';
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  } catch (error) {
    response.writeHead(500).end();
  }
});
server.listen(port, '127.0.0.1', () => {
  console.log(`web: serving ${root} at http://127.0.0.1:${server.address().port}/`);
});
