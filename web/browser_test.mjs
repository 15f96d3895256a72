// Plays the built page in headless Chromium and checks it as a player would
// see it: the stage shows (the canvas is not one colour) after 300 frames
// with a touch drag across the screen, the console holds no error, and the
// game saved on its first start is there after a reload (the second start
// is no first start).
//   node web/browser_test.mjs [folder] [--shot file.png]
// Exit code 0 when all holds; each failed check is printed.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from './serve.mjs';
import { Browser } from './cdp.mjs';
import { decodePng } from './png.mjs';

const args = process.argv.slice(2);
const shotAt = args.indexOf('--shot');
const shotFile = shotAt >= 0 ? args.splice(shotAt, 2)[1] : null;
const folder = args[0] || 'build/web';
const kFrames = 300;
const kWidth = 540, kHeight = 960;  // a phone's screen, upright
// What the game prints when it starts without a saved game.
const kFirstStartLine = 'Saving game initial params!';

const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); return ok; };

const server = await serve(folder);
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ostrel-browser-'));
const browser = Browser.launch(process.env.CHROMIUM || 'chromium', [
  '--headless=new', '--no-sandbox', '--no-first-run', '--no-default-browser-check', '--mute-audio',
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', `--user-data-dir=${profile}`,
  `--window-size=${kWidth},${kHeight}`,
]);

try {
  const page = await browser.openPage();
  await page.send('Emulation.setDeviceMetricsOverride', { width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: true });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });

  // First start: a fresh profile, so no saved game.
  const first = await page.load(`${base}?frames=${kFrames}`);
  await page.waitFor('Module.framesDrawn >= 1', 60000, 'the first frame');
  const firstFrameMs = await page.evaluate('Module.firstFrameAt');
  await drag(page);
  // The game's own line at the end of a run.
  const ended = `Ran ${kFrames} frames`;
  await page.waitFor(`Module.framesDrawn >= ${kFrames}`, 120000, `${kFrames} frames`);
  await page.waitFor("Module.dataFolderState === 'saved'", 10000, 'the save written to the browser storage');
  await page.waitForLog(ended, 10000);
  const frames = await page.evaluate('Module.framesDrawn');
  const shot = decodePng(Buffer.from((await page.send('Page.captureScreenshot', { format: 'png' })).data, 'base64'));
  if (shotFile) fs.writeFileSync(shotFile, Buffer.from(shot.source));
  const look = Colours(shot);
  check(look.dominantShare < 0.85 && look.distinct >= 16,
    `the canvas shows the stage: its commonest colour covers ${(100 * look.dominantShare).toFixed(1)}% ` +
    `and it has ${look.distinct} colours`);
  check(first.logs.some((l) => l.includes(kFirstStartLine)), `the first start says "${kFirstStartLine}"`);
  const saved = await page.evaluate("FS.readFile('/data/prefs.json', { encoding: 'utf8' })");
  check(saved.includes('IsFirstLaunch'), 'the first start saved the game');

  // Second start: the same profile after a reload.
  const second = await page.load(`${base}?frames=30`);
  await page.waitFor('Module.framesDrawn >= 30', 60000, 'the frames of the second start');
  check(!second.logs.some((l) => l.includes(kFirstStartLine)),
    'after a reload the game starts from the saved game, not as a first start');

  for (const run of [first, second])
    for (const e of run.errors) check(false, `no error on the console (${run.name}): ${e}`);
  console.log(`First frame ${firstFrameMs.toFixed(0)} ms after the page opened; ${frames} frames; ` +
    `commonest colour ${(100 * look.dominantShare).toFixed(1)}%, ${look.distinct} colours`);
} catch (error) {
  failures.push(String(error && error.stack || error));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

for (const f of failures) console.error(`FAILED: ${f}`);
console.log(failures.length ? `browser test: ${failures.length} check(s) failed` : 'browser test: passed');
process.exit(failures.length ? 1 : 0);

// A finger put down low on the screen, drawn up and to the right over
// about a second, then lifted: the joystick's drag.
async function drag(page) {
  const x0 = kWidth / 2, y0 = kHeight * 0.7;
  const touch = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touch(x0, y0) });
  for (let i = 1; i <= 20; ++i) {
    await new Promise((r) => setTimeout(r, 50));
    await page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: touch(x0 + 4 * i, y0 - 6 * i) });
  }
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The share of the commonest colour and the number of colours, each
// channel cut to 5 bits so that dithering and filtering do not count.
function Colours({ width, height, rgba }) {
  const counts = new Map();
  for (let i = 0; i < width * height * 4; i += 4) {
    const key = (rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | rgba[i + 2] >> 3;
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  return { dominantShare: Math.max(...counts.values()) / (width * height), distinct: counts.size };
}
