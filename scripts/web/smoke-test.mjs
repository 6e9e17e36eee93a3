// The web page in headless Chromium. As a phone (tablet-test.mjs): the first visit's bytes,
// installability, the pixel ratio, one and two fingers, no scrolling, the second visit's bytes and
// an offline reload. As a desktop window: the title screen draws, PLAY leads to level select, a
// setting written before a reload reads back after it, the back key opens the exit dialog, and
// no ad shows unless ?pretend-ads asks for pretend ones.
// node smoke-test.mjs PAGE_DIR PACK_DIR OUT_DIR (smoke-test.sh passes the
// usual ones). Ends with "web: N passed, N failed"; bounded in time.
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium, openPage, pictureStats, sleep } from './devtools.mjs';
import { serve } from './serve.mjs';
import { recordChecks } from './record-test.mjs';
import { tabletChecks } from './tablet-test.mjs';

const [pageDir, packDir, outDir, simPath] = process.argv.slice(2);
const W = 1024, H = 768;
const results = [];
const cleanups = []; // run on every way out, the time limit's too
mkdirSync(outDir, { recursive: true });

// The title's play button, as the desktop window test finds it (no banner takes room from the
// scene unless the page asks for pretend ads).
function playButton() {
  const png = readFileSync(join(packDir, 'MS_play-button.png'));
  const height = png.readUInt32BE(20);
  const x = 512 + (563 - 512) * 0.8, y = 318 - height * 0.4;
  return { x: (x * W) / 1024, y: ((768 - y) * H) / 768 };
}

function check(name, ok, detail = '') {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
}

async function main() {
  const phone = await tabletChecks({ pageDir, packDir, outDir, check, cleanups });
  if (phone)
    console.log(`web: first visit ${phone.firstBytes} bytes, second visit ${phone.secondBytes} bytes; ` +
                `first drawn frame ${phone.firstMs} / ${phone.secondMs} / ${phone.offlineMs} ms after asking ` +
                '(first visit / second / offline)');
  if (simPath) await recordChecks({ pageDir, simPath, outDir, check, cleanups });
  else check('record: a session recorded in the page replays headless', false, 'no glimmoto-sim given');
  const server = await serve(pageDir, 0);
  cleanups.push(() => {
    server.close();
    server.closeAllConnections?.();
  });
  const browser = await launchChromium({ width: W, height: H });
  cleanups.unshift(browser.close);
  const page = await openPage(browser.connection, {
    width: W,
    height: H,
    onLine: (_, lines) => writeFileSync(join(outDir, 'console.log'), lines.join('\n') + '\n'),
  });
  await run(page, `http://127.0.0.1:${server.address().port}/index.html?events`);
  page.close();
}

async function run(page, url) {
  const { send, evaluate, waitFor, lines } = page;
  const shot = async (name) => {
    const png = await page.screenshot();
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
    await page.click(play.x, play.y);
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
  const readBack = again ? await evaluate(`Module.glimmotoSetting('WebSmokeTest')${settle}`) : null;
  check('a setting written before a reload is there after it', written === token && saved && readBack === token,
        `written ${JSON.stringify(written)}, saved ${saved}, read back ${JSON.stringify(readBack)}`);
  if (!again) return;

  // The keyboard reaches the game and the dialog is drawn: the back key on the title asks about
  // leaving (the dialog's light card covers the middle of the picture), a second press says No.
  await waitFor(/"name":"MainScreen"/, 20000, before);
  let alert = null;
  for (let i = 0; i < 8 && !alert; i++) {
    await page.press('Escape', 27);
    alert = await waitFor(/"ev":"alert"/, 1500, before);
  }
  await sleep(1000);
  const [r, g, b] = (await shot('exit-dialog.png')).rgbAt(Math.round(W / 2), Math.round(H * 0.53));
  const answered = lines.length;
  await page.press('Escape', 27);
  const dismissed = await waitFor(/alertDidDismiss/, 5000, answered);
  const quit = await waitFor(/"ev":"quit"/, 1000, answered);
  check('the back key on the title opens the exit dialog and a second press closes it',
        !!alert && r > 220 && g > 220 && b > 190 && !!dismissed && !quit,
        `${alert ? 'dialog' : 'no dialog'}, middle rgb(${r}, ${g}, ${b}), ${dismissed || 'not dismissed'}` +
          `${quit ? ', the game quit' : ''}`);

  // No ad shows unless the address asks for pretend ones; with ?pretend-ads the banner comes up.
  const adless = !lines.some((l) => /"ev":"ad"/.test(l));
  const pretendFrom = lines.length;
  await send('Page.navigate', { url: `${url}&pretend-ads` });
  const banner = await waitFor(/"ev":"ad","shown":"home"/, 60000, pretendFrom);
  check('no ad shows unless ?pretend-ads asks for pretend ones', adless && !!banner,
        `${adless ? 'none' : 'an ad'} without it, ${banner ? 'the pretend banner' : 'no banner'} with it`);
}

const limit = setTimeout(() => {
  console.log('FAIL the web smoke test ran out of time (300 s)');
  results.push(false);
  finish();
}, 300000);

function finish() {
  cleanups.splice(0).forEach((f) => f());
  const passed = results.filter(Boolean).length;
  console.log(`web: ${passed} passed, ${results.length - passed} failed`);
  process.exit(results.length > 0 && passed === results.length ? 0 : 1);
}

main().then(
  () => { clearTimeout(limit); finish(); },
  (e) => { clearTimeout(limit); console.log(`FAIL ${e.message}`); results.push(false); finish(); });
