// The page's half of the web backend: the clock, the canvas, Web Audio and the keys. The
// page that holds the program sets Module.yulora (see the page) before the program starts:
//   canvas     the <canvas> of 320 x 200 to paint into
//   audio      an AudioContext, or null for a silent show
//   test       true when the page runs on the machine clock and reports instead of playing
//   onMark(label, hash), onSound(line), onEnd(code, message)   what the program reports
mergeInto(LibraryManager.library, {
  $yuloraHost: {
    keys: [],
    screen: 0,
    ended: false,
    palette: 0,
    painted: null,
    paintedPalette: null,
    image: null,
    // A key as the program reads it: the character's code, or minus the scan code of a
    // function or cursor key.
    keyCode: function(e) {
      var named = {
        Enter: 13, Backspace: 8, Escape: 27, Tab: 9,
        ArrowUp: -72, ArrowDown: -80, ArrowLeft: -75, ArrowRight: -77,
        Home: -71, End: -79, PageUp: -73, PageDown: -81, Insert: -82, Delete: -83
      };
      if (e.ctrlKey || e.altKey || e.metaKey) return 0;
      if (named[e.key] !== undefined) return named[e.key];
      var f = /^F([1-9]|10)$/.exec(e.key);
      if (f) return -(58 + Number(f[1]));
      if (e.key.length === 1) {
        var c = e.key.charCodeAt(0);
        if (c >= 32 && c <= 126) return c;
      }
      return 0;
    },
    type: function(code) {
      if (code !== 0) yuloraHost.keys.push(code);
    },
    // Paints the screen memory when it changed since the last frame, then asks for the next.
    paint: function() {
      var y = Module.yulora;
      var mem = HEAPU8.subarray(yuloraHost.screen, yuloraHost.screen + 16384);
      var pal = HEAPU8.subarray(yuloraHost.palette, yuloraHost.palette + 12);
      if (!yuloraHost.painted || !yuloraHost.same(mem, yuloraHost.painted) ||
          !yuloraHost.same(pal, yuloraHost.paintedPalette)) {
        yuloraHost.painted = mem.slice();
        yuloraHost.paintedPalette = pal.slice();
        var ctx = y.canvas.getContext('2d');
        if (!yuloraHost.image) yuloraHost.image = ctx.createImageData(320, 200);
        var px = new Uint32Array(yuloraHost.image.data.buffer);
        var colour = [];
        for (var i = 0; i < 4; ++i)
          colour.push((0xFF000000 | (pal[3 * i + 2] << 16) | (pal[3 * i + 1] << 8) | pal[3 * i]) >>> 0);
        for (var row = 0; row < 200; ++row) {
          var from = (row & 1) * 8192 + (row >> 1) * 80, to = row * 320;
          for (var b = 0; b < 80; ++b) {
            var v = mem[from + b];
            px[to++] = colour[(v >> 6) & 3];
            px[to++] = colour[(v >> 4) & 3];
            px[to++] = colour[(v >> 2) & 3];
            px[to++] = colour[v & 3];
          }
        }
        ctx.putImageData(yuloraHost.image, 0, 0);
        if (y.onPaint) y.onPaint();
      }
      // After the end the last picture stays; a new run paints on its own.
      if (!yuloraHost.ended) requestAnimationFrame(yuloraHost.paint);
    },
    same: function(a, b) {
      for (var i = 0; i < a.length; ++i)
        if (a[i] !== b[i]) return false;
      return true;
    }
  },

  yulora_web_clock__deps: ['$yuloraHost'],
  yulora_web_clock: function() {
    return performance.now() / 1000;
  },

  yulora_web_hidden: function() {
    return document.hidden ? 1 : 0;
  },

  yulora_web_audio_rate: function() {
    var a = Module.yulora.audio;
    return a ? a.sampleRate : 0;
  },

  // Schedules samples on the sound card's clock: sample i sounds at page time base + i / rate.
  // The page time and the sound card's time are tied once, at the first sound.
  yulora_web_audio_play: function(ptr, count, firstSample, base) {
    var a = Module.yulora.audio;
    if (!a) return;
    var host = Module.yulora;
    if (host.audioOffset === undefined) host.audioOffset = a.currentTime - performance.now() / 1000;
    var buffer = a.createBuffer(1, count, a.sampleRate);
    buffer.copyToChannel(HEAPF32.subarray(ptr >> 2, (ptr >> 2) + count), 0);
    var source = a.createBufferSource();
    source.buffer = buffer;
    source.connect(a.destination);
    // On a whole sample, so that one piece follows the other without a seam.
    var when = Math.round((base + host.audioOffset) * a.sampleRate) + firstSample;
    source.start(Math.max(when / a.sampleRate, a.currentTime));
  },

  yulora_web_show__deps: ['$yuloraHost'],
  yulora_web_show: function(screen, palette) {
    yuloraHost.screen = screen;
    yuloraHost.palette = palette;
    if (!Module.yulora.test) requestAnimationFrame(yuloraHost.paint);
    if (!Module.yulora.keysTaken) {
      Module.yulora.keysTaken = true;
      Module.yulora.type = yuloraHost.type;
      window.addEventListener('keydown', function(e) {
        if (yuloraHost.ended || (e.target && e.target.tagName === 'INPUT')) return;
        var code = yuloraHost.keyCode(e);
        if (code === 0) return;
        e.preventDefault();
        yuloraHost.type(code);
      });
    }
  },

  yulora_web_next_key__deps: ['$yuloraHost'],
  yulora_web_next_key: function() {
    return yuloraHost.keys.length ? yuloraHost.keys.shift() : 0;
  },

  yulora_web_mark: function(label, hash) {
    Module.yulora.onMark(UTF8ToString(label), UTF8ToString(hash));
  },

  yulora_web_sound: function(start, frequency, ticks) {
    Module.yulora.onSound(start + ' ' + frequency + ' ' + ticks);
  },

  yulora_web_end__deps: ['$yuloraHost'],
  yulora_web_end: function(code, message) {
    // One more frame paints the last picture, then the painting stops.
    if (yuloraHost.screen && !Module.yulora.test) requestAnimationFrame(function() {
      yuloraHost.ended = true;
      yuloraHost.paint();
    });
    else yuloraHost.ended = true;
    Module.yulora.onEnd(code, UTF8ToString(message));
  }
});
