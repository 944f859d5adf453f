// The game's page as the browser test and benchmark see it: the game's
// state (Module._lipstick_state(), app/page_state_web.cpp), screen places
// turned into page places, the canvas's pixels, and a player's drags.
import { BrowserPage } from './browser.mjs';

export const FIRST_FRAME = "performance.getEntriesByName('lipstick-first-frame').length > 0";
const STATE = 'JSON.parse(Module.UTF8ToString(Module._lipstick_state()))';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class GamePage {
  constructor(page) {
    this.page = page;
  }

  state() {
    return this.page.evaluate(STATE);
  }

  // Stops and starts the game's frames (the page's main loop). Paused, the
  // state read and the canvas taken are of the same frame however slow the
  // machine.
  pause() {
    return this.page.evaluate('Module.pauseMainLoop()');
  }

  resume() {
    return this.page.evaluate('Module.resumeMainLoop()');
  }

  // Lets the paused game run its next frame (at most a third of a second of
  // its time, the engine's longest frame), then pauses it again.
  stepFrame() {
    return this.page.evaluate(`new Promise((resolve, reject) => {
      const frames = () => ${STATE}.frames.count;
      const before = frames(), started = performance.now();
      Module.resumeMainLoop();
      // Called after the main loop's own callback of the same animation frame.
      const check = () => {
        if (frames() > before) {
          Module.pauseMainLoop();
          resolve();
        } else if (performance.now() - started > 10000) {
          reject(new Error('the game ran no frame in 10 s'));
        } else {
          requestAnimationFrame(check);
        }
      };
      requestAnimationFrame(check);
    })`);
  }

  // Polls the state until `test(state)` holds; resolves to that state.
  async waitForState(test, what, timeoutMs = 30000) {
    const deadline = Date.now() + timeoutMs;
    let last = null;
    for (;;) {
      try {
        last = await this.state();
        if (test(last)) return last;
      } catch (error) {
        last = error.message;
      }
      if (Date.now() > deadline) {
        throw new Error(`waited ${timeoutMs} ms for ${what}; last state: ${JSON.stringify(last)}${this.page.describeProblems()}`);
      }
      await sleep(50);
    }
  }

  // Loads the page (with `query`, such as '?lang=French') and waits for its
  // first frame and for the loading screen to be gone.
  async open(url, query = '') {
    await this.page.navigate(url + query);
    await this.page.waitFor(FIRST_FRAME, { what: 'the first frame', timeoutMs: 60000 });
    await this.page.waitFor("document.getElementById('loading').hidden", { what: 'the loading screen to go' });
  }

  // The canvas's CSS size and how the screen sits in it: centred, scaled to fit.
  async mapping() {
    const [width, height] = await this.page.evaluate(
      "(c => [c.clientWidth, c.clientHeight])(document.getElementById('canvas'))"
    );
    const [screenWidth, screenHeight] = (await this.state()).screen;
    const scale = Math.min(width / screenWidth, height / screenHeight);
    const left = (width - screenWidth * scale) / 2;
    const top = (height - screenHeight * scale) / 2;
    return {
      width,
      height,
      screenWidth,
      screenHeight,
      scale,
      left,
      top,
      // A screen point (pixels from the bottom left) in CSS pixels of the page.
      toPage: ([x, y]) => ({ x: left + x * scale, y: top + (screenHeight - y) * scale }),
      // A screen rectangle [x, y, w, h] in device pixels of a screenshot, top left first.
      toShot: ([x, y, w, h], ratio) => ({
        x: Math.round((left + x * scale) * ratio),
        y: Math.round((top + (screenHeight - y - h) * scale) * ratio),
        width: Math.round(w * scale * ratio),
        height: Math.round(h * scale * ratio),
      }),
    };
  }

  // Drags the tool named with `input` ('touch' or 'mouse') onto the plate and
  // across it, back and forth, until `done(tool)` holds for the tool's state
  // (its share, as the player sees the mix change) or `timeoutMs` passes;
  // then lets go. Resolves to the milliseconds the drag lasted.
  async dragToolAcrossPlate(name, input, done, timeoutMs = 8000) {
    const map = await this.mapping();
    const state = await this.state();
    const tool = state.play.tools.find((t) => t.name === name);
    if (!tool) throw new Error(`no tool ${name} in ${JSON.stringify(state.play.tools)}`);
    const from = map.toPage(tool.at);
    const plate = map.toPage(state.play.plate);
    // Paint lands under the pointer: back and forth over the plate's middle.
    const span = map.screenHeight * map.scale;
    const across = (t) => ({
      x: plate.x + 0.08 * span * Math.sin(t / 180),
      y: plate.y + 0.03 * span * Math.sin(t / 110),
    });
    const input_ = input === 'touch' ? new TouchInput(this.page) : new MouseInput(this.page);
    const started = Date.now();
    await input_.down(from);
    for (const point of BrowserPage.path(from, across(0), 250).slice(1)) {
      await sleep(16);
      await input_.move(point);
    }
    for (;;) {
      await sleep(16);
      await input_.move(across(Date.now() - started));
      const now = (await this.state()).play.tools.find((t) => t.name === name);
      if (done(now) || Date.now() - started > timeoutMs) break;
    }
    await input_.up(across(Date.now() - started));
    return Date.now() - started;
  }

  // A tap (touch) or click (mouse) on the middle of a screen rectangle.
  async press([x, y, w, h], input) {
    const map = await this.mapping();
    const at = map.toPage([x + w / 2, y + h / 2]);
    const device = input === 'touch' ? new TouchInput(this.page) : new MouseInput(this.page);
    await device.down(at);
    await sleep(60);
    await device.up(at);
  }
}

class TouchInput {
  constructor(page) {
    this.input = page.client.Input;
  }
  points({ x, y }) {
    return [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  }
  down(at) {
    return this.input.dispatchTouchEvent({ type: 'touchStart', touchPoints: this.points(at) });
  }
  move(at) {
    return this.input.dispatchTouchEvent({ type: 'touchMove', touchPoints: this.points(at) });
  }
  up() {
    return this.input.dispatchTouchEvent({ type: 'touchEnd', touchPoints: [] });
  }
}

class MouseInput {
  constructor(page) {
    this.input = page.client.Input;
  }
  async down({ x, y }) {
    await this.input.dispatchMouseEvent({ type: 'mouseMoved', x, y, button: 'none', buttons: 0 });
    await this.input.dispatchMouseEvent({ type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1 });
  }
  move({ x, y }) {
    return this.input.dispatchMouseEvent({ type: 'mouseMoved', x, y, button: 'left', buttons: 1 });
  }
  up({ x, y }) {
    return this.input.dispatchMouseEvent({ type: 'mouseReleased', x, y, button: 'left', buttons: 0, clickCount: 1 });
  }
}

// What a region of a screenshot holds: how many pixels, how far they spread
// (the largest standard deviation of a channel), and how many are near a colour.
export function regionStats(shot, { x, y, width, height }, colour = null, tolerance = 40) {
  let count = 0;
  let near = 0;
  const sum = [0, 0, 0];
  const squares = [0, 0, 0];
  for (let row = Math.max(0, y); row < Math.min(shot.height, y + height); ++row) {
    for (let column = Math.max(0, x); column < Math.min(shot.width, x + width); ++column) {
      const pixel = shot.pixel(column, row);
      ++count;
      for (let c = 0; c < 3; ++c) {
        sum[c] += pixel[c];
        squares[c] += pixel[c] * pixel[c];
      }
      if (colour && colour.every((value, c) => Math.abs(pixel[c] - value) <= tolerance)) ++near;
    }
  }
  const spread = Math.max(...[0, 1, 2].map((c) => Math.sqrt(Math.max(0, squares[c] / count - (sum[c] / count) ** 2))));
  return { count, spread, near };
}
