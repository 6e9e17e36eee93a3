// The page on a phone, for the smoke test: a fresh Chromium as a 844 x 390 phone at three
// device pixels a CSS pixel, with touch and no mouse, against a server of its own that counts
// what it sends. Checks the first visit's bytes, installability, the canvas's pixel ratio, one-
// and two-finger touch and the sound they start, that nothing scrolls or zooms, the upright
// phone's picture, the second visit's bytes and an offline reload with the server stopped.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium, openPage, pictureStats, sleep } from './devtools.mjs';
import { serve } from './serve.mjs';

const W = 844, H = 390, SCALE = 3;
export const FIRST_VISIT_LIMIT = 4000000;
export const SECOND_VISIT_LIMIT = 100000;

// The game's 4:3 area inside a CSS-pixel page, and a point of the 1024 x 768 design (top-left
// origin) in it.
function gameToPage(x, y, width = W, height = H) {
  const gw = Math.min(width, (height * 4) / 3), gh = (gw * 3) / 4;
  return { x: (width - gw) / 2 + (x * gw) / 1024, y: (height - gh) / 2 + (y * gh) / 768 };
}

function meanDifference(a, b, box) {
  let sum = 0, n = 0;
  for (let y = box.y; y < box.y + box.h; y += 2)
    for (let x = box.x; x < box.x + box.w; x += 2) {
      const p = a.rgbAt(x, y), q = b.rgbAt(x, y);
      sum += Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]);
      n++;
    }
  return n ? sum / n / 3 : 0;
}

export async function tabletChecks({ pageDir, packDir, outDir, check, cleanups }) {
  const server = await serve(pageDir, 0);
  let serving = true;
  const stopServer = () => {
    if (!serving) return;
    serving = false;
    server.close();
    server.closeAllConnections?.();
  };
  cleanups.push(stopServer);
  const browser = await launchChromium({ width: W, height: H, soundNeedsGesture: true });
  cleanups.unshift(browser.close);
  const page = await openPage(browser.connection, {
    width: W, height: H, scale: SCALE, mobile: true, touch: true,
    onLine: (_, lines) => writeFileSync(join(outDir, 'tablet-console.log'), lines.join('\n') + '\n'),
  });
  try {
    return await phone(page, server, stopServer, { packDir, outDir, check });
  } finally {
    page.close();
    browser.close();
    stopServer();
  }
}

async function phone(page, server, stopServer, { packDir, outDir, check }) {
  const { send, evaluate, waitFor, lines, touch } = page;
  const url = `http://127.0.0.1:${server.address().port}/?events`;
  const shot = async (name, clip) => {
    const png = await page.screenshot(clip);
    writeFileSync(join(outDir, name), png);
    return pictureStats(png);
  };
  const tap = async (p) => {
    await touch('touchStart', [{ x: p.x, y: p.y, id: 0 }]);
    await sleep(80);
    await touch('touchEnd', []);
  };
  const touchLines = (from) => lines.slice(from).filter((l) => l.includes('"ev":"touch"')).map((l) => JSON.parse(l));

  // --- the first visit: the game starts and the service worker keeps a copy of everything.
  let asked = Date.now();
  await send('Page.navigate', { url });
  const ready = await waitFor(/"ev":"ready"/, 60000);
  const firstMs = Date.now() - asked;
  check('phone: the page starts the game', !!ready, ready || 'no ready line');
  if (!ready) return;
  const cachedFiles = await evaluate(`(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 100; i++) {
      const names = (await caches.keys()).filter((n) => n.startsWith('glimmoto-'));
      const count = names.length ? (await (await caches.open(names[0])).keys()).length : 0;
      if (count >= 7 && navigator.serviceWorker.controller) return names[0] + ': ' + count;
      await new Promise((r) => setTimeout(r, 200));
    }
    return 'not cached';
  })()`);
  const firstBytes = server.bytesSent();
  check('phone: the first visit sends at most 4,000,000 bytes and the worker caches the page',
        firstBytes <= FIRST_VISIT_LIMIT && /: \d+$/.test(cachedFiles || ''),
        `${firstBytes} bytes, ${cachedFiles}`);

  const installability = await send('Page.getInstallabilityErrors').catch((e) => ({ failed: e.message }));
  const errors = installability.installabilityErrors || [];
  check('phone: Chromium finds the page installable', !installability.failed && errors.length === 0,
        installability.failed || (errors.map((e) => e.errorId).join(', ') || 'no errors'));

  await waitFor(/"name":"MainScreen"/, 20000);
  await sleep(2500); // the title listens 2 s after it appears
  const canvas = await evaluate(`(() => { const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, dpr: devicePixelRatio }; })()`);
  check('phone: the canvas has the screen\'s own pixels',
        canvas.dpr === SCALE && Math.abs(canvas.w - canvas.cw * SCALE) <= 1 && Math.abs(canvas.h - canvas.ch * SCALE) <= 1,
        `${canvas.w} x ${canvas.h} for ${canvas.cw} x ${canvas.ch} CSS pixels at ${canvas.dpr}`);

  // --- one finger: PLAY, the sound it starts, a drag across level select, a tool carried in a level.
  const soundBefore = await evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  const play = (() => {
    const png = readFileSync(join(packDir, 'MS_play-button.png'));
    const height = png.readUInt32BE(20);
    return gameToPage(512 + (563 - 512) * 0.8, 768 - (318 - height * 0.4));
  })();
  let from = lines.length, levelSelect = null;
  for (let i = 0; i < 6 && !levelSelect; i++) {
    await tap(play);
    levelSelect = await waitFor(/"name":"LevelScreen"/, 2500, from);
  }
  const soundAfter = await evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  const tapped = touchLines(from);
  check('phone: a tap on PLAY is one touch, no mouse, and shows level select',
        !!levelSelect && tapped.length >= 2 && tapped.every((t) => t.id !== 0) && tapped[0].phase === 'began',
        `${levelSelect ? 'level select' : 'no level select'}, touches ${JSON.stringify(tapped.slice(0, 2))}`);
  check('phone: sound runs after the first touch', soundAfter === 'running', `${soundBefore} before, ${soundAfter} after`);
  if (!levelSelect) return;
  await sleep(1500);

  // The second tile (body repair) to the middle with a drag, then a tap on it.
  from = lines.length;
  // Held still before the lift, so the tiles settle on the next one rather than fly on.
  const right = gameToPage(700, 400), left = gameToPage(380, 400), middle = gameToPage(512, 400);
  await touch('touchStart', [{ ...right, id: 0 }]);
  for (let i = 1; i <= 10; i++)
    await touch('touchMove', [{ x: right.x + ((left.x - right.x) * i) / 10, y: right.y, id: 0 }]);
  await sleep(500);
  await touch('touchEnd', []);
  await sleep(1200);
  let level = null;
  for (let i = 0; i < 4 && !level; i++) {
    await tap(middle);
    level = await waitFor(/"name":"CarRepairLevel3"/, 12000, from);
  }
  check('phone: a one-finger drag across level select brings the body level to the middle', !!level,
        level ? 'body repair started' : `no body level; scenes ${lines.slice(from).filter((l) => /"scene"/.test(l)).join(' ')}`);
  if (level) {
    // The panel's first tool (the pump) where it shows, and a point on the car. The level comes
    // in and lights its first tool in game time, which runs slow in software WebGL: tried again.
    const slot = gameToPage(56, 132), car = gameToPage(600, 420);
    // The hand's tool hangs above the finger: the pixels there change once it is carried over.
    const box = { x: Math.round((car.x - 40) * SCALE), y: Math.round((car.y - 90) * SCALE), w: 80 * SCALE, h: 90 * SCALE };
    let changed = 0;
    for (let attempt = 0; attempt < 5 && changed <= 12; attempt++) {
      await sleep(2000);
      const before = await shot('phone-body.png');
      await touch('touchStart', [{ ...slot, id: 0 }]);
      for (let i = 1; i <= 10; i++)
        await touch('touchMove', [{ x: slot.x + ((car.x - slot.x) * i) / 10, y: slot.y + ((car.y - slot.y) * i) / 10, id: 0 }]);
      await sleep(300);
      const held = await shot('phone-tool-drag.png');
      await shot('phone-tool-drag-small.png', { x: 0, y: 0, width: W, height: H, scale: 1 / SCALE });
      await touch('touchEnd', []);
      changed = meanDifference(before, held, box);
    }
    check('phone: a one-finger drag carries a tool from the panel over the car', changed > 12,
          `mean change ${changed.toFixed(1)} of 255 above the finger`);
  }

  // --- two fingers at once are two touches of their own.
  await sleep(500); // the last lift's line comes a frame later
  from = lines.length;
  const a = gameToPage(400, 300), b = gameToPage(650, 500);
  await touch('touchStart', [{ ...a, id: 0 }]);
  await touch('touchStart', [{ ...a, id: 0 }, { ...b, id: 1 }]);
  await touch('touchMove', [{ x: a.x + 10, y: a.y, id: 0 }, { x: b.x - 10, y: b.y, id: 1 }]);
  await touch('touchEnd', [{ x: b.x - 10, y: b.y, id: 1 }]);
  await touch('touchEnd', []);
  await sleep(300);
  const two = touchLines(from);
  const began = two.filter((t) => t.phase === 'began');
  const ended = two.filter((t) => t.phase !== 'began' && began.some((b) => b.id === t.id));
  check('phone: two fingers reach the game as two touches',
        began.length === 2 && began[0].id !== began[1].id && ended.length === 2 &&
          new Set(ended.map((t) => t.id)).size === 2 && two.every((t) => t.id !== 0),
        JSON.stringify(two.map((t) => `${t.phase} ${t.id}`)));

  // --- nothing scrolls or zooms, whatever the fingers do.
  await send('Input.synthesizeScrollGesture', { x: W / 2, y: H / 2, yDistance: -300, xDistance: -200, gestureSourceType: 'touch' })
    .catch(() => {});
  await send('Input.synthesizePinchGesture', { x: W / 2, y: H / 2, scaleFactor: 2.5, gestureSourceType: 'touch' }).catch(() => {});
  await sleep(500);
  const still = await evaluate(`({ x: scrollX, y: scrollY, top: document.scrollingElement.scrollTop,
    scale: visualViewport.scale, tall: document.documentElement.scrollHeight <= innerHeight })`);
  check('phone: the page neither scrolls nor zooms', still.x === 0 && still.y === 0 && still.top === 0 && still.scale === 1 && still.tall,
        JSON.stringify(still));

  // --- held upright: the game letterboxed, a phone turning on its side in the bar below.
  await send('Emulation.setDeviceMetricsOverride', { width: H, height: W, deviceScaleFactor: SCALE, mobile: true,
                                                     screenOrientation: { type: 'portraitPrimary', angle: 0 } });
  await sleep(1500);
  const upright = await evaluate(`(() => { const t = document.getElementById('turn').getBoundingClientRect();
    return { shown: getComputedStyle(document.getElementById('turn')).display !== 'none', top: t.top, height: t.height }; })()`);
  await shot('phone-portrait.png', { x: 0, y: 0, width: H, height: W, scale: 1 / SCALE });
  const gameBand = (H * 3) / 4;
  check('phone: upright, the game is letterboxed and a turning phone shows below it',
        upright.shown && upright.height > 0 && Math.abs(upright.top - ((W - gameBand) / 2 + gameBand)) <= 2,
        JSON.stringify(upright));
  await send('Emulation.setDeviceMetricsOverride', { width: W, height: H, deviceScaleFactor: SCALE, mobile: true,
                                                     screenOrientation: { type: 'landscapePrimary', angle: 90 } });
  await sleep(1000);

  // --- a setting, the second visit, then offline with the server stopped.
  const token = `tablet-${Date.now()}`;
  const settle = '.then((v) => v, (e) => String(e))';
  const written = await evaluate(`Module.glimmotoSetting('TabletSmokeTest', '${token}')${settle}`);
  await evaluate('Module.glimmotoSaved().then(() => true)');
  const sentBefore = server.bytesSent();
  from = lines.length;
  asked = Date.now();
  await send('Page.navigate', { url });
  const again = await waitFor(/"ev":"ready"/, 60000, from);
  const secondMs = Date.now() - asked;
  await waitFor(/"name":"MainScreen"/, 10000, from);
  await sleep(1000);
  const secondBytes = server.bytesSent() - sentBefore;
  check('phone: a second visit sends under 100 KB', !!again && secondBytes < SECOND_VISIT_LIMIT, `${secondBytes} bytes`);

  stopServer();
  from = lines.length;
  asked = Date.now();
  await send('Page.reload', {});
  const offline = await waitFor(/"ev":"ready"/, 60000, from);
  const offlineMs = Date.now() - asked;
  const title = offline ? await waitFor(/"name":"MainScreen"/, 20000, from) : null;
  await sleep(2500);
  const offlineShot = await shot('phone-offline.png', { x: 0, y: 0, width: W, height: H, scale: 1 / SCALE });
  const readBack = offline ? await evaluate(`Module.glimmotoSetting('TabletSmokeTest')${settle}`) : null;
  check('phone: with the server stopped a reload plays, settings kept',
        !!title && offlineShot.colours > 64 && written === token && readBack === token,
        `${title ? 'title drawn' : 'no title'}, ${offlineShot.colours} colours, setting ${JSON.stringify(readBack)}`);
  return { firstBytes, secondBytes, firstMs, secondMs, offlineMs };
}
