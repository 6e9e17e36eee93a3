// Runs before the game: the switches the page's address may carry, read by web_main.cpp.
// "?events" prints the game's event lines, "?autoplay" lets the bot play, "?pretend-ads" shows
// pretend ads (none are shown without it), "?seed=N" fixes the game's random seed (a whole number
// from 0 to 4294967295; anything else is ignored, with a word in the console).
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
