// The page of the browser build: it checks that the browser can run the
// program, loads it with a progress bar, sizes the canvas, keeps the page
// still while playing, unlocks sound, mounts the persistent storage and tells
// when the first frame is drawn.
//
// What the C++ side learns, and how:
// - Drawable size and pixel ratio. The canvas fills the window (CSS), and its
//   drawing buffer is the CSS size times devicePixelRatio, updated on resize,
//   orientation and pixel-ratio changes. A window made with SDL_CreateWindow(
//   ..., SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI)
//   follows it: SDL_GetWindowSize gives the CSS size, SDL_GL_GetDrawableSize
//   the buffer's size in pixels (read it each frame, or on
//   SDL_WINDOWEVENT_SIZE_CHANGED), emscripten_get_device_pixel_ratio() the
//   ratio. Pointer events come in window (CSS) units, fingers in 0..1.
// - Safe area. Module.lipstickSafeArea() returns {top, right, bottom, left}
//   in CSS pixels, from the browser's env(safe-area-inset-*) (notches, round
//   corners, the home bar); times the pixel ratio they are drawable pixels.
//   From C++:
//     EM_JS(double, page_safe_inset, (int side), {
//       var a = Module.lipstickSafeArea(); return [a.top, a.right, a.bottom, a.left][side];
//     });
// - Storage. The folders of Module.lipstickPersistentFolders (default
//   "/persist"; a program's --pre-js may set others) live in IndexedDB: they
//   are mounted and filled before main() runs, so the program reads them as
//   plain files. Each file is a record of its own, so a damaged one spoils
//   no other. After each write the
//   program calls Module.lipstickSyncStorage() (EM_ASM or EM_JS), which
//   writes them back; calls while a write is under way are joined into one
//   more. Module.lipstickStorageIdle() is a promise of the end of all writes.
// - First frame. The program calls Module.lipstickFirstFrame() once its first
//   frame is drawn: the page marks the time ("lipstick-first-frame", a
//   performance mark) and takes the loading screen away. A program that
//   ends without starting calls Module.lipstickFailed(status).
// - Sound. SDL's audio plays through Web Audio; the page resumes every audio
//   context on the player's first tap, click or key (browsers start them
//   suspended), and again whenever one was suspended since.
// - The command line. A few of the program's options may come in the page's
//   address: ?lang=French (play in that language from now on), ?level=3
//   (start at that level), ?replay=name.json (replay a recording kept on this
//   site, headless, instead of playing; the verdict goes to the console and
//   to /tmp/replay/replay.json), ?snapshot=1&frames=60&screen=720x1280 (draw
//   a stage headless after some frames into /tmp/snapshot.png). The program
//   gets them as its arguments.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const bar = loading.querySelector('.bar');
  const fill = loading.querySelector('.fill');
  const statusText = loading.querySelector('.status');
  const probe = document.getElementById('safe-area-probe');

  function showProblem(text) {
    const problem = document.getElementById('problem');
    problem.querySelector('.message').textContent = text;
    problem.hidden = false;
    loading.hidden = true;
  }

  // --- the browser can run the program ----------------------------------------
  // A canvas of its own: a context once made on the game's canvas would stay
  // there with the attributes of this check.
  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }
  if (typeof WebAssembly !== 'object') {
    showProblem('This browser cannot run the game: it has no WebAssembly. Please open the page in an up-to-date browser.');
    return;
  }
  if (!hasWebGL2()) {
    showProblem(
      'This browser cannot show the game: it needs WebGL 2, which is missing or turned off. ' +
        'Please open the page in an up-to-date browser, or turn on hardware acceleration in its settings.'
    );
    return;
  }

  // --- the canvas fills the window at the device's pixel ratio ----------------
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    // Rounded down, as SDL does when it follows a resize.
    const width = Math.max(1, Math.floor(box.width * ratio));
    const height = Math.max(1, Math.floor(box.height * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
  }
  function watchPixelRatio() {
    // A change of pixel ratio alone (zoom, another screen) fires no resize.
    const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    const changed = () => {
      query.removeEventListener('change', changed);
      fitCanvas();
      watchPixelRatio();
    };
    query.addEventListener('change', changed);
  }
  window.addEventListener('resize', fitCanvas);
  window.addEventListener('orientationchange', fitCanvas);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fitCanvas);
  watchPixelRatio();
  fitCanvas();

  // --- the page stays still --------------------------------------------------
  const stop = (event) => event.preventDefault();
  const still = { passive: false };
  document.addEventListener('touchmove', stop, still);
  document.addEventListener('gesturestart', stop, still);
  document.addEventListener('dblclick', stop, still);
  document.addEventListener('contextmenu', stop, still);
  document.addEventListener('selectstart', stop, still);
  // Pinch-zoom on a trackpad arrives as a wheel with the control key.
  document.addEventListener('wheel', (event) => event.ctrlKey && event.preventDefault(), still);

  // --- sound: every audio context resumes on the player's gesture ------------
  const audioContexts = new Set();
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Base = window[name];
    if (typeof Base !== 'function') continue;
    try {
      window[name] = class extends Base {
        constructor(...args) {
          super(...args);
          audioContexts.add(this);
        }
      };
    } catch (e) {
      // An old engine that cannot extend it: SDL's own context is still found below.
    }
  }
  function resumeAudio() {
    const sdl = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (sdl) audioContexts.add(sdl);
    for (const context of audioContexts) {
      if (context.state === 'suspended' || context.state === 'interrupted') {
        // Refused without a gesture the browser counts: the next one tries again.
        context.resume().catch(() => {});
      }
    }
  }
  for (const name of ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown']) {
    window.addEventListener(name, resumeAudio, { capture: true, passive: true });
  }
  document.addEventListener('visibilitychange', () => document.visibilityState === 'visible' && resumeAudio());

  // --- downloads with a progress bar -------------------------------------------
  // The bytes of the program (index.wasm) and its data (index.data) as they
  // arrive, of the sizes the build listed in index.sizes.json: a compressed
  // download's bytes are counted as they come out uncompressed, of a total the
  // browser cannot know. Without the list, the totals the server tells count.
  const downloads = new Map();
  let sizes = {};
  fetch('index.sizes.json', { cache: 'no-cache' })
    .then((response) => (response.ok ? response.json() : {}))
    .then((listed) => {
      sizes = listed;
      showProgress();
    })
    .catch(() => {});
  function megabytes(bytes) {
    return (bytes / 1048576).toFixed(1) + ' MB';
  }
  function showProgress() {
    let loaded = 0;
    let total = 0;
    let known = true;
    const names = new Set([...Object.keys(sizes), ...downloads.keys()]);
    for (const name of names) {
      const d = downloads.get(name);
      const size = sizes[name] || (d && d.total) || 0;
      if (!size) known = false;
      total += size;
      if (d) loaded += size ? Math.min(d.loaded, size) : d.loaded;
    }
    if (known && total > 0) {
      const percent = (100 * loaded) / total;
      bar.classList.remove('unknown');
      bar.setAttribute('aria-valuenow', String(Math.round(percent)));
      fill.style.width = percent + '%';
      statusText.textContent = loaded >= total ? 'Starting\u2026' : 'Loading\u2026 ' + megabytes(loaded) + ' of ' + megabytes(total);
    } else {
      bar.classList.add('unknown');
      statusText.textContent = loaded > 0 ? 'Loading\u2026 ' + megabytes(loaded) : 'Loading\u2026';
    }
  }
  bar.classList.add('unknown');

  function download(url) {
    return new Promise((resolve, reject) => {
      const request = new XMLHttpRequest();
      request.open('GET', url);
      request.responseType = 'arraybuffer';
      const entry = { loaded: 0, total: 0 };
      downloads.set(url.replace(/^.*\//, ''), entry);
      request.onprogress = (event) => {
        entry.loaded = event.loaded;
        if (event.lengthComputable) entry.total = event.total;
        showProgress();
      };
      request.onload = () => {
        if (request.status !== 200 || !request.response) {
          reject(new Error(url + ': HTTP ' + request.status));
          return;
        }
        entry.total = entry.total || entry.loaded;
        entry.loaded = entry.total;
        showProgress();
        resolve(request.response);
      };
      request.onerror = () => reject(new Error(url + ': the download failed'));
      request.send();
    });
  }

  // --- storage in IndexedDB ----------------------------------------------------
  let storageWriting = false;
  let storageAgain = false;
  let storageIdle = [];
  function syncStorage() {
    if (!storage.mounted) return;
    if (storageWriting) {
      storageAgain = true;
      return;
    }
    storageWriting = true;
    Module.FS.syncfs(false, (error) => {
      if (error) console.warn('lipstick: the storage could not be written', error);
      storageWriting = false;
      if (storageAgain) {
        storageAgain = false;
        syncStorage();
        return;
      }
      const waiting = storageIdle;
      storageIdle = [];
      waiting.forEach((resolve) => resolve());
    });
  }
  const storage = { mounted: false };
  function mountStorage() {
    const FS = Module.FS;
    const IDBFS = FS.filesystems && FS.filesystems.IDBFS;
    if (!IDBFS || typeof indexedDB === 'undefined') {
      console.warn('lipstick: no IndexedDB here: what the game stores lasts until the page closes');
      return;
    }
    for (const folder of Module.lipstickPersistentFolders) {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    }
    storage.mounted = true;
    Module.addRunDependency('lipstick-storage');
    FS.syncfs(true, (error) => {
      if (error) console.warn('lipstick: the stored files could not be read', error);
      Module.removeRunDependency('lipstick-storage');
    });
  }

  // --- what the address asks for ---------------------------------------------
  const query = new URLSearchParams(location.search);
  const programArguments = [];
  if (query.get('lang')) programArguments.push('--lang', query.get('lang'));
  let replayUrl = null;
  if (query.get('replay')) {
    // Only a recording of this site: the address is the player's to share.
    const url = new URL(query.get('replay'), location.href);
    if (url.origin !== location.origin) {
      showProblem('A recording can be replayed only from this site.');
      return;
    }
    replayUrl = url.href;
    programArguments.push('replay', '/tmp/replay.json', '--out', '/tmp/replay');
  } else if (query.get('snapshot')) {
    if (query.get('screen')) programArguments.push('--screen', query.get('screen'));
    programArguments.push('snapshot', '--stage', query.get('snapshot'), '--out', '/tmp/snapshot.png');
    if (query.get('frames')) programArguments.push('--frames', query.get('frames'));
  } else if (query.get('level')) {
    programArguments.push('play', '--level', query.get('level'));
  }
  function fetchReplay() {
    if (!replayUrl) return;
    Module.addRunDependency('lipstick-replay');
    fetch(replayUrl, { cache: 'no-cache' })
      .then((response) => {
        if (!response.ok) throw new Error(replayUrl + ': HTTP ' + response.status);
        return response.arrayBuffer();
      })
      .then((bytes) => {
        Module.FS.mkdirTree('/tmp');
        Module.FS.writeFile('/tmp/replay.json', new Uint8Array(bytes));
        statusText.textContent = 'Replaying the recording\u2026';
        Module.removeRunDependency('lipstick-replay');
      })
      .catch((error) => {
        console.error(error);
        showProblem('The recording could not be loaded.');
      });
  }

  // --- the program -------------------------------------------------------------
  let firstFrame = false;
  const Module = (window.Module = {
    canvas,
    arguments: programArguments,
    lipstickPersistentFolders: ['/persist'],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [mountStorage, fetchReplay],
    // Emscripten reports the data package's progress through here.
    setStatus: () => {
      for (const [url, d] of Object.entries(Module.dataFileDownloads || {})) {
        downloads.set(url.replace(/^.*\//, ''), { loaded: d.loaded, total: d.total });
      }
      showProgress();
    },
    instantiateWasm(imports, receive) {
      download(Module.locateFile ? Module.locateFile('index.wasm', '') : 'index.wasm')
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance, result.module))
        .catch((error) => {
          console.error(error);
          showProblem(
            // An older engine refuses what it does not know (WebAssembly's exceptions, say).
            error instanceof WebAssembly.CompileError
              ? 'This browser cannot run the game: it is too old. Please open the page in an up-to-date browser.'
              : 'The game could not be loaded. Please check the connection and reload the page.'
          );
        });
      return {};
    },
    onAbort: (what) => {
      if (!firstFrame) showProblem('The game could not start (' + what + '). Please reload the page.');
    },
    lipstickSafeArea() {
      const style = getComputedStyle(probe);
      return {
        top: parseFloat(style.paddingTop) || 0,
        right: parseFloat(style.paddingRight) || 0,
        bottom: parseFloat(style.paddingBottom) || 0,
        left: parseFloat(style.paddingLeft) || 0,
      };
    },
    // The program ended without starting (an address it could not follow,
    // assets it could not read); what it said is in the console.
    lipstickFailed(status) {
      if (!firstFrame) showProblem('The game could not start (status ' + status + '). Please open the page at its own address.');
    },
    lipstickSyncStorage: syncStorage,
    lipstickStorageIdle() {
      if (!storageWriting) return Promise.resolve();
      return new Promise((resolve) => storageIdle.push(resolve));
    },
    lipstickFirstFrame() {
      if (firstFrame) return;
      firstFrame = true;
      performance.mark('lipstick-first-frame');
      loading.classList.add('done');
      setTimeout(() => (loading.hidden = true), 300);
    },
  });

  window.addEventListener('error', (event) => {
    if (!firstFrame) showProblem('The game could not start (' + event.message + '). Please reload the page.');
  });

  // The program's script waits in a template, so that a browser that cannot
  // run it downloads nothing.
  const template = document.getElementById('lipstick-program');
  for (const inert of template.content.querySelectorAll('script')) {
    const script = document.createElement('script');
    if (inert.getAttribute('src')) script.src = inert.getAttribute('src');
    else script.textContent = inert.textContent;
    script.onerror = () => showProblem('The game could not be loaded. Please check the connection and reload the page.');
    document.body.appendChild(script);
  }
  showProgress();
})();
