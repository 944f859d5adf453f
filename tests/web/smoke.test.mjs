// The browser test of the smoke program (tests/web/smoke), as built by
// scripts/web_deps.sh --check into the cache's smoke/ folder: served on the
// loopback address and driven in headless Chromium with real touch and mouse
// input. The page's own rules (no WebGL 2, the loading bar) are the game's
// test's (game.test.mjs).
//   node tests/web/smoke.test.mjs BUILD_FOLDER
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import { BrowserPage, launchBrowser } from './lib/browser.mjs';
import { startStaticServer } from './lib/static_server.mjs';

if (!process.argv[2]) {
  console.error('usage: node tests/web/smoke.test.mjs BUILD_FOLDER (the smoke program, from scripts/web_deps.sh --check)');
  process.exit(2);
}
const build = path.resolve(process.argv[2]);

// The smoke program's colours (smoke.cpp).
const BACKGROUND = [20, 20, 28];
const AFTER_MOUSE = [20, 60, 140];
const AFTER_TOUCH = [20, 120, 60];
const TRIANGLE = [230, 40, 120];
// A phone held upright: CSS pixels and a pixel ratio of 2.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, mobile: true };

const STATUS = 'JSON.parse(Module.UTF8ToString(Module._smoke_status()))';
const FIRST_FRAME = "performance.getEntriesByName('lipstick-first-frame').length > 0";

function assertColour(actual, expected, what, tolerance = 2) {
  const close = expected.every((value, i) => Math.abs(actual[i] - value) <= tolerance);
  assert.ok(close, `${what}: rgb(${actual.slice(0, 3)}) where rgb(${expected}) was expected (within ${tolerance})`);
}

test('the smoke program in a real browser', async (t) => {
  assert.ok(existsSync(path.join(build, 'index.html')), `no ${build}/index.html: run scripts/web_deps.sh --check first`);
  const server = await startStaticServer({ root: build });
  const browser = await launchBrowser({ viewport: PHONE });
  const { page } = browser;
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  const corner = async () => (await page.screenshot()).pixel(4, PHONE.height * PHONE.deviceScaleFactor - 4);

  // A notched phone's safe area, where this browser can pretend one.
  const notch = { top: 47, topMax: 47, bottom: 34, bottomMax: 34, left: 0, leftMax: 0, right: 0, rightMax: 0 };
  const hasNotch = await page.client
    .send('Emulation.setSafeAreaInsetsOverride', { insets: notch })
    .then(() => true, () => false);

  await t.test('the page loads and draws its first frame', async () => {
    await page.navigate(server.url);
    await page.waitFor(FIRST_FRAME, { what: 'the first frame' });
    const firstFrameMs = await page.markTime('lipstick-first-frame');
    t.diagnostic(`first frame ${firstFrameMs.toFixed(0)} ms after navigation; ${server.stats.bytesSent} bytes sent`);
    await page.waitFor("document.getElementById('loading').hidden", { what: 'the loading screen to go' });
    assert.deepEqual(page.errors, [], 'the page threw');
  });

  await t.test('the libraries ran, and the canvas fills the window at the pixel ratio', async () => {
    const status = await page.evaluate(STATUS);
    assert.equal(status.png, true, 'the PNG round trip failed');
    assert.equal(status.zlib, true, 'the zlib round trip failed');
    // FriBidi put the Hebrew word in visual order (reversed).
    assert.match(status.line, /^Lipstick \u05df\u05d5\u05ea\u05e4\u05e9 1$/);
    assert.deepEqual(status.window, [PHONE.width, PHONE.height]);
    assert.deepEqual(status.drawable, [PHONE.width * 2, PHONE.height * 2]);
    assert.equal(status.pixelRatio, 2);
    assert.deepEqual(await page.evaluate("(c => [c.width, c.height])(document.getElementById('canvas'))"), status.drawable);
    await page.waitFor(`${STATUS}.ballHeight < 1`, { what: 'the Bullet ball to fall onto the floor' });
  });

  await t.test('the program reads the browser\'s safe area', { skip: !hasNotch && 'this browser cannot pretend a notch' }, async () => {
    assert.deepEqual((await page.evaluate(STATUS)).safeArea, [notch.top, notch.right, notch.bottom, notch.left]);
  });

  await t.test('the triangle and the text are drawn', async () => {
    const shot = await page.screenshot();
    assert.equal(shot.width, PHONE.width * 2);
    assertColour(shot.pixel(shot.width / 2, shot.height / 2), TRIANGLE, 'the centre');
    assertColour(shot.pixel(4, shot.height - 4), BACKGROUND, 'a corner');
    // The text line: white glyph pixels in the band near the top.
    let white = 0;
    for (let y = Math.floor(shot.height * 0.04); y < shot.height * 0.12; ++y) {
      for (let x = 0; x < shot.width; ++x) {
        const [r, g, b] = shot.pixel(x, y);
        if (r > 200 && g > 200 && b > 200) ++white;
      }
    }
    assert.ok(white > 200, `only ${white} text pixels near the top`);
  });

  await t.test('a finger drag reaches the program, unlocks sound and moves nothing', async () => {
    // As on a phone, where sound waits for the player's first gesture (this
    // headless browser lets it start at once).
    await page.evaluate('Module.SDL2.audioContext.suspend()');
    assert.equal(await page.evaluate('Module.SDL2.audioContext.state'), 'suspended');
    const points = BrowserPage.path({ x: 80, y: 600 }, { x: 310, y: 300 }, 1000);
    await page.touchDrag(points);
    const status = await page.waitFor(`(s => s.lastInput === 'touch' && s)(${STATUS})`, { what: 'the finger drag' });
    assert.ok(status.fingerMoves >= points.length / 2, `only ${status.fingerMoves} finger moves of ${points.length}`);
    assert.equal(status.mouseMoves, 0, 'the finger also came as a mouse');
    assertColour(await corner(), AFTER_TOUCH, 'the background after the finger');
    await page.waitFor("Module.SDL2.audioContext.state === 'running'", { what: 'sound to start after the tap' });
    assert.deepEqual(await page.evaluate('[scrollX, scrollY, visualViewport.scale]'), [0, 0, 1]);
  });

  await t.test('a mouse drag reaches the program', async () => {
    await page.mouseDrag(BrowserPage.path({ x: 300, y: 250 }, { x: 90, y: 650 }, 1000));
    const status = await page.waitFor(`(s => s.lastInput === 'mouse' && s)(${STATUS})`, { what: 'the mouse drag' });
    assert.ok(status.mouseMoves > 10, `only ${status.mouseMoves} mouse moves`);
    assertColour(await corner(), AFTER_MOUSE, 'the background after the mouse');
  });

  await t.test('sound comes back on a later tap after the browser suspended it', async () => {
    // SDL's own resume listens once; the page's listens for as long as it lives.
    for (let round = 0; round < 2; ++round) {
      await page.evaluate('Module.SDL2.audioContext.suspend()');
      await page.touchDrag(BrowserPage.path({ x: 200, y: 700 }, { x: 210, y: 700 }, 50));
      await page.waitFor("Module.SDL2.audioContext.state === 'running'", { what: `sound to resume on tap ${round + 1}` });
    }
  });

  await t.test('what was stored survives a reload', async () => {
    await page.evaluate('Module.lipstickStorageIdle()');
    await page.reload();
    await page.waitFor(FIRST_FRAME, { what: 'the first frame after the reload' });
    const status = await page.evaluate(STATUS);
    assert.equal(status.visits, 2, 'the visit counter did not survive the reload');
    assert.match(status.line, / 2$/);
  });
});
