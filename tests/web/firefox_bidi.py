"""Headless Firefox ESR for page_driver.py, driven over WebDriver BiDi on a WebSocket (Debian's
python3-websocket): the same calls as the driver's Chromium. Firefox gets a fresh profile that
keeps it off the network (no updates, no telemetry, no safe-browsing lists) and puts
downloads into the folder asked for without asking."""

import base64
import json
import os
import re
import subprocess
import time

import websocket

# What a fresh profile needs to stay quiet and save downloads where asked.
PREFERENCES = {
    "app.update.auto": False,
    "app.update.enabled": False,
    "browser.aboutwelcome.enabled": False,
    "browser.download.alwaysOpenPanel": False,
    "browser.download.always_ask_before_handling_new_types": False,
    "browser.download.folderList": 2,
    "browser.download.manager.showWhenStarting": False,
    "browser.download.start_downloads_in_tmp_dir": False,
    "browser.download.useDownloadDir": True,
    "browser.newtabpage.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "datareporting.healthreport.uploadEnabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "extensions.update.enabled": False,
    "media.autoplay.default": 0,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "remote.active-protocols": 1,
    "services.settings.server": "data:,",
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
}


class Firefox:
    def __init__(self, firefox, profile, sound=False, downloads=None):
        prefs = dict(PREFERENCES)
        if downloads:
            prefs["browser.download.dir"] = os.path.abspath(downloads)
        if not sound:
            prefs["media.volume_scale"] = "0.0"
        with open(os.path.join(profile, "user.js"), "w") as f:
            for name, value in prefs.items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        # What it says goes to a file in the profile, where it says where it listens.
        self.log = os.path.join(profile, "firefox.log")
        with open(self.log, "wb") as said:
            self.proc = subprocess.Popen(
                [firefox, "--headless", "--no-remote", "--profile", profile, "--remote-debugging-port",
                 "0", "about:blank"],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=said)
        try:
            self.connect()
        except BaseException:
            self.proc.kill()
            self.proc.wait()
            raise

    def connect(self):
        # Firefox says where it listens once it does, a minute at most.
        address, end = None, time.monotonic() + 60
        while time.monotonic() < end and self.proc.poll() is None:
            with open(self.log, "rb") as f:
                m = re.search(rb"WebDriver BiDi listening on (ws://\S+)", f.read())
            if m:
                address = m.group(1).decode()
                break
            time.sleep(0.05)
        if address is None:
            raise RuntimeError("Firefox did not listen for WebDriver BiDi within a minute")
        # Firefox refuses a connection that names an origin, as a web page's would.
        self.ws = websocket.create_connection(address.rstrip("/") + "/session", timeout=30,
                                              suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.call("session.new", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": False}}})
        self.call("session.subscribe", {"events": ["log.entryAdded", "network.beforeRequestSent"]})
        tree = self.call("browsingContext.getTree", {})
        self.context = tree["contexts"][0]["context"]

    def call(self, method, params, timeout=60):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params}))
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for m in self.pump(0.1):
                if m.get("id") == wanted:
                    if m.get("type") == "error":
                        raise RuntimeError(f"{method}: {m.get('error')}: {m.get('message')}")
                    return m.get("result", {})
        raise RuntimeError(f"{method}: no answer within {timeout} s")

    def pump(self, timeout):
        """Reads what the browser sent within timeout seconds; returns the messages."""
        self.ws.settimeout(max(timeout, 0.001))
        out = []
        try:
            while True:
                m = json.loads(self.ws.recv())
                if m.get("type") == "event":
                    self.events.append(m)
                out.append(m)
                self.ws.settimeout(0.001)
        except websocket.WebSocketTimeoutException:
            pass
        return out

    def open(self, downloads, width, height, mobile, before, no_script):
        if mobile or no_script:
            raise RuntimeError("--mobile and --no-script are Chromium's")
        self.call("browsingContext.setViewport",
                  {"context": self.context, "viewport": {"width": width, "height": height},
                   "devicePixelRatio": 1})
        if before:
            self.call("script.addPreloadScript", {"functionDeclaration": "() => {\n" + before + "\n}"})

    def navigate(self, url):
        self.call("browsingContext.navigate", {"context": self.context, "url": url, "wait": "none"})

    def evaluate(self, expression):
        # The value as JSON, so that it comes back as Chromium's does.
        r = self.call("script.evaluate",
                      {"expression": f"(async () => JSON.stringify(await ({expression})))()",
                       "target": {"context": self.context}, "awaitPromise": True})
        if r.get("type") == "exception":
            raise RuntimeError("evaluate: " + str(r.get("exceptionDetails", {}).get("text")))
        value = r.get("result", {})
        return json.loads(value["value"]) if value.get("type") == "string" else None

    def click(self, x, y, count):
        actions = [{"type": "pointerMove", "x": int(x), "y": int(y)}]
        for _ in range(count):
            actions += [{"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]
        self.call("input.performActions",
                  {"context": self.context,
                   "actions": [{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                                "actions": actions}]})

    def key(self, ch):
        value = "\ue007" if ch == "\r" else ch
        self.call("input.performActions",
                  {"context": self.context,
                   "actions": [{"type": "key", "id": "keyboard",
                                "actions": [{"type": "keyDown", "value": value},
                                            {"type": "keyUp", "value": value}]}]})

    def screenshot(self):
        return base64.b64decode(self.call("browsingContext.captureScreenshot", {"context": self.context})["data"])

    def seen(self):
        """The URLs the page asked for, and its console's errors and warnings."""
        requests, console = [], []
        for e in self.events:
            method, params = e["method"], e.get("params", {})
            if method == "network.beforeRequestSent":
                requests.append(params["request"]["url"])
            elif method == "log.entryAdded" and params.get("level") in ("error", "warn"):
                kind = "exception" if params.get("type") == "javascript" else params["level"]
                console.append(kind + ": " + str(params.get("text", "")))
        return requests, console

    def close(self):
        try:
            self.call("browser.close", {}, timeout=10)
        except Exception:  # noqa: BLE001 - it may close the connection before it answers
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
