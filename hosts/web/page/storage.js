// Runs before the game: the data folder /data lives in IndexedDB, read back before main() and
// copied out again after each settings write (Module.glimmotoSyncData, called by the game).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('glimmoto-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('glimmoto: the saved settings could not be read (' + err + '); starting afresh');
    removeRunDependency('glimmoto-data');
  });
});

(function () {
  var running = false;
  var again = false;
  var idle = []; // Module.glimmotoSaved's promises, kept until no copy runs or waits
  // One copy at a time; a write during a copy gets one more copy after it.
  Module.glimmotoSyncData = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('glimmoto: settings could not be saved in the browser (' + err + ')');
      if (again) {
        again = false;
        Module.glimmotoSyncData();
        return;
      }
      idle.splice(0).forEach(function (done) { done(); });
    });
  };
  // Settles once everything written so far is in IndexedDB (at once when nothing is copying).
  Module.glimmotoSaved = function () {
    return new Promise(function (done) {
      if (running) idle.push(done);
      else done();
    });
  };
})();

// A setting by name, for the browser's console and the page's smoke test:
// Module.glimmotoSetting(key) reads, Module.glimmotoSetting(key, value) writes; either returns a
// promise of the text read (or written), rejected when the game refused. The game's loop makes
// the call in its next frame (see page_hooks.cpp), never this script in between frames.
(function () {
  var nextId = 1;
  var waiting = {};
  function withText(text, use) {
    if (text === null) return use(0);
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    try {
      return use(at);
    } finally {
      _free(at);
    }
  }
  Module.glimmotoAnswer = function (id, ok, text) {
    var promise = waiting[id];
    delete waiting[id];
    if (promise) (ok ? promise.resolve : promise.reject)(ok ? text : new Error(text || 'refused'));
  };
  Module.glimmotoSetting = function (key, value) {
    var id = nextId++;
    var answered = new Promise(function (resolve, reject) {
      waiting[id] = { resolve: resolve, reject: reject };
    });
    withText(String(key), function (k) {
      withText(value === undefined ? null : String(value), function (v) {
        _glimmoto_request_setting(id, k, v);
      });
    });
    return answered;
  };
})();
