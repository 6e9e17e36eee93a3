// Runs before the game: the switches the page's address may carry, read by web_main.cpp.
// "?events" prints the game's event lines, "?autoplay" lets the bot play, "?pretend-ads" shows
// pretend ads (none are shown without it), "?seed=N" fixes the game's random seed (a whole number
// from 0 to 4294967295; anything else is ignored, with a word in the console), "?record" writes
// the session as it is played and "?trace" what the game does, as glimmoto-sim prints it.
Module.glimmotoAddressHas = function (name) {
  return new URLSearchParams(location.search).has(name);
};
Module.glimmotoAddressSeed = function () {
  var text = new URLSearchParams(location.search).get('seed');
  if (text === null) return -1;
  var n = Number(text);
  if (text.trim() !== '' && Number.isInteger(n) && n >= 0 && n <= 4294967295) return n;
  console.warn('glimmoto: ?seed=' + text + ' is not a whole number from 0 to 4294967295; ignored');
  return -1;
};

// The files "?record" and "?trace" write (web_main.cpp), kept in memory for as long as the page.
Module.glimmotoRecordFile = '/tmp/glimmoto-session.sim';
Module.glimmotoTraceFile = '/tmp/glimmoto-trace.jsonl';
function glimmotoReadText(path) {
  try {
    return FS.readFile(path, { encoding: 'utf8' });
  } catch (e) {
    return '';
  }
}
// The session so far as a glimmoto-sim script, for a bug report ("" when the page does not record):
// glimmoto-sim plays it again to the same end, glimmoto --replay shows it in a window.
Module.glimmotoReplay = function () { return glimmotoReadText(Module.glimmotoRecordFile); };
// What the game did so far, as glimmoto-sim's trace ("" without "?trace").
Module.glimmotoTrace = function () { return glimmotoReadText(Module.glimmotoTraceFile); };
