#!/usr/bin/env python3
"""Opens a page in headless Chromium, driven over the DevTools protocol on a pipe, or with
--browser firefox in headless Firefox ESR, driven over WebDriver BiDi (firefox_bidi.py), and
writes what a test needs into a folder:
  requests.txt  every request the page made, one URL a line
  console.txt   every console error, warning and uncaught exception
  report.json   (--wait-report) the page's window.yuloraReport once it is there
  timing.txt    (--timing) milliseconds from opening the page to its first paint
  downloads     (--downloads DIR) what the page offered to download
  eval.txt      (--eval EXPR) its value, with the screenshot
  NAME.txt, NAME.png  (--step eval:NAME:EXPR, --step shot:NAME) what a step saw
--no-script opens it with scripts turned off. A test tool's hooks go to the page as window.yuloraTest (--hooks JSON), set before the page
runs, as no link can. --before JS runs in the page before its own scripts. --step runs in
order, after the report and downloads waited for: click:X,Y, dblclick:X,Y, press:ID (a click
on the middle of that element), wait:SECONDS, until:EXPR (waits until it is true),
downloads:N (waits until --downloads holds N), eval:NAME:EXPR, shot:NAME, type:TEXT (each
character a key pressed and let go, "\r" Enter).
  screen.png    (--screenshot SECONDS) the viewport that many seconds after a click on the page
                (or after it opened, with --no-click)
Exit 0 when the page was driven to the end, 1 with a message otherwise."""

import argparse
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time


class Browser:
    def __init__(self, chromium, profile, sound=False):
        # Fds 3 and 4 of the browser are its end of the protocol pipe.
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        flags = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-extensions", "--remote-debugging-pipe",
                 "--user-data-dir=" + profile, "about:blank"]
        if not sound:
            flags.insert(0, "--mute-audio")

        def fds():
            # Copied first: a pipe may already sit on fd 3 or 4.
            r, w = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(r, 3)
            os.dup2(w, 4)

        self.proc = subprocess.Popen([chromium] + flags, preexec_fn=fds,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        os.set_blocking(self.from_browser, False)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def send(self, method, params=None, session=None):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        os.write(self.to_browser, json.dumps(msg).encode() + b"\0")
        return self.next_id

    def pump(self, timeout):
        """Reads what the browser sent within timeout seconds; returns the messages."""
        end = time.monotonic() + timeout
        out = []
        while True:
            while b"\0" in self.buffer:
                raw, self.buffer = self.buffer.split(b"\0", 1)
                m = json.loads(raw)
                if "method" in m:
                    self.events.append(m)
                out.append(m)
            if out or time.monotonic() >= end:
                return out
            try:
                chunk = os.read(self.from_browser, 1 << 20)
                if not chunk:
                    raise RuntimeError("the browser closed the protocol pipe")
                self.buffer += chunk
            except BlockingIOError:
                time.sleep(0.01)

    def call(self, method, params=None, session=None, timeout=30):
        wanted = self.send(method, params, session)
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for m in self.pump(0.1):
                if m.get("id") == wanted:
                    if "error" in m:
                        raise RuntimeError(f"{method}: {m['error']}")
                    return m.get("result", {})
        raise RuntimeError(f"{method}: no answer within {timeout} s")

    def close(self):
        try:
            self.send("Browser.close")
            self.proc.wait(timeout=10)
        except Exception:
            self.proc.kill()
            self.proc.wait()

    # What the driver asks of any browser.
    def open(self, downloads, width, height, mobile, before, no_script):
        if downloads:
            self.call("Browser.setDownloadBehavior",
                      {"behavior": "allow", "downloadPath": os.path.abspath(downloads)})
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Network", "Runtime", "Log", "Page"):
            self.call(domain + ".enable", session=self.session)
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile},
                  session=self.session)
        if mobile:
            self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5},
                      session=self.session)
            self.call("Emulation.setEmitTouchEventsForMouse", {"enabled": True}, session=self.session)
        if no_script:
            self.call("Emulation.setScriptExecutionDisabled", {"value": True}, session=self.session)
        if before:
            self.call("Page.addScriptToEvaluateOnNewDocument", {"source": before}, session=self.session)

    def navigate(self, url):
        self.call("Page.navigate", {"url": url}, session=self.session)

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True},
                      session=self.session)
        return r.get("result", {}).get("value")

    def click(self, x, y, count):
        for n in range(1, count + 1):
            for kind in ("mousePressed", "mouseReleased"):
                self.call("Input.dispatchMouseEvent",
                          {"type": kind, "x": x, "y": y, "button": "left", "clickCount": n},
                          session=self.session)

    def key(self, ch):
        key = {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13, "text": "\r"} \
            if ch == "\r" else {"key": ch, "text": ch}
        self.call("Input.dispatchKeyEvent", dict(key, type="keyDown"), session=self.session)
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": key["key"]}, session=self.session)

    def screenshot(self):
        shot = self.call("Page.captureScreenshot", {"format": "png"}, session=self.session)
        return base64.b64decode(shot["data"])

    def seen(self):
        """The URLs the page asked for, and its console's errors and warnings."""
        requests, console = [], []
        for e in self.events:
            method, params = e["method"], e.get("params", {})
            if method == "Network.requestWillBeSent":
                requests.append(params["request"]["url"])
            elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "warning", "assert"):
                console.append(params["type"] + ": " + " ".join(str(x.get("value", x.get("description", "")))
                                                               for x in params.get("args", [])))
            elif method == "Runtime.exceptionThrown":
                d = params.get("exceptionDetails", {})
                console.append("exception: " + str(d.get("exception", {}).get("description", d.get("text"))))
            elif method == "Log.entryAdded" and params["entry"].get("level") in ("error", "warning"):
                console.append("log: " + params["entry"].get("text", ""))
        return requests, console


def main():
    p = argparse.ArgumentParser()
    p.add_argument("url")
    p.add_argument("out")
    p.add_argument("--browser", choices=("chromium", "firefox"), default="chromium")
    p.add_argument("--chromium", default=shutil.which("chromium") or "/usr/bin/chromium")
    p.add_argument("--firefox", default=shutil.which("firefox-esr") or "/usr/bin/firefox-esr")
    p.add_argument("--wait-report", action="store_true")
    p.add_argument("--screenshot", type=float)
    p.add_argument("--profile", help="the browser's profile folder, kept (default: a new one)")
    p.add_argument("--downloads", help="folder for the page's downloads")
    p.add_argument("--expect-downloads", type=int, default=0, help="wait until that many are there")
    p.add_argument("--timing", action="store_true")
    p.add_argument("--stall", type=float, default=0,
                   help="halfway through --screenshot's wait, keep the page busy that many seconds")
    p.add_argument("--eval", help="an expression whose value goes to eval.txt with the screenshot")
    p.add_argument("--no-click", action="store_true", help="screenshot the page as it opens")
    p.add_argument("--timeout", type=float, default=120)
    p.add_argument("--width", type=int, default=640)
    p.add_argument("--height", type=int, default=480)
    p.add_argument("--mobile", action="store_true", help="a phone: touch, coarse pointer")
    p.add_argument("--sound", action="store_true", help="the page's sound goes to the sound server")
    p.add_argument("--hooks", help="JSON object the page finds as window.yuloraTest")
    p.add_argument("--before", help="script run in the page before its own")
    p.add_argument("--no-script", action="store_true", help="the page's scripts are turned off")
    p.add_argument("--step", action="append", default=[])
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    profile = a.profile or tempfile.mkdtemp(prefix="yulora-" + a.browser + "-")
    if a.downloads:
        os.makedirs(a.downloads, exist_ok=True)
    if a.browser == "firefox":
        from firefox_bidi import Firefox
        browser = Firefox(a.firefox, profile, a.sound, a.downloads)
    else:
        browser = Browser(a.chromium, profile, a.sound)
    requests, console, failure = [], [], None
    try:
        before = ""
        if a.hooks:
            before += "window.yuloraTest = " + a.hooks + ";\n"
        if a.before:
            before += a.before + "\n"
        browser.open(a.downloads, a.width, a.height, a.mobile, before, a.no_script)
        browser.navigate(a.url)
        end = time.monotonic() + a.timeout
        evaluate = browser.evaluate

        def downloaded():
            # What is whole: a browser writes a download under another name until it is.
            return [n for n in os.listdir(a.downloads) if not n.endswith((".crdownload", ".part"))]

        if a.timing:
            painted = None
            while painted is None and time.monotonic() < end:
                painted = evaluate("(performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime")
                browser.pump(0.05)
            with open(os.path.join(a.out, "timing.txt"), "w") as f:
                f.write(f"{painted or 0:.0f}\n")
        if a.wait_report:
            while time.monotonic() < end:
                report = evaluate("window.yuloraReport ? JSON.stringify(window.yuloraReport) : ''")
                if report:
                    with open(os.path.join(a.out, "report.json"), "w") as f:
                        f.write(report)
                    break
                browser.pump(0.2)
            else:
                failure = f"no report from the page within {a.timeout} s"
        while a.expect_downloads and failure is None:
            done = downloaded()
            if len(done) >= a.expect_downloads:
                break
            if time.monotonic() >= end:
                failure = f"{len(done)} of {a.expect_downloads} downloads within {a.timeout} s"
            browser.pump(0.2)
        while a.step and time.monotonic() < end and evaluate("document.readyState") != "complete":
            browser.pump(0.1)
        for step in a.step if failure is None else []:
            what, _, arg = step.partition(":")
            if what in ("click", "dblclick"):
                x, y = (float(v) for v in arg.split(","))
                browser.click(x, y, 1 if what == "click" else 2)
            elif what == "press":
                box = evaluate(f"(() => {{ const r = document.getElementById({json.dumps(arg)})"
                               ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
                browser.click(box[0], box[1], 1)
            elif what == "wait":
                browser.pump(0)
                settle = time.monotonic() + float(arg)
                while time.monotonic() < settle:
                    browser.pump(0.05)
            elif what == "until":
                while not evaluate(arg):
                    if time.monotonic() >= end:
                        failure = f"not true within {a.timeout} s: {arg}"
                        break
                    browser.pump(0.1)
                if failure:
                    break
            elif what == "downloads":
                while len(downloaded()) < int(arg):
                    if time.monotonic() >= end:
                        failure = f"fewer than {arg} downloads within {a.timeout} s"
                        break
                    browser.pump(0.2)
                if failure:
                    break
            elif what == "type":
                for ch in arg.replace("\\r", "\r"):
                    browser.key(ch)
            elif what == "eval":
                name, _, expr = arg.partition(":")
                with open(os.path.join(a.out, name + ".txt"), "w") as f:
                    f.write(json.dumps(evaluate(expr)) + "\n")
            elif what == "shot":
                with open(os.path.join(a.out, arg + ".png"), "wb") as f:
                    f.write(browser.screenshot())
            else:
                failure = "unknown step " + step
                break
        if a.screenshot is not None and failure is None:
            while time.monotonic() < end and evaluate("document.readyState") != "complete":
                browser.pump(0.1)
            if not a.no_click:
                browser.click(a.width // 2, a.height // 2, 1)
            settle = time.monotonic() + a.screenshot
            if a.stall:
                browser.pump(a.screenshot / 2)
                # A page that cannot run for a while, as a busy phone or a stalled tab.
                evaluate(f"(() => {{ const t = performance.now(); while (performance.now() - t < {a.stall * 1000}); }})()")
            while time.monotonic() < settle:
                browser.pump(0.1)
            if a.eval:
                with open(os.path.join(a.out, "eval.txt"), "w") as f:
                    f.write(str(evaluate(a.eval)) + "\n")
            with open(os.path.join(a.out, "screen.png"), "wb") as f:
                f.write(browser.screenshot())
        browser.pump(0.3)
        requests, console = browser.seen()
    except Exception as e:  # noqa: BLE001 - every failure is reported the same way
        failure = str(e)
    finally:
        browser.close()
        if not a.profile:
            shutil.rmtree(profile, ignore_errors=True)
    with open(os.path.join(a.out, "requests.txt"), "w") as f:
        f.write("".join(u + "\n" for u in requests))
    with open(os.path.join(a.out, "console.txt"), "w") as f:
        f.write("".join(c + "\n" for c in console))
    if failure:
        print("page_driver: " + failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
