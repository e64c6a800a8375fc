// The page around the game: its command line from the address's query, its output on the
// console, the player's data folder on the browser's persistent storage (IndexedDB), and the
// rest of the content fetched once the game runs.
'use strict';

(function () {
  // Query names the page passes on as the game's options: value options, then flags.
  const VALUE_OPTIONS = ['autoplay', 'seed', 'config-url', 'collector-url'];
  const FLAG_OPTIONS = ['trace', 'print-drags'];
  const DATA_DIR = '/data';

  function gameArguments(query) {
    const args = ['--content-dir', '/content', '--data-dir', DATA_DIR];
    for (const name of VALUE_OPTIONS) {
      const value = query.get(name);
      if (value !== null && value !== '') {
        args.push('--' + name, value);
      }
    }
    // The game plays its autoplay headless unless told to play it in the window, as here.
    if (args.includes('--autoplay')) {
      args.push('--windowed');
    }
    for (const name of FLAG_OPTIONS) {
      const value = query.get(name);
      if (value !== null && value !== '0' && value !== 'false') {
        args.push('--' + name);
      }
    }
    return args;
  }

  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  // A right click or a long press opens no menu over the game.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // The data folder is written back to IndexedDB soon after anything in it changes: the
  // stores commit every write, and a reload half a second later finds it. Checked once a
  // frame (a few files: cheap), written at once when the page is hidden.
  const store = { synced: 0, syncing: false, again: false, ready: false };

  function dataStamp(FS) {
    let stamp = 0;
    let count = 0;
    const walk = (path) => {
      for (const name of FS.readdir(path)) {
        if (name === '.' || name === '..') continue;
        const full = path + '/' + name;
        const node = FS.lookupPath(full).node;
        stamp = Math.max(stamp, node.timestamp || 0);
        count++;
        if (FS.isDir(node.mode)) walk(full);
      }
    };
    const root = FS.lookupPath(DATA_DIR).node;
    stamp = Math.max(stamp, root.timestamp || 0);
    walk(DATA_DIR);
    // A removed file changes the count even where no time stamp moves.
    return stamp * 1000 + count;
  }

  function syncData(force) {
    const FS = Module.FS;
    if (!store.ready || !FS) return;
    if (store.syncing) {
      store.again = true;
      return;
    }
    let stamp;
    try {
      stamp = dataStamp(FS);
    } catch (error) {
      return;
    }
    if (!force && stamp === store.synced) return;
    store.syncing = true;
    FS.syncfs(false, (error) => {
      store.syncing = false;
      if (error) {
        console.error('piecewise: cannot keep the data folder in the browser: ' + error);
      } else {
        store.synced = stamp;
      }
      if (store.again) {
        store.again = false;
        syncData(false);
      }
    });
  }

  function watchData() {
    syncData(false);
    requestAnimationFrame(watchData);
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') syncData(false);
  });
  window.addEventListener('pagehide', () => syncData(false));

  // A browser lets a page make sound only after a gesture: the audio context SDL opened waits,
  // suspended, for the first touch, click or key (the events that count as one), and for any
  // later one if the browser suspended it again.
  function resumeSound() {
    const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') {
      audio.resume().catch(() => {});
    }
  }
  for (const name of ['touchend', 'pointerup', 'mousedown', 'keydown']) {
    document.addEventListener(name, resumeSound, true);
  }

  // The game's sounds are at 48 kHz (web/package-content.sh) and its mixer follows the rate
  // of the audio context SDL plays on: made here at 48 kHz, it needs no conversion in the page,
  // and where the speakers take another rate the browser's own resampler (better than SDL's)
  // converts the mix. A browser that cannot choose the rate gets SDL's own context.
  function makeAudioContext() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      Module.SDL2 = { audioContext: new Context({ sampleRate: 48000 }) };
    } catch (ignored) {
    }
  }

  function loadLaterContent() {
    const script = document.createElement('script');
    script.src = 'content-later.js';
    script.async = true;
    document.body.appendChild(script);
  }

  window.Module = {
    canvas: canvas,
    arguments: gameArguments(new URLSearchParams(window.location.search)),
    print: (text) => console.log(text),
    // The engine's log: its errors as errors, its warnings as warnings, the rest as notes;
    // the game's own failures ("piecewise: ...") are errors.
    printErr: (text) => {
      if (/^(error: |piecewise: )/.test(text)) console.error(text);
      else if (text.startsWith('warning: ')) console.warn(text);
      else console.info(text);
    },
    preRun: [function () {
      makeAudioContext();
      const FS = Module.FS;
      FS.mkdir(DATA_DIR);
      FS.mount(FS.filesystems.IDBFS, {}, DATA_DIR);
      Module.addRunDependency('piecewise-data');
      FS.syncfs(true, (error) => {
        if (error) {
          console.error('piecewise: the stored data cannot be read: ' + error);
        }
        try {
          store.synced = dataStamp(FS);
        } catch (ignored) {
        }
        store.ready = true;
        Module.removeRunDependency('piecewise-data');
      });
    }],
    onRuntimeInitialized: function () {
      status.remove();
      loadLaterContent();
      requestAnimationFrame(watchData);
    },
    onGameEnd: function (status) {
      // Whatever the run wrote goes to storage before anyone reads it.
      syncData(true);
      window.piecewiseExitStatus = status;
      console.log('piecewise: exit status ' + status);
    },
  };
  window.addEventListener('error', (event) => {
    status.textContent = 'The game stopped: ' + event.message;
  });
})();
