"""Chromium, Firefox and WebKit behind one interface, each driven through its
W3C WebDriver on the loopback: chromedriver and WebKitWebDriver over HTTP,
Firefox over WebDriver BiDi, its own WebSocket protocol.

    browser = open_browser("firefox", webassembly=False)
    browser.navigate(url)
    browser.run("return document.title")
    browser.close()

What a reader or a phone may change is given when the browser starts, since
Firefox and WebKit take it only then: the default font size, scripts off,
WebAssembly off, and addresses whose requests fail. Every page records its
errors from before its own scripts run, for errors()."""
import base64
import http.client
import json
import os
import re
import shutil
import socket
import subprocess
import tempfile
import threading
import time

# What the page said went wrong, kept from the document's start: exceptions,
# loads that failed, the policy's refusals, and the console's errors and warnings.
RECORD_ERRORS = r"""() => {
  const said = [];
  Object.defineProperty(window, "quillmarErrors", {value: said});
  addEventListener("error", (e) => said.push(e.message || `failed to load ${e.target.src || e.target.href}`), true);
  addEventListener("unhandledrejection", (e) => said.push(`unhandled: ${e.reason}`));
  addEventListener("securitypolicyviolation", (e) => said.push(`refused by ${e.violatedDirective}: ${e.blockedURI}`));
  for (const level of ["error", "warn"]) {
    const original = console[level];
    console[level] = (...args) => { said.push(args.join(" ")); original.apply(console, args); };
  }
}"""

# As Safari's Lockdown Mode leaves a page: no WebAssembly at all.
REMOVE_WEBASSEMBLY = "() => { delete globalThis.WebAssembly; }"

KEYS = {"Enter": "\ue007", "Control": "\ue009"}


class BrowserError(Exception):
    pass


def open_browser(engine, **settings):
    """ENGINE started with these settings: webassembly=False, scripts=False,
    font_size=PX, blocked=[URL pattern with * wildcards], before_scripts=[JavaScript
    functions each page calls before its own scripts run], program=PATH."""
    return {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}[engine](**settings)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def said(log):
    with open(log, errors="replace") as f:
        return f.read()


def wait_until_started(found, process, log, timeout):
    """What found() gives once it gives anything, while the starting program runs; else what its log says."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if value := found():
            return value
        if process.poll() is not None:
            break
        time.sleep(0.05)
    raise BrowserError(f"{process.args[0]} did not start; it said:\n{said(log)[-2000:]}")


def wait_for_line(log, pattern, process, timeout):
    """The first match of `pattern` in the file a starting program writes."""
    return wait_until_started(lambda: re.search(pattern, said(log)), process, log, timeout)


def accepts(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=5).close()
        return True
    except ConnectionRefusedError:
        return False


# What a driver says as it ends when its port was taken before it could listen there: chromedriver
# listens on both of the loopback's families, and a port free on one may be another program's on the
# other; and a port found free may be taken by another program before the driver listens on it.
PORT_TAKEN = re.compile(r"port not available|Unable to listen")


class Browser:
    """One page in one browser; every call waits at most `timeout` seconds."""

    touch = False

    def __init__(self, timeout):
        self.timeout = timeout
        self.scratch = tempfile.mkdtemp(prefix="quillmar-browser-")
        self.processes = []

    def start(self, args, env=None, **kwargs):
        """A program of the browser's, its output in the scratch folder."""
        log = os.path.join(self.scratch, f"{os.path.basename(args[0])}.log")
        with open(log, "wb") as out:
            self.processes.append(subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                                   stderr=subprocess.STDOUT, start_new_session=True, **kwargs))
        return self.processes[-1], log

    def wait_for(self, expression, timeout=None):
        """Polls a JavaScript expression until it is truthy; its value."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while not (value := self.run(f"return {expression}")):
            if time.monotonic() > deadline:
                raise BrowserError(f"{expression} still false after {timeout or self.timeout} s")
            time.sleep(0.01)
        return value

    def errors(self):
        """What the page has recorded as going wrong since it opened."""
        return self.run("return window.quillmarErrors ? [...window.quillmarErrors] : ['no error record']")

    def type_keys(self, text):
        """Each character pressed and released, into what has the focus."""
        self.keys([action for c in text for action in ({"type": "keyDown", "value": c}, {"type": "keyUp", "value": c})])

    def press(self, key, *held):
        """A key such as "Enter", or "v" with "Control" held."""
        down = [KEYS.get(k, k) for k in (*held, key)]
        self.keys([{"type": "keyDown", "value": k} for k in down] + [{"type": "keyUp", "value": k} for k in reversed(down)])

    def click(self, selector):
        """A tap (a click, where no touch screen is emulated) in the middle of the element."""
        x, y = self.run("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                        "return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)]", selector)
        self.pointer({"pointerType": "touch" if self.touch else "mouse"},
                     [{"type": "pointerMove", "x": x, "y": y}, {"type": "pointerDown", "button": 0},
                      {"type": "pointerUp", "button": 0}])

    def paste(self, text):
        """Puts the text on the clipboard and pastes it into what has the focus."""
        self.copy(text)
        self.press("v", "Control")

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                os.killpg(process.pid, 15)
            try:
                process.wait(timeout=self.timeout)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, 9)
                process.wait()
        shutil.rmtree(self.scratch, ignore_errors=True)


class ClassicWebDriver(Browser):
    """A W3C WebDriver over HTTP on a port of the loopback."""

    def start_driver(self, command, listening, env=None):
        """The driver, as command(port) on a port free on the loopback, once listening(log, port) holds;
        started again on another port while it ends because the port was taken. The port."""
        for _ in range(5):
            port = free_port()
            process, log = self.start(command(port), env=env)
            try:
                wait_until_started(lambda: listening(log, port), process, log, self.timeout)
                return port
            except BrowserError:
                if process.poll() is None or not PORT_TAKEN.search(said(log)):
                    raise
                self.processes.remove(process)
        raise BrowserError(f"{command(0)[0]} found its port taken five times")

    def open_session(self, port, capabilities):
        self.port = port
        deadline = time.monotonic() + self.timeout
        while True:
            try:
                self.session = self.command("POST", "/session", {"capabilities": {"alwaysMatch": capabilities}},
                                            in_session=False)["sessionId"]
                break
            except ConnectionRefusedError:
                if time.monotonic() > deadline or any(p.poll() is not None for p in self.processes):
                    raise BrowserError("the driver did not answer") from None
                time.sleep(0.05)
        self.command("POST", "/timeouts", {"script": self.timeout * 1000, "pageLoad": self.timeout * 1000})

    def command(self, method, path, body=None, in_session=True):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=self.timeout * 2)
        try:
            connection.request(method, (f"/session/{self.session}" if in_session else "") + path,
                               json.dumps(body if body is not None else {}) if method == "POST" else None,
                               {"Content-Type": "application/json"})
            answer = json.loads(connection.getresponse().read())["value"]
        finally:
            connection.close()
        if isinstance(answer, dict) and "error" in answer:
            raise BrowserError(f"{method} {path}: {answer['error']}: {answer.get('message', '')[:500]}")
        return answer

    def navigate(self, url):
        self.command("POST", "/url", {"url": url})

    def run(self, script, *args):
        return self.command("POST", "/execute/sync", {"script": script, "args": list(args)})

    def keys(self, actions):
        self.command("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})
        self.command("DELETE", "/actions")

    def pointer(self, parameters, actions):
        self.command("POST", "/actions", {"actions": [{"type": "pointer", "id": "pointer", "parameters": parameters,
                                                       "actions": actions}]})
        self.command("DELETE", "/actions")

    def screenshot(self):
        """What the page shows, as PNG."""
        return base64.b64decode(self.command("GET", "/screenshot"))

    def found_by_role(self, role, name):
        """The ids of the elements assistive technology finds with this role and name."""
        found = []
        # What is hidden has no role to be found by, and WebKit refuses to name one.
        shown = "[id]:not([hidden], [hidden] *)"
        for element in self.command("POST", "/elements", {"using": "css selector", "value": shown}):
            element = next(iter(element.values()))
            if (self.command("GET", f"/element/{element}/computedrole"),
                    self.command("GET", f"/element/{element}/computedlabel")) == (role, name):
                found.append(self.command("GET", f"/element/{element}/attribute/id"))
        return found

    def close(self):
        try:
            self.command("DELETE", "")
        except (BrowserError, OSError):
            pass
        super().close()


def chromium_flags():
    """Headless, on the loopback only, with no connection of its own. Under chromedriver it still looks up
    Google's hosts for sign-in, autofill and updates, so no name is looked up at all; and a container's
    /dev/shm is often too small for its shared memory."""
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
             "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"]
    # Its sandbox cannot start as root; users are never root.
    return flags + ["--no-sandbox"] if os.geteuid() == 0 else flags


class Chromium(ClassicWebDriver):
    """Through chromedriver, with its DevTools protocol at hand for what WebDriver does not cover."""

    def __init__(self, webassembly=True, scripts=True, font_size=None, blocked=(), before_scripts=(), program=None,
                 driver="chromedriver", timeout=30):
        super().__init__(timeout)
        port = self.start_driver(lambda port: [driver, f"--port={port}"],
                                 lambda log, port: f"started successfully on port {port}." in said(log))
        self.open_session(port, {"goog:chromeOptions": {"binary": program or shutil.which("chromium"),
                                                        "args": chromium_flags()}})
        # The page has the focus, as a browser's page in front does.
        self.cdp("Emulation.setFocusEmulationEnabled", enabled=True)
        for script in [RECORD_ERRORS, *before_scripts] + [REMOVE_WEBASSEMBLY] * (not webassembly):
            self.cdp("Page.addScriptToEvaluateOnNewDocument", source=f"({script})()")
        if blocked:
            self.cdp("Network.enable")
            self.cdp("Network.setBlockedURLs", urls=list(blocked))
        if not scripts:
            self.cdp("Emulation.setScriptExecutionDisabled", value=True)
        if font_size:
            self.cdp("Page.setFontSizes", fontSizes={"standard": font_size})

    def cdp(self, method, **params):
        """A DevTools protocol command to the page."""
        return self.command("POST", "/goog/cdp/execute", {"cmd": method, "params": params})

    def set_window_size(self, width, height, scale=1, mobile=False):
        self.touch = mobile
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                 mobile=mobile)
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=mobile)

    def throttle_cpu(self, rate):
        """The page's processor slowed `rate` times, as on a slower phone."""
        self.cdp("Emulation.setCPUThrottlingRate", rate=rate)

    def copy(self, text):
        self.cdp("Browser.grantPermissions", permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        self.run("return navigator.clipboard.writeText(arguments[0])", text)

    def press(self, key, *held):
        # Synthetic keys run no editing command of their own: the paste is named.
        if (key, held) != ("v", ("Control",)):
            return super().press(key, *held)
        for kind in ("keyDown", "keyUp"):
            self.cdp("Input.dispatchKeyEvent", type=kind, key="v", code="KeyV", modifiers=2, windowsVirtualKeyCode=86,
                     commands=["paste"] if kind == "keyDown" else [])


class WebKit(ClassicWebDriver):
    """WebKitGTK through WebKitWebDriver, in a window of its own on an X server of its own."""

    def __init__(self, webassembly=True, scripts=True, font_size=None, blocked=(), before_scripts=(), program=None,
                 driver="WebKitWebDriver", timeout=30):
        super().__init__(timeout)
        read_display, write_display = os.pipe()
        # A display of its own, on no network.
        self.start(["Xvfb", "-displayfd", str(write_display), "-nolisten", "tcp", "-screen", "0", "1920x1080x24"],
                   pass_fds=[write_display])
        os.close(write_display)
        with os.fdopen(read_display) as f:
            display = f.readline().strip()
        if not display:
            raise BrowserError("Xvfb did not start")
        env = dict(os.environ, DISPLAY=f":{display}")
        port = self.start_driver(lambda port: [driver, "--host=127.0.0.1", f"--port={port}"],
                                 lambda log, port: accepts(port), env=env)
        window = [program or os.path.join(os.path.dirname(os.path.abspath(__file__)), "webkit_window.py")]
        window += [f"--font-size={font_size}"] * bool(font_size) + ["--no-scripts"] * (not scripts)
        window += [f"--block={pattern}" for pattern in blocked]
        window += [f"--before-scripts={script}"
                   for script in [RECORD_ERRORS, *before_scripts] + [REMOVE_WEBASSEMBLY] * (not webassembly)]
        self.open_session(port, {"webkitgtk:browserOptions": {"binary": window[0], "args": window[1:]}})

    def set_window_size(self, width, height, scale=1, mobile=False):
        # Its scale is the X server's, and WebKitWebDriver gives a touch as a mouse's click.
        self.command("POST", "/window/rect", {"width": width, "height": height})

    def copy(self, text):
        self.run("const held = document.activeElement, box = document.createElement('textarea');"
                 "box.value = arguments[0]; document.body.append(box); box.select(); document.execCommand('copy');"
                 "box.remove(); held.focus()", text)


class WebSocket:
    """The client end of a WebSocket, text messages only."""

    def __init__(self, port, path):
        self.socket = socket.create_connection(("127.0.0.1", port))
        key = base64.b64encode(os.urandom(16)).decode()
        self.socket.sendall(f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nUpgrade: websocket\r\n"
                            f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n"
                            .encode())
        self.stream = self.socket.makefile("rb")
        status = self.stream.readline()
        while self.stream.readline() not in (b"\r\n", b""):
            pass
        if b" 101 " not in status:
            raise BrowserError(f"no WebSocket at {path}: {status.decode(errors='replace')}")
        self.sending = threading.Lock()

    def send(self, text, opcode=1):
        data = text.encode() if isinstance(text, str) else text
        head = bytes([0x80 | opcode])
        if len(data) < 126:
            head += bytes([0x80 | len(data)])
        elif len(data) < 65536:
            head += bytes([0x80 | 126]) + len(data).to_bytes(2, "big")
        else:
            head += bytes([0x80 | 127]) + len(data).to_bytes(8, "big")
        mask = os.urandom(4)
        with self.sending:
            self.socket.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def receive(self):
        """The next text message, or None once the connection is closed."""
        message = b""
        while head := self.stream.read(2):
            length = head[1] & 0x7F
            if length >= 126:
                length = int.from_bytes(self.stream.read(2 if length == 126 else 8), "big")
            data = self.stream.read(length)
            opcode = head[0] & 0x0F
            if opcode == 9:
                self.send(data, opcode=10)
            elif opcode == 8:
                return None
            elif opcode in (0, 1):
                message += data
                if head[0] & 0x80:
                    return message.decode()
        return None

    def close(self):
        self.socket.close()


def from_remote(value):
    """A WebDriver BiDi remote value as Python's."""
    kind, inner = value["type"], value.get("value")
    if kind in ("array", "set"):
        return [from_remote(v) for v in inner]
    if kind in ("object", "map"):
        return {k if isinstance(k, str) else from_remote(k): from_remote(v) for k, v in inner}
    return inner if kind in ("string", "number", "boolean") else None


def to_local(value):
    if value is None:
        return {"type": "null"}
    if isinstance(value, bool):
        return {"type": "boolean", "value": value}
    if isinstance(value, (int, float)):
        return {"type": "number", "value": value}
    if isinstance(value, (list, tuple)):
        return {"type": "array", "value": [to_local(v) for v in value]}
    return {"type": "string", "value": value}


# Firefox asks nothing of the network by itself: no updates, no telemetry, no
# remote settings, no captive-portal or connectivity checks, and no name is
# looked up at all (pages are opened by address).
FIREFOX_PREFERENCES = {
    "network.dns.disabled": True, "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False, "app.update.disabledForTesting": True,
    "app.normandy.enabled": False, "browser.safebrowsing.update.enabled": False,
    "browser.safebrowsing.downloads.remote.enabled": False, "services.settings.server": "data:,",
    "toolkit.telemetry.enabled": False, "datareporting.policy.dataSubmissionEnabled": False,
    "extensions.update.enabled": False, "browser.region.network.url": "", "network.prefetch-next": False,
}


class Firefox(Browser):
    """Firefox ESR over WebDriver BiDi, which it serves itself."""

    def __init__(self, webassembly=True, scripts=True, font_size=None, blocked=(), before_scripts=(), program=None,
                 timeout=30):
        super().__init__(timeout)
        preferences = dict(FIREFOX_PREFERENCES)
        # The reader's own switch for it.
        preferences["javascript.options.wasm"] = webassembly
        preferences["javascript.enabled"] = scripts
        if font_size:
            preferences.update({f"font.size.variable.{group}": font_size for group in ("x-western", "zh-CN", "x-unicode")})
        profile = os.path.join(self.scratch, "profile")
        os.mkdir(profile)
        with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as f:
            f.writelines(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n" for k, v in preferences.items())
        process, log = self.start([program or shutil.which("firefox-esr") or "firefox", "--headless", "--no-remote",
                                   "--profile", profile, "--remote-debugging-port=0", "about:blank"])
        port = int(wait_for_line(log, r"WebDriver BiDi listening on ws://127\.0\.0\.1:(\d+)", process, timeout)[1])
        self.socket = WebSocket(port, "/session")
        self.next_id = 0
        self.answers = {}
        self.arrived = threading.Condition()
        threading.Thread(target=self.read, daemon=True).start()
        self.bidi("session.new", capabilities={})
        self.context = self.bidi("browsingContext.getTree")["contexts"][0]["context"]
        for script in [RECORD_ERRORS, *before_scripts]:
            self.bidi("script.addPreloadScript", functionDeclaration=script)
        if blocked:
            self.bidi("session.subscribe", events=["network.beforeRequestSent"])
            self.bidi("network.addIntercept", phases=["beforeRequestSent"],
                      urlPatterns=[{"type": "string", "pattern": p} for p in blocked if "*" not in p] +
                      [{"type": "pattern", **self.url_pattern(p)} for p in blocked if "*" in p])

    @staticmethod
    def url_pattern(glob):
        """A pattern of this kind, "http://127.0.0.1:*/quillmar.wasm", in BiDi's parts."""
        scheme, rest = glob.split("://", 1)
        host, _, path = rest.partition("/")
        hostname, _, port = host.partition(":")
        parts = {"protocol": scheme, "hostname": hostname, "pathname": "/" + path}
        if port and port != "*":
            parts["port"] = port
        return {k: v for k, v in parts.items() if "*" not in v}

    def read(self):
        while (message := self.socket.receive()) is not None:
            message = json.loads(message)
            if message.get("method") == "network.beforeRequestSent" and message["params"].get("isBlocked"):
                # Answered here, since the page waits on it while a command may wait on the page.
                self.send("network.failRequest", request=message["params"]["request"]["request"])
            elif "id" in message:
                with self.arrived:
                    self.answers[message["id"]] = message
                    self.arrived.notify_all()
        with self.arrived:
            self.answers[None] = None
            self.arrived.notify_all()

    def send(self, method, **params):
        with self.arrived:
            self.next_id += 1
            asked = self.next_id
        self.socket.send(json.dumps({"id": asked, "method": method, "params": params}))
        return asked

    def bidi(self, method, **params):
        asked = self.send(method, **params)
        deadline = time.monotonic() + self.timeout
        with self.arrived:
            while asked not in self.answers:
                if None in self.answers:
                    raise BrowserError(f"Firefox ended before answering {method}")
                if not self.arrived.wait(deadline - time.monotonic()):
                    raise BrowserError(f"no answer to {method} in {self.timeout} s")
            answer = self.answers.pop(asked)
        if answer.get("type") == "error":
            raise BrowserError(f"{method}: {answer['error']}: {answer.get('message', '')[:500]}")
        return answer["result"]

    def navigate(self, url):
        self.bidi("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def run(self, script, *args):
        done = self.bidi("script.callFunction", functionDeclaration=f"async function() {{ {script}\n}}",
                         arguments=[to_local(a) for a in args], awaitPromise=True, userActivation=True,
                         target={"context": self.context})
        if done["type"] == "exception":
            raise BrowserError(f"{script}: {done['exceptionDetails']['text']}")
        return from_remote(done["result"])

    def keys(self, actions):
        self.bidi("input.performActions", context=self.context,
                  actions=[{"type": "key", "id": "keyboard", "actions": actions}])
        self.bidi("input.releaseActions", context=self.context)

    def pointer(self, parameters, actions):
        self.bidi("input.performActions", context=self.context,
                  actions=[{"type": "pointer", "id": "pointer", "parameters": parameters, "actions": actions}])
        self.bidi("input.releaseActions", context=self.context)

    def screenshot(self):
        return base64.b64decode(self.bidi("browsingContext.captureScreenshot", context=self.context)["data"])

    def set_window_size(self, width, height, scale=1, mobile=False):
        # A phone's screen, scale and touch screen; unlike a phone's, it lays out even a page with no viewport tag
        # at the screen's width.
        self.touch = mobile
        self.bidi("browsingContext.setViewport", context=self.context, viewport={"width": width, "height": height},
                  devicePixelRatio=scale)

    def found_by_role(self, role, name):
        nodes = self.bidi("browsingContext.locateNodes", context=self.context,
                          locator={"type": "accessibility", "value": {"role": role, "name": name}})["nodes"]
        return [from_remote(self.bidi("script.callFunction", functionDeclaration="(e) => e.id", awaitPromise=False,
                                      arguments=[{"sharedId": n["sharedId"]}], target={"context": self.context})
                            ["result"]) for n in nodes]

    def copy(self, text):
        self.run("return navigator.clipboard.writeText(arguments[0])", text)

    def close(self):
        try:
            self.bidi("browser.close")
        except BrowserError:
            pass
        self.socket.close()
        super().close()
