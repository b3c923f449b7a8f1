// The engine's platform in the page, run before the program (emcc --pre-js): the save
// folder on IndexedDB, read in before the program starts and written through after the
// frame that changed it; the log to the console by its level; sound unlocked by the
// first touch, click or key (browsers allow no sound before one). The page may set
// Module.onStorageRefused(reason) (no storage at all), Module.onSaveRefused(reason) (a
// write refused, told once until one goes through) and Module.onSaveWritten(error).
(function () {
  var saveDir = '/save';
  var kept = false;     // the folder is IndexedDB's
  var dirty = false;    // something in it changed since the last write-through
  var syncing = false;

  function refused(reason) {
    kept = false;
    Module.quillmoorStorageRefused = true;
    console.warn('quillmoor warning: the browser keeps no save here (' + reason + '): the game plays on without saving');
    if (Module.onStorageRefused) Module.onStorageRefused(String(reason));
  }

  function under(path) {
    return typeof path === 'string' && (path === saveDir || path.indexOf(saveDir + '/') === 0);
  }

  // Every change to the folder marks it; the frame's end writes it through.
  function watch(name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      try {
        if (under(pathOf.apply(null, arguments))) dirty = true;
      } catch (e) {}
      return result;
    };
  }
  function streamPath(stream) { return stream && stream.path; }
  function nodeOrPath(target) { return typeof target === 'string' ? target : FS.getPath(target); }

  function mountSaveFolder() {
    try {
      FS.mkdir(saveDir);
    } catch (e) {}
    var db;
    try {
      // A private window may have no IndexedDB at all, or one that throws when opened.
      db = typeof indexedDB !== 'undefined' ? indexedDB : null;
      if (!db) throw new Error('IndexedDB is not available');
      FS.mount(IDBFS, {}, saveDir);
    } catch (e) {
      refused(e && e.message ? e.message : e);
      return;
    }
    addRunDependency('quillmoor-save-folder');
    var answered = false;
    var read = function (error) {
      if (answered) return;
      answered = true;
      clearTimeout(watchdog);
      if (error) {
        // The save that may be stored there is never written over: the game plays in
        // memory only.
        try {
          FS.unmount(saveDir);
          FS.mkdir(saveDir);
        } catch (e) {}
        refused(error && error.message ? error.message : error);
      } else {
        kept = true;
      }
      removeRunDependency('quillmoor-save-folder');
    };
    // As for the writes below: a storage that never answers has refused.
    var watchdog = setTimeout(function () { read(new Error('the storage did not answer')); }, 10000);
    try {
      FS.syncfs(true, read);
    } catch (e) {
      read(e);
    }
  }

  var retryAt = 0;       // after a refused write, the next try waits a little
  var failing = false;   // told once until a write goes through again
  Module.quillmoorFlushSave = function () {
    if (!kept || !dirty || syncing || Date.now() < retryAt) return;
    dirty = false;
    syncing = true;
    var answered = false;
    var written = function (error) {
      if (answered) return;  // too late: the watchdog has answered for it
      answered = true;
      clearTimeout(watchdog);
      syncing = false;
      if (error) {
        dirty = true;
        retryAt = Date.now() + 2000;
        if (!failing) {
          console.warn('quillmoor warning: the save could not be written to the browser\'s storage (' + error +
                       '); trying again');
          if (Module.onSaveRefused) Module.onSaveRefused(String(error));
        }
        failing = true;
      } else {
        failing = false;
        Module.quillmoorSaveWrites = (Module.quillmoorSaveWrites || 0) + 1;
      }
      if (Module.onSaveWritten) Module.onSaveWritten(error || null);
      // What changed while this write ran goes now: a hidden page gets no next frame.
      if (!error && dirty) Module.quillmoorFlushSave();
    };
    // This emscripten's IndexedDB folder loses the error of a failed transaction and
    // never calls back: a write that has not answered in a few seconds has failed.
    var watchdog = setTimeout(function () { written(new Error('the storage did not answer')); }, 5000);
    // A storage that throws at once is answered as one that fails later.
    try {
      FS.syncfs(false, written);
    } catch (e) {
      written(e);
    }
  };
  Module.quillmoorSaveKept = function () { return kept; };

  // Called by the program after each frame with the frame's work in ms: the frames are
  // counted, the last few hundred work times kept (the page's own readout, and tests
  // read them), and the save written through if the frame changed it.
  Module.quillmoorFrames = 0;
  Module.quillmoorWork = [];
  Module.quillmoorFrameDone = function (workMs) {
    Module.quillmoorFrames++;
    var work = Module.quillmoorWork;
    work.push(workMs);
    if (work.length > 600) work.splice(0, work.length - 600);
    Module.quillmoorFlushSave();
  };

  if (!Module.preRun) Module.preRun = [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    watch('write', streamPath);
    watch('close', function (stream) { return stream && (stream.flags & 3) ? stream.path : null; });
    watch('rename', function (from, to) { return under(from) ? from : to; });
    watch('unlink', function (path) { return path; });
    watch('rmdir', function (path) { return path; });
    watch('mkdir', function (path) { return path; });
    watch('truncate', nodeOrPath);
    mountSaveFolder();
  });

  // A tab closed or hidden right after a save still writes it. A hidden tab gets no
  // frames: its sound stops until it is shown again.
  document.addEventListener('visibilitychange', function () {
    var sdl = Module.SDL2;
    var audio = sdl && sdl.audioContext;
    if (document.visibilityState === 'hidden') {
      if (Module.quillmoorFlushSave) Module.quillmoorFlushSave();
      if (audio && audio.state === 'running') audio.suspend();
    } else if (audio && audio.state === 'suspended' && heardGesture) {
      audio.resume();
    }
  });

  // The log's lines are "quillmoor LEVEL: text": errors to the console as errors.
  if (!Module.printErr) {
    Module.printErr = function (line) {
      if (/^quillmoor error:/.test(line)) console.error(line);
      else if (/^quillmoor warning:/.test(line)) console.warn(line);
      else console.log(line);
    };
  }
  if (!Module.print) Module.print = function (line) { console.log(line); };

  // SDL unlocks its audio on touchstart, which some browsers do not count as a gesture.
  var heardGesture = false;
  function resumeAudio() {
    heardGesture = true;
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['touchend', 'mouseup', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });
})();
