// The autoplay bot's whole tour in the page, watched in headless Chromium: title, level select,
// every level, the exit dialogs and the pretend ads. A picture is taken a second after each
// scene starts and each dialog opens, and every few seconds in between; at the end the exit dialog
// is opened on the title with the back key and pictured.
// node tour.mjs PAGE_DIR OUT_DIR [SEED]. Prints what it saw and ends
// with "tour: N scenes, N dialogs, finished|not finished"; bounded in time (20 minutes).
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchChromium, openPage, pictureStats, sleep } from './devtools.mjs';
import { serve } from './serve.mjs';

const [pageDir, outDir, seed = '1'] = process.argv.slice(2);
const W = 1024, H = 768;
const cleanups = [];
mkdirSync(outDir, { recursive: true });

const finish = (code) => {
  cleanups.splice(0).forEach((f) => f());
  process.exit(code);
};
setTimeout(() => {
  console.log('tour: ran out of time (20 minutes)');
  finish(1);
}, 20 * 60 * 1000);

const server = await serve(pageDir, 0);
cleanups.push(() => {
  server.close();
  server.closeAllConnections?.();
});
try {
  const browser = await launchChromium({ width: W, height: H });
  cleanups.unshift(browser.close);
  const due = []; // [name, at] of pictures still to take
  let shots = 0, scenes = 0, dialogs = 0;
  const mainThread = { at: Promise.resolve(null) };
  let page = null;
  page = await openPage(browser.connection, {
    width: W,
    height: H,
    onLine: (text, lines) => {
      writeFileSync(join(outDir, 'console.log'), lines.join('\n') + '\n');
      let ev;
      try {
        ev = JSON.parse(text);
      } catch {
        if (/autoplay/.test(text)) console.log(text);
        return;
      }
      if (ev.ev === 'scene') {
        scenes++;
        // The page's main-thread time a frame of the scene that ended (Chromium's TaskDuration;
        // the software WebGL's own work runs in the GPU process and is not in it).
        const ended = ev.leftStats, at = mainThread.at;
        mainThread.at = page ? page.send('Performance.getMetrics').then((m) =>
          m.metrics.find((x) => x.name === 'TaskDuration').value).catch(() => null) : Promise.resolve(null);
        Promise.all([at, mainThread.at]).then(([from, to]) => {
          const ms = ended && from !== null && to !== null ? ((to - from) * 1000) / ended.frames : null;
          const fps = ended ? ` (left ${ev.left} at ${ended.fps.toFixed(0)} frames/s` +
            `${ms !== null ? `, ${ms.toFixed(1)} ms of the page's main thread a frame` : ''})` : '';
          console.log(`${ev.t.toFixed(1)} s: scene ${ev.name}${fps}`);
        });
        due.push([`${String(++shots).padStart(3, '0')}-${ev.name}`, Date.now() + 1000]);
      } else if (ev.ev === 'alert') {
        dialogs++;
        console.log(`${ev.t.toFixed(1)} s: dialog "${ev.title}": ${ev.message} [${ev.return} / ${ev.cancel}]`);
        due.push([`${String(++shots).padStart(3, '0')}-dialog`, Date.now() + 300]);
      } else if (ev.ev === 'quit') {
        console.log(`${ev.t.toFixed(1)} s: the game ended`);
      }
    },
  });
  await page.send('Performance.enable');
  mainThread.at = page.send('Performance.getMetrics').then((m) => m.metrics.find((x) => x.name === 'TaskDuration').value);
  await page.send('Page.navigate', { url: `http://127.0.0.1:${server.address().port}/index.html?events&autoplay&pretend-ads&seed=${seed}` });
  let finished = null;
  for (let lastShot = Date.now(); !finished; await sleep(100)) {
    finished = page.lines.find((l) => /^\[[^\]]*\] autoplay: /.test(l) || /^autoplay: /.test(l));
    const now = Date.now();
    if (due.length && due[0][1] <= now) {
      const [name] = due.shift();
      const png = await page.screenshot();
      writeFileSync(join(outDir, `${name}.png`), png);
      lastShot = now;
    } else if (now - lastShot > 4000) {
      // The number is taken before the picture: scenes that start meanwhile come after it.
      const number = String(++shots).padStart(3, '0');
      const png = await page.screenshot();
      const { colours } = pictureStats(png);
      writeFileSync(join(outDir, `${number}-moment-${colours}.png`), png);
      lastShot = now;
    }
  }
  console.log(finished);
  const toured = /tour finished/.test(finished);
  // The bot answers each exit dialog at once, so the dialog is pictured by hand once the mouse and
  // keys are the player's again: back to the title, where the back key asks about leaving.
  let dialogShown = false;
  if (toured) {
    const from = page.lines.length;
    await page.press('Escape', 27);
    await page.waitFor(/"ev":"scene","name":"MainScreen"/, 10000, from);
    // The title listens a moment after it starts: the key is pressed until the dialog shows.
    let alert = null;
    for (let tries = 0; !alert && tries < 8; tries++) {
      await page.press('Escape', 27);
      alert = await page.waitFor(/"ev":"alert"/, 1500, from);
    }
    if (alert) {
      await sleep(1000);
      const png = await page.screenshot();
      writeFileSync(join(outDir, `${String(++shots).padStart(3, '0')}-dialog-on-the-title.png`), png);
      await page.press('Escape', 27); // No: the game goes on
      dialogShown = !(await page.waitFor(/"ev":"quit"/, 2000, from));
      writeFileSync(join(outDir, `${String(++shots).padStart(3, '0')}-after-no.png`), await page.screenshot());
    }
    console.log(`the back key on the title ${alert ? 'opened' : 'did not open'} the exit dialog` +
      (alert ? `, and a second press ${dialogShown ? 'closed it' : 'ended the game'}` : ''));
  }
  console.log(`tour: ${scenes} scenes, ${dialogs} dialogs, ${toured ? 'finished' : 'not finished'}`);
  page.close();
  finish(toured && dialogShown ? 0 : 1);
} catch (e) {
  console.log(`tour: ${e.message}`);
  finish(1);
}
