// Makes the built game an installable, offline page: node package-page.mjs OUT PAGE ICONS.
// OUT holds emscripten's glimmoto.js, .wasm and .data; PAGE is hosts/web/page, ICONS the folder
// of the page's drawn icons. Copies the page, its manifest and icons into OUT, writes the service
// worker with its cache named by a hash of everything it caches (a new build, a new cache), and
// a brotli and a gzip copy of each file worth compressing, for servers that send those as they are.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, readFileSync, renameSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [out, page, icons] = process.argv.slice(2);
if (!out || !page || !icons) {
  console.error('usage: node package-page.mjs OUT PAGE ICONS');
  process.exit(2);
}

// Written only when different, so that nothing downstream sees a change that is not one.
function write(file, bytes) {
  if (existsSync(file) && readFileSync(file).equals(bytes)) return;
  writeFileSync(file + '.part', bytes);
  renameSync(file + '.part', file);
}

for (const name of ['index.html', 'manifest.webmanifest']) write(join(out, name), readFileSync(join(page, name)));
for (const name of ['icon-192.png', 'icon-512.png']) write(join(out, name), readFileSync(join(icons, name)));

// What the service worker keeps: everything the page needs to start and play without a network.
const cached = ['index.html', 'glimmoto.js', 'glimmoto.wasm', 'glimmoto.data', 'manifest.webmanifest',
                'icon-192.png', 'icon-512.png'];
const hash = createHash('sha256');
for (const name of cached) hash.update(name).update(readFileSync(join(out, name)));
const build = hash.digest('hex').slice(0, 16);
const worker = readFileSync(join(page, 'sw.js'), 'utf8')
  .replace("'@BUILD@'", JSON.stringify(build))
  .replace("['@FILES@']", JSON.stringify(cached));
write(join(out, 'sw.js'), Buffer.from(worker));

// PNGs are compressed already; the rest shrinks (the pack's PNGs too, a little, between the rest).
for (const name of ['index.html', 'glimmoto.js', 'glimmoto.wasm', 'glimmoto.data', 'manifest.webmanifest', 'sw.js']) {
  const file = join(out, name);
  const mtime = statSync(file).mtimeMs;
  const stale = (copy) => !existsSync(copy) || statSync(copy).mtimeMs < mtime;
  if (!stale(file + '.br') && !stale(file + '.gz')) continue;
  const bytes = readFileSync(file);
  writeFileSync(file + '.br.part', brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_LGWIN]: 24,
              [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }));
  renameSync(file + '.br.part', file + '.br');
  writeFileSync(file + '.gz.part', gzipSync(bytes, { level: 9 }));
  renameSync(file + '.gz.part', file + '.gz');
}
console.log(`web page: build ${build}, service worker cache "glimmoto-${build}"`);
