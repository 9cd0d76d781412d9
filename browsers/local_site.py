"""A folder served on a port of the loopback, as a web server serves the
page: .wasm as application/wasm, and no log on the terminal. Nothing is
kept in the browser's cache, so that every visit is a first one."""
import functools
import http.server
import threading


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


class LocalSite:
    """Serves `directory` until shut down; `url` ends in '/'."""

    def __init__(self, directory):
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                     functools.partial(_QuietHandler, directory=directory))
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"

    def shutdown(self):
        self.httpd.shutdown()
        self.httpd.server_close()
