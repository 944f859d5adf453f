// The browser build's figures beside the desktop build's, from one run
// (scripts/web_bench.sh builds both and gives this an X display):
//   node tests/web/bench.mjs BUILD_FOLDER DESKTOP_BINARY BENCH_BINARY
// - the download of the page with all its files, as sent (compressed);
// - the first drawn frame: in headless Chromium from the start of the
//   navigation to the page's mark, on the desktop the whole run of
//   `lipstick snapshot --frames 1` from the start of its process, both on a
//   720 x 1280 screen;
// - a level frame's time: the clock read around each frame by the frame loop
//   (performance.now() in the browser), level 2 left idle on a 720 x 1280
//   screen, measured for 4 s after 1 s; on the desktop in a window (the
//   benchmark program's window probe).
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser } from './lib/browser.mjs';
import { GamePage } from './lib/game_page.mjs';
import { startStaticServer } from './lib/static_server.mjs';

const [build, desktop, bench] = process.argv.slice(2).map((p) => path.resolve(p));
if (!bench) {
  console.error('usage: node tests/web/bench.mjs BUILD_FOLDER DESKTOP_BINARY BENCH_BINARY');
  process.exit(2);
}
// 720 x 1280 drawable pixels, the desktop's default screen.
const VIEWPORT = { width: 360, height: 640, deviceScaleFactor: 2, mobile: true };
const GOALS = { downloadMb: 12, firstFrame: 4, levelFrame: 3 };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function browserFigures() {
  const server = await startStaticServer({ root: build });
  const browser = await launchBrowser({ viewport: VIEWPORT });
  try {
    const game = new GamePage(browser.page);
    await game.open(server.url);
    const firstFrameMs = await browser.page.markTime('lipstick-first-frame');
    const downloadBytes = server.stats.bytesSent;
    await game.open(server.url, '?level=2');
    await game.waitForState((s) => s.stage === 'Level2', 'level 2');
    await sleep(1000);
    const before = (await game.state()).frames;
    await sleep(4000);
    const after = (await game.state()).frames;
    const levelFrameMs = (after.totalMs - before.totalMs) / (after.count - before.count);
    return { firstFrameMs, downloadBytes, levelFrameMs };
  } finally {
    await browser.close();
    await server.close();
  }
}

function desktopFirstFrameMs() {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'lipstick-bench-web-'));
  try {
    const started = process.hrtime.bigint();
    const run = spawnSync(desktop, ['--user-dir', path.join(folder, 'user'), '--screen', '720x1280', 'snapshot',
      '--stage', '0', '--frames', '1', '--out', path.join(folder, 'first.png')], {
      stdio: 'ignore',
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
    });
    const elapsed = Number(process.hrtime.bigint() - started) / 1e6;
    if (run.status !== 0) throw new Error(`${desktop} snapshot ended with ${run.status}`);
    return elapsed;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

function desktopLevelFrameMs() {
  const run = spawnSync(bench, ['--window-probe', 'idle'], {
    encoding: 'utf8',
    env: { ...process.env, SDL_VIDEODRIVER: 'x11', SDL_AUDIODRIVER: 'dummy' },
  });
  const found = /frame_ms ([\d.]+)/.exec(run.stdout || '');
  if (run.status !== 0 || !found) throw new Error(`the window probe did not report (DISPLAY=${process.env.DISPLAY}): ${run.stderr}`);
  return Number(found[1]);
}

const browserSide = await browserFigures();
const desktopSide = { firstFrameMs: desktopFirstFrameMs(), levelFrameMs: desktopLevelFrameMs() };

const rows = [
  ['download of the page, compressed (MB)', browserSide.downloadBytes / 1e6, null, GOALS.downloadMb, 'at most 12 MB'],
  ['first drawn frame (ms)', browserSide.firstFrameMs, desktopSide.firstFrameMs, GOALS.firstFrame, 'at most 4x'],
  ['a level frame\'s time (ms)', browserSide.levelFrameMs, desktopSide.levelFrameMs, GOALS.levelFrame, 'at most 3x'],
];
const pad = (text, width) => String(text).padEnd(width);
console.log(`${pad('figure', 40)}${pad('browser', 10)}${pad('desktop', 10)}${pad('ratio', 8)}${pad('goal', 15)}met`);
for (const [name, browserValue, desktopValue, goal, goalText] of rows) {
  const ratio = desktopValue ? browserValue / desktopValue : null;
  const met = ratio === null ? browserValue <= goal : ratio <= goal;
  console.log(
    `${pad(name, 40)}${pad(browserValue.toFixed(2), 10)}${pad(desktopValue ? desktopValue.toFixed(2) : '-', 10)}` +
      `${pad(ratio ? ratio.toFixed(2) : '-', 8)}${pad(goalText, 15)}${met ? 'yes' : 'NO'}`
  );
}
