// Drives a headless Chromium through the DevTools protocol: starts it on a
// fresh profile with WebGL 2 on SwiftShader, and gives the test the page's
// state, its pixels, real touch and mouse input, reloads and timings.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import CDP from 'chrome-remote-interface';
import { readPng } from './png.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function executable(file) {
  try {
    accessSync(file, constants.X_OK);
    return true;
  } catch {
    return false;
  }
}

// LIPSTICK_CHROMIUM, else Debian's chromium-headless-shell, else one on PATH.
export function findChromium() {
  const named = process.env.LIPSTICK_CHROMIUM;
  if (named) {
    if (!executable(named)) throw new Error(`LIPSTICK_CHROMIUM=${named} is not an executable file`);
    return named;
  }
  const candidates = ['/usr/bin/chromium-headless-shell'];
  for (const dir of (process.env.PATH || '').split(path.delimiter).filter(Boolean)) {
    candidates.push(path.join(dir, 'chromium-headless-shell'), path.join(dir, 'chromium'));
  }
  const found = candidates.find(executable);
  if (!found) {
    throw new Error('no chromium-headless-shell: install Debian\'s package (scripts/setup.sh) or set LIPSTICK_CHROMIUM');
  }
  return found;
}

// Resolves to the DevTools port Chromium prints once it listens.
function devToolsPort(child, timeoutMs) {
  return new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => fail(new Error(`Chromium did not open its DevTools port in ${timeoutMs} ms`)), timeoutMs);
    const fail = (error) => {
      clearTimeout(timer);
      reject(new Error(`${error.message}\n${output.trim()}`));
    };
    child.stderr.on('data', (chunk) => {
      output += chunk;
      const match = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(output);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    child.once('exit', (code, signal) => fail(new Error(`Chromium ended (${signal || code}) before it listened`)));
    child.once('error', fail);
  });
}

// Starts Chromium and attaches to its page. `viewport` is the CSS size and
// pixel ratio of a phone or window ({ width, height, deviceScaleFactor, mobile }).
export async function launchBrowser({ viewport = { width: 390, height: 844, deviceScaleFactor: 2, mobile: true } } = {}) {
  const binary = findChromium();
  const profile = mkdtempSync(path.join(os.tmpdir(), 'lipstick-chromium-'));
  const args = [
    '--headless',
    '--use-gl=angle',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    '--disable-extensions',
    `--user-data-dir=${profile}`,
    '--remote-debugging-port=0',
    `--window-size=${viewport.width},${viewport.height}`,
  ];
  // Chromium refuses to start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  args.push('about:blank');

  // A process group of its own: Debian's chromium-headless-shell is a shell
  // script that starts the browser as its child, and the browser starts more.
  const child = spawn(binary, args, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  const ended = new Promise((resolve) => child.once('exit', resolve));
  const signalGroup = (signal) => {
    try {
      process.kill(-child.pid, signal);
      return true;
    } catch {
      return false; // the group is gone
    }
  };
  let client = null;
  const close = async () => {
    if (client) {
      await client.Browser.close().catch(() => {});
      await client.close().catch(() => {});
    }
    await Promise.race([ended, sleep(5000)]);
    // Whatever is left of the group (the browser's helpers, or all of it when
    // it did not start) ends now.
    if (signalGroup('SIGTERM')) {
      await sleep(500);
      signalGroup('SIGKILL');
    }
    child.stderr.destroy();
    rmSync(profile, { recursive: true, force: true });
  };
  try {
    const port = await devToolsPort(child, 30000);
    client = await CDP({ host: '127.0.0.1', port, target: (targets) => targets.find((t) => t.type === 'page') });
    const page = new BrowserPage(client, viewport);
    await page.start();
    return { page, binary, close };
  } catch (error) {
    await close();
    throw error;
  }
}

export class BrowserPage {
  constructor(client, viewport) {
    this.client = client;
    this.viewport = viewport;
    this.console = [];
    this.errors = [];
  }

  async start() {
    const { Page, Runtime, Emulation, Network } = this.client;
    Runtime.consoleAPICalled(({ type, args }) => {
      this.console.push(`${type}: ${args.map((a) => a.value ?? a.description ?? '').join(' ')}`);
    });
    Runtime.exceptionThrown(({ exceptionDetails }) => {
      const text = exceptionDetails.exception?.description || exceptionDetails.text;
      this.errors.push(text);
    });
    await Promise.all([Page.enable(), Runtime.enable(), Network.enable()]);
    // The page is loaded afresh each time, as a player's first visit would be.
    await Network.setCacheDisabled({ cacheDisabled: true });
    await Emulation.setDeviceMetricsOverride(this.viewport);
    if (this.viewport.mobile) await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
  }

  // Runs `expression` in the page; resolves to its value (promises awaited).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.client.Runtime.evaluate({
      expression,
      awaitPromise: true,
      returnByValue: true,
      userGesture: false,
    });
    if (exceptionDetails) {
      throw new Error(`in the page: ${exceptionDetails.exception?.description || exceptionDetails.text}\n  ${expression}`);
    }
    return result.value;
  }

  // Polls `expression` until it is truthy; resolves to its value.
  async waitFor(expression, { what = expression, timeoutMs = 30000, everyMs = 50 } = {}) {
    const deadline = Date.now() + timeoutMs;
    let last;
    for (;;) {
      try {
        last = await this.evaluate(expression);
        if (last) return last;
      } catch (error) {
        last = error.message;
      }
      if (Date.now() > deadline) {
        throw new Error(`waited ${timeoutMs} ms for ${what}; last: ${JSON.stringify(last)}${this.describeProblems()}`);
      }
      await sleep(everyMs);
    }
  }

  describeProblems() {
    const lines = [...this.errors.map((e) => `page error: ${e}`), ...this.console.slice(-10).map((c) => `console ${c}`)];
    return lines.length ? `\n  ${lines.join('\n  ')}` : '';
  }

  async navigate(url) {
    const loaded = this.client.Page.loadEventFired();
    const { errorText } = await this.client.Page.navigate({ url });
    if (errorText) throw new Error(`cannot open ${url}: ${errorText}`);
    await loaded;
  }

  async reload() {
    const loaded = this.client.Page.loadEventFired();
    await this.client.Page.reload({ ignoreCache: true });
    await loaded;
  }

  // Adds a script that runs before the page's own on every load.
  async beforeEachLoad(source) {
    await this.client.Page.addScriptToEvaluateOnNewDocument({ source });
  }

  // The page as shown, in device pixels: { width, height, pixel(x, y) }.
  async screenshot() {
    const { data } = await this.client.Page.captureScreenshot({ format: 'png', fromSurface: true });
    return readPng(Buffer.from(data, 'base64'));
  }

  // Milliseconds from the start of navigation to the page's performance mark.
  async markTime(name) {
    return this.evaluate(`performance.getEntriesByName(${JSON.stringify(name)})[0]?.startTime ?? null`);
  }

  // Points (CSS pixels) along the straight line from `from` to `to`, one per
  // ~16 ms of `durationMs`.
  static path(from, to, durationMs) {
    const steps = Math.max(2, Math.round(durationMs / 16));
    return Array.from({ length: steps + 1 }, (_, i) => ({
      x: from.x + ((to.x - from.x) * i) / steps,
      y: from.y + ((to.y - from.y) * i) / steps,
    }));
  }

  // A finger put down at the first point, moved through the others in real
  // time, and lifted.
  async touchDrag(points, { stepMs = 16 } = {}) {
    const { Input } = this.client;
    const at = ({ x, y }) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await Input.dispatchTouchEvent({ type: 'touchStart', touchPoints: at(points[0]) });
    for (const point of points.slice(1)) {
      await sleep(stepMs);
      await Input.dispatchTouchEvent({ type: 'touchMove', touchPoints: at(point) });
    }
    await sleep(stepMs);
    await Input.dispatchTouchEvent({ type: 'touchEnd', touchPoints: [] });
  }

  // The left mouse button pressed at the first point, moved through the
  // others in real time, and released.
  async mouseDrag(points, { stepMs = 16 } = {}) {
    const { Input } = this.client;
    const first = points[0];
    const last = points[points.length - 1];
    await Input.dispatchMouseEvent({ type: 'mouseMoved', x: first.x, y: first.y, button: 'none', buttons: 0 });
    await Input.dispatchMouseEvent({ type: 'mousePressed', x: first.x, y: first.y, button: 'left', buttons: 1, clickCount: 1 });
    for (const point of points.slice(1)) {
      await sleep(stepMs);
      await Input.dispatchMouseEvent({ type: 'mouseMoved', x: point.x, y: point.y, button: 'left', buttons: 1 });
    }
    await sleep(stepMs);
    await Input.dispatchMouseEvent({ type: 'mouseReleased', x: last.x, y: last.y, button: 'left', buttons: 0, clickCount: 1 });
  }
}
