// Serves the built page on a loopback address: node serve.mjs DIR PORT [HOST].
// Port 0 takes a free one; the address is printed as "serving http://HOST:PORT/".
// A file with a precompressed copy beside it (FILE.br, FILE.gz; scripts/web/package-page.mjs
// writes them) goes out as that copy with its Content-Encoding, to a browser that takes it.
// Every answer carries an ETag, so a browser that asks again with it gets a bodiless 304.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};
const encodings = [['br', '.br'], ['gzip', '.gz']];

function fileSize(file) {
  try {
    const s = statSync(file);
    return s.isFile() ? s : null;
  } catch {
    return null;
  }
}

// The server also counts what it sent: bytesSent() is every byte written to every connection so
// far, headers included (what a first or second visit costs on the wire).
export function serve(dir, port, host = '127.0.0.1') {
  const root = resolve(dir);
  const sockets = new Set();
  let closedBytes = 0;
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400, { 'content-type': 'text/plain' }).end('bad address\n');
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    const plain = file.startsWith(root + '/') ? fileSize(file) : null;
    if (!plain) {
      res.writeHead(404, { 'content-type': 'text/plain' }).end('not found\n');
      return;
    }
    const accepted = String(req.headers['accept-encoding'] || '').split(',').map((e) => e.trim().split(';')[0]);
    let sent = file, stat = plain, encoding = null;
    for (const [name, suffix] of encodings) {
      const packed = accepted.includes(name) ? fileSize(file + suffix) : null;
      if (packed) {
        [sent, stat, encoding] = [file + suffix, packed, name];
        break;
      }
    }
    const etag = `"${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
    const headers = { 'content-type': types[extname(file)] || 'application/octet-stream', 'cache-control': 'no-cache',
                      etag, vary: 'accept-encoding' };
    if (encoding) headers['content-encoding'] = encoding;
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers).end();
      return;
    }
    res.writeHead(200, { ...headers, 'content-length': stat.size });
    if (req.method === 'HEAD') res.end();
    else createReadStream(sent).pipe(res);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.once('close', () => {
      closedBytes += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  server.bytesSent = () => closedBytes + [...sockets].reduce((n, s) => n + s.bytesWritten, 0);
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir, port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!/^(127\.\d+\.\d+\.\d+|localhost|::1)$/.test(host)) {
    console.error(`serve: ${host} is not a loopback address; the page is served on this machine only`);
    process.exit(2);
  }
  serve(dir, Number(port), host).then(
    (s) => console.log(`serving http://${host}:${s.address().port}/ (Ctrl-C stops)`),
    (e) => { console.error(`serve: cannot listen on ${host}:${port} (${e.code || e.message})`); process.exit(1); });
}
