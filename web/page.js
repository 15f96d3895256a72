// The page's side of the game, run before it starts: the flags it is given,
// the data folder it saves into, and where its output goes.
//
// Flags come from the address: index.html?frames=300&seed=7&verbose passes
// --frames 300 --seed 7 --verbose. The data folder lives in the browser's
// storage (IndexedDB): it is read in before the game starts, and written back
// after each save (Module.syncDataFolder, called by the preference store).
(function () {
  var dataFolder = '/data';
  var args = [];
  var givenDataFolder = false;
  new URLSearchParams(location.search).forEach(function (value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
    if (key === 'data-dir') givenDataFolder = true;
  });
  if (!givenDataFolder) args.push('--data-dir', dataFolder);
  Module.arguments = args;

  // The game's error lines are errors on the console; its other lines are logs.
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.error(text); };

  // Frames drawn so far and when the first one was, in milliseconds since
  // the page was opened: the loop calls this after each frame.
  Module.framesDrawn = 0;
  Module.postMainLoop = function () {
    if (Module.framesDrawn++ === 0) Module.firstFrameAt = performance.now();
  };

  // How the data folder stands: 'loading', 'loaded', 'saving', 'saved', or
  // 'failed' after an error (which is on the console too).
  Module.dataFolderState = 'loading';
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(dataFolder);
    FS.mount(IDBFS, {}, dataFolder);
    addRunDependency('data-folder');
    FS.syncfs(true, function (error) {
      if (error) console.error('The saved game could not be read from the browser storage: ' + error);
      Module.dataFolderState = error ? 'failed' : 'loaded';
      removeRunDependency('data-folder');
    });
  });

  // One write-back at a time: a save made while one is under way is written
  // by one more pass after it.
  var writing = false, again = false;
  Module.syncDataFolder = function () {
    if (writing) { again = true; return; }
    writing = true;
    Module.dataFolderState = 'saving';
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.error('The saved game could not be written to the browser storage: ' + error);
      Module.dataFolderState = error ? 'failed' : 'saved';
      if (again) { again = false; Module.syncDataFolder(); }
    });
  };
})();
