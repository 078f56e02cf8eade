// The page's half of the web backend: the clock, the canvas, Web Audio and the keys. The
// page that holds the program sets Module.yulora (see the page) before the program starts:
//   canvas     the <canvas> of 320 x 200 to paint into
//   audio      an AudioContext, or null for a silent show
//   test       true when the page runs on the machine clock and reports instead of playing
//   onMark(label, hash), onSound(line), onEnd(code, message)   what the program reports
//   onPaint(due, firstSound)   optional: a picture was painted; the page time it was due,
//              and when the first sound is heard by what the page knows now (undefined
//              before it is scheduled), in seconds
//   onFirstSound(pageTime, heardTime)   optional: when the first sound is heard, in the
//              page's seconds, once the card has played it: as scheduled (with the latency
//              the browser gives), and as the card's clock tells (later when the card was
//              slow to start)
//   onWaiting(yes)   optional: the program waits for typed keys, or plays the show
//   onSaved(path)    optional: the program saved a file the user wants (the message)
//   onCard(bytes, paper, width, height)   optional: a printout is complete: the printer's
//              bytes and the paper they leave, a colour index a pixel (0 paper, 1 ink)
//   tapped     a Promise: the program starts up as the page opens and waits for it to start
//              the show (the sound card running)
//   breaks     set here: how many times the page was kept too long and its sound went on later
//   onStartedUp(), onStart()  optional: start-up is over and the program waits for `tapped`;
//              the show has started
mergeInto(LibraryManager.library, {
  $yuloraHost__postset: 'yuloraHost.listen();',
  $yuloraHost: {
    keys: [],
    // Pictures handed over by the program, each with the page time it is due, in order.
    pictures: [],
    painting: false,
    ended: false,
    image: null,
    // Where the next sound goes on the sound card's clock, in samples, and the offset of
    // that clock from the page's.
    gain: null,
    endFrame: -1,
    offset: 0,
    moved: 0,
    heard: false,
    // The page time of the first sound's first sample, before the latency.
    firstSound: undefined,
    latency: null,
    // The latency the pictures waiting to be painted were timed with.
    timedWith: null,
    firstFrame: -1,
    // Keys count from the tap on: the program starts up while the cover is shown.
    started: false,
    listen: function() {
      Module.yulora.type = yuloraHost.type;
      window.addEventListener('keydown', function(e) {
        if (!yuloraHost.started || yuloraHost.ended || (e.target && e.target.tagName === 'INPUT')) return;
        var code = yuloraHost.keyCode(e);
        if (code === 0) return;
        e.preventDefault();
        yuloraHost.type(code);
      });
    },
    // A key as the program reads it: the character's code point, or minus the scan code of a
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
      // A character, accented ones too (a compose key, an AltGr layout): its code point.
      if (Array.from(e.key).length === 1) {
        var c = e.key.codePointAt(0);
        if (c >= 32 && (c <= 126 || c >= 160)) return c;
      }
      return 0;
    },
    type: function(code) {
      if (code !== 0 && yuloraHost.started && !yuloraHost.ended) yuloraHost.keys.push(code);
    },
    // Where the sound card's clock says a sample of its clock reaches the ear, in page
    // seconds; null until the card plays.
    heardAt: function(a, time) {
      if (a.state !== 'running') return null;
      var t = a.getOutputTimestamp ? a.getOutputTimestamp() : null;
      if (!t || !(t.performanceTime > 0) || !(t.contextTime > 0)) return null;
      return t.performanceTime / 1000 + (time - t.contextTime);
    },
    // How long after its time on the sound card's clock the sound reaches the ear: as the card
    // says once it plays, until then as the browser guesses (which may change as the card
    // starts: a busy browser gives its output's latency a while after the first sound).
    latencyNow: function() {
      var a = Module.yulora.audio, h = yuloraHost;
      if (!a) return 0;
      return h.latency !== null ? h.latency : (a.outputLatency || 0) + (a.baseLatency || 0);
    },
    // Whether the pictures know how late the sound is heard: the card has said so, or the
    // browser has guessed with its output's latency (which a busy browser gives only once its
    // card has started, well after the first picture's time).
    latencyKnown: function(a) {
      return !a || yuloraHost.latency !== null || a.outputLatency > 0;
    },
    // The pictures wait for the sound as late as it is heard: when the word on that changes,
    // those not yet painted move with it.
    retime: function() {
      var h = yuloraHost, l = h.latencyNow();
      if (h.timedWith !== null && l !== h.timedWith)
        for (var n = 0; n < h.pictures.length; ++n) h.pictures[n].at += l - h.timedWith;
      h.timedWith = l;
      return l;
    },
    // Tells the page when the first sound was heard, once the card's clock tells.
    reportHeard: function(a, time) {
      var h = yuloraHost;
      if (h.ended) return;
      var at = a.currentTime > time ? h.heardAt(a, time) : null;
      if (at === null) setTimeout(function() { h.reportHeard(a, time); }, 20);
      else Module.yulora.onFirstSound(h.firstSound + (a.outputLatency || 0) + (a.baseLatency || 0), at);
    },
    // Paints a screen memory (four pixels a byte, even and odd rows in two halves) with the
    // palette's 12 bytes; it was due at page time `due`.
    draw: function(mem, pal, due) {
      var y = Module.yulora;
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
      var h = yuloraHost;
      if (y.onPaint) y.onPaint(due, h.firstSound === undefined ? undefined : h.firstSound + h.latencyNow());
    },
    // On each frame: the last picture whose time has come.
    paint: function() {
      var h = yuloraHost, a = Module.yulora.audio, q = h.pictures, now = performance.now() / 1000;
      h.retime();
      // Once the sound has started, a picture waits for the word on its latency too, as long
      // as a common output latency at most: the show's start stays within half a second.
      var unsure = h.firstFrame >= 0 && !h.latencyKnown(a), k = -1;
      for (var i = 0; i < q.length && q[i].at <= now && !(unsure && now < q[i].at + 0.25); ++i) k = i;
      if (k >= 0) {
        var p = q[k];
        q.splice(0, k + 1);
        h.draw(p.screen, p.palette, p.at);
      }
      if (q.length && !yuloraHost.ended) requestAnimationFrame(yuloraHost.paint);
      else yuloraHost.painting = false;
    }
  },

  // Waits for the page to start the show: the tap, and the sound card running.
  yulora_web_wait_for_tap__deps: ['$yuloraHost'],
  yulora_web_wait_for_tap: function() {
    if (Module.yulora.onStartedUp) Module.yulora.onStartedUp();
    return Asyncify.handleSleep(function(wakeUp) {
      Module.yulora.tapped.then(function() {
        yuloraHost.started = true;
        if (Module.yulora.onStart) Module.yulora.onStart();
        wakeUp(0);
      });
    });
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

  // How long after its time on the sound card's clock the sound reaches the ear (latencyNow).
  yulora_web_audio_latency__deps: ['$yuloraHost'],
  yulora_web_audio_latency: function() {
    return yuloraHost.retime();
  },

  // How much later than planned the sound plays: its first piece came too late to start where
  // planned, or the page was kept too long to prevent a break. The pictures wait as much
  // longer.
  yulora_web_audio_moved__deps: ['$yuloraHost'],
  yulora_web_audio_moved: function() {
    return yuloraHost.moved;
  },

  // Schedules samples on the sound card's clock: sample i sounds at page time base + i / rate.
  // The page's clock and the card's are tied once, at the first sound; from then on one piece
  // follows the other to the sample. Each piece fades out over its last few milliseconds
  // unless the next one comes in time, so that a page kept from running too long breaks the
  // sound with a fade, never a hard edge; the piece after a break fades in.
  yulora_web_audio_play__deps: ['$yuloraHost'],
  yulora_web_audio_play: function(ptr, count, firstSample, base) {
    var y = Module.yulora, a = y.audio, h = yuloraHost;
    if (!a) return;
    var rate = a.sampleRate, fade = Math.round(rate * 0.004);
    if (!h.gain) {
      h.gain = a.createGain();
      h.gain.connect(a.destination);
      h.gain.gain.setValueAtTime(0, 0);
      h.offset = a.currentTime - performance.now() / 1000;
    }
    if (h.latency === null && h.firstFrame >= 0 && a.currentTime * rate > h.firstFrame) {
      // The card plays what was scheduled first: from now on how late it is heard is known
      // (beyond what the page moved the sound itself).
      var now = a.currentTime, heard = h.heardAt(a, now);
      if (heard !== null) h.latency = Math.max(0, heard - (now - h.offset) - h.moved);
    }
    var g = h.gain.gain, safe = Math.ceil((a.currentTime + 0.01) * rate);
    var start = Math.round((base + h.offset) * rate) + firstSample;
    if (start < safe) {
      // Too late to be heard where it belongs: the sound goes on a little later, and so do
      // the pictures waiting for it. Before the first sound that only ties the two clocks a
      // moment later; after it, it breaks the sound.
      var first = h.firstFrame < 0, later = (safe - start) / rate + (first ? 0 : 0.05);
      h.offset += later;
      h.moved += later;
      for (var n = 0; n < h.pictures.length; ++n) h.pictures[n].at += later;
      if (!first) y.breaks = (y.breaks || 0) + 1;
      start = Math.round((base + h.offset) * rate) + firstSample;
    }
    if (start === h.endFrame && h.endFrame - fade > safe) {
      g.cancelScheduledValues((h.endFrame - fade) / rate);
    } else {
      g.setValueAtTime(0, start / rate);
      g.linearRampToValueAtTime(1, (start + Math.min(fade, count >> 1)) / rate);
    }
    if (h.firstFrame < 0) h.firstFrame = start;
    var end = start + count;
    g.setValueAtTime(1, Math.max(start, end - fade) / rate);
    g.linearRampToValueAtTime(0, end / rate);
    h.endFrame = end;
    var samples = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + count);
    var buffer = a.createBuffer(1, count, rate);
    buffer.copyToChannel(samples, 0);
    var source = a.createBufferSource();
    source.buffer = buffer;
    source.connect(h.gain);
    source.start(start / rate);
    if (!h.heard && y.onFirstSound) {
      for (var i = 0; i < count; ++i)
        if (Math.abs(samples[i]) > 1e-3) {
          h.heard = true;
          h.firstSound = (start + i) / rate - h.offset;
          h.reportHeard(a, (start + i) / rate);
          break;
        }
    }
  },

  // A picture to paint when the page's clock reaches `at`. A picture due no later than one
  // handed over before replaces it.
  yulora_web_picture__deps: ['$yuloraHost'],
  yulora_web_picture: function(screen, palette, at) {
    var h = yuloraHost, q = h.pictures;
    while (q.length && q[q.length - 1].at >= at) q.pop();
    if (q.length >= 256) q.shift();
    q.push({ at: at, screen: HEAPU8.slice(screen, screen + 16384),
             palette: HEAPU8.slice(palette, palette + 12) });
    if (!h.painting && !h.ended) {
      h.painting = true;
      requestAnimationFrame(h.paint);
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

  // Whether the program waits for typed keys (a menu, a typed line) or plays the show.
  yulora_web_waiting: function(waiting) {
    if (Module.yulora.onWaiting) Module.yulora.onWaiting(waiting !== 0);
  },

  yulora_web_saved: function(path) {
    if (Module.yulora.onSaved) Module.yulora.onSaved(UTF8ToString(path));
  },

  yulora_web_card: function(bytes, size, paper, width, height) {
    if (Module.yulora.onCard)
      Module.yulora.onCard(HEAPU8.slice(bytes, bytes + size),
                           HEAPU8.slice(paper, paper + width * height), width, height);
  },

  // The program ended: its last picture stays on the canvas.
  yulora_web_end__deps: ['$yuloraHost'],
  yulora_web_end: function(code, message, screen, palette) {
    var h = yuloraHost;
    h.ended = true;
    h.pictures = [];
    if (screen)
      h.draw(HEAPU8.slice(screen, screen + 16384), HEAPU8.slice(palette, palette + 12),
             performance.now() / 1000);
    Module.yulora.onEnd(code, UTF8ToString(message));
  }
});
