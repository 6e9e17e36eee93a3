// The canvas's pixels a CSS pixel: the screen's own (crisp on a 3x phone), but never more than
// 3, nor so many that the canvas passes about four million pixels (a 16 MB picture), which a
// large tablet at its full density would. SDL asks this whenever the page changes size.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1;
    var canvas = Module['canvas'];
    var w = (canvas && canvas.clientWidth) || innerWidth || 1, h = (canvas && canvas.clientHeight) || innerHeight || 1;
    return Math.max(1, Math.min(ratio, 3, Math.sqrt(4194304 / (w * h))));
  },
});
