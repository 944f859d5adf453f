// The browser test of the game, as scripts/web.sh --build makes it into
// build-web/: served on the loopback address and played in Debian's headless
// Chromium (WebGL 2 on SwiftShader) through the DevTools protocol with real
// touch and mouse input, beside the desktop build it is compared with.
//   node tests/web/game.test.mjs [BUILD_FOLDER [DESKTOP_BINARY]]
// (defaults build-web and build/lipstick, or $LIPSTICK_DESKTOP_BINARY).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import test from 'node:test';
import { launchBrowser } from './lib/browser.mjs';
import { FIRST_FRAME, GamePage, regionStats } from './lib/game_page.mjs';
import { readPng } from './lib/png.mjs';
import { startStaticServer } from './lib/static_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const build = path.resolve(process.argv[2] || path.join(repo, 'build-web'));
const desktop = path.resolve(process.argv[3] || process.env.LIPSTICK_DESKTOP_BINARY || path.join(repo, 'build', 'lipstick'));

// A phone held upright (CSS pixels, a pixel ratio of 2) with a notch and a home bar.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, mobile: true };
const NOTCH = { top: 47, topMax: 47, bottom: 34, bottomMax: 34, left: 0, leftMax: 0, right: 0, rightMax: 0 };
// A desktop browser's window, wider than tall.
const LANDSCAPE = { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false };
// The first level's camera clears the screen with this colour: the backdrop.
const BACKDROP = [252, 222, 209];
// Level 1's recipe (lipstick check-levels): Tangerine on the empty plate, then
// Plum down to a share of 65 scores 99.
const RECIPE_SHARE = 65;
// How close the browser's picture of a level is to the desktop build's: the
// rasterisers of the two GL drivers round differently, most of all on the
// edges of triangles and glyphs.
const SNAPSHOT_TOLERANCE = { level: 8, share: 0.999, meanLevel: 0.25 };

function localised(language, key) {
  const table = readFileSync(path.join(repo, 'assets', 'resources', `${language}.txt`), 'utf8');
  const line = table.split('\n').find((l) => l.startsWith(`${key} =`));
  return line.slice(key.length + 2).trim();
}

async function start(t, viewport, { mounts } = {}) {
  const server = await startStaticServer({ root: build, mounts });
  const browser = await launchBrowser({ viewport });
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  return { server, browser, page: browser.page, game: new GamePage(browser.page) };
}

test('the game on a notched phone, played with touch and mouse', async (t) => {
  assert.ok(existsSync(path.join(build, 'index.html')), `no ${build}/index.html: run scripts/web.sh --build first`);
  const { server, page, game } = await start(t, PHONE);
  const notched = await page.client
    .send('Emulation.setSafeAreaInsetsOverride', { insets: NOTCH })
    .then(() => true, () => false);
  const ratio = PHONE.deviceScaleFactor;
  let englishLabel = null;

  await t.test('the first level shows without a tap, from a compressed download', async () => {
    await game.open(server.url);
    const state = await game.waitForState((s) => s.stage === 'Level1' && s.play.tools?.length, 'the first level');
    assert.equal(state.level, 1);
    assert.equal(state.levelLabel, 'LEVEL1');
    for (const name of ['/index.wasm', '/index.data', '/index.js']) {
      const request = server.stats.requests.find((r) => r.path === name && r.status === 200);
      assert.ok(request?.encoding, `${name} was not sent compressed`);
    }
    assert.deepEqual(page.errors, [], 'the page threw');
  });

  await t.test('the canvas fills the window at the pixel ratio, and the screen is all of it', async () => {
    const canvas = await page.evaluate("(c => [c.width, c.height, c.clientWidth, c.clientHeight])(document.getElementById('canvas'))");
    assert.deepEqual(canvas, [PHONE.width * ratio, PHONE.height * ratio, PHONE.width, PHONE.height]);
    assert.deepEqual((await game.state()).screen, [PHONE.width * ratio, PHONE.height * ratio]);
  });

  await t.test('the notch and the home bar are outside the safe area, and the controls inside it', { skip: !notched && 'this browser cannot pretend a notch' }, async () => {
    const state = await game.state();
    const [width, height] = state.screen;
    assert.deepEqual(state.safeArea, [0, NOTCH.bottom * ratio, width, height - (NOTCH.top + NOTCH.bottom) * ratio]);
    const [, bottom, , safeHeight] = state.safeArea;
    const [, y, , h] = state.play.finish;
    assert.ok(y >= bottom && y + h <= bottom + safeHeight, `the finish button ${state.play.finish} leaves the safe area`);
    // The header band reaches back under the notch: no gap of another colour there.
    const shot = await page.screenshot();
    const header = shot.pixel(shot.width / 2, 10);
    const belowNotch = shot.pixel(shot.width / 2, NOTCH.top * ratio + 10);
    assert.deepEqual(header.slice(0, 3), belowNotch.slice(0, 3), 'the band under the notch');
  });

  await t.test('a finger and the mouse mix the shade, and Done shows the photo, the score and the win', async () => {
    const map = await game.mapping();
    const before = await game.state();
    englishLabel = regionStats(await page.screenshot(), map.toShot(before.play.targetLabel.rect, ratio));
    // As on a phone, where sound waits for the player's first tap (this
    // headless browser lets it start at once).
    await page.evaluate('Module.SDL2.audioContext.suspend()');
    const touched = await game.dragToolAcrossPlate('Tool_Tangerine', 'touch', (tool) => tool.proportion < 95);
    await page.waitFor("Module.SDL2.audioContext.state === 'running'", { what: 'sound to start after the first tap' });
    const dragged = await game.dragToolAcrossPlate('Tool_Plum', 'mouse', (tool) => tool.proportion <= RECIPE_SHARE);
    t.diagnostic(`dragged ${touched} ms by touch and ${dragged} ms with the mouse`);
    const mixed = await game.waitForState((s) => s.play.tools.every((tool) => !tool.held), 'the tools to be let go');
    assert.ok(mixed.play.tools.find((tool) => tool.name === 'Tool_Plum').proportion <= RECIPE_SHARE);
    assert.deepEqual(await page.evaluate('[scrollX, scrollY, visualViewport.scale]'), [0, 0, 1], 'the page moved');

    await game.press(mixed.play.finish, 'touch');
    const shown = await game.waitForState(
      (s) => s.result?.label && s.result.count === String(s.result.score),
      'the result screen with its score counted up'
    );
    const { result } = shown;
    t.diagnostic(`score ${result.score}, ${result.label.name}`);
    assert.ok(result.score > mixed.play.winPercentage, `score ${result.score} does not beat ${mixed.play.winPercentage}`);
    assert.equal(result.label.name, 'Success');
    assert.equal(result.label.text, localised('English', 'result.success'));

    // What the canvas shows once the screen has popped up and the label has
    // come in: the photo, the count's digits in the bar's pink, the win in green.
    // The screen shows for 1.2 s of the game's time after the count: the game
    // is paused for each look and steps a frame between looks, so that a slow
    // machine sees it as a fast one does.
    let photo, count, label;
    await game.pause();
    try {
      for (let look = 1; ; ++look) {
        const places = (await game.state()).result;
        if (!places?.label) {
          assert.ok(look > 1, 'the result screen went before the first look');
          break;
        }
        const shot = await page.screenshot();
        photo = regionStats(shot, map.toShot(places.photoRect, ratio));
        count = regionStats(shot, map.toShot(places.countRect, ratio), [237, 92, 133], 40);
        label = regionStats(shot, map.toShot(places.label.rect, ratio), [51, 158, 122], 40);
        if (label.near > 1000 && count.near > 1000) break;
        await game.stepFrame();
      }
    } finally {
      await game.resume();
    }
    assert.ok(photo.count > 1000 && photo.spread > 20, `the photo is blank (spread ${photo.spread})`);
    assert.ok(count.near > 1000, `only ${count.near} pixels of the score's digits`);
    assert.ok(label.near > 1000, `only ${label.near} pixels of the win label's green`);
  });

  await t.test('the music and the effects are heard', async () => {
    const level = await page.evaluate(`new Promise((resolve) => {
      const context = Module.SDL2.audioContext;
      const analyser = context.createAnalyser();
      Module.SDL2.audio.scriptProcessorNode.connect(analyser);
      const samples = new Float32Array(analyser.fftSize);
      let loudest = 0;
      const started = performance.now();
      const listen = () => {
        analyser.getFloatTimeDomainData(samples);
        loudest = Math.max(loudest, Math.sqrt(samples.reduce((sum, s) => sum + s * s, 0) / samples.length));
        if (performance.now() - started < 1000) setTimeout(listen, 50);
        else resolve(loudest);
      };
      listen();
    })`);
    assert.ok(level > 0.001, `the sound's level is ${level}`);
  });

  await t.test('the won level leads to the next', async () => {
    await game.waitForState((s) => s.stage === 'Level2' && s.levelLabel === 'LEVEL2', 'level 2', 40000);
  });

  await t.test('the language chosen and the level reached stay after a reload', async () => {
    await game.open(server.url, '?lang=French');
    const french = await game.waitForState((s) => s.play.finishText, 'the level in French');
    assert.equal(french.language, 'French');
    assert.equal(french.play.finishText, localised('French', 'play.done'));
    assert.equal(french.play.targetLabel.text, localised('French', 'play.make_this_shade'));
    const map = await game.mapping();
    const shown = regionStats(await page.screenshot(), map.toShot(french.play.targetLabel.rect, ratio));
    assert.notDeepEqual(shown, englishLabel, 'the label looks as it did in English');
    await page.evaluate('Module.lipstickStorageIdle()');
    // The page's own address, with nothing that asks for a language.
    await game.open(server.url);
    const again = await game.waitForState((s) => s.play.finishText, 'the level after the reload');
    assert.equal(again.language, 'French');
    assert.equal(again.stage, 'Level2', 'the level won before the reloads is behind the player');
    assert.equal(again.play.finishText, localised('French', 'play.done'));
    assert.deepEqual(regionStats(await page.screenshot(), map.toShot(again.play.targetLabel.rect, ratio)), shown, 'the label as before');
  });

  await t.test('a damaged settings file keeps its good keys', async () => {
    await page.evaluate(`(async () => {
      Module.FS.writeFile('/persist/data/settings.json', JSON.stringify({ version: 1, values: {
        FerraLanguageSetting_SAVEKEY: { string: 'German' }, volume: { string: 5 }, 'broken': 12 } }));
      Module.lipstickSyncStorage();
      await Module.lipstickStorageIdle();
    })()`);
    await game.open(server.url);
    const state = await game.waitForState((s) => s.play.finishText, 'the level after the damaged store');
    assert.equal(state.language, 'German');
    assert.equal(state.play.finishText, localised('German', 'play.done'));
  });
});

test('a landscape window keeps the portrait layout, centred, with the backdrop beside it', async (t) => {
  const { server, page, game } = await start(t, LANDSCAPE);
  await game.open(server.url);
  const state = await game.waitForState((s) => s.stage === 'Level1' && s.play.tools?.length, 'the first level');
  const [width, height] = state.screen;
  assert.equal(height, LANDSCAPE.height);
  assert.equal(width, Math.round((LANDSCAPE.height * 720) / 1280), 'the portrait band');
  const map = await game.mapping();
  const shot = await page.screenshot();
  for (const x of [20, map.left - 20, map.left + width + 20, LANDSCAPE.width - 20]) {
    const pixel = shot.pixel(Math.round(x), LANDSCAPE.height / 2);
    assert.ok(BACKDROP.every((v, c) => Math.abs(pixel[c] - v) <= 3), `beside the stage at x ${x}: rgb(${pixel.slice(0, 3)})`);
  }
  // Everything a player needs is on the screen, above the banner strip at its bottom.
  const inside = ([x, y, w = 0, h = 0], what) =>
    assert.ok(x >= 0 && x + w <= width && y >= height * 0.05 && y + h <= height, `${what} at ${[x, y, w, h]} leaves the screen`);
  inside(state.play.finish, 'the finish button');
  for (const tool of state.play.tools) inside(tool.at, tool.name);
  // The mouse reaches the stage where it is drawn.
  await game.dragToolAcrossPlate('Tool_Tangerine', 'mouse', (tool) => tool.proportion < 95);
  const mixed = await game.state();
  assert.ok(mixed.play.tools.find((tool) => tool.name === 'Tool_Tangerine').proportion < 95, 'the drag did not paint');
});

test('a level looks as it does on the desktop, within the rounding of the renderers', async (t) => {
  const { server, page } = await start(t, PHONE);
  const folder = mkdtempSync(path.join(os.tmpdir(), 'lipstick-snapshot-'));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  const desktopFile = path.join(folder, 'desktop.png');
  execFileSync(desktop, ['--user-dir', path.join(folder, 'user'), '--screen', '720x1280', 'snapshot', '--stage', '0',
    '--frames', '60', '--out', desktopFile], { stdio: 'ignore' });
  await page.navigate(`${server.url}?snapshot=0&frames=60&screen=720x1280`);
  const encoded = await page.waitFor(
    "Module.FS && Module.FS.analyzePath('/tmp/snapshot.png').exists && " +
      "btoa(Array.from(Module.FS.readFile('/tmp/snapshot.png'), (b) => String.fromCharCode(b)).join(''))",
    { what: 'the snapshot', timeoutMs: 60000, everyMs: 200 }
  );
  const browser = readPng(Buffer.from(encoded, 'base64'));
  const reference = readPng(readFileSync(desktopFile));
  assert.deepEqual([browser.width, browser.height], [reference.width, reference.height]);
  let within = 0;
  let total = 0;
  for (let y = 0; y < browser.height; ++y) {
    for (let x = 0; x < browser.width; ++x) {
      const a = browser.pixel(x, y);
      const b = reference.pixel(x, y);
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const difference = Math.abs(a[c] - b[c]);
        worst = Math.max(worst, difference);
        total += difference;
      }
      if (worst <= SNAPSHOT_TOLERANCE.level) ++within;
    }
  }
  const pixels = browser.width * browser.height;
  const mean = total / pixels / 3;
  t.diagnostic(`${((100 * within) / pixels).toFixed(3)} % of the pixels within ${SNAPSHOT_TOLERANCE.level}; mean ${mean.toFixed(3)}`);
  assert.ok(within / pixels >= SNAPSHOT_TOLERANCE.share, `only ${within} of ${pixels} pixels within ${SNAPSHOT_TOLERANCE.level}`);
  assert.ok(mean <= SNAPSHOT_TOLERANCE.meanLevel, `a mean difference of ${mean}`);
});

test('recordings made on the desktop replay in the browser to the same scores', async (t) => {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'lipstick-recordings-'));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  // A player's play recorded with play --record (tests/web/recordings/record_play.sh),
  // and the demo's play of every level, recorded now.
  execFileSync(desktop, ['--user-dir', path.join(folder, 'user'), 'demo', '--out', path.join(folder, 'demo'), '--record',
    path.join(folder, 'demo.recording.json')], { stdio: 'ignore' });
  execFileSync('cp', [path.join(here, 'recordings', 'play-levels-1-2.recording.json'), folder]);
  const { server, page } = await start(t, PHONE, { mounts: { '/recordings/': folder } });
  for (const name of ['play-levels-1-2.recording.json', 'demo.recording.json']) {
    await t.test(name, async () => {
      const out = path.join(folder, `${name}.replayed`);
      try {
        execFileSync(desktop, ['--user-dir', path.join(folder, 'user'), 'replay', path.join(folder, name), '--out', out], { stdio: 'ignore' });
      } catch {
        // A photo drawn by another GL driver than the recording's differs; the results are compared below.
      }
      const onDesktop = JSON.parse(readFileSync(path.join(out, 'replay.json'), 'utf8'));
      await page.navigate(`${server.url}?replay=recordings/${name}`);
      const report = await page.waitFor(
        "Module.FS && Module.FS.analyzePath('/tmp/replay/replay.json').exists && Module.FS.readFile('/tmp/replay/replay.json', { encoding: 'utf8' })",
        { what: 'the replay', timeoutMs: 120000, everyMs: 250 }
      );
      const inBrowser = JSON.parse(report);
      const scores = (r) => r.results.map((result) => [result.replayed.level, result.replayed.score, result.replayed.frame]);
      t.diagnostic(`${name}: levels, scores and frames ${JSON.stringify(scores(inBrowser))}`);
      // A recording of a play that no longer reaches its results (the game
      // changed under it) is made again with tests/web/recordings/record_play.sh.
      assert.ok(inBrowser.results.length >= 2, `${name} reaches only ${inBrowser.results.length} results`);
      assert.deepEqual(scores(inBrowser), scores(onDesktop));
    });
  }
});

test('the address may name the level to start at, and one the game does not know gets a message', async (t) => {
  const { server, page, game } = await start(t, PHONE);
  await game.open(server.url, '?level=3');
  const third = await game.waitForState((s) => s.stage, 'the level');
  assert.equal(third.stage, 'Level3');
  assert.equal(third.levelLabel, 'LEVEL3');
  await page.navigate(`${server.url}?level=9`);
  const message = await page.waitFor(
    "!document.getElementById('problem').hidden && document.querySelector('#problem .message').textContent",
    { what: 'the message' }
  );
  assert.match(message, /could not start/);
});

test('a browser without WebGL 2 gets the page\'s message and downloads nothing', async (t) => {
  const { server, page } = await start(t, PHONE);
  await page.beforeEachLoad(`{
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  }`);
  await page.navigate(server.url);
  const message = await page.waitFor(
    "!document.getElementById('problem').hidden && document.querySelector('#problem .message').textContent",
    { what: 'the message' }
  );
  assert.match(message, /WebGL 2/);
  assert.equal(await page.evaluate("getComputedStyle(document.getElementById('loading')).display"), 'none');
  const fetched = server.stats.requests.map((r) => r.path);
  assert.ok(!fetched.some((p) => /index\.(js|wasm|data)$/.test(p)), `downloaded ${fetched.join(', ')}`);
});

test('the loading screen counts the bytes of the download', async (t) => {
  const { server, page } = await start(t, PHONE);
  // A slow line (about 3 Mbit/s), so that the loading lasts a few seconds.
  await page.client.Network.emulateNetworkConditions({ offline: false, latency: 40, downloadThroughput: 400000, uploadThroughput: 100000 });
  await page.navigate(server.url);
  const seen = new Set();
  while (!(await page.evaluate(FIRST_FRAME))) {
    seen.add(await page.evaluate("document.querySelector('#loading .status').textContent"));
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const counts = [...seen].map((text) => /^Loading\u2026 (\d+\.\d) MB of (\d+\.\d) MB$/.exec(text)).filter(Boolean);
  assert.ok(counts.length >= 3, `the loading screen showed ${JSON.stringify([...seen])}`);
  assert.equal(new Set(counts.map((m) => m[2])).size, 1, 'the total changed');
  const loaded = counts.map((m) => Number(m[1]));
  assert.ok(loaded.every((value, i) => i === 0 || value >= loaded[i - 1]), `the count went back: ${loaded}`);
});
