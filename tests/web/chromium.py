"""Headless Chromium driven over its DevTools protocol, through the pipe that
--remote-debugging-pipe opens on descriptors 3 and 4: no socket, no port."""
import fcntl
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time

# A container's /dev/shm is often too small for the browser's shared memory.
FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage"]


def above_four(fd):
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 5)
    os.close(fd)
    return moved


class ProtocolError(Exception):
    pass


class Chromium:
    """One browser with one page; every call waits for its answer, at most `timeout` seconds."""

    def __init__(self, program, timeout=30):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="quillmar-chromium-")
        # What the browser says, for when it ends early: a sandbox it cannot set up, a library missing.
        self._log = os.path.join(self.profile, "stderr")
        to_browser, self._to_browser = os.pipe()
        self._from_browser, from_browser = os.pipe()
        # Above 4, so that putting one in place cannot overwrite the other.
        to_browser, from_browser = (above_four(fd) for fd in (to_browser, from_browser))

        def on_descriptors_3_and_4():
            os.dup2(to_browser, 3, inheritable=True)
            os.dup2(from_browser, 4, inheritable=True)

        args = [program, *FLAGS, f"--user-data-dir={self.profile}", "--remote-debugging-pipe", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        with open(self._log, "wb") as log:
            self.process = subprocess.Popen(args, preexec_fn=on_descriptors_3_and_4, close_fds=False,
                                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=log)
        os.close(to_browser)
        os.close(from_browser)
        self._next_id = 0
        self._answers = {}
        self._events = queue.Queue()
        self._arrived = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        page = next(t for t in self.call("Target.getTargets")["targetInfos"] if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]

    def _read(self):
        pending = b""
        with os.fdopen(self._from_browser, "rb", buffering=0) as pipe:
            while chunk := pipe.read(65536):
                pending += chunk
                *messages, pending = pending.split(b"\0")
                for message in messages:
                    self._arrive(json.loads(message))
        self._arrive(None)

    def _arrive(self, message):
        with self._arrived:
            if message is None:
                self._answers[None] = None
            elif "id" in message:
                self._answers[message["id"]] = message
            else:
                self._events.put(message)
            self._arrived.notify_all()

    def call(self, method, session=None, **params):
        self._next_id += 1
        ask = {"id": self._next_id, "method": method, "params": params}
        if session:
            ask["sessionId"] = session
        try:
            os.write(self._to_browser, json.dumps(ask).encode() + b"\0")
        except BrokenPipeError:
            raise self._ended(method) from None
        deadline = time.monotonic() + self.timeout
        with self._arrived:
            while self._next_id not in self._answers:
                if None in self._answers:
                    raise self._ended(method)
                if not self._arrived.wait(deadline - time.monotonic()):
                    raise ProtocolError(f"no answer to {method} in {self.timeout} s")
            answer = self._answers.pop(self._next_id)
        if "error" in answer:
            raise ProtocolError(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    def _ended(self, method):
        with open(self._log, errors="replace") as log:
            return ProtocolError(f"the browser ended before answering {method}; it said:\n{log.read()[-2000:]}")

    def page(self, method, **params):
        return self.call(method, session=self.session, **params)

    def event(self, method, timeout=None, skipped=None):
        """The next event named `method`; the others before it are dropped, or added to `skipped`."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            try:
                message = self._events.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise ProtocolError(f"no {method} in {timeout or self.timeout} s") from None
            if message["method"] == method:
                return message.get("params", {})
            if skipped is not None:
                skipped.append(message)

    def events(self):
        """Every event received so far, dropping them."""
        drained = []
        while not self._events.empty():
            drained.append(self._events.get())
        return drained

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page, awaited if it is a promise."""
        result = self.page("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise ProtocolError(f"{expression}: {result['exceptionDetails'].get('exception', {}).get('description')}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=None):
        """Polls a JavaScript expression until it is truthy; its value."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while not (value := self.evaluate(expression)):
            if time.monotonic() > deadline:
                raise ProtocolError(f"{expression} still false after {timeout or self.timeout} s")
            time.sleep(0.01)
        return value

    def close(self):
        try:
            self.call("Browser.close")
        except ProtocolError:
            pass
        try:
            self.process.wait(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        shutil.rmtree(self.profile, ignore_errors=True)
