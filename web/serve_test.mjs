// The page server answers every address, good or bad, and serves nothing
// from outside its folder.
//   node web/serve_test.mjs
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { serve } from './serve.mjs';

const root = fs.mkdtempSync(path.join(os.tmpdir(), 'ostrel-serve-'));
const site = path.join(root, 'site');
fs.mkdirSync(site);
fs.writeFileSync(path.join(site, 'index.html'), '<p>page</p>');
fs.writeFileSync(path.join(site, 'index.wasm'), 'wasm');
fs.writeFileSync(path.join(root, 'secret.txt'), 'outside');

// The raw request line, so that no client tidies the path first.
function get(port, target) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => socket.write(`GET ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`));
    let text = '';
    socket.on('data', (d) => { text += d; });
    socket.on('end', () => resolve({
      status: Number(text.split(' ')[1]),
      type: (text.match(/content-type: ([^\r]*)/i) || [])[1],
      body: text.split('\r\n\r\n').slice(1).join('\r\n\r\n'),
    }));
    socket.on('error', reject);
  });
}

const cases = [
  { target: '/', status: 200, type: 'text/html; charset=utf-8', body: '<p>page</p>' },
  { target: '/index.wasm', status: 200, type: 'application/wasm' },
  { target: '/missing.js', status: 404 },
  { target: '/../secret.txt', status: 404 },           // the URL parser folds the dots away
  { target: '/..%2fsecret.txt', status: 403 },          // an encoded slash gets past it, not past the server
  { target: '/%2e%2e%2fsecret.txt', status: 403 },
  { target: '/%E0%A4%A', status: 400 },                 // not a valid encoding
  { target: '/index.html%00.png', status: 400 },
];

const server = await serve(site);
const port = server.address().port;
let failed = 0;
for (const c of cases) {
  const r = await get(port, c.target);
  const bad = [];
  if (r.status !== c.status) bad.push(`status ${r.status}, expected ${c.status}`);
  if (c.type && r.type !== c.type) bad.push(`type ${r.type}, expected ${c.type}`);
  if (c.body && r.body !== c.body) bad.push(`body ${JSON.stringify(r.body)}`);
  if (r.body.includes('outside')) bad.push('served the file outside the folder');
  if (bad.length) { ++failed; console.error(`FAILED: ${c.target}: ${bad.join('; ')}`); }
}
// Still serving after all of them.
if ((await get(port, '/')).status !== 200) { ++failed; console.error('FAILED: the server stopped answering'); }
server.close();
fs.rmSync(root, { recursive: true, force: true });
console.log(failed ? `serve test: ${failed} failed` : 'serve test: passed');
process.exit(failed ? 1 : 0);
