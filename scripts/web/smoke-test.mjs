// The web page in headless Chromium: the title screen draws, PLAY leads to level select, and a
// setting written before a reload reads back after it. node --experimental-websocket
// smoke-test.mjs PAGE_DIR PACK_DIR OUT_DIR (smoke-test.sh passes the usual ones). Ends with
// "web: N passed, N failed"; bounded in time.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { serve } from './serve.mjs';

const [pageDir, packDir, outDir] = process.argv.slice(2);
const W = 1024, H = 768;
const results = [];
const cleanups = []; // run on every way out, the time limit's too
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
mkdirSync(outDir, { recursive: true });

// Distinct colours and the share of black pixels in an 8-bit RGB(A) PNG.
function pictureStats(png) {
  let at = 8, w = 0, h = 0, channels = 4;
  const idat = [];
  while (at < png.length) {
    const len = png.readUInt32BE(at), type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') { w = body.readUInt32BE(0); h = body.readUInt32BE(4); channels = body[9] === 6 ? 4 : 3; }
    if (type === 'IDAT') idat.push(body);
    at += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = w * channels;
  const prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  const colours = new Set();
  let black = 0;
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      line[i] = (src[i] + pred) & 255;
    }
    for (let x = 0; x < w; x++) {
      const r = line[x * channels], g = line[x * channels + 1], bl = line[x * channels + 2];
      colours.add((r << 16) | (g << 8) | bl);
      if (r + g + bl < 24) black++;
    }
    line.copy(prev);
  }
  return { colours: colours.size, blackShare: black / (w * h) };
}

// The title's play button, as the desktop window test finds it (banner shown).
function playButton() {
  const png = readFileSync(join(packDir, 'MS_play-button.png'));
  const height = png.readUInt32BE(20);
  const x = 512 + (563 - 512) * 0.8, y = 318 - height * 0.4;
  const yScene = 768 - (768 - y) * (1 - 50 / 768);
  return { x: (x * W) / 1024, y: ((768 - yScene) * H) / 768 };
}

function check(name, ok, detail = '') {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
}

async function main() {
  const server = await serve(pageDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html?events`;
  const profile = mkdtempSync(join(tmpdir(), 'glimmoto-chromium-'));
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-quic',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`, `--window-size=${W},${H}`,
    '--remote-debugging-port=0', '--remote-debugging-address=127.0.0.1', 'about:blank'];
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  // Its own process group, so that its helper processes go with it.
  const browser = spawn(process.env.CHROMIUM || 'chromium', args, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  const cleanUp = () => {
    try {
      process.kill(-browser.pid, 'SIGKILL');
    } catch {
      browser.kill('SIGKILL');
    }
    server.close();
    server.closeAllConnections?.();
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (e) {
      console.log(`(left ${profile}: ${e.code})`);
    }
  };
  cleanups.push(cleanUp);
  try {
    const wsUrl = await new Promise((done, fail) => {
      let seen = '';
      browser.stderr.on('data', (d) => {
        seen += d;
        const m = seen.match(/DevTools listening on (ws:\/\/\S+)/);
        if (m) done(m[1]);
      });
      browser.once('exit', (code) => fail(new Error(`chromium ended (${code}) before it listened:\n${seen}`)));
      setTimeout(() => fail(new Error(`chromium did not start:\n${seen}`)), 30000);
    });
    await run(wsUrl, url);
  } finally {
    cleanups.splice(0).forEach((f) => f());
  }
}

async function run(wsUrl, url) {
  if (typeof WebSocket !== 'function') throw new Error(`Node ${process.version} has no WebSocket (20.10 or newer has)`);
  const ws = new WebSocket(wsUrl);
  await new Promise((r, f) => { ws.onopen = r; ws.onerror = () => f(new Error('no DevTools connection')); });
  let nextId = 1;
  const waiting = new Map();
  const lines = [];
  ws.onmessage = (m) => {
    const msg = JSON.parse(m.data);
    if (msg.id && waiting.has(msg.id)) {
      waiting.get(msg.id)(msg);
      waiting.delete(msg.id);
    } else if (msg.method === 'Runtime.consoleAPICalled') {
      const text = msg.params.args.map((a) => a.value ?? '').join(' ');
      lines.push(text);
      writeFileSync(join(outDir, 'console.log'), lines.join('\n') + '\n');
    }
  };
  let session;
  // Every request has 30 s: a page that stops answering fails its check, not the whole run.
  const send = (method, params = {}) => new Promise((done, fail) => {
    const id = nextId++;
    const late = setTimeout(() => {
      waiting.delete(id);
      fail(new Error(`${method}: no answer in 30 s`));
    }, 30000);
    waiting.set(id, (msg) => {
      clearTimeout(late);
      if (msg.error) fail(new Error(`${method}: ${msg.error.message}`));
      else done(msg.result);
    });
    ws.send(JSON.stringify({ id, method, params, ...(session ? { sessionId: session } : {}) }));
  });
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  ({ sessionId: session } = await send('Target.attachToTarget', { targetId, flatten: true }));
  await send('Runtime.enable');
  await send('Page.enable');
  await send('Emulation.setDeviceMetricsOverride', { width: W, height: H, deviceScaleFactor: 1, mobile: false });
  const evaluate = async (expression) =>
    (await send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true })).result.value;
  const waitFor = async (pattern, ms, from = 0) => {
    for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
      const i = lines.findIndex((l, k) => k >= from && pattern.test(l));
      if (i >= 0) return lines[i];
    }
    return null;
  };
  const shot = async (name) => {
    const { data } = await send('Page.captureScreenshot', { format: 'png' });
    const png = Buffer.from(data, 'base64');
    writeFileSync(join(outDir, name), png);
    return pictureStats(png);
  };

  await send('Page.navigate', { url });
  const ready = await waitFor(/"ev":"ready"/, 60000);
  check('the page starts the game', !!ready, ready || 'no ready line');
  if (!ready) return;
  const title = await waitFor(/"name":"MainScreen"/, 20000);
  await sleep(2500); // the title listens 2 s after it appears
  const titleShot = await shot('title.png');
  check('the title screen draws', !!title && titleShot.colours > 64 && titleShot.blackShare < 0.85,
        `${titleShot.colours} colours, ${(titleShot.blackShare * 100).toFixed(0)}% black`);

  const play = playButton();
  let level = null;
  for (let i = 0; i < 10 && !level; i++) {
    const from = lines.length;
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
      await send('Input.dispatchMouseEvent', { type, x: play.x, y: play.y, button: 'left', clickCount: 1 });
      await sleep(type === 'mousePressed' ? 120 : 50);
    }
    level = await waitFor(/"name":"LevelScreen"/, 2500, from);
  }
  await sleep(1500);
  const levelShot = await shot('level-select.png');
  check('a click on PLAY shows level select', !!level && levelShot.colours > 64,
        `${levelShot.colours} colours`);

  const token = `web-smoke-${Date.now()}`;
  const settle = '.then((v) => v, (e) => String(e))';
  const written = await evaluate(`Module.glimmotoSetting('WebSmokeTest', '${token}')${settle}`);
  const saved = (await evaluate('Module.glimmotoSaved().then(() => true)')) === true;
  const before = lines.length;
  await send('Page.reload', { ignoreCache: true });
  const again = await waitFor(/"ev":"ready"/, 60000, before);
  const readBack = again
    ? await evaluate(`Module.glimmotoSetting('WebSmokeTest')${settle}`)
    : null;
  check('a setting written before a reload is there after it', written === token && saved && readBack === token,
        `written ${JSON.stringify(written)}, saved ${saved}, read back ${JSON.stringify(readBack)}`);
  ws.close();
}

const limit = setTimeout(() => {
  console.log('FAIL the web smoke test ran out of time (240 s)');
  results.push(false);
  finish();
}, 240000);

function finish() {
  cleanups.splice(0).forEach((f) => f());
  const passed = results.filter(Boolean).length;
  console.log(`web: ${passed} passed, ${results.length - passed} failed`);
  process.exit(results.length > 0 && passed === results.length ? 0 : 1);
}

main().then(
  () => { clearTimeout(limit); finish(); },
  (e) => { clearTimeout(limit); console.log(`FAIL ${e.message}`); results.push(false); finish(); });
