// A session recorded in the page, for the smoke test: a fresh Chromium with touch emulation plays
// the page with ?record (taps, drags, the back key, both answers of the exit dialog, into two
// levels); the session Module.glimmotoReplay() hands over is replayed by the native glimmoto-sim
// and must give the page's own trace (?trace) line for line up to where the recording ends (log
// lines aside), and the record button must show.
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium, openPage, sleep } from './devtools.mjs';
import { serve } from './serve.mjs';

const W = 1024, H = 768;

// Trace lines start {"t":T,"ev":"EV": game seconds, sixty frames a second.
const frameOf = (line) => Math.round(Number(/^\{"t":([^,]+),/.exec(line)?.[1] ?? -1) * 60);
const withoutLogs = (text) => text.split('\n').filter((l) => l && !l.includes(',"ev":"log",'));

// Nothing when the replay gave the page's lines; else where the two part.
function firstParting(page, replayed) {
  for (let i = 0; i < Math.max(page.length, replayed.length); i++) {
    if (page[i] === replayed[i]) continue;
    const where = frameOf(page[i] ?? replayed[i]);
    return `the traces part at frame ${where} (line ${i + 1}): page ${(page[i] ?? 'ended').slice(0, 300)}, ` +
           `replay ${(replayed[i] ?? 'ended').slice(0, 300)}`;
  }
  return null;
}

export async function recordChecks({ pageDir, simPath, outDir, check, cleanups }) {
  const server = await serve(pageDir, 0);
  const stop = () => {
    server.close();
    server.closeAllConnections?.();
  };
  cleanups.push(stop);
  const browser = await launchChromium({ width: W, height: H });
  cleanups.unshift(browser.close);
  const page = await openPage(browser.connection, {
    width: W, height: H, touch: true,
    onLine: (_, lines) => writeFileSync(join(outDir, 'record-console.log'), lines.join('\n') + '\n'),
  });
  try {
    await session(page, server, { simPath, outDir, check });
  } finally {
    page.close();
    browser.close();
    stop();
  }
}

async function session(page, server, { simPath, outDir, check }) {
  const { send, evaluate, waitFor, lines, touch } = page;
  const tap = async (x, y) => {
    await touch('touchStart', [{ x, y, id: 0 }]);
    await sleep(80);
    await touch('touchEnd', []);
  };
  const drag = async (from, to, steps = 10) => {
    await touch('touchStart', [{ ...from, id: 0 }]);
    for (let i = 1; i <= steps; i++)
      await touch('touchMove', [{ x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps, id: 0 }]);
    await sleep(400);
    await touch('touchEnd', []);
  };
  // Acts until the game prints a line that matches, as a player tries again.
  const until = async (act, pattern, tries = 8, ms = 2500) => {
    for (let i = 0; i < tries; i++) {
      const from = lines.length;
      await act();
      const line = await waitFor(pattern, ms, from);
      if (line) return line;
    }
    return null;
  };

  await send('Page.navigate', { url: `http://127.0.0.1:${server.address().port}/?record&trace&events` });
  const ready = await waitFor(/"ev":"ready"/, 60000);
  const button = await evaluate(`(() => { const b = document.getElementById('record');
    const r = b.getBoundingClientRect(); return !b.hidden && r.width > 0 && b.textContent.trim() === ''; })()`);
  check('record: ?record shows the record button, a picture with no words', !!ready && button === true);
  if (!ready) return;
  await waitFor(/"name":"MainScreen"/, 20000);
  await sleep(2500);
  const level = await until(() => tap(564, 532), /"name":"LevelScreen"/);
  const tyre = level && (await until(() => tap(512, 384), /"name":"TyreRepair"/, 3, 10000));
  if (tyre) {
    await sleep(2500);
    await tap(369, 531); // a flat wheel
    await sleep(1500);
    await drag({ x: 626, y: 150 }, { x: 626, y: 330 });
    // The back key asks; Escape closes the dialog unanswered, the next asks again and Enter says Yes.
    await until(() => page.press('Escape', 27), /"ev":"alert"/);
    await sleep(500);
    await page.press('Escape', 27);
    await sleep(800);
    await until(() => page.press('Escape', 27), /"ev":"alert"/);
    await sleep(500);
    await page.press('Enter', 13);
  }
  const back = tyre && (await waitFor(/"name":"LevelScreen"/, 20000, lines.length - 1));
  let second = null;
  if (back) {
    await sleep(2500);
    await drag({ x: 700, y: 400 }, { x: 380, y: 400 });
    await sleep(1200);
    second = await until(() => tap(512, 400), /"name":"CarRepairLevel3"/, 3, 12000);
    await sleep(2500);
    await drag({ x: 120, y: 600 }, { x: 500, y: 380 });
    await sleep(700);
  }
  check('record: a touch session into two levels with the exit dialog answered', !!second,
        second ? 'tyre repair, then body repair' : `stopped at ${tyre ? (back ? 'the strip' : 'the dialog') : 'the title'}`);

  const recording = await evaluate('Module.glimmotoReplay()');
  const trace = await evaluate('Module.glimmotoTrace()');
  writeFileSync(join(outDir, 'page-session.sim'), recording);
  writeFileSync(join(outDir, 'page-session.trace'), trace);
  const kinds = ['\nseed ', '\nwindow ', '\ndown ', '\nmove ', '\nkey back\n', '\nalert -3 ', '\nalert -1 '];
  const missing = kinds.filter((k) => !recording.includes(k));
  check('record: Module.glimmotoReplay() hands over the session as a glimmoto-sim script', missing.length === 0,
        missing.length ? `no ${missing.map((k) => k.trim()).join(', ')} line` : `${recording.split('\n').length} lines`);

  // The page ran on while the two texts were read: compare up to the recording's last frame.
  const end = recording.split('\n').reduce((n, l) => n + (/^frames \d+$/.test(l) ? Number(l.slice(7)) : 0), 0);
  const sim = spawnSync(simPath, [join(outDir, 'page-session.sim')], { encoding: 'utf8', timeout: 60000,
                                                                         maxBuffer: 64 << 20 });
  const before = (text) => withoutLogs(text).filter((l) => frameOf(l) < end);
  const parting = sim.status === 0 ? firstParting(before(trace), before(sim.stdout)) : `glimmoto-sim failed: ${sim.stderr}`;
  check('record: glimmoto-sim replays the page\'s session to the page\'s own trace', !parting && end > 600,
        parting || `${before(trace).length} lines over ${end} frames`);
}
