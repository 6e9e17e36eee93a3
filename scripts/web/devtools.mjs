// Headless Chromium driven over its DevTools protocol, for the page's smoke test and its tour:
// starts Debian's Chromium on a fresh profile with software WebGL, opens a page and collects
// its console. The protocol runs over a pipe (--remote-debugging-pipe: JSON messages ending in a
// NUL byte, ours on Chromium's fd 3, its own on fd 4), so any Node will do, Debian 12's 18 too.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Starts Chromium; close() kills its whole process group and removes its profile, and may be
// called more than once. soundNeedsGesture: sound waits for the page's first touch or click, as
// in a browser as it comes (otherwise it may start at once).
export async function launchChromium({ width, height, soundNeedsGesture = false }) {
  const profile = mkdtempSync(join(tmpdir(), 'glimmoto-chromium-'));
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-quic',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--autoplay-policy=${soundNeedsGesture ? 'document-user-activation-required' : 'no-user-gesture-required'}`,
    `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
    '--remote-debugging-pipe', 'about:blank'];
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  // Its own process group, so that its helper processes go with it.
  const browser = spawn(process.env.CHROMIUM || 'chromium', args, {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
    detached: true,
  });
  let closed = false;
  const close = () => {
    if (closed) return;
    closed = true;
    try {
      process.kill(-browser.pid, 'SIGKILL');
    } catch {
      browser.kill('SIGKILL');
    }
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (e) {
      console.log(`(left ${profile}: ${e.code})`);
    }
  };
  // Chromium has a process group of its own, so it goes with this process however it ends
  // short of SIGKILL: a normal exit, Ctrl-C, or timeout's SIGTERM.
  process.once('exit', close);
  for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
    process.once(signal, () => {
      console.log(`stopped by ${signal}`);
      close();
      process.exit(1);
    });
  }
  try {
    const connection = await connect(browser);
    return { connection, close };
  } catch (e) {
    close();
    throw e;
  }
}

// The browser's end of the pipe: send(message) and a set of listeners for what comes back. It
// answers Browser.getVersion once it reads the pipe, which is when it has started.
async function connect(browser) {
  let seen = '';
  browser.stderr.on('data', (d) => {
    if (seen.length < 65536) seen += d;
  });
  const listeners = new Set();
  let pending = '';
  browser.stdio[4].on('data', (d) => {
    pending += d;
    for (let end = pending.indexOf('\0'); end >= 0; end = pending.indexOf('\0')) {
      const msg = JSON.parse(pending.slice(0, end));
      pending = pending.slice(end + 1);
      for (const listener of listeners) listener(msg);
    }
  });
  const connection = { listeners, send: (msg) => browser.stdio[3].write(`${JSON.stringify(msg)}\0`) };
  await new Promise((done, fail) => {
    const started = (msg) => {
      if (msg.id !== 0) return;
      listeners.delete(started);
      done();
    };
    listeners.add(started);
    browser.once('error', (e) => fail(new Error(`chromium could not be started: ${e.message}`)));
    browser.once('exit', (code) => fail(new Error(`chromium ended (${code}) before it answered:\n${seen}`)));
    setTimeout(() => fail(new Error(`chromium did not start:\n${seen}`)), 30000);
    connection.send({ id: 0, method: 'Browser.getVersion' });
  });
  return connection;
}

// One page over DevTools: send(method, params), evaluate(expression) with promises awaited,
// the console's lines so far, waitFor(pattern) on them, and PNG screenshots.
// Pages of one browser share its pipe, so request ids are counted per connection.
// A phone: scale (its device pixel ratio), mobile and touch (touch events, no mouse made up from them).
export async function openPage(connection, { width, height, scale = 1, mobile = false, touch = false, onLine = () => {} }) {
  connection.nextId ??= 1;
  let session;
  const waiting = new Map();
  const lines = [];
  const hear = (msg) => {
    if (msg.id && waiting.has(msg.id)) {
      waiting.get(msg.id)(msg);
      waiting.delete(msg.id);
    } else if (msg.method === 'Runtime.consoleAPICalled' && msg.sessionId === session) {
      const text = msg.params.args.map((a) => a.value ?? '').join(' ');
      lines.push(text);
      onLine(text, lines);
    }
  };
  connection.listeners.add(hear);
  // Every request has 30 s: a page that stops answering fails its check, not the whole run.
  const send = (method, params = {}) => new Promise((done, fail) => {
    const id = connection.nextId++;
    const late = setTimeout(() => {
      waiting.delete(id);
      fail(new Error(`${method}: no answer in 30 s`));
    }, 30000);
    waiting.set(id, (msg) => {
      clearTimeout(late);
      if (msg.error) fail(new Error(`${method}: ${msg.error.message}`));
      else done(msg.result);
    });
    connection.send({ id, method, params, ...(session ? { sessionId: session } : {}) });
  });
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  ({ sessionId: session } = await send('Target.attachToTarget', { targetId, flatten: true }));
  await send('Runtime.enable');
  await send('Page.enable');
  await send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile });
  if (touch) await send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  return {
    send,
    lines,
    evaluate: async (expression) =>
      (await send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true })).result.value,
    // The first line from index `from` on that matches, or null after `ms`.
    waitFor: async (pattern, ms, from = 0) => {
      for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
        const i = lines.findIndex((l, k) => k >= from && pattern.test(l));
        if (i >= 0) return lines[i];
      }
      return null;
    },
    // clip: {x, y, width, height, scale} in CSS pixels; the whole page at its own pixels when left out.
    screenshot: async (clip) =>
      Buffer.from((await send('Page.captureScreenshot', { format: 'png', ...(clip ? { clip } : {}) })).data, 'base64'),
    click: async (x, y) => {
      for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
        await send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
        await sleep(type === 'mousePressed' ? 120 : 50);
      }
    },
    // Fingers: type 'touchStart', 'touchMove' or 'touchEnd'; points [{x, y, id}] are the fingers
    // down after the event (none for the last lift).
    touch: async (type, points) => {
      await send('Input.dispatchTouchEvent', { type, touchPoints: points });
      await sleep(40);
    },
    // A key pressed and let go: key and code as the DOM names them ('Escape'), keyCode as Windows does (27).
    press: async (key, keyCode) => {
      for (const type of ['rawKeyDown', 'keyUp']) {
        await send('Input.dispatchKeyEvent', { type, key, code: key, windowsVirtualKeyCode: keyCode });
        await sleep(80);
      }
    },
    close: () => connection.listeners.delete(hear),
  };
}

// Distinct colours, the share of black pixels and rgbAt(x, y) of an 8-bit RGB(A) PNG (Chromium's
// screenshots).
export function pictureStats(png) {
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
  const rgb = Buffer.alloc(w * h * 3);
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
      rgb.set([r, g, bl], (y * w + x) * 3);
      if (r + g + bl < 24) black++;
    }
    line.copy(prev);
  }
  const rgbAt = (x, y) => [...rgb.subarray((y * w + x) * 3, (y * w + x) * 3 + 3)];
  return { colours: colours.size, blackShare: black / (w * h), rgbAt };
}
