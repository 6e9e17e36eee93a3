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
  Module.glimmotoSyncsDone = 0;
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
      else Module.glimmotoSyncsDone++;
      if (again) {
        again = false;
        Module.glimmotoSyncData();
      }
    });
  };
})();
